#include "core/build_config.h"
#if KERBO_FILE_MATCH

#include "xboard/file_match.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/file_lock.h"
#include "platform/file_names.h"
#include "xboard/coordinate_notation.h"
#include "xboard/entry.h"
#include "xboard/fen_text.h"
#include "xboard/game_record.h"
#include "xboard/game_rules_427.h"
#include "xboard/log_file.h"
#include "xboard/move_text.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"
#include "xboard/version_text.h"
#include "io/text_line.h"
#include "io/xb_number.h"

namespace kerbo {

namespace {

constexpr int64_t kMinuteMs = 60000;
// The book is offered while the move number is below this.
constexpr int32_t kBookMovesEnd = 26;

// Promotion letters: the game file's French ones and the English ones the parser reads.
constexpr char kFrenchLetters[] = "CFTD";
constexpr char kEnglishLetters[] = "NBRQ";

int32_t clamp_to_int32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

char letter_in(const char* to, const char* from, char letter) {
  const char* at = std::strchr(from, letter);
  return letter != '\0' && at != nullptr ? to[at - from] : letter;
}

// One line of the game file: at most kMatchLineLength characters are kept, without the
// newline; the rest of a longer line is passed over, so that it never reads as a move line
// of its own.
struct GameLine {
  char text[kMatchLineLength + 1];
  bool cut;    // longer than the room
  bool ended;  // closed by a newline (the file may end in the middle of its last line)
};

bool read_game_line(std::FILE* file, GameLine& line) {
  std::size_t n = read_text_line(file, line.text, sizeof line.text);
  if (n == 0) return false;
  line.ended = line.text[n - 1] == '\n';
  line.cut = false;
  if (line.ended) {
    line.text[--n] = '\0';
    if (n > 0 && line.text[n - 1] == '\r') line.text[--n] = '\0';
  } else if (n + 1 == sizeof line.text) {
    const int c = std::fgetc(file);
    if (c != EOF) {
      line.cut = c != '\n';
      line.ended = !line.cut || pass_over_rest_of_line(file);
    }
  }
  return true;
}

// A line that holds a result: one of the texts the game's end appends, with whatever
// follows it (no move line begins with one).
bool holds_result(const char* text) {
  for (const char* result : {"1-0", "0-1", "1/2-1/2", "NBCP"})
    if (std::strncmp(text, result, std::strlen(result)) == 0) return true;
  return false;
}

// The move of a game line: coordinates in either case, a French or English promotion letter.
MoveCode parse_game_move(const char* text) {
  char move[6] = {};
  for (int i = 0; i < 5 && text[i] != '\0'; ++i) move[i] = text[i];
  move[4] = letter_in(kEnglishLetters, kFrenchLetters, move[4]);
  return xb_parse_move(move);
}

bool listed(const MoveCode* legal, int count, MoveCode move) {
  for (int i = 0; i < count; ++i)
    if (legal[i] == move) return true;
  return false;
}

class FileMatch {
 public:
  FileMatch(const char* file_name, int32_t clock_ms) : name_(file_name) {
    clocks_[WHITE] = clocks_[BLACK] = clock_ms;
  }

  int run() {
    // Only a missing file is a game not started: one that exists but cannot be read, or read
    // again from its start, is never taken for one (the moves it holds would be played over).
    std::FILE* file = std::fopen(platform::native_file_name(name_).c_str(), "rt");
    if (file == nullptr && errno != ENOENT) return not_read();
    int over = set_up_start(file);
    if (over < 0 && file != nullptr) over = replay_game(file);
    // Closed before the search: a turn holds the file open only while it reads it.
    if (file != nullptr) std::fclose(file);
    if (over >= 0) return over;
    const int n = xb_position_legal_moves(legal_);
    if (n <= 0) return end_with_result(n);
    return play_move(n);
  }

 private:
  // The reason of the last failed read or seek is in errno.
  int not_read(const char* what = "read") const {
    std::printf("Game file %s could not be %s: %s\n", name_, what, std::strerror(errno));
    return kMatchRefused;
  }

  // Back to the file's first line. A pipe cannot go back: its game is refused, never played
  // from the start position.
  bool from_the_start(std::FILE* file) const { return std::fseek(file, 0, SEEK_SET) == 0; }

  // The game's first position: a "!" first line gives it, else the start position (also when
  // there is no file yet). Gives the exit code when the turn ends here, else -1.
  int set_up_start(std::FILE* file) {
    XbPositionRecord start = kXbStartRecord;
    if (file != nullptr) {
      const bool read = read_game_line(file, line_);
      if (std::ferror(file)) return not_read();
      if (read && line_.text[0] == '!') {
        const XbPositionRecord* record = xb_parse_board(line_.text + 1);
        if (record != nullptr) {
          if (const char* fault = xb_position_fault(*record)) {
            std::printf("Refused position: %s\n", fault);
            record = nullptr;
          }
        }
        if (record == nullptr) {
          xb_print_version();
          return kMatchRefused;
        }
        start = *record;
      }
      if (!from_the_start(file)) return not_read("read again from its start");
    }
    xb_position_load(&start);
    xb_game_set_start(xb_position_record());
    return -1;
  }

