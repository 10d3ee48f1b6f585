/*
 * Runs the settings constructor on one small ini text after another, each in its own scratch
 * folder, and compares the resulting size and path with the values expected of the build under
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/scratch_directory.h"
#include "io/settings.h"

namespace kerbo {
namespace {

// The first builds: 1999-01-17 knows SIZE_HT only, the later ones PATH_TB as well.
struct IniCase {
  const char* name;
  std::string ini;
  // 4 is expected wherever the text gives no usable number: none at all, 0, 257 or overflowing
  // digits.
  int32_t size_ht;
  std::string path_117, path_later;
};

TEST(WbSettings, FileLinesPerBuild) {
  // Behind the nine characters of PATH_TB=" the closing quote is the line's 265th character; that
  // case expects an empty path.
  const std::string path_255(255, 'p');
  const IniCase cases[] = {
      {"empty file", "", 4, "", ""},
      {"example", "SIZE_HT=32\nPATH_TB=\"d:\\tb\"\n", 32, "", "d:\\tb"},
      {"minus is no sign", "SIZE_HT=-8\n", 8, "", ""},
      {"number cut", "SIZE_HT 64MB\n", 64, "", ""},
      {"zero", "SIZE_HT=0\n", 4, "", ""},
      {"no number", "SIZE_HT\n", 4, "", ""},
      {"too large", "SIZE_HT=257\n", 4, "", ""},
      {"largest", "SIZE_HT=256\n", 256, "", ""},
      {"overflowing digits", "SIZE_HT=99999999999\n", 4, "", ""},
      {"last wins", "SIZE_HT=8\nSIZE_HT=16\n", 16, "", ""},
      {"other keys unknown", "DRAW_VALUE=5\nLOG TRUE\nENABLE_BOOK FALSE\n", 4, "", ""},
      {"first pair behind the key", "PATH_TB \"a\" \"b\"\n", 4, "", "a"},
      {"one quote", "PATH_TB \"a\n", 4, "", ""},
      {"path over two pieces", "PATH_TB=\"" + path_255 + "\"\n", 4, "", ""},
  };
  for (const IniCase& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write(kSettingsFileName, c.ini);
    WbSettings s;
    // A field the constructor left unset would show as 0x55 bytes, not pass by chance as zero or
    // empty.
    std::memset(&s, 0x55, sizeof s);
    wb_settings_construct(s);
    EXPECT_EQ(s.size_ht, c.size_ht) << c.name;
    EXPECT_EQ(s.path_tb, build::kBuild > 117 ? c.path_later : c.path_117) << c.name;
  }
}

}  // namespace
}  // namespace kerbo
