/*
 * Exercises the global pawn_eval: its square masks, the score of single pawns, the final scaling
 * and the pawn hash. The order of calls matters: the pawn sets and key are written first, a probe
 * that misses clears the running sums and flags, the pawns are then evaluated one by one, and
 * pawn_score_finish turns the sums into a score that a later probe can return. Because the tests
 * share this one object, the fixture resets it before each of them. Sums are kept from White's
 * point of view, so Black's terms are the negated mirror of White's.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/pawn_evaluator.h"
#include "support/by_build.h"

namespace {

using kerbo::pawn_eval;
using kerbo::Square;

Square sq(const std::string& name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// "c1-c4 e5" -> bit set; a range runs along one file.
uint64_t bits(const std::string& list) {
  std::istringstream in(list);
  std::string word;
  uint64_t set = 0;
  while (in >> word) {
    // A range must run upwards on one file: "c3-c5" sets c3, c4 and c5, while a descending range
    // would set nothing. An empty list gives the empty set.
    if (word.size() == 5 && word[2] == '-') {
      for (Square s = sq(word.substr(0, 2)); s <= sq(word.substr(3, 2)); s += 8) set |= uint64_t{1} << s;
    } else {
      set |= uint64_t{1} << sq(word);
    }
  }
  return set;
}

uint64_t flip(uint64_t set) {  // ranks mirrored, files kept
  // XOR with 56 turns over the three rank bits of the index and leaves the file bits alone: d2
  // (11) becomes d7 (51).
  uint64_t out = 0;
  for (Square s = 0; s < 64; ++s)
    if (set >> s & 1) out |= uint64_t{1} << (s ^ 56);
  return out;
}

class PawnEvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override { pawn_eval.pawn_eval_reset(); }
  void set_pawns(uint64_t white, uint64_t black) {
    pawn_eval.white_pawns = white;
    pawn_eval.black_pawns = black;
    pawn_eval.pawn_key = 0x1234;  // any key; the hash compares the pawn sets
    // The probe is part of the setup, not just a check: its miss zeroes the sums, spans and file
    // flags that the pawn evaluation adds to. It misses because the hash was emptied before, so a
    // test that sets the same pawns again after scoring them has to reset first.
    ASSERT_EQ(pawn_eval.pawn_hash_probe(0, 0), kerbo::kPawnHashMiss);
  }
};

struct MaskCase {
  const char* name;
  const uint64_t* table;
  const char* square;
  const char* expected;
};

TEST_F(PawnEvaluatorTest, MasksAtEdgesAndCentre) {
  const auto& p = pawn_eval;
  // Passer masks start one rank ahead of the square, whereas support masks include its own rank,
  // because a pawn standing beside another can support it: d4 gives c5-c8 for passers but c1-c4
  // for support. On the last rank that own-rank part is absent, so d8 stops at c7 and e7.
  const MaskCase cases[] = {
      {"king_zone corner", p.king_zone, "a1", "a2 b1 b2"},
      {"king_zone centre", p.king_zone, "d4", "c3-c5 d3 d5 e3-e5"},
      {"ahead", p.ahead_mask, "d4", "d5-d8"},
      {"ahead last rank", p.ahead_mask, "d8", ""},
      {"behind", p.behind_mask, "d4", "d1-d3"},
      {"white passer a-file", p.white_passer_mask, "a2", "a3-a8 b3-b8"},
      {"white passer", p.white_passer_mask, "d4", "c5-c8 d5-d8 e5-e8"},
      {"black passer h-file", p.black_passer_mask, "h7", "g1-g6 h1-h6"},
      {"white support", p.white_support_mask, "d4", "c1-c4 e1-e4"},
      {"white support eighth rank", p.white_support_mask, "d8", "c1-c7 e1-e7"},
      {"black support", p.black_support_mask, "d4", "c4-c8 e4-e8"},
      {"black support first rank", p.black_support_mask, "d1", "c2-c8 e2-e8"},
      {"adjacent files", p.adjacent_files_mask, "a5", "b1-b8"},
      {"neighbours", p.neighbour_mask, "d4", "c3-c5 e3-e5"},
      {"neighbours h-file top", p.neighbour_mask, "h8", "g7 g8"},
      {"same file", p.same_file_mask, "e4", "e1-e3 e5-e8"},
      {"down left", p.down_left_mask, "d4", "c3"},
      {"down left a-file", p.down_left_mask, "a4", ""},
      {"down right first rank", p.down_right_mask, "d1", ""},
      {"white attackers", p.white_attackers_mask, "d4", "c3 e3"},
      {"white attackers h-file", p.white_attackers_mask, "h5", "g4"},
      {"up right h-file", p.up_right_mask, "h4", ""},
      {"black attackers", p.black_attackers_mask, "d4", "c5 e5"},
      {"black attackers last rank", p.black_attackers_mask, "b8", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table[sq(c.square)], bits(c.expected)) << c.name << " " << c.square;
  EXPECT_EQ(p.file_mask[0], bits("a1-a8"));
  EXPECT_EQ(p.file_mask[7], bits("h1-h8"));
}

TEST_F(PawnEvaluatorTest, SquareTests) {
  // On this board d4 (27) is attacked from c3 (18) and e3 (20), the offsets -9 and -7 tested
  // below. For support, d3 has c3 and e3 beside it and counts as supported, while d2 has its
  // neighbours only ahead and does not.
  set_pawns(bits("c3 e3 h2"), bits("b6 d6"));
  EXPECT_EQ(pawn_eval.white_pawn_attacks_square(sq("d4")), 1);
  EXPECT_EQ(pawn_eval.white_pawn_attacks_square(sq("g3")), 1);
  EXPECT_EQ(pawn_eval.white_pawn_attacks_square(sq("a3")), 0);  // no wrap from h2
  EXPECT_EQ(pawn_eval.black_pawn_attacks_square(sq("c5")), 1);
  EXPECT_EQ(pawn_eval.black_pawn_attacks_square(sq("d5")), 0);
  EXPECT_EQ(pawn_eval.white_pawn_on_sq_minus_9(sq("d4")), 1);
  EXPECT_EQ(pawn_eval.white_pawn_on_sq_minus_7(sq("d4")), 1);
  EXPECT_EQ(pawn_eval.black_pawn_on_sq_plus_7(sq("c5")), 1);
  EXPECT_EQ(pawn_eval.black_pawn_on_sq_plus_9(sq("c5")), 1);
  EXPECT_EQ(pawn_eval.black_pawn_on_sq_plus_7(sq("a5")), 0);  // no wrap to the h-file
  EXPECT_EQ(pawn_eval.black_pawn_on_sq_plus_9(sq("a5")), 1);
  EXPECT_EQ(pawn_eval.pawn_white_unsupported(sq("d3")), 0);
  EXPECT_EQ(pawn_eval.pawn_white_unsupported(sq("d2")), 1);
  EXPECT_EQ(pawn_eval.pawn_black_unsupported(sq("c7")), 1);
  EXPECT_EQ(pawn_eval.pawn_black_unsupported(sq("c6")), 0);
}

// One pawn's contribution to the two sums, and the flags it sets on its file. The builds
// before 5.09 score isolated and backward pawns their own way (the count of a side's
// isolated pawns is scored when the sums are finished).
struct PawnCase {
  const char* what;
  const char* white;
  const char* black;
  const char* pawn;  // a white pawn
  // Expected sums after evaluating this one pawn, before any stage scaling; the older pair leaves
  // out the isolated-pawn count, which is added only at the finish.
  int fixed;
  int scaled;
  int older_fixed;
  int older_scaled;
  bool passed;
  bool weak;
};

// Sums are written as their separate terms. The front pawn of d2 d4 gets -25 fixed, which is -20
// for isolation on a free file and -5 for being doubled, and -10 + 20 scaled for the file and the
// passer. An attacked pawn scores nothing, even when it is isolated as in the first row. In the
// rammed rows b3 guards c4, from where the c2 pawn would attack d5; without b3 the d5 pawn
// controls c4 and the -12 applies.
const PawnCase kPawnCases[] = {
    {"attacked: nothing at all", "d4", "e5", "d4", 0, 0, 0, 0, false, false},
    {"isolated, free file", "d4", "e6", "d4", -20, -10, 0, 0, false, true},
    {"isolated, enemy in front", "d4", "d6", "d4", -10, -10, 5, 0, false, true},
    {"isolated a-pawn has no file term", "a4", "a6", "a4", -10, 0, 5, 0, false, true},
    {"doubled front is passed", "d2 d4", "", "d4", -25, -10 + 20, -5, 20, true, true},
    {"doubled rear is not passed", "d2 d4", "", "d2", -25, -10, -5, 0, false, true},
    {"defended passer on the sixth", "c5 d6", "b7", "d6", 0, 64 + 32, 0, 64 + 32, true, false},
    {"rammed isolated pawn", "d2", "d3", "d2", -10 - 18, -10, 5 - 18, 0, false, true},
    {"backward, stop square held by two", "c3 d2 e3", "c4 e4", "d2", -25, 0, -30, 0, false, true},
    {"backward, stop square held by one", "c3 d2 e3", "e4", "d2", -20, 0, -25, 0, false, true},
    {"backward, stop square unsupported", "c4 d2 e4", "", "d2", -2 - 8, 8, -8, 8, true, true},
    {"neighbours ahead on the stop square's rank", "c3 d2 e3", "", "d2", 0, 8, 0, 8, true, false},
    {"backward and blocked", "c4 d2", "d3", "d2", -2 - 20 - 18, 0, -20 - 18, 0, false, true},
    {"rammed, neighbour cannot come up", "c3 d4", "d5", "d4", -12, 0, -12, 0, false, false},
    {"rammed, neighbour walks up", "b3 c2 d4", "d5", "d4", -2, 0, 0, 0, false, false},
    {"rammed, walk stopped on the way", "c2 d4", "d5", "d4", -2 - 12, 0, -12, 0, false, false},
    {"rammed but the stop square is attacked", "c4 d4", "d5", "d4", 0, 0, 0, 0, false, false},
};

int expected_fixed(const PawnCase& c) {
  return kerbo::testing::by_build<int>({{509, c.fixed}, {0, c.older_fixed}});
}
int expected_scaled(const PawnCase& c) {
  return kerbo::testing::by_build<int>({{509, c.scaled}, {0, c.older_scaled}});
}

// GoogleTest finds this overload by argument lookup and prints the case's description for a
// failing parameter instead of its raw bytes.
void PrintTo(const PawnCase& c, std::ostream* os) { *os << c.what; }

class PawnTermTest : public PawnEvaluatorTest, public ::testing::WithParamInterface<PawnCase> {};

TEST_P(PawnTermTest, WhitePawnTerms) {
  const PawnCase& c = GetParam();
  set_pawns(bits(c.white), bits(c.black));
  const Square s = sq(c.pawn);
  // Only the named pawn is evaluated; the others on the board just shape its surroundings, so the
  // sums hold its terms alone.
  pawn_eval.eval_white_pawn(s);
  EXPECT_EQ(pawn_eval.structure_fixed, expected_fixed(c));
  EXPECT_EQ(pawn_eval.structure_scaled, expected_scaled(c));
  EXPECT_EQ(pawn_eval.passed_files[0], c.passed ? 1u << (s & 7) : 0u);
  EXPECT_EQ(pawn_eval.weak_files[0], c.weak ? 1u << (s & 7) : 0u);
  // Inside the passer mask the span covers the two neighbouring files but not the pawn's own: for
  // d4, c5-c8 and e5-e8 without d5-d8. This holds for the attacked pawn too, although it scores
  // nothing.
  EXPECT_EQ(pawn_eval.white_span & pawn_eval.white_passer_mask[s],
            pawn_eval.white_passer_mask[s] & ~pawn_eval.ahead_mask[s]);
}

// The black pawn rules are the mirror of the white ones: the same structure with the
// ranks turned over and the colours exchanged scores the negated sums.
TEST_P(PawnTermTest, BlackPawnIsTheMirror) {
  const PawnCase& c = GetParam();
  // Both steps are needed for a mirror: the case's black pawns become White's after the flip and
  // the other way round. The file of the pawn is unchanged, so the same flag bit is expected, now
  // at index 1.
  set_pawns(flip(bits(c.black)), flip(bits(c.white)));
  const Square s = sq(c.pawn) ^ 56;
  pawn_eval.eval_black_pawn(s);
  EXPECT_EQ(pawn_eval.structure_fixed, -expected_fixed(c));
  EXPECT_EQ(pawn_eval.structure_scaled, -expected_scaled(c));
  EXPECT_EQ(pawn_eval.passed_files[1], c.passed ? 1u << (s & 7) : 0u);
  EXPECT_EQ(pawn_eval.weak_files[1], c.weak ? 1u << (s & 7) : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PawnTermTest, ::testing::ValuesIn(kPawnCases));

TEST_F(PawnEvaluatorTest, NoPawnsScoreZeroFromTheClearedEntry) {
  // A cleared entry has empty pawn sets, so a pawnless position matches it and gets a real score
  // of 0, not a miss, whatever the stage and side.
  pawn_eval.white_pawns = 0;
  pawn_eval.black_pawns = 0;
  pawn_eval.pawn_key = 0;
  EXPECT_EQ(pawn_eval.pawn_hash_probe(0, 0), 0);
  EXPECT_EQ(pawn_eval.pawn_hash_probe(10, 1), 0);
}

TEST_F(PawnEvaluatorTest, StageScalingTruncatesTowardZero) {
  pawn_eval.structure_fixed = 0;
  // The scaled sum is weighted by (6 + stage) / 16: 96 gives 36 at stage 0 and all 96 at stage 10.
  // Side 1 negates the finished score, so truncation treats both sides alike.
  pawn_eval.structure_scaled = 96;
  EXPECT_EQ(pawn_eval.pawn_score_finish(0, 0, 0), 36);
  EXPECT_EQ(pawn_eval.pawn_score_finish(10, 0, 0), 96);
  EXPECT_EQ(pawn_eval.pawn_score_finish(0, 1, 0), -36);
  pawn_eval.structure_fixed = -20;
  pawn_eval.structure_scaled = -10;
  EXPECT_EQ(pawn_eval.pawn_score_finish(0, 0, 0), -23);  // -60 / 16 = -3, not -4
  EXPECT_EQ(pawn_eval.pawn_score_finish(0, 1, 0), 23);
}

TEST_F(PawnEvaluatorTest, HashStoresAndAnswersTheConfiguration) {
  const uint64_t white = bits("a2 b2 d4 f2 g3");
  const uint64_t black = bits("a7 c6 d5 g6 h7");
  set_pawns(white, black);
  for (Square s = 0; s < 64; ++s) {
    if (white >> s & 1) pawn_eval.eval_white_pawn(s);
    if (black >> s & 1) pawn_eval.eval_black_pawn(s);
  }
  const int score = pawn_eval.pawn_score_finish(4, 1, 1);
  // Copied before the probe, because a hit writes these members again from the entry.
  const uint64_t spans[2] = {pawn_eval.white_span, pawn_eval.black_span};
  const uint32_t passed[2] = {pawn_eval.passed_files[0], pawn_eval.passed_files[1]};
  const uint32_t weak[2] = {pawn_eval.weak_files[0], pawn_eval.weak_files[1]};

  EXPECT_EQ(pawn_eval.pawn_hash_probe(4, 1), score);
  EXPECT_EQ(pawn_eval.white_span, spans[0]);
  EXPECT_EQ(pawn_eval.black_span, spans[1]);
  EXPECT_EQ(pawn_eval.passed_files[0], passed[0]);
  EXPECT_EQ(pawn_eval.passed_files[1], passed[1]);
  EXPECT_EQ(pawn_eval.weak_files[0], weak[0]);
  EXPECT_EQ(pawn_eval.weak_files[1], weak[1]);
  EXPECT_EQ(pawn_eval.all_pawns, white | black);

  // Another configuration on the same index misses and clears the terms.
  pawn_eval.black_pawns &= ~bits("h7");
  // The key is still 0x1234, so only the comparison of the pawn sets can tell this configuration
  // from the stored one.
  EXPECT_EQ(pawn_eval.pawn_hash_probe(4, 1), kerbo::kPawnHashMiss);
  EXPECT_EQ(pawn_eval.white_span, 0u);
  EXPECT_EQ(pawn_eval.structure_fixed, 0);
  EXPECT_EQ(pawn_eval.passed_files[0] | pawn_eval.weak_files[1], 0u);

  pawn_eval.pawn_eval_reset();
  pawn_eval.white_pawns = white;
  pawn_eval.black_pawns = black;
  pawn_eval.pawn_key = 0x1234;
  EXPECT_EQ(pawn_eval.pawn_hash_probe(4, 1), kerbo::kPawnHashMiss);  // reset empties the hash
}

// Before 5.09 a side's isolated pawns are scored by their number when the sums are
// finished: 0, 10, 30, ... 150 for 0 to 8 of them, and more than 8 (a loaded position may
// hold them) read the last entry. The hash entry keeps the term, and a hit adds no more.
TEST_F(PawnEvaluatorTest, IsolatedPawnsScoredByTheirNumber) {
  const struct {
    const char* white;
    const char* black;
    int fixed;
    int older_fixed;
  } cases[] = {
      {"a2 c2 e2", "g6 h7", 3 * -20, -50},
      {"a2-a7 c2-c7", "", 12 * (-20 - 5), 12 * -5 - 150},
  };
  for (const auto& c : cases) {
    // SetUp runs once for the whole test, so the second case needs its own reset to start from an
    // empty hash.
    pawn_eval.pawn_eval_reset();
    set_pawns(bits(c.white), bits(c.black));
    for (Square s = 0; s < 64; ++s) {
      if (pawn_eval.white_pawns >> s & 1) pawn_eval.eval_white_pawn(s);
      if (pawn_eval.black_pawns >> s & 1) pawn_eval.eval_black_pawn(s);
    }
    // With the scaled sum at zero the finished score is the fixed sum alone. For three isolated
    // pawns that is 3 * -20 = -60, or -50 from the count table in the older builds.
    pawn_eval.structure_scaled = 0;  // the file and passer terms are not looked at here
    const int expected = kerbo::testing::by_build<int>({{509, c.fixed}, {0, c.older_fixed}});
    EXPECT_EQ(pawn_eval.pawn_score_finish(10, 0, 1), expected) << c.white;
    EXPECT_EQ(pawn_eval.pawn_hash_probe(10, 0), expected) << c.white;
    EXPECT_EQ(pawn_eval.pawn_hash_probe(10, 1), -expected) << c.white;
  }
}

// The pawn hash keeps every configuration it has seen apart from the others, in every
// build (before 5.13 the pawn keys are the low words of the pawn's piece keys).
TEST_F(PawnEvaluatorTest, HashCachesManyConfigurations) {
  // The keys must exist before load reads pawn_keys for the d7 pawn.
  kerbo::build_zobrist_keys();
  pawn_eval.pawn_eval_reset();
  const char* configurations[] = {"a2 b2 c2", "a2 b3 c2", "d4 e4",    "d4 e5",
                                  "h2",       "a7 h7",    "c4 f5 g2", "b2 e3"};
  int scores[8];
  auto load = [](const char* white) {
    pawn_eval.white_pawns = 0;
    pawn_eval.black_pawns = bits("d7");
    pawn_eval.pawn_key = kerbo::zobrist.pawn_keys[1][sq("d7")];
    for (Square s = 0; s < 64; ++s)
      if (bits(white) >> s & 1) pawn_eval.pawn_bits_add(s, kerbo::WHITE);
  };
  for (int i = 0; i < 8; ++i) {
    load(configurations[i]);
    // The miss also clears the sums left by the previous configuration, which would otherwise leak
    // into this score.
    ASSERT_EQ(pawn_eval.pawn_hash_probe(5, 0), kerbo::kPawnHashMiss) << configurations[i];
    for (Square s = 0; s < 64; ++s) {
      if (pawn_eval.white_pawns >> s & 1) pawn_eval.eval_white_pawn(s);
      if (pawn_eval.black_pawns >> s & 1) pawn_eval.eval_black_pawn(s);
    }
    scores[i] = pawn_eval.pawn_score_finish(5, 0, 1);
  }
  // The second pass starts only when all eight scores are stored and evaluates no pawns, so a
  // configuration whose entry was overwritten by another would show up as a miss.
  for (int i = 0; i < 8; ++i) {
    load(configurations[i]);
    EXPECT_EQ(pawn_eval.pawn_hash_probe(5, 0), scores[i]) << configurations[i];
  }
}

}  // namespace
