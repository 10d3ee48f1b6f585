// FEN text of a position record: the board parser of the test suite and the file-match mode
// (placement and side to move only), and the writer of the log.
#pragma once

#include "xboard/position_record.h"

namespace kerbo {

// The one static record of the board and side letter at the start of the text, or null
// when the text is malformed (read_fen with kXboardFen). Whether the core can take the
// position (one king a side, at most 16 men a side, ...) is for the caller to ask
// (xb_position_fault) before it loads it. The castling flags follow from the placement; the
// text's castling, en-passant and counter fields are not read. rest, when given, receives
// the text behind the side letter.
XbPositionRecord* xb_parse_board(const char* text, const char** rest = nullptr);
// Placement, side, castling flags and en-passant square (no counters), in a static buffer.
const char* xb_position_to_fen(const XbPositionRecord& record);

}  // namespace kerbo
