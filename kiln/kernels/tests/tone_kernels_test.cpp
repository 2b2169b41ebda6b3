#include "kiln/testing/kernel_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/kernels/tone_kernels.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

class ToneKernelsTest : public CKernelTest
{
};

TEST_F(ToneKernelsTest, ContrastCurveTable)
{
    std::uint8_t t[256];
    BuildContrastCurveTable(0, 0, t);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(t[i], i);

    // Brightness and contrast on the base 2.718, not e.
    BuildContrastCurveTable(50, -30, t);
    const double g = std::pow(2.718, 0.5);
    const double k = std::pow(2.718, -0.3);
    for (int i = 0; i < 256; ++i)
    {
        double c =
            i < 128 ? 128 * std::pow(i / 128.0, k) : 128 + 128 * std::pow((i - 128) / 128.0, 1 / k);
        int u = std::min(255, int(c));
        int expected = std::min(255, int(255 * std::pow(u / 255.0, 1 / g)));
        ASSERT_EQ(t[i], expected) << i;
    }
    BuildContrastCurveTable(100, 0, t);
    EXPECT_GT(t[100], 100) << "a positive brightness lightens";
    // Extreme values from a damaged record still give bytes.
    BuildContrastCurveTable(INT32_MAX, INT32_MIN, t);
    BuildContrastCurveTable(-100000, 100000, t);
}

TEST_F(ToneKernelsTest, ExpToneTableAtZeroIsNotTheIdentity)
{
    std::uint8_t t[256];
    BuildExpToneTable(0, t);
    // The accumulated 1/255 steps fall short from entry 33 on.
    for (int i = 0; i <= 32; ++i)
        ASSERT_EQ(t[i], i) << i;
    for (int i = 33; i < 256; ++i)
        ASSERT_EQ(t[i], i - 1) << i;

    BuildExpToneTable(60, t);
    const double k = std::pow(2.718, 0.6);
    double x = 0.0;
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_EQ(t[i], std::min(255, int(255 * std::pow(x, 1 / k)))) << i;
        x += 1.0 / 255.0;
    }
}

// The plane kernels with a null, a solid and a pixel mask against the mask mix.
TEST_F(ToneKernelsTest, PlaneKernelsMixThroughTheMask)
{
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>((i * 3 + 7) & 255);
    struct Kernel
    {
        const char* name;
        std::function<int(CTile*, CTile*)> run;
        std::function<int(int)> rule;
    };
    const Kernel kernels[] = {
        {"table", [&](CTile* p, CTile* m) { return MapPlaneThroughTable(p, m, table); },
         [&](int v) { return table[v]; }},
        {"invert", [](CTile* p, CTile* m) { return InvertPlane(p, m); },
         [](int v) { return 255 - v; }},
        {"fill", [](CTile* p, CTile* m) { return FillPlaneThroughMask(p, m, 200); },
         [](int) { return 200; }},
        {"add 100", [](CTile* p, CTile* m) { return AddToPlane(p, m, 100); },
         [](int v) { return std::min(255, v + 100); }},
        {"add -300", [](CTile* p, CTile* m) { return AddToPlane(p, m, -300); },
         [](int) { return 0; }},
    };
    for (const Kernel& k : kernels)
        for (int maskKind = 0; maskKind < 3; ++maskKind)
            for (bool solidPlane : {false, true})
            {
                SCOPED_TRACE(::testing::Message()
                             << k.name << " mask " << maskKind << " solid " << solidPlane);
                TilePtr plane = solidPlane ? MakeSolidTile(90) : MakePatternTile(2);
                TilePtr mask;
                if (maskKind == 1)
                    mask = MakeSolidTile(100);
                else if (maskKind == 2)
                    mask = MakePatternTile(6);
                auto before = PixelsOf(plane.get());
                auto m =
                    mask ? PixelsOf(mask.get()) : std::vector<std::uint8_t>(TILE_BLOCK_BYTES, 255);
                if (maskKind == 2)
                {
                    ASSERT_TRUE(mask->Lock());
                }
                plane->ClearDirty();
                ASSERT_EQ(k.run(plane.get(), mask.get()), 1);
                if (maskKind == 2)
                    mask->Unlock();
                EXPECT_TRUE(plane->IsDirty());
                // Solid planes stay solid unless a mask holds pixels; a fill without a mask makes
                // the plane solid.
                bool fillsWhole = std::string(k.name) == "fill" && maskKind == 0;
                EXPECT_EQ(plane->IsSolid(), (solidPlane && maskKind != 2) || fillsWhole);
                auto after = PixelsOf(plane.get());
                for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
                {
                    int d = before[i];
                    int n = k.rule(d);
                    int mv = m[i];
                    int expected = mv == 255 ? n : (mv == 0 ? d : T(d, 255 - mv) + T(n, mv));
                    ASSERT_EQ(after[i], expected) << i;
                }
            }
}

