// An append that either happens whole or leaves the file as it was: a reader of the file
// (the next turn of a game played through it) never finds half a line, and a writer that
// fails can say so.
#pragma once

#include <string_view>

namespace kerbo::platform {

// Appends the text to the named file, creating a missing one. True when every byte was
// written; otherwise false with errno telling why, and the file cut back to its length
// before (a file that this call created stays, empty).
bool append_whole(const char* name, std::string_view text);
// The same, only to a regular file (a missing one is created): a pipe, a device or a folder
// of the name is written nothing (false), and the open never waits.
bool append_whole_to_regular_file(const char* name, std::string_view text);

}  // namespace kerbo::platform
