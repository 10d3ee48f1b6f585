// The xboard front end in the test process: its global objects built once, a record set up
// from FEN text, and commands fed to the search control through a pipe, as the interface
// writes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/input_stream.h"
#include "xboard/command_input.h"
#include "xboard/entry.h"
#include "xboard/fen_text.h"
#include "xboard/game_record.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"

namespace kerbo::testing {

inline void construct_front_end_once() {
  static const bool built = [] {
    xb_construct_globals();
    return true;
  }();
  (void)built;
}

// A record from a FEN placement and side letter (castling from the placement).
inline XbPositionRecord record_of(const std::string& fen) {
  const XbPositionRecord* r = xb_parse_board(fen.c_str());
  EXPECT_NE(r, nullptr) << fen;
  return r != nullptr ? *r : XbPositionRecord{};
}

// The search control in xboard mode on a pipe; each test starts from a new game.
class XboardControl : public ::testing::Test {
 protected:
  void SetUp() override {
    construct_front_end_once();
    xb_search_control_construct();
    xb_game_construct();
    xb_position_load(nullptr);
    xb_game_set_start(xb_position_record());
    pipe_ = platform::open_pipe();
    ASSERT_NE(pipe_.read_end, platform::kNoStream);
    xb_control.xboard_mode = 1;
    xb_control.reader.reset(new RawInputReader(pipe_.read_end, kXbRawInput));
  }
  void TearDown() override {
    xb_search_control_destroy();
    platform::close_stream(pipe_.read_end);
    close_input();
  }
  void send(const std::string& lines) {
    ASSERT_TRUE(platform::write_all(pipe_.write_end, lines.data(), lines.size()));
  }
  void close_input() {
    if (pipe_.write_end != platform::kNoStream) platform::close_stream(pipe_.write_end);
    pipe_.write_end = platform::kNoStream;
  }
  // The commands handled by one poll from between searches, and the poll's answer.
  int poll(const std::string& lines) {
    send(lines);
    return xb_poll_commands(0, 0);
  }

  platform::PipeEnds pipe_;
};

}  // namespace kerbo::testing
