// Program entry of the xboard builds.
#include "core/build_config.h"
#include "xboard/entry.h"

static_assert(kerbo::build::kIsXboard, "the xboard entry makes the xboard programs only (4.20 to 5.09)");

int main(int argc, char** argv) {
  kerbo::xb_construct_globals();
  const int code = kerbo::xb_main(argc, argv);
  kerbo::xb_destroy_globals();
  return code;
}
