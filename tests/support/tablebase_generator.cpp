#include "support/tablebase_generator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "core/attack_maps.h"
#include "core/board.h"
#include "core/make_move.h"
#include "core/move_generation.h"
#include "core/pawn_evaluator.h"
#include "core/search_tables.h"
#include "core/tablebase_index.h"
#include "core/zobrist.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"

namespace kerbo::testing {

int8_t outcome_byte(TableOutcome outcome) {
  switch (outcome.kind) {
    case TableOutcome::draw: return 0;
    case TableOutcome::win: return static_cast<int8_t>(127 - outcome.moves);
    case TableOutcome::loss: return static_cast<int8_t>(outcome.moves - 126);
    case TableOutcome::none: break;
  }
  return 127;
}

TableOutcome byte_outcome(int8_t byte) {
  if (byte == 0) return {TableOutcome::draw, 0};
  if (byte >= 1 && byte <= 126) return {TableOutcome::win, 127 - byte};
  if (byte >= -126 && byte <= -1) return {TableOutcome::loss, byte + 126};
  return {TableOutcome::none, 0};
}

namespace {

constexpr int32_t kFar = 1 << 20;  // no such distance

// One position: up to four men, the side to move and the e.p. square (0: none).
struct Placement {
  uint8_t count = 0;
  uint8_t square[4] = {};
  uint8_t type[4] = {};
  uint8_t colour[4] = {};
  uint8_t side = 0;
  uint8_t ep = 0;
};

void load(const Placement& p) {
  for (auto& s : pos.board) s = {EMPTY, NO_COLOUR};
  for (int i = 0; i < p.count; ++i) pos.board[p.square[i]] = {p.type[i], p.colour[i]};
  pos.castle_rights = 0;
  pos.ep_square = p.ep;
  pos.fifty = 0;
  pos.has_castled[0] = pos.has_castled[1] = 0;
  // The lists and pawn sets as setup_piece_lists builds them, without its clearing of the
  // pawn hash, which would cost more than all the rest here.
  PieceLists& lists = pos.lists;
  lists = {};
  set_men_from_board();
  pawn_eval.white_pawns = pawn_eval.black_pawns = 0;
  pawn_eval.pawn_key = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& man = pos.board[s];
    if (man.type == EMPTY) continue;
    ++lists.piece_count[piece_code(man.type, man.colour)];
    if (man.type == KING) {
      lists.piece_list[man.colour][0] = static_cast<uint32_t>(s);
    } else {
      lists.piece_list[man.colour][++lists.piece_last[man.colour]] = static_cast<uint32_t>(s);
    }
    if (man.type != PAWN && man.type != KING) lists.piece_material += piece_value[man.type];
    if (man.type == PAWN) pawn_eval.pawn_bits_add(s, man.colour);
  }
  compute_pst_sums();
  pos.hash_key = compute_key(p.side);
}

}  // namespace

void set_up_men(std::initializer_list<Man> men, int side, Square ep) {
  Placement p;
  for (const Man& man : men) {
    if (p.count == 4) throw std::logic_error("more men than a generated class holds");
    p.square[p.count] = static_cast<uint8_t>(man.square);
    p.type[p.count] = static_cast<uint8_t>(man.type);
    p.colour[p.count] = static_cast<uint8_t>(man.colour);
    ++p.count;
  }
  p.side = static_cast<uint8_t>(side);
  p.ep = static_cast<uint8_t>(ep);
  load(p);
}

