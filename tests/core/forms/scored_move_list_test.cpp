#include "core/build_config.h"
#if KERBO_SCORED_MOVE_LIST

#include "core/forms/scored_move_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/move_generation.h"
#include "core/move_list_add.h"
#include "support/ordering_position.h"
#include "core/forms/older_ordering.h"

namespace kerbo {
namespace {

using testing::code_of;
using testing::entry_of;
using testing::list_room;
using testing::PlyContext;
using testing::pst_gain;
using testing::ready_list;
using testing::square_of;

// The entries add_scored_move_553 writes for one move, behind the generated list.
std::vector<MoveListEntry> scored_entries(const char* text, uint32_t flags) {
  MoveListEntry* start = list_room + kMaxGeneratedMoves;
  generator_state.cursor = start;
  const MoveCode code = code_of(text);
  add_scored_move_553(move_from(code), move_to(code), flags);
  return {start, generator_state.cursor};
}

int32_t scored(const char* text, uint32_t flags = 0) {
  const std::vector<MoveListEntry> entries = scored_entries(text, flags);
  EXPECT_EQ(entries.size(), 1u) << text;
  return entries.empty() ? 0 : entries[0].score;
}

TEST(ScoredMoveList, LeavingAnAttackedSquare) {
  struct Case {
    const char* fen;
    int32_t gain;  // for a1b1, onto a square the opponent does not attack
    const char* why;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/1n6/8/R3K3 w - - 0 1", 130, "attacked by a knight, undefended: a quarter of the rook"},
      {"4k3/8/8/8/8/1n6/2N5/R3K3 w - - 0 1", 130, "a knight's attack outweighs the defence"},
      {"q3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 130, "attacked by a queen, undefended"},
      {"q3k3/8/8/8/8/1N6/8/R3K3 w - - 0 1", 0, "attacked by a queen, defended by a knight"},
  };
  for (const Case& c : cases) {
    ready_list(c.fen);
    EXPECT_EQ(scored("a1b1"), pst_gain("a1b1") + c.gain) << c.why;
  }
}

TEST(ScoredMoveList, PromotionsGiveFourEntries) {
  // Kings, a pawn about to promote, and a rook to take on a8.
  const char* fen = "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1";
  const char* pieces = "qrbn";
  for (const uint32_t flags : {0u, static_cast<uint32_t>(MOVE_CAPTURE)}) {
    const char* target = flags ? "b7a8" : "b7b8";
    // With the move: the later builds give each entry the bonus of its own code; the first
    // builds one bonus for all four, looked up from the move without its piece.
    for (const bool queen_is_killer : {false, true}) {
      std::string queen = std::string(target) + "q";
      ready_list(fen, queen_is_killer ? PlyContext{.killer1 = queen.c_str()} : PlyContext{});
      const std::vector<MoveListEntry> e = scored_entries(target, flags);
      ASSERT_EQ(e.size(), 4u);
      for (int i = 0; i < 4; ++i) {
        const std::string text = std::string(target) + pieces[i];
        EXPECT_EQ(e[i].move, code_of(text.c_str()) | flags) << text << ": no pawn-to-seventh flag";
      }
      const int32_t killer = queen_is_killer && !kPromotionsShareOneBonus ? 650 : 0;
      EXPECT_EQ(e[0].score - e[1].score, 940 + killer) << target;
      EXPECT_EQ(e[2].score, e[1].score) << target;
      EXPECT_EQ(e[3].score - e[1].score, 230) << target;
    }
  }
  // The rook entry, without a piece-square term: a pawn does not attack the square it
  // pushes to, so the attacked b8 reads as defended and costs an eighth of the pawn;
  // taking on a8 gains the rook's table value.
  ready_list(fen);
  EXPECT_EQ(scored_entries("b7b8", 0)[1].score, -12);
  EXPECT_EQ(scored_entries("b7a8", MOVE_CAPTURE)[1].score, pst[piece_code(ROOK, BLACK)][square_of("a8")]);
}

TEST(ScoredMoveList, PawnsReachingTheSeventhAreFlagged) {
  ready_list("4k3/2n5/1P6/8/8/8/P7/4K1N1 w - - 0 1");
  struct Case {
    const char* move;
    uint32_t flags;
    uint32_t written;
  };
  const Case cases[] = {
      {"b6b7", 0, MOVE_PAWN_SEVENTH},
      {"b6c7", MOVE_CAPTURE, MOVE_CAPTURE | MOVE_PAWN_SEVENTH},
      {"a2a3", 0, 0},
      {"g1f3", 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<MoveListEntry> e = scored_entries(c.move, c.flags);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].move, code_of(c.move) | c.written) << c.move;
  }
  // A black pawn's seventh rank is the second.
  ready_list("4k3/8/8/8/8/p7/8/4K1N1 b - - 0 1");
  EXPECT_EQ(scored_entries("a3a2", 0)[0].move, code_of("a3a2") | MOVE_PAWN_SEVENTH);
}

// The generator writes through list_add, which here is the scored add: the entries of one
// man come out in generation order with the scored add's scores and flags.
TEST(ScoredMoveList, StandsInForThePlainAdd) {
  ready_list("4k3/2n5/1P6/8/8/8/8/4K1N1 w - - 0 1", {.killer1 = "b6c7"});
  // The generator wrote the full list through it.
  const MoveListEntry* push = entry_of("b6b7");
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->move, code_of("b6b7") | MOVE_PAWN_SEVENTH);
  const MoveListEntry* capture = entry_of("b6c7");
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->move, code_of("b6c7") | MOVE_CAPTURE | MOVE_PAWN_SEVENTH);
}

}  // namespace
}  // namespace kerbo

#endif  // KERBO_SCORED_MOVE_LIST
