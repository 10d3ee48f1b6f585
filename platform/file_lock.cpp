#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kerbo::platform {

FileLock::FileLock(const char* name) {
  if (name == nullptr) return;
  struct stat status {};
  if (stat(name, &status) == 0 ? !S_ISREG(status.st_mode) : errno != ENOENT) return;
  // O_NONBLOCK: a pipe put in the file's place meanwhile does not hold the open.
  int fd = -1;
  do {
    fd = open(name, O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return;
  }
  // flock, not fcntl: its lock belongs to this descriptor, so the other opens and closes of
  // the same file by this process leave it in place.
  int locked = -1;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing the only descriptor of the lock releases it
}

}  // namespace kerbo::platform
