// The console builds' front end in the program's own libraries: its position records and
// game record, the typed moves, the counters of the game loop, the action hook's rules and
// the set-up of the Edwards tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/engine.h"
#include "core/forms/tablebase_block.h"
#include "core/hooks.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/search_flags.h"
#include "console/edwards_set_up.h"
#include "console/french_pv_text.h"
#include "console/game_loop.h"
#include "console/game_record.h"
#include "console/poll_action.h"
#include "console/position_record.h"
#include "console/search_record.h"
#include "console/search_status.h"
#include "console/time_control.h"
#include "console/typed_move.h"
#include "support/fen_image.h"
#include "support/scratch_directory.h"

namespace kerbo {
namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

std::string coordinates(Move m) { return testing::coordinate_text(move_code(m)); }

WbPositionRecord record_of(const std::string& fen) {
  load_board_image(testing::fen_image(fen));
  WbPositionRecord r{};
  wb_store_position_record(r, static_cast<int>(testing::fen_image(fen).side));
  return r;
}

// The legal move of the record with the coordinate text (promotion letter in English).
MoveListEntry legal(const WbPositionRecord& record, const std::string& text) {
  MoveListEntry list[kWbMoveListSize];
  const int32_t n = wb_legal_moves_of_record(record, list);
  for (int32_t i = 0; i < n; ++i)
    if (coordinates(list[i].move) == text) return list[i];
  ADD_FAILURE() << "no legal move " << text;
  return {};
}

TEST(WbPositionRecord, TheStartRecordIsTheStartPosition) {
  WbPositionRecord r;
  wb_init_start_position_record(r);
  const BoardImage got = wb_record_image(r);
  const BoardImage want = testing::fen_image(kStartFen);
  for (Square s = 0; s < 64; ++s) {
    EXPECT_EQ(got.squares[s].type, want.squares[s].type) << s;
    EXPECT_EQ(got.squares[s].colour, want.squares[s].colour) << s;
  }
  EXPECT_EQ(got.castle_rights, 15u);
  EXPECT_EQ(got.ep_square, 0);
  EXPECT_EQ(got.fifty, 0);
  EXPECT_EQ(got.side, 0u);
  EXPECT_EQ(got.has_castled[WHITE] | got.has_castled[BLACK], 0);
  EXPECT_EQ(board_image_key(got), board_image_key(want));
  for (int32_t right : r.castle_rights) EXPECT_EQ(right, 1);
}

TEST(WbPositionRecord, CastlingWordsInTheirStoredOrder) {
  struct Case {
    const char* rights;
    int32_t words[4];  // white short, black short, white long, black long
  };
  const Case cases[] = {
      {"KQkq", {1, 4, 2, 8}}, {"K", {1, 0, 0, 0}}, {"k", {0, 4, 0, 0}},
      {"Q", {0, 0, 2, 0}},    {"q", {0, 0, 0, 8}}, {"Kq", {1, 0, 0, 8}},
  };
  for (const Case& c : cases) {
    const std::string fen = std::string("r3k2r/8/8/8/8/8/8/R3K2R b ") + c.rights + " -";
    const WbPositionRecord r = record_of(fen);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(r.castle_rights[w], c.words[w]) << c.rights << " word " << w;
    EXPECT_EQ(r.side_to_move, BLACK);
    EXPECT_EQ(wb_record_image(r).castle_rights, testing::fen_image(fen).castle_rights) << c.rights;
  }
}

TEST(WbGameHistory, PliesKeysAndTheReversibleRun) {
  WbGameHistory game;
  WbTimeControl clock{};
  clock.seconds_used[WHITE] = 7;
  ASSERT_EQ(wb_allocate_game_record(game, clock), 1);
  EXPECT_EQ(clock.seconds_used[WHITE], 0);
  wb_init_start_position_record(game.positions[0]);
  wb_record_hash_key(game.positions[0], game.keys[0]);

  MoveListEntry list[kWbMoveListSize];
  EXPECT_EQ(wb_legal_moves_of_record(game.positions[0], list), 20);
  for (const char* m : {"e2e4", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6"})
    ASSERT_EQ(wb_play_ply(game, legal(game.current(), m)), 1) << m;
  EXPECT_EQ(game.ply, 6);
  EXPECT_EQ(coordinates(game.moves[0].move), "e2e4");
  EXPECT_EQ(game.current().side_to_move, WHITE);
  EXPECT_EQ(game.current().reversible_plies, 5);
  // The knights have gone round: the position after 1. e4 Nf6 stands a second time.
  EXPECT_EQ(game.keys[6], game.keys[2]);
  EXPECT_NE(game.keys[6], game.keys[4]);
  const HashKey want = board_image_key(wb_record_image(game.current()));
  EXPECT_EQ(game.keys[6], (WbKeyPair{static_cast<uint32_t>(want), static_cast<uint32_t>(want >> 32)}));

  // The run since the pawn move, the current position left out.
  const WbKeyRange range = wb_reversible_keys(game);
  EXPECT_EQ(range.first, &game.keys[1]);
  EXPECT_EQ(range.last, &game.keys[6]);
}

TEST(WbGameHistory, AFullRecordTakesNoFurtherPly) {
  WbGameHistory game;
  WbTimeControl clock{};
  ASSERT_EQ(wb_allocate_game_record(game, clock), 1);
  wb_init_start_position_record(game.positions[0]);
  wb_record_hash_key(game.positions[0], game.keys[0]);
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  int played = 0;
  while (!game.full()) ASSERT_EQ(wb_play_ply(game, legal(game.current(), shuffle[played++ % 4])), 1);
  EXPECT_EQ(game.ply, kWbGamePlies - 1);
  const WbPositionRecord before = game.current();
  EXPECT_EQ(wb_play_ply(game, legal(game.current(), shuffle[played % 4])), 0);
  EXPECT_EQ(game.ply, kWbGamePlies - 1);
  EXPECT_EQ(std::memcmp(&before, &game.current(), sizeof before), 0);
  // The repetitions of the whole run are counted within the record and the list's room.
  const WbKeyRange range = wb_reversible_keys(game);
  EXPECT_EQ(range.last - range.first, kWbGamePlies - 1);
  WbRepeatedKeys repeated;
  EXPECT_EQ(wb_collect_repeated_positions(range.first, range.last, repeated), -4);
}

TEST(WbParseMove, FrenchPromotionLettersAndBadWords) {
  const WbPositionRecord r = record_of("r3k3/1P6/8/8/8/8/8/4K3 w - -");
  MoveListEntry list[kWbMoveListSize];
  const int32_t n = wb_legal_moves_of_record(r, list);
  struct Case {
    const char* word;
    const char* move;  // "" for none
  };
  const Case cases[] = {
      {"b7b8", "b7b8q"},  {"b7b8d", "b7b8q"}, {"B7B8D", "b7b8q"},    {"b7b8c", "b7b8n"},
      {"b7b8C", "b7b8n"}, {"b7b8t", "b7b8r"}, {"b7b8f", "b7b8b"},    {"b7b8n", "b7b8q"},
      {"b7b8q", "b7b8q"}, {"b7a8c", "b7a8n"}, {"b7b8cxyz", "b7b8n"}, {"e1e2", "e1e2"},
      {"E1E2", "e1e2"},   {"e1e2d", "e1e2"},  {"e1e2x", "e1e2"},     {"e1e2c", ""},
      {"e1e2t", ""},      {"e1e2f", ""},      {"e1e3", ""},          {"e1", ""},
      {"", ""},           {"i1e2", ""},       {"e9e2", ""},          {"e1e0", ""},
      {"1e2e", ""},
  };
  for (const Case& c : cases) {
    const MoveListEntry* m = wb_parse_move(c.word, list, n);
    EXPECT_EQ(m != nullptr ? coordinates(m->move) : std::string(), c.move) << c.word;
  }
}

TEST(WbGameLoop, DepthLimitAfterAMateScore) {
  struct Case {
    Score last;
    int32_t limit;
    bool bug;
  };
  const Case cases[] = {{0, 32, false},     {28000, 32, false}, {29990, 7, false},
                        {29996, 1, false},  {28001, 32, true},  {29965, 32, true},
                        {29966, 31, false}, {29997, 32, true},  {-29990, 32, false}};
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(wb_depth_limit(c.last), c.limit) << c.last;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.bug ? "bug prfmat\n" : "") << c.last;
  }
}

TEST(WbGameLoop, ResignCounter) {
  struct Case {
    int32_t counter;
    Score score;
    Score last;
    int32_t next;
  };
  const Case cases[] = {
      {0, -1600, 0, 3},     {3, -1600, -1600, 6},  // two bad searches in a row: 0, 3, 6
      {6, -2000, -1600, 6},                        // at most 6
      {0, -600, 0, 1},      {0, -1001, -900, 2},  {0, -1500, -900, 2}, {0, -1501, -900, 3},
      {4, -500, -900, 2},   {1, 20, 0, 0},  // -500 and better lower it by 2, not below 0
      {2, -900, -1000, 2},                  // better than the last search: kept
  };
  for (const Case& c : cases)
    EXPECT_EQ(wb_next_resign_counter(c.counter, c.score, c.last), c.next)
        << c.counter << " " << c.score << " " << c.last;
}

// The hook's answers for one root move about to be searched.
TEST(WbPollAction, TimeCheckBeforeARootMove) {
  struct Case {
    bool engine_to_move;
    int32_t elapsed;
    int32_t research;
    int32_t index;
    Score score;
    int32_t answer;
  };
  // Target 10 (half 5), previous search 50.
  const Case cases[] = {
      {true, 5, 0, 0, 90, 0},   // not past the half target
      {false, 6, 0, 0, 90, 0},  // the opponent's search: never
      {true, 6, -1, 0, 90, 0},  // searched again after failing low: never
      {true, 6, 0, 0, 50, 1},   // first move, no worse than before
      {true, 6, 0, 0, 40, 0},   // first move, 10 worse, within the target
      {true, 11, 0, 0, 40, 1},  //   past the target
      {true, 11, 0, 0, 39, 0},  // first move, more than 10 worse, within twice the target
      {true, 21, 0, 0, 0, 1},   //   past it
      {true, 6, 1, 0, 50, 1},   // again after failing high: as the first search
      {true, 10, 0, 3, 60, 0},  // later move, better, within the target
      {true, 11, 0, 3, 50, 1},  //   past it
      {true, 20, 0, 3, 40, 0},  // later move, 10 worse, within twice the target
      {true, 21, 0, 3, 40, 1}, {true, 100, 0, 3, 39, 0},  // later move, more than 10 worse: never
  };
  for (const Case& c : cases) {
    wb_loop.side_to_move = WHITE;
    wb_loop.engine_plays[WHITE] = c.engine_to_move ? 1 : 0;
    wb_loop.last_score = 50;
    wb_time_control.target_seconds = 10;
    wb_time_control.half_target = 5;
    wb_time_control.move_seconds = c.elapsed;
    wb_search_status.research = c.research;
    wb_search_status.move_index = c.index;
    wb_search_status.best_score = c.score;
    EXPECT_EQ(wb_poll_action(WB_ACTION_TIME_CHECK), c.answer)
        << c.engine_to_move << " " << c.elapsed << " " << c.research << " " << c.index << " " << c.score;
  }
}

TEST(WbPollAction, RootResultLinesAndStops) {
  struct Case {
    bool engine_to_move;
    int32_t depth;
    Score score;
    int32_t root_moves;
    const char* line;  // "" for none
    int32_t answer;
  };
  const Case cases[] = {
      {true, 2, 35, 20, "", 0},  // depth 2: no line
      {true, 3, 35, 20, "3: 35 200 1234 e4 e5\n", 0},
      {true, 2, 29990, 20, "2: 29990 200 1234 e4 e5\n", 1},  // a mate: the line, and stop when better
      {true, 2, -29990, 20, "2: -29990 200 1234 e4 e5\n", 0},
      {true, 2, 35, 1, "", 0},  // one root move: stop after depth 2
      {true, 3, 35, 1, "3: 35 200 1234 e4 e5\n", 1},
      {false, 9, 29990, 1, "", 0},  // the opponent's search: nothing
  };
  for (const Case& c : cases) {
    wb_loop.side_to_move = BLACK;
    wb_loop.engine_plays[BLACK] = c.engine_to_move ? 1 : 0;
    wb_loop.last_score = 100;
    wb_time_control.move_seconds = 2;
    wb_search_status.best_depth = c.depth;
    wb_search_status.best_score = c.score;
    wb_search_status.best_nodes = 1234;
    wb_search_status.pv_text = "e4 e5";
    wb_search_status.move_count = c.root_moves;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(wb_poll_action(WB_ACTION_ROOT_RESULT), c.answer) << c.depth << " " << c.score;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line) << c.depth << " " << c.score;
  }
}

