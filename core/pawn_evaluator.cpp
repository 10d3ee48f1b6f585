/*
 * Scores pawn structure pawn by pawn and keeps the results in a hash table indexed by the pawn
 * key. A probe either restores a stored configuration and returns its score, or clears the shared
 * sums and file flags and reports a miss. After a miss each pawn must be evaluated once, adding to
 * those sums, and pawn_score_finish then turns them into a score and can store them. The sums are
 * kept from White's view and apart from the game stage, so one entry serves both sides at every
 * stage. The masks behind all the tests are built once, in the constructor.
 */
#include "core/pawn_evaluator.h"

#include <cstring>

#include "platform/large_pages.h"

namespace kerbo {

PawnEvaluator pawn_eval;

namespace {

// The larger of the file and rank differences, which is the number of king steps: a1 to c2 gives
// 2.
constexpr int king_distance(Square a, Square b) {
  const int df = file_of(a) > file_of(b) ? file_of(a) - file_of(b) : file_of(b) - file_of(a);
  const int dr = rank_of(a) > rank_of(b) ? rank_of(a) - rank_of(b) : rank_of(b) - rank_of(a);
  return df > dr ? df : dr;
}

// Bit of u when it lies on the board; the stop square of a pawn on its last rank
// lies beyond it.
constexpr uint64_t bit_if_on_board(Square u) { return u >= 0 && u < 64 ? square_bit(u) : 0; }

}  // namespace

PawnEvaluator::PawnEvaluator() {
  platform::advise_large_pages(pawn_hash, sizeof pawn_hash);
  // The masks come from the board geometry alone, so they do not depend on the
  // order in which the global tables are built.
  pawn_eval_reset();

  for (int f = 0; f < 8; ++f) {
    file_mask[f] = 0;
    for (int r = 0; r < 8; ++r) file_mask[f] |= square_bit(r * 8 + f);
  }
  for (Square s = 0; s < 64; ++s) {
    ahead_mask[s] = 0;
    for (Square u = s + 8; u < 64; u += 8) ahead_mask[s] |= square_bit(u);
    behind_mask[s] = 0;
    for (Square u = s - 8; u >= 0; u -= 8) behind_mask[s] |= square_bit(u);
    king_zone[s] = 0;
    for (Square u = 0; u < 64; ++u)
      if (king_distance(s, u) == 1) king_zone[s] |= square_bit(u);
  }
  // A second pass, because it reads ahead_mask and behind_mask of squares after s, such as s + 9,
  // which must already be filled.
  for (Square s = 0; s < 64; ++s) {
    const int f = file_of(s);
    const int r = rank_of(s);

    white_passer_mask[s] = ahead_mask[s];
    black_passer_mask[s] = behind_mask[s];
    white_support_mask[s] = 0;
    black_support_mask[s] = 0;
    adjacent_files_mask[s] = 0;
    if (f > 0) {
      white_passer_mask[s] |= ahead_mask[s - 1];
      black_passer_mask[s] |= behind_mask[s - 1];
      // Looking back from one rank further up includes the square beside s: for e4 (28),
      // behind_mask[35] holds d4 to d1. On the last rank s + 7 would leave the board, so the
      // square beside is dropped.
      white_support_mask[s] |= r == 7 ? behind_mask[s - 1] : behind_mask[s + 7];
      black_support_mask[s] |= r == 0 ? ahead_mask[s - 1] : ahead_mask[s - 9];
      adjacent_files_mask[s] |= file_mask[f - 1];
    }
    if (f < 7) {
      white_passer_mask[s] |= ahead_mask[s + 1];
      black_passer_mask[s] |= behind_mask[s + 1];
      white_support_mask[s] |= r == 7 ? behind_mask[s + 1] : behind_mask[s + 9];
      black_support_mask[s] |= r == 0 ? ahead_mask[s + 1] : ahead_mask[s - 7];
      adjacent_files_mask[s] |= file_mask[f + 1];
    }
    neighbour_mask[s] = king_zone[s] & adjacent_files_mask[s];
    same_file_mask[s] = ahead_mask[s] | behind_mask[s];

    down_left_mask[s] = f > 0 && s - 9 >= 0 ? square_bit(s - 9) : 0;
    down_right_mask[s] = f < 7 && s - 7 >= 0 ? square_bit(s - 7) : 0;
    up_left_mask[s] = f > 0 && s + 7 <= 63 ? square_bit(s + 7) : 0;
    up_right_mask[s] = f < 7 && s + 9 <= 63 ? square_bit(s + 9) : 0;
    // These are the squares a pawn attacks s from, not the squares it attacks from s.
    white_attackers_mask[s] = down_left_mask[s] | down_right_mask[s];
    black_attackers_mask[s] = up_left_mask[s] | up_right_mask[s];
  }
}

void PawnEvaluator::pawn_eval_reset() {
  white_pawns = 0;
  black_pawns = 0;
  white_span = 0;
  black_span = 0;
  all_pawns = 0;
  pawn_key = 0;
  std::memset(static_cast<void*>(pawn_hash), 0, sizeof(pawn_hash));
  // The empty pawn sets match the zeroed entry, so this probe hits and also clears the file flags
  // and both sums.
  pawn_hash_probe(0, 0);
}

int32_t PawnEvaluator::pawn_hash_probe(int stage, int side) {
  // pawn_bits_add and pawn_bits_remove do not touch this union, so it describes the pawns as of
  // the last probe.
  all_pawns = white_pawns | black_pawns;
  // Must be zeroed before a hit reaches pawn_score_finish: stored sums already contain the count
  // penalty and would be charged again.
  isolated_count[0] = 0;
  isolated_count[1] = 0;
  const PawnHashEntry& e = pawn_hash[pawn_key & (kPawnHashEntries - 1)];
  // Both full pawn sets are compared, so two configurations that share a slot cannot be mistaken
  // for each other.
  if (e.white_pawns == white_pawns && e.black_pawns == black_pawns) {
    white_span = e.white_span;
    black_span = e.black_span;
    passed_files[0] = e.passed_files[0];
    passed_files[1] = e.passed_files[1];
    weak_files[0] = e.weak_files[0];
    weak_files[1] = e.weak_files[1];
    structure_fixed = e.structure_fixed;
    structure_scaled = e.structure_scaled;
    return pawn_score_finish(stage, side, 0);
  }
  white_span = 0;
  black_span = 0;
  passed_files[0] = passed_files[1] = 0;
  weak_files[0] = weak_files[1] = 0;
  structure_fixed = 0;
  structure_scaled = 0;
  return kPawnHashMiss;
}

// A stop_count of -2 means two enemy pawns attack the stop square and no own pawn does. The 8
// applies when enemy pawns do not outnumber own ones there but no own pawn stands beside or behind
// that square on a neighbouring file.
int32_t PawnEvaluator::backward_penalty(int32_t stop_count, bool unsupported_stop) const {
  if constexpr (kIsolatedCountPenalty) {
    if (stop_count == -2) return 30;
    if (stop_count == -1) return 25;
  } else {
    if (stop_count == -2) return 25;
    if (stop_count == -1) return 20;
  }
  return unsupported_stop ? 8 : 0;
}

template <Colour kColour>
void PawnEvaluator::eval_pawn(Square s) {
  constexpr bool kWhite = kColour == WHITE;
  constexpr int kForward = kWhite ? 8 : -8;
  const uint64_t own = kWhite ? white_pawns : black_pawns;
  const uint64_t enemy = kWhite ? black_pawns : white_pawns;
  const uint64_t* ahead = kWhite ? ahead_mask : behind_mask;
  const uint64_t* passer = kWhite ? white_passer_mask : black_passer_mask;
  const uint64_t* support = kWhite ? white_support_mask : black_support_mask;
  const uint64_t* own_attackers = kWhite ? white_attackers_mask : black_attackers_mask;
  const uint64_t* enemy_attackers = kWhite ? black_attackers_mask : white_attackers_mask;
  const int f = file_of(s);
  const int r = kWhite ? rank_of(s) : 7 - rank_of(s);  // seen from the pawn's own side
  const Square t = s + kForward;
  const uint64_t t_bit = bit_if_on_board(t);
  int32_t fixed = 0;
  int32_t scaled = 0;

  (kWhite ? white_span : black_span) |= passer[s] & ~ahead[s];
  // A pawn that an enemy pawn attacks adds its span but no structure terms, and sets no weak or
  // passed flag.
  if (enemy_attackers[s] & enemy) return;

  if ((adjacent_files_mask[s] & own) == 0) {
    const bool blocked_file = (ahead[s] & enemy) != 0;
    if constexpr (kIsolatedCountPenalty) {
      fixed = blocked_file ? 5 : 0;
      ++isolated_count[kColour];
    } else {
      // An isolated d-pawn with no enemy pawn ahead gets -20 fixed and -10 scaled; at stage 2 that
      // is -20 + 8 * -10 / 16 = -25.
      fixed = blocked_file ? -10 : -20;
      scaled = isolated_file_term[f];
    }
    weak_files[kColour] |= 1u << f;
  } else {
    if constexpr (!kIsolatedCountPenalty)
      if ((neighbour_mask[s] & own) == 0) fixed = -2;
    if ((support[s] & own) == 0 && t_bit != 0) {
      if (t_bit & (white_pawns | black_pawns)) {
        fixed -= 20;
        weak_files[kColour] |= 1u << f;
      } else {
        const int32_t p = backward_penalty(stop_count<kColour>(t), (support[t] & own) == 0);
        if (p != 0) {
          fixed -= p;
          weak_files[kColour] |= 1u << f;
        }
      }
    }
  }

  // Each pawn on the file pays this, so a doubled pair costs 10 unless one of them left early
  // above.
  if (same_file_mask[s] & own) fixed -= 5;

  // The test for own pawns ahead lets only the front pawn of a doubled pair count as passed.
  if ((passer[s] & enemy) == 0 && (ahead[s] & own) == 0) {
    // A defended white passer on e6 has r = 5 and adds 64 + 32 = 96 to the scaled sum, worth 48 at
    // stage 2.
    scaled += passed_pawn_bonus[r];
    if (own_attackers[s] & own) scaled += defended_passer_bonus[r];
    passed_files[kColour] |= 1u << f;
  }

  // Rammed: a pawn that cannot advance is a burden unless a neighbour can come up
  // beside it, walking back from the square beside it while no pawn stops it there.
  if ((t_bit & enemy) && (own_attackers[t] & own) == 0) {
    bool helper = false;
    constexpr int kBeside[2] = {-1, 1};  // the file to the left, then the one to the right
    for (const int side_step : kBeside) {
      const int g = f + side_step;
      if (helper || g < 0 || g > 7 || (support[s] & file_mask[g] & own) == 0) continue;
      for (Square u = s + side_step; u >= 0 && u <= 63; u -= kForward) {
        // Tested before the stop count, because the helper's own square need not be safe to enter,
        // only the squares it still has to cross.
        if (own & square_bit(u)) {
          helper = true;
          break;
        }
        if (stop_count<kColour>(u) < 0) break;
      }
    }
    // Black reads the table turned round: e7 (52) uses entry 11, which is 18.
    if (!helper) fixed -= blocked_pawn_penalty[kWhite ? s : 63 - s];
  }

  structure_fixed += kWhite ? fixed : -fixed;
  structure_scaled += kWhite ? scaled : -scaled;
}

// The header's inline wrappers call this template from other units, which cannot see its body;
// without these instantiations they would not link.
template void PawnEvaluator::eval_pawn<WHITE>(Square s);
template void PawnEvaluator::eval_pawn<BLACK>(Square s);

int32_t PawnEvaluator::pawn_score_finish(int stage, int side, int store) {
  if constexpr (kIsolatedCountPenalty) {
    const auto count = [](int32_t n) { return n > 8 ? 8 : n; };
    // Black's penalty less White's: two isolated white pawns against one black give 10 - 30 = -20.
    // It is added before the store, and the counts are then cleared so that it is charged once.
    structure_fixed +=
        isolated_count_penalty[count(isolated_count[1])] - isolated_count_penalty[count(isolated_count[0])];
    isolated_count[0] = 0;
    isolated_count[1] = 0;
  }
  if (store) {
    PawnHashEntry& e = pawn_hash[pawn_key & (kPawnHashEntries - 1)];
    e.white_pawns = white_pawns;
    e.black_pawns = black_pawns;
    e.white_span = white_span;
    e.black_span = black_span;
    e.passed_files[0] = passed_files[0];
    e.passed_files[1] = passed_files[1];
    e.weak_files[0] = weak_files[0];
    e.weak_files[1] = weak_files[1];
    e.structure_fixed = structure_fixed;
    e.structure_scaled = structure_scaled;
  }
  // Stage 10 gives the scaled sum full weight. The division truncates toward zero: -5 at stage 0
  // gives -30 / 16 = -1.
  const int32_t v = structure_fixed + (stage + 6) * structure_scaled / 16;
  return side == WHITE ? v : -v;
}

}  // namespace kerbo
