#include "io/position_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/make_move.h"
#include "support/book_positions.h"

namespace kerbo::test {
namespace {

// The step plays its root moves on the core and keys the core's position, as the xboard
// builds' book hook has it.
constexpr RootMovePlayer kCoreMoves = {make_move, unmake_move};
const BookKeyPosition kCorePosition{pos.board, pos.castle_rights, pos.ep_square};

Key made_key(int side) {
  BookPositionKey k{};
  EXPECT_EQ(xb_book_make_key(k, kCorePosition, side), 1);
  Key out{};
  std::memcpy(out.data(), &k, out.size());
  return out;
}

TEST(BookPositionKey, PacksTheBoardRightsSideAndEpSquare) {
  set_up(kStartFen);
  const Key expected = {0xFF, 0xFF, 0,    0,    0,    0,    0xFF, 0xFF,
                        0x24, 0x53, 0x36, 0x42, 0x11, 0x11, 0x11, 0x11,  // RNBQKBNR, then 8 pawns
                        0x99, 0x99, 0x99, 0x99, 0xAC, 0xDB, 0xBE, 0xCA,  // 8 pawns, then rnbqkbnr
                        0x0F, 0,    0,    0};
  EXPECT_EQ(made_key(WHITE), expected);

  struct Case {
    const char* fen;
    uint8_t flags;
    uint8_t ep;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0},      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", 16, 0},
      {"4k2r/8/8/8/8/8/8/4K2R w K - 0 1", 1, 0},    {"4k2r/8/8/8/8/8/8/4K2R w k - 0 1", 2, 0},
      {"r3k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 4, 0},    {"r3k3/8/8/8/8/8/8/R3K3 b q - 0 1", 8 | 16, 0},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", 16, 20}, {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 43},
  };
  std::vector<Key> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const int side = set_up(c.fen);
    const Key k = made_key(side);
    EXPECT_EQ(k, packed_key(side));
    EXPECT_EQ(k[24], c.flags);
    EXPECT_EQ(k[26], c.ep);
    EXPECT_EQ(k[25] | k[27], 0);
    seen.push_back(k);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end())
      << "keys differing only in flags collide";
}

