/*
 * Replays short games from FEN strings on the one global game_record and checks what it holds for
 * each ply: position, key, score and move. Most checks go through play(), which sets the first
 * position, applies the moves and hands back the entry at the current ply. Because the record
 * outlives each test, a later one starts from what an earlier one left, and the start-position
 * test must run before anything else touches it. Where a key has to be confirmed, the position is
 * first loaded into the global engine, which computes its own key for comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/board.h"
#include "core/engine.h"
#include "core/build_config.h"
#include "core/search_table.h"
#include "uci/game_record.h"
#include "uci/notation.h"

namespace kerbo {
namespace {

// Counts from a1 = 0 to h8 = 63, so "e4" gives 3 * 8 + 4 = 28. The name is not range-checked.
Square sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// Plays moves given as text on a record set from a FEN; the current position.
const PositionRecord& play(const char* fen, std::initializer_list<const char*> moves) {
  // A refused FEN or move is reported but does not stop the replay. The returned reference is to
  // the record's own entry, so read it before the next call of play().
  EXPECT_EQ(game_record.game_set_fen(fen), 1) << fen;
  for (const char* m : moves) EXPECT_EQ(game_record.game_play_move(parse_move(m)), 1) << m;
  return game_record.positions[game_record.ply];
}

// A lost right shows as '-', so the string keeps four places and also pins the order of castle[].
std::string rights(const PositionRecord& r) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += r.castle[i] ? "KQkq"[i] : '-';
  return out;
}

TEST(GameRecord, StartsAtTheStartPosition) {
  const GameRecord& g = game_record;  // as constructed: nothing has touched it yet
  EXPECT_EQ(g.ply, 0u);
  // This compares raw bytes, padding included, so both records must be filled in the same way
  // throughout.
  EXPECT_EQ(std::memcmp(&g.positions[0], parse_fen(kStartFen), sizeof(PositionRecord)), 0);
  engine_load_record(g.positions[0]);
  EXPECT_EQ(g.keys[0], engine.engine_position_key());
  EXPECT_EQ(g.scores[0], kNoScore);
  EXPECT_EQ(g.moves[0], 0u);
}

TEST(GameRecord, EnPassantSquareOnlyBesideAnEnemyPawn) {
  struct Case {
    const char* fen;
    const char* move;
    // The square the pawn passed over, or 0 for none: e2e4 gives e3 = 2 * 8 + 4 = 20, d7d5 gives
    // d6 = 43. Square 0 is a1, which no double step passes.
    uint32_t ep;
  };
  // The edge cases catch a neighbour test done by square number alone: h3 is 23 and a4 is 24, yet
  // they lie on opposite edges of the board.
  const Case cases[] = {
      {kStartFen, "e2e4", 0},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", 20},
      {"4k3/8/8/8/5p2/8/4P3/4K3 w - -", "e2e4", 20},
      {"4k3/8/8/8/1p6/8/P7/4K3 w - -", "a2a4", 16},
      {"4k3/8/8/8/8/7p/P7/4K3 w - -", "a2a4", 0},    // h3 is no neighbour of a4
      {"4k3/8/8/p7/7P/8/7P/4K3 w - -", "h2h4", 0},   // nor a5 of h4
      {"4k3/8/8/8/3P4/8/4P3/4K3 w - -", "e2e4", 0},  // own pawn beside
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - -", "d7d5", 43},
      {"4k3/7p/P7/8/8/8/8/4K3 b - -", "h7h5", 0},  // nor a6 of h5
      {"4k3/3p4/8/8/8/8/8/4K3 b - -", "d7d6", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(play(c.fen, {c.move}).ep_square, c.ep) << c.fen << " " << c.move;
}

TEST(GameRecord, EnPassantCaptureRemovesThePawn) {
  const PositionRecord& p = play("4k3/3p4/8/4P3/8/8/8/4K3 b - -", {"d7d5", "e5d6"});
  EXPECT_EQ(p.board[sq("d6")], 'P');
  EXPECT_EQ(p.board[sq("d5")], ' ');
  EXPECT_EQ(p.board[sq("e5")], ' ');
  EXPECT_EQ(p.fifty, 0u);
}

TEST(GameRecord, CastlingMovesTheRook) {
  struct Case {
    const char* move;
    const char *king, *rook_from, *rook_to;
    int colour;
    const char* rights;
  };
  const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
  const Case cases[] = {
      {"e1g1", "g1", "h1", "f1", 0, "--kq"},
      {"e1c1", "c1", "a1", "d1", 0, "--kq"},
      {"e8g8", "g8", "h8", "f8", 1, "KQ--"},
      {"e8c8", "c8", "a8", "d8", 1, "KQ--"},
  };
  for (const Case& c : cases) {
    std::string f = fen;
    // Black's cases use the same board with only the side letter changed.
    if (c.colour) f[f.find(" w ") + 1] = 'b';
    const PositionRecord& p = play(f.c_str(), {c.move});
    EXPECT_EQ(p.board[sq(c.king)], c.colour ? 'k' : 'K') << c.move;
    EXPECT_EQ(p.board[sq(c.rook_to)], c.colour ? 'r' : 'R') << c.move;
    EXPECT_EQ(p.board[sq(c.rook_from)], ' ') << c.move;
    EXPECT_EQ(p.board[sq(c.colour ? "e8" : "e1")], ' ') << c.move;
    EXPECT_EQ(p.has_castled[c.colour], 1) << c.move;
    EXPECT_EQ(p.has_castled[1 - c.colour], 0) << c.move;
    EXPECT_EQ(rights(p), c.rights) << c.move;
    // Castling neither captures nor moves a pawn; the counter restarts because rights are given
    // up.
    EXPECT_EQ(p.fifty, 0u) << c.move;
    EXPECT_EQ(p.side, c.colour ? 0u : 1u);
  }
}

TEST(GameRecord, RightsLostAndTheFiftyMoveCounter) {
  struct Case {
    const char* fen;
    // An initializer_list only points at its elements. Initialising cases in place keeps them
    // alive as long as the array; a list assigned later would dangle.
    std::initializer_list<const char*> moves;
    const char* rights;
    uint32_t fifty;
  };
  const char* all = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
  // In the "e1f1" case the first two king moves each lose rights and reset the counter; f1e1 has
  // none left to lose, so it counts 1.
  const Case cases[] = {
      {all, {"h1h8"}, "-Q-q", 0},  // leaving h1 and capturing on h8
      {all, {"a1a2"}, "K-kq", 0},  // losing a right is irreversible
      {all, {"e1e2"}, "--kq", 0},
      {all, {"e1f1", "e8f8", "f1e1"}, "----", 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w - -", {"a1a2", "a8a7"}, "----", 2},  // no right left to lose
      {"4k3/8/8/8/8/8/8/R3K1N1 w Q -", {"g1f3"}, "-Q--", 1},
  };
  for (const Case& c : cases) {
    const PositionRecord& p = play(c.fen, c.moves);
    EXPECT_EQ(rights(p), c.rights) << c.fen << " " << *c.moves.begin();
    EXPECT_EQ(p.fifty, c.fifty) << c.fen << " " << *c.moves.begin();
  }
}

TEST(GameRecord, Promotions) {
  EXPECT_EQ(play("8/4P3/8/8/8/8/8/k3K3 w - -", {"e7e8q"}).board[sq("e8")], 'Q');
  // The promotion letter may be in either case; the colour of the new piece comes from the pawn,
  // as the black 'q' below shows.
  EXPECT_EQ(play("8/4P3/8/8/8/8/8/k3K3 w - -", {"e7e8N"}).board[sq("e8")], 'N');
  const PositionRecord& p = play("K3k3/8/8/8/8/8/4p3/8 b - -", {"e2e1q"});
  EXPECT_EQ(p.board[sq("e1")], 'q');
  EXPECT_EQ(p.board[sq("e2")], ' ');
}

TEST(GameRecord, SameFirstPositionKeepsHistoryAndScores) {
  ASSERT_EQ(engine.engine_set_hash_size(64), 64);
  play(kStartFen, {"e2e4", "e7e5"});
  const HashKey key2 = game_record.keys[2];
  game_record.scores[0] = 11;
  game_record.scores[1] = 22;
  game_record.scores[2] = 33;
  // A marker entry: 99 is read back later with the same leading arguments, 1 and 2, to tell
  // whether the table was cleared.
  search_table_store(1, 2, 0, 0, 5, 7, 99);

  play(kStartFen, {"e2e4", "e7e5"});
  EXPECT_EQ(game_record.ply, 2u);
  EXPECT_EQ(game_record.keys[2], key2);
  EXPECT_EQ(game_record.scores[0], 11);
  EXPECT_EQ(game_record.scores[1], 22);
  EXPECT_EQ(game_record.scores[2], 33);
  EXPECT_EQ(search_table_best_move(1, 2), 99u);

  // A different move recomputes from there on; from 5.13 a different first position clears
  // the table (before, a new game keeps it).
  play(kStartFen, {"d2d4"});
  EXPECT_EQ(game_record.scores[1], kNoScore);
  // moves[i] is the move played from ply i, so the old e7e5 must be gone from the new last ply.
  EXPECT_EQ(game_record.moves[1], 0u);
  EXPECT_EQ(game_record.scores[0], 11);
  play("4k3/8/8/8/8/8/8/4K3 w - -", {});
  EXPECT_EQ(game_record.scores[0], kNoScore);
  EXPECT_EQ(search_table_best_move(1, 2), build::kBuild >= 513 ? 0u : 99u);
}

TEST(GameRecord, KeysFollowTheMoves) {
  play(kStartFen, {"g1f3", "g8f6", "f3g1", "f6g8"});
  EXPECT_EQ(game_record.keys[4], game_record.keys[0]);  // back where it started
  EXPECT_NE(game_record.keys[1], game_record.keys[3]);
  // Bit 0 of the key is set here, with Black to move.
  EXPECT_EQ(game_record.keys[1] & 1, 1u);
  for (uint32_t i = 0; i <= 4; ++i) {
    engine_load_record(game_record.positions[i]);
    EXPECT_EQ(game_record.keys[i], engine.engine_position_key()) << i;
  }
  // Four reversible moves leave the history starting at ply 4 - 4 = 0. The pawn move then resets
  // the counter at ply 5, so it starts at 5 - 0 = 5.
  EXPECT_EQ(game_record.game_history_start(), &game_record.keys[0]);
  game_record.game_play_move(parse_move("e2e4"));
  EXPECT_EQ(game_record.game_history_start(), &game_record.keys[5]);
}

TEST(GameRecord, LeavesTheEnginesPositionAlone) {
  // A search may be running on the loaded position while a "position" line arrives.
  engine_load_record(*parse_fen("4k3/8/8/8/8/8/8/4K2R b K -"));
  // A copy, since pos is global. The games below end with other boards and castling rights, so a
  // stray write would show.
  const PositionState before = pos;
  play("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQq -", {"e2e4", "e7e5"});
  play("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {"e5d6"});
  EXPECT_EQ(std::memcmp(before.board, pos.board, sizeof pos.board), 0);
  EXPECT_EQ(pos.castle_rights, before.castle_rights);
  EXPECT_EQ(pos.ep_square, before.ep_square);
  EXPECT_EQ(engine.side_to_move, 1u);
}

TEST(GameRecord, NoMoveAndAFullRecordAreRefused) {
  play(kStartFen, {"e2e4"});
  EXPECT_EQ(game_record.game_play_move(0), 0);
  EXPECT_EQ(game_record.ply, 1u);

  const char* shuffle[] = {"g8f6", "g1f3", "f6g8", "f3g1"};
  // The shuffle starts with Black's knight because e2e4 was just played. ASSERT matters here: a
  // refused move would leave ply unchanged and the loop would never end.
  for (uint32_t i = 0; game_record.ply < kGamePlies - 1; ++i)
    ASSERT_EQ(game_record.game_play_move(parse_move(shuffle[i % 4])), 1);
  EXPECT_EQ(game_record.game_play_move(parse_move("a7a6")), 0);
  EXPECT_EQ(game_record.ply, kGamePlies - 1);
  // Replaying the same line stops at the same place.
  play(kStartFen, {"e2e4"});
  for (uint32_t i = 0; game_record.ply < kGamePlies - 1; ++i)
    ASSERT_EQ(game_record.game_play_move(parse_move(shuffle[i % 4])), 1);
  EXPECT_EQ(game_record.game_play_move(parse_move("a7a6")), 0);
}

TEST(GameRecord, ScoreTwoPliesBack) {
  play(kStartFen, {"e2e4"});
  game_record.scores[0] = 40;
  // Ply 1 has nothing two plies back, so the answer is 0 and not the 40 stored at ply 0.
  EXPECT_EQ(game_record.game_score_two_plies_back(), 0);  // ply 1
  game_record.game_play_move(parse_move("e7e5"));
  EXPECT_EQ(game_record.game_score_two_plies_back(), 40);
  game_record.scores[0] = kNoScore;
  // The kNoScore marker must not reach the caller as if it were a real score.
  EXPECT_EQ(game_record.game_score_two_plies_back(), 0);
}

TEST(GameRecord, Recapture) {
  play(kStartFen, {});
  EXPECT_EQ(game_record.game_is_recapture(parse_move("e2e4")), 0u);
  play(kStartFen, {"e2e4", "d7d5", "e4d5"});
  // e4d5 captured on d5 and d8d5 lands there too, so the move itself comes back; otherwise the
  // result is 0.
  EXPECT_EQ(game_record.game_is_recapture(parse_move("d8d5")), parse_move("d8d5"));
  EXPECT_EQ(game_record.game_is_recapture(parse_move("g8f6")), 0u);
  play(kStartFen, {"e2e4", "d7d5"});  // d5 was empty before d7d5
  EXPECT_EQ(game_record.game_is_recapture(parse_move("e4d5")), 0u);
  play("4k3/3p4/8/4P3/8/8/8/4K3 b - -", {"d7d5", "e5d6"});  // e.p. does not count
  // The pawn taken stood on d5, so d6 was empty before the capture. Only the target square of e8d6
  // matters; no king could play it.
  EXPECT_EQ(game_record.game_is_recapture(parse_move("e8d6")), 0u);
}

}  // namespace
}  // namespace kerbo