namespace {

Placement capture(int side, Square ep) {
  Placement p;
  for (Square s = 0; s < 64; ++s) {
    if (pos.board[s].type == EMPTY) continue;
    if (p.count == 4) throw std::logic_error("more men than a generated class holds");
    p.square[p.count] = static_cast<uint8_t>(s);
    p.type[p.count] = static_cast<uint8_t>(pos.board[s].type);
    p.colour[p.count] = static_cast<uint8_t>(pos.board[s].colour);
    ++p.count;
  }
  p.side = static_cast<uint8_t>(side);
  p.ep = static_cast<uint8_t>(ep == kNoEpSquare ? 0 : ep);
  return p;
}

// The e.p. square as the probe hands it on: only when side has a pawn that can take.
Square usable_ep(int side) {
  const Square e = pos.ep_square;
  if (e <= 0 || e >= 64 || rank_of(e) != (side == WHITE ? 5 : 2)) return kNoEpSquare;
  const int forward = side == WHITE ? 8 : -8;
  const Board& b = pos.board;
  const Square pushed = e - forward;
  if (b[e].type != EMPTY || b[e + forward].type != EMPTY) return kNoEpSquare;
  if (b[pushed].type != PAWN || b[pushed].colour != 1 - side) return kNoEpSquare;
  auto own_pawn = [&](Square s) { return b[s].type == PAWN && b[s].colour == side; };
  if (file_of(pushed) > 0 && own_pawn(pushed - 1)) return e;
  if (file_of(pushed) < 7 && own_pawn(pushed + 1)) return e;
  return kNoEpSquare;
}

// Where the current position stands in the files: class, side to move of the table, index.
struct Spot {
  int32_t cls = 0;  // 0: no class of three to five men
  int32_t slot = 0;
  uint32_t index = 0;
  Square ep = kNoEpSquare;
};

Spot locate(int side) {
  const uint32_t* n = pos.lists.piece_count;
  const uint32_t counts[10] = {
      n[piece_code(PAWN, WHITE)],   n[piece_code(KNIGHT, WHITE)], n[piece_code(BISHOP, WHITE)],
      n[piece_code(ROOK, WHITE)],   n[piece_code(QUEEN, WHITE)],  n[piece_code(PAWN, BLACK)],
      n[piece_code(KNIGHT, BLACK)], n[piece_code(BISHOP, BLACK)], n[piece_code(ROOK, BLACK)],
      n[piece_code(QUEEN, BLACK)],
  };
  Spot spot;
  const int32_t found = tbkit::class_from_counts(counts);
  if (found == 0) return spot;
  const int32_t invert = found < 0 ? 1 : 0;
  spot.cls = found < 0 ? -found : found;
  spot.slot = invert != 0 ? 1 - side : side;
  spot.ep = usable_ep(side);
  const uint32_t* first = pos.lists.piece_list[invert != 0 ? BLACK : WHITE];
  const uint32_t* second = pos.lists.piece_list[invert != 0 ? WHITE : BLACK];
  spot.index = tablebase_index_table[spot.cls][spot.slot](first, second, spot.ep, invert);
  return spot;
}

}  // namespace

GeneratedSpot generated_spot(int side) {
  const Spot spot = locate(side);
  return {spot.cls, spot.slot, spot.index};
}

namespace {

bool drawn_by_material() {
  const PieceLists& l = pos.lists;
  return l.piece_count[piece_code(PAWN, WHITE)] + l.piece_count[piece_code(PAWN, BLACK)] == 0 &&
         l.piece_material <= piece_value[BISHOP];
}

bool in_check(int side) {
  static AttackMap map;
  compute_attacks(1 - side, map);
  return (map[pos.lists.piece_list[side][0]] & kAttackCountMask) != 0;
}

int32_t class_number(std::string_view name) {
  for (int32_t c = 1; c < tbkit::kClassCount; ++c)
    if (name == tbkit::class_table[c].name) return c;
  throw std::logic_error("no such class");
}

// What a move leads to when the position after it is not one of the class being solved.
// certain: what is known for sure; possible: the quickest mates it might still hide.
struct Exit {
  int32_t certain_win, certain_loss;    // distances of the child's side to move, kFar: not so
  int32_t possible_win, possible_loss;  // lower bounds, kFar: certainly not
};

Exit exit_of(TableOutcome o) {
  switch (o.kind) {
    case TableOutcome::win: return {o.moves, kFar, o.moves, kFar};
    case TableOutcome::loss: return {kFar, o.moves, kFar, o.moves};
    case TableOutcome::draw: return {kFar, kFar, kFar, kFar};
    case TableOutcome::none: break;
  }
  return {kFar, kFar, 1, 1};  // any result, but a position with a move is not mated yet
}

class Generator {
 public:
  explicit Generator(const std::filesystem::path& dir) : dir_(dir) {}