TEST(WbPollAction, NoticesRestartAndUnknownCodes) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(wb_poll_action(WB_ACTION_DRAWN_ROOT), 0);
  EXPECT_EQ(wb_poll_action(9), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Position nulle ! \naction unknow 9 ");
  wb_time_control.move_seconds = 12;
  EXPECT_EQ(wb_poll_action(WB_ACTION_RESTART_CLOCK), 0);
  EXPECT_EQ(wb_time_control.move_seconds, 0);
  // After the last iteration the engine's own search ends at once.
  wb_loop.side_to_move = WHITE;
  wb_loop.engine_plays[WHITE] = 1;
  EXPECT_EQ(wb_poll_action(WB_ACTION_SEARCH_DONE), 1);
}

TEST(WbSearchStatus, ResetKeepsTheLimitsAndStoreKeepsTheReply) {
  WbSearchStatus status;
  status.undo_ply = 4;
  status.max_depth = status.depth_cap = 7;
  status.max_seconds = 9;
  status.node_limit = 20000;
  status.best_score = 55;
  status.typed_move = MoveListEntry{0, make_move_word(12, 28)};
  wb_reset_search_status(status);
  EXPECT_EQ(status.undo_ply, 4);
  EXPECT_EQ(status.max_depth, 7);
  EXPECT_EQ(status.depth_cap, 7);
  EXPECT_EQ(status.max_seconds, 9);
  EXPECT_EQ(status.node_limit, 20000u);
  EXPECT_EQ(status.best_score, 0);
  EXPECT_EQ(status.typed_move.move, 0u);

  PvLine pv{};
  pv.moves[0] = make_move_word(12, 28);
  pv.moves[1] = make_move_word(52, 36);
  wb_store_best_result(status, 3, 100, MoveListEntry{20, make_move_word(12, 28)}, pv, "e4 e5");
  EXPECT_EQ(status.reply_move, make_move_word(52, 36));
  pv.moves[1] = 0;  // the same move again without a reply: the reply stays
  wb_store_best_result(status, 4, 200, MoveListEntry{25, make_move_word(12, 28)}, pv, "e4");
  EXPECT_EQ(status.reply_move, make_move_word(52, 36));
  EXPECT_EQ(status.best_depth, 4);
  EXPECT_EQ(status.best_score, 25);
  pv.moves[0] = make_move_word(11, 27);  // another move without a reply: none
  wb_store_best_result(status, 4, 300, MoveListEntry{30, make_move_word(11, 27)}, pv, "d4");
  EXPECT_EQ(status.reply_move, 0u);

  wb_set_current_move_text(status, 5, -1, 2, 20, "e4");
  EXPECT_STREQ(status.move_text, "e4     ");
  EXPECT_EQ(status.research, -1);
  EXPECT_EQ(status.move_index, 2);
  EXPECT_EQ(status.move_count, 20);
}

