// The xboard builds' input: the reader of standard input that xboard mode opens, its line
// room, the answer to a line too long for it, and the command lines read from it (or, in
// the test modes, from the console keys).
#pragma once

#include "core/build_config.h"
#include "io/raw_input_reader.h"

namespace kerbo {

// The reader of xboard mode: lines of 4095 characters from 5.00, 2047 in 4.27, never echoed.
inline constexpr RawInputForm kXbRawInput = {build::from(500) ? 4096 : 2048, false};

// Enters xboard mode with a reader of standard input; 0 when it could not be made.
int xb_open_input_reader();

// The next command line, or null: in xboard mode from the reader ("quit" once the input
// has ended), in the test modes the console keys (ESC "quit", space "play").
const char* xb_read_command(int blocking);
// The next line of the reader (xboard mode), or null; a closing CR is dropped.
const char* xb_read_reader_line(int blocking);
// Whether the interface's input has ended (or there is no reader).
bool xb_input_ended();
// Whether a command line of the interface waits to be read (xboard mode); never waits.
bool xb_input_waiting();

// "Error (line too long): START...": a line too long for the reader, dropped whole.
void xb_send_long_line_error(const char* start);

}  // namespace kerbo