  // Plays the file's moves on the position object and the game record; gives the exit code
  // when the game ends within the file (or the file cannot be read), else -1.
  int replay_game(std::FILE* file) {
    // A result anywhere: the game is over, whatever ended it, and the file stays as it is.
    // (A draw by rule shows on its last move line already, before the result behind it.)
    while (read_game_line(file, line_)) {
      if (line_.text[0] != '!' && holds_result(line_.text)) {
        std::printf("Game over: %s\n", line_.text);
        return kMatchGameOver;
      }
    }
    if (std::ferror(file)) return not_read();
    // What is appended goes behind the file's last line, wherever the game ended: on a line
    // of its own when that line has no newline.
    file_ends_mid_line_ =
        std::ftell(file) > 0 && std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n';
    if (!from_the_start(file)) return not_read("read again from its start");
    int count = 0;
    int over = -1;
    while (over < 0 && read_game_line(file, line_)) {
      ++count;
      if (line_.cut) std::printf("Line %d of %s is too long: the rest of it is passed over\n", count, name_);
      if (line_.text[0] != '!') over = play_line(count);
      if (over < 0 && count > kMatchFileMaxLines) over = end_with("NBCP");
    }
    if (over < 0 && std::ferror(file)) return not_read();
    return over;
  }

  // One move line of the file; gives the exit code when the game ends with it, else -1.
  int play_line(int number) {
    const int n = xb_position_legal_moves(legal_);
    if (n <= 0) return end_with_result(n);
    const MoveCode move = parse_game_move(line_.text);
    if (!listed(legal_, n, move)) {
      // Nothing is appended behind it: no later reading would find a move there.
      std::printf("Illegal move on line %d of %s: %s\n", number, name_, line_.text);
      return kMatchRefused;
    }
    const Colour side = xb_position_record()->side == BLACK ? BLACK : WHITE;
    int32_t score = 0;
    if (const char* open = std::strchr(line_.text, '{')) {
      const char* slash = std::strchr(open, '/');
      if (slash != nullptr && std::strchr(open, '}') != nullptr) {
        score = xb_atoi(open + 1);
        clocks_[side] = xb_atoi(slash + 1);
      }
    }
    if (!xb_position_apply_move(move) || !xb_game_record_move(score, move, *xb_position_record(), 0, 0)) {
      std::printf("Move on line %d of %s cannot be recorded\n", number, name_);
      return kMatchRefused;
    }
    if (xb_game_is_threefold_repetition() || xb_game_is_insufficient_material()) return end_with_result(0);
    return -1;
  }

  // A turn that cannot write its move or the result ends as a failure, not as a game played
  // on or over: the driver of the match must not take the file for finished.
  int not_written() const {
    std::printf("Game file %s could not be written: %s\n", name_, std::strerror(errno));
    return kMatchRefused;
  }

  // Appends the text on a line of its own and gives `code`: a file that ends inside its last
  // line gets the newline it lacks in the same append, so that both go in or neither.
  int append(const std::string& text, int code) const {
    const std::string appended = (file_ends_mid_line_ ? "\n" : "") + text;
    return xb_append_to_file(appended.c_str(), name_) ? code : not_written();
  }

  int end_with(const char* text) { return append(text, kMatchGameOver); }

  int end_with_result(int legal_count) {
    const Colour side = xb_position_record()->side == BLACK ? BLACK : WHITE;
    return xb_write_game_result(side, legal_count, name_, file_ends_mid_line_) ? kMatchGameOver
                                                                               : not_written();
  }

  // The engine takes the side to move, searches on its clock and appends its move.
  int play_move(int legal_count) {
    XbSearchControl& c = xb_control;
    const Colour side = xb_position_record()->side == BLACK ? BLACK : WHITE;
    xb_game.engine_side = side;
    xb_game.engine_ms = clocks_[side];
    xb_game.opponent_ms = clocks_[1 - side];
    c.match_mode = 1;
    const XbGameSegment segment = xb_game_reversible_segment();
    xb_position_search(&segment, (xb_game.current_ply + 2) / 2 < kBookMovesEnd);
    const uint32_t used = xb_elapsed_ms();
    const int64_t clock = clocks_[side];
    const int32_t left = used < clock ? static_cast<int32_t>(clock - used) : 1;
    if (!listed(legal_, legal_count, c.best_move)) {
      std::printf("No move found\n");
      return kMatchRefused;
    }
    return append(xb_match_move_line(c.best_move, c.score, c.best_bound, used, left,
                                     xb_pv_to_text(c.root_record.board, c.pv, 0)),
                  kMatchMovePlayed);
  }

  const char* name_;
  int32_t clocks_[2];
  GameLine line_{};
  bool file_ends_mid_line_ = false;
  MoveCode legal_[kXbMoveListSize];
};

}  // namespace

std::string xb_match_move_line(MoveCode move, Score score, int32_t bound, uint32_t used_ms, int32_t left_ms,
                               const char* pv_text) {
  char move_text[6];
  std::snprintf(move_text, sizeof move_text, "%s", xb_move_to_text(move));
  move_text[4] = letter_in(kFrenchLetters, kEnglishLetters, move_text[4]);
  const char bound_mark = bound < 0 ? '-' : bound > 0 ? '+' : '=';
  char used_text[16];
  char left_text[16];
  std::snprintf(used_text, sizeof used_text, "%s", xb_format_time(used_ms));
  std::snprintf(left_text, sizeof left_text, "%s", xb_format_time(static_cast<uint32_t>(left_ms)));
  char line[kMatchLineLength + 1];
  std::snprintf(line, sizeof line, "%s %6d%c %s %s %s %s {%d/%d}\n", move_text, score, bound_mark, used_text,
                left_text, kXbVersionText, pv_text, score, left_ms);
  return line;
}

int xb_run_file_match(int argc, char** argv) {
  if (argc < 4 || std::strncmp(argv[3], "/tc=", 4) != 0) return xb_print_version();
  const int32_t clock = clamp_to_int32(xb_atoi(argv[3] + 4) * kMinuteMs);
  // Two starts on one file take turns: each holds it for itself from its reading to its
  // append, so both never play the same side.
  const platform::FileLock turn(platform::native_file_name(argv[2]).c_str());
  FileMatch match(argv[2], clock);
  return match.run();
}

}  // namespace kerbo

#endif  // KERBO_FILE_MATCH
