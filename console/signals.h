// The console builds ignore an interrupt and end with exit code 1 on a termination request.
#pragma once

namespace kerbo {

void wb_install_signal_handlers();

// The handler of both signals. It only ends the process (with a call that is safe in a
// handler), so no state of the interrupted program is touched.
extern "C" void wb_on_signal(int signal_number);

}  // namespace kerbo
