// What each fuzz target of the xboard programs does with one input: the xboard command
// stream through the protocol loop, the board text of the "fen" suite and the file match,
// and the game files of "gam" and the file match. The fuzzers call these, and so does the
// normal test suite when it replays the seeds and the inputs that once broke something.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/build_config.h"
#include "fuzz/fuzz_check.h"
#include "platform/input_stream.h"
#include "support/scratch_directory.h"
#include "xboard/coordinate_notation.h"
#include "xboard/entry.h"
#include "xboard/fen_text.h"
#include "xboard/game_record.h"
#include "xboard/log_file.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"
#include "xboard/xb_settings.h"
#if KERBO_FILE_MATCH
#include "xboard/file_match.h"
#endif

namespace kerbo::fuzz {

// One of the process's streams (0 or 1) stands for another file while it lives.
class StreamInPlace {
 public:
  StreamInPlace(int stream, int replacement) : stream_(stream), saved_(::dup(stream)) {
    std::fflush(stdout);
    expect(saved_ >= 0 && ::dup2(replacement, stream) == stream, "a stream put in place");
  }
  ~StreamInPlace() {
    std::fflush(stdout);
    ::dup2(saved_, stream_);
    ::close(saved_);
  }
  StreamInPlace(const StreamInPlace&) = delete;
  StreamInPlace& operator=(const StreamInPlace&) = delete;

