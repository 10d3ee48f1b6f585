// The settings of the console builds: the keys of "Kerbo.ini" each build knows, and the
// program's one settings object.
#pragma once

#include "core/build_config.h"
#include "io/settings.h"

namespace kerbo {

// PATH_TB from 1999-01-30; the build of 1999-01-17 knows SIZE_HT only.
inline constexpr bool kEarlySettingsKnowPathTb = build::from(130);
inline constexpr WbSettingsKeys kWbSettingsKeys = {.path_tb = kEarlySettingsKnowPathTb};

// The one settings object of the program, read from "Kerbo.ini" at its first use; main
// asks for it before anything else so that the file is read once, at start-up.
inline WbSettings& wb_settings() {
  static WbSettings settings = [] {
    WbSettings s;
    wb_settings_construct(s, kWbSettingsKeys);
    return s;
  }();
  return settings;
}

}  // namespace kerbo
