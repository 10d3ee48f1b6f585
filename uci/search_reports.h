// What a running search reports: the hooks the root search calls, every
// "info" line, the MultiPV table and the easy move.
#pragma once

#include <cstdint>

#include "core/hooks.h"
#include "core/types.h"

namespace kerbo {

inline constexpr int kMultiPvLines = 16;
inline constexpr int kMultiPvMoves = 15;

struct MultiPvEntry {
  uint64_t nodes;
  int32_t depth;  // 0 marks an empty entry
  uint32_t time;
  int32_t score;
  int32_t bound;  // 0 exact, 1 lower bound, 2 upper bound
  uint32_t pv[kMultiPvMoves];
  uint32_t pv_end;  // always 0, so that the line always ends
};

struct MultiPvTable {
  MultiPvEntry entries[kMultiPvLines];
  int32_t count;  // 0 when MultiPV is off, else 2 to 16
  uint32_t last_print_time;
};

extern MultiPvTable multipv_table;
// Silences the single-line principal-variation lines (the benchmark clears it).
extern uint32_t pv_lines_enabled;

// "mate %d" for a score above 28000, else "cp %d"; a static text each call overwrites.
const char* score_to_text(Score score);
void print_pv_line(uint32_t elapsed, const PvLine& pv);
void print_multipv_line(const MultiPvEntry& entry, int number);
int multipv_sort(MultiPvTable& table);
void multipv_print_all(MultiPvTable& table);
void multipv_record(MultiPvTable& table, const PvLine& pv, Score score, int32_t bound);
void multipv_clear(MultiPvTable& table);
// "info nps %d nodes %I64d" (and " tbhits %d") after a search.
void print_final_stats();
// The periodic "info hashfull"/"info cpuload" pair, from the 10 ms poll.
void report_periodic_lines();

}  // namespace kerbo
