/*
 * Turns a time control text into periods, counts the seconds each side uses, and shares out the
 * time for a move. Periods are stored as running totals, so both the move and the second limits
 * count from the start of the game, and a period with 0 moves covers the rest of it. The parser
 * fills the table first; wb_allocate_move_time then finds the period by the moves played and
 * leaves the target in the control, while the maximum goes back to the caller alone.
 */
#include "console/time_control.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kerbo {

WbTimeControl wb_time_control;

namespace {

constexpr int kPeriods = 4;
constexpr int kWorkSize = 128;
// The rest of the game is planned as this many moves.
constexpr int64_t kRestOfGameMoves = 40;

// Numbers of any size in the text are held at the 32-bit limits instead of overflowing.
int32_t clamp32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The C library's integer reading: leading blanks, a sign, digits; 0 for no number.
int32_t read_number(const char* text) { return clamp32(std::strtol(text, nullptr, 10)); }

// Index of the first period that counts the rest of the game or ends after move
// moves_played; kPeriods when every period is past.
int current_period(const WbTimeControl& control, int32_t moves_played) {
  int n = 0;
  while (n < kPeriods && control.periods[n].moves != 0 && control.periods[n].moves <= moves_played) ++n;
  return n;
}

// Prints the running totals: "5/40+5/40" shows 5 minutes for 40 moves, then 10 minutes for 80.
void print_table(const WbTimeControl& control, int used_periods) {
  for (int n = 0; n < used_periods; ++n) {
    const WbTimePeriod& p = control.periods[n];
    std::printf("Control %d : ", n + 1);
    std::printf("temps %4d minutes ", p.seconds / 60);
    if (p.moves != 0)
      std::printf("pour %2d coups\n", p.moves);
    else
      std::printf("pour tous les coups\n");
  }
}

// Plans a period with a move count, holding back half a target for each later move. With 60 s left
// for 2 moves the target is 30 and the maximum 60 - 15 = 45; as 4 * 30 exceeds that, the target
// drops to 22. With 300 s for 40 moves the result is 7 and 28.
WbMoveTime counted_period_share(int64_t period_seconds, int64_t used, int64_t moves_to_go) {
  int64_t left = period_seconds - used;
  if (left < 0) left = 1;
  int64_t target = left / moves_to_go;
  int64_t maximum = left - (moves_to_go - 1) * (target / 2);
  if (maximum < 0) maximum = 1;
  if (4 * target > maximum) {
    if (target > maximum / 2) target = maximum / 2;
  } else {
    maximum = 4 * target;
  }
  return {clamp32(target), clamp32(maximum)};
}

// Shares the time evenly with a maximum of four targets, unless that would overrun the period:
// with 60 s left for 2 moves, the maximum is 60 and the target 30. An overdrawn period gives 0 for
// both.
WbMoveTime plain_share(int64_t period_seconds, int64_t used, int64_t moves_to_go) {
  int64_t target = (period_seconds - used) / moves_to_go;
  int64_t maximum = 4 * target;
  if (used + maximum > period_seconds) {
    maximum = period_seconds - used;
    target = maximum / 2;
  }
  if (target < 0) target = 0;
  if (maximum < 0) maximum = 0;
  return {clamp32(target), clamp32(maximum)};
}

}  // namespace

int32_t wb_parse_time_control(WbTimeControl& control, const char* text) {
  char work[kWorkSize];
  std::snprintf(work, sizeof work, "%s", text);
  for (WbTimePeriod& p : control.periods) p = WbTimePeriod{0, 0};

  int used_periods = 0;
  const char* item = work;
  for (int n = 0; n < kPeriods; ++n) {
    const char* slash = std::strchr(item, '/');
    // A text without a slash leaves the whole table at zero.
    if (slash == nullptr) break;
    const WbTimePeriod previous = n > 0 ? control.periods[n - 1] : WbTimePeriod{0, 0};
    WbTimePeriod& period = control.periods[n];
    period.seconds = clamp32(int64_t{read_number(item)} * 60 + previous.seconds);
    used_periods = n + 1;
    const char* moves = slash + 1;
    if (*moves == '*') break;  // the rest of the game: moves stay 0
    period.moves = clamp32(int64_t{read_number(moves)} + previous.moves);
    const char* plus = std::strchr(moves, '+');
    if (plus == nullptr) break;
    item = plus + 1;
  }
  if constexpr (kTimeControlIsTraced) print_table(control, used_periods);
  return 1;
}

