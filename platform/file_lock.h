// An advisory lock on a file that several processes take turns on: each holds the file for
// itself from its reading to its writing. A process that takes no lock is not hindered.
#pragma once

namespace kerbo::platform {

class FileLock {
 public:
  // Waits until the named file is this process's alone. A missing file is created empty so
  // that there is something to lock; a name that is no regular file, or one that cannot be
  // opened or created, gives no lock (held() is false) and nothing waits.
  explicit FileLock(const char* name);
  // Releases the lock; the end of the process releases it as well, on every path.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace kerbo::platform
