// The front end's hooks that the root search reports through. Each hook that
// gives an int asks the search to stop with a non-zero answer.
#pragma once

#include <cstdint>

#include "core/types.h"

namespace kerbo {

void report_nodes(uint64_t node_count);
int on_iteration_start(int32_t depth);
int on_root_move(MoveCode move, int32_t index, int32_t count);
int on_root_result(Score score, int32_t bound, const PvLine& pv);
int on_multipv_result(Score score, int32_t bound, const PvLine& pv);
int is_infinite();
// The easy-move candidate of the root list (0 when none).
void set_easy_move(MoveCode move);

}  // namespace kerbo
