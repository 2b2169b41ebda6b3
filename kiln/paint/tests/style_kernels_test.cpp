#include "kiln/paint/style_kernels.h"

#include "kiln/color/color_conversion.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/testing/files.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{

class StyleKernelsTest : public kiln_test::CTileMemoryTest
{
protected:
    void SetUp() override
    {
        kiln_test::CTileMemoryTest::SetUp();
        // The tables as the generator of Contrast.tbl makes them, read the way start-up does.
        std::vector<std::uint8_t> rows(4 * 256 * 256);
        std::uint8_t* pointers[4][256];
        std::uint8_t** tables[4];
        for (int t = 0; t < 4; ++t)
        {
            for (int r = 0; r < 256; ++r)
                pointers[t][r] = rows.data() + (t * 256 + r) * 256;
            tables[t] = pointers[t];
        }
        ComputeContrastTables(tables);
        std::vector<std::uint8_t> bytes(CONTRAST_TABLE_FILE_BYTES);
        PackContrastTables(tables, bytes.data());
        const std::string path = m_scratch.File("Contrast.tbl");
        ASSERT_TRUE(kiln_test::WriteFileBytes(path, bytes));
        ASSERT_TRUE(LoadContrastTablesFrom(path.c_str()));
        SeedFilterRandom(1);
    }
    void TearDown() override
    {
        for (CTileChannelSet* set : m_sets)
            CTileChannelSet::Delete(set, 1);
        m_sets.clear();
        kiln_test::CTileMemoryTest::TearDown();
    }

    // A state of `count` channels of `mode`, channel k's pixels all `values[k]`.
    CTileChannelSet* MakeState(int mode, int count, const std::vector<int>& values)
    {
        CTileChannelSet* set = new CTileChannelSet(count, mode);
        EXPECT_TRUE(set && set->IsValid());
        m_sets.push_back(set);
        EXPECT_TRUE(set->EnsureAllPlanes());
        for (int k = 0; k < count; ++k)
        {
            CTile* plane = set->GetPlane(k);
            EXPECT_TRUE(plane->Lock());
            EXPECT_TRUE(plane->Fill(static_cast<std::uint8_t>(values[k])));
            plane->Unlock();
        }
        return set;
    }
    // Coverage values along row 0 from x = 0 (the rest of the plane 0).
    static void SetCoverageRow(CTileChannelSet* set, const std::vector<int>& row)
    {
        ASSERT_TRUE(set->EnsureCoveragePlane());
        CTile* coverage = set->GetCoveragePlane();
        ASSERT_TRUE(coverage->Lock());
        ASSERT_TRUE(coverage->Fill(0));
        for (std::size_t x = 0; x < row.size(); ++x)
            coverage->SetPixel(static_cast<int>(x), 0, static_cast<std::uint8_t>(row[x]));
        coverage->Unlock();
    }
    static int Pixel(CTileChannelSet* set, int channel, int x, int y = 0)
    {
        CTile* plane = channel == -2 ? set->GetCoveragePlane() : set->GetPlane(channel);
        EXPECT_TRUE(plane->Lock());
        const int v = plane->GetPixel(x, y);
        plane->Unlock();
        return v;
    }
    static void SetPixel(CTileChannelSet* set, int channel, int x, int v)
    {
        CTile* plane = set->GetPlane(channel);
        ASSERT_TRUE(plane->Lock());
        plane->SetPixel(x, 0, static_cast<std::uint8_t>(v));
        plane->Unlock();
    }

    std::vector<CTileChannelSet*> m_sets;
};

TEST_F(StyleKernelsTest, StrengthCountsPendingCoverageAsFull)
{
    EXPECT_EQ(StyleStrength(128, 254), 128);
    EXPECT_EQ(StyleStrength(128, 255), 128);
    EXPECT_EQ(StyleStrength(200, 100), ProductOf(200, 100));
    EXPECT_EQ(StyleStrength(0, 254), 0);
}

