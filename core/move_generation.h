// Move generation: pseudo-legal lists for the search, check evasions, the kings-and-pawns
// generators and the fully legal root list. The order in which moves are written is part of
// the engine's behaviour: the search takes the earliest of equally scored entries.
#pragma once

#include <cstdint>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/search_tables.h"
#include "core/types.h"

namespace kerbo {

// Most entries one man can add (a queen in the open); a king adds at most 10 (castling).
inline constexpr int kMaxMovesPerMan = 27;
// Most entries any one list can receive: 15 men besides the king, each at most a queen's.
inline constexpr int kMaxGeneratedMoves = 15 * kMaxMovesPerMan + 10;

inline constexpr const MoveListEntry* kMoveAreaEnd = root_moves + kRootMovesSize;

// Whether side's pawn on from may take e.p. onto target: the e.p. square must be target, on
// the right rank, empty, with an enemy pawn beside the origin. A loaded record's e.p. square
// is taken as given; one failing these tests would have make_move take a man that is no
// pawn, or take nothing.
inline bool ep_capture_possible(int side, Square target, Square from) {
  const Square ep = pos.ep_square;
  if (ep == 0 || target != ep) return false;
  const BoardSquare& victim = pos.board[(from & 56) | (ep & 7)];
  return rank_of(ep) == (side == WHITE ? 5 : 2) && pos.board[ep].colour == NO_COLOUR && victim.type == PAWN &&
         victim.colour == 1 - side;
}

// The generator's record, read by the move ordering of the list just written.
struct GeneratorState {
  MoveListEntry* cursor;       // where the next entry goes
  const MoveListEntry* limit;  // end of the room the caller gave
  uint32_t ctx_killer1;
  uint32_t ctx_killer2;
  uint32_t ctx_best;
  int32_t last_to;  // target of the previous ply's move, 64 at the root
  AttackWord* own_map;
  AttackWord* enemy_map;
  // Per square, the node count of the node that marked it as a capture or interposition
  // square; as wide as the node counter, so no old mark can ever match a later node.
  uint64_t evasion_marks[64];
};

extern GeneratorState generator_state;

// Every generator writes from list on and gives the number of entries written. The list
// stops short of end: no entry is ever written at or past it. Lists inside root_moves may use
// the area to its end (the default); a list of the caller's own needs its own end, and with
// room for kMaxGeneratedMoves entries nothing is ever left out. Near the end of the area a
// generator stops before a man whose moves might not fit, so a line that deep is searched
// with a shortened list rather than overrunning the area.
int generate_moves(MoveListEntry* list, int side, int ply, const MoveListEntry* end = kMoveAreaEnd);
// The legal moves of side, each flagged MOVE_CHECK when it gives check. Rejected entries are
// replaced by the last one, so the survivors are not in generation order.
int generate_legal_moves(MoveListEntry* list, int side, int ply, const MoveListEntry* end = kMoveAreaEnd);

// The plain list add (core/plain_move_list.cpp): one entry with score 0 (four for a pawn
// reaching the last rank). The generator appends through list_add (core/move_list_add.h).
void add_move(Square to, Square from, uint32_t flags);
// Stamps the squares where a man may capture the single checker or step in between.
void mark_evasion_squares(Square king_square, int attacking_colour);

// Kings and pawns only: every move, with their own scores; legal as written.
int gen_pawn_ending_white(MoveListEntry* list, const MoveListEntry* end = kMoveAreaEnd);
int gen_pawn_ending_black(MoveListEntry* list, const MoveListEntry* end = kMoveAreaEnd);
// Kings and pawns only: captures and promotions for the quiescence search.
int gen_pawn_ending_tactical_white(MoveListEntry* list, const MoveListEntry* end = kMoveAreaEnd);
int gen_pawn_ending_tactical_black(MoveListEntry* list, const MoveListEntry* end = kMoveAreaEnd);

}  // namespace kerbo
