// What the Edwards prober's tests share: the writer's table files, scratch places per
// build, and probes of men written as "Ke1 Qh8".
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/build_config.h"
#include "core/forms/tablebase_block.h"
#include "tbkit/edwards_tablebase.h"
#include "support/tablebase_files.h"

namespace kerbo::edwards_testing {

namespace fs = std::filesystem;
using tbkit::EdwardsTablebase;
using testing::ScratchDirectory;

// What the probers of the tests answer without a value: the build's own.
inline constexpr int32_t kNoAnswer = kEdwardsNoAnswer;

// The writer's files, made once per writer program and shared by every test program.
inline const fs::path& edwards_tables() {
  static const fs::path dir = [] {
    const fs::path writer(KERBO_EDWARDS_WRITER);
    const fs::path base = writer.parent_path() / "edwards-tables";
    const auto stamp = fs::last_write_time(writer).time_since_epoch().count();
    const fs::path done = base / std::to_string(stamp);
    if (fs::exists(done / "complete")) return done;
    fs::create_directories(base);
    const fs::path scratch = base / ("tmp-" + std::to_string(std::random_device()()));
    std::string command = "'";
    command.append(writer.string()).append("' '").append(scratch.string()).append("'");
    if (std::system(command.c_str()) != 0) throw std::runtime_error("edwards_table_writer failed");
    std::ofstream(scratch / "complete") << "ok\n";
    std::error_code lost;  // another test program was first
    fs::rename(scratch, done, lost);
    if (lost) fs::remove_all(scratch);
    // Files of earlier writers are of no more use (scratch folders may still be filling).
    for (const fs::directory_entry& entry : fs::directory_iterator(base, lost))
      if (entry.path() != done && entry.path().filename().string().rfind("tmp-", 0) != 0)
        fs::remove_all(entry.path(), lost);
    return done;
  }();
  return dir;
}

// A tag per build: the test programs of the builds run at the same time.
inline std::string tag(const char* what) { return std::string(what) + std::to_string(build::kBuild); }

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingDirectory() { fs::current_path(old_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path old_;
};

constexpr Square sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

inline PieceType type_of(char letter) {
  switch (letter) {
    case 'P': return PAWN;
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'R': return ROOK;
    case 'Q': return QUEEN;
    case 'K': return KING;
  }
  return EMPTY;
}

// Men as "Ke1 Qh8", added in that order.
inline void add_men(EdwardsTablebase& tb, int side, const std::string& men) {
  std::istringstream in(men);
  std::string man;
  while (in >> man) ASSERT_EQ(tb.xb_edwards_add_piece(type_of(man[0]), side, sq(man.c_str() + 1)), 1) << man;
}

inline int32_t probe(EdwardsTablebase& tb, const std::string& white, const std::string& black, int side) {
  tb.xb_edwards_clear_pieces();
  add_men(tb, WHITE, white);
  add_men(tb, BLACK, black);
  return tb.xb_edwards_probe(side);
}

inline std::string leaf(const EdwardsTablebase& tb) { return fs::path(tb.file_name).filename().string(); }

class EdwardsTables : public ::testing::Test {
 protected:
  // A prober reading dir.
  EdwardsTablebase& tables_in(const fs::path& dir) {
    tb_ = std::make_unique<EdwardsTablebase>(kNoAnswer);
    tb_->xb_edwards_init(dir.string().c_str());
    return *tb_;
  }

  void copy(const std::string& name, const std::string& as = "") {
    fs::copy_file(edwards_tables() / name, dir_ / (as.empty() ? name : as));
  }

  ScratchDirectory dir_{tag("tables")};
  std::unique_ptr<EdwardsTablebase> tb_;
};

}  // namespace kerbo::edwards_testing
