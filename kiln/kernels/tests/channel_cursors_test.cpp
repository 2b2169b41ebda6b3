#include "kiln/testing/kernel_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/kernels/channel_cursors.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

class ChannelCursorsTest : public CKernelTest
{
};

int Clamp(int v)
{
    return std::clamp(v, 0, 255);
}

// Every kernel over all 65,536 pairs of bytes (or 256 bytes against each constant), checked
// against its rule.
TEST_F(ChannelCursorsTest, RowKernelsFollowTheirRules)
{
    std::vector<std::uint8_t> d0(65536), s(65536);
    for (int i = 0; i < 65536; ++i)
    {
        d0[i] = static_cast<std::uint8_t>(i >> 8);
        s[i] = static_cast<std::uint8_t>(i & 255);
    }
    struct RunCase
    {
        const char* name;
        std::function<void(std::uint8_t*, const std::uint8_t*, int)> kernel;
        std::function<int(int, int)> rule;
    };
    const RunCase runs[] = {
        {"AddBytes", AddBytes, [](int d, int v) { return std::min(255, d + v); }},
        {"AddBytesWithOffset -300",
         [](std::uint8_t* d, const std::uint8_t* v, int n) { AddBytesWithOffset(d, v, n, -300); },
         [](int d, int v) { return Clamp(d + v - 300); }},
        {"AddBytesWithOffset 77",
         [](std::uint8_t* d, const std::uint8_t* v, int n) { AddBytesWithOffset(d, v, n, 77); },
         [](int d, int v) { return Clamp(d + v + 77); }},
        {"SubtractBytesWithOffset 128",
         [](std::uint8_t* d, const std::uint8_t* v, int n)
         { SubtractBytesWithOffset(d, v, n, 128); },
         [](int d, int v) { return Clamp(d + 128 - v); }},
        {"DifferenceBytes", DifferenceBytes, [](int d, int v) { return std::abs(d - v); }},
        {"MaxBytes", MaxBytes, [](int d, int v) { return std::max(d, v); }},
        {"MinBytes", MinBytes, [](int d, int v) { return std::min(d, v); }},
        {"MultiplyBytes", MultiplyBytes, [](int d, int v) { return T(d, v); }},
        {"BlendBytes 0",
         [](std::uint8_t* d, const std::uint8_t* v, int n) { BlendBytes(d, v, 0, n); },
         [](int d, int) { return d; }},
        {"BlendBytes 255",
         [](std::uint8_t* d, const std::uint8_t* v, int n) { BlendBytes(d, v, 255, n); },
         [](int, int v) { return v; }},
        {"BlendBytes 90",
         [](std::uint8_t* d, const std::uint8_t* v, int n) { BlendBytes(d, v, 90, n); },
         [](int d, int v) { return T(165, d) + T(90, v); }},
    };
    for (const RunCase& c : runs)
    {
        std::vector<std::uint8_t> d = d0;
        c.kernel(d.data(), s.data(), 65536);
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(d[i], c.rule(d0[i], s[i]))
                << c.name << " d " << int(d0[i]) << " s " << int(s[i]);
    }

    struct ConstantCase
    {
        const char* name;
        std::function<void(std::uint8_t*, int, int)> kernel;
        std::function<int(int, int)> rule;
    };
    const ConstantCase constants[] = {
        {"AddConstantBytes",
         [](std::uint8_t* d, int v, int n)
         { AddConstantBytes(d, static_cast<std::uint8_t>(v), n); },
         [](int d, int v) { return v == 255 ? 255 : std::min(255, d + v); }},
        {"SubtractConstantBytes", SubtractConstantBytes, [](int d, int v) { return Clamp(d - v); }},
        {"DifferenceConstantBytes",
         [](std::uint8_t* d, int v, int n)
         { DifferenceConstantBytes(d, static_cast<std::uint8_t>(v), n); },
         [](int d, int v) { return std::abs(d - v); }},
        {"MaxConstantBytes",
         [](std::uint8_t* d, int v, int n)
         { MaxConstantBytes(d, static_cast<std::uint8_t>(v), n); },
         [](int d, int v) { return std::max(d, v); }},
        {"MinConstantBytes",
         [](std::uint8_t* d, int v, int n)
         { MinConstantBytes(d, static_cast<std::uint8_t>(v), n); },
         [](int d, int v) { return std::min(d, v); }},
        {"ScaleBytes",
         [](std::uint8_t* d, int v, int n) { ScaleBytes(d, static_cast<std::uint8_t>(v), n); },
         [](int d, int v) { return T(d, v); }},
        {"BlendConstantBytes 128",
         [](std::uint8_t* d, int v, int n)
         { BlendConstantBytes(d, static_cast<std::uint8_t>(v), 128, n); },
         [](int d, int v) { return T(128, v) + T(127, d); }},
    };
    for (const ConstantCase& c : constants)
        for (int v = 0; v < 256; ++v)
        {
            std::vector<std::uint8_t> d(d0.begin(), d0.begin() + 256 * 256);
            std::vector<std::uint8_t> once(256);
            for (int i = 0; i < 256; ++i)
                once[i] = static_cast<std::uint8_t>(i);
            c.kernel(once.data(), v, 256);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(once[i], c.rule(i, v)) << c.name << " d " << i << " v " << v;
        }
}

