// The opening book as the interface sees it, with a Kerbo.book that the test
// writes itself, keyed with the engine's own keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "support/blocking_files.h"
#include "support/engine_process.h"
#include "support/scratch_directory.h"
#include "uci/book.h"
#include "uci/game_record.h"
#include "uci/notation.h"

namespace {

using kerbo::BookRecord;
using kerbo::testing::EngineProcess;
using Lines = std::vector<std::string>;

// The key of the start position after `move` ("" for the start position itself).
kerbo::HashKey key_after(const char* move) {
  kerbo::game_record.game_set_fen(kerbo::kStartFen);
  if (*move != 0) kerbo::game_record.game_play_move(kerbo::parse_move(move));
  return kerbo::game_record.keys[kerbo::game_record.ply];
}

BookRecord entry(const char* move, int32_t weight) {
  BookRecord r = kerbo::book_record_for_key(key_after(move));
  r.weight = weight;
  return r;
}

// The engine runs in a directory of its own that holds the test's book file.
class BookDir {
 public:
  // Records sorted as the look-up expects: by their first 8 bytes as a byte string.
  void write(std::vector<BookRecord> records, const std::string& tail = "") {
    std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) {
      return std::memcmp(&a, &b, kerbo::kBookKeySize) < 0;
    });
    std::ofstream out("Kerbo.book", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(BookRecord)));
    out << tail;
  }

 private:
  kerbo::ScratchDirectory dir_;
};

const std::vector<BookRecord>& opening_book() {
  static const std::vector<BookRecord> records = {
      entry("", 1), entry("e2e4", 5), entry("d2d4", 3), entry("g1f3", 2), entry("a2a3", 0),
  };
  return records;
}

Lines go_lines(EngineProcess& engine, const char* command) {
  engine.send(command);
  Lines lines;
  while (std::optional<std::string> line = engine.line()) {
    lines.push_back(*line);
    if (line->rfind("bestmove", 0) == 0) break;
  }
  return lines;
}

bool has_book_line(const Lines& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return l.rfind("info string 0 0 0 0 (", 0) == 0; });
}

// A searched move comes with its result lines; a book move without any.
bool searched(const Lines& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return l.rfind("info score", 0) == 0; });
}

constexpr int kBuild = kerbo::build::kBuild;
// From 5.40 the book prints its candidates.
constexpr bool kPrintsCandidates = kBuild >= 540;

// The handshake, with the book switched on (before 5.17 it starts off).
void start_with_book(EngineProcess& engine) {
  ASSERT_FALSE(engine.handshake().empty());
  engine.send("setoption name OwnBook value true");
}

TEST(BookProcess, PlaysAWeightedBookMoveWithoutPonder) {
  BookDir dir;
  dir.write(opening_book());
  EngineProcess engine;
  start_with_book(engine);
  engine.send("position startpos");
  const Lines lines = go_lines(engine, "go wtime 62000 btime 62000");
  ASSERT_FALSE(lines.empty());
  if (kPrintsCandidates) {
    EXPECT_EQ(lines.front(), "info string 0 0 0 0 (e2e4 50%, d2d4 30%, g1f3 20%)");
  } else {
    EXPECT_FALSE(has_book_line(lines));
  }
  const std::string& best = lines.back();
  EXPECT_TRUE(best == "bestmove e2e4" || best == "bestmove d2d4" || best == "bestmove g1f3") << best;
  EXPECT_FALSE(searched(lines)) << lines.front();

  // Out of the book after 1.h3: the engine searches.
  engine.send("position startpos moves h2h3");
  const Lines out_of_book = go_lines(engine, "go wtime 4000 btime 4000");
  EXPECT_FALSE(has_book_line(out_of_book));
  EXPECT_TRUE(searched(out_of_book));
  ASSERT_FALSE(out_of_book.empty());
  EXPECT_EQ(out_of_book.back().rfind("bestmove", 0), 0u);
}

// The book is off at start before 5.17 ("default false"). Fixed limits keep it out from
// 5.13 on; 5.11 and 5.12 consult it for them too.
TEST(BookProcess, OwnBookFalseAndFixedLimitsSkipIt) {
  BookDir dir;
  dir.write(opening_book());
  EngineProcess engine;
  ASSERT_FALSE(engine.handshake().empty());
  // Each search plays its move into the game: the position is set anew before each.
  engine.send("position startpos");
  EXPECT_EQ(searched(go_lines(engine, "go wtime 4000 btime 4000")), kBuild < 517);
  engine.send("setoption name OwnBook value true");
  engine.send("position startpos");
  const Lines fixed = go_lines(engine, "go depth 2");
  EXPECT_EQ(searched(fixed), kBuild >= 513);
  EXPECT_FALSE(has_book_line(fixed) && kBuild >= 513);
  engine.send("setoption name OwnBook value false");
  engine.send("position startpos");
  EXPECT_TRUE(searched(go_lines(engine, "go wtime 4000 btime 4000")));
  engine.send("setoption name OwnBook value true");
  engine.send("position startpos");
  const Lines booked = go_lines(engine, "go wtime 4000 btime 4000");
  EXPECT_FALSE(searched(booked));
  EXPECT_EQ(has_book_line(booked), kPrintsCandidates);
}

TEST(BookProcess, TruncatedOrCorruptFilesAreHarmless) {
  std::vector<BookRecord> garbage;
  for (uint32_t i = 0; i < 100; ++i) {
    BookRecord r{};
    r.key_low = i * 2654435761u;
    r.key_high = ~i * 40503u;
    r.weight = static_cast<int32_t>(i * 977u) - 50000;
    garbage.push_back(r);
  }
  struct Case {
    const char* what;
    std::vector<BookRecord> records;
    std::string tail;
  };
  const Case cases[] = {
      {"a few bytes", {}, "xyz"},
      {"garbage with a cut record", garbage, "0123456789"},
      {"the gate only, its successors missing", {entry("", 1)}, "012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BookDir dir;
    dir.write(c.records, c.tail);
    EngineProcess engine;
    start_with_book(engine);
    engine.send("position startpos");
    const Lines lines = go_lines(engine, "go wtime 3500 btime 3500");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_NE(lines.back().substr(0, 13), "bestmove 0000");
  }
}

// A pipe nobody writes to or a device in the book's place is no book: the engine answers at
// once and searches.
TEST(BookProcess, APipeOrADeviceInTheBooksPlaceIsNoBook) {
  for (const kerbo::testing::BlockingFile& stand_in : kerbo::testing::kBlockingFiles) {
    SCOPED_TRACE(stand_in.what);
    BookDir dir;
    ASSERT_TRUE(stand_in.make("Kerbo.book"));
    EngineProcess engine;
    start_with_book(engine);
    engine.send("isready");
    ASSERT_EQ(engine.line(), std::optional<std::string>("readyok"));
    engine.send("position startpos");
    const Lines lines = go_lines(engine, "go wtime 3500 btime 3500");
    EXPECT_TRUE(searched(lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
  }
}

}  // namespace