  // Solves every position of cls that the seeds lead to, within the class, and writes its
  // two files. mirrored: a class with the same men on both sides, whose positions seen
  // from the other colour (ranks flipped, the other side to move) are written as well.
  void solve(int32_t cls, const std::vector<Placement>& seeds, bool mirrored = false) {
    cls_ = cls;
    nodes_.clear();
    node_of_[0].clear();
    node_of_[1].clear();
    for (const Placement& p : seeds) {
      load(p);
      Spot spot = locate(p.side);
      if (spot.cls != cls) throw std::logic_error("a seed outside its class");
      node_for(spot, p.side);
    }
    expand_all();
    settle();
    write(mirrored);
  }

 private:
  struct Node {
    Placement where;
    Spot spot;
    bool mated = false;
    uint32_t edge_begin = 0, edge_end = 0;
    int32_t exit_certain_loss = kFar, exit_possible_loss = kFar;  // best exit for a win
    int32_t exit_certain_win = 0, exit_possible_win = 0;          // worst exit for a loss
    bool has_move = false;
  };

  // The node of the position on the board (side to move), made when it is new.
  int32_t node_for(const Spot& spot, int side) {
    std::vector<int32_t>& map = node_of_[spot.slot];
    if (map.size() <= spot.index) map.resize(spot.index + 1, -1);
    if (map[spot.index] < 0) {
      map[spot.index] = static_cast<int32_t>(nodes_.size());
      nodes_.push_back({capture(side, spot.ep), spot});
    }
    return map[spot.index];
  }

  TableOutcome known(const Spot& spot) const {
    auto it = tables_.find(spot.cls);
    if (it == tables_.end()) return {TableOutcome::none, 0};
    const std::vector<int8_t>& bytes = it->second[spot.slot];
    return byte_outcome(spot.index < bytes.size() ? bytes[spot.index] : int8_t{127});
  }

  void add_exit(Node& node, const Exit& e) {
    node.exit_certain_loss = std::min(node.exit_certain_loss, e.certain_loss);
    node.exit_possible_loss = std::min(node.exit_possible_loss, e.possible_loss);
    node.exit_certain_win = std::max(node.exit_certain_win, e.certain_win);
    node.exit_possible_win = std::max(node.exit_possible_win, e.possible_win);
  }

  // Every move of every node, found with the engine's generator and played with its
  // make and unmake; the generator's pseudo-legal list with the engine's own legality test
  // costs half of what the fully legal list would.
  void expand_all() {
    edges_.clear();
    MoveListEntry list[kMaxGeneratedMoves];
    MoveListEntry replies[kMaxGeneratedMoves];
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const Placement where = nodes_[i].where;
      const int side = where.side;
      load(where);
      const bool checked = in_check(side);
      attacks_valid[0] = 0;  // the maps of the position before are no use here
      std::memset(generator_state.evasion_marks, 0, sizeof generator_state.evasion_marks);
      const int count = generate_moves(list, side, 0, list + kMaxGeneratedMoves);
      std::vector<int32_t> children;
      Node scratch;
      int legal = 0;
      for (int m = 0; m < count; ++m) {
        make_move(side, 0, &list[m]);
        if ((side == WHITE ? white_move_was_legal(list[m]) : black_move_was_legal(list[m])) == 0) {
          unmake_move(0);
          continue;
        }
        ++legal;
        if (drawn_by_material()) {
          add_exit(scratch, exit_of({TableOutcome::draw, 0}));
        } else {
          const Spot spot = locate(1 - side);
          if (spot.cls == cls_) {
            children.push_back(node_for(spot, 1 - side));
          } else {
            TableOutcome o = known(spot);
            if (o.kind == TableOutcome::none &&
                generate_legal_moves(replies, 1 - side, 1, replies + kMaxGeneratedMoves) == 0) {
              o = in_check(1 - side) ? TableOutcome{TableOutcome::loss, 0}
                                     : TableOutcome{TableOutcome::draw, 0};
            }
            add_exit(scratch, exit_of(o));
          }
        }
        unmake_move(0);
      }
      Node& node = nodes_[i];  // node_for may have moved the nodes
      node.mated = legal == 0 && checked;
      node.has_move = legal > 0;
      node.exit_certain_loss = scratch.exit_certain_loss;
      node.exit_possible_loss = scratch.exit_possible_loss;
      node.exit_certain_win = scratch.exit_certain_win;
      node.exit_possible_win = scratch.exit_possible_win;
      node.edge_begin = static_cast<uint32_t>(edges_.size());
      edges_.insert(edges_.end(), children.begin(), children.end());
      node.edge_end = static_cast<uint32_t>(edges_.size());
    }
  }

