#include "core/build_config.h"
#if KERBO_OLDER_SEARCH

#include "core/forms/older_node_search.h"

#include <algorithm>
#include <cstdlib>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/move_ordering.h"
#include "core/move_tables.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "core/search_node.h"
#include "core/search_tables.h"
#include "core/forms/older_ordering.h"

namespace kerbo {

namespace {

using build::before;
using build::from;

// How a final status of the evaluation is stored.
enum class StatusForm {
  illegal_apart,  // 5.53 on: an illegal move returns 30000 unstored; +64 for a tablebase value in the band
  in_band,        // 5.13 to 5.50: +64 for every status but the draw, when the value is in the band
  always,         // before 5.13: +64 (+32 in the first builds) for every status but the draw
};
constexpr StatusForm kStatusForm = from(553)   ? StatusForm::illegal_apart
                                   : from(513) ? StatusForm::in_band
                                               : StatusForm::always;
constexpr int kLastingDraft = build::kIsEarly ? 32 : 64;

// Nodes at this ply or deeper return their static value.
constexpr int kOlderStaticCutPly = build::kIsEarly ? 29 : 61;
// The first builds value a repetition at 0, later ones at the draw score.
constexpr bool kRepetitionIsDrawScore = from(420);

// Extensions, decided in the node for the move that led to it: from 5.50 a check counts
// only after the first one of the line, and the fourth costs a second ply.
constexpr bool kChecksCounted = from(550);
// Before 5.10 a quiescence node whose static value reaches the bound extends a check or
// a pawn move to the seventh as well, ends the line five plies beyond the depth, and does
// not stand pat with a trapped man while less than two plies beyond the depth.
constexpr bool kQuiescenceExtras = before(510);
constexpr int kQuiescencePlies = 5;
constexpr int kTrappedManPlies = 2;

// Null move: the reduction by build, and the Nullmove option from 5.13.
enum class NullForm {
  option,     // 5.13 on: the option's R, one ply back when that leaves nothing
  three_two,  // 5.02 to 5.12: 3, or 2 on the last plies
  two_one,    // the first builds, 4.2x, 5.00, 5.01: 2, or 1 on the last plies
};
constexpr NullForm kNullForm = from(513)   ? NullForm::option
                               : from(502) ? NullForm::three_two
                                           : NullForm::two_one;
// Before 5.40 a failed null move leaves the node's maps to be computed again.
constexpr bool kNullFailRecomputesMaps = before(540);
constexpr int kMateThreatValue = -10000;

// The first builds and the 4.2x builds extend a lone reply only when it has no flags at
// all; later builds when it is no capture, promotion, castling or pawn move to the seventh.
constexpr uint32_t kSingleReplyFlags =
    before(500) ? ~uint32_t{0xFFF} : kQuietFlags | MOVE_CASTLE | MOVE_PAWN_SEVENTH;

// Enhanced transposition cutoff: none before 5.00; 5.00 to 5.30 also take out of the list
// every move whose child entry decides a value below the bound.
// 5.00 and 5.01 take this pass through the child probe with its repetition test, as do the
// later builds.
constexpr bool kHasTranspositionCutoff = from(500);
constexpr bool kCutoffPassDropsRefuted = from(500) && before(540);

// 5.40 to 5.60: the first entry after the first one scoring below -50 lowers the node's
// depth by one for the rest of the list.
constexpr bool kHasLateReduction = from(540);
constexpr int32_t kLateScore = -50;

// The quiescence loop stops at the first entry that cannot bring the value near the bound.
constexpr int32_t kQuiescenceMargin = 50;

// The PV rows: a node at ply 7 or less takes its best move and the line of the child behind it.
inline void pv_clear(int ply) {
  if constexpr (!kPvReadFromTable) {
    if (ply <= kPvCollectPly) pv_rows[ply][0] = 0;
  }
}

inline void pv_take(int ply, MoveCode code, bool with_child_line) {
  if constexpr (!kPvReadFromTable) {
    if (ply > kPvCollectPly) return;
    MoveCode* row = pv_rows[ply];
    const MoveCode* child = pv_rows[ply + 1];
    row[0] = code;
    int i = 0;
    if (with_child_line)
      for (; i + 2 < kPvRowLength && child[i] != 0; ++i) row[i + 1] = child[i];
    row[i + 1] = 0;
  }
}

// Same ordering value for a knight and a bishop.
constexpr int trap_rank(PieceType t) { return t == KNIGHT ? BISHOP : t; }

inline bool safe_square(Square t, int side, PieceType type, const AttackWord* opp) {
  const BoardSquare& q = pos.board[t];
  if (q.colour == side) return false;
  return opp[t] == 0 || (q.colour == 1 - side && trap_rank(q.type) >= trap_rank(type));
}

bool man_has_escape(Square from, int side, PieceType type, const AttackWord* opp) {
  const uint8_t* ns = next_square[type][from];  // walk kinds 2 to 5 equal the piece types
  const uint8_t* nd = next_direction[type][from];
  for (Square s = ns[from]; s != from;) {
    if (safe_square(s, side, type, opp)) return true;
    s = pos.board[s].colour == NO_COLOUR ? ns[s] : nd[s];
  }
  return false;
}

// The value of one move of the list: made, searched by the node search, taken back.
// swing runs over the node's captures as the loop meets them. Meaningless after a stop.
inline int search_move(int side, int ply, int depth, MoveListEntry* e, MoveListEntry* end, int bound,
                       int ext_budget, int& swing, int tie_side, int check_count) {
  if (e->move & MOVE_CAPTURE) swing += piece_value[pos.board[move_to(e->move)].type];
  make_move(side, ply, e);
  const int r =
      older_search(1 - side, ply + 1, depth, end, e, -bound, ext_budget, -swing, tie_side, check_count);
  if (search_flags.stop_flag) return 0;
  unmake_move(ply);
  return -r;
}

inline bool null_move_allowed(int side, int ply, int depth, int v, int bound,
                              const MoveListEntry* prev_entry) {
  const Move prev = prev_entry->move;
  if (ply >= depth || v <= bound || search_flags.max_ply != kNormalMaxPly || in_check(prev_entry))
    return false;
  // Never at the plies that end with the static value: its search would reach past the
  // per-ply tables.
  if (ply >= kOlderStaticCutPly) return false;
  if (move_from(prev) == move_to(prev)) return false;  // right below a null move
  if constexpr (kNullForm == NullForm::option) {
    if (null_move_reduction() == 0) return false;
  }
  return null_move_material_ok_566(pos.lists.piece_count, side) != 0;
}

}  // namespace

int older_null_child_depth(int ply, int depth) {
  if constexpr (kNullForm == NullForm::option) {
    const int cd = depth - null_move_reduction();
    return cd <= ply + 1 ? cd + 1 : cd;
  } else if constexpr (kNullForm == NullForm::three_two) {
    return ply + 1 < depth - 3 ? depth - 3 : depth - 2;
  } else {
    return ply + 1 < depth - 2 ? depth - 2 : depth - 1;
  }
}

int has_trapped_man(int side, int ply) {
  if (!attacks_valid[ply]) {
    compute_attack_maps(attack_maps[ply][WHITE], attack_maps[ply][BLACK]);
    attacks_valid[ply] = 1;
  }
  const AttackWord* opp = attack_maps[ply][1 - side];
  const uint32_t* slots = pos.lists.piece_list[side];
  for (int i = 1; i <= pos.lists.piece_last[side]; ++i) {
    const Square s = static_cast<Square>(slots[i]);
    const PieceType type = pos.board[s].type;
    if (type == PAWN || type == KING) continue;
    if (opp[s] <= attack_kind_bit[type] + 1) continue;
    if (!man_has_escape(s, side, type, opp)) return 1;
  }
  return 0;
}

Score older_search(int side, int ply, int depth, MoveListEntry* list, MoveListEntry* prev_entry, int bound,
                   int ext_budget, int swing, int tie_side, int check_count) {
  ++search_flags.node_count;
  if (search_flags.stop_flag || poll_step()) return 0;
  pv_clear(ply);
  if (is_repetition(ply)) return kRepetitionIsDrawScore ? draw_value_at(ply) : 0;
  int32_t probed = -kInfinity;
  MoveCode probed_move = 0;
  if (search_table_probe(key_lo(), key_hi(), bound, ply, depth, &probed, &probed_move)) return probed;
  attacks_valid[ply] = 0;
  int32_t status = 0;
  const int v = evaluate(side, bound, depth, ply, *prev_entry, status);
  if (status != 0) {
    // Before 5.53 an illegal last move comes as a final score and a mate-search leaf as a
    // draw-kind status; either numbering is read so.
    if constexpr (kStatusForm != StatusForm::illegal_apart) {
      if (status == EVAL_ILLEGAL) status = EVAL_TABLEBASE;
      if (status == EVAL_MATE_LEAF) status = EVAL_DRAW;
    }
    bool lasting = status != EVAL_DRAW;
    if constexpr (kStatusForm == StatusForm::illegal_apart) {
      if (status == EVAL_ILLEGAL) return kInfinity;
      lasting = status == EVAL_TABLEBASE && v > -kWinningMate && v < kWinningMate;
    } else if constexpr (kStatusForm == StatusForm::in_band) {
      lasting = lasting && v > -kWinningMate && v < kWinningMate;
    }
    store(v, ply, lasting ? depth + kLastingDraft : depth, v, 0);
    return v;
  }

  // Extensions for the move that led here (its check flag is now set).
  const Move prev = prev_entry->move;
  const bool checked = in_check(prev_entry);
  if (ext_budget > 0 && ply < depth) {
    const bool recapture = std::abs(swing) <= 50 && ply > 1 && (path_move[ply - 1] & MOVE_CAPTURE) &&
                           (path_move[ply - 2] & MOVE_CAPTURE);
    const bool by_check = kChecksCounted ? checked && check_count != 0 : checked;
    if (by_check || (prev & MOVE_PAWN_SEVENTH) || recapture) {
      ++depth;
      --ext_budget;
    }
    if (kChecksCounted && checked && ++check_count == 4) {
      ++depth;
      --ext_budget;
    }
  } else if (kQuiescenceExtras && ext_budget > 0 && v >= bound && (checked || (prev & MOVE_PAWN_SEVENTH))) {
    ++depth;
    --ext_budget;
  }
  depth = std::min(depth, search_flags.max_ply + 1);
  const int entry_depth = depth;  // the stores use the depth of the node with its extension
  const int enemy = 1 - side;

  // Null move.
  if (null_move_allowed(side, ply, depth, v, bound, prev_entry)) {
    null_move_entry = MoveListEntry{0, 0};
    make_null_move(side, ply);
    const int r = older_search(enemy, ply + 1, older_null_child_depth(ply, depth), list + 1, &null_move_entry,
                               -bound, ext_budget, -swing, tie_side, check_count);
    if (search_flags.stop_flag) return 0;
    unmake_null_move(ply);
    const int n = -r;
    if (n > bound) {
      store(bound, ply, entry_depth, n, probed_move);
      return n;
    }
    if (n == bound && tie_side == side) {
      store(bound - 1, ply, entry_depth, n, probed_move);
      return n;
    }
    if constexpr (kNullFailRecomputesMaps) {
      compute_attack_maps(attack_maps[ply][WHITE], attack_maps[ply][BLACK]);
      attacks_valid[ply] = 1;
    }
    if (ext_budget > 0 && n < kMateThreatValue && has_mate_threat(ply, side)) {
      ++depth;
      --ext_budget;
    }
  }

  // Static cut-off: a won position, the deepest plies, or no room left for a list.
  if (v >= kWinningMate || ply >= kOlderStaticCutPly || !list_has_room(list)) {
    store(v, ply, entry_depth, v, 0);
    return v;
  }
  hash_move = probed_move;

  // Quiescence: captures, promotions and quiet checks against the static value.
  if (ply >= depth && !checked) {
    if (kQuiescenceExtras && ply >= depth + kQuiescencePlies) return v;
    const bool trapped =
        kQuiescenceExtras && ply < depth + kTrappedManPlies && v >= bound && has_trapped_man(side, ply);
    if (!trapped) {
      if (v > bound) {  // stand pat
        store(bound, ply, entry_depth, v, probed_move);
        return v;
      }
      const int count = gen_quiescence_moves(list, side, ply, ply - depth < 3);
      MoveListEntry* const end = list + count;
      int best = v;
      MoveCode best_move = 0;
      for (MoveListEntry* e = list; e < end; ++e) {
        pick_best_move(e, end);
        if (e->score + v < bound - kQuiescenceMargin) break;  // no later entry scores higher
        const int value =
            search_move(side, ply, depth, e, end, bound, ext_budget, swing, tie_side, check_count);
        if (search_flags.stop_flag) return 0;
        if (value <= best) continue;
        best = value;
        best_move = move_code(e->move);
        best_at_ply[ply] = best_move;
        pv_take(ply, best_move, true);
        if (cuts(value, bound, tie_side, side)) {
          if (value == bound) --bound;
          record_killer(ply, e->move, prev_entry);
          break;
        }
      }
      store_result(bound, ply, entry_depth, best, best_move, tie_side, side);
      return best;
    }
  }

  // Full width.
  const int count = generate_moves(list, side, ply);
  MoveListEntry* end = list + count;
  if (count == 1 && (list[0].move & kSingleReplyFlags) == 0 && ply <= depth) ++depth;

  int best = -kInfinity;
  Move best_move = 0;
  if (kHasTranspositionCutoff && ply < depth - 2) {
    prefetch_children(side, list, end);
    for (MoveListEntry* e = list; e < end;) {
      pick_best_move(e, end);
      make_move(side, ply, e);
      const int c = -probe_child_bound(enemy, ply + 1, depth, -bound);
      unmake_move(ply);
      if (cuts(c, bound, tie_side, side)) {
        const int cut_bound = c == bound ? bound - 1 : bound;
        record_killer(ply, e->move, prev_entry);
        store(cut_bound, ply, entry_depth, c, move_code(e->move));
        return c;
      }
      if (kCutoffPassDropsRefuted && c != -kInfinity && c < bound) {  // decided: never searched
        if (c > best) {
          best = c;
          best_move = e->move;
          pv_take(ply, move_code(e->move), false);
        }
        *e = *--end;
        continue;
      }
      ++e;
    }
  }

  MoveListEntry* cut = nullptr;
  bool reduced = false;
  int index = 0;
  for (MoveListEntry* e = list; e < end; ++e, ++index) {
    pick_best_move(e, end);
    if (kHasLateReduction && !reduced && index >= 1 && ply < depth - 2 && e->score < kLateScore) {
      --depth;
      reduced = true;
    }
    const int value = search_move(side, ply, depth, e, end, bound, ext_budget, swing, tie_side, check_count);
    if (search_flags.stop_flag) return 0;
    if (value <= best) continue;
    best = value;
    best_move = e->move;
    best_at_ply[ply] = move_code(e->move);
    pv_take(ply, move_code(e->move), true);
    if (cuts(value, bound, tie_side, side)) {
      if (value == bound) --bound;
      cut = e;
      break;
    }
  }
  if (cut) record_killer(ply, cut->move, prev_entry);
  if (best_move != 0) history_record_best(side, best_move, depth, ply);

  if (best == -kInfinity) {  // no legal move: mated or stalemate
    const int value = checked ? ply - kMateBase : draw_value_at(ply);
    store(bound, ply, entry_depth, value, 0);
    return value;
  }
  store_result(bound, ply, entry_depth, best, move_code(best_move), tie_side, side);
  return best;
}

}  // namespace kerbo

#endif  // KERBO_OLDER_SEARCH
