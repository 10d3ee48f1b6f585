/*
 * Runs std::regex behind Match and Pattern, copying the groups out of each std::smatch as strings,
 * so that a Match outlives the text it was found in.
 */
#include "support/pattern.h"

#include <regex>

namespace kerbo::testing {

namespace {

// A group that took no part keeps its place as "": "(a)|(b)" on "b" gives {"b", "", "b"}.
std::vector<std::string> groups_of(const std::smatch& m) {
  std::vector<std::string> groups;
  groups.reserve(m.size());
  for (const std::ssub_match& group : m) groups.push_back(group.str());
  return groups;
}

}  // namespace

struct Pattern::Compiled {
  std::regex re;
};

// The static string keeps the returned reference valid for a group number past the end.
const std::string& Match::operator[](std::size_t group) const {
  static const std::string kNone;
  return group < groups_.size() ? groups_[group] : kNone;
}

// A malformed expression throws std::regex_error here, before any matching.
Pattern::Pattern(const std::string& expression)
    : compiled_(std::make_shared<const Compiled>(Compiled{std::regex(expression)})) {}

bool Pattern::matches(const std::string& text) const { return std::regex_match(text, compiled_->re); }

Match Pattern::match(const std::string& text) const {
  std::smatch m;
  if (!std::regex_match(text, m, compiled_->re)) return Match();
  return Match(groups_of(m));
}

Match Pattern::search(const std::string& text) const {
  std::smatch m;
  if (!std::regex_search(text, m, compiled_->re)) return Match();
  // Group 0 is there even when the matched text is empty, so such a Match is still true.
  return Match(groups_of(m));
}

std::vector<Match> Pattern::search_all(const std::string& text) const {
  std::vector<Match> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), compiled_->re); it != std::sregex_iterator();
       ++it)
    found.push_back(Match(groups_of(*it)));
  return found;
}

std::string Pattern::replace(const std::string& text, const std::string& with) const {
  return std::regex_replace(text, compiled_->re, with);
}

}  // namespace kerbo::testing
