// The build being compiled and every feature that differs between builds.
// KERBO_BUILD is set per program by the kerbo_program() CMake function:
//   5.75 -> 575, 5.66 -> 566, ... 5.09 -> 509, 4.27 -> 427; the console builds of early
//   1999 by month and day, so they sort first: 1999-01-17 -> 117, 1999-03-06 -> 306.
// Small differences are named constants beside their concepts, written with from() and
// before() below; the whole-file forms are listed here, and only here.
#pragma once

#ifndef KERBO_BUILD
#error "KERBO_BUILD must be defined by the build system (this file is not build-free)"
#endif

// ---- Whole-file forms ---------------------------------------------------------------
// Every program compiles every file of core/, core/forms/ and its front end's folder; a
// form's file opens with `#if` on its line here and holds code only in the builds named,
// and a file that a form takes the place of opens with the negation. (Macros, since the
// preprocessor decides.) A line names its builds with KERBO_FROM(N) and KERBO_BEFORE(N),
// which compare KERBO_BUILD in `#if`; at the end of this file every line is read once more
// with from() and before(), so that a threshold that is no build of the record does not
// compile. io/, platform/ and tbkit/ are compiled once for all programs, without
// KERBO_BUILD: the #error above keeps them from reading a build.

// core/forms/older_ordering.cpp: the move-ordering scores before 5.75.
#define KERBO_OLDER_ORDERING (KERBO_BEFORE(575))
// core/forms/scored_move_list.cpp, for core/plain_move_list.cpp: moves rated as they are
// written, up to 5.53.
#define KERBO_SCORED_MOVE_LIST (KERBO_BEFORE(560))
// core/forms/older_square_rule.cpp: the passed pawn's rule of the square before 5.21.
#define KERBO_OLDER_SQUARE_RULE (KERBO_BEFORE(521))
// core/forms/older_node_search.cpp and older_root_search.cpp, for core/search.cpp and
// core/root_search.cpp: the searches before 5.66.
#define KERBO_OLDER_SEARCH (KERBO_BEFORE(566))
// The transposition table: core/transposition_table.cpp (two slots per bucket) from 5.13,
// core/forms/single_slot_table.cpp from 5.10 to 5.12, core/forms/xb_transposition_table.cpp
// (one block sized in megabytes) before 5.10.
#define KERBO_TWO_SLOT_TABLE (KERBO_FROM(513))
#define KERBO_SINGLE_SLOT_TABLE (KERBO_FROM(510) && KERBO_BEFORE(513))
#define KERBO_XB_TABLE (KERBO_BEFORE(510))
// core/forms/xb_repetition_probe.cpp: the child-position probe of the 5.0x builds.
#define KERBO_XB_REPETITION_PROBE (KERBO_FROM(500) && KERBO_BEFORE(510))
// core/forms/tablebase_block.cpp: the evaluation's tablebase step of the builds before
// 5.10 (Edwards tables, and Nalimov tables in the 5.0x builds).
#define KERBO_TABLEBASE_BLOCK (KERBO_BEFORE(510))
// core/forms/wrong_bishop.cpp: the wrong-bishop rule of the first builds' evaluation.
#define KERBO_WRONG_BISHOP_RULE (KERBO_BEFORE(420))
// The UCI front end's line reader uci/console_input.cpp from 5.18; before, the raw reader
// of io/ (which the xboard builds read with as well).
#define KERBO_CONSOLE_INPUT (KERBO_FROM(518))
// uci/cpu_meter.cpp: the 10 ms ticker thread and the CPU throttle, from 5.40.
#define KERBO_TICKER (KERBO_FROM(540))
// xboard/xb_bitboard_print.cpp: a diagnostic print that the xboard builds before 5.09 hold.
#define KERBO_XB_BITBOARD_PRINT (KERBO_FROM(420) && KERBO_BEFORE(509))
// xboard/entry_427.cpp and xboard/file_match.cpp: the 4.2x builds' entry with the
// file-match mode.
#define KERBO_FILE_MATCH (KERBO_FROM(420) && KERBO_BEFORE(500))

