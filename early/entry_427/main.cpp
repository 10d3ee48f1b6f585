// Program entry of the 4.2x builds: the xboard front end's modes and the file-match mode.
#include "core/build_config.h"
#include "early/entry_427/entry_427.h"
#include "xboard/entry.h"

static_assert(kerbo::build::kIsXboard && kerbo::build::kBuild < 500, "this entry makes the 4.2x programs only");

int main(int argc, char** argv) {
  kerbo::xb_construct_globals();
  const int code = kerbo::xb_main_427(argc, argv);
  kerbo::xb_destroy_globals();
  return code;
}
