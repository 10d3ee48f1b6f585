// A slow ranker written from the rules of the tablebase index layout, independent of the
// kit's tables and of the index functions: it counts squares and king pairs itself and
// works on the squares of the men by their role in the class name. The tests compare the
// index functions with it, and use its table sizes and position checks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "core/types.h"

namespace kerbo::testing {

// A position of one class as the index functions see it. Squares are board squares; the
// first-named side is White unless invert is 1.
struct TbPosition {
  int32_t cls = 0;
  int32_t slot = 0;            // 0: the first-named side moves, 1: the other side
  std::vector<Square> first;   // king, then the men in the order of the class name
  std::vector<Square> second;  // king, then its man
  Square ep = 64;
  int32_t invert = 0;
};

class SlowRanker {
 public:
  explicit SlowRanker(const std::vector<std::string>& names) : names_(names) {
    for (const std::string& name : names_) {
      std::size_t second_king = name.find('k', 1);
      first_letters_.push_back(second_king == std::string::npos ? "" : name.substr(1, second_king - 1));
      second_letters_.push_back(second_king == std::string::npos ? "" : name.substr(second_king + 1));
      std::vector<PieceType> types;
      for (char l : name) types.push_back(type_of(l));
      types_.push_back(types);
    }
    for (int pawnless = 0; pawnless < 2; ++pawnless) {
      for (int m = 0; m < 64; ++m) {
        for (int o = 0; o < 64; ++o) {
          if (valid_pair(pawnless != 0, m, o)) pairs_[pawnless].push_back({m, o});
        }
      }
    }
    for (int k = 0; k < 6; ++k) {
      for (int o = 0; o < 64; ++o) {
        for (int m = 0; m < 64; ++m) {
          uint8_t seen = 0;
          for (int x = 0; x < 64; ++x) {
            ord_[k][o][m][x] = seen;
            if (may_stand(k, o, x) && x != m) ++seen;
          }
          count_[k][o][m] = seen;
        }
      }
    }
  }

  // ---- the rules ----

  static int file(int s) { return s & 7; }
  static int rank(int s) { return s >> 3; }
  static bool apart(int a, int b) {
    return std::abs(file(a) - file(b)) > 1 || std::abs(rank(a) - rank(b)) > 1;
  }
  static bool in_triangle(int s) { return file(s) < 4 && rank(s) <= file(s); }
  static bool on_diagonal(int s) { return file(s) == rank(s); }

  static bool valid_pair(bool pawnless, int m, int o) {
    if (!apart(m, o)) return false;
    if (!pawnless) return file(m) < 4;
    if (!in_triangle(m)) return false;
    return !on_diagonal(m) || file(o) >= rank(o);
  }

  // Whether a man of kind k (0 pawn not to move, 1 pawn to move toward rank 8, 2..5
  // knight..queen of the side to move) may stand on x with the other king on o.
  static bool may_stand(int k, int o, int x) {
    if (x == o) return false;
    int df = std::abs(file(x) - file(o)), dr = rank(o) - rank(x);
    int adr = std::abs(dr);
    if (k <= 1 && (rank(x) == 0 || rank(x) == 7)) return false;
    switch (k) {
      case 1: return !(dr == 1 && df == 1);
      case 2: return !(df * adr == 2);
      case 3: return !(df == 1 && adr == 1);
      case 4: return !(df + adr == 1);
      case 5: return !(df <= 1 && adr <= 1);
      default: return true;
    }
  }

  uint64_t pair_number(bool pawnless, int m, int o) const {
    const auto& list = pairs_[pawnless ? 1 : 0];
    auto at = std::lower_bound(list.begin(), list.end(), std::make_pair(m, o));
    return static_cast<uint64_t>(at - list.begin());
  }
  uint64_t pair_count(bool pawnless) const { return pairs_[pawnless ? 1 : 0].size(); }

  uint64_t ord(int k, int o, int m, int x) const { return ord_[k][o][m][x]; }
  uint64_t count(int k, int o, int m) const { return count_[k][o][m]; }

  // Sum over the pairs before pair number n (all pairs for n = pair_count) of the squares
  // open to one man of kind k, or to two men of kinds k and j (an unordered pair when k
  // equals j).
  uint64_t base(bool pawnless, int k, int j, uint64_t n) const {
    auto key = std::make_tuple(pawnless, k, j);
    auto found = bases_.find(key);
    if (found == bases_.end()) {
      std::vector<uint64_t> sums{0};
      for (auto [m, o] : pairs_[pawnless ? 1 : 0]) {
        uint64_t ck = count(k, o, m);
        uint64_t add = j < 0 ? ck : (k == j ? ck * (ck - 1) / 2 : ck * count(j, o, m));
        sums.push_back(sums.back() + add);
      }
      found = bases_.emplace(key, std::move(sums)).first;
    }
    return found->second[n];
  }

