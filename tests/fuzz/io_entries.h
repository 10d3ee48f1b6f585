// What the fuzz targets of the shared readers in io/ do with one input: the raw line reader
// (raw_input) and the settings file (settings). The fuzzers call these, and so does the
// normal test suite when it replays the seeds and the inputs that once broke something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "console/wb_settings.h"
#include "io/raw_input_reader.h"
#include "io/settings.h"
#include "platform/input_stream.h"
#include "support/scratch_directory.h"
#include "uci/command_input.h"
#include "xboard/command_input.h"
#include "xboard/xb_settings.h"

namespace kerbo::fuzz {

// A file of this process (several fuzzing jobs may run side by side), in a folder that goes
// when the process ends.
inline std::string temp_path(const char* what) {
  static const TempFolder folder("kerbo-fuzz-io");
  return folder / what;
}

// The text as a C string sees it: up to its first NUL.
inline std::string up_to_nul(const std::string& text) { return text.substr(0, text.find('\0')); }

// ---- raw_input ------------------------------------------------------------------------------

// What the reader gives, in order: "L" and a line handed out, or "R" and how a dropped
// line began (its report).
inline std::vector<std::string> raw_events;
inline std::string raw_event(char kind, const std::string& text) {
  std::string event(1, kind);
  event += text;
  return event;
}
inline void raw_report(const char* start) { raw_events.push_back(raw_event('R', start)); }

// The bytes the reader is fed: the input from byte 3 on, where 0xFF n c stands for the
// byte c repeated 64 * (n + 1) times, so that short inputs reach the longest lines.
inline std::string raw_stream(const uint8_t* data, size_t size) {
  std::string bytes;
  for (size_t i = 3; i < size && bytes.size() < 200000; ++i) {
    if (data[i] != 0xFF) {
      bytes += static_cast<char>(data[i]);
    } else if (i + 2 < size) {
      bytes.append(64 * (size_t{data[i + 1]} + 1), static_cast<char>(data[i + 2]));
      i += 2;
    }
  }
  return bytes;
}

// What the reader must give for the bytes, by its promise: each line that fits whole, each
// longer one dropped and reported (when `reports`) with its first 40 characters.
inline std::vector<std::string> raw_expected(const std::string& bytes, size_t longest, bool reports) {
  std::vector<std::string> events;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    if (line.size() <= longest)
      events.push_back(raw_event('L', up_to_nul(line)));
    else if (reports)
      events.push_back(raw_event('R', up_to_nul(line.substr(0, kShownOfLongLine))));
    at = end + 1;
  }
  return events;
}

// Bytes through a pipe to the raw line reader in one of its forms, in pieces whose sizes
// the input chooses. Byte 0: bit 0 the xboard form (else the UCI one), bit 1 waiting reads
// while another thread writes (else polling reads between the writes), bit 2 debug mode
// (the UCI form's echo), bit 3 the UCI form's own notice instead of a recorded report.
// Bytes 1 and 2 seed the piece sizes. Every line handed out must be a whole line of the
// input, in order, none longer than the form allows; every longer one dropped and reported
// once; the end of input reported, after which reads give nothing at once.
inline void raw_input_input(const uint8_t* data, size_t size) {
  const uint8_t flags = size > 0 ? data[0] : 0;
  const RawInputForm form = (flags & 1) != 0 ? kXbRawInput : UciRawInput::kForm;
  const bool waiting = (flags & 2) != 0;
  const uint32_t debug_mode = (flags & 4) != 0 ? 1 : 0;
  const bool own_notice = (flags & 1) == 0 && (flags & 8) != 0;
  uint32_t seed = (size > 1 ? data[1] : 0) | (size > 2 ? data[2] : 0) << 8;
  const std::string bytes = raw_stream(data, size);
  std::vector<size_t> pieces;
  for (size_t at = 0; at < bytes.size();) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t pick = seed >> 16;
    // Mostly small pieces, some as large as a long line.
    const size_t piece = 1 + ((pick & 3) != 0 ? (pick >> 2) % 16 : (pick >> 2) % 8192);
    pieces.push_back(std::min(piece, bytes.size() - at));
    at += pieces.back();
  }

  raw_events.clear();
  platform::PipeEnds pipe = platform::open_pipe();
  expect(pipe.read_end != platform::kNoStream, "a pipe");
  auto reader =
      std::make_unique<RawInputReader>(pipe.read_end, form, &debug_mode, own_notice ? nullptr : &raw_report);
  expect(reader->line_size() == form.line_size, "the form's line room");
  const size_t longest = form.line_size - 1;
  size_t reads = 0;
  // Reads until none is handed out; each line is held against the form's room.
  auto read_all = [&](int blocking) {
    while (const char* line = reader->console_read_line_517(blocking)) {
      const std::string text(line);
      expect(text.size() <= longest, "a line within the form's room");
      raw_events.push_back(raw_event('L', text));
      expect(++reads <= bytes.size() + 2, "one line per line end at most");
    }
  };

  if (waiting) {
    std::thread writer([&] {
      size_t at = 0;
      for (size_t piece : pieces) {
        platform::write_all(pipe.write_end, bytes.data() + at, piece);
        at += piece;
      }
      platform::close_stream(pipe.write_end);
    });
    read_all(1);
    writer.join();
  } else {
    size_t at = 0;
    for (size_t piece : pieces) {
      expect(platform::write_all(pipe.write_end, bytes.data() + at, piece), "the piece fits the pipe");
      at += piece;
      expect(reader->line_waiting(), "bytes written are waiting");
      read_all(0);
      // A polling read that gives none has taken every byte there was.
      expect(!reader->line_waiting(), "nothing waits after a polling read gave none");
      expect(!reader->input_ended(), "no end before the writer has closed");
    }
    platform::close_stream(pipe.write_end);
    read_all(flags & 16 ? 1 : 0);
  }
  expect(reader->input_ended(), "the end of input is told");
  expect(reader->console_read_line_517(1) == nullptr, "nothing after the end, even waiting");
  expect(reader->console_read_line_517(0) == nullptr, "nothing after the end");
  expect(!reader->line_waiting(), "nothing waits after the end");
  expect(raw_events == raw_expected(bytes, longest, !own_notice), "the lines that fit, whole and in order");
  reader.reset();
  platform::close_stream(pipe.read_end);
}

