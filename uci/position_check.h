// Positions the engine cannot search safely, refused before they reach the game record.
#pragma once

#include "uci/position_record.h"

namespace kerbo {

// Why the position cannot be searched, or null when it can. Uses the core's board for
// its attack test, so it loads the record there.
const char* position_fault(const PositionRecord& record);

}  // namespace kerbo
