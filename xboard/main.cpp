// Program entry of the xboard builds; the 4.2x builds' entry also knows the file-match mode.
#include <cstring>

#include "core/build_config.h"
#include "platform/file_size_signal.h"
#include "platform/interrupt_signal.h"
#include "xboard/entry.h"
#include "xboard/entry_427.h"

static_assert(kerbo::build::kIsXboard, "the xboard entry makes the xboard programs only (4.20 to 5.09)");

int main(int argc, char** argv) {
  // Before anything is set up: a game file or the log past the size limit fails its write
  // instead of ending the program, and an interface that interrupts the engine as soon as it
  // has started it (the first protocol version does so before each move it sends) does not
  // end it while a large table or the tablebases are still being set up.
  kerbo::platform::ignore_file_size_signal();
  if (argc >= 2 && std::strcmp(argv[1], "xboard") == 0) kerbo::platform::ignore_interrupt_signal();
  kerbo::xb_construct_globals();
  int code = 0;
  if constexpr (kerbo::build::kHasFileMatch)
    code = kerbo::xb_main_427(argc, argv);
  else
    code = kerbo::xb_main(argc, argv);
  kerbo::xb_destroy_globals();
  return code;
}
