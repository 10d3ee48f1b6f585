// Program entry: the command-line benchmark, or the UCI session from the handshake to "quit".
#include "core/build_config.h"
#include "platform/file_size_signal.h"
#include "uci/benchmark.h"
#include "uci/dispatcher.h"
#include "uci/handshake.h"
#include "uci/search_block.h"
#include "uci/search_control.h"

static_assert(kerbo::build::kIsUci, "the UCI entry makes the UCI programs only (5.10 and later)");

int main(int argc, char** argv) {
  // Before anything else: a write past the file-size limit (the benchmark's results, output
  // sent to a file) fails instead of ending the program.
  kerbo::platform::ignore_file_size_signal();
  using kerbo::search_control;
  if constexpr (kerbo::build::kHasBenchmark) {
    const int bench = kerbo::bench_run(argc, argv);
    if (bench != kerbo::kBenchNotRun) return bench == kerbo::kBenchFailed ? 1 : 0;
  }
  kerbo::uci_handshake();
  if (search_control.quit_requested != 0) return 0;
  do {
    search_control.go_pending = 0;
    // A "go" read during the last search comes before any further line.
    if (!kerbo::start_waiting_go()) kerbo::uci_dispatch(1);
    if (search_control.go_pending != 0) kerbo::run_search_block();
  } while (search_control.quit_requested == 0);
  return 0;
}
