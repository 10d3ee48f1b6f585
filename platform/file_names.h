// File names as the users of the original system write them: '\' between the parts of a
// path, and letters in whatever case (its file system does not tell case apart).
#pragma once

#include <string>

namespace kerbo::platform {

// The name of the file on this system: every '\' becomes '/', and each part of the path
// that does not exist as written is replaced by the entry of its directory whose name
// differs from it only in case (the first in sorted order when there are several). Parts
// that match nothing are kept as written, so a file to be created gets the name as given.
std::string native_file_name(const char* name);

// Whether two names are the same when case is not told apart (ASCII letters).
bool same_name_ignoring_case(const std::string& a, const std::string& b);

}  // namespace kerbo::platform
