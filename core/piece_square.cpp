#include "core/piece_square.h"

namespace kerbo {

int32_t pst[16][64];

}  // namespace kerbo
