#include "uci/uci_options.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "core/tablebase_wrapper.h"
#include "uci/cpu_meter.h"
#include "uci/decimal_text.h"
#include "uci/search_control.h"
#include "io/send_line.h"

namespace kerbo {

UciOptionTable uci_options;

namespace {

// The lines every build has, and those of the options that came later, in their order.
constexpr auto kOptionLines = [] {
  std::array<const char*, 9> lines{};
  size_t n = 0;
  lines[n++] = "option name Hash type spin default 4 min 1 max 1024";
  if (kHasCacheOption) lines[n++] = kNalimovCacheLine;
  lines[n++] = "option name NalimovPath type string default c:\\";
  lines[n++] = kOwnBookDefault ? "option name OwnBook type check default true"
                               : "option name OwnBook type check default false";
  lines[n++] = "option name DrawScore type spin default 0 min -1000 max 1000";
  if (kHasNullmoveOption) lines[n++] = "option name Nullmove type spin default 3 min 0 max 4";
  lines[n++] = "option name Clear Hash type button";
  if (kHasMultiPvOption) lines[n++] = "option name MultiPV type spin default 1 min 1 max 16";
  if (build::kHasCpuOption) lines[n++] = "option name % CPU type spin default 100 min 10 max 100";
  return std::pair{lines, n};
}();

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Debug answers are formatted into a work text of 256 characters; a longer one is cut.
template <typename... Args>
void debug_answer(const char* format, Args... args) {
  if (search_control.debug_mode == 0) return;
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  send_line(text);
}

constexpr bool kEveryOptionAnswers = kDebugAnswers == DebugAnswers::every_option;

// DrawScore, and from 5.13 Nullmove and MultiPV, answer in every build; the colon came
// with the answers of the other options.
void search_option_answer(const char* name, int32_t value) {
  if (kDebugAnswers == DebugAnswers::draw_score && std::strcmp(name, "DrawScore") != 0) return;
  if (kEveryOptionAnswers)
    debug_answer("info string %s : %d", name, value);
  else
    debug_answer("info string %s %d", name, value);
}

void set_up_tablebases(const char* path) {
  switch (kTablebaseInitForm) {
    case TablebaseInitForm::single_init: tablebase.tablebase_init(path, uci_options.nalimov_cache_mb); break;
    case TablebaseInitForm::path_and_cache_apart: tablebase.tablebase_set_path_517(path); break;
    case TablebaseInitForm::cache_per_path:
      // Without the cache option the cache is as large as the kit asks.
      tablebase.tablebase_init_516(path, kHasCacheOption ? uci_options.nalimov_cache_mb : 0);
      break;
  }
  engine.tb_men = tablebase.pieces;
}

void set_tablebase_cache() {
  switch (kTablebaseInitForm) {
    case TablebaseInitForm::single_init:
      tablebase.tablebase_init(
          nullptr, uci_options.nalimov_cache_mb);  // replaces the cache only while tablebases are on
      break;
    case TablebaseInitForm::path_and_cache_apart:
      tablebase.tablebase_set_cache_517(uci_options.nalimov_cache_mb);
      break;
    case TablebaseInitForm::cache_per_path: return;  // only recorded: the next path takes it
  }
  engine.tb_men = tablebase.pieces;
}

// A Hash size the machine cannot give is said, whatever the debug mode, with the table the
// engine searches with instead: its own size, not the size it was made for (the buckets
// come in powers of two).
void say_table_not_had(int32_t asked_mb) {
  char text[96];
  const int32_t kilobytes = engine.engine_hash_kilobytes();
  if (kilobytes <= 0)
    std::snprintf(text, sizeof text, "info string Hash %d Mo cannot be allocated: no table", asked_mb);
  else if (kilobytes % 1024 == 0)
    std::snprintf(text, sizeof text, "info string Hash %d Mo cannot be allocated: table of %d Mo in use",
                  asked_mb, kilobytes / 1024);
  else
    std::snprintf(text, sizeof text, "info string Hash %d Mo cannot be allocated: table of %d Ko in use",
                  asked_mb, kilobytes);
  send_line(text);
}

}  // namespace

std::span<const char* const> option_lines() { return {kOptionLines.first.data(), kOptionLines.second}; }

void set_up_default_tablebases() {
  tablebase.tablebase_set_path_517(uci_options.nalimov_path);
  tablebase.tablebase_set_cache_517(uci_options.nalimov_cache_mb);
}

int uci_setoption(const char* text) {
  UciOptionTable& o = uci_options;
  if (starts_with(text, "Hash value ")) {
    // The table takes only the sizes the option announces.
    const int32_t mb = std::clamp(parse_decimal_int(text + 11), 1, 1024);
    const int32_t kilobytes = engine.engine_set_hash_size(mb * 1024);
    if (kilobytes != mb * 1024)
      say_table_not_had(mb);
    else if (kEveryOptionAnswers)
      debug_answer("info string Hash : %d Mo", mb);
  } else if (starts_with(text, "NalimovPath value ")) {
    char path[UciOptionTable::kMaxPathLength + 1];
    std::snprintf(path, sizeof path, "%.*s", static_cast<int>(UciOptionTable::kMaxPathLength),
                  text + 18);  // a longer path is cut
    if constexpr (kKeepsNalimovPath) {
      if (std::strcmp(path, o.nalimov_path) == 0) return 1;
      std::memcpy(o.nalimov_path, path, sizeof path);
    }
    set_up_tablebases(path);
    if (kEveryOptionAnswers) debug_answer("info string NalimovPath : %.*s", 256 - 27, path);
  } else if (starts_with(text, "DrawScore value ")) {
    engine.draw_score = parse_decimal_int(text + 16);  // no range test: the search bounds what it must
    search_option_answer("DrawScore", engine.draw_score);
  } else if (kHasNullmoveOption && starts_with(text, "Nullmove value ")) {
    engine.null_reduction = parse_decimal_int(text + 15);
    search_option_answer("Nullmove", engine.null_reduction);
  } else if (std::strcmp(text, "OwnBook value false") == 0) {
    o.own_book = 0;
    if (kEveryOptionAnswers) debug_answer("info string OwnBook : false");
  } else if (std::strcmp(text, "OwnBook value true") == 0) {
    o.own_book = 1;
    if (kEveryOptionAnswers) debug_answer("info string OwnBook : true");
  } else if (std::strcmp(text, "Clear Hash") == 0) {
    engine.engine_clear_hash();
  } else if (kHasMultiPvOption && starts_with(text, "MultiPV value ")) {
    o.multipv_lines = parse_decimal_int(text + 14);  // brought into 0..16 before each search
    search_option_answer("MultiPV", o.multipv_lines);
  } else if (kHasCacheOption && starts_with(text, "NalimovCache value ")) {
    const int32_t mb = std::clamp(parse_decimal_int(text + 19), 1, 128);
    if (mb == o.nalimov_cache_mb) return 1;
    o.nalimov_cache_mb = mb;
    set_tablebase_cache();
    debug_answer("info string NalimovCache : %d Mo", o.nalimov_cache_mb);
  } else if (build::kHasCpuOption && starts_with(text, "% CPU value ")) {
    int32_t percent = parse_decimal_int(text + 12);
    if (percent < 10 || percent > 100) percent = 100;
    char line[64];
    std::snprintf(line, sizeof line, "info string Cpu %d %%", percent);
    send_line(line);
    if constexpr (build::kHasCpuOption) cpu_meter.limit = percent;
  } else {
    return 0;
  }
  return 1;
}

}  // namespace kerbo
