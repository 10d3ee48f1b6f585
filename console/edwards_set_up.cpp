#include "console/edwards_set_up.h"

#include <cstdio>

#include "core/forms/tablebase_block.h"

namespace kerbo {

namespace {

void report_directory() {
  if (edwards_tablebase.available != 0) std::printf("PathTB = [%s]\n", edwards_tablebase.path);
}

}  // namespace

void wb_report_edwards_at_start() {
  if constexpr (kEdwardsHasDirectory) {
    report_directory();
  } else {
    if (edwards_tablebase.available != 0) std::printf("BdFinale : Ok\n");
  }
}

void wb_init_edwards_tables(const char* directory) {
  edwards_tablebase.xb_edwards_init(kEdwardsHasDirectory ? directory : nullptr);
  if constexpr (kEdwardsHasDirectory) report_directory();
}

}  // namespace kerbo
