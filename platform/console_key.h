// The console's unbuffered key read: one key press, not echoed, without waiting for the
// return key.
#pragma once

#include <cstdio>

namespace kerbo::platform {

// The next key of the stream: on a terminal one key press (the terminal's line mode and
// echo are off while it waits, and come back afterwards); on a pipe or file the next byte.
// EOF at the end of input.
int wait_for_key_press(std::FILE* stream);

}  // namespace kerbo::platform
