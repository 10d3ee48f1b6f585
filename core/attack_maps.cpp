#include "core/attack_maps.h"

#include <bit>
#include <cstring>

#if defined(__AVX512F__)
#include <immintrin.h>
#endif

#include "core/attack_sets.h"
#include "core/board.h"
#include "core/move_tables.h"

namespace kerbo {

AttackMap attack_maps[kMaxPly][2];
int32_t attacks_valid[kMaxPly];

namespace {

inline bool holds(const BoardSquare& q, PieceType type, Colour colour) {
  return q.type == type && q.colour == colour;
}

// The sum of every attack word the men of one colour add, square by square. With
// AVX-512 the 64 words stay in four registers and a man's squares are added in one masked
// step per sixteen squares; elsewhere square by square.
#if defined(__AVX512F__)
class MapSum {
 public:
  void add(SquareSet set, AttackWord amount) {
    const __m512i v = _mm512_set1_epi32(static_cast<int>(amount));
    for (int j = 0; j < 4; ++j)
      part_[j] = _mm512_mask_add_epi32(part_[j], static_cast<__mmask16>(set >> (16 * j)), part_[j], v);
  }
  void store(AttackMap& map) const {
    for (int j = 0; j < 4; ++j) _mm512_storeu_si512(&map[16 * j], part_[j]);
  }
  SquareSet reached() const {
    SquareSet set = 0;
    for (int j = 0; j < 4; ++j)
      set |= static_cast<SquareSet>(_mm512_test_epi32_mask(part_[j], part_[j])) << (16 * j);
    return set;
  }

 private:
  __m512i part_[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(),
                      _mm512_setzero_si512()};
};
#else
class MapSum {
 public:
  MapSum() { std::memset(words_, 0, sizeof(words_)); }
  void add(SquareSet set, AttackWord amount) {
    for (; set != 0; set &= set - 1) words_[std::countr_zero(set)] += amount;
  }
  void store(AttackMap& map) const { std::memcpy(map, words_, sizeof(words_)); }
  SquareSet reached() const {
    SquareSet set = 0;
    for (int s = 0; s < 64; ++s) set |= static_cast<SquareSet>(words_[s] != 0) << s;
    return set;
  }

