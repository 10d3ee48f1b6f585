// The check every fuzz entry makes of the code under test.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kerbo::fuzz {

// A broken promise of the code under test: stop here so the fuzzer keeps the input.
inline void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace kerbo::fuzz
