// What each fuzz target does with one input. The fuzzers call these, and so does the
// normal test suite when it replays the inputs that once broke something
// (tests/fuzz/regressions/<target>/), so a fault found once stays covered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/engine.h"
#include "core/move_generation.h"
#include "core/transposition_table.h"
#include "platform/input_stream.h"
#include "uci/book_file.h"
#include "uci/console_input.h"
#include "uci/dispatcher.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/search_block.h"
#include "uci/search_control.h"
#include "uci/uci_options.h"

namespace kerbo::fuzz {

// A broken promise of the code under test: stop here so the fuzzer keeps the input.
inline void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// The input as one C text: everything up to its first NUL, at most 4095 bytes.
inline std::string as_text(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size < 4095 ? size : 4095);
  return text.substr(0, text.find('\0'));
}

// A FEN and what follows from it: the game record takes it or refuses it; a position it
// takes is loaded, its legal moves are listed and each one is played on the record.
inline void fen_input(const uint8_t* data, size_t size) {
  const std::string text = as_text(data, size);
  if (PositionRecord* parsed = parse_fen(text.c_str())) {
    expect(parsed->side <= 1, "side to move is 0 or 1");
    expect(parsed->ep_square < 64, "en-passant square on the board");
  }
  game_record.game_set_fen(kStartFen);
  const char* why = nullptr;
  if (!game_record.game_set_fen(text.c_str(), &why)) {
    expect(why != nullptr, "a refused FEN says why");
    return;
  }
  engine.engine_load_position(game_record.positions[0]);
  uint32_t moves[kMaxGeneratedMoves + 1];
  uint32_t check = 0;
  const int count = engine.engine_legal_moves(moves, &check);
  expect(count >= 0 && count <= kMaxGeneratedMoves, "legal move count in range");
  for (int i = 0; i < count; ++i) {
    const char* move_text = move_to_text(moves[i]);
    expect(parse_move(move_text) != 0, "a listed move reads back");
    game_record.ply = 0;
    expect(game_record.game_play_move(moves[i]) == 1, "a legal move is played");
    expect(game_record.ply == 1, "the record advances one ply");
  }
}

// A book file of arbitrary bytes: look-ups never fail loudly, stay short, and a hit is
// always the record asked for.
inline void book_input(const uint8_t* data, size_t size) {
  // One file per process: several fuzzing jobs may run side by side.
  static const std::string path = [] {
    std::random_device seed;
    return std::string("/tmp/kerbo_fuzz_book_") + std::to_string(seed()) + std::to_string(seed());
  }();
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    if (size != 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  BookFile book(path.c_str());
  expect(book.record_count == static_cast<int32_t>(size / kBookRecordSize), "one record per 16 bytes");
  // Keys asked for: every stored record's own key (up to 64) and the input's first bytes.
  unsigned char query[kBookRecordSize];
  const size_t records = size / kBookRecordSize;
  for (size_t i = 0; i <= records && i <= 64; ++i) {
    std::memset(query, 0, sizeof query);
    if (i < records) {
      std::memcpy(query, data + i * kBookRecordSize, kBookKeySize);
    } else {
      std::memcpy(query, data, size < kBookKeySize ? size : kBookKeySize);
    }
    unsigned char key[kBookKeySize];
    std::memcpy(key, query, sizeof key);
    const int hit = book.book_file_find(query);
    expect(book.last_reads() <= 40, "a look-up reads a few records only");
    if (hit) expect(book_compare_keys(query, key) == 0, "a hit is the record asked for");
  }
  std::remove(path.c_str());
}

// Bytes sent to the engine as its command lines, through a pipe in place of standard
// input, and dispatched until "quit" or the end of the input, as the command loop does.
inline void command_input(const uint8_t* data, size_t size) {
  // The pipe takes at least 64 KB without a reader; more is never needed.
  if (size > 60000) size = 60000;
  platform::PipeEnds pipe = platform::open_pipe();
  expect(pipe.read_end != platform::kNoStream, "a pipe");
  expect(platform::write_all(pipe.write_end, reinterpret_cast<const char*>(data), size), "the input fits the pipe");
  platform::close_stream(pipe.write_end);

  // Each input starts from a fresh session, so that a saved input replays alike.
  search_control = SearchControl{};
  uci_setoption("NalimovPath value c:\\");
  uci_options = UciOptionTable{};
  engine.draw_score = 0;
  engine.null_reduction = 3;
  // The default table; a fresh one only when an input left another size behind.
  static uint32_t default_mask = [] {
    engine.engine_set_hash_size(4096);
    return hash_table.mask;
  }();
  if (hash_table.mask != default_mask || hash_table.buckets == nullptr) engine.engine_set_hash_size(4096);
  engine.engine_clear_hash();
  game_record.game_set_fen(kStartFen);
  game_record.moves[0] = 0;
  game_record.scores[0] = kNoScore;
  console_input.console_construct(pipe.read_end);
  int lines = 0;
  do {
    search_control.go_pending = 0;
    uci_dispatch(1);
    if (search_control.go_pending != 0) {
      // Searched as asked, only held short: a few plies, a few thousand nodes.
      SearchControl& sc = search_control;
      sc.fixed_limits = 1;
      if (sc.depth_limit <= 0 || sc.depth_limit > 3) sc.depth_limit = 3;
      if (sc.node_limit == 0 || sc.node_limit > 20000) sc.node_limit = 20000;
      if (sc.move_time == 0 || sc.move_time > 200) sc.move_time = 200;
      if (sc.mate_moves > 2) sc.mate_moves = 2;
      run_search_block();
    }
    expect(++lines <= 100000, "the input ends the loop");
  } while (search_control.quit_requested == 0);
  platform::close_stream(pipe.read_end);
}

}  // namespace kerbo::fuzz
