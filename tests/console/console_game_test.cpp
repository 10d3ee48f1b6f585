// The console builds over pipes: whole games against a careless opponent, the words of the
// protocol, the books, the repeated-position wait, bad input and the ends of a session.
// Every move the engine plays is checked by an independent move generator (stockfish).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/blocking_files.h"
#include "support/book_positions.h"
#include "support/console_session.h"
#include "support/file_size_limit.h"
#include "support/memory_limit.h"
#include "support/pattern.h"
#include "core/build_config.h"
#include "console/game_loop.h"
#include "console/poll_action.h"
#include "console/three_file_book.h"
#include "console/time_control.h"
#include "support/stockfish_referee.h"
#include "support/scratch_directory.h"

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

constexpr bool kClockWord = kHasClockWord;
// The opponent's word that takes back two plies.
const std::string kTakeBack = build::kBuild >= 130 ? "remove" : "undo";

std::vector<std::string> split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The French letter the opponent types for an English promotion letter.
std::string typed(const std::string& move) {
  if (move.size() < 5) return move;
  const std::map<char, char> french = {{'q', 'D'}, {'r', 'T'}, {'b', 'F'}, {'n', 'C'}};
  return move.substr(0, 4) + french.at(move[4]);
}

// A game between the engine and a referee-chosen opponent, one ply at a time.
class ConsoleGame {
 public:
  ConsoleGame() {
    if (!referee_.start()) return;
    ready_ = true;
  }
  bool ready() const { return ready_; }
  ConsoleSession& session() { return session_; }
  StockfishReferee& referee() { return referee_; }
  const std::vector<std::string>& moves() const { return moves_; }
  bool over() { return referee_.legal_moves(moves_).empty(); }

  // The opponent plays `move` (coordinates, English promotion letter); the engine echoes it.
  void opponent(const std::string& move, bool upper_case = false) {
    ASSERT_TRUE(contains(referee_.legal_moves(moves_), move)) << move << " after " << line_text();
    if (kClockWord) session_.word("time 300");
    std::string word = typed(move);
    if (upper_case)
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    session_.word(word);
    const std::optional<std::string> echo = session_.until(
        [](const std::string& l) { return l.rfind("1. ", 0) == 0 && l.rfind("1. ... ", 0) != 0; });
    ASSERT_TRUE(echo.has_value()) << "no echo of " << move << "\n" << session_.tail();
    EXPECT_EQ(*echo, "1. " + move);
    moves_.push_back(move);
  }

  // The engine's reply: legal where it stands, its thinking lines well formed.
  void engine() {
    const size_t from = session_.transcript().size();
    const std::optional<std::string> reply = session_.until_move("1. ... ");
    ASSERT_TRUE(reply.has_value()) << "no engine move after " << line_text() << "\n" << session_.tail();
    ASSERT_TRUE(Pattern(R"(1\. \.\.\. [a-h][1-8][a-h][1-8])").matches(*reply)) << *reply;
    const std::string squares = reply->substr(7);
    std::string last_variation;
    for (size_t i = from; i < session_.transcript().size(); ++i) {
      const std::string& l = session_.transcript()[i];
      const Match m = thinking_line().match(l);
      if (!m) continue;
      ++thinking_lines_;
      last_variation = m[5];
      for (const std::string& w : split(last_variation)) EXPECT_TRUE(is_french_move(w)) << l;
    }
    std::vector<std::string> named;
    for (const std::string& m : referee_.legal_moves(moves_))
      if (m.compare(0, 4, squares) == 0) named.push_back(m);
    ASSERT_FALSE(named.empty()) << "illegal engine move " << squares << " after " << line_text();
    std::string move = named.front();
    if (named.size() > 1) {
      // A promotion: its piece is not in the move text; the variation tells it.
      const std::vector<std::string> words = split(last_variation);
      const std::string first = words.empty() ? "" : words.front();
      const std::map<char, char> english = {{'D', 'q'}, {'T', 'r'}, {'F', 'b'}, {'C', 'n'}};
      const size_t eq = first.find('=');
      move = squares + (eq != std::string::npos ? english.at(first[eq + 1]) : 'q');
    }
    moves_.push_back(move);
    ++engine_moves_;
  }

