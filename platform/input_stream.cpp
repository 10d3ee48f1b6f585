#include "platform/input_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace kerbo::platform {

namespace {

// Zero-time poll: true when a read would not block (data, end of input or an error).
bool readable_now(StreamHandle h) {
  pollfd p{h, POLLIN, 0};
  for (;;) {
    const int r = poll(&p, 1, 0);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return true;  // let the read report the error
  }
}

int64_t read_once(StreamHandle h, char* out, size_t capacity) {
  for (;;) {
    const ssize_t n = read(h, out, capacity);
    if (n > 0) return n;
    if (n == 0) return -1;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

}  // namespace

StreamHandle stdin_handle() { return STDIN_FILENO; }

bool is_terminal(StreamHandle h) { return isatty(h) == 1; }

uint32_t bytes_waiting(StreamHandle h) {
  int n = 0;
  if (ioctl(h, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<uint32_t>(n);
}

int64_t read_available(StreamHandle h, char* out, size_t capacity) {
  if (capacity == 0 || !readable_now(h)) return 0;
  int n = 0;
  if (ioctl(h, FIONREAD, &n) == 0 && n > 0 && static_cast<size_t>(n) < capacity)
    capacity = static_cast<size_t>(n);
  // Readable with nothing counted means the writer has gone (or end-of-file was typed):
  // the read then returns at once with the end.
  return read_once(h, out, capacity);
}

int64_t read_wait(StreamHandle h, char* out, size_t capacity) {
  if (capacity == 0) return 0;
  for (;;) {
    const int64_t n = read_once(h, out, capacity);
    if (n != 0) return n;
    // Non-blocking descriptor with nothing there: wait for it.
    pollfd p{h, POLLIN, 0};
    if (poll(&p, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

void close_stream(StreamHandle h) {
  if (h >= 0) close(h);
}

bool write_all(StreamHandle h, const char* data, size_t size) {
  // A reader that has gone must show as a failed write, not end the process.
  static const bool sigpipe_ignored = [] { return signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)sigpipe_ignored;
  while (size > 0) {
    const ssize_t n = write(h, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

PipeEnds open_pipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  return {fds[0], fds[1]};
}

StreamHandle open_input_file(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  return fd >= 0 ? fd : kNoStream;
}

}  // namespace kerbo::platform
