/*
 * Rates moves for the search and builds two short lists, one for the quiescence search and one of
 * checking moves. Both list builders first load the context of the ply into generator_state, then
 * make the attack maps current, then append entries through the shared cursor until the limit is
 * reached. Captures come before checks in the quiescence list, because a checking square that
 * holds a man only raises the score of entries already written. The scoring of full lists works
 * apart from this: it plays out a capture on the attack words of the target square alone, without
 * touching the board.
 */
#include "core/move_ordering.h"

#include <algorithm>
#include <cstdio>

#include "core/attack_sets.h"
#include "core/board.h"
#include "core/move_generation.h"
#include "core/move_tables.h"
#include "core/search_tables.h"
#include "core/hooks.h"

namespace kerbo {

namespace {

// An attack word holds the number of attackers in its low byte and one four-bit field per kind
// above it, with pawns highest and the king lowest. Comparing two words as integers therefore
// compares their cheapest attackers first, which the check-square rules below rely on.
constexpr AttackWord kCountMask = 0xFF;
constexpr AttackWord kPawnField = 0xF0000000;
constexpr AttackWord kKnightField = 0x0F000000;
constexpr AttackWord kBishopField = 0x00F00000;
constexpr AttackWord kRookField = 0x000F0000;
constexpr AttackWord kQueenField = 0x0000F000;
constexpr AttackWord kKingField = 0x00000F00;
// Stands for the value of an attacker that appears only in the count, since the word does not tell
// its kind.
constexpr int32_t kXrayValue = 1040;

// Quiet-check scores of the quiescence list and the bonuses for captures that also check.
constexpr int32_t kQueenCheckScore = 5000;
constexpr int32_t kPieceCheckScore = 4000;
constexpr int32_t kQueenCheckBonus = 4000;
constexpr int32_t kPieceCheckBonus = 3000;

// A square the enemy defends with its king at most.
constexpr AttackWord kKingOnlyDefence = 0x101;

inline const BoardSquare& at(Square s) { return pos.board[s]; }
inline bool is_empty(Square s) { return pos.board[s].colour == NO_COLOUR; }

// One capture by a man worth `value`, seen from the side that makes it. The maximum with `balance`
// lets that side decline the capture when going on would leave it worse off.
int32_t exchange_step(int32_t next, int32_t value, AttackWord theirs, AttackWord mine_after,
                      int32_t balance) {
  return std::max(-static_exchange(next, value, theirs, mine_after), balance);
}

// Whether the man on `from` reaches `to` along an open line of a kind it moves on.
bool slider_reaches(Square from, Square to, PieceType type) {
  // The line types 3 and 4 are compared directly with the piece type, so they must stay equal to
  // BISHOP and ROOK. A queen accepts both.
  const LineEntry line = line_table[from][to];
  if (line.type == 0) return false;
  if (type != QUEEN && line.type != type) return false;
  // Only the squares strictly between are tested, so `to` may hold a man to be captured. From 0 to
  // 27 the step is 9, and squares 9 and 18 must be empty.
  for (Square s = from + line.step; s != to; s += line.step)
    if (!is_empty(s)) return false;
  return true;
}

void append(int32_t score, Move move) {
  if (generator_state.cursor >= generator_state.limit) return;  // never past the caller's room
  generator_state.cursor->score = score;
  generator_state.cursor->move = move;
  ++generator_state.cursor;
}

// The maps of `ply`, computed when they are not current, become the list's maps.
void use_ply_maps(int side, int ply) {
  // One computation fills the maps of both sides, so a later call for the same ply can serve
  // either side. The flag must be cleared whenever the position at this ply changes, or the lists
  // are built from old maps.
  if (!attacks_valid[ply]) {
    compute_attack_maps(attack_maps[ply][WHITE], attack_maps[ply][BLACK]);
    attacks_valid[ply] = 1;
  }
  generator_state.own_map = attack_maps[ply][side];
  generator_state.enemy_map = attack_maps[ply][1 - side];
}

void set_ply_context(MoveListEntry* list, const MoveListEntry* end, int ply) {
  generator_state.limit = end;
  generator_state.ctx_killer1 = killer1[ply];
  generator_state.ctx_killer2 = killer2[ply];
  generator_state.ctx_best = best_at_ply[ply];
  // At ply 0 there is no previous move; 64 is no square, so no capture can earn the recapture
  // bonus.
  generator_state.last_to = ply > 0 ? move_to(path_move[ply - 1]) : 64;
  generator_state.cursor = list;
}

// 0x1001 is a lone queen, so any larger word means that something supports it. Queen and rook
// together give 0x11002, which allows a check beside a king that is the only defender (0x101). A
// lone queen needs a square with no defender at all. The rook and bishop rules work the same way
// with their own bits.
bool queen_check_square(AttackWord own, AttackWord opp) {
  return (own & kQueenField) && ((own > 0x1001 && opp <= kKingOnlyDefence) || opp == 0);
}
bool rook_check_square(AttackWord own, AttackWord opp) {
  return (own & kRookField) && ((own > 0x10001 && opp <= kKingOnlyDefence) || opp == 0);
}
bool bishop_check_square(AttackWord own, AttackWord opp) {
  return (own & kBishopField) && ((own > 0x100001 && opp <= kKingOnlyDefence) || opp == 0);
}
// Takes the checking knight out of the word and asks that what remains is at least as strong as
// the defence. A lone knight leaves 0, so it passes only on an undefended square; against a pawn's
// defence a pawn must support it.
bool knight_check_square(AttackWord own, AttackWord opp) {
  return (own & kKnightField) &&
         static_cast<int32_t>(own - (attack_kind_bit[KNIGHT] + 1)) >= static_cast<int32_t>(opp);
}

enum class CheckList { quiescence, checks };

// The quiet checks (or checking moves) against the enemy king: knight squares,
// queen and rook on the rook lines, queen and bishop on the bishop lines. In the
// quiescence list a checking square that holds a man gives a bonus to the
// captures already listed there; the check list takes the capture itself.
void add_checks(CheckList kind, int side, MoveListEntry* list_start) {
  const AttackWord* own = generator_state.own_map;
  const AttackWord* opp = generator_state.enemy_map;
  const Square king = static_cast<Square>(pos.lists.piece_list[1 - side][0]);
  const uint32_t* count = pos.lists.piece_count;

  auto handle = [&](Square t, PieceType piece, int32_t score, int32_t bonus) {
    // For the quiescence list a square held by an own man needs no test here: no listed move ends
    // there, so the bonus changes nothing.
    if (!is_empty(t)) {
      if (kind == CheckList::quiescence) {
        bonus_moves_to_square(piece, t, bonus, list_start);
        return;
      }
      if (at(t).colour == side) return;
    }
    // One man is picked for each square and kind, so if two knights reach the same checking
    // square, only one of the moves is listed.
    const Square from = piece == KNIGHT ? knight_to_square(side, t)
                        : piece == ROOK ? rook_to_square(side, t)
                                        : multitosq(side, t, piece);
    if (from == t) return;  // no man reaches it: no playable move
    const Move move = make_move_word(from, t);
    if (kind == CheckList::quiescence)
      append(score, move);
    else
      append(0, is_empty(t) ? move : move | MOVE_CAPTURE);
  };

  // The walk starts at the enemy king, because a knight checks from exactly the squares that a
  // knight on the king's square would reach.
  if (count[piece_code(KNIGHT, side)]) {
    for (Square t = next_square[KIND_KNIGHT][king][king]; t != king; t = next_direction[KIND_KNIGHT][king][t])
      if (knight_check_square(own[t], opp[t])) handle(t, KNIGHT, kPieceCheckScore, kPieceCheckBonus);
  }
  const bool queens = count[piece_code(QUEEN, side)] != 0;
  auto walk_lines = [&](int walk_kind, PieceType piece, bool (*piece_rule)(AttackWord, AttackWord)) {
    for (Square t = next_square[walk_kind][king][king]; t != king;) {
      if (queen_check_square(own[t], opp[t])) handle(t, QUEEN, kQueenCheckScore, kQueenCheckBonus);
      if (piece_rule(own[t], opp[t])) handle(t, piece, kPieceCheckScore, kPieceCheckBonus);
      // An occupied square has been handled by now as a possible capture, but it blocks the line,
      // so the walk turns to the next direction.
      t = is_empty(t) ? next_square[walk_kind][king][t] : next_direction[walk_kind][king][t];
    }
  };
  if (queens || count[piece_code(ROOK, side)]) walk_lines(KIND_ROOK, ROOK, rook_check_square);
  if (queens || count[piece_code(BISHOP, side)]) walk_lines(KIND_BISHOP, BISHOP, bishop_check_square);
}

}  // namespace

void score_move(MoveListEntry* entry) {
  const Move move = entry->move;
  const MoveCode code = move_code(move);
  const uint32_t promotion_bits = move & 0x7000;
  // Tested first, so that the hash move keeps the top score even when it is a capture or a
  // promotion.
  if (code == hash_move) {
    entry->score = kScoreHashMove;
    return;
  }
  if (move & MOVE_CAPTURE) {
    const Square to = move_to(move);
    const PieceType mover = at(move_from(move)).type;
    const PieceType victim = at(to).type;  // empty for an e.p. capture
    // The mover no longer counts among the side's attackers of the square.
    const AttackWord ours = generator_state.own_map[to] - attack_kind_bit[mover] - 1;
    const AttackWord theirs = generator_state.enemy_map[to];
    // The capture is taken as made, so the exchange starts with the enemy to move, down the victim
    // and facing the mover. With a victim worth 100, a mover worth 300, one enemy knight and no
    // support, the call gives max(200, -100) = 200, so the value is -200. With no defender it is
    // 100.
    int32_t value = -static_exchange(-piece_value[victim], piece_value[mover], theirs, ours);
    if (promotion_bits & kStrongPromotionBits) value += piece_value[QUEEN] - piece_value[PAWN];
    // A value of -20 gives 2^30 + 24979, above both killers; -21 gives 2^30 + 14978, below them
    // and below the best move of the ply.
    entry->score = value >= kGoodCaptureFloor ? kScoreGoodCapture + value : kScoreBadCapture + value;
    return;
  }
  if (promotion_bits & kStrongPromotionBits)
    entry->score = kScoreQuietPromotion;
  else if (code == generator_state.ctx_killer1)
    entry->score = kScoreKiller1;
  else if (code == generator_state.ctx_killer2)
    entry->score = kScoreKiller2;
  else if (code == generator_state.ctx_best)
    entry->score = kScoreBestAtPly;
  else
    entry->score = 0;
}

// `balance` is the result so far for the side to move and `on_square` the value of the man it may
// take. Each step negates the balance, swaps the two attack words and removes the capturing man,
// so the recursion ends when one side runs out of attackers. The kinds are tried from cheapest to
// dearest, and the order of the tests matters.
int32_t static_exchange(int32_t balance, int32_t on_square, AttackWord mine, AttackWord theirs) {
  if (mine == 0) return balance;
  const int32_t next = -(balance + on_square);
  if (mine & kPawnField)  // taking with a pawn never loses
    return -static_exchange(next, piece_value[PAWN], theirs, mine - (attack_kind_bit[PAWN] + 1));
  if (mine & kKnightField)
    return exchange_step(next, piece_value[KNIGHT], theirs, mine - (attack_kind_bit[KNIGHT] + 1), balance);
  if (mine & kBishopField)
    return exchange_step(next, piece_value[BISHOP], theirs, mine - (attack_kind_bit[BISHOP] + 1), balance);
  if (mine & kRookField)
    return exchange_step(next, piece_value[ROOK], theirs, mine - (attack_kind_bit[ROOK] + 1), balance);
  if (mine & kQueenField)
    return exchange_step(next, piece_value[QUEEN], theirs, mine - (attack_kind_bit[QUEEN] + 1), balance);
  // The king may take only when nothing defends the square any more; otherwise the exchange stops
  // here.
  if (mine & kKingField) return theirs != 0 ? balance : balance + on_square;
  // Only a count: an x-ray attacker behind a rook or queen.
  return exchange_step(next, kXrayValue, theirs, mine - 1, balance);
}

void add_capture(uint32_t flags, Square to, Square from) {
  // The code leaves out the capture flag, so that it can be compared with the killers and the best
  // move. Unlike in score_move, a capture can earn these bonuses here.
  const uint32_t code = (flags & 0x7000) | static_cast<uint32_t>(to) << 6 | static_cast<uint32_t>(from);
  int32_t score = 0;
  if (code == generator_state.ctx_killer1)
    score = 1000;
  else if (code == generator_state.ctx_killer2)
    score = 200;
  else if (code == generator_state.ctx_best)
    score = 50;
  if (flags & MOVE_CAPTURE) {
    score += piece_value[at(to).type];
    if (to == generator_state.last_to) score += 400;  // recapture
  }
  const PieceType mover = at(from).type;
  if (mover == PAWN) {
    // No side test is needed: a white pawn never lands on rank index 1, nor a black one on 6, as
    // those are their starting ranks.
    if (rank_of(to) == 1 || rank_of(to) == 6)
      flags |= MOVE_PAWN_SEVENTH;
    else if (flags & kStrongPromotionBits)
      score += piece_value[QUEEN] - piece_value[PAWN];
  }
  // A cheap estimate in place of the full exchange. If a bishop worth 300 takes a rook worth 500
  // on a defended square, the score is 200 without support and 350 with it.
  if (generator_state.enemy_map[to] != 0)
    score -= (generator_state.own_map[to] & kCountMask) <= 1 ? piece_value[mover] : piece_value[mover] / 2;
  append(score, code | flags);
}

namespace {

// The capture squares of a knight or a pawn of that side.
inline SquareSet capture_squares(PieceType type, int side, Square from) {
  if (type != PAWN) return attack_sets.knight[from];
  const PawnCaptures c = pawn_captures(SquareSet{1} << from, side);
  return c.toward_a | c.toward_h;
}

// A slider's capture along one direction: the first man there, when it is the enemy's.
template <int kDirection>
inline void ray_capture(Square from, SquareSet occupied, SquareSet enemies) {
  // The square counts only if it is in the enemy set of this same ray, so an own man standing
  // first yields no move and hides whatever is behind it.
  const Square s = first_on_ray<kDirection>(from, occupied);
  if ((attack_sets.ray[kDirection][from] & enemies) >> s & 1) add_capture(MOVE_CAPTURE, s, from);
}

}  // namespace

int gen_quiescence_moves(MoveListEntry* list, int side, int ply, int with_checks, const MoveListEntry* end) {
  set_ply_context(list, end, ply);
  // With no pieces on the board the pawn-ending generators take over; the attack maps are not
  // needed and `with_checks` has no effect.
  if (pos.lists.piece_material == 0)
    return side == WHITE ? gen_pawn_ending_tactical_white(list, end)
                         : gen_pawn_ending_tactical_black(list, end);
  use_ply_maps(side, ply);
  const int enemy = 1 - side;
  const uint32_t* slots = pos.lists.piece_list[side];
  const int seventh = side == WHITE ? 6 : 1;
  const SquareSet enemies = pos.men[enemy];
  const SquareSet occupied = enemies | pos.men[side];

  // Slot 0 is the king, which is handled after the others because it may take only undefended men.
  for (int slot = 1; slot <= pos.lists.piece_last[side]; ++slot) {
    const Square from = static_cast<Square>(slots[slot]);
    const PieceType type = at(from).type;
    const int kind = kind_of_code[piece_code(type, side)];
    if (type == BISHOP || type == ROOK || type == QUEEN) {
      for_walk_directions(type, [&](auto direction) { ray_capture<direction>(from, occupied, enemies); });
    } else if (type == PAWN && rank_of(from) == seventh) {
      for (Square c = next_direction[kind][from][from]; c != from; c = next_direction[kind][from][c])
        if (at(c).colour == enemy) add_capture(MOVE_CAPTURE | 0x5000, c, from);
      const Square front = next_square[kind][from][from];
      if (front != from && is_empty(front)) add_capture(0x5000, front, from);
    } else {
      // Knights and pawns: their capture squares, walked only when one holds an enemy man.
      if ((capture_squares(type, side, from) & enemies) == 0) continue;
      // A pawn has to start from next_direction, since its next_square walk holds the pushes.
      const Square first = type == PAWN ? next_direction[kind][from][from] : next_square[kind][from][from];
      for (Square c = first; c != from; c = next_direction[kind][from][c])
        if (at(c).colour == enemy) add_capture(MOVE_CAPTURE, c, from);
    }
  }
  const Square king = static_cast<Square>(slots[0]);
  if (attack_sets.king[king] & enemies)
    for (Square s = next_square[KIND_KING][king][king]; s != king; s = next_direction[KIND_KING][king][s])
      if (at(s).colour == enemy && generator_state.enemy_map[s] == 0) add_capture(MOVE_CAPTURE, s, king);

  // No quiet checks are added while the own king is attacked, as they would mostly leave it in
  // check.
  if ((with_checks || kQuietChecksAtEveryQuiescenceNode) && generator_state.enemy_map[king] == 0)
    add_checks(CheckList::quiescence, side, list);
  return static_cast<int>(generator_state.cursor - list);
}

int gen_checks(MoveListEntry* list, int side, int ply, const MoveListEntry* end) {
  set_ply_context(list, end, ply);
  use_ply_maps(side, ply);
  // All entries get score 0 here, and captures that give check are listed as moves of their own.
  add_checks(CheckList::checks, side, list);
  return static_cast<int>(generator_state.cursor - list);
}

Square multitosq(int side, Square square, PieceType type) {
  const uint32_t* slots = pos.lists.piece_list[side];
  // The scan runs from the last slot down, so the man in the highest slot wins when several reach
  // the square.
  for (int slot = pos.lists.piece_last[side]; slot >= 1; --slot) {
    const Square s = static_cast<Square>(slots[slot]);
    if (at(s).type != type) continue;
    if (type == KNIGHT ? knight_step[s][square] != 0 : slider_reaches(s, square, type)) return s;
  }
  // The callers ask only for squares where the attack map shows such a man, so finding none is
  // reported as a diagnostic before the square itself is returned.
  char text[64];
  std::snprintf(text, sizeof text, "bug multitosq, %d, %d", type, square);
  send_diagnostic_line(text);
  return square;
}

Square rook_to_square(int side, Square square) {
  const uint32_t* slots = pos.lists.piece_list[side];
  for (int slot = pos.lists.piece_last[side]; slot >= 1; --slot) {
    const Square s = static_cast<Square>(slots[slot]);
    if (at(s).type == ROOK && slider_reaches(s, square, ROOK)) return s;
  }
  // Finding no rook is an ordinary answer here and sends no diagnostic; add_checks then drops the
  // move.
  return square;
}

Square knight_to_square(int side, Square square) {
  const uint32_t* slots = pos.lists.piece_list[side];
  for (int slot = pos.lists.piece_last[side]; slot >= 1; --slot) {
    const Square s = static_cast<Square>(slots[slot]);
    if (at(s).type == KNIGHT && knight_step[s][square]) return s;
  }
  return square;
}

// The mover's type is read from the board, so the position must still be the one the list was made
// for.
void bonus_moves_to_square(PieceType type, Square square, int32_t bonus, MoveListEntry* list_start) {
  for (MoveListEntry* e = list_start; e < generator_state.cursor; ++e)
    if (move_to(e->move) == square && at(move_from(e->move)).type == type) e->score += bonus;
}

}  // namespace kerbo
