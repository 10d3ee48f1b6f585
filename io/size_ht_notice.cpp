/*
 * Words the shortfall between the table size asked for and the one obtained: asked 64 and got 32
 * names both, asked 64 and got 64 gives false.
 */
#include "io/size_ht_notice.h"

#include <cstdio>

namespace kerbo {

bool size_ht_notice(char* text, std::size_t room, int32_t asked, int32_t got, int32_t largest) {
  if (asked < 1 || asked > largest || got >= asked) return false;
  if (got > 0)
    std::snprintf(text, room, "SIZE_HT %dMo cannot be allocated: table of %dMo in use", asked, got);
  else
    std::snprintf(text, room, "SIZE_HT %dMo cannot be allocated: no table", asked);
  return true;
}

}  // namespace kerbo
