/*
 * Sets SIGXFSZ to ignored for the whole process, which exec preserves.
 */
#include "platform/file_size_signal.h"

#include <csignal>

namespace kerbo::platform {

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kerbo::platform
