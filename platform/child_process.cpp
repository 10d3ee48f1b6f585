/*
 * Runs a child program with its standard output on a pipe and its standard input on a pipe or a
 * file. A successful start sets the process id and descriptors that the other methods work on.
 * Output gathers in a buffer from which lines are cut, while waiting or killing reaps the child
 * and clears the id, after which start may be called again.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/input_stream.h"

extern char** environ;

namespace kerbo::platform {

ChildProcess::~ChildProcess() {
  kill();
  close_stdin();
  if (output_ >= 0) close(output_);
}

bool ChildProcess::start(const std::string& path, const std::vector<std::string>& args,
                         const char* stdin_file) {
  if (pid_ >= 0) return false;
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  int file = -1;
  if (stdin_file != nullptr) {
    file = open(stdin_file, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
  } else if (pipe2(in_pipe, O_CLOEXEC) != 0) {
    return false;
  }
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close_stream(file);
    close_stream(in_pipe[0]);
    close_stream(in_pipe[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on descriptors 0 and 1 lose the close-on-exec flag, so the child keeps just
  // these and not the pipe ends they came from.
  posix_spawn_file_actions_adddup2(&actions, file >= 0 ? file : in_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);

  std::vector<char*> argv;
  // The array borrows the strings' own storage, so path and args must stay unchanged until the
  // spawn call returns.
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The program starts as a shell or an interface starts it: with the interrupt and the
  // file-size signal at their default actions, also when this process ignores them (a job
  // started in the background ignores the interrupt, and the child would inherit that).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The set of default signals takes effect only with this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close_stream(file);
  close_stream(in_pipe[0]);
  // The parent must give up its copy of the write end; otherwise reading would never meet end of
  // file after the child exits.
  close(out_pipe[1]);
  if (rc != 0) {
    close_stream(in_pipe[1]);
    close(out_pipe[0]);
    return false;
  }
  pid_ = pid;
  input_ = in_pipe[1];
  output_ = out_pipe[0];
  output_closed_ = false;
  exit_code_.reset();
  buffer_.clear();
  return true;
}

bool ChildProcess::write(std::string_view text) {
  return input_ >= 0 && write_all(input_, text.data(), text.size());
}

uint32_t ChildProcess::unread_input() const { return input_ >= 0 ? bytes_waiting(input_) : 0; }

void ChildProcess::close_stdin() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

ChildProcess::ReadStatus ChildProcess::read_line(std::string& line, uint32_t timeout_ms) {
  const uint32_t start = tick_count_ms();
  for (;;) {
    // Looking in the buffer before the clock hands out a line already held even with a timeout of
    // 0.
    const size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      line.assign(buffer_, 0, newline);
      buffer_.erase(0, newline + 1);
      return ReadStatus::line;
    }
    if (output_closed_ || output_ < 0) {
      // Output that ended without a newline still comes out as a last line; the call after it
      // gives closed.
      if (buffer_.empty()) return ReadStatus::closed;
      line.swap(buffer_);
      buffer_.clear();
      return ReadStatus::line;
    }
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps past zero
    // between the two readings.
    const uint32_t used = tick_count_ms() - start;
    if (used >= timeout_ms) return ReadStatus::timeout;
    pollfd p{output_, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(timeout_ms - used));
    if (r < 0 && errno != EINTR) return ReadStatus::closed;
    // A poll that timed out or was interrupted goes round again, where the elapsed time decides.
    if (r <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(output_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      output_closed_ = true;
    }
  }
}

std::optional<int> ChildProcess::wait_exit(uint32_t timeout_ms) {
  if (exit_code_ || pid_ < 0) return exit_code_;
  const uint32_t start = tick_count_ms();
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // A child ended by a signal gets 128 plus its number, as shells report it: SIGTERM, 15,
      // gives 143.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return exit_code_;
    }
    if (r < 0 && errno != EINTR) {
      // The child can no longer be waited for, so its id is forgotten and the exit code stays
      // empty.
      pid_ = -1;
      return exit_code_;
    }
    if (tick_count_ms() - start >= timeout_ms) return std::nullopt;
    sleep_ms(1);
  }
}

bool ChildProcess::send_signal(int signal_number) { return pid_ >= 0 && ::kill(pid_, signal_number) == 0; }

void ChildProcess::kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // SIGKILL cannot be caught or ignored, so this wait needs no timeout; it reaps the child so that
  // no zombie stays behind.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  exit_code_ = 128 + SIGKILL;
  pid_ = -1;
}

}  // namespace kerbo::platform
