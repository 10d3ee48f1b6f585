#include "core/build_config.h"
#if KERBO_FILE_MATCH

#include "xboard/entry_427.h"

#include <cstring>

#include "xboard/file_match.h"
#include "xboard/entry.h"
#include "xboard/xb_tablebases.h"

namespace kerbo {

int xb_main_427(int argc, char** argv) {
  xb_init_tablebases();
  if (argc < 2) return xb_print_version();
  // These builds leave the transposition table to "new" and "edit": no mode resets it.
  const char* mode = argv[1];
  if (std::strcmp(mode, "fen") == 0) return xb_run_test_suite(argc, argv);
  if (std::strcmp(mode, "TOLVIRAN.EPD") == 0) return xb_run_single_position();
  if (std::strcmp(mode, "gam") == 0) return xb_run_replay(argc, argv);
  if (std::strcmp(mode, "x") == 0) return xb_run_file_match(argc, argv);
  if (std::strcmp(mode, "xboard") == 0) return xb_run_xboard();
  return xb_print_settings();
}

}  // namespace kerbo

#endif  // KERBO_FILE_MATCH
