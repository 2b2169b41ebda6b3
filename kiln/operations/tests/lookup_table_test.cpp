#include "kiln/operations/lookup_table_store.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using CTable = std::array<std::uint8_t, LOOKUP_TABLE_BYTES>;

CTable Ramp(int seed)
{
    CTable t{};
    for (int i = 0; i < LOOKUP_TABLE_BYTES; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * (seed % 7 + 1) + seed);
    return t;
}

class LookupTableTest : public CEngineTest
{
protected:
    void SetUp() override
    {
        CEngineTest::SetUp();
        m_baseLocks = GetOutstandingTileLocks();
    }
    std::vector<std::uint8_t> Stream(CLookupTableStore& store)
    {
        return m_stream.Written([&](int file) { return store.WriteStream(file); });
    }
    int ReadBack(CLookupTableStore& store, const std::vector<std::uint8_t>& bytes)
    {
        return m_stream.ReadBack(bytes, [&](int file) { return store.ReadStream(file); });
    }

    kiln_test::CStreamFile m_stream;
    int m_baseLocks = 0;
};

TEST_F(LookupTableTest, InterningTheSameTableTwiceGivesOneIndex)
{
    CLookupTableStore store;
    CTable t = Ramp(3);
    std::int16_t a = -5;
    std::int16_t b = -5;
    ASSERT_TRUE(store.InternTable(t.data(), &a));
    ASSERT_TRUE(store.InternTable(t.data(), &b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(LookupTableTest, TablesWithTheSameSumAreToldApart)
{
    CLookupTableStore store;
    CTable t = Ramp(2);
    CTable reversed = t;
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_EQ(LookupTableChecksum(t.data()), LookupTableChecksum(reversed.data()));
    std::int16_t a = -1;
    std::int16_t b = -1;
    ASSERT_TRUE(store.InternTable(t.data(), &a));
    ASSERT_TRUE(store.InternTable(reversed.data(), &b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    std::int16_t found = 7;
    ASSERT_TRUE(store.FindTable(reversed.data(), &found));
    EXPECT_EQ(found, 1);
    CTable absent = Ramp(50);
    ASSERT_TRUE(store.FindTable(absent.data(), &found));
    EXPECT_EQ(found, -1);
}

TEST_F(LookupTableTest, ChecksumIsTheByteSumInSixteenBits)
{
    CTable zeros{};
    EXPECT_EQ(LookupTableChecksum(zeros.data()), 0);
    CTable full;
    full.fill(255);
    EXPECT_EQ(LookupTableChecksum(full.data()), (255 * 256) & 0xFFFF);
    // An all-zero table is found like any other.
    CLookupTableStore store;
    std::int16_t index = -1;
    ASSERT_TRUE(store.InternTable(Ramp(1).data(), &index));
    ASSERT_TRUE(store.InternTable(zeros.data(), &index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(store.InternTable(zeros.data(), &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store.GetCount(), 2);
}

TEST_F(LookupTableTest, SixtyFifthTableStartsASecondPage)
{
    CLookupTableStore store;
    for (int i = 0; i < 65; ++i)
    {
        CTable t{};
        t[0] = static_cast<std::uint8_t>(i);
        t[1] = static_cast<std::uint8_t>(i >> 8);
        t[255] = 1;
        std::int16_t index = -1;
        ASSERT_TRUE(store.InternTable(t.data(), &index));
        ASSERT_EQ(index, i);
    }
    EXPECT_EQ(store.CountPages(), 2);
    CTable read{};
    ASSERT_TRUE(store.GetTable(read.data(), 64));
    EXPECT_EQ(read[0], 64);
    ASSERT_TRUE(store.GetTable(read.data(), 63));
    EXPECT_EQ(read[0], 63);
    EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
}

TEST_F(LookupTableTest, FourEqualTablesGiveFourEqualIndicesAndOneTable)
{
    CLookupTableStore store;
    CTable t = Ramp(4);
    const std::uint8_t* tables[4] = {t.data(), t.data(), t.data(), t.data()};
    std::int16_t indices[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(store.InternTables(tables, 4, indices));
    for (std::int16_t index : indices)
        EXPECT_EQ(index, 0);
    EXPECT_EQ(store.GetCount(), 1);
    CTable out[2];
    std::uint8_t* outs[2] = {out[0].data(), out[1].data()};
    ASSERT_TRUE(store.GetTables(outs, 2, indices));
    EXPECT_EQ(out[1], t);
}

// A table set as the image kernels hold one: a table per channel.
struct CTableSet
{
    CTable m_storage[3];
    std::uint8_t* m_tables[3] = {m_storage[0].data(), m_storage[1].data(), m_storage[2].data()};
    std::uint8_t* const* GetTables() const { return m_tables; }
    int GetCount() const { return 3; }
};

TEST_F(LookupTableTest, TableSetsInternAndFetchChannelByChannel)
{
    CLookupTableStore store;
    CTableSet set;
    for (int c = 0; c < 3; ++c)
        set.m_storage[c] = Ramp(c == 2 ? 0 : c + 10);
    std::int16_t indices[3] = {-1, -1, -1};
    ASSERT_TRUE(store.InternTable(Ramp(0).data(), &indices[0]));
    ASSERT_TRUE(store.InternTables(set, indices));
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 2);
    EXPECT_EQ(indices[2], 0);
    CTableSet back;
    ASSERT_TRUE(store.GetTables(back, indices));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(back.m_storage[c], set.m_storage[c]);
}

TEST_F(LookupTableTest, IndicesOutsideTheStoreAreRefused)
{
    CLookupTableStore store;
    CTable read{};
    EXPECT_FALSE(store.GetTable(read.data(), 0));
    std::int16_t index = -1;
    ASSERT_TRUE(store.InternTable(Ramp(9).data(), &index));
    for (int bad : {-1, -32768, 1, 64, 32767})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(store.GetTable(read.data(), bad));
    }
    const std::int16_t indices[2] = {0, 5};
    CTable out[2];
    std::uint8_t* outs[2] = {out[0].data(), out[1].data()};
    EXPECT_FALSE(store.GetTables(outs, 2, indices));
}

TEST_F(LookupTableTest, StoreRefusesAnIndexPastTheLargestSixteenBitValue)
{
    CLookupTableStore store;
    CTable t{};
    for (int i = 0; i < MAX_LOOKUP_TABLES; ++i)
    {
        t[0] = static_cast<std::uint8_t>(i);
        t[1] = static_cast<std::uint8_t>(i >> 8);
        ASSERT_TRUE(store.AppendTable(t.data()));
    }
    EXPECT_EQ(store.GetCount(), MAX_LOOKUP_TABLES);
    CTable fresh = Ramp(11);
    fresh[7] = 200;
    std::int16_t index = 5;
    EXPECT_FALSE(store.InternTable(fresh.data(), &index));
    EXPECT_FALSE(store.AppendTable(fresh.data()));
    EXPECT_EQ(store.GetCount(), MAX_LOOKUP_TABLES);
    CTable read{};
    ASSERT_TRUE(store.GetTable(read.data(), 32767));
    EXPECT_EQ(read[0], 32767 & 255);
    EXPECT_EQ(read[1], 32767 >> 8);
}

TEST_F(LookupTableTest, CopyAndStreamRoundTrip)
{
    CLookupTableStore store;
    for (int i = 0; i < 70; ++i)
    {
        std::int16_t index = -1;
        ASSERT_TRUE(store.InternTable(Ramp(i).data(), &index));
    }
    CLookupTableStore copy;
    ASSERT_TRUE(copy.CopyFrom(store));
    EXPECT_EQ(copy.GetCount(), store.GetCount());
    CLookupTableStore read;
    ASSERT_TRUE(ReadBack(read, Stream(store)));
    ASSERT_EQ(read.GetCount(), store.GetCount());
    for (int i = 0; i < store.GetCount(); ++i)
    {
        CTable a{};
        CTable b{};
        ASSERT_TRUE(copy.GetTable(a.data(), i));
        ASSERT_TRUE(read.GetTable(b.data(), i));
        EXPECT_EQ(a, b);
    }
    // Interning after the read finds the stored tables again.
    std::int16_t index = -1;
    ASSERT_TRUE(read.InternTable(Ramp(33).data(), &index));
    EXPECT_EQ(index, 33);
    EXPECT_EQ(read.GetCount(), store.GetCount());
    EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
}

TEST_F(LookupTableTest, DamagedStreamsLeaveTheStoreEmpty)
{
    CLookupTableStore store;
    for (int i = 0; i < 3; ++i)
    {
        std::int16_t index = -1;
        ASSERT_TRUE(store.InternTable(Ramp(i).data(), &index));
    }
    const auto good = Stream(store);
    // Page count, table count, 64 checksums, the tile record.
    ASSERT_EQ(good.size(), 8u + 128u + 1u + 16384u);
    struct
    {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut;
    } damages[] = {
        {"page count not matching", 0, 2, 0},      {"negative table count", 7, 0x80, 0},
        {"table count beyond 32,768", 6, 0x01, 0}, {"checksum not matching its table", 8, 1, 0},
        {"unknown tile kind", 136, 5, 0},          {"cut inside the checksums", 0, 1, 40},
        {"cut inside the plane", 0, 1, 5000},
    };
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        auto bytes = good;
        if (damage.cut)
            bytes.resize(damage.cut);
        else
            bytes[damage.at] = damage.value;
        CLookupTableStore read;
        std::int16_t index = -1;
        ASSERT_TRUE(read.InternTable(Ramp(99).data(), &index));
        EXPECT_FALSE(ReadBack(read, bytes));
        EXPECT_EQ(read.GetCount(), 0);
        EXPECT_EQ(read.CountPages(), 0);
        EXPECT_EQ(GetOutstandingTileLocks(), m_baseLocks);
    }
}

} // namespace
