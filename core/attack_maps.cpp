#include "core/attack_maps.h"

#include <cstring>

#include "core/board.h"
#include "core/move_tables.h"

namespace kerbo {

AttackMap attack_maps[kMaxPly][2];
int32_t attacks_valid[kMaxPly];

namespace {

inline bool holds(const BoardSquare& q, PieceType type, Colour colour) {
  return q.type == type && q.colour == colour;
}

// One slider's rays. A ray that meets an own man which attacks further along the same line
// (rook or queen on ranks and files, queen on diagonals) goes on as an x-ray: the squares
// beyond get the count only, up to and including the next occupied square.
template <int kKind>
inline void add_slider_attacks(int side, Square from, AttackWord a, AttackMap& map) {
  const uint8_t* ns = next_square[kKind][from];
  const uint8_t* nd = next_direction[kKind][from];
  const BoardSquare* b = pos.board;
  Square s = ns[from];
  while (s != from) {
    map[s] += a;
    const BoardSquare& q = b[s];
    if (q.colour == NO_COLOUR) {
      s = ns[s];
      continue;
    }
    if (q.colour == side && (q.type == QUEEN || (kKind == KIND_ROOK && q.type == ROOK))) {
      // ns[t] == nd[t] exactly when t is the last square of its ray.
      for (Square t = s; ns[t] != nd[t];) {
        t = ns[t];
        map[t] += 1;
        if (b[t].colour != NO_COLOUR) break;
      }
    }
    s = nd[s];
  }
}

inline void add_step_attacks(int kind, Square from, AttackWord a, AttackMap& map) {
  const uint8_t* nd = next_direction[kind][from];
  for (Square s = nd[from]; s != from; s = nd[s]) map[s] += a;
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

  if (count[piece_code(KNIGHT, kColour)] != 0) {
    nd = next_direction[KIND_KNIGHT][square];
    for (Square s = nd[square]; s != square; s = nd[s])
      if (holds(b[s], KNIGHT, kColour)) return 1;
  }
  const uint32_t queens = count[piece_code(QUEEN, kColour)];
  if (count[piece_code(BISHOP, kColour)] + queens != 0) {
    const uint8_t* ns = next_square[KIND_BISHOP][square];
    nd = next_direction[KIND_BISHOP][square];
    for (Square s = ns[square]; s != square;) {
      const BoardSquare& q = b[s];
      if (q.colour == NO_COLOUR) {
        s = ns[s];
        continue;
      }
      if (q.colour == kColour && (q.type == BISHOP || q.type == QUEEN)) return 1;
      s = nd[s];
    }
  }
  if (count[piece_code(ROOK, kColour)] + queens != 0) {
    const uint8_t* ns = next_square[KIND_ROOK][square];
    nd = next_direction[KIND_ROOK][square];
    for (Square s = ns[square]; s != square;) {
      const BoardSquare& q = b[s];
      if (q.colour == NO_COLOUR) {
        s = ns[s];
        continue;
      }
      if (q.colour == kColour && (q.type == ROOK || q.type == QUEEN)) return 1;
      s = nd[s];
    }
  }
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
  const int step = line.step;
  for (int i = lists.piece_last[kEnemy]; i >= 1; --i) {
    const Square s = static_cast<Square>(lists.piece_list[kEnemy][i]);
    const PieceType type = b[s].type;
    if ((type == QUEEN || type == line.type) && line_table[s][k].step == step) {
      for (Square t = s + step;; t += step) {
        if (t == k) return 0;
        if (b[t].colour != NO_COLOUR) break;
      }
    }
  }
  return 1;
}

}  // namespace

void compute_attacks(int side, AttackMap& map) {
  std::memset(map, 0, sizeof(AttackMap));
  BoardSquare* b = pos.board;
  const PieceLists& lists = pos.lists;
  const Square enemy_king = static_cast<Square>(lists.piece_list[1 - side][0]);
  const BoardSquare saved = b[enemy_king];
  b[enemy_king] = BoardSquare{EMPTY, NO_COLOUR};

  const uint32_t* squares = lists.piece_list[side];
  for (int i = lists.piece_last[side]; i >= 0; --i) {
    const Square from = static_cast<Square>(squares[i]);
    const PieceType type = b[from].type;
    const AttackWord a = attack_kind_bit[type] + 1;
    switch (type) {
      case ROOK:
        add_slider_attacks<KIND_ROOK>(side, from, a, map);
        break;
      case BISHOP:
        add_slider_attacks<KIND_BISHOP>(side, from, a, map);
        break;
      case QUEEN:
        add_slider_attacks<KIND_ROOK>(side, from, a, map);
        add_slider_attacks<KIND_BISHOP>(side, from, a, map);
        break;
      case PAWN:
        add_step_attacks(side == WHITE ? KIND_WPAWN : KIND_BPAWN, from, a, map);
        break;
      case KNIGHT:
        add_step_attacks(KIND_KNIGHT, from, a, map);
        break;
      case KING:
        add_step_attacks(KIND_KING, from, a, map);
        break;
      default:
        break;
    }
  }

  // A man behind a lone checking slider on its line adds no second checker.
  AttackWord& w = map[enemy_king];
  const AttackWord kinds = w & ~kAttackCountMask;
  if ((w & kAttackCountMask) > 1 &&
      (kinds == attack_kind_bit[ROOK] || kinds == attack_kind_bit[BISHOP] || kinds == attack_kind_bit[QUEEN]))
    w = kinds | 1;

  b[enemy_king] = saved;
}

int32_t attacked_by_white(Square square) { return attacked_by<WHITE>(square); }
int32_t attacked_by_black(Square square) { return attacked_by<BLACK>(square); }

int32_t white_move_was_legal(const MoveListEntry& entry) { return move_was_legal<WHITE>(entry); }
int32_t black_move_was_legal(const MoveListEntry& entry) { return move_was_legal<BLACK>(entry); }

}  // namespace kerbo
