// The index functions of the material classes, in the layout of the tablebase files, and
// the choice of a class's two functions from its name. The functions are named for the
// shape of the class they number: p a pawn, x and y the first-named side's other men in
// the order of the name, z the other side's man (n, b, r or q); "_first" when the
// first-named side moves, "_second" when the other does. Classes of one shape share the
// computation, told apart by the men's kinds as template arguments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/piece_list_lookup.h"
#include "core/tablebase_index.h"
#include "core/types.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"

namespace kerbo {

// A class name as a template argument: tablebase_index_functions<"kqkr">().
template <std::size_t Length>
struct TablebaseClassName {
  // The terminating zero is copied as well, and men_of_class ends its scan on it. The array has to
  // stay public, since a class type used as a template argument must be structural.
  char text[Length];
  consteval TablebaseClassName(const char (&name)[Length]) {
    for (std::size_t i = 0; i < Length; ++i) text[i] = name[i];
  }
};

namespace tablebase_shapes {

namespace tb = tbkit;

inline constexpr uint32_t kNone = 64;  // no e.p. square, and the end of a skip list

inline uint32_t file(uint32_t s) { return s & 7; }

// Number of x' among the squares a man of kind k may stand on against the kings, the own
// king's square skipped when it is one of them.
inline uint32_t ord(int k, uint32_t o, uint32_t m, uint32_t x) {
  // If x has number 10 and the king m stands on a lower square that is itself numbered, x becomes
  // 9. This closes the gap only if the numbers in the table rise with the square.
  uint32_t n = tb::square_order[k][o][x];
  if (tb::square_order[k][o][m] != tb::kNoOrder && x > m) --n;
  return n;
}

// How many values ord can give for these kings, used as the factor in front of a second man. If o
// leaves 20 squares and m stands on one of them, the count is 19.
inline uint32_t count(int k, uint32_t o, uint32_t m) {
  return tb::square_count[k][o] - (tb::square_order[k][o][m] != tb::kNoOrder ? 1u : 0u);
}

// x' numbered over the 64 squares with those of the list left out.
template <typename... A>
uint32_t skip(uint32_t x, A... left_out) {
  // With x = 20 and the squares 5 and 30 left out the result is 19. The left-out squares must
  // differ from x and from each other, or two placements share a number; their order in the call
  // does not matter.
  return x - ((x > left_out ? 1u : 0u) + ... + 0u);
}

// A pawn numbered over ranks 2 to 7 with the listed pawns left out.
template <typename... A>
uint32_t pawn(uint32_t x, A... left_out) {
  // a2 is square 8 and gives 0, h7 is square 55 and gives 47. A free pawn thus has 48 values, and
  // each listed pawn takes one away.
  return x - 8 - ((x > left_out ? 1u : 0u) + ... + 0u);
}

// Two men of one type as an unordered pair, a < b.
inline uint32_t two(uint32_t a, uint32_t b) { return b * (b - 1) / 2 + a; }

inline uint32_t kp(int k, int j) { return static_cast<uint32_t>(tb::kind_pair(k, j)); }

// Classes with a pawn: the mover's king onto files a to d, the first-named side's pawns
// toward rank 8.
struct PawnFrame {
  // Declared before m and o, because members are initialised in declaration order and both are
  // computed from it.
  uint32_t mask;
  uint32_t m, o;  // x'
  PawnFrame(uint32_t mover_king, uint32_t other_king, int32_t invert)
      : mask(tb::file_mirror(mover_king) ^ tb::invert_mask[invert & 1]),
        m(mover_king ^ mask),
        o(other_king ^ mask) {}
  // The kings, the other men and the e.p. square must all pass through the same mask to stay in
  // one frame. An e.p. value of 64 has to be tested before this mapping, since a mask would change
  // it.
  uint32_t operator()(uint32_t s) const { return s ^ mask; }
  uint32_t pair() const { return static_cast<uint32_t>(tb::pair_index_pawn[m][o]); }
  // The rank-mirrored frame, in which the second side's pawns move toward rank 8.
  static uint32_t flip(uint32_t s) { return s ^ 56; }
  // Both kings are flipped together: a king on a2, square 8, goes to a7, square 48, and the other
  // one must follow to keep their relation.
  uint32_t pair_flipped() const { return static_cast<uint32_t>(tb::pair_index_pawn[flip(m)][flip(o)]); }
};

// Classes without pawns: the mover's king into a1-d1-d4, reflected in the a1-h8 diagonal
// when needed.
struct PawnlessFrame {
  uint32_t mask;
  bool reflect;
  uint32_t m, o;
  PawnlessFrame(uint32_t mover_king, uint32_t other_king) : mask(tb::quadrant_mirror(mover_king)) {
    uint32_t mm = mover_king ^ mask;
    uint32_t oo = other_king ^ mask;
    // A king off the diagonal settles the reflection alone. One on the diagonal is not moved by
    // it, so the other king decides: with the mover on b2 and the other king on b5, the men are
    // reflected and b5 becomes e2.
    reflect = !(tb::in_triangle(mm) && (tb::off_diagonal(mm) || tb::on_or_below_diagonal(oo)));
    // mask and reflect must be final here, because operator() reads both.
    m = (*this)(mover_king);
    o = (*this)(other_king);
  }
  uint32_t operator()(uint32_t s) const {
    s ^= mask;
    return reflect ? tb::diagonal_reflection(s) : s;
  }
  uint32_t pair() const { return static_cast<uint32_t>(tb::pair_index_pawnless[m][o]); }
};

using List = const uint32_t*;

// Slot 0 holds the king. A side with one other man has it in slot 1, so the shapes with a single
// man read it directly.
inline uint32_t sq(List list, int slot) { return list[slot] & 63; }
// With two men besides the king the order of the list is not relied on: each man is looked up by
// type, and the second of two like men through find2.
inline uint32_t find(List list, PieceType t) { return static_cast<uint32_t>(find_piece_in_list(list, t)); }
inline uint32_t find2(List list, PieceType t) {
  return static_cast<uint32_t>(find_second_piece_in_list(list, t));
}

// Mirroring can change which of two like men has the lower square, so callers map first and sort
// afterwards, as two(a, b) needs a < b. The pairs (0, 1), (0, 2) and (1, 2) give 0, 1 and 2, and n
// squares give n * (n - 1) / 2 pairs.
inline void order(uint32_t& lo, uint32_t& hi) {
  if (lo > hi) {
    uint32_t t = lo;
    lo = hi;
    hi = t;
  }
}

// e.p. code of a capturer on c (x') toward e': 0..6 capturing toward the a-file (the
// capturer's file less one), 7..13 toward the h-file.
inline uint32_t ep_code_up(uint32_t c, uint32_t e) { return c + 7 == e ? file(c) - 1 : file(c) + 7; }
// Here the capturer moves toward rank 1. From e4, square 28, a capture on d3, square 19, gives
// code 3 and one on f3, square 21, gives 11. Any other square also lands in the second range, so
// an e.p. square may be passed only when the capture is possible.
inline uint32_t ep_code_down(uint32_t c, uint32_t e) { return c - 9 == e ? file(c) - 1 : file(c) + 7; }

// ---- three men ----

inline uint32_t kpk_first(List f, List s, Square, int32_t inv) {
  // Kind 1 numbers a pawn of the side to move. How many squares it has depends on the kings, so
  // the king pair cannot be multiplied by a constant: the table gives the pair's first index and
  // ord the offset within it.
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return tb::single_base[1][t.pair()] + ord(1, t.o, t.m, t(sq(f, 1)));
}

// The pawn now belongs to the waiting side, which takes kind 0 and the rank-mirrored frame. Kings
// and pawn are flipped alike so that the arguments of ord agree.
inline uint32_t kpk_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return tb::single_base[0][t.pair_flipped()] + ord(0, o, m, PawnFrame::flip(t(sq(f, 1))));
}

// Without pawns no direction of play has to be kept, so the invert flag is ignored and the base
// comes from the pawnless tables.
template <int X>
uint32_t kxk_first(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  return tb::single_base_pawnless[X][t.pair()] + ord(X, t.o, t.m, t(sq(f, 1)));
}

// The waiting side's piece takes one of the 64 - 2 = 62 squares the kings leave, whatever its
// kind, so one function serves every X.
inline uint32_t kxk_second(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  return t.pair() * 62 + skip(t(sq(f, 1)), t.m, t.o);
}

// ---- four men, one against one ----

inline uint32_t kpkp_first(List f, List s, Square ep, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t pf = t(sq(f, 1)), ps = t(sq(s, 1));
  // E.p. positions are numbered after the plain ones. Fourteen codes for each king pair are
  // enough: a code gives the capturer's file and direction, and with them the e.p. square and the
  // pawn that passed it. A pawn on e5, square 36, capturing on d6, square 43, gives 3.
  if (static_cast<uint32_t>(ep) != kNone) {
    return tb::single_total[1] * 47 + t.pair() * 14 + ep_code_up(pf, t(ep));
  }
  // The factor 47 is the 48 pawn squares less the one the first pawn holds.
  return (tb::single_base[1][t.pair()] + ord(1, t.o, t.m, pf)) * 47 + pawn(ps, pf);
}

// The mover's pawn runs toward rank 1 in the frame t, so its e.p. code is taken downward on
// unflipped squares, while the base and ord need the flipped ones.
inline uint32_t kpkp_second(List f, List s, Square ep, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t pf = t(sq(f, 1)), ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    return tb::single_total[1] * 47 + t.pair() * 14 + ep_code_down(ps, t(ep));
  }
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 47 + pawn(pf, ps);
}

