// A line reader under test on the far end of a pipe that the test writes into.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/input_stream.h"

namespace kerbo::test {

// `Read` is the reader's line read, given the blocking flag; null means no line.
template <class Reader, const char* (Reader::*Read)(int)>
class PipedReader {
 public:
  // The reader is built on the pipe's read end, followed by `args`.
  template <class... Args>
  explicit PipedReader(Args... args)
      : pipe_(platform::open_pipe()), reader_(std::make_unique<Reader>(pipe_.read_end, args...)) {}
  ~PipedReader() {
    platform::close_stream(pipe_.write_end);
    platform::close_stream(pipe_.read_end);
  }
  PipedReader(const PipedReader&) = delete;
  PipedReader& operator=(const PipedReader&) = delete;

  void write(const std::string& bytes) {
    ASSERT_TRUE(platform::write_all(pipe_.write_end, bytes.data(), bytes.size()));
  }
  void close_writer() {
    platform::close_stream(pipe_.write_end);
    pipe_.write_end = platform::kNoStream;
  }
  std::optional<std::string> read(int blocking) {
    const char* text = ((*reader_).*Read)(blocking);
    if (text == nullptr) return std::nullopt;
    return std::string(text);
  }
  // Bytes still in the pipe, not yet taken in by the reader.
  uint32_t waiting() const { return platform::bytes_waiting(pipe_.read_end); }
  Reader& reader() { return *reader_; }

 private:
  platform::PipeEnds pipe_;
  std::unique_ptr<Reader> reader_;  // large: off the stack
};

}  // namespace kerbo::test
