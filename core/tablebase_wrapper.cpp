#include "core/tablebase_wrapper.h"

#include <cstdint>
#include <utility>

#include "core/board.h"
#include "core/build_config.h"
#include "core/tablebase_index.h"
#include "platform/system_block.h"
#include "tbkit/tablebase_kit.h"

namespace kerbo {

const TablebaseServices kit_services = {
    .init = tbkit::kit_init,
    .buffer_bytes = tbkit::kit_buffer_bytes,
    .cache_bytes = tbkit::kit_cache_bytes,
    .set_cache = tbkit::kit_set_cache,
    .find_class = tbkit::kit_find_class,
    .probe = tbkit::kit_probe,
    .probe_byte = tbkit::kit_probe_byte,
    .classes = tbkit::class_table.data(),
    // The cache comes from the system and goes back whole, so that a cache given up or
    // refused leaves the room a later table or cache needs.
    .allocate = [](std::size_t bytes) { return platform::allocate_system_block(bytes, 0); },
    .release = platform::free_system_block,
};

const TablebaseServices* tablebase_services = &kit_services;

TablebaseWrapper tablebase;

// The kit's class table learns the engine's index functions as the engine starts, before
// any table can be registered or probed.
TablebaseWrapper::TablebaseWrapper() : pieces(0), cache(nullptr) { register_tablebase_index_functions(); }

TablebaseWrapper::~TablebaseWrapper() { give_up_cache(); }

namespace {

// The bytes of a cache of `mb` megabytes; nothing when no block of that size can exist.
bool cache_bytes_of(int32_t mb, std::size_t& bytes) {
  if (mb < 0 || static_cast<uint64_t>(mb) > (SIZE_MAX >> 20)) return false;
  bytes = static_cast<std::size_t>(mb) << 20;
  return true;
}

}  // namespace

void TablebaseWrapper::give_up_cache() {
  if (cache == nullptr) return;
  tablebase_services->set_cache(nullptr, 0);  // the kit lets go of the block before it is freed
  tablebase_services->release(cache);
  cache = nullptr;
}

bool TablebaseWrapper::renew_cache(int32_t cache_mb) {
  // The old block goes before the new one is asked for, so that a change needs room for one
  // cache only.
  give_up_cache();
  const TablebaseServices& kit = *tablebase_services;
  std::size_t bytes = 0;
  if (!cache_bytes_of(cache_mb, bytes)) return false;
  void* block = kit.allocate(bytes);
  if (block == nullptr) return false;
  if (kit.set_cache(block, bytes) == 0) {
    kit.release(block);
    return false;
  }
  cache = block;
  return true;
}

TablebaseWrapper::CacheChange TablebaseWrapper::replace_cache(std::size_t bytes) {
  const TablebaseServices& kit = *tablebase_services;
  void* block = kit.allocate(bytes);
  if (block == nullptr) return CacheChange::no_memory;
  const int32_t accepted = kit.set_cache(block, bytes);
  // Accepted or not, the kit no longer holds the old block.
  if (cache != nullptr) kit.release(cache);
  cache = block;
  if (accepted != 0) return CacheChange::taken;
  kit.release(cache);
  cache = nullptr;
  return CacheChange::refused;
}

void TablebaseWrapper::tablebase_init(const char* path, int32_t cache_mb) {
  if (path != nullptr) pieces = tablebase_services->init(path);
  if (pieces <= 0) return;  // the cache is kept for a later path that finds tables
  if (!renew_cache(cache_mb)) pieces = 0;
}

void TablebaseWrapper::tablebase_init_516(const char* path, int32_t cache_mb) {
  const TablebaseServices& kit = *tablebase_services;
  pieces = kit.init(path);
  std::size_t bytes = kit.buffer_bytes();
  if (cache_mb != 0 && !cache_bytes_of(cache_mb, bytes)) return;
  if (bytes == 0) return;  // nothing to read: whatever cache there is stays
  // Without memory the kit keeps the cache it has, and the tables their men.
  if (replace_cache(bytes) == CacheChange::refused) pieces = 0;
}

void TablebaseWrapper::tablebase_set_path_517(const char* path) { pieces = tablebase_services->init(path); }

void TablebaseWrapper::tablebase_set_cache_517(int32_t cache_mb) {
  if (!renew_cache(cache_mb)) pieces = 0;
}

Score tablebase_value_to_score(int32_t value) {
  // From 5.13 a stored 32766 would reach infinity; values no table holds go no further.
  constexpr int64_t kHighest = kInfinity - 1;
  constexpr int64_t kLowest = kWinningMate + 1;
  if (value == tbkit::kNoValue) return kNoTablebaseResult;
  if (value == 0) return 0;
  if (value > 0) {
    int64_t s = 2 * static_cast<int64_t>(value) - kTablebaseWinOffset;
    return static_cast<Score>(s > kHighest ? kHighest : (s < kLowest ? kLowest : s));
  }
  int64_t s = 2 * static_cast<int64_t>(value) + kTablebaseLossOffset;
  return static_cast<Score>(s < -kHighest ? -kHighest : (s > -kLowest ? -kLowest : s));
}

// Anything else would give the index functions a capture that cannot be made.
Square tablebase_ep_square(int32_t side) {
  Square e = pos.ep_square;
  if (e <= 0 || e >= 64) return kNoEpSquare;
  const Board& b = pos.board;
  const int forward = side == WHITE ? 8 : -8;
  if (rank_of(e) != (side == WHITE ? 5 : 2)) return kNoEpSquare;
  Square pushed = e - forward;  // where the enemy pawn stands
  Square origin = e + forward;  // where it came from
  if (b[e].type != EMPTY || b[origin].type != EMPTY) return kNoEpSquare;
  if (b[pushed].type != PAWN || b[pushed].colour != 1 - side) return kNoEpSquare;
  auto own_pawn = [&](Square s) { return b[s].type == PAWN && b[s].colour == side; };
  if (file_of(pushed) > 0 && own_pawn(pushed - 1)) return e;
  if (file_of(pushed) < 7 && own_pawn(pushed + 1)) return e;
  return kNoEpSquare;
}

Score TablebaseWrapper::tablebase_probe(int32_t side) const {
  const TablebaseServices& kit = *tablebase_services;
  const uint32_t* count = pos.lists.piece_count;
  const uint32_t material[10] = {
      count[piece_code(PAWN, WHITE)],   count[piece_code(KNIGHT, WHITE)], count[piece_code(BISHOP, WHITE)],
      count[piece_code(ROOK, WHITE)],   count[piece_code(QUEEN, WHITE)],  count[piece_code(PAWN, BLACK)],
      count[piece_code(KNIGHT, BLACK)], count[piece_code(BISHOP, BLACK)], count[piece_code(ROOK, BLACK)],
      count[piece_code(QUEEN, BLACK)],
  };
  int32_t found = kit.find_class(material);
  if (found == 0) return kNoTablebaseResult;

  int32_t cls = found;
  const uint32_t* first = pos.lists.piece_list[WHITE];
  const uint32_t* second = pos.lists.piece_list[BLACK];
  int32_t table_side = side;
  int32_t invert = 0;
  if (found < 0) {
    cls = -found;
    std::swap(first, second);
    table_side = 1 - side;
    invert = 1;
  }
  if (cls >= tbkit::kClassCount) return kNoTablebaseResult;
  const tbkit::TablebaseClass& entry = kit.classes[cls];
  if (entry.registered[table_side] == 0 || entry.index[table_side] == nullptr) {
    return kNoTablebaseResult;
  }
  const uint32_t index = entry.index[table_side](first, second, tablebase_ep_square(side), invert);
  if constexpr (kTablebaseReadsStoredBytes) {
    if (kXbFixesKppkpPositions && tbkit::kit_is_fixed_kppkp(cls, table_side, index))
      return tablebase_value_to_score(tbkit::kKppkpFixedValue);
    return tablebase_value_to_score(tbkit::kit_widen(kit.probe_byte(cls, table_side, index)));
  }
  return tablebase_value_to_score(kit.probe(cls, table_side, index));
}

}  // namespace kerbo
