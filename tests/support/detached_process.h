// The program started in a session of its own: either with no terminal at all (standard
// input empty, output to a pipe), or with a pseudo-terminal as its controlling terminal, on
// which the test types keys and reads what the program prints.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "support/memory_limit.h"

namespace kerbo::testing {

class DetachedProcess {
 public:
  static constexpr uint32_t kAnswerMs = 20000;
  static constexpr uid_t kNobody = 65534;

  // background: on the terminal, but in a process group of its own that is not the
  // terminal's foreground group (a job started with "&"). unprivileged (without a terminal):
  // when this process is root, the program runs as the user "nobody", whom file modes bind.
  // address_space (without a terminal): a limit of the program's memory (memory_limit.h),
  // set before it starts; 0 for none.
  DetachedProcess(const std::vector<std::string>& args, bool terminal, bool background = false,
                  bool unprivileged = false, AddressSpaceLimit address_space = {0}) {
    std::vector<std::string> all{KERBO_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The sanitizer's limit comes through its options: the environment is made here, as the
    // child only runs the calls it may run between fork and exec.
    std::string sanitizer_options =
        "ASAN_OPTIONS=" + allocation_limit_options(address_space, getenv("ASAN_OPTIONS"));
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string_view(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
    env.push_back(sanitizer_options.data());
    env.push_back(nullptr);
    const bool limited = address_space.kilobytes != 0;
    // In the program the interrupt and the file-size signal are at their default actions, as a
    // shell or a driver starts it, whatever this process does with them.
    const auto as_started_by_a_driver = [] {
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGXFSZ, SIG_DFL);
    };
    if (terminal) {
      termios mode{};
      cfmakeraw(&mode);
      mode.c_lflag |= ICANON | ECHO;  // the terminal as a user has it
      pid_ = forkpty(&fd_, nullptr, &mode, nullptr);
      if (pid_ == 0) {
        as_started_by_a_driver();
        if (background) {
          const pid_t job = fork();
          if (job == 0) {
            setpgid(0, 0);
            execv(argv[0], argv.data());
            _exit(127);
          }
          int status = 0;
          if (job < 0 || waitpid(job, &status, 0) != job) _exit(127);
          _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        execv(argv[0], argv.data());
        _exit(127);
      }
      return;
    }
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      as_started_by_a_driver();
      setsid();  // no controlling terminal
      const int none = open("/dev/null", O_RDONLY);
      dup2(none, STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      if (limited && kAddressSpaceReserved) {
        execve(argv[0], argv.data(), env.data());
        _exit(127);
      }
      if (limited) {
        const rlim_t bytes = static_cast<rlim_t>(address_space.kilobytes) * 1024;
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      }
      if (unprivileged && geteuid() == 0) {
        // Opened first: "nobody" may not reach the program's folder.
        const int program = open(argv[0], O_RDONLY | O_CLOEXEC);
        if (program < 0 || setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
          _exit(126);
        fexecve(program, argv.data(), environ);
        _exit(127);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
  }
  ~DetachedProcess() {
    if (pid_ > 0 && !exit_code_) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  DetachedProcess(const DetachedProcess&) = delete;
  DetachedProcess& operator=(const DetachedProcess&) = delete;

  bool started() const { return pid_ > 0 && fd_ >= 0; }
  pid_t pid() const { return pid_; }
  // Keys typed on the terminal.
  bool type(const std::string& keys) {
    return ::write(fd_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // Reads until the output holds text (true) or the time is up or the output ends.
  bool read_until(const std::string& text, uint32_t timeout_ms = kAnswerMs) {
    const uint32_t start = platform::tick_count_ms();
    while (text_.find(text) == std::string::npos) {
      if (platform::tick_count_ms() - start >= timeout_ms) return false;
      if (!read_some(50) && closed_) return false;
    }
    return true;
  }
  // The exit code once the program has ended (its output read to the end), or nothing.
  std::optional<int> wait_exit(uint32_t timeout_ms = kAnswerMs) {
    const uint32_t start = platform::tick_count_ms();
    while (!exit_code_) {
      read_some(20);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        while (read_some(20)) {
        }
        break;
      }
      if (platform::tick_count_ms() - start >= timeout_ms) return std::nullopt;
    }
    return exit_code_;
  }
  // Whether the program still runs.
  bool running() {
    int status = 0;
    return !exit_code_ && waitpid(pid_, &status, WNOHANG) == 0;
  }
  const std::string& output() const { return text_; }

 private:
  // Reads what has come within the time; false when nothing came or the output ended.
  bool read_some(int timeout_ms) {
    if (closed_ || fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) return true;
      closed_ = true;  // EOF on a pipe, EIO on a terminal whose program has gone
      return false;
    }
    text_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool closed_ = false;
  std::optional<int> exit_code_;
  std::string text_;
};

}  // namespace kerbo::testing
