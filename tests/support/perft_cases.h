// Published perft counts, and the kings-and-pawns cases of the shared data file.
#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace kerbo::test {

struct PerftCase {
  const char* name;
  const char* fen;
  // Depth d sits at index d - 1: for "start", counts[2] is 8902, the leaves at depth 3.
  uint64_t counts[6];  // depths 1 to 6, 0 where not known
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PerftCase; failures then show the name instead of raw bytes.
inline void PrintTo(const PerftCase& c, std::ostream* os) { *os << c.name; }

inline constexpr PerftCase kStandardPerft[] = {
    {"start",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
     {20, 400, 8902, 197281, 4865609, 119060324}},
    {"kiwipete",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
     {48, 2039, 97862, 4085603, 193690690, 0}},
    {"rook_ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624, 11030083}},
    {"promotions",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
     {6, 264, 9467, 422333, 15833292, 0}},
    {"discoveries",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
     {44, 1486, 62379, 2103487, 89941194, 0}},
    {"middlegame",
     "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
     {46, 2079, 89890, 3894594, 164075551, 0}},
};

struct FilePerftCase {
  std::string fen;
  std::vector<uint64_t> counts;  // depth 1 first
};

// Lines "FEN ; D1 n ; D2 n ; ..."; '#' starts a comment line.
inline std::vector<FilePerftCase> read_perft_file(const std::string& path) {
  std::vector<FilePerftCase> cases;
  // A file that cannot be opened fails the first getline, so the result is empty, just as for a
  // file without cases.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    FilePerftCase c;
    // Takes all up to the first ';', so the blank before it stays at the end of fen.
    std::getline(fields, c.fen, ';');
    std::string field;
    while (std::getline(fields, field, ';')) {
      std::stringstream words(field);
      std::string depth;
      uint64_t count = 0;
      // The label is read only to step over it: " D2 400" appends 400 whatever its number says.
      // Depth follows from place alone, so a line must list its depths from 1 without gaps.
      if (words >> depth >> count) c.counts.push_back(count);
    }
    cases.push_back(c);
  }
  return cases;
}

inline std::string kings_pawns_file() { return KERBO_TEST_DATA "/perft-kings-pawns.txt"; }

}  // namespace kerbo::test
