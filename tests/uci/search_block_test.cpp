// The search block's "go mate N" reference, and the core's steps before the root search
// that it feeds: the easy-move candidate and the ply limit of a mate search.
#include "uci/search_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/engine_think.h"
#include "core/types.h"

namespace kerbo {
namespace {

TEST(Thinking, EasyMoveCandidateAndMatePlyLimit) {
  auto entries = [](std::initializer_list<int32_t> scores) {
    std::vector<MoveListEntry> list;
    uint32_t m = 1;
    for (int32_t s : scores) list.push_back({s, m++});
    return list;
  };
  struct Case {
    std::vector<MoveListEntry> list;
    MoveCode expected;
  } cases[] = {
      {entries({500, 200, 100}), 1},  // 300 above all others
      {entries({500, 350, 100}), 0},  // a second move within 200 drops it
      {entries({100, 400, 150}), 2},  // far ahead of the one before and the one after
      {entries({-29000}), 1},         // a lone move above -29800 always
      {entries({}), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(easy_move_candidate(c.list.data(), c.list.data() + c.list.size()), c.expected);

  EXPECT_EQ(mate_search_ply_limit(0), 64);
  EXPECT_EQ(mate_search_ply_limit((14999 - 3) * 2), 5);    // "mate" 3
  EXPECT_EQ(mate_search_ply_limit((14999 - 1) * 2), 1);    // "mate" 1
  EXPECT_EQ(mate_search_ply_limit((14999 - 40) * 2), 64);  // beyond the tables' plies
  EXPECT_EQ(mate_search_ply_limit(29999), 1);              // below one ply

  // "go mate N" as the front end passes it on: 2N - 1 plies within the ply limit.
  const struct {
    int32_t moves;
    int plies;
  } mates[] = {{1, 1},    {3, 5},    {32, 63},   {33, 64},
               {998, 64}, {999, 64}, {1000, 64}, {std::numeric_limits<int32_t>::max(), 64}};
  for (const auto& m : mates)
    EXPECT_EQ(mate_search_ply_limit(mate_reference_score(m.moves)), m.plies) << m.moves;
  EXPECT_EQ(mate_reference_score(1000), 27998);
  EXPECT_EQ(mate_reference_score(std::numeric_limits<int32_t>::max()), -kInfinity);
}

}  // namespace
}  // namespace kerbo
