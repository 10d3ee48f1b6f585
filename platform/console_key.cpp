/*
 * Reads one byte through stdio, taking a terminal out of line mode only around that read.
 */
#include "platform/console_key.h"

#include <termios.h>
#include <unistd.h>

namespace kerbo::platform {

int wait_for_key_press(std::FILE* stream) {
  const int fd = fileno(stream);
  termios saved{};
  if (fd < 0 || !isatty(fd) || tcgetattr(fd, &saved) != 0) return std::getc(stream);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps the keys already typed, which TCSAFLUSH would discard.
  tcsetattr(fd, TCSANOW, &raw);
  const int c = std::getc(stream);
  tcsetattr(fd, TCSANOW, &saved);
  return c;
}

}  // namespace kerbo::platform
