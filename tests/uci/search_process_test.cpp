// The search as an interface sees it: "position" and "go" over pipes.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/engine.h"
#include "support/engine_process.h"
#include "support/pattern.h"
#include "uci/command_input.h"
#include "uci/game_record.h"
#include "uci/notation.h"

namespace kerbo {
namespace {

using testing::EngineProcess;
using testing::Pattern;

struct GoAnswer {
  std::vector<std::string> lines;  // everything up to and including "bestmove"
  std::string best;
  std::string ponder;
};

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

GoAnswer read_bestmove(EngineProcess& engine_process) {
  GoAnswer answer;
  while (std::optional<std::string> line = engine_process.line()) {
    answer.lines.push_back(*line);
    if (!starts_with(*line, "bestmove ")) continue;
    const std::string rest = line->substr(9);
    const size_t blank = rest.find(' ');
    answer.best = rest.substr(0, blank);
    if (blank != std::string::npos && starts_with(rest.substr(blank), " ponder "))
      answer.ponder = rest.substr(blank + 8);
    break;
  }
  EXPECT_FALSE(answer.best.empty()) << "no bestmove";
  return answer;
}

GoAnswer go(EngineProcess& engine_process, const std::string& fen, const std::string& go_command) {
  engine_process.send("position fen " + fen);
  engine_process.send(go_command);
  return read_bestmove(engine_process);
}

EngineProcess& started_engine(EngineProcess& engine_process) {
  engine_process.handshake();
  return engine_process;
}

bool has_line_with(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The deepest "depth %d" any info line names.
int deepest_depth(const std::vector<std::string>& lines) {
  int deepest = 0;
  for (const std::string& line : lines) {
    const size_t at = line.find(" depth ");
    if (starts_with(line, "info") && at != std::string::npos)
      deepest = std::max(deepest, std::stoi(line.substr(at + 7)));
  }
  return deepest;
}

std::vector<MoveCode> legal_moves_of(const PositionRecord& record) {
  engine_load_record(record);
  uint32_t moves[512];
  uint32_t check = 0;
  const int count = engine.engine_legal_moves(moves, &check);
  return std::vector<MoveCode>(moves, moves + count);
}

bool contains(const std::vector<MoveCode>& moves, MoveCode move) {
  for (MoveCode m : moves)
    if (m == move) return true;
  return false;
}

constexpr const char* kMorphyMateIn2 = "kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1";
constexpr const char* kLegallMateIn2 = "rn1qkbnr/ppp2p1p/3p2p1/4N3/2B1P3/2N5/PPPP1PPP/R1BbK2R w KQkq - 0 6";
constexpr const char* kSmotheredMateIn3 = "r5k1/5Npp/8/8/2Q5/8/8/6K1 w - - 0 1";

TEST(SearchProcess, FindsTheMatingMoveAndNamesTheMate) {
  struct Case {
    const char* fen;
    const char* best;
    const char* score;
  } cases[] = {
      {kMorphyMateIn2, "a1a6", "score mate 2 "},
      {kLegallMateIn2, "c4f7", "score mate 2 "},
      {kSmotheredMateIn3, "f7h6", "score mate 3 "},
  };
  EngineProcess process;
  started_engine(process);
  for (const Case& c : cases) {
    const GoAnswer answer = go(process, c.fen, "go depth 8");
    EXPECT_EQ(answer.best, c.best) << c.fen;
    EXPECT_TRUE(has_line_with(answer.lines, c.score)) << c.fen;
  }
}

TEST(SearchProcess, GoMateLimitsTheDepth) {
  EngineProcess process;
  started_engine(process);
  // "mate 2" allows 3 plies: the mate in 3 stays out of reach.
  GoAnswer answer = go(process, kSmotheredMateIn3, "go mate 2");
  EXPECT_LE(deepest_depth(answer.lines), 3);
  EXPECT_FALSE(has_line_with(answer.lines, "score mate 3"));
  answer = go(process, kSmotheredMateIn3, "go mate 3");
  EXPECT_EQ(answer.best, "f7h6");
  EXPECT_LE(deepest_depth(answer.lines), 5);
  // Values out of range never make a search of no plies (or of more than the tables hold).
  for (const char* command :
       {"go mate 0 movetime 50", "go mate -5 movetime 50", "go mate 100000", "go mate 2147483647"}) {
    answer = go(process, kMorphyMateIn2, command);
    EXPECT_NE(answer.best, "0000") << command;
    EXPECT_LE(deepest_depth(answer.lines), 63) << command;
  }
}

TEST(SearchProcess, EveryBestMoveIsLegalAndSoIsItsPonderReply) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",       // e.p. available
      "8/2P5/8/8/8/8/3k1p2/5K2 w - - 0 1",                                   // promotions both ways
      "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",                                     // in check: one capture
      "6k1/5ppp/8/8/8/8/5PPP/3r2K1 w - - 0 1",                               // back-rank check
      "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4",  // mated: no move
      "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                      // stalemate: no move
      "8/8/4k3/8/2p5/8/1P6/4K3 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
  };
  EngineProcess process;
  started_engine(process);
  for (const char* fen : fens) {
    const GoAnswer answer = go(process, fen, "go depth 4");
    ASSERT_NE(game_record.game_set_fen(fen), 0) << fen;
    const std::vector<MoveCode> legal = legal_moves_of(game_record.positions[game_record.ply]);
    if (legal.empty()) {
      EXPECT_EQ(answer.best, "0000") << fen;
      EXPECT_TRUE(answer.ponder.empty()) << fen;
      continue;
    }
    const MoveCode best = parse_move(answer.best.c_str());
    EXPECT_TRUE(contains(legal, best)) << fen << " " << answer.best;
    if (answer.ponder.empty()) continue;
    ASSERT_NE(game_record.game_play_move(best), 0);
    EXPECT_TRUE(
        contains(legal_moves_of(game_record.positions[game_record.ply]), parse_move(answer.ponder.c_str())))
        << fen << " " << answer.best << " ponder " << answer.ponder;
  }
}

// A search stopped at its first poll before its first root move is done still answers with
// a move of the position searched, also when that poll has read a position (refused or
// not) that replaced the record. Every build is slow to a first result here (over 75000
// nodes, some 50 ms), while its first poll comes after 4002 nodes or 10 ms; the two lines
// arrive together, so that poll reads the position and then stops the search.
TEST(SearchProcess, SearchStoppedBeforeItsFirstResultAnswersForThePositionSearched) {
  const char* searched = "1Q2R1QQ/3r1q1q/3QqqQ1/1r4Q1/QKN5/Q3Qq1k/2qBqq2/3n2Bq w - - 0 1";
  ASSERT_NE(game_record.game_set_fen(searched), 0);
  const std::vector<MoveCode> legal = legal_moves_of(game_record.positions[0]);
  const struct {
    const char* go;
    const char* position;  // read by the first poll
  } cases[] = {
      {"go movetime 1", "position fen garbage"},
      {"go movetime 1", "position startpos"},
      {"go wtime 1000 btime 1000", "position startpos moves e2e4"},  // a clock under the reserve
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.go) + ", " + c.position);
    EngineProcess process;
    started_engine(process);
    process.send(std::string("position fen ") + searched);
    process.answer("setoption name OwnBook value false");
    process.send_raw(std::string(c.go) + "\n" + c.position + "\n");
    const GoAnswer answer = read_bestmove(process);
    EXPECT_TRUE(contains(legal, parse_move(answer.best.c_str()))) << answer.best;
    EXPECT_TRUE(answer.ponder.empty());
    for (const std::string& line : answer.lines) {
      const size_t pv = line.find(" pv ");
      if (pv == std::string::npos) continue;
      EXPECT_TRUE(contains(legal, parse_move(line.c_str() + pv + 4))) << line;
    }
  }
}

