/*
 * Tests how a move is picked from three book files: one for White, one for Black and a main one.
 * The tests write small books into a temporary directory, with keys taken from the position set up
 * last, so set_up has to run before a key is computed. A choice needs the root in the main book,
 * prefers moves of positive weight from the mover's own book, and falls back on the main book when
 * there are none.
 */
#include "console/three_file_book.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/book_positions.h"
#include "core/build_config.h"

namespace kerbo::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

WbBookRecord results(int32_t white, int32_t draws, int32_t black) {
  WbBookRecord r{};
  r.white_wins = white;
  r.draws = draws;
  r.black_wins = black;
  return r;
}

TEST(WbBook, WeightIsTheResultsSeenByTheMover) {
  struct Case {
    WbBookRecord record;
    int side;
    int32_t weight;
  };
  // The weight is wins + wins / 4 + draws / 4 - losses, each quarter rounded down, with wins and
  // losses as the mover sees them. For 10, 4, 2 White gets 11 and Black -7. A negative count is
  // shifted as unsigned, so the quarter of -4 is 0x3FFFFFFF. In the last row 0 - kMin is one more
  // than kMax and is held there.
  const Case cases[] = {
      {results(10, 4, 2), WHITE, 10 + 2 + 1 - 2},
      {results(10, 4, 2), BLACK, 2 + 0 + 1 - 10},
      {results(0, 0, 0), WHITE, 0},
      {results(7, 3, 0), BLACK, -7},
      {results(-4, 0, 0), WHITE, -4 + 0x3FFFFFFF},  // the shifts are logical
      {results(kMax, kMax, 0), WHITE, kMax},        // beyond 32 bits: held at the edge
      {results(0, 0, kMax), WHITE, -kMax},
      {results(kMin, 0, 0), BLACK, kMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wb_book_weight(c.record, c.side), c.weight)
        << c.record.white_wins << " " << c.record.draws << " " << c.record.black_wins << " side " << c.side;
  }
}

TEST(WbBook, ShowsEachBookWithItsRecordCountAtOpening) {
  const std::filesystem::path dir = temp_dir();
  // An earlier test may have left this file, and this one counts on its absence: a missing book
  // shows 0 records.
  std::filesystem::remove(dir / "KerboB.bib");
  write_book("KerboW.bib", {{Key{{1}}, {1, 0, 0}}, {Key{{2}}, {1, 0, 0}}});
  write_book("Kerbo.bib", {{Key{{1}}, {1, 0, 0}}, {Key{{2}}, {1, 0, 0}}, {Key{{3}}, {1, 0, 0}}}, 39);
  const std::filesystem::path here = std::filesystem::current_path();
  // The default constructor is given no paths, so the books are looked for in the current
  // directory. That is switched for the whole process and put back before the comparison.
  std::filesystem::current_path(dir);
  ::testing::internal::CaptureStdout();
  { WbBookSet books; }
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::filesystem::current_path(here);
  EXPECT_EQ(out, "biblio  KerboW.bib:2\nbiblio  KerboB.bib:0\nbiblio   Kerbo.bib:3\n");
}

// The books of one test: file name -> records (a name left out is no file).
using BookFiles = std::map<std::string, std::vector<KeyedRecord>>;

// Results by root move of `side` from the position set up last.
std::vector<KeyedRecord> successors(int side,
                                    const std::vector<std::pair<const char*, WbBookRecord>>& moves) {
  std::vector<KeyedRecord> out;
  for (const auto& [move, r] : moves)
    out.push_back({key_after(side, move), {r.white_wins, r.draws, r.black_wins}});
  return out;
}

