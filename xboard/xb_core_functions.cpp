/*
 * Draws the core's key tables at start-up and answers two small questions from the distance table
 * and the start record.
 */
#include "xboard/xb_core_functions.h"

#include <cstring>

#include "core/attack_maps.h"
#include "core/move_tables.h"
#include "core/search.h"
#include "core/search_tables.h"
#include "core/zobrist.h"
#include "xboard/position_record.h"

namespace kerbo {

int xb_build_tables() {
  build_zobrist_keys();  // drawn on the first call only
  return 1;
}

void xb_free_tables() {}

// The mask keeps both indexes within 0 to 63.
int32_t xb_square_distance(Square a, Square b) { return distance[a & 63][b & 63]; }

int32_t xb_count_moved_pieces(const Board& board) {
  int32_t moved = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare home = letter_square(kXbStartRecord.board[s]);
    // A man is counted at the home square it left, not where it stands now.
    if (home.type == EMPTY) continue;
    if (board[s].type != home.type || board[s].colour != home.colour) ++moved;
  }
  return moved;
}

}  // namespace kerbo
