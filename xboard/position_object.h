// The position object of the xboard builds: the front end's one view of the engine board.
// Everything the front end knows about the position passes through its record; loading,
// playing and searching go through it to the core.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"
#include "xboard/game_record.h"
#include "xboard/position_record.h"

namespace kerbo {

// Room of the list of legal moves the callers hand in.
inline constexpr int kXbMoveListSize = 256;
// Keys of the reversible part of the game that a search compares against: a longer part
// takes part with its latest positions only.
inline constexpr int kXbRepetitionKeys = 512;
// 5.00, 5.01 and the 4.2x builds set up their start position through the loader.
inline constexpr bool kXbConstructLoadsThroughLoader = build::before(502);

// xb_position_construct: the core's tables, then the start position loaded.
void xb_position_construct();
// The record (the start position when null) copied into the object and loaded; gives 1.
int xb_position_load(const XbPositionRecord* record);
// The object's record itself.
XbPositionRecord* xb_position_record();
// The object's record into the engine board, derived state rebuilt for its side to move.
void xb_position_load_board();
// The engine board back into the object's record, with side to move.
void xb_position_store_board(int side);
// The legal moves of the side to move as move codes (at most kXbMoveListSize); without
// one, -1 when that side is in check (mated), 0 when not (stalemate).
int xb_position_legal_moves(MoveCode* out);
// 1 when the move is legal here and has been played on the record, else 0 (nothing changes).
int xb_position_apply_move(MoveCode move);
// Searches the object's position with the repetition keys of segment (null: none), the
// book allowed when book is set. The answers reach the front end through the search hooks.
void xb_position_search(const XbGameSegment* segment, int book);
// Whether the running search may take its move from the book (the root book hook reads it).
extern bool xb_book_allowed;
// Resets the transposition table with the SIZE_HT setting.
void xb_position_reset_hash();

// Why the core cannot take the record (position_fault; kings side by side named as such),
// or null.
const char* xb_position_fault(const XbPositionRecord& record);

// The repetition keys the last search was given (the searched position's first).
int xb_position_repetition_key_count();

}  // namespace kerbo
