#include "xboard/xb_tablebases.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/board.h"
#include "core/tablebase_wrapper.h"
#include "tbkit/tablebase_kit.h"
#include "io/edwards_tablebase.h"
#include "xboard/log_file.h"
#include "io/settings.h"

namespace kerbo {

const XbTablebaseKit xb_real_kit = {
    tbkit::kit_init,     tbkit::kit_cache_bytes, tbkit::kit_set_cache, tbkit::kit_find_class,
    tbkit::kit_probe_byte, tbkit::class_table,  std::malloc,           std::free,
};

const XbTablebaseKit* xb_tablebase_kit = &xb_real_kit;

namespace {

void log_number(const char* format, long long value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  xb_log_line(line);
}

Score draw_at(int ply) {
  const Score draw = xb_settings().draw_value;
  return ply % 2 == 0 ? draw : -draw;
}

}  // namespace

void xb_init_tablebases() {
  const char* path = xb_settings().path_tb;
  edwards_tablebase.xb_edwards_init(path);
  if constexpr (kXbHasNalimovTables) xb_tablebase_init(path);
}

void xb_tablebase_init(const char* path) {
  const XbTablebaseKit& kit = *xb_tablebase_kit;
  TablebaseWrapper& w = tablebase;
  w.pieces = kit.init(path);
  const std::size_t bytes = kit.cache_bytes();
  if (bytes == 0) return;
  if constexpr (kXbNalimovLogsPieces) log_number("Nalimov> %lld pieces", w.pieces);
  void* block = kit.allocate(bytes);
  if (block == nullptr) {
    if constexpr (kXbNalimovLogsPieces) log_number("Nalimov> malloc(%lld) error", static_cast<long long>(bytes));
    return;
  }
  if (kit.set_cache(block, bytes) == 0) {
    kit.release(block);
    if constexpr (kXbNalimovLogsPieces) w.pieces = 0;
    return;
  }
  // The kit holds the new block now; an earlier one can go.
  if (w.cache != nullptr) kit.release(w.cache);
  w.cache = block;
  if constexpr (kXbNalimovLogsPieces)
    log_number("Nalimov> cache = %lld", static_cast<long long>(bytes));
  else
    log_number("BD Nalimov (cache = %lld)\n", static_cast<long long>(bytes));
}

Score xb_tablebase_probe(int32_t side) {
  const XbTablebaseKit& kit = *xb_tablebase_kit;
  const uint32_t* count = pos.lists.piece_count;
  const uint32_t material[10] = {
      count[piece_code(PAWN, WHITE)],   count[piece_code(KNIGHT, WHITE)], count[piece_code(BISHOP, WHITE)],
      count[piece_code(ROOK, WHITE)],   count[piece_code(QUEEN, WHITE)],  count[piece_code(PAWN, BLACK)],
      count[piece_code(KNIGHT, BLACK)], count[piece_code(BISHOP, BLACK)], count[piece_code(ROOK, BLACK)],
      count[piece_code(QUEEN, BLACK)],
  };
  const int32_t found = kit.find_class(material);
  if (found == 0) return kNoTablebaseResult;
  int32_t cls = found;
  int32_t table_side = side;
  int32_t invert = 0;
  const uint32_t* first = pos.lists.piece_list[WHITE];
  const uint32_t* second = pos.lists.piece_list[BLACK];
  if (found < 0) {
    cls = -found;
    table_side = 1 - side;
    invert = 1;
    std::swap(first, second);
  }
  if (cls >= tbkit::kClassCount) return kNoTablebaseResult;
  const tbkit::TablebaseClass& entry = kit.classes[cls];
  if (entry.registered[table_side] == 0 || entry.index[table_side] == nullptr) return kNoTablebaseResult;
  const uint32_t index = entry.index[table_side](first, second, tablebase_ep_square(side), invert);
  if constexpr (kXbFixesKppkpPositions) {
    if (tbkit::kit_is_fixed_kppkp(cls, table_side, index)) return tablebase_value_to_score(tbkit::kKppkpFixedValue);
  }
  return tablebase_value_to_score(tbkit::kit_widen(kit.probe_byte(cls, table_side, index)));
}

int xb_tablebase_block(int side, int ply, Score* score) {
  const PieceLists& lists = pos.lists;
  const int32_t white_men = lists.piece_last[WHITE];
  const int32_t black_men = lists.piece_last[BLACK];
  EdwardsTablebase& edwards = edwards_tablebase;
  if (edwards.available != 0 && pos.ep_square == 0 &&
      xb_edwards_gate(white_men, black_men, static_cast<int32_t>(lists.piece_count[piece_code(ROOK, WHITE)]),
                      static_cast<int32_t>(lists.piece_count[piece_code(ROOK, BLACK)]))) {
    edwards.xb_edwards_clear_pieces();
    for (Colour c = WHITE; c <= BLACK; ++c) {
      for (int32_t slot = lists.piece_last[c]; slot >= 0; --slot) {
        const Square s = static_cast<Square>(lists.piece_list[c][slot]);
        edwards.xb_edwards_add_piece(pos.board[s].type, c, s);
      }
    }
    const int32_t g = edwards.xb_edwards_probe(side);
    if (g != kEdwardsNoAnswer) {
      *score = xb_edwards_score(g, ply, xb_settings().draw_value);
      return 1;
    }
  }
  if constexpr (kXbHasNalimovTables) {
    if (tablebase.pieces >= white_men + black_men + 2) {
      const Score v = xb_tablebase_probe(side);
      if (v != kNoTablebaseResult) {
        *score = v > 0 ? v - ply : v < 0 ? v + ply : draw_at(ply);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace kerbo