  static int kind_of(char letter) {
    switch (letter) {
      case 'n': return 2;
      case 'b': return 3;
      case 'r': return 4;
      case 'q': return 5;
      default: return 1;
    }
  }

  // ---- the index ----

  uint64_t rank_of(const TbPosition& p) const {
    const std::string& name = names_[p.cls];
    const std::string& a = first_letters_[p.cls];   // first side's men
    const std::string& b = second_letters_[p.cls];  // second side's men
    const bool pawns = name.find('p') != std::string::npos;
    const bool first_moves = p.slot == 0;
    const int mover = first_moves ? p.first[0] : p.second[0];
    const int other = first_moves ? p.second[0] : p.first[0];

    // Frame: squares after the mirrors; "up" squares are the pawn frame mirrored in ranks.
    int mask = 0;
    bool reflect = false;
    if (pawns) {
      mask = (file(mover) >= 4 ? 7 : 0) ^ (p.invert != 0 ? 56 : 0);
    } else {
      mask = (file(mover) >= 4 ? 7 : 0) | (rank(mover) >= 4 ? 56 : 0);
      int m1 = mover ^ mask, o1 = other ^ mask;
      reflect = !(in_triangle(m1) && (!on_diagonal(m1) || file(o1) >= rank(o1)));
    }
    auto fr = [&](int s) {
      s ^= mask;
      return reflect ? file(s) * 8 + rank(s) : s;
    };
    auto up = [&](int s) { return fr(s) ^ 56; };
    const int m = fr(mover), o = fr(other), mu = m ^ 56, ou = o ^ 56;
    int f[2] = {0, 0}, s[1] = {0};
    for (std::size_t i = 1; i < p.first.size() && i <= 2; ++i) f[i - 1] = fr(p.first[i]);
    if (p.second.size() > 1) s[0] = fr(p.second[1]);
    const uint64_t pair = pair_number(!pawns, m, o);
    const uint64_t pair_up = pawns ? pair_number(false, mu, ou) : 0;
    const bool np = !pawns;

    auto left_out = [](int x, std::initializer_list<int> others) {
      uint64_t n = static_cast<uint64_t>(x);
      for (int a : others) n -= x > a ? 1 : 0;
      return n;
    };
    auto pawn_no = [&](int x, std::initializer_list<int> others) { return left_out(x, others) - 8; };
    auto two = [](uint64_t a, uint64_t b) {
      if (a > b) std::swap(a, b);
      return b * (b - 1) / 2 + a;
    };
    auto lohi = [](int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); };
    const bool ep = p.ep != 64;
    const int e = ep ? fr(p.ep) : 64;