  int thinking_lines() const { return thinking_lines_; }
  int engine_moves() const { return engine_moves_; }

  std::string line_text() const {
    std::string text;
    for (const std::string& m : moves_) text += m + " ";
    return text;
  }

 private:
  ScratchDirectory dir_;  // before the session: the program starts in it
  ConsoleSession session_;
  StockfishReferee referee_;
  bool ready_ = false;
  std::vector<std::string> moves_;
  int thinking_lines_ = 0;
  int engine_moves_ = 0;
};

#define REQUIRE_REFEREE(game) \
  if (!(game).ready()) GTEST_SKIP() << "stockfish is not installed (tools/install-deps.sh installs it)"

// The time control the games are played under: the engine moves within a second or two.
void set_quick_level(ConsoleSession& s) {
  s.word("level 40 1");
  ASSERT_TRUE(s.until_line("newlevel").has_value()) << s.tail();
}

TEST(ConsoleGame, ACarelessOpponentIsPlayedToTheEndOfTheGame) {
  ConsoleGame game;
  REQUIRE_REFEREE(game);
  ConsoleSession& s = game.session();
  set_quick_level(s);
  constexpr size_t kMaxPlies = 200;
  while (!game.over() && game.moves().size() < kMaxPlies) {
    if (game.moves().size() % 2 == 0) {
      game.opponent(game.referee().worst_move(game.moves()), game.moves().size() % 4 == 2);
    } else {
      game.engine();
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_TRUE(game.over()) << "no end after " << kMaxPlies << " plies: " << game.line_text();
  // The side to move has no move: the loop has ended; the end of input ends the program.
  s.engine().close_input();
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
  s.drain();

  EXPECT_GT(game.thinking_lines(), 0);
  EXPECT_GE(s.count("Aux BLANCS de jouer"), (game.moves().size() + 1) / 2) << s.tail();
  EXPECT_GE(s.count("Aux NOIRS de jouer"), game.moves().size() / 2) << s.tail();
  EXPECT_EQ(s.count("HashTable : 4Mo"), 1u);
  EXPECT_EQ(
      s.count("biblio  KerboW.bib:0") + s.count("biblio  KerboB.bib:0") + s.count("biblio   Kerbo.bib:0"),
      3u);
  const size_t clock_lines = s.count_matching(Pattern(R"(NbCoup : \d+)"));
  EXPECT_EQ(clock_lines, kClockWord ? static_cast<size_t>((game.moves().size() + 1) / 2) : 0u);
  // The very first build shows its control table, its allocation and its loop marker.
  const size_t allocations = s.count_matching(Pattern(R"(TempsUtilise .{9})"));
  if constexpr (kTimeControlIsTraced) {
    EXPECT_EQ(s.count("ici"), 1u);
    EXPECT_EQ(s.count("Control 1 : temps   10 minutes pour tous les coups"), 1u);
    EXPECT_EQ(s.count("Control 1 : temps    1 minutes pour 40 coups"), 1u);
    EXPECT_EQ(s.count("Control 2 : temps    2 minutes pour 80 coups"), 1u);
    EXPECT_EQ(s.count("Control 3 : temps    3 minutes pour 120 coups"), 1u);
    EXPECT_EQ(s.count("Control 4 : temps    4 minutes pour tous les coups"), 1u);
    EXPECT_GE(allocations, static_cast<size_t>(game.engine_moves()));
    EXPECT_EQ(s.count("[0]cpjoue : 0 moy :        1s max :        4s"), 1u) << s.tail();
  } else {
    EXPECT_EQ(s.count("ici"), 0u);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(s.count_matching(Pattern("Control .*")), 0u);
  }
}

TEST(ConsoleGame, WhiteHandsWhiteToTheEngine) {
  ConsoleGame game;
  REQUIRE_REFEREE(game);
  ConsoleSession& s = game.session();
  set_quick_level(s);
  s.word("white");
  game.engine();  // White's first move
  game.opponent(game.referee().legal_moves(game.moves()).front());
  game.engine();
  s.word("ESC");
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
}

TEST(ConsoleGame, TheTakeBackWordReturnsTwoPlies) {
  ConsoleGame game;
  REQUIRE_REFEREE(game);
  ConsoleSession& s = game.session();
  set_quick_level(s);
  game.opponent("e2e4");
  game.engine();
  s.word(kTakeBack);
  // The opponent is to move again from the start: the next answer comes to 1. d4.
  s.word("d2d4");
  const size_t before = s.transcript().size();
  ASSERT_TRUE(s.until_line("1. d2d4").has_value()) << s.tail();
  size_t white_turns = 0;
  for (size_t i = before; i < s.transcript().size(); ++i)
    white_turns += s.transcript()[i] == "Aux BLANCS de jouer";
  EXPECT_EQ(white_turns, 2u) << "the turn after the reply, then the same turn again";
  const std::optional<std::string> reply = s.until_move("1. ... ");
  ASSERT_TRUE(reply.has_value()) << s.tail();
  bool found = false;
  for (const std::string& m : game.referee().legal_moves({"d2d4"}))
    found = found || m.compare(0, 4, reply->substr(7)) == 0;
  EXPECT_TRUE(found) << *reply << " is no move after 1. d4";
  s.word("ESC");
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
}

TEST(ConsoleGame, WordsThatAreNoCommandsAreIgnored) {
  ConsoleGame game;
  REQUIRE_REFEREE(game);
  ConsoleSession& s = game.session();
  set_quick_level(s);
  // Illegal and garbled moves, a letter for a promotion on a move that is none, a word that
  // only begins with ESC, the other builds' take-back word, and (for the very first build)
  // the clock word it does not know: none of them is answered.
  for (const char* w :
       {"e2e5", "zz", "e2", "e1e2", "g1f3c", "ESCAPE", "esc", build::kBuild >= 130 ? "undo" : "remove"})
    s.word(w);
  if constexpr (!kClockWord) s.word("time 1234");
  game.opponent("g1f3");
  game.engine();
  EXPECT_EQ(s.count_matching(Pattern("NbCoup.*")), kClockWord ? 1u : 0u);
  s.word("ESC");
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
}

TEST(ConsoleGame, WordsTooLongForTheBufferArePassedOver) {
  ConsoleGame game;
  REQUIRE_REFEREE(game);
  ConsoleSession& s = game.session();
  set_quick_level(s);
  // The longest word the buffer holds is read (a move is its first five characters);
  // one character more and the whole word is passed over, however long.
  const std::string fits = "g1f3" + std::string(1019, 'x');
  const std::string too_long = "e2e4" + std::string(1020, 'x');
  ASSERT_EQ(fits.size() + 1, 1024u);
  s.word(too_long);
  s.word(std::string(200000, 'd'));
  game.opponent("d2d4");
  game.engine();
  s.word(fits);
  ASSERT_TRUE(s.until_line("1. g1f3").has_value()) << s.tail();
  s.word("ESC");
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
  EXPECT_EQ(s.count("1. e2e4"), 0u);
}

TEST(ConsoleGame, EscEndsTheGameAndQuitTheProgram) {
  ConsoleSession s;
  s.word("ESC");
  s.word("e2e4");  // after the game: only "quit" counts
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
  s.drain();
  EXPECT_EQ(s.count("1. e2e4"), 0u);
}

// The end of input is the end of the session wherever it comes: at the opponent's turn,
// inside a command's words, or after the game.
TEST(ConsoleGame, TheEndOfInputEndsTheProgram) {
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"at once", ""},
      {"at the opponent's turn", "level 40 1\n"},
      {"inside the level words", "level 40"},
      {"after the clock word", "time"},
      {"inside a word", "e2e"},
      {"after the game", "ESC\n"},
  };
  for (const Case& c : cases) {
    ConsoleSession s;
    s.engine().send_raw(c.input);
    s.engine().close_input();
    EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1)) << c.name;
  }
}

