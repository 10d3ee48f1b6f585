// The folders that tests (and the fuzz targets) write their files in. Each is new, under the
// system's temporary folder ($TMPDIR, else /tmp), with a name that mkdtemp makes unique, so
// that two runs on one machine never meet; and each goes with all it holds when its owner
// does, also when a test fails or throws midway.
#pragma once

#include <string>

namespace kerbo {

// A folder of its own; `tag` begins its name, to tell whose it is.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "kerbo");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& str() const { return path_; }
  // The path of `name` in the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  long owner_;  // a child forked from the process that made it leaves it be
};

// A fresh folder that a test works in while it lives: the settings and log files of the
// xboard builds live in the current directory.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  static void write(const char* name, const std::string& text);
  // The file's bytes; empty when it does not exist.
  static std::string read(const char* name);

 private:
  std::string previous_;
  TempFolder folder_;
};

// The running test's own folder for helpers that write files on its behalf: made at the
// first call in a test, removed when that test ends, whatever its result.
const std::string& test_folder();

}  // namespace kerbo
