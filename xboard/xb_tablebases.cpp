/*
 * Hands the configured path to the Edwards tables and, in builds that have them, to the Nalimov
 * tables, then gives the tablebase kit the cache memory it asks for. The new block belongs to this
 * code until the kit accepts it; after that the wrapper keeps the pointer so that a later set-up
 * can release it.
 */
#include "xboard/xb_tablebases.h"

#include <cstdio>

#include "core/engine.h"
#include "core/tablebase_wrapper.h"
#include "xboard/log_file.h"
#include "xboard/xb_settings.h"

namespace kerbo {

namespace {

// Each format passed in must take exactly one %lld.
void log_number(const char* format, long long value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  xb_log_line(line);
}

}  // namespace

void xb_init_tablebases() {
  const char* path = xb_settings().path_tb;
  engine.engine_edwards_init(path);
  if constexpr (kXbHasNalimovTables) xb_tablebase_init(path);
}

void xb_tablebase_init(const char* path) {
  const TablebaseServices& kit = *tablebase_services;
  TablebaseWrapper& w = tablebase;
  w.pieces = kit.init(path);
  const std::size_t bytes = kit.cache_bytes();
  if (bytes == 0) return;
  if constexpr (kXbNalimovLogsPieces) log_number("Nalimov> %lld pieces", w.pieces);
  void* block = kit.allocate(bytes);
  if (block == nullptr) {
    if constexpr (kXbNalimovLogsPieces)
      log_number("Nalimov> malloc(%lld) error", static_cast<long long>(bytes));
    return;
  }
  // On a refusal w.cache is left untouched, so an earlier block stays recorded there.
  if (kit.set_cache(block, bytes) == 0) {
    kit.release(block);
    if constexpr (kXbNalimovLogsPieces) w.pieces = 0;
    return;
  }
  // The kit holds the new block now; an earlier one can go.
  if (w.cache != nullptr) kit.release(w.cache);
  w.cache = block;
  if constexpr (kXbNalimovLogsPieces)
    log_number("Nalimov> cache = %lld", static_cast<long long>(bytes));
  else
    log_number("BD Nalimov (cache = %lld)\n", static_cast<long long>(bytes));
}

}  // namespace kerbo
