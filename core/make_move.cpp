/*
 * Plays and takes back moves on the global position, updating each derived part by its difference
 * instead of rebuilding it. make_move first stores the old scalars, the move and the key under the
 * ply, then removes a captured man, moves the own man and finishes the rights and the key.
 * unmake_move copies the scalars back but reverses the board, the sets, the lists and the counts
 * step by step. Moves must therefore be taken back last made first, with the ply they were made
 * with. A null move uses the same per-ply arrays, but fills in less and has its own take-back.
 */
#include "core/make_move.h"

#include <bit>

#if defined(__AVX512F__)
#include <immintrin.h>
#endif

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/move_tables.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"
#include "core/position_invariants.h"
#include "core/search_table.h"
#include "core/zobrist.h"

namespace kerbo {

UndoRecord undo_records[kMaxPly];

namespace {

constexpr BoardSquare kEmptySquare{EMPTY, NO_COLOUR};

// Rights kept when a move starts or ends on the square.
constexpr auto castle_keep = [] {
  struct Table {
    uint32_t keep[64];
  } t{};
  // Squares not named below keep all four low bits, so looking them up changes no right.
  for (auto& k : t.keep) k = 15;
  t.keep[0] = 15 & ~CASTLE_WQ;                 // a1
  t.keep[4] = 15 & ~(CASTLE_WK | CASTLE_WQ);   // e1
  t.keep[7] = 15 & ~CASTLE_WK;                 // h1
  t.keep[56] = 15 & ~CASTLE_BQ;                // a8
  t.keep[60] = 15 & ~(CASTLE_BK | CASTLE_BQ);  // e8
  t.keep[63] = 15 & ~CASTLE_BK;                // h8
  return t;
}();

// The slot of a square in a colour's list of 16, searched from first to before last; last
// (or first, past it) when the square is not there, so that a square missing from the list
// (which the invariant checks report) can never run the search off the list. With AVX-512
// the whole list is compared at once.
inline int find_slot(const uint32_t* list, int first, int last, Square square) {
#if defined(__AVX512F__)
  // Builds a mask of the slots first to last - 1. With first 1 and last 5 it is 31 & ~1 = 30,
  // which is slots 1 to 4. Slot last is left out because it is the answer when no other slot
  // matches.
  const __mmask16 range = static_cast<__mmask16>(((1u << last) - 1) & ~((1u << first) - 1));
  const __mmask16 hit = _mm512_mask_cmpeq_epi32_mask(range, _mm512_loadu_si512(list),
                                                     _mm512_set1_epi32(static_cast<int>(square)));
  if (hit != 0) return std::countr_zero(static_cast<uint32_t>(hit));
  // With only a king left, last is 0 while a search from 1 has first above it; the plain loop then
  // returns first, and so does this.
  return first > last ? first : last;
#else
  int i = first;
  while (i < last && list[i] != static_cast<uint32_t>(square)) ++i;
  return i;
#endif
}

inline void replace_slot(uint32_t* list, int first, int last, Square old_square, Square new_square) {
  list[find_slot(list, first, last, old_square)] = static_cast<uint32_t>(new_square);
}

// Any code other than 3, 4 and 5 gives a knight, zero included, so callers test for zero before
// they ask.
inline PieceType promoted_type(PieceType promotion) {
  switch (promotion) {
    case 3: return BISHOP;
    case 4: return ROOK;
    case 5: return QUEEN;
    default: return KNIGHT;
  }
}

inline bool is_pawn_of(const BoardSquare& q, Colour c) { return q.type == PAWN && q.colour == c; }

// The key as make_move works it out, less the rare parts (a new e.p. square, a change of
// castling rights): a wrong guess only loads a line that goes unused.
void prefetch_after(int side, Move m) {
  const PositionState& p = pos;
  const BoardSquare* b = p.board;
  const Square from = move_from(m);
  const Square to = move_to(m);
  const int enemy = 1 - side;
  HashKey key = p.hash_key;
  if (p.ep_square != 0) key ^= zobrist.ep_keys[p.ep_square];
  if (m & MOVE_CAPTURE) {
    // A capture onto an empty square is en passant, whose victim has the origin's rank and the
    // target's file. For e5 (36) takes d6 (43), 36 & 56 = 32 and 43 & 7 = 3, giving 35, d5.
    key ^= b[to].type != EMPTY ? zobrist.piece_keys[piece_code(b[to].type, enemy)][to]
                               : zobrist.piece_keys[piece_code(PAWN, enemy)][(from & 56) | (to & 7)];
  }
  const PieceType type = b[from].type;
  const PieceType promotion = move_promotion(m);
  const PieceCode arriving = piece_code(promotion != 0 ? promoted_type(promotion) : type, side);
  key ^= zobrist.piece_keys[piece_code(type, side)][from] ^ zobrist.piece_keys[arriving][to];
  if (m & MOVE_CASTLE) {
    const PieceCode rook = piece_code(ROOK, side);
    key ^= zobrist.piece_keys[rook][to > from ? to + 1 : to - 2] ^
           zobrist.piece_keys[rook][to > from ? from + 1 : from - 1];
  }
  search_table_prefetch(static_cast<uint32_t>((key & ~HashKey{1}) | static_cast<HashKey>(enemy)));
}

}  // namespace

// Only ever removes rights; unmake_move brings them back from the undo record.
void update_castle_rights(Square square) { pos.castle_rights &= castle_keep.keep[square]; }

// Must run before any of the moves is played, since the moving and captured types are read from
// the current board. The position itself is not changed.
void prefetch_children(int side, const MoveListEntry* list, const MoveListEntry* end) {
  for (const MoveListEntry* e = list; e < end; ++e) prefetch_after(side, e->move);
}

void make_move(int side, int ply, MoveListEntry* entry) {
  PositionState& p = pos;
  PieceLists& lists = p.lists;
  BoardSquare* b = p.board;
  const Move m = entry->move;
  const Square from = move_from(m);
  const Square to = move_to(m);
  const int enemy = 1 - side;

  // All of this has to be saved before the first change below. Counts, lists and sets are not
  // saved, because unmake_move can reverse them from the move and the captured man.
  UndoRecord& u = undo_records[ply];
  u.undo_castle = p.castle_rights;
  u.undo_ep = p.ep_square;
  u.undo_fifty = p.fifty;
  u.undo_pst[0] = lists.pst_sum[0];
  u.undo_pst[1] = lists.pst_sum[1];
  u.undo_material = lists.piece_material;
  path_move[ply] = m;
  path_key[ply] = p.hash_key;

  HashKey key = p.hash_key;
  if (p.ep_square != 0) key ^= zobrist.ep_keys[p.ep_square];
  // Counted up for every move first; captures, promotions and pawn moves set it back to 0 below.
  ++p.fifty;
  p.ep_square = 0;

  if (m & MOVE_CAPTURE) {
    // The capture comes before the own man moves, while the target square still holds the victim.
    Square victim_square = to;
    PieceType victim = b[to].type;
    p.fifty = 0;
    if (victim == EMPTY) {
      // En passant: the victim is the pawn beside the origin, never the empty target square.
      victim_square = (from & 56) | (to & 7);
      victim = PAWN;
      // An ordinary victim is overwritten by the arriving man, but nobody arrives on this square,
      // so it must be emptied here.
      b[victim_square] = kEmptySquare;
    }
    u.undo_captured_type = victim;
    u.undo_captured_square = victim_square;
    p.men[enemy] &= ~(uint64_t{1} << victim_square);
    const PieceCode code = piece_code(victim, enemy);
    lists.pst_sum[enemy] -= pst[code][victim_square];
    --lists.piece_count[code];
    // Pawns never enter piece_material, so a value of 0 means kings and pawns only, which
    // generate_moves relies on to choose its generator.
    if (victim == PAWN)
      pawn_eval.pawn_bits_remove(victim_square, enemy);
    else
      lists.piece_material -= piece_value[victim];
    uint32_t* enemy_list = lists.piece_list[enemy];
    int& last = lists.piece_last[enemy];
    // Slot 0 is the king's, so the search starts at 1. The last man fills the gap and the list
    // shrinks by one; if the victim is itself last, it is copied onto itself and dropped.
    const int i = find_slot(enemy_list, 1, last, victim_square);
    enemy_list[i] = enemy_list[last];
    --last;
    key ^= zobrist.piece_keys[code][victim_square];
  }

  p.men[side] ^= (uint64_t{1} << from) | (uint64_t{1} << to);
  if (const PieceType promotion = move_promotion(m); promotion != 0) {
    p.fifty = 0;
    pawn_eval.pawn_bits_remove(from, side);
    const PieceType type = promoted_type(promotion);
    const PieceCode code = piece_code(type, side);
    const PieceCode pawn = piece_code(PAWN, side);
    lists.piece_material += piece_value[type];
    ++lists.piece_count[code];
    --lists.piece_count[pawn];
    lists.pst_sum[side] += pst[code][to] - pst[pawn][from];
    // The new man takes over the pawn's slot, so the list keeps its length and only the counts per
    // type change.
    replace_slot(lists.piece_list[side], 1, lists.piece_last[side], from, to);
    key ^= zobrist.piece_keys[pawn][from] ^ zobrist.piece_keys[code][to];
    b[to] = BoardSquare{type, side};
    b[from] = kEmptySquare;
  } else {
    if (m & MOVE_CASTLE) {
      // Only the rook is moved in this block; the king follows through the common code below.
      // White's king going 4 to 6 takes the rook from 7 to 5, and going 4 to 2 takes it from 0 to
      // 3.
      const Square rook_from = to > from ? to + 1 : to - 2;
      const Square rook_to = to > from ? from + 1 : from - 1;
      const PieceCode rook = piece_code(ROOK, side);
      replace_slot(lists.piece_list[side], 0, lists.piece_last[side], rook_from, rook_to);
      p.men[side] ^= (uint64_t{1} << rook_from) | (uint64_t{1} << rook_to);
      b[rook_from] = kEmptySquare;
      b[rook_to] = BoardSquare{ROOK, side};
      p.has_castled[side] = 1;
      lists.pst_sum[side] += pst[rook][rook_to] - pst[rook][rook_from];
      key ^= zobrist.piece_keys[rook][rook_from] ^ zobrist.piece_keys[rook][rook_to];
    }
    const PieceType type = b[from].type;
    const PieceCode code = piece_code(type, side);
    if (type == PAWN) {
      pawn_eval.pawn_bits_remove(from, side);
      pawn_eval.pawn_bits_add(to, side);
      // A pawn capture has already reset the counter and cannot be a double step, so it needs
      // nothing here.
      if (!(m & MOVE_CAPTURE)) {
        p.fifty = 0;
        // An e.p. square only when an enemy pawn can use it.
        if (distance[from][to] == 2 && ((file_of(to) != 0 && is_pawn_of(b[to - 1], enemy)) ||
                                        (file_of(to) != 7 && is_pawn_of(b[to + 1], enemy)))) {
          // The square passed over is the midpoint: e2 (12) to e4 (28) gives 20, e3, provided a
          // black pawn stands on d4 or f4.
          p.ep_square = (from + to) / 2;
          key ^= zobrist.ep_keys[p.ep_square];
        }
      }
    }
    replace_slot(lists.piece_list[side], 0, lists.piece_last[side], from, to);
    b[to] = b[from];
    b[from] = kEmptySquare;
    lists.pst_sum[side] += pst[code][to] - pst[code][from];
    key ^= zobrist.piece_keys[code][from] ^ zobrist.piece_keys[code][to];
  }

  // Both ends count: a rook going from h1 to h8 costs White the right tied to 7 and Black the one
  // tied to 63. The key holds one value per set of rights, so the old set's value is swapped for
  // the new one's.
  if (const uint32_t rights = p.castle_rights; rights != 0) {
    update_castle_rights(from);
    update_castle_rights(to);
    if (p.castle_rights != rights) key ^= zobrist.castle_keys[rights] ^ zobrist.castle_keys[p.castle_rights];
  }

  // Bit 0 of the key is the side to move. It is overwritten, not toggled, so whatever the table
  // values leave in that bit has no effect.
  p.hash_key = (key & ~HashKey{1}) | static_cast<HashKey>(enemy);
  search_table_prefetch(static_cast<uint32_t>(p.hash_key));

  if constexpr (kMakeMoveMarksCheck) {
    // Needs the finished board. The flag goes into the caller's entry only, as path_move was
    // written before it was known.
    const Square enemy_king = static_cast<Square>(lists.piece_list[enemy][0]);
    if (side == WHITE ? attacked_by_white(enemy_king) : attacked_by_black(enemy_king))
      entry->move |= MOVE_CHECK;
  }

  if constexpr (kCheckInvariants) check_position_invariants(enemy);
}

void unmake_move(int ply) {
  PositionState& p = pos;
  PieceLists& lists = p.lists;
  BoardSquare* b = p.board;
  const Move m = path_move[ply];
  const Square from = move_from(m);
  const Square to = move_to(m);
  // The mover is read from the target square, so the board must be just as make_move left it.
  const int side = b[to].colour;
  const int enemy = 1 - side;
  const UndoRecord& u = undo_records[ply];

  // The sums, material and key are complete after these copies; the steps below must not adjust
  // them again.
  p.castle_rights = u.undo_castle;
  p.ep_square = u.undo_ep;
  p.fifty = u.undo_fifty;
  lists.pst_sum[0] = u.undo_pst[0];
  lists.pst_sum[1] = u.undo_pst[1];
  lists.piece_material = u.undo_material;
  p.hash_key = path_key[ply];

  uint32_t* own_list = lists.piece_list[side];
  p.men[side] ^= (uint64_t{1} << from) | (uint64_t{1} << to);
  if (move_promotion(m) != 0) {
    ++lists.piece_count[piece_code(PAWN, side)];
    // Reads the promoted type from the board, so it has to come before the square is emptied.
    --lists.piece_count[piece_code(b[to].type, side)];
    replace_slot(own_list, 0, lists.piece_last[side], to, from);
    b[to] = kEmptySquare;
    b[from] = BoardSquare{PAWN, side};
    pawn_eval.pawn_bits_add(from, side);
  } else {
    if (m & MOVE_CASTLE) {
      const Square rook_home = to > from ? to + 1 : to - 2;
      const Square rook_now = to > from ? from + 1 : from - 1;
      replace_slot(own_list, 0, lists.piece_last[side], rook_now, rook_home);
      p.men[side] ^= (uint64_t{1} << rook_now) | (uint64_t{1} << rook_home);
      b[rook_now] = kEmptySquare;
      b[rook_home] = BoardSquare{ROOK, side};
      // No old value is saved, because castling uses up both of the side's rights and cannot
      // happen twice in a line.
      p.has_castled[side] = 0;
    }
    if (b[to].type == PAWN) {
      pawn_eval.pawn_bits_add(from, side);
      pawn_eval.pawn_bits_remove(to, side);
    }
    replace_slot(own_list, 0, lists.piece_last[side], to, from);
    b[from] = b[to];
    b[to] = kEmptySquare;
  }

  // The victim returns last: on an ordinary capture its square is the one just emptied, and
  // putting it back earlier would erase it.
  if (m & MOVE_CAPTURE) {
    const PieceType victim = u.undo_captured_type;
    const Square victim_square = u.undo_captured_square;
    if (victim == PAWN) pawn_eval.pawn_bits_add(victim_square, enemy);
    lists.piece_list[enemy][++lists.piece_last[enemy]] = static_cast<uint32_t>(victim_square);
    ++lists.piece_count[piece_code(victim, enemy)];
    p.men[enemy] |= uint64_t{1} << victim_square;
    b[victim_square] = BoardSquare{victim, enemy};
  }

  if constexpr (kCheckInvariants) check_position_invariants(side);
}

void make_null_move(int side, int ply) {
  PositionState& p = pos;
  path_key[ply] = p.hash_key;
  // The record's other fields keep what an earlier move at this ply left, so a null move must be
  // taken back with unmake_null_move, not unmake_move.
  undo_records[ply].undo_ep = p.ep_square;
  path_move[ply] = 0;
  ++p.fifty;
  HashKey key = p.hash_key;
  if (p.ep_square != 0) key ^= zobrist.ep_keys[p.ep_square];
  p.ep_square = 0;
  p.hash_key = (key & ~HashKey{1}) | static_cast<HashKey>(1 - side);
  if constexpr (kCheckInvariants) check_position_invariants(1 - side);
}

void unmake_null_move(int ply) {
  PositionState& p = pos;
  p.ep_square = undo_records[ply].undo_ep;
  p.hash_key = path_key[ply];
  // Undoes the single step that make_null_move added, which is why no old count is stored.
  --p.fifty;
  // No side is passed in, so it is taken from bit 0 of the restored key.
  if constexpr (kCheckInvariants) check_position_invariants(static_cast<int>(p.hash_key & 1));
}

}  // namespace kerbo
