/*
 * Chooses the result text of a finished game, decides from the stored scores whether to resign,
 * and steps the recorded game forward while the moves match it. The last two work on xb_game.
 */
#include "xboard/game_rules_427.h"

#include <string>

#include "xboard/game_record.h"
#include "xboard/log_file.h"

namespace kerbo {

bool xb_write_game_result(Colour side_to_move, int legal_move_count, const char* file_name, bool own_line) {
  const char* result = legal_move_count == 0 ? "1/2-1/2" : side_to_move == BLACK ? "1-0" : "0-1";
  const std::string text = std::string(own_line ? "\n" : "") + result;
  return xb_append_to_file(text.c_str(), file_name);
}

int xb_should_resign_427() {
  const XbGameRecord& g = xb_game;
  const int32_t i = xb_game_last_engine_ply();
  // Scores must be both bad and falling to use this up, newest first: -700 after -650 after -610
  // gives 6 - 4 = 2, then 2 - 4 = -2, and the answer is 1.
  int n = 6;
  // The engine's last eight scores, two plies apart; each reads the one before it
  // (i - 2k - 2 >= 0). The smallest loss costs most.
  for (int k = 0; k < 8 && i - 2 * k > 1; ++k) {
    const int32_t s = g.scores[i - 2 * k];
    if (s > -600) {
      n += 2;
    } else if (s < g.scores[i - 2 * k - 2]) {
      n -= s >= -999 ? 4 : s >= -1999 ? 3 : s >= -3999 ? 2 : 1;
      if (n <= 0) return 1;
    }
  }
  return 0;
}

int xb_game_accept_recorded_move_427(MoveCode move) {
  XbGameRecord& g = xb_game;
  const int32_t p = g.current_ply;
  if (g.moves[p] != 0 && g.moves[p] == move && p + 1 < kXbGamePlies) {
    g.current_ply = g.working_ply = p + 1;
    return 1;
  }
  g.moves[p] = 0;
  if (p + 1 < kXbGamePlies) g.moves[p + 1] = 0;
  return 0;
}

}  // namespace kerbo
