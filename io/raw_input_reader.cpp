#include "core/build_config.h"
#if KERBO_RAW_INPUT_READER

#include "io/raw_input_reader.h"

#include <cstdio>
#include <cstring>

#include "io/send_line.h"

namespace kerbo {

RawInputReader::RawInputReader(platform::StreamHandle h, const uint32_t* debug_mode) : debug_mode_(debug_mode) {
  std::memset(line, 0, sizeof line);
  std::memset(pending, 0, sizeof pending);
  handle = h;
  // A terminal delivers whole lines already; there is nothing to switch off on it.
  is_pipe = platform::is_terminal(h) ? 0 : 1;
}

RawInputReader::~RawInputReader() = default;

// Moves the next line out of `pending` into `line`: a line ended by a newline, a piece
// of kLineSize - 1 bytes when `pending` is full without one, or at the end of input
// whatever is left.
bool RawInputReader::take_line() {
  if (held_ == 0) return false;
  if (piece_handed_) {
    piece_handed_ = false;
    // The line just handed out in full had exactly the room: its newline is no line.
    if (pending[0] == '\n') {
      --held_;
      std::memmove(pending, pending + 1, held_ + 1);
      if (held_ == 0) return false;
    }
  }
  const void* newline = std::memchr(pending, '\n', held_);
  size_t text = 0;
  size_t used = 0;
  if (newline != nullptr) {
    text = static_cast<size_t>(static_cast<const char*>(newline) - pending);
    used = text + 1;
  } else if (held_ == kLineSize - 1) {
    // No byte fits any more and no line can be cut: hand it out in a piece.
    text = used = held_;
    piece_handed_ = true;
  } else if (ended_) {
    text = used = held_;
  } else {
    return false;
  }
  std::memcpy(line, pending, text);
  line[text] = '\0';
  held_ -= used;
  std::memmove(pending, pending + used, held_);
  pending[held_] = '\0';
  return true;
}

const char* RawInputReader::hand_out() {
  if constexpr (kRawInputEchoesLines) {
    if (debug_mode_ != nullptr && *debug_mode_ != 0) {
      // The echo keeps to its work text's size: a line too long for it is cut.
      static constexpr char kPrefix[] = "info string ";
      char echo[4096];
      std::snprintf(echo, sizeof echo, "%s%.*s", kPrefix, static_cast<int>(sizeof echo - sizeof kPrefix), line);
      send_line(echo);
    }
  }
  return line;
}

const char* RawInputReader::console_read_line_517(int blocking) {
  for (;;) {
    if (take_line()) return hand_out();
    if (ended_) return nullptr;
    // No line could be cut, so `pending` is not full: there is room.
    char* free_space = pending + held_;
    const size_t room = kLineSize - 1 - held_;
    int64_t n = 0;
    if (blocking != 0) {
      // With nothing waiting, wait for one byte, then take the rest of what has come.
      uint32_t c = platform::bytes_waiting(handle);
      if (c == 0) c = 1;
      n = platform::read_wait(handle, free_space, c < room ? c : room);
    } else {
      n = platform::read_available(handle, free_space, room);
    }
    if (n < 0) {
      ended_ = true;  // a failed read counts as the end: it would fail again
    } else if (n == 0) {
      return nullptr;
    } else {
      held_ += static_cast<size_t>(n);
      pending[held_] = '\0';
    }
  }
}

}  // namespace kerbo

#endif  // KERBO_RAW_INPUT_READER
