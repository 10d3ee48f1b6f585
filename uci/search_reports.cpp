/*
 * Turns the root search's callbacks into "info" lines and keeps search_control current for the
 * stop rules. A root result first updates score, bound, best move and ponder move, then asks its
 * stop rule, and last passes the throttle that decides on a line; a nonzero return asks the search
 * to stop. MultiPV results go through a sorted table instead, whose first entry supplies the best
 * move. Node counts are stored as they arrive, and the lines print the latest one. While
 * bench_mode is set, the current-move and periodic lines stay silent and bench_result is filled at
 * iteration starts.
 */
#include "uci/search_reports.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/build_config.h"
#include "core/engine.h"
#include "core/search_flags.h"
#include "uci/benchmark.h"
#include "uci/cpu_meter.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/search_control.h"
#include "io/send_line.h"
#include "uci/stop_rules.h"

namespace kerbo {

MultiPvTable multipv_table;
uint32_t pv_lines_enabled = 1;

namespace {

constexpr uint32_t kQuietMs = 1000;           // nothing but key results before this
constexpr uint32_t kResultThrottleMs = 1000;  // between ordinary result lines
constexpr uint32_t kMultiPvThrottleMs = 2000;
// The periodic pair: from 5.40 "info hashfull"/"info cpuload" every 2 s; before, every
// second, 5.13 on "info hashfull %d nps %d" alone, up to 5.12 "info nps %d".
constexpr uint32_t kPeriodicMs = build::kHasTicker ? 2000 : 1000;
constexpr bool kPeriodicHashfull = build::from(513);

// Which results print before a second has passed since the last one printed.
enum class ResultThrottle {
  mates_and_deep,       // up to 5.12: mates and results deeper than 10 plies (else after 1 s)
  new_best_exact_deep,  // 5.13 to 5.30: also new best moves and exact results
  new_best_exact,       // from 5.40: depth is no reason any more
};
constexpr ResultThrottle kResultThrottle = build::from(540)   ? ResultThrottle::new_best_exact
                                           : build::from(513) ? ResultThrottle::new_best_exact_deep
                                                              : ResultThrottle::mates_and_deep;
// The test is strict, so depth 11 is the first that counts as deep.
constexpr int32_t kDeepResultPly = 10;
constexpr int32_t kDeepMultiPvEntry = 32;

char score_text[32];

const char* bound_text(int32_t bound) { return bound == 1 ? " lowerbound" : bound == 2 ? " upperbound" : ""; }

// Appends the first move always, the rest while non-zero, one blank between.
void append_moves(char* line, size_t size, const uint32_t* moves, int max_moves) {
  size_t used = std::strlen(line);
  for (int i = 0; i < max_moves && (i == 0 || moves[i] != 0); ++i) {
    const int written =
        std::snprintf(line + used, size - used, "%s%s", i == 0 ? "" : " ", move_to_text(moves[i]));
    // snprintf returns the length it wanted to write, so a value of at least the remaining size
    // means the text was cut. Stopping there keeps used below size, and size - used from wrapping
    // round.
    if (written < 0 || static_cast<size_t>(written) >= size - used) break;
    used += static_cast<size_t>(written);
  }
}

// Whether a root result that does not stop the search prints its line.
bool result_line_due(const SearchControl& sc, uint32_t elapsed, bool changed, int32_t bound, Score score) {
  const bool deep = sc.current_depth > kDeepResultPly;
  if (kResultThrottle == ResultThrottle::mates_and_deep)
    return elapsed > kQuietMs || deep || score > kWinningMate;
  // The second counts from the last line printed, not from the start: after a line at 3000 ms, an
  // unchanged best move with a bound score prints from 4001 ms on, while a new best move, an exact
  // score or a winning mate prints at once.
  if (elapsed > sc.last_pv_time + kResultThrottleMs || changed || bound == 0 || score > kWinningMate)
    return true;
  return kResultThrottle == ResultThrottle::new_best_exact_deep && deep;
}

}  // namespace

const char* score_to_text(Score score) {
  // A score of 29997 gives (30001 - 29997) / 2 = "mate 2", and 29998 gives "mate 1" because the
  // division drops the half. Negative scores, however low, take the "cp" form.
  if (score > kWinningMate)
    std::snprintf(score_text, sizeof score_text, "mate %d", (30001 - score) / 2);
  else
    std::snprintf(score_text, sizeof score_text, "cp %d", score);
  return score_text;
}

void print_pv_line(uint32_t elapsed, const PvLine& pv) {
  if (!pv_lines_enabled) return;
  const SearchControl& sc = search_control;
  char line[1024];
  std::snprintf(line, sizeof line, "info score %s%s depth %d nodes %" PRIu64 " time %u pv ",
                score_to_text(sc.score), bound_text(sc.bound), sc.current_depth, sc.nodes, elapsed);
  append_moves(line, sizeof line, pv.moves, 32);
  send_line(line);
}

void print_multipv_line(const MultiPvEntry& entry, int number) {
  char line[1024];
  std::snprintf(line, sizeof line, "info multipv %d score %s%s depth %d nodes %" PRIu64 " time %u pv ",
                number, score_to_text(entry.score), bound_text(entry.bound), entry.depth, entry.nodes,
                entry.time);
  append_moves(line, sizeof line, entry.pv, kMultiPvMoves);
  send_line(line);
  search_control.pv_printed = 1;
}

// Puts a later entry ahead of an earlier one only when it scores higher and is searched at least
// as deep: depth 9 with score 45 passes depth 8 with score 30, but depth 8 with score 45 stays
// behind depth 9 with score 30. Equal scores keep their order. The result tells the caller whether
// any entries changed places.
int multipv_sort(MultiPvTable& table) {
  const int c = table.count;
  int moved = 0;
  for (int i = 0; i + 1 < c; ++i)
    for (int j = i + 1; j < c; ++j) {
      MultiPvEntry& a = table.entries[i];
      MultiPvEntry& b = table.entries[j];
      if (b.depth >= a.depth && b.score > a.score) {
        const MultiPvEntry t = a;
        a = b;
        b = t;
        moved = 1;
      }
    }
  const MultiPvEntry& first = table.entries[0];
  // Checked even when nothing moved, because the entry just recorded may itself be the first one.
  if (first.pv[0] != search_control.best_move) {
    search_control.best_move = first.pv[0];
    search_control.ponder_move = first.pv[1];
  }
  return moved;
}

void multipv_print_all(MultiPvTable& table) {
  // The time is noted before printing, as the throttle in multipv_record measures from it. Line
  // numbers follow the sorted order, and empty entries are skipped.
  table.last_print_time = search_elapsed();
  for (int i = 0; i < table.count; ++i)
    if (table.entries[i].depth != 0) print_multipv_line(table.entries[i], i + 1);
}

// Leaves count alone, which the search block has set just before. Zeroed depths mark the entries
// empty, and zeroed pv_end fields close their move lists.
void multipv_clear(MultiPvTable& table) { std::memset(table.entries, 0, sizeof table.entries); }

void multipv_record(MultiPvTable& table, const PvLine& pv, Score score, int32_t bound) {
  if (table.count <= 0) return;
  const uint32_t elapsed = search_elapsed();
  int slot = -1;
  // A root move keeps one entry, found by its first move, so a deeper result replaces the earlier
  // one. Failing that, the first empty entry is taken, and in a full table the last one.
  for (int i = 0; i < table.count && slot < 0; ++i)
    if (table.entries[i].pv[0] == pv.moves[0] || table.entries[i].depth == 0) slot = i;
  const bool took_last = slot < 0;
  if (took_last) slot = table.count - 1;

  MultiPvEntry& entry = table.entries[slot];
  entry.depth = search_control.current_depth;
  entry.time = elapsed;
  entry.nodes = search_control.nodes;
  entry.bound = bound;
  // Without a score, the depth, time, nodes and bound are refreshed while the entry's earlier
  // score and moves stay.
  if (score != kNoScore) {
    entry.score = score;
    std::memcpy(entry.pv, pv.moves, sizeof entry.pv);
    entry.pv_end = 0;
  }
  const int moved = multipv_sort(table);

  // Printing concerns the whole table, since one result can renumber the others. For a scored
  // result that found its own slot, a bound that changed no order is held back for 2000 ms after
  // the last print: with that at 5000 ms, one at 6500 ms is stored silently and one at 7001 ms
  // prints.
  bool print = false;
  if (took_last)
    print = elapsed > kQuietMs || table.entries[table.count - 1].depth != 0;
  else if (score == kNoScore)
    print = elapsed > kQuietMs || table.entries[slot].depth > kDeepMultiPvEntry;
  else if (!moved && bound != 0 && elapsed - table.last_print_time <= kMultiPvThrottleMs)
    print = false;
  else
    print = elapsed > kQuietMs;
  if (print) multipv_print_all(table);
}

void report_nodes(uint64_t node_count) { search_control.nodes = node_count; }

int on_iteration_start(int32_t depth) {
  SearchControl& sc = search_control;
  sc.current_depth = depth;
  const uint32_t elapsed = search_elapsed();
  if (elapsed > kQuietMs) {
    char line[64];
    std::snprintf(line, sizeof line, "info depth %d", depth);
    send_line(line);
  }
  if (bench_mode != 0) {
    // The depth before this one is complete.
    bench_result.depth = depth - 1;
    bench_result.ms = static_cast<int32_t>(elapsed);
    bench_result.value = 0.0f;
    bench_result.nodes = sc.nodes;
  }
  if (iteration_start_rules(sc, depth, elapsed)) return 1;
  // Must follow the rules above: they compare the last score with the earlier reference. Updated
  // first, a reference below a winning mate would equal the score, and a falling score would go
  // unnoticed.
  update_reference_score(sc);
  return 0;
}

int on_root_move(MoveCode move, int32_t index, int32_t count) {
  (void)count;
  const uint32_t elapsed = search_elapsed();
  if (elapsed > kQuietMs && bench_mode == 0) {
    char line[64];
    std::snprintf(line, sizeof line, "info currmove %s currmovenumber %d", move_to_text(move), index + 1);
    send_line(line);
  }
  return root_move_rule(search_control, elapsed);
}

int on_root_result(Score score, int32_t bound, const PvLine& pv) {
  SearchControl& sc = search_control;
  sc.score = score;
  sc.bound = bound;
  bool changed = false;
  if (pv.moves[0] == sc.best_move) {
    // A line cut to one move carries no reply, so the earlier reply to the same best move is kept.
    // A new best move always replaces it, even with 0, because the old reply belonged to another
    // move.
    if (pv.moves[1] != 0) sc.ponder_move = pv.moves[1];
  } else {
    sc.best_move = pv.moves[0];
    sc.ponder_move = pv.moves[1];
    changed = true;
  }
  const uint32_t elapsed = search_elapsed();
  // Asked after the score and bound are stored, as the rule reads them from there. A result that
  // ends the search skips the throttle.
  if (root_result_rule(sc, elapsed)) {
    print_pv_line(elapsed, pv);
    return 1;
  }
  if (result_line_due(sc, elapsed, changed, bound, score)) {
    print_pv_line(elapsed, pv);
    sc.last_pv_time = elapsed;
    sc.pv_printed = 1;
  }
  return 0;
}

int on_multipv_result(Score score, int32_t bound, const PvLine& pv) {
  multipv_record(multipv_table, pv, score, bound);
  return 0;
}

int is_infinite() { return search_control.infinite ? 1 : 0; }

void set_easy_move(MoveCode move) {
  // Any other move stores 0, which also clears an easy move left from before.
  search_control.easy_move = move != 0 && game_record.game_is_recapture(move) ? move : 0;
}

void print_final_stats() {
  const uint32_t elapsed = search_elapsed();
  // Nothing is printed within the first millisecond tick, which also keeps the rate below from
  // dividing by zero.
  if (elapsed == 0) return;
  const uint64_t nodes = engine.engine_node_count();
  const uint64_t rate = nodes * 1000 / elapsed;
  char line[128];
  int used =
      std::snprintf(line, sizeof line, "info nps %d nodes %" PRIu64, static_cast<int32_t>(rate), nodes);
  if (search_flags.tb_hits != 0 && used > 0)
    std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " tbhits %d",
                  static_cast<int32_t>(search_flags.tb_hits));
  send_line(line);
}

