// The "position" command: brings the game record to the position the interface names.
#pragma once

namespace kerbo {

void uci_position(const char* line);

}  // namespace kerbo
