// The console builds of early 1999: one game over a word protocol of their own.
#include "core/build_config.h"
#include "console/edwards_set_up.h"
#include "console/game_loop.h"
#include "console/signals.h"
#include "console/three_file_book.h"
#include "console/wb_settings.h"
#include "platform/file_size_signal.h"

static_assert(kerbo::build::kIsEarly, "the console front end serves the builds of early 1999 only");

int main() {
  // Before anything else: an interrupt or a termination request that comes while the tables
  // and settings are read is answered as in the game, and output to a file past the size limit
  // is lost instead of ending the program.
  kerbo::platform::ignore_file_size_signal();
  kerbo::wb_install_signal_handlers();
  kerbo::wb_report_edwards_at_start();  // the tables of the current directory, found at start
  kerbo::wb_settings();                 // Kerbo.ini, read once before anything else
  kerbo::WbBookSet books;
  kerbo::wb_book_set = &books;
  const int code = kerbo::wb_main();
  kerbo::wb_book_set = nullptr;
  return code;
}
