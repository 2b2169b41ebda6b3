// Whether a block has been freed, where the address sanitizer can tell: freed blocks stay
// poisoned while they wait in its quarantine.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KILN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KILN_TEST_ASAN 1
#endif
#endif
#ifdef KILN_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kiln_test
{

constexpr bool CAN_SEE_FREES =
#ifdef KILN_TEST_ASAN
    true;
#else
    false;
#endif

inline bool IsFreed(const void* block)
{
#ifdef KILN_TEST_ASAN
    return __asan_address_is_poisoned(block) != 0;
#else
    (void)block;
    return false;
#endif
}

} // namespace kiln_test
