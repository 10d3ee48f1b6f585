#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kerbo::platform {

bool is_regular_file(std::FILE* file) {
  struct stat status {};
  return file != nullptr && fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

std::FILE* open_regular_file(const char* name, const char* mode) {
  if (mode == nullptr || (mode[0] != 'r' && mode[0] != 'a')) return nullptr;
  const bool append = mode[0] == 'a';
  const int fd = open_regular_descriptor(name, append);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, append ? "a" : "r");
  if (file == nullptr) close(fd);
  return file;
}

int open_regular_descriptor(const char* name, bool append) {
  if (name == nullptr) return -1;
  // Tested before the open, so that no device is ever opened (some act on an open); a file
  // that does not exist yet may still be created for appending.
  struct stat status {};
  if (stat(name, &status) == 0) {
    if (!S_ISREG(status.st_mode)) return -1;
  } else if (!append || errno != ENOENT) {
    return -1;
  }
  // O_NONBLOCK: should a pipe have taken the name since, its open does not wait for the other
  // end; the descriptor's own test below then refuses it.
  const int flags = (append ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
  int fd = -1;
  do {
    fd = open(name, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int status_flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status_flags < 0 ||
      fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string read_at_most(std::FILE* file, std::size_t limit, bool* more) {
  std::string bytes;
  if (more != nullptr) *more = false;
  if (file == nullptr) return bytes;
  char buffer[4096];
  while (bytes.size() < limit) {
    const std::size_t want = limit - bytes.size() < sizeof buffer ? limit - bytes.size() : sizeof buffer;
    const std::size_t got = std::fread(buffer, 1, want, file);
    bytes.append(buffer, got);
    if (got < want) return bytes;
  }
  if (more != nullptr) {
    const int c = std::fgetc(file);
    *more = c != EOF;
    if (c != EOF) std::ungetc(c, file);
  }
  return bytes;
}

}  // namespace kerbo::platform