void wb_set_clock_from_time(WbTimeControl& control, const char* word, int32_t ply, int32_t side_to_move) {
  const int32_t centiseconds = read_number(word);
  const int32_t moves_played = ply / 2;
  std::printf("NbCoup : %d\n", moves_played);
  int n = current_period(control, moves_played);
  // Past the last counted period, the last entry still serves as the base.
  if (n == kPeriods) n = kPeriods - 1;
  // The word gives the time left, the control keeps the time used: in a 300 s period "12000" means
  // 120 s left and stores 300 - 120 + 4 = 184.
  control.seconds_used[1 - (side_to_move & 1)] =
      clamp32(int64_t{control.periods[n].seconds} - centiseconds / 100 + 4);
}

void wb_count_seconds(WbTimeControl& control, int32_t passed, int32_t side) {
  control.move_seconds = clamp32(int64_t{control.move_seconds} + passed);
  control.seconds_used[side & 1] = clamp32(int64_t{control.seconds_used[side & 1]} + passed);
}

WbMoveTime wb_allocate_move_time(WbTimeControl& control, int32_t seconds_used, int32_t ply) {
  const int32_t moves_played = ply / 2;
  if constexpr (kTimeControlIsTraced) std::printf("TempsUtilise %s\n", wb_format_seconds_hms(seconds_used));
  const int n = current_period(control, moves_played);
  if constexpr (kTimeControlIsTraced) std::printf("[%d]", n);

  // Stands when every period is past.
  WbMoveTime time{1, 4};
  if (n < kPeriods) {
    const WbTimePeriod& period = control.periods[n];
    // At least 1, as current_period skips periods that end at or before moves_played; the
    // divisions in the shares rely on it.
    const int64_t moves_to_go = period.moves != 0 ? int64_t{period.moves} - moves_played : kRestOfGameMoves;
    if constexpr (kAllocationKeepsMovesInReserve) {
      time = period.moves != 0 ? counted_period_share(period.seconds, seconds_used, moves_to_go)
                               : plain_share(period.seconds, seconds_used, moves_to_go);
    } else {
      time = plain_share(period.seconds, seconds_used, moves_to_go);
    }
  }

  if constexpr (kTimeControlIsTraced) {
    std::printf("cpjoue : %d ", moves_played);
    // Printed by separate calls because wb_format_seconds_hms reuses one static buffer.
    std::printf("moy : %s ", wb_format_seconds_hms(time.target_seconds));
    std::printf("max : %s\n", wb_format_seconds_hms(time.max_seconds));
    // These floors apply in the traced builds only, after the printing, so the lines above show
    // the values before them.
    if (time.target_seconds < 1) time.target_seconds = 1;
    if (time.max_seconds < 4) time.max_seconds = 4;
  }
  control.target_seconds = time.target_seconds;
  control.half_target = time.target_seconds / 2;
  return time;
}

// Tells whether fewer than three moves remain to the next control: at 40 moves, 38 played gives 1
// and 37 gives 0. The rest of the game has no control ahead and gives 0.
int32_t wb_near_time_control(const WbTimeControl& control, int32_t ply) {
  const int32_t moves_played = ply / 2;
  for (const WbTimePeriod& p : control.periods) {
    if (p.moves == 0) return 0;
    if (moves_played < p.moves) return p.moves - moves_played < 3 ? 1 : 0;
  }
  return 1;
}

// Gives nine columns in a static buffer that the next call overwrites: 3725 becomes " 1h02m05s"
// and 65 becomes "    1m05s".
const char* wb_format_seconds_hms(int32_t seconds) {
  static char text[16];
  // 356400 is 99 * 3600; more would need a third hour digit.
  if (seconds > 356400) {
    std::strcpy(text, " > 99h   ");
    return text;
  }
  char* p = text;
  const auto room = [&] { return sizeof text - static_cast<size_t>(p - text); };
  if (seconds >= 3600) {
    p += std::snprintf(p, room(), "%02dh", seconds / 3600);
    seconds %= 3600;
  } else {
    p += std::snprintf(p, room(), "000");
  }
  if (seconds >= 60) {
    p += std::snprintf(p, room(), "%02dm", seconds / 60);
    seconds %= 60;
  } else {
    p += std::snprintf(p, room(), "000");
  }
  if (seconds >= 0) std::snprintf(p, room(), "%02ds", seconds);
  // Stops after seven columns so that 0 seconds still shows "0s".
  for (int i = 0; i < 7 && text[i] == '0'; ++i) text[i] = ' ';
  return text;
}

}  // namespace kerbo
