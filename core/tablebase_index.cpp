#include "core/tablebase_index.h"

#include "core/piece_list_lookup.h"
#include "tbkit/index_tables.h"

namespace kerbo {

namespace {

namespace tb = tbkit;

constexpr uint32_t kNone = 64;  // no e.p. square, and the end of a skip list

uint32_t file(uint32_t s) { return s & 7; }

// Number of x' among the squares a man of kind k may stand on against the kings, the own
// king's square skipped when it is one of them.
uint32_t ord(int k, uint32_t o, uint32_t m, uint32_t x) {
  uint32_t n = tb::square_order[k][o][x];
  if (tb::square_order[k][o][m] != tb::kNoOrder && x > m) --n;
  return n;
}

uint32_t count(int k, uint32_t o, uint32_t m) {
  return tb::square_count[k][o] - (tb::square_order[k][o][m] != tb::kNoOrder ? 1u : 0u);
}

// x' numbered over the 64 squares with those of the list left out.
template <typename... A>
uint32_t skip(uint32_t x, A... left_out) {
  return x - ((x > left_out ? 1u : 0u) + ... + 0u);
}

// A pawn numbered over ranks 2 to 7 with the listed pawns left out.
template <typename... A>
uint32_t pawn(uint32_t x, A... left_out) {
  return x - 8 - ((x > left_out ? 1u : 0u) + ... + 0u);
}

// Two men of one type as an unordered pair, a < b.
uint32_t two(uint32_t a, uint32_t b) { return b * (b - 1) / 2 + a; }

uint32_t kp(int k, int j) { return static_cast<uint32_t>(tb::kind_pair(k, j)); }

// Classes with a pawn: the mover's king onto files a to d, the first-named side's pawns
// toward rank 8.
struct PawnFrame {
  uint32_t mask;
  uint32_t m, o;  // x'
  PawnFrame(uint32_t mover_king, uint32_t other_king, int32_t invert)
      : mask(tb::file_mirror(mover_king) ^ tb::invert_mask[invert & 1]),
        m(mover_king ^ mask),
        o(other_king ^ mask) {}
  uint32_t operator()(uint32_t s) const { return s ^ mask; }
  uint32_t pair() const { return static_cast<uint32_t>(tb::pair_index_pawn[m][o]); }
  // The rank-mirrored frame, in which the second side's pawns move toward rank 8.
  static uint32_t flip(uint32_t s) { return s ^ 56; }
  uint32_t pair_flipped() const {
    return static_cast<uint32_t>(tb::pair_index_pawn[flip(m)][flip(o)]);
  }
};

// Classes without pawns: the mover's king into a1-d1-d4, reflected in the a1-h8 diagonal
// when needed.
struct PawnlessFrame {
  uint32_t mask;
  bool reflect;
  uint32_t m, o;
  PawnlessFrame(uint32_t mover_king, uint32_t other_king)
      : mask(tb::quadrant_mirror(mover_king)) {
    uint32_t mm = mover_king ^ mask;
    uint32_t oo = other_king ^ mask;
    reflect = !(tb::in_triangle(mm) && (tb::off_diagonal(mm) || tb::on_or_below_diagonal(oo)));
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

uint32_t sq(List list, int slot) { return list[slot] & 63; }
uint32_t find(List list, PieceType t) { return static_cast<uint32_t>(find_piece_in_list(list, t)); }
uint32_t find2(List list, PieceType t) {
  return static_cast<uint32_t>(find_second_piece_in_list(list, t));
}

void order(uint32_t& lo, uint32_t& hi) {
  if (lo > hi) {
    uint32_t t = lo;
    lo = hi;
    hi = t;
  }
}

// e.p. code of a capturer on c (x') toward e': 0..6 capturing toward the a-file (the
// capturer's file less one), 7..13 toward the h-file.
uint32_t ep_code_up(uint32_t c, uint32_t e) { return c + 7 == e ? file(c) - 1 : file(c) + 7; }
uint32_t ep_code_down(uint32_t c, uint32_t e) { return c - 9 == e ? file(c) - 1 : file(c) + 7; }

// ---- three men ----

uint32_t shape1(List f, List s, Square, int32_t inv) {  // kpk, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return tb::single_base[1][t.pair()] + ord(1, t.o, t.m, t(sq(f, 1)));
}

uint32_t shape2(List f, List s, Square, int32_t inv) {  // kpk, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return tb::single_base[0][t.pair_flipped()] + ord(0, o, m, PawnFrame::flip(t(sq(f, 1))));
}

template <int X>
uint32_t shape3(List f, List s, Square, int32_t) {  // kXk, first moves
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  return tb::single_base_pawnless[X][t.pair()] + ord(X, t.o, t.m, t(sq(f, 1)));
}

uint32_t shape4(List f, List s, Square, int32_t) {  // kXk, second moves
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  return t.pair() * 62 + skip(t(sq(f, 1)), t.m, t.o);
}

// ---- four men, one against one ----

uint32_t shape5(List f, List s, Square ep, int32_t inv) {  // kpkp, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t pf = t(sq(f, 1)), ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    return tb::single_total[1] * 47 + t.pair() * 14 + ep_code_up(pf, t(ep));
  }
  return (tb::single_base[1][t.pair()] + ord(1, t.o, t.m, pf)) * 47 + pawn(ps, pf);
}

uint32_t shape6(List f, List s, Square ep, int32_t inv) {  // kpkp, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t pf = t(sq(f, 1)), ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    return tb::single_total[1] * 47 + t.pair() * 14 + ep_code_down(ps, t(ep));
  }
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 47 +
         pawn(pf, ps);
}

template <int X>
uint32_t shape7(List f, List s, Square, int32_t inv) {  // kXkp, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return (tb::single_base[X][t.pair()] + ord(X, t.o, t.m, t(sq(f, 1)))) * 48 + pawn(t(sq(s, 1)));
}

uint32_t shape8(List f, List s, Square, int32_t inv) {  // kXkp, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t ps = t(sq(s, 1));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 61 +
         skip(t(sq(f, 1)), ps, t.m, t.o);
}

template <int X>
uint32_t shape9(List f, List s, Square, int32_t) {  // kXkZ, first moves
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t x = t(sq(f, 1));
  return (tb::single_base_pawnless[X][t.pair()] + ord(X, t.o, t.m, x)) * 61 +
         skip(t(sq(s, 1)), t.o, x, t.m);
}

template <int Z>
uint32_t shape10(List f, List s, Square, int32_t) {  // kXkZ, second moves
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t z = t(sq(s, 1));
  return (tb::single_base_pawnless[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 61 +
         skip(t(sq(f, 1)), z, t.m, t.o);
}

// ---- four men, two against the bare king ----

uint32_t shape11(List f, List s, Square, int32_t inv) {  // kppk, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  return tb::pair_base[kp(1, 1)][t.pair()] + two(ord(1, t.o, t.m, lo), ord(1, t.o, t.m, hi));
}

uint32_t shape12(List f, List s, Square, int32_t inv) {  // kppk, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  uint32_t lo = PawnFrame::flip(t(find(f, PAWN))), hi = PawnFrame::flip(t(find2(f, PAWN)));
  order(lo, hi);
  return tb::pair_base[kp(0, 0)][t.pair_flipped()] + two(ord(0, o, m, lo), ord(0, o, m, hi));
}

template <int X>
uint32_t shape13(List f, List s, Square, int32_t inv) {  // kXpk, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return tb::pair_base[kp(X, 1)][t.pair()] +
         ord(X, t.o, t.m, t(find(f, X))) * count(1, t.o, t.m) + ord(1, t.o, t.m, t(find(f, PAWN)));
}

template <int X>
uint32_t shape14(List f, List s, Square, int32_t inv) {  // kXpk, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t p = t(find(f, PAWN));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[0][t.pair_flipped()] + ord(0, o, m, PawnFrame::flip(p))) * 61 +
         skip(t(find(f, X)), t.m, p, t.o);
}

template <int X, int Y>
uint32_t shape15(List f, List s, Square, int32_t) {  // kXYk, first moves
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  return tb::pair_base_pawnless[kp(X, Y)][t.pair()] +
         ord(X, t.o, t.m, t(find(f, X))) * count(Y, t.o, t.m) + ord(Y, t.o, t.m, t(find(f, Y)));
}

template <int X, int Y>
uint32_t shape16(List f, List s, Square, int32_t) {  // kXYk, second moves
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t x = t(find(f, X));
  return (t.pair() * 62 + skip(x, t.m, t.o)) * 61 + skip(t(find(f, Y)), t.m, x, t.o);
}

template <int X>
uint32_t shape17(List f, List s, Square, int32_t) {  // kXXk, first moves
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return tb::pair_base_pawnless[kp(X, X)][t.pair()] +
         two(ord(X, t.o, t.m, lo), ord(X, t.o, t.m, hi));
}

template <int X>
uint32_t shape18(List f, List s, Square, int32_t) {  // kXXk, second moves
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return t.pair() * 1891 + two(skip(lo, t.m, t.o), skip(hi, t.m, t.o));
}

// ---- five men ----

uint32_t shape19(List f, List s, Square ep, int32_t inv) {  // kppkp, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  uint32_t ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    uint32_t e = t(ep);
    bool lo_captures = true;
    uint32_t code;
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
    uint32_t n = q - 8 - (lo_captures ? 1u : 0u);
    n -= (q > e + 8 ? 1u : 0u) + (q > e ? 1u : 0u) + (q > ps ? 1u : 0u);
    return tb::pair_total[kp(1, 1)] * 46 + t.pair() * 616 + code + 14 * n;
  }
  return (tb::pair_base[kp(1, 1)][t.pair()] + two(ord(1, t.o, t.m, lo), ord(1, t.o, t.m, hi))) *
             46 +
         pawn(ps, lo, hi);
}

uint32_t shape20(List f, List s, Square ep, int32_t inv) {  // kppkp, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  uint32_t ps = t(sq(s, 1));
  if (static_cast<uint32_t>(ep) != kNone) {
    uint32_t e = t(ep);
    bool lo_moved = lo == e + 8;
    uint32_t q = lo_moved ? hi : lo;
    uint32_t n = q - 8 - (lo_moved ? 1u : 0u);
    n -= (q > e - 8 ? 1u : 0u) + (q > e ? 1u : 0u) + (q > ps ? 1u : 0u);
    uint32_t code = ps - 9 == e && file(ps) != 0 ? file(ps) - 1 : file(ps) + 7;
    return tb::single_total[1] * 1081 + t.pair() * 616 + code + 14 * n;
  }
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 1081 +
         two(pawn(lo, ps), pawn(hi, ps));
}

uint32_t shape21(List f, List s, Square, int32_t inv) {  // kppkZ, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  return (tb::pair_base[kp(1, 1)][t.pair()] + two(ord(1, t.o, t.m, lo), ord(1, t.o, t.m, hi))) *
             60 +
         skip(t(sq(s, 1)), t.o, lo, hi, t.m);
}

template <int Z>
uint32_t shape22(List f, List s, Square, int32_t inv) {  // kppkZ, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t lo = t(find(f, PAWN)), hi = t(find2(f, PAWN));
  order(lo, hi);
  return (tb::single_base[Z][t.pair()] + ord(Z, t.o, t.m, t(sq(s, 1)))) * 1128 +
         two(pawn(lo), pawn(hi));
}

template <int X>
uint32_t shape23(List f, List s, Square ep, int32_t inv) {  // kXpkp, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t x = t(find(f, X)), pf = t(find(f, PAWN)), ps = t(sq(s, 1));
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
uint32_t shape24(List f, List s, Square ep, int32_t inv) {  // kXpkp, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t x = t(find(f, X)), pf = t(find(f, PAWN)), ps = t(sq(s, 1));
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

template <int X>
uint32_t shape25(List f, List s, Square, int32_t inv) {  // kXpkZ, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t x = t(find(f, X)), p = t(find(f, PAWN));
  return (ord(X, t.o, t.m, x) * count(1, t.o, t.m) + tb::pair_base[kp(X, 1)][t.pair()] +
          ord(1, t.o, t.m, p)) *
             60 +
         skip(t(sq(s, 1)), t.o, p, x, t.m);
}

template <int X, int Z>
uint32_t shape26(List f, List s, Square, int32_t inv) {  // kXpkZ, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t z = t(sq(s, 1)), p = t(find(f, PAWN));
  return ((tb::single_base[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 60 +
          skip(t(find(f, X)), z, t.m, p, t.o)) *
             48 +
         pawn(p);
}

template <int X>
uint32_t shape27(List f, List s, Square, int32_t inv) {  // kXXkp, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return (tb::pair_base[kp(X, X)][t.pair()] + two(ord(X, t.o, t.m, lo), ord(X, t.o, t.m, hi))) *
             48 +
         pawn(t(sq(s, 1)));
}

template <int X>
uint32_t shape28(List f, List s, Square, int32_t inv) {  // kXXkp, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  uint32_t ps = t(sq(s, 1));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return (tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 1830 +
         two(skip(lo, ps, t.m, t.o), skip(hi, ps, t.m, t.o));
}

template <int X>
uint32_t shape29(List f, List s, Square, int32_t) {  // kXXkZ, first moves
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  return (tb::pair_base_pawnless[kp(X, X)][t.pair()] +
          two(ord(X, t.o, t.m, lo), ord(X, t.o, t.m, hi))) *
             60 +
         skip(t(sq(s, 1)), t.o, lo, hi, t.m);
}

template <int X, int Z>
uint32_t shape30(List f, List s, Square, int32_t) {  // kXXkZ, second moves
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t lo = t(find(f, X)), hi = t(find2(f, X));
  order(lo, hi);
  uint32_t z = t(sq(s, 1));
  return (tb::single_base_pawnless[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 1830 +
         two(skip(lo, z, t.m, t.o), skip(hi, z, t.m, t.o));
}

template <int X, int Y>
uint32_t shape31(List f, List s, Square, int32_t inv) {  // kXYkp, first moves
  PawnFrame t(sq(f, 0), sq(s, 0), inv);
  return (ord(X, t.o, t.m, t(find(f, X))) * count(Y, t.o, t.m) +
          tb::pair_base[kp(X, Y)][t.pair()] + ord(Y, t.o, t.m, t(find(f, Y)))) *
             48 +
         pawn(t(sq(s, 1)));
}

template <int X, int Y>
uint32_t shape32(List f, List s, Square, int32_t inv) {  // kXYkp, second moves
  PawnFrame t(sq(s, 0), sq(f, 0), inv);
  uint32_t x = t(find(f, X)), ps = t(sq(s, 1));
  uint32_t m = PawnFrame::flip(t.m), o = PawnFrame::flip(t.o);
  return ((tb::single_base[1][t.pair_flipped()] + ord(1, o, m, PawnFrame::flip(ps))) * 61 +
          skip(x, ps, t.m, t.o)) *
             60 +
         skip(t(find(f, Y)), ps, t.m, x, t.o);
}

template <int X, int Y>
uint32_t shape33(List f, List s, Square, int32_t) {  // kXYkZ, first moves
  PawnlessFrame t(sq(f, 0), sq(s, 0));
  uint32_t x = t(find(f, X)), y = t(find(f, Y));
  return (ord(X, t.o, t.m, x) * count(Y, t.o, t.m) + tb::pair_base_pawnless[kp(X, Y)][t.pair()] +
          ord(Y, t.o, t.m, y)) *
             60 +
         skip(t(sq(s, 1)), t.o, y, x, t.m);
}

template <int X, int Y, int Z>
uint32_t shape34(List f, List s, Square, int32_t) {  // kXYkZ, second moves
  PawnlessFrame t(sq(s, 0), sq(f, 0));
  uint32_t x = t(find(f, X)), z = t(sq(s, 1));
  return ((tb::single_base_pawnless[Z][t.pair()] + ord(Z, t.o, t.m, z)) * 61 +
          skip(x, z, t.m, t.o)) *
             60 +
         skip(t(find(f, Y)), z, t.m, x, t.o);
}

}  // namespace

uint32_t tb_index_kpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape1(first, second, ep, invert);
}

uint32_t tb_index_kpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape2(first, second, ep, invert);
}

uint32_t tb_index_knk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape3<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape4(first, second, ep, invert);
}

uint32_t tb_index_kbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape3<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape3<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape3<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape5(first, second, ep, invert);
}

uint32_t tb_index_kpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape6(first, second, ep, invert);
}

uint32_t tb_index_knkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape7<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape8(first, second, ep, invert);
}

uint32_t tb_index_knkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape9<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape10<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape7<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape9<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape10<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape7<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape9<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape10<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape7<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape9<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape10<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kppk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape11(first, second, ep, invert);
}

uint32_t tb_index_kppk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape12(first, second, ep, invert);
}

