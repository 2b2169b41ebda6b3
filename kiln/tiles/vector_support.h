// Helpers of the kernels that the compiler vectorises: per-processor clones of a hot function
// chosen at run time, and division by a run-time divisor as a multiply and a shift.
#pragma once

#include <cstdint>

// A hot function compiled once for AVX2 and once for the baseline; the loader picks the clone
// the processor runs. Elsewhere the baseline alone, and so under ThreadSanitizer: the loader
// calls the picking function before the sanitizer's runtime has started, and its instrumented
// entry crashes the program there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__) &&     \
    !defined(__SANITIZE_THREAD__)
#define KILN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KILN_VECTOR_CLONES
#endif

// n / d for 0 <= n < 2^23 and 1 <= d < 2^15, exactly as the integer division gives it: with
// s = 23 + ceil(log2 d) and m = ceil(2^s / d), the error of n * m / 2^s stays below 1 / d.
struct CExactReciprocal
{
    std::uint32_t m_multiplier = 1;
    int m_shift = 0;

    explicit CExactReciprocal(std::uint32_t divisor)
    {
        int log = 0;
        while ((1u << log) < divisor)
            ++log;
        m_shift = 23 + log;
        m_multiplier =
            static_cast<std::uint32_t>(((std::uint64_t(1) << m_shift) + divisor - 1) / divisor);
    }

    std::uint32_t Divide(std::uint32_t n) const
    {
        return static_cast<std::uint32_t>((std::uint64_t(n) * m_multiplier) >> m_shift);
    }
};
