#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/engine.h"
#include "support/scratch_directory.h"
#include "uci/book.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/search_control.h"
#include "uci/uci_options.h"

namespace {

using kerbo::Book;
using kerbo::BookRecord;

struct Weighted {
  const char* move;
  int32_t weight;
};

// A book without a file, its candidates set by hand in generation order.
void fill(Book& b, const std::vector<Weighted>& candidates) {
  b.book_clear_candidates();
  for (const Weighted& c : candidates) {
    BookRecord r{};
    r.weight = c.weight;
    b.book_add_candidate(kerbo::parse_move(c.move), r);
  }
}

TEST(Book, CandidateLineSortsByWeightWithPercentages) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    std::vector<Weighted> candidates;
    const char* text;
  };
  const Case cases[] = {
      {{{"g1f3", 2}, {"e2e4", 5}, {"d2d4", 3}}, "0 0 0 0 (e2e4 50%, d2d4 30%, g1f3 20%)"},
      {{{"e2e4", 1}, {"d2d4", 999}}, "0 0 0 0 (d2d4 99%, e2e4 <1%)"},
      {{{"e7e8q", 7}}, "0 0 0 0 (e7e8q 100%)"},
      // Equal weights keep the places the exchange sort leaves them in.
      {{{"a2a3", 2}, {"b2b3", 3}, {"c2c3", 2}, {"d2d3", 3}},
       "0 0 0 0 (b2b3 30%, d2d3 30%, c2c3 20%, a2a3 20%)"},
      // Totals beyond 32 bits neither wrap nor divide by zero.
      {{{"e2e4", kMax}, {"d2d4", kMax}, {"c2c4", kMax}}, "0 0 0 0 (e2e4 33%, d2d4 33%, c2c4 33%)"},
  };
  Book b("no/such/dir/Kerbo.book");
  for (const Case& c : cases) {
    fill(b, c.candidates);
    const uint32_t move = b.book_pick_move();
    EXPECT_EQ(b.text, c.text);
    bool among = false;
    for (const Weighted& w : c.candidates) among = among || kerbo::parse_move(w.move) == move;
    EXPECT_TRUE(among) << c.text;
  }
}

TEST(Book, OnlyPositiveWeightsAndAtMost32BecomeCandidates) {
  Book b("no/such/dir/Kerbo.book");
  fill(b, {{"e2e4", 0}, {"d2d4", -5}});
  EXPECT_EQ(b.candidate_count, 0u);
  b.text = "untouched";
  EXPECT_EQ(b.book_pick_move(), 0u);  // nothing to pick, nothing printed
  EXPECT_EQ(b.text, "untouched");

  std::vector<Weighted> many(40, Weighted{"e2e4", 1});
  fill(b, many);
  EXPECT_EQ(b.candidate_count, 32u);
}

TEST(Book, PicksInProportionToTheWeights) {
  Book b("no/such/dir/Kerbo.book");
  b.random.seed(12345);
  const char* moves[] = {"e2e4", "d2d4", "g1f3"};
  int counts[3] = {};
  constexpr int kPicks = 3000;
  for (int i = 0; i < kPicks; ++i) {
    fill(b, {{"g1f3", 2}, {"e2e4", 5}, {"d2d4", 3}});
    const uint32_t move = b.book_pick_move();
    for (int k = 0; k < 3; ++k) counts[k] += kerbo::parse_move(moves[k]) == move;
  }
  EXPECT_EQ(counts[0] + counts[1] + counts[2], kPicks);
  EXPECT_NEAR(counts[0], kPicks * 5 / 10, kPicks / 20);
  EXPECT_NEAR(counts[1], kPicks * 3 / 10, kPicks / 20);
  EXPECT_NEAR(counts[2], kPicks * 2 / 10, kPicks / 20);
}

// The game record after the given moves from the start position, loaded into
// the engine as the search block loads it.
void play(const std::vector<const char*>& moves) {
  kerbo::game_record.game_set_fen(kerbo::kStartFen);
  for (const char* m : moves) kerbo::game_record.game_play_move(kerbo::parse_move(m));
  kerbo::engine_load_record(kerbo::game_record.positions[kerbo::game_record.ply]);
}

kerbo::HashKey key_after(const std::vector<const char*>& moves) {
  play(moves);
  return kerbo::game_record.keys[kerbo::game_record.ply];
}

// Points the global book at a file of the given (key, weight) records.
void use_book(const std::vector<std::pair<kerbo::HashKey, int32_t>>& entries) {
  std::vector<BookRecord> records;
  for (const auto& [key, weight] : entries) {
    BookRecord r = kerbo::book_record_for_key(key);
    r.weight = weight;
    records.push_back(r);
  }
  std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) {
    return std::memcmp(&a, &b, kerbo::kBookKeySize) < 0;
  });
  // In the test's own folder; the open book stays readable when the folder goes.
  const std::string path = kerbo::test_folder() + "/Kerbo.book";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(BookRecord)));
  }
  kerbo::book.book_file = std::make_unique<kerbo::BookFile>(path.c_str());
}

TEST(ChooseBookMove, ConsultedUpToPly50AndOnlyForClockSearches) {
  // Knights out and back: every fourth ply is the start position again.
  std::vector<const char*> line;
  for (int i = 0; i < 12; ++i) line.insert(line.end(), {"g1f3", "g8f6", "f3g1", "f6g8"});
  std::vector<const char*> ply50 = line;
  ply50.insert(ply50.end(), {"g1f3", "g8f6"});
  std::vector<const char*> ply51 = ply50;
  ply51.push_back("f3g1");
  // Both knights out (gate) -> White's knight back; White's knight back (gate) -> the start.
  use_book({{key_after({"g1f3", "g8f6"}), 1}, {key_after({"g1f3", "g8f6", "f3g1"}), 4}, {key_after({}), 9}});
  kerbo::uci_options.own_book = 1;
  kerbo::search_control.fixed_limits = 0;

  play({"g1f3", "g8f6"});
  EXPECT_EQ(kerbo::choose_book_move(), kerbo::parse_move("f3g1"));
  EXPECT_EQ(kerbo::book.text, "0 0 0 0 (f3g1 100%)");
  play({"g1f3", "g8f6", "f3g1"});
  EXPECT_EQ(kerbo::choose_book_move(), kerbo::parse_move("f6g8"));

  play(ply50);
  ASSERT_EQ(kerbo::game_record.ply, 50u);
  EXPECT_EQ(kerbo::choose_book_move(), kerbo::parse_move("f3g1"));
  play(ply51);
  EXPECT_EQ(kerbo::choose_book_move(), 0u);

  play({"g1f3", "g8f6"});
  kerbo::search_control.fixed_limits = 1;  // depth, nodes, mate, movetime, infinite
  // 5.11 and 5.12 make only the first two tests: fixed limits do not turn the book off.
  EXPECT_EQ(kerbo::choose_book_move(), kerbo::build::kBuild >= 513 ? 0u : kerbo::parse_move("f3g1"));
  kerbo::search_control.fixed_limits = 0;
  kerbo::uci_options.own_book = 0;
  EXPECT_EQ(kerbo::choose_book_move(), 0u);
  kerbo::uci_options.own_book = 1;

  play({"e2e4"});  // not in the book: the gate closes
  EXPECT_EQ(kerbo::choose_book_move(), 0u);
  kerbo::book.book_file.reset();  // no file at all
  play({"g1f3", "g8f6"});
  EXPECT_EQ(kerbo::choose_book_move(), 0u);
}

}  // namespace
