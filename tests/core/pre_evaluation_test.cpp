#include <gtest/gtest.h>

#include "core/board.h"
#include "core/piece_square.h"
#include "core/pre_evaluation.h"
#include "support/eval_position.h"
#include "support/by_build.h"

namespace kerbo {
namespace {

using testing::by_build;
using testing::load_fen;
using testing::rotate_fen;
using testing::square_of;

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

int32_t entry(PieceType t, Colour c, const char* square) { return pst[piece_code(t, c)][square_of(square)]; }

// value: from 5.10 on; by_masks: 5.00 to 5.09 (a king's pull weighed by the pawn masks);
// early: the 4.2x builds and the first builds (their own king and rook tables, storm terms
// without the constant part, and the pull of 5.0x).
struct PstCase {
  const char* what;
  const char* fen;
  PieceType type;
  Colour colour;
  const char* square;
  int32_t value;
  int32_t by_masks;
  int32_t early;
};

TEST(PreEvaluation, EntriesOfExamplePositions) {
  const PstCase cases[] = {
      // Opening: stage 0, the king tables are the opening table alone.
      {"white king g1", kStart, KING, WHITE, "g1", 1200, 1200, 1200},
      {"white king e1", kStart, KING, WHITE, "e1", 1190, 1190, 1190},
      {"white pawn e4", kStart, PAWN, WHITE, "e4", 120, 120, 120},
      // Black reads the opening king table turned by 180 degrees, so its wings are swapped
      // on purpose: f8 takes the value of c1, c8 that of f1. The early table is the same
      // for both colours and both wings.
      {"black king f8", kStart, KING, BLACK, "f8", 1196, 1196, 1196},
      {"black king c8", kStart, KING, BLACK, "c8", 1200, 1200, 1196},
      {"queen table idle at stage 0", kStart, QUEEN, WHITE, "d4", 1040, 1040, 1040},
      {"rook d1", kStart, ROOK, WHITE, "d1", 523, 523, 521},
      {"black rook d8", kStart, ROOK, BLACK, "d8", 523, 523, 521},
      {"knight f3 near both kings", kStart, KNIGHT, WHITE, "f3", 357, 357, 357},  // 330 + 24 + 10 - 2 - 5
      {"bishop b2", kStart, BISHOP, WHITE, "b2", 358, 358, 358},
      {"pawn file without neighbours", "rnbqkbnr/pppppppp/8/8/8/8/P1P1PPPP/RNBQKBNR w KQkq -", PAWN, WHITE,
       "c4", 106, 106, 106},
      {"black pawn unaffected", "rnbqkbnr/pppppppp/8/8/8/8/P1P1PPPP/RNBQKBNR w KQkq -", PAWN, BLACK, "c5",
       112, 112, 112},
      // Stage 10 (a rook each): ending king table, idle rook table, full queen table, and
      // four per enemy man near a knight square. The early king entry is 6 x the centre
      // distance there, the early rook table is not scaled.
      {"ending king e1", "4k3/8/8/8/8/8/8/R3K2r w - -", KING, WHITE, "e1", 1220, 1220, 1218},
      {"ending king d5", "4k3/8/8/8/8/8/8/R3K2r w - -", KING, WHITE, "d5", 1260, 1260, 1236},
      {"ending black king e8", "4k3/8/8/8/8/8/8/R3K2r w - -", KING, BLACK, "e8", 1220, 1220, 1218},
      {"rook table idle at stage 10", "4k3/8/8/8/8/8/8/R3K2r w - -", ROOK, WHITE, "a7", 520, 520, 521},
      {"queen d4 at stage 10", "4k3/8/8/8/8/8/8/R3K2r w - -", QUEEN, WHITE, "d4", 1060, 1060, 1060},
      {"black queen d8 at stage 10", "4k3/8/8/8/8/8/8/R3K2r w - -", QUEEN, BLACK, "d8", 1042, 1042, 1042},
      {"knight d6 near the black king", "4k3/8/8/8/8/8/8/R3K2r w - -", KNIGHT, WHITE, "d6", 365, 365, 365},
      // A passed pawn with a free path: 2 x 2 x 10 / 10 per step, growing.
      {"free path e6", "4k3/8/8/4P3/8/8/8/4K3 w - -", PAWN, WHITE, "e6", 130, 130, 130},  // 100 + 32 - 6 + 4
      {"free path e7", "4k3/8/8/4P3/8/8/8/4K3 w - -", PAWN, WHITE, "e7", 134, 134, 134},
      {"path under a pawn's attack e6", "4k3/3p4/8/4P3/8/8/8/4K3 w - -", PAWN, WHITE, "e6", 128, 128, 128},
      {"path under a pawn's attack e7", "4k3/3p4/8/4P3/8/8/8/4K3 w - -", PAWN, WHITE, "e7", 130, 130, 130},
      // Kings are pulled toward the square two steps ahead of a free pawn (weight 5).
      {"white king far from the pawn's path", "4k3/8/8/4P3/8/8/8/4K3 w - -", KING, WHITE, "e1", 1190, 1190,
       1188},
      {"black king in front of it", "4k3/8/8/4P3/8/8/8/4K3 w - -", KING, BLACK, "e8", 1215, 1215, 1213},
      // Pawns blocked on their file pull with 2 from 5.10 on, with 1 before:
      // 1220 - (6 + 4) x weight.
      {"blocked pawns pull less", "4k3/4p3/8/4P3/8/8/8/4K3 w - -", KING, WHITE, "e1", 1200, 1210, 1208},
      // Kings on opposite wings at stage 4 (g = 6): pawns away from their own king get the
      // storm term (100 + 6 + 6 x (2 - 7) x 6 / 10, less g from 5.00 on).
      {"storm a3", "1krq3r/pppppppp/8/8/8/8/PPPPPPPP/R2Q1RK1 w - -", PAWN, WHITE, "a3", 82, 82, 88},
      {"no storm f3", "1krq3r/pppppppp/8/8/8/8/PPPPPPPP/R2Q1RK1 w - -", PAWN, WHITE, "f3", 102, 102, 102},
      {"black storm h6", "1krq3r/pppppppp/8/8/8/8/PPPPPPPP/R2Q1RK1 w - -", PAWN, BLACK, "h6", 82, 82, 88},
      {"no black storm c6", "1krq3r/pppppppp/8/8/8/8/PPPPPPPP/R2Q1RK1 w - -", PAWN, BLACK, "c6", 102, 102,
       102},
  };
  for (const PstCase& c : cases) {
    load_fen(c.fen);
    const int32_t expected = by_build<int32_t>({{510, c.value}, {500, c.by_masks}, {0, c.early}});
    EXPECT_EQ(entry(c.type, c.colour, c.square), expected) << c.what;
  }
}

TEST(PreEvaluation, UnusedCodesStayZero) {
  load_fen(kStart);
  for (int code : {0, 7, 8, 15})
    for (Square q = 0; q < 64; ++q) ASSERT_EQ(pst[code][q], 0) << code << " " << q;
}

TEST(PreEvaluation, PassageStatus) {
  load_fen("4k3/3p4/2p5/4P3/1p6/8/P5P1/4K3 w - -");
  const struct {
    const char* square;
    int32_t status;
  } cases[] = {
      {"e5", 1},                        // e6 under d7's attack
      {"d7", 1},                        // d6 under e5's attack
      {"a2", 1},                        // a3 under b4's attack
      {"b4", 1},                        // b3 under a2's attack
      {"g2", 2}, {"c6", 2}, {"e4", 0},  // no pawn
  };
  for (const auto& c : cases) EXPECT_EQ(pawn_passage_status(square_of(c.square)), c.status) << c.square;
  load_fen("4k3/4p3/8/4P3/8/8/8/4K3 w - -");
  EXPECT_EQ(pawn_passage_status(square_of("e5")), 0);  // a pawn in front on its file
  EXPECT_EQ(pawn_passage_status(square_of("e7")), 0);
}

TEST(PreEvaluation, KingPawnDistanceSum) {
  load_fen("4k3/pP6/7p/4P3/8/7P/6p1/4K3 w - -");
  // From e1: free pawns weigh 5 and aim two steps ahead (one from the seventh or second
  // rank): e5 -> e7 6, b7 -> b8 10, a7 -> a5 8, g2 -> g1 2; the blocked h-pawns weigh 2:
  // h3 -> h5 7, h6 -> h4 6.
  // Before 5.10 the blocked pawns weigh 1 (a pawn in front on their file).
  const int32_t blocked = by_build<int32_t>({{510, 2}, {0, 1}});
  EXPECT_EQ(king_pawn_distance_sum(square_of("e1")), 5 * (6 + 10 + 8 + 2) + blocked * (7 + 6));
  EXPECT_EQ(manhattan_distance(square_of("a1"), square_of("h8")), 14);
  EXPECT_EQ(manhattan_distance(square_of("e4"), square_of("c5")), 3);
}

// Black reads the tables turned by 180 degrees, so the position turned that way with the
// colours exchanged gives Black's entries of every square to White and back.
TEST(PreEvaluation, TurnedPositionExchangesTheColoursEntries) {
  const char* fens[] = {
      kStart,
      "1krq3r/pppppppp/8/8/8/8/PPPPPPPP/R2Q1RK1 w - -",
      "4k3/3p4/8/4P3/1p6/8/P5P1/4K3 w - -",
      "r4rk1/pp3ppp/2n1b3/3p4/3P4/2N2N2/PP3PPP/R4RK1 w - -",
      "8/5k2/8/2p5/8/1P3K2/8/8 w - -",
  };
  for (const char* fen : fens) {
    load_fen(fen);
    int32_t before[16][64];
    for (int c = 0; c < 16; ++c)
      for (Square q = 0; q < 64; ++q) before[c][q] = pst[c][q];
    load_fen(rotate_fen(fen));
    for (int c = 1; c < 16; ++c) {
      if (c == 7 || c == 8) continue;
      for (Square q = 0; q < 64; ++q)
        ASSERT_EQ(pst[c ^ 8][63 - q], before[c][q]) << fen << " code " << c << " sq " << q;
    }
  }
}

}  // namespace
}  // namespace kerbo