// Under a file-size limit (`ulimit -f`) output sent to a file at the limit, or with room for a
// few bytes of it, is lost, not the program: it ends at "quit" as always.
TEST(ConsoleGame, OutputPastTheFileSizeLimitIsLostNotTheProgram) {
  ScratchDirectory dir;
  ScratchDirectory::write("input.txt", "quit\n");
  const std::string before = "earlier output\n";
  for (const rlim_t room : {0, 5}) {
    ScratchDirectory::write("output.txt", before);
    EXPECT_EQ(testing::run_with_output_to({}, "input.txt", "output.txt", before.size() + room),
              std::optional<int>(1))
        << room;
    const std::string after = ScratchDirectory::read("output.txt");
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.size(), before.size() + room);
  }
}

// A SIZE_HT beyond the memory the program may take is said as the first search sets the
// table up, naming the block it searches with instead (the block itself is the xboard
// builds' and is tested with them).
TEST(ConsoleGame, ASizeHtTheMachineCannotGiveIsSaid) {
  ScratchDirectory dir;
  ScratchDirectory::write("Kerbo.ini", "SIZE_HT=256\n");
  EngineProcess engine(AddressSpaceLimit{120000}, {});
  engine.send_raw(" e2e4\n\n");
  const Pattern notice(R"(SIZE_HT 256Mo cannot be allocated: table of ([0-9]+)Mo in use)");
  std::optional<std::string> line;
  while ((line = engine.line(ConsoleSession::kLineMs)) && !notice.matches(*line) &&
         line->rfind("1. ... ", 0) != 0) {
  }
  ASSERT_TRUE(line.has_value());
  const Match m = notice.match(*line);
  ASSERT_TRUE(m) << *line;
  EXPECT_LT(std::stoi(m[1]), 256);
}

