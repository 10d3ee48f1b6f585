// Speed of the hot path: perft (generator, make, legality test, unmake) and attack maps.
#include <benchmark/benchmark.h>

#include "support/perft_counter.h"

namespace kerbo {
namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* kMiddlegame = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// The board is global, so perft_fen loads the position itself in each iteration, and the timing
// includes that set-up.
void run_perft(benchmark::State& state, const char* fen, int depth) {
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = test::perft_fen(fen, depth);
    benchmark::DoNotOptimize(leaves);
  }
  // Position and depth are fixed, so each iteration counts the same leaves. The counter takes the
  // last count and multiplies it by the number of iterations before dividing by the time.
  state.counters["leaves/s"] =
      benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PerftStart(benchmark::State& state) { run_perft(state, kStart, 4); }
void BM_PerftMiddlegame(benchmark::State& state) { run_perft(state, kMiddlegame, 3); }

void BM_ComputeAttacksBothColours(benchmark::State& state) {
  // compute_attacks takes no position: it reads the board loaded here, once, before the timed
  // loop.
  test::load_fen(kMiddlegame);
  AttackMap map;
  for (auto _ : state) {
    // One iteration covers two fills of the same map, one per colour.
    compute_attacks(WHITE, map);
    compute_attacks(BLACK, map);
    benchmark::DoNotOptimize(map);
  }
}

BENCHMARK(BM_PerftStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftMiddlegame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeAttacksBothColours);

}  // namespace
}  // namespace kerbo
