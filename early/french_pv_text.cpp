#include "early/french_pv_text.h"

#include <cstring>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "early/french_notation.h"

namespace kerbo {

namespace {

// A text stops past kWbPvTextLimit, one move of at most eight characters and a blank later.
constexpr int kPvTextSize = 256;
constexpr int kPvMoves = 32;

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
  return WbMoveDescription{move_from(move), move_to(move), move_promotion(move), (move & MOVE_CAPTURE) != 0,
                           (move & MOVE_CASTLE) != 0, 0};
}

}  // namespace

const char* wb_build_pv_text(const MoveCode* pv, int side) {
  static char text[kPvTextSize];
  uint32_t saved_lists[2][16];
  std::memcpy(saved_lists, pos.lists.piece_list, sizeof saved_lists);

  MoveListEntry list[kMaxGeneratedMoves];
  WbMoveDescription described[kMaxGeneratedMoves];
  size_t length = 0;
  text[0] = '\0';
  int ply = 0;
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
    if (length > 0) text[length++] = ' ';
    const char* move_text = wb_format_move_french(before, described, count, described[found]);
    std::strcpy(text + length, move_text);
    length += std::strlen(move_text);
    side = 1 - side;
  }
  while (ply > 0) unmake_move(--ply);
  std::memcpy(pos.lists.piece_list, saved_lists, sizeof saved_lists);
  return text;
}

}  // namespace kerbo
