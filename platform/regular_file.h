// What an opened file is: a folder, a device or a pipe opens as a stream as well.
#pragma once

#include <cstdio>

namespace kerbo::platform {

// True when the open stream is a regular file (not a folder, device or pipe).
bool is_regular_file(std::FILE* file);

}  // namespace kerbo::platform