TEST(ConsoleGame, AnInterruptIsIgnoredATerminationEndsWithCodeOne) {
  ConsoleGame game;
  REQUIRE_REFEREE(game);
  ConsoleSession& s = game.session();
  set_quick_level(s);
  ASSERT_TRUE(s.engine().send_signal(SIGINT));
  game.opponent("e2e4");
  game.engine();
  ASSERT_TRUE(s.engine().send_signal(SIGINT));
  game.opponent("d2d4");
  game.engine();
  ASSERT_TRUE(s.engine().send_signal(SIGTERM));
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
}

// The books of a test, written with keys packed from the core's board.
class BookDirectory {
 public:
  BookDirectory() : dir_(test::temp_dir()), previous_(fs::current_path()) {
    for (const char* name : {"KerboW.bib", "KerboB.bib", "Kerbo.bib", "Kerbo.ini"}) fs::remove(dir_ / name);
    fs::current_path(dir_);
  }
  ~BookDirectory() { fs::current_path(previous_); }

  // The key of the position, the side to move as the FEN gives it.
  static test::Key key(const std::string& fen) {
    const int side = test::set_up(fen);
    return test::packed_key(side);
  }
  // Games won by Black through the position: what a Black book move is weighed by.
  static test::KeyedRecord black_wins(const std::string& fen, int32_t wins) {
    return {key(fen), {0, 0, wins}};
  }

 private:
  fs::path dir_;
  fs::path previous_;
};

constexpr const char* kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
constexpr const char* kAfterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
constexpr const char* kAfterE4C5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";

// The engine's answer to 1. e4 with the books as the test wrote them.
struct BookAnswer {
  std::string reply;
  int thinking_lines = 0;
  std::vector<std::string> transcript;
};

BookAnswer answer_to_e4(StockfishReferee& referee) {
  BookAnswer answer;
  ConsoleSession s;
  s.word("level 40 1");
  if (kClockWord) s.word("time 300");
  s.word("e2e4");
  const std::optional<std::string> reply = s.until_move("1. ... ");
  s.word("ESC");
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
  s.drain();
  answer.transcript = s.transcript();
  answer.thinking_lines = static_cast<int>(s.count_matching(thinking_line()));
  if (!reply) {
    ADD_FAILURE() << "no answer to 1. e4\n" << s.tail();
    return answer;
  }
  answer.reply = reply->substr(7);
  bool legal = false;
  for (const std::string& m : referee.legal_moves({"e2e4"})) legal = legal || m == answer.reply;
  EXPECT_TRUE(legal) << answer.reply;
  return answer;
}

