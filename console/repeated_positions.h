// Repeated positions among the game's keys since the last irreversible move.
#pragma once

#include <cstdint>

namespace kerbo {

// A position key as the game record keeps it.
struct WbKeyPair {
  uint32_t low;
  uint32_t high;
  bool operator==(const WbKeyPair&) const = default;
};

inline constexpr int kRepeatedKeysMax = 64;

struct WbRepeatedKeys {
  WbKeyPair keys[kRepeatedKeysMax];  // in the order of their first occurrence
};

// 1 when a pair with both words equal to key lies in [first, last), else 0.
int32_t wb_contains_key_pair(const WbKeyPair* first, const WbKeyPair* last, const WbKeyPair& key);
// The keys that occur more than once in [first, last), put into out (the first
// kRepeatedKeysMax of them); gives how many were put there, negated when some key of the
// range occurs three times or more.
int32_t wb_collect_repeated_positions(const WbKeyPair* first, const WbKeyPair* last, WbRepeatedKeys& out);

}  // namespace kerbo
