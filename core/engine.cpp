#include "core/engine.h"

#include <algorithm>

#include "core/board.h"
#include "core/move_tables.h"
#include "core/search_flags.h"
#include "core/transposition_table.h"
#include "core/zobrist.h"

namespace kerbo {

Engine engine;

namespace {

constexpr int32_t kDrawScoreBound = 20000;

BoardSquare square_of_letter(char letter) {
  switch (letter) {
    case 'P': return {PAWN, WHITE};
    case 'N': return {KNIGHT, WHITE};
    case 'B': return {BISHOP, WHITE};
    case 'R': return {ROOK, WHITE};
    case 'Q': return {QUEEN, WHITE};
    case 'K': return {KING, WHITE};
    case 'p': return {PAWN, BLACK};
    case 'n': return {KNIGHT, BLACK};
    case 'b': return {BISHOP, BLACK};
    case 'r': return {ROOK, BLACK};
    case 'q': return {QUEEN, BLACK};
    case 'k': return {KING, BLACK};
    default: return {EMPTY, NO_COLOUR};
  }
}

}  // namespace

Score draw_value_at(int ply) {
  const Score draw = std::clamp(engine.draw_score, -kDrawScoreBound, kDrawScoreBound);
  return (ply & 1) ? -draw : draw;
}

int null_move_reduction() { return std::clamp(engine.null_reduction, 0, kMaxPly); }

void load_position_record(const PositionRecord& record) {
  for (Square s = 0; s < 64; ++s) pos.board[s] = square_of_letter(record.board[s]);
  // castle[] is WK, WQ, BK, BQ: the right bits 1, 2, 4, 8 in order
  pos.castle_rights = 0;
  for (uint32_t i = 0; i < 4; ++i)
    if (record.castle[i]) pos.castle_rights |= 1u << i;
  pos.has_castled[WHITE] = record.has_castled[0];
  pos.has_castled[BLACK] = record.has_castled[1];
  pos.ep_square = static_cast<Square>(record.ep_square);
  pos.fifty = static_cast<int32_t>(record.fifty);
}

HashKey record_key(const PositionRecord& record) {
  build_zobrist_keys();  // callers may run before the engine object is built
  const PositionState saved = pos;
  load_position_record(record);
  const HashKey key = compute_key(static_cast<int>(record.side));
  pos = saved;
  return key;
}

Engine::Engine() { build_tables(); }

void Engine::engine_load_position(const PositionRecord& record) {
  load_position_record(record);
  side_to_move = record.side;
}

HashKey Engine::engine_position_key() const { return compute_key(static_cast<int>(side_to_move)); }

int Engine::engine_set_hash_size(int32_t kilobytes) { return hash_table.hash_resize(kilobytes); }

void Engine::engine_clear_hash() { hash_table.hash_clear(); }

void Engine::engine_stop() { search_flags.stop_flag = 1; }

void Engine::engine_clear_stop() { search_flags.stop_flag = 0; }

uint64_t Engine::engine_node_count() const { return search_flags.node_count; }

uint32_t Engine::engine_hashfull() const {
  const uint32_t m = hash_table.mask;
  if (m <= 500) return 0;
  return hash_table.used / ((m + 1) / 500);
}

}  // namespace kerbo