uint32_t tb_index_knpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape13<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape14<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape17<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape18<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape13<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape14<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape15<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape16<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape17<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbbk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape18<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape13<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape14<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape15<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape16<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape15<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krbk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape16<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krrk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape17<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krrk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape18<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqpk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape13<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqpk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape14<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqnk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape15<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqnk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape16<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqbk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape15<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqbk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape16<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqrk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape15<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqrk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape16<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqqk_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape17<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqqk_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape18<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kppkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape19(first, second, ep, invert);
}

uint32_t tb_index_kppkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape20(first, second, ep, invert);
}

uint32_t tb_index_kppkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape21(first, second, ep, invert);
}

uint32_t tb_index_kppkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape22<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kppkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape22<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kppkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape22<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kppkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape22<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_knpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape23<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape24<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape25<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<KNIGHT, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<KNIGHT, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_knpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<KNIGHT, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_knpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<KNIGHT, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_knnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape27<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape28<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape29<KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<KNIGHT, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_knnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<KNIGHT, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_knnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<KNIGHT, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_knnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<KNIGHT, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kbpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape23<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape24<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape25<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<BISHOP, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<BISHOP, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kbpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<BISHOP, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kbnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape31<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape32<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape33<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<BISHOP, KNIGHT, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<BISHOP, KNIGHT, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<BISHOP, KNIGHT, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kbnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<BISHOP, KNIGHT, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kbbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape27<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbbkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape28<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape29<BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbbkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kbbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<BISHOP, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kbbkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<BISHOP, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kbbkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<BISHOP, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_krpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape23<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape24<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape25<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<ROOK, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<ROOK, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_krnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape31<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape32<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape33<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, KNIGHT, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, KNIGHT, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, KNIGHT, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, KNIGHT, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_krbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape31<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krbkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape32<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape33<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krbkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, BISHOP, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krbkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, BISHOP, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krbkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<ROOK, BISHOP, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_krrkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape27<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krrkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape28<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krrkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape29<ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krrkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_krrkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_krrkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<ROOK, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_krrkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<ROOK, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqpkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape23<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqpkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape24<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqpkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape25<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqpkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqpkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqpkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqpkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape26<QUEEN, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqnkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape31<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqnkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape32<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqnkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape33<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqnkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, KNIGHT, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqnkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, KNIGHT, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqnkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, KNIGHT, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqnkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, KNIGHT, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqbkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape31<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqbkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape32<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqbkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape33<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqbkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, BISHOP, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqbkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, BISHOP, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqbkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, BISHOP, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqbkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, BISHOP, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqrkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape31<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqrkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape32<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqrkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape33<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqrkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, ROOK, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqrkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, ROOK, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqrkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, ROOK, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqrkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape34<QUEEN, ROOK, QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqqkp_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape27<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqqkp_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape28<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqqkn_w(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape29<QUEEN>(first, second, ep, invert);
}

uint32_t tb_index_kqqkn_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<QUEEN, KNIGHT>(first, second, ep, invert);
}

uint32_t tb_index_kqqkb_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<QUEEN, BISHOP>(first, second, ep, invert);
}

uint32_t tb_index_kqqkr_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<QUEEN, ROOK>(first, second, ep, invert);
}

uint32_t tb_index_kqqkq_b(const uint32_t* first, const uint32_t* second, Square ep, int32_t invert) {
  return shape30<QUEEN, QUEEN>(first, second, ep, invert);
}

}  // namespace kerbo
