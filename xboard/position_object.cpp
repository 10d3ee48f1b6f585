/*
 * Keeps one position record as the master copy and treats the engine board as a working copy of
 * it. Operations load the record into the board, let the core generate, play or search there, and
 * then either store the result back or load the record again to drop what the core left behind. A
 * played move is the only thing here that brings board state back into the record. Searches also
 * take the keys of earlier positions, gathered from the game's records.
 */
#include "xboard/position_object.h"

#include "core/board.h"
#include "core/board_image.h"
#include "core/engine.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/position_check.h"
#include "core/root_search.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "io/send_line.h"
#include "io/size_ht_notice.h"
#include "xboard/search_control.h"
#include "xboard/xb_settings.h"
#include "xboard/xb_core_functions.h"

namespace kerbo {

namespace {

XbPositionRecord object_record = kXbStartRecord;
HashKey repetition_keys[kXbRepetitionKeys];
int repetition_key_count = 0;

constexpr char kWhiteLetters[] = " PNBRQK";
constexpr char kBlackLetters[] = " pnbrqk";

}  // namespace

bool xb_book_allowed = false;

void xb_position_construct() {
  // The tables are built before any position is loaded, since loading already runs core code.
  xb_build_tables();
  if constexpr (kXbConstructLoadsThroughLoader) {
    xb_position_load(nullptr);
  } else {
    object_record = kXbStartRecord;
    xb_position_load_board();
  }
}

int xb_position_load(const XbPositionRecord* record) {
  object_record = record != nullptr ? *record : kXbStartRecord;
  xb_position_load_board();
  return 1;
}

XbPositionRecord* xb_position_record() { return &object_record; }

void xb_position_load_board() {
  engine.engine_load_position(board_image_of(object_record));
  // Only the lowest bit of the side word is used, so the core is handed 0 or 1 whatever the record
  // holds.
  xb_recompute_state(object_record.side & 1);
}

void xb_position_store_board(int side) {
  XbPositionRecord& r = object_record;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = pos.board[s];
    // A type outside PAWN to KING is stored as an empty square, which also keeps the index inside
    // the letter strings.
    const PieceType type = sq.type >= PAWN && sq.type <= KING ? sq.type : EMPTY;
    r.board[s] = sq.colour == BLACK ? kBlackLetters[type] : kWhiteLetters[type];
  }
  r.castle[0] = (pos.castle_rights & CASTLE_WK) != 0;
  r.castle[1] = (pos.castle_rights & CASTLE_WQ) != 0;
  r.castle[2] = (pos.castle_rights & CASTLE_BK) != 0;
  r.castle[3] = (pos.castle_rights & CASTLE_BQ) != 0;
  r.has_castled[WHITE] = pos.has_castled[WHITE];
  r.has_castled[BLACK] = pos.has_castled[BLACK];
  r.ep_square = pos.ep_square;
  r.fifty = pos.fifty;
  r.side = side;
}

int xb_position_legal_moves(MoveCode* out) {
  xb_position_load_board();
  uint32_t codes[kMaxGeneratedMoves + 1];
  uint32_t in_check = 0;
  const int count = engine.engine_legal_moves(codes, &in_check);
  const int kept = count < kXbMoveListSize ? count : kXbMoveListSize;
  for (int i = 0; i < kept; ++i) out[i] = codes[i];
  // With no moves the list stays untouched and the result tells mate from stalemate, so callers
  // must test for a result above 0 before reading it.
  if (count == 0) return in_check != 0 ? -1 : 0;
  return kept;
}

int xb_position_apply_move(MoveCode move) {
  xb_position_load_board();
  const int side = object_record.side & 1;
  prepare_search(side);
  MoveListEntry list[kMaxGeneratedMoves];
  const int count = generate_legal_moves(list, side, 0, list + kMaxGeneratedMoves);
  for (int i = 0; i < count; ++i) {
    // Codes are compared against the legal list, so an illegal or stale code matches nothing and
    // never reaches make_move.
    if (move_code(list[i].move) != move) continue;
    make_move(side, 0, &list[i]);
    // After the move the other side is to play, hence 1 - side both in the record and for the
    // derived state.
    xb_position_store_board(1 - side);
    xb_recompute_state(1 - side);
    return 1;
  }
  // The record was not touched; loading it again undoes what the preparation and generation did to
  // the engine board.
  xb_position_load_board();
  return 0;
}

void xb_position_search(const XbGameSegment* segment, int book) {
  repetition_key_count = 0;
  if (segment != nullptr && segment->last != nullptr && segment->first != nullptr) {
    // From the searched position back through the reversible part of the game.
    for (const XbPositionRecord* p = segment->last;; --p) {
      // The key is added before the end test, so the position with counter 0 is included: counters
      // 3, 2, 1, 0 give four keys. Stepping back with --p needs both ends of the segment to lie in
      // the same array.
      repetition_keys[repetition_key_count++] = board_image_key(board_image_of(*p));
      if (p == segment->first || p->fifty <= 0 || repetition_key_count == kXbRepetitionKeys) break;
    }
  }
  xb_position_load_board();
  xb_begin_search(&object_record);

  const int side = object_record.side & 1;
  xb_recompute_state(side);
  prepare_search(side);
  const int count = generate_legal_moves(root_moves, side, 0);
  xb_recompute_state(side);
  engine.engine_clear_stop();
  // The core's root search of these builds asks the book first (through root_book_move) and
  // ends through the search-done hook.
  xb_book_allowed = book != 0;
  // Moves and keys are passed as begin and end pointers; without a segment the key range is empty.
  // The book permission is set only around this call.
  search_root(side, root_moves, root_moves + count, repetition_keys, repetition_keys + repetition_key_count,
              kNormalMaxPly);
  xb_book_allowed = false;
  // A stopped search leaves its line on the board.
  xb_position_load_board();
}

void xb_position_reset_hash() {
  const int32_t asked = xb_settings().size_ht;
  engine.engine_xb_hash_reset(asked);
  // A SIZE_HT the machine cannot give is said once, with the block searched with instead.
  static bool told = false;
  // The notice is given at most once per program run, even if later resets ask for another size; a
  // reset with nothing to tell leaves it available.
  char notice[96];
  if (!told &&
      size_ht_notice(notice, sizeof notice, asked, engine.engine_xb_hash_megabytes(), kXbHashMaxMegabytes)) {
    told = true;
    send_line(notice);
  }
}

int xb_position_repetition_key_count() { return repetition_key_count; }

const char* xb_position_fault(const XbPositionRecord& record) {
  return position_fault(board_image_of(record), kKingsSideBySide);
}

}  // namespace kerbo
