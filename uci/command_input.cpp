#include "uci/command_input.h"

#include "platform/input_stream.h"
#include "uci/search_control.h"

namespace kerbo {

namespace {

// The raw reader is told where the debug switch lives; ConsoleInput reads it itself.
template <typename Reader>
Reader standard_input_reader() {
  if constexpr (std::is_same_v<Reader, UciRawInput>)
    return Reader(platform::stdin_handle(), &search_control.debug_mode);
  else
    return Reader(platform::stdin_handle());
}

}  // namespace

CommandInput console_input = standard_input_reader<CommandInput>();

}  // namespace kerbo
