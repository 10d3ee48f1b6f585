#include "platform/file_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace kerbo::platform {

namespace {

// Writes the text at the end of the open file and closes it; see append_whole.
bool write_whole_and_close(int fd, std::string_view text) {
  struct stat status {};
  const bool sized = fstat(fd, &status) == 0;
  const char* at = text.data();
  std::size_t left = text.size();
  int failure = 0;
  while (left > 0) {
    const ssize_t n = write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  // Part of the text may have gone in before the failure: none of it is left behind.
  if (failure != 0 && sized && S_ISREG(status.st_mode) && at != text.data())
    (void)ftruncate(fd, status.st_size);
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return true;
  errno = failure;
  return false;
}

}  // namespace

bool append_whole(const char* name, std::string_view text) {
  if (name == nullptr) {
    errno = EINVAL;
    return false;
  }
  int fd = -1;
  do {
    fd = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  return write_whole_and_close(fd, text);
}

bool append_whole_to_regular_file(const char* name, std::string_view text) {
  const int fd = open_regular_descriptor(name, true);
  return fd >= 0 && write_whole_and_close(fd, text);
}

}  // namespace kerbo::platform
