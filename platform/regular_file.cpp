#include "platform/regular_file.h"

#include <sys/stat.h>

namespace kerbo::platform {

bool is_regular_file(std::FILE* file) {
  struct stat status {};
  return file != nullptr && fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace kerbo::platform
