// The Edwards tables of the console builds: at start they are looked for in the current
// directory, then in the directory of PATH_TB, with what each build prints when it finds
// them. The evaluation's tablebase step reads them.
#pragma once

#include "core/build_config.h"

namespace kerbo {

// The build of 1999-01-17 knows no tablebase directory: its files are read from the
// current directory, and it reports at start when they are there ("BdFinale : Ok"). The
// later console builds print the directory each time they find the tables in it.
inline constexpr bool kEdwardsHasDirectory = build::from(130);

// What the build prints about the tables found at start, before anything else it does.
void wb_report_edwards_at_start();
// The tables of directory (PATH_TB; the 1999-01-17 build passes it over).
void wb_init_edwards_tables(const char* directory);

}  // namespace kerbo
