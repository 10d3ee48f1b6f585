#include "uci/uci_options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/build_config.h"
#include "core/engine.h"
#include "core/tablebase_wrapper.h"
#include "uci/cpu_meter.h"
#include "uci/decimal_text.h"
#include "uci/search_control.h"
#include "io/send_line.h"

namespace kerbo {

UciOptionTable uci_options;

void send_option_lines() {
  send_line("option name Hash type spin default 4 min 1 max 1024");
  send_line("option name NalimovCache type spin default 4 min 1 max 128");
  send_line("option name NalimovPath type string default c:\\");
  send_line("option name OwnBook type check default true");
  send_line("option name DrawScore type spin default 0 min -1000 max 1000");
  send_line("option name Nullmove type spin default 3 min 0 max 4");
  send_line("option name Clear Hash type button");
  send_line("option name MultiPV type spin default 1 min 1 max 16");
  if constexpr (build::kHasCpuOption) send_line("option name % CPU type spin default 100 min 10 max 100");
}

namespace {

bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Debug answers are formatted into a work text of 256 characters; a longer one is cut.
template <typename... Args>
void debug_answer(const char* format, Args... args) {
  if (search_control.debug_mode == 0) return;
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  send_line(text);
}

void apply_tablebase_set_up(const char* path) {
  tablebase.tablebase_init(path, uci_options.nalimov_cache_mb);
  engine.tb_men = tablebase.pieces;
}

}  // namespace

int uci_setoption(const char* text) {
  UciOptionTable& o = uci_options;
  if (starts_with(text, "Hash value ")) {
    // The table takes only the sizes the option announces.
    const int32_t mb = std::clamp(parse_decimal_int(text + 11), 1, 1024);
    engine.engine_set_hash_size(mb * 1024);
    debug_answer("info string Hash : %d Mo", mb);
  } else if (starts_with(text, "NalimovPath value ")) {
    char path[UciOptionTable::kMaxPathLength + 1];
    std::snprintf(path, sizeof path, "%.*s", static_cast<int>(UciOptionTable::kMaxPathLength), text + 18);  // a longer path is cut
    if (std::strcmp(path, o.nalimov_path) == 0) return 1;
    std::memcpy(o.nalimov_path, path, sizeof path);
    apply_tablebase_set_up(o.nalimov_path);
    debug_answer("info string NalimovPath : %.*s", 256 - 27, o.nalimov_path);
  } else if (starts_with(text, "DrawScore value ")) {
    engine.draw_score = parse_decimal_int(text + 16);  // no range test: the search bounds what it must
    debug_answer("info string DrawScore : %d", engine.draw_score);
  } else if (starts_with(text, "Nullmove value ")) {
    engine.null_reduction = parse_decimal_int(text + 15);
    debug_answer("info string Nullmove : %d", engine.null_reduction);
  } else if (std::strcmp(text, "OwnBook value false") == 0) {
    o.own_book = 0;
    debug_answer("info string OwnBook : false");
  } else if (std::strcmp(text, "OwnBook value true") == 0) {
    o.own_book = 1;
    debug_answer("info string OwnBook : true");
  } else if (std::strcmp(text, "Clear Hash") == 0) {
    engine.engine_clear_hash();
  } else if (starts_with(text, "MultiPV value ")) {
    o.multipv_lines = parse_decimal_int(text + 14);  // brought into 0..16 before each search
    debug_answer("info string MultiPV : %d", o.multipv_lines);
  } else if (starts_with(text, "NalimovCache value ")) {
    const int32_t mb = std::clamp(parse_decimal_int(text + 19), 1, 128);
    if (mb == o.nalimov_cache_mb) return 1;
    o.nalimov_cache_mb = mb;
    apply_tablebase_set_up(nullptr);  // replaces the cache only while tablebases are on
    debug_answer("info string NalimovCache : %d Mo", o.nalimov_cache_mb);
  } else if (build::kHasCpuOption && starts_with(text, "% CPU value ")) {
    int32_t percent = parse_decimal_int(text + 12);
    if (percent < 10 || percent > 100) percent = 100;
    char line[64];
    std::snprintf(line, sizeof line, "info string Cpu %d %%", percent);
    send_line(line);
    cpu_meter.limit = percent;
  } else {
    return 0;
  }
  return 1;
}

}  // namespace kerbo
