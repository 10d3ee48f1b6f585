// Whether the program is built with AddressSanitizer, whose allocator keeps an address space
// of its own: the blocks of the system and the tests' memory limits depend on it.
#pragma once

namespace kerbo::platform {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace kerbo::platform
