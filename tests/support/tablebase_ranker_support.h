// Running the index functions and the slow ranker over the same positions.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/tablebase_index.h"
#include "support/tablebase_position.h"
#include "support/tablebase_ranker.h"
#include "tbkit/class_table.h"
#include "tbkit/index_tables.h"

namespace kerbo::testing {

// One line that names a position in a failure message.
inline std::string describe(const TbPosition& p) {
  std::ostringstream text;
  text << tbkit::class_table[p.cls].name << (p.slot == 0 ? " first" : " second") << " moves, invert "
       << p.invert << ", ep " << p.ep << ":";
  for (Square s : p.first) text << ' ' << s;
  text << " /";
  for (Square s : p.second) text << ' ' << s;
  return text.str();
}

inline SlowRanker& slow_ranker() {
  static std::unique_ptr<SlowRanker> ranker = [] {
    std::vector<std::string> names;
    for (const auto& entry : tbkit::class_table) names.push_back(entry.name);
    return std::make_unique<SlowRanker>(names);
  }();
  return *ranker;
}

// The index function's answer for p, with the men other than the kings put into the lists
// in the order given by shuffle (or the class-name order).
inline uint32_t function_index(const TbPosition& p, std::mt19937* shuffle = nullptr) {
  tbkit::build_index_tables();
  const std::vector<PieceType>& types = slow_ranker().types_of(p.cls);
  const Colour first_colour = p.invert != 0 ? BLACK : WHITE;
  Man men[5];
  const std::size_t count = p.first.size() + p.second.size();
  for (std::size_t i = 0; i < count; ++i) {
    bool first = i < p.first.size();
    men[i] = {first ? p.first[i] : p.second[i - p.first.size()], types[i],
              first ? first_colour : 1 - first_colour};
  }
  if (shuffle != nullptr) std::shuffle(men + 1, men + p.first.size(), *shuffle);
  for (auto& s : pos.board) s = {EMPTY, NO_COLOUR};
  pos.lists.piece_last[WHITE] = pos.lists.piece_last[BLACK] = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Man& man = men[i];
    pos.board[man.square] = {man.type, man.colour};
    if (man.type == KING) {
      pos.lists.piece_list[man.colour][0] = static_cast<uint32_t>(man.square);
    } else {
      pos.lists.piece_list[man.colour][++pos.lists.piece_last[man.colour]] =
          static_cast<uint32_t>(man.square);
    }
  }
  return tablebase_index_table[p.cls][p.slot](pos.lists.piece_list[first_colour],
                                              pos.lists.piece_list[1 - first_colour], p.ep, p.invert);
}

// Calls visit for every position of (cls, slot) in the files' own frame: the first-named
// side White, the mover's king on files a to d (with pawns) or in a1-d1-d4 with the other
// king on or below the diagonal when it stands on it (without), and every e.p. variant.
inline void for_each_framed_position(int32_t cls, int32_t slot,
                                     const std::function<void(const TbPosition&)>& visit) {
  const SlowRanker& r = slow_ranker();
  const std::string name = tbkit::class_table[cls].name;
  const bool pawnless = name.find('p') == std::string::npos;
  const std::size_t first_men = name.find('k', 1);
  const std::size_t men = name.size();
  TbPosition p;
  p.cls = cls;
  p.slot = slot;
  std::vector<Square> squares(men);
  std::function<void(std::size_t)> place = [&](std::size_t i) {
    if (i == men) {
      p.first.assign(squares.begin(), squares.begin() + first_men);
      p.second.assign(squares.begin() + first_men, squares.end());
      p.ep = 64;
      if (!r.defined(p)) return;
      visit(p);
      if (!r.reads_ep(cls)) return;
      // The mover captures upward: the e.p. square is on rank 6 behind a pawn on rank 5.
      const std::vector<Square>& theirs = slot == 0 ? p.second : p.first;
      for (std::size_t j = 1; j < theirs.size(); ++j) {
        if (SlowRanker::rank(theirs[j]) != (slot == 0 ? 4 : 3)) continue;
        p.ep = theirs[j] + (slot == 0 ? 8 : -8);
        if (r.defined(p)) visit(p);
      }
      p.ep = 64;
      return;
    }
    for (Square s = 0; s < 64; ++s) {
      if (i == first_men) {  // both kings placed: theirs must be a pair of the frame
        Square m = slot == 0 ? squares[0] : s;
        Square o = slot == 0 ? s : squares[0];
        if (!SlowRanker::valid_pair(pawnless, m, o)) continue;
      }
      bool taken = false;
      for (std::size_t j = 0; j < i; ++j) taken |= squares[j] == s;
      if (taken) continue;
      // Like men in ascending order: each set of squares once.
      if (i > 1 && i != first_men && name[i] == name[i - 1] && s < squares[i - 1]) continue;
      squares[i] = s;
      place(i + 1);
    }
  };
  place(0);
}

// A random position of (cls, slot) on the whole board with a random invert flag; where
// the class reads the e.p. square, a third of them are built around a double step that the
// side to move can take en passant.
inline TbPosition random_position(int32_t cls, int32_t slot, std::mt19937& rng) {
  const SlowRanker& r = slow_ranker();
  const std::string name = tbkit::class_table[cls].name;
  const std::size_t first_men = name.find('k', 1);
  std::uniform_int_distribution<int> square(0, 63);
  const bool with_ep = r.reads_ep(cls) && rng() % 3 == 0;
  for (;;) {
    TbPosition p;
    p.cls = cls;
    p.slot = slot;
    for (std::size_t i = 0; i < name.size(); ++i) {
      (i < first_men ? p.first : p.second).push_back(square(rng));
    }
    if (with_ep) {
      // Built with the first-named side White: the side to move captures upward when it
      // is White. Pawns come last in the class name, so the last man of each side is one.
      const bool white_moves = slot == 0;
      const int file = static_cast<int>(rng() % 8);
      const int beside = file == 0 ? 1 : (file == 7 ? -1 : (rng() & 1 ? 1 : -1));
      const Square pushed = (white_moves ? 32 : 24) + file;
      std::vector<Square>& mover = white_moves ? p.first : p.second;
      std::vector<Square>& theirs = white_moves ? p.second : p.first;
      mover.back() = pushed + beside;
      theirs.back() = pushed;
      p.ep = pushed + (white_moves ? 8 : -8);
    }
    if (!r.defined(p)) continue;
    if (with_ep && rng() % 2 == 0) {  // the same with the colours exchanged
      for (Square& sq : p.first) sq ^= 56;
      for (Square& sq : p.second) sq ^= 56;
      p.ep ^= 56;
      p.invert = 1;
    } else if (!with_ep) {
      p.invert = static_cast<int32_t>(rng() & 1);
      if (!r.defined(p)) continue;
    }
    return p;
  }
}

}  // namespace kerbo::testing