// The pawn is counted over all 48 squares, the kings' and X's included. That keeps the factor
// constant, at the price of indices that belong to no position.
template <int X>
uint32_t kxkp_first(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return (tb::single_base[X][t.pair()] + ord(X, t.o, t.m, t(sq(f, 1)))) * 48 + pawn(t(sq(s, 1)));
}

// Only the table lookup is flipped; the arguments of skip all stay in the unflipped frame. The
// factor 61 is 64 less the pawn and the two kings.
inline uint32_t kxkp_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t ps = t(sq(s, 1));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 61 +
         skip(t(sq(f, 1)), ps, t.m, t.o);
}

// The mover's piece goes into the part that depends on the kings. The waiting piece takes one of
// 64 - 3 = 61 squares, so its kind is not needed.
template <int X>
uint32_t kxkz_first(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t x = t(sq(f, 1));
  return (tb::single_base_pawnless[X][t.pair()] + ord(X, t.o, t.m, x)) * 61 + skip(t(sq(s, 1)), t.o, x, t.m);
}

// The roles change with the side to move: Z now selects the base, and X is numbered by its square
// alone.
template <int Z>
uint32_t kxkz_second(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t z = t(sq(s, 1));
  return (tb::single_base_pawnless[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 61 + skip(t(sq(f, 1)), z, t.m, t.o);
}

// ---- four men, two against the bare king ----

inline uint32_t kppk_first(List f, List s, Square, int32_t inv) {
  // Exchanging the two pawns must not change the index, which sorting them and numbering them as a
  // pair ensures.
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  return tb::pair_base[kp(1, 1)][t.pair()] + two(ord(1, t.o, t.m, lo), ord(1, t.o, t.m, hi));
}

inline uint32_t kppk_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  // The pawns are flipped before they are sorted, because flipping reverses the ranks. Sorted
  // first, a2 and a7 would turn into a7 and a2 and reach two in falling order.
  uint32_t lo = PawnFrame::flip(t(find(f, PAWN))), hi = PawnFrame::flip(t(find2(f, PAWN)));
  order(lo, hi);
  return tb::pair_base[kp(0, 0)][t.pair_flipped()] + two(ord(0, o, m, lo), ord(0, o, m, hi));
}

// Within a king pair the index is X's number times the pawn's count, plus the pawn's number. The
// factor changes with the kings, so it must come from count with the same o and m as ord.
template <int X>
uint32_t kxpk_first(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return tb::pair_base[kp(X, 1)][t.pair()] + ord(X, t.o, t.m, t(find(f, X))) * count(1, t.o, t.m) +
         ord(1, t.o, t.m, t(find(f, PAWN)));
}

// Only the pawn is numbered through the tables; X then takes one of the 61 squares left by the
// pawn and the kings.
template <int X>
uint32_t kxpk_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t p = t(find(f, PAWN));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[0][t.pair_flipped()] + ord(0, o, m, PawnFrame::flip(p))) * 61 +
         skip(t(find(f, X)), t.m, p, t.o);
}

