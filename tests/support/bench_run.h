// The kerbo program started with a command line, as the benchmark is run, and the
// files it reads and writes in a scratch folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/scratch_directory.h"

namespace kerbo::testing {

// A folder no other run uses, also one of the same test in another build, and the files
// written in it.
class BenchFolder : public TempFolder {
 public:
  BenchFolder() : TempFolder("kerbo-bench") {}

  std::string write(const std::string& name, const std::string& text) const {
    const std::string path = *this / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
  }
};

// The whole file, or nothing when it does not exist.
inline std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ProgramRun {
  std::optional<int> exit_code;
  std::vector<std::string> lines;
};

// Runs the program with `args` to its end. A "uci" waits on its input: a program
// that spoke UCI would answer it.
inline ProgramRun run_program(const std::vector<std::string>& args, uint32_t timeout_ms = 60000) {
  EngineProcess engine(args);
  engine.send("uci");
  ProgramRun run;
  run.lines = engine.remaining_lines(timeout_ms);
  run.exit_code = engine.wait_exit(timeout_ms);
  return run;
}

}  // namespace kerbo::testing
