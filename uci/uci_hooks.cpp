// The core's outward calls that the UCI front end answers outside its reports and poll.
#include "core/hooks.h"
#include "io/send_line.h"
#include "uci/cpu_meter.h"

namespace kerbo {

int cpu_within_limit() { return cpu_meter.cpu_within_limit(); }

void ticker_restart() { cpu_meter.ticker_restart(); }

void send_diagnostic_line(const char* text) { send_line(text); }

}  // namespace kerbo
