/*
 * Checks the French text built from a line of moves. Each test loads a position into the engine's
 * global state, then hands over move codes ended by 0 together with the side to move. The loading
 * has to come first, because the moves are tried on that shared position, and one test makes sure
 * it is unchanged afterwards.
 */
#include "console/french_pv_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/engine.h"
#include "core/move_generation.h"
#include "core/move_tables.h"
#include "support/fen_image.h"

namespace kerbo {
namespace {
constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
}
namespace {

// Loads the FEN into the core as a search root would; gives the side to move.
int load(const char* fen) {
  build_tables();
  const BoardImage image = testing::fen_image(fen);
  load_board_image(image);
  const int side = static_cast<int>(image.side);
  prepare_search(side);
  // generator_state outlives a test, so marks set for an earlier position are cleared here.
  std::memset(generator_state.evasion_marks, 0, sizeof generator_state.evasion_marks);
  return side;
}

MoveCode mv(const char* text, PieceType promotion = 0) {
  return make_move_word(testing::move_code_of(text) & 63, (testing::move_code_of(text) >> 6) & 63, promotion);
}

// pv is a copy, so the closing 0 never reaches the table of cases; an empty line becomes a lone 0.
std::string pv_text(const char* fen, std::vector<MoveCode> pv) {
  const int side = load(fen);
  pv.push_back(0);
  return wb_build_pv_text(pv.data(), side);
}

constexpr const char* kCastles = "r3k2r/8/8/3p4/4P3/8/8/R3K2R w KQkq -";

TEST(WbBuildPvText, Lines) {
  struct Case {
    const char* name;
    const char* fen;
    std::vector<MoveCode> pv;
    const char* text;
  };
  // The text stops before e4e5 because Black's pawn stands on e5, and g8f6 after it is dropped
  // too. In Cbd2 the b tells the b1 knight from the one on f3. Cd6++ counts the knight's own check
  // and the one it uncovers from the rook on e1.
  const std::vector<Case> cases = {
      {"opening",
       kStartFen,
       {mv("e2e4"), mv("e7e5"), mv("g1f3"), mv("b8c6"), mv("f1b5")},
       "e4 e5 Cf3 Cc6 Fb5"},
      {"black to move", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", {mv("e7e5")}, "e5"},
      {"ends at a move that is not legal",
       kStartFen,
       {mv("e2e4"), mv("e7e5"), mv("e4e5"), mv("g8f6")},
       "e4 e5"},
      {"empty", kStartFen, {}, ""},
      {"knights that can both go", "4k3/8/8/8/8/5N2/8/KN6 w - -", {mv("b1d2")}, "Cbd2"},
      {"double check", "4k3/8/8/8/4N3/8/8/K3R3 w - -", {mv("e4d6")}, "Cd6++"},
      {"a queen behind the checking rook gives no second check",
       "4k3/8/8/8/8/8/4R3/K3Q3 w - -",
       {mv("e2e7")},
       "Te7+"},
      {"castling and captures", kCastles, {mv("e4d5"), mv("e8g8"), mv("e1c1")}, "exd5 o-o o-o-o"},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", {mv("e5d6")}, "exd6"},
      {"promotion",
       "8/4P3/8/8/8/8/8/K6k w - -",
       {mv("e7e8", QUEEN), mv("h1g1"), mv("e8e1")},
       "e8=D Rg1 De1+"},
  };
  for (const Case& c : cases) EXPECT_EQ(pv_text(c.fen, c.pv), c.text) << c.name;
}

TEST(WbBuildPvText, StopsOnceFortyCharactersAreReached) {
  // Ten knight moves make 39 characters, so an eleventh follows and passes 40.
  std::vector<MoveCode> shuffle;
  // Each round brings the knights home, so all 16 moves stay legal. Eleven make 11 * 3 + 10 = 43
  // characters; the last five are left out.
  for (int i = 0; i < 4; ++i)
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) shuffle.push_back(mv(m));
  shuffle.push_back(0);
  const int side = load(kStartFen);
  EXPECT_EQ(std::string(wb_build_pv_text(shuffle.data(), side)),
            "Cf3 Cf6 Cg1 Cg8 Cf3 Cf6 Cg1 Cg8 Cf3 Cf6 Cg1");
}

TEST(WbBuildPvText, LeavesTheBoardAsItWas) {
  const int side = load(kCastles);
  const PositionState before = pos;
  const std::vector<MoveCode> pv = {mv("e4d5"), mv("e8g8"), mv("e1c1"), mv("g8h8"), 0};
  wb_build_pv_text(pv.data(), side);
  EXPECT_EQ(std::memcmp(pos.board, before.board, sizeof pos.board), 0);
  // The lists are compared byte by byte, so a piece that comes back to another slot fails as well.
  EXPECT_EQ(std::memcmp(pos.lists.piece_list, before.lists.piece_list, sizeof pos.lists.piece_list), 0);
  EXPECT_EQ(std::memcmp(pos.lists.piece_count, before.lists.piece_count, sizeof pos.lists.piece_count), 0);
  EXPECT_EQ(pos.hash_key, before.hash_key);
  EXPECT_EQ(pos.castle_rights, before.castle_rights);
  EXPECT_EQ(pos.ep_square, before.ep_square);
}

}  // namespace
}  // namespace kerbo