 private:
  AttackMap words_;
};
#endif

// One direction of a slider: the squares up to and including the first man (the other
// colour's king left out of occupied). A first man of its own colour that attacks further
// along the same line (through) lets the line go on as an x-ray, up to and including the
// next man, which counts in xray.
template <int kDirection>
inline void add_ray(Square from, SquareSet occupied, SquareSet through, SquareSet& reach, SquareSet& xray) {
  const Square first = first_on_ray<kDirection>(from, occupied);
  reach |= ray_until<kDirection>(from, first);
  if ((attack_sets.ray[kDirection][from] & through) >> first & 1)
    xray |= ray_until<kDirection>(first, first_on_ray<kDirection>(first, occupied));
}

inline void add_straight(Square from, SquareSet occupied, SquareSet through, SquareSet& reach,
                         SquareSet& xray) {
  add_ray<RAY_N>(from, occupied, through, reach, xray);
  add_ray<RAY_E>(from, occupied, through, reach, xray);
  add_ray<RAY_S>(from, occupied, through, reach, xray);
  add_ray<RAY_W>(from, occupied, through, reach, xray);
}

inline void add_diagonal(Square from, SquareSet occupied, SquareSet through, SquareSet& reach,
                         SquareSet& xray) {
  add_ray<RAY_NE>(from, occupied, through, reach, xray);
  add_ray<RAY_NW>(from, occupied, through, reach, xray);
  add_ray<RAY_SW>(from, occupied, through, reach, xray);
  add_ray<RAY_SE>(from, occupied, through, reach, xray);
}

template <int kColour>
int32_t attacked_by(Square square) {
  const BoardSquare* b = pos.board;
  const uint32_t* count = pos.lists.piece_count;
  // The squares from which a pawn of kColour captures onto the square are the capture
  // squares of a pawn of the other colour standing on it.
  constexpr int kPawnKind = kColour == WHITE ? KIND_BPAWN : KIND_WPAWN;
  const uint8_t* nd = next_direction[kPawnKind][square];
  for (Square s = nd[square]; s != square; s = nd[s])
    if (holds(b[s], PAWN, kColour)) return 1;

  // The first men of the lines from the square, and the knight squares, that are kColour's.
  const SquareSet theirs = pos.men[kColour];
  const SquareSet occupied = pos.men[WHITE] | pos.men[BLACK];
  const auto holds_one_of = [b](SquareSet men, PieceType a, PieceType c) {
    for (; men != 0; men &= men - 1) {
      const PieceType t = b[std::countr_zero(men)].type;
      if (t == a || t == c) return true;
    }
    return false;
  };
  if (count[piece_code(KNIGHT, kColour)] != 0 &&
      holds_one_of(attack_sets.knight[square] & theirs, KNIGHT, KNIGHT))
    return 1;
  const uint32_t queens = count[piece_code(QUEEN, kColour)];
  if (count[piece_code(BISHOP, kColour)] + queens != 0 &&
      holds_one_of(diagonal_reach(square, occupied) & theirs, BISHOP, QUEEN))
    return 1;
  if (count[piece_code(ROOK, kColour)] + queens != 0 &&
      holds_one_of(straight_reach(square, occupied) & theirs, ROOK, QUEEN))
    return 1;
  return 0;
}

// Only a line through the origin and the king can have been uncovered, and only an enemy
// slider of that line's kind standing on it beyond the origin can use it.
template <int kColour>
int32_t move_was_legal(const MoveListEntry& entry) {
  constexpr int kEnemy = 1 - kColour;
  const PieceLists& lists = pos.lists;
  const BoardSquare* b = pos.board;
  const Square k = static_cast<Square>(lists.piece_list[kColour][0]);
  if (entry.move & MOVE_EN_PASSANT) return attacked_by<kEnemy>(k) == 0;
  const auto& line = line_table[move_from(entry.move)][k];
  if (line.type == 0) return 1;
  if (b[move_to(entry.move)].type == KING) return 1;
  if (lists.piece_last[kEnemy] == 0) return 1;
  // The first man from the king toward the origin, when it is an enemy slider of the line.
  const int direction = ray_of_step(-line.step);
  const Square first = first_on_ray(direction, k, pos.men[WHITE] | pos.men[BLACK]);
  if (!((attack_sets.ray[direction][k] & pos.men[kEnemy]) >> first & 1)) return 1;
  const PieceType type = b[first].type;
  if (type == QUEEN || type == line.type) return 0;
  return 1;
}

}  // namespace

namespace {

// The listed men of one colour as square sets by type (index PieceType).
struct ColourSets {
  SquareSet by_type[8];
};

inline void collect_sets(const PieceLists& lists, const BoardSquare* b, int colour, ColourSets& sets) {
  sets = ColourSets{};
  const uint32_t* squares = lists.piece_list[colour];
  for (int i = lists.piece_last[colour]; i >= 0; --i) {
    const Square s = static_cast<Square>(squares[i]);
    sets.by_type[b[s].type & 7] |= SquareSet{1} << s;
  }
}

// The map of one colour; occupied holds every man but the other colour's king, through
// which the rays pass. Gives the squares attacked at all (the fix on the king's square
// below keeps them so).
SquareSet fill_map(int side, const ColourSets& own, SquareSet occupied, Square enemy_king, AttackMap& map) {
  MapSum sum;
  const SquareSet queens = own.by_type[QUEEN];
  const SquareSet straight_through = queens | own.by_type[ROOK];
  const auto each = [](SquareSet set, auto&& f) {
    for (; set != 0; set &= set - 1) f(static_cast<Square>(std::countr_zero(set)));
  };
  each(own.by_type[KNIGHT],
       [&](Square from) { sum.add(attack_sets.knight[from], attack_kind_bit[KNIGHT] + 1); });
  const auto add_slider = [&](Square from, PieceType type) {
    SquareSet reach = 0;
    SquareSet xray = 0;
    if (type != BISHOP) add_straight(from, occupied, straight_through, reach, xray);
    if (type != ROOK) add_diagonal(from, occupied, queens, reach, xray);
    sum.add(reach, attack_kind_bit[type] + 1);
    if (xray != 0) sum.add(xray, 1);
  };
  each(own.by_type[BISHOP], [&](Square from) { add_slider(from, BISHOP); });
  each(own.by_type[ROOK], [&](Square from) { add_slider(from, ROOK); });
  each(queens, [&](Square from) { add_slider(from, QUEEN); });
  each(own.by_type[KING], [&](Square from) { sum.add(attack_sets.king[from], attack_kind_bit[KING] + 1); });
  // All pawns at once: each capture direction reaches a square at most once.
  const PawnCaptures pawns = pawn_captures(own.by_type[PAWN], side);
  sum.add(pawns.toward_a, attack_kind_bit[PAWN] + 1);
  sum.add(pawns.toward_h, attack_kind_bit[PAWN] + 1);
  sum.store(map);

  // A man behind a lone checking slider on its line adds no second checker.
  AttackWord& w = map[enemy_king];
  const AttackWord kinds = w & ~kAttackCountMask;
  if ((w & kAttackCountMask) > 1 &&
      (kinds == attack_kind_bit[ROOK] || kinds == attack_kind_bit[BISHOP] || kinds == attack_kind_bit[QUEEN]))
    w = kinds | 1;
  return sum.reached();
}

}  // namespace

void compute_attacks(int side, AttackMap& map) {
  ColourSets own;
  collect_sets(pos.lists, pos.board, side, own);
  const Square enemy_king = static_cast<Square>(pos.lists.piece_list[1 - side][0]);
  const SquareSet occupied = (pos.men[WHITE] | pos.men[BLACK]) & ~(SquareSet{1} << enemy_king);
  fill_map(side, own, occupied, enemy_king, map);
}

void compute_attack_maps(AttackMap& white, AttackMap& black, MapSets* map_sets) {
  const PieceLists& lists = pos.lists;
  ColourSets sets[2];
  collect_sets(lists, pos.board, WHITE, sets[WHITE]);
  collect_sets(lists, pos.board, BLACK, sets[BLACK]);
  const SquareSet all = pos.men[WHITE] | pos.men[BLACK];
  const Square white_king = static_cast<Square>(lists.piece_list[WHITE][0]);
  const Square black_king = static_cast<Square>(lists.piece_list[BLACK][0]);
  const SquareSet white_reach =
      fill_map(WHITE, sets[WHITE], all & ~(SquareSet{1} << black_king), black_king, white);
  const SquareSet black_reach =
      fill_map(BLACK, sets[BLACK], all & ~(SquareSet{1} << white_king), white_king, black);
  if (map_sets) {
    for (int t = 0; t < 8; ++t) {
      map_sets->listed[WHITE][t] = sets[WHITE].by_type[t];
      map_sets->listed[BLACK][t] = sets[BLACK].by_type[t];
    }
    map_sets->attacked[WHITE] = white_reach;
    map_sets->attacked[BLACK] = black_reach;
  }
}

int32_t attacked_by_white(Square square) { return attacked_by<WHITE>(square); }
int32_t attacked_by_black(Square square) { return attacked_by<BLACK>(square); }

int32_t white_move_was_legal(const MoveListEntry& entry) { return move_was_legal<WHITE>(entry); }
int32_t black_move_was_legal(const MoveListEntry& entry) { return move_was_legal<BLACK>(entry); }

}  // namespace kerbo
