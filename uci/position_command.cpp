#include "uci/position_command.h"

#include <cstring>
#include <string>

#include "uci/game_record.h"
#include "uci/notation.h"
#include "io/send_line.h"

namespace kerbo {

namespace {

// A move that leaves a position the engine cannot search safely (a king taken, the mover's
// own king left in check, a pawn on its first rank) is taken back and ends the list, with
// one "info string" line. Other moves are played as given, legal or not.
bool refuse_unsafe_move(MoveCode move) {
  const char* why = position_fault(game_record.positions[game_record.ply]);
  if (!why) return false;
  --game_record.ply;
  game_record.moves[game_record.ply] = 0;  // nothing may reuse the refused position
  send_line((std::string("info string move ") + move_to_text(move) + " refused: " + why).c_str());
  return true;
}

// Plays the words after "moves" one by one. Runs of blanks separate words like one blank;
// a word that is no move text ends the list. A list longer than the record holds leaves no
// position, as a refused FEN does: played only in part it would name a position the
// interface never sent, with the other side to move.
void play_move_words(const char* p) {
  for (;;) {
    while (*p == ' ') ++p;
    if (*p == '\0') return;
    const MoveCode move = parse_move(p);
    if (move == 0) return;
    if (!game_record.game_play_move(move)) {
      game_record.game_refuse_position();
      send_line(("info string position refused: its moves pass ply " + std::to_string(kGamePlies - 1) +
                 ", the last the game record holds")
                    .c_str());
      return;
    }
    if (refuse_unsafe_move(move)) return;
    while (*p != ' ' && *p != '\0') ++p;
  }
}

void report_refused_fen(const char* why) {
  send_line((std::string("info string FEN refused: ") + why).c_str());
}

}  // namespace

void uci_position(const char* line) {
  const char* anchor = std::strstr(line, "startpos");
  if (anchor) {
    game_record.game_set_fen(kStartFen);
  } else if ((anchor = std::strstr(line, "fen")) != nullptr) {
    // The FEN follows "fen" after one blank; without it there is nothing to read.
    const char* why = nullptr;
    if (anchor[3] != ' ') {
      game_record.game_refuse_position();
      why = "no FEN after \"fen\"";
    } else {
      game_record.game_set_fen(anchor + 4, &why);
    }
    if (why) {
      // The moves belong to the refused position: played on the old one they would give
      // a position the interface never meant.
      report_refused_fen(why);
      return;
    }
  } else {
    return;
  }

  const char* moves = std::strstr(anchor, "moves");
  if (!moves) return;
  const char* words = std::strchr(moves + 5, ' ');
  if (words) play_move_words(words);
}

}  // namespace kerbo