// Fast with a transparency channel: s 128, value 200, p 50, transparency 128 gives 161 and 191.
TEST_F(StyleKernelsTest, FastBlendsTowardsTheColourThroughTheTransparency)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 4, {50, 50, 50, 128});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 4, {50, 50, 50, 128});
    current->SetChannelBit0(3, true);
    current->SetChannelSelected(3, true);
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyFastStyleTile(current, previous, CIntRect(0, 0, 1, 1), 128,
                                   CColor(200, 200, 200, 0), COLOR_MODE_RGB, 9));
    EXPECT_EQ(Pixel(current, 0, 0), 161);
    EXPECT_EQ(Pixel(current, 2, 0), 161);
    EXPECT_EQ(Pixel(current, 3, 0), 191);

    // Without the transparency channel a plain blend: T[128][200] + T[127][50] = 124.
    current->SetChannelSelected(3, false);
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyFastStyleTile(current, previous, CIntRect(0, 0, 1, 1), 128,
                                   CColor(200, 200, 200, 0), COLOR_MODE_RGB, 9));
    EXPECT_EQ(Pixel(current, 0, 0), 124);
    EXPECT_EQ(Pixel(current, 3, 0), 191); // not selected, left alone

    // A colour channel unselected: the others take the grey value.
    current->SetChannelSelected(1, false);
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyFastStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255,
                                   CColor(200, 200, 200, 0), COLOR_MODE_RGB, 9));
    EXPECT_EQ(Pixel(current, 0, 0), 9);
    EXPECT_EQ(Pixel(current, 1, 0), 124); // unselected: as the last blend left it
}

TEST_F(StyleKernelsTest, FastOnATransparentPixelTakesTheColourExactly)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 4, {50, 60, 70, 0});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 4, {50, 60, 70, 0});
    current->SetChannelBit0(3, true);
    current->SetChannelSelected(3, true);
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyFastStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255,
                                   CColor(10, 20, 30, 0), COLOR_MODE_RGB, 9));
    EXPECT_EQ(Pixel(current, 0, 0), 10);
    EXPECT_EQ(Pixel(current, 1, 0), 20);
    EXPECT_EQ(Pixel(current, 2, 0), 30);
    EXPECT_EQ(Pixel(current, 3, 0), 255);
    EXPECT_EQ(Pixel(current, -2, 0), 255); // 254 applied
}

TEST_F(StyleKernelsTest, NoiseAmplitudeFollowsStrengthAndLevel)
{
    struct Case
    {
        int opacity, level, low, high;
    };
    const Case cases[] = {
        {200, 1, 128 - 50, 128 + 49},   // m 50
        {255, 0, 128 - 127, 128 + 126}, // m 127
        {255, 6, 127, 128},             // m 1
        {127, 6, 128, 128},             // m 0: unchanged
    };
    for (const Case& c : cases)
    {
        CTileChannelSet* previous = MakeState(COLOR_MODE_GRAY, 1, {128});
        CTileChannelSet* current = MakeState(COLOR_MODE_GRAY, 1, {0});
        SetCoverageRow(current, std::vector<int>(128, 254));
        ASSERT_TRUE(ApplyNoiseStyleTile(current, previous, CIntRect(0, 0, 128, 1),
                                        static_cast<std::uint8_t>(c.opacity), c.level));
        int low = 255;
        int high = 0;
        for (int x = 0; x < 128; ++x)
        {
            low = std::min(low, Pixel(current, 0, x));
            high = std::max(high, Pixel(current, 0, x));
        }
        EXPECT_GE(low, c.low) << c.opacity << " " << c.level;
        EXPECT_LE(high, c.high) << c.opacity << " " << c.level;
    }
}

TEST_F(StyleKernelsTest, NoiseDrawsOnlyWhereTheAmplitudeIsNotZero)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_GRAY, 1, {128});
    CTileChannelSet* current = MakeState(COLOR_MODE_GRAY, 1, {0});
    SetCoverageRow(current, {254, 254, 254, 254, 254, 254, 254, 254});
    const std::uint32_t before = GetFilterRandomState();
    ASSERT_TRUE(ApplyNoiseStyleTile(current, previous, CIntRect(0, 0, 8, 1), 127, 6));
    EXPECT_EQ(GetFilterRandomState(), before);
    EXPECT_EQ(Pixel(current, 0, 5), 128);
}

// The draws come from the generator the filters share: one per channel and pixel, pixels left
// to right, channels in order.
TEST_F(StyleKernelsTest, NoiseOffsetsAreTheGeneratorsDrawsModuloTwiceTheAmplitude)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 3, {10, 128, 250});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 3, {0, 0, 0});
    SetCoverageRow(current, {254, 100});
    SeedFilterRandom(7);
    std::vector<int> expected;
    const int strengths[] = {200, ProductOf(200, 100)};
    const int old[] = {10, 128, 250};
    for (int x = 0; x < 2; ++x)
    {
        const int m = strengths[x] >> 2; // level 1
        for (int ch = 0; ch < 3; ++ch)
            expected.push_back(std::clamp(old[ch] + DrawFilterRandom() % (2 * m) - m, 0, 255));
    }
    SeedFilterRandom(7);
    ASSERT_TRUE(ApplyNoiseStyleTile(current, previous, CIntRect(0, 0, 2, 1), 200, 1));
    for (int x = 0; x < 2; ++x)
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(Pixel(current, ch, x), expected[x * 3 + ch]) << x << " " << ch;
}