    // Three men.
    if (a.size() == 1 && b.empty()) {
      if (a == "p") {
        if (first_moves) return base(false, 1, -1, pair) + ord(1, o, m, f[0]);
        return base(false, 0, -1, pair_up) + ord(0, ou, mu, up(p.first[1]));
      }
      int X = kind_of(a[0]);
      if (first_moves) return base(true, X, -1, pair) + ord(X, o, m, f[0]);
      return pair * 62 + left_out(f[0], {m, o});
    }
    // One man against one.
    if (a.size() == 1 && b.size() == 1) {
      int X = kind_of(a[0]), Z = kind_of(b[0]);
      if (a == "p") {  // kpkp
        int pf = f[0], ps = s[0];
        if (first_moves) {
          if (ep) {
            uint64_t code = pf + 7 == e ? file(pf) - 1 : file(pf) + 7;
            return base(false, 1, -1, pair_count(false)) * 47 + pair * 14 + code;
          }
          return (base(false, 1, -1, pair) + ord(1, o, m, pf)) * 47 + pawn_no(ps, {pf});
        }
        if (ep) {
          uint64_t code = ps - 9 == e ? file(ps) - 1 : file(ps) + 7;
          return base(false, 1, -1, pair_count(false)) * 47 + pair * 14 + code;
        }
        return (base(false, 1, -1, pair_up) + ord(1, ou, mu, ps ^ 56)) * 47 + pawn_no(pf, {ps});
      }
      if (b == "p") {  // kXkp
        int x = f[0], ps = s[0];
        if (first_moves) return (base(false, X, -1, pair) + ord(X, o, m, x)) * 48 + pawn_no(ps, {});
        return (base(false, 1, -1, pair_up) + ord(1, ou, mu, ps ^ 56)) * 61 + left_out(x, {ps, m, o});
      }
      int x = f[0], z = s[0];  // kXkZ
      if (first_moves) return (base(true, X, -1, pair) + ord(X, o, m, x)) * 61 + left_out(z, {o, x, m});
      return (base(true, Z, -1, pair) + ord(Z, o, m, z)) * 61 + left_out(x, {z, m, o});
    }
    // Two men against the bare king.
    if (a.size() == 2 && b.empty()) {
      int X = kind_of(a[0]), Y = kind_of(a[1]);
      if (a == "pp") {
        if (first_moves) {
          auto [lo, hi] = lohi(f[0], f[1]);
          return base(false, 1, 1, pair) + two(ord(1, o, m, lo), ord(1, o, m, hi));
        }
        auto [lo, hi] = lohi(up(p.first[1]), up(p.first[2]));
        return base(false, 0, 0, pair_up) + two(ord(0, ou, mu, lo), ord(0, ou, mu, hi));
      }
      if (a[1] == 'p') {  // kXpk
        int x = f[0], pp = f[1];
        if (first_moves) {
          return base(false, X, 1, pair) + ord(X, o, m, x) * count(1, o, m) + ord(1, o, m, pp);
        }
        return (base(false, 0, -1, pair_up) + ord(0, ou, mu, pp ^ 56)) * 61 + left_out(x, {m, pp, o});
      }
      if (X != Y) {  // kXYk
        int x = f[0], y = f[1];
        if (first_moves) {
          return base(true, X, Y, pair) + ord(X, o, m, x) * count(Y, o, m) + ord(Y, o, m, y);
        }
        return (pair * 62 + left_out(x, {m, o})) * 61 + left_out(y, {m, x, o});
      }
      auto [lo, hi] = lohi(f[0], f[1]);  // kXXk
      if (first_moves) return base(true, X, X, pair) + two(ord(X, o, m, lo), ord(X, o, m, hi));
      return pair * 1891 + two(left_out(lo, {m, o}), left_out(hi, {m, o}));
    }
    // Five men: two against one.
    int X = kind_of(a[0]), Y = kind_of(a[1]), Z = kind_of(b[0]);
    const bool z_pawn = b == "p";
    const int z = s[0];
    if (a == "pp") {
      auto [lo, hi] = lohi(f[0], f[1]);
      if (z_pawn) {  // kppkp
        if (first_moves) {
          if (ep) {
            bool lo_takes = true;
            uint64_t code;
            if (lo + 7 == e && file(lo) != 0) {
              code = file(lo) - 1;
            } else if (lo + 9 == e && file(lo) != 7) {
              code = file(lo) + 7;
            } else if (hi + 7 == e && file(hi) != 0) {
              lo_takes = false, code = file(hi) - 1;
            } else {
              lo_takes = false, code = file(hi) + 7;
            }
            int q = lo_takes ? hi : lo;
            uint64_t n = pawn_no(q, {e + 8, e, z}) - (lo_takes ? 1 : 0);
            return base(false, 1, 1, pair_count(false)) * 46 + pair * 616 + code + 14 * n;
          }
          return (base(false, 1, 1, pair) + two(ord(1, o, m, lo), ord(1, o, m, hi))) * 46 +
                 pawn_no(z, {lo, hi});
        }
        if (ep) {
          bool lo_moved = lo == e + 8;
          int q = lo_moved ? hi : lo;
          uint64_t n = pawn_no(q, {e - 8, e, z}) - (lo_moved ? 1 : 0);
          uint64_t code = z - 9 == e && file(z) != 0 ? file(z) - 1 : file(z) + 7;
          return base(false, 1, -1, pair_count(false)) * 1081 + pair * 616 + code + 14 * n;
        }
        return (base(false, 1, -1, pair_up) + ord(1, ou, mu, z ^ 56)) * 1081 +
               two(pawn_no(lo, {z}), pawn_no(hi, {z}));
      }
      if (first_moves) {  // kppkZ
        return (base(false, 1, 1, pair) + two(ord(1, o, m, lo), ord(1, o, m, hi))) * 60 +
               left_out(z, {o, lo, hi, m});
      }
      return (base(false, Z, -1, pair) + ord(Z, o, m, z)) * 1128 + two(pawn_no(lo, {}), pawn_no(hi, {}));
    }
    if (a[1] == 'p') {
      int x = f[0], pf = f[1];
      if (z_pawn) {  // kXpkp
        if (first_moves) {
          if (ep) {
            uint64_t code = pf + 7 == e ? file(pf) - 1 : file(pf) + 7;
            return base(false, X, 1, pair_count(false)) * 47 + code +
                   (base(false, X, -1, pair) + ord(X, o, m, x)) * 14;
          }
          return (ord(X, o, m, x) * count(1, o, m) + base(false, X, 1, pair) + ord(1, o, m, pf)) * 47 +
                 pawn_no(z, {pf});
        }
        if (ep) {
          uint64_t code = z - 9 == e ? file(z) - 1 : file(z) + 7;
          return base(false, 1, -1, pair_count(false)) * 2820 + code +
                 (pair * 58 + left_out(x, {e - 8, z, m, pf, o, e})) * 14;
        }
        return ((base(false, 1, -1, pair_up) + ord(1, ou, mu, z ^ 56)) * 60 + left_out(x, {z, m, pf, o})) *
                   47 +
               pawn_no(pf, {z});
      }
      if (first_moves) {  // kXpkZ
        return (ord(X, o, m, x) * count(1, o, m) + base(false, X, 1, pair) + ord(1, o, m, pf)) * 60 +
               left_out(z, {o, pf, x, m});
      }
      return ((base(false, Z, -1, pair) + ord(Z, o, m, z)) * 60 + left_out(x, {z, m, pf, o})) * 48 +
             pawn_no(pf, {});
    }
    if (X == Y) {
      auto [lo, hi] = lohi(f[0], f[1]);
      if (z_pawn) {  // kXXkp
        if (first_moves) {
          return (base(false, X, X, pair) + two(ord(X, o, m, lo), ord(X, o, m, hi))) * 48 + pawn_no(z, {});
        }
        return (base(false, 1, -1, pair_up) + ord(1, ou, mu, z ^ 56)) * 1830 +
               two(left_out(lo, {z, m, o}), left_out(hi, {z, m, o}));
      }
      if (first_moves) {  // kXXkZ
        return (base(true, X, X, pair) + two(ord(X, o, m, lo), ord(X, o, m, hi))) * 60 +
               left_out(z, {o, lo, hi, m});
      }
      return (base(true, Z, -1, pair) + ord(Z, o, m, z)) * 1830 +
             two(left_out(lo, {z, m, o}), left_out(hi, {z, m, o}));
    }
    int x = f[0], y = f[1];
    if (z_pawn) {  // kXYkp
      if (first_moves) {
        return (ord(X, o, m, x) * count(Y, o, m) + base(false, X, Y, pair) + ord(Y, o, m, y)) * 48 +
               pawn_no(z, {});
      }
      return ((base(false, 1, -1, pair_up) + ord(1, ou, mu, z ^ 56)) * 61 + left_out(x, {z, m, o})) * 60 +
             left_out(y, {z, m, x, o});
    }
    if (first_moves) {  // kXYkZ
      return (ord(X, o, m, x) * count(Y, o, m) + base(np, X, Y, pair) + ord(Y, o, m, y)) * 60 +
             left_out(z, {o, y, x, m});
    }
    return ((base(np, Z, -1, pair) + ord(Z, o, m, z)) * 61 + left_out(x, {z, m, o})) * 60 +
           left_out(y, {z, m, x, o});
  }

