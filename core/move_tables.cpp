#include "core/move_tables.h"

#include "core/zobrist.h"

namespace kerbo {

namespace {

// 10 x 12 board: a border of -1 around the 64 squares, a1 at 21 and h8 at 98.
constexpr int kMailboxA1 = 21;

constexpr int mailbox(int cell) {
  const int row = cell / 10;
  const int column = cell % 10;
  if (row < 2 || row > 9 || column < 1 || column > 8) return -1;
  return (row - 2) * 8 + (column - 1);
}

constexpr int mailbox_cell(Square s) { return kMailboxA1 + rank_of(s) * 10 + file_of(s); }

// Per walk kind, in the order in which the walks visit the directions; 0 ends a list.
// +1 is one file toward h, +10 one rank up, +9 north-west, +11 north-east.
constexpr int ray_steps[8][8] = {
    {0},
    {10, 9, 11},                         // white pawn: push, capture toward a, toward h
    {8, -8, 12, -12, 19, -19, 21, -21},  // knight
    {9, 11, -9, -11},                    // bishop
    {1, 10, -1, -10},                    // rook
    {1, 10, -1, -10, 9, 11, -9, -11},    // queen
    {1, 10, -1, -10, 9, 11, -9, -11},    // king
    {-10, -9, -11},                      // black pawn: push, capture toward h, toward a
};
constexpr int max_steps[8] = {0, 2, 1, 7, 7, 7, 1, 2};

constexpr bool is_pawn_kind(int kind) { return kind == KIND_WPAWN || kind == KIND_BPAWN; }

// The squares that one direction of a walk reaches from f, at most `limit` steps.
struct Ray {
  int squares[7];
  int count;
};

constexpr Ray walk_ray(Square f, int step, int limit) {
  Ray ray{};
  int cell = mailbox_cell(f);
  for (int i = 0; i < limit; ++i) {
    cell += step;
    if (mailbox(cell) < 0) break;
    ray.squares[ray.count++] = mailbox(cell);
  }
  return ray;
}

// Pawns: next_square walks the push and the double step, next_direction the capture squares.
constexpr void build_pawn_walk(MoveTables& t, int kind, Square f) {
  auto& ns = t.next_square[kind][f];
  auto& nd = t.next_direction[kind][f];
  const bool start_rank = rank_of(f) == 1 || rank_of(f) == 6;
  const Ray push = walk_ray(f, ray_steps[kind][0], start_rank ? 2 : 1);
  if (push.count > 0) ns[f] = static_cast<uint8_t>(push.squares[0]);
  if (push.count > 1) ns[push.squares[0]] = static_cast<uint8_t>(push.squares[1]);

  int captures[2] = {};
  int capture_count = 0;
  for (int d = 1; d <= 2; ++d) {
    const Ray capture = walk_ray(f, ray_steps[kind][d], 1);
    if (capture.count > 0) captures[capture_count++] = capture.squares[0];
  }
  if (capture_count > 0) nd[f] = static_cast<uint8_t>(captures[0]);
  if (capture_count > 1) nd[captures[0]] = static_cast<uint8_t>(captures[1]);
}

// Pieces: the directions that reach a square, in ray_steps order, laid end to end.
constexpr void build_piece_walk(MoveTables& t, int kind, Square f) {
  Ray rays[8] = {};
  int ray_count = 0;
  for (int d = 0; d < 8 && ray_steps[kind][d] != 0; ++d) {
    const Ray ray = walk_ray(f, ray_steps[kind][d], max_steps[kind]);
    if (ray.count > 0) rays[ray_count++] = ray;
  }
  if (ray_count == 0) return;

  auto& ns = t.next_square[kind][f];
  auto& nd = t.next_direction[kind][f];
  ns[f] = static_cast<uint8_t>(rays[0].squares[0]);
  nd[f] = static_cast<uint8_t>(rays[0].squares[0]);
  for (int d = 0; d < ray_count; ++d) {
    const int next_first = d + 1 < ray_count ? rays[d + 1].squares[0] : f;
    for (int i = 0; i < rays[d].count; ++i) {
      const int s = rays[d].squares[i];
      ns[s] = static_cast<uint8_t>(i + 1 < rays[d].count ? rays[d].squares[i + 1] : next_first);
      nd[s] = static_cast<uint8_t>(next_first);
    }
  }
}

constexpr void build_move_tables(MoveTables& t) {
  // Every entry that no walk reaches holds its origin, the end marker.
  for (int kind = 0; kind < 8; ++kind)
    for (int f = 0; f < 64; ++f)
      for (int s = 0; s < 64; ++s) {
        t.next_square[kind][f][s] = static_cast<uint8_t>(f);
        t.next_direction[kind][f][s] = static_cast<uint8_t>(f);
      }
  for (int kind = 1; kind < 8; ++kind)
    for (int f = 0; f < 64; ++f) {
      if (is_pawn_kind(kind))
        build_pawn_walk(t, kind, f);
      else
        build_piece_walk(t, kind, f);
    }
}

constexpr int absolute(int x) { return x < 0 ? -x : x; }

constexpr void build_distance_table(MoveTables& t) {
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int df = absolute(file_of(a) - file_of(b));
      const int dr = absolute(rank_of(a) - rank_of(b));
      t.distance[a][b] = static_cast<int8_t>(df > dr ? df : dr);
    }
}

constexpr void build_square_colours(MoveTables& t) {
  for (int s = 0; s < 64; ++s) t.square_colour[s] = static_cast<int8_t>(square_colour_of(s));
}

constexpr void build_knight_step_table(MoveTables& t) {
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b)
      t.knight_step[a][b] = t.distance[a][b] == 2 && t.square_colour[a] != t.square_colour[b];
}

constexpr void fill_line_ray(MoveTables& t, Square f, int step, int8_t type) {
  int s = f;
  for (;;) {
    const int n = s + step;
    if (n < 0 || n > 63 || t.distance[s][n] != 1) break;
    t.line_table[f][n] = LineEntry{type, static_cast<int8_t>(step)};
    s = n;
  }
}

constexpr void build_line_table(MoveTables& t) {
  for (int f = 0; f < 64; ++f) {
    for (int s = 0; s < 64; ++s) t.line_table[f][s] = LineEntry{LINE_NONE, 0};
    fill_line_ray(t, f, 8, LINE_STRAIGHT);
    fill_line_ray(t, f, -8, LINE_STRAIGHT);
    fill_line_ray(t, f, 1, LINE_STRAIGHT);
    fill_line_ray(t, f, -1, LINE_STRAIGHT);
    fill_line_ray(t, f, 9, LINE_DIAGONAL);
    fill_line_ray(t, f, -9, LINE_DIAGONAL);
    fill_line_ray(t, f, 7, LINE_DIAGONAL);
    fill_line_ray(t, f, -7, LINE_DIAGONAL);
  }
}

constexpr MoveTables compute_move_tables() {
  MoveTables t{};
  build_move_tables(t);
  build_distance_table(t);
  build_square_colours(t);
  build_knight_step_table(t);
  build_line_table(t);
  return t;
}

}  // namespace

constinit const MoveTables move_tables = compute_move_tables();

void build_tables() { build_zobrist_keys(); }

}  // namespace kerbo
