/*
 * Fills the tables that number the king pairs, the squares open to a man against a king, and the
 * placements that come before each king pair. The pairs and squares are numbered first, because
 * the running sums read both. The sums walk the kings in the same nested order as the numbering,
 * so they meet the pairs as 0, 1, 2 and so on.
 */
#include "tbkit/index_tables.h"

#include <cstdlib>

namespace kerbo::tbkit {

int16_t pair_index_pawn[64][64];
int16_t pair_index_pawnless[64][64];
uint8_t square_order[kKinds][64][64];
uint8_t square_count[kKinds][64];
uint32_t single_base[kKinds][kPawnPairs];
uint32_t single_base_pawnless[kKinds][kPawnlessPairs];
uint32_t pair_base[kKindPairs][kPawnPairs];
uint32_t pair_base_pawnless[kKindPairs][kPawnlessPairs];
uint32_t single_total[kKinds];
uint32_t single_total_pawnless[kKinds];
uint32_t pair_total[kKindPairs];
uint32_t pair_total_pawnless[kKindPairs];

namespace {

int file_of(int s) { return s & 7; }
int rank_of(int s) { return s >> 3; }

bool kings_apart(int m, int o) {
  return m != o && (std::abs(file_of(m) - file_of(o)) > 1 || std::abs(rank_of(m) - rank_of(o)) > 1);
}

// Whether a man of kind k on x may stand against the other king on o.
bool allowed(int k, int o, int x) {
  if (x == o) return false;
  int df = std::abs(file_of(x) - file_of(o));
  int dr = std::abs(rank_of(x) - rank_of(o));
  switch (k) {
    case 0: return rank_of(x) != 0 && rank_of(x) != 7;
    case 1:
      // This pawn may not attack the other king: from e4 (28) that rules out d5 (35) and f5 (37).
      // The file tests keep the step from wrapping round the edge, where a2 + 7 would be h2.
      if (rank_of(x) == 0 || rank_of(x) == 7) return false;
      if (o == x + 7 && file_of(x) != 0) return false;
      if (o == x + 9 && file_of(x) != 7) return false;
      return true;
    case 2: return !((df == 1 && dr == 2) || (df == 2 && dr == 1));
    // Bishop, rook and queen are ruled out only next to the king; from further off another man may
    // stand between, which the two squares cannot tell.
    case 3: return !(df == 1 && dr == 1);
    case 4: return !(df + dr == 1);
    default: return !(df <= 1 && dr <= 1);
  }
}

// Squares open to a man of kind k against the pair (m, o): the own king's square is left
// out when it would be one of them.
uint32_t count_for(int k, int m, int o) {
  // Example: a queen against a king on a1 has 60 squares, and the own king takes one of them,
  // which leaves 59.
  return square_count[k][o] - (square_order[k][o][m] != kNoOrder ? 1u : 0u);
}

template <int Pairs>
void sum_over_pairs(const int16_t (&pair_index)[64][64], int first_kind, uint32_t (&single)[kKinds][Pairs],
                    uint32_t (&pair)[kKindPairs][Pairs], uint32_t (&single_sum)[kKinds],
                    uint32_t (&pair_sum)[kKindPairs]) {
  for (int k = 0; k < kKinds; ++k) single_sum[k] = 0;
  for (int p = 0; p < kKindPairs; ++p) pair_sum[p] = 0;
  for (int m = 0; m < 64; ++m) {
    for (int o = 0; o < 64; ++o) {
      int n = pair_index[m][o];
      if (n == kNoPair) continue;
      for (int k = first_kind; k < kKinds; ++k) {
        // Stored before the addition, so pair 0 starts at 0.
        single[k][n] = single_sum[k];
        single_sum[k] += count_for(k, m, o);
      }
      for (int k = first_kind; k < kKinds; ++k) {
        for (int j = first_kind; j <= k; ++j) {
          uint32_t ck = count_for(k, m, o);
          // Two men of one kind are interchangeable: 59 squares give 59 * 58 / 2 = 1711. Different
          // kinds give the full product, which also counts both men on one square.
          uint32_t add = k == j ? ck * (ck - 1) / 2 : ck * count_for(j, m, o);
          pair[kind_pair(k, j)][n] = pair_sum[kind_pair(k, j)];
          pair_sum[kind_pair(k, j)] += add;
        }
      }
    }
  }
}

}  // namespace

void build_index_tables() {
  static bool built = false;
  if (built) return;
  built = true;

  int16_t pawn = 0;
  int16_t pawnless = 0;
  for (int m = 0; m < 64; ++m) {
    for (int o = 0; o < 64; ++o) {
      bool apart = kings_apart(m, o);
      pair_index_pawn[m][o] = apart && file_of(m) < 4 ? pawn++ : kNoPair;
      // Without pawns the own king can be brought into the triangle. On the diagonal a reflection
      // leaves it in place, so the other king is held on or below the diagonal to avoid numbering
      // mirrored pairs twice.
      bool pawnless_ok = apart && in_triangle(m) && (off_diagonal(m) || on_or_below_diagonal(o));
      pair_index_pawnless[m][o] = pawnless_ok ? pawnless++ : kNoPair;
    }
  }
  for (int k = 0; k < kKinds; ++k) {
    for (int o = 0; o < 64; ++o) {
      uint8_t n = 0;
      for (int x = 0; x < 64; ++x) square_order[k][o][x] = allowed(k, o, x) ? n++ : kNoOrder;
      square_count[k][o] = n;
    }
  }
  // Pawn classes use every kind (kind 0 only alone or with itself); pawnless classes the
  // piece kinds 2 to 5.
  sum_over_pairs(pair_index_pawn, 0, single_base, pair_base, single_total, pair_total);
  sum_over_pairs(pair_index_pawnless, 2, single_base_pawnless, pair_base_pawnless, single_total_pawnless,
                 pair_total_pawnless);
}

}  // namespace kerbo::tbkit
