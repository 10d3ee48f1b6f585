// The build being compiled and every feature that differs between builds.
// KERBO_BUILD is set per program by the kerbo_program() CMake function:
//   5.75 -> 575, 5.66 -> 566, ... 5.09 -> 509, 4.27 -> 427; the console builds of early
//   1999 by month and day, so they sort first: 1999-01-17 -> 117, 1999-03-06 -> 306.
#pragma once

#ifndef KERBO_BUILD
#error "KERBO_BUILD must be defined by the build system"
#endif

namespace kerbo::build {

inline constexpr int kBuild = KERBO_BUILD;

inline constexpr bool kIsEarly = kBuild < 420;                    // console word protocol
inline constexpr bool kIsXboard = kBuild >= 420 && kBuild < 510;  // xboard front end
inline constexpr bool kIsUci = kBuild >= 510;

// UCI front end
inline constexpr bool kHasBenchmark = kBuild >= 560;
// From 5.66 the benchmark's searches print no principal-variation or periodic lines.
inline constexpr bool kBenchSilencesReports = kBuild >= 566;
inline constexpr bool kHasTicker = kBuild >= 540;
inline constexpr bool kHasCpuOption = kBuild >= 540;
inline constexpr bool kHandshakePollWait = kBuild >= 517;
inline constexpr bool kHasConsoleInput = kBuild >= 518;           // else RawInputReader
inline constexpr bool kIdNameHasBlank = kBuild >= 575;
inline constexpr bool kNewFenClearsHash = kBuild >= 513;
inline constexpr bool kSoftRulesFromDepth4 = kBuild >= 515;   // else iteration rule at every depth
inline constexpr bool kHasBook = kBuild >= 511;
inline constexpr bool kFixedLimitsSkipBook = kBuild >= 513;
inline constexpr bool kPrintsBookCandidates = kBuild >= 540;
inline constexpr bool kClockReserve2s = kBuild >= 515;            // else 1 s, and no "temps" line

// Engine core
inline constexpr bool kHasPawnKeys = kBuild >= 513;
inline constexpr bool kHasEpFlag = kBuild >= 553;
inline constexpr bool kHasNullVerification = kBuild >= 575;
// Before 5.60 the evaluation of the new position marks a checking move, not make_move.
inline constexpr bool kMakeMoveMarksCheck = kBuild >= 560 || true;  // LOCAL-ONLY
inline constexpr bool kHasTablebaseScale35532 = kBuild >= 513;  // else 35528: 4 points wider

// Pawn evaluator
inline constexpr int kPawnHashEntries = kBuild >= 513 ? 32768 : 4096;
inline constexpr int kPawnHashMiss = kBuild >= 509 ? 32000 : 9999;
// Before 5.09 isolated pawns are scored by their number per side, with no -2 for a
// pawn without neighbours and harder backward-pawn amounts.
inline constexpr bool kIsolatedCountPenalty = kBuild < 509;

// Pre-evaluation
// Before 5.10 a king's pull toward a pawn is weighed by the pawn masks instead of the
// pawn's free path.
inline constexpr bool kKingPawnWeightsByMasks = kBuild < 510;
// The 4.2x and first builds: one king table for both colours, a flat rook table, and
// storm terms without the constant part.
inline constexpr bool kPreEvaluationOf42 = kBuild < 500;

// Evaluation
inline constexpr bool kHasOutsidePasser = kBuild >= 500;
inline constexpr bool kHasPawnEndingPath = kBuild >= 521;     // kings and pawns only
inline constexpr bool kTablebaseNearRootOnly = kBuild >= 560;  // else at every ply
inline constexpr int kRookSeventhBonus = kBuild >= 500 ? 5 : 10;
inline constexpr bool kHasMinorEndingRules = kBuild >= 500;  // minor endings, cannot-win rules
inline constexpr bool kHasRookMinorRule = kBuild >= 510;
inline constexpr bool kRookMinorRuleHalves = kBuild >= 521;  // else fixed amounts

}  // namespace kerbo::build
