// Where the Edwards prober looks for its files, and what it prints at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/edwards_test_support.h"

namespace kerbo {
namespace {

using namespace edwards_testing;
using testing::ScratchDirectory;

// A white pawn that runs: a win whatever the tables' distance.
int32_t runner(EdwardsTablebase& tb) { return probe(tb, "Kg7 Ph5", "Ka1", WHITE); }

std::string with_backslashes(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

TEST(EdwardsDirectory, DirectoryTexts) {
  ScratchDirectory tables(tag("tables")), empty(tag("empty"));
  fs::copy_file(edwards_tables() / "kpk.tbw", tables / "kpk.tbw");
  const std::string d = tables.str();
  // Either separator, with or without a closing one; joined with '/'.
  for (const std::string& text : {d, d + "/", d + "\\", with_backslashes(d), with_backslashes(d) + "\\"}) {
    SCOPED_TRACE(text);
    EdwardsTablebase tb(kNoAnswer);
    tb.xb_edwards_init(text.c_str());
    EXPECT_STREQ(tb.path, (d + "/").c_str());
    EXPECT_EQ(tb.available, 1);
    EXPECT_GT(runner(tb), 0);
    EXPECT_EQ(std::string(tb.file_name), d + "/kpk.tbw");
  }
  EdwardsTablebase tb(kNoAnswer);
  tb.xb_edwards_init(empty.str().c_str());
  EXPECT_EQ(tb.available, 0);
  EXPECT_EQ(runner(tb), kNoAnswer);
}

TEST(EdwardsDirectory, EmptyTextIsTheCurrentDirectory) {
  ScratchDirectory tables(tag("tables"));
  fs::copy_file(edwards_tables() / "kpk.tbw", tables / "kpk.tbw");
  WorkingDirectory cwd(tables.str());
  EdwardsTablebase tb(kNoAnswer);  // starts without a directory
  EXPECT_EQ(tb.available, 1);
  EXPECT_GT(runner(tb), 0);
  EXPECT_STREQ(tb.file_name, "kpk.tbw");
  for (const char* text : {"", static_cast<const char*>(nullptr)}) {
    tb.xb_edwards_init(text);
    EXPECT_EQ(tb.available, 1);
    EXPECT_STREQ(tb.path, "");
    EXPECT_GT(runner(tb), 0);
  }
}

// Makes the directory base/... whose name is length characters long; gives it.
std::string nested_directory(const std::string& base, std::size_t length) {
  std::string p = base;
  while (p.size() < length) {
    const std::size_t left = length - p.size() - 1;  // after the separator
    p.push_back('/');
    p.append(left <= 100 ? left : 50, 'x');
  }
  fs::create_directories(p);
  return p;
}

// The directory must leave room for the longest table name; one that does not is
// refused, and nothing is read (not the current directory either).
TEST(EdwardsDirectory, OverLongDirectoryIsRefused) {
  ScratchDirectory base(tag("long")), cwd_tables(tag("cwd"));
  fs::copy_file(edwards_tables() / "kpk.tbw", cwd_tables / "kpk.tbw");
  WorkingDirectory cwd(cwd_tables.str());
  const std::size_t longest = EdwardsTablebase::kLongestDirectory;  // with its separator
  const std::string fits = nested_directory(base.str(), longest - 1);
  const std::string too_long = nested_directory(base.str() + "/y", longest);
  fs::copy_file(edwards_tables() / "kpk.tbw", fs::path(fits) / "kpk.tbw");
  fs::copy_file(edwards_tables() / "kpk.tbw", fs::path(too_long) / "kpk.tbw");

  EdwardsTablebase tb(kNoAnswer);
  tb.xb_edwards_init(fits.c_str());
  EXPECT_EQ(tb.available, 1);
  EXPECT_EQ(std::strlen(tb.path), longest);
  EXPECT_GT(runner(tb), 0);

  // A closing separator counts: the same directory with one fits as well.
  tb.xb_edwards_init((fits + "/").c_str());
  EXPECT_EQ(tb.available, 1);

  for (const std::string& text : {too_long, too_long + "/", std::string(300, 'z'), std::string(5000, 'z')}) {
    SCOPED_TRACE(text.size());
    tb.xb_edwards_init(text.c_str());
    EXPECT_EQ(tb.available, 0);
    EXPECT_TRUE(tb.path_refused);
    EXPECT_EQ(runner(tb), kNoAnswer);
  }
  tb.xb_edwards_init("");  // a new text is taken again
  EXPECT_EQ(tb.available, 1);
  EXPECT_GT(runner(tb), 0);
}

// Names built in lower case find files copied in another case; the exact name first.
TEST_F(EdwardsTables, FileNamesInAnotherCase) {
  copy("kpk.tbw", "KPK.TBW");
  copy("kqk.tbw", "Kqk.Tbw");
  copy("krk.tbb", "krk.TBB");
  copy("kqk.tbb");
  fs::copy_file(edwards_tables() / "kqk.tbw", dir_ / "KQK.TBB");  // the wrong values
  EdwardsTablebase& tb = tables_in(dir_.str());
  EXPECT_EQ(tb.available, 1);
  EXPECT_EQ(probe(tb, "Kb6 Qh7", "Ka8", WHITE), 126);
  EXPECT_EQ(leaf(tb), "Kqk.Tbw");
  EXPECT_EQ(probe(tb, "Ka1", "Kb3 Rh1", WHITE), -126);
  EXPECT_EQ(leaf(tb), "krk.TBB");
  EXPECT_EQ(probe(tb, "Kb6 Qb7", "Ka8", BLACK), -126);
  EXPECT_EQ(leaf(tb), "kqk.tbb");
  EXPECT_GT(runner(tb), 0);
  EXPECT_EQ(leaf(tb), "KPK.TBW");
}

template <typename F>
std::string printed_by(F&& f) {
  ::testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// What each build's probes answer without a value; the prober itself prints nothing when
// it finds its tables, at start-up (in the current directory) or at the init with a
// directory (the console builds' texts are their set-up's).
TEST(EdwardsDirectory, BuildColumn) {
  struct Row {
    int build;
    int32_t no_answer;
  } const rows[] = {{509, 99999}, {427, 999}, {306, 999}, {117, 999}};
  const Row* row = nullptr;
  for (const Row& r : rows)
    if (r.build == build::kBuild) row = &r;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(kNoAnswer, row->no_answer);

  ScratchDirectory tables(tag("tables")), empty(tag("empty"));
  fs::copy_file(edwards_tables() / "kpk.tbw", tables / "kpk.tbw");
  {
    WorkingDirectory cwd(tables.str());
    EXPECT_EQ(printed_by([] { EdwardsTablebase tb(kNoAnswer); }), "");
  }
  WorkingDirectory cwd(empty.str());
  std::unique_ptr<EdwardsTablebase> tb;
  EXPECT_EQ(printed_by([&] { tb = std::make_unique<EdwardsTablebase>(kNoAnswer); }), "");
  EXPECT_EQ(printed_by([&] { tb->xb_edwards_init(tables.str().c_str()); }), "");
  EXPECT_EQ(tb->available, 1);
  EXPECT_EQ(printed_by([&] { tb->xb_edwards_init(empty.str().c_str()); }), "");
  EXPECT_EQ(runner(*tb), row->no_answer);
}

}  // namespace
}  // namespace kerbo
