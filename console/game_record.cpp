/*
 * Stores the game as full positions and uses the core's one board as a workbench: an operation
 * loads a record, works on the board and, where the result is to last, stores it back. Each such
 * call therefore replaces whatever position the core held before.
 */
#include "console/game_record.h"

#include <algorithm>
#include <new>

#include "core/board.h"
#include "core/engine.h"
#include "core/make_move.h"

namespace kerbo {

WbGameHistory wb_game;

int32_t wb_allocate_game_record(WbGameHistory& game, WbTimeControl& clock) {
  game.ply = 0;
  clock.seconds_used[WHITE] = clock.seconds_used[BLACK] = 0;
  // Allocation failure leaves a null pointer instead of throwing, and the return value reports it;
  // the trailing parentheses zero the elements.
  game.positions.reset(new (std::nothrow) WbPositionRecord[kWbGamePlies]());
  game.keys.reset(new (std::nothrow) WbKeyPair[kWbGamePlies]());
  game.moves.reset(new (std::nothrow) MoveListEntry[kWbGamePlies]());
  return game.positions && game.keys && game.moves ? 1 : 0;
}

void wb_load_position_record(const WbPositionRecord& record) {
  engine.engine_load_position(wb_record_image(record));
  prepare_search(record.side_to_move & 1);
}

int32_t wb_legal_moves_of_record(const WbPositionRecord& record, MoveListEntry* list) {
  wb_load_position_record(record);
  return generate_legal_moves(list, record.side_to_move & 1, 0, list + kWbMoveListSize);
}

void wb_play_move_into_record(WbPositionRecord& record, MoveListEntry move) {
  wb_load_position_record(record);
  const int side = record.side_to_move & 1;
  // The move is never taken back: the board after it is what gets stored as the new record.
  make_move(side, 0, &move);
  wb_store_position_record(record, 1 - side);
}

void wb_record_hash_key(const WbPositionRecord& record, WbKeyPair& key) {
  wb_load_position_record(record);
  const HashKey k = compute_key(record.side_to_move & 1);
  key = WbKeyPair{static_cast<uint32_t>(k), static_cast<uint32_t>(k >> 32)};
}

int32_t wb_play_ply(WbGameHistory& game, MoveListEntry move) {
  if (game.full()) return 0;
  game.moves[game.ply] = move;
  ++game.ply;
  // The move is played on a copy, so the previous slot keeps the position before it.
  game.positions[game.ply] = game.positions[game.ply - 1];
  wb_play_move_into_record(game.positions[game.ply], move);
  wb_record_hash_key(game.positions[game.ply], game.keys[game.ply]);
  return 1;
}

WbKeyRange wb_reversible_keys(const WbGameHistory& game) {
  // At ply 10 with 4 reversible plies the range covers slots 6 to 9; with none it is empty. The
  // clamp keeps a count larger than the ply from reaching below slot 0.
  const int32_t first = std::clamp(game.ply - game.positions[game.ply].reversible_plies, 0, game.ply);
  return {&game.keys[first], &game.keys[game.ply]};
}

}  // namespace kerbo
