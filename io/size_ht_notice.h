// The line that tells of a SIZE_HT the machine could not give, in the xboard and console
// programs alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kerbo {

// Writes "SIZE_HT ASKEDMo cannot be allocated: table of GOTMo in use" (or ": no table" when
// got is 0) into text. False, writing nothing, when there is nothing to tell: the block was
// had whole, or the size is none a table takes (outside 1 to largest).
bool size_ht_notice(char* text, std::size_t room, int32_t asked, int32_t got, int32_t largest);

}  // namespace kerbo
