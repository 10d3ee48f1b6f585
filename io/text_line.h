// A line of a text file read as fgets reads it, but with its length in bytes: a NUL byte in
// the line would make a C string of it shorter, and a reader that measured it so would take
// the rest of a long line for a line of its own.
#pragma once

#include <cstddef>
#include <cstdio>

namespace kerbo {

// Reads at most room - 1 bytes into `text`, up to and with the line's newline, and ends them
// with a NUL. Gives the count of bytes read: 0 at the end of the file (room must be 2 or more).
std::size_t read_text_line(std::FILE* file, char* text, std::size_t room);

// Reads up to and with the next newline, so that the rest of a line too long for its room
// never reads as a line of its own. Gives whether a newline ended it (false at the end of
// the file).
bool pass_over_rest_of_line(std::FILE* file);

}  // namespace kerbo
