// Keys pressed on the terminal the program runs in, read one at a time as they are typed
// (no line editing, no echo): the test modes' space and ESC. The keys come from the
// process's own terminal (/dev/tty), never from standard input, which may be the
// protocol's pipe. Without a terminal no key is ever waiting and no read waits.
#pragma once

namespace kerbo::platform {

inline constexpr int kKeyEscape = 27;
inline constexpr int kNoKey = -1;

// Whether a key has been pressed and not read yet; never waits.
bool console_key_waiting();
// The next key, waiting for one; kNoKey at once when there is no terminal (or it closed).
int console_read_key();

}  // namespace kerbo::platform
