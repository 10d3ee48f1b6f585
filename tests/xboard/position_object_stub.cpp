/*
 * A reset call only raises a counter, never cleared here.
 */
#include "xboard/position_object.h"

#include "xboard/position_object_stub.h"

namespace kerbo {

int xb_reset_hash_calls = 0;

void xb_position_reset_hash() { ++xb_reset_hash_calls; }

}  // namespace kerbo
