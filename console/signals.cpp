#include "console/signals.h"

#include <csignal>
#include <cstdlib>

namespace kerbo {

extern "C" void wb_on_signal(int signal_number) {
  // An interrupt is ignored: the handler stays installed and the interrupted read goes on.
  if (signal_number == SIGTERM) std::_Exit(1);
}

void wb_install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = wb_on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kerbo
