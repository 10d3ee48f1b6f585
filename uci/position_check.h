// Positions the engine cannot search safely, refused before they reach the game record.
#pragma once

#include "uci/position_record.h"

namespace kerbo {

// Why the position cannot be searched, or null when it can. The position loaded in the
// engine is left as it was.
const char* position_fault(const PositionRecord& record);

}  // namespace kerbo