TEST_F(StyleKernelsTest, HueProtectedNoiseMovesOnlyTheLightness)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 3, {160, 100, 60});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 3, {0, 0, 0});
    SetCoverageRow(current, {254});
    std::uint16_t h, l, s, r, g, b;
    RgbToHls(160, 100, 60, &h, &l, &s);
    SeedFilterRandom(3);
    const int m = 255 << (7 - 6);
    const int lightness = std::clamp(l + DrawFilterRandom() % (2 * m) - m, 0, 65535);
    HlsToRgb(h, static_cast<std::uint16_t>(lightness), s, &r, &g, &b);
    SeedFilterRandom(3);
    ASSERT_TRUE(ApplyNoiseStyleTileHueProtected(current, previous, CIntRect(0, 0, 1, 1), 255, 6));
    EXPECT_EQ(Pixel(current, 0, 0), r);
    EXPECT_EQ(Pixel(current, 1, 0), g);
    EXPECT_EQ(Pixel(current, 2, 0), b);
}

TEST_F(StyleKernelsTest, OpacityZeroLeavesBlendingStylesUnchanged)
{
    const CColor red(200, 30, 30, 0);
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 3, {90, 40, 60});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 3, {1, 1, 1});
    SetCoverageRow(current, {254});
    ASSERT_TRUE(
        ApplyFastStyleTile(current, previous, CIntRect(0, 0, 1, 1), 0, red, COLOR_MODE_RGB, 90));
    EXPECT_EQ(Pixel(current, 0, 0), 90);
    SetCoverageRow(current, {254});
    ASSERT_TRUE(
        ApplyTintStyleTile(current, previous, CIntRect(0, 0, 1, 1), 0, red, COLOR_MODE_RGB));
    EXPECT_EQ(Pixel(current, 1, 0), 40);
    SetCoverageRow(current, {254});
    const std::uint32_t before = GetFilterRandomState();
    ASSERT_TRUE(ApplyNoiseStyleTile(current, previous, CIntRect(0, 0, 1, 1), 0, 0));
    EXPECT_EQ(Pixel(current, 2, 0), 60);
    EXPECT_EQ(GetFilterRandomState(), before);
}

TEST_F(StyleKernelsTest, SpongeLeavesGreysGreyAndMovesSaturation)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 3, {100, 100, 100});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 3, {1, 1, 1});
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplySpongeStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255, 1));
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(Pixel(current, ch, 0), 100);

    previous = MakeState(COLOR_MODE_RGB, 3, {160, 100, 100});
    current = MakeState(COLOR_MODE_RGB, 3, {160, 100, 100});
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplySpongeStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255, 1));
    std::uint16_t h0, l0, s0, h1, l1, s1;
    RgbToHls(160, 100, 100, &h0, &l0, &s0);
    RgbToHls(static_cast<std::uint16_t>(Pixel(current, 0, 0)),
             static_cast<std::uint16_t>(Pixel(current, 1, 0)),
             static_cast<std::uint16_t>(Pixel(current, 2, 0)), &h1, &l1, &s1);
    EXPECT_GT(s1, s0);

    // Desaturate at full strength: S falls by 255 << 6.
    current = MakeState(COLOR_MODE_RGB, 3, {160, 100, 100});
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplySpongeStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255, 0));
    std::uint16_t r, g, b;
    HlsToRgb(h0, l0, static_cast<std::uint16_t>(std::max(0, s0 - (255 << 6))), &r, &g, &b);
    EXPECT_EQ(Pixel(current, 0, 0), r);
    EXPECT_EQ(Pixel(current, 1, 0), g);
}

