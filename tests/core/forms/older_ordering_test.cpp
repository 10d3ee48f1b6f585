#include "core/forms/older_ordering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/build_config.h"
#include "core/move_generation.h"
#include "support/ordering_position.h"
#include "core/forms/scored_move_list.h"

namespace kerbo {
namespace {

using testing::code_of;
using testing::entry_of;
using testing::list_count;
using testing::list_room;
using testing::PlyContext;
using testing::pst_gain;
using testing::ready_list;
using testing::square_of;

// The recapture bonus by build: the builds before 4.27 valued a recapture higher.
int32_t recapture_bonus_of_build() {
  struct Row {
    int build;
    int32_t bonus;
  };
  constexpr Row rows[] = {{566, 700}, {553, 700}, {519, 700}, {427, 700}, {306, 900}};
  for (const Row& r : rows)
    if (r.build == build::kBuild) return r.bonus;
  ADD_FAILURE() << "no recapture bonus for build " << build::kBuild;
  return 0;
}

// score_move_566 of one generated move.
int32_t score_566(const char* text) {
  MoveListEntry* e = entry_of(text);
  if (!e) return 0;
  MoveListEntry copy = *e;
  score_move_566(&copy);
  return copy.score;
}

// The builds from 5.60 on hold score_move_566 alone; up to 5.53 both forms are held and
// must agree.
constexpr bool kHoldsScoredAdd = build::kScoredMoveList;

// The score add_scored_move_553 writes for one generated move (its first entry), with the
// flags the generator gave it.
int32_t score_553(const char* text) {
  if constexpr (!kHoldsScoredAdd) return 0;
  const MoveListEntry* e = entry_of(text);
  if (!e) return 0;
  MoveListEntry* start = list_room + kMaxGeneratedMoves;
  generator_state.cursor = start;
  add_scored_move_553(move_from(e->move), move_to(e->move),
                      e->move & (MOVE_CAPTURE | MOVE_EN_PASSANT | MOVE_CASTLE));
  EXPECT_GT(generator_state.cursor, start);
  return start->score;
}

using Scorer = int32_t (*)(const char*);
struct NamedScorer {
  const char* name;
  Scorer score;
};
constexpr NamedScorer kScorers[] = {{"score_move_566", score_566}, {"add_scored_move_553", score_553}};

TEST(OlderOrdering, PlyBonusesComeOnTopOfTheOtherTerms) {
  const char* fen = "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1";
  struct Case {
    PlyContext context;
    int32_t bonus;  // for g1f3
    const char* why;
  };
  const Case cases[] = {
      {{.hash = "g1f3"}, 10000, "hash move"},
      {{.killer1 = "g1f3"}, 650, "first killer"},
      {{.killer2 = "g1f3"}, 400, "second killer"},
      {{.best = "g1f3"}, 50, "last best move of the ply"},
      {{.hash = "g1f3", .killer1 = "g1f3"}, 10000, "the hash move that is also a killer counts once"},
      {{.killer1 = "g1f3", .killer2 = "g1f3", .best = "g1f3"}, 650, "the first killer before the others"},
      {{.hash = "g1h3", .killer1 = "g1e2", .killer2 = "e1d1", .best = "e1f2"}, 0, "bonuses of other moves"},
  };
  for (const NamedScorer& s : kScorers) {
    if (s.score == score_553 && !kHoldsScoredAdd) continue;
    ready_list(fen);
    const int32_t plain = s.score("g1f3");
    for (const Case& c : cases) {
      ready_list(fen, c.context);
      EXPECT_EQ(s.score("g1f3") - plain, c.bonus) << s.name << ": " << c.why;
      EXPECT_EQ(ordering_bonus_566(code_of("g1f3")), c.bonus) << c.why;
    }
  }
}

TEST(OlderOrdering, CapturesRecapturesAndEp) {
  const char* fen = "4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1";  // nothing guards the knight
  ready_list(fen);
  const int32_t knight = pst[piece_code(KNIGHT, BLACK)][square_of("d5")];
  if (kHoldsScoredAdd) {
    EXPECT_EQ(score_553("d1d5"), knight + pst_gain("d1d5"));
  }
  // The whole knight back from the exchange, half its table value besides.
  EXPECT_EQ(score_566("d1d5"), knight / 2 + 330 + pst_gain("d1d5"));

  ready_list(fen, {.previous = "b6d5"});
  if (kHoldsScoredAdd) {
    EXPECT_EQ(score_553("d1d5"), knight + pst_gain("d1d5") + recapture_bonus_of_build());
  }
  EXPECT_EQ(score_566("d1d5"), knight / 2 + 330 + pst_gain("d1d5") + recapture_bonus_of_build());

  // A capture onto an empty square is the e.p. capture: 200 instead of a victim.
  ready_list("4k3/8/8/3pP3/8/8/8/4K1N1 w - - 0 1", {.previous = "d7d5"}, square_of("d6"));
  if (kHoldsScoredAdd) {
    EXPECT_EQ(score_553("e5d6"), 200 + pst_gain("e5d6"));
  }
  EXPECT_EQ(score_566("e5d6"), 200 + pst_gain("e5d6"));
}

TEST(OlderOrdering, MovesOntoAttackedSquaresPayForTheRisk) {
  // The black knight on c3 attacks a2, a4, b1 and d1; the pawn on b3 guards a4, the king d1.
  // score_move_566 takes off what the opponent wins there; the scored add a part of the
  // mover: half when no other man defends the square, else a quarter or an eighth as the
  // opponent's attack word is above or below the defenders'.
  ready_list("4k3/8/8/8/8/1Pn5/8/R3K3 w - - 0 1");
  struct Case {
    const char* move;
    int32_t loss_566;
    int32_t cost_553;
    const char* why;
  };
  const Case cases[] = {
      {"a1a3", 0, 0, "a safe square"},
      {"a1a2", 520, 260, "the knight takes the rook for nothing"},
      {"a1b1", 520, 260, "the same along the rank"},
      {"a1a4", 190, 65, "the knight takes the rook and the pawn, whose word is higher, takes the knight"},
      {"a1d1", 190, 130, "the king, whose word is lower, takes the knight back"},
      {"b3b4", 0, 0, "a pawn push onto a safe square"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(score_566(c.move), pst_gain(c.move) - c.loss_566) << "score_move_566: " << c.why;
    if (kHoldsScoredAdd) {
      EXPECT_EQ(score_553(c.move), pst_gain(c.move) - c.cost_553) << "add_scored_move_553: " << c.why;
    }
  }

  // A pawn push is weighed with the pawn alone as the man on the square.
  ready_list("4k3/8/8/2n5/8/8/1P6/4K1N1 w - - 0 1");
  EXPECT_EQ(score_566("b2b3"), pst_gain("b2b3") - 100);
  EXPECT_EQ(score_566("b2b4"), pst_gain("b2b4"));

  // Moving a man away from where it would be lost gains half of that loss.
  ready_list("4k3/8/8/8/8/1n6/8/R3K3 w - - 0 1");
  EXPECT_EQ(score_566("a1a2"), pst_gain("a1a2") + 260);
}

TEST(ScoreMove566, PromotionsAndPawnsToTheSeventh) {
  // b8 is attacked by the rook: the pawn is lost there whatever it becomes.
  ready_list("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(score_566("b7b8q"), 940 - 100);
  EXPECT_EQ(score_566("b7b8r"), 940 - 100);
  EXPECT_EQ(score_566("b7b8b"), 940 - 100);
  EXPECT_EQ(score_566("b7b8n"), -100);
  const int32_t rook = pst[piece_code(ROOK, BLACK)][square_of("a8")];
  EXPECT_EQ(score_566("b7a8q"), rook / 2 + 520 + 940);
  EXPECT_EQ(score_566("b7a8n"), rook / 2 + 520);

  ready_list("7k/8/1P6/8/8/8/8/4K1N1 w - - 0 1");
  EXPECT_EQ(score_566("b6b7"), pst_gain("b6b7") + 100);
}

TEST(OlderHistory, BestMovesGrowBySquaredRemainingDepthUpToTheCap) {
  history_clear();
  const Move move = code_of("g1f3");
  history_record_best(WHITE, move, 5, 2);
  EXPECT_EQ(history[WHITE][square_of("g1")][square_of("f3")], 9);
  history_record_best(WHITE, move | MOVE_CAPTURE, 5, 1);  // any kind of move
  EXPECT_EQ(history[WHITE][square_of("g1")][square_of("f3")], 25);
  history_record_best(WHITE, move, 5, 5);  // no remaining depth: no update
  history_record_best(WHITE, move, 5, 7);
  EXPECT_EQ(history[WHITE][square_of("g1")][square_of("f3")], 25);
  EXPECT_EQ(history[BLACK][square_of("g1")][square_of("f3")], 0);

  history[BLACK][1][2] = kHistoryCap - 4;
  history_record_best(BLACK, make_move_word(1, 2), 3, 0);
  EXPECT_EQ(history[BLACK][1][2], kHistoryCap);
  history_record_best(BLACK, make_move_word(1, 2), 3, 0);
  EXPECT_EQ(history[BLACK][1][2], kHistoryCap);

  history_clear();
  EXPECT_EQ(history[WHITE][square_of("g1")][square_of("f3")], 0);
  EXPECT_EQ(history[BLACK][1][2], 0);
}

// The scores of the generated list before and after the history bonus.
std::vector<int32_t> scores_of_list() {
  std::vector<int32_t> scores;
  for (int i = 0; i < list_count; ++i) scores.push_back(list_room[i].score);
  return scores;
}

TEST(OlderHistory, BonusIsScaledToTheListsLargestHistoryCapturesIncluded) {
  const char* fen = "4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1";
  const Square d1 = square_of("d1");
  struct Case {
    int32_t capture_history;  // d1d5
    int32_t quiet_history;    // d1d2
    int32_t capture_bonus;
    int32_t quiet_bonus;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 0, 0, "no history, no bonus"},
      {0x1000, 0x800, 128, 64, "the capture has the most"},
      {0x100, 0x100000, 0, 128, "a capture's small share rounds down"},
      {INT32_MAX, 0x40000000, 128, 64, "values past the cap do not overflow the product"},
  };
  for (const Case& c : cases) {
    ready_list(fen);
    history_clear();
    history[WHITE][d1][square_of("d5")] = c.capture_history;
    history[WHITE][d1][square_of("d2")] = c.quiet_history;
    history[BLACK][d1][square_of("d3")] = 0x100000;  // the other side's table is not read
    for (int i = 0; i < list_count; ++i) list_room[i].score = 1000 * i;
    const std::vector<int32_t> before = scores_of_list();
    add_history_bonus(list_room, list_room + list_count, WHITE);
    const std::vector<int32_t> after = scores_of_list();
    for (int i = 0; i < list_count; ++i) {
      const MoveCode code = move_code(list_room[i].move);
      const int32_t bonus = code == code_of("d1d5")   ? c.capture_bonus
                            : code == code_of("d1d2") ? c.quiet_bonus
                                                      : 0;
      EXPECT_EQ(after[i] - before[i], bonus) << c.why << ", entry " << i;
    }
  }
  history_clear();
}

}  // namespace
}  // namespace kerbo
