#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "support/scratch_directory.h"
#include "xboard/xb_settings.h"

namespace kerbo {
namespace {

// One file's settings, with the LOG flag per family: the 4.2x builds know no LOG key.
struct IniCase {
  const char* name;
  std::string ini;
  int32_t size_ht, draw_value, enable_resign, enable_book;
  int32_t log_42x, log_50x;
  std::string path_tb;
};

XbSettings read(const std::string& ini) {
  ScratchDirectory dir;
  ScratchDirectory::write(kSettingsFileName, ini);
  XbSettings s;
  std::memset(&s, 0x55, sizeof s);  // whatever the object held before
  xb_settings_construct(s, kXbSettingsKeys);
  return s;
}

// The text padded with empty lines to `size` bytes.
std::string padded(std::string text, std::size_t size) {
  text.resize(size, '\n');
  return text;
}

TEST(XbSettings, FileLinesPerBuild) {
  const std::string long_tail(kSettingsLineChars - 9, 'x');  // "SIZE_HT=8" fills the rest of a piece
  const std::string path_246(246, 'p');                      // the longest that fits behind the key
  const std::size_t bound = kSettingsFileBytes;              // the most of the file that is read
  const IniCase cases[] = {
      {"empty file", "", 4, 0, 1, 1, 0, 0, ""},
      {"example", "SIZE_HT=32\nDRAW_VALUE=-10\nENABLE_BOOK FALSE\nPATH_TB=\"C:\\tb\\nalimov\"\n", 32, -10, 1,
       0, 0, 0, "C:\\tb\\nalimov"},
      {"no number", "SIZE_HT\n", 0, 0, 1, 1, 0, 0, ""},
      {"number cut", "SIZE_HT = 64MB\n", 64, 0, 1, 1, 0, 0, ""},
      {"negative", "DRAW_VALUE=-25\n", 4, -25, 1, 1, 0, 0, ""},
      {"lone minus", "DRAW_VALUE - 25\n", 4, 0, 1, 1, 0, 0, ""},
      {"no end of line", "SIZE_HT 12", 12, 0, 1, 1, 0, 0, ""},
      {"too large", "SIZE_HT=99999999999\nDRAW_VALUE=-99999999999\n", INT_MAX, INT_MIN, 1, 1, 0, 0, ""},
      {"TRUE then FALSE", "ENABLE_RESIGN TRUE, not FALSE\n", 4, 0, 0, 1, 0, 0, ""},
      {"flag neither", "ENABLE_RESIGN=FALSE\nENABLE_RESIGN=yes\n", 4, 0, 0, 1, 0, 0, ""},
      {"last wins", "SIZE_HT=8\nSIZE_HT=16\nENABLE_BOOK=FALSE\nENABLE_BOOK=TRUE\n", 16, 0, 1, 1, 0, 0, ""},
      {"LOG", "LOG=TRUE\n", 4, 0, 1, 1, 0, 1, ""},
      {"LOG prefix", "LOGGING TRUE\n", 4, 0, 1, 1, 0, 1, ""},
      {"keys at line start, same case", " SIZE_HT=8\nsize_ht=8\nx LOG TRUE\nEnable_Book FALSE\n", 4, 0, 1, 1,
       0, 0, ""},
      {"one quote", "PATH_TB=\"C:\\tb\n", 4, 0, 1, 1, 0, 0, ""},
      {"two pairs", "PATH_TB \"a b\" \"c\"\n", 4, 0, 1, 1, 0, 0, "a b"},
      {"empty path", "PATH_TB=\"\"\n", 4, 0, 1, 1, 0, 0, ""},
      {"longest path", "PATH_TB\"" + path_246 + "\"\n", 4, 0, 1, 1, 0, 0, path_246},
      // A long line is read in pieces: a piece is a line of its own.
      {"piece begins with a key", "SIZE_HT=8" + long_tail + "LOG TRUE\n", 8, 0, 1, 1, 0, 1, ""},
      {"path over two pieces", "PATH_TB=\"" + std::string(300, 'p') + "\"\n", 4, 0, 1, 1, 0, 0, ""},
      // Only the head of a long file is read: the line the bound cuts is not, nor what follows.
      {"line that ends at the bound", padded("", bound - 10) + "SIZE_HT=8\nSIZE_HT=16\n", 8, 0, 1, 1, 0, 0,
       ""},
      {"line cut by the bound", padded("SIZE_HT=8\n", bound - 4) + "SIZE_HT=12345\n", 8, 0, 1, 1, 0, 0, ""},
      {"line past the bound", padded("", bound) + "DRAW_VALUE=5\n", 4, 0, 1, 1, 0, 0, ""},
  };
  for (const IniCase& c : cases) {
    const XbSettings s = read(c.ini);
    EXPECT_EQ(s.size_ht, c.size_ht) << c.name;
    EXPECT_EQ(s.draw_value, c.draw_value) << c.name;
    EXPECT_EQ(s.enable_resign, c.enable_resign) << c.name;
    EXPECT_EQ(s.enable_book, c.enable_book) << c.name;
    EXPECT_EQ(s.log, build::kBuild >= 500 ? c.log_50x : c.log_42x) << c.name;
    EXPECT_EQ(s.path_tb, c.path_tb) << c.name;
  }
}

TEST(XbSettings, MissingFileLeavesDefaults) {
  ScratchDirectory dir;
  XbSettings s;
  std::memset(&s, 0x55, sizeof s);
  xb_settings_construct(s, kXbSettingsKeys);
  EXPECT_EQ(s.size_ht, 4);
  EXPECT_EQ(s.draw_value, 0);
  EXPECT_EQ(s.enable_resign, 1);
  EXPECT_EQ(s.enable_book, 1);
  EXPECT_EQ(s.log, 0);
  EXPECT_STREQ(s.path_tb, "");
}

TEST(XbSettings, ParseInt) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"=32", 32},  {"", 0},       {"abc", 0}, {" = -25", -25}, {"- 25", 0},
                        {"64MB", 64}, {"x-3y7", -3}, {"--5", 0}, {"=007", 7},     {"2147483647", INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(xb_settings_parse_int(c.text), c.value) << c.text;
}

TEST(XbSettings, ParseQuoted) {
  char pair[] = "PATH_TB \"a b\" c \"d\"";
  const char* quoted = xb_settings_parse_quoted(pair);
  ASSERT_NE(quoted, nullptr);
  EXPECT_STREQ(quoted, "a b");
  char one[] = "PATH_TB \"a";
  EXPECT_EQ(xb_settings_parse_quoted(one), nullptr);
  char none[] = "PATH_TB a";
  EXPECT_EQ(xb_settings_parse_quoted(none), nullptr);
}

}  // namespace
}  // namespace kerbo