TEST_F(ChannelCursorsTest, RowKernelWorkedValues)
{
    std::uint8_t d[4] = {0, 100, 200, 255};
    std::uint8_t s[4] = {0, 10, 40, 45};
    AddBytesWithOffset(d, s, 4, -300);
    EXPECT_EQ(std::vector<int>(d, d + 4), std::vector<int>({0, 0, 0, 0}));

    std::uint8_t a[1] = {100};
    std::uint8_t b[1] = {200};
    SubtractBytesWithOffset(a, b, 1, 128);
    EXPECT_EQ(a[0], 28);

    std::uint8_t z[1] = {0};
    BlendConstantBytes(z, 255, 128, 1);
    EXPECT_EQ(z[0], 128);

    std::uint8_t scale[2] = {255, 1};
    ScaleBytes(scale, 128, 2);
    EXPECT_EQ(scale[0], 128);
    EXPECT_EQ(scale[1], 0);

    // Offsets beyond any byte sum cannot overflow.
    std::uint8_t big[2] = {10, 250};
    std::uint8_t src[2] = {5, 5};
    AddBytesWithOffset(big, src, 2, INT32_MAX);
    EXPECT_EQ(big[0], 255);
    SubtractBytesWithOffset(big, src, 2, INT32_MIN);
    EXPECT_EQ(big[1], 0);
    SubtractConstantBytes(big, INT32_MIN, 2);
    EXPECT_EQ(big[0], 255);
}

TEST_F(ChannelCursorsTest, CursorsWalkThePlanesTogether)
{
    TilePtr r = MakeTile([](int x, int y) { return x + y; });
    TilePtr g = MakeTile([](int x, int) { return 2 * x; });
    TilePtr b = MakeTile([](int, int y) { return 200 - y; });
    CTile* planes[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(LockTiles(planes, 3));

    CChannelCursors<> cursors(3);
    ASSERT_TRUE(cursors.IsValid());
    cursors.PointAt(planes, 10, 20);
    EXPECT_EQ(*cursors.GetCursor(0), 30);
    EXPECT_EQ(*cursors.GetCursor(1), 20);
    EXPECT_EQ(*cursors.GetCursor(2), 180);

    std::uint8_t expectedGray =
        ByteChannelsToGray(COLOR_MODE_RGB, std::vector<std::uint8_t>({30, 20, 180}).data());
    EXPECT_EQ(cursors.ReadGrayAndAdvance(COLOR_MODE_RGB), expectedGray);
    EXPECT_EQ(*cursors.GetCursor(0), 31);

    cursors.Store(7);
    EXPECT_EQ(r->GetPixel(11, 20), 7);
    EXPECT_EQ(b->GetPixel(11, 20), 7);
    cursors.StoreAndAdvance(9);
    EXPECT_EQ(g->GetPixel(11, 20), 9);
    EXPECT_EQ(*cursors.GetCursor(1), 2 * 12);

    // Blend from source cursors: coverage 0 copies the source, 255 the value, else the mix.
    TilePtr s0 = MakeTile([](int, int) { return 200; });
    TilePtr s1 = MakeTile([](int, int) { return 10; });
    TilePtr s2 = MakeTile([](int, int) { return 255; });
    CTile* sources[3] = {s0.get(), s1.get(), s2.get()};
    ASSERT_TRUE(LockTiles(sources, 3));
    CChannelCursors<> from(3);
    from.PointAt(sources, 0, 0);
    cursors.PointAt(planes, 0, 0);
    const std::uint8_t coverages[3] = {0, 255, 100};
    for (std::uint8_t c : coverages)
        cursors.BlendAndAdvance(50, &c, from);
    EXPECT_EQ(r->GetPixel(0, 0), 200);
    EXPECT_EQ(g->GetPixel(0, 0), 10);
    EXPECT_EQ(b->GetPixel(0, 0), 255);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(planes[i]->GetPixel(1, 0), 50);
    EXPECT_EQ(r->GetPixel(2, 0), T(200, 155) + T(50, 100));
    EXPECT_EQ(g->GetPixel(2, 0), T(10, 155) + T(50, 100));
    EXPECT_EQ(*from.GetCursor(0), 200);
    UnlockTiles(sources, 3);
    UnlockTiles(planes, 3);
}

TEST_F(ChannelCursorsTest, PaddedCursorsReachIntoTheBorder)
{
    CPaddedTile padded(4);
    ASSERT_TRUE(padded.IsValid());
    padded.Clear();
    *padded.GetPixelPtr(-4, -4) = 11;
    *padded.GetPixelPtr(131, 131) = 22;
    CPaddedTile* planes[1] = {&padded};
    CPaddedChannelCursors cursors(1);
    ASSERT_TRUE(cursors.IsValid());
    cursors.PointAt(planes, -4, -4);
    EXPECT_EQ(*cursors.GetCursor(0), 11);
    cursors.PointAt(planes, 130, 131);
    cursors.Advance();
    EXPECT_EQ(*cursors.GetCursor(0), 22);
}

} // namespace
