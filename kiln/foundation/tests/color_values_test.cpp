#include "kiln/foundation/color_values.h"

#include "kiln/foundation/memory.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/stream_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kiln_test::Bytes;
using kiln_test::CRefusingHeap;
using kiln_test::CStreamFile;

namespace
{

std::vector<int> Channels(const CColor& c)
{
    return {c.GetChannel(0), c.GetChannel(1), c.GetChannel(2), c.GetChannel(3)};
}

TEST(ColorTest, ConstructorsWidenBytesAndCutInts)
{
    const CColor fromBytes(std::uint8_t(255), std::uint8_t(128), std::uint8_t(0), std::uint8_t(7));
    EXPECT_EQ((std::vector<int>{255, 128, 0, 7}), Channels(fromBytes));
    std::uint8_t bytes[4] = {};
    fromBytes.ToBytes(bytes);
    EXPECT_EQ(255, bytes[0]);
    EXPECT_EQ(128, bytes[1]);
    EXPECT_EQ(7, bytes[3]);

    const CColor wide(std::uint16_t(0x1234), std::uint16_t(0), std::uint16_t(0xFFFF),
                      std::uint16_t(1));
    wide.ToBytes(bytes);
    EXPECT_EQ(0x34, bytes[0]);
    EXPECT_EQ(0xFF, bytes[2]);

    EXPECT_EQ((std::vector<int>{0x2345, 0xFFFF, 0, 0}), Channels(CColor(0x12345, -1, 0, 65536)));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Channels(CColor()));
    EXPECT_EQ(4, CColor().GetChannelCount());
}

TEST(ColorTest, ChannelAccess)
{
    CColor c;
    c.SetChannel(2, 500);
    c.SetChannel(4, 9);
    c.SetChannel(-1, 9);
    EXPECT_EQ(500, c.GetChannel(2));
    EXPECT_EQ(0, c.GetChannel(4));
    *c.ChannelPtr(3) = 77;
    EXPECT_EQ(77, c.GetChannel(3));
    EXPECT_EQ(nullptr, c.ChannelPtr(4));

    const std::uint16_t in[4] = {1, 2, 3, 65535};
    c.SetValues(in);
    std::uint16_t out[4] = {};
    c.GetValues(out);
    EXPECT_EQ(65535, out[3]);
    int ints[4] = {};
    c.GetValuesAsInts(ints);
    EXPECT_EQ(65535, ints[3]);
    const std::uint8_t b[4] = {9, 8, 7, 6};
    c.SetFromBytes(b);
    EXPECT_EQ((std::vector<int>{9, 8, 7, 6}), Channels(c));
    c.FillBytes(0x12);
    EXPECT_EQ((std::vector<int>{0x1212, 0x1212, 0x1212, 0x1212}), Channels(c));

    CColor copy;
    copy.Assign(c);
    EXPECT_TRUE(CColor::Equals(copy, c));
    copy.SetChannel(3, 0);
    EXPECT_FALSE(CColor::Equals(copy, c));
}

TEST(ColorTest, IsNearAndNearWeight)
{
    const CColor c(10, 20, 30, 0);
    const std::uint16_t values[3] = {12, 18, 30};
    const std::uint8_t bytes[3] = {12, 18, 30};
    EXPECT_TRUE(c.IsNear(values, 2, 3));
    EXPECT_FALSE(c.IsNear(values, 1, 3));
    EXPECT_TRUE(c.IsNear(bytes, 2, 3));
    EXPECT_FALSE(c.IsNear(bytes, 1, 3));
    // The fourth channel differs, but only the first n count.
    const std::uint16_t far[4] = {10, 20, 30, 1000};
    EXPECT_TRUE(c.IsNear(far, 1, 3));
    EXPECT_FALSE(c.IsNear(far, 1, 4));

    struct Case
    {
        int sum;
        int tolerance;
        int weight;
    };
    const Case cases[] = {{0, 10, 255}, {15, 10, 127}, {30, 10, 0}, {31, 10, 0},
                          {0, 0, 0},    {0, -5, 0},    {29, 10, 8}, {1, 1, 170}};
    for (const Case& k : cases)
    {
        // The whole difference in channel 0.
        const std::uint16_t v[1] = {static_cast<std::uint16_t>(10 + k.sum)};
        EXPECT_EQ(k.weight, c.NearWeight(v, k.tolerance, 1)) << k.sum << " " << k.tolerance;
        const std::uint8_t vb[1] = {static_cast<std::uint8_t>(10 + k.sum)};
        EXPECT_EQ(k.weight, c.NearWeight(vb, k.tolerance, 1)) << k.sum << " " << k.tolerance;
    }
    // The limit is 3 x tolerance whatever the channel count.
    EXPECT_EQ((30 - 4) * 255 / 30, c.NearWeight(values, 10, 3));
}

