#include "kiln/plugins/component_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

bool ZeroFilled(const void* p, std::uint32_t size)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::uint32_t i = 0; i < size; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

struct PoolTest : ::testing::Test
{
    OvoPool* pool = nullptr;
    void Make(std::uint32_t blockSize = 0, std::uint32_t threshold = 0)
    {
        pool = OvoPool::Create(blockSize, threshold);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override
    {
        if (pool)
        {
            EXPECT_EQ(pool->Release(), 0u);
        }
    }
};

TEST_F(PoolTest, SizesOfZeroTakeTheDefaults)
{
    Make();
    EXPECT_EQ(pool->GetBlockSize(), OvoPool::DEFAULT_BLOCK_SIZE);
    EXPECT_EQ(pool->GetLargeThreshold(), OvoPool::DEFAULT_LARGE_THRESHOLD);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(pool->QueryInterface(IID_IUnknown, &out), OVO_E_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(pool->AddRef(), 2u);
    EXPECT_EQ(pool->Release(), 1u);
}

TEST_F(PoolTest, ZeroBytesGiveTheSmallestUsedRun)
{
    Make();
    void* p = pool->Alloc(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(OvoPool::RunHeaderOf(p), -8);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    EXPECT_TRUE(pool->Owns(p));
    EXPECT_EQ(pool->GetBlockCount(), 1);
}

TEST_F(PoolTest, LargeAllocationsGetBlocksOfTheirOwn)
{
    Make();
    struct Case
    {
        std::uint32_t size;
        bool separate;
    } cases[] = {{4084, false}, {4088, true}, {4092, true}, {100000, true}};
    for (const Case& c : cases)
    {
        void* p = pool->Alloc(c.size);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(OvoPool::RunHeaderOf(p) == 0, c.separate) << c.size;
        EXPECT_EQ(pool->Owns(p), !c.separate) << c.size;
        EXPECT_TRUE(ZeroFilled(p, c.size));
        static_cast<unsigned char*>(p)[c.size - 1] = 0xAB;
        pool->Free(p);
    }
    EXPECT_EQ(pool->GetBlockCount(), 1);
    EXPECT_EQ(pool->Alloc(OvoPool::MAX_ALLOCATION + 1), nullptr);
}

TEST_F(PoolTest, NeighbouringFreeRunsAreMergedByTheWalk)
{
    Make(256, 4096); // one free run of 240 bytes
    void* a = pool->Alloc(100);
    void* b = pool->Alloc(100);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(a) - static_cast<unsigned char*>(b), 104);
    static_cast<unsigned char*>(a)[50] = 1;
    pool->Free(a);
    pool->Free(b);
    EXPECT_EQ(OvoPool::RunHeaderOf(a), 104);
    void* both = pool->Alloc(204);
    EXPECT_EQ(both, b);
    EXPECT_EQ(pool->GetBlockCount(), 1);
    EXPECT_TRUE(ZeroFilled(both, 204));
}

TEST_F(PoolTest, ARunThatWouldLeaveLessThanARunIsHandedOutWhole)
{
    Make(256, 4096);
    void* whole = pool->Alloc(236); // needs 240 of 240
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(OvoPool::RunHeaderOf(whole), -240);
    pool->Free(whole);
    void* split = pool->Alloc(228); // needs 232: 8 bytes stay free
    EXPECT_EQ(OvoPool::RunHeaderOf(split), -232);
    void* small = pool->Alloc(4);
    EXPECT_EQ(OvoPool::RunHeaderOf(small), -8);
    EXPECT_EQ(pool->GetBlockCount(), 1);
    void* next = pool->Alloc(4); // the block is full: a new one at the head
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pool->GetBlockCount(), 2);
}

TEST_F(PoolTest, AllocationsTooLargeForABlockAreSeparate)
{
    Make(256, 4096);
    void* p = pool->Alloc(1000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(OvoPool::RunHeaderOf(p), 0);
    pool->Free(nullptr);
    // Not freed by its owner: the pool frees it with itself (the sanitizer sees no leak).
}

TEST_F(PoolTest, FreedRunsAreReusedZeroed)
{
    Make();
    auto* p = static_cast<unsigned char*>(pool->Alloc(64));
    for (int i = 0; i < 64; ++i)
        p[i] = 0xFF;
    pool->Free(p);
    pool->Free(p); // a second free leaves the run free
    bool zero = true;
    for (int round = 0; round < 3; ++round)
    {
        auto* q = static_cast<unsigned char*>(pool->Alloc(64));
        zero = zero && ZeroFilled(q, 64);
    }
    EXPECT_TRUE(zero);
}

} // namespace