template <int X, int Y>
uint32_t kxyk_first(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  return tb::pair_base_pawnless[kp(X, Y)][t.pair()] + ord(X, t.o, t.m, t(find(f, X))) * count(Y, t.o, t.m) +
         ord(Y, t.o, t.m, t(find(f, Y)));
}

// The mover has a bare king, so constant factors do: 62 squares for X, then 61 for Y. King pair 2,
// x numbered 3 and y numbered 4 give (2 * 62 + 3) * 61 + 4 = 7751.
template <int X, int Y>
uint32_t kxyk_second(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t x = t(find(f, X));
  return (t.pair() * 62 + skip(x, t.m, t.o)) * 61 + skip(t(find(f, Y)), t.m, x, t.o);
}

template <int X>
uint32_t kxxk_first(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return tb::pair_base_pawnless[kp(X, X)][t.pair()] + two(ord(X, t.o, t.m, lo), ord(X, t.o, t.m, hi));
}

// 1891 is 62 * 61 / 2, the unordered pairs on the squares the kings leave. skip keeps lo below hi,
// as two requires.
template <int X>
uint32_t kxxk_second(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return t.pair() * 1891 + two(skip(lo, t.m, t.o), skip(hi, t.m, t.o));
}

// ---- five men ----

inline uint32_t kppkp_first(List f, List s, Square ep, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  uint32_t ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    uint32_t e = t(ep);
    bool lo_captures = true;
    uint32_t code;
    // The file tests stop a wrap round the board's edge: a6, square 40, plus 7 is h6, and h4,
    // square 31, plus 9 is a6, yet neither pawn captures there. When both pawns can capture, the
    // lower one is taken, so the position gets a single index.
    if (lo + 7 == e && file(lo) != 0) {
      code = file(lo) - 1;
    } else if (lo + 9 == e && file(lo) != 7) {
      code = file(lo) + 7;
    } else if (hi + 7 == e && file(hi) != 0) {
      lo_captures = false;
      code = file(hi) - 1;
    } else {
      lo_captures = false;
      code = file(hi) + 7;
    }
    uint32_t q = lo_captures ? hi : lo;
    // The pawn that does not capture avoids four squares: the capturer's, the e.p. square, e + 8
    // where the passing pawn started, and ps where it now stands. That leaves 48 - 4 = 44 numbers,
    // and 14 codes times 44 make the 616 of each king pair.
    uint32_t n = q - 8 - (lo_captures ? 1u : 0u);
    n -= (q > e + 8 ? 1u : 0u) + (q > e ? 1u : 0u) + (q > ps ? 1u : 0u);
    return tb::pair_total[kp(1, 1)] * 46 + t.pair() * 616 + code + 14 * n;
  }
  return (tb::pair_base[kp(1, 1)][t.pair()] + two(ord(1, t.o, t.m, lo), ord(1, t.o, t.m, hi))) * 46 +
         pawn(ps, lo, hi);
}