void report_periodic_lines() {
  SearchControl& sc = search_control;
  const uint32_t elapsed = search_elapsed();
  if (elapsed <= sc.next_info_time) return;
  const uint64_t delta = sc.nodes - sc.info_nodes;
  sc.info_nodes = sc.nodes;
  // The previous report lay at next_info_time - 2000; the first one counts from the start.
  const bool first = sc.next_info_time == kQuietMs;
  // With a 2000 ms period, a first report at 1010 ms covers 1010 ms and sets the next time to
  // 3010; a report at 3020 ms then covers 3020 - (3010 - 2000) = 2010 ms.
  const uint32_t interval = first ? elapsed : elapsed - (sc.next_info_time - kPeriodicMs);
  if (bench_mode == 0) {  // the benchmark's searches print no periodic lines
    char line[96];
    const int32_t nps = static_cast<int32_t>(delta * 1000 / (interval ? interval : 1));
    if (kPeriodicHashfull)
      std::snprintf(line, sizeof line, "info hashfull %u nps %d", engine.engine_hashfull(), nps);
    else
      std::snprintf(line, sizeof line, "info nps %d", nps);
    send_line(line);
    if constexpr (build::kHasTicker) {
      std::snprintf(line, sizeof line, "info cpuload %u", cpu_meter.cpu_load_since_last());
      send_line(line);
    }
  }
  // Counted from this report, not from the time it was due, so a late poll is not followed by a
  // hurried second report.
  sc.next_info_time = elapsed + kPeriodicMs;
}

}  // namespace kerbo
