#include "core/attack_maps.h"

namespace kerbo {

AttackMap attack_maps[kMaxPly][2];
int32_t attacks_valid[kMaxPly];

}  // namespace kerbo
