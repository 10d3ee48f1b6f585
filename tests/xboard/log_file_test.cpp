#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "xboard/log_file.h"
#include "support/file_size_limit.h"
#include "support/scratch_directory.h"
#include "xboard/xb_settings.h"
#include "xboard/test_result.h"

namespace kerbo {
namespace {

class XbLogFile : public ::testing::Test {
 protected:
  void SetUp() override { xb_clear_test_result(); }
  void TearDown() override { xb_settings().log = 0; }

  static std::string log() { return ScratchDirectory::read(kLogFileName); }

  ScratchDirectory dir_;
};

TEST_F(XbLogFile, AppendAddsTextAsItIs) {
  xb_append_to_file("1-0", "game.txt");
  xb_append_to_file(" x\n", "game.txt");
  EXPECT_EQ(ScratchDirectory::read("game.txt"), "1-0 x\n");
}

TEST_F(XbLogFile, LogLinesOnlyWithLog) {
  xb_settings().log = 0;
  xb_log_line("Reset HashTable 4Mo");
  EXPECT_FALSE(std::filesystem::exists(kLogFileName));
  xb_settings().log = 1;
  xb_log_line("");
  xb_log_line("Reset HashTable 4Mo");
  EXPECT_EQ(log(), "\nReset HashTable 4Mo\n");
}

TEST_F(XbLogFile, VersionHeaderWhateverLogSays) {
  xb_settings().log = 0;
  const int32_t size = xb_settings().size_ht;
  xb_log_version_header();
  EXPECT_EQ(log(), "Kerbo" + std::to_string(build::kBuild) + " (ht=" + std::to_string(size) + "Mo)\n");
}

TEST_F(XbLogFile, WritersSkipALogThatDoesNotOpen) {
  std::filesystem::create_directory(kLogFileName);
  xb_settings().log = 1;
  xb_log_line("lost");
  xb_log_version_header();
  xb_log_test_result("bm e4;\n");
  xb_append_to_log("lost\n");
  EXPECT_TRUE(std::filesystem::is_directory(kLogFileName));
}

// A text that does not end its line (the replay's move before its search) waits for the rest
// of the line; a line the log cannot take whole (at its size limit) is left out, and a shorter
// one after it still goes in: the log ends in whole lines.
TEST_F(XbLogFile, ALineGoesInWholeOrNotAtAll) {
  xb_settings().log = 1;
  xb_append_to_log("e2e4   ");
  EXPECT_FALSE(std::filesystem::exists(kLogFileName));
  xb_append_to_log("e7e5      12    0.01s        345\n");
  const std::string first = "e2e4   e7e5      12    0.01s        345\n";
  EXPECT_EQ(log(), first);
  {
    const testing::FileSizeLimit limit(first.size() + 12);
    ASSERT_TRUE(limit.held());
    xb_log_line("Reset HashTable 4Mo");
    xb_set_test_result_move(5, "Nf3");
    xb_log_test_result("bm Nf3;\n");
    xb_append_to_log("d2d4  ");
    xb_log_line("a whole line");  // 12 bytes with its newline, but joined to the move
    EXPECT_EQ(log(), first);
    xb_log_line("Reset 4Mo");
    EXPECT_EQ(log(), first + "Reset 4Mo\n");
  }
}

TEST_F(XbLogFile, TestResultLine) {
  struct Case {
    uint32_t ms;
    int32_t depth;
    uint32_t nodes;
    int32_t score;
    const char* move;
    const char* line;
  };
  // The rest of the test-suite line starts 9 characters after the move's first one, or one
  // blank behind a move of 8 characters or more.
  const Case cases[] = {
      {12345, 7, 98765, -25, "Nf3", " 7)    -25   12.34s    98765 Nf3      bm Nf3;\n"},
      {0, 0, 0, 0, "", " 0)      0    0.00s        0          bm Nf3;\n"},
      {999, 12, 123456789, 29990, "exd8=Q+", "12)  29990    0.99s 123456789 exd8=Q+  bm Nf3;\n"},
      {60001, 3, 4000000000u, -1, "exd8=Q+#", " 3)     -1   60.00s 4000000000 exd8=Q+# bm Nf3;\n"},
      {10, 5, 1, 1, "O-O-O-O-O-O-O-O", " 5)      1    0.01s        1 O-O-O-O-O-O-O-O bm Nf3;\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(kLogFileName);
    xb_clear_test_result();
    xb_set_test_result_stats(c.ms, c.depth, c.nodes);
    xb_set_test_result_move(c.score, c.move);
    xb_log_test_result("bm Nf3;\n");
    EXPECT_EQ(log(), c.line) << c.move;
  }
}

TEST_F(XbLogFile, TestResultKeepsAMoveThatDoesNotFit) {
  xb_set_test_result_move(10, "Nf3");
  xb_set_test_result_move(20, "0123456789abcdef");
  EXPECT_EQ(xb_test_result.score, 20);
  EXPECT_STREQ(xb_test_result.move, "Nf3");
  xb_set_test_result_move(30, "0123456789abcde");
  EXPECT_STREQ(xb_test_result.move, "0123456789abcde");

  xb_clear_test_result();
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&xb_test_result);
  for (size_t i = 0; i < sizeof xb_test_result; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

}  // namespace
}  // namespace kerbo
