// One search of the console builds on a record of the game.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "console/position_record.h"
#include "console/search_status.h"

namespace kerbo {

// The root of the running search, for the hooks: its board, side and legal list (the
// root search reorders the list in place), and whether the books may answer.
struct WbSearchRoot {
  Board board;
  int side = WHITE;
  MoveListEntry* start = nullptr;
  MoveListEntry* end = nullptr;
  int32_t book_allowed = 0;
  uint64_t nodes = 0;  // the count of the last report

  int32_t count() const { return static_cast<int32_t>(end - start); }
  // The root entry of a move code, or null.
  const MoveListEntry* find(MoveCode code) const;
};

extern WbSearchRoot wb_search_root;

// Resets the table to megabytes, loads the record, restarts the move clock and runs the
// root search over the record's legal moves with the game keys of status, the book
// allowed or not; the result is in status.
void wb_search_record(const WbPositionRecord& record, WbSearchStatus& status, int32_t megabytes,
                      int32_t book_allowed);

}  // namespace kerbo