namespace kerbo::build {

inline constexpr int kBuild = KERBO_BUILD;

// Every build that the record of changes names; a threshold is always one of them.
inline constexpr int kRecordedBuilds[] = {117, 130, 203, 306, 420, 421, 422, 423, 426, 427, 500, 501,
                                          502, 503, 504, 506, 509, 510, 511, 512, 513, 514, 515, 516,
                                          517, 518, 519, 521, 530, 540, 550, 553, 560, 566, 575};

consteval bool is_recorded_build(int b) {
  for (int r : kRecordedBuilds)
    if (r == b) return true;
  return false;
}

// The build compiled is `first` or a later one; `first` must be a recorded build (an
// unknown number does not compile).
consteval bool from(int first) {
  if (!is_recorded_build(first)) throw "not a recorded build";
  return kBuild >= first;
}
// The build compiled comes before `first`.
consteval bool before(int first) { return !from(first); }

inline constexpr bool kIsEarly = before(420);                // console word protocol
inline constexpr bool kIsXboard = from(420) && before(510);  // xboard front end
inline constexpr bool kIsUci = from(510);

// UCI front end
inline constexpr bool kHasBenchmark = from(560);
inline constexpr bool kHasCpuOption = from(540);
inline constexpr bool kHandshakePollWait = from(517);
inline constexpr bool kIdNameHasBlank = from(575);
inline constexpr bool kNewFenClearsHash = from(513);
inline constexpr bool kSoftRulesFromDepth4 = from(515);  // else iteration rule at every depth
inline constexpr bool kFixedLimitsSkipBook = from(513);
inline constexpr bool kPrintsBookCandidates = from(540);
inline constexpr bool kClockReserve2s = from(515);  // else 1 s, and no "temps" line

// Engine core (the constants of the evaluation, the pawn evaluator, the pre-evaluation,
// the keys and making moves sit beside their concepts)
inline constexpr bool kHasEpFlag = from(553);
inline constexpr bool kHasNullVerification = from(575);

// ---- The whole-file forms, checked ----------------------------------------------------
// Each line above read with from() and before(): a threshold that is no build of the
// record stops the compile here. Every form is listed (tests/core/build_forms_test.cpp
// holds the list to the lines).
#define KERBO_FROM(first) from(first)
#define KERBO_BEFORE(first) before(first)
inline constexpr bool kWholeFileForms[] = {
    KERBO_OLDER_ORDERING,    KERBO_SCORED_MOVE_LIST,  KERBO_OLDER_SQUARE_RULE, KERBO_OLDER_SEARCH,
    KERBO_TWO_SLOT_TABLE,    KERBO_SINGLE_SLOT_TABLE, KERBO_XB_TABLE,          KERBO_XB_REPETITION_PROBE,
    KERBO_TABLEBASE_BLOCK,   KERBO_WRONG_BISHOP_RULE, KERBO_CONSOLE_INPUT,     KERBO_TICKER,
    KERBO_XB_BITBOARD_PRINT, KERBO_FILE_MATCH,
};

// The forms that code outside their files asks, for `if constexpr`.
inline constexpr bool kScoredMoveList = KERBO_SCORED_MOVE_LIST;
inline constexpr bool kHasTablebaseBlock = KERBO_TABLEBASE_BLOCK;  // else the wrapper's probe
inline constexpr bool kHasWrongBishopRule = KERBO_WRONG_BISHOP_RULE;
inline constexpr bool kHasConsoleInput = KERBO_CONSOLE_INPUT;  // else RawInputReader
inline constexpr bool kHasTicker = KERBO_TICKER;
inline constexpr bool kHasFileMatch = KERBO_FILE_MATCH;
#undef KERBO_FROM
#undef KERBO_BEFORE

}  // namespace kerbo::build

// From here on, in `#if` and in code alike, the lines compare KERBO_BUILD.
#define KERBO_FROM(first) (KERBO_BUILD >= (first))
#define KERBO_BEFORE(first) (KERBO_BUILD < (first))
