// What an opened file is: a folder, a device or a pipe opens as a stream as well. The files a
// program opens by itself (books, settings, log, tables) must be regular files: a pipe that
// nobody writes to would hold the open or the first read for ever, a device such as /dev/zero
// would never end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kerbo::platform {

// True when the open stream is a regular file (not a folder, device or pipe).
bool is_regular_file(std::FILE* file);

// Opens the named file only when it is a regular file (a link to one counts), and so that the
// open itself never waits: a pipe, a device or a folder of that name gives null, as a missing
// file does. `mode` begins with 'r' (read) or 'a' (append; a missing file is created); any
// further letters ("b", "t") change nothing here.
std::FILE* open_regular_file(const char* name, const char* mode);
// The same open as a descriptor (-1 when it gives none), for writing (appending) or reading.
int open_regular_descriptor(const char* name, bool append);

// The bytes of the stream from where it stands, at most `limit` of them; `more` (when given)
// tells whether the stream held more than that.
std::string read_at_most(std::FILE* file, std::size_t limit, bool* more = nullptr);

}  // namespace kerbo::platform
