// The search of each program, on the core alone: its node signature, short mates, legal
// play, and the rules whose form differs by build. Every program runs this file with its
// own build number; the expectations read the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/board.h"
#include "core/build_config.h"
#include "core/engine.h"
#include "core/evaluation.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/root_search.h"
#include "core/search.h"
#include "core/search_flags.h"
#include "core/search_tables.h"
#include "core/zobrist.h"
#include "support/core_hooks_stub.h"
#include "support/fen_image.h"
#include "support/position_loader.h"
#include "core/forms/older_node_search.h"
#include "core/forms/single_slot_table.h"
#include "core/forms/xb_transposition_table.h"

namespace kerbo {
namespace {

using build::kBuild;
using testing::fen_image;
using testing::load_fen;
using testing::stub;
using testing::stub_reset;

constexpr bool kOlderNodeSearch = kBuild < 566;
constexpr int kPlyLimit = kNormalMaxPly;

// A fresh table of the program's form.
void fresh_table() {
  if constexpr (kBuild >= 510) {
    engine.engine_set_hash_size(4096);
    engine.engine_clear_hash();
  } else {
    xb_hash_table.xb_hash_destroy();
    xb_hash_table.xb_hash_reset(4);
  }
}

struct Result {
  uint64_t nodes;
  MoveCode best;
  Score score;
  int32_t depth;  // last iteration started
  int pv_length;
};

// A search to a fixed depth on a fresh table, with `keys` as the game's earlier positions.
Result think(const char* fen, int depth, const std::vector<HashKey>& keys = {}) {
  fresh_table();
  stub_reset(depth);
  const int side = load_fen(fen);
  search_flags.stop_flag = 0;
  const int count = generate_legal_moves(root_moves, side, 0);
  search_root(side, root_moves, root_moves + count, keys.empty() ? nullptr : keys.data(),
              keys.empty() ? nullptr : keys.data() + keys.size(), kPlyLimit);
  return {search_flags.node_count, stub.best_move, stub.score, stub.depth, stub.pv_length};
}

bool is_legal(const char* fen, MoveCode move) {
  const int side = load_fen(fen);
  MoveListEntry list[kMaxGeneratedMoves];
  const int count = generate_legal_moves(list, side, 0, list + kMaxGeneratedMoves);
  for (int i = 0; i < count; ++i)
    if (move_code(list[i].move) == move) return true;
  return false;
}

// A mate found, or a mate reference, leaves the search's ply limit short; the tests of the
// evaluation that run after these in the same program expect the normal one.
struct FullPlyLimitAfterwards {
  ~FullPlyLimitAfterwards() { search_flags.max_ply = kNormalMaxPly; }
};

struct SignatureCase {
  const char* fen;
  int depth;
};

constexpr SignatureCase kSignatureSet[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", 4},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6},
};

// Node totals of the set above, searched in order, each on a fresh table.
struct Signature {
  int build;
  uint64_t nodes;
};
constexpr Signature kSignatures[] = {
    {575, 47921}, {566, 46184}, {553, 42262}, {519, 52078}, {517, 52078}, {516, 52078}, {512, 52248},
    {509, 59270}, {506, 55469}, {503, 55469}, {501, 65520}, {427, 62732}, {306, 58377}, {117, 58377},
};

TEST(SearchForms, NodeSignatureOfTheFixedSearches) {
  uint64_t total = 0;
  for (const SignatureCase& c : kSignatureSet) {
    const Result r = think(c.fen, c.depth);
    EXPECT_TRUE(is_legal(c.fen, r.best)) << c.fen << " " << testing::coordinate_text(r.best);
    total += r.nodes;
  }
  const auto* row = std::find_if(std::begin(kSignatures), std::end(kSignatures),
                                 [](const Signature& s) { return s.build == kBuild; });
  ASSERT_NE(row, std::end(kSignatures));
  EXPECT_EQ(total, row->nodes) << "build " << kBuild;
}

TEST(SearchForms, FixedSearchIsRepeatable) {
  const SignatureCase& c = kSignatureSet[2];
  const Result a = think(c.fen, c.depth);
  const Result b = think(c.fen, c.depth);
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.score, b.score);
}

TEST(SearchForms, FindsShortMates) {
  const FullPlyLimitAfterwards full_limit;
  struct Case {
    const char* fen;
    int moves;          // mate in this many
    const char* first;  // the one mating move, or null when several mate as fast
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1, "d1d8"},
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 2, nullptr},
      {"k7/8/8/3K4/8/8/8/7R w - - 0 1", 3, nullptr},
  };
  for (const Case& c : cases) {
    const Result r = think(c.fen, 8);
    EXPECT_EQ(r.score, kMateBase - (2 * c.moves - 1)) << c.fen;
    EXPECT_LE(r.score, kMateBase) << c.fen;
    EXPECT_TRUE(is_legal(c.fen, r.best)) << c.fen;
    if (c.first) {
      EXPECT_EQ(testing::coordinate_text(r.best), c.first);
    }
  }
}