  // Level by level from the mates: a side wins in n when a move leads to a loss in n - 1,
  // and loses in n when every move leads to a win in n at most. Done twice: once with what
  // is certain, once with every mate an unsolved exit might hide; a distance is exact
  // where both agree.
  void settle_mode(bool possible, std::vector<int32_t>& win, std::vector<int32_t>& loss) {
    const std::size_t n_nodes = nodes_.size();
    win.assign(n_nodes, kFar);
    loss.assign(n_nodes, kFar);
    int32_t farthest_exit = 0;
    for (std::size_t i = 0; i < n_nodes; ++i) {
      const Node& node = nodes_[i];
      if (node.mated) loss[i] = 0;
      const int32_t l = possible ? node.exit_possible_loss : node.exit_certain_loss;
      const int32_t w = possible ? node.exit_possible_win : node.exit_certain_win;
      if (l < kFar) farthest_exit = std::max(farthest_exit, l + 1);
      if (w < kFar) farthest_exit = std::max(farthest_exit, w);
    }
    for (int32_t level = 1;; ++level) {
      bool changed = false;
      for (std::size_t i = 0; i < n_nodes; ++i) {
        if (win[i] < kFar) continue;
        const Node& node = nodes_[i];
        bool wins = (possible ? node.exit_possible_loss : node.exit_certain_loss) <= level - 1;
        for (uint32_t e = node.edge_begin; !wins && e < node.edge_end; ++e)
          wins = loss[edges_[e]] <= level - 1;
        if (wins) win[i] = level, changed = true;
      }
      for (std::size_t i = 0; i < n_nodes; ++i) {
        const Node& node = nodes_[i];
        if (loss[i] < kFar || !node.has_move) continue;
        bool loses = (possible ? node.exit_possible_win : node.exit_certain_win) <= level;
        for (uint32_t e = node.edge_begin; loses && e < node.edge_end; ++e) loses = win[edges_[e]] <= level;
        if (loses) loss[i] = level, changed = true;
      }
      if (!changed && level > farthest_exit) break;
      if (level > 126) throw std::logic_error("a distance the files cannot hold");
    }
  }