// A new first position read during a search rewrites the record's keys as well; the search
// still knows the game it started from. Here Black repeats the start position, worth 60 to
// it by DrawScore: without the game's keys the search, which runs past its first poll in
// every build, would take another move.
TEST(SearchProcess, SearchKeepsTheRepetitionsOfTheGameItStartedFrom) {
  EngineProcess process;
  started_engine(process);
  process.send("setoption name OwnBook value false");
  process.send("setoption name DrawScore value 60");
  process.answer("position startpos moves g1f3 g8f6 f3g1");
  process.send_raw("go depth 7\nposition fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1\n");
  const GoAnswer answer = read_bestmove(process);
  EXPECT_EQ(answer.best, "f6g8");
  EXPECT_TRUE(has_line_with(answer.lines, "score cp 60 ")) << answer.lines.front();
}

// An infinite search that ends by itself (here it finds its mate and its ply limit falls to
// it) still answers only on "stop" or "quit": analysis interfaces take "bestmove" for the
// end of the analysis. With no legal move the answer is the null move "0000".
constexpr uint32_t kSearchEndMs = 120000;

TEST(SearchProcess, InfiniteSearchHoldsItsAnswerUntilStopOrQuit) {
  const struct {
    const char* fen;
    const char* release;
    bool moves;
  } cases[] = {
      {"2Q4N/1p3p2/1P6/1PBk4/7P/5P2/P2P4/K6B w - - 0 1", "stop", true},
      {"2Q4N/1p3p2/1P6/1PBk4/7P/5P2/P2P4/K6B w - - 0 1", "quit", true},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "stop", false},  // stalemate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.release);
    EngineProcess process;
    started_engine(process);
    process.send(std::string("position fen ") + c.fen);
    process.send("go infinite");
    std::vector<std::string> lines;
    // The search's own end: a slow build (the sanitizers, a loaded machine) may be silent for
    // long between its lines, so the wait is generous; a search that never ends still fails.
    // Without a move there is no search to wait for, and its totals line may never come (a
    // search under a millisecond has none): its final lines come at once, then silence.
    const uint32_t quiet_ms = c.moves ? kSearchEndMs : 2000;
    while (std::optional<std::string> line = process.line(quiet_ms)) {
      ASSERT_FALSE(starts_with(*line, "bestmove")) << "bestmove before " << c.release;
      lines.push_back(*line);
      // The totals after the search (up to 5.12 a search also sends "info nps N" alone once
      // a second).
      if (starts_with(*line, "info nps ") && line->find(" nodes ") != std::string::npos) break;
    }
    if (c.moves) {
      EXPECT_TRUE(has_line_with(lines, " score mate ")) << "the search did not end by itself";
    }
    EXPECT_EQ(process.line(300), std::nullopt) << "an answer before " << c.release;
    process.send(c.release);
    const GoAnswer answer = read_bestmove(process);
    if (c.moves) {
      EXPECT_NE(answer.best, "0000");
    } else {
      EXPECT_EQ(answer.lines, std::vector<std::string>{"bestmove 0000"});
    }
    if (std::string(c.release) == "quit") {
      EXPECT_EQ(process.wait_exit(), 0);
    }
  }
}

