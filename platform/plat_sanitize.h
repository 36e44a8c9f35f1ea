// PLAT_ASAN is defined in a unit built with the address sanitizer: GCC says so by a macro,
// clang by a feature.
#pragma once
#if defined(__SANITIZE_ADDRESS__)
#define PLAT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAT_ASAN 1
#endif
#endif
