// Edwards tablebase prober: one uncompressed file per material class and side to move,
// one signed byte per position index. The caller fills the prober's own piece lists for
// each probe; the probe brings them into the files' orientation, names the file, computes
// the offset and reads one byte, opening and closing the file every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/types.h"

namespace kerbo {

// What a probe answers when the files hold nothing for the position.
inline constexpr int32_t kEdwardsNoAnswer = build::from(500) ? 99999 : 999;
// The build of 1999-01-17 knows no tablebase directory: its files are read from the
// current directory, and its constructor reports when they are there.
inline constexpr bool kEdwardsHasDirectory = build::from(130);
// The other console builds print the directory when they find the tables in it.
inline constexpr bool kEdwardsPrintsDirectory = kEdwardsHasDirectory && build::kIsEarly;
// The console builds probe two men besides the kings at most and score a table draw 0.
inline constexpr bool kEdwardsProbesThreeMen = !build::kIsEarly;
inline constexpr bool kEdwardsDrawIsZero = build::kIsEarly;

struct EdwardsPiecePair {
  PieceType type;
  Square square;
};

class EdwardsTablebase {
 public:
  static constexpr int kMaxPieces = 8;  // per side
  static constexpr int kNameSize = 256;
  // Eight men a side and the extension: the directory must leave room for it.
  static constexpr int kLongestTableName = 2 * kMaxPieces + 4;
  static constexpr int kLongestDirectory = kNameSize - 1 - kLongestTableName;

  int32_t available;  // 1 when "kpk.tbw" opens in the directory
  EdwardsPiecePair piece_pairs[2][kMaxPieces];
  int32_t pair_count[2];
  uint32_t type_counts[2];  // 4 bits per piece type, type t in bits 4t..4t+3
  Square flip_rank[64];
  Square flip_file[64];
  Square transpose[64];
  uint64_t offset;  // of the position in its file
  char file_name[kNameSize];
  // The directory with '/' between its parts and at its end, or empty (current directory).
  char path[kNameSize];
  // A directory text too long for the file names: nothing is read until the next init.
  bool path_refused;
  // Table file names of the directory that differ from the lower-case names the probe
  // builds, found at init, sorted.
  std::vector<std::string> case_variants;

  // xb_edwards_construct: empty lists, the square maps, then the init without a directory
  // (the 1999-01-17 build prints "BdFinale : Ok" when its tables are there).
  EdwardsTablebase();

  // directory: '/' or '\' between its parts, a closing separator optional; null or empty
  // for the current directory. A text longer than kLongestDirectory (with its closing
  // separator) is refused: no tables. The 1999-01-17 build ignores the text.
  void xb_edwards_init(const char* directory);

  void xb_edwards_clear_pieces();
  // 1 when the piece was added; 0 when the side holds kMaxPieces already or the type or
  // square is out of range, and nothing changes.
  int32_t xb_edwards_add_piece(PieceType type, int32_t side, Square square);
  // The stored byte for side to move (0 White, 1 Black), or kEdwardsNoAnswer. Reorders
  // and mirrors the lists.
  int32_t xb_edwards_probe(int32_t side);

  // The probe's steps, in its order.
  bool xb_edwards_kings_ok() const;
  void xb_edwards_sort_pieces();
  int32_t xb_edwards_swap_colours(int32_t side);  // gives the side to move afterwards
  bool xb_edwards_has_pawns() const;
  void xb_edwards_map_squares(const Square (&map)[64]);
  bool xb_edwards_file_name(int32_t side);  // false when the name does not fit
  bool xb_edwards_index();                  // false when the offset cannot be a file's
  int32_t xb_edwards_read_byte();

 private:
  void find_case_variants();
  // Opens the file name (the directory, then the table's name from leaf_at on) for binary
  // reading, or the case variant of the table's name, which then replaces it in name.
  std::FILE* open_table(char* name, std::size_t leaf_at) const;
};

extern EdwardsTablebase edwards_tablebase;

// Whether the evaluation asks the Edwards tables, by the men other than the kings and the
// rooks among them per side (the caller tests availability and the en-passant square).
bool xb_edwards_gate(int32_t white_men, int32_t black_men, int32_t white_rooks,
                     int32_t black_rooks);

// A probe's answer g (not kEdwardsNoAnswer) as the evaluation's score at ply; a draw is
// draw_value at even plies and its negation at odd ones (0 in the console builds). Never
// reaches infinity: at most 29999 either way.
Score xb_edwards_score(int32_t g, int32_t ply, Score draw_value);

}  // namespace kerbo
