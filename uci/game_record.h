// The game as the interface describes it: first position, the positions reached from it,
// their keys, the moves played and the engine's scores.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "uci/position_record.h"

namespace kerbo {

inline constexpr uint32_t kGamePlies = 2048;  // positions 0 to 2047

class GameRecord {
 public:
  uint32_t ply;                          // index of the current position
  PositionRecord positions[kGamePlies];  // entry i: the position after i moves
  HashKey keys[kGamePlies];              // engine key of each position
  Score scores[kGamePlies];              // engine score when it moved from it, kNoScore if none
  uint32_t reserved[kGamePlies];         // cleared with each score, read nowhere
  MoveCode moves[kGamePlies];            // move played from each position, 0 when none yet
  // False once a first position was refused, until one is taken: there is then nothing to
  // search and no move to play, the old position being one the interface has replaced.
  bool has_position = true;
  // Counts every setting of the first position, taken or refused: a search tells by it
  // that the interface has sent a position meanwhile, even the same one.
  uint32_t resets = 0;

  // game_construct: all cleared, and the start position as first position, so that a
  // search before any "position" command has a real position to search.
  GameRecord();

  // Sets the first position (ply 0). Keeps the history when the FEN gives the stored first
  // position. Gives 1, or 0 when the text is no FEN or no position the engine can search:
  // the record then holds no position (the stored one stays for a later line to reuse),
  // and *fault says why.
  int game_set_fen(const char* fen, const char** fault = nullptr);
  // A first position refused before any FEN text could be read: as a refused FEN.
  void game_refuse_position();
  // Plays a move from the current position; gives 0 and changes nothing for move code 0
  // (no move), when the record is full or when it holds no position.
  int game_play_move(MoveCode move);
  // The first of the fifty + 1 keys (current one included) the repetition test scans.
  const HashKey* game_history_start() const;
  Score game_score_two_plies_back() const;
  // The move when it lands where the last move captured a man, else 0.
  MoveCode game_is_recapture(MoveCode move) const;
};

extern GameRecord game_record;

}  // namespace kerbo
