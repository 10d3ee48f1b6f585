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

// Engine core (the constants of the evaluation, the pawn evaluator, the pre-evaluation,
// the keys and making moves sit beside their concepts)
inline constexpr bool kHasEpFlag = kBuild >= 553;
inline constexpr bool kHasNullVerification = kBuild >= 575;

}  // namespace kerbo::build
