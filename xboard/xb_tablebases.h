// The tablebase set-up of the xboard builds from the PATH_TB setting: the Edwards tables,
// and in the 5.0x builds the Nalimov tables through the tablebase access kit. The
// evaluation's tablebase step that reads them is the core's.
#pragma once

#include "core/build_config.h"

namespace kerbo {

// From 5.01 the set-up logs the men found, an allocation failure, and the cache; 5.00 logs
// the cache only, and keeps the men found when the kit refuses the cache.
inline constexpr bool kXbNalimovLogsPieces = build::from(501);

// Both kinds of tables from the PATH_TB setting, first of all at start.
void xb_init_tablebases();
// The Nalimov tables of path on the engine's tablebase wrapper, with the cache the kit asks for.
void xb_tablebase_init(const char* path);

}  // namespace kerbo
