// What the fuzz target of the console builds does with one input: the bytes as the words of
// standard input, read by the game loop and the action hook while the engine plays with a
// tiny search. The fuzzer calls this, and so does the normal test suite when it replays the
// seeds and the inputs that once broke something.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "fuzz/fuzz_check.h"
#include "console/game_loop.h"
#include "console/game_record.h"
#include "console/poll_action.h"
#include "console/repeated_positions.h"
#include "console/search_record.h"
#include "console/search_status.h"
#include "console/time_control.h"
#include "console/word_reader.h"
#include "io/send_line.h"
#include "platform/input_stream.h"

namespace kerbo::fuzz {

inline bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whether the word reader, reading the text from `at` on, reads "quit" next (which ends the
// process): blanks skipped, then a word that fits the reader's buffer (a longer one is passed
// over whole) and whose text, which a NUL ends, is "quit".
inline bool next_word_is_quit(const std::string& text, size_t at) {
  if (at >= text.size()) return false;
  while (at < text.size() && is_blank(text[at])) ++at;
  size_t end = at;
  while (end < text.size() && !is_blank(text[end])) ++end;
  if (end - at >= static_cast<size_t>(kWbWordBufferSize)) return false;
  return text.compare(at, 4, "quit") == 0 && (end - at == 4 || text[at + 4] == '\0');
}

// The input up to the first word that the reader reads as "quit": one that starts the input
// or follows a blank. "quitquit" or "abcquit" is another word. (A key wait can still eat the
// first byte of a word and leave a "quit": the game sees to that as it waits.)
inline std::string words_before_quit(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < text.size();) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at < text.size() && next_word_is_quit(text, at)) return text.substr(0, at);
    while (at < text.size() && !is_blank(text[at])) ++at;
  }
  return text;
}

// The key wait of a threefold repetition, unless the byte it eats leaves "quit" as the next
// word: the program would end there, as it must, and so does this input (false).
inline bool key_wait_goes_on(const std::string& words) {
  const long at = std::ftell(stdin);
  expect(at >= 0 && static_cast<size_t>(at) <= words.size(), "the input's place is known");
  if (next_word_is_quit(words, static_cast<size_t>(at) + 1)) return false;
  wb_wait_for_key();
  return true;
}

inline bool is_no_move(const MoveListEntry& m) { return move_from(m.move) == move_to(m.move); }

// The clock of the move: never negative, never more than the seconds this input has run.
inline void expect_move_clock(int32_t started) {
  const int32_t move_seconds = wb_time_control.move_seconds;
  expect(move_seconds >= 0 && move_seconds <= static_cast<int32_t>(std::time(nullptr)) - started + 1,
         "the move's clock counts the seconds passed");
}

// Each search is held to two iterations and to about this many nodes: two plies of a
// position full of checks can take minutes (these builds extend checks in the quiescence
// too). The limit ends a search that has a move at its next poll, every 4002 nodes.
inline constexpr uint64_t kSearchNodeLimit = 8000;

// The engine's move as the game loop makes it, only searched two iterations deep and a
// few polls long.
inline MoveListEntry tiny_engine_move(int32_t started) {
  WbSearchStatus& status = wb_search_status;
  const int32_t ply = wb_game.ply;
  const int side = wb_loop.side_to_move & 1;
  status.undo_ply = std::max(ply - 1, 0);
  const WbMoveTime time = wb_allocate_move_time(wb_time_control, wb_time_control.seconds_used[side], ply);
  expect(time.target_seconds >= 0 && time.target_seconds <= time.max_seconds,
         "a move's time within its maximum");
  if constexpr (kTimeControlIsTraced)
    expect(time.target_seconds >= 1 && time.max_seconds >= 4, "the first build's least move time");
  expect(wb_time_control.target_seconds == time.target_seconds &&
             wb_time_control.half_target == time.target_seconds / 2,
         "the control keeps the move's target");
  status.max_seconds = time.max_seconds;
  status.depth_cap = wb_depth_limit(wb_loop.last_score);
  status.max_depth = std::min(status.depth_cap, 2);
  status.node_limit = kSearchNodeLimit;

  static HashKey keys[kWbGamePlies];
  const WbKeyRange range = wb_reversible_keys(wb_game);
  HashKey* key = keys;
  for (const WbKeyPair* k = range.first; k < range.last; ++k) *key++ = HashKey{k->high} << 32 | k->low;
  status.repetition_first = keys;
  status.repetition_end = key;
  wb_search_record(wb_game.current(), status, 1, 0);
  expect_move_clock(started);
  wb_loop.resign_counter =
      wb_next_resign_counter(wb_loop.resign_counter, status.best_score, wb_loop.last_score);
  expect(wb_loop.resign_counter >= 0 && wb_loop.resign_counter <= kWbResignLimit,
         "the resign counter in range");
  wb_loop.last_score = status.best_score;
  return status.best_move;
}

