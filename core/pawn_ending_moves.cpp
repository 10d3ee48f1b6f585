// Move generators for positions with nothing but kings and pawns. Without sliders no move can
// uncover an attack, so the lists hold legal moves only and the search plays them untested.
#include <initializer_list>

#include "core/board.h"
#include "core/move_generation.h"
#include "core/move_tables.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"

namespace kerbo {

namespace {

// Masking out the edge file before a diagonal shift stops wrapping: a white pawn on a2 (8) moved
// by 7 would otherwise attack h2 (15).
constexpr uint64_t kFileA = 0x0101010101010101ULL;
constexpr uint64_t kFileH = 0x8080808080808080ULL;

// Most entries one pawn adds here: four promotions and two captures.
constexpr int kMaxPawnEntries = 6;

inline bool is_pawn_of(const BoardSquare& q, Colour c) { return q.type == PAWN && q.colour == c; }

// Origin in bits 0 to 5, target in bits 6 to 11, promotion piece from bit 12 up: e2 to e4 is 12 |
// 28 << 6 = 1804.
inline Move move_word(Square from, Square to, uint32_t extra = 0) {
  return static_cast<Move>(from) | static_cast<Move>(to) << 6 | extra;
}

// The squares the enemy of kSide attacks: its pawns' capture squares and its king's zone.
template <int kSide>
inline uint64_t enemy_attacks() {
  const Square enemy_king = static_cast<Square>(pos.lists.piece_list[1 - kSide][0]);
  uint64_t pawn_attacks;
  if constexpr (kSide == WHITE) {
    const uint64_t p = pawn_eval.black_pawns;
    pawn_attacks = ((p & ~kFileA) >> 9) | ((p & ~kFileH) >> 7);
  } else {
    const uint64_t p = pawn_eval.white_pawns;
    pawn_attacks = ((p & ~kFileA) << 7) | ((p & ~kFileH) << 9);
  }
  // The king to move need not be lifted off the board first, since neither pawns nor kings attack
  // through a square. Squares holding the enemy's own men are included, so defended men count as
  // attacked.
  return pawn_attacks | pawn_eval.king_zone[enemy_king];
}

// In check, which only a pawn can give here: a pawn capture of the checker, and the e.p.
// capture of a checker that has just made its double step (the pawns beside it may take it
// e.p., and that move must not be missing).
template <int kSide>
inline void capture_checker(MoveListEntry*& c, Square k) {
  constexpr int kEnemy = 1 - kSide;
  const BoardSquare* b = pos.board;
  const Square toward_a = kSide == WHITE ? k + 7 : k - 9;
  const Square toward_h = kSide == WHITE ? k + 9 : k - 7;
  Square checker;
  Square taker;
  if (file_of(k) != 0 && toward_a >= 0 && toward_a < 64 && is_pawn_of(b[toward_a], kEnemy)) {
    checker = toward_a;
    // A pawn could take the checker from two squares, but one is the king's own, which leaves the
    // square two files away on the king's rank. White king e4 (28), checker d5 (35): taker c4
    // (26), and 26 + 9 = 35.
    taker = k - 2;
  } else if (file_of(k) != 7 && toward_h >= 0 && toward_h < 64 && is_pawn_of(b[toward_h], kEnemy)) {
    checker = toward_h;
    taker = k + 2;
  } else {
    return;
  }
  // The rank test rejects a wrapped square: king b4 (25) with a checker on a5 (32) gives 23, which
  // is h3.
  if (rank_of(taker) == rank_of(k) && is_pawn_of(b[taker], kSide))
    *c++ = {100, move_word(taker, checker, MOVE_CAPTURE)};

  const Square ep = pos.ep_square;
  // Zero means no e.p. square. Otherwise it must lie directly behind the checker, or the e.p.
  // capture would remove some other pawn: for White, checker e5 (36) needs e6 (44).
  if (ep == 0 || ep != checker + (kSide == WHITE ? 8 : -8)) return;
  for (const Square from : {checker - 1, checker + 1})
    if (rank_of(from) == rank_of(checker) && ep_capture_possible(kSide, ep, from) &&
        is_pawn_of(b[from], kSide))
      *c++ = {100, move_word(from, ep, MOVE_CAPTURE)};
}

// Whole move words are compared, flags included. A remembered move that was not generated here
// changes nothing, so a stale one cannot enter the list.
inline void add_bonus(MoveListEntry* first, MoveListEntry* last, uint32_t move, int32_t bonus) {
  for (MoveListEntry* e = first; e < last; ++e) {
    if (e->move == move) {
      e->score += bonus;
      return;
    }
  }
}

// Writes king moves, then pawn moves or captures of the checker, then raises the scores of
// remembered moves. Each block tests for room before writing, so a short list loses moves instead
// of running past end; the caller must leave space for a complete one.
template <int kSide>
int pawn_ending(MoveListEntry* list, const MoveListEntry* end) {
  constexpr int kEnemy = 1 - kSide;
  constexpr int kForward = kSide == WHITE ? 8 : -8;
  const BoardSquare* b = pos.board;
  const PieceLists& lists = pos.lists;
  const PieceCode king = piece_code(KING, kSide);
  const PieceCode pawn = piece_code(PAWN, kSide);
  const uint64_t* push_mask = kSide == WHITE ? pawn_eval.ahead_mask : pawn_eval.behind_mask;
  const uint64_t attacked = enemy_attacks<kSide>();
  const Square k = static_cast<Square>(lists.piece_list[kSide][0]);
  const bool in_check = (attacked >> k) & 1;
  MoveListEntry* c = list;

  if (end - c >= 8) {
    const uint8_t* nd = next_direction[KIND_KING][k];
    // The table links the king's target squares in a ring that starts at nd[k] and returns to k.
    for (Square t = nd[k]; t != k; t = nd[t]) {
      // The attacked test also refuses the capture of a defended man.
      if (b[t].colour == kSide || ((attacked >> t) & 1)) continue;
      *c++ = {pst[king][t] - pst[king][k], move_word(k, t, b[t].colour == kEnemy ? MOVE_CAPTURE : 0u)};
    }
  }

  if (!in_check) {
    for (int i = lists.piece_last[kSide]; i >= 1; --i) {
      // Room is tested once per pawn for the largest case, so the writes below need no test of
      // their own.
      if (end - c < kMaxPawnEntries) break;
      const Square s = static_cast<Square>(lists.piece_list[kSide][i]);
      const int rank = kSide == WHITE ? rank_of(s) : 7 - rank_of(s);  // seen from kSide
      // Skipping the last rank keeps u, and the capture squares below, on the board.
      if (b[s].type != PAWN || rank == 7) continue;
      const Square u = s + kForward;
      if (b[u].colour == NO_COLOUR) {
        if (rank == 6) {
          *c++ = {1040, move_word(s, u, QUEEN << 12)};
          *c++ = {520, move_word(s, u, ROOK << 12)};
          *c++ = {330, move_word(s, u, KNIGHT << 12)};
          *c++ = {350, move_word(s, u, BISHOP << 12)};
        } else {
          // With no pawn of either colour ahead of the target on its file, the push scores a flat
          // 50; otherwise it scores the gain in placement.
          const int32_t score = (pawn_eval.all_pawns & push_mask[u]) ? pst[pawn][u] - pst[pawn][s] : 50;
          *c++ = {score, move_word(s, u)};
          const Square u2 = u + kForward;
          if (rank == 1 && b[u2].colour == NO_COLOUR) {
            const int32_t score2 = (pawn_eval.all_pawns & push_mask[u2]) ? pst[pawn][u2] - pst[pawn][s] : 50;
            *c++ = {score2, move_word(s, u2)};
          }
        }
      }
      const Square toward_a = kSide == WHITE ? s + 7 : s - 9;
      const Square toward_h = kSide == WHITE ? s + 9 : s - 7;
      // The file test comes first because a2 (8) + 7 is h2 (15), not a neighbouring file.
      if (file_of(s) != 0 && (b[toward_a].colour == kEnemy || ep_capture_possible(kSide, toward_a, s)))
        *c++ = {100, move_word(s, toward_a, MOVE_CAPTURE)};
      if (file_of(s) != 7 && (b[toward_h].colour == kEnemy || ep_capture_possible(kSide, toward_h, s)))
        *c++ = {100, move_word(s, toward_h, MOVE_CAPTURE)};
    }
  } else if (end - c >= 3) {
    // A pawn gives check from an adjacent square, so nothing can be interposed. Three entries
    // suffice: one direct capture and two e.p. captures.
    capture_checker<kSide>(c, k);
  }

  // Black in check takes no bonuses.
  if (kSide == WHITE || !in_check) {
    if (hash_move != 0) add_bonus(list, c, hash_move, 10000);
    // No zero test is needed, since no generated move has the word 0. A killer push worth 50 rises
    // to 250, above a capture's 100 but below the promotions.
    add_bonus(list, c, generator_state.ctx_killer1, 200);
  }
  generator_state.cursor = c;
  return static_cast<int>(c - list);
}

// Captures and promotions only, without remembered-move bonuses. Quiet king moves are left out
// even in check, so an empty list does not mean mate, and e.p. captures appear only when they
// remove a checker.
template <int kSide>
int pawn_ending_tactical(MoveListEntry* list, const MoveListEntry* end) {
  constexpr int kEnemy = 1 - kSide;
  constexpr int kForward = kSide == WHITE ? 8 : -8;
  const BoardSquare* b = pos.board;
  const PieceLists& lists = pos.lists;
  const uint64_t attacked = enemy_attacks<kSide>();
  const Square k = static_cast<Square>(lists.piece_list[kSide][0]);
  MoveListEntry* c = list;

  if (end - c >= 8) {
    const uint8_t* nd = next_direction[KIND_KING][k];
    for (Square t = nd[k]; t != k; t = nd[t])
      if (b[t].colour == kEnemy && !((attacked >> t) & 1)) *c++ = {100, move_word(k, t, MOVE_CAPTURE)};
  }

  if (!((attacked >> k) & 1)) {
    for (int i = lists.piece_last[kSide]; i >= 1; --i) {
      if (end - c < kMaxPawnEntries) break;
      const Square s = static_cast<Square>(lists.piece_list[kSide][i]);
      const int rank = kSide == WHITE ? rank_of(s) : 7 - rank_of(s);
      if (b[s].type != PAWN || rank == 7) continue;
      const Square u = s + kForward;
      if (rank == 6 && b[u].colour == NO_COLOUR) {
        *c++ = {1040, move_word(s, u, QUEEN << 12)};
        *c++ = {520, move_word(s, u, ROOK << 12)};
        *c++ = {330, move_word(s, u, KNIGHT << 12)};
        *c++ = {350, move_word(s, u, BISHOP << 12)};
      }
      const Square toward_a = kSide == WHITE ? s + 7 : s - 9;
      const Square toward_h = kSide == WHITE ? s + 9 : s - 7;
      if (file_of(s) != 0 && b[toward_a].colour == kEnemy) *c++ = {100, move_word(s, toward_a, MOVE_CAPTURE)};
      if (file_of(s) != 7 && b[toward_h].colour == kEnemy) *c++ = {100, move_word(s, toward_h, MOVE_CAPTURE)};
    }
  } else if (end - c >= 3) {
    capture_checker<kSide>(c, k);
  }
  generator_state.cursor = c;
  return static_cast<int>(c - list);
}

}  // namespace

// The templates are local to this unit; these four functions are the entry points, one per colour
// and kind. The return value is the number of entries written, and generator_state.cursor is left
// just past the last.
int gen_pawn_ending_white(MoveListEntry* list, const MoveListEntry* end) {
  return pawn_ending<WHITE>(list, end);
}
int gen_pawn_ending_black(MoveListEntry* list, const MoveListEntry* end) {
  return pawn_ending<BLACK>(list, end);
}

int gen_pawn_ending_tactical_white(MoveListEntry* list, const MoveListEntry* end) {
  return pawn_ending_tactical<WHITE>(list, end);
}
int gen_pawn_ending_tactical_black(MoveListEntry* list, const MoveListEntry* end) {
  return pawn_ending_tactical<BLACK>(list, end);
}

}  // namespace kerbo
