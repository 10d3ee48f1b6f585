// Coordinate move text ("e2e4", "e7e8q"), as both protocols read and write it: the from
// square, the to square, then a promotion letter. The protocols differ only in the letter
// case they take and write and in the text of a move without a promotion and of no move;
// each front end names its form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

namespace kerbo {

// The file letters a square may be written with.
enum class FileLetters { lower_case, either_case };

// The square of the first two characters (file letter, rank digit), or -1.
constexpr int32_t read_coordinate_square(const char* text, FileLetters files) {
  char file = text[0];
  if (files == FileLetters::either_case && file >= 'A' && file <= 'H')
    file = static_cast<char>(file - 'A' + 'a');
  if (file < 'a' || file > 'h') return -1;
  if (text[1] < '1' || text[1] > '8') return -1;
  return (text[1] - '1') * 8 + (file - 'a');
}

// From and to square, then a promotion from the fifth character: N, B, R or Q in either
// case; any other fifth character, the end of the text included, adds none, whatever the
// squares. 0 when either square does not read. Characters behind the fifth are not looked at.
MoveCode read_coordinate_move(const char* text, FileLetters files);

// 'N', 'B', 'R' or 'Q' for promotion types 2 to 5, else 0.
char coordinate_promotion_letter(MoveCode move);

// How a front end writes a move.
struct MoveTextForm {
  bool lower_case_promotion;  // "e7e8q" rather than "e7e8Q"
  char without_promotion;     // the fifth character of a move without one ('\0': four characters)
  const char* no_move;        // the text of a word of 0, or null: written as any move ("a1a1")
};

inline constexpr size_t kMoveTextSize = 6;  // four square characters, a letter, the terminator

// Writes the move's text into `text`; besides a whole word of 0, only its low 16 bits are
// looked at.
void write_coordinate_move(MoveCode move, const MoveTextForm& form, char (&text)[kMoveTextSize]);

}  // namespace kerbo
