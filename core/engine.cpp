/*
 * Carries the front end's requests to the core's shared state: the loaded position in pos, the
 * flags and node counter in search_flags, and the one table form that the build uses. Loading an
 * image fills pos and records the side to move, which the key calculation reads back later. The
 * table calls pick their target at compile time and give a fixed neutral result, or do nothing,
 * when the build has another form.
 */
#include "core/engine.h"

#include <algorithm>

#include "core/board.h"
#include "core/move_tables.h"
#include "core/search_flags.h"
#include "core/transposition_table.h"
#include "core/zobrist.h"
#include "core/forms/single_slot_table.h"
#include "core/forms/tablebase_block.h"
#include "core/forms/xb_transposition_table.h"

namespace kerbo {

// Constructed during static initialisation, whose order across source files is not fixed, so
// another file's initialiser can run before the tables exist.
Engine engine;

namespace {

constexpr int32_t kDrawScoreBound = 20000;

}  // namespace

Score draw_value_at(int ply) {
  const Score draw = std::clamp(engine.draw_score, -kDrawScoreBound, kDrawScoreBound);
  // The score is held from the root side's view, so odd plies negate it: 50 gives 50 at ply 0 and
  // -50 at ply 1.
  return (ply & 1) ? -draw : draw;
}

int null_move_reduction() { return std::clamp(engine.null_reduction, 0, kMaxPly); }

void load_board_image(const BoardImage& image) {
  for (Square s = 0; s < 64; ++s) pos.board[s] = image.squares[s];
  set_men_from_board();
  pos.castle_rights = image.castle_rights;
  pos.has_castled[WHITE] = image.has_castled[WHITE];
  pos.has_castled[BLACK] = image.has_castled[BLACK];
  pos.ep_square = image.ep_square;
  pos.fifty = image.fifty;
}

HashKey board_image_key(const BoardImage& image) {
  build_zobrist_keys();  // callers may run before the engine object is built
  // compute_key takes only the side and reads the rest from pos, so the image has to be loaded
  // there for a moment and the whole state put back.
  const PositionState saved = pos;
  load_board_image(image);
  const HashKey key = compute_key(static_cast<int>(image.side));
  pos = saved;
  return key;
}

Engine::Engine() { build_tables(); }

void Engine::engine_load_position(const BoardImage& image) {
  load_board_image(image);
  side_to_move = image.side;
}

HashKey Engine::engine_position_key() const { return compute_key(static_cast<int>(side_to_move)); }

int Engine::engine_set_hash_size(int32_t kilobytes) {
  // Outside a template the discarded branch is still type-checked, so every table's header is
  // needed in each build, though its object need not be defined.
  if constexpr (kEngineTable == EngineTable::two_slot) return hash_table.hash_resize(kilobytes);
  if constexpr (kEngineTable == EngineTable::single_slot) return single_slot_table.hash_resize_512(kilobytes);
  return -1;
}

int32_t Engine::engine_hash_kilobytes() const {
  if constexpr (kEngineTable == EngineTable::two_slot) return hash_table.hash_kilobytes();
  if constexpr (kEngineTable == EngineTable::single_slot) return single_slot_table.hash_kilobytes();
  return 0;
}

void Engine::engine_clear_hash() {
  if constexpr (kEngineTable == EngineTable::two_slot) hash_table.hash_clear();
  // The single-slot table is not cleared: a new age hides every entry.
  if constexpr (kEngineTable == EngineTable::single_slot) single_slot_table.hash_new_age_512();
}

void Engine::engine_stop() { search_flags.stop_flag = 1; }

void Engine::engine_clear_stop() { search_flags.stop_flag = 0; }

uint64_t Engine::engine_node_count() const { return search_flags.node_count; }

uint32_t Engine::engine_hashfull() const {
  if constexpr (kEngineTable != EngineTable::two_slot) return 0;
  const uint32_t m = hash_table.mask;
  // Keeps the divisor below from becoming 0 on small tables.
  if (m <= 500) return 0;
  // With two slots per bucket, per mille is used * 1000 / (2 * buckets). For 65536 buckets the
  // divisor is 131, so 65536 used slots give 500.
  return hash_table.used / ((m + 1) / 500);
}

int Engine::engine_xb_hash_reset(int32_t megabytes) {
  if constexpr (kEngineTable == EngineTable::xb_block) return xb_hash_table.xb_hash_reset(megabytes);
  return 0;
}

// engine.h states the limit without including the table's header, so the two constants are held
// equal here.
static_assert(XbTranspositionTable::kMaxMegabytes == kXbHashMaxMegabytes);

int32_t Engine::engine_xb_hash_megabytes() const {
  if constexpr (kEngineTable == EngineTable::xb_block)
    return xb_hash_table.slots ? static_cast<int32_t>(xb_hash_table.bytes >> 20) : 0;
  return 0;
}

void Engine::engine_edwards_init(const char* directory) {
  if constexpr (build::kHasTablebaseBlock) edwards_tablebase.xb_edwards_init(directory);
}

const tbkit::EdwardsTablebase* Engine::engine_edwards_tables() const {
  if constexpr (build::kHasTablebaseBlock) return &edwards_tablebase;
  return nullptr;
}

}  // namespace kerbo
