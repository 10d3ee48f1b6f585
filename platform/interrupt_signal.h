// The interrupt signal that interfaces on this system send a program of the first xboard
// protocol version before each move they hand it (to wake a program that reads its input
// only on a signal). The xboard builds read their input anyway, so they let it pass.
#pragma once

namespace kerbo::platform {

void ignore_interrupt_signal();

}  // namespace kerbo::platform
