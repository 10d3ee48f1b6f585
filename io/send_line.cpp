/*
 * Passes one line to stdout through stdio and flushes it.
 */
#include "io/send_line.h"

#include <cstdio>

namespace kerbo {

void send_line(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace kerbo