TEST_F(ToneKernelsTest, RectFromASourcePlane)
{
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 - i);
    TilePtr destination = MakeSolidTile(1);
    TilePtr source = MakePatternTile(8);
    TilePtr mask = MakeTile([](int x, int) { return x < 64 ? 255 : 0; });
    ASSERT_TRUE(mask->Lock());
    ASSERT_EQ(MapPlaneRectThroughTable(destination.get(), source.get(), mask.get(), 10, 20, 100, 90,
                                       table),
              1);
    mask->Unlock();
    auto s = PixelsOf(source.get());
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            int expected = 1;
            if (x >= 10 && x < 100 && y >= 20 && y < 90)
                expected = x < 64 ? 255 - s[y * 128 + x] : s[y * 128 + x];
            ASSERT_EQ(PixelOf(destination.get(), x, y), expected) << x << "," << y;
        }
    // In place over the whole tile without a mask, a solid plane only maps its value.
    TilePtr solid = MakeSolidTile(40);
    ASSERT_EQ(MapPlaneRectThroughTable(solid.get(), solid.get(), nullptr, 0, 0, 128, 128, table),
              1);
    EXPECT_TRUE(solid->IsSolid());
    EXPECT_EQ(solid->GetSolidValue(), 215);
}

// The model kernels convert every pixel through the colour model, even with nothing to change.
TEST_F(ToneKernelsTest, LumaTableAndHlsShiftsGoThroughTheModel)
{
    TilePtr r = MakeTile([](int x, int) { return x * 2; });
    TilePtr g = MakeTile([](int, int y) { return y * 2; });
    TilePtr b = MakeTile([](int x, int y) { return (x + y) & 255; });
    std::vector<std::uint8_t> r0 = PixelsOf(r.get()), g0 = PixelsOf(g.get()),
                              b0 = PixelsOf(b.get());
    CTile* planes[3] = {r.get(), g.get(), b.get()};
    std::uint8_t identity[256];
    for (int i = 0; i < 256; ++i)
        identity[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(ApplyLumaTableRgb(planes, nullptr, identity), 1);
    auto r1 = PixelsOf(r.get()), g1 = PixelsOf(g.get()), b1 = PixelsOf(b.get());
    int lowered = 0;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        std::uint16_t y, ii, q, rr, gg, bb;
        RgbToYiq(r0[i], g0[i], b0[i], &y, &ii, &q);
        YiqToRgb(static_cast<std::uint16_t>((y >> 8) << 8), ii, q, &rr, &gg, &bb);
        ASSERT_EQ(r1[i], rr);
        ASSERT_EQ(g1[i], gg);
        ASSERT_EQ(b1[i], bb);
        lowered += r1[i] != r0[i];
    }
    EXPECT_GT(lowered, 0) << "the identity table does not give every colour back";

    // White comes back slightly darker, black stays black.
    for (int v : {255, 0})
    {
        TilePtr w[3] = {MakeSolidTile(v), MakeSolidTile(v), MakeSolidTile(v)};
        CTile* wp[3] = {w[0].get(), w[1].get(), w[2].get()};
        ASSERT_EQ(ApplyLumaTableRgb(wp, nullptr, identity), 1);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_TRUE(w[c]->IsSolid());
            if (v == 0)
                EXPECT_EQ(w[c]->GetSolidValue(), 0);
            else
            {
                EXPECT_LT(w[c]->GetSolidValue(), 255);
                EXPECT_GE(w[c]->GetSolidValue(), 253);
            }
        }
    }

    // Hue wraps by 65535; lightness and saturation clamp.
    struct Case
    {
        int r, g, b, dh, dl, ds;
    };
    const Case cases[] = {
        {200, 40, 60, 0, 0, 0},
        {200, 40, 60, 30000, 0, 0},
        {40, 60, 200, 40000, 0, 0},
        {40, 60, 200, -60000, 0, 0},
        {90, 90, 90, 0, 65535, 0},
        {200, 40, 60, 0, 0, -65535},
        {10, 250, 128, 12000, -20000, 30000},
    };
    for (const Case& c : cases)
    {
        TilePtr p[3] = {MakeSolidTile(c.r), MakeSolidTile(c.g), MakeSolidTile(c.b)};
        CTile* pp[3] = {p[0].get(), p[1].get(), p[2].get()};
        ASSERT_EQ(ShiftHlsRgb(pp, nullptr, c.dh, c.dl, c.ds), 1);
        std::uint16_t h, l, s, rr, gg, bb;
        RgbToHls(c.r, c.g, c.b, &h, &l, &s);
        int nh = h + c.dh;
        if (nh > 65535)
            nh -= 65535;
        if (nh < 0)
            nh += 65535;
        HlsToRgb(static_cast<std::uint16_t>(c.dh ? nh : h),
                 static_cast<std::uint16_t>(std::clamp(l + c.dl, 0, 65535)),
                 static_cast<std::uint16_t>(std::clamp(s + c.ds, 0, 65535)), &rr, &gg, &bb);
        EXPECT_EQ(p[0]->GetSolidValue(), rr) << c.r << " " << c.dh;
        EXPECT_EQ(p[1]->GetSolidValue(), gg);
        EXPECT_EQ(p[2]->GetSolidValue(), bb);
    }
}

