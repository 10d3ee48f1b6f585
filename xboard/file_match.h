// The file-match mode of the 4.2x builds: started once per move with a game file, the
// engine reads the game played so far, plays one move on its clock and appends it, with
// its score, times and line, to the same file; when the game is over it appends the result
// instead. Two engines so play a game by taking turns on one file.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

namespace kerbo {

// A game file longer than this many lines ends the game with "NBCP".
inline constexpr int kMatchFileMaxLines = 401;
// Room of one line of the game file; the rest of a longer line is passed over.
inline constexpr int kMatchLineLength = 511;

// Exit codes of the mode.
inline constexpr int kMatchMovePlayed = 0;
inline constexpr int kMatchRefused = 1;
inline constexpr int kMatchGameOver = 2;

// "x <game file> /tc=<minutes>": gives the exit code.
int xb_run_file_match(int argc, char** argv);

// The engine's line for the game file: the move in lower case with a French promotion
// letter, score, bound mark, time used and left, version text, line in short algebraic
// notation and "{score/ms}", ending with its newline.
std::string xb_match_move_line(MoveCode move, Score score, int32_t bound, uint32_t used_ms, int32_t left_ms,
                               const char* pv_text);

}  // namespace kerbo