// A refused position leaves nothing to search: "go" answers with the null move and nothing
// else, never with a move of the position before, and the moves behind the refused FEN are
// not played on it; the next position taken (the old one again here) is searched.
TEST(SearchProcess, RefusedPositionIsAnsweredWithTheNullMove) {
  const std::string before = "8/8/8/8/8/5k2/5q2/7K b - - 0 1";
  const char* refused[] = {
      "position fen QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/4K2k w - - 0 1",  // more than 16 white men
      "position fen 4k3/8/8/8/8/8/8/8 w - - 0 1",                 // White needs exactly one king
      "position fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1",               // unreadable FEN
      "position fen",
  };
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    EngineProcess process;
    started_engine(process);
    process.send("position fen " + before + " moves f2f1");
    const std::vector<std::string> report = process.answer(std::string(line) + " moves e1e2 f1f2");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].rfind("info string FEN refused: ", 0), 0u) << report[0];
    process.send("go depth 1");
    EXPECT_EQ(read_bestmove(process).lines, std::vector<std::string>{"bestmove 0000"});
    // A search that waits for its release waits without a position too.
    process.send("go infinite");
    process.send("isready");
    EXPECT_EQ(process.line(), "readyok");
    process.send("stop");
    EXPECT_EQ(read_bestmove(process).lines, std::vector<std::string>{"bestmove 0000"});
    const GoAnswer answer = go(process, before, "go depth 1");
    EXPECT_EQ(answer.best, "f2g2");  // the mate in one
  }
}

