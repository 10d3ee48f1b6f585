// A limit of the memory a program may take, set before it starts: the tests of a size the
// machine cannot give start the program under one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/address_sanitizer.h"

namespace kerbo::testing {

struct AddressSpaceLimit {
  uint64_t kilobytes;
};

// AddressSanitizer reserves terabytes of address space as its program starts, so that no
// program of the sanitizer build runs under a limit of that space. There the limit is the
// largest block its allocator hands out instead (the tables are allocated whole): a larger
// one fails as it does under the system's limit.
inline constexpr bool kAddressSpaceReserved = platform::kAddressSanitizer;

// The sanitizer's options that hold its program to the limit, behind those it has.
inline std::string allocation_limit_options(AddressSpaceLimit limit, const char* options) {
  std::string text = options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
  return text +
         "allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(limit.kilobytes / 1024);
}

}  // namespace kerbo::testing
