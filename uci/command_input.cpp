#include "uci/command_input.h"

#include "platform/input_stream.h"
#include "uci/dispatcher.h"
#include "uci/search_control.h"

namespace kerbo {

namespace {

// The raw reader is told where the debug switch lives; ConsoleInput reads it itself. A line
// too long to read is the dispatcher's to tell of.
template <typename Reader>
Reader standard_input_reader() {
  if constexpr (std::is_same_v<Reader, UciRawInput>)
    return Reader(platform::stdin_handle(), &search_control.debug_mode, &uci_drop_long_line);
  else
    return Reader(platform::stdin_handle(), &uci_drop_long_line);
}

}  // namespace

CommandInput console_input = standard_input_reader<CommandInput>();

}  // namespace kerbo
