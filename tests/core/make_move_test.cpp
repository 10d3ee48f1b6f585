/*
 * Checks that making a move updates the global position, piece lists, keys and pawn sets, and that
 * unmaking it gives them back. The hand-written tests load a position into the shared pos, make a
 * move through play at ply 0 and inspect the board; where the way back matters, a Snapshot from
 * before is compared with one taken after the unmake. Keys and pawn sets are also compared with
 * values rebuilt from the board, so a wrong incremental update shows at once. Unmakes must come in
 * reverse order, each with the ply given to its make. The last test does all this over long random
 * games.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/evaluation.h"
#include "core/make_move.h"
#include "core/pawn_evaluator.h"
#include "core/piece_square.h"
#include "core/zobrist.h"
#include "support/perft_counter.h"

namespace kerbo::test {
namespace {

// Squares run from a1 = 0 along the ranks to h8 = 63, so e3 gives 2 * 8 + 4 = 20. The text is not
// checked, so it must be a file letter and a rank digit.
Square sq(const char* text) { return (text[1] - '1') * 8 + (text[0] - 'a'); }

// Everything make and unmake must give back; the slots compared as sets, since a capture
// taken back may reorder them.
struct Snapshot {
  int32_t types[64];
  int32_t colours[64];
  uint32_t castle_rights;
  // Zero means no en passant square; that is also a1, which can never be one.
  Square ep_square;
  int32_t fifty;
  int32_t has_castled[2];
  HashKey key;
  uint32_t count[16];
  int32_t material;
  int32_t pst_sum[2];
  uint32_t king[2];
  std::vector<uint32_t> men[2];
  uint64_t white_pawns;
  uint64_t black_pawns;
  uint32_t pawn_key;
  bool operator==(const Snapshot&) const = default;
};

Snapshot take_snapshot() {
  Snapshot s{};
  for (int i = 0; i < 64; ++i) {
    s.types[i] = pos.board[i].type;
    s.colours[i] = pos.board[i].colour;
  }
  s.castle_rights = pos.castle_rights;
  s.ep_square = pos.ep_square;
  s.fifty = pos.fifty;
  s.has_castled[0] = pos.has_castled[0];
  s.has_castled[1] = pos.has_castled[1];
  s.key = pos.hash_key;
  std::copy(std::begin(pos.lists.piece_count), std::end(pos.lists.piece_count), s.count);
  s.material = pos.lists.piece_material;
  s.pst_sum[0] = pos.lists.pst_sum[0];
  s.pst_sum[1] = pos.lists.pst_sum[1];
  for (int c = 0; c < 2; ++c) {
    // Slot 0 of a list is the king and piece_last is the index of the last other man. A bare king
    // has piece_last 0, which makes the range copied below empty.
    s.king[c] = pos.lists.piece_list[c][0];
    s.men[c].assign(pos.lists.piece_list[c] + 1, pos.lists.piece_list[c] + 1 + pos.lists.piece_last[c]);
    std::sort(s.men[c].begin(), s.men[c].end());
  }
  s.white_pawns = pawn_eval.white_pawns;
  s.black_pawns = pawn_eval.black_pawns;
  s.pawn_key = pawn_eval.pawn_key;
  return s;
}

// Goes over the whole board and XORs one key for each pawn, chosen by colour and square, so it
// depends on nothing that make_move maintains. A board without pawns gives 0.
uint32_t recomputed_pawn_key() {
  uint32_t key = 0;
  for (Square s = 0; s < 64; ++s)
    if (pos.board[s].type == PAWN) key ^= zobrist.pawn_keys[pos.board[s].colour][s];
  return key;
}

// Bit s stands for square s, the same numbering as sq, so a pawn on a2 sets bit 8.
uint64_t recomputed_pawns(Colour c) {
  uint64_t set = 0;
  for (Square s = 0; s < 64; ++s)
    if (pos.board[s].type == PAWN && pos.board[s].colour == c) set |= uint64_t{1} << s;
  return set;
}

// The key, pawn key and pawn sets after a make must equal their full recomputation.
void expect_keys_recomputed(int side_to_move, const std::string& where) {
  // The side passed in is the one to move after the move, because the turn is part of the hash
  // key. The pawn key has no such part.
  EXPECT_EQ(pos.hash_key, compute_key(side_to_move)) << where;
  EXPECT_EQ(pawn_eval.pawn_key, recomputed_pawn_key()) << where;
  EXPECT_EQ(pawn_eval.white_pawns, recomputed_pawns(WHITE)) << where;
  EXPECT_EQ(pawn_eval.black_pawns, recomputed_pawns(BLACK)) << where;
}

// Plays text for the side to move at ply 0 and checks the key against its recomputation.
MoveListEntry* play(int side, const char* text) {
  MoveListEntry* e = find_move(side, text);
  // On a null result nothing has been made, so the caller must not call unmake_move(0) for it.
  if (e == nullptr) {
    ADD_FAILURE() << text << " not generated";
    return nullptr;
  }
  make_move(side, 0, e);
  expect_keys_recomputed(1 - side, text);
  // The caller gets the entry itself and not a copy, since the check mark may be written into its
  // move word.
  return e;
}

struct EpCase {
  const char* fen;
  const char* move;
  const char* ep;  // nullptr: none
};

// A double step sets the square only if an enemy pawn stands beside the arrival square. With a
// black pawn on d4, e2e4 gives e3; without one, the field must read 0.
TEST(MakeMove, EpSquareOnlyWhenAnEnemyPawnCanUseIt) {
  const EpCase cases[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", nullptr},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", "e3"},
      {"4k3/8/8/8/5p2/8/4P3/4K3 w - -", "e2e4", "e3"},
      {"4k3/8/8/8/3P4/8/4P3/4K3 w - -", "e2e4", nullptr},  // own pawn beside
      {"4k3/8/8/8/p7/8/7P/4K3 w - -", "h2h4", nullptr},    // no wrap to the a-file
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", "d6"},
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d6", nullptr},
  };
  for (const EpCase& c : cases) {
    const int side = load_fen(c.fen);
    if (play(side, c.move) == nullptr) continue;
    EXPECT_EQ(pos.ep_square, c.ep ? sq(c.ep) : 0) << c.fen << " " << c.move;
    unmake_move(0);
  }
}

// The captured pawn is not on the arrival square: e5d6 goes from 36 to 43, but the pawn taken is
// on d5 = 35, on the rank of the origin and the file of the target.
TEST(MakeMove, EnPassantTakesThePawnBesideTheOrigin) {
  const int side = load_fen("4k3/8/8/3pP3/8/8/8/4K1N1 w - d6");
  const Snapshot before = take_snapshot();
  ASSERT_NE(play(side, "e5d6"), nullptr);
  EXPECT_EQ(pos.board[sq("d5")].type, EMPTY);
  EXPECT_EQ(pos.board[sq("e5")].type, EMPTY);
  EXPECT_EQ(pos.board[sq("d6")].type, PAWN);
  EXPECT_EQ(pos.lists.piece_count[piece_code(PAWN, BLACK)], 0u);
  // The pawn was Black's only man beside the king, so the list shrinks to the king's slot alone.
  EXPECT_EQ(pos.lists.piece_last[BLACK], 0);
  unmake_move(0);
  EXPECT_EQ(take_snapshot(), before);
  EXPECT_EQ(pos.board[sq("d5")].colour, BLACK);
}

// The material is one sum for both sides. a7a8b leaves the black rook on b8, so 520 + 350 = 870
// remain, while a7b8q takes that rook and leaves 1040. The pawn must vanish from the piece count
// and from the pawn set.
TEST(MakeMove, PromotionsCountTheNewPiece) {
  struct Case {
    const char* move;
    PieceType type;
    int32_t material;
  } cases[] = {{"a7b8q", QUEEN, 1040},
               {"a7b8n", KNIGHT, 330},
               {"a7a8r", ROOK, 520 + 520},
               {"a7a8b", BISHOP, 520 + 350}};
  for (const Case& c : cases) {
    const int side = load_fen("1r2k3/P7/8/8/8/8/8/4K3 w - -");
    const Snapshot before = take_snapshot();
    ASSERT_NE(play(side, c.move), nullptr) << c.move;
    EXPECT_EQ(pos.board[move_to(testing::move_code_of(c.move))].type, c.type) << c.move;
    EXPECT_EQ(pos.lists.piece_material, c.material) << c.move;
    EXPECT_EQ(pos.lists.piece_count[piece_code(c.type, WHITE)], 1u) << c.move;
    EXPECT_EQ(pos.lists.piece_count[piece_code(PAWN, WHITE)], 0u) << c.move;
    EXPECT_EQ(pawn_eval.white_pawns, 0u) << c.move;
    unmake_move(0);
    EXPECT_EQ(take_snapshot(), before) << c.move;
  }
}

// The rights are four bits: 1 and 2 for White's king and queen side, 4 and 8 for Black's. From 15,
// a king move by White leaves 12 and a1a2 leaves 13; h1h8 leaves 10, because the moving rook ends
// White's right and the captured one ends Black's.
TEST(MakeMove, CastlingRightsAndRook) {
  struct Case {
    const char* fen;
    const char* move;
    uint32_t rights;
    const char* rook_from;  // castling only
    const char* rook_to;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1e2", 12, nullptr, nullptr},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a2", 13, nullptr, nullptr},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h8", 10, nullptr, nullptr},  // takes the h8 rook
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", 12, "h1", "f1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", 12, "a1", "d1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", 3, "a8", "d8"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", 3, "h8", "f8"},
  };
  for (const Case& c : cases) {
    const int side = load_fen(c.fen);
    const Snapshot before = take_snapshot();
    ASSERT_NE(play(side, c.move), nullptr) << c.move;
    EXPECT_EQ(pos.castle_rights, c.rights) << c.move;
    if (c.rook_from) {
      EXPECT_EQ(pos.board[sq(c.rook_from)].type, EMPTY) << c.move;
      EXPECT_EQ(pos.board[sq(c.rook_to)].type, ROOK) << c.move;
      EXPECT_EQ(pos.has_castled[side], 1) << c.move;
    }
    unmake_move(0);
    EXPECT_EQ(take_snapshot(), before) << c.move;
  }
}

// Covers direct checks, a check uncovered by the moving piece, one given by the castling rook and
// ones by a promoted piece, each kind of quiet counterpart showing that the mark is not set too
// freely.
TEST(MakeMove, MarksMovesThatGiveCheck) {
  struct Case {
    const char* fen;
    const char* move;
    bool check;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - -", "a1a8", true},    {"4k3/8/8/8/8/8/8/R3K3 w - -", "a1a7", false},
      {"4k3/8/8/8/8/8/4N3/4R1K1 w - -", "e2c3", true},  // uncovered
      {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", true},     // by the castling rook
      {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q", true},   {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8n", false},
      {"8/8/8/8/8/8/5p2/4K2k b - -", "f2f1q", true},   {"8/8/8/8/8/4k3/3n4/1K6 b - -", "d2c4", false},
      {"8/8/8/8/8/4k3/3n4/K7 b - -", "d2b3", true},
  };
  for (const Case& c : cases) {
    const int side = load_fen(c.fen);
    MoveListEntry* e = play(side, c.move);
    if (e == nullptr) continue;
    // Before 5.60 the evaluation of the new position marks the move, unless it stops at a
    // material draw first.
    bool marked = true;
    if constexpr (!kMakeMoveMarksCheck) {
      int32_t status = -1;
      // Asked before the evaluation, on the position after the move. If it reports a draw, no mark
      // is expected below, even for a real check.
      marked = is_material_draw() == 0;
      evaluate(1 - side, 0, 1, 1, *e, status);
    }
    EXPECT_EQ((e->move & MOVE_CHECK) != 0, c.check && marked) << c.fen << " " << c.move;
    unmake_move(0);
  }
}

// The reason why Snapshot sorts the men. Black's list starts as a2, b2; taking a2 moves b2 from
// slot 2 into slot 1, and the unmake appends a2 in slot 2 instead of restoring the old order.
TEST(MakeMove, CapturedManComesBackIntoTheLastSlot) {
  const int side = load_fen("4k3/8/8/8/8/8/pp6/R3K3 w - -");
  ASSERT_EQ(pos.lists.piece_list[BLACK][1], static_cast<uint32_t>(sq("a2")));
  ASSERT_EQ(pos.lists.piece_list[BLACK][2], static_cast<uint32_t>(sq("b2")));
  ASSERT_NE(play(side, "a1a2"), nullptr);
  EXPECT_EQ(pos.lists.piece_list[BLACK][1], static_cast<uint32_t>(sq("b2")));  // the last man fills the gap
  unmake_move(0);
  EXPECT_EQ(pos.lists.piece_list[BLACK][1], static_cast<uint32_t>(sq("b2")));
  EXPECT_EQ(pos.lists.piece_list[BLACK][2], static_cast<uint32_t>(sq("a2")));
}

TEST(MakeMove, NullMovePassesTheTurnAndDropsTheEpSquare) {
  const int side = load_fen("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
  ASSERT_NE(play(side, "e2e4"), nullptr);
  ASSERT_EQ(pos.ep_square, sq("e3"));
  const Snapshot before = take_snapshot();
  // Ply 1, because e2e4 still occupies ply 0.
  make_null_move(BLACK, 1);
  EXPECT_EQ(pos.ep_square, 0);
  EXPECT_EQ(pos.fifty, before.fifty + 1);
  // The lowest key bit is the side to move, set for Black. The null move removes the key of e3 and
  // clears that bit, as White is now to move.
  EXPECT_EQ(pos.hash_key, (before.key ^ zobrist.ep_keys[sq("e3")]) & ~HashKey{1});
  EXPECT_EQ(pos.hash_key, compute_key(WHITE));
  unmake_null_move(1);
  EXPECT_EQ(take_snapshot(), before);
  make_null_move(BLACK, 1);
  make_null_move(WHITE, 2);  // without an e.p. square only the side bit changes
  EXPECT_EQ(pos.hash_key, compute_key(BLACK));
  unmake_null_move(2);
  unmake_null_move(1);
  EXPECT_EQ(take_snapshot(), before);
}

// Random games from several positions with a fixed seed: at every ply each generated move
// is made (keys recomputed and compared) and unmade (everything back but slot order), then
// one legal move is played on; at the end the whole line is taken back.
TEST(MakeMove, RandomWalksGiveEverythingBack) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "8/pp3k2/8/2P1p3/1P2P3/8/5K2/8 w - -",
  };
  // The piece-square table is global and gets overwritten for each game, so it is saved here and
  // put back after the last one.
  int32_t saved_pst[16][64];
  std::copy(&pst[0][0], &pst[0][0] + 16 * 64, &saved_pst[0][0]);
  std::mt19937 rng(1234567);
  constexpr int kPlies = 60;
  // Each ply has its own list, so the entries of moves already played stay intact while deeper
  // plies generate.
  static MoveListEntry lists[kPlies][kMaxGeneratedMoves];
  int made = 0;
  for (const char* fen : starts) {
    for (int game = 0; game < 3; ++game) {
      int side = load_fen(fen);
      // Random values from -200 to 200 make it unlikely that a man booked on the wrong square
      // leaves pst_sum unchanged.
      for (auto& row : pst)
        for (auto& v : row) v = static_cast<int32_t>(rng() % 401) - 200;
      // The position was loaded before the table changed, so the sums must be computed again
      // before the first snapshot.
      compute_pst_sums();
      const Snapshot start = take_snapshot();
      int ply = 0;
      for (; ply < kPlies; ++ply) {
        ++search_flags.node_count;
        attacks_valid[ply] = 0;
        MoveListEntry* list = lists[ply];
        const int count = generate_moves(list, side, ply, list + kMaxGeneratedMoves);
        const Snapshot here = take_snapshot();
        std::vector<int> legal;
        for (int i = 0; i < count; ++i) {
          make_move(side, ply, &list[i]);
          ++made;
          const std::string where =
              std::string(fen) + " ply " + std::to_string(ply) + " " + move_text(list[i].move);
          expect_keys_recomputed(1 - side, where);
          // Legality is judged with the move on the board, so this must come before the unmake.
          if (last_move_legal(side, list[i])) legal.push_back(i);
          unmake_move(ply);
          ASSERT_EQ(take_snapshot(), here) << where;
        }
        // Mate or stalemate ends the game early. ply is then still the number of moves played,
        // which is what the loop that takes the line back relies on.
        if (legal.empty()) break;
        // About one ply in eight also tries a null move, from the same position and at the same
        // ply.
        if (rng() % 8 == 0) {
          make_null_move(side, ply);
          EXPECT_EQ(pos.hash_key, compute_key(1 - side));
          unmake_null_move(ply);
          ASSERT_EQ(take_snapshot(), here);
        }
        make_move(side, ply, &list[legal[rng() % legal.size()]]);
        side = 1 - side;
      }
      while (ply > 0) unmake_move(--ply);
      EXPECT_EQ(take_snapshot(), start) << fen << " game " << game;
    }
  }
  std::copy(&saved_pst[0][0], &saved_pst[0][0] + 16 * 64, &pst[0][0]);
  // Only the trial moves count, not those played on. The 18 games have at most 18 * 60 = 1080
  // plies, so this asks for nearly 19 trial moves a ply even if no game ends early.
  EXPECT_GT(made, 20000);  // the games did go deep
}

}  // namespace
}  // namespace kerbo::test