size_t count_in(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

// A folder of a book's name is no book: it opens with no records.
TEST(ConsoleBooks, AFolderInPlaceOfABookIsNoBook) {
  BookDirectory books;
  const char* names[] = {"KerboW.bib", "KerboB.bib", "Kerbo.bib"};
  for (const char* name : names) fs::create_directory(name);
  ConsoleSession s;
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
  s.drain();
  EXPECT_EQ(
      s.count("biblio  KerboW.bib:0") + s.count("biblio  KerboB.bib:0") + s.count("biblio   Kerbo.bib:0"), 3u)
      << s.tail();
  for (const char* name : names) fs::remove(name);
}

// A pipe nobody writes to or a device in the place of a file the program opens by itself (a
// book, the settings, the table it looks for at start) is no such file: the program starts
// and answers; a book there shows no records, as a missing one does.
TEST(ConsoleBooks, APipeOrADeviceInPlaceOfItsOwnFilesHoldsNothing) {
  const std::string books[] = {"KerboW.bib", "KerboB.bib", "Kerbo.bib"};
  for (const char* name : {"KerboW.bib", "KerboB.bib", "Kerbo.bib", "Kerbo.ini", "kpk.tbw"}) {
    for (const BlockingFile& stand_in : kBlockingFiles) {
      SCOPED_TRACE(std::string(name) + ": " + stand_in.what);
      ScratchDirectory dir;
      ASSERT_TRUE(stand_in.make(name));
      ConsoleSession s;
      s.word("quit");
      EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
      s.drain();
      for (const std::string& book : books) {
        char shown[64];
        std::snprintf(shown, sizeof shown, "biblio %11s:0", book.c_str());
        EXPECT_EQ(s.count(shown), 1u) << s.tail();
      }
    }
  }
}

TEST(ConsoleBooks, TheColourBookAnswersWhereTheMainBookHoldsTheRoot) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  BookDirectory books;
  test::write_book("Kerbo.bib",
                   {BookDirectory::black_wins(kAfterE4, 5), BookDirectory::black_wins(kAfterE4C5, 1)});
  test::write_book("KerboB.bib",
                   {BookDirectory::black_wins(kAfterE4E5, 30), BookDirectory::black_wins(kAfterE4C5, 10)});
  // The colour book's moves, both of them candidates of the first pass (weights 37 and 12,
  // raised by 37 each); the main book's c5 alone would be the second pass's.
  std::map<std::string, int> replies;
  for (int run = 0; run < 3; ++run) {
    const BookAnswer a = answer_to_e4(referee);
    ++replies[a.reply];
    EXPECT_EQ(a.thinking_lines, 0) << "a book move is played without a search";
    EXPECT_EQ(count_in(a.transcript, "biblio  KerboB.bib:2"), 1u);
    EXPECT_EQ(count_in(a.transcript, "biblio   Kerbo.bib:2"), 1u);
    if constexpr (kBookShowsEachMove) {
      bool shown = false;
      for (const std::string& l : a.transcript)
        shown = shown || l.find("e7-e5(     37)") != std::string::npos;
      EXPECT_TRUE(shown) << "the very first build shows each booked move";
    }
  }
  for (const auto& [reply, n] : replies) EXPECT_TRUE(reply == "e7e5" || reply == "c7c5") << reply;
}

TEST(ConsoleBooks, TheMainBookAnswersWhenTheColourBookHasNothing) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  BookDirectory books;
  test::write_book("Kerbo.bib",
                   {BookDirectory::black_wins(kAfterE4, 5), BookDirectory::black_wins(kAfterE4C5, 4)});
  const BookAnswer a = answer_to_e4(referee);
  EXPECT_EQ(a.reply, "c7c5");
  EXPECT_EQ(a.thinking_lines, 0);
}

