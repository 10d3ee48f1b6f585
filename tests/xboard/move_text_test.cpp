/*
 * Checks the text made from moves, principal variations, times and search progress. Boards are
 * written as short lists of men and moves as coordinate strings, which small helpers turn into the
 * 64-letter array and the move words that the functions take. Most tests walk a table of cases and
 * compare whole strings, so blanks and padding count too. The variation tests also show that the
 * line is played out on the letters, since later moves are named from the board that earlier ones
 * leave.
 */
#include "xboard/move_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace kerbo {
namespace {

struct Placed {
  const char* square;
  char letter;
};

// Counts from a1 = 0 along the ranks: "e4" gives 4 + 8 * 3 = 28. Only two characters are read, so
// a pointer into the middle of a longer move text works.
Square sq(const char* text) { return (text[0] - 'a') + 8 * (text[1] - '1'); }

// A blank is an empty square, upper case is White and lower case Black. The constructor is
// implicit, which lets a case give its board as a plain brace list.
struct Letters {
  char squares[64];
  Letters(std::initializer_list<Placed> men) {
    std::memset(squares, ' ', sizeof squares);
    for (const Placed& m : men) squares[sq(m.square)] = m.letter;
  }
};

// Takes four characters, origin then target; a promotion of 0 means that no piece was named.
MoveCode mv(const char* text, PieceType promotion = 0) {
  return make_move_word(sq(text), sq(text + 2), promotion);
}

TEST(XbSquareText, FileLetterAndRankDigit) {
  EXPECT_STREQ(xb_square_text(0), "a1");
  EXPECT_STREQ(xb_square_text(28), "e4");
  EXPECT_STREQ(xb_square_text(63), "h8");
}

struct SanCase {
  const char* name;
  Letters board;
  MoveCode move;
  const char* text;
};

// The origin square is written in full when a like man of the same colour shares the target's
// lines or square colour: a1 and h1 both see d1, so "Ra1d1", while h8 does not see a5, so "Ra5".
// En passant gets its "x" although the target square is empty.
TEST(XbMoveToSan, Cases) {
  const std::vector<SanCase> cases = {
      {"knight another knight could stand for", {{"b1", 'N'}, {"f1", 'N'}}, mv("b1d2"), "Nb1d2"},
      {"knight alone", {{"g1", 'N'}, {"b1", 'N'}}, mv("g1f3"), "Nf3"},
      {"knight capture", {{"f3", 'N'}, {"e5", 'p'}}, mv("f3e5"), "Nxe5"},
      {"other colour's knight does not count", {{"b1", 'N'}, {"f1", 'n'}}, mv("b1d2"), "Nd2"},
      {"black knight", {{"b8", 'n'}}, mv("b8c6"), "Nc6"},
      {"pawn push", {{"e2", 'P'}}, mv("e2e4"), "e4"},
      {"en passant", {{"e5", 'P'}, {"d5", 'p'}}, mv("e5d6"), "exd6"},
      {"promotion", {{"e7", 'P'}}, mv("e7e8", QUEEN), "e8Q"},
      {"capturing promotion", {{"e7", 'P'}, {"d8", 'r'}}, mv("e7d8", KNIGHT), "exd8N"},
      {"black promotion", {{"b2", 'p'}}, mv("b2b1", ROOK), "b1R"},
      {"last rank without a promotion piece", {{"e7", 'P'}}, mv("e7e8"), "e8 "},
      {"black short castling", {{"e8", 'k'}, {"h8", 'r'}}, mv("e8g8"), "o-o"},
      {"white long castling", {{"e1", 'K'}, {"a1", 'R'}}, mv("e1c1"), "o-o-o"},
      {"king step", {{"e1", 'K'}}, mv("e1f1"), "Kf1"},
      {"king capture", {{"e1", 'K'}, {"d2", 'b'}}, mv("e1d2"), "Kxd2"},
      {"bishops on the target's colour", {{"c1", 'B'}, {"h6", 'B'}}, mv("c1e3"), "Bc1e3"},
      {"bishop of the other colour", {{"c1", 'B'}, {"f1", 'B'}}, mv("c1e3"), "Be3"},
      {"rooks on the target's rank", {{"a1", 'R'}, {"h1", 'R'}}, mv("a1d1"), "Ra1d1"},
      {"rook off the target's lines", {{"a1", 'R'}, {"h8", 'R'}}, mv("a1a5"), "Ra5"},
      {"queens anywhere", {{"d1", 'Q'}, {"h8", 'Q'}, {"d4", 'p'}}, mv("d1d4"), "Qd1xd4"},
      {"queen alone", {{"d1", 'Q'}}, mv("d1d4"), "Qd4"},
  };
  for (const SanCase& c : cases) EXPECT_STREQ(xb_move_to_san(c.board.squares, c.move), c.text) << c.name;
}

// The variation is passed as a bare pointer without a length, so the closing 0 is what ends it.
std::vector<MoveCode> line(std::initializer_list<MoveCode> moves) {
  std::vector<MoveCode> v(moves);
  v.push_back(0);
  return v;
}

struct PvCase {
  const char* name;
  Letters board;
  std::vector<MoveCode> pv;
  const char* text;
};

TEST(XbPvToText, PlaysTheLineOnTheLetters) {
  const Letters start = {{"a1", 'R'}, {"b1", 'N'}, {"e1", 'K'}, {"g1", 'N'}, {"e2", 'P'},
                         {"e7", 'p'}, {"b8", 'n'}, {"e8", 'k'}, {"g8", 'n'}};
  // The last move of a case proves the earlier update: "Rf7" needs the rook on f1 after castling,
  // and "Qd5" has no "x" only if the captured pawn has gone.
  const std::vector<PvCase> cases = {
      {"opening", start, line({mv("e2e4"), mv("e7e5"), mv("g1f3"), mv("b8c6")}), "e4 e5 Nf3 Nc6 "},
      {"rook follows the short castling",
       {{"e1", 'K'}, {"h1", 'R'}, {"h7", 'p'}},
       line({mv("e1g1"), mv("h7h6"), mv("f1f7")}),
       "o-o h6 Rf7 "},
      {"rook follows the long castling",
       {{"e8", 'k'}, {"a8", 'r'}, {"h2", 'P'}},
       line({mv("e8c8"), mv("h2h3"), mv("d8d1")}),
       "o-o-o h3 Rd1 "},
      {"promoted piece",
       {{"e7", 'P'}, {"d2", 'p'}},
       line({mv("e7e8", QUEEN), mv("d2d1", KNIGHT), mv("e8e1"), mv("d1c3")}),
       "e8Q d1N Qe1 Nc3 "},
      {"pawn taken en passant leaves the board",
       {{"e5", 'P'}, {"d7", 'p'}, {"a7", 'p'}, {"d1", 'Q'}},
       line({mv("d7d5"), mv("e5d6"), mv("a7a6"), mv("d1d5")}),
       "d5 exd6 a6 Qd5 "},
      {"empty line", start, line({}), ""},
  };
  // Width 0 asks for no padding and no cut to a column.
  for (const PvCase& c : cases)
    EXPECT_STREQ(xb_pv_to_text(c.board.squares, c.pv.data(), 0), c.text) << c.name;
}

TEST(XbPvToText, StopsAfterTheMoveThatPassesEightyCharacters) {
  // "Nf3 " and "Ng1 " are four characters each: twenty moves make exactly 80, which does
  // not stop the line; the 21st passes the limit and stays.
  const Letters board = {{"g1", 'N'}};
  std::vector<MoveCode> pv;
  // Thirty moves would make 120 characters, well past the limit, so the stop must come from the
  // length and not from the closing 0.
  for (int i = 0; i < 30; ++i) pv.push_back(i % 2 == 0 ? mv("g1f3") : mv("f3g1"));
  pv.push_back(0);
  const std::string text = xb_pv_to_text(board.squares, pv.data(), 0);
  EXPECT_EQ(text.size(), 84u);
  EXPECT_EQ(text.substr(76), "Ng1 Nf3 ");

  // The console width is 40, so exactly ten of these four-character moves remain.
  const std::string console = xb_pv_to_text(board.squares, pv.data(), kXbConsolePvWidth);
  EXPECT_EQ(console, text.substr(0, 40));
}

TEST(XbPvToText, WidthPadsAShortLine) {
  const Letters board = {{"e2", 'P'}};
  const std::vector<MoveCode> pv = line({mv("e2e4")});
  EXPECT_EQ(std::string(xb_pv_to_text(board.squares, pv.data(), kXbConsolePvWidth)),
            "e4" + std::string(38, ' '));
  // A width past the text buffer is held within it.
  EXPECT_EQ(std::strlen(xb_pv_to_text(board.squares, pv.data(), 100000)), 255u);
}

// Hundredths are cut, not rounded: 999 ms stays 0.99. The largest 32-bit time outgrows the padded
// width and is still printed whole.
TEST(XbFormatTime, SecondsAndHundredths) {
  EXPECT_STREQ(xb_format_time(0), "   0.00s");
  EXPECT_STREQ(xb_format_time(999), "   0.99s");
  EXPECT_STREQ(xb_format_time(12345), "  12.34s");
  EXPECT_STREQ(xb_format_time(4294967295u), "4294967.29s");
}

TEST(XbBoundChar, FailLowHighOrExact) {
  EXPECT_EQ(xb_bound_char(-1), '-');
  EXPECT_EQ(xb_bound_char(1), '+');
  EXPECT_EQ(xb_bound_char(0), ')');
  EXPECT_EQ(xb_bound_char(2), ')');
}

// The console form puts nodes before time, the other two put time first, in whole hundredths: 1509
// ms becomes 150.
TEST(XbThinkingLines, ThreeForms) {
  EXPECT_EQ(xb_console_thinking_line(5, 1, 34, 12345, 1500, "e4 e5"),
            " 5+     34 [     12345/   1.50s] e4 e5 \r");
  EXPECT_EQ(xb_console_thinking_line(12, 0, -250, 7, 0, ""), "12)   -250 [         7/   0.00s]  \r");
  EXPECT_EQ(xb_interface_thinking_line(5, -34, 1509, 12345, "e4 e5 "), "5 -34 150 12345 e4 e5 ");
  EXPECT_EQ(xb_log_thinking_line(5, -1, 34, 1509, 12345, "e4 e5 "), " 5- 34 150 12345 e4 e5 ");
  // A node count past 2^31 stays positive.
  EXPECT_EQ(xb_interface_thinking_line(20, 0, 0, 3000000000u, ""), "20 0 0 3000000000 ");
}

}  // namespace
}  // namespace kerbo
