// The book's own random source: 15-bit values, as the weighted pick expects,
// with the same range and sequence on every platform. Seeded once from the
// calendar time; the first few draws are thrown away to get past the values
// that still lie close to the seed.
#pragma once

#include <cstdint>

namespace kerbo {

class BookRandom {
 public:
  static constexpr uint32_t kMax = 32767;

  void seed(uint32_t value) { state_ = value; }
  // Seeds with the calendar time t and discards (t AND 255) + 1 draws.
  void seed_from_time(uint32_t t);
  // 0 .. kMax.
  uint32_t next() {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) & kMax;
  }

 private:
  uint32_t state_ = 1;
};

}  // namespace kerbo