  // Number of indexes of the table of (cls, slot), e.p. positions included.
  uint64_t table_size(int32_t cls, int32_t slot) const {
    const std::string& name = names_[cls];
    std::string a = name.substr(1, name.find('k', 1) - 1);
    std::string b = name.substr(name.find('k', 1) + 1);
    const bool pawns = name.find('p') != std::string::npos;
    const bool np = !pawns;
    const uint64_t all = pair_count(np);
    const bool w = slot == 0;
    auto total = [&](int k, int j) { return base(np, k, j, all); };
    int X = kind_of(a[0]), Y = a.size() > 1 ? kind_of(a[1]) : 0, Z = b.empty() ? 0 : kind_of(b[0]);
    if (a.size() == 1 && b.empty()) {
      if (a == "p") return w ? total(1, -1) : total(0, -1);
      return w ? total(X, -1) : all * 62;
    }
    if (a.size() == 1) {
      if (a == "p") return total(1, -1) * 47 + all * 14;
      if (b == "p") return w ? total(X, -1) * 48 : total(1, -1) * 61;
      return w ? total(X, -1) * 61 : total(Z, -1) * 61;
    }
    if (b.empty()) {
      if (a == "pp") return w ? total(1, 1) : total(0, 0);
      if (a[1] == 'p') return w ? total(X, 1) : total(0, -1) * 61;
      if (X != Y) return w ? total(X, Y) : all * 62 * 61;
      return w ? total(X, X) : all * 1891;
    }
    const bool zp = b == "p";
    if (a == "pp") {
      if (zp) return w ? total(1, 1) * 46 + all * 616 : total(1, -1) * 1081 + all * 616;
      return w ? total(1, 1) * 60 : total(Z, -1) * 1128;
    }
    if (a[1] == 'p') {
      if (zp) return w ? total(X, 1) * 47 + total(X, -1) * 14 : total(1, -1) * 2820 + all * 58 * 14;
      return w ? total(X, 1) * 60 : total(Z, -1) * 60 * 48;
    }
    if (X == Y) {
      if (zp) return w ? total(X, X) * 48 : total(1, -1) * 1830;
      return w ? total(X, X) * 60 : total(Z, -1) * 1830;
    }
    if (zp) return w ? total(X, Y) * 48 : total(1, -1) * 61 * 60;
    return w ? total(X, Y) * 60 : total(Z, -1) * 61 * 60;
  }