// Two plies of this position cost millions of nodes (checks extended in the quiescence): a
// node limit ends the engine's search at the first poll past the limit (every 4002 nodes),
// once the search has a move, however early the limit.
TEST(WbSearchStatus, NodeLimitEndsASearchThatHasAMove) {
  const WbPositionRecord record = record_of("nrbqkbnr/rQKrbNR w - -");
  wb_loop = WbGameLoop{};
  wb_loop.engine_plays[WHITE] = 1;
  wb_loop.side_to_move = WHITE;
  const struct { uint64_t limit, nodes; } cases[] = {{1, 4002}, {20000, 20010}};
  for (const auto& c : cases) {
    WbSearchStatus& status = wb_search_status;
    status = WbSearchStatus{};
    status.depth_cap = wb_depth_limit(0);
    status.max_depth = 2;
    status.max_seconds = 1000;
    status.node_limit = c.limit;
    wb_search_record(record, status, 1, 0);
    EXPECT_EQ(search_flags.node_count, c.nodes) << c.limit;
    EXPECT_NE(move_code(status.best_move.move), 0u) << c.limit;
    legal(record, coordinates(status.best_move.move));
  }
  wb_loop = WbGameLoop{};
  wb_search_status = WbSearchStatus{};
}

// The variation of a root result as the search reports it, its root move made: the same
// text as played out from the root, and the root side's tables stay as they were.
TEST(WbPvText, AfterTheRootMoveIsMade) {
  struct Case {
    const char* fen;
    std::vector<const char*> line;
    const char* text;
  };
  const std::vector<Case> cases = {
      {kStartFen, {"e2e4", "e7e5", "g1f3"}, "e4 e5 Cf3"},
      {"4k3/8/8/8/8/5N2/8/KN6 w - -", {"b1d2", "e8e7"}, "Cbd2 Re7"},
      {"4k3/8/8/8/4N3/8/8/K3R3 w - -", {"e4d6", "e8d7"}, "Cd6++ Rd7"},
      {"r3k2r/8/8/3p4/4P3/8/8/R3K2R b KQkq -", {"e8c8", "e4d5"}, "o-o-o exd5"},
      {"8/4P3/8/8/8/8/8/K3k3 w - -", {"e7e8q", "e1d2"}, "e8=D+ Rd2"},
  };
  for (const Case& c : cases) {
    const BoardImage image = testing::fen_image(c.fen);
    const int side = static_cast<int>(image.side);
    load_board_image(image);
    prepare_search(side);
    std::vector<MoveCode> pv;
    for (const char* m : c.line) pv.push_back(testing::move_code_of(m));
    pv.push_back(0);
    std::vector<MoveListEntry> root(kMaxGeneratedMoves);
    root.resize(static_cast<size_t>(generate_legal_moves(root.data(), side, 0, root.data() + root.size())));
    EXPECT_EQ(std::string(wb_build_pv_text(pv.data(), side)), c.text) << c.fen;

    Board root_board;
    std::memcpy(root_board, pos.board, sizeof root_board);
    MoveListEntry* first = nullptr;
    for (MoveListEntry& e : root)
      if (move_code(e.move) == pv[0]) first = &e;
    ASSERT_NE(first, nullptr) << c.fen;
    make_move(side, 0, first);
    const PositionState made = pos;
    const UndoRecord undo = undo_records[0];
    EXPECT_EQ(std::string(wb_build_pv_text_after_root_move(root_board, root.data(),
                                                           static_cast<int>(root.size()), pv.data(), side)),
              c.text)
        << c.fen;
    EXPECT_EQ(std::memcmp(&pos.board, &made.board, sizeof made.board), 0) << c.fen;
    EXPECT_EQ(pos.hash_key, made.hash_key) << c.fen;
    EXPECT_EQ(std::memcmp(&undo_records[0], &undo, sizeof undo), 0) << c.fen;
    unmake_move(0);
  }
}