TEST(ColorTest, ArraysComeFromTheCountedAllocator)
{
    const std::int32_t before = g_liveBlocks;
    CColor* colors = new CColor[256];
    ASSERT_NE(nullptr, colors);
    EXPECT_EQ(before + 1, g_liveBlocks);
    colors[255].SetChannel(0, 5);
    delete[] colors;
    EXPECT_EQ(before, g_liveBlocks);
    CRefusingHeap heap(0);
    EXPECT_EQ(nullptr, new CColor[4]);
    EXPECT_EQ(nullptr, new CColor(1, 2, 3, 4));
}

TEST(ColorStreamTest, FourLittleEndianChannels)
{
    CStreamFile file;
    const CColor c(std::uint16_t(0x0102), std::uint16_t(0x0304), std::uint16_t(0xFFFF),
                   std::uint16_t(0));
    const Bytes bytes = file.Written([&](int handle) { return c.Write(handle); });
    const Bytes expected = {0x02, 0x01, 0x04, 0x03, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(expected, bytes);
    ASSERT_EQ(1, file.Load(bytes));
    CColor back;
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(c, back);
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(bytes, length)));
        CColor partial;
        EXPECT_EQ(0, partial.Read(file.Handle())) << length;
    }
    EXPECT_EQ(0, c.Write(file.Handle()));
}

TEST(ByteColorTest, LowBytesAndCopies)
{
    const CByteColor c(257, -1, 2, 255);
    EXPECT_EQ(1, c.m_bytes[0]);
    EXPECT_EQ(255, c.m_bytes[1]);
    EXPECT_EQ(2, c.m_bytes[2]);
    EXPECT_EQ(255, c.m_bytes[3]);
    const CByteColor copy(c);
    EXPECT_EQ(255, copy.m_bytes[1]);
}

