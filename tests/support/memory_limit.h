// A limit of the address space a program may take, set before it starts: the tests of a
// size the machine cannot give start the program under one.
#pragma once

#include <cstdint>

namespace kerbo::testing {

struct AddressSpaceLimit {
  uint64_t kilobytes;
};

// AddressSanitizer reserves terabytes of address space as its program starts, so that no
// program of the sanitizer build runs under such a limit: its tests are passed over there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceReserved = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceReserved = true;
#else
inline constexpr bool kAddressSpaceReserved = false;
#endif
#else
inline constexpr bool kAddressSpaceReserved = false;
#endif

}  // namespace kerbo::testing
