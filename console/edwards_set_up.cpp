/*
 * Hands the tablebase directory to the engine and prints a line if tables are available, with the
 * path or without it as kEdwardsHasDirectory decides at compile time.
 */
#include "console/edwards_set_up.h"

#include <cstdio>

#include "core/engine.h"
#include "tbkit/edwards_tablebase.h"

namespace kerbo {

namespace {

bool tables_found() { return engine.engine_edwards_tables()->available != 0; }

void report_directory() {
  if (tables_found()) std::printf("PathTB = [%s]\n", engine.engine_edwards_tables()->path);
}

}  // namespace

void wb_report_edwards_at_start() {
  if constexpr (kEdwardsHasDirectory) {
    report_directory();
  } else {
    if (tables_found()) std::printf("BdFinale : Ok\n");
  }
}

void wb_init_edwards_tables(const char* directory) {
  // Without directory support the engine gets null, whatever the caller passed, and nothing is
  // printed here.
  engine.engine_edwards_init(kEdwardsHasDirectory ? directory : nullptr);
  if constexpr (kEdwardsHasDirectory) report_directory();
}

}  // namespace kerbo
