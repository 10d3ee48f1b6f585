#include "core/move_ordering.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/attack_maps.h"
#include "core/move_generation.h"
#include "core/search.h"
#include "core/search_tables.h"
#include "support/position_loader.h"

namespace kerbo {
namespace {

using testing::load_fen;
using testing::move_code_of;

// The score the full-list ordering gives one move of the position.
int32_t full_list_score(const char* fen, const char* move_text) {
  const int side = load_fen(fen);
  const MoveCode wanted = move_code_of(move_text);
  attacks_valid[1] = 0;
  const int count = generate_moves(root_moves, side, 1);
  for (int i = 0; i < count; ++i)
    if (move_code(root_moves[i].move) == wanted) return root_moves[i].score;
  ADD_FAILURE() << move_text << " not generated in " << fen;
  return 0;
}

struct ScoreCase {
  const char* fen;
  const char* move;
  int32_t expected;
  const char* why;
};

TEST(ScoreMove, CapturesAreRatedByTheirExchange) {
  const ScoreCase cases[] = {
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", kScoreGoodCapture + 230, "PxN defended by a pawn"},
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", kScoreBadCapture - 940, "QxP defended by a pawn"},
      {"3qk3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", kScoreGoodCapture + 230, "the queen retakes the pawn"},
      {"3qk3/8/8/3n4/2P1P3/8/8/4K3 w - - 0 1", "e4d5", kScoreGoodCapture + 330,
       "a second pawn keeps the queen from retaking"},
      {"6k1/6p1/8/8/8/8/8/4K1R1 w - - 0 1", "g1g7", kScoreBadCapture + 100 - 520,
       "the king retakes the rook"},
      {"6k1/6p1/8/8/8/8/1B6/4K1R1 w - - 0 1", "g1g7", kScoreGoodCapture + 100,
       "a second attacker keeps the king from retaking"},
      {"3r2k1/2P5/8/8/8/8/8/4K3 w - - 0 1", "c7d8q", kScoreGoodCapture + 520 + 940, "capture with promotion"},
  };
  for (const ScoreCase& c : cases) EXPECT_EQ(full_list_score(c.fen, c.move), c.expected) << c.why;
}

TEST(ScoreMove, HashMoveKillersAndPromotions) {
  const char* fen = "4k3/2P5/8/3p4/4P3/8/8/4K1N1 w - - 0 1";
  load_fen(fen);
  killer1[1] = move_code_of("g1f3");
  killer2[1] = move_code_of("g1h3");
  best_at_ply[1] = move_code_of("e1d2");
  hash_move = move_code_of("e4d5");
  attacks_valid[1] = 0;
  const int count = generate_moves(root_moves, WHITE, 1);
  auto score_of = [&](const char* text) {
    for (int i = 0; i < count; ++i)
      if (move_code(root_moves[i].move) == move_code_of(text)) return root_moves[i].score;
    ADD_FAILURE() << text;
    return 0;
  };
  EXPECT_EQ(score_of("e4d5"), kScoreHashMove);  // a capture that is the hash move
  EXPECT_EQ(score_of("g1f3"), kScoreKiller1);
  EXPECT_EQ(score_of("g1h3"), kScoreKiller2);
  EXPECT_EQ(score_of("e1d2"), kScoreBestAtPly);
  EXPECT_EQ(score_of("c7c8q"), kScoreQuietPromotion);
  EXPECT_EQ(score_of("c7c8b"), kScoreQuietPromotion);
  EXPECT_EQ(score_of("c7c8n"), 0);  // no history: the knight promotion ranks as a quiet move
  EXPECT_GT(kScoreGoodCapture + 1040, kScoreQuietPromotion);
  EXPECT_LT(kScoreGoodCapture + 330, kScoreQuietPromotion);
}

TEST(StaticExchange, CheapestAttackerFirstAndEitherSideMayStop) {
  const AttackWord pawn = attack_kind_bit[PAWN] + 1, knight = attack_kind_bit[KNIGHT] + 1;
  const AttackWord rook = attack_kind_bit[ROOK] + 1, queen = attack_kind_bit[QUEEN] + 1;
  const AttackWord king = attack_kind_bit[KING] + 1;
  struct Case {
    int32_t balance, on_square;
    AttackWord mine, theirs;
    int32_t expected;
  } cases[] = {
      {0, 330, 0, pawn, 0},                     // nobody to take with
      {0, 330, pawn, 0, 330},                   // free piece
      {0, 330, 2 * pawn, pawn, 330},            // two pawns count as two attackers
      {0, 330, pawn, pawn, 230},                // PxN, PxP
      {0, 520, knight + queen, 2 * pawn, 190},  // NxR, PxN, QxP would lose the queen: stop
      {0, 100, king, rook, 0},                  // the king may not take a defended man
      {0, 100, king, 0, 100},                   // nor is it stopped from taking a free one
      {0, 100, 1, 0, 100},                      // an x-ray attacker takes like a queen
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_exchange(c.balance, c.on_square, c.mine, c.theirs), c.expected)
        << c.on_square << " " << std::hex << c.mine << " vs " << c.theirs;
}

// The quiescence list of the side to move at ply 1.
struct QuiescenceList {
  MoveListEntry entries[kMaxMovesPerPosition];
  int count;
  int32_t score_of(const char* text) const {
    for (int i = 0; i < count; ++i)
      if (move_code(entries[i].move) == move_code_of(text)) return entries[i].score;
    return INT32_MIN;
  }
};

QuiescenceList quiescence_list(const char* fen, int with_checks, const char* previous_move = nullptr) {
  const int side = load_fen(fen);
  path_move[0] = previous_move ? move_code_of(previous_move) : 0;
  attacks_valid[1] = 0;
  QuiescenceList list{};
  list.count = gen_quiescence_moves(list.entries, side, 1, with_checks, list.entries + kMaxMovesPerPosition);
  return list;
}

TEST(QuiescenceMoves, RecapturesAndDefendedTargets) {
  // Black's last move landed on d5: taking there is a recapture.
  EXPECT_EQ(quiescence_list("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", 0, "b6d5").score_of("e4d5"), 330 + 400);
  // A pawn defends d5: the lone attacker risks its whole value, one of two attackers half.
  EXPECT_EQ(quiescence_list("4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", 0).score_of("e4d5"), 330 - 100);
  EXPECT_EQ(quiescence_list("4k3/8/2p5/3n4/2P1P3/8/8/4K3 w - - 0 1", 0).score_of("e4d5"), 330 - 50);
  // Promotions on the seventh: captures and the push, queen only.
  const QuiescenceList promotions = quiescence_list("3r2k1/2P5/8/8/8/8/8/4K3 w - - 0 1", 0);
  EXPECT_EQ(promotions.count, 2);
  EXPECT_EQ(promotions.score_of("c7d8q"), 520 + 940);
  EXPECT_EQ(promotions.score_of("c7c8q"), 940 - 100);  // the rook guards c8
}

TEST(QuiescenceMoves, QuietChecksOnlyWhenAskedAndNotInCheck) {
  const char* fen = "6k1/8/8/4N3/8/8/8/R3K3 w - - 0 1";
  const QuiescenceList with = quiescence_list(fen, 1);
  EXPECT_EQ(with.score_of("a1a8"), 4000);  // a rook check on an undefended square
  EXPECT_EQ(quiescence_list(fen, 0).count, 0);
  // In check, nothing but captures.
  EXPECT_EQ(quiescence_list("6k1/8/8/4N3/8/8/8/R3K2r w - - 0 1", 1).score_of("a1a8"), INT32_MIN);
}

TEST(GenChecks, ListsTheCheckingMovesOfTheSide) {
  const int side = load_fen("6k1/8/8/4N3/8/8/8/R3K3 w - - 0 1");
  MoveListEntry list[kMaxMovesPerPosition];
  attacks_valid[1] = 0;
  const int count = gen_checks(list, side, 1, list + kMaxMovesPerPosition);
  bool rook_check = false;
  for (int i = 0; i < count; ++i) {
    if (move_code(list[i].move) == move_code_of("a1a8")) rook_check = true;
    EXPECT_EQ(pos.board[move_from(list[i].move)].colour, WHITE);
  }
  EXPECT_TRUE(rook_check);
}

}  // namespace
}  // namespace kerbo
