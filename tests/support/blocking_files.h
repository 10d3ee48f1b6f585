// What may stand in a file's place and would hold a careless reader for ever: a named pipe
// that nobody writes to (its open waits for a writer) and a link to /dev/zero (it never
// ends). And a call run where its waiting cannot hold the test: in a child process that is
// killed when it has not ended in time.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace kerbo::testing {

struct BlockingFile {
  const char* what;
  bool (*make)(const std::string& path);
};

inline bool make_pipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }
inline bool make_link_to_zero(const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }

inline constexpr BlockingFile kBlockingFiles[] = {
    {"a pipe nobody writes to", make_pipe},
    {"a link to /dev/zero", make_link_to_zero},
};

// The call's answer (0 to 255) from a child process of its own, or nothing when the call had
// not ended within the time.
inline std::optional<int> answer_within(uint32_t timeout_ms, const std::function<int()>& call) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) ::_exit(call() & 0xff);
  const uint32_t start = platform::tick_count_ms();
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (platform::tick_count_ms() - start >= timeout_ms) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return std::nullopt;
    }
    platform::sleep_ms(5);
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace kerbo::testing
