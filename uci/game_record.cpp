/*
 * Keeps the game in parallel arrays indexed by ply, with moves[i] leading from entry i to entry i
 * + 1. game_set_fen returns to ply 0, then game_play_move steps forward, either reusing the stored
 * next entry or building it through apply_move. Entries beyond ply may still hold an earlier line,
 * and a move code of 0 marks where that line ends. The remaining queries look back from ply and
 * change nothing.
 */
#include "uci/game_record.h"

#include <cstring>

#include "core/build_config.h"
#include "core/engine.h"
#include "uci/notation.h"

namespace kerbo {

GameRecord game_record;

namespace {

constexpr Square kA1 = 0, kC1 = 2, kD1 = 3, kE1 = 4, kF1 = 5, kG1 = 6, kH1 = 7;
constexpr Square kA8 = 56, kC8 = 58, kD8 = 59, kE8 = 60, kF8 = 61, kG8 = 62, kH8 = 63;
enum { WK = 0, WQ = 1, BK = 2, BQ = 3 };  // castle[] entries

constexpr char kEmpty = ' ';

char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Castling by the king's move from its home square; the rook follows.
void castle_king(PositionRecord& p, Square from, Square to, int colour) {
  const Square home = colour == 0 ? kE1 : kE8;
  if (from != home) return;
  const Square g = colour == 0 ? kG1 : kG8, c = colour == 0 ? kC1 : kC8;
  if (to == g || to == c) {
    const Square rook_from = to == g ? (colour == 0 ? kH1 : kH8) : (colour == 0 ? kA1 : kA8);
    const Square rook_to = to == g ? (colour == 0 ? kF1 : kF8) : (colour == 0 ? kD1 : kD8);
    p.board[rook_to] = p.board[rook_from];
    p.board[rook_from] = kEmpty;
    p.has_castled[colour] = 1;
  }
  // Every king move from home ends both rights, whether it castles or not.
  uint32_t& king_side = p.castle[colour == 0 ? WK : BK];
  uint32_t& queen_side = p.castle[colour == 0 ? WQ : BQ];
  if (king_side || queen_side) {
    king_side = queen_side = 0;
    p.fifty = 0;  // losing a right is irreversible
  }
}

// The right tied to a corner square, or -1.
int corner_right(Square s) {
  switch (s) {
    case kA1: return WQ;
    case kH1: return WK;
    case kA8: return BQ;
    case kH8: return BK;
    default: return -1;
  }
}

// Applies the move to p: nothing is checked, the record plays what it is given.
void apply_move(PositionRecord& p, MoveCode move) {
  const Square from = move_from(move);
  const Square to = move_to(move);
  const char mover = p.board[from];
  const char promotion = promotion_letter(move);

  ++p.fifty;
  // An en-passant chance lasts one move; 0 can mean none because a1 is never such a square.
  p.ep_square = 0;

  if (is_piece_letter(p.board[to])) {
    p.fifty = 0;
  } else if ((mover == 'P' || mover == 'p') && file_of(from) != file_of(to)) {
    // The captured pawn stands on the mover's rank and the target's file: e5d6 (36 to 43) empties
    // 4 * 8 + 3 = 35, d5.
    p.board[rank_of(from) * 8 + file_of(to)] = kEmpty;  // en-passant capture
  }

  // A double step leaves an e.p. square only when an enemy pawn stands beside the arrival.
  if (mover == 'P') {
    p.fifty = 0;
    if (rank_of(from) == 1 && rank_of(to) == 3) {
      // The file tests keep the neighbour on the same rank: beside a4 (24), index 23 would be h3.
      const bool left = file_of(from) != 0 && p.board[to - 1] == 'p';
      const bool right = file_of(from) != 7 && p.board[to + 1] == 'p';
      // The square passed over: e2e4 gives (12 + 28) / 2 = 20, e3.
      if (left || right) p.ep_square = static_cast<uint32_t>((from + to) / 2);
    }
  } else if (mover == 'p') {
    p.fifty = 0;
    if (rank_of(from) == 6 && rank_of(to) == 4) {
      const bool left = file_of(from) != 0 && p.board[to - 1] == 'P';
      const bool right = file_of(from) != 7 && p.board[to + 1] == 'P';
      if (left || right) p.ep_square = static_cast<uint32_t>((from + to) / 2);
    }
  } else if (mover == 'K') {
    castle_king(p, from, to, 0);
  } else if (mover == 'k') {
    castle_king(p, from, to, 1);
  }

  // A capture on a corner takes the right of the rook that stood there; its fifty count is already
  // 0.
  if (const int right = corner_right(to); right >= 0) p.castle[right] = 0;
  if (const int right = corner_right(from); right >= 0) {
    // Only the first departure from a corner loses a right, so later ones leave the count running.
    if (p.castle[right]) p.fifty = 0;
    p.castle[right] = 0;
  }

  if (promotion) {
    p.fifty = 0;
    p.board[to] = mover == 'p' ? to_lower(promotion) : promotion;
  } else {
    p.board[to] = mover;
  }
  p.board[from] = kEmpty;
  p.side = p.side == 0 ? 1 : 0;
}

}  // namespace

GameRecord::GameRecord() {
  ply = 0;
  std::memset(positions, 0, sizeof positions);
  std::memset(keys, 0, sizeof keys);
  std::memset(scores, 0, sizeof scores);
  std::memset(reserved, 0, sizeof reserved);
  std::memset(moves, 0, sizeof moves);

  positions[0] = *parse_fen(kStartFen);
  keys[0] = record_key(positions[0]);
  scores[0] = kNoScore;
}

int GameRecord::game_set_fen(const char* fen, const char** fault) {
  const PositionRecord* parsed = parse_fen(fen);
  const char* why = parsed ? position_fault(*parsed) : "unreadable FEN";
  if (why) {
    game_refuse_position();
    if (fault) *fault = why;
    return 0;
  }
  ply = 0;
  ++resets;
  has_position = true;
  // The same first position keeps moves, keys and scores, and skips the table clearing below. When
  // a game is sent again with one move more, game_play_move then steps through the known moves and
  // applies only the new one.
  if (std::memcmp(parsed, &positions[0], sizeof(PositionRecord)) == 0) return 1;

  positions[0] = *parsed;
  keys[0] = record_key(positions[0]);
  scores[0] = kNoScore;
  reserved[0] = 0;
  // Without this, a first move equal to the old game's would step into a position reached from the
  // old start.
  moves[0] = 0;
  // Before 5.13 a new game keeps what the table learnt.
  if constexpr (build::kNewFenClearsHash) engine.engine_clear_hash();
  return 1;
}

void GameRecord::game_refuse_position() {
  ply = 0;
  ++resets;
  has_position = false;
}

int GameRecord::game_play_move(MoveCode move) {
  move = move_code(move);
  if (move == 0 || ply + 1 >= kGamePlies || !has_position) return 0;
  // This move was already played from here, so the next entry, with its key and score, still
  // holds.
  if (move == moves[ply]) {
    ++ply;
    return 1;
  }
  moves[ply] = move;
  positions[ply + 1] = positions[ply];
  ++ply;
  PositionRecord& p = positions[ply];
  apply_move(p, move);
  keys[ply] = record_key(p);
  scores[ply] = kNoScore;
  reserved[ply] = 0;
  // Cuts off the replaced line, whose later entries no longer follow from this position.
  moves[ply] = 0;
  return 1;
}

// The count grows by at most one per ply, so the index stays in range if the first position starts
// at 0. With ply 10 and fifty 4 the scan covers keys[6] to keys[10].
const HashKey* GameRecord::game_history_start() const { return &keys[ply - positions[ply].fifty]; }

Score GameRecord::game_score_two_plies_back() const {
  if (ply < 2) return 0;
  // Two plies back the same side was to move.
  const Score s = scores[ply - 2];
  return s == kNoScore ? 0 : s;
}

MoveCode GameRecord::game_is_recapture(MoveCode move) const {
  if (ply == 0) return 0;
  const Square to = move_to(move);
  if (to != move_to(moves[ply - 1])) return 0;
  // Looks at the board before the last move; an en-passant capture does not count, as its target
  // square was empty.
  if (!is_piece_letter(positions[ply - 1].board[to])) return 0;
  return move;
}

}  // namespace kerbo
