// The program entry of the xboard builds and its command-line modes: a test suite over a
// file of positions ("fen"), a search of the first line of "tolviran.epd" ("TOLVIRAN.EPD"),
// the replay of a game file ("gam"), the xboard protocol ("xboard"), and the print of the
// build name and the settings. Each mode gives the process's exit code.
#pragma once

#include "core/build_config.h"

namespace kerbo {

// The 5.0x builds reset the transposition table when a mode starts and after a test suite;
// the 4.2x builds leave it to "new" and "edit".
inline constexpr bool kXbModesResetTable = build::from(500);

// The global objects of the front end, in their order: book, settings, position object,
// search control, game record (the tablebase objects and the table are built statically).
void xb_construct_globals();
void xb_destroy_globals();

int xb_main(int argc, char** argv);

// The modes, each with the whole command line.
int xb_run_test_suite(int argc, char** argv);
int xb_run_single_position();
int xb_run_replay(int argc, char** argv);
int xb_run_xboard();
// "Kerbo509" and the five settings lines; gives 1.
int xb_print_settings();
// "Kerbo509" alone; gives 1.
int xb_print_version();

}  // namespace kerbo