TEST_F(StyleKernelsTest, ColourModelStylesNeedEveryColourChannelOfRgbOrCmyk)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_GRAY, 1, {100});
    CTileChannelSet* current = MakeState(COLOR_MODE_GRAY, 1, {7});
    SetCoverageRow(current, {255, 254});
    EXPECT_TRUE(ApplySpongeStyleTile(current, previous, CIntRect(0, 0, 2, 1), 255, 1));
    EXPECT_TRUE(ApplyTintStyleTile(current, previous, CIntRect(0, 0, 2, 1), 255,
                                   CColor(255, 0, 0, 0), COLOR_MODE_RGB));
    EXPECT_TRUE(ApplyNoiseStyleTileHueProtected(current, previous, CIntRect(0, 0, 2, 1), 255, 0));
    EXPECT_EQ(Pixel(current, 0, 1), 7);
    EXPECT_EQ(Pixel(current, -2, 1), 254);

    previous = MakeState(COLOR_MODE_RGB, 3, {160, 100, 100});
    current = MakeState(COLOR_MODE_RGB, 3, {7, 7, 7});
    current->SetChannelSelected(2, false);
    SetCoverageRow(current, {254});
    EXPECT_TRUE(ApplyTintStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255,
                                   CColor(255, 0, 0, 0), COLOR_MODE_RGB));
    EXPECT_EQ(Pixel(current, 0, 0), 7);
}

TEST_F(StyleKernelsTest, TintKeepsTheLumaAndTakesTheColoursChroma)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 3, {100, 100, 100});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 3, {0, 0, 0});
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyTintStyleTile(current, previous, CIntRect(0, 0, 1, 1), 255,
                                   CColor(200, 50, 50, 0), COLOR_MODE_RGB));
    std::uint16_t y, i, q, py, pi, pq, r, g, b;
    RgbToYiq(200, 50, 50, &y, &i, &q);
    RgbToYiq(100, 100, 100, &py, &pi, &pq);
    YiqToRgb(py, i, q, &r, &g, &b);
    EXPECT_EQ(Pixel(current, 0, 0), r);
    EXPECT_EQ(Pixel(current, 1, 0), g);
    EXPECT_EQ(Pixel(current, 2, 0), b);
}

// On CMYK with Cyan, Magenta and Yellow selected, Shading works on those three with the
// tables swapped and leaves Black; with Black alone it works as on grey.
TEST_F(StyleKernelsTest, ShadingFollowsTheCmyRule)
{
    const int s = 200;
    CTileChannelSet* previous = MakeState(COLOR_MODE_CMYK, 4, {100, 110, 120, 130});
    CTileChannelSet* current = MakeState(COLOR_MODE_CMYK, 4, {1, 1, 1, 1});
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyShadingStyleTile(current, previous, CIntRect(0, 0, 1, 1), s, 1));
    EXPECT_EQ(Pixel(current, 0, 0), GetContrastTable(CONTRAST_TABLE_BURN)[s][100]);
    EXPECT_EQ(Pixel(current, 2, 0), GetContrastTable(CONTRAST_TABLE_BURN)[s][120]);
    EXPECT_EQ(Pixel(current, 3, 0), 1);

    current = MakeState(COLOR_MODE_CMYK, 4, {1, 1, 1, 1});
    for (int ch = 0; ch < 3; ++ch)
        current->SetChannelSelected(ch, false);
    SetCoverageRow(current, {254});
    ASSERT_TRUE(ApplyShadingStyleTile(current, previous, CIntRect(0, 0, 1, 1), s, 1));
    EXPECT_EQ(Pixel(current, 0, 0), 1);
    EXPECT_EQ(Pixel(current, 3, 0), GetContrastTable(CONTRAST_TABLE_DODGE)[s][130]);

    // RGB: Dodge lightens, Burn darkens; Contrast takes tables 3 and 4.
    struct Case
    {
        std::function<int(CTileChannelSet*, CTileChannelSet*)> run;
        int table;
    };
    const Case cases[] = {
        {[](CTileChannelSet* c, CTileChannelSet* p)
         { return ApplyShadingStyleTile(c, p, CIntRect(0, 0, 1, 1), s, 1); },
         CONTRAST_TABLE_DODGE},
        {[](CTileChannelSet* c, CTileChannelSet* p)
         { return ApplyShadingStyleTile(c, p, CIntRect(0, 0, 1, 1), s, 0); },
         CONTRAST_TABLE_BURN},
        {[](CTileChannelSet* c, CTileChannelSet* p)
         { return ApplyContrastStyleTile(c, p, CIntRect(0, 0, 1, 1), s, 1); },
         CONTRAST_TABLE_INCREASE},
        {[](CTileChannelSet* c, CTileChannelSet* p)
         { return ApplyContrastStyleTile(c, p, CIntRect(0, 0, 1, 1), s, 0); },
         CONTRAST_TABLE_DECREASE},
    };
    for (const Case& c : cases)
    {
        CTileChannelSet* rgbPrevious = MakeState(COLOR_MODE_RGB, 3, {60, 128, 200});
        CTileChannelSet* rgb = MakeState(COLOR_MODE_RGB, 3, {1, 1, 1});
        SetCoverageRow(rgb, {254});
        ASSERT_TRUE(c.run(rgb, rgbPrevious));
        EXPECT_EQ(Pixel(rgb, 0, 0), GetContrastTable(c.table)[s][60]) << c.table;
        EXPECT_EQ(Pixel(rgb, 2, 0), GetContrastTable(c.table)[s][200]) << c.table;
    }
}

