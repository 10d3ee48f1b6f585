/*
 * Checks French move text against a table of cases, then the padding of that text. Each case sets
 * up only the men it needs, lists the rival moves apart from the move under test, and gives the
 * expected string. The loop joins rivals and move into one list, because the formatter needs both
 * the board and the list to decide how much of the origin square to write.
 */
#include "console/french_notation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace kerbo {
namespace {

// File plus eight times rank, from zero: "g1" gives 6 and "f3" gives 5 + 16 = 21. Only two
// characters are read, so mv can pass a whole move such as "g1f3" and then the same text from its
// third character.
Square sq(const char* text) { return (text[0] - 'a') + 8 * (text[1] - '1'); }

struct Man {
  const char* square;
  PieceType type;
};

// White men on an otherwise empty board.
struct TestBoard {
  Board squares;
  TestBoard(std::initializer_list<Man> men) {
    for (BoardSquare& s : squares) s = BoardSquare{EMPTY, NO_COLOUR};
    for (const Man& m : men) squares[sq(m.square)] = BoardSquare{m.type, WHITE};
  }
};

// A promotion of 0 means none. The checks value is a count: 1 ends the text with "+", 2 with "++".
WbMoveDescription mv(const char* text, bool capture = false, int32_t checks = 0, PieceType promotion = 0,
                     bool castle = false) {
  return WbMoveDescription{sq(text), sq(text + 2), promotion, capture, castle, checks};
}

struct Case {
  const char* name;
  TestBoard board;
  std::vector<WbMoveDescription> others;  // the list holds these and the move
  WbMoveDescription move;
  const char* text;
};

// A rival of the same type on another file adds the file letter ("Cbd2"); one on the same file
// calls for the whole square ("Te1e2"), even when a third rook stands elsewhere.
TEST(WbFormatMoveFrench, Cases) {
  const std::vector<Case> cases = {
      {"knight", {{"g1", KNIGHT}}, {}, mv("g1f3"), "Cf3"},
      {"knights on other files", {{"b1", KNIGHT}, {"f3", KNIGHT}}, {mv("f3d2")}, mv("b1d2"), "Cbd2"},
      {"rooks on one file", {{"e1", ROOK}, {"e3", ROOK}}, {mv("e3e2")}, mv("e1e2"), "Te1e2"},
      {"rooks on one file and another",
       {{"e1", ROOK}, {"e3", ROOK}, {"a2", ROOK}},
       {mv("e3e2"), mv("a2e2")},
       mv("e1e2"),
       "Te1e2"},
      {"rooks on other files", {{"e1", ROOK}, {"a2", ROOK}}, {mv("a2e2")}, mv("e1e2"), "Tee2"},
      {"other pieces to the square do not count",
       {{"b1", KNIGHT}, {"c1", BISHOP}},
       {mv("c1d2")},
       mv("b1d2"),
       "Cd2"},
      {"rook capture", {{"e4", ROOK}}, {}, mv("e4e1", true), "Txe1"},
      {"bishop", {{"c1", BISHOP}}, {}, mv("c1g5"), "Fg5"},
      {"queen with check", {{"d1", QUEEN}}, {}, mv("d1h5", false, 1), "Dh5+"},
      {"king", {{"e1", KING}}, {}, mv("e1e2"), "Re2"},
      {"pawn push", {{"e2", PAWN}}, {}, mv("e2e4"), "e4"},
      {"pawn capture", {{"e4", PAWN}, {"c4", PAWN}}, {mv("c4d5", true)}, mv("e4d5", true), "exd5"},
      {"promotion, capture and check", {{"e7", PAWN}}, {}, mv("e7d8", true, 1, QUEEN), "exd8=D+"},
      {"rook promotion", {{"e7", PAWN}}, {}, mv("e7e8", false, 0, ROOK), "e8=T"},
      {"bishop promotion", {{"e7", PAWN}}, {}, mv("e7e8", false, 0, BISHOP), "e8=F"},
      {"knight promotion", {{"e7", PAWN}}, {}, mv("e7e8", false, 0, KNIGHT), "e8=C"},
      {"double check", {{"e4", KNIGHT}}, {}, mv("e4d6", false, 2), "Cd6++"},
      {"short castling", {{"e1", KING}}, {}, mv("e1g1", false, 0, 0, true), "o-o"},
      {"long castling", {{"e8", KING}}, {}, mv("e8c8", false, 0, 0, true), "o-o-o"},
      {"castling with check", {{"e1", KING}}, {}, mv("e1g1", false, 1, 0, true), "o-o+"},
      {"longest", {{"d1", QUEEN}, {"d7", QUEEN}}, {mv("d7d4", true)}, mv("d1d4", true, 2), "Dd1xd4++"},
  };
  for (const Case& c : cases) {
    std::vector<WbMoveDescription> list = c.others;
    // The move is in its own list, so it must not count as its own rival: the lone knight still
    // gives "Cf3".
    list.push_back(c.move);
    EXPECT_STREQ(wb_format_move_french(c.board.squares, list.data(), static_cast<int>(list.size()), c.move),
                 c.text)
        << c.name;
  }
}

TEST(WbPadMoveText, AtLeastSevenCharacters) {
  char out[256];
  wb_pad_move_text("e4", out, sizeof out);
  EXPECT_STREQ(out, "e4     ");
  wb_pad_move_text("exd8=D+", out, sizeof out);
  EXPECT_STREQ(out, "exd8=D+");
  wb_pad_move_text("Dd1xd4++", out, sizeof out);
  EXPECT_STREQ(out, "Dd1xd4++");
  // Four bytes leave room for "e4", one blank and the terminator.
  wb_pad_move_text("e4", out, 4);  // held within the buffer
  EXPECT_STREQ(out, "e4 ");
}

}  // namespace
}  // namespace kerbo
