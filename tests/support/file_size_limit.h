// A file-size limit on the programs a test starts, as `ulimit -f` or `prlimit --fsize` sets
// one, with the limit's signal at its default action in the program, as a shell or a driver
// leaves it (a write past the limit raises it, and by default it ends the process).
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/blocking_files.h"

namespace kerbo::testing {

// While it stands, this process's limit is `bytes`, and every program started meanwhile
// (through ChildProcess or DetachedProcess, which give it the signal at its default) keeps
// that limit for its whole run. This process lets the signal pass meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    held_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (handler_ == SIG_ERR) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool held() const { return held_; }

 private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_ERR;
  bool held_ = false;
};

// The program run as a shell runs `ulimit -f; PROGRAM ARGS < INPUT >> OUTPUT`: the limit in
// bytes on every file it writes, its output appended to OUTPUT. Gives its exit code, or
// nothing when a signal ended it or it had not ended within the time.
inline std::optional<int> run_with_output_to(const std::vector<std::string>& args, const char* input,
                                             const char* output, rlim_t limit, uint32_t timeout_ms = 20000) {
  std::vector<std::string> all{KERBO_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  return answer_within(timeout_ms, [&] {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit l{};
    if (getrlimit(RLIMIT_FSIZE, &l) != 0) return 126;
    l.rlim_cur = limit;
    const int in = open(input, O_RDONLY);
    const int out = open(output, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (setrlimit(RLIMIT_FSIZE, &l) != 0 || in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 ||
        dup2(out, STDOUT_FILENO) < 0)
      return 126;
    execv(argv[0], argv.data());
    return 127;
  });
}

}  // namespace kerbo::testing
