// The game of the console builds: one full position per ply with its key and the move
// played from it. The engine's board is loaded from a record before every operation.
#pragma once

#include <cstdint>
#include <memory>

#include "core/move_generation.h"
#include "core/types.h"
#include "console/position_record.h"
#include "console/repeated_positions.h"
#include "console/time_control.h"

namespace kerbo {

inline constexpr int32_t kWbGamePlies = 1024;
// A list buffer for wb_legal_moves_of_record holds this many moves.
inline constexpr int kWbMoveListSize = kMaxGeneratedMoves;

struct WbGameHistory {
  std::unique_ptr<WbPositionRecord[]> positions;  // slot n: the position before ply n
  std::unique_ptr<WbKeyPair[]> keys;              // the key of each slot
  std::unique_ptr<MoveListEntry[]> moves;         // the move played from each slot
  int32_t ply = 0;                                // the current slot

  WbPositionRecord& current() { return positions[ply]; }
  // No further ply fits: the record holds kWbGamePlies positions.
  bool full() const { return ply + 1 >= kWbGamePlies; }
};

extern WbGameHistory wb_game;

// Clears the ply, the side to move and both sides' seconds used, and allocates the three
// arrays; 1, or 0 when an allocation fails.
int32_t wb_allocate_game_record(WbGameHistory& game, WbTimeControl& clock);

// Loads the record into the core and makes it ready for its side to move.
void wb_load_position_record(const WbPositionRecord& record);
// The record's legal moves into list (room for kWbMoveListSize); gives their count.
int32_t wb_legal_moves_of_record(const WbPositionRecord& record, MoveListEntry* list);
// Plays a legal move of the record on it; the other side is to move afterwards.
void wb_play_move_into_record(WbPositionRecord& record, MoveListEntry move);
// The key of the record for its side to move.
void wb_record_hash_key(const WbPositionRecord& record, WbKeyPair& key);

// The game's next ply: the move stored at the current slot, the next slot made from it and
// keyed. 0, with nothing changed, when the record is full.
int32_t wb_play_ply(WbGameHistory& game, MoveListEntry move);

// The keys from the last irreversible move up to the one before the current slot.
struct WbKeyRange {
  const WbKeyPair* first;
  const WbKeyPair* last;  // excluded
};
WbKeyRange wb_reversible_keys(const WbGameHistory& game);

}  // namespace kerbo
