// The command-line benchmark: "kerbo Fen POSITIONS RESULTS [SECONDS]".
// With seconds, every FEN line of POSITIONS is searched that long (timed mode);
// without, POSITIONS is the RESULTS file of an earlier run and every position is
// searched again to the depth recorded there (compare mode). One line per position
// is appended to RESULTS; the report goes to the console. No UCI is spoken.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo {

// The last depth a benchmark search finished; the iteration-start hook writes it.
struct BenchResult {
  int32_t depth = 0;
  int32_t ms = 0;      // from the search start until that depth was complete
  float value = 0.0f;  // the search always records 0
  uint64_t nodes = 0;  // node count when that depth was complete
};

extern BenchResult bench_result;
// 1 while the benchmark runs; set once and never cleared, the program ends after it.
extern uint32_t bench_mode;

// What bench_run gives.
inline constexpr int kBenchNotRun = 0;  // no benchmark command line: speak UCI
inline constexpr int kBenchDone = 1;    // the benchmark ran; end with code 0
inline constexpr int kBenchFailed = 2;  // a file could not be used; end with code 1

// Runs the benchmark when the command line asks for it.
int bench_run(int argc, const char* const* argv);

// Splits a results line in place into `out`; gives the FEN text behind "(fen)" (to
// the end of the line, newline included), or null when the line has not the form.
char* bench_parse_record(char* line, BenchResult& out);

// The results line of one position: the record, then the FEN text exactly as it was
// read (its newline included; none is added). Gives the length written, as snprintf.
int bench_format_record(char* out, size_t size, const BenchResult& result, const char* fen);

void bench_print_result(const char* label, const BenchResult& result);

// Thousands of nodes per second (nodes per millisecond); a search that ended within
// its first millisecond counts as taking one.
uint64_t bench_rate(uint64_t nodes, int32_t ms);

// How the new time compares with the old one, from -1 (much faster) to 1 (much
// slower), 0 for the same time.
double bench_time_ratio(int32_t old_ms, int32_t new_ms);

// A mean time ratio as the new time in percent of the old one.
double bench_ratio_to_percent(double x);

}  // namespace kerbo