// A short game of the program against itself at a small depth: every move it chooses is
// legal where it is played.
TEST(SearchForms, PlaysOnlyLegalMoves) {
  BoardImage image = fen_image("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  for (int ply = 0; ply < 16; ++ply) {
    fresh_table();
    stub_reset(3);
    engine.engine_load_position(image);
    int side = static_cast<int>(engine.side_to_move);
    prepare_search(side);
    search_flags.stop_flag = 0;
    const int count = generate_legal_moves(root_moves, side, 0);
    if (count == 0) break;
    std::vector<MoveListEntry> legal(root_moves, root_moves + count);
    search_root(side, root_moves, root_moves + count, nullptr, nullptr, kPlyLimit);
    const MoveCode chosen = stub.best_move;
    const auto found = std::find_if(legal.begin(), legal.end(),
                                    [&](const MoveListEntry& e) { return move_code(e.move) == chosen; });
    ASSERT_NE(found, legal.end()) << "ply " << ply << " " << testing::coordinate_text(chosen);
    // Play it on the loaded position and take the board back into the image.
    engine.engine_load_position(image);
    prepare_search(side);
    MoveListEntry entry = *found;
    make_move(side, 0, &entry);
    for (Square s = 0; s < 64; ++s) image.squares[s] = pos.board[s];
    image.castle_rights = pos.castle_rights;
    image.ep_square = pos.ep_square;
    image.fifty = pos.fifty;
    image.side = static_cast<uint32_t>(1 - side);
  }
}

// Before 5.40 the node search counts its nodes and polls every 4002 of them; from 5.40
// only the ticker's flag makes it poll.
TEST(SearchForms, PollByNodeCountBeforeTheTicker) {
  const Result r = think(kSignatureSet[2].fen, 5);
  ASSERT_GT(r.nodes, 2 * 4002u);
  if constexpr (build::kHasTicker) {
    EXPECT_EQ(stub.polls, 0u);
  } else {
    EXPECT_EQ(stub.first_poll_nodes, 4002u);
    EXPECT_EQ(stub.polls, r.nodes / 4002);
  }
}

// The line reported with a root result: collected by the search before 5.40 (at most
// eight moves), read from the table from 5.40 on.
TEST(SearchForms, ReportedLineLength) {
  const Result r = think(kSignatureSet[0].fen, 5);
  EXPECT_GE(r.pv_length, 2);
  EXPECT_LE(r.pv_length, kPvReadFromTable ? 32 : 8);
}

// With one legal move: 5.40 on stop after iteration 5 unless infinite, 5.13 to 5.30 after
// iteration 5 always, 4.2x to 5.12 after the first iteration, the first builds never
// (their front end ends the iterations).
TEST(SearchForms, SingleMoveStop) {
  const char* one_move = "7k/8/8/8/8/8/6q1/7K w - - 0 1";  // Kxg2 only
  struct Case {
    int infinite;
    int32_t last_depth;
  };
  const int32_t usual = kBuild >= 513 ? 5 : kBuild >= 420 ? 1 : 10;
  const int32_t infinite = kBuild >= 540 ? 10 : usual;
  for (const Case& c : {Case{0, usual}, Case{1, infinite}}) {
    fresh_table();
    stub_reset(10);
    stub.infinite = c.infinite;
    const int side = load_fen(one_move);
    search_flags.stop_flag = 0;
    const int count = generate_legal_moves(root_moves, side, 0);
    ASSERT_EQ(count, 1);
    search_root(side, root_moves, root_moves + count, nullptr, nullptr, kPlyLimit);
    EXPECT_EQ(stub.depth, c.last_depth) << "infinite " << c.infinite;
  }
}

// The xboard and console builds ask their book first (an answer is played unsearched),
// tell of a drawn root and wait for the front end at the end; the UCI builds do none.
TEST(SearchForms, FrontEndStepsOfTheOlderRoots) {
  const bool older_front_end = kBuild < 510;
  const Result r = think("8/8/4k3/8/8/3NK3/8/8 w - - 0 1", 2);  // king and knight against king
  EXPECT_EQ(stub.drawn_roots, older_front_end ? 1 : 0);
  EXPECT_EQ(stub.searches_done, older_front_end ? 1 : 0);
  EXPECT_GT(r.nodes, 0u);

  if constexpr (kBuild < 510) {
    fresh_table();
    stub_reset(4);
    const int side = load_fen(kSignatureSet[0].fen);
    search_flags.stop_flag = 0;
    const int count = generate_legal_moves(root_moves, side, 0);
    stub.book_move = &root_moves[0];
    search_flags.node_count = 0;
    search_root(side, root_moves, root_moves + count, nullptr, nullptr, kPlyLimit);
    EXPECT_EQ(search_flags.node_count, 0u);
    EXPECT_EQ(stub.results, 0);
    EXPECT_EQ(stub.searches_done, 1);
  }
}

