#include "uci/benchmark.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/build_config.h"
#include "core/engine.h"
#include "core/search_tables.h"
#include "io/text_line.h"
#include "platform/clock.h"
#include "platform/file_append.h"
#include "uci/cpu_meter.h"
#include "uci/decimal_text.h"
#include "uci/game_record.h"
#include "uci/go_command.h"
#include "uci/search_control.h"
#include "uci/search_reports.h"
#include "uci/uci_options.h"

namespace kerbo {

BenchResult bench_result;
uint32_t bench_mode = 0;

namespace {

// 255 characters and the terminator; the rest of a longer line is passed over.
constexpr size_t kLineChars = 256;
constexpr size_t kMinLineChars = 10;  // shorter lines (the newline counted) end the run
// "movetime" is read as a 32-bit number of milliseconds.
constexpr int32_t kMaxSeconds = INT32_MAX / 1000;

void print_open_error(const char* path) { std::printf("Erreur ouverture du fichier %s\n", path); }

void print_write_error(const char* path, int error) {
  std::printf("Results file %s could not be written: %s\n", path, std::strerror(error));
}

// A line of the positions file, at most kLineChars - 1 characters; the rest of a longer one
// is passed over, so that it never reads as a line of its own. Every line keeps a newline
// where its text ends (a cut one, one with a NUL byte in it and the file's last line without
// its line end get one), so that its record in the results file ends its line. `counted` is
// its length for the run's end test, its newline counted: one given to a last line that had
// none does not count. False at the end of the file.
bool read_positions_line(std::FILE* file, char (&line)[kLineChars + 1], size_t& counted) {
  const size_t n = read_text_line(file, line, kLineChars);
  if (n == 0) return false;
  bool ended = line[n - 1] == '\n';
  if (!ended && n + 1 == kLineChars) {
    pass_over_rest_of_line(file);
    ended = true;
  }
  const size_t text = std::strlen(line);
  counted = text;
  if (text == 0 || line[text - 1] != '\n') {
    if (ended) ++counted;
    line[text] = '\n';
    line[text + 1] = '\0';
  }
  return true;
}

// Both names lead to one file: writing the results would destroy the positions.
bool same_file(const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// The next blank-ended field at `p`: the blank becomes its end, `p` moves behind it.
char* take_field(char*& p) {
  char* field = p;
  char* blank = std::strchr(p, ' ');
  if (blank == nullptr) return nullptr;
  *blank = '\0';
  p = blank + 1;
  return field;
}

// A node count as written: unsigned decimal. A negative number is what older runs
// wrote for a count of 2^31 or more, its low 32 bits as a signed number.
uint64_t parse_node_count(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const uint64_t digit = static_cast<uint64_t>(*text - '0');
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
  }
  if (negative) return static_cast<uint32_t>(0u - static_cast<uint32_t>(value));
  return value;
}

// Milliseconds as the ratios and rates use them: a search within its first
// millisecond counts as one.
int64_t at_least_one_ms(int32_t ms) { return ms > 0 ? ms : 1; }

// One position, searched as the search block searches, without book and "bestmove".
void search_position() {
  SearchControl& sc = search_control;
  engine_load_record(game_record.positions[game_record.ply]);
  bench_result = BenchResult{};
  sc.start_time = platform::tick_count_ms();
  sc.next_info_time = 1000;
  sc.nodes = 0;
  sc.info_nodes = 0;
  sc.current_depth = 0;
  engine.engine_clear_stop();
  if constexpr (build::kHasTicker) cpu_meter.cpu_meter_start();  // every benchmark build has one
  pv_lines_enabled = 0;  // the benchmark's searches print no principal variation
  multipv_table.count = 0;
  engine.engine_think(game_record.game_history_start(), 0, 0);
  if constexpr (build::kHasTicker) cpu_meter.ticker_stop();
}

// Appends the record whole or not at all; false (errno telling why) when it cannot be.
bool append_record(const char* path, const BenchResult& result, const char* fen) {
  char text[kLineChars + 96];
  const int length = bench_format_record(text, sizeof text, result, fen);
  if (length <= 0) return true;
  return platform::append_whole(path, std::string_view(text, std::strlen(text)));
}

}  // namespace

uint64_t bench_rate(uint64_t nodes, int32_t ms) { return nodes / static_cast<uint64_t>(at_least_one_ms(ms)); }

double bench_time_ratio(int32_t old_ms, int32_t new_ms) {
  const double old_time = static_cast<double>(at_least_one_ms(old_ms));
  const double new_time = static_cast<double>(at_least_one_ms(new_ms));
  if (new_time < old_time) return new_time / old_time - 1.0;
  return 1.0 - old_time / new_time;
}

double bench_ratio_to_percent(double x) {
  if (x < 0.0) return (x + 1.0) * 100.0;
  // Ratios of times of at least 1 ms stay below 1; keep a stray one finite.
  constexpr double kClosestToOne = 1.0 - 1e-9;
  return 100.0 / (1.0 - (x < kClosestToOne ? x : kClosestToOne));
}

char* bench_parse_record(char* line, BenchResult& out) {
  char* bracket = std::strchr(line, ')');
  if (bracket == nullptr) return nullptr;
  *bracket = '\0';
  const int32_t depth = parse_decimal_int(line);
  // A depth no search reaches would ask for a search without end.
  if (depth < 0 || depth > kMaxPly) return nullptr;
  if (bracket[1] == '\0') return nullptr;
  char* p = bracket + 2;
  const char* ms = take_field(p);
  if (ms == nullptr) return nullptr;
  const char* nodes = take_field(p);
  if (nodes == nullptr) return nullptr;
  const char* value = take_field(p);
  if (value == nullptr) return nullptr;
  char* fen = std::strstr(p, "(fen)");
  if (fen == nullptr) return nullptr;
  out.depth = depth;
  out.ms = parse_decimal_int(ms);
  out.nodes = parse_node_count(nodes);
  out.value = static_cast<float>(std::atof(value));
  return fen + 5;
}

int bench_format_record(char* out, size_t size, const BenchResult& result, const char* fen) {
  // The count is written whole and unsigned: 2^31 and more must read back as written.
  return std::snprintf(out, size, "%02d) %d %" PRIu64 " %.0f (fen)%s", result.depth, result.ms, result.nodes,
                       static_cast<double>(result.value), fen);
}

void bench_print_result(const char* label, const BenchResult& result) {
  std::printf("%s%02d) ", label, result.depth);
  std::printf("%dms ", result.ms);
  std::printf("%.1f%% ", static_cast<double>(result.value) / 10.0);
  std::printf("%ukn/s\n", static_cast<uint32_t>(bench_rate(result.nodes, result.ms)));
}

int bench_run(int argc, const char* const* argv) {
  if (argc < 4 || std::strcmp(argv[1], "Fen") != 0) return kBenchNotRun;
  int32_t seconds = 0;
  if (argc == 5) {
    seconds = parse_decimal_int(argv[4]);
    std::printf("temps max : %d\n", seconds);
  }
  // No time, or no sensible one, compares with an earlier run.
  if (seconds < 0) seconds = 0;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  const bool compare = seconds == 0;
  const char* positions_path = argv[2];
  const char* results_path = argv[3];

  // Every file is checked before the results file is emptied, so that a failed start
  // leaves what it holds.
  if (same_file(positions_path, results_path)) {
    print_open_error(results_path);
    return kBenchFailed;
  }
  std::FILE* positions = std::fopen(positions_path, "r");
  if (positions == nullptr) {
    print_open_error(positions_path);
    return kBenchFailed;
  }
  char line[kLineChars + 1];  // room for the newline of a cut line
  size_t counted = 0;
  bool have_line = read_positions_line(positions, line, counted);
  if (!have_line && std::ferror(positions)) {  // a folder, for one
    std::fclose(positions);
    print_open_error(positions_path);
    return kBenchFailed;
  }
  std::FILE* results = std::fopen(results_path, "w");
  if (results == nullptr) {
    std::fclose(positions);
    print_open_error(results_path);
    return kBenchFailed;
  }
  if (std::fclose(results) != 0) {
    const int error = errno;
    std::fclose(positions);
    print_write_error(results_path, error);
    return kBenchFailed;
  }

  bench_mode = 1;
  uci_setoption("Hash value 128");

  uint32_t count = 0;
  uint64_t old_rate_total = 0;
  uint64_t new_rate_total = 0;
  double ratio_total = 0.0;
  for (; have_line && counted >= kMinLineChars; have_line = read_positions_line(positions, line, counted)) {
    BenchResult old;
    const char* fen = line;
    if (compare) {
      fen = bench_parse_record(line, old);
      if (fen == nullptr) break;
    }
    std::printf("fen %s", fen);
    const char* fault = nullptr;
    if (!game_record.game_set_fen(fen, &fault)) {
      // Searching whatever position stood before would record a wrong result.
      std::printf("FEN refused: %s\n", fault);
      continue;
    }
    engine.engine_clear_hash();
    char go[32];
    std::snprintf(go, sizeof go, compare ? "depth %d" : "movetime %d", compare ? old.depth : seconds * 1000);
    std::printf("%s\n", go);
    uci_go(go);
    search_position();

    ++count;
    // A results file that cannot take its records makes the run worthless: it ends here.
    if (!append_record(results_path, bench_result, fen)) {
      const int error = errno;
      std::fclose(positions);
      print_write_error(results_path, error);
      return kBenchFailed;
    }
    if (compare) {
      old_rate_total += bench_rate(old.nodes, old.ms);
      ratio_total += bench_time_ratio(old.ms, bench_result.ms);
    }
    new_rate_total += bench_rate(bench_result.nodes, bench_result.ms);

    std::printf("\n ===================================\n");
    if (compare) bench_print_result("OLD:", old);
    bench_print_result("NEW:", bench_result);
    std::printf("...:%f\n", bench_ratio_to_percent(ratio_total / count));
    std::printf(" ===================================\n\n");
  }
  std::fclose(positions);

  // A run that searched nothing has means of 0.
  const uint64_t divisor = count != 0 ? count : 1;
  std::printf("\n\n-------------------------------------------\n");
  if (compare) std::printf("OLD Kn/s moyen : %.u\n", static_cast<uint32_t>(old_rate_total / divisor));
  std::printf("New Kn/s moyen : %.u\n", static_cast<uint32_t>(new_rate_total / divisor));
  if (compare) std::printf("...:%f\n", bench_ratio_to_percent(ratio_total / static_cast<double>(divisor)));
  return kBenchDone;
}

}  // namespace kerbo
