#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(GlobalMemory, MovableBlockCountsLocks)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 100u);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);

    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, static_cast<void*>(block)); // the handle is not the pointer
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(first), block);

    EXPECT_TRUE(GlobalUnlock(block)); // still locked once
    SetLastError(12345);
    EXPECT_FALSE(GlobalUnlock(block)); // now unlocked
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block)); // the count is already zero
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FixedBlockIsItsOwnPointer)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), static_cast<void*>(block));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_EQ(GlobalHandle(block), block);
    std::memset(block, 0xAB, 16);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

struct ZeroInitCase
{
    UINT flags;
    bool zeroed;
};

void PrintTo(const ZeroInitCase& c, std::ostream* os)
{
    *os << "flags " << c.flags;
}

class GlobalZeroInit : public ::testing::TestWithParam<ZeroInitCase>
{
};

TEST_P(GlobalZeroInit, ZeroesWhenAsked)
{
    const ZeroInitCase& c = GetParam();
    HGLOBAL block = GlobalAlloc(c.flags, 4096);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    if (c.zeroed)
    {
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    std::memset(bytes, 0x5A, 4096); // the whole block is usable
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, GlobalZeroInit,
                         ::testing::Values(ZeroInitCase{GMEM_MOVEABLE, false},
                                           ZeroInitCase{GHND, true}, ZeroInitCase{GPTR, true},
                                           ZeroInitCase{GMEM_FIXED, false},
                                           ZeroInitCase{GMEM_MOVEABLE | GMEM_ZEROINIT, true}));

TEST(GlobalMemory, ReAllocKeepsDataAndZeroesGrowth)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), "ABCDEFGH", 8);
    GlobalUnlock(block);

    HGLOBAL grown = GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT);
    ASSERT_EQ(grown, block); // a movable handle survives the move
    EXPECT_EQ(GlobalSize(grown), static_cast<SIZE_T>(1 << 20));
    auto* bytes = static_cast<unsigned char*>(GlobalLock(grown));
    EXPECT_EQ(std::memcmp(bytes, "ABCDEFGH", 8), 0);
    for (int i = 8; i < (1 << 20); i += 4099)
        ASSERT_EQ(bytes[i], 0);
    GlobalUnlock(grown);

    HGLOBAL shrunk = GlobalReAlloc(grown, 4, 0);
    ASSERT_EQ(shrunk, block);
    EXPECT_EQ(GlobalSize(shrunk), 4u);
    EXPECT_EQ(std::memcmp(GlobalLock(shrunk), "ABCD", 4), 0);
    GlobalUnlock(shrunk);
    EXPECT_EQ(GlobalFree(shrunk), nullptr);
}

TEST(GlobalMemory, LockedMovableBlockIsNotMoved)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(block, nullptr);
    void* locked = GlobalLock(block);
    std::memset(locked, 7, 64);

    // Growing beyond the block would move it: refused while it is locked.
    EXPECT_EQ(GlobalReAlloc(block, 1 << 16, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalSize(block), 64u);
    EXPECT_EQ(static_cast<unsigned char*>(locked)[63], 7);

    // Shrinking stays in place.
    EXPECT_EQ(GlobalReAlloc(block, 32, 0), block);
    EXPECT_EQ(GlobalLock(block), locked);
    GlobalUnlock(block);

    // GMEM_MOVEABLE allows the move even while locked; the handle stays.
    EXPECT_EQ(GlobalReAlloc(block, 1 << 16, GMEM_MOVEABLE), block);
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[31], 7);
    GlobalUnlock(block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FixedBlockMovesOnlyWhenAllowed)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "0123456789abcdef", 16);
    EXPECT_EQ(GlobalReAlloc(block, 4096, 0), nullptr); // in place only
    HGLOBAL moved = GlobalReAlloc(block, 4096, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::memcmp(moved, "0123456789abcdef", 16), 0);
    if (moved != block)
    {
        EXPECT_EQ(GlobalSize(block), 0u); // the old pointer is no handle any more
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, FreeOfLockedBlockStillFrees)
{
    HGLOBAL block = GlobalAlloc(GHND, 32);
    ASSERT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(GlobalMemory, ZeroSizeMovableBlockIsDiscarded)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(GlobalFlags(block) & GMEM_DISCARDED, 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    // Reallocating brings memory back under the same handle.
    EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDED, 0u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[9], 0);
    GlobalUnlock(block);
    // And an unlocked block reallocated to nothing is discarded again.
    EXPECT_EQ(GlobalReAlloc(block, 0, 0), block);
    EXPECT_NE(GlobalFlags(block) & GMEM_DISCARDED, 0u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

// Stale, foreign and made-up handles fail cleanly in every function.
TEST(GlobalMemory, InvalidHandlesFail)
{
    HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(stale), nullptr);
    int onStack = 0;
    HGLOBAL bogus[] = {stale, reinterpret_cast<HGLOBAL>(static_cast<ULONG_PTR>(0x1234)),
                       static_cast<HGLOBAL>(&onStack), INVALID_HANDLE_VALUE};
    for (HGLOBAL handle : bogus)
    {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(GlobalUnlock(handle));
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalFlags(handle), static_cast<UINT>(GMEM_INVALID_HANDLE));
        EXPECT_EQ(GlobalReAlloc(handle, 100, 0), nullptr);
        EXPECT_EQ(GlobalFree(handle), handle); // failure returns the handle
        EXPECT_EQ(GlobalHandle(handle), nullptr);
    }
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(GlobalMemory, HandlesAreNotReused)
{
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(first);
    HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(first, second);
    EXPECT_EQ(GlobalSize(first), 0u);
    GlobalFree(second);
}

TEST(GlobalMemory, ImpossibleSizeFails)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, ~SIZE_T(0)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, ~SIZE_T(0) / 2), nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalReAlloc(block, ~SIZE_T(0), 0), nullptr);
    EXPECT_EQ(GlobalSize(block), 8u);
    GlobalFree(block);
}

TEST(GlobalMemory, ModifyChangesOnlyAttributes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalReAlloc(block, 12345, GMEM_MODIFY | GMEM_DISCARDABLE), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_NE(GlobalFlags(block) & GMEM_DISCARDABLE, 0u);
    GlobalFree(block);
}

} // namespace
