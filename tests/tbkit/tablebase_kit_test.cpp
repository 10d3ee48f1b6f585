#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tbkit/class_table.h"
#include "tbkit/tablebase_kit.h"

namespace {

using kerbo::tbkit::class_table;
using kerbo::tbkit::kClassCount;

// Counts (White p n b r q, Black p n b r q) of a material written like "kqkr": the
// first k's men are White's.
std::vector<uint32_t> counts_of(const char* white, const char* black) {
  std::vector<uint32_t> counts(10, 0);
  const char* letters = "pnbrq";
  for (int side = 0; side < 2; ++side) {
    for (const char* l = side == 0 ? white : black; *l != 0; ++l) {
      const char* at = std::strchr(letters, *l);
      if (at != nullptr) ++counts[side * 5 + (at - letters)];
    }
  }
  return counts;
}

TEST(TablebaseClassTable, NumbersFollowTheClassList) {
  struct Case {
    int32_t number;
    const char* name;
  } cases[] = {{0, "kk"},    {1, "kpk"},   {5, "kqk"},    {6, "kpkp"},   {20, "kqkq"},  {21, "kppk"},
               {25, "kbnk"}, {35, "kqqk"}, {36, "kppkp"}, {37, "kppkn"}, {59, "kbnkr"}, {110, "kqqkq"}};
  for (const auto& c : cases) EXPECT_STREQ(class_table[c.number].name, c.name) << c.number;
  EXPECT_EQ(kerbo::tbkit::class_men(0), 2);
  EXPECT_EQ(kerbo::tbkit::class_men(19), 4);
  EXPECT_EQ(kerbo::tbkit::class_men(110), 5);
}

TEST(TablebaseClassTable, EveryClassIsFoundFromItsCountsWithEitherColourFirst) {
  for (int32_t c = 1; c < kClassCount; ++c) {
    std::string name = class_table[c].name;
    std::string first = name.substr(0, name.find('k', 1));
    std::string second = name.substr(name.find('k', 1));
    auto straight = counts_of(first.c_str(), second.c_str());
    auto swapped = counts_of(second.c_str(), first.c_str());
    EXPECT_EQ(kerbo::tbkit::kit_find_class(straight.data()), c) << name;
    // Equal materials are named with White first.
    EXPECT_EQ(kerbo::tbkit::kit_find_class(swapped.data()), first == second ? c : -c) << name;
  }
}

TEST(TablebaseClassTable, MaterialsWithoutAClassGiveZero) {
  const char* materials[][2] = {
      {"k", "k"},    {"kqqq", "k"},  {"kqrb", "k"},      {"kpp", "kpp"},
      {"kppp", "k"}, {"kqr", "krb"}, {"kpppppppp", "k"},
  };
  for (const auto& m : materials) {
    EXPECT_EQ(kerbo::tbkit::kit_find_class(counts_of(m[0], m[1]).data()), 0) << m[0] << m[1];
  }
}

TEST(TablebaseKit, CacheUnder32BytesIsRefused) {
  alignas(16) unsigned char block[64];
  EXPECT_EQ(kerbo::tbkit::kit_set_cache(block, 31), 0);
  EXPECT_EQ(kerbo::tbkit::kit_set_cache(nullptr, 64), 0);
  EXPECT_NE(kerbo::tbkit::kit_set_cache(block, 32), 0);
  EXPECT_EQ(kerbo::tbkit::kit_set_cache(block, 0), 0);
}

}  // namespace