// A move list that passes the game record's last ply leaves no position, as a refused FEN
// does; one that fills the record is searched, and the engine's move behind it, which the
// record cannot take, leaves no position either: no "go" answers for the side just moved.
TEST(SearchProcess, MovesPastTheGameRecordLeaveNoPosition) {
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string fits = "position startpos moves";  // 2047 plies: Black to move, a knight on f6
  for (uint32_t i = 0; i + 1 < kGamePlies; ++i) (fits += ' ') += shuffle[i % 4];
  const std::string passes = fits + ' ' + shuffle[(kGamePlies - 1) % 4];  // 2048 plies
  EngineProcess process;
  started_engine(process);
  EXPECT_EQ(process.answer(passes), std::vector<std::string>{"info string position refused: its moves pass "
                                                             "ply 2047, the last the game record holds"});
  process.send("go depth 1");
  EXPECT_EQ(read_bestmove(process).lines, std::vector<std::string>{"bestmove 0000"});

  EXPECT_TRUE(process.answer(fits).empty());
  process.send("go depth 1");
  const GoAnswer answer = read_bestmove(process);
  ASSERT_NE(game_record.game_set_fen("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3 2"), 0);
  EXPECT_TRUE(contains(legal_moves_of(game_record.positions[0]), parse_move(answer.best.c_str())))
      << answer.best << " is no move of Black's";
  EXPECT_TRUE(answer.ponder.empty());
  EXPECT_TRUE(has_line_with(answer.lines, "info string game record full: no position after ply 2047"));
  process.send("go depth 1");
  EXPECT_EQ(read_bestmove(process).lines, std::vector<std::string>{"bestmove 0000"});

  process.send("position startpos moves e2e4");
  process.send("go depth 1");
  const GoAnswer after = read_bestmove(process);
  EXPECT_TRUE(after.best[1] == '7' || after.best[1] == '8') << after.best;
}

