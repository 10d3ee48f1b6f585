#include <gtest/gtest.h>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/evaluation.h"
#include "core/passed_pawns.h"
#include "core/piece_terms.h"
#include "core/position_invariants.h"
#include "support/eval_position.h"
#include "support/by_build.h"

namespace kerbo {
namespace {

using testing::load_fen;
using testing::rotate_fen;
using testing::square_of;

// Loads the position and computes what the piece terms read: stage, pawn flags and spans,
// and the attack maps of ply 0.
int prepare(const std::string& fen) {
  const int side = load_fen(fen);
  eval_stage = game_stage();
  eval_pawn_structure(side);
  eval_pieces(side, 0);
  return side;
}

int32_t man_term(Square s) {
  const BoardSquare& m = pos.board[s];
  const int own = m.colour;
  const int enemy = 1 - own;
  switch (m.type) {
    case PAWN: return eval_pawn_piece(s, own, enemy);
    case KNIGHT: return eval_knight(s, own);
    case BISHOP: return eval_bishop(s, own, enemy);
    case ROOK: return eval_rook(s, own, enemy);
    case QUEEN: return eval_queen(s, own, enemy);
    case KING: return eval_king(s, own, enemy);
    default: return 0;
  }
}

struct ManCase {
  const char* what;
  const char* fen;
  const char* square;
  int32_t value;  // the man's whole share of its colour's total
};

const ManCase kManCases[] = {
    // Stage 9. Both knight squares empty and attacked: no safe square (-6), cornered
    // (-150), attacked by a bishop while undefended (-10, and -8 with no safe square);
    // beyond every enemy pawn's reach +(9 + 6) / 2.
    {"cornered knight", "1rr4k/8/8/4b3/8/8/8/N6K w - -", "a1", -6 - 150 - 10 - 8 + 7},
    // Stage 10. Mobility 2 x 10 capped at 14, the open file 10 + 4, and 4 x stage.
    {"rook on an open file", "4k3/8/8/8/8/8/8/R3K3 w - -", "a1", 14 + 14 + 40},
    {"rook on a file with an enemy pawn", "4k3/p7/8/8/8/8/8/R3K3 w - -", "a1", 14 + 10 + 40},
    // Three squares (6, too few to cap), no open file, behind its passer stage + 8.
    {"rook behind its passed pawn", "4k3/8/8/8/8/8/P7/R3K3 w - -", "a1", 2 * 3 + (10 + 8) + 40},
    // Stage 4: mobility 14, open file 14, seventh rank 5 (10 in the 4.2x and first
    // builds), doubled there 30 - 4, 4 x 4.
    {"rooks doubled on the seventh", "3qrr1k/RR5p/8/8/8/8/8/3Q2K1 w - -", "a7",
     14 + 14 + testing::by_build<int32_t>({{500, 5}, {0, 10}}) + 26 + 16},
    // Stage 10: one safe square (-2 + 2), trapped -120, out of reach of pawns +8, stage +10.
    {"bishop trapped on h7", "4k3/5p1B/6p1/8/8/8/8/4K3 w - -", "h7", -2 + 2 - 120 + 8 + 10},
    // Stage 9: four empty squares and the knight it looks through (4 safe, +8); the knight
    // pins to the queen behind it (+10; the knight is defended).
    {"bishop pinning a knight", "4k3/8/8/6q1/8/4n3/8/2B1K3 w - -", "c1", 8 + 10 + 7 + 9},
    // Stage 10. A weak (isolated) pawn that nobody attacks: just the stage.
    {"weak pawn", "4k3/8/8/8/3P4/8/8/4K3 w - -", "d4", 10},
    // Attacked twice by knights and undefended: -8, and the weak pawn's 10 - 5 x 2.
    {"weak pawn attacked twice", "4k3/8/2n1n3/8/3P4/8/8/4K3 w - -", "d4", -8 + 10 - 10},
    // Blocked and attacking nothing: -4.
    {"stuck pawn", "4k3/8/8/3p4/3P4/8/8/4K3 w - -", "d4", -4 + 10},
};

class ManTermTest : public ::testing::TestWithParam<ManCase> {};

TEST_P(ManTermTest, ExampleValue) {
  const ManCase& c = GetParam();
  prepare(c.fen);
  EXPECT_EQ(man_term(square_of(c.square)), c.value);
}

// Every rule above treats the colours alike: the man on the turned board scores the same.
TEST_P(ManTermTest, TurnedBoardScoresAlike) {
  const ManCase& c = GetParam();
  prepare(rotate_fen(c.fen));
  EXPECT_EQ(man_term(63 - square_of(c.square)), c.value);
}

void PrintTo(const ManCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Cases, ManTermTest, ::testing::ValuesIn(kManCases));

TEST(PieceTerms, CastlingStateOfTheKing) {
  // In the opening position nothing threatens e1, so the king's term is its castling state.
  const struct {
    int has_castled;
    uint32_t rights;
    int stage;
    int32_t value;
  } cases[] = {
      {1, 0, 0, 10},
      {1, 15, 3, 7},
      {0, 15, 0, 0},
      {0, CASTLE_WQ, 0, 0},
      {0, 0, 0, -40},
      {0, 0, 1, -20},
      {0, 0, 2, -13},
      {0, 0, 10, -3},
      {0, CASTLE_BK | CASTLE_BQ, 0, -40},  // Black's rights do not count for White
  };
  for (const auto& c : cases) {
    prepare("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -");
    pos.has_castled[WHITE] = c.has_castled;
    pos.castle_rights = c.rights;
    eval_stage = c.stage;
    EXPECT_EQ(eval_king(square_of("e1"), WHITE, BLACK), c.value)
        << c.has_castled << " " << c.rights << " " << c.stage;
  }
}

// Terms computed come with the ply's maps, marked; terms the table kept leave the ply's
// maps unmarked (debug builds always compute, to check the kept value). The root always
// computes: its maps serve the pre-evaluation.
TEST(PieceTerms, MapsOfThePlyAreComputedOrLeftUnmarked) {
  load_fen("4k3/8/8/8/8/8/8/R3K3 w - -");
  eval_stage = game_stage();
  for (int ply : {5, 0}) {
    SCOPED_TRACE(ply);
    const int32_t first = eval_pieces(WHITE, ply);
    for (AttackWord& w : attack_maps[ply][BLACK]) w = 0xFFFFFFFF;
    attacks_valid[ply] = 1;
    EXPECT_EQ(eval_pieces(BLACK, ply), -first);
    if (ply > 0 && !kCheckInvariants) {
      EXPECT_EQ(attacks_valid[ply], 0);
      continue;
    }
    EXPECT_NE(attacks_valid[ply], 0);
    EXPECT_EQ(attack_maps[ply][WHITE][square_of("a8")], attack_kind_bit[ROOK] + 1);
    EXPECT_EQ(attack_maps[ply][BLACK][square_of("a1")], 0u);
    EXPECT_EQ(attack_maps[ply][BLACK][square_of("d7")], attack_kind_bit[KING] + 1);
  }
}

// Whether a side has castled is no part of the position key, but of the terms.
TEST(PieceTerms, KeptTermsFollowTheCastledState) {
  load_fen("r3k3/8/8/8/8/8/8/5RK1 w - -");
  eval_stage = game_stage();
  const int32_t uncastled = eval_pieces(WHITE, 3);
  pos.has_castled[WHITE] = 1;
  const int32_t castled = eval_pieces(WHITE, 3);
  EXPECT_EQ(castled - uncastled, 10 - eval_stage + 40 / (eval_stage + 1));
  pos.has_castled[WHITE] = 0;
  EXPECT_EQ(eval_pieces(WHITE, 3), uncastled);
}

TEST(PieceTerms, BlockedCentrePawns) {
  // White's total is its men's terms less 8 for the e2 pawn under its own knight.
  prepare("4k3/8/8/8/8/4N3/4P3/4K3 w - -");
  EXPECT_EQ(eval_pieces(WHITE, 0), man_term(square_of("e3")) + man_term(square_of("e2")) +
                                       man_term(square_of("e1")) - 8 - man_term(square_of("e8")));
  prepare("4k3/8/8/8/8/4P3/4P3/4K3 w - -");  // a pawn in front does not count
  EXPECT_EQ(eval_pieces(WHITE, 0), man_term(square_of("e3")) + man_term(square_of("e2")) +
                                       man_term(square_of("e1")) - man_term(square_of("e8")));
}

// eval_pieces sums both colours' men; the turned position gives the other side the same.
TEST(PieceTerms, TurnedPositionScoresAlike) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w - -",
      "3qrr1k/RR5p/8/8/8/8/8/3Q2K1 w - -",
      "r3k2r/ppp2ppp/2n1bn2/2bqp3/4P3/2NP1N2/PPP1BPPP/R1BQ1RK1 b - -",
      "4k3/8/8/6q1/8/4n3/8/2B1K3 w - -",
      "4k3/8/8/8/8/3NN3/3PP3/4K3 w - -",  // turned: black pawns on d7 and e7 under knights
  };
  for (const char* fen : fens) {
    const int side = prepare(fen);
    const int32_t terms = eval_pieces(side, 0);
    const int turned = prepare(rotate_fen(fen));
    EXPECT_EQ(eval_pieces(turned, 0), terms) << fen;
    EXPECT_EQ(eval_pieces(1 - turned, 0), -terms) << fen;
  }
}

}  // namespace
}  // namespace kerbo