// ---- settings -------------------------------------------------------------------------------

// A number read from the file is one it spells (its digits are there), but for 0 and the
// 32-bit limits that a longer number is held at.
inline bool spelled(const std::string& file, int32_t value, int32_t by_default) {
  if (value == by_default || value == 0 || value == INT32_MAX || value == INT32_MIN) return true;
  return file.find(std::to_string(value < 0 ? -int64_t{value} : int64_t{value})) != std::string::npos;
}

// A path read from the file stood between two double quotes of it, and fits its room.
inline bool quoted_in(const std::string& file, const char* path) {
  const std::string text(path);
  if (text.empty()) return true;
  return text.size() < kSettingsPathSize && text.find('"') == std::string::npos &&
         file.find('"' + text + '"') != std::string::npos;
}

// The bytes as the settings file "Kerbo.ini", read as every build's front end reads it:
// each flag 0 or 1, each value in its range, a key the file does not name (or the build
// does not know) at its default.
inline void settings_input(const uint8_t* data, size_t size) {
  // The programs read the first 64 KB of the file: a little more reaches past that.
  if (size > kSettingsFileBytes + 4096) size = kSettingsFileBytes + 4096;
  static const std::string path = temp_path("settings");
  const std::string file(reinterpret_cast<const char*>(data), size);
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    if (size != 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  auto names = [&](const char* key) { return file.find(key) != std::string::npos; };

  const XbSettingsKeys xb_keys[] = {{false}, kXbSettingsKeys, {true}};
  for (const XbSettingsKeys keys : xb_keys) {
    XbSettings s;
    xb_settings_construct(s, keys, path.c_str());
    for (int32_t flag : {s.enable_resign, s.enable_book, s.log})
      expect(flag == 0 || flag == 1, "a flag is 0 or 1");
    expect(names("SIZE_HT") || s.size_ht == 4, "the table size by default");
    expect(names("DRAW_VALUE") || s.draw_value == 0, "the draw value by default");
    expect(names("ENABLE_RESIGN") || s.enable_resign == 1, "resigning by default");
    expect(names("ENABLE_BOOK") || s.enable_book == 1, "the book by default");
    expect((keys.log && names("LOG")) || s.log == 0, "no log by default");
    expect(names("PATH_TB") || s.path_tb[0] == '\0', "no tablebase path by default");
    expect(spelled(file, s.size_ht, 4) && spelled(file, s.draw_value, 0), "a number the file spells");
    expect(quoted_in(file, s.path_tb), "a path quoted in the file");
  }
  for (const WbSettingsKeys keys : {WbSettingsKeys{false}, WbSettingsKeys{true}}) {
    WbSettings s;
    wb_settings_construct(s, keys, path.c_str());
    expect(s.size_ht >= 1 && s.size_ht <= 256, "the table size in its range");
    expect(names("SIZE_HT") || s.size_ht == 4, "the table size by default");
    expect((keys.path_tb && names("PATH_TB")) || s.path_tb[0] == '\0', "no tablebase path by default");
    expect(spelled(file, s.size_ht, 4), "a number the file spells");
    expect(quoted_in(file, s.path_tb), "a path quoted in the file");
  }
  std::remove(path.c_str());
}

}  // namespace kerbo::fuzz