// A repeated position is worth the draw score (negated at odd plies) from 4.20 on, 0 in
// the first builds; the first builds also end every line at ply 29 with the static value.
TEST(SearchForms, RepetitionValueAndStaticCutOfTheFirstBuilds) {
  if constexpr (kOlderNodeSearch) {
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    engine.draw_score = 30;
    fresh_table();
    stub_reset(0);
    const int side = load_fen(fen);
    const HashKey key = pos.hash_key;
    game_keys_begin = &key;
    game_keys_end = &key + 1;
    pos.fifty = 10;
    MoveListEntry prev{0, 0};
    search_flags.stop_flag = 0;
    search_flags.max_ply = kPlyLimit;
    EXPECT_EQ(older_search(side, 2, 6, root_moves, &prev, 0, 8, 0, 2, 0), build::kIsEarly ? 0 : 30);
    game_keys_begin = game_keys_end = nullptr;
    engine.draw_score = 0;

    // Ply 29 with plies left: only the first builds answer with the static value there.
    const char* capture = "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1";  // exd5 wins the queen
    fresh_table();
    const int s2 = load_fen(capture);
    int32_t status = 0;
    MoveListEntry root_prev{0, 0};
    search_flags.max_ply = kPlyLimit;
    const int static_value = evaluate(s2, 0, 31, 29, root_prev, status);
    fresh_table();
    load_fen(capture);
    search_flags.max_ply = kPlyLimit;
    const int v = older_search(s2, 29, 31, root_moves, &prev, 0, 0, 0, 2, 0);
    if constexpr (build::kIsEarly) {
      EXPECT_EQ(v, static_value);
    } else {
      EXPECT_GT(v, static_value + 500);
    }
  }
}

// Before 5.10 a quiescence line ends five plies beyond the depth with the static value.
TEST(SearchForms, QuiescenceEndsFivePliesBeyondTheDepth) {
  if constexpr (kOlderNodeSearch) {
    const char* capture = "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1";
    MoveListEntry prev{0, 0};
    for (int beyond : {4, 5}) {
      fresh_table();
      const int side = load_fen(capture);
      int32_t status = 0;
      MoveListEntry root_prev{0, 0};
      search_flags.max_ply = kPlyLimit;
      const int static_value = evaluate(side, 0, 10, 10 + beyond, root_prev, status);
      fresh_table();
      load_fen(capture);
      search_flags.stop_flag = 0;
      const int v = older_search(side, 10 + beyond, 10, root_moves, &prev, static_value + 100, 0, 0, 2, 0);
      if (kBuild < 510 && beyond == 5) {
        EXPECT_EQ(v, static_value) << "ply depth + " << beyond;
      } else {
        EXPECT_GT(v, static_value + 500) << "ply depth + " << beyond;
      }
    }
  }
}

// The depth of the null-move search: the option's reduction from 5.13, a fixed one before.
TEST(SearchForms, NullMoveDepths) {
  if constexpr (kOlderNodeSearch) {
    struct Case {
      int ply, depth;
    } cases[] = {{1, 9}, {4, 8}, {5, 8}, {6, 8}};
    engine.null_reduction = 2;
    for (const Case& c : cases) {
      int expected;
      if (kBuild >= 513)
        expected = c.depth - 2 <= c.ply + 1 ? c.depth - 1 : c.depth - 2;
      else if (kBuild >= 502)
        expected = c.ply + 1 < c.depth - 3 ? c.depth - 3 : c.depth - 2;
      else
        expected = c.ply + 1 < c.depth - 2 ? c.depth - 2 : c.depth - 1;
      EXPECT_EQ(older_null_child_depth(c.ply, c.depth), expected) << c.ply << " " << c.depth;
    }
    engine.null_reduction = 3;
    if constexpr (kBuild == 512) {
      // 5.12 ignores the setting: three plies less, two when only the last ply remains.
      EXPECT_EQ(older_null_child_depth(1, 9), 6);
      EXPECT_EQ(older_null_child_depth(4, 8), 6);
    }
  }
}

// 5.10 to 5.12: a reference score beyond the mate band ages the table once more and a
// winning one limits the plies; the limit stays within 1..64.
TEST(SearchForms, ReferenceScoreOfTheFirstUciBuilds) {
  const FullPlyLimitAfterwards full_limit;
  if constexpr (kMateReferenceAgesTable) {
    fresh_table();
    stub_reset(3);
    load_fen(kSignatureSet[0].fen);
    const uint8_t age = single_slot_table.age;
    engine.engine_think(nullptr, 29990, 0);
    EXPECT_EQ(single_slot_table.age, age + 1);
    EXPECT_EQ(search_flags.max_ply, 7);
    load_fen(kSignatureSet[0].fen);
    engine.engine_think(nullptr, 100, 0);
    EXPECT_EQ(single_slot_table.age, age + 1);
    load_fen(kSignatureSet[0].fen);
    engine.engine_think(nullptr, 29998, 0);
    EXPECT_GE(search_flags.max_ply, 1);
  }
}

}  // namespace
}  // namespace kerbo
