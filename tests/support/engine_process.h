// The kerbo program driven over pipes, as a chess interface drives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"
#include "platform/clock.h"
#include "support/memory_limit.h"

namespace kerbo::testing {

class EngineProcess {
 public:
  // Generous: the sanitizer builds start and answer slowly on a busy machine.
  static constexpr uint32_t kAnswerMs = 10000;

  explicit EngineProcess(const std::vector<std::string>& args = {}, const char* stdin_file = nullptr) {
    started_ = child_.start(KERBO_EXE, args, stdin_file);
    EXPECT_TRUE(started_) << "could not start " << KERBO_EXE;
  }

  // The program under a limit of its memory: the shell sets it and then becomes the
  // program, so that it holds from the program's first allocation on.
  EngineProcess(AddressSpaceLimit limit, const std::vector<std::string>& args) {
    const std::string set_limit =
        kAddressSpaceReserved
            ? "ASAN_OPTIONS='" + allocation_limit_options(limit, std::getenv("ASAN_OPTIONS")) + "' "
            : "ulimit -v " + std::to_string(limit.kilobytes) + " && ";
    std::vector<std::string> shell = {"-c", set_limit + "exec \"$0\" \"$@\"", KERBO_EXE};
    shell.insert(shell.end(), args.begin(), args.end());
    started_ = child_.start("/bin/sh", shell);
    EXPECT_TRUE(started_) << "could not start " << KERBO_EXE << " under a memory limit";
  }

  bool started() const { return started_; }

  // Sends the text and a newline.
  bool send(std::string_view line) { return child_.write(std::string(line) + "\n"); }
  // Sends the bytes as they are.
  bool send_raw(std::string_view bytes) { return child_.write(bytes); }
  void close_input() { child_.close_stdin(); }
  // Whether the program has read all that was sent to it, waiting up to the time for it.
  bool input_taken(uint32_t timeout_ms = kAnswerMs) {
    const uint32_t start = platform::tick_count_ms();
    while (child_.unread_input() > 0) {
      if (platform::tick_count_ms() - start >= timeout_ms) return false;
      platform::sleep_ms(1);
    }
    return true;
  }
  bool send_signal(int signal_number) { return child_.send_signal(signal_number); }
  int pid() const { return child_.pid(); }

  // The next output line, or nothing when none came in time or the output ended.
  std::optional<std::string> line(uint32_t timeout_ms = kAnswerMs) {
    std::string text;
    if (child_.read_line(text, timeout_ms) != platform::ChildProcess::ReadStatus::line) return std::nullopt;
    return text;
  }

  // Every line up to and including the first one equal to `last`; stops early when
  // the output ends or a line is late.
  std::vector<std::string> lines_through(std::string_view last, uint32_t timeout_ms = kAnswerMs) {
    std::vector<std::string> lines;
    while (std::optional<std::string> text = line(timeout_ms)) {
      lines.push_back(*text);
      if (*text == last) break;
    }
    return lines;
  }

  // The lines a command prints: sends it, then "isready", and gives what came before "readyok".
  std::vector<std::string> answer(std::string_view command) {
    send(command);
    send("isready");
    std::vector<std::string> lines = lines_through("readyok");
    EXPECT_FALSE(lines.empty() || lines.back() != "readyok") << "no readyok after: " << command;
    if (!lines.empty() && lines.back() == "readyok") lines.pop_back();
    return lines;
  }

  // Every line until the output ends (the program has ended) or goes quiet.
  std::vector<std::string> remaining_lines(uint32_t timeout_ms = kAnswerMs) {
    std::vector<std::string> lines;
    while (std::optional<std::string> text = line(timeout_ms)) lines.push_back(*text);
    return lines;
  }

  // "uci" and the answer through "uciok".
  std::vector<std::string> handshake() {
    send("uci");
    return lines_through("uciok");
  }

  std::optional<int> wait_exit(uint32_t timeout_ms = kAnswerMs) { return child_.wait_exit(timeout_ms); }

 private:
  platform::ChildProcess child_;
  bool started_ = false;
};

}  // namespace kerbo::testing
