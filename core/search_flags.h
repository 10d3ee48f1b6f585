// Words shared by the search and the front end during a search.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/search_tables.h"

namespace kerbo {

struct SearchFlags {
  uint32_t stop_flag = 0;
  std::atomic<uint32_t> poll_flag{0};  // the one word the ticker thread writes
  uint64_t node_count = 0;             // 64 bits so long analyses report true counts
  int32_t max_ply = kNormalMaxPly;     // a mate search sets a shorter one
  uint32_t tb_hits = 0;
  uint32_t poll_count = 0;  // nodes since the last poll, before the ticker existed
};

extern SearchFlags search_flags;

}  // namespace kerbo
