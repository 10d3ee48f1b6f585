/*
 * Runs the engine's command-line modes. xb_main compares the first argument exactly, case
 * included, and hands over to one mode, whose return value becomes the exit code. The file modes
 * read line by line, put a position into the position object, search it and take the outcome from
 * the shared xb_control. Options land in that same object, so they are read before the first
 * search.
 */
#include "xboard/entry.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/engine.h"
#include "platform/file_names.h"
#include "xboard/coordinate_notation.h"
#include "xboard/fen_text.h"
#include "xboard/game_record.h"
#include "xboard/log_file.h"
#include "xboard/move_text.h"
#include "io/position_book.h"
#include "xboard/position_object.h"
#include "xboard/search_control.h"
#include "xboard/xb_settings.h"
#include "xboard/test_result.h"
#include "xboard/version_text.h"
#include "xboard/xb_core_functions.h"
#include "io/text_line.h"
#include "io/xb_number.h"
#include "xboard/xb_tablebases.h"

namespace kerbo {

namespace {

constexpr int kSuiteLineSize = 1024;
constexpr int kGameLineSize = 256;
constexpr const char* kSinglePositionFile = "tolviran.epd";

// The caller closes the file; null means it could not be opened, which each mode answers in its
// own way.
std::FILE* open_for_reading(const char* name) {
  return std::fopen(platform::native_file_name(name).c_str(), "rt");
}

// One line of at most size - 1 characters with its newline; the rest of a longer line is
// passed over, so that it never reads as a line of its own. False at the end of the file.
bool read_line(std::FILE* file, char* line, int size) {
  const std::size_t n = read_text_line(file, line, static_cast<std::size_t>(size));
  if (n == 0) return false;
  // A full buffer without a newline means the line may go on: with size 256 that is 255
  // characters. A short last line without a newline does not match, so nothing more is read for
  // it.
  if (line[n - 1] != '\n' && n + 1 == static_cast<std::size_t>(size)) pass_over_rest_of_line(file);
  return true;
}

// "/t=" seconds and "/p=" plies from the third argument on; false at any other option.
bool read_options(int argc, char** argv) {
  XbSearchControl& c = xb_control;
  for (int i = 3; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strncmp(option, "/t=", 3) == 0) {
      const int64_t seconds = xb_atoi(option + 3);
      // Zero or negative seconds become 0 here, so that the cast to unsigned below never sees a
      // negative value.
      const int64_t ms = seconds > 0 ? seconds * 1000 : 0;
      // Capped instead of wrapped: 4294968 seconds give 4294968000 ms, just above the 32-bit
      // maximum of 4294967295, and are stored as that maximum.
      c.max_time = static_cast<uint32_t>(
          ms < std::numeric_limits<uint32_t>::max() ? ms : std::numeric_limits<uint32_t>::max());
    } else if (std::strncmp(option, "/p=", 3) == 0) {
      c.depth_limit = xb_atoi(option + 3);
    } else {
      return false;
    }
  }
  return true;
}

// Whether the core can take the position of a test line; if not, the reason is shown.
bool searchable(const XbPositionRecord& record) {
  const char* fault = xb_position_fault(record);
  if (fault == nullptr) return true;
  std::printf("Refused position: %s\n", fault);
  return false;
}

}  // namespace

// The draw score is copied from the settings last, so the settings must exist by then; a later
// change of draw_value does not reach the engine through this function.
void xb_construct_globals() {
  xb_book();
  xb_settings();
  xb_position_construct();
  xb_search_control_construct();
  xb_game_construct();
  engine.draw_score = xb_settings().draw_value;
}

void xb_destroy_globals() {
  xb_search_control_destroy();
  xb_free_tables();
}

int xb_print_version() {
  std::printf("%s\n", kXbVersionText);
  return 1;
}

int xb_print_settings() {
  const XbSettings& s = xb_settings();
  std::printf("%s\n", kXbVersionText);
  std::printf("HashTable .... : %dMo\n", s.size_ht);
  std::printf("DrawValue .... : %d\n", s.draw_value);
  std::printf("EnableBook ... : %s\n", s.enable_book != 0 ? "True" : "False");
  std::printf("EnableResign . : %s\n", s.enable_resign != 0 ? "True" : "False");
  std::printf("PathTB ....... : %s\n", s.path_tb);
  return 1;
}

