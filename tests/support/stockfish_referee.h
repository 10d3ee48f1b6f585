// An independent move generator for the tests that play whole games: Debian's stockfish,
// driven over UCI. "go perft 1" lists the legal moves of a position, a shallow search
// scores one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace kerbo::testing {

class StockfishReferee {
 public:
  static constexpr uint32_t kAnswerMs = 20000;
  // A mate for the side to move counts this much less its distance.
  static constexpr int kMateScore = 100000;

  // Where the program is, or empty when it is not installed (tools/install-deps.sh
  // installs it).
  static std::string path() {
    for (const char* p : {"/usr/games/stockfish", "/usr/bin/stockfish", "/usr/local/bin/stockfish"})
      if (std::filesystem::exists(p)) return p;
    return "";
  }

  bool start() {
    const std::string program = path();
    if (program.empty() || !child_.start(program)) return false;
    send("uci");
    if (!skip_through("uciok")) return false;
    send("setoption name Threads value 1");
    send("isready");
    return skip_through("readyok");
  }

  // The legal moves after `moves` from the start position (or from fen), in coordinates
  // with lower-case promotion letters, sorted.
  std::vector<std::string> legal_moves(const std::vector<std::string>& moves, const std::string& fen = "") {
    set_position(moves, fen);
    send("go perft 1");
    std::vector<std::string> legal;
    std::string line;
    while (child_.read_line(line, kAnswerMs) == platform::ChildProcess::ReadStatus::line) {
      if (line.rfind("Nodes searched", 0) == 0) break;
      const size_t colon = line.find(':');
      if (colon >= 4 && colon <= 5 && line.find(' ') == colon + 1) legal.push_back(line.substr(0, colon));
    }
    std::sort(legal.begin(), legal.end());
    return legal;
  }

  // The score of the side to move after `moves` by a search of `depth` plies.
  int score(const std::vector<std::string>& moves, int depth, const std::string& fen = "") {
    set_position(moves, fen);
    send("go depth " + std::to_string(depth));
    int score = 0;
    std::string line;
    while (child_.read_line(line, kAnswerMs) == platform::ChildProcess::ReadStatus::line) {
      if (line.rfind("bestmove", 0) == 0) break;
      std::istringstream in(line);
      std::string word;
      while (in >> word) {
        if (word != "score") continue;
        std::string kind;
        int value = 0;
        in >> kind >> value;
        score = kind == "mate" ? (value > 0 ? kMateScore - value : -kMateScore - value) : value;
      }
    }
    return score;
  }

  // The move its own search of `depth` plies chooses after `moves`: the defence a strong
  // opponent puts up.
  std::string best_move(const std::vector<std::string>& moves, int depth, const std::string& fen = "") {
    set_position(moves, fen);
    send("go depth " + std::to_string(depth));
    std::string line;
    while (child_.read_line(line, kAnswerMs) == platform::ChildProcess::ReadStatus::line) {
      if (line.rfind("bestmove ", 0) != 0) continue;
      const size_t end = line.find(' ', 9);
      return line.substr(9, end == std::string::npos ? std::string::npos : end - 9);
    }
    return "";
  }

  // Whether the side to move after `moves` is in check.
  bool in_check(const std::vector<std::string>& moves, const std::string& fen = "") {
    set_position(moves, fen);
    send("d");
    bool check = false;
    std::string line;
    while (child_.read_line(line, kAnswerMs) == platform::ChildProcess::ReadStatus::line) {
      if (line.rfind("Checkers:", 0) != 0) continue;
      check = line.find_first_not_of(' ', 9) != std::string::npos;
      break;
    }
    return check;
  }

  // The move a careless opponent plays: the one after which the other side stands best.
  std::string worst_move(const std::vector<std::string>& moves, const std::string& fen = "") {
    std::string chosen;
    int best_for_other = 0;
    for (const std::string& m : legal_moves(moves, fen)) {
      std::vector<std::string> line = moves;
      line.push_back(m);
      const int s = score(line, 1, fen);
      if (chosen.empty() || s > best_for_other) {
        chosen = m;
        best_for_other = s;
      }
    }
    return chosen;
  }

 private:
  void send(const std::string& line) { child_.write(line + "\n"); }

  bool skip_through(const std::string& last) {
    std::string line;
    while (child_.read_line(line, kAnswerMs) == platform::ChildProcess::ReadStatus::line)
      if (line == last) return true;
    return false;
  }

  void set_position(const std::vector<std::string>& moves, const std::string& fen) {
    std::string command = fen.empty() ? "position startpos" : "position fen " + fen;
    if (!moves.empty()) command += " moves";
    for (const std::string& m : moves) command += " " + m;
    send(command);
  }

  platform::ChildProcess child_;
};

}  // namespace kerbo::testing
