/*
 * Holds the values read from generated tables against longest mates fixed in advance, classic pawn
 * endings, en passant cases, and the values one move further on. Most tests set up men in the
 * shared position and then ask outcome(side), which can be put for either side without a new
 * set-up; the en passant cases pass position strings instead. A value is told from the view of the
 * side to move, so a loss for one side is a win for the side that moved there. best_after_moves
 * plays each move in that same shared position and takes it back, so the men stay as the caller
 * placed them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "io/fen_reader.h"
#include "support/generated_tables.h"
#include "support/tablebase_generator.h"

namespace {

using kerbo::testing::GeneratedTables;
using kerbo::testing::outcome_text;
using kerbo::testing::TableOutcome;
using namespace kerbo;

Square sq(const char* name) { return parse_square(name); }

// One step in file and rank at once still counts, so d4 and e5 are near; a square is also near
// itself.
bool near(Square a, Square b) {
  return std::abs(file_of(a) - file_of(b)) <= 1 && std::abs(rank_of(a) - rank_of(b)) <= 1;
}

TEST_F(GeneratedTables, QueenAndRookWinEverythingButStalematesAndLostMenWithTheKnownLongestMates) {
  struct Case {
    PieceType man;
    int longest;
  } const cases[] = {{QUEEN, 10}, {ROOK, 16}};
  for (const Case& c : cases) {
    // Indexed by the side to move.
    int longest[2] = {0, 0};
    int draws = 0;
    // Every position turns into one with the white king in a1-d1-d4.
    for (Square wk : {0, 1, 2, 3, 9, 10, 11, 18, 19, 27})
      for (Square m = 0; m < 64; ++m)
        for (Square bk = 0; bk < 64; ++bk) {
          if (wk == m || m == bk || wk == bk) continue;
          if (near(wk, bk)) continue;
          kerbo::testing::set_up_men({{wk, KING, WHITE}, {m, c.man, WHITE}, {bk, KING, BLACK}}, BLACK);
          AttackMap white;
          compute_attacks(WHITE, white);
          const bool black_in_check = (white[bk] & kAttackCountMask) != 0;
          // With Black in check it can't be White's turn, so White's value is read only in the
          // other positions, while Black's is read in both.
          if (!black_in_check) {
            const TableOutcome o = outcome(WHITE);
            ASSERT_EQ(o.kind, TableOutcome::win) << wk << " " << m << " " << bk << ": " << outcome_text(o);
            longest[WHITE] = std::max(longest[WHITE], o.moves);
          }
          // Black saves itself only by taking the unguarded man or by having no move.
          MoveListEntry list[kMaxGeneratedMoves];
          const bool stalemate =
              !black_in_check && generate_legal_moves(list, BLACK, 0, list + kMaxGeneratedMoves) == 0;
          // Only the white king can guard the man. With Ka1, the man on d4 and Black's king on e5,
          // d4 is near e5 but not near a1, so Black takes and draws.
          const bool takes = near(m, bk) && !near(m, wk);
          const TableOutcome o = outcome(BLACK);
          ASSERT_EQ(o.kind, takes || stalemate ? TableOutcome::draw : TableOutcome::loss)
              << wk << " " << m << " " << bk << ": " << outcome_text(o);
          if (o.kind == TableOutcome::draw) ++draws;
          if (o.kind == TableOutcome::loss) longest[BLACK] = std::max(longest[BLACK], o.moves);
        }
    EXPECT_EQ(longest[WHITE], c.longest);
    // Black's loss counts the longest win White has after a black move, so it can't exceed White's
    // own longest. The draw count below shows that the drawing branch was reached at all.
    EXPECT_LE(longest[BLACK], c.longest);
    EXPECT_GT(draws, 0);
  }
}

TEST_F(GeneratedTables, KingAndPawnAgainstKingClassics) {
  struct Case {
    const char* what;
    const char *white_king, *pawn, *black_king;
    // Each is the value for the side to move, so a loss in black_moves means that White wins.
    TableOutcome::Kind white_moves, black_moves;
  } const cases[] = {
      {"king on the sixth before its pawn", "e6", "e5", "e8", TableOutcome::win, TableOutcome::loss},
      {"the same on the d-file", "d6", "d5", "d8", TableOutcome::win, TableOutcome::loss},
      {"opposition: who moves gives way", "e5", "e4", "e7", TableOutcome::draw, TableOutcome::loss},
      {"the pawn outruns the king only with the move", "h1", "a5", "e5", TableOutcome::win,
       TableOutcome::draw},
      {"rook pawn, defender in the corner", "g5", "h5", "h8", TableOutcome::draw, TableOutcome::draw},
  };
  for (const Case& c : cases) {
    kerbo::testing::set_up_men(
        {{sq(c.white_king), KING, WHITE}, {sq(c.pawn), PAWN, WHITE}, {sq(c.black_king), KING, BLACK}});
    EXPECT_EQ(outcome(WHITE).kind, c.white_moves)
        << c.what << ", White to move: " << outcome_text(outcome(WHITE));
    EXPECT_EQ(outcome(BLACK).kind, c.black_moves)
        << c.what << ", Black to move: " << outcome_text(outcome(BLACK));
    // The same with the colours exchanged reads the same files through the inverted class.
    kerbo::testing::set_up_men({{sq(c.white_king) ^ 56, KING, BLACK},
                                {sq(c.pawn) ^ 56, PAWN, BLACK},
                                {sq(c.black_king) ^ 56, KING, WHITE}});
    // The ^ 56 flips the rank and keeps the file, e6 (44) becoming e3 (20), so Black now has
    // White's part and must get white_moves.
    EXPECT_EQ(outcome(BLACK).kind, c.white_moves) << c.what << ", colours exchanged";
    EXPECT_EQ(outcome(WHITE).kind, c.black_moves) << c.what << ", colours exchanged";
  }
}

}  // namespace

TEST_F(GeneratedTables, PawnsSideBySideReadTheirOwnIndexesWhenTheyMayTakeEnPassant) {
  struct Case {
    const char* what;
    // The first two differ only in the en passant field; the third is the board after the capture,
    // with the other side to move.
    const char *with_ep, *without_ep, *after_capture;
    TableOutcome with, without;
  } const cases[] = {
      {"White takes on d6 or loses",
       "8/8/2K1k3/3pP3/8/8/8/8 w - d6 0 1",
       "8/8/2K1k3/3pP3/8/8/8/8 w - - 0 1",
       "8/8/2KPk3/8/8/8/8/8 b - - 0 1",
       {TableOutcome::win, 11},
       {TableOutcome::loss, 15}},
      {"Black takes on d3 or loses",
       "8/8/8/8/3Pp3/2k1K3/8/8 b - d3 0 1",
       "8/8/8/8/3Pp3/2k1K3/8/8 b - - 0 1",
       "8/8/8/8/8/2kpK3/8/8 w - - 0 1",
       {TableOutcome::win, 11},
       {TableOutcome::loss, 15}},
      {"taking on d6 only saves the draw",
       "8/8/1K2k3/3pP3/8/8/8/8 w - d6 0 1",
       "8/8/1K2k3/3pP3/8/8/8/8 w - - 0 1",
       "8/8/1K1Pk3/8/8/8/8/8 b - - 0 1",
       {TableOutcome::draw, 0},
       {TableOutcome::loss, 15}},
  };
  for (const Case& c : cases) {
    const TableOutcome with = outcome(c.with_ep), without = outcome(c.without_ep),
                       after = outcome(c.after_capture);
    EXPECT_EQ(outcome_text(with), outcome_text(c.with)) << c.what;
    EXPECT_EQ(outcome_text(without), outcome_text(c.without)) << c.what;
    // The capture is the best move: the value is the one of the three men it leaves.
    const TableOutcome through_capture =
        after.kind == TableOutcome::loss ? TableOutcome{TableOutcome::win, after.moves + 1} : after;
    // In the winning cases the side to move after the capture must be lost in 10, which gives 11
    // with the capture itself; a draw passes through unchanged.
    EXPECT_EQ(outcome_text(with), outcome_text(through_capture)) << c.what;
  }
}

// The value a position must hold given the values after each of its moves.
TableOutcome best_after_moves(int side) {
  MoveListEntry list[kMaxGeneratedMoves];
  const int count = generate_legal_moves(list, side, 0, list + kMaxGeneratedMoves);
  if (count == 0) {
    AttackMap other;
    compute_attacks(1 - side, other);
    // Relies on the king being the first entry in its side's list. Being mated is a loss in 0
    // moves, the base from which the other distances grow.
    const bool checked = (other[pos.lists.piece_list[side][0]] & kAttackCountMask) != 0;
    return checked ? TableOutcome{TableOutcome::loss, 0} : TableOutcome{TableOutcome::draw, 0};
  }
  int quickest_loss = -1, longest_win = 0;
  bool draw = false;
  for (int i = 0; i < count; ++i) {
    make_move(side, 0, &list[i]);
    // When the king has taken the last man, or a pawn has become a bishop, there is nothing left
    // to win with, so the position counts as drawn without asking a table.
    const bool bare =
        pos.lists.piece_count[piece_code(PAWN, WHITE)] + pos.lists.piece_count[piece_code(PAWN, BLACK)] ==
            0 &&
        pos.lists.piece_material <= piece_value[BISHOP];
    const TableOutcome after =
        bare ? TableOutcome{TableOutcome::draw, 0} : GeneratedTables::outcome(1 - side);
    // Taken back before the return below, so the caller finds its position again even when a value
    // is lacking.
    unmake_move(0);
    if (after.kind == TableOutcome::none) return after;
    // The opponent's loss is the mover's win, and the shortest one is kept. -1 stands for none
    // yet, since 0 is a real distance: the move that mates.
    if (after.kind == TableOutcome::loss && (quickest_loss < 0 || after.moves < quickest_loss))
      quickest_loss = after.moves;
    if (after.kind == TableOutcome::draw) draw = true;
    if (after.kind == TableOutcome::win) longest_win = std::max(longest_win, after.moves);
  }
  // A win goes before a draw and a draw before a loss. Only the winner's moves are counted: mated
  // is a loss in 0, the position before it a win in 1, and one whose every move allows that a loss
  // in 1.
  if (quickest_loss >= 0) return {TableOutcome::win, quickest_loss + 1};
  if (draw) return {TableOutcome::draw, 0};
  return {TableOutcome::loss, longest_win};
}

// The stored value is compared with one worked out from the stored values after each move, so no
// numbers from outside are needed.
TEST_F(GeneratedTables, EveryValueIsTheBestOfTheValuesAfterItsMoves) {
  struct Slice {
    const char* what;
    PieceType man;
    int file;           // of the man, or -1 for any
    Square white_king;  // or -1 for any
  } const slices[] = {
      {"kpk, pawn on the e-file", PAWN, 4, -1},
      {"kqk, white king on b2", QUEEN, -1, 9},
      {"krk, white king on b2", ROOK, -1, 9},
  };
  for (const Slice& s : slices) {
    int checked = 0;
    for (Square wk = 0; wk < 64; ++wk)
      for (Square m = 0; m < 64; ++m)
        for (Square bk = 0; bk < 64; ++bk) {
          if ((s.white_king >= 0 && wk != s.white_king) || (s.file >= 0 && file_of(m) != s.file)) continue;
          if (wk == m || m == bk || near(wk, bk)) continue;
          if (s.man == PAWN && (rank_of(m) == 0 || rank_of(m) == 7)) continue;
          for (int side = 0; side < 2; ++side) {
            kerbo::testing::set_up_men({{wk, KING, WHITE}, {m, s.man, WHITE}, {bk, KING, BLACK}}, side);
            AttackMap mover;
            compute_attacks(side, mover);
            // The side that has just moved would have left its king in check.
            if (mover[pos.lists.piece_list[1 - side][0]] & kAttackCountMask)
              continue;  // not a position of play
            const TableOutcome stored = outcome(side);
            const TableOutcome expected = best_after_moves(side);
            ASSERT_EQ(outcome_text(stored), outcome_text(expected))
                << s.what << ": " << wk << " " << m << " " << bk << " side " << side;
            ++checked;
          }
        }
    // Filters that let next to nothing through would otherwise pass without testing anything.
    EXPECT_GT(checked, 1000) << s.what;
  }
}
