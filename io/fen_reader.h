// The one FEN reader of the front ends and of the tests' positions: placement and side to
// move always, the castling and en-passant fields as the reader's rules say. The UCI and
// xboard front ends take the same placements and side letters but for one case, and differ
// in what they make of the fields behind the side; their rules are the two named below.
#pragma once

#include <cstdint>
#include <cstring>

#include "io/coordinate_move.h"
#include "io/letter_board.h"

namespace kerbo {

// Square of the first two characters ("e4", the file letter in lower case), or -1.
constexpr int32_t parse_square(const char* text) {
  return read_coordinate_square(text, FileLetters::lower_case);
}

// What the castling and en-passant fields give.
enum class FenCastling {
  // Neither field is read: each right is held when its king and rook stand at home.
  from_placement,
  // Both are read, and a right stays only with its king and rook at home. A castling field
  // that is missing, or ends otherwise than with a blank, adds the rights the placement
  // allows, and the en-passant field behind it is not read.
  read_and_checked,
  // Both are read, the rights as they stand (the core's own test positions).
  read_as_written,
};

struct FenRules {
  // A run of digits past the eighth file refuses the text at once; without this only a man
  // or a "/" behind it does, so a rank that runs over at the end of the placement is read.
  bool digits_refused_past_the_eighth_file;
  FenCastling castling;
};

inline constexpr FenRules kUciFen{false, FenCastling::read_and_checked};
inline constexpr FenRules kXboardFen{true, FenCastling::from_placement};

namespace detail {

template <typename Record>
void read_fen_fields(const char* p, FenCastling castling, Record& r) {
  const bool checked = castling == FenCastling::read_and_checked;
  if (*p != ' ') {
    if (checked) add_castle_flags_of_placement(r);
    return;
  }
  ++p;
  bool field_ended_cleanly = false;
  for (;; ++p) {
    const char c = *p;
    if (c == '-') continue;
    if (c == 'K')
      r.castle[0] = 1;
    else if (c == 'Q')
      r.castle[1] = 1;
    else if (c == 'k')
      r.castle[2] = 1;
    else if (c == 'q')
      r.castle[3] = 1;
    else {
      field_ended_cleanly = c == ' ';
      break;
    }
  }
  if (field_ended_cleanly) {
    const int32_t ep = parse_square(p + 1);
    if (ep >= 16 && ep <= 47) r.ep_square = static_cast<decltype(r.ep_square)>(ep);  // a3 to h6
  } else if (checked) {
    add_castle_flags_of_placement(r);
  }
  if (checked)
    for (int right = 0; right < 4; ++right)
      if (!castle_right_at_home(r, right)) r.castle[right] = 0;
}

}  // namespace detail

// Reads text into the record (cleared first: every square blank, every word 0) and gives
// whether it is a FEN. Refused: a man past the eighth file, a "/" behind a rank of other
// than eight files or behind the first rank, any other character in the placement (digits
// 0 and 9 included), the end of the text inside it, a side letter other than w, W, b, B.
// The number of ranks and the men are not looked at: ranks not given stay empty, and
// whether the core can take the position is for the caller to ask. The counters are never
// read. rest, when given, receives the text behind the side letter of a FEN.
template <typename Word, typename CastledFlag>
bool read_fen(const char* text, const FenRules& rules, LetterBoardRecord<Word, CastledFlag>& r,
              const char** rest = nullptr) {
  std::memset(&r, 0, sizeof r);
  std::memset(r.board, ' ', sizeof r.board);
  if (text == nullptr) return false;

  // Rank 8 first; every write is checked against its rank, so none leaves the board.
  int rank_start = 56;
  int files = 0;
  const char* p = text;
  for (; *p != ' '; ++p) {
    const char c = *p;
    if (is_piece_letter(c)) {
      if (files >= 8) return false;
      r.board[rank_start + files++] = c;
    } else if (c == '/') {
      if (files != 8 || rank_start == 0) return false;
      rank_start -= 8;
      files = 0;
    } else if (c >= '1' && c <= '8') {
      files += c - '0';
      if (files > 8) {
        if (rules.digits_refused_past_the_eighth_file) return false;
        files = 9;  // past the board is past it, however far: the count cannot run away
      }
    } else {
      return false;  // any other character, the end of the text included
    }
  }

  ++p;  // the blank
  if (*p == 'w' || *p == 'W')
    r.side = 0;
  else if (*p == 'b' || *p == 'B')
    r.side = 1;
  else
    return false;
  ++p;
  if (rest != nullptr) *rest = p;

  if (rules.castling == FenCastling::from_placement)
    castle_flags_from_placement(r);
  else
    detail::read_fen_fields(p, rules.castling, r);
  return true;
}

}  // namespace kerbo
