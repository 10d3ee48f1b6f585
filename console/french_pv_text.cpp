#include "console/french_pv_text.h"

#include <cstring>

#include "core/attack_maps.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "console/french_notation.h"

namespace kerbo {

namespace {

// A text stops past kWbPvTextLimit, one move of at most eight characters and a blank later.
constexpr int kPvTextSize = 256;
constexpr int kPvMoves = 32;

char pv_text[kPvTextSize];

// Number of men of side giving check to the other king: the attacker counts by kind,
// which leave out the x-rays that the total counts.
int32_t checkers_of(int side) {
  AttackMap map;
  compute_attacks(side, map);
  int32_t n = 0;
  for (AttackWord w = map[pos.lists.piece_list[1 - side][0] & 63] >> 8; w != 0; w >>= 4) n += w & 15;
  return n;
}

WbMoveDescription describe(Move move) {
  return WbMoveDescription{move_from(move),           move_to(move),
                           move_promotion(move),      (move & MOVE_CAPTURE) != 0,
                           (move & MOVE_CASTLE) != 0, 0};
}

void append(size_t& length, const char* move_text) {
  if (length > 0) pv_text[length++] = ' ';
  std::strcpy(pv_text + length, move_text);
  length += std::strlen(move_text);
}

// Plays pv[first] on from ply `first`, appending each move; takes them back afterwards.
void append_played_moves(const MoveCode* pv, int side, int first, size_t& length) {
  uint32_t saved_lists[2][16];
  std::memcpy(saved_lists, pos.lists.piece_list, sizeof saved_lists);

  MoveListEntry list[kMaxGeneratedMoves];
  WbMoveDescription described[kMaxGeneratedMoves];
  int ply = first;
  for (; ply < kPvMoves && length < static_cast<size_t>(kWbPvTextLimit); ++ply) {
    const int count = generate_legal_moves(list, side, ply, list + kMaxGeneratedMoves);
    if (count == 0 || pv[ply] == 0) break;
    int found = -1;
    for (int i = 0; i < count; ++i) {
      described[i] = describe(list[i].move);
      if (found < 0 && move_code(list[i].move) == pv[ply]) found = i;
    }
    if (found < 0) break;

    Board before;
    std::memcpy(before, pos.board, sizeof before);
    make_move(side, ply, &list[found]);
    described[found].checks = checkers_of(side);
    append(length, wb_format_move_french(before, described, count, described[found]));
    side = 1 - side;
  }
  while (ply > first) unmake_move(--ply);
  std::memcpy(pos.lists.piece_list, saved_lists, sizeof saved_lists);
}

// The root list described for the notation; the index of `code` in it, or -1.
int describe_root_list(const MoveListEntry* root_list, int& count, MoveCode code,
                       WbMoveDescription (&described)[kMaxGeneratedMoves]) {
  int found = -1;
  if (count > kMaxGeneratedMoves) count = kMaxGeneratedMoves;
  for (int i = 0; i < count; ++i) {
    described[i] = describe(root_list[i].move);
    described[i].checks = (root_list[i].move & MOVE_CHECK) != 0 ? 1 : 0;
    if (found < 0 && move_code(root_list[i].move) == code) found = i;
  }
  return found;
}

}  // namespace

const char* wb_build_pv_text(const MoveCode* pv, int side) {
  size_t length = 0;
  pv_text[0] = '\0';
  append_played_moves(pv, side, 0, length);
  return pv_text;
}

const char* wb_build_pv_text_after_root_move(const Board& root_board, const MoveListEntry* root_list,
                                             int root_count, const MoveCode* pv, int side) {
  size_t length = 0;
  pv_text[0] = '\0';
  if (pv[0] == 0) return pv_text;
  WbMoveDescription described[kMaxGeneratedMoves];
  const int found = describe_root_list(root_list, root_count, pv[0], described);
  if (found < 0) return pv_text;
  described[found].checks = checkers_of(side);  // the move stands made on the board
  append(length, wb_format_move_french(root_board, described, root_count, described[found]));
  append_played_moves(pv, 1 - side, 1, length);
  return pv_text;
}

const char* wb_root_move_text(const MoveListEntry* root_list, int root_count, Move move) {
  WbMoveDescription described[kMaxGeneratedMoves];
  const int found = describe_root_list(root_list, root_count, move_code(move), described);
  if (found < 0) return "";
  return wb_format_move_french(pos.board, described, root_count, described[found]);
}

}  // namespace kerbo