  void settle() {
    std::vector<int32_t> cw, cl, pw, pl;
    settle_mode(false, cw, cl);
    settle_mode(true, pw, pl);
    outcome_.assign(nodes_.size(), {TableOutcome::none, 0});
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      if (cw[i] < kFar && cw[i] == pw[i]) {
        outcome_[i] = {TableOutcome::win, cw[i]};
      } else if (cl[i] < kFar && cl[i] == pl[i]) {
        outcome_[i] = {TableOutcome::loss, cl[i]};
      } else if (pw[i] == kFar && pl[i] == kFar) {
        outcome_[i] = {TableOutcome::draw, 0};
      }
    }
  }

  void write(bool mirrored) {
    std::array<std::vector<int8_t>, 2>& bytes = tables_[cls_];
    for (int slot = 0; slot < 2; ++slot) bytes[slot].assign(node_of_[slot].size(), 127);
    auto put = [&](const Spot& spot, int8_t value) {
      std::vector<int8_t>& b = bytes[spot.slot];
      if (b.size() <= spot.index) b.resize(spot.index + 1, 127);
      if (b[spot.index] == 127) b[spot.index] = value;
    };
    for (const Node& node : nodes_) put(node.spot, outcome_byte(outcome_[&node - nodes_.data()]));
    if (mirrored) {
      for (const Node& node : nodes_) {
        Placement p = node.where;
        for (int i = 0; i < p.count; ++i) p.square[i] ^= 56, p.colour[i] ^= 1;
        p.side ^= 1;
        if (p.ep != 0) p.ep ^= 56;
        load(p);
        put(locate(p.side), outcome_byte(outcome_[&node - nodes_.data()]));
      }
    }
    for (int slot = 0; slot < 2; ++slot) {
      const std::string name = std::string(tbkit::class_table[cls_].name) + (slot == 0 ? ".nbw" : ".nbb");
      std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes[slot].data()),
                static_cast<std::streamsize>(bytes[slot].size()));
      if (!out) throw std::runtime_error("cannot write " + (dir_ / name).string());
    }
  }

  std::filesystem::path dir_;
  int32_t cls_ = 0;
  std::vector<Node> nodes_;
  std::vector<int32_t> node_of_[2];
  std::vector<int32_t> edges_;
  std::vector<TableOutcome> outcome_;
  std::map<int32_t, std::array<std::vector<int8_t>, 2>> tables_;
};

int distance_apart(Square a, Square b) {
  return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b)));
}

// Whether p, loaded, is a position of play: men apart, pawns off the last ranks, the side
// not to move not in check.
bool playable(const Placement& p) {
  for (int i = 0; i < p.count; ++i) {
    if (p.type[i] == PAWN && (rank_of(p.square[i]) == 0 || rank_of(p.square[i]) == 7)) return false;
    for (int j = 0; j < i; ++j)
      if (p.square[i] == p.square[j]) return false;
  }
  load(p);
  return !in_check(1 - p.side);
}

// Every position of a class of three men: the white king, its man, the black king.
std::vector<Placement> every_position(PieceType man) {
  std::vector<Placement> all;
  Placement p;
  p.count = 3;
  p.type[0] = KING, p.colour[0] = WHITE;
  p.type[1] = static_cast<uint8_t>(man), p.colour[1] = WHITE;
  p.type[2] = KING, p.colour[2] = BLACK;
  for (int side = 0; side < 2; ++side) {
    p.side = static_cast<uint8_t>(side);
    for (int a = 0; a < 64; ++a)
      for (int b = 0; b < 64; ++b)
        for (int c = 0; c < 64; ++c) {
          // Every index once is enough: the mover's king where the index functions bring it.
          const Square mover = side == WHITE ? a : c;
          if (man == PAWN ? file_of(mover) > 3 : !tbkit::in_triangle(static_cast<uint32_t>(mover))) continue;
          if (distance_apart(a, c) <= 1) continue;
          p.square[0] = static_cast<uint8_t>(a);
          p.square[1] = static_cast<uint8_t>(b);
          p.square[2] = static_cast<uint8_t>(c);
          if (playable(p)) all.push_back(p);
        }
  }
  return all;
}

