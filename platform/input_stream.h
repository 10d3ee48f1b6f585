// Byte streams of the process: standard input, pipes and files, read without
// the C library's buffering so that a poll can never wait on a partial line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo::platform {

using StreamHandle = int;
inline constexpr StreamHandle kNoStream = -1;

StreamHandle stdin_handle();

// True when the stream is an interactive terminal (not a pipe or file).
bool is_terminal(StreamHandle h);

// Bytes that can be read at once; never blocks. 0 when nothing is waiting or the query fails.
// A terminal in line mode counts only lines already entered.
uint32_t bytes_waiting(StreamHandle h);

// Reads at most `capacity` of the bytes already waiting; never blocks.
// Gives the count read, 0 when nothing is waiting, -1 at the end of input or on an error.
int64_t read_available(StreamHandle h, char* out, size_t capacity);

// Waits until at least one byte is there and reads at most `capacity` bytes.
// Gives the count read, or -1 at the end of input or on an error.
int64_t read_wait(StreamHandle h, char* out, size_t capacity);

void close_stream(StreamHandle h);

// Writes every byte; false when the stream is closed or fails.
bool write_all(StreamHandle h, const char* data, size_t size);

struct PipeEnds {
  StreamHandle read_end = kNoStream;
  StreamHandle write_end = kNoStream;
};

// A fresh pipe; both ends kNoStream when none could be made.
PipeEnds open_pipe();

// A file opened for reading, or kNoStream.
StreamHandle open_input_file(const char* path);

}  // namespace kerbo::platform
