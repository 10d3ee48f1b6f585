#include "console/repeated_positions.h"

#include <gtest/gtest.h>

#include <vector>

namespace kerbo {
namespace {

constexpr WbKeyPair kA{1, 10}, kB{2, 20}, kC{3, 30}, kD{4, 40};

int32_t collect(const std::vector<WbKeyPair>& keys, WbRepeatedKeys& out) {
  return wb_collect_repeated_positions(keys.data(), keys.data() + keys.size(), out);
}

TEST(WbContainsKeyPair, BothWordsMustMatch) {
  const std::vector<WbKeyPair> keys = {kA, kB};
  EXPECT_EQ(wb_contains_key_pair(keys.data(), keys.data() + 2, kB), 1);
  EXPECT_EQ(wb_contains_key_pair(keys.data(), keys.data() + 2, kC), 0);
  EXPECT_EQ(wb_contains_key_pair(keys.data(), keys.data() + 2, WbKeyPair{1, 11}), 0);
  EXPECT_EQ(wb_contains_key_pair(keys.data(), keys.data() + 1, kB), 0);  // the last is excluded
}

TEST(WbCollectRepeatedPositions, CountsAndOrder) {
  WbRepeatedKeys out{};
  // B twice, A three times: two keys, negated; listed by first occurrence.
  EXPECT_EQ(collect({kC, kB, kA, kD, kB, kA, kA}, out), -2);
  EXPECT_EQ(out.keys[0], kB);
  EXPECT_EQ(out.keys[1], kA);

  EXPECT_EQ(collect({kA, kB, kA}, out), 1);
  EXPECT_EQ(out.keys[0], kA);
  EXPECT_EQ(collect({kA, kB, kC}, out), 0);
  EXPECT_EQ(collect({}, out), 0);
  EXPECT_EQ(collect({kA, WbKeyPair{1, 11}, kA, WbKeyPair{1, 11}, WbKeyPair{1, 12}}, out), 2);
}

TEST(WbCollectRepeatedPositions, ListIsBoundedButEveryKeyCounts) {
  // 70 keys each twice, then the 70th a third time: the list takes the first 64, and the
  // threefold key beyond them still marks the result.
  std::vector<WbKeyPair> keys;
  for (int round = 0; round < 2; ++round)
    for (uint32_t k = 0; k < 70; ++k) keys.push_back(WbKeyPair{k, k});
  WbRepeatedKeys out{};
  EXPECT_EQ(collect(keys, out), kRepeatedKeysMax);
  EXPECT_EQ(out.keys[63], (WbKeyPair{63, 63}));
  keys.push_back(WbKeyPair{69, 69});
  EXPECT_EQ(collect(keys, out), -kRepeatedKeysMax);
}

}  // namespace
}  // namespace kerbo