inline uint32_t kppkp_second(List f, List s, Square ep, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  uint32_t ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    uint32_t e = t(ep);
    // A first-named pawn has just gone from e - 8 to e + 8. The e.p. square fixes it, so only the
    // other pawn is numbered, again over 44 squares.
    bool lo_moved = lo == e + 8;
    uint32_t q = lo_moved ? hi : lo;
    uint32_t n = q - 8 - (lo_moved ? 1u : 0u);
    n -= (q > e - 8 ? 1u : 0u) + (q > e ? 1u : 0u) + (q > ps ? 1u : 0u);
    uint32_t code = ps - 9 == e && file(ps) != 0 ? file(ps) - 1 : file(ps) + 7;
    return tb::single_total[1] * 1081 + t.pair() * 616 + code + 14 * n;
  }
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  // 1081 is 47 * 46 / 2, the pairs of first-named pawns on the 47 pawn squares that ps leaves.
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 1081 +
         two(pawn(lo, ps), pawn(hi, ps));
}

// The waiting piece takes one of 64 - 4 = 60 squares, so one function serves every kind of z.
inline uint32_t kppkz_first(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  return (tb::pair_base[kp(1, 1)][t.pair()] + two(ord(1, t.o, t.m, lo), ord(1, t.o, t.m, hi))) * 60 +
         skip(t(sq(s, 1)), t.o, lo, hi, t.m);
}