TEST(BookPositionKey, RefusesABoardItCannotHold) {
  set_up(kStartFen);
  pos.board[27] = BoardSquare{QUEEN, WHITE};  // a 33rd man
  BookPositionKey k;
  std::memset(&k, 0xAB, sizeof k);
  EXPECT_EQ(xb_book_make_key(k, kCorePosition, WHITE), 0);
  const BookPositionKey zero{};
  EXPECT_EQ(std::memcmp(&k, &zero, sizeof k), 0);

  set_up("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  pos.board[0] = BoardSquare{7, WHITE};  // no piece code for this
  EXPECT_EQ(xb_book_make_key(k, kCorePosition, WHITE), 0);
}

// The key is made of the position handed over, not of the core's board, and reads it where
// it is kept: a change made after the view was taken is in the next key.
TEST(BookPositionKey, ReadsThePositionItIsGiven) {
  set_up("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  const Key with_rights = made_key(WHITE);
  BoardSquare board[64];
  std::copy(std::begin(pos.board), std::end(pos.board), board);
  uint32_t rights = pos.castle_rights;
  Square ep = pos.ep_square;
  const BookKeyPosition kept{board, rights, ep};
  set_up(kStartFen);  // the core's board is another position now

  BookPositionKey k{};
  ASSERT_EQ(xb_book_make_key(k, kept, WHITE), 1);
  Key made{};
  std::memcpy(made.data(), &k, made.size());
  EXPECT_EQ(made, with_rights);

  rights = 0;
  ASSERT_EQ(xb_book_make_key(k, kept, WHITE), 1);
  std::memcpy(made.data(), &k, made.size());
  EXPECT_EQ(made[24], 0);
  made[24] = with_rights[24];
  EXPECT_EQ(made, with_rights);  // nothing else changed
}

// Weights by root move for the positions after them, plus the root position itself.
std::string start_book(const std::vector<std::pair<const char*, int32_t>>& successors, bool with_root = true,
                       const char* name = "Kerbo.boo") {
  set_up(kStartFen);
  std::vector<KeyedRecord> records;
  if (with_root) records.push_back({packed_key(WHITE), {-5}});  // the root's own weight is not used
  for (const auto& [move, weight] : successors) records.push_back({key_after(WHITE, move), {weight}});
  return write_book(name, records);
}

TEST(XbBook, StepGathersRootMovesIntoBookedPositions) {
  XbBook b(start_book({{"e2e4", 30}, {"d2d4", 10}, {"g1f3", -1}, {"c2c4", 0}}).c_str());
  set_up(kStartFen);
  std::vector<MoveListEntry> list = root_list(WHITE);
  const Key before = packed_key(WHITE);
  const HashKey hash_before = pos.hash_key;
  const MoveListEntry* chosen =
      b.xb_book_step(list.data(), list.data() + list.size(), WHITE, kCorePosition, kCoreMoves);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(packed_key(WHITE), before);  // every move taken back
  EXPECT_EQ(pos.hash_key, hash_before);

  ASSERT_EQ(b.candidate_count, 3);  // the negative weight is out, 0 is in
  const std::string sorted[] = {"e2e4", "d2d4", "c2c4"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(move_text(b.candidates[i].entry), sorted[i]);
  EXPECT_EQ(b.bias, 0);
  const std::string answer = move_text(*chosen);
  EXPECT_TRUE(answer == "e2e4" || answer == "d2d4" || answer == "c2c4") << answer;

  // Black to move is another position: the white root's book says nothing for it.
  EXPECT_EQ(b.xb_book_step(list.data(), list.data() + list.size(), BLACK, kCorePosition, kCoreMoves),
            nullptr);
}

TEST(XbBook, NoMoveWithoutTheRootOrWithoutUsableSuccessors) {
  set_up(kStartFen);
  std::vector<MoveListEntry> list = root_list(WHITE);
  const std::string books[] = {start_book({{"e2e4", 30}}, false), start_book({{"e2e4", -3}, {"d2d4", -1}})};
  for (const std::string& path : books) {
    XbBook b(path.c_str());
    set_up(kStartFen);
    EXPECT_EQ(b.xb_book_step(list.data(), list.data() + list.size(), WHITE, kCorePosition, kCoreMoves),
              nullptr)
        << path;
  }
}

TEST(XbBook, KeepsTheFirst32RootMovesThatLeadIntoTheBook) {
  const char* fen = "4k3/8/8/8/3Q4/8/8/R3K2R w KQ - 0 1";
  const int side = set_up(fen);
  std::vector<MoveListEntry> list = root_list(side);
  ASSERT_GT(list.size(), 33u);
  std::vector<KeyedRecord> records{{packed_key(side), {1}}};
  for (const MoveListEntry& e : list) records.push_back({key_after(side, move_text(e)), {7}});
  XbBook b(write_book("Kerbo.boo", records).c_str());
  set_up(fen);
  ASSERT_NE(b.xb_book_step(list.data(), list.data() + list.size(), side, kCorePosition, kCoreMoves), nullptr);
  ASSERT_EQ(b.candidate_count, 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(b.candidates[i].entry.move, list[i].move) << i;
}

// Share of `runs` picks (seeds 1..runs) that choose each candidate of the weights given.
std::vector<double> pick_shares(const std::vector<int32_t>& weights, int32_t bias, int runs = 4000) {
  XbBook b("no/such/dir/Kerbo.boo");
  std::vector<double> shares(weights.size());
  for (int seed = 1; seed <= runs; ++seed) {
    b.xb_book_clear_candidates(bias);
    for (size_t i = 0; i < weights.size(); ++i) {
      XbBookRecord r{};
      r.weight = weights[i];
      b.xb_book_add_candidate(MoveListEntry{0, static_cast<Move>(i + 1)}, r);  // move = 1 + root index
    }
    b.random.seed(static_cast<uint32_t>(seed));
    const XbBookCandidate* c = b.xb_book_pick_move();
    if (c == nullptr) return {};
    shares.at(c->entry.move - 1) += 1.0 / runs;
  }
  return shares;
}

TEST(XbBook, PickFollowsTheWeightsAndTheBias) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    std::vector<int32_t> weights;  // in root-list order
    int32_t bias;
    std::vector<double> shares;  // expected, within 0.04
  };
  // The first candidate takes the draws 0..w1 of the total, each later one the next w.
  const Case cases[] = {
      {"last of weight 1 never chosen", {3, 1}, 0, {1.0, 0.0}},
      {"sorted before the walk", {1, 3}, 0, {0.0, 1.0}},
      {"30 and 10", {30, 10}, 0, {31.0 / 40, 9.0 / 40}},
      {"30 and 10 biased to 60 and 40", {30, 10}, 1, {61.0 / 100, 39.0 / 100}},
      {"all weight 0: the first", {0, 0}, 0, {1.0, 0.0}},
      {"all weight 0 with a bias", {0, 0, 0}, 1, {1.0, 0.0, 0.0}},
      {"single", {5}, 0, {1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> shares = pick_shares(c.weights, c.bias);
    ASSERT_EQ(shares.size(), c.shares.size());
    for (size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.shares[i], 0.04) << i;
    if (c.shares.back() == 0.0) {
      EXPECT_EQ(shares.back(), 0.0);
    }
  }
  // Biased totals beyond 32 bits neither wrap nor stop the draw: every candidate still has its turn.
  for (double share : pick_shares({kMax, kMax, kMax}, 1)) EXPECT_GT(share, 0.1);
  XbBook empty("no/such/dir/Kerbo.boo");
  EXPECT_EQ(empty.xb_book_pick_move(), nullptr);
}

TEST(XbBook, FindsEveryRecordOfADescendingFile) {
  std::vector<KeyedRecord> records;
  for (int i = 0; i < 100; ++i) {
    Key k{};
    k[0] = static_cast<uint8_t>(i * 2 + 1);  // odd first bytes; even ones lie between
    k[27] = static_cast<uint8_t>(i);
    records.push_back({k, {i}});
  }
  const std::string path = write_book("Kerbo.boo", records, 17);  // a torn last record is never read
  XbBook b(path.c_str());
  ASSERT_EQ(b.book_file->record_count, 100);
  for (int i = 0; i < 100; ++i) {
    XbBookRecord r{};
    std::memcpy(&r.key, records[i].key.data(), 28);
    EXPECT_EQ(b.book_find(r), 1) << i;
    EXPECT_EQ(r.weight, i);
    r.key.occupancy[0] = static_cast<uint8_t>(i * 2);
    EXPECT_EQ(b.book_find(r), 0) << i;
  }
}

TEST(XbBook, BadFilesAreHarmless) {
  set_up(kStartFen);
  std::vector<MoveListEntry> list = root_list(WHITE);
  const std::filesystem::path dir = temp_dir();
  const std::string valid = start_book({{"e2e4", 30}, {"d2d4", 10}});
  std::string bytes;
  {
    std::ifstream in(valid, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* name;
    std::string bytes;
    bool present;
  };
  std::string corrupt(32 * 64, '\0');
  for (size_t i = 0; i < corrupt.size(); ++i) corrupt[i] = static_cast<char>((i * 2654435761u) >> 13);
  const Case cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"shorter than a record", bytes.substr(0, 31), true},
      {"cut in the middle", bytes.substr(0, 32 + 20), true},
      {"garbage", corrupt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / "bad.boo").string();
    std::filesystem::remove(path);
    if (c.present) std::ofstream(path, std::ios::binary) << c.bytes;
    XbBook b(path.c_str());
    set_up(kStartFen);
    const MoveListEntry* chosen =
        b.xb_book_step(list.data(), list.data() + list.size(), WHITE, kCorePosition, kCoreMoves);
    if (chosen != nullptr) index_of(list, move_text(*chosen));  // only ever a root move
  }
}

TEST(XbBook, NoStepOnABoardTheKeyCannotHold) {
  // A stored all-zero key must not answer for a board that has no key.
  set_up(kStartFen);
  std::vector<MoveListEntry> list = root_list(WHITE);
  XbBook b(write_book("Kerbo.boo", {{Key{}, {9}}}).c_str());
  pos.board[27] = BoardSquare{QUEEN, WHITE};
  EXPECT_EQ(b.xb_book_step(list.data(), list.data() + list.size(), WHITE, kCorePosition, kCoreMoves),
            nullptr);
}

}  // namespace
}  // namespace kerbo::test