  // ---- positions ----

  static PieceType type_of(char letter) {
    switch (letter) {
      case 'k': return KING;
      case 'q': return QUEEN;
      case 'r': return ROOK;
      case 'b': return BISHOP;
      case 'n': return KNIGHT;
      default: return PAWN;
    }
  }

  // Piece type of each man of the class: first side then second side, kings included.
  const std::vector<PieceType>& types_of(int32_t cls) const { return types_[cls]; }

  // Whether the index is defined for p: distinct squares, kings apart, pawns off the end
  // ranks, no man of the side to move standing where it would take the other king at once
  // (pieces only next to it), and a real e.p. square when one is given.
  bool defined(const TbPosition& p) const {
    const std::vector<PieceType>& types = types_[p.cls];
    uint64_t seen = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
      Square sq = i < p.first.size() ? p.first[i] : p.second[i - p.first.size()];
      if (sq < 0 || sq > 63 || (seen >> sq & 1)) return false;
      seen |= uint64_t{1} << sq;
      if (types[i] == PAWN && (rank(sq) == 0 || rank(sq) == 7)) return false;
    }
    if (!apart(p.first[0], p.second[0])) return false;
    const bool first_moves = p.slot == 0;
    const Colour first_colour = p.invert != 0 ? BLACK : WHITE;
    const Colour mover_colour = first_moves ? first_colour : 1 - first_colour;
    const std::vector<Square>& own = first_moves ? p.first : p.second;
    const Square other = first_moves ? p.second[0] : p.first[0];
    const std::size_t offset = first_moves ? 0 : p.first.size();
    for (std::size_t i = 1; i < own.size(); ++i) {
      int k = types[offset + i] == PAWN ? 1 : types[offset + i];
      int x = own[i], o = other;
      if (k == 1 && mover_colour == BLACK) x ^= 56, o ^= 56;  // its pawns move down
      if (!may_stand(k, o, x)) return false;
    }
    if (p.ep == 64) return true;
    // The other side's pawn has just stepped twice over ep, beside a pawn of the mover.
    const int forward = mover_colour == WHITE ? 8 : -8;
    const Square pushed = p.ep - forward, origin = p.ep + forward;
    if (rank(p.ep) != (mover_colour == WHITE ? 5 : 2)) return false;
    if ((seen >> p.ep & 1) || (seen >> origin & 1)) return false;
    const std::vector<Square>& theirs = first_moves ? p.second : p.first;
    const std::size_t their_offset = first_moves ? p.first.size() : 0;
    bool pushed_there = false, capturer = false;
    for (std::size_t i = 1; i < theirs.size(); ++i) {
      if (types[their_offset + i] == PAWN && theirs[i] == pushed) pushed_there = true;
    }
    for (std::size_t i = 1; i < own.size(); ++i) {
      if (types[offset + i] == PAWN && rank(own[i]) == rank(pushed) &&
          std::abs(file(own[i]) - file(pushed)) == 1) {
        capturer = true;
      }
    }
    return pushed_there && capturer;
  }

  // Whether the functions of cls read the e.p. square: both sides have a pawn.
  bool reads_ep(int32_t cls) const {
    return first_letters_[cls].find('p') != std::string::npos && second_letters_[cls] == "p";
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> first_letters_, second_letters_;
  std::vector<std::vector<PieceType>> types_;
  std::vector<std::pair<int, int>> pairs_[2];  // [pawnless]: valid pairs in order
  uint8_t ord_[6][64][64][64];                 // [kind][other king][own king][square]
  uint8_t count_[6][64][64];
  mutable std::map<std::tuple<bool, int, int>, std::vector<uint64_t>> bases_;
};

}  // namespace kerbo::testing
