#include "core/board.h"

#include "core/attack_maps.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"
#include "core/pre_evaluation.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "core/zobrist.h"

namespace kerbo {

PositionState pos;

HashKey compute_key(int side) {
  HashKey key = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = pos.board[s];
    if (sq.type != EMPTY) key ^= zobrist.piece_keys[piece_code(sq.type, sq.colour)][s];
  }
  key ^= zobrist.castle_keys[pos.castle_rights & 15];
  if (pos.ep_square > 0 && pos.ep_square < 64) key ^= zobrist.ep_keys[pos.ep_square];
  return (key & ~HashKey{1}) | static_cast<HashKey>(side & 1);
}

void men_on_board(uint64_t men[2]) {
  men[WHITE] = men[BLACK] = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& q = pos.board[s];
    if (q.type != EMPTY && (q.colour == WHITE || q.colour == BLACK)) men[q.colour] |= uint64_t{1} << s;
  }
}

void set_men_from_board() { men_on_board(pos.men); }

void setup_piece_lists() {
  PieceLists& lists = pos.lists;
  lists.piece_last[WHITE] = lists.piece_last[BLACK] = 0;
  lists.pst_sum[WHITE] = lists.pst_sum[BLACK] = 0;
  lists.piece_material = 0;
  for (auto& count : lists.piece_count) count = 0;
  set_men_from_board();

  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = pos.board[s];
    if (sq.type == EMPTY) continue;
    const Colour c = sq.colour;
    ++lists.piece_count[piece_code(sq.type, c)];
    if (sq.type == KING) {
      lists.piece_list[c][0] = static_cast<uint32_t>(s);
    } else if (lists.piece_last[c] < 15) {  // a loaded position never holds more men
      lists.piece_list[c][++lists.piece_last[c]] = static_cast<uint32_t>(s);
    }
    if (sq.type != PAWN && sq.type != KING) lists.piece_material += piece_value[sq.type];
  }

  pawn_eval.pawn_eval_reset();
  for (Square s = 0; s < 64; ++s)
    if (pos.board[s].type == PAWN) pawn_eval.pawn_bits_add(s, pos.board[s].colour);
}

void compute_pst_sums() {
  pos.lists.pst_sum[WHITE] = pos.lists.pst_sum[BLACK] = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = pos.board[s];
    if (sq.type != EMPTY) pos.lists.pst_sum[sq.colour] += pst[piece_code(sq.type, sq.colour)][s];
  }
}

namespace {

// Everything derived from the board: lists and pawn sets, the attack maps of ply 0, the
// piece-square tables (only when asked: the older builds' recompute keeps those in force),
// their sums, the key and the cleared search tables (all of them for a search start, the
// history and per-ply tables only for the older builds' recompute).
void rebuild_derived_state(int side, bool pre_evaluate) {
  setup_piece_lists();
  compute_attack_maps(attack_maps[0][WHITE], attack_maps[0][BLACK]);
  if (pre_evaluate) preevaluate();
  compute_pst_sums();
  pos.hash_key = compute_key(side);
  if (pre_evaluate)
    clear_search_tables();
  else
    clear_history_and_ply_tables();
}

}  // namespace

void prepare_search(int side) {
  rebuild_derived_state(side, true);
  search_flags.node_count = 0;
}

void xb_recompute_state(int side) { rebuild_derived_state(side, false); }

int game_stage() {
  const int32_t m = pos.lists.piece_material;
  if (m >= 6200) return 0;
  if (m < 1360) return 10;
  return (6200 - m) / 484;
}

int endgame_stage() {
  const int32_t m = pos.lists.piece_material;
  if (m > 3440) return 0;
  if (m < 1360) return 10;
  return (3440 - m) / 208;
}

}  // namespace kerbo