// With a piece to move, the base is read in the unflipped frame. 1128 is 48 * 47 / 2, the pawn
// pairs with no square left out for the kings or Z.
template <int Z>
uint32_t kppkz_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  return (tb::single_base[Z][t.pair()] + ord(Z, t.o, t.m, t(sq(s, 1)))) * 1128 + two(pawn(lo), pawn(hi));
}

template <int X>
uint32_t kxpkp_first(List f, List s, Square ep, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t x = t(find(f, X)), pf = t(find(f, PAWN)), ps = t(sq(s, 1));
  // The code stands for both pawns, so each number of the kings with X needs just 14 indices. They
  // start after the plain positions, which take 47 for each number of the pair table.
  if (static_cast<uint32_t>(ep) != kNone) {
    return tb::pair_total[kp(X, 1)] * 47 + ep_code_up(pf, t(ep)) +
           (tb::single_base[X][t.pair()] + ord(X, t.o, t.m, x)) * 14;
  }
  return (ord(X, t.o, t.m, x) * count(1, t.o, t.m) + tb::pair_base[kp(X, 1)][t.pair()] +
          ord(1, t.o, t.m, pf)) *
             47 +
         pawn(ps, pf);
}

template <int X>
uint32_t kxpkp_second(List f, List s, Square ep, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t x = t(find(f, X)), pf = t(find(f, PAWN)), ps = t(sq(s, 1));
  // X avoids six squares: those of the two pawns and the two kings, the e.p. square, and e - 8,
  // where the passing pawn started. That gives the factor 58. In the offset, 2820 is 60 * 47, the
  // plain placements of X and the other pawn.
  if (static_cast<uint32_t>(ep) != kNone) {
    uint32_t e = t(ep);
    return tb::single_total[1] * 2820 + ep_code_down(ps, e) +
           (t.pair() * 58 + skip(x, e - 8, ps, t.m, pf, t.o, e)) * 14;
  }
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return ((tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 60 +
          skip(x, ps, t.m, pf, t.o)) *
             47 +
         pawn(pf, ps);
}

// The leading number is the plain one of kxpkp_first; the last digit is now a piece on one of 60
// squares instead of a pawn on one of 47.
template <int X>
uint32_t kxpkz_first(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t x = t(find(f, X)), p = t(find(f, PAWN));
  return (ord(X, t.o, t.m, x) * count(1, t.o, t.m) + tb::pair_base[kp(X, 1)][t.pair()] +
          ord(1, t.o, t.m, p)) *
             60 +
         skip(t(sq(s, 1)), t.o, p, x, t.m);
}

// The digits run from the kings with Z, through X on 60 squares, to the pawn on all 48. Their
// order is part of the file layout and must not be changed.
template <int X, int Z>
uint32_t kxpkz_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t z = t(sq(s, 1)), p = t(find(f, PAWN));
  return ((tb::single_base[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 60 + skip(t(find(f, X)), z, t.m, p, t.o)) *
             48 +
         pawn(p);
}

template <int X>
uint32_t kxxkp_first(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return (tb::pair_base[kp(X, X)][t.pair()] + two(ord(X, t.o, t.m, lo), ord(X, t.o, t.m, hi))) * 48 +
         pawn(t(sq(s, 1)));
}

// X only finds the two men in the list; their number depends on their squares alone. 1830 is 61 *
// 60 / 2, the pairs that avoid the pawn and both kings.
template <int X>
uint32_t kxxkp_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  uint32_t ps = t(sq(s, 1));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 1830 +
         two(skip(lo, ps, t.m, t.o), skip(hi, ps, t.m, t.o));
}

// The pair of like men is the mover's, so its numbers depend on the kings and go under the base,
// with the waiting piece behind them.
template <int X>
uint32_t kxxkz_first(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return (tb::pair_base_pawnless[kp(X, X)][t.pair()] + two(ord(X, t.o, t.m, lo), ord(X, t.o, t.m, hi))) * 60 +
         skip(t(sq(s, 1)), t.o, lo, hi, t.m);
}

// The same 61 squares as in kxxkp_second remain for the pair, here with z left out in place of the
// pawn.
template <int X, int Z>
uint32_t kxxkz_second(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  uint32_t z = t(sq(s, 1));
  return (tb::single_base_pawnless[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 1830 +
         two(skip(lo, z, t.m, t.o), skip(hi, z, t.m, t.o));
}

template <int X, int Y>
uint32_t kxykp_first(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return (ord(X, t.o, t.m, t(find(f, X))) * count(Y, t.o, t.m) + tb::pair_base[kp(X, Y)][t.pair()] +
          ord(Y, t.o, t.m, t(find(f, Y)))) *
             48 +
         pawn(t(sq(s, 1)));
}

// Y is numbered after X and leaves out its square, so the factor drops from 61 to 60. Exchanging X
// and Y would give other indices: they must come in the order of the class name.
template <int X, int Y>
uint32_t kxykp_second(List f, List s, Square, int32_t inv) {
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t x = t(find(f, X)), ps = t(sq(s, 1));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return ((tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 61 +
          skip(x, ps, t.m, t.o)) *
             60 +
         skip(t(find(f, Y)), ps, t.m, x, t.o);
}

template <int X, int Y>
uint32_t kxykz_first(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t x = t(find(f, X)), y = t(find(f, Y));
  return (ord(X, t.o, t.m, x) * count(Y, t.o, t.m) + tb::pair_base_pawnless[kp(X, Y)][t.pair()] +
          ord(Y, t.o, t.m, y)) *
             60 +
         skip(t(sq(s, 1)), t.o, y, x, t.m);
}

// If the kings with Z give 2, x is numbered 5 and y 7, the index is (2 * 61 + 5) * 60 + 7 = 7627.
template <int X, int Y, int Z>
uint32_t kxykz_second(List f, List s, Square, int32_t) {
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t x = t(find(f, X)), z = t(sq(s, 1));
  return ((tb::single_base_pawnless[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 61 + skip(x, z, t.m, t.o)) * 60 +
         skip(t(find(f, Y)), z, t.m, x, t.o);
}

// The men of a class besides the kings: x (and y) of the first-named side, z of the other.
struct ClassMen {
  // Counts of the men besides the king on each side. x is filled before y, and a man the class
  // lacks stays EMPTY.
  int first = 0;
  int second = 0;
  PieceType x = EMPTY, y = EMPTY, z = EMPTY;
};

consteval PieceType letter_type(char c) {
  switch (c) {
    case 'p': return PAWN;
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'r': return ROOK;
    case 'q': return QUEEN;
    // A throw reached during constant evaluation is a compile error, so a wrong letter stops the
    // build.
    default: throw "not a man of a class name";
  }
}

consteval ClassMen men_of_class(const char* name) {
  ClassMen men;
  // Each k opens the next side, so the count goes from -1 to 0 and then 1. For "krpkb", x is ROOK,
  // y is PAWN and z is BISHOP, with first 2 and second 1.
  int side = -1;
  for (; *name != 0; ++name) {
    if (*name == 'k') {
      ++side;
    } else if (side == 0) {
      (men.first++ == 0 ? men.x : men.y) = letter_type(*name);
    } else {
      men.z = letter_type(*name);
      ++men.second;
    }
  }
  // Each side's pawns stand last in a name, the stronger side first: the shapes of
  // tablebase_index_functions are then all that occur.
  const bool pawn_before_piece = men.x == PAWN && men.first == 2 && men.y != PAWN;
  // "kpkr" is refused, as the shapes have no lone pawn against a piece; that class has to be named
  // "krkp".
  const bool pawn_against_piece = men.first == 1 && men.x == PAWN && men.second == 1 && men.z != PAWN;
  // An extra man overwrites y or z during the scan, but the counts still show it and the name is
  // refused here.
  if (side != 1 || men.first > 2 || men.second > 1 || men.first < men.second || pawn_before_piece ||
      pawn_against_piece) {
    throw "not a class name";
  }
  return men;
}

// The two functions of a class with these men.
template <ClassMen men>
consteval std::array<TablebaseIndexFunction, 2> functions_of_men() {
  // The order of the tests matters: pawns are looked for before X == Y, so two pawns reach the
  // pawn shapes, whose frame keeps their direction. Branches not taken are discarded, so a shape
  // is instantiated only with the kinds it is meant for.
  constexpr PieceType X = men.x, Y = men.y, Z = men.z;
  if constexpr (men.first == 0) {
    return {nullptr, nullptr};
  } else if constexpr (men.first == 1 && men.second == 0) {
    if constexpr (X == PAWN)
      return {kpk_first, kpk_second};
    else
      return {kxk_first<X>, kxk_second};
  } else if constexpr (men.first == 1) {
    if constexpr (X == PAWN)
      return {kpkp_first, kpkp_second};
    else if constexpr (Z == PAWN)
      return {kxkp_first<X>, kxkp_second};
    else
      return {kxkz_first<X>, kxkz_second<Z>};
  } else if constexpr (men.second == 0) {
    if constexpr (X == PAWN)
      return {kppk_first, kppk_second};
    else if constexpr (Y == PAWN)
      return {kxpk_first<X>, kxpk_second<X>};
    else if constexpr (X == Y)
      return {kxxk_first<X>, kxxk_second<X>};
    else
      return {kxyk_first<X, Y>, kxyk_second<X, Y>};
  } else if constexpr (X == PAWN) {
    if constexpr (Z == PAWN)
      return {kppkp_first, kppkp_second};
    else
      return {kppkz_first, kppkz_second<Z>};
  } else if constexpr (Y == PAWN) {
    if constexpr (Z == PAWN)
      return {kxpkp_first<X>, kxpkp_second<X>};
    else
      return {kxpkz_first<X>, kxpkz_second<X, Z>};
  } else if constexpr (X == Y) {
    if constexpr (Z == PAWN)
      return {kxxkp_first<X>, kxxkp_second<X>};
    else
      return {kxxkz_first<X>, kxxkz_second<X, Z>};
  } else {
    if constexpr (Z == PAWN)
      return {kxykp_first<X, Y>, kxykp_second<X, Y>};
    else
      return {kxykz_first<X, Y>, kxykz_second<X, Y, Z>};
  }
}

}  // namespace tablebase_shapes

// The index functions of the class named N: [0] when the first-named side moves, [1] when
// the other does; null for the two kings alone.
template <TablebaseClassName N>
consteval std::array<TablebaseIndexFunction, 2> tablebase_index_functions() {
  return tablebase_shapes::functions_of_men<tablebase_shapes::men_of_class(N.text)>();
}

// The same for the class numbered C in the kit's class table.
template <std::size_t C>
consteval std::array<TablebaseIndexFunction, 2> tablebase_index_functions_of_class() {
  // A name in the kit's list that cannot be read as a class fails to compile here, instead of
  // leaving a gap in the table.
  return tablebase_shapes::functions_of_men<tablebase_shapes::men_of_class(tbkit::kClassNames[C])>();
}

}  // namespace kerbo
