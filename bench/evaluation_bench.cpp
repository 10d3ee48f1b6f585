// Speed of the evaluation, which runs at every node: the full sum at the root, the lazy
// estimate further down, the piece terms alone, and the once-per-search pre-evaluation.
#include <benchmark/benchmark.h>

#include "core/evaluation.h"
#include "core/piece_terms.h"
#include "core/pre_evaluation.h"
#include "support/eval_position.h"

namespace kerbo {
namespace {

constexpr const char* kMiddlegame = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

void BM_EvaluateFull(benchmark::State& state) {
  const int side = testing::load_fen(kMiddlegame);
  for (auto _ : state) {
    int32_t status = 0;
    MoveListEntry previous{0, 0};
    benchmark::DoNotOptimize(evaluate(side, 0, 1, 0, previous, status));
  }
}

void BM_EvaluateLazy(benchmark::State& state) {
  const int side = testing::load_fen(kMiddlegame);
  for (auto _ : state) {
    int32_t status = 0;
    MoveListEntry previous{0, 0};
    benchmark::DoNotOptimize(evaluate(side, -20000, 1, 3, previous, status));
  }
}

void BM_PieceTerms(benchmark::State& state) {
  const int side = testing::load_fen(kMiddlegame);
  eval_stage = game_stage();
  for (auto _ : state) benchmark::DoNotOptimize(eval_pieces(side, 1));
}

void BM_PreEvaluate(benchmark::State& state) {
  testing::load_fen(kMiddlegame);
  for (auto _ : state) preevaluate();
}

BENCHMARK(BM_EvaluateFull);
BENCHMARK(BM_EvaluateLazy);
BENCHMARK(BM_PieceTerms);
BENCHMARK(BM_PreEvaluate);

}  // namespace
}  // namespace kerbo
