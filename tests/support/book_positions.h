// Test support for the position-keyed books: positions set up on the core, their root
// lists, the keys of the positions after each root move (packed here from the board as
// the book files define them), and book files written from them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/build_config.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/move_tables.h"
#include "core/search_flags.h"
#include "support/eval_position.h"
#include "support/scratch_directory.h"

namespace kerbo::test {

inline constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Sets the core up on the FEN's board, side, rights and e.p. square; gives the side.
inline int set_up(const std::string& fen) {
  static const bool tables = [] {
    build_tables();
    return true;
  }();
  (void)tables;
  const int side = kerbo::testing::load_fen(fen);
  std::istringstream in(fen);
  std::string field, ep;
  in >> field >> field >> field >> ep;
  pos.ep_square = ep.size() == 2 ? (ep[0] - 'a') + 8 * (ep[1] - '1') : 0;
  prepare_search(side);  // again, for the key with the e.p. square
  return side;
}

// The legal root moves of side in the generator's order.
inline std::vector<MoveListEntry> root_list(int side) {
  std::vector<MoveListEntry> list(kMaxGeneratedMoves);
  search_flags.node_count += 1;
  attacks_valid[0] = 0;
  list.resize(static_cast<size_t>(generate_legal_moves(list.data(), side, 0, list.data() + list.size())));
  return list;
}

inline std::string square_text(Square s) {
  return {static_cast<char>('a' + file_of(s)), static_cast<char>('1' + rank_of(s))};
}
inline std::string move_text(const MoveListEntry& e) {
  return square_text(move_from(e.move)) + square_text(move_to(e.move));
}

inline size_t index_of(const std::vector<MoveListEntry>& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (move_text(list[i]) == text) return i;
  ADD_FAILURE() << "no root move " << text;
  return 0;
}

using Key = std::array<uint8_t, 28>;

// The key of the core's board with side to move: occupancy, the men's codes two to a byte
// in square order, the castling and side flags, the e.p. square.
inline Key packed_key(int side) {
  Key k{};
  int men = 0;
  for (int s = 0; s < 64; ++s) {
    const BoardSquare& sq = pos.board[s];
    if (sq.type == EMPTY) continue;
    k[s / 8] |= static_cast<uint8_t>(1u << (s % 8));
    k[8 + men / 2] |= static_cast<uint8_t>((sq.type + 8 * sq.colour) << (4 * (men % 2)));
    ++men;
  }
  k[24] =
      static_cast<uint8_t>((pos.castle_rights & CASTLE_WK ? 1 : 0) | (pos.castle_rights & CASTLE_BK ? 2 : 0) |
                           (pos.castle_rights & CASTLE_WQ ? 4 : 0) | (pos.castle_rights & CASTLE_BQ ? 8 : 0) |
                           (side == BLACK ? 16 : 0));
  k[26] = static_cast<uint8_t>(pos.ep_square);
  return k;
}

// The key of the position after side's root move `text`.
inline Key key_after(int side, const std::string& text) {
  std::vector<MoveListEntry> list = root_list(side);
  MoveListEntry entry = list[index_of(list, text)];
  make_move(side, 0, &entry);
  const Key k = packed_key(1 - side);
  unmake_move(0);
  return k;
}

// One record: the key and the bytes behind it (a weight, or the three result counts).
struct KeyedRecord {
  Key key;
  std::vector<int32_t> values;
};

// The folder of the books of the running test, its own (ctest runs tests side by side, the
// same test of two builds and two runs among them); it goes when the test ends.
inline std::filesystem::path temp_dir() { return kerbo::test_folder(); }

// Writes the records sorted by key from the greatest down, then `tail` stray bytes.
inline std::string write_book(const std::string& file_name, std::vector<KeyedRecord> records,
                              size_t tail = 0) {
  std::sort(records.begin(), records.end(),
            [](const KeyedRecord& a, const KeyedRecord& b) { return a.key > b.key; });
  const std::string path = (temp_dir() / file_name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const KeyedRecord& r : records) {
    out.write(reinterpret_cast<const char*>(r.key.data()), static_cast<std::streamsize>(r.key.size()));
    out.write(reinterpret_cast<const char*>(r.values.data()),
              static_cast<std::streamsize>(4 * r.values.size()));
  }
  out << std::string(tail, '\x7f');
  return path;
}

}  // namespace kerbo::test
