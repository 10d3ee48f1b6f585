/*
 * Checks three-man endgame tables by placing men on the shared board and comparing the probe's
 * answers with chess facts. One test walks the placements of king and queen or rook against king;
 * the other takes chosen king and pawn positions, then their mirrors with colours exchanged. The
 * fixture has to open the tables and hand over the cache block before a test probes. A probe is
 * told only the side, so it answers for the men that were set up last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/move_generation.h"
#include "core/tablebase_wrapper.h"
#include "tablebase_generator.h"
#include "tablebase_position.h"
#include "tbkit/tablebase_kit.h"
#include "uci/notation.h"

namespace {

using kerbo::testing::Man;
using kerbo::testing::TableOutcome;
namespace tb = kerbo::tbkit;
using namespace kerbo;

// The generated tables read through the kit and the engine's probe.
class GeneratedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(tb::kit_init(kerbo::testing::generated_tablebase_dir().c_str()), 0);
    block_.assign(1 << 16, 0);
    ASSERT_NE(tb::kit_set_cache(block_.data(), block_.size()), 0);
  }
  // GoogleTest runs this even when an ASSERT in SetUp failed. The cache is withdrawn here because
  // block_ is destroyed with the fixture right afterwards.
  void TearDown() override {
    tb::kit_set_cache(nullptr, 0);
    tb::kit_init("");
  }

  // The probe's score for side to move, as the distance the table holds.
  static TableOutcome outcome(int side) {
    // The "no result" value is ruled out first; otherwise it would be read as a score below.
    const Score s = tablebase.tablebase_probe(side);
    if (s == kNoTablebaseResult) return {TableOutcome::none, 0};
    if (s == 0) return {TableOutcome::draw, 0};
    // Integer division puts two neighbouring scores on one move count: 30000 and 29999 are a win
    // in 1, 29998 a win in 2. For losses -30000 gives 0 and -29998 gives 1.
    if (s > 0) return {TableOutcome::win, (30002 - s) / 2};
    return {TableOutcome::loss, (s + 30000) / 2};
  }

  std::vector<unsigned char> block_;
};

Square sq(const char* name) { return parse_square(name); }

// True for squares a king's step apart and also for a square and itself.
bool near(Square a, Square b) { return std::abs(file_of(a) - file_of(b)) <= 1 && std::abs(rank_of(a) - rank_of(b)) <= 1; }

std::string text(TableOutcome o) {
  switch (o.kind) {
    case TableOutcome::draw: return "draw";
    case TableOutcome::win: return "win in " + std::to_string(o.moves);
    case TableOutcome::loss: return "loss in " + std::to_string(o.moves);
    case TableOutcome::none: break;
  }
  return "none";
}

TEST_F(GeneratedTables, QueenAndRookWinEverythingButStalematesAndLostMenWithTheKnownLongestMates) {
  struct Case {
    PieceType man;
    int longest;
  } const cases[] = {{QUEEN, 10}, {ROOK, 16}};
  for (const Case& c : cases) {
    // Indexed by the side to move; both count moves to the same mate by White.
    int longest[2] = {0, 0};
    int draws = 0;
    for (Square wk = 0; wk < 64; ++wk)
      for (Square m = 0; m < 64; ++m)
        for (Square bk = 0; bk < 64; ++bk) {
          if (wk == m || m == bk || wk == bk) continue;
          if (near(wk, bk)) continue;
          kerbo::testing::set_up_men({{wk, KING, WHITE}, {m, c.man, WHITE}, {bk, KING, BLACK}}, BLACK);
          AttackMap white;
          compute_attacks(WHITE, white);
          const bool black_in_check = (white[bk] & kAttackCountMask) != 0;
          // With Black in check it cannot be White's turn, so such placements are probed for Black
          // alone.
          if (!black_in_check) {
            const TableOutcome o = outcome(WHITE);
            ASSERT_EQ(o.kind, TableOutcome::win) << wk << " " << m << " " << bk << ": " << text(o);
            longest[WHITE] = std::max(longest[WHITE], o.moves);
          }
          // Black saves itself only by taking the unguarded man or by having no move.
          MoveListEntry list[kMaxGeneratedMoves];
          const bool stalemate = !black_in_check && generate_legal_moves(list, BLACK, 0, list + kMaxGeneratedMoves) == 0;
          // A man on e5 beside a king on e6 falls if White's king is on a1, but is guarded from
          // d4.
          const bool takes = near(m, bk) && !near(m, wk);
          const TableOutcome o = outcome(BLACK);
          ASSERT_EQ(o.kind, takes || stalemate ? TableOutcome::draw : TableOutcome::loss)
              << wk << " " << m << " " << bk << ": " << text(o);
          if (o.kind == TableOutcome::draw) ++draws;
          if (o.kind == TableOutcome::loss) longest[BLACK] = std::max(longest[BLACK], o.moves);
        }
    EXPECT_EQ(longest[WHITE], c.longest);
    // Any move Black makes from a lost position leaves White to move, where the distance is
    // already bounded by c.longest.
    EXPECT_LE(longest[BLACK], c.longest);
    // Shows that the draw branch was reached at all.
    EXPECT_GT(draws, 0);
  }
}

TEST_F(GeneratedTables, KingAndPawnAgainstKingClassics) {
  struct Case {
    const char* what;
    const char *white_king, *pawn, *black_king;
    // Each kind is seen from the side to move, so a loss in black_moves means that White wins.
    TableOutcome::Kind white_moves, black_moves;
  } const cases[] = {
      {"king on the sixth before its pawn", "e6", "e5", "e8", TableOutcome::win, TableOutcome::loss},
      {"the same on the d-file", "d6", "d5", "d8", TableOutcome::win, TableOutcome::loss},
      {"opposition: who moves gives way", "e5", "e4", "e7", TableOutcome::draw, TableOutcome::loss},
      {"the pawn outruns the king only with the move", "h1", "a5", "e5", TableOutcome::win, TableOutcome::draw},
      {"rook pawn, defender in the corner", "g5", "h5", "h8", TableOutcome::draw, TableOutcome::draw},
  };
  for (const Case& c : cases) {
    kerbo::testing::set_up_men({{sq(c.white_king), KING, WHITE}, {sq(c.pawn), PAWN, WHITE}, {sq(c.black_king), KING, BLACK}});
    EXPECT_EQ(outcome(WHITE).kind, c.white_moves) << c.what << ", White to move: " << text(outcome(WHITE));
    EXPECT_EQ(outcome(BLACK).kind, c.black_moves) << c.what << ", Black to move: " << text(outcome(BLACK));
    // The same with the colours exchanged reads the same files through the inverted class.
    kerbo::testing::set_up_men({{sq(c.white_king) ^ 56, KING, BLACK}, {sq(c.pawn) ^ 56, PAWN, BLACK}, {sq(c.black_king) ^ 56, KING, WHITE}});
    // The ^ 56 flips the rank and keeps the file, e6 (44) becoming e3 (20), so Black now has the
    // pawn and must get White's earlier answer.
    EXPECT_EQ(outcome(BLACK).kind, c.white_moves) << c.what << ", colours exchanged";
    EXPECT_EQ(outcome(WHITE).kind, c.black_moves) << c.what << ", colours exchanged";
  }
}

}  // namespace
