// The console builds' input: blank-separated words of standard input, read as they come
// (the reader waits for each one).
#pragma once

namespace kerbo {

// Room of the word buffer, the terminator included.
inline constexpr int kWbWordBufferSize = 1024;

// The next word, or null at the end of input. A word too long for the buffer is passed
// over whole (none of its characters is read as a word). The word "quit" ends the program
// at once with exit code 1. The text stays until the next call.
const char* wb_read_word();

// Waits for one key press (on a terminal, without echo or the return key; otherwise the
// next byte); false at the end of input.
bool wb_wait_for_key();

}  // namespace kerbo
