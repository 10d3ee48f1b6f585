// The candidate list and weighted pick of the position-keyed books (Kerbo.boo and the
// three .bib books): root moves into booked positions, each with a weight, one chosen at
// random. A candidate is any struct with an `entry` (the root move) and an int32 `weight`.
#pragma once

#include <cstdint>
#include <ctime>
#include <utility>

#include "io/book_random.h"

namespace kerbo {

inline constexpr int32_t kMaxPositionBookCandidates = 32;

template <class Candidate>
class BookCandidateList {
 public:
  Candidate candidates[kMaxPositionBookCandidates] = {};
  int32_t candidate_count = 0;
  int32_t bias = 0;  // factor of the pick's bias step
  BookRandom random;

  // Seeded once, from the calendar time.
  BookCandidateList() { random.seed_from_time(static_cast<uint32_t>(std::time(nullptr))); }

  void xb_book_clear_candidates(int32_t new_bias) {
    for (Candidate& c : candidates) c = {};
    candidate_count = 0;
    bias = new_bias;
  }

  // Appends while there is room and the weight is 0 or more.
  void add(const Candidate& candidate) {
    if (candidate_count < kMaxPositionBookCandidates && candidate.weight >= 0)
      candidates[candidate_count++] = candidate;
  }

  // The chosen candidate, or null when the list is empty. Sorts the list by weight.
  Candidate* xb_book_pick_move();
};

template <class Candidate>
Candidate* BookCandidateList<Candidate>::xb_book_pick_move() {
  const int32_t count = candidate_count;
  if (count == 0) return nullptr;
  // Exchange sort, highest weight first; equal weights stay where it leaves them.
  for (int32_t i = 0; i + 1 < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      if (candidates[j].weight > candidates[i].weight) std::swap(candidates[i], candidates[j]);
    }
  }
  // Biased weights, their total and the draw in 64 bits: 32 weights of up to 2^31 - 1,
  // each raised by the highest of them, can neither wrap nor turn negative.
  int64_t weights[kMaxPositionBookCandidates];
  const int64_t raise = static_cast<int64_t>(bias) * candidates[0].weight;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    weights[i] = candidates[i].weight + raise;
    sum += weights[i];
  }
  int64_t r = random.next();
  int doublings = 0;
  while (r < sum && doublings < 31) {
    r *= 2;
    ++doublings;
  }
  if (r < sum) r = 1;
  if (sum <= 1) return &candidates[0];
  r %= sum;
  // The first candidate takes the draws 0 to w1, each later one the next w: a last
  // candidate of weight 1 is never chosen.
  for (int32_t i = 0; i < count; ++i) {
    if (weights[i] >= r) return &candidates[i];
    r -= weights[i];
  }
  return &candidates[0];
}

}  // namespace kerbo
