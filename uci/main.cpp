// Program entry: the command-line benchmark, or the UCI session from the handshake to "quit".
#include <cstdio>
#include <cstring>

#include "core/build_config.h"
#include "io/send_line.h"
#include "platform/file_size_signal.h"
#include "uci/benchmark.h"
#include "uci/cpu_meter.h"
#include "uci/dispatcher.h"
#include "uci/handshake.h"
#include "uci/search_block.h"
#include "uci/search_control.h"

static_assert(kerbo::build::kIsUci, "the UCI entry makes the UCI programs only (5.10 and later)");

// The exit code of a program that could not start its ticker thread: not a session's end.
constexpr int kTickerNotStarted = 3;

int main(int argc, char** argv) {
  // Before anything else: a write past the file-size limit (the benchmark's results, output
  // sent to a file) fails instead of ending the program.
  kerbo::platform::ignore_file_size_signal();
  if constexpr (kerbo::build::kHasTicker) {
    if (const int error = kerbo::cpu_meter.ticker_start_error()) {
      char line[160];
      std::snprintf(line, sizeof line, "info string Kerbo cannot start: no ticker thread (%s)",
                    std::strerror(error));
      kerbo::send_line(line);
      return kTickerNotStarted;
    }
  }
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
