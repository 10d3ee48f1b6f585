#include "core/piece_terms.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/build_config.h"
#include "core/evaluation.h"
#include "core/move_tables.h"
#include "core/pawn_evaluator.h"
#include "core/position_invariants.h"

namespace kerbo {

namespace {

// The maps of the ply that eval_pieces computed last, by colour.
const AttackWord* maps_of[2] = {attack_maps[0][WHITE], attack_maps[0][BLACK]};

// The same position's listed men by type and the squares each colour attacks.
MapSets term_sets;

SquareSet occupied_squares() { return pos.men[WHITE] | pos.men[BLACK]; }

const BoardSquare& man(Square q) { return pos.board[q]; }

// The man on q (own, of type t) counts as overloaded on this man of type tp when this man
// is the one defender without which the defence of q falls below its attack.
bool overloaded(Square q, PieceType t, PieceType tp, int own) {
  const int64_t o = maps_of[own][q];
  const int64_t e = maps_of[1 - own][q];
  return e > 0 && e < attack_kind_bit[t] && o >= e && o - attack_kind_bit[tp] - 1 < e;
}

int32_t overload_penalty(int n) { return n > 1 ? -6 * n : -4 * n; }

// A man attacked on s; reference is the kind bit of the cheapest attacker it tolerates.
int32_t hanging(Square s, int own, AttackWord reference, int32_t amount, int32_t safe) {
  const AttackWord e = maps_of[1 - own][s];
  if (e == 0) return 0;
  const AttackWord o = maps_of[own][s];
  if (o == 0 || e > reference + 1) return -amount - (safe == 0 ? 8 : 0);
  if (e >= reference) return -6;
  return o >= 0x10000000u ? 0 : -6;
}

bool has_man(Square q, PieceType t, Colour c) { return man(q).type == t && man(q).colour == c; }

uint64_t enemy_span(int own) { return own == WHITE ? pawn_eval.black_span : pawn_eval.white_span; }

// The men of the colour's list, type by type (the sum does not depend on the order).
int32_t colour_pass(Colour c) {
  const int enemy = 1 - c;
  const SquareSet* listed = term_sets.listed[c];
  int32_t total = 0;
  const auto each = [](SquareSet set, auto&& term) {
    for (; set != 0; set &= set - 1) term(static_cast<Square>(std::countr_zero(set)));
  };
  each(listed[PAWN], [&](Square s) { total += eval_pawn_piece(s, c, enemy); });
  each(listed[KNIGHT], [&](Square s) { total += eval_knight(s, c); });
  each(listed[BISHOP], [&](Square s) { total += eval_bishop(s, c, enemy); });
  each(listed[ROOK], [&](Square s) { total += eval_rook(s, c, enemy); });
  each(listed[QUEEN], [&](Square s) { total += eval_queen(s, c, enemy); });
  each(listed[KING], [&](Square s) { total += eval_king(s, c, enemy); });
  return total;
}

// A pawn on from with a man that is not a pawn right in front of it.
bool blocked_centre_pawn(Square from, Square blocker, Colour c) {
  return has_man(from, PAWN, c) && man(blocker).colour == c && man(blocker).type != PAWN;
}

}  // namespace

namespace {

// The piece terms follow from the men, the castling state and nothing the search carries,
// and the same positions come back through transpositions and every deeper iteration: a
// small table keeps the last answers, White's view, by position key.
struct PieceTermsEntry {
  HashKey key;  // never 0: bit 0 (the side to move) is set in every stored key
  int32_t white_view;
};
constexpr std::size_t kPieceTermsEntries = std::size_t{1} << 15;
PieceTermsEntry piece_terms_cache[kPieceTermsEntries];

HashKey piece_terms_key() {
  // Whether a side has castled is not in the position key; the side to move does not matter.
  constexpr HashKey kCastledMix[2] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
  HashKey key = pos.hash_key | 1;
  if (pos.has_castled[WHITE]) key ^= kCastledMix[WHITE];
  if (pos.has_castled[BLACK]) key ^= kCastledMix[BLACK];
  return key;
}

int32_t compute_piece_terms(int ply) {
  compute_attack_maps(attack_maps[ply][WHITE], attack_maps[ply][BLACK], &term_sets);
  attacks_valid[ply] = 1;
  maps_of[WHITE] = attack_maps[ply][WHITE];
  maps_of[BLACK] = attack_maps[ply][BLACK];

  int32_t w = colour_pass(WHITE);
  int32_t b = colour_pass(BLACK);
  if (blocked_centre_pawn(12, 20, WHITE)) w -= 8;
  if (blocked_centre_pawn(11, 19, WHITE)) w -= 8;
  if (blocked_centre_pawn(52, 44, BLACK)) b -= 8;
  if (blocked_centre_pawn(51, 43, BLACK)) b -= 8;
  return w - b;
}

}  // namespace

int32_t eval_pieces(int side, int ply) {
  const HashKey key = piece_terms_key();
  PieceTermsEntry& entry = piece_terms_cache[(key >> 1) & (kPieceTermsEntries - 1)];
  int32_t white_view;
  // The root's maps serve the pre-evaluation and the legal-move list: computed there always.
  if (ply > 0 && entry.key == key && !kCheckInvariants) {
    // The maps of this ply were not computed: whoever needs them computes them.
    attacks_valid[ply] = 0;
    white_view = entry.white_view;
  } else {
    white_view = compute_piece_terms(ply);
    if (kCheckInvariants && entry.key == key && entry.white_view != white_view) {
      std::fprintf(stderr, "piece terms cache: %d kept, %d computed\n", entry.white_view, white_view);
      std::abort();
    }
    entry = PieceTermsEntry{key, white_view};
  }
  return side == WHITE ? white_view : -white_view;
}

namespace {

struct MobilityCount {
  int32_t count = 0;  // empty squares reached, also beyond a man looked through
  int32_t safe = 0;   // of them those the enemy does not attack, and enemy men worth taking
  int32_t over = 0;   // own men reached that are overloaded
  int32_t x = 0;      // pins and discovered attacks
};

// One direction of a bishop's or rook's walk. The first man is looked through unless it is
// a pawn or a king; the empty squares up to the second man count as well, and an enemy man
// there worth attacking makes the first man pinned (an enemy) or a discovered attacker (own).
template <int kDirection>
inline void mobility_ray(Square s, PieceType p, PieceType valuable, int own, int enemy, MobilityCount& c) {
  const AttackWord* o = maps_of[own];
  const AttackWord* e = maps_of[enemy];
  const SquareSet occupied = occupied_squares();
  const SquareSet unattacked = ~term_sets.attacked[enemy];
  const Square first = first_on_ray<kDirection>(s, occupied);
  SquareSet free_squares = ray_until<kDirection>(s, first) & ~occupied;
  c.count += std::popcount(free_squares);
  c.safe += std::popcount(free_squares & unattacked);
  if (!((attack_sets.ray[kDirection][s] & occupied) >> first & 1)) return;
  const BoardSquare& m = man(first);
  if (m.colour == own) {
    if (overloaded(first, m.type, p, own)) ++c.over;
  } else if (m.type >= valuable) {
    ++c.safe;
  }
  const SquareSet beyond = attack_sets.ray[kDirection][first];
  if (m.type == PAWN || m.type == KING || beyond == 0) return;
  const Square second = first_on_ray<kDirection>(first, occupied);
  free_squares = ray_until<kDirection>(first, second) & ~occupied;
  c.count += std::popcount(free_squares);
  c.safe += std::popcount(free_squares & unattacked);
  if (!((beyond & occupied) >> second & 1)) return;
  const BoardSquare& target = man(second);
  if (target.colour == enemy && (target.type > p || e[second] == 0)) {
    if (m.colour == enemy) {  // a pin
      c.x += 10;
      if (e[first] == 0 || o[first] > attack_kind_bit[m.type] + 1) c.x += 5;
    } else {  // a discovered attack
      c.x += 8;
    }
  }
}

}  // namespace

int32_t slider_mobility(Square s, int own, int enemy, int32_t& safe) {
  const PieceType p = man(s).type;  // bishop or rook
  const PieceType valuable = p == BISHOP ? KNIGHT : ROOK;
  MobilityCount c;
  if (p == BISHOP) {
    mobility_ray<RAY_NE>(s, p, valuable, own, enemy, c);
    mobility_ray<RAY_NW>(s, p, valuable, own, enemy, c);
    mobility_ray<RAY_SE>(s, p, valuable, own, enemy, c);
    mobility_ray<RAY_SW>(s, p, valuable, own, enemy, c);
  } else {
    mobility_ray<RAY_N>(s, p, valuable, own, enemy, c);
    mobility_ray<RAY_E>(s, p, valuable, own, enemy, c);
    mobility_ray<RAY_S>(s, p, valuable, own, enemy, c);
    mobility_ray<RAY_W>(s, p, valuable, own, enemy, c);
  }
  safe = c.safe;
  int32_t v = c.x + overload_penalty(c.over);
  if (safe < 2) v += low_mobility_penalty[safe];
  const int32_t cap = p == BISHOP ? 18 : 14;
  v += 2 * c.count < cap ? 2 * c.count : cap;
  return v;
}

int32_t eval_bishop(Square s, int own, int enemy) {
  int32_t safe = 0;
  int32_t v = slider_mobility(s, own, enemy, safe);
  v += hanging(s, own, 0x100000, 10, safe);
  const uint64_t theirs = own == WHITE ? pawn_eval.black_pawns : pawn_eval.white_pawns;
  const auto pawns_on = [theirs](Square a, Square b) {
    return (theirs & square_bit(a)) && (theirs & square_bit(b));
  };
  const bool trapped = own == WHITE ? (s == 55 && pawns_on(46, 53)) || (s == 48 && pawns_on(41, 50))
                                    : (s == 15 && pawns_on(22, 13)) || (s == 8 && pawns_on(17, 10));
  if (trapped) v -= 120;
  if ((enemy_span(own) & square_bit(s)) == 0) v += (eval_stage + 6) / 2;
  return v + eval_stage;
}

int32_t eval_knight(Square s, int own) {
  const AttackWord* o = maps_of[own];
  const AttackWord* e = maps_of[1 - own];
  int32_t safe = 0;
  int32_t over = 0;
  for (Square q = next_square[KIND_KNIGHT][s][s]; q != s; q = next_square[KIND_KNIGHT][s][q]) {
    const BoardSquare& m = man(q);
    if (m.colour == own) {
      if (overloaded(q, m.type, KNIGHT, own)) ++over;
    } else if (e[q] == 0 || m.type >= KNIGHT) {
      ++safe;
    }
  }
  int32_t v = safe < 2 ? low_mobility_penalty[safe] : 0;
  v += overload_penalty(over);
  v += hanging(s, own, 0x100000, 10, safe);
  if (safe == 0 && (s == 0 || s == 7 || s == 56 || s == 63)) v -= 150;
  if ((enemy_span(own) & square_bit(s)) == 0) {
    v += (eval_stage + 6) / 2;
    int32_t b = knight_outpost_bonus[own == WHITE ? s : 63 - s];
    if (b != 0) {
      if (o[s] & 0xF0000000u) b += 7;
      if (e[s] > 0x100000u) b /= 2;
      v += b;
    }
  }
  return v;
}

int32_t eval_rook(Square s, int own, int enemy) {
  const PawnEvaluator& pe = pawn_eval;
  int32_t safe = 0;
  int32_t v = slider_mobility(s, own, enemy, safe);
  v += hanging(s, own, 0x10000, 11, safe);
  const int f = file_of(s);
  const uint64_t mine = own == WHITE ? pe.white_pawns : pe.black_pawns;
  const uint64_t theirs = own == WHITE ? pe.black_pawns : pe.white_pawns;
  if ((pe.file_mask[f] & mine) == 0) {
    v += 10;
    if ((pe.file_mask[f] & theirs) == 0) v += 4;
  }

  // Behind a passed pawn of either colour.
  if (pe.passed_files[WHITE] >> f & 1) {
    for (Square u = 48 + f; u >= 8; u -= 8) {
      if (man(u).type != PAWN) continue;
      if (s < u) v += eval_stage + 8;
      break;
    }
  }
  if (pe.passed_files[BLACK] >> f & 1) {
    for (Square u = 8 + f; u <= 55; u += 8) {
      if (man(u).type != PAWN) continue;
      if (s > u) v += eval_stage + 8;
      break;
    }
  }

  const int seventh = own == WHITE ? 6 : 1;
  constexpr uint64_t rank_bits = 0xFF;
  if (rank_of(s) == seventh && (theirs & (rank_bits << (8 * seventh)))) {
    v += kRookSeventhBonus;
    if (maps_of[own][s] & 0xFF000u) {
      for (Square u = 8 * seventh; u < 8 * seventh + 8; ++u) {
        if (u != s && man(u).colour == own && (man(u).type == ROOK || man(u).type == QUEEN)) {
          v += 30 - eval_stage;
          break;
        }
      }
    }
  }
  return v + 4 * eval_stage;
}

int32_t eval_queen(Square s, int own, int enemy) {
  const AttackWord* e = maps_of[enemy];
  // Safe squares, two at most: empty ones the enemy does not attack, and enemy men on the
  // lines that are undefended, a queen or the king.
  const SquareSet occupied = occupied_squares();
  const SquareSet reach = straight_reach(s, occupied) | diagonal_reach(s, occupied);
  int32_t safe = std::popcount(reach & ~occupied & ~term_sets.attacked[enemy]);
  for (SquareSet men = reach & pos.men[enemy]; men != 0 && safe < 2; men &= men - 1) {
    const Square q = static_cast<Square>(std::countr_zero(men));
    if (e[q] == 0 || man(q).type == QUEEN || man(q).type == KING) ++safe;
  }
  if (safe > 2) safe = 2;
  int32_t v = safe < 2 ? queen_low_mobility_penalty[safe] : 0;
  v += hanging(s, own, 0x1000, 13, safe);
  const Square ek = static_cast<Square>(pos.lists.piece_list[enemy][0] & 63);
  return v + (distance[s][ek] <= 2 ? 12 : 0);
}

int32_t eval_king(Square s, int own, int enemy) {
  const AttackWord* o = maps_of[own];
  const AttackWord* e = maps_of[enemy];
  const uint32_t rights = own == WHITE ? (CASTLE_WK | CASTLE_WQ) : (CASTLE_BK | CASTLE_BQ);
  int32_t v = 0;
  if (pos.has_castled[own])
    v = 10 - eval_stage;
  else if ((pos.castle_rights & rights) == 0)
    v = -40 / (eval_stage + 1);
  if (eval_stage < 8) v += king_attack_score(s, enemy);

  int32_t a = 0;
  int32_t over = 0;
  for (Square q = next_square[KIND_KING][s][s]; q != s; q = next_square[KIND_KING][s][q]) {
    const BoardSquare& m = man(q);
    if (m.colour == own && overloaded(q, m.type, KING, own)) ++over;
    if (e[q] > o[q]) {
      ++a;
      if ((e[q] & 0xF000u) && e[q] > 0x1001u && o[q] < 0x1000u) a += 4;
    }
  }
  v += overload_penalty(over);
  if (a > 1) {
    v -= 2 * a;
    v += king_attack_by_count[a < 7 ? a : 7] * eval_stage / 10;
  }
  if (e[s] > 0) v -= (o[s] == 0 || e[s] > 0x101u) ? 14 : 6;
  return v;
}

int32_t king_attack_score(Square k, int enemy) {
  const int own = 1 - enemy;
  const AttackWord* o = maps_of[own];
  const AttackWord* e = maps_of[enemy];
  const uint32_t* count = pos.lists.piece_count;
  const int base = 8 * enemy;
  int32_t n = 0;
  int32_t m = 0;
  const auto checking_square = [&](Square q, AttackWord kinds) {
    if (man(q).colour == enemy || (e[q] & kinds) == 0) return;
    ++n;
    if (o[q] == 0 || (e[q] & 0xFF) > 1) ++m;
  };
  // The squares of the lines from the king up to and including their first men.
  const auto lines = [&](SquareSet reach, AttackWord kinds) {
    for (SquareSet t = reach & ~pos.men[enemy]; t != 0; t &= t - 1)
      checking_square(static_cast<Square>(std::countr_zero(t)), kinds);
  };
  if (count[base + BISHOP] + count[base + QUEEN]) lines(diagonal_reach(k, occupied_squares()), 0xF0F000u);
  if (count[base + ROOK] + count[base + QUEEN]) lines(straight_reach(k, occupied_squares()), 0xFF000u);
  if (count[base + KNIGHT])
    for (Square q = next_square[KIND_KNIGHT][k][k]; q != k; q = next_square[KIND_KNIGHT][k][q])
      checking_square(q, 0xF000000u);
  return (8 - eval_stage) * king_attack_by_count[m < 7 ? m : 7] * 2 / 16 - 2 * n;
}

int32_t eval_pawn_piece(Square s, int own, int enemy) {
  const AttackWord* o = maps_of[own];
  const AttackWord* e = maps_of[enemy];
  const Square push = own == WHITE ? s + 8 : s - 8;
  int32_t flag = push >= 0 && push < 64 && man(push).type == EMPTY && o[push] >= e[push] ? 1 : 0;
  int32_t over = 0;
  const int kind = own == WHITE ? KIND_WPAWN : KIND_BPAWN;
  for (Square q = next_direction[kind][s][s]; q != s; q = next_direction[kind][s][q]) {
    const BoardSquare& m = man(q);
    if (m.colour == enemy)
      ++flag;
    else if (m.colour == own && overloaded(q, m.type, PAWN, own))
      ++over;
  }
  int32_t v = flag == 0 ? -4 : 0;
  v += overload_penalty(over);
  if (e[s] > 0) {
    if (o[s] == 0 || e[s] > 0x10000001u)
      v -= flag == 0 ? 16 : 8;
    else if (e[s] > o[s])
      v -= 6;
  }
  v += eval_stage;
  if (pawn_eval.weak_files[own] >> file_of(s) & 1) v -= 5 * static_cast<int32_t>(e[s] & 0xFF);
  return v;
}

}  // namespace kerbo