// The Edwards tables of the console builds: found at start in the current directory
// (reported as "BdFinale : Ok" by 1999-01-17, as the directory by the later builds), then
// in the directory of PATH_TB, which 1999-01-17 passes over, reading the current one.
TEST(WbEdwardsSetUp, WhatEachBuildPrints) {
  struct Row {
    int build;
    const char* at_start;
    const char* at_init;  // %s: the directory
  } const rows[] = {
      {306, "PathTB = []\n", "PathTB = [%s/]\n"},
      {117, "BdFinale : Ok\n", ""},
  };
  const Row* row = nullptr;
  for (const Row& r : rows)
    if (r.build == build::kBuild) row = &r;
  ASSERT_NE(row, nullptr);
  const auto printed_by = [](auto f) {
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  };

  ScratchDirectory dir;  // the current directory, with the tables
  const std::string table(16, '\x05');
  ScratchDirectory::write("kpk.tbw", table);
  std::filesystem::create_directories("tb");
  std::filesystem::create_directories("none");
  ScratchDirectory::write("tb/kpk.tbw", table);
  edwards_tablebase.xb_edwards_init(nullptr);  // as at start
  EXPECT_EQ(printed_by(wb_report_edwards_at_start), row->at_start);
  std::filesystem::remove("kpk.tbw");
  edwards_tablebase.xb_edwards_init(nullptr);
  EXPECT_EQ(printed_by(wb_report_edwards_at_start), "");

  const std::string tb = (std::filesystem::current_path() / "tb").string();
  char expected[512];
  std::snprintf(expected, sizeof expected, row->at_init, tb.c_str());
  EXPECT_EQ(printed_by([&] { wb_init_edwards_tables(tb.c_str()); }), expected);
  EXPECT_EQ(edwards_tablebase.available, kEdwardsHasDirectory ? 1 : 0);
  if constexpr (!kEdwardsHasDirectory) {
    EXPECT_STREQ(edwards_tablebase.path, "");  // the text passed over, the current directory read
  }
  const std::string none = (std::filesystem::current_path() / "none").string();
  EXPECT_EQ(printed_by([&] { wb_init_edwards_tables(none.c_str()); }), "");
  EXPECT_EQ(edwards_tablebase.available, 0);
}

}  // namespace
}  // namespace kerbo
