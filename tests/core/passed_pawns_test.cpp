#include <gtest/gtest.h>

#include "core/board.h"
#include "core/evaluation.h"
#include "core/king_shelter.h"
#include "core/passed_pawns.h"
#include "core/pawn_evaluator.h"
#include "support/eval_position.h"
#include "support/by_build.h"

namespace kerbo {
namespace {

using testing::by_build;
using testing::load_fen;
using testing::rotate_fen;
using testing::square_of;

// Loads the position and computes its pawn flags as evaluate does before these terms.
int load_with_pawn_terms(const std::string& fen) {
  const int side = load_fen(fen);
  eval_stage = game_stage();
  eval_pawn_structure(side);
  return side;
}

// From 5.21 a king to move beside the pawn catches it; the older rule of the square does
// not look at that.
TEST(PassedPawns, RuleOfTheSquare) {
  const struct {
    const char* pawn;
    const char* king;
    int defender_to_move;
    int32_t unstoppable;
    int32_t older;
  } white_cases[] = {
      {"a2", "h8", 0, 1, 1},  // 5 steps with the double step, the king needs 7
      {"a2", "h8", 1, 1, 1},  // 7 - 1 = 6 > 5
      {"b2", "a1", 1, 0, 1},  // next to the pawn the king takes it, although 7 - 1 > 5
      {"b2", "a1", 0, 1, 1}, {"e5", "e7", 0, 0, 0}, {"d4", "h4", 0, 0, 0},  // 4 against 4
      {"d4", "h3", 0, 1, 1},                                                // 4 against 5
      {"d4", "h3", 1, 0, 0},
  };
  for (const auto& c : white_cases) {
    const int32_t expected = by_build<int32_t>({{521, c.unstoppable}, {0, c.older}});
    EXPECT_EQ(white_passer_unstoppable(square_of(c.pawn), square_of(c.king), c.defender_to_move), expected)
        << c.pawn << " " << c.king << " " << c.defender_to_move;
    // The black pawn on the turned board against the turned king.
    EXPECT_EQ(black_passer_unstoppable(63 - square_of(c.pawn), 63 - square_of(c.king), c.defender_to_move),
              expected)
        << "turned " << c.pawn << " " << c.king;
  }
}

// The square-rule bonuses read in the cases below, by build: the pawn-ending table at rank
// index 4 and 5, the middle-game table at rank index 4; the outside-passer term exists
// from 5.00 on.
const int32_t ending4 = by_build<int32_t>({{513, 212}, {511, 300}, {500, 128}, {423, 100}, {0, 150}});
const int32_t ending5 = by_build<int32_t>({{513, 288}, {511, 320}, {500, 228}, {423, 180}, {0, 270}});
const int32_t middle4 = by_build<int32_t>({{511, 44}, {423, 32}, {0, 48}});
const int32_t outside = by_build<int32_t>({{500, 1}, {0, 0}});

struct PasserCase {
  const char* what;
  const char* fen;
  int stage;  // -1: the position's own
  int32_t passed;
  int32_t pawn_ending;
};

TEST(PassedPawns, OutsideAndUnstoppablePassers) {
  const PasserCase cases[] = {
      // The front-pawn walk meets the king: only the outside term (m = 5, file e: 8).
      {"king in front of the pawn", "8/4k3/8/4P3/8/8/8/4K3 w - -", -1, 8 * outside, 0},
      {"the same, Black to move", "8/4k3/8/4P3/8/8/8/4K3 b - -", -1, -8 * outside, 0},
      {"bare king cannot catch it", "8/8/8/4P3/8/8/8/k3K3 w - -", -1, 8 * outside + ending4, ending4},
      {"nor with the move", "8/8/8/4P3/8/8/8/k3K3 b - -", -1, -(8 * outside + ending4), -ending4},
      // Pawn mass centred on the e-file (m = 4) and a passer on the a-file: 8 x 4.
      {"outside passer at stage 10", "7r/8/1k6/4p1p1/P3P1P1/8/8/4K2R w - -", -1, 32 * outside, 0},
      // Against a rook the middle-game bonus is scaled by the stage.
      {"unstoppable against a piece", "7k/7r/8/P7/8/8/8/4K2R w - -", -1, 8 * outside + middle4, ending4},
      {"the same at stage 9", "7k/7r/8/P7/8/8/8/4K2R w - -", 9, 4 * outside + middle4 * 9 / 10, ending4},
      {"no outside term below stage 9", "7k/7r/8/P7/8/8/8/4K2R w - -", 8, middle4 * 8 / 10, ending4},
      // A race: e5 runs, h3 only when White does not move first; the mass centre is the
      // g-file (m = 6): e-file +16, h-file -8.
      {"race, White to move", "8/8/8/4P3/8/7p/8/k3K3 w - -", -1, (16 - 8) * outside + ending4, ending4},
      {"race, Black to move", "8/8/8/4P3/8/7p/8/k3K3 b - -", -1, -((16 - 8) * outside + ending4 - ending5),
       -(ending4 - ending5)},
  };
  for (const PasserCase& c : cases) {
    const int side = load_with_pawn_terms(c.fen);
    if (c.stage >= 0) eval_stage = c.stage;
    EXPECT_EQ(eval_passed_pawns(side), c.passed) << c.what;
    EXPECT_EQ(eval_pawn_ending_passers(side), c.pawn_ending) << c.what;
  }
}

TEST(PassedPawns, StructureScoreComesFromTheHashOnceEvaluated) {
  const int side = load_with_pawn_terms("4k3/pp3ppp/8/3P4/8/8/PP3PPP/4K3 w - -");
  const int32_t first = eval_pawn_structure(side);
  EXPECT_NE(pawn_eval.pawn_hash_probe(eval_stage, side), kPawnHashMiss);
  EXPECT_EQ(eval_pawn_structure(side), first);
  EXPECT_EQ(eval_pawn_structure(1 - side), -first);
}

TEST(KingShelter, PawnShelter) {
  const struct {
    const char* fen;
    const char* king;
    Colour colour;
    int32_t shelter;
  } cases[] = {
      {"4k3/8/8/8/8/8/5PPP/6K1 w - -", "g1", WHITE, 3 * 10 - 3 * 8},
      {"4k3/8/8/8/8/6P1/5P1P/6K1 w - -", "g1", WHITE, 10 + 5 + 10 - 3 * 8},
      {"4k3/8/8/8/6p1/8/5PPP/6K1 w - -", "g1", WHITE, 3 * 10 - 2 * 8},
      {"4k3/8/8/8/8/8/6PP/7K w - -", "h1", WHITE, 2 * 10 - 2 * 8},
      {"4k3/6K1/8/8/8/8/5PPP/8 w - -", "g7", WHITE, -3 * 8},  // no front pawns so far up
      {"6k1/5ppp/8/8/8/8/8/4K3 w - -", "g8", BLACK, 3 * 10 - 3 * 8},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e1", WHITE, -3 * 15 - 3 * 8},
  };
  for (const auto& c : cases) {
    load_fen(c.fen);
    EXPECT_EQ(pawn_shelter(square_of(c.king), c.colour), c.shelter) << c.fen;
  }
}

TEST(KingShelter, CastlingRightsBlendInTheKingSideSquare) {
  // e1 shelters -44 (f2 in front, the d- and e-files open), g1 would shelter 6;
  // the black king on e8 shelters -61, on g8 -45.
  const struct {
    const char* rights;
    int32_t value;
  } cases[] = {
      {"KQ", -44 / 2 + 6 / 4 + 61},
      {"Q", -44 / 2 + 61},  // only the king-side square is blended in
      {"-", -44 + 61},
      {"k", -44 - (-61 / 2) - (-45 / 4)},
  };
  for (const auto& c : cases) {
    load_fen(std::string("4k3/8/8/8/8/8/5PPP/4K3 w ") + c.rights);
    eval_stage = 0;
    EXPECT_EQ(eval_king_shelter(WHITE), c.value) << c.rights;
    EXPECT_EQ(eval_king_shelter(BLACK), -c.value) << c.rights;
    eval_stage = 5;
    EXPECT_EQ(eval_king_shelter(WHITE), 5 * c.value / 10) << c.rights;
  }
}

TEST(KingShelter, CacheAnswersTheSameKingsRightsAndPawns) {
  load_fen("4k3/8/8/8/8/8/5PPP/4K3 w KQ -");
  eval_stage = 0;
  const int32_t value = eval_king_shelter(WHITE);
  const int32_t key = king_shelter_key();
  EXPECT_EQ(shelter_cache.shelter_cache_probe(key), value);

  // A later game with the same kings, rights and pawns reads the remembered value.
  load_fen("r3k3/8/8/8/8/8/5PPP/1N2K3 w KQ -");
  ASSERT_EQ(king_shelter_key(), key);
  shelter_cache.shelter_cache_store(key, 77);
  EXPECT_EQ(eval_king_shelter(WHITE), 77);
  shelter_cache.shelter_cache_store(key, value);

  load_fen("4k3/8/8/8/8/6P1/5P1P/4K3 w KQ -");  // another pawn configuration
  EXPECT_NE(king_shelter_key(), key);
}

TEST(KingShelter, EmptyEntriesNeverAnswerARealKeyOfZero) {
  ShelterCache cache;
  EXPECT_EQ(cache.shelter_cache_probe(0), ShelterCache::kMiss);
  cache.shelter_cache_store(0, 5);
  EXPECT_EQ(cache.shelter_cache_probe(0), 5);
  EXPECT_EQ(cache.shelter_cache_probe(1024), ShelterCache::kMiss);  // same entry, other key
  cache.shelter_cache_store(1024, 9);
  EXPECT_EQ(cache.shelter_cache_probe(0), ShelterCache::kMiss);
  EXPECT_EQ(cache.shelter_cache_probe(1024), 9);
  EXPECT_EQ(cache.shelter_cache_probe(-1), ShelterCache::kMiss);
}

// The pawn terms follow the pieces of both colours alike: the position turned by 180
// degrees with the colours exchanged scores the same for the other side. (The king
// shelter is left out: only the king-side castled square is blended in, on purpose.)
TEST(PassedPawns, TurnedPositionScoresAlike) {
  const char* fens[] = {
      "8/8/8/4P3/8/7p/8/k3K3 w - -",
      "8/8/8/4P3/8/7p/8/k3K3 b - -",
      "7k/7r/8/P7/8/8/8/4K2R w - -",
      "4k3/pp3ppp/8/3P4/8/8/PP3PPP/4K3 w - -",
      "r4rk1/pp3ppp/2n1b3/3p4/3P4/2N2N2/PP3PPP/R4RK1 b - -",
  };
  for (const char* fen : fens) {
    const int side = load_with_pawn_terms(fen);
    const int32_t structure = eval_pawn_structure(side);
    const int32_t passed = eval_passed_pawns(side);
    const int32_t ending = eval_pawn_ending_passers(side);
    const int32_t shelter = pawn_shelter(static_cast<Square>(pos.lists.piece_list[WHITE][0]), WHITE);
    const int turned = load_with_pawn_terms(rotate_fen(fen));
    EXPECT_EQ(eval_pawn_structure(turned), structure) << fen;
    EXPECT_EQ(eval_pawn_ending_passers(turned), ending) << fen;
    EXPECT_EQ(pawn_shelter(static_cast<Square>(pos.lists.piece_list[BLACK][0]), BLACK), shelter) << fen;
    if (eval_stage <= 8) {  // above, the pawn-mass centre rounds up
      EXPECT_EQ(eval_passed_pawns(turned), passed) << fen;
    }
  }
}

}  // namespace
}  // namespace kerbo
