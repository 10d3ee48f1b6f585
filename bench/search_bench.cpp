// Nodes per second of fixed-depth searches over a fixed set of positions.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/board.h"
#include "core/engine.h"
#include "core/transposition_table.h"
#include "platform/clock.h"
#include "uci/notation.h"
#include "uci/search_control.h"
#include "uci/search_reports.h"

namespace {

using namespace kerbo;

struct BenchPosition {
  const char* fen;
  int depth;
};

constexpr BenchPosition kPositions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", 6},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 9},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5},
};

uint64_t search_position(const BenchPosition& p) {
  // The table is allocated once, on the first call, and then cleared before each position, so that
  // no search profits from entries an earlier one left.
  if (hash_table.buckets == nullptr) hash_table.hash_resize(4096);
  hash_table.hash_clear();
  // Starts from default values, so that no limit or time of the previous position carries over;
  // the lines below set only what a fixed-depth search needs.
  search_control = SearchControl{};
  search_control.fixed_limits = 1;
  search_control.depth_limit = p.depth;
  search_control.start_time = platform::tick_count_ms();
  search_control.next_info_time = 1000;
  pv_lines_enabled = 0;
  multipv_table.count = 0;
  // A new entry of kPositions must be a FEN that parse_fen accepts, since its result is
  // dereferenced directly.
  engine_load_record(*parse_fen(p.fen));
  engine.engine_clear_stop();
  engine.engine_think(nullptr, 0, 0);
  return engine.engine_node_count();
}

void BM_SearchFixedPositions(benchmark::State& state) {
  uint64_t nodes = 0;
  for (auto _ : state)
    for (const BenchPosition& p : kPositions) nodes += search_position(p);
  // nodes adds up over all iterations, so a plain rate is right here, unlike a count taken from
  // one iteration.
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  // The average for one pass over the positions, which changes only when the search visits a
  // different tree.
  state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchFixedPositions)->Unit(benchmark::kMillisecond);

}  // namespace
