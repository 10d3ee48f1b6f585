// The start of a UCI session: wait for "uci", answer with the engine's lines.
#pragma once

namespace kerbo {

// Leaves quit_requested at 1 when no "uci" came; then nothing has been printed.
void uci_handshake();

}  // namespace kerbo
