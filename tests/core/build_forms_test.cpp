// The README's table of whole-file forms by program is kept by the build: each program
// checks its own column against the forms its build number takes, and that every form of
// core/build_config.h has its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/build_config.h"
#include "support/pattern.h"

namespace kerbo {
namespace {

namespace fs = std::filesystem;
using testing::Match;
using testing::Pattern;

const fs::path kTop = fs::path(__FILE__).parent_path().parent_path().parent_path();

// Each form's line of core/build_config.h, as the preprocessor reads it for this build.
const std::map<std::string, bool> kFormsOfThisBuild = {
    {"KERBO_OLDER_ORDERING", KERBO_OLDER_ORDERING},
    {"KERBO_SCORED_MOVE_LIST", KERBO_SCORED_MOVE_LIST},
    {"KERBO_OLDER_SQUARE_RULE", KERBO_OLDER_SQUARE_RULE},
    {"KERBO_OLDER_SEARCH", KERBO_OLDER_SEARCH},
    {"KERBO_TWO_SLOT_TABLE", KERBO_TWO_SLOT_TABLE},
    {"KERBO_SINGLE_SLOT_TABLE", KERBO_SINGLE_SLOT_TABLE},
    {"KERBO_XB_TABLE", KERBO_XB_TABLE},
    {"KERBO_XB_REPETITION_PROBE", KERBO_XB_REPETITION_PROBE},
    {"KERBO_TABLEBASE_BLOCK", KERBO_TABLEBASE_BLOCK},
    {"KERBO_WRONG_BISHOP_RULE", KERBO_WRONG_BISHOP_RULE},
    {"KERBO_CONSOLE_INPUT", KERBO_CONSOLE_INPUT},
    {"KERBO_TICKER", KERBO_TICKER},
    {"KERBO_XB_BITBOARD_PRINT", KERBO_XB_BITBOARD_PRINT},
    {"KERBO_FILE_MATCH", KERBO_FILE_MATCH},
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README's rows "| `KERBO_X` | files | what | programs |": the programs of each form.
std::map<std::string, std::set<std::string>> readme_rows() {
  std::map<std::string, std::set<std::string>> rows;
  std::istringstream lines(read_file(kTop / "README.md"));
  const Pattern row(R"(^\| `(KERBO_[A-Z0-9_]+)` \|.*\| ([^|]*) \|$)");
  for (std::string line; std::getline(lines, line);) {
    const Match m = row.match(line);
    if (!m) continue;
    std::set<std::string>& programs = rows[m[1]];
    std::istringstream names(m[2]);
    for (std::string name; names >> name;) {
      if (name.back() == ',') name.pop_back();
      programs.insert(name);
    }
  }
  return rows;
}

TEST(BuildForms, TheReadmeTableGivesThisProgramsForms) {
  const auto rows = readme_rows();
  for (const auto& [form, taken] : kFormsOfThisBuild) {
    const auto row = rows.find(form);
    ASSERT_NE(row, rows.end()) << "README.md has no row for " << form;
    EXPECT_EQ(row->second.count(KERBO_PROGRAM) == 1, taken)
        << form << ": " << KERBO_PROGRAM << (taken ? " takes it" : " does not take it")
        << "; its README row says otherwise";
  }
  for (const auto& [form, programs] : rows)
    EXPECT_TRUE(kFormsOfThisBuild.count(form)) << "README.md row for unknown " << form;
}

// Every form's line is checked here, and its thresholds against the record where
// core/build_config.h lists the forms for the compiler.
TEST(BuildForms, EveryFormOfTheListIsChecked) {
  const std::string config = read_file(kTop / "core" / "build_config.h");
  const Pattern line(R"(#define (KERBO_[A-Z0-9_]+) \()");
  std::set<std::string> defined;
  for (const Match& m : line.search_all(config)) defined.insert(m[1]);
  ASSERT_FALSE(defined.empty());
  const std::size_t list = config.find("kWholeFileForms[] = {");
  ASSERT_NE(list, std::string::npos);
  std::set<std::string> listed;
  const std::string listing = config.substr(list, config.find("};", list) - list);
  const Pattern name(R"(KERBO_[A-Z0-9_]+)");
  for (const Match& m : name.search_all(listing)) listed.insert(m[0]);
  EXPECT_EQ(listed, defined) << "kWholeFileForms must list every form";
  for (const std::string& form : defined)
    EXPECT_TRUE(kFormsOfThisBuild.count(form)) << form << " is not checked here";
}

}  // namespace
}  // namespace kerbo