TEST_F(ToneKernelsTest, CmykModelKernelsLockAllPlanesAndMix)
{
    TilePtr p[4] = {MakePatternTile(1), MakePatternTile(2), MakePatternTile(3), MakeSolidTile(20)};
    std::vector<std::uint8_t> before[4];
    for (int c = 0; c < 4; ++c)
        before[c] = PixelsOf(p[c].get());
    CTile* planes[4] = {p[0].get(), p[1].get(), p[2].get(), p[3].get()};
    const int locks = GetOutstandingTileLocks();
    TilePtr mask = MakeTile([](int x, int) { return x < 64 ? 0 : 255; });
    ASSERT_TRUE(mask->Lock());
    ASSERT_EQ(ShiftHlsCmyk(planes, mask.get(), 5000, 0, 0), 1);
    mask->Unlock();
    for (int i = 0; i < TILE_BLOCK_BYTES; i += 37)
    {
        std::uint16_t h, l, s, c, m, y, k;
        CmykToHls(before[0][i], before[1][i], before[2][i], before[3][i], &h, &l, &s);
        int nh = h + 5000 > 65535 ? h + 5000 - 65535 : h + 5000;
        HlsToCmyk(static_cast<std::uint16_t>(nh), l, s, &c, &m, &y, &k);
        bool selected = (i & 127) >= 64;
        EXPECT_EQ(PixelsOf(p[0].get())[i], selected ? c : before[0][i]);
        EXPECT_EQ(PixelsOf(p[3].get())[i], selected ? k : before[3][i]);
    }
    EXPECT_EQ(GetOutstandingTileLocks(), locks);
}

// A plane that is missing fails the model kernels before anything changes.
TEST_F(ToneKernelsTest, MissingPlanesFail)
{
    TilePtr a = MakePatternTile(1);
    auto before = PixelsOf(a.get());
    CTile* planes[3] = {a.get(), nullptr, a.get()};
    std::uint8_t table[256] = {};
    EXPECT_EQ(ApplyLumaTableRgb(planes, nullptr, table), 0);
    EXPECT_EQ(ShiftHlsRgb(planes, nullptr, 1, 1, 1), 0);
    EXPECT_EQ(MapPlaneThroughTable(nullptr, nullptr, table), 0);
    EXPECT_EQ(PixelsOf(a.get()), before);
}

} // namespace
