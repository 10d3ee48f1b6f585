#include "core/evaluation.h"

#include <bit>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/forms/tablebase_block.h"
#include "core/forms/wrong_bishop.h"
#include "core/king_shelter.h"
#include "core/make_move.h"
#include "core/move_tables.h"
#include "core/passed_pawns.h"
#include "core/pawn_evaluator.h"
#include "core/piece_terms.h"
#include "core/search_flags.h"
#include "core/tablebase_wrapper.h"

namespace kerbo {

int32_t piece_terms[kMaxPly + 1];
int32_t eval_stage;

namespace {

constexpr uint64_t kDarkSquares = 0xAA55AA55AA55AA55ull;  // a1 is dark

// The mate search's own map for the king-flight test, so that the ply's maps stay as
// the generator expects them.
AttackMap flight_map;

Square king_square(Colour c) { return static_cast<Square>(pos.lists.piece_list[c][0] & 63); }

uint32_t count_of(PieceType t, Colour c) { return pos.lists.piece_count[piece_code(t, c)]; }

int32_t pawn_count(uint64_t set) { return std::popcount(set); }

}  // namespace

// Colour c cannot win with what it has left: a bare king, a single minor piece, or a
// bishop with rook pawns only whose queening square the bishop does not cover while the
// enemy king stands in front of them.
bool cannot_win(int c) {
  const int32_t last = pos.lists.piece_last[c];
  if (last == 0) return true;
  const uint32_t knights = count_of(KNIGHT, c);
  const uint32_t bishops = count_of(BISHOP, c);
  if (last == 1 && knights + bishops == 1) return true;
  if (bishops != 1 || knights + count_of(ROOK, c) + count_of(QUEEN, c) != 0) return false;

  const int32_t dark = bishop_square_colour(pos.lists.piece_list[c], last);
  const uint64_t pawns = c == WHITE ? pawn_eval.white_pawns : pawn_eval.black_pawns;
  const Square defender = king_square(1 - c);
  const uint64_t a_file = pawn_eval.file_mask[0];
  const uint64_t h_file = pawn_eval.file_mask[7];
  const auto king_on = [defender](uint64_t squares) { return (squares >> defender & 1) != 0; };
  if (c == WHITE) {
    if (!dark) return king_on(0xC0C0000000000000ull) && (pawns & ~h_file) == 0;  // g7 h7 g8 h8
    return king_on(0x0303000000000000ull) && (pawns & ~a_file) == 0;             // a7 b7 a8 b8
  }
  if (!dark) return king_on(0x0000000000000303ull) && (pawns & ~a_file) == 0;  // a1 b1 a2 b2
  return king_on(0x000000000000C0C0ull) && (pawns & ~h_file) == 0;             // g1 h1 g2 h2
}

// One rook each and a minor piece beside a rook: hard to win. w is seen from White.
int32_t rook_and_minor_against_rook(int32_t w) {
  if constexpr (!kRookMinorRuleHalves) {
    if (pos.lists.piece_last[WHITE] == 2)
      w -= count_of(KNIGHT, WHITE) ? 250 : count_of(BISHOP, WHITE) ? 200 : 0;
    if (pos.lists.piece_last[BLACK] == 2)
      w += count_of(KNIGHT, BLACK) ? 250 : count_of(BISHOP, BLACK) ? 200 : 0;
    return w;
  }
  if (pos.lists.piece_last[WHITE] == 2) {
    if (count_of(KNIGHT, WHITE)) {
      w -= 100;
      if (w > 0) w /= 2;
    }
    if (count_of(BISHOP, WHITE)) {
      w -= 50;
      if (w > 0) w /= 2;
    }
  }
  if (pos.lists.piece_last[BLACK] == 2) {
    if (count_of(KNIGHT, BLACK)) {
      w += 100;
      if (w < 0) w /= 2;
    }
    if (count_of(BISHOP, BLACK)) {
      w += 50;
      if (w < 0) w /= 2;
    }
  }
  return w;
}

// One minor piece each (not two knights) and the same heavy pieces: pawns on the squares
// of a bishop count for the bishop's side when they are the enemy's.
int32_t minor_piece_ending(int side, int32_t e, Score draw) {
  const uint32_t wn = count_of(KNIGHT, WHITE);
  const uint32_t bn = count_of(KNIGHT, BLACK);
  const int32_t n = static_cast<int32_t>(count_of(ROOK, WHITE) + 2 * count_of(QUEEN, WHITE));
  const uint64_t wp = pawn_eval.white_pawns;
  const uint64_t bp = pawn_eval.black_pawns;
  const auto d = [wp, bp](int32_t dark) {
    const uint64_t squares = dark ? kDarkSquares : ~kDarkSquares;
    return pawn_count(bp & squares) - pawn_count(wp & squares);
  };
  const int32_t w_sign = side == WHITE ? 1 : -1;
  if (wn + bn == 1) {
    const Colour bishop_side = wn ? BLACK : WHITE;
    const int32_t k =
        bishop_square_colour(pos.lists.piece_list[bishop_side], pos.lists.piece_last[bishop_side]);
    const int32_t x = n == 0 ? 8 * d(k) : (6 - n) * d(k);
    return e + w_sign * x;
  }
  const int32_t wk = bishop_square_colour(pos.lists.piece_list[WHITE], pos.lists.piece_last[WHITE]);
  const int32_t bk = bishop_square_colour(pos.lists.piece_list[BLACK], pos.lists.piece_last[BLACK]);
  if (wk != bk) return (n > 0 ? e * (n + 11) / 16 : e * 10 / 16) + draw;
  return e + w_sign * 2 * (5 - n) * d(wk);
}

int32_t is_material_draw() {
  const PieceLists& lists = pos.lists;
  const bool no_pawns =
      lists.piece_count[piece_code(PAWN, WHITE)] + lists.piece_count[piece_code(PAWN, BLACK)] == 0;
  return (no_pawns && lists.piece_material <= 350) || pos.fifty >= 100;
}

Score eval_lone_king(int lone, int side) {
  const int strong = 1 - lone;
  const Square ks = king_square(strong);
  const Square kl = king_square(lone);
  const Score v = pos.lists.pst_sum[strong] - pos.lists.pst_sum[lone] + 1040 - 4 * distance[kl][ks] -
                  lone_king_centre[kl];
  return lone == side ? -v : v;
}

int32_t bishop_square_colour(const uint32_t* list, int32_t last) {
  if (last > 15) last = 15;
  for (int32_t i = 1; i <= last; ++i) {
    const Square s = static_cast<Square>(list[i] & 63);
    if (pos.board[s].type == BISHOP) return square_colour_of(s);
  }
  return 0;
}

namespace {

// The king of the other colour is attacked by a man of attacker (kings aside).
bool king_attacked_by(int attacker) {
  const Square k = king_square(1 - attacker);
  return (attacker == WHITE ? attacked_by_white(k) : attacked_by_black(k)) != 0;
}

// Step 2 with men besides kings and pawns: false when the move that led here (by the other
// side) left that side's king attacked; before 5.60 it also marks the move when it gives
// check.
bool last_move_legal(int side, MoveListEntry& previous) {
  if constexpr (kHasLegalityTests) {
    if (!(side == BLACK ? white_move_was_legal(previous) : black_move_was_legal(previous))) return false;
  } else {
    if (king_attacked_by(side)) return false;
  }
  if constexpr (!kMakeMoveMarksCheck)
    if (king_attacked_by(1 - side)) previous.move |= MOVE_CHECK;
  return true;
}

// The men of colour c besides its king are exactly one bishop and one pawn: their squares.
bool bishop_and_pawn(Colour c, Square& bishop, Square& pawn) {
  if (pos.lists.piece_last[c] != 2 || count_of(BISHOP, c) != 1 || count_of(PAWN, c) != 1) return false;
  for (int i = 1; i <= 2; ++i) {
    const Square q = static_cast<Square>(pos.lists.piece_list[c][i] & 63);
    (pos.board[q].type == BISHOP ? bishop : pawn) = q;
  }
  return true;
}

// The 4.2x and first builds' rules in the sum, from side's view: a lone knight or bishop
// is worth little, and (first builds) a bishop with the wrong rook pawn cannot win.
int32_t older_sum_rules(int side) {
  int32_t v = 0;
  if constexpr (!kHasMinorEndingRules) {
    for (Colour c = WHITE; c <= BLACK; ++c) {
      if (pos.lists.piece_last[c] != 1) continue;
      const int32_t loss = count_of(KNIGHT, c) ? 250 : count_of(BISHOP, c) ? 200 : 0;
      v += c == side ? -loss : loss;
    }
  }
  if constexpr (build::kHasWrongBishopRule) {
    for (Colour c = WHITE; c <= BLACK; ++c) {
      Square bishop = 0;
      Square pawn = 0;
      if (!bishop_and_pawn(c, bishop, pawn)) continue;
      const int32_t correction = wb_wrong_bishop_rook_pawn(pos.board, pawn, bishop, king_square(1 - c));
      v += c == side ? -correction : correction;
    }
  }
  return v;
}

}  // namespace

Score evaluate(int side, Score bound, int depth, int ply, MoveListEntry& previous, int32_t& status) {
  const PieceLists& lists = pos.lists;
  const int other = 1 - side;
  const Score draw = kDrawValueAlwaysZero ? 0 : draw_value_at(ply);
  // Deeper than the tables reach (never in a sound search): the last slot stands in.
  const int slot = ply < kMaxPly ? ply : kMaxPly;

  // 1. Material and fifty-move draws.
  if (is_material_draw()) {
    status = EVAL_DRAW;
    return draw;
  }

  // 2. Legality of the last move.
  status = EVAL_GO_ON;
  if (lists.piece_material != 0) {
    if (!last_move_legal(side, previous)) {
      status = EVAL_ILLEGAL;
      return kInfinity;
    }
    // Before 5.60 make_move leaves the check flag to the evaluation of the new position.
    if constexpr (!kMakeMoveMarksCheck) {
      const Square k = static_cast<Square>(lists.piece_list[side][0]);
      if (side == WHITE ? attacked_by_black(k) : attacked_by_white(k)) previous.move |= MOVE_CHECK;
    }
  } else {
    const Square wk = king_square(WHITE);
    const Square bk = king_square(BLACK);
    if (distance[wk][bk] < 2) {
      status = EVAL_ILLEGAL;
      return kInfinity;
    }
    const bool white_king_hit = pawn_eval.black_pawn_attacks_square(wk);
    const bool black_king_hit = pawn_eval.white_pawn_attacks_square(bk);
    if (side == BLACK ? white_king_hit : black_king_hit) {
      status = EVAL_ILLEGAL;
      return kInfinity;
    }
    if (side == BLACK ? black_king_hit : white_king_hit) previous.move |= MOVE_CHECK;
  }

  // 3. Tablebases: near the root or inside the full-width search (from 5.60), through the
  // tablebase block before 5.10. No table of any build holds more than five men.
  const int32_t men = lists.piece_last[WHITE] + lists.piece_last[BLACK] + 2;
  if constexpr (build::kHasTablebaseBlock) {
    Score v = 0;
    if (men <= 5 && tablebase_block_score(side, ply, &v)) {
      ++search_flags.tb_hits;
      status = EVAL_TABLEBASE;
      return v;
    }
  } else {
    const bool probe_here = !kTablebaseNearRootOnly || ply < 2 || ply < depth;
    if (probe_here && men <= engine.tb_men) {
      const Score v = tablebase.tablebase_probe(side);
      if (v != kNoTablebaseResult) {
        ++search_flags.tb_hits;
        status = EVAL_TABLEBASE;
        if (v == 0) return draw;
        return v > 0 ? v - ply : v + ply;
      }
    }
  }

  // 4. A bare king against men without pawns (in the first builds, against a small lead
  // a final 0).
  for (Colour c = WHITE; c <= BLACK; ++c) {
    if (lists.piece_last[c] != 0) continue;
    if constexpr (kBareKingHoldsSmallLead) {
      if (lists.pst_sum[1 - c] - lists.pst_sum[c] <= 350) {
        status = EVAL_NEITHER_CAN_WIN;
        return 0;
      }
    }
    if (count_of(PAWN, 1 - c) == 0) return eval_lone_king(c, side);
  }

  eval_stage = game_stage();
  const Score material = lists.pst_sum[side] - lists.pst_sum[other];

  // 6. Kings and pawns only.
  if (kHasPawnEndingPath && lists.piece_material == 0) {
    piece_terms[slot] = slot > 0 ? -piece_terms[slot - 1] : 0;
    const Score structure = eval_pawn_structure(side);
    return material + 10 + structure + eval_pawn_ending_passers(side);
  }

  // 7. The horizon of a mate search (any limit but the build's normal one): material only.
  if (search_flags.max_ply != kNormalMaxPly) {
    const int max_ply = search_flags.max_ply;
    if (ply < max_ply) return material;
    if (ply > max_ply || (previous.move & MOVE_CHECK) == 0) {
      status = EVAL_MATE_LEAF;
      return material;
    }
    compute_attacks(other, flight_map);
    const Square k = king_square(side);
    for (Square q = next_square[KIND_KING][k][k]; q != k; q = next_square[KIND_KING][k][q]) {
      if (flight_map[q] == 0 && pos.board[q].colour != side) {
        status = EVAL_MATE_LEAF;
        return material;
      }
    }
    return material;  // no flight square: the search goes on and can find the mate
  }

  // 8. The sum of the cheap terms; 10 is the bonus for having the move.
  Score e = material + 10 + eval_pawn_structure(side);
  if (eval_stage > 1 && (pawn_eval.passed_files[WHITE] | pawn_eval.passed_files[BLACK]))
    e += eval_passed_pawns(side);
  if (eval_stage < 9) e += eval_king_shelter(side);
  if (count_of(BISHOP, side) > 1) e += 20;
  if (count_of(BISHOP, other) > 1) e -= 20;
  e += older_sum_rules(side);

  // 9. Piece terms, or the estimate carried from the ply above when the bound is far.
  if (slot == 0) {
    const int32_t t = eval_pieces(side, 0);
    piece_terms[0] = t;
    e += t;
  } else {
    piece_terms[slot] = -piece_terms[slot - 1];
    const Score estimate = e + piece_terms[slot];
    int32_t margin = 180;
    if (depth <= ply) {
      margin = (depth - ply) * 8 + 64;
      if (margin < 32) margin = 32;
    }
    if (estimate + margin < bound || estimate - margin > bound || slot >= kMaxPly) {
      e = estimate;
    } else {
      const int32_t t = eval_pieces(side, slot);
      piece_terms[slot] = t;
      e += t;
    }
  }

  // 10. Rook and minor piece against rook.
  if (kHasRookMinorRule && lists.piece_material >= 1041 && lists.piece_material <= 1559 &&
      count_of(ROOK, WHITE) == 1 && count_of(ROOK, BLACK) == 1) {
    const int32_t w = rook_and_minor_against_rook(side == WHITE ? e : -e);
    e = side == WHITE ? w : -w;
  }

  // 11. Minor piece endings.
  const uint32_t white_minors = count_of(KNIGHT, WHITE) + count_of(BISHOP, WHITE);
  const uint32_t black_minors = count_of(KNIGHT, BLACK) + count_of(BISHOP, BLACK);
  if (kHasMinorEndingRules && white_minors == 1 && black_minors == 1 &&
      count_of(KNIGHT, WHITE) + count_of(KNIGHT, BLACK) != 2 &&
      count_of(ROOK, WHITE) + 2 * count_of(QUEEN, WHITE) ==
          count_of(ROOK, BLACK) + 2 * count_of(QUEEN, BLACK)) {
    e = minor_piece_ending(side, e, draw);
  }

  // 12. Little material left: a side that cannot win is held to the draw.
  if (kHasMinorEndingRules && eval_stage == 10) {
    const bool white_cannot = cannot_win(WHITE);
    const bool black_cannot = cannot_win(BLACK);
    if (white_cannot && black_cannot) {
      status = EVAL_NEITHER_CAN_WIN;
      return draw;
    }
    const bool mover_cannot = side == WHITE ? white_cannot : black_cannot;
    const bool opponent_cannot = side == WHITE ? black_cannot : white_cannot;
    if (mover_cannot && e > draw - 1) e = draw - 1;
    if (opponent_cannot && e < draw + 1) e = draw + 1;
  }
  return e;
}

}  // namespace kerbo