// 254 is changed at full strength and then reads 255, singly or in an all-254 group; in a
// mixed group it stays 254. Groups all 255 are not recomputed.
TEST_F(StyleKernelsTest, PendingCoverageBecomesAppliedAndFinishedGroupsAreSkipped)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_GRAY, 1, {50});
    CTileChannelSet* current = MakeState(COLOR_MODE_GRAY, 1, {77});
    // x 0-3 all 254, 4-7 mixed, 8-11 all 255, 12-13 single pixels (254, 255).
    SetCoverageRow(current, {254, 254, 254, 254, 254, 100, 255, 0, 255, 255, 255, 255, 254, 255});
    ASSERT_TRUE(ApplyFastStyleTile(current, previous, CIntRect(0, 0, 14, 1), 255,
                                   CColor(250, 0, 0, 0), COLOR_MODE_GRAY, 250));
    const int full = 250;
    const int partial = ProductOf(100, 250) + ProductOf(155, 50);
    const int expected[] = {full, full, full, full, full, partial, full,
                            77,   77,   77,   77,   77,   full,    77};
    const int coverage[] = {255, 255, 255, 255, 254, 100, 255, 0, 255, 255, 255, 255, 255, 255};
    for (int x = 0; x < 14; ++x)
    {
        EXPECT_EQ(Pixel(current, 0, x), expected[x]) << x;
        EXPECT_EQ(Pixel(current, -2, x), coverage[x]) << x;
    }
}

TEST_F(StyleKernelsTest, NothingToDoWithoutCoverage)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_GRAY, 1, {50});
    CTileChannelSet* current = MakeState(COLOR_MODE_GRAY, 1, {77});
    // No coverage plane yet: it is made solid zero.
    EXPECT_TRUE(ApplyShadingStyleTile(current, previous, CIntRect(0, 0, 128, 128), 255, 1));
    EXPECT_EQ(Pixel(current, 0, 3, 3), 77);
    SetCoverageRow(current, {0, 0, 0, 0, 0});
    EXPECT_TRUE(ApplyContrastStyleTile(current, previous, CIntRect(0, 0, 5, 1), 255, 1));
    EXPECT_EQ(Pixel(current, 0, 4), 77);
}

// Pixels of coverage 0 stay as they are in every style, CMYK included, also inside a group of
// four that is partly covered (Black included).
TEST_F(StyleKernelsTest, UncoveredPixelsOfAPartlyCoveredGroupStayUntouched)
{
    using Run = std::function<int(CTileChannelSet*, CTileChannelSet*, const CIntRect&)>;
    const CColor red(200, 30, 30, 0);
    const std::vector<Run> styles = {
        [&](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyFastStyleTile(c, p, r, 255, red, COLOR_MODE_RGB, 90); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyShadingStyleTile(c, p, r, 255, 1); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplySpongeStyleTile(c, p, r, 255, 1); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyNoiseStyleTile(c, p, r, 255, 0); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyNoiseStyleTileHueProtected(c, p, r, 255, 0); },
        [&](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyTintStyleTile(c, p, r, 255, red, COLOR_MODE_RGB); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyContrastStyleTile(c, p, r, 255, 0); },
    };
    const int modes[] = {COLOR_MODE_RGB, COLOR_MODE_CMYK};
    for (int mode : modes)
        for (std::size_t k = 0; k < styles.size(); ++k)
        {
            const int n = GetModeChannelCount(mode);
            CTileChannelSet* previous = MakeState(mode, n, {90, 40, 60, 30});
            CTileChannelSet* current = MakeState(mode, n, {77, 77, 77, 77});
            SetCoverageRow(current, {0, 255, 100, 0, 0, 0, 0, 0});
            ASSERT_TRUE(styles[k](current, previous, CIntRect(0, 0, 8, 1)));
            for (int ch = 0; ch < n; ++ch)
            {
                EXPECT_EQ(Pixel(current, ch, 0), 77) << "style " << k << " mode " << mode;
                EXPECT_EQ(Pixel(current, ch, 3), 77) << "style " << k << " mode " << mode;
                EXPECT_EQ(Pixel(current, ch, 4), 77) << "style " << k << " mode " << mode;
            }
        }
}

