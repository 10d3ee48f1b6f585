#include "platform/console_keys.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace kerbo::platform {

namespace {

constexpr int kUnopened = -2;

int terminal = kUnopened;  // the terminal's descriptor, -1 when there is none
termios saved_mode{};

void restore_mode() {
  if (terminal >= 0) tcsetattr(terminal, TCSANOW, &saved_mode);
}

// A signal that ends the program must not leave the terminal without echo.
void restore_and_reraise(int signal_number) {
  restore_mode();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Opens the terminal once, in key-at-a-time mode; its mode comes back at exit.
int key_terminal() {
  if (terminal != kUnopened) return terminal;
  terminal = -1;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return terminal;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) {
    ::close(fd);
    return terminal;
  }
  saved_mode = mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &mode) != 0) {
    ::close(fd);
    return terminal;
  }
  terminal = fd;
  std::atexit(restore_mode);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current{};
    // A signal the program ignores stays ignored.
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(s, restore_and_reraise);
  }
  return terminal;
}

bool wait_readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeout_ms);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool console_key_waiting() {
  const int fd = key_terminal();
  return fd >= 0 && wait_readable(fd, 0);
}

int console_read_key() {
  const int fd = key_terminal();
  if (fd < 0) return kNoKey;
  for (;;) {
    unsigned char key = 0;
    const ssize_t n = ::read(fd, &key, 1);
    if (n == 1) return key;
    if (n < 0 && errno == EINTR) continue;
    // The terminal has gone: no key will come.
    ::close(fd);
    terminal = -1;
    return kNoKey;
  }
}

}  // namespace kerbo::platform
