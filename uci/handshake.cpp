#include "uci/handshake.h"

#include <cstdio>
#include <cstring>

#include "core/build_config.h"
#include "core/engine.h"
#include "platform/clock.h"
#include "uci/command_input.h"
#include "uci/search_control.h"
#include "io/send_line.h"
#include "uci/uci_options.h"

namespace kerbo {

namespace {

bool is_uci(const char* line) { return line != nullptr && std::strcmp(line, "uci") == 0; }

// Some interfaces send other lines before "uci": from 5.17 those are dropped unanswered
// while we wait about two seconds for it; before, any other first line ends the program.
// Without "uci" the program ends without a word.
bool wait_for_uci() {
  if (is_uci(read_command_line(1))) return true;
  if constexpr (!build::kHandshakePollWait) return false;
  for (int poll = 0; poll < 2000; ++poll) {
    if (command_input_ended()) return false;  // no "uci" can come any more
    platform::sleep_ms(1);
    if (is_uci(read_command_line(0))) return true;
  }
  return false;
}

}  // namespace

void uci_handshake() {
  search_control.quit_requested = 1;
  if (!wait_for_uci()) return;
  search_control.quit_requested = 0;

  char id[32];
  std::snprintf(id, sizeof id, "id name Kerbo%s%d.%02d", build::kIdNameHasBlank ? " " : "",
                build::kBuild / 100, build::kBuild % 100);
  send_line(id);
  send_line("id author Vellacor");
  if constexpr (kHandshakeTable == HandshakeTable::after_author_line) engine.engine_set_hash_size(4096);
  for (const char* line : option_lines()) {
    send_line(line);
    if constexpr (kHandshakeTable == HandshakeTable::after_author_line) {
      if (std::strcmp(line, kNalimovCacheLine) == 0) set_up_default_tablebases();
    }
  }
  send_line("uciok");
  // Only now: an interface that never says "uci" costs no table.
  if constexpr (kHandshakeTable == HandshakeTable::after_uciok) engine.engine_set_hash_size(4096);
}

}  // namespace kerbo
