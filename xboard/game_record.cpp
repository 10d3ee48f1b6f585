#include "xboard/game_record.h"

#include <cstring>

#include "xboard/position_object.h"

namespace kerbo {

XbGameRecord xb_game{{},        {}, {}, BLACK, kXbStartClockMs, kXbStartClockMs, 0, 0, 0, 0, kXbStartClockMs,
                     NO_COLOUR, 0};

namespace {

constexpr int32_t kClockReserveMs = 2000;
constexpr int32_t kLosingScore = -600;

bool same_position(const XbPositionRecord& a, const XbPositionRecord& b) {
  return a.side == b.side && std::memcmp(a.board, b.board, sizeof a.board) == 0 &&
         std::memcmp(a.castle, b.castle, sizeof a.castle) == 0 && a.ep_square == b.ep_square;
}

const XbPositionRecord& working_record() { return xb_game.records[xb_game.working_ply]; }

}  // namespace

void xb_game_construct() {
  std::memset(&xb_game, 0, sizeof xb_game);
  xb_game_set_start(nullptr);
}

void xb_game_set_start(const XbPositionRecord* record) {
  XbGameRecord& g = xb_game;
  g.engine_side = BLACK;
  g.engine_ms = g.opponent_ms = kXbStartClockMs;
  g.current_ply = g.working_ply = 0;
  if (record != nullptr) g.records[0] = *record;
  g.increment_ms = 0;
  g.moves_per_control = 0;
  g.base_ms = kXbStartClockMs;
  g.named_side = NO_COLOUR;
  g.named_ply = 0;
}

int xb_game_record_move(int32_t score, MoveCode move, const XbPositionRecord& after, int temporary,
                        int fritz_mode) {
  XbGameRecord& g = xb_game;
  int32_t& ply = temporary ? g.working_ply : g.current_ply;
  if (ply < 0 || ply + 1 >= kXbGamePlies) return 0;
  g.scores[ply] = score;
  g.moves[ply] = move;
  ++ply;
  g.records[ply] = after;
  if (temporary) return 1;
  g.working_ply = g.current_ply;
  if (fritz_mode) g.moves[g.current_ply] = 0;
  return 1;
}

int xb_game_has_room() { return xb_game.current_ply >= 0 && xb_game.current_ply + 1 < kXbGamePlies ? 1 : 0; }

XbGameSegment xb_game_reversible_segment() {
  const XbPositionRecord* const records = xb_game.records;
  int32_t first = xb_game.working_ply;
  while (first > 0) {
    --first;
    if (records[first].fifty == 0) break;
  }
  return {&records[first], &working_record()};
}

XbTimeBudget xb_game_time_budget(int ponder, int fritz_mode) {
  const XbGameRecord& g = xb_game;
  uint32_t a = g.engine_ms > kClockReserveMs ? static_cast<uint32_t>(g.engine_ms - kClockReserveMs) : 1;
  uint32_t c;
  // Four times a share of a long clock or a large increment passes 32 bits: a wrapped
  // limit would be short, or 0, which the stop rules read as none.
  uint64_t d;
  const int32_t m = g.moves_per_control;
  if (m > 0) {
    // A base below zero from a garbled level is no time, as a clock below zero is: added
    // as unsigned it would give a period of weeks.
    if (!fritz_mode && g.working_ply % (2 * int64_t{m}) == 0 && g.base_ms > 0)
      a += static_cast<uint32_t>(g.base_ms);
    const uint32_t b = static_cast<uint32_t>(m - (g.working_ply / 2) % m);  // moves left in the period
    c = a / b;
    // A clock shorter than the moves left would give a budget of 0, which the stop rules
    // read as no limit at all: the search would never end.
    if (c < 1) c = 1;
    a -= (b - 1) * (c / 2);
    d = 4 * uint64_t{c};
  } else if constexpr (kBudgetCountsIncrement) {
    // Signed, so that a negative increment from a garbled level shortens the budget to its
    // floor instead of wrapping round to an endless one.
    const int64_t share = int64_t{a / (ponder ? 40u : 48u)} + g.increment_ms / 2;
    c = share < 1 ? 1 : static_cast<uint32_t>(share);
    d = 4 * uint64_t{c};
  } else {
    c = a / 40;
    if (c < 1) c = 1;
    return {c, 4 * c};
  }
  if (d <= a) return {c, static_cast<uint32_t>(d)};
  if (c > a / 2) return {a / 2, a};
  return {c, a};
}

int32_t xb_game_score_two_plies_back() {
  return xb_game.working_ply < 2 ? 0 : xb_game.scores[xb_game.working_ply - 2];
}

void xb_game_engine_takes_side_to_move() { xb_game.engine_side = xb_game.records[xb_game.current_ply].side; }

void xb_game_name_side_to_move(Colour side) {
  xb_game.named_side = side;
  xb_game.named_ply = xb_game.current_ply;
}

Colour xb_game_side_to_set_up() {
  const XbGameRecord& g = xb_game;
  // A side named at another ply was named for a position that is no longer the game's.
  if (g.named_side != NO_COLOUR && g.named_ply == g.current_ply) return g.named_side;
  return g.records[g.current_ply].side;
}

int xb_game_engine_to_move() { return xb_game.engine_side == xb_game.records[xb_game.current_ply].side; }

int32_t xb_game_last_engine_ply() {
  int32_t i = xb_game.current_ply;
  while (i > 0 && xb_game.records[i].side != xb_game.engine_side) --i;
  return i;
}

void xb_game_remove() {
  XbGameRecord& g = xb_game;
  if (xb_game_engine_to_move() && g.current_ply > 0) --g.current_ply;
  if (g.current_ply > 1) g.current_ply -= 2;
  g.working_ply = g.current_ply;
  g.named_side = NO_COLOUR;
}

void xb_game_undo() {
  XbGameRecord& g = xb_game;
  if (g.current_ply > 0) --g.current_ply;
  g.engine_side = g.records[g.current_ply].side == WHITE ? BLACK : WHITE;
  g.working_ply = g.current_ply;
  g.named_side = NO_COLOUR;
}

int xb_game_is_threefold_repetition() {
  const XbPositionRecord& w = working_record();
  int count = 0;
  // The game's first record is never compared: a repetition of the start position counts
  // only its later occurrences.
  for (int32_t p = xb_game.working_ply; p > 0; --p) {
    const XbPositionRecord& r = xb_game.records[p];
    if (same_position(r, w)) ++count;
    if (r.fifty == 0) break;
  }
  return count >= 3;
}

int xb_game_is_fifty_move_draw() {
  if constexpr (!kGameHasFiftyMoveRule) return 0;
  return working_record().fifty >= 100;
}

int xb_game_is_insufficient_material() {
  int minors = 0;
  for (const char c : working_record().board) {
    switch (c) {
      case 'P':
      case 'Q':
      case 'R':
      case 'p':
      case 'q':
      case 'r': return 0;
      case 'B':
      case 'N':
      case 'b':
      case 'n': ++minors; break;
      default: break;
    }
  }
  return minors <= 1;
}

int xb_game_should_resign() {
  const XbGameRecord& g = xb_game;
  const int32_t i = xb_game_last_engine_ply();
  if (i == 0) return 0;
  const int32_t s0 = g.scores[i];
  if (s0 > kLosingScore) return 0;
  int n = 6;
  // The engine's last eight scores, two plies apart; each reads the one before it (i - 2k - 2 >= 0).
  for (int k = 0; k < 8 && i - 2 * k > 1; ++k) {
    const int32_t s = g.scores[i - 2 * k];
    if (s > kLosingScore) {
      n += 2;
    } else if (s < g.scores[i - 2 * k - 2]) {
      n -= 1 + (s < -1000) + (s < -2000) + (s < -4000);
      // Only when the opponent has the time to win it.
      if (n <= 0 && (g.opponent_ms > 40000 || (s0 < -28000 && g.opponent_ms > 20000))) return 1;
    }
  }
  return 0;
}

int xb_game_is_ponder_hit(MoveCode move) {
  XbGameRecord& g = xb_game;
  if (g.current_ply < g.working_ply && g.moves[g.current_ply] == move) {
    g.current_ply = g.working_ply;
    return 1;
  }
  g.working_ply = g.current_ply;
  return 0;
}

int xb_game_accept_recorded_move(MoveCode move) {
  XbGameRecord& g = xb_game;
  const int32_t p = g.current_ply;
  MoveCode& recorded = g.moves[p];
  if (recorded == 0) return 0;
  if (recorded == move && p + 1 < kXbGamePlies) {
    g.current_ply = g.working_ply = p + 1;
    return 1;
  }
  const int32_t end = kOffRecordMoveClearsContinuation ? kXbGamePlies : p + 1;
  for (int32_t q = p; q < end; ++q) g.moves[q] = 0;
  xb_position_reset_hash();
  return 0;
}

}  // namespace kerbo
