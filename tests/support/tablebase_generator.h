// Real table files for the tests, solved backwards from the mates with the engine's own
// move generator, make and unmake, and index functions: kqk, krk and kpk in full, and
// kpkp for the positions that can follow two pawns side by side that may take en passant.
// A kpkp promotion leads to a class that is not generated, so a kpkp value is written only
// where it is certain without it (what such a move might hide is bounded: no quicker mate
// than in one move); every other kpkp index holds "no value".
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "support/tablebase_position.h"

namespace kerbo::testing {

// A stored byte as the distance it holds, from the side to move's view.
struct TableOutcome {
  enum Kind { draw, win, loss, none } kind;
  int32_t moves;  // win: moves to mate; loss: moves until mated (0: mated now)
};

// Bytes of the files: mate in n moves (1..126) is 127 - n, mated in n (0..125) is n - 126.
int8_t outcome_byte(TableOutcome outcome);
TableOutcome byte_outcome(int8_t byte);

// Puts at most four men on the engine's board with every incremental part (lists, pawn
// sets, sums, key) as making moves keeps them; ep 0 for none.
void set_up_men(std::initializer_list<Man> men, int side = WHITE, Square ep = 0);

// Where the position on the engine's board stands in the generated files with side to
// move: class number (0 outside the classes of three to five men), side of the file
// (0 .nbw, 1 .nbb) and byte offset.
struct GeneratedSpot {
  int32_t cls;
  int32_t slot;
  uint32_t index;
};
GeneratedSpot generated_spot(int side);

// Writes kqk, krk, kpk and kpkp (.nbw and .nbb) into dir, which must exist. Uses and
// leaves behind the engine's one position.
void generate_tablebases(const std::filesystem::path& dir);

// The directory with the tables of this build, generated on first use and kept in the
// build tree for later test programs (one generation at a time, whichever program asks).
const std::string& generated_tablebase_dir();

}  // namespace kerbo::testing
