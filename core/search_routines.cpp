// The routines every form of the node search shares: the move history, the selection
// step, the repetition test, the null-move gates, the mate-threat test, the child probe,
// the principal variation read from the table, and the poll.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__AVX512F__)
#include <immintrin.h>
#endif

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/build_config.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/move_ordering.h"
#include "core/move_tables.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "core/search_node.h"
#include "core/search_table.h"
#include "core/search_tables.h"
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

// Checking moves of one side in one position; the mate-threat test never
// recurses, so one list serves every ply.
MoveListEntry mate_threat_list[kMaxMovesPerPosition];
AttackMap mate_threat_map;

inline PieceCode mover_code(Move move) {
  const BoardSquare& man = pos.board[move_from(move)];
  return piece_code(man.type, man.colour);
}

void halve_if_full(HistoryPair& pair) {
  if (pair.tries <= kHistoryHalvingTries) return;
  pair.tries >>= 1;
  pair.cutoffs >>= 1;
}

int poll_front_end() {
  if (!search_poll(search_flags.node_count)) return 0;
  search_flags.stop_flag = 1;
  return 1;
}

}  // namespace

int poll_step() {
  if constexpr (build::kHasTicker) {
    // The 10 ms tick: poll the front end, then hold back while over the CPU limit.
    if (!search_flags.poll_flag.load(std::memory_order_relaxed)) return 0;
    search_flags.poll_flag = 0;
    if (poll_front_end()) return 1;
    while (!cpu_within_limit()) {
      platform::sleep_ms(1);
      if (poll_front_end()) return 1;
    }
    ticker_restart();
    return 0;
  } else {
    if (search_flags.poll_count <= kPollCountLimit) {
      ++search_flags.poll_count;
      return 0;
    }
    search_flags.poll_count = 0;
    return poll_front_end();
  }
}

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

#if defined(__AVX512F__) && defined(__GNUC__) && !defined(__clang__)
// gcc 12 takes the unset pass-through operand inside its own AVX-512 intrinsics for a
// use of an uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The first entry of the highest score comes to the front. With AVX-512 the list is read
// eight entries at a time: the highest score first, then the first entry that holds it.
void pick_best_move(MoveListEntry* first, MoveListEntry* end) {
#if defined(__AVX512F__)
  const auto n = static_cast<uint32_t>(end - first);
  if (n <= 1) return;
  const auto* words = reinterpret_cast<const int32_t*>(first);
  constexpr __mmask16 kScoreLanes = 0x5555;
  const auto lanes_of = [n](uint32_t i) {
    const uint32_t left = n - i;
    return left >= 8 ? kScoreLanes : static_cast<__mmask16>(kScoreLanes & ((1u << (2 * left)) - 1));
  };
  __m512i top = _mm512_set1_epi32(INT32_MIN);
  for (uint32_t i = 0; i < n; i += 8)
    top = _mm512_mask_max_epi32(top, lanes_of(i), top, _mm512_maskz_loadu_epi32(lanes_of(i), words + 2 * i));
  // Every lane gets the highest score: halves, quarters, pairs of lanes, lanes swapped.
  top = _mm512_max_epi32(top, _mm512_shuffle_i32x4(top, top, 0x4E));
  top = _mm512_max_epi32(top, _mm512_shuffle_i32x4(top, top, 0xB1));
  top = _mm512_max_epi32(top, _mm512_shuffle_epi32(top, static_cast<_MM_PERM_ENUM>(0x4E)));
  const __m512i best = _mm512_max_epi32(top, _mm512_shuffle_epi32(top, static_cast<_MM_PERM_ENUM>(0xB1)));
  for (uint32_t i = 0; i < n; i += 8) {
    const __mmask16 hit =
        _mm512_mask_cmpeq_epi32_mask(lanes_of(i), _mm512_maskz_loadu_epi32(lanes_of(i), words + 2 * i), best);
    if (hit != 0) {
      MoveListEntry* e = first + i + std::countr_zero(static_cast<uint32_t>(hit)) / 2;
      if (e != first) std::swap(*e, *first);
      return;
    }
  }
#else
  MoveListEntry* best = first;
  for (MoveListEntry* e = first + 1; e < end; ++e)
    if (e->score > best->score) best = e;
  if (best != first) std::swap(*best, *first);
#endif
}
#if defined(__AVX512F__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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

int null_move_material_ok_566(const uint32_t* counts, int side) {
  if (counts[piece_code(ROOK, side)] + counts[piece_code(QUEEN, side)] != 0) return 1;
  return counts[piece_code(KNIGHT, side)] + counts[piece_code(BISHOP, side)] > 1 ? 1 : 0;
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
    for (Square s = next_square[KIND_KING][king][king]; s != king && !flight;
         s = next_direction[KIND_KING][king][s])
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

}  // namespace kerbo
