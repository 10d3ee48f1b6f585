/*
 * One pass over the board rebuilds the incrementally kept data, and each result is then compared
 * with the stored copy in pos or pawn_eval. The first mismatch prints its name to stderr and
 * aborts, so the order of the tests decides which part is blamed. pst must still be the table that
 * pst_sum was built from: refilling it without rebuilding the sums trips the pst_sum test.
 */
#include "core/position_invariants.h"

#include <cstdio>
#include <cstdlib>

#include "core/board.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"
#include "core/position_check.h"
#include "core/zobrist.h"

namespace kerbo {

namespace {

[[noreturn]] void invariant_failed(const char* what) {
  std::fprintf(stderr, "position invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

void check_position_invariants(int side_to_move) {
  const PieceLists& lists = pos.lists;
  const BoardSquare* b = pos.board;

  uint32_t count[16] = {};
  int men[2] = {0, 0};
  int32_t material = 0;
  int32_t pst_sum[2] = {0, 0};
  uint64_t pawns[2] = {0, 0};
  uint32_t pawn_key = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& q = b[s];
    if (q.type == EMPTY) {
      if (q.colour != NO_COLOUR) invariant_failed("empty square with a colour");
      continue;
    }
    // Tested before type and colour serve as indexes into men, piece_value, pst and the pawn sets.
    if (q.type < PAWN || q.type > KING || (q.colour != WHITE && q.colour != BLACK))
      invariant_failed("square holds no valid man");
    const PieceCode code = piece_code(q.type, q.colour);
    ++count[code];
    ++men[q.colour];
    if (q.type != PAWN && q.type != KING) material += piece_value[q.type];
    pst_sum[q.colour] += pst[code][s];
    if (q.type == PAWN) {
      pawns[q.colour] |= uint64_t{1} << s;
      pawn_key ^= zobrist.pawn_keys[q.colour][s];
    }
  }

  // A loaded position without exactly one king per side, or with more men than the lists
  // hold, is played on as it is; only its lists cannot match the board.
  const bool representable = piece_list_fault(pos.board) == nullptr;
  for (int c = 0; c < 2 && representable; ++c) {
    const int last = lists.piece_last[c];
    // piece_last is an index, not a count: 15 for a side with 16 men, 0 for a bare king.
    if (last < 0 || last > 15 || last + 1 != men[c])
      invariant_failed("piece_last differs from the men on the board");
    // The mask keeps the board read in range; the raw slot is tested next, so 64 cannot pass as
    // square 0.
    const BoardSquare& king = b[lists.piece_list[c][0] & 63];
    if (lists.piece_list[c][0] > 63 || king.type != KING || king.colour != c)
      invariant_failed("slot 0 is not the king");
    uint64_t seen = 0;
    for (int i = 0; i <= last; ++i) {
      const uint32_t s = lists.piece_list[c][i];
      if (s > 63 || b[s].colour != c) invariant_failed("slot square does not hold a man of its colour");
      // As many slots as men, each on a man of this colour and none repeated: together this proves
      // that the list names every man exactly once.
      if (seen & (uint64_t{1} << s)) invariant_failed("square listed twice");
      seen |= uint64_t{1} << s;
    }
  }
  // Runs for unrepresentable positions too; codes that belong to no man must count zero.
  for (int code = 0; code < 16; ++code)
    if (lists.piece_count[code] != count[code]) invariant_failed("piece_count");
  if (lists.piece_material != material) invariant_failed("piece_material");
  if (lists.pst_sum[0] != pst_sum[0] || lists.pst_sum[1] != pst_sum[1]) invariant_failed("pst_sum");
  if (pos.hash_key != compute_key(side_to_move)) invariant_failed("hash_key differs from compute_key");
  if (pawn_eval.white_pawns != pawns[0] || pawn_eval.black_pawns != pawns[1]) invariant_failed("pawn sets");
  if (pawn_eval.pawn_key != pawn_key) invariant_failed("pawn_key");
  uint64_t squares_of[2];
  men_on_board(squares_of);
  if (pos.men[WHITE] != squares_of[WHITE] || pos.men[BLACK] != squares_of[BLACK])
    invariant_failed("men's squares");
}

}  // namespace kerbo
