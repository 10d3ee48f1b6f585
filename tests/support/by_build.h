// Expected values that differ by build: a column of rows {first build, value}, newest
// first; the build being tested reads the first row that its number reaches.
#pragma once

#include <initializer_list>

#include "core/build_config.h"

namespace kerbo::testing {

template <class T>
struct FromBuild {
  int first_build;
  T value;
};

template <class T>
constexpr T by_build(std::initializer_list<FromBuild<T>> rows) {
  for (const FromBuild<T>& row : rows)
    if (build::kBuild >= row.first_build) return row.value;
  return (rows.end() - 1)->value;
}

}  // namespace kerbo::testing
