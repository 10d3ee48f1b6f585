// The settings of the xboard builds: the keys of "Kerbo.ini" each build knows, and the
// program's one settings object.
#pragma once

#include "core/build_config.h"
#include "io/settings.h"

namespace kerbo {

// LOG from 5.00.
inline constexpr bool kSettingsKnowLog = build::from(500);
inline constexpr XbSettingsKeys kXbSettingsKeys = {.log = kSettingsKnowLog};

// The one settings object of the program, read from "Kerbo.ini" at its first use; the entry
// asks for it before anything else so that the file is read once, at start-up.
inline XbSettings& xb_settings() {
  static XbSettings settings = [] {
    XbSettings s;
    xb_settings_construct(s, kXbSettingsKeys);
    return s;
  }();
  return settings;
}

}  // namespace kerbo