 private:
  int stream_;
  int saved_;
};

inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  expect(out != nullptr, "a scratch file");
  if (size != 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

inline bool begins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Each search is held to two plies and to about this many nodes: two plies of a position
// full of checks can take minutes (these builds extend checks in the quiescence too). The
// limit ends a search that has a move at its next poll, which comes every 4002 nodes.
inline constexpr uint32_t kSearchNodeLimit = 8000;

// Each input starts from the program as it starts: its objects built once (in the scratch
// folder, so no settings file but the defaults), then the game, the search control and
// the table as a fresh process has them, the search held short.
inline void fresh_front_end() {
  static const bool built = [] {
    xb_construct_globals();
    return true;
  }();
  (void)built;
  xb_search_control_construct();
  xb_game_construct();
  xb_position_load(nullptr);
  xb_game_set_start(xb_position_record());
  xb_position_reset_hash();
  xb_control.depth_limit = 2;
  xb_control.node_limit = kSearchNodeLimit;
}

// A command line is taken in this long after it was sent, or the loop has gone deaf.
inline constexpr auto kReadDeadline = std::chrono::seconds(5);

// Bytes sent to the xboard loop as the interface's command lines, through a pipe in place
// of standard input, one line at a time: each line must be taken in before the deadline
// (the loop still reads its input whatever the command before did), the loop must end at
// "quit" or at the end of its input and at nothing else, and every result claim and every
// engine move must have been called for by a line read (no claim sent again and again to
// a silent interface).
inline void xboard_command_input(const uint8_t* data, size_t size) {
  // Room for a line too long for the reader (4095 characters) and the session around it;
  // no more, since every line is a round trip through the loop.
  if (size > 8192) size = 8192;
  const std::vector<std::string> lines = lines_of(std::string(reinterpret_cast<const char*>(data), size));
  // The programs read their settings, book and log from the working folder: each input runs
  // in a fresh folder of its own, where none of them lies about but what the entry writes,
  // and which goes with all in it when the input is done.
  ScratchDirectory folder;
  fresh_front_end();
  const std::string answers = "answers";
  const int answer_file = ::open(answers.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  expect(answer_file >= 0, "a file for the answers");
  platform::PipeEnds pipe = platform::open_pipe();
  expect(pipe.read_end != platform::kNoStream, "a pipe");

  std::atomic<bool> loop_done{false};
  size_t fed = 0;
  std::thread feeder([&] {
    auto taken_in_time = [&] {
      const auto deadline = std::chrono::steady_clock::now() + kReadDeadline;
      while (!loop_done && platform::bytes_waiting(pipe.read_end) > 0) {
        expect(std::chrono::steady_clock::now() < deadline, "the loop reads its next command line");
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    };
    for (const std::string& line : lines) {
      if (loop_done) break;
      expect(platform::write_all(pipe.write_end, line.data(), line.size()), "a command line sent");
      ++fed;
      taken_in_time();
    }
    platform::close_stream(pipe.write_end);
    const auto deadline = std::chrono::steady_clock::now() + kReadDeadline;
    while (!loop_done) {
      expect(std::chrono::steady_clock::now() < deadline, "the end of the input ends the loop");
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  int code = 0;
  struct sigaction interrupt {};
  ::sigaction(SIGINT, nullptr, &interrupt);  // the loop ignores SIGINT; the fuzzer stops by it
  {
    StreamInPlace input(0, pipe.read_end);
    StreamInPlace output(1, answer_file);
    code = xb_run_xboard();
    xb_search_control_destroy();  // the reader on the borrowed standard input
  }
  ::sigaction(SIGINT, &interrupt, nullptr);
  loop_done = true;
  feeder.join();
  const bool unread = platform::bytes_waiting(pipe.read_end) > 0;
  platform::close_stream(pipe.read_end);
  ::close(answer_file);

  expect(code == 1, "xboard mode ends with exit code 1");
  // The lines the loop read: all it was sent but the one left in the pipe.
  const size_t read = unread ? fed - 1 : fed;
  if (read < lines.size()) {
    // The last line read, as the reader hands it out: up to a NUL, without its line end.
    std::string last = read > 0 ? lines[read - 1] : "";
    last = last.substr(0, last.find_first_of(std::string("\0\n", 2)));
    if (!last.empty() && last.back() == '\r') last.pop_back();
    expect(last == "quit", "the loop ends at quit or at the end of its input");
  }
  size_t claims = 0;
  size_t moves = 0;
  for (const std::string& answer : lines_of(file_text(answers))) {
    if (begins(answer, "1-0 {") || begins(answer, "0-1 {") || begins(answer, "1/2-1/2 {")) ++claims;
    const size_t dot = answer.find(". ... ");
    if (dot != std::string::npos && dot > 0 && answer.find_first_not_of("0123456789") == dot) ++moves;
  }
  // A move (the engine's or the interface's) into a drawn game claims the draw, and so does
  // the engine's reply to it: two claims a line at most.
  expect(claims <= 2 * (read + 1), "a result claim is sent again only after a command line");
  expect(moves <= read + 1, "every engine move was called for by a command line");
}

// A line of the "fen" suite (or, behind a "!", the first line of a file-match game): the
// parser takes the board or refuses it, and the core takes a parsed board or says why not.
// A board it takes has its legal moves listed; each one reads back from its text, is
// played on the position and recorded, and leads to a board the core takes. The board's
// FEN text reads back as the same board, and a short search of it plays a listed move.
inline void xboard_position_input(const uint8_t* data, size_t size) {
  std::string text = as_text(data, size);
  const bool match_line = !text.empty() && text[0] == '!';
  // As each reader cuts its line: the suite's 1023 characters with the newline, the game
  // file's 511 without it, and without a CR before a newline among them.
  if (match_line) {
    const size_t newline = text.find('\n');
    size_t end = std::min(newline, size_t{511});
    if (newline < 511 && end > 1 && text[end - 1] == '\r') --end;
    text = text.substr(1, end - 1);
  } else {
    const size_t newline = text.find('\n');
    text = text.substr(0, std::min(newline == std::string::npos ? text.size() : newline + 1, size_t{1023}));
  }
  ScratchDirectory folder;  // as above
  fresh_front_end();
  const char* rest = nullptr;
  const XbPositionRecord* parsed = xb_parse_board(text.c_str(), &rest);
  if (parsed == nullptr) return;
  expect(rest != nullptr && rest >= text.c_str() && rest <= text.c_str() + text.size(),
         "the rest of the line lies within it");
  const XbPositionRecord record = *parsed;
  expect(record.side == 0 || record.side == 1, "side to move is 0 or 1");
  if (const char* fault = xb_position_fault(record)) {
    expect(*fault != '\0', "a refused board says why");
    return;
  }
  const std::string fen = xb_position_to_fen(record);
  const XbPositionRecord* again = xb_parse_board(fen.c_str());
  expect(again != nullptr && std::memcmp(again->board, record.board, sizeof record.board) == 0 &&
             again->side == record.side &&
             std::memcmp(again->castle, record.castle, sizeof record.castle) == 0,
         "the board's FEN text reads back as the same board");

  xb_position_load(&record);
  xb_game_set_start(xb_position_record());
  MoveCode legal[kXbMoveListSize];
  const int count = xb_position_legal_moves(legal);
  expect(count >= -1 && count <= kXbMoveListSize, "legal move count in range");
  for (int i = 0; i < count; ++i) {
    expect(xb_parse_move(xb_move_to_text(legal[i])) == legal[i], "a listed move reads back from its text");
    xb_position_load(&record);
    expect(xb_position_apply_move(legal[i]) == 1, "a listed move is played");
    const XbPositionRecord& after = *xb_position_record();
    expect(after.side == 1 - record.side, "the other side is to move after it");
    expect(xb_position_fault(after) == nullptr, "a legal move leads to a board the core takes");
    xb_game.current_ply = 0;
    expect(xb_game_record_move(0, legal[i], after, 0, 0) == 1, "a legal move is recorded");
    expect(xb_game.current_ply == 1, "the record advances one ply");
  }
  xb_position_load(&record);
  xb_game_set_start(xb_position_record());
  xb_position_search(nullptr, 0);
  bool listed = xb_control.best_move == 0 && count <= 0;
  for (int i = 0; i < count && !listed; ++i) listed = legal[i] == xb_control.best_move;
  expect(listed, "the search plays a listed move, and none where there is none");
}

#if KERBO_FILE_MATCH
// The bytes as a game file, handed to the replay of "gam" (at two plies a move) and to two
// turns of the file match. The replay ends, its log has a line for each move it searched
// and its totals last. A file-match turn plays one move (one line appended, no result in
// it), appends the game's result, or refuses the file and leaves it as it was; a game it
// finished is over for the next turn too (nothing appended, never a second result), and a
// move it appended reads back in the next turn.
inline void game_file_input(const uint8_t* data, size_t size) {
  if (size > 65536) size = 65536;
  ScratchDirectory folder;  // as above
  const std::string game = "game.txt";
  write_file(game, data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const int null_file = ::open("/dev/null", O_WRONLY);
  expect(null_file >= 0, "/dev/null");
  StreamInPlace output(1, null_file);  // the console's dots and notes
  ::close(null_file);

  fresh_front_end();
  {
    char program[] = "kerbo", mode[] = "gam", plies[] = "/p=2";
    std::string name = game;
    char* argv[] = {program, mode, name.data(), plies, nullptr};
    expect(xb_run_replay(4, argv) == 0, "the replay of a game file ends with exit code 0");
  }
  const std::vector<std::string> log = lines_of(file_text(kLogFileName));
  expect(!log.empty() && log.back().back() == '\n' && begins(log.back(), "                    "),
         "the replay's log ends with its totals");
  expect(log.size() <= lines_of(input).size() + 2, "the log has one line for each move searched");

  std::string before = input;
  int last_code = -1;
  size_t results = 0;
  for (int turn = 0; turn < 2; ++turn) {
    fresh_front_end();
    char program[] = "kerbo", mode[] = "x", clock[] = "/tc=1";
    std::string name = game;
    char* argv[] = {program, mode, name.data(), clock, nullptr};
    const int code = xb_run_file_match(4, argv);
    const std::string after = file_text(game);
    expect(code == kMatchMovePlayed || code == kMatchRefused || code == kMatchGameOver,
           "a file-match exit code");
    expect(after.compare(0, before.size(), before) == 0, "the game file is only appended to");
    const std::string added = after.substr(before.size());
    for (const std::string& line : lines_of(added))
      if (begins(line, "1-0") || begins(line, "0-1") || begins(line, "1/2-1/2") || begins(line, "NBCP"))
        ++results;
    if (code == kMatchRefused) expect(added.empty(), "a refused game file stays as it was");
    if (code == kMatchMovePlayed)
      expect(!added.empty() && added.back() == '\n' && lines_of(added).size() <= 2,
             "a move is one line appended");
    if (last_code == kMatchGameOver)
      expect(code == kMatchGameOver && added.empty(), "a game over stays over");
    if (last_code == kMatchMovePlayed) expect(code != kMatchRefused, "the move appended reads back");
    last_code = code;
    before = after;
  }
  expect(results <= 1, "a game gets at most one result");
}
#endif

}  // namespace kerbo::fuzz