// Every style but Noise is a function of the previous state and the coverage alone: a second
// run over the same rectangle, after the first turned 254 into 255, gives the same pixels.
TEST_F(StyleKernelsTest, ASecondRunFromTheSamePreviousStateChangesNothing)
{
    using Run = std::function<int(CTileChannelSet*, CTileChannelSet*, const CIntRect&)>;
    const CColor red(200, 30, 30, 0);
    const std::vector<Run> styles = {
        [&](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyFastStyleTile(c, p, r, 200, red, COLOR_MODE_RGB, 90); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyShadingStyleTile(c, p, r, 200, 1); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplySpongeStyleTile(c, p, r, 200, 0); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplySpongeStyleTile(c, p, r, 200, 1); },
        [&](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyTintStyleTile(c, p, r, 200, red, COLOR_MODE_RGB); },
        [](CTileChannelSet* c, CTileChannelSet* p, const CIntRect& r)
        { return ApplyContrastStyleTile(c, p, r, 200, 1); },
    };
    const std::vector<int> coverage = {254, 254, 254, 254, 254, 100, 255,
                                       0,   30,  254, 1,   255, 254, 60};
    const int modes[] = {COLOR_MODE_RGB, COLOR_MODE_CMYK};
    for (int mode : modes)
        for (std::size_t k = 0; k < styles.size(); ++k)
        {
            const int n = GetModeChannelCount(mode);
            CTileChannelSet* previous = MakeState(mode, n, {150, 40, 60, 30});
            CTileChannelSet* current = MakeState(mode, n, {77, 77, 77, 77});
            for (int x = 0; x < 14; ++x)
                for (int ch = 0; ch < n; ++ch)
                    SetPixel(previous, ch, x, 20 + x * 15 + ch * 30);
            SetCoverageRow(current, coverage);
            ASSERT_TRUE(styles[k](current, previous, CIntRect(0, 0, 14, 1)));
            std::vector<int> first;
            for (int ch = 0; ch < n; ++ch)
                for (int x = 0; x < 14; ++x)
                    first.push_back(Pixel(current, ch, x));
            ASSERT_TRUE(styles[k](current, previous, CIntRect(0, 0, 14, 1)));
            std::vector<int> second;
            for (int ch = 0; ch < n; ++ch)
                for (int x = 0; x < 14; ++x)
                    second.push_back(Pixel(current, ch, x));
            EXPECT_EQ(first, second) << "style " << k << " mode " << mode;
        }
}

TEST_F(StyleKernelsTest, TheStyleServiceUnpacksItsParameters)
{
    CTileChannelSet* previous = MakeState(COLOR_MODE_RGB, 3, {50, 50, 50});
    CTileChannelSet* current = MakeState(COLOR_MODE_RGB, 3, {50, 50, 50});
    SetCoverageRow(current, {254});
    const int fast[4] = {128, PackStyleColor(CColor(200, 0, 100, 0)), COLOR_MODE_RGB, 9};
    ASSERT_TRUE(GetBrushStyleKernels()->ApplyStyle(BRUSH_STYLE_FAST, current, previous,
                                                   CIntRect(0, 0, 1, 1), fast));
    EXPECT_EQ(Pixel(current, 0, 0), 124);
    EXPECT_EQ(Pixel(current, 1, 0), ProductOf(127, 50));
    const CColor back = UnpackStyleColor(fast[1]);
    EXPECT_EQ(back.m_values[2], 100);

    const int shading[2] = {255, 0};
    SetCoverageRow(current, {254});
    ASSERT_TRUE(GetBrushStyleKernels()->ApplyStyle(BRUSH_STYLE_SHADING, current, previous,
                                                   CIntRect(0, 0, 1, 1), shading));
    EXPECT_EQ(Pixel(current, 0, 0), GetContrastTable(CONTRAST_TABLE_BURN)[255][50]);
    const int none[2] = {255, 0};
    EXPECT_TRUE(
        GetBrushStyleKernels()->ApplyStyle(9, current, previous, CIntRect(0, 0, 1, 1), none));
}

} // namespace
