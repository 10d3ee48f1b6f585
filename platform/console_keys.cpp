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

bool raw_mode = false;  // the terminal is in key-at-a-time mode

// Also from the background (the job may have been moved there since): a process that
// ignores SIGTTOU may set the mode without being stopped.
void restore_mode() {
  if (terminal < 0 || !raw_mode) return;
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, &previous);
  tcsetattr(terminal, TCSANOW, &saved_mode);
  sigaction(SIGTTOU, &previous, nullptr);
}

// A signal that ends the program must not leave the terminal without echo.
void restore_and_reraise(int signal_number) {
  restore_mode();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void close_terminal() {
  ::close(terminal);
  terminal = -1;
}

// Opens the terminal once and puts it in key-at-a-time mode when first used from the
// foreground; its mode comes back at exit. A job in the background of its terminal has no
// keys: reading the terminal or setting its mode would stop it.
int key_terminal() {
  if (terminal == kUnopened) terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || tcgetpgrp(terminal) != getpgrp()) return -1;
  if (raw_mode) return terminal;
  termios mode{};
  if (tcgetattr(terminal, &mode) != 0) {
    close_terminal();
    return terminal;
  }
  saved_mode = mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (tcsetattr(terminal, TCSANOW, &mode) != 0) {
    close_terminal();
    return terminal;
  }
  raw_mode = true;
  std::atexit(restore_mode);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    // A signal the program ignores stays ignored.
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      ::signal(s, restore_and_reraise);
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
    close_terminal();
    return kNoKey;
  }
}

}  // namespace kerbo::platform