TEST(NamedColorTest, NamesAreOwnCopies)
{
    const std::int32_t before = g_liveBlocks;
    {
        CNamedColor unnamed;
        EXPECT_EQ(nullptr, unnamed.GetName());
        EXPECT_EQ(CColor(), unnamed.GetColor());
        std::string name = "PANTONE 185";
        CNamedColor named(name.c_str(), CColor(1, 2, 3, 4));
        name[0] = 'x';
        EXPECT_STREQ("PANTONE 185", named.GetName());
        EXPECT_EQ(CColor(1, 2, 3, 4), named.GetColor());
        named.SetName("Other");
        EXPECT_STREQ("Other", named.GetName());
        named.SetName(nullptr);
        EXPECT_EQ(nullptr, named.GetName());
        {
            CRefusingHeap heap(0);
            named.SetName("No room");
        }
        EXPECT_EQ(nullptr, named.GetName());
        named.SetColor(CColor(9, 9, 9, 9));
        EXPECT_EQ(CColor(9, 9, 9, 9), named.GetColor());
    }
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(NamedColorTest, StreamFormWithAndWithoutAName)
{
    CStreamFile file;
    const CNamedColor unnamed(nullptr, CColor(1, 2, 3, 4));
    const Bytes plain = file.Written([&](int handle) { return unnamed.Write(handle); });
    const Bytes expectedPlain = {0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    EXPECT_EQ(expectedPlain, plain);
    ASSERT_EQ(1, file.Load(plain));
    CNamedColor back("stale", CColor());
    EXPECT_EQ(1, back.Read(file.Handle()));
    EXPECT_EQ(nullptr, back.GetName());
    EXPECT_EQ(CColor(1, 2, 3, 4), back.GetColor());

    const CNamedColor named("Red", CColor(65535, 0, 0, 0));
    const Bytes bytes = file.Written([&](int handle) { return named.Write(handle); });
    const Bytes expected = {3, 0, 0, 0, 'R', 'e', 'd', 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, bytes);
    ASSERT_EQ(1, file.Load(bytes));
    CNamedColor red;
    EXPECT_EQ(1, red.Read(file.Handle()));
    EXPECT_STREQ("Red", red.GetName());
    EXPECT_EQ(CColor(65535, 0, 0, 0), red.GetColor());
}

TEST(NamedColorTest, DamagedLengthsAndShortColoursFail)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"no length", {3, 0}},
        {"negative length", {0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 2, 0, 3, 0, 4, 0}},
        {"longer than the file", {0x40, 0, 0, 0, 'R', 1, 0, 2, 0, 3, 0, 4, 0}},
        {"largest length", {0xFF, 0xFF, 0xFF, 0x7F, 'R', 1, 0, 2, 0, 3, 0, 4, 0}},
        {"name cut short", {3, 0, 0, 0, 'R', 'e'}},
        {"colour cut short", {3, 0, 0, 0, 'R', 'e', 'd', 0xFF, 0xFF, 0, 0, 0, 0, 0}},
    };
    const std::int32_t before = g_liveBlocks;
    CStreamFile file;
    for (const Case& c : cases)
    {
        ASSERT_EQ(1, file.Load(c.bytes));
        CNamedColor color;
        EXPECT_EQ(0, color.Read(file.Handle())) << c.name;
    }
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(NamedColorListTest, RoundTripAndDamagedLists)
{
    const std::int32_t before = g_liveBlocks;
    CPointerList list;
    ASSERT_EQ(1, list.Append(new CNamedColor("Cyan", CColor(100, 0, 0, 0))));
    ASSERT_EQ(1, list.Append(new CNamedColor(nullptr, CColor(0, 100, 0, 0))));
    ASSERT_EQ(1, list.Append(new CNamedColor("K", CColor(0, 0, 0, 100))));
    CStreamFile file;
    const Bytes bytes = file.Written([&](int handle) { return list.WriteNamedColorList(handle); });
    EXPECT_EQ(4u + (4 + 4 + 8) + (4 + 8) + (4 + 1 + 8), bytes.size());
    ASSERT_EQ(1, file.Load(bytes));
    CPointerList back;
    EXPECT_EQ(1, back.ReadNamedColorList(file.Handle()));
    ASSERT_EQ(3, back.GetCount());
    EXPECT_STREQ("Cyan", back.GetNamedColorAt(0)->GetName());
    EXPECT_EQ(nullptr, back.GetNamedColorAt(1)->GetName());
    EXPECT_EQ(CColor(0, 0, 0, 100), back.GetNamedColorAt(2)->GetColor());

    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        ASSERT_EQ(1, file.Load(kiln_test::Prefix(bytes, length)));
        EXPECT_EQ(0, back.ReadNamedColorList(file.Handle())) << length;
        EXPECT_EQ(0, back.GetCount()) << length;
    }
    // The second colour's name length claims far more than the file holds.
    Bytes damaged = bytes;
    damaged[4 + 16 + 3] = 0x10;
    ASSERT_EQ(1, file.Load(damaged));
    EXPECT_EQ(0, back.ReadNamedColorList(file.Handle()));
    EXPECT_EQ(0, back.GetCount());
    list.RemoveAll(true);
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(UnitColorListTest, OneListPerChannelCountInChannelOrder)
{
    const std::int32_t before = g_liveBlocks;
    ASSERT_EQ(1, BuildUnitColorLists());
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(i + 1, g_unitColorLists[i].GetCount()) << i;
        for (int k = 0; k <= i; ++k)
        {
            std::vector<int> expected = {0, 0, 0, 0};
            expected[k] = 255;
            EXPECT_EQ(expected, Channels(GetColorAt(g_unitColorLists[i], k))) << i << " " << k;
        }
    }
    // Building again replaces the contents.
    ASSERT_EQ(1, BuildUnitColorLists());
    EXPECT_EQ(4, g_unitColorLists[3].GetCount());
    FreeUnitColorLists();
    for (const CPointerList& list : g_unitColorLists)
    {
        EXPECT_EQ(0, list.GetCount());
    }
    {
        CRefusingHeap heap(5);
        EXPECT_EQ(0, BuildUnitColorLists());
    }
    FreeUnitColorLists();
    EXPECT_EQ(before, g_liveBlocks);
}

TEST(ColorListTest, InsertAppendAndGet)
{
    const std::int32_t before = g_liveBlocks;
    CPointerList list;
    const CColor red(255, 0, 0, 0);
    EXPECT_EQ(1, AppendColor(list, red));
    EXPECT_EQ(1, InsertColorAt(list, CColor(1, 1, 1, 1), 0));
    EXPECT_EQ(0, InsertColorAt(list, red, 5));
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(CColor(1, 1, 1, 1), GetColorAt(list, 0));
    EXPECT_EQ(red, GetColorAt(list, 1));
    EXPECT_EQ(CColor(), GetColorAt(list, 2));
    // A copy, not the stored colour.
    CColor got = GetColorAt(list, 1);
    got.SetChannel(0, 0);
    EXPECT_EQ(red, GetColorAt(list, 1));
    {
        CRefusingHeap heap(1);
        EXPECT_EQ(0, AppendColor(list, red));
    }
    EXPECT_EQ(2, list.GetCount());
    list.RemoveAll(true);
    EXPECT_EQ(before, g_liveBlocks);
}

} // namespace
