// The tests' stand-in for the position object: counts the table resets asked of it.
#pragma once

namespace kerbo {

extern int xb_reset_hash_calls;

}  // namespace kerbo