// Gives 1 for a missing file name or an unknown option, 2 when the file cannot be opened, and 0
// once the loop has ended, even if a malformed line ended it.
int xb_run_test_suite(int argc, char** argv) {
  XbSearchControl& c = xb_control;
  c.test_mode = 1;
  if (argc < 3) return xb_print_version();
  std::FILE* file = open_for_reading(argv[2]);
  if (file == nullptr) {
    std::printf("Erreur ouverture %s\n", argv[2]);
    return 2;
  }
  if (!read_options(argc, argv)) {
    std::fclose(file);
    return xb_print_version();
  }
  xb_log_version_header();
  char line[kSuiteLineSize + 1];
  while (read_line(file, line, kSuiteLineSize)) {
    std::printf("\n%s", line);
    const char* rest = nullptr;
    const XbPositionRecord* record = xb_parse_board(line, &rest);
    xb_clear_test_result();
    // Text that does not parse ends the whole suite, unlike a well-formed board that is refused
    // below.
    if (record == nullptr) break;
    // A board the core cannot take is passed over like a searched one: the suite goes on.
    if (!searchable(*record)) continue;
    // The result line ends where the test line does; a cut or last line gets its newline.
    std::string tail = rest;
    if (tail.empty() || tail.back() != '\n') tail += '\n';
    xb_position_load(record);
    // Each test position stands alone: no game segment is passed, and the 0 keeps the book out.
    xb_position_search(nullptr, 0);
    // After a quit the position just searched gets no result line.
    if (c.quit != 0) break;
    xb_log_test_result(tail.c_str());
  }
  std::fclose(file);
  if constexpr (kXbModesResetTable) xb_position_reset_hash();
  return 0;
}

// Gives 0 in every case, also when the file is absent or its first line cannot be used.
int xb_run_single_position() {
  xb_control.single_mode = 1;
  std::FILE* file = open_for_reading(kSinglePositionFile);
  if (file == nullptr) return 0;
  char line[kSuiteLineSize + 1];
  if (read_line(file, line, kSuiteLineSize)) {
    const XbPositionRecord* record = xb_parse_board(line);
    if (record != nullptr && searchable(*record)) {
      xb_position_load(record);
      xb_position_search(nullptr, 0);
    }
  }
  std::fclose(file);
  return 0;
}

// Needs at least one option behind the file name, hence four arguments where the suite takes
// three. A file that cannot be opened leads to the settings print and exit code 1; a replay that
// stops early still gives 0.
int xb_run_replay(int argc, char** argv) {
  XbSearchControl& c = xb_control;
  if (argc < 4) return xb_print_version();
  std::FILE* file = open_for_reading(argv[2]);
  if (file == nullptr) return xb_print_settings();
  if (!read_options(argc, argv)) {
    std::fclose(file);
    return xb_print_version();
  }
  xb_log_version_header();
  c.replay_mode = 1;
  xb_position_load(nullptr);
  // The game record starts from what the position object now holds, so the load has to come first.
  xb_game_set_start(xb_position_record());
  uint32_t total_nodes = 0;
  uint32_t total_ms = 0;
  char line[kGameLineSize + 1];
  MoveCode legal[kXbMoveListSize];
  while (read_line(file, line, kGameLineSize)) {
    const MoveCode move = xb_parse_move(line);
    // The first line that is not a move ends the replay without a message, and the totals are
    // still written.
    if (move == 0) break;
    std::printf(".");
    char text[16];
    std::snprintf(text, sizeof text, "%s  ", xb_move_to_text(move));
    xb_append_to_log(text);
    // The list only tells whether the game is over: negative is mate, 0 a draw. Whether the file's
    // move can be played is left to xb_position_apply_move.
    const int n = xb_position_legal_moves(legal);
    if (n <= 0) {
      std::printf("%s", n < 0 ? "mat" : "1/2");
      break;
    }
    const XbGameSegment segment = xb_game_reversible_segment();
    // The search sees the position before the file's move, and its own choice is not played: the
    // game follows the file.
    xb_position_search(&segment, 0);
    total_nodes += c.nodes;
    total_ms += xb_elapsed_ms();
    if (!xb_position_apply_move(move)) {
      std::printf("badmove\n");
      break;
    }
    // Recorded after the move is applied, because the record stores the resulting position. The
    // first 0 is the score; the second marks the move as a real one, so the working ply follows
    // the current ply and the next segment includes it.
    if (!xb_game_record_move(0, move, *xb_position_record(), 0, c.fritz_mode)) {
      std::printf("game too long\n");
      break;
    }
  }
  char totals[96];
  // The empty string padded to 20 sets the totals off from the moves, which were appended without
  // newlines.
  std::snprintf(totals, sizeof totals, "%20s%s %10u\n", "", xb_format_time(total_ms), total_nodes);
  xb_append_to_log(totals);
  std::fclose(file);
  return 0;
}

// The tablebases are set up before the arguments are looked at, so even a bare start does it. An
// unknown mode prints the settings.
int xb_main(int argc, char** argv) {
  xb_init_tablebases();
  if (argc < 2) return xb_print_version();
  if constexpr (kXbModesResetTable) xb_position_reset_hash();
  const char* mode = argv[1];
  if (std::strcmp(mode, "fen") == 0) return xb_run_test_suite(argc, argv);
  if (std::strcmp(mode, "TOLVIRAN.EPD") == 0) return xb_run_single_position();
  if (std::strcmp(mode, "gam") == 0) return xb_run_replay(argc, argv);
  if (std::strcmp(mode, "xboard") == 0) return xb_run_xboard();
  return xb_print_settings();
}

}  // namespace kerbo
