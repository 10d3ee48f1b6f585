#include "core/move_generation.h"

#include <bit>
#include <cstring>

#include "core/attack_sets.h"
#include "core/board.h"
#include "core/build_config.h"
#include "core/make_move.h"
#include "core/move_list_add.h"
#include "core/move_ordering.h"
#include "core/move_tables.h"
#include "core/search_flags.h"
#include "core/forms/older_ordering.h"

namespace kerbo {

GeneratorState generator_state;

namespace {

inline bool is_pawn_of(const BoardSquare& q, Colour c) { return q.type == PAWN && q.colour == c; }

inline bool marked(Square s) { return generator_state.evasion_marks[s] == search_flags.node_count; }

// Before the e.p. flag existed an e.p. capture carried the capture flag alone.
constexpr uint32_t kEpCaptureFlags = build::kHasEpFlag ? MOVE_CAPTURE | MOVE_EN_PASSANT : MOVE_CAPTURE;

template <int kSide, bool kEvasion>
inline void pawn_moves(Square from) {
  constexpr int kKind = kSide == WHITE ? KIND_WPAWN : KIND_BPAWN;
  constexpr int kEnemy = 1 - kSide;
  const uint8_t* ns = next_square[kKind][from];
  const uint8_t* nd = next_direction[kKind][from];
  const BoardSquare* b = pos.board;
  // With no push (or no double step) the walk gives the origin, which is occupied.
  const Square p1 = ns[from];
  if (b[p1].colour == NO_COLOUR) {
    if (!kEvasion || marked(p1)) list_add(p1, from, 0);
    const Square p2 = ns[p1];
    if (b[p2].colour == NO_COLOUR && (!kEvasion || marked(p2))) list_add(p2, from, 0);
  }
  for (Square c = nd[from]; c != from; c = nd[c]) {
    if (b[c].colour == kEnemy) {
      if (!kEvasion || marked(c)) list_add(c, from, MOVE_CAPTURE);
    } else if (ep_capture_possible(kSide, c, from)) {
      // Not tested against the marks: it may take a checking pawn that stands beside it.
      list_add(c, from, kEpCaptureFlags);
    }
  }
}

template <int kSide, bool kEvasion>
inline void piece_moves(int kind, Square from) {
  const uint8_t* ns = next_square[kind][from];
  const uint8_t* nd = next_direction[kind][from];
  const BoardSquare* b = pos.board;
  Square s = ns[from];
  while (s != from) {
    const int c = b[s].colour;
    if (c == NO_COLOUR) {
      if (!kEvasion || marked(s)) list_add(s, from, 0);
      s = ns[s];
    } else {
      if (c != kSide && (!kEvasion || marked(s))) list_add(s, from, MOVE_CAPTURE);
      s = nd[s];
    }
  }
}

// One direction of a slider, as the walk takes it: the empty squares from the nearest on,
// then the first man when it is the enemy's.
template <int kSide, bool kEvasion, int kDirection>
inline void ray_moves(Square from, SquareSet occupied) {
  const Square first = first_on_ray<kDirection>(from, occupied);
  SquareSet quiet = ray_until<kDirection>(from, first) & ~occupied;
  while (quiet != 0) {
    Square s;
    if constexpr (kDirection < RAY_S) {  // toward higher squares: the lowest is nearest
      s = static_cast<Square>(std::countr_zero(quiet));
    } else {
      s = static_cast<Square>(63 - std::countl_zero(quiet));
    }
    quiet &= ~(SquareSet{1} << s);
    if (!kEvasion || marked(s)) list_add(s, from, 0);
  }
  if ((attack_sets.ray[kDirection][from] & pos.men[1 - kSide]) >> first & 1 && (!kEvasion || marked(first)))
    list_add(first, from, MOVE_CAPTURE);
}

template <int kSide, bool kEvasion>
inline void slider_moves(PieceType type, Square from) {
  const SquareSet occupied = pos.men[WHITE] | pos.men[BLACK];
  for_walk_directions(type, [&](auto direction) { ray_moves<kSide, kEvasion, direction>(from, occupied); });
}

template <int kSide, bool kEvasion>
inline void man_moves(Square from) {
  const PieceType type = pos.board[from].type;
  if (type == PAWN)
    pawn_moves<kSide, kEvasion>(from);
  else if (type == BISHOP || type == ROOK || type == QUEEN)
    slider_moves<kSide, kEvasion>(type, from);
  else
    piece_moves<kSide, kEvasion>(type, from);  // walk kinds 2 to 6 equal the piece types
}

template <int kSide>
inline void king_moves(Square from) {
  const uint8_t* nd = next_direction[KIND_KING][from];
  const BoardSquare* b = pos.board;
  const AttackWord* enemy_map = generator_state.enemy_map;
  for (Square t = nd[from]; t != from; t = nd[t]) {
    const int c = b[t].colour;
    if (c == kSide || enemy_map[t] != 0) continue;
    list_add(t, from, c == NO_COLOUR ? 0u : MOVE_CAPTURE);
  }
}

// The rights stand for king and rook on their home squares; both are looked at as well, so
// that a record carrying rights without those men can never move a man that is not there.
template <int kSide>
inline void castling_moves(Square k) {
  constexpr Square kHome = kSide == WHITE ? 4 : 60;
  constexpr uint32_t kKingSide = kSide == WHITE ? CASTLE_WK : CASTLE_BK;
  constexpr uint32_t kQueenSide = kSide == WHITE ? CASTLE_WQ : CASTLE_BQ;
  const BoardSquare* b = pos.board;
  const AttackWord* enemy_map = generator_state.enemy_map;
  const uint32_t rights = pos.castle_rights;
  if (k != kHome) return;
  if ((rights & kKingSide) && enemy_map[k + 1] == 0 && enemy_map[k + 2] == 0 &&
      b[k + 1].colour == NO_COLOUR && b[k + 2].colour == NO_COLOUR && b[k + 3].type == ROOK &&
      b[k + 3].colour == kSide)
    list_add(k + 2, k, MOVE_CASTLE);
  if ((rights & kQueenSide) && enemy_map[k - 1] == 0 && enemy_map[k - 2] == 0 &&
      b[k - 1].colour == NO_COLOUR && b[k - 2].colour == NO_COLOUR && b[k - 3].colour == NO_COLOUR &&
      b[k - 4].type == ROOK && b[k - 4].colour == kSide)
    list_add(k - 2, k, MOVE_CASTLE);
}

// How a full list is ordered: from 5.75 the exchange scores with the quiet moves ranked by
// their history; 5.50 to 5.66 the older scores written over every entry (5.50 and 5.53 over
// the scores of the scored add), then the older history bonus; before 5.50 the scored add's
// own scores, then the history bonus.
enum class OrderingForm { exchange_quiet_history, older_rescored, older_as_added };
constexpr OrderingForm kOrderingForm = build::from(575)   ? OrderingForm::exchange_quiet_history
                                       : build::from(550) ? OrderingForm::older_rescored
                                                          : OrderingForm::older_as_added;

// Quiet moves (score 0) are ranked by history, scaled to 0..128 against the list's best.
template <int kSide>
void rank_quiet_moves(MoveListEntry* list, MoveListEntry* end) {
  const BoardSquare* b = pos.board;
  int64_t max = 0;
  for (MoveListEntry* e = list; e < end; ++e) {
    if (e->score != 0) continue;
    const int32_t h = quiet_history[piece_code(b[move_from(e->move)].type, kSide)][move_to(e->move)];
    if (h > max) max = h;
  }
  if (max == 0) return;
  for (MoveListEntry* e = list; e < end; ++e) {
    if (e->score != 0) continue;
    const int64_t h = quiet_history[piece_code(b[move_from(e->move)].type, kSide)][move_to(e->move)];
    e->score = static_cast<int32_t>(h * 128 / max);
  }
}

template <int kSide>
int generate_moves_for(MoveListEntry* list, int ply) {
  constexpr int kEnemy = 1 - kSide;
  GeneratorState& g = generator_state;
  const PieceLists& lists = pos.lists;

  if (!attacks_valid[ply]) {
    compute_attack_maps(attack_maps[ply][WHITE], attack_maps[ply][BLACK]);
    attacks_valid[ply] = 1;
  }
  g.own_map = attack_maps[ply][kSide];
  g.enemy_map = attack_maps[ply][kEnemy];
  const Square k = static_cast<Square>(lists.piece_list[kSide][0]);
  const AttackWord w = g.enemy_map[k];
  const AttackWord checkers = w & kAttackCountMask;

  // Slots from the last to the first: after a set-up the last slot holds the man on the
  // highest square; captures made and taken back reorder them.
  const uint32_t* squares = lists.piece_list[kSide];
  if (w == 0) {
    for (int i = lists.piece_last[kSide]; i >= 1; --i) {
      if (g.limit - g.cursor < kMaxMovesPerMan) break;
      man_moves<kSide, false>(static_cast<Square>(squares[i]));
    }
  } else if (checkers == 1) {
    mark_evasion_squares(k, kEnemy);
    for (int i = lists.piece_last[kSide]; i >= 1; --i) {
      if (g.limit - g.cursor < kMaxMovesPerMan) break;
      man_moves<kSide, true>(static_cast<Square>(squares[i]));
    }
  }
  if (g.limit - g.cursor >= 10) {
    king_moves<kSide>(k);
    if (w == 0 && pos.castle_rights != 0) castling_moves<kSide>(k);
  }

  MoveListEntry* const end = g.cursor;
  if constexpr (kOrderingForm == OrderingForm::exchange_quiet_history) {
    for (MoveListEntry* e = list; e < end; ++e) score_move(e);
    rank_quiet_moves<kSide>(list, end);
  } else {
    if constexpr (kOrderingForm == OrderingForm::older_rescored) {
      for (MoveListEntry* e = list; e < end; ++e) score_move_566(e);
    }
    add_history_bonus(list, end, kSide);
  }
  return static_cast<int>(end - list);
}

}  // namespace

void mark_evasion_squares(Square k, int a) {
  GeneratorState& g = generator_state;
  const uint64_t mark = search_flags.node_count;
  const BoardSquare* b = pos.board;
  const AttackWord kinds = g.enemy_map[k] & ~kAttackCountMask;

  if (kinds == attack_kind_bit[PAWN]) {
    // The checking pawn stands where a pawn of colour a captures onto k from.
    const Square first = a == BLACK ? k + 7 : k - 9;   // toward the a-file
    const Square second = a == BLACK ? k + 9 : k - 7;  // toward the h-file
    if (file_of(k) != 0 && first >= 0 && first < 64 && is_pawn_of(b[first], a))
      g.evasion_marks[first] = mark;
    else if (file_of(k) != 7 && second >= 0 && second < 64 && is_pawn_of(b[second], a))
      g.evasion_marks[second] = mark;
    return;
  }

  PieceType t = QUEEN;
  if (kinds == attack_kind_bit[KNIGHT])
    t = KNIGHT;
  else if (kinds == attack_kind_bit[ROOK])
    t = ROOK;
  else if (kinds == attack_kind_bit[BISHOP])
    t = BISHOP;

  const uint8_t* ns = next_square[t][k];
  const uint8_t* nd = next_direction[t][k];
  Square s = ns[k];
  while (s != k) {
    const BoardSquare& q = b[s];
    if (q.colour == NO_COLOUR) {
      s = ns[s];
      continue;
    }
    if (q.colour == a && q.type == t) break;
    s = nd[s];
  }
  if (s == k) return;  // no checker of that kind: only king moves answer
  if (t != KNIGHT && distance[k][s] > 1) {
    const int step = line_table[k][s].step;
    for (Square x = k + step; x != s; x += step) g.evasion_marks[x] = mark;
  }
  g.evasion_marks[s] = mark;
}

int generate_moves(MoveListEntry* list, int side, int ply, const MoveListEntry* end) {
  GeneratorState& g = generator_state;
  g.cursor = list;
  g.limit = end;
  if (ply > 0) {
    g.ctx_killer1 = killer1[ply];
    g.ctx_killer2 = killer2[ply];
    g.ctx_best = best_at_ply[ply];
    g.last_to = move_to(path_move[ply - 1]);
  } else {
    g.ctx_killer1 = g.ctx_killer2 = g.ctx_best = 0;
    g.last_to = 64;
    hash_move = 0;
  }
  if (pos.lists.piece_material == 0)
    return side == WHITE ? gen_pawn_ending_white(list, end) : gen_pawn_ending_black(list, end);
  return side == WHITE ? generate_moves_for<WHITE>(list, ply) : generate_moves_for<BLACK>(list, ply);
}

int generate_legal_moves(MoveListEntry* list, int side, int ply, const MoveListEntry* end) {
  const int other = 1 - side;
  std::memset(generator_state.evasion_marks, 0, sizeof generator_state.evasion_marks);
  compute_attacks(side, attack_maps[ply][side]);
  compute_attacks(other, attack_maps[ply][other]);
  attacks_valid[ply] = 1;

  int count = generate_moves(list, side, ply, end);
  hash_move = 0;

  const PieceLists& lists = pos.lists;
  for (int i = 0; i < count;) {
    MoveListEntry& e = list[i];
    // Taking a king is possible only in a loaded position whose side not to move is in
    // check; such a move is no move, and playing it would break the piece lists.
    bool legal = !((e.move & MOVE_CAPTURE) && pos.board[move_to(e.move)].type == KING);
    if (legal) {
      make_move(side, ply, &e);
      compute_attacks(other, attack_maps[ply][side]);
      legal = attack_maps[ply][side][lists.piece_list[side][0]] == 0;
      if (legal) {
        compute_attacks(side, attack_maps[ply][other]);
        if (attack_maps[ply][other][lists.piece_list[other][0]] & kAttackCountMask) e.move |= MOVE_CHECK;
      }
      unmake_move(ply);
    }
    if (legal) {
      ++i;
    } else {
      e = list[count - 1];
      --count;
    }
  }
  return count;
}

}  // namespace kerbo
