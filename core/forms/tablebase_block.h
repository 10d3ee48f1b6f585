// The evaluation's tablebase step of the builds before 5.10 (xboard and console builds):
// the Edwards tables, then in the 5.0x builds the Nalimov tables, each answer scored here
// with the ply counted in. The front ends set the tables up from their settings, through
// the engine's facade (core/engine.h) and the tablebase wrapper; evaluate asks the step
// in place of the tablebase probe of the later builds.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/tablebase_wrapper.h"
#include "core/types.h"
#include "tbkit/edwards_tablebase.h"

namespace kerbo {

// What an Edwards probe answers when the files hold nothing: 99999 from 5.00, 999 before.
inline constexpr int32_t kEdwardsNoAnswer = build::from(500) ? 99999 : 999;
// The console builds ask the Edwards tables about two men besides the kings at most; the
// xboard builds also about three when each side has a rook.
inline constexpr bool kEdwardsProbesThreeMen = !build::kIsEarly;

// The Edwards tables the step reads, found at start in the current directory; the front
// end points them at the directory of its settings (Engine::engine_edwards_init).
extern tbkit::EdwardsTablebase edwards_tablebase;

// Whether the step asks the Edwards tables, by the men other than the kings and the rooks
// among them per side (the step tests availability and the en-passant square).
bool xb_edwards_gate(int32_t white_men, int32_t black_men, int32_t white_rooks, int32_t black_rooks);

// A probe's answer g (not kEdwardsNoAnswer) as the evaluation's score at ply; a draw is
// draw_value at even plies and its negation at odd ones (0 in the console builds). Never
// reaches infinity: at most 29999 either way.
Score xb_edwards_score(int32_t g, int32_t ply, Score draw_value);

// 1 with the score of the current position for side to move (ply counted in) when a table
// answers, else 0. A table draw is the engine's draw score (DRAW_VALUE of the xboard
// builds' settings) by the ply's parity.
int tablebase_block_score(int side, int ply, Score* score);

}  // namespace kerbo
