#include "uci/handshake.h"

#include <cstdio>
#include <cstring>

#include "core/build_config.h"
#include "core/engine.h"
#include "platform/clock.h"
#include "uci/console_input.h"
#include "uci/search_control.h"
#include "io/send_line.h"
#include "uci/uci_options.h"

namespace kerbo {

namespace {

bool is_uci(const char* line) { return line != nullptr && std::strcmp(line, "uci") == 0; }

// Some interfaces send other lines before "uci": those are dropped unanswered while we
// wait about two seconds for it. Without "uci" the program ends without a word.
bool wait_for_uci() {
  if (is_uci(console_input.console_read_line(1))) return true;
  if constexpr (!build::kHandshakePollWait) return false;
  for (int poll = 0; poll < 2000; ++poll) {
    if (console_input.input_ended()) return false;  // no "uci" can come any more
    platform::sleep_ms(1);
    if (is_uci(console_input.console_read_line(0))) return true;
  }
  return false;
}

}  // namespace

void uci_handshake() {
  search_control.quit_requested = 1;
  if (!wait_for_uci()) return;
  search_control.quit_requested = 0;

  char id[32];
  std::snprintf(id, sizeof id, "id name Kerbo%s%d.%02d", build::kIdNameHasBlank ? " " : "", build::kBuild / 100,
                build::kBuild % 100);
  send_line(id);
  send_line("id author Vellacor");
  send_option_lines();
  send_line("uciok");
  engine.engine_set_hash_size(4096);  // only now: an interface that never says "uci" costs no table
}

}  // namespace kerbo