TEST(ConsoleBooks, NoBookMoveWithoutTheRootInTheMainBook) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  BookDirectory books;
  test::write_book("Kerbo.bib", {BookDirectory::black_wins(kAfterE4C5, 4)});
  test::write_book("KerboB.bib", {BookDirectory::black_wins(kAfterE4E5, 30)});
  const BookAnswer a = answer_to_e4(referee);
  EXPECT_GT(a.thinking_lines, 0) << "the engine searches";
}

TEST(ConsoleBooks, TruncatedAndCorruptBooksAreHarmless) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  struct Case {
    const char* name;
    size_t main_tail;    // stray bytes behind the main book's records
    size_t colour_tail;  // and behind the colour book's
    bool garbage;        // the colour book is bytes that are no records
  };
  const Case cases[] = {
      {"records cut short", 39, 17, false},
      {"garbage colour book", 0, 0, true},
  };
  for (const Case& c : cases) {
    BookDirectory books;
    test::write_book("Kerbo.bib", {BookDirectory::black_wins(kAfterE4, 5)}, c.main_tail);
    if (c.garbage) {
      std::ofstream out("KerboB.bib", std::ios::binary);
      for (int i = 0; i < 4000; ++i) out.put(static_cast<char>((i * 7919) & 255));
    } else {
      test::write_book("KerboB.bib", {BookDirectory::black_wins(kAfterE4E5, 30)}, c.colour_tail);
    }
    const BookAnswer a = answer_to_e4(referee);
    EXPECT_FALSE(a.reply.empty()) << c.name;
    if (!c.garbage) {
      EXPECT_EQ(a.reply, "e7e5") << c.name << ": the whole records still count";
    }
  }
}

// The knights go out and back; the books make the engine do the same, so the start
// position comes round a third time and the game waits for a key.
void write_shuffle_books() {
  constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
  constexpr const char* kNc3 = "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq -";
  constexpr const char* kNc3Nf6 = "rnbqkb1r/pppppppp/5n2/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq -";
  constexpr const char* kNf6Nb1 = "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -";
  test::write_book("Kerbo.bib",
                   {BookDirectory::black_wins(kNc3, 10), BookDirectory::black_wins(kNf6Nb1, 10)});
  test::write_book("KerboB.bib",
                   {BookDirectory::black_wins(kNc3Nf6, 10), BookDirectory::black_wins(kStart, 10)});
}

TEST(ConsoleGame, AThreefoldRepetitionWaitsForAKey) {
  StockfishReferee referee;
  if (!referee.start()) GTEST_SKIP() << "stockfish is not installed";
  BookDirectory books;
  write_shuffle_books();
  ConsoleSession s;
  s.word("level 40 1");
  std::vector<std::string> moves;
  for (int i = 0; i < 6; ++i) {
    const std::string out = i % 2 == 0 ? "b1c3" : "c3b1";
    const std::string back = i % 2 == 0 ? "g8f6" : "f6g8";
    s.word(out);
    moves.push_back(out);
    const std::optional<std::string> reply = s.until_move("1. ... ");
    ASSERT_TRUE(reply.has_value()) << s.tail();
    EXPECT_EQ(*reply, "1. ... " + back);
    bool legal = false;
    for (const std::string& m : referee.legal_moves(moves)) legal = legal || m == back;
    EXPECT_TRUE(legal);
    moves.push_back(back);
  }
  s.word("ESC");
  s.word("quit");
  EXPECT_EQ(s.engine().wait_exit(10000), std::optional<int>(1));
  s.drain();
  // The start position stood three times before the engine's fifth move: a wait for a key
  // (the spare bytes of the words were taken for it) and the notice before the search;
  // then every turn while the repetition lies in the reversible run.
  EXPECT_EQ(s.count("Position Nulle\a"), 4u) << s.tail();
  EXPECT_EQ(s.count("Position Nulle"), 2u) << s.tail();
}

}  // namespace
}  // namespace kerbo::testing
