/*
 * Makes the whole process ignore SIGINT, a setting that exec preserves.
 */
#include "platform/interrupt_signal.h"

#include <csignal>

namespace kerbo::platform {

void ignore_interrupt_signal() { std::signal(SIGINT, SIG_IGN); }

}  // namespace kerbo::platform
