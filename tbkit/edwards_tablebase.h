// Edwards tablebase prober: one uncompressed file per material class and side to move,
// one signed byte per position index. The caller fills the prober's own piece lists for
// each probe; the probe brings them into the files' orientation, names the file, computes
// the offset and reads one byte, opening and closing the file every time. What differs by
// build (what is asked, how answers score, the directory, the texts) is the callers'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kerbo::tbkit {

// Squares a1 = 0 to h8 = 63; piece types 1 pawn to 6 king; sides 0 White, 1 Black.
struct EdwardsPiecePair {
  int32_t type;
  int32_t square;
};

class EdwardsTablebase {
 public:
  static constexpr int kMaxPieces = 8;  // per side
  static constexpr int kNameSize = 256;
  // Eight men a side and the extension: the directory must leave room for it.
  static constexpr int kLongestTableName = 2 * kMaxPieces + 4;
  static constexpr int kLongestDirectory = kNameSize - 1 - kLongestTableName;

  int32_t no_answer;  // what a probe answers when the files hold nothing
  int32_t available;  // 1 when "kpk.tbw" opens in the directory
  EdwardsPiecePair piece_pairs[2][kMaxPieces];
  int32_t pair_count[2];
  uint32_t type_counts[2];  // 4 bits per piece type, type t in bits 4t..4t+3
  int32_t flip_rank[64];
  int32_t flip_file[64];
  int32_t transpose[64];
  uint64_t offset;  // of the position in its file
  char file_name[kNameSize];
  // The directory with '/' between its parts and at its end, or empty (current directory).
  char path[kNameSize];
  // A directory text too long for the file names: nothing is read until the next init.
  bool path_refused;
  // Table file names of the directory that differ from the lower-case names the probe
  // builds, found at init, sorted.
  std::vector<std::string> case_variants;

  // xb_edwards_construct: empty lists, the square maps, then the init without a directory.
  // no_answer: what the build's probes answer when the files hold nothing.
  explicit EdwardsTablebase(int32_t no_answer);

  // directory: '/' or '\' between its parts, a closing separator optional; null or empty
  // for the current directory. A text longer than kLongestDirectory (with its closing
  // separator) is refused: no tables.
  void xb_edwards_init(const char* directory);

  void xb_edwards_clear_pieces();
  // 1 when the piece was added; 0 when the side holds kMaxPieces already or the type or
  // square is out of range, and nothing changes.
  int32_t xb_edwards_add_piece(int32_t type, int32_t side, int32_t square);
  // The stored byte for side to move (0 White, 1 Black), or no_answer. Reorders
  // and mirrors the lists.
  int32_t xb_edwards_probe(int32_t side);

  // The probe's steps, in its order.
  bool xb_edwards_kings_ok() const;
  void xb_edwards_sort_pieces();
  int32_t xb_edwards_swap_colours(int32_t side);  // gives the side to move afterwards
  bool xb_edwards_has_pawns() const;
  void xb_edwards_map_squares(const int32_t (&map)[64]);
  bool xb_edwards_file_name(int32_t side);  // false when the name does not fit
  bool xb_edwards_index();                  // false when the offset cannot be a file's
  int32_t xb_edwards_read_byte();

 private:
  void find_case_variants();
  // Opens the file name (the directory, then the table's name from leaf_at on) for binary
  // reading, or the case variant of the table's name, which then replaces it in name.
  std::FILE* open_table(char* name, std::size_t leaf_at) const;
};

}  // namespace kerbo::tbkit
