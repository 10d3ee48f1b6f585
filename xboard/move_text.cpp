/*
 * Turns move codes and search numbers into text. A line of moves is built on a private copy of the
 * letter board by two alternating steps: spell the move from the position before it, then play it
 * there, since captures and rival pieces show only on that position. The thinking-line functions
 * take the finished line and put depth, score, time and nodes in front of it.
 */
#include "xboard/move_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/dark_square.h"

namespace kerbo {

namespace {

constexpr char kBlank = ' ';

constexpr Square kE1 = 4, kC1 = 2, kD1 = 3, kF1 = 5, kG1 = 6, kA1 = 0, kH1 = 7;
constexpr Square kE8 = 60, kC8 = 58, kD8 = 59, kF8 = 61, kG8 = 62, kA8 = 56, kH8 = 63;

// A short algebraic move has at most six characters ("Qd1xd4").
constexpr int kSanSize = 8;
// A line stops once past kXbPvTextLimit, so one move and its blank beyond it; widths are
// kept within the buffer as well.
constexpr int kPvTextSize = 256;
// A thinking line: its numbers and a line text of at most kPvTextSize.
constexpr int kLineSize = kPvTextSize + 64;

char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int king_distance(Square a, Square b) {
  const int df = std::abs(file_of(a) - file_of(b));
  const int dr = std::abs(rank_of(a) - rank_of(b));
  return df > dr ? df : dr;
}

// The promotion letter of the move's field; a blank when it names no piece.
char promotion_letter_of(MoveCode move) {
  switch (move_promotion(move)) {
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    default: return kBlank;
  }
}

void put_square(char* out, Square s) {
  out[0] = static_cast<char>('a' + file_of(s));
  out[1] = static_cast<char>('1' + rank_of(s));
}

// Whether the piece letter on from must be told apart from others of the same letter that
// could reach to. Counted over the board with the moving piece included.
bool needs_from_square(const XbLetterBoard& board, char letter, Square from, Square to) {
  // Reach is judged by geometry alone. Pieces in between are not looked at, so the from square can
  // be written although only one piece can really make the move.
  const char upper = upper_case(letter);
  int count = 0;
  for (Square s = 0; s < 64; ++s) {
    if (board[s] != letter) continue;
    switch (upper) {
      case 'B':
        // A bishop never leaves its square colour, so one on the target's colour counts wherever
        // it stands.
        if (xb_is_dark_square(s) == xb_is_dark_square(to)) ++count;
        break;
      case 'N':
        // A knight's jump changes square colour. Among the squares at king distance 2 from the
        // target, those of the mover's colour are therefore exactly the ones a knight jumps from.
        if (xb_is_dark_square(s) == xb_is_dark_square(from) && king_distance(s, to) == 2) ++count;
        break;
      case 'R':
        if (file_of(s) == file_of(to) || rank_of(s) == rank_of(to)) ++count;
        break;
      // Only queens get here, because the caller filters the letters; a second queen of the same
      // side is enough to ask for the from square.
      default: ++count; break;
    }
  }
  // The moving rook shares a file or rank with its target and counts itself, so 1 means no rival.
  return upper == 'R' ? count != 1 : count > 1;
}

bool is_piece_letter_of_kind(char letter) {
  return letter == 'B' || letter == 'b' || letter == 'N' || letter == 'n' || letter == 'R' || letter == 'r' ||
         letter == 'Q' || letter == 'q';
}

void move_letter(char* board, Square from, Square to) {
  board[to] = board[from];
  board[from] = kBlank;
}

// Plays the move on the letter board: promotion, the castling rook, and the pawn taken en
// passant (a pawn that changes file onto an empty square).
void play_on_letters(char* board, MoveCode move) {
  const Square from = move_from(move);
  const Square to = move_to(move);
  const char letter = board[from];
  if (letter == 'P' || letter == 'p') {
    // This has to run before the pawn moves, while the target still shows empty. The captured pawn
    // stands on the mover's rank and the target's file: e5 (36) to d6 (43) clears 32 | 3 = 35,
    // which is d5.
    if (file_of(from) != file_of(to) && board[to] == kBlank) board[(from & 56) | file_of(to)] = kBlank;
    const char promoted = promotion_letter_of(move);
    // The new piece is put on the from square, so the common move at the end carries it to the
    // last rank.
    if (letter == 'P' && rank_of(to) == 7 && promoted != kBlank) board[from] = promoted;
    if (letter == 'p' && rank_of(to) == 0 && promoted != kBlank)
      board[from] = static_cast<char>(promoted - 'A' + 'a');
  } else if (letter == 'K' && from == kE1) {
    if (to == kG1) move_letter(board, kH1, kF1);
    if (to == kC1) move_letter(board, kA1, kD1);
  } else if (letter == 'k' && from == kE8) {
    if (to == kG8) move_letter(board, kH8, kF8);
    if (to == kC8) move_letter(board, kA8, kD8);
  }
  move_letter(board, from, to);
}

}  // namespace

const char* xb_square_text(Square square) {
  static char text[3];
  put_square(text, square);
  text[2] = '\0';
  return text;
}

const char* xb_move_to_san(const XbLetterBoard& board, MoveCode move) {
  static char text[kSanSize];
  const Square from = move_from(move);
  const Square to = move_to(move);
  const char letter = board[from];
  char* p = text;

  if (letter == 'K' || letter == 'k') {
    // Castling is told by the king's two squares alone, as no other king move covers two files.
    if ((from == kE1 && to == kG1) || (from == kE8 && to == kG8)) {
      std::strcpy(text, "o-o");
      return text;
    }
    if ((from == kE1 && to == kC1) || (from == kE8 && to == kC8)) {
      std::strcpy(text, "o-o-o");
      return text;
    }
    *p++ = 'K';
    if (board[to] != kBlank) *p++ = 'x';
  } else if (letter == 'P' || letter == 'p') {
    // The change of file marks the capture, not the target's letter, so en passant gets its 'x'
    // although the target is empty.
    if (file_of(from) != file_of(to)) {
      *p++ = static_cast<char>('a' + file_of(from));
      *p++ = 'x';
    }
    put_square(p, to);
    p += 2;
    // The letter follows the square directly, without '='; a move that names no piece leaves a
    // blank here.
    if (rank_of(to) == 7 || rank_of(to) == 0) *p++ = promotion_letter_of(move);
    *p = '\0';
    return text;
  } else {
    *p++ = upper_case(letter);
    if (is_piece_letter_of_kind(letter) && needs_from_square(board, letter, from, to)) {
      put_square(p, from);
      p += 2;
    }
    if (board[to] != kBlank) *p++ = 'x';
  }
  put_square(p, to);
  p[2] = '\0';
  return text;
}

const char* xb_pv_to_text(const XbLetterBoard& board, const MoveCode* pv, int width) {
  static char text[kPvTextSize];
  char letters[64];
  // The moves are played on this copy, so the caller's board stays at the root position.
  std::memcpy(letters, board, sizeof letters);
  int length = 0;
  text[0] = '\0';
  for (; *pv != 0; ++pv) {
    // The returned text is overwritten by the next move's, so it is copied into the line at once.
    const char* san = xb_move_to_san(letters, *pv);
    const int n = static_cast<int>(std::strlen(san));
    std::memcpy(text + length, san, static_cast<size_t>(n));
    length += n;
    text[length++] = kBlank;
    text[length] = '\0';
    // The test comes after the append, so the text can reach 80 characters plus one more move and
    // its blank, still far below the buffer size.
    if (length > kXbPvTextLimit) break;
    play_on_letters(letters, *pv);
  }
  if (width > kPvTextSize - 1) width = kPvTextSize - 1;
  // Padding and cutting share one end mark: with width 40, a text of 12 characters gets 28 blanks
  // and one of 85 loses its last 45. A width of 0 or less leaves the whole text, with its trailing
  // blank.
  if (width > 0) {
    while (length < width) text[length++] = kBlank;
    text[width] = '\0';
  }
  return text;
}

const char* xb_format_time(uint32_t milliseconds) {
  static char text[16];
  // Hundredths are cut, not rounded: 83456 ms gives 83 and 456 / 10 = 45, so "  83.45s".
  std::snprintf(text, sizeof text, "%4u.%02us", milliseconds / 1000, milliseconds % 1000 / 10);
  return text;
}

char xb_bound_char(int32_t bound) {
  if (bound == -1) return '-';
  if (bound == 1) return '+';
  return ')';
}

std::string xb_console_thinking_line(int32_t depth, int32_t bound, Score score, uint32_t nodes,
                                     uint32_t elapsed_ms, const char* pv_text) {
  char line[kLineSize];
  std::snprintf(line, sizeof line, "%2d%c %6d [%10u/%s] %s \r", depth, xb_bound_char(bound), score, nodes,
                xb_format_time(elapsed_ms), pv_text);
  return line;
}

std::string xb_interface_thinking_line(int32_t depth, Score score, uint32_t elapsed_ms, uint32_t nodes,
                                       const char* pv_text) {
  char line[kLineSize];
  // Time goes out in whole hundredths of a second: 12340 ms becomes 1234.
  std::snprintf(line, sizeof line, "%d %d %u %u %s", depth, score, elapsed_ms / 10, nodes, pv_text);
  return line;
}

std::string xb_log_thinking_line(int32_t depth, int32_t bound, Score score, uint32_t elapsed_ms,
                                 uint32_t nodes, const char* pv_text) {
  char line[kLineSize];
  std::snprintf(line, sizeof line, "%2d%c %d %u %u %s", depth, xb_bound_char(bound), score, elapsed_ms / 10,
                nodes, pv_text);
  return line;
}

}  // namespace kerbo