// Every move text the engine writes (bestmove, ponder, pv, currmove) has its promotion
// letter in lower case; a promotion it reads may have either.
TEST(SearchProcess, PromotionsAreWrittenInLowerCase) {
  const char* fen = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
  const Pattern move_text("[a-h][1-8][a-h][1-8][nbrq]?");
  EngineProcess process;
  started_engine(process);
  // Until the currmove lines have come (after the first second), then to its answer.
  process.send(std::string("position fen ") + fen);
  process.send("go infinite");
  std::vector<std::string> lines;
  while (std::optional<std::string> line = process.line()) {
    lines.push_back(*line);
    if (starts_with(*line, "info currmove ")) break;
  }
  process.send("stop");
  const GoAnswer answer = read_bestmove(process);
  lines.insert(lines.end(), answer.lines.begin(), answer.lines.end());
  int promotions = 0;
  bool currmove = false;
  for (const std::string& line : lines) {
    std::string moves;  // the line's move texts, blank-separated
    if (starts_with(line, "bestmove ")) {
      moves = Pattern(" ponder ").replace(line.substr(9), " ");
    } else if (starts_with(line, "info currmove ")) {
      moves = line.substr(14, line.find(" currmovenumber ") - 14);
      currmove = true;
    } else if (starts_with(line, "info") && line.find(" pv ") != std::string::npos) {
      moves = line.substr(line.find(" pv ") + 4);
    }
    std::istringstream words(moves);
    for (std::string word; words >> word;) {
      EXPECT_TRUE(move_text.matches(word)) << line;
      promotions += word.size() == 5;
    }
  }
  EXPECT_TRUE(currmove);
  EXPECT_GT(promotions, 0);

  for (const char* promotion : {"d7c8Q", "d7c8q"}) {
    const GoAnswer reply = go(process, std::string(fen) + " moves " + promotion, "go depth 2");
    ASSERT_NE(game_record.game_set_fen(fen), 0);
    ASSERT_NE(game_record.game_play_move(make_move_word(51, 58, QUEEN)), 0);
    EXPECT_TRUE(
        contains(legal_moves_of(game_record.positions[game_record.ply]), parse_move(reply.best.c_str())))
        << promotion << ": " << reply.best;
  }
}

// A game of 900 plies: its "position" line is longer than 4095 characters and is read whole
// (also by the raw reader before 5.18), so the answer is a move of the position sent. A line
// longer than any the record can take is refused in words, and no piece of it is read as a
// command.
TEST(SearchProcess, LongPositionLinesAreReadWholeOrRefused) {
  const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1", "c6b8"};
  std::string line = "position startpos moves";
  ASSERT_NE(game_record.game_set_fen(kStartFen), 0);
  for (int ply = 0; ply < 900; ++ply) {
    line += std::string(" ") + cycle[ply % 8];
    ASSERT_NE(game_record.game_play_move(parse_move(cycle[ply % 8])), 0);
  }
  ASSERT_GT(line.size(), 4095u);
  EngineProcess process;
  started_engine(process);
  process.send(line);
  process.send("go depth 3");
  const GoAnswer answer = read_bestmove(process);
  EXPECT_FALSE(has_line_with(answer.lines, "info string")) << answer.lines.front();
  EXPECT_TRUE(
      contains(legal_moves_of(game_record.positions[game_record.ply]), parse_move(answer.best.c_str())))
      << "answered for another position: " << answer.best;

  std::string too_long = "position startpos moves";
  while (too_long.size() < CommandInput::kLineSize) too_long += " g1f3 g8f6 f3g1 f6g8";
  const std::string tail = "quit";  // what a cut line would leave as a command of its own
  too_long.resize(CommandInput::kLineSize - 1);
  const auto notice = [](const std::string& start) {
    return std::vector<std::string>{"info string line ignored, longer than " +
                                    std::to_string(CommandInput::kLineSize - 1) +
                                    " characters: " + start.substr(0, 40) + "..."};
  };
  EXPECT_EQ(process.answer(too_long + tail), notice(too_long));
  // The position dropped has replaced the one before it: there is none to search.
  process.send("go depth 1");
  EXPECT_EQ(read_bestmove(process).lines, std::vector<std::string>{"bestmove 0000"});

  // Any other command dropped changes nothing: it is not carried out, and the position
  // stays the one sent before it.
  process.send("position startpos moves e2e4");
  for (const char* command : {"go depth 1", "setoption name MultiPV value 2"}) {
    std::string line = command;
    line.resize(CommandInput::kLineSize, ' ');
    EXPECT_EQ(process.answer(line), notice(line)) << command;
  }
  process.send("go depth 1");
  const GoAnswer after = read_bestmove(process);
  EXPECT_TRUE(after.best[1] == '7' || after.best[1] == '8') << "not Black's move: " << after.best;
  EXPECT_FALSE(has_line_with(after.lines, "multipv")) << after.lines.front();
}