// Answers of wb_choose_book_move over `runs` seeds: root move text -> count ("" for none);
// what it printed goes to `shown`.
std::map<std::string, int> choices(const std::string& fen, const BookFiles& files, int runs,
                                   std::string* shown = nullptr) {
  const std::filesystem::path dir = temp_dir();
  const char* names[] = {"KerboW.bib", "KerboB.bib", "Kerbo.bib"};
  std::string paths[3];
  for (int i = 0; i < 3; ++i) {
    std::filesystem::remove(dir / names[i]);
    const auto f = files.find(names[i]);
    if (f != files.end()) write_book(names[i], f->second);
    paths[i] = (dir / names[i]).string();
  }
  WbBookSet books(paths[0].c_str(), paths[1].c_str(), paths[2].c_str());
  const int side = set_up(fen);
  std::vector<MoveListEntry> list = root_list(side);
  std::map<std::string, int> counts;
  ::testing::internal::CaptureStdout();  // the first build shows every booked move
  for (int seed = 1; seed <= runs; ++seed) {
    // One set serves all the seeds; reseeding it before each choice makes the counts repeatable.
    books.random.seed(static_cast<uint32_t>(seed));
    // Starts non-zero, so an answer of no move counts only if the call itself writes the zeros.
    MoveListEntry answer{1, 1};
    books.wb_choose_book_move(answer, list.data(), list.data() + list.size(), side);
    const bool none = answer.move == 0 && answer.score == 0;
    ++counts[none ? "" : move_text(answer)];
    if (!none) index_of(list, move_text(answer));  // only ever a root move
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  if (shown != nullptr) *shown = out;
  return counts;
}

constexpr const char* kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

TEST(WbBook, ColourBookFirstThenMainBook) {
  set_up(kStartFen);
  // All results are 0, since finding the root's key in the main book is enough. The key belongs to
  // the start position and has to be taken before kAfterE4 is set up.
  const KeyedRecord start{packed_key(WHITE), {0, 0, 0}};
  const std::vector<KeyedRecord> white_book =
      successors(WHITE, {{"e2e4", results(24, 0, 0)}, {"d2d4", results(8, 0, 0)}});  // weights 30 and 10
  const std::vector<KeyedRecord> losing =
      successors(WHITE, {{"e2e4", results(0, 0, 5)}, {"d2d4", results(1, 0, 3)}});
  std::vector<KeyedRecord> main_book = successors(WHITE, {{"g1f3", results(4, 0, 0)}});
  main_book.push_back(start);
  set_up(kAfterE4);
  const KeyedRecord after_e4{packed_key(BLACK), {0, 0, 0}};
  const std::vector<KeyedRecord> black_book =
      successors(BLACK, {{"e7e5", results(2, 4, 10)}, {"c7c5", results(10, 4, 2)}});  // 11 and -7 for Black
  // Would weigh 100 + 25 = 125 for Black, against 11 for e7e5, so c7c5 would turn up if the White
  // book were read here.
  const std::vector<KeyedRecord> white_view = successors(BLACK, {{"c7c5", results(0, 0, 100)}});

  struct Case {
    const char* name;
    const char* fen;
    BookFiles files;
    // With a chance of 0.61 the standard deviation over 1000 draws is about 15, so 40 leaves room,
    // while 30 to 10 without the bias would put e2e4 near 750.
    std::map<std::string, int> counts;  // over 1000 seeds, within 40
  };
  const Case cases[] = {
      {"colour book without the main book", kStartFen, {{"KerboW.bib", white_book}}, {{"", 1000}}},
      {"main book without the root",
       kStartFen,
       {{"KerboW.bib", white_book}, {"Kerbo.bib", white_book}},
       {{"", 1000}}},
      // The bias turns 30 and 10 into 60 and 40: the first takes 61 of every 100 draws.
      {"colour book biased",
       kStartFen,
       {{"KerboW.bib", white_book}, {"Kerbo.bib", main_book}},
       {{"e2e4", 610}, {"d2d4", 390}}},
      {"colour book only negative",
       kStartFen,
       {{"KerboW.bib", losing}, {"Kerbo.bib", main_book}},
       {{"g1f3", 1000}}},
      {"no colour book", kStartFen, {{"Kerbo.bib", main_book}}, {{"g1f3", 1000}}},
      {"main book without successors", kStartFen, {{"Kerbo.bib", {start}}}, {{"", 1000}}},
      {"black uses its own book",
       kAfterE4,
       {{"KerboW.bib", white_view}, {"KerboB.bib", black_book}, {"Kerbo.bib", {after_e4}}},
       {{"e7e5", 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::map<std::string, int> counts = choices(c.fen, c.files, 1000);
    // Finds moves that were chosen but not expected, which the loop below would miss, as it goes
    // over the expected ones alone.
    for (const auto& [move, count] : counts) EXPECT_TRUE(c.counts.count(move)) << "chose " << move;
    for (const auto& [move, count] : c.counts) {
      const auto found = counts.find(move);
      EXPECT_NEAR(found != counts.end() ? found->second : 0, count, 40) << move;
    }
  }
}

TEST(WbBook, FirstBuildShowsEachBookedMoveWithItsWeight) {
  set_up(kStartFen);
  std::vector<KeyedRecord> white_book =
      successors(WHITE, {{"e2e4", results(24, 0, 0)}, {"d2d4", results(0, 0, 3)}});
  std::vector<KeyedRecord> main_book = {{packed_key(WHITE), {0, 0, 0}}};
  std::string shown;
  choices(kStartFen, {{"KerboW.bib", white_book}, {"Kerbo.bib", main_book}}, 1, &shown);
  // In root-list order, negative weights included.
  std::string expected;
  // Follows the generator's own order, so the expected text doesn't depend on which of the two
  // moves comes first. 24 wins weigh 24 + 6 = 30 and three losses -3, both padded to seven
  // characters.
  for (const MoveListEntry& e : root_list(WHITE)) {
    if (move_text(e) == "e2e4") expected += "e2-e4(     30)  ";
    if (move_text(e) == "d2d4") expected += "d2-d4(     -3)  ";
  }
  const bool shows = build::kBuild == 117;  // only the build of 1999-01-17
  EXPECT_EQ(shown, shows ? expected : "");
}

TEST(WbBook, BadFilesGiveNoMoveOrABookMove) {
  set_up(kStartFen);
  std::vector<KeyedRecord> main_book = successors(WHITE, {{"e2e4", results(4, 0, 0)}});
  main_book.push_back({packed_key(WHITE), {0, 0, 0}});
  const std::filesystem::path dir = temp_dir();
  const std::string good = write_book("good.bib", main_book);
  struct Case {
    const char* name;
    size_t keep;  // bytes of the good book kept
    bool garbage;
  };
  const Case cases[] = {{"empty", 0, false},
                        {"shorter than a record", 39, false},
                        {"cut", 40 + 17, false},
                        {"garbage", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    if (c.garbage) {
      // Fixed arithmetic, so the 2000 bytes of noise are the same on every run.
      for (uint32_t i = 0; i < 40 * 50; ++i) bytes += static_cast<char>((i * 2654435761u) >> 11);
    } else {
      std::ifstream in(good, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      bytes.resize(c.keep);
    }
    const std::string path = (dir / "bad.bib").string();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the books open it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    WbBookSet books(path.c_str(), "no/such/KerboB.bib", path.c_str());
    set_up(kStartFen);
    std::vector<MoveListEntry> list = root_list(WHITE);
    MoveListEntry answer{};
    books.wb_choose_book_move(answer, list.data(), list.data() + list.size(), WHITE);
    if (answer.move != 0) index_of(list, move_text(answer));
  }
  WbBookRecord r{};
  EXPECT_EQ(WbBookSet("no/a.bib", "no/b.bib", good.c_str()).wb_book_find(r, 3), 0);  // no such book
}

}  // namespace
}  // namespace kerbo::test
