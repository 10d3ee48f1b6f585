/*
 * Checks which moves the generators write, in what order, with which flags and scores, and that
 * they stay within the room they are given. A test loads a position into the global pos and calls
 * generate, which fills a buffer and returns a copy; texts and find then turn that copy into
 * something to compare. generate may include moves that leave the king in check, while
 * generate_legal_moves filters them out. Positions with kings and pawns alone go through a special
 * generator with its own order and flags, so some positions carry an extra piece just to reach the
 * general one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/piece_square.h"
#include "support/perft_cases.h"
#include "support/perft_counter.h"

namespace kerbo::test {
namespace {

// The square is rank * 8 + file, counted from 0: h2 is 15 and h3 is 23.
Square sq(const char* text) { return (text[1] - '1') * 8 + (text[0] - 'a'); }

// Writes into root_moves unless told otherwise and returns a copy, so a list stays valid when a
// later call reuses the buffer. end is one past the last entry that may be written.
std::vector<MoveListEntry> generate(int side, const MoveListEntry* end = kMoveAreaEnd,
                                    MoveListEntry* list = root_moves) {
  ++search_flags.node_count;
  // The position may have changed since the last call at ply 0, so the attack data kept for that
  // ply must not count as current.
  attacks_valid[0] = 0;
  const int count = generate_moves(list, side, 0, end);
  return std::vector<MoveListEntry>(list, list + count);
}

std::vector<std::string> texts(const std::vector<MoveListEntry>& list) {
  std::vector<std::string> out;
  for (const MoveListEntry& e : list) out.push_back(move_text(e.move));
  return out;
}

// Compares the move code alone, so flags and score do not matter. The result points into the given
// vector and is good only as long as that vector lives; a call on a temporary may just be compared
// with null.
const MoveListEntry* find(const std::vector<MoveListEntry>& list, const char* text) {
  const MoveCode code = testing::move_code_of(text);
  for (const MoveListEntry& e : list)
    if (move_code(e.move) == code) return &e;
  return nullptr;
}

// Pins the exact order: pawns from the h-file to the a-file, the single step before the double
// one, then the knights, g1 before b1.
TEST(GenerateMoves, StartPositionOrder) {
  const int side = load_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  const std::vector<std::string> expected = {"h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4", "e2e3",
                                             "e2e4", "d2d3", "d2d4", "c2c3", "c2c4", "b2b3", "b2b4",
                                             "a2a3", "a2a4", "g1f3", "g1h3", "b1a3", "b1c3"};
  EXPECT_EQ(texts(generate(side)), expected);
}

// Push first, then the capture toward the a-file, then toward the h-file; each as queen,
// rook, bishop, knight. Promotions carry no seventh-rank flag.
TEST(GenerateMoves, PromotionOrderAndFlags) {
  // The knights on a8 and c8 are the two captures, and they also keep the position out of the
  // kings-and-pawns generator, which orders promotions differently.
  const int side = load_fen("n1n1k3/1P6/8/8/8/8/8/4K3 w - -");
  const auto list = generate(side);
  const std::vector<std::string> expected = {"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r",
                                             "b7a8b", "b7a8n", "b7c8q", "b7c8r", "b7c8b", "b7c8n"};
  ASSERT_GE(list.size(), expected.size());
  EXPECT_EQ(texts({list.begin(), list.begin() + 12}), expected);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(list[i].move & MOVE_PAWN_SEVENTH, 0u) << expected[i];
    // Entries 0 to 3 are the pushes, 4 to 11 the two captures with four pieces each.
    EXPECT_EQ((list[i].move & MOVE_CAPTURE) != 0, i >= 4) << expected[i];
  }
}

struct FlagCase {
  const char* fen;
  const char* move;
  uint32_t flags;  // the move word above the promotion bits
};

// The seventh rank is counted from the mover's side, so d3d2 by a black pawn carries the same flag
// as e6e7 by a white one.
TEST(GenerateMoves, MoveFlags) {
  const FlagCase cases[] = {
      {"4k3/3n4/4P3/8/8/8/8/4K3 w - -", "e6e7", MOVE_PAWN_SEVENTH},
      {"4k3/3n4/4P3/8/8/8/8/4K3 w - -", "e6d7", MOVE_PAWN_SEVENTH | MOVE_CAPTURE},
      {"4k3/8/8/8/8/3p4/4N3/4K3 b - -", "d3d2", MOVE_PAWN_SEVENTH},
      {"4k3/8/8/8/8/3p4/4N3/4K3 b - -", "d3e2", MOVE_PAWN_SEVENTH | MOVE_CAPTURE},
      {"4k3/8/8/3pP3/8/8/8/4K1N1 w - d6", "e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT},
      {"4k1n1/8/8/8/3Pp3/8/8/4K3 b - d3", "e4d3", MOVE_CAPTURE | MOVE_EN_PASSANT},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", MOVE_CASTLE},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", MOVE_CASTLE},
      // Kings and pawns: the special generator marks neither the seventh rank nor e.p.
      {"4k3/8/4P3/3pP3/8/8/8/4K3 w - d6", "e5d6", MOVE_CAPTURE},
      {"4k3/8/4P3/8/8/8/8/4K3 w - -", "e6e7", 0},
  };
  for (const FlagCase& c : cases) {
    const int side = load_fen(c.fen);
    const auto list = generate(side);
    const MoveListEntry* e = find(list, c.move);
    ASSERT_NE(e, nullptr) << c.fen << " " << c.move;
    // The low 16 bits hold the squares and the promotion; the comparison is exact, so an extra
    // flag fails as well as a missing one.
    EXPECT_EQ(e->move & ~0xFFFFu, c.flags) << c.fen << " " << c.move;
  }
}

// One move that must, or must not, be in the generated list; what only names the rule in a failure
// message.
struct PresenceCase {
  const char* what;
  const char* fen;
  const char* move;
  bool generated;
};

// These rules are applied during generation and not left to the legality filter. Castling to the
// queen side takes the king over d1 to c1, so a rook attacking d1 forbids it, while one attacking
// b1 does not; b1 need only be empty for the rook to pass.
TEST(GenerateMoves, ConditionsOfSpecialMoves) {
  const PresenceCase cases[] = {
      {"e.p. needs the e.p. square", "4k3/8/8/3pP3/8/8/8/4K1N1 w - -", "e5d6", false},
      {"both castlings", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", true},
      {"both castlings", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", true},
      {"not out of check", "r3k2r/8/8/8/1b6/8/8/R3K2R w KQkq -", "e1g1", false},
      {"not out of check", "r3k2r/8/8/8/1b6/8/8/R3K2R w KQkq -", "e1c1", false},
      {"not through an attacked square", "r3kr2/8/8/8/8/8/8/R3K2R w KQq -", "e1g1", false},
      {"the other side stays", "r3kr2/8/8/8/8/8/8/R3K2R w KQq -", "e1c1", true},
      {"not onto an attacked square", "r3k1r1/8/8/8/8/8/8/R3K2R w KQq -", "e1g1", false},
      {"not through an attacked d1", "3rk2r/8/8/8/8/8/8/R3K2R w KQk -", "e1c1", false},
      {"b1 may be attacked", "1r2k2r/8/8/8/8/8/8/R3K2R w KQk -", "e1c1", true},
      {"b1 must be empty", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -", "e1c1", false},
      {"no right, no castling", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", "e1g1", false},
      {"the king never steps along the checking line", "4r2k/8/8/8/8/8/8/4K3 w - -", "e1e2", false},
      {"the king never steps onto a defended man", "7k/8/8/8/8/2p5/3p4/4K3 w - -", "e1d2", false},
  };
  for (const PresenceCase& c : cases) {
    const int side = load_fen(c.fen);
    EXPECT_EQ(find(generate(side), c.move) != nullptr, c.generated)
        << c.what << ": " << c.fen << " " << c.move;
  }
}

// The knight on f3 and the rook on h1 both attack e1, so no capture or block by another man can
// answer both.
TEST(GenerateMoves, DoubleCheckGivesKingMovesOnly) {
  const int side = load_fen("4k3/8/8/8/8/5n2/8/R3K2r w - -");
  const auto list = generate(side);
  // Without this, an empty list would pass the loop below unnoticed.
  ASSERT_FALSE(list.empty());
  for (const MoveListEntry& e : list) EXPECT_EQ(move_from(e.move), sq("e1")) << move_text(e.move);
}

// A knight check: its capture, king moves, and the e.p. capture, which is not held to the
// marks (it could take a checking pawn) and here is then found illegal.
TEST(GenerateMoves, EvasionsOfAKnightCheck) {
  const int side = load_fen("4k3/8/8/3pP3/8/8/2n4R/K7 w - d6");
  const std::vector<std::string> expected = {"e5d6", "h2c2", "a1b1", "a1a2", "a1b2"};
  EXPECT_EQ(texts(generate(side)), expected);
  load_fen("4k3/8/8/3pP3/8/8/2n4R/K7 w - d6");
  // The filter drops e5d6, which leaves the knight on c2 giving check, so four of the five moves
  // remain. They are sorted because their order is not the point here.
  const int count = generate_legal_moves(root_moves, side, 0);
  std::vector<std::string> legal = texts({root_moves, root_moves + count});
  std::sort(legal.begin(), legal.end());
  EXPECT_EQ(legal, (std::vector<std::string>{"a1a2", "a1b1", "a1b2", "h2c2"}));
}

// With kings and pawns alone, a pawn that checks right after its double step may be taken
// e.p.; the in-check generators must not leave that capture out.
TEST(GenerateMoves, KingsAndPawnsInCheckTakeTheCheckerEnPassant) {
  const struct {
    const char* fen;
    const char* move;
  } cases[] = {
      {"4k3/8/8/3pP3/2K5/8/8/8 w - d6", "e5d6"},
      {"4k3/8/8/2Pp4/4K3/8/8/8 w - d6", "c5d6"},
      {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3", "e4d3"},
      {"8/8/8/4k3/2pP4/8/8/4K3 b - d3", "c4d3"},
  };
  for (const auto& c : cases) {
    const int side = load_fen(c.fen);
    const auto list = generate(side);
    const MoveListEntry* e = find(list, c.move);
    ASSERT_NE(e, nullptr) << c.fen;
    // No en passant flag is expected: the special generator marks this move as a plain capture.
    EXPECT_EQ(e->move & ~0xFFFFu, MOVE_CAPTURE) << c.fen;
    // The tactical generators are called directly as well, one for each colour, since they must
    // find the same capture. They overwrite root_moves, but list is a copy and e stays valid.
    const int count = side == WHITE ? gen_pawn_ending_tactical_white(root_moves)
                                    : gen_pawn_ending_tactical_black(root_moves);
    EXPECT_NE(find({root_moves, root_moves + count}, c.move), nullptr) << "tactical: " << c.fen;
  }
}

// A promotion by a plain push scores the value of the new piece. The knight comes before the
// bishop in the list although it scores less, 330 against 350, so the list is not in score order.
TEST(GenerateMoves, KingsAndPawnsScores) {
  const int side = load_fen("4k3/1P6/8/8/8/8/8/4K3 w - -");
  const auto list = generate(side);
  const struct {
    const char* move;
    int32_t score;
  } expected[] = {{"b7b8q", 1040}, {"b7b8r", 520}, {"b7b8n", 330}, {"b7b8b", 350}};
  for (const auto& x : expected) {
    const MoveListEntry* e = find(list, x.move);
    ASSERT_NE(e, nullptr) << x.move;
    EXPECT_EQ(e->score, x.score) << x.move;
  }
  // Queen, rook, knight, bishop: the special generator's own order.
  const auto all = texts(list);
  EXPECT_LT(std::find(all.begin(), all.end(), "b7b8n"), std::find(all.begin(), all.end(), "b7b8b"));
  // The tactical list holds the four promotions and nothing else; the king's quiet moves are left
  // out.
  const int tactical = gen_pawn_ending_tactical_white(root_moves);
  EXPECT_EQ(texts({root_moves, root_moves + tactical}),
            (std::vector<std::string>{"b7b8q", "b7b8r", "b7b8n", "b7b8b"}));
}

TEST(GenerateMoves, HistoryRanksQuietMoves) {
  const int side = load_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  for (const MoveListEntry& e : generate(side)) EXPECT_EQ(e.score, 0) << move_text(e.move);
  // The history is indexed by the moving piece and its arrival square. In these cases 131072 units
  // make one point: 16777216 gives 128, half of it gives 64, and 3 is too small and gives 0.
  quiet_history[piece_code(PAWN, WHITE)][sq("e4")] = 16777216;
  quiet_history[piece_code(KNIGHT, WHITE)][sq("f3")] = 16777216 / 2;
  quiet_history[piece_code(KNIGHT, WHITE)][sq("c3")] = 3;
  const auto list = generate(side);
  EXPECT_EQ(find(list, "e2e4")->score, 128);
  EXPECT_EQ(find(list, "g1f3")->score, 64);
  EXPECT_EQ(find(list, "b1c3")->score, 0);
  EXPECT_EQ(find(list, "d2d4")->score, 0);
  // The table is global, so it is cleared again for the tests that follow.
  std::fill(&quiet_history[0][0], &quiet_history[0][0] + 16 * 64, 0);
}

// No generator writes at or past the end it was given; short of room it leaves out the men
// whose moves might not fit, so what it wrote is part of the full list, in the same order.
TEST(GenerateMoves, NeverWritesPastTheEnd) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -",
      "Q6Q/2Q1Q3/Q6Q/3Q4/1Q4Q1/4Q3/Q1Q3Q1/k5QK w - -",
  };
  for (const char* fen : fens) {
    const int side = load_fen(fen);
    // The 16 entries beyond the largest list let a write past the end land inside the array, where
    // the sentinel check sees it.
    static MoveListEntry own[kMaxGeneratedMoves + 16];
    const auto full = generate(side, own + kMaxGeneratedMoves, own);
    for (const int room : {0, 5, 30, 60}) {
      constexpr MoveListEntry kSentinel{-7, 0xFFFFFFFF};
      // Refilled for each room size, so entries left by the previous round cannot be mistaken for
      // new writes. full is a copy and does not suffer.
      std::fill(std::begin(own), std::end(own), kSentinel);
      const auto part = generate(side, own + room, own);
      EXPECT_LE(part.size(), static_cast<size_t>(room)) << fen;
      // Stricter than the end alone: everything after the returned count must be untouched,
      // including the unused room before the end.
      EXPECT_TRUE(std::all_of(
          own + part.size(), std::end(own),
          [&](const MoveListEntry& e) { return e.score == kSentinel.score && e.move == kSentinel.move; }))
          << fen << " room " << room;
      const auto all = texts(full);
      // The search goes on from the last match and never back, so a move that is out of order
      // counts as missing.
      auto next = all.begin();
      for (const std::string& t : texts(part)) {
        next = std::find(next, all.end(), t);
        ASSERT_NE(next, all.end()) << fen << " room " << room << ": " << t;
      }
    }
    // At the end of the move-list area.
    const auto at_end = generate(side, kMoveAreaEnd, root_moves + kRootMovesSize - 30);
    EXPECT_LE(at_end.size(), 30u) << fen;
    // This function is given no end, so it has to respect the end of the area by itself.
    const int legal = generate_legal_moves(root_moves + kRootMovesSize - 30, side, 0);
    EXPECT_LE(legal, 30) << fen;
  }
}

// Records are loaded as given; an e.p. square that no pawn can use must change nothing.
TEST(GenerateMoves, UnusableEpSquaresAreIgnored) {
  const struct {
    const char* with_ep;
    const char* without;
  } cases[] = {
      {"4k3/8/8/4P3/8/8/8/4K1N1 w - d6", "4k3/8/8/4P3/8/8/8/4K1N1 w - -"},    // no pawn to take
      {"4k3/8/3B4/3pP3/8/8/8/4K3 w - d6", "4k3/8/3B4/3pP3/8/8/8/4K3 w - -"},  // square occupied
      {"4k3/8/8/8/8/8/3Pp3/4K1N1 w - e3", "4k3/8/8/8/8/8/3Pp3/4K1N1 w - -"},  // wrong rank
      {"4k3/8/8/4P3/8/8/8/4K3 w - d6", "4k3/8/8/4P3/8/8/8/4K3 w - -"},        // kings and pawns
      {"4k3/8/8/8/3p4/8/8/4K1N1 b - e3", "4k3/8/8/8/3p4/8/8/4K1N1 b - -"},
  };
  for (const auto& c : cases) {
    // Depth 3 also catches a square that does its harm only some plies later, such as through a
    // wrong key or a capture offered too late.
    EXPECT_EQ(perft_fen(c.with_ep, 3), perft_fen(c.without, 3)) << c.with_ep;
    const int side = load_fen(c.with_ep);
    EXPECT_EQ(generate_legal_moves(root_moves, side, 0), [&] {
      const int s = load_fen(c.without);
      return generate_legal_moves(root_moves, s, 0);
    }()) << c.with_ep;
  }
}

// The side not to move in check: taking its king is no move.
TEST(GenerateLegalMoves, NeverTakesAKing) {
  // Black's king on e8 is already attacked by the rook on e1 while White is to move, so the
  // capture is there to be generated.
  const int side = load_fen("4k3/8/8/8/8/8/8/4R2K w - -");
  const int count = generate_legal_moves(root_moves, side, 0);
  EXPECT_GT(count, 0);
  for (int i = 0; i < count; ++i)
    EXPECT_NE(move_to(root_moves[i].move), sq("e8")) << move_text(root_moves[i].move);
}

TEST(GenerateLegalMoves, FlagsExactlyTheChecks) {
  for (const PerftCase& c : kStandardPerft) {
    const int side = load_fen(c.fen);
    const int count = generate_legal_moves(root_moves, side, 0);
    for (int i = 0; i < count; ++i) {
      // make_move may set the check mark in the entry it is given. Working on a copy keeps the
      // flag in root_moves as the generator left it.
      MoveListEntry copy = root_moves[i];
      make_move(side, 1, &copy);
      const Square king = static_cast<Square>(pos.lists.piece_list[1 - side][0]);
      // The expected value comes from the board after the move, by asking whether the mover's side
      // attacks the enemy king, and not from any flag.
      const bool check = side == WHITE ? attacked_by_white(king) : attacked_by_black(king);
      unmake_move(1);
      EXPECT_EQ((root_moves[i].move & MOVE_CHECK) != 0, check)
          << c.name << " " << move_text(root_moves[i].move);
    }
  }
}

TEST(EngineLegalMoves, CodesInOrderThenZero) {
  // One entry more than the longest list, for the zero that ends it.
  uint32_t moves[kMaxGeneratedMoves + 1];
  // Starts as a value that is not expected, so that the 0 below proves it was written.
  uint32_t check = 99;
  engine.engine_load_position(testing::fen_image("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
  ASSERT_EQ(engine.engine_legal_moves(moves, &check), 20);
  EXPECT_EQ(moves[0], make_move_word(15, 23));  // h2h3
  EXPECT_EQ(moves[19], make_move_word(1, 18));  // b1c3
  EXPECT_EQ(moves[20], 0u);
  EXPECT_EQ(check, 0u);

  engine.engine_load_position(testing::fen_image("4k3/8/8/3pP3/8/8/2n4R/K7 w - d6"));
  EXPECT_EQ(engine.engine_legal_moves(moves, &check), 4);
  // In check, the value is the knight's kind bit plus 1, where the quiet start position gave 0.
  EXPECT_EQ(check, attack_kind_bit[KNIGHT] + 1);
  // Only bare codes are handed out: h2c2 takes the knight, yet its capture flag must be gone.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(moves[i] & ~0xFFFFu, 0u);
}

}  // namespace
}  // namespace kerbo::test
