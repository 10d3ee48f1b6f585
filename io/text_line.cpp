#include "io/text_line.h"

namespace kerbo {

std::size_t read_text_line(std::FILE* file, char* text, std::size_t room) {
  std::size_t n = 0;
  // Adding to n keeps a room of 0 from wrapping round, as room - 1 would; a room of 4 takes 3
  // bytes and the NUL.
  while (n + 1 < room) {
    const int c = std::getc(file);
    if (c == EOF) break;
    text[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (room > 0) text[n] = '\0';
  return n;
}

bool pass_over_rest_of_line(std::FILE* file) {
  int c = 0;
  while ((c = std::getc(file)) != EOF && c != '\n') {
  }
  return c == '\n';
}

}  // namespace kerbo
