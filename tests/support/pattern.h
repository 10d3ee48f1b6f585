// Text patterns (ECMAScript regular expressions, as std::regex reads them) for the tests'
// checks of output lines. <regex> stays in pattern.cpp: its templates cost every source that
// includes it seconds of compile time, and the tests' sources are compiled once per program.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kerbo::testing {

// The groups of one match; false when there was none.
class Match {
 public:
  explicit operator bool() const { return !groups_.empty(); }
  // Group i's text ([0] the whole match); empty where the group took no part, as with
  // std::smatch.
  const std::string& operator[](std::size_t group) const;
  std::size_t size() const { return groups_.size(); }

 private:
  friend class Pattern;
  Match() = default;
  explicit Match(std::vector<std::string> groups) : groups_(std::move(groups)) {}
  std::vector<std::string> groups_;
};

// A compiled pattern; copies share it.
class Pattern {
 public:
  explicit Pattern(const std::string& expression);

  // Whether the whole text matches (std::regex_match).
  bool matches(const std::string& text) const;
  // The groups when the whole text matches.
  Match match(const std::string& text) const;
  // The first match anywhere in the text (std::regex_search).
  Match search(const std::string& text) const;
  // Every match in the text, from its start, none overlapping (std::sregex_iterator).
  std::vector<Match> search_all(const std::string& text) const;
  // The text with every match replaced (std::regex_replace; $1 and the like name groups).
  std::string replace(const std::string& text, const std::string& with) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace kerbo::testing
