// A program started with pipes to its standard input and output, for tests that
// drive the engine the way a chess interface does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kerbo::platform {

class ChildProcess {
 public:
  enum class ReadStatus { line, timeout, closed };

  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills the program when it still runs

  // Starts `path` with `args` (after the program name). Its standard input is a pipe,
  // or the file `stdin_file` when one is given; its standard output is a pipe;
  // standard error is shared with this process. The interrupt and the file-size signal are
  // at their default actions in the program, whatever this process does with them; its
  // limits (a file-size limit among them) are this process's.
  bool start(const std::string& path, const std::vector<std::string>& args = {},
             const char* stdin_file = nullptr);

  // Writes the bytes to the program's input; false when it cannot take them.
  bool write(std::string_view text);
  // The bytes written to the program's input pipe that it has not read yet.
  uint32_t unread_input() const;
  void close_stdin();

  // The next output line without its newline (a last line without one counts).
  ReadStatus read_line(std::string& line, uint32_t timeout_ms);

  // The exit code (128 + signal number after a signal), or nothing on time-out.
  std::optional<int> wait_exit(uint32_t timeout_ms);
  void kill();
  // Sends the signal to the program while it runs; false when it has ended.
  bool send_signal(int signal_number);
  // The program's process id, -1 before it was started.
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  int input_ = -1;   // our end of the program's standard input
  int output_ = -1;  // our end of the program's standard output
  bool output_closed_ = false;
  std::optional<int> exit_code_;
  std::string buffer_;
};

}  // namespace kerbo::platform
