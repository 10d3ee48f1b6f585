#include "core/build_config.h"
#if !KERBO_OLDER_SEARCH

#include "core/search.h"

#include <algorithm>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/move_ordering.h"
#include "core/search_flags.h"
#include "core/search_node.h"
#include "core/search_tables.h"
#include "core/forms/older_ordering.h"

namespace kerbo {

namespace {

constexpr int32_t kQuietHistoryLimit = 0x1000000;
constexpr uint32_t kSingleReplyFlags = kQuietFlags | MOVE_CASTLE | MOVE_PAWN_SEVENTH;  // 0x197000
constexpr uint32_t kUnreducedFlags = kQuietFlags | MOVE_CHECK | MOVE_PAWN_SEVENTH;     // 0x137000
// Cutoff ratio (of 256) below which a quiet move is late.
constexpr uint32_t kLateRatio = build::from(575) ? 102 : 76;
// From 5.75 a reduced move that fails high is searched again at full depth; before, its
// reduced value stands.
constexpr bool kReducedMoveSearchedAgain = build::from(575);
// From 5.75 the null move needs two pieces (one when deep enough); before, a rook or a
// queen, or two knights and bishops together.
constexpr bool kNullMoveNeedsHeavyPiece = build::before(575);
// From 5.75 the ordering's history is the quiet history by mover and target, and only
// quiet moves become the ply's best move; before, the capped table by side, origin and
// target takes the best move of any kind, as does the ply's best move.
constexpr bool kKeepsQuietHistory = build::from(575);
constexpr int kNullVerifyReduction = 5;   // verification search and deep null-move gate
constexpr int kMateThreatValue = -10000;  // a failed null move this bad may hide a mate threat

inline PieceCode mover_code(Move move) {
  const BoardSquare& man = pos.board[move_from(move)];
  return piece_code(man.type, man.colour);
}

void add_quiet_history(Move move, int remaining) {
  int32_t& entry = quiet_history[mover_code(move)][move_to(move)];
  entry += remaining * remaining;
  if (entry <= kQuietHistoryLimit) return;
  for (auto& row : quiet_history)
    for (int32_t& h : row) h /= 2;
}

// The part both searches share: count, stop, poll, repetition, table, evaluation.
// Gives true with `result` set when the node is decided here.
struct NodeHead {
  int value;  // static value when not decided
  MoveCode probed_move;
  int status;
};

inline bool node_head(int side, int ply, int depth, MoveListEntry* prev_entry, int bound, NodeHead& head,
                      int& result) {
  ++search_flags.node_count;
  if (search_flags.stop_flag || poll_step()) {
    result = 0;
    return true;
  }
  if (is_repetition(ply)) {
    result = draw_value_at(ply);
    return true;
  }
  int32_t probed = -kInfinity;
  MoveCode probed_move = 0;
  if (search_table_probe(key_lo(), key_hi(), bound, ply, depth, &probed, &probed_move)) {
    result = probed;
    return true;
  }
  head.probed_move = probed_move;
  attacks_valid[ply] = 0;
  head.status = 0;
  head.value = evaluate(side, bound, depth, ply, *prev_entry, head.status);
  if (head.status == 3) {  // the move that led here left its own king attacked
    result = kInfinity;
    return true;
  }
  if (head.status != 0) {
    const int v = head.value;
    const bool lasting = head.status == 1 && v > -kWinningMate && v < kWinningMate;
    store(v, ply, lasting ? depth + 64 : depth, v, 0);
    result = v;
    return true;
  }
  return false;
}

// Static cut-off: a won position, the deepest plies, or no room left for a list.
inline bool static_cut(int ply, const MoveListEntry* list, int value) {
  return value >= kWinningMate || ply >= kStaticCutPly || !list_has_room(list);
}

inline bool null_move_material(int side, int ply, int depth) {
  if constexpr (kNullMoveNeedsHeavyPiece) {
    (void)ply;
    (void)depth;
    return null_move_material_ok_566(pos.lists.piece_count, side) != 0;
  } else {
    return null_move_material_ok(pos.lists.piece_count, side, ply + 1 < depth - kNullVerifyReduction) != 0;
  }
}

}  // namespace

Score quiesce(int side, int ply, int depth, MoveListEntry* list, MoveListEntry* prev_entry, int bound,
              int tie_side) {
  NodeHead head;
  int result;
  if (node_head(side, ply, depth, prev_entry, bound, head, result)) return result;
  const int v = head.value;
  if (static_cut(ply, list, v)) {
    store(v, ply, depth, v, 0);
    return v;
  }
  hash_move = head.probed_move;
  if (v > bound) {  // stand pat
    store(bound, ply, depth, v, head.probed_move);
    return v;
  }
  const int enemy = 1 - side;
  const int count = gen_quiescence_moves(list, side, ply, ply - depth < 3);
  MoveListEntry* const end = list + count;
  int best = v;
  MoveCode best_move = 0;
  for (MoveListEntry* e = list; e < end; ++e) {
    pick_best_move(e, end);
    if (e->score + v < bound - 50) break;  // no later entry scores higher
    make_move(side, ply, e);
    int r;
    if (e->move & MOVE_CHECK)  // a check is answered over all legal replies, without stand pat
      r = search(enemy, ply + 1, depth, end, e, -bound, 0, 0, tie_side, 0, 1);
    else
      r = quiesce(enemy, ply + 1, depth, end, e, -bound, tie_side);
    if (search_flags.stop_flag) return 0;
    unmake_move(ply);
    const int value = -r;
    if (value <= best) continue;
    best = value;
    best_move = move_code(e->move);
    best_at_ply[ply] = best_move;
    if (cuts(value, bound, tie_side, side)) {
      if (value == bound) --bound;
      record_killer(ply, e->move, prev_entry);
      break;
    }
  }
  store_result(bound, ply, depth, best, best_move, tie_side, side);
  return best;
}

Score search(int side, int ply, int depth, MoveListEntry* list, MoveListEntry* prev_entry, int bound,
             int ext_budget, int swing, int tie_side, int check_count, uint8_t null_ok) {
  NodeHead head;
  int result;
  if (node_head(side, ply, depth, prev_entry, bound, head, result)) return result;
  const int entry_depth = depth;  // every store uses the depth the node was entered with
  const int v = head.value;
  const int enemy = 1 - side;
  const int reduction = null_move_reduction();

  // 1. Null move.
  // (Never at the plies that end with the static value: its search would reach past the
  // per-ply tables.)
  if (null_ok && ply < depth && ply < kStaticCutPly && v > bound && search_flags.max_ply == kNormalMaxPly &&
      !in_check(prev_entry) && reduction != 0 && null_move_material(side, ply, depth)) {
    int child_depth = depth - reduction;
    if (child_depth <= ply + 1) ++child_depth;
    null_move_entry = MoveListEntry{0, 0};
    MoveListEntry* null_prev = &null_move_entry;
    make_null_move(side, ply);
    const int r = ply + 1 >= child_depth
                      ? quiesce(enemy, ply + 1, child_depth, list + 1, null_prev, -bound, tie_side)
                      : search(enemy, ply + 1, child_depth, list + 1, null_prev, -bound, ext_budget, -swing,
                               tie_side, check_count, 0);
    if (search_flags.stop_flag) return 0;
    unmake_null_move(ply);
    int n = -r;
    if (build::kHasNullVerification && cuts(n, bound, tie_side, side) &&
        ply + 1 < depth - kNullVerifyReduction) {
      n = search(side, ply, depth - kNullVerifyReduction, list + 1, prev_entry, bound, ext_budget, swing,
                 tie_side, check_count, 0);
      if (search_flags.stop_flag) return 0;
    }
    if (n > bound) {
      store(bound, ply, entry_depth, n, head.probed_move);
      return n;
    }
    if (n == bound && tie_side == side) {
      store(bound - 1, ply, entry_depth, n, head.probed_move);
      return n;
    }
    if (ext_budget > 0 && n < kMateThreatValue && has_mate_threat(ply, side)) {
      ++depth;
      --ext_budget;
    }
  }

  // 2. Static cut-off, then the move list.
  if (static_cut(ply, list, v)) {
    store(v, ply, entry_depth, v, 0);
    return v;
  }
  hash_move = head.probed_move;
  const int count = generate_moves(list, side, ply);
  MoveListEntry* const end = list + count;

  // 3. A single reply is searched one ply deeper, free of budget.
  if (count == 1 && (list[0].move & kSingleReplyFlags) == 0 && ply <= depth) ++depth;

  // 4. Enhanced transposition cutoff: a child the table already refutes.
  if (ply < depth - 2) {
    prefetch_children(side, list, end);
    for (MoveListEntry* e = list; e < end; ++e) {
      pick_best_move(e, end);
      make_move(side, ply, e);
      const int c = -probe_child_bound(enemy, ply + 1, depth, -bound);
      unmake_move(ply);
      if (!cuts(c, bound, tie_side, side)) continue;
      const int cut_bound = c == bound ? bound - 1 : bound;
      record_killer(ply, e->move, prev_entry);
      store(cut_bound, ply, entry_depth, c, move_code(e->move));
      return c;
    }
  }

  // 5. Move loop.
  int best = -kInfinity;
  Move best_move = 0;
  MoveListEntry* cut = nullptr;
  int index = 0;
  for (MoveListEntry* e = list; e < end; ++e, ++index) {
    pick_best_move(e, end);
    const bool late = history_cutoff_ratio(e->move) < kLateRatio;
    if (e->move & MOVE_CAPTURE) swing += piece_value[pos.board[move_to(e->move)].type];
    make_move(side, ply, e);
    const Move move = e->move;  // now carries the check flag
    const bool gives_check = (move & MOVE_CHECK) != 0;
    int nd = depth;
    int nb = ext_budget;
    int nc = check_count;
    if (ext_budget > 0 && ply < depth) {
      const bool recapture = std::abs(swing) <= 50 && (path_move[ply] & MOVE_CAPTURE) && ply >= 1 &&
                             (path_move[ply - 1] & MOVE_CAPTURE);
      if ((gives_check && check_count != 0) || (move & MOVE_PAWN_SEVENTH) || recapture) {
        nd = depth + 1;
        nb = ext_budget - 1;
      }
      if (gives_check) {
        nc = check_count + 1;
        if (nc == 4) {
          ++nd;
          --nb;
        }
      }
    }
    if (nd == depth && late && ply < depth - 2 && index >= 4 && (move & kUnreducedFlags) == 0 &&
        !in_check(prev_entry))
      nd = depth - 1;
    nd = std::min(nd, search_flags.max_ply + 1);

    int r;
    if (ply + 1 >= nd && !gives_check)
      r = quiesce(enemy, ply + 1, nd, end, e, -bound, tie_side);
    else
      r = search(enemy, ply + 1, nd, end, e, -bound, nb, -swing, tie_side, nc, 1);
    if (search_flags.stop_flag) return 0;
    unmake_move(ply);
    int value = -r;
    if (value <= best) continue;
    if (kReducedMoveSearchedAgain && nd < depth &&
        cuts(value, bound, tie_side, side)) {  // a reduced move that fails high counts at full depth
      make_move(side, ply, e);
      value = -search(enemy, ply + 1, depth, end, e, -bound, nb, -swing, tie_side, nc, 1);
      if (search_flags.stop_flag) return 0;
      unmake_move(ply);
      if (value <= best) continue;
    }
    best = value;
    best_move = e->move;
    if (!kKeepsQuietHistory || is_quiet(move)) best_at_ply[ply] = move_code(move);
    if (cuts(value, bound, tie_side, side)) {
      if (value == bound) --bound;
      cut = e;
      break;
    }
  }

  // 6. Killers after a cutoff, move history after a quiet one.
  if (cut) record_killer(ply, cut->move, prev_entry);
  if (cut && is_quiet(cut->move)) {
    if (ply < depth) {
      for (MoveListEntry* e = list; e < cut; ++e) history_record_try(e->move);
      history_record_cutoff(cut->move);
    }
  }
  // 7. History of the best move.
  if constexpr (kKeepsQuietHistory) {
    if (best_move != 0 && ply < depth && is_quiet(best_move)) add_quiet_history(best_move, depth - ply);
  } else {
    if (best_move != 0) history_record_best(side, best_move, depth, ply);
  }

  // 8. No legal move: mated or stalemate.
  if (best == -kInfinity) {
    const int value = in_check(prev_entry) ? ply - kMateBase : draw_value_at(ply);
    store(bound, ply, entry_depth, value, 0);
    return value;
  }
  store_result(bound, ply, entry_depth, best, move_code(best_move), tie_side, side);
  return best;
}

}  // namespace kerbo

#endif  // !KERBO_OLDER_SEARCH
