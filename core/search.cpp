#include "core/search.h"

#include <algorithm>
#include <cstring>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/build_config.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/move_ordering.h"
#include "core/move_tables.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "core/search_table.h"
#include "platform/clock.h"

namespace kerbo {

HistoryPair move_history[16][64];
MoveListEntry null_move_entry = {0, 0};
MoveCode last_pv_move = 0;
MoveCode last_ponder_move = 0;
const HashKey* game_keys_begin = nullptr;
const HashKey* game_keys_end = nullptr;

namespace {

constexpr uint32_t kHistoryHalvingTries = 32768;
constexpr int32_t kQuietHistoryLimit = 0x1000000;
constexpr uint32_t kQuietFlags = MOVE_CAPTURE | 0x7000;                               // capture, promotion
constexpr uint32_t kSingleReplyFlags = kQuietFlags | MOVE_CASTLE | MOVE_PAWN_SEVENTH;  // 0x197000
constexpr uint32_t kUnreducedFlags = kQuietFlags | MOVE_CHECK | MOVE_PAWN_SEVENTH;     // 0x137000
constexpr uint32_t kLateRatio = 102;      // cutoff ratio (of 256) below which a quiet move is late
constexpr int kNullVerifyReduction = 5;   // verification search and deep null-move gate
constexpr int kMateThreatValue = -10000;  // a failed null move this bad may hide a mate threat

// Checking moves of one side in one position; the mate-threat test never
// recurses, so one list serves every ply.
MoveListEntry mate_threat_list[kMaxMovesPerPosition];
AttackMap mate_threat_map;

inline uint32_t key_lo() { return static_cast<uint32_t>(pos.hash_key); }
inline uint32_t key_hi() { return static_cast<uint32_t>(pos.hash_key >> 32); }

inline void store(int bound, int ply, int depth, int value, MoveCode move) {
  search_table_store(key_lo(), key_hi(), bound, ply, depth, value, move);
}

inline bool is_quiet(Move move) { return (move & kQuietFlags) == 0; }
inline bool in_check(const MoveListEntry* prev_entry) { return (prev_entry->move & MOVE_CHECK) != 0; }
inline PieceCode mover_code(Move move) {
  const BoardSquare& man = pos.board[move_from(move)];
  return piece_code(man.type, man.colour);
}

// Whether a value found against `bound` cuts: above it, or equal to it where
// the side to move is the tie colour.
inline bool cuts(int value, int bound, int tie_side, int side) {
  return value > bound || (value == bound && tie_side == side);
}

void update_killers(int ply, MoveCode code) {
  if (killer1[ply] == code) return;
  killer2[ply] = killer1[ply];
  killer1[ply] = code;
}

void add_quiet_history(Move move, int remaining) {
  int32_t& entry = quiet_history[mover_code(move)][move_to(move)];
  entry += remaining * remaining;
  if (entry <= kQuietHistoryLimit) return;
  for (auto& row : quiet_history)
    for (int32_t& h : row) h /= 2;
}

void halve_if_full(HistoryPair& pair) {
  if (pair.tries <= kHistoryHalvingTries) return;
  pair.tries >>= 1;
  pair.cutoffs >>= 1;
}

// The 10 ms tick: poll the front end, then hold back while over the CPU limit.
// Gives 1 when the search must stop.
int handle_poll_tick() {
  search_flags.poll_flag = 0;
  if (search_poll(search_flags.node_count)) {
    search_flags.stop_flag = 1;
    return 1;
  }
  while (!cpu_within_limit()) {
    platform::sleep_ms(1);
    if (search_poll(search_flags.node_count)) {
      search_flags.stop_flag = 1;
      return 1;
    }
  }
  ticker_restart();
  return 0;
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
  if (search_flags.stop_flag) {
    result = 0;
    return true;
  }
  if (search_flags.poll_flag.load(std::memory_order_relaxed) && handle_poll_tick()) {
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

}  // namespace

bool list_has_room(const MoveListEntry* list) {
  return list + kMaxMovesPerPosition <= root_moves + kRootMovesSize;
}

void history_reset() {
  for (auto& row : move_history)
    for (HistoryPair& pair : row) pair = {1, 1};
}

void history_record_try(Move move) {
  HistoryPair& pair = move_history[mover_code(move)][move_to(move)];
  ++pair.tries;
  halve_if_full(pair);
}

void history_record_cutoff(Move move) {
  HistoryPair& pair = move_history[mover_code(move)][move_to(move)];
  ++pair.tries;
  ++pair.cutoffs;
  halve_if_full(pair);
}

uint32_t history_cutoff_ratio(Move move) {
  const HistoryPair& pair = move_history[mover_code(move)][move_to(move)];
  return pair.tries == 0 ? 128 : pair.cutoffs * 256 / pair.tries;
}

void pick_best_move(MoveListEntry* first, MoveListEntry* end) {
  MoveListEntry* best = first;
  for (MoveListEntry* e = first + 1; e < end; ++e)
    if (e->score > best->score) best = e;
  if (best != first) std::swap(*best, *first);
}

int is_repetition(int ply) {
  const HashKey key = pos.hash_key;
  const int fifty = pos.fifty;
  for (int i = ply - 2; i >= 0 && i >= ply - fifty; i -= 2)
    if (path_key[i] == key) return 1;
  if (ply > fifty) return 0;  // an irreversible move was made inside the tree
  for (const HashKey* k = game_keys_begin; k < game_keys_end; ++k)
    if (*k == key) return 1;
  return 0;
}

int null_move_material_ok(const uint32_t* counts, int side, int deep) {
  const uint32_t pieces = counts[piece_code(KNIGHT, side)] + counts[piece_code(BISHOP, side)] +
                          counts[piece_code(ROOK, side)] + counts[piece_code(QUEEN, side)];
  return pieces > 1 || (pieces == 1 && deep) ? 1 : 0;
}

int has_mate_threat(int ply, int side) {
  const int enemy = 1 - side;
  make_null_move(side, ply);
  // The board is the node's own, so its maps stand; the flight test below
  // works on a map of its own and leaves the node's maps untouched.
  const int count = gen_checks(mate_threat_list, enemy, ply, mate_threat_list + kMaxMovesPerPosition);
  const Square king = static_cast<Square>(pos.lists.piece_list[side][0]);
  int threat = 0;
  for (int i = 0; i < count && !threat; ++i) {
    make_move(enemy, ply + 1, &mate_threat_list[i]);
    compute_attacks(enemy, mate_threat_map);
    bool flight = false;
    for (Square s = next_square[KIND_KING][king][king]; s != king && !flight; s = next_direction[KIND_KING][king][s])
      flight = mate_threat_map[s] == 0 && pos.board[s].colour != side;
    unmake_move(ply + 1);
    threat = flight ? 0 : 1;
  }
  unmake_null_move(ply);
  return threat;
}

int probe_child_bound(int side, int ply, int depth, int bound) {
  (void)side;
  if (is_repetition(ply)) return 0;
  int32_t value = -kInfinity;
  MoveCode move = 0;
  if (search_table_probe(key_lo(), key_hi(), bound, ply, depth, &value, &move)) return value;
  return kInfinity;
}

void extract_pv_from_hash(PvLine& pv, MoveListEntry* list, int ply, int side, Move move) {
  (void)ply;
  std::memset(pv.moves, 0, sizeof pv.moves);
  pv.moves[0] = move_code(move);
  int p = 1;
  for (; p < 32; ++p) {
    const MoveCode m = search_table_best_move(key_lo(), key_hi());
    if (m == 0 || !list_has_room(list)) break;
    attacks_valid[0] = 0;
    const int count = generate_moves(list, side, 0);
    MoveListEntry* found = nullptr;
    for (int i = 0; i < count && !found; ++i)
      if (move_code(list[i].move) == m) found = &list[i];
    if (!found) break;
    make_move(side, p, found);
    pv.moves[p] = m;
    side = 1 - side;
    list += count;
  }
  while (--p >= 1) unmake_move(p);

  // Ponder memory: a line that ends at its root move keeps the reply last seen behind that
  // move, whatever position it came from; the front end offers it only when it is legal.
  if (pv.moves[0] == last_pv_move && pv.moves[1] == 0) pv.moves[1] = last_ponder_move;
  last_pv_move = pv.moves[0];
  last_ponder_move = pv.moves[1];
}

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
      if (is_quiet(e->move)) update_killers(ply, best_move);
      break;
    }
  }
  if (best == bound && tie_side != 2 && tie_side != side) ++bound;
  store(bound, ply, depth, best, best_move);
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
  if (null_ok && ply < depth && v > bound && search_flags.max_ply == kMaxPly && !in_check(prev_entry) &&
      reduction != 0 &&
      null_move_material_ok(pos.lists.piece_count, side, ply + 1 < depth - kNullVerifyReduction)) {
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
    if (build::kHasNullVerification && cuts(n, bound, tie_side, side) && ply + 1 < depth - kNullVerifyReduction) {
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
    for (MoveListEntry* e = list; e < end; ++e) {
      pick_best_move(e, end);
      make_move(side, ply, e);
      const int c = -probe_child_bound(enemy, ply + 1, depth, -bound);
      unmake_move(ply);
      if (!cuts(c, bound, tie_side, side)) continue;
      const int cut_bound = c == bound ? bound - 1 : bound;
      if (is_quiet(e->move)) update_killers(ply, move_code(e->move));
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
    if (nd < depth && cuts(value, bound, tie_side, side)) {  // a reduced move that fails high counts at full depth
      make_move(side, ply, e);
      value = -search(enemy, ply + 1, depth, end, e, -bound, nb, -swing, tie_side, nc, 1);
      if (search_flags.stop_flag) return 0;
      unmake_move(ply);
      if (value <= best) continue;
    }
    best = value;
    best_move = e->move;
    if (is_quiet(move)) best_at_ply[ply] = move_code(move);
    if (cuts(value, bound, tie_side, side)) {
      if (value == bound) --bound;
      cut = e;
      break;
    }
  }

  // 6. Killers and move history after a quiet cutoff.
  if (cut && is_quiet(cut->move)) {
    update_killers(ply, move_code(cut->move));
    if (ply < depth) {
      for (MoveListEntry* e = list; e < cut; ++e) history_record_try(e->move);
      history_record_cutoff(cut->move);
    }
  }
  // 7. Quiet history of the best move.
  if (best_move != 0 && ply < depth && is_quiet(best_move)) add_quiet_history(best_move, depth - ply);

  // 8. No legal move: mated or stalemate.
  if (best == -kInfinity) {
    const int value = in_check(prev_entry) ? ply - kMateBase : draw_value_at(ply);
    store(bound, ply, entry_depth, value, 0);
    return value;
  }
  if (best == bound && tie_side != 2 && tie_side != side) ++bound;
  store(bound, ply, entry_depth, best, move_code(best_move));
  return best;
}

}  // namespace kerbo
