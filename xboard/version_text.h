// The build's name as the xboard builds print and log it: "Kerbo" and the build number
// ("Kerbo509", "Kerbo427").
#pragma once

#include "core/build_config.h"

namespace kerbo {

inline constexpr char kXbVersionText[] = {'K',
                                          'e',
                                          'r',
                                          'b',
                                          'o',
                                          static_cast<char>('0' + build::kBuild / 100 % 10),
                                          static_cast<char>('0' + build::kBuild / 10 % 10),
                                          static_cast<char>('0' + build::kBuild % 10),
                                          '\0'};

}  // namespace kerbo
