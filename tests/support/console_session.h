// A console build driven over pipes as its opponent drives it: words in, the engine's
// lines out, every line kept for the checks that follow.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/pattern.h"

namespace kerbo::testing {

class ConsoleSession {
 public:
  // Generous: the sanitizer builds search slowly on a busy machine, and a move may take
  // a few seconds of the engine's clock.
  static constexpr uint32_t kLineMs = 30000;

  ConsoleSession() = default;

  EngineProcess& engine() { return engine_; }

  // One word (or words). A blank before and a line end after it are spare bytes for the
  // key that "Position Nulle" waits for, wherever that wait comes; the word reader passes
  // over them otherwise.
  void word(const std::string& text) { engine_.send_raw(" " + text + "\n\n"); }

  // Lines up to and including the first one that `wanted` accepts; nothing when none came.
  std::optional<std::string> until(const std::function<bool(const std::string&)>& wanted,
                                   uint32_t timeout_ms = kLineMs) {
    while (std::optional<std::string> line = engine_.line(timeout_ms)) {
      transcript_.push_back(*line);
      if (wanted(*line)) return line;
    }
    return std::nullopt;
  }
  std::optional<std::string> until_line(const std::string& text) {
    return until([&](const std::string& l) { return l == text; });
  }
  std::optional<std::string> until_prefix(const std::string& head) {
    return until([&](const std::string& l) { return l.rfind(head, 0) == 0; });
  }
  // The engine's move text from head on: the oldest build prints its book candidates on
  // the line, without a line end, before the move.
  std::optional<std::string> until_move(const std::string& head) {
    const std::optional<std::string> line =
        until([&](const std::string& l) { return l.find(head) != std::string::npos; });
    if (!line) return line;
    return line->substr(line->find(head));
  }

  // The rest of the output, once the program has ended or gone quiet.
  void drain(uint32_t timeout_ms = 2000) {
    while (std::optional<std::string> line = engine_.line(timeout_ms)) transcript_.push_back(*line);
  }

  const std::vector<std::string>& transcript() const { return transcript_; }
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (const std::string& l : transcript_) n += l == text ? 1 : 0;
    return n;
  }
  size_t count_matching(const Pattern& pattern) const {
    size_t n = 0;
    for (const std::string& l : transcript_) n += pattern.matches(l) ? 1 : 0;
    return n;
  }
  std::string tail(size_t lines = 40) const {
    std::string text;
    for (size_t i = transcript_.size() > lines ? transcript_.size() - lines : 0; i < transcript_.size(); ++i)
      text += transcript_[i] + "\n";
    return text;
  }

 private:
  EngineProcess engine_;
  std::vector<std::string> transcript_;
};

// A thinking line: depth, score, centiseconds, nodes and the variation in French.
inline const Pattern& thinking_line() {
  static const Pattern pattern(R"(^(\d+): (-?\d+) (\d+) (\d+) (.*)$)");
  return pattern;
}

// One move of a variation in French notation.
inline bool is_french_move(const std::string& text) {
  static const Pattern pattern(
      R"(^(o-o|o-o-o|[RDTFC][a-h]?[1-8]?x?[a-h][1-8]|([a-h]x)?[a-h][1-8](=[DTFC])?)\+{0,2}$)");
  return pattern.matches(text);
}

}  // namespace kerbo::testing