// The opponent's turn as the game loop waits for it, without its pause between polls: words
// are read until a move, a stop or "white".
inline MoveListEntry opponent_move(int32_t started, size_t words) {
  const int32_t ply = wb_game.ply;
  wb_search_status.undo_ply = ply < 2 ? 0 : ply - 2;
  if (wb_loop.resign_counter >= kWbResignLimit && wb_near_time_control(wb_time_control, ply) == 0)
    send_line("resign");
  wb_poll_action(WB_ACTION_RESTART_CLOCK);
  for (size_t polls = 0;; ++polls) {
    // A poll reads one word, or ticks the clock once a second.
    expect(polls <= words + 2 * (std::time(nullptr) - started) + 4, "each poll reads a word or ticks");
    const int32_t answer = wb_poll_action(WB_ACTION_CLOCK_INPUT);
    expect_move_clock(started);
    if (answer == WB_WHITE_CAME) {
      wb_loop.engine_plays[WHITE] = 1;
      wb_loop.engine_plays[BLACK] = 0;
      return MoveListEntry{};
    }
    if (answer != WB_GO_ON)
      return wb_loop.quit_requested != 0 ? MoveListEntry{} : wb_search_status.typed_move;
  }
}

// The bytes (up to a "quit", which ends the process) as the console program's standard
// input, a file in memory (whose place the key wait can tell): the game is played from the
// start position with the engine on Black, the opponent's words read as they come, until
// the game or the input ends; then the rest of the words are read. The engine's and the
// opponent's moves are legal, the times stay in range, and the end of input ends the run.
inline void console_words_input(const uint8_t* data, size_t size) {
  const std::string words = words_before_quit(data, std::min<size_t>(size, 60000));
  const int input = memfd_create("kerbo_console_words", MFD_CLOEXEC);
  expect(input >= 0, "a file in memory");
  expect(platform::write_all(input, words.data(), words.size()), "the input written");
  // Standard input is that file for this input, read from its start: reopened, so that the C
  // library keeps nothing of what it read before (nor a place in it).
  const int saved_stdin = dup(STDIN_FILENO);
  const std::string name = "/proc/self/fd/" + std::to_string(input);
  expect(std::freopen(name.c_str(), "r", stdin) != nullptr, "the file as standard input");
  close(input);

  // A fresh game, as the program starts it, so that a saved input replays alike.
  wb_loop = WbGameLoop{};
  wb_loop.engine_plays[WHITE] = 0;
  wb_loop.engine_plays[BLACK] = 1;
  wb_search_status = WbSearchStatus{};
  wb_time_control = WbTimeControl{};
  wb_parse_time_control(wb_time_control, "10/*");
  expect(wb_allocate_game_record(wb_game, wb_time_control) == 1, "a game record");
  wb_init_start_position_record(wb_game.positions[0]);
  wb_record_hash_key(wb_game.positions[0], wb_game.keys[0]);
  const int32_t started = static_cast<int32_t>(std::time(nullptr));

  size_t turns = 0;
  bool quit_read = false;
  while (wb_loop.quit_requested == 0) {
    // Each opponent's turn takes a word at least, and the engine moves between them.
    expect(++turns <= 2 * words.size() + 8, "the words end the game");
    WbPositionRecord& record = wb_game.current();
    wb_loop.legal_count = wb_legal_moves_of_record(record, wb_loop.legal_moves);
    if (wb_loop.legal_count == 0) break;
    wb_loop.side_to_move = record.side_to_move & 1;
    const WbKeyRange range = wb_reversible_keys(wb_game);
    WbRepeatedKeys repeated;
    if (wb_collect_repeated_positions(range.first, range.last, repeated) < 0 && !key_wait_goes_on(words)) {
      quit_read = true;
      break;
    }

    const bool by_engine = wb_loop.engine_to_move();
    const MoveListEntry move = by_engine ? tiny_engine_move(started) : opponent_move(started, words.size());
    expect(wb_game.ply >= 0 && wb_game.ply < kWbGamePlies, "the ply within the record");
    if (is_no_move(move)) continue;
    bool legal = false;
    for (int32_t i = 0; i < wb_loop.legal_count && !legal; ++i)
      legal = wb_loop.legal_moves[i].move == move.move;
    expect(legal, by_engine ? "the engine's move is legal" : "a typed move is legal");
    if (wb_play_ply(wb_game, move) == 0) break;
  }
  if (!quit_read) {
    expect(!wb_loop.input_ended || std::feof(stdin) != 0, "the end of input told only at its end");
    // The words after the game, read to the end as the program reads them.
    for (size_t rest = 0; wb_read_word() != nullptr;)
      expect(++rest <= words.size(), "the input ends the words");
    expect(std::feof(stdin) != 0, "the input read to its end");
  }

  // Read to its end, so that nothing of it is left for the stream put back.
  while (std::getc(stdin) != EOF) {
  }
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  std::clearerr(stdin);
}

}  // namespace kerbo::fuzz
