// What each fuzz target does with one input. The fuzzers call these, and so does the
// normal test suite when it replays the inputs that once broke something
// (tests/fuzz/regressions/<target>/), so a fault found once stays covered.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "core/engine.h"
#include "core/move_generation.h"
#include "core/transposition_table.h"
#include "platform/input_stream.h"
#include "support/scratch_directory.h"
#include "uci/book.h"
#include "io/book_file.h"
#include "uci/command_input.h"
#include "uci/dispatcher.h"
#include "uci/game_record.h"
#include "uci/notation.h"
#include "uci/search_block.h"
#include "uci/search_control.h"
#include "uci/uci_options.h"
#include "fuzz/fuzz_check.h"

namespace kerbo::fuzz {

// A FEN and what follows from it: the game record takes it or refuses it; a position it
// takes is loaded, its legal moves are listed and each one is played on the record, and
// the position is searched.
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
  engine_load_record(game_record.positions[0]);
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
  // And a short search of it, to the "bestmove" line.
  game_record.ply = 0;
  search_control = SearchControl{};
  search_control.fixed_limits = 1;
  search_control.depth_limit = 2;
  search_control.node_limit = 5000;
  run_search_block();
  const uint32_t best = search_control.best_move;
  bool legal = best == 0;
  for (int i = 0; i < count && !legal; ++i) legal = moves[i] == best;
  expect(legal, "the search's move is a legal move");
  expect(count > 0 || best == 0, "no move where there is none");
  expect(game_record.ply == (best != 0 ? 1u : 0u), "the search's move is played");
}

// The bytes as a book of real positions, and the engine choosing its move from it. Each
// group of 5 bytes plays one legal move (byte 0, modulo their count) from the position
// reached so far and books the position after it with a weight (bytes 1 to 4, any value);
// with bit 7 of byte 0 set the walk stays where it was, so a position gets several booked
// replies. The start position is booked too. The move chosen must be one of the legal
// moves, and the record must be left where it stood.
inline void book_of_real_positions(const uint8_t* data, size_t size, const std::string& path) {
  std::vector<BookRecord> records;
  game_record.game_set_fen(kStartFen);
  game_record.moves[0] = 0;
  auto booked = [&](HashKey key, int32_t weight) {
    BookRecord r{};
    r.key_low = static_cast<uint32_t>(key);
    r.key_high = static_cast<uint32_t>(key >> 32);
    r.weight = weight;
    records.push_back(r);
  };
  booked(game_record.keys[0], 1);
  uint32_t moves[kMaxGeneratedMoves + 1];
  uint32_t check = 0;
  uint32_t walk_ply = 0;
  for (size_t at = 0; at + 5 <= size && walk_ply + 1 < kMaxBookPly; at += 5) {
    game_record.ply = walk_ply;
    engine_load_record(game_record.positions[walk_ply]);
    const int count = engine.engine_legal_moves(moves, &check);
    if (count == 0) break;
    int32_t weight;
    std::memcpy(&weight, data + at + 1, sizeof weight);
    game_record.moves[walk_ply] = 0;  // a sibling is played afresh, not reused
    game_record.game_play_move(moves[data[at] % count]);
    booked(game_record.keys[walk_ply + 1], weight);
    if ((data[at] & 0x80) == 0) ++walk_ply;
  }
  std::sort(records.begin(), records.end(),
            [](const BookRecord& a, const BookRecord& b) { return book_compare_keys(&a, &b) < 0; });
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(records.data(), sizeof(BookRecord), records.size(), out);
    std::fclose(out);
  }
  book.book_file = std::make_unique<BookFile>(path.c_str());
  std::remove(path.c_str());  // the open file stays readable

  uci_options.own_book = 1;
  search_control.fixed_limits = 0;
  // Ask at every ply the walk reached: the position must be the record's current one.
  for (uint32_t ply = 0; ply <= walk_ply; ++ply) {
    game_record.ply = ply;
    engine_load_record(game_record.positions[ply]);
    const int count = engine.engine_legal_moves(moves, &check);
    engine_load_record(game_record.positions[ply]);
    const uint32_t chosen = choose_book_move();
    expect(game_record.ply == ply, "the book leaves the record where it stood");
    bool legal = chosen == 0;
    for (int i = 0; i < count && !legal; ++i) legal = moves[i] == chosen;
    expect(legal, "a book move is a legal move");
  }
}

// The file the book targets write their books into: one per process, since several fuzzing
// jobs may run side by side, in a folder that goes when the process ends.
inline const std::string& book_path() {
  static const TempFolder folder("kerbo-fuzz-book");
  static const std::string path = folder / "book";
  return path;
}

// A book file of arbitrary bytes: look-ups never fail loudly, stay short, and a hit is
// always the record asked for. The reader alone, without the engine: fast enough for a
// fuzzing run to cover the reader well.
inline void book_file_input(const uint8_t* data, size_t size) {
  const std::string& path = book_path();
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

// The book reader on the bytes as they are, then the bytes as a book of real positions
// from which the engine chooses its moves.
inline void book_input(const uint8_t* data, size_t size) {
  book_file_input(data, size);
  book_of_real_positions(data, size, book_path());
}

// Bytes sent to the engine as its command lines, through a pipe in place of standard
// input, and dispatched until "quit" or the end of the input, as the command loop does.
inline void command_input(const uint8_t* data, size_t size) {
  // The pipe takes at least 64 KB without a reader; more is never needed.
  if (size > 60000) size = 60000;
  platform::PipeEnds pipe = platform::open_pipe();
  expect(pipe.read_end != platform::kNoStream, "a pipe");
  expect(platform::write_all(pipe.write_end, reinterpret_cast<const char*>(data), size),
         "the input fits the pipe");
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
    if (!start_waiting_go()) uci_dispatch(1);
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