// "go mate N" passes N on: from 999 moves on the search has the full ply limit and is the
// plain search (null move, full evaluation), as "go infinite" is.
TEST(SearchProcess, GoMate1000SearchesAsGoInfinite) {
  if (build::kBuild < 513) GTEST_SKIP() << "up to 5.12 no result of the first plies is printed to compare";
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const Pattern time_field(" time \\d+");
  std::vector<std::string> depth_one[2];
  const char* commands[] = {"go mate 1000", "go infinite"};
  for (int i = 0; i < 2; ++i) {
    EngineProcess process;  // fresh tables alike
    started_engine(process);
    process.send(std::string("position fen ") + fen);
    process.send(commands[i]);
    while (std::optional<std::string> line = process.line()) {
      if (line->find(" depth 2 ") != std::string::npos) break;
      if (starts_with(*line, "info score") && line->find(" depth 1 ") != std::string::npos)
        depth_one[i].push_back(time_field.replace(*line, ""));
    }
    process.send("stop");
    read_bestmove(process);
  }
  EXPECT_FALSE(depth_one[0].empty());
  EXPECT_EQ(depth_one[0], depth_one[1]);
}

// Up to 5.12 the score of the engine's previous move goes to every search as its reference:
// a mate score there limits the search to the plies the mate needs, kept within 1 to 64
// (a mate in 2 two plies back leaves 0 plies, being mated far more than 64). Either way
// the search answers with a move of the position.
TEST(SearchProcess, MateScoreOfThePreviousMoveKeepsTheSearchWithinItsPlies) {
  const struct {
    const char* fen;
    const char* first;  // the engine's move, with its mate score
    const char* score;
    const char* reply;
    const char* best;  // the answer two plies on
  } cases[] = {
      {kMorphyMateIn2, "a1a6", "score mate 2 ", "b7a6", "b6b7"},
      {"1k6/8/1K6/8/8/8/8/7R b - - 0 1", "b8c8", "score cp -29995 ", "h1d1", "c8b8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    EngineProcess process;
    started_engine(process);
    GoAnswer answer = go(process, c.fen, "go depth 6");
    ASSERT_EQ(answer.best, c.first);
    ASSERT_TRUE(has_line_with(answer.lines, c.score));
    answer = go(process, std::string(c.fen) + " moves " + c.first + " " + c.reply, "go depth 4");
    EXPECT_EQ(answer.best, c.best);
    process.send("isready");
    EXPECT_EQ(process.line(), "readyok");
  }
}

TEST(SearchProcess, IsreadyIsAnsweredDuringAnInfiniteSearch) {
  EngineProcess process;
  started_engine(process);
  process.send("position startpos");
  process.send("go infinite");
  process.send("isready");
  bool ready = false;
  while (std::optional<std::string> line = process.line()) {
    ASSERT_FALSE(starts_with(*line, "bestmove")) << "the search ended before stop";
    if (*line == "readyok") {
      ready = true;
      break;
    }
  }
  EXPECT_TRUE(ready);
  process.send("stop");
  const GoAnswer answer = read_bestmove(process);
  EXPECT_NE(answer.best, "0000");
}

TEST(SearchProcess, FreshProcessesSearchAlike) {
  const std::string fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";
  std::string totals[2];
  std::string moves[2];
  for (int i = 0; i < 2; ++i) {
    EngineProcess process;
    started_engine(process);
    const GoAnswer answer = go(process, fen, "go depth 5");
    // The totals after the search; up to 5.12 a search longer than a second also sends
    // "info nps N" alone once a second.
    for (const std::string& line : answer.lines)
      if (starts_with(line, "info nps ") && line.find(" nodes ") != std::string::npos)
        totals[i] = line.substr(line.find(" nodes "));
    moves[i] = answer.best;
  }
  EXPECT_FALSE(totals[0].empty());
  EXPECT_EQ(totals[0], totals[1]);
  EXPECT_EQ(moves[0], moves[1]);
}

}  // namespace
}  // namespace kerbo
