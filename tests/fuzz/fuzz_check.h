// What every fuzz entry shares, whichever front end it drives: a broken promise stops the
// run, and the input read as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kerbo::fuzz {

// A broken promise of the code under test: stop here so the fuzzer keeps the input.
inline void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// The input as one C text: everything up to its first NUL, at most 4095 bytes.
inline std::string as_text(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size < 4095 ? size : 4095);
  return text.substr(0, text.find('\0'));
}

}  // namespace kerbo::fuzz
