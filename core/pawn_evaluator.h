// Pawn sets, pawn key, masks, structure terms and the pawn hash.
// The sets and key are kept up to date move by move by making and unmaking moves;
// the masks are built once; the structure terms describe the configuration of the
// last probe or evaluation and are read by the other terms of the same evaluation.
#pragma once

#include <cstdint>

#include "core/build_config.h"
#include "core/types.h"
#include "core/zobrist.h"
#include "platform/large_pages.h"

namespace kerbo {

// The pawn hash holds 4096 entries up to 5.12, 32768 from 5.13 on.
inline constexpr int kPawnHashEntries = build::from(513) ? 32768 : 4096;
// A probe that misses answers 9999 up to 5.06, 32000 from 5.09 on.
inline constexpr int32_t kPawnHashMiss = build::from(509) ? 32000 : 9999;
// Before 5.09 isolated pawns are scored by their number per side (with +5 for one that an
// enemy pawn blocks on its file and no file term), there is no -2 for a pawn without a
// pawn beside it, and backward pawns lose more.
inline constexpr bool kIsolatedCountPenalty = build::before(509);

// Padded to one cache line: a probe touches exactly one line.
struct alignas(64) PawnHashEntry {
  uint64_t white_pawns;
  uint64_t black_pawns;
  uint64_t white_span;
  uint64_t black_span;
  uint32_t passed_files[2];
  uint32_t weak_files[2];
  int32_t structure_fixed;
  int32_t structure_scaled;
};
static_assert(sizeof(PawnHashEntry) == 64);

// By the rank index seen from the pawn's own side.
inline constexpr int32_t passed_pawn_bonus[8] = {0, 8, 12, 20, 40, 64, 104, 0};
inline constexpr int32_t defended_passer_bonus[8] = {0, 0, 0, 4, 12, 32, 64, 0};
// By square seen from White; a black pawn on s reads 63 - s.
inline constexpr int32_t blocked_pawn_penalty[64] = {
    0, 0, 0,  0,  0,  0,  0, 0,  //
    1, 2, 10, 18, 18, 10, 2, 1,  //
    1, 1, 8,  16, 16, 8,  1, 1,  //
    0, 1, 5,  12, 12, 5,  1, 0,  //
    0, 0, 2,  4,  4,  2,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,
};
// Added to the stage-scaled sum for an isolated pawn, by file.
inline constexpr int32_t isolated_file_term[8] = {0, -2, -5, -10, -10, -5, -2, 0};
// Older builds: by the number of a side's isolated pawns.
inline constexpr int32_t isolated_count_penalty[9] = {0, 10, 30, 50, 70, 90, 110, 130, 150};

constexpr uint64_t square_bit(Square s) { return uint64_t{1} << s; }

class PawnEvaluator {
 public:
  uint64_t white_pawns = 0;
  uint64_t black_pawns = 0;
  uint64_t all_pawns = 0;
  uint64_t white_span = 0;  // squares white pawns attack now or after advancing
  uint64_t black_span = 0;
  uint64_t king_zone[64];
  uint64_t file_mask[8];
  uint64_t ahead_mask[64];
  uint64_t behind_mask[64];
  uint64_t white_passer_mask[64];
  uint64_t black_passer_mask[64];
  uint64_t white_support_mask[64];
  uint64_t black_support_mask[64];
  uint64_t adjacent_files_mask[64];
  uint64_t neighbour_mask[64];
  uint64_t same_file_mask[64];
  uint64_t down_left_mask[64];
  uint64_t down_right_mask[64];
  uint64_t white_attackers_mask[64];
  uint64_t up_left_mask[64];
  uint64_t up_right_mask[64];
  uint64_t black_attackers_mask[64];
  // On its own large page where the table fills one (from 5.13 on).
  alignas(kPawnHashEntries * sizeof(PawnHashEntry) >= platform::kLargePageBytes
              ? platform::kLargePageBytes
              : alignof(PawnHashEntry)) PawnHashEntry pawn_hash[kPawnHashEntries];
  uint32_t passed_files[2] = {0, 0};
  uint32_t weak_files[2] = {0, 0};
  int32_t structure_fixed = 0;
  int32_t structure_scaled = 0;
  uint32_t pawn_key = 0;
  int32_t isolated_count[2] = {0, 0};  // older builds only

  PawnEvaluator();  // pawn_eval_construct
  PawnEvaluator(const PawnEvaluator&) = delete;
  PawnEvaluator& operator=(const PawnEvaluator&) = delete;

  void pawn_bits_add(Square s, Colour c) {
    if (c == WHITE)
      white_pawns |= square_bit(s);
    else
      black_pawns |= square_bit(s);
    pawn_key ^= zobrist.pawn_keys[c == WHITE ? 0 : 1][s];
  }
  void pawn_bits_remove(Square s, Colour c) {
    if (c == WHITE)
      white_pawns &= ~square_bit(s);
    else
      black_pawns &= ~square_bit(s);
    pawn_key ^= zobrist.pawn_keys[c == WHITE ? 0 : 1][s];
  }

  // Clears the pawn sets, spans, key and the whole pawn hash.
  void pawn_eval_reset();
  // The pawn score from side's view when the hash knows the configuration, else
  // kPawnHashMiss with the sums cleared for a new evaluation.
  int32_t pawn_hash_probe(int stage, int side);
  void eval_white_pawn(Square s) { eval_pawn<WHITE>(s); }
  void eval_black_pawn(Square s) { eval_pawn<BLACK>(s); }
  int32_t pawn_score_finish(int stage, int side, int store);

  int32_t white_pawn_attacks_square(Square s) const { return (white_attackers_mask[s] & white_pawns) != 0; }
  int32_t black_pawn_attacks_square(Square s) const { return (black_attackers_mask[s] & black_pawns) != 0; }
  int32_t pawn_white_unsupported(Square s) const { return (white_support_mask[s] & white_pawns) == 0; }
  int32_t pawn_black_unsupported(Square s) const { return (black_support_mask[s] & black_pawns) == 0; }
  int32_t white_pawn_on_sq_minus_9(Square s) const { return (down_left_mask[s] & white_pawns) != 0; }
  int32_t white_pawn_on_sq_minus_7(Square s) const { return (down_right_mask[s] & white_pawns) != 0; }
  int32_t black_pawn_on_sq_plus_7(Square s) const { return (up_left_mask[s] & black_pawns) != 0; }
  int32_t black_pawn_on_sq_plus_9(Square s) const { return (up_right_mask[s] & black_pawns) != 0; }

 private:
  // One pawn's terms, for either colour: "ahead" is toward the eighth rank for White and
  // toward the first for Black, and Black's sums are subtracted.
  template <Colour kColour>
  void eval_pawn(Square s);
  // Pawns of either side that guard u against a pawn of kColour arriving there: own pawns
  // that attack it less enemy pawns that do.
  template <Colour kColour>
  int32_t stop_count(Square u) const {
    if constexpr (kColour == WHITE)
      return white_pawn_on_sq_minus_9(u) + white_pawn_on_sq_minus_7(u) - black_pawn_on_sq_plus_7(u) -
             black_pawn_on_sq_plus_9(u);
    else
      return black_pawn_on_sq_plus_7(u) + black_pawn_on_sq_plus_9(u) - white_pawn_on_sq_minus_9(u) -
             white_pawn_on_sq_minus_7(u);
  }
  int32_t backward_penalty(int32_t stop_count, bool unsupported_stop) const;
};

extern PawnEvaluator pawn_eval;

}  // namespace kerbo
