/*
 * Turns the caller's list of men into a file name and a byte offset, then reads that one byte. The
 * caller clears the lists, adds the men and probes; the steps of the probe work in place on the
 * same lists, so their order matters. Sorting fixes the order of letters and digits, the colour
 * swap decides which side is named first, and the index may mirror the board before it adds up the
 * offset.
 */
#include "tbkit/edwards_tablebase.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/regular_file.h"

namespace kerbo::tbkit {

namespace {

using Square = int32_t;

constexpr int kWhite = 0;
constexpr int kBlack = 1;
constexpr int32_t kPawn = 1;
constexpr int32_t kKing = 6;

constexpr int file_of(Square s) { return s & 7; }
constexpr int rank_of(Square s) { return s >> 3; }

// Codes of the designated piece: the triangle a1-d1-d4 without pawns, files a to d with.
constexpr int8_t kTriangleCode[64] = {
    0,  1,  2,  3,  -1, -1, -1, -1,  //
    -1, 4,  5,  6,  -1, -1, -1, -1,  //
    -1, -1, 7,  8,  -1, -1, -1, -1,  //
    -1, -1, -1, 9,  -1, -1, -1, -1,  //
    -1, -1, -1, -1, -1, -1, -1, -1,  //
    -1, -1, -1, -1, -1, -1, -1, -1,  //
    -1, -1, -1, -1, -1, -1, -1, -1,  //
    -1, -1, -1, -1, -1, -1, -1, -1,
};

// Numbers files a to d rank by rank, four to a rank: a2 (8) gives 4 and d7 (51) gives 27. The
// other half gives -1, which tells the index to mirror the files first.
constexpr int32_t pawn_code(Square s) { return file_of(s) < 4 ? rank_of(s) * 4 + file_of(s) : -1; }

constexpr char kPieceLetters[] = " pnbrqk~";

constexpr char kProbeTable[] = "kpk.tbw";

constexpr uint32_t count_of(uint32_t type_counts, int32_t t) { return (type_counts >> (4 * t)) & 15; }

bool is_separator(char c) { return c == '/' || c == '\\'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

bool ends_with(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

EdwardsTablebase::EdwardsTablebase(int32_t no_answer)
    : no_answer(no_answer),
      available(0),
      piece_pairs{},
      pair_count{},
      type_counts{},
      offset(0),
      file_name{},
      path{},
      path_refused(false) {
  for (Square s = 0; s < 64; ++s) {
    flip_rank[s] = file_of(s) + (7 - rank_of(s)) * 8;
    flip_file[s] = rank_of(s) * 8 + 7 - file_of(s);
    transpose[s] = file_of(s) * 8 + rank_of(s);
  }
  xb_edwards_init(nullptr);
}

void EdwardsTablebase::xb_edwards_init(const char* directory) {
  // The results of an earlier init go first, so that a refused directory leaves no old path or
  // variants behind.
  available = 0;
  path[0] = 0;
  path_refused = false;
  case_variants.clear();
  if (directory != nullptr && directory[0] != 0) {
    // The length is only counted as far as a directory can reach.
    std::size_t n = 0;
    while (n <= static_cast<std::size_t>(kLongestDirectory) && directory[n] != 0) ++n;
    // The length with its closing separator: "tb" and "tb/" both give 3. For a text that is too
    // long the count has stopped at kLongestDirectory + 1, so the test below refuses it whatever
    // it ends in.
    const std::size_t with_separator = is_separator(directory[n - 1]) && directory[n] == 0 ? n : n + 1;
    if (with_separator > static_cast<std::size_t>(kLongestDirectory)) {
      path_refused = true;
      return;
    }
    for (std::size_t i = 0; i < n; ++i) path[i] = is_separator(directory[i]) ? '/' : directory[i];
    path[with_separator - 1] = '/';
    path[with_separator] = 0;
  }
  // Must come before the first open_table, which falls back on this list.
  find_case_variants();
  char name[kNameSize];
  const std::size_t leaf_at = std::strlen(path);
  std::memcpy(name, path, leaf_at);
  std::memcpy(name + leaf_at, kProbeTable, sizeof kProbeTable);
  if (std::FILE* f = open_table(name, leaf_at)) {
    std::fclose(f);
    available = 1;
  }
}

// The names are built in lower case; on a file system that tells case apart, a table
// copied as "KPK.TBW" is still found.
void EdwardsTablebase::find_case_variants() {
  namespace fs = std::filesystem;
  std::error_code error;
  // A directory that cannot be listed gives no variants; the lower-case names are still tried
  // directly.
  fs::directory_iterator it(path[0] != 0 ? fs::path(path) : fs::path("."), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > static_cast<std::size_t>(kLongestTableName)) continue;
    std::string lowered = name;
    for (char& c : lowered) c = lower(c);
    if (lowered == name || !(ends_with(lowered, ".tbw") || ends_with(lowered, ".tbb"))) continue;
    case_variants.push_back(name);
  }
  // Directory order is unspecified; sorting makes the choice repeatable when several names differ
  // only in case.
  std::sort(case_variants.begin(), case_variants.end());
}

std::FILE* EdwardsTablebase::open_table(char* name, std::size_t leaf_at) const {
  // Regular files only: a pipe or a device in a table's place never holds the probe.
  if (std::FILE* f = platform::open_regular_file(name, "rb")) return f;
  char* leaf = name + leaf_at;
  for (const std::string& variant : case_variants) {
    if (!same_ignoring_case(variant.c_str(), leaf)) continue;
    std::memcpy(leaf, variant.c_str(), variant.size());  // same length
    return platform::open_regular_file(name, "rb");
  }
  return nullptr;
}

void EdwardsTablebase::xb_edwards_clear_pieces() {
  pair_count[kWhite] = pair_count[kBlack] = 0;
  type_counts[kWhite] = type_counts[kBlack] = 0;
}

int32_t EdwardsTablebase::xb_edwards_add_piece(int32_t type, int32_t side, Square square) {
  if (side != kWhite && side != kBlack) return 0;
  if (type < kPawn || type > kKing || square < 0 || square > 63) return 0;
  if (pair_count[side] >= kMaxPieces) return 0;
  piece_pairs[side][pair_count[side]++] = {type, square};
  // A side holds at most eight men, so no count can carry into the next type's four bits.
  type_counts[side] += 1u << (4 * type);
  return 1;
}

bool EdwardsTablebase::xb_edwards_kings_ok() const {
  return count_of(type_counts[kWhite], kKing) == 1 && count_of(type_counts[kBlack], kKing) == 1;
}

// An exchange sort: men of equal type end in the order it leaves them, which the
// offsets of the files follow.
void EdwardsTablebase::xb_edwards_sort_pieces() {
  // Ascending types leave the king last, which is why the name and the index run through each list
  // backwards.
  for (int side = 0; side < 2; ++side) {
    EdwardsPiecePair* list = piece_pairs[side];
    for (int i = 0; i + 1 < pair_count[side]; ++i)
      for (int j = i + 1; j < pair_count[side]; ++j)
        if (list[i].type > list[j].type) std::swap(list[i], list[j]);
  }
}

// The files hold the stronger side as White: more men, or as many with more of the higher
// types (the type-count words compared whole).
int32_t EdwardsTablebase::xb_edwards_swap_colours(int32_t side) {
  // With equal numbers of men the highest type that differs decides, as it has the higher bits:
  // king and queen outrank king and rook. Equal material is not swapped.
  const bool weaker = pair_count[kWhite] < pair_count[kBlack] ||
                      (pair_count[kWhite] == pair_count[kBlack] && type_counts[kWhite] < type_counts[kBlack]);
  if (!weaker) return side;
  std::swap(piece_pairs[kWhite], piece_pairs[kBlack]);
  std::swap(pair_count[kWhite], pair_count[kBlack]);
  std::swap(type_counts[kWhite], type_counts[kBlack]);
  // Pawns move one way only, so exchanging the colours must also turn the board over. Without
  // pawns the index mirrors the ranks itself where needed.
  if (xb_edwards_has_pawns()) xb_edwards_map_squares(flip_rank);
  return 1 - side;
}

bool EdwardsTablebase::xb_edwards_has_pawns() const {
  return count_of(type_counts[kWhite], kPawn) + count_of(type_counts[kBlack], kPawn) != 0;
}

void EdwardsTablebase::xb_edwards_map_squares(const int32_t (&map)[64]) {
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < pair_count[side]; ++i) piece_pairs[side][i].square = map[piece_pairs[side][i].square];
}

bool EdwardsTablebase::xb_edwards_file_name(int32_t side) {
  if (path_refused) return false;
  char leaf[kLongestTableName + 1];
  int n = 0;
  // White's king and pawn give "kp" and Black's king "k"; with White to move the leaf becomes
  // "kpk.tbw".
  for (int s = 0; s < 2; ++s)
    for (int i = pair_count[s] - 1; i >= 0; --i) leaf[n++] = kPieceLetters[piece_pairs[s][i].type];
  std::memcpy(leaf + n, ".tb", 3);
  n += 3;
  leaf[n++] = side == kWhite ? 'w' : 'b';
  leaf[n] = 0;
  const std::size_t dir = std::strlen(path);
  if (dir + static_cast<std::size_t>(n) + 1 > sizeof file_name) return false;
  std::memcpy(file_name, path, dir);
  std::memcpy(file_name + dir, leaf, static_cast<std::size_t>(n) + 1);
  return true;
}

bool EdwardsTablebase::xb_edwards_index() {
  offset = 0;
  // Without pawns the designated man is the first of Black's sorted list: its lowest type, or the
  // bare king.
  int designated_side = kBlack;
  int designated = 0;
  const bool pawns = xb_edwards_has_pawns();
  if (pawns) {
    auto first_pawn = [&](int s) {
      for (int i = 0; i < pair_count[s]; ++i)
        if (piece_pairs[s][i].type == kPawn) return i;
      return -1;
    };
    // Black's pawn when Black has an odd number of them, else White's; when White has
    // none then (a class no file holds), Black's all the same.
    designated_side =
        count_of(type_counts[kBlack], kPawn) % 2 == 1 || first_pawn(kWhite) < 0 ? kBlack : kWhite;
    designated = first_pawn(designated_side);
    if (pawn_code(piece_pairs[designated_side][designated].square) < 0) xb_edwards_map_squares(flip_file);
  } else {
    // Each test sees the square that the map before it left: g6 (46) becomes b6, then b3, then c2
    // (10), whose code is 5.
    const Square& s = piece_pairs[kBlack][0].square;  // follows the maps
    if (file_of(s) >= 4) xb_edwards_map_squares(flip_file);
    if (rank_of(s) >= 4) xb_edwards_map_squares(flip_rank);
    if (kTriangleCode[s] < 0) xb_edwards_map_squares(transpose);
  }
  // Copied only after the maps, because the loop below knows the designated man by his square
  // alone. This relies on no two men sharing a square.
  const Square target = piece_pairs[designated_side][designated].square;

  // Digits from the first-named side's king up; the factor stays far below overflow for
  // any class a file can hold, and a larger one is refused.
  constexpr uint64_t kLargestFactor = uint64_t{1} << 40;
  // Example: White king c3 (18), White pawn a2 (code 4) and Black king e5 (36) give 18 + 4 * 64 +
  // 36 * 64 * 32 = 74002.
  uint64_t m = 1;
  for (int side = 0; side < 2; ++side) {
    for (int i = pair_count[side] - 1; i >= 0; --i) {
      if (m > kLargestFactor) return false;
      const Square s = piece_pairs[side][i].square;
      if (s != target) {
        offset += static_cast<uint64_t>(s) * m;
        m *= 64;
      } else if (pawns) {
        offset += static_cast<uint64_t>(pawn_code(s)) * m;
        m *= 32;
      } else {
        offset += static_cast<uint64_t>(kTriangleCode[s]) * m;
        m *= 10;
      }
    }
  }
  return true;
}

int32_t EdwardsTablebase::xb_edwards_read_byte() {
  std::FILE* f = open_table(file_name, std::strlen(path));
  if (f == nullptr) return no_answer;
  int c = EOF;
  // fseek takes a long, which can be narrower than offset, so an offset beyond its range is
  // refused instead of being cut.
  if (offset <= static_cast<uint64_t>(LONG_MAX) && std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0)
    c = std::fgetc(f);
  std::fclose(f);
  if (c == EOF) return no_answer;
  // fgetc gives 0 to 255, so a stored -1 arrives as 255 and is not mistaken for EOF; the casts
  // bring back the sign.
  return static_cast<int8_t>(static_cast<uint8_t>(c));
}

// The lists must be filled anew before another probe: after a swap, side would no longer mean the
// caller's colours.
int32_t EdwardsTablebase::xb_edwards_probe(int32_t side) {
  // One king a side also means that neither list is empty, which the pawnless index needs for its
  // designated man.
  if (!xb_edwards_kings_ok()) return no_answer;
  xb_edwards_sort_pieces();
  side = xb_edwards_swap_colours(side == kWhite ? kWhite : kBlack);
  if (!xb_edwards_file_name(side)) return no_answer;
  if (!xb_edwards_index()) return no_answer;
  return xb_edwards_read_byte();
}

}  // namespace kerbo::tbkit
