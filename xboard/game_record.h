// The game of the xboard builds: the position before every ply from the game's start, the
// move played and the engine's score at each ply, the engine's side, both clocks and the
// time control; with the time budget and the draw and resign rules read from it.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"
#include "xboard/position_record.h"

namespace kerbo {

inline constexpr int kXbGamePlies = 1024;  // records: room for 1023 plies
inline constexpr int32_t kXbStartClockMs = 300000;

// The fifty-move rule ends games from 5.06 on.
inline constexpr bool kGameHasFiftyMoveRule = build::from(506);
// 5.00 to 5.03: a move off the recorded continuation clears the continuation to its end,
// not only the move at the current ply.
inline constexpr bool kOffRecordMoveClearsContinuation = build::from(500) && build::before(504);
// From 5.00 the budget of a game without moves per control is a 48th of the clock (a 40th
// when pondering) plus half the increment; the 4.2x builds take a 40th and no increment.
inline constexpr bool kBudgetCountsIncrement = build::from(500);

struct XbGameRecord {
  XbPositionRecord records[kXbGamePlies];  // records[p]: the position before ply p
  int32_t scores[kXbGamePlies];            // the engine's score of the move at ply p, 0 for the opponent's
  MoveCode moves[kXbGamePlies];            // the move played from records[p]
  int32_t engine_side;                     // Colour the engine plays
  int32_t engine_ms;
  int32_t opponent_ms;
  int32_t current_ply;  // plies played; records[current_ply] is the game's position
  int32_t working_ply;  // current_ply, or one more during a ponder search
  int32_t increment_ms;
  int32_t moves_per_control;  // 0 for the whole game
  int32_t base_ms;            // the time of one control period
  // The side the interface last named to move ("white", "black") and the ply it named it
  // at: the board that "edit" sets up at that ply has it on move. NO_COLOUR: none named.
  int32_t named_side;
  int32_t named_ply;
};

extern XbGameRecord xb_game;

// The reversible part of the game: from the last record whose fifty-move counter is 0 (or
// the game's start) to the working record.
struct XbGameSegment {
  const XbPositionRecord* first;
  const XbPositionRecord* last;
};

struct XbTimeBudget {
  uint32_t soft_ms;
  uint32_t hard_ms;
};

void xb_game_construct();
// A new game from the record (the records are left as they are without one): the engine
// plays Black, clocks and level back to their start values, no side named to move.
void xb_game_set_start(const XbPositionRecord* record);
// Records the move played from the working ply (temporary: the reply a ponder search is
// started on) or from the current ply. Gives 0 and changes nothing when the record has no
// room left for the position after it.
int xb_game_record_move(int32_t score, MoveCode move, const XbPositionRecord& after, int temporary,
                        int fritz_mode);
// Whether a move from the current ply can still be recorded.
int xb_game_has_room();
XbGameSegment xb_game_reversible_segment();
XbTimeBudget xb_game_time_budget(int ponder, int fritz_mode);
int32_t xb_game_score_two_plies_back();
void xb_game_engine_takes_side_to_move();
// "white", "black": the side the interface names to move in the game's current position.
// The position itself stays as it is; only a board set up from it takes the side.
void xb_game_name_side_to_move(Colour side);
// The side to move of a board set up at the current ply ("edit"): the side last named at
// that ply (a take-back or a new game forgets it), else that of the current record.
Colour xb_game_side_to_set_up();
int xb_game_engine_to_move();
// The newest ply from the current one down at which the engine was to move; 0 when none
// above the game's start.
int32_t xb_game_last_engine_ply();

// "remove": back to the opponent's turn before its last move; "undo": back one ply, the
// engine taking the side not to move there. Neither goes below the game's start.
void xb_game_remove();
void xb_game_undo();

// Draws at the working ply.
int xb_game_is_threefold_repetition();
int xb_game_is_fifty_move_draw();
int xb_game_is_insufficient_material();

int xb_game_should_resign();
// The opponent's move is the reply a ponder search runs on: the temporary ply becomes the
// game's. Otherwise the temporary ply is dropped.
int xb_game_is_ponder_hit(MoveCode move);
// Fritz mode: the move follows the recorded continuation, whose stored records are used as
// they are; a move off it clears the recorded move and resets the transposition table.
int xb_game_accept_recorded_move(MoveCode move);

}  // namespace kerbo
