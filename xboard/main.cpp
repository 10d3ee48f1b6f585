// Program entry of the xboard builds; the 4.2x builds' entry also knows the file-match mode.
#include "core/build_config.h"
#include "xboard/entry.h"
#include "xboard/entry_427.h"

static_assert(kerbo::build::kIsXboard, "the xboard entry makes the xboard programs only (4.20 to 5.09)");

int main(int argc, char** argv) {
  kerbo::xb_construct_globals();
  int code = 0;
  if constexpr (kerbo::build::kHasFileMatch)
    code = kerbo::xb_main_427(argc, argv);
  else
    code = kerbo::xb_main(argc, argv);
  kerbo::xb_destroy_globals();
  return code;
}
