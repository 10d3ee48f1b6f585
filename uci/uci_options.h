// The engine's UCI options: their announcement lines, stored values and handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/build_config.h"

namespace kerbo {

// The options a build has (Hash, NalimovPath, OwnBook, DrawScore and Clear Hash are in
// every one).
inline constexpr bool kHasNullmoveOption = build::from(513);
inline constexpr bool kHasMultiPvOption = build::from(513);
inline constexpr bool kHasCacheOption = build::from(515);
// The book is on at start from 5.17; before, its option line says "default false".
inline constexpr bool kOwnBookDefault = build::from(517);
// From 5.17 the path is kept, and a path equal to it sets nothing up; before, every
// NalimovPath line sets the tables up.
inline constexpr bool kKeepsNalimovPath = build::from(517);

// Which options answer in debug mode: up to 5.12 DrawScore alone, 5.13 and 5.14 also
// Nullmove and MultiPV, all three without the colon ("info string DrawScore %d"); from
// 5.15 every option but Clear Hash, with it ("info string DrawScore : %d").
enum class DebugAnswers { draw_score, search_options, every_option };
inline constexpr DebugAnswers kDebugAnswers = build::from(515)   ? DebugAnswers::every_option
                                              : build::from(513) ? DebugAnswers::search_options
                                                                 : DebugAnswers::draw_score;

struct UciOptionTable {
  static constexpr size_t kMaxPathLength = 263;

  int32_t nalimov_cache_mb = 4;
  char nalimov_path[kMaxPathLength + 1] = "c:\\";  // tablebases stay off until a different path comes
  uint32_t own_book = kOwnBookDefault ? 1 : 0;
  int32_t multipv_lines = 0;  // 0 and 1 both mean a single line
};

extern UciOptionTable uci_options;

// The option lines of the handshake, in their order.
std::span<const char* const> option_lines();
inline constexpr char kNalimovCacheLine[] = "option name NalimovCache type spin default 4 min 1 max 128";

// Applies the text after "setoption name ". Gives 1 when it named an option, else 0.
int uci_setoption(const char* text);

// The tables as 5.17 and 5.18 set them up at the handshake: the default path with a
// cache of the default size; the engine's count of men is left as it was.
void set_up_default_tablebases();

}  // namespace kerbo