// Both kings anywhere around two pawns side by side just after a double step, White to
// move and free to take en passant: pawns on e5 and d5, e.p. square d6. Everything that
// can follow is solved with them, and written for Black as well (pawns on d4 and e4, Black
// to take on d3).
std::vector<Placement> pawns_side_by_side() {
  struct Pawns {
    Square white_pawn, black_pawn, ep, origin;
    int side;
  } const cases[] = {{36, 35, 43, 51, WHITE}};
  std::vector<Placement> all;
  for (const Pawns& c : cases) {
    Placement p;
    p.count = 4;
    p.type[0] = KING, p.colour[0] = WHITE;
    p.type[1] = PAWN, p.colour[1] = WHITE, p.square[1] = static_cast<uint8_t>(c.white_pawn);
    p.type[2] = KING, p.colour[2] = BLACK;
    p.type[3] = PAWN, p.colour[3] = BLACK, p.square[3] = static_cast<uint8_t>(c.black_pawn);
    p.side = static_cast<uint8_t>(c.side);
    p.ep = static_cast<uint8_t>(c.ep);
    for (int a = 0; a < 64; ++a)
      for (int b = 0; b < 64; ++b) {
        if (a == c.ep || a == c.origin || b == c.ep || b == c.origin) continue;
        p.square[0] = static_cast<uint8_t>(a);
        p.square[2] = static_cast<uint8_t>(b);
        if (playable(p)) all.push_back(p);
      }
  }
  return all;
}

}  // namespace

void generate_tablebases(const std::filesystem::path& dir) {
  build_zobrist_keys();
  tbkit::build_index_tables();
  Generator g(dir);
  g.solve(class_number("kqk"), every_position(QUEEN));
  g.solve(class_number("krk"), every_position(ROOK));
  g.solve(class_number("kpk"), every_position(PAWN));
  g.solve(class_number("kpkp"), pawns_side_by_side(), true);
}

namespace {

// Names this build's tables: a new engine program or a new generator gives a new folder.
// The generator is compiled into several programs that share one engine's folder, so its
// own part of the name must be the same in each: its source's time, not its compile time
// (two compile times would name two folders, and each program would clear the other's).
std::string build_stamp() {
  namespace fs = std::filesystem;
  const auto time_of = [](const char* path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    return error ? uint64_t{0} : static_cast<uint64_t>(time.time_since_epoch().count());
  };
  return std::to_string(time_of(KERBO_EXE)) + "-" + std::to_string(time_of(__FILE__));
}

// Generates the tables into a new folder of base; gives its path.
std::filesystem::path generate_into_scratch(const std::filesystem::path& base) {
  std::random_device random;
  const std::filesystem::path scratch = base / ("tmp-" + std::to_string(random()));
  std::filesystem::create_directories(scratch);
  generate_tablebases(scratch);
  std::ofstream(scratch / "complete") << "ok\n";
  return scratch;
}

std::filesystem::path make_tables() {
  namespace fs = std::filesystem;
  // One folder per program: each program's tests make and clear their own.
  const fs::path base =
      fs::path(KERBO_EXE).parent_path() / ("generated-tablebases-" + fs::path(KERBO_EXE).filename().string());
  const fs::path dir = base / build_stamp();
  const fs::path done = dir / "complete";
  const fs::path lock = base / (build_stamp() + ".lock");
  fs::create_directories(base);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!fs::exists(done)) {
    // fopen's "x" creates the lock only when it does not exist yet: one generator at a time.
    if (std::FILE* f = std::fopen(lock.string().c_str(), "wx")) {
      std::fclose(f);
      try {
        if (!fs::exists(done)) {
          const fs::path scratch = generate_into_scratch(base);
          fs::remove_all(dir);
          fs::rename(scratch, dir);
          // Tables of earlier builds are of no more use.
          for (const fs::directory_entry& entry : fs::directory_iterator(base))
            if (entry.path() != dir && entry.path() != lock) fs::remove_all(entry.path());
        }
      } catch (...) {
        fs::remove(lock);
        throw;
      }
      fs::remove(lock);
      break;
    }
    // A generator that died holding the lock, or a lock that cannot be made: tables of
    // our own, for this program only.
    if (std::chrono::steady_clock::now() > give_up) return generate_into_scratch(base);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return dir;
}

}  // namespace

const std::string& generated_tablebase_dir() {
  static const std::string dir = make_tables().string();
  return dir;
}

}  // namespace kerbo::testing
