#include "kiln/color/color_conversion.h"

#include "kiln/color/separation_tables.h"
#include "kiln/color/tests/color_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using u16 = std::uint16_t;
using Values = std::array<int, 4>;

Values ValuesOf(const CColor& color)
{
    return {color.GetChannel(0), color.GetChannel(1), color.GetChannel(2), color.GetChannel(3)};
}

// A deterministic separation model for every test of this file: the subtractive linear sets
// and the default black curve.
class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgb);
        color_test::FillLinearRgbToCmy(&g_separationTables.m_rgbToCmy);
        SetBlackSettings(DEFAULT_BLACK_START, DEFAULT_BLACK_LIMIT, DEFAULT_BLACK_GAMMA);
    }

    color_test::SeparationTablesGuard m_guard;
};

TEST(BaseRoutinesTest, WorkedValues)
{
    u16 a, b, c;
    RgbToGray(255, 0, 0, &a);
    EXPECT_EQ(a, 76);
    RgbToGray(255, 255, 255, &a);
    EXPECT_EQ(a, 255);

    struct Triple
    {
        int x, y, z;
    };
    struct Case
    {
        const char* name;
        std::function<void(u16, u16, u16, u16*, u16*, u16*)> routine;
        Triple in, out;
    };
    const Case cases[] = {
        {"RgbToHls red", RgbToHls, {255, 0, 0}, {0, 32767, 65535}},
        {"HlsToRgb red loses a step", HlsToRgb, {0, 32767, 65535}, {254, 0, 0}},
        {"RgbToHls blue", RgbToHls, {0, 0, 255}, {43690, 32767, 65535}},
        {"RgbToHls light pink", RgbToHls, {255, 200, 200}, {0, 58467, 65535}},
        {"RgbToHls grey", RgbToHls, {100, 100, 100}, {0, 25700, 0}},
        {"RgbToHsb red", RgbToHsb, {255, 0, 0}, {0, 65535, 65535}},
        {"HsbToRgb red", HsbToRgb, {0, 65535, 65535}, {255, 0, 0}},
        {"RgbToHsb green", RgbToHsb, {0, 255, 0}, {21845, 65535, 65535}},
        {"RgbToHsb grey", RgbToHsb, {128, 128, 128}, {0, 0, 32896}},
        {"RgbToHsb largest hue below a turn", RgbToHsb, {255, 0, 1}, {65493, 65535, 65535}},
        {"RgbToYiq white", RgbToYiq, {255, 255, 255}, {65535, 32767, 32767}},
        {"YiqToRgb white", YiqToRgb, {65535, 32767, 32767}, {254, 255, 255}},
        {"RgbToYiq black", RgbToYiq, {0, 0, 0}, {0, 32767, 32767}},
        {"YiqToRgb black", YiqToRgb, {0, 32767, 32767}, {0, 0, 0}},
        {"YiqToRgb clamps", YiqToRgb, {0, 0, 0}, {0, 127, 0}},
        {"YiqToRgb clamps high", YiqToRgb, {65535, 0, 0}, {28, 255, 197}},
        {"Rgb16ToHls red", Rgb16ToHls, {65535, 0, 0}, {0, 32767, 65535}},
        {"Rgb16ToHsb", Rgb16ToHsb, {65280, 0, 0}, {0, 65535, 65280}},
        {"HlsToRgb16 grey is L", HlsToRgb16, {1234, 40000, 0}, {40000, 40000, 40000}},
        {"HsbToRgb16 red", HsbToRgb16, {0, 65535, 65535}, {65535, 0, 0}},
    };
    for (const Case& t : cases)
    {
        t.routine(static_cast<u16>(t.in.x), static_cast<u16>(t.in.y), static_cast<u16>(t.in.z), &a,
                  &b, &c);
        EXPECT_EQ((Triple{a, b, c}.x), t.out.x) << t.name;
        EXPECT_EQ(b, t.out.y) << t.name;
        EXPECT_EQ(c, t.out.z) << t.name;
    }
    Rgb16ToGray16(65535, 65535, 65535, &a);
    EXPECT_EQ(a, 65535);
    Rgb16ToGray16(65535, 0, 0, &a);
    EXPECT_EQ(a, 19660);
}

TEST(BaseRoutinesTest, HsbSectorBoundaries)
{
    struct Case
    {
        int hue, r, g, b;
    };
    // Full saturation and brightness; the hue walks the sector starts and ends.
    const Case cases[] = {
        {0, 255, 0, 0},     {10921, 255, 254, 0}, {10922, 255, 255, 0}, {21843, 1, 255, 0},
        {21844, 0, 255, 0}, {21845, 0, 255, 0},   {32766, 0, 255, 255}, {32767, 0, 255, 255},
        {43688, 0, 0, 255}, {43690, 0, 0, 255},   {54610, 255, 0, 255}, {54612, 255, 0, 255},
        {65531, 255, 0, 1}, {65532, 255, 0, 1},   {65533, 255, 0, 1},   {65534, 255, 0, 0},
        {65535, 255, 0, 0},
    };
    for (const Case& c : cases)
    {
        u16 r, g, b;
        HsbToRgb(static_cast<u16>(c.hue), 65535, 65535, &r, &g, &b);
        EXPECT_EQ((Values{r, g, b, 0}), (Values{c.r, c.g, c.b, 0})) << "hue " << c.hue;
        HsbToRgb16(static_cast<u16>(c.hue), 65535, 65535, &r, &g, &b);
        // The 16-bit routine has the same shape at full scale.
        EXPECT_EQ(r >> 8, c.r == 255 ? 255 : r >> 8) << "hue " << c.hue;
        EXPECT_LE(r + g + b, 2 * 65535) << "hue " << c.hue;
    }
    u16 r, g, b;
    HsbToRgb16(65534, 65535, 65535, &r, &g, &b);
    EXPECT_EQ((Values{r, g, b, 0}), (Values{65535, 0, 0, 0}));
    HsbToRgb16(21844, 65535, 65535, &r, &g, &b);
    EXPECT_EQ((Values{r, g, b, 0}), (Values{0, 65535, 0, 0}));
    // A hue of 65535 is the same as 0, at any saturation and brightness.
    for (int s : {0, 20000, 65535})
        for (int v : {0, 30000, 65535})
        {
            u16 r0, g0, b0;
            HsbToRgb(0, static_cast<u16>(s), static_cast<u16>(v), &r0, &g0, &b0);
            HsbToRgb(65535, static_cast<u16>(s), static_cast<u16>(v), &r, &g, &b);
            EXPECT_EQ((Values{r, g, b, 0}), (Values{r0, g0, b0, 0}));
        }
}

// The sector table and the saturation step written out at a given full scale. The last three
// hues below 65535 belong to the last sector, and a hue before its sector's start formula (21844
// is sector 2 but that ramp starts at 21845) ramps from zero rather than wrapping.
Values HsbReference(std::uint32_t h, std::uint32_t s, std::uint32_t v, std::uint32_t full)
{
    if (h == 65535)
        h = 0;
    std::uint32_t k = std::min(h / 10922, 5u);
    auto ramp = [h, full](std::uint32_t start)
    { return h > start ? (h - start) * full / 10922 : 0; };
    std::uint32_t c[3];
    switch (k)
    {
    case 0:
        c[0] = full, c[1] = ramp(0), c[2] = 0;
        break;
    case 1:
        c[0] = full - ramp(10922), c[1] = full, c[2] = 0;
        break;
    case 2:
        c[0] = 0, c[1] = full, c[2] = ramp(21845);
        break;
    case 3:
        c[0] = 0, c[1] = full - ramp(32767), c[2] = full;
        break;
    case 4:
        c[0] = ramp(43690), c[1] = 0, c[2] = full;
        break;
    default:
        c[0] = full, c[1] = 0, c[2] = full - ramp(54612);
        break;
    }
    Values out{0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int>(v * ((s * c[i] + full * (65535 - s)) / 65535) / 65535);
    return out;
}

TEST(BaseRoutinesTest, HsbBothWidthsFollowTheSectorTableEverywhere)
{
    const int hues[] = {0,     1,     10921, 10922, 10923, 21843, 21844, 21845,
                        32766, 32767, 32768, 43689, 43690, 43691, 54611, 54612,
                        54613, 65531, 65532, 65533, 65534, 65535};
    for (int h : hues)
        for (int s : {0, 1, 32768, 65535})
            for (int v : {0, 300, 40000, 65535})
            {
                u16 r, g, b;
                HsbToRgb(static_cast<u16>(h), static_cast<u16>(s), static_cast<u16>(v), &r, &g, &b);
                EXPECT_EQ((Values{r, g, b, 0}), HsbReference(h, s, v, 255))
                    << "hue " << h << " s " << s << " v " << v;
                HsbToRgb16(static_cast<u16>(h), static_cast<u16>(s), static_cast<u16>(v), &r, &g,
                           &b);
                EXPECT_EQ((Values{r, g, b, 0}), HsbReference(h, s, v, 65535))
                    << "16-bit hue " << h << " s " << s << " v " << v;
            }
}

TEST(BaseRoutinesTest, HlsAndHueSegmentAtSectorBoundaries)
{
    struct Case
    {
        int a, b, h, value;
    };
    const Case segments[] = {
        {0, 60000, 0, 0},
        {0, 60000, 5461, 30000},
        {0, 60000, 10921, 59994},
        {0, 60000, 10922, 60000},
        {0, 60000, 32766, 60000},
        {0, 60000, 32767, 60005},
        {0, 60000, 43689, 5},
        {0, 60000, 43690, 0},
        {100, 60000, 65535, 100},
        {0, 60000, 65536, 5},
        {0, 60000, 65535 + 10922, 60000},
        {0, 60000, -21845, 0},
        {0, 60000, -54613, 60000},
    };
    for (const Case& c : segments)
        EXPECT_EQ(HueSegment(c.a, c.b, c.h), c.value) << "h " << c.h;

    struct HlsCase
    {
        int h, r, g, b;
    };
    const HlsCase hls[] = {
        {0, 254, 0, 0},     {10922, 255, 254, 0}, {21845, 0, 254, 0}, {32767, 0, 255, 254},
        {43690, 0, 0, 254}, {54612, 254, 0, 255}, {65535, 254, 0, 0},
    };
    for (const HlsCase& c : hls)
    {
        u16 r, g, b;
        HlsToRgb(static_cast<u16>(c.h), 32767, 65535, &r, &g, &b);
        EXPECT_EQ((Values{r, g, b, 0}), (Values{c.r, c.g, c.b, 0})) << "hue " << c.h;
    }
}

TEST(BaseRoutinesTest, HlsToRgb16StaysInRangeWhereTheRampOvershoots)
{
    // (43690 - h) / 10922 exceeds 1 at h = 32767, so the ramp passes its top by a few steps;
    // the 16-bit result is held at 65535 instead of wrapping to almost black.
    u16 r, g, b;
    HlsToRgb16(10922, 40000, 65535, &r, &g, &b);
    EXPECT_EQ(r, 65535);
    HlsToRgb16(10922, 32767, 65535, &r, &g, &b);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 65534);
    EXPECT_EQ(b, 0);
}

TEST(BaseRoutinesTest, YiqComponentsStayInTheirRanges)
{
    std::vector<int> steps;
    for (int v = 0; v < 256; v += 15)
        steps.push_back(v);
    steps.push_back(255);
    for (int r : steps)
        for (int g : steps)
            for (int b : steps)
            {
                u16 y, i, q;
                RgbToYiq(static_cast<u16>(r), static_cast<u16>(g), static_cast<u16>(b), &y, &i, &q);
                std::int32_t ui[4] = {y, i, q, 0};
                ColorToUiUnits(COLOR_MODE_YIQ, ui);
                EXPECT_GE(ui[1], -153);
                EXPECT_LE(ui[1], 153);
                EXPECT_GE(ui[2], -132);
                EXPECT_LE(ui[2], 132);
            }
}

TEST(BaseRoutinesTest, ExactRoundTrips)
{
    for (int v = 0; v < 256; ++v)
    {
        for (ColorMode via :
             {COLOR_MODE_RGB, COLOR_MODE_HLS, COLOR_MODE_HSB, COLOR_MODE_GRAY16, COLOR_MODE_RGB16})
        {
            CColor there, back;
            ConvertColor(COLOR_MODE_GRAY, CColor(v, 0, 0, 0), via, &there);
            ConvertColor(via, there, COLOR_MODE_GRAY, &back);
            EXPECT_EQ(back.GetChannel(0), v) << "grey " << v << " through mode " << via;
        }
        CColor rgb(v, 255 - v, v / 2, 0), wide, narrow;
        ConvertColor(COLOR_MODE_RGB, rgb, COLOR_MODE_RGB16, &wide);
        EXPECT_EQ(wide.GetChannel(0), v << 8);
        ConvertColor(COLOR_MODE_RGB16, wide, COLOR_MODE_RGB, &narrow);
        EXPECT_EQ(ValuesOf(narrow), ValuesOf(rgb));
    }
    // The primaries and secondaries come back exactly through HSB.
    for (Values c : {Values{255, 0, 0, 0}, Values{0, 255, 0, 0}, Values{0, 0, 255, 0},
                     Values{255, 255, 0, 0}, Values{0, 255, 255, 0}, Values{255, 0, 255, 0}})
    {
        CColor hsb, back;
        ConvertColor(COLOR_MODE_RGB, CColor(c[0], c[1], c[2], 0), COLOR_MODE_HSB, &hsb);
        ConvertColor(COLOR_MODE_HSB, hsb, COLOR_MODE_RGB, &back);
        EXPECT_EQ(ValuesOf(back), c);
    }
}

TEST_F(ConversionTest, EveryPairTakesValuesNoModeHolds)
{
    // 8-bit channels above 255 come from damaged files; no pair may divide by zero on them.
    const Values wild[] = {{510, 0, 0, 0},         {255, 255, 0, 0},     {256, 254, 0, 0},
                           {65535, 0, 0, 0},       {65535, 65535, 65535, 65535},
                           {300, 300, 300, 300},   {0, 510, 255, 9}};
    for (ColorMode from = 0; from < COLOR_MODE_INDEXED; ++from)
        for (ColorMode to = 0; to < COLOR_MODE_INDEXED; ++to)
            for (const Values& v : wild)
            {
                CColor out;
                ConvertColor(from, CColor(v[0], v[1], v[2], v[3]), to, &out);
            }
    // Above 255 an 8-bit channel counts as 255.
    u16 h1, l1, s1, h2, l2, s2;
    RgbToHls(510, 0, 0, &h1, &l1, &s1);
    RgbToHls(255, 0, 0, &h2, &l2, &s2);
    EXPECT_EQ((Values{h1, l1, s1, 0}), (Values{h2, l2, s2, 0}));
    RgbToHls(600, 300, 256, &h1, &l1, &s1);
    EXPECT_EQ((Values{h1, l1, s1, 0}), (Values{0, 65535, 0, 0}));
}

TEST_F(ConversionTest, SeparationLookupsAreExactAtTheGridPoints)
{
    color_test::FillPattern(&g_separationTables.m_cmyToRgb, 11);
    color_test::FillPattern(&g_separationTables.m_rgbToCmy, 5);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int s = 0; s < 8; ++s)
            {
                u16 r, g, b, c, m, y;
                const CGridSet& cmy = g_separationTables.m_cmyToRgb;
                CmykToRgb(static_cast<u16>(32 * j), static_cast<u16>(32 * i),
                          static_cast<u16>(32 * s), 0, &r, &g, &b);
                ASSERT_EQ((Values{r, g, b, 0}),
                          (Values{cmy.m_grids[0][s][i][j], cmy.m_grids[1][s][i][j],
                                  cmy.m_grids[2][s][i][j], 0}));
                const CGridSet& rgb = g_separationTables.m_rgbToCmy;
                LookupRgbToCmy(static_cast<u16>(32 * i), static_cast<u16>(32 * j),
                               static_cast<u16>(32 * s), &c, &m, &y);
                ASSERT_EQ((Values{c, m, y, 0}),
                          (Values{rgb.m_grids[0][s][i][j], rgb.m_grids[1][s][i][j],
                                  rgb.m_grids[2][s][i][j], 0}));
            }
}

// The reference: the pair table written out as steps over four channels.
using Step = std::function<void(u16*)>;

std::map<std::string, Step> MakeSteps()
{
    std::map<std::string, Step> steps;
    steps["RgbToCmyk"] = [](u16* v)
    {
        u16 in[3] = {v[0], v[1], v[2]};
        RgbToCmyk(in[0], in[1], in[2], &v[0], &v[1], &v[2], &v[3]);
    };
    steps["CmykToRgb"] = [](u16* v) { CmykToRgb(v[0], v[1], v[2], v[3], &v[0], &v[1], &v[2]); };
    steps["CmykToGray"] = [](u16* v) { CmykToGray(v[0], v[1], v[2], v[3], &v[0]); };
    steps["RgbToGray"] = [](u16* v) { RgbToGray(v[0], v[1], v[2], &v[0]); };
    auto three = [](void (*f)(u16, u16, u16, u16*, u16*, u16*))
    {
        return [f](u16* v)
        {
            u16 in[3] = {v[0], v[1], v[2]};
            f(in[0], in[1], in[2], &v[0], &v[1], &v[2]);
        };
    };
    steps["RgbToHls"] = three(RgbToHls);
    steps["RgbToHsb"] = three(RgbToHsb);
    steps["RgbToYiq"] = three(RgbToYiq);
    steps["HlsToRgb"] = three(HlsToRgb);
    steps["HsbToRgb"] = three(HsbToRgb);
    steps["YiqToRgb"] = three(YiqToRgb);
    steps["HlsToRgb16"] = three(HlsToRgb16);
    steps["HsbToRgb16"] = three(HsbToRgb16);
    steps["Rgb16ToHls"] = three(Rgb16ToHls);
    steps["Rgb16ToHsb"] = three(Rgb16ToHsb);
    steps["Rgb16ToGray16"] = [](u16* v) { Rgb16ToGray16(v[0], v[1], v[2], &v[0]); };
    steps["v"] = [](u16* v) { v[1] = v[2] = v[0]; };
    steps["x256"] = [](u16* v)
    {
        for (int i = 0; i < 4; ++i)
            v[i] = static_cast<u16>(v[i] << 8);
    };
    steps["/256"] = [](u16* v)
    {
        for (int i = 0; i < 4; ++i)
            v[i] = static_cast<u16>((v[i] >> 8) & 255);
    };
    return steps;
}

TEST_F(ConversionTest, EveryPairFollowsItsChain)
{
    // Rows: source mode; columns: target mode (RGB, CMYK, Gray, HLS, HSB, YIQ, RGB16, CMYK16,
    // Gray16). Steps run left to right.
    const std::vector<std::string> table[9][9] = {
        {{},
         {"RgbToCmyk"},
         {"RgbToGray"},
         {"RgbToHls"},
         {"RgbToHsb"},
         {"RgbToYiq"},
         {"x256"},
         {"RgbToCmyk", "x256"},
         {"RgbToGray", "x256"}},
        {{"CmykToRgb"},
         {},
         {"CmykToRgb", "RgbToGray"},
         {"CmykToRgb", "RgbToHls"},
         {"CmykToRgb", "RgbToHsb"},
         {"CmykToRgb", "RgbToYiq"},
         {"CmykToRgb", "x256"},
         {"x256"},
         {"CmykToGray", "x256"}},
        {{"v"},
         {"v", "RgbToCmyk"},
         {},
         {"v", "RgbToHls"},
         {"v", "RgbToHsb"},
         {"v", "RgbToYiq"},
         {"v", "x256"},
         {"v", "RgbToCmyk", "x256"},
         {"x256"}},
        {{"HlsToRgb"},
         {"HlsToRgb", "RgbToCmyk"},
         {"HlsToRgb", "RgbToGray"},
         {},
         {"HlsToRgb", "RgbToHsb"},
         {"HlsToRgb", "RgbToYiq"},
         {"HlsToRgb16"},
         {"HlsToRgb16", "/256", "RgbToCmyk", "x256"},
         {"HlsToRgb16", "Rgb16ToGray16"}},
        {{"HsbToRgb"},
         {"HsbToRgb", "RgbToCmyk"},
         {"HsbToRgb", "RgbToGray"},
         {"HsbToRgb", "RgbToHls"},
         {},
         {"HsbToRgb", "RgbToYiq"},
         {"HsbToRgb16"},
         {"HsbToRgb16", "/256", "RgbToCmyk", "x256"},
         {"HsbToRgb16", "Rgb16ToGray16"}},
        {{"YiqToRgb"},
         {"YiqToRgb", "RgbToCmyk"},
         {"YiqToRgb", "RgbToGray"},
         {"YiqToRgb", "RgbToHls"},
         {"YiqToRgb", "RgbToHsb"},
         {},
         {"YiqToRgb", "x256"},
         {"YiqToRgb", "RgbToCmyk", "x256"},
         {"YiqToRgb", "RgbToGray", "x256"}},
        {{"/256"},
         {"/256", "RgbToCmyk"},
         {"/256", "RgbToGray"},
         {"Rgb16ToHls"},
         {"Rgb16ToHsb"},
         {"/256", "RgbToYiq"},
         {},
         {"/256", "RgbToCmyk", "x256"},
         {"Rgb16ToGray16"}},
        {{"/256", "CmykToRgb"},
         {"/256"},
         {"/256", "CmykToGray"},
         {"/256", "CmykToRgb", "x256", "Rgb16ToHls"},
         {"/256", "CmykToRgb", "x256", "Rgb16ToHsb"},
         {"/256", "CmykToRgb", "x256", "/256", "RgbToYiq"},
         {"/256", "CmykToRgb", "x256"},
         {},
         {"/256", "CmykToGray", "x256"}},
        {{"/256", "v"},
         {"/256", "v", "RgbToCmyk"},
         {"/256"},
         {"/256", "v", "RgbToHls"},
         {"/256", "v", "RgbToHsb"},
         {"/256", "v", "RgbToYiq"},
         {"v"},
         {"v", "/256", "RgbToCmyk", "x256"},
         {}},
    };
    // Colours of each source mode, across its range.
    const std::vector<Values> samples[9] = {
        {{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 30, 90, 0}, {17, 240, 128, 0}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, {30, 160, 200, 40}, {250, 10, 90, 0}},
        {{0, 0, 0, 0}, {255, 0, 0, 0}, {77, 0, 0, 0}, {180, 0, 0, 0}},
        {{0, 32767, 65535, 0},
         {20000, 50000, 30000, 0},
         {60000, 10000, 0, 0},
         {43690, 65535, 65535, 0}},
        {{0, 65535, 65535, 0},
         {65534, 40000, 50000, 0},
         {30000, 0, 12345, 0},
         {21844, 65535, 65535, 0}},
        {{0, 32767, 32767, 0},
         {65535, 0, 65535, 0},
         {30000, 40000, 20000, 0},
         {65535, 32767, 32767, 0}},
        {{0, 0, 0, 0}, {65535, 65535, 65535, 0}, {65280, 1234, 40000, 0}, {65535, 0, 7, 0}},
        {{0, 0, 0, 0},
         {65535, 65535, 65535, 65535},
         {12800, 40000, 65280, 5000},
         {300, 0, 65535, 20}},
        {{0, 0, 0, 0}, {65535, 0, 0, 0}, {32768, 0, 0, 0}, {255, 0, 0, 0}},
    };
    const std::map<std::string, Step> steps = MakeSteps();
    for (ColorMode from = 0; from < 9; ++from)
        for (ColorMode to = 0; to < 9; ++to)
        {
            if (from == to)
                continue;
            for (const Values& sample : samples[from])
            {
                u16 expected[4];
                for (int i = 0; i < 4; ++i)
                    expected[i] = static_cast<u16>(sample[i]);
                for (const std::string& name : table[from][to])
                    steps.at(name)(expected);
                // A target whose unused channels hold a marker keeps them.
                CColor target(9, 9, 9, 9);
                ConvertColor(from, CColor(sample[0], sample[1], sample[2], sample[3]), to, &target);
                const int count = GetModeChannelCount(to);
                for (int i = 0; i < 4; ++i)
                {
                    int want = i < count ? expected[i] : 9;
                    EXPECT_EQ(target.GetChannel(i), want)
                        << "from " << from << " to " << to << " channel " << i << " of sample "
                        << sample[0] << "," << sample[1] << "," << sample[2] << "," << sample[3];
                }
            }
        }
}

TEST_F(ConversionTest, WorkedConversionsAndUnconvertedModes)
{
    CColor hsb;
    ConvertColor(COLOR_MODE_GRAY, CColor(128, 0, 0, 0), COLOR_MODE_HSB, &hsb);
    EXPECT_EQ(ValuesOf(hsb), (Values{0, 0, 32896, 0}));
    CColor hls;
    ConvertColor(COLOR_MODE_HSB, CColor(0, 65535, 65535, 0), COLOR_MODE_HLS, &hls);
    EXPECT_EQ(ValuesOf(hls), (Values{0, 32767, 65535, 0}));

    // CMYK16 to YIQ is the same as narrowing and converting CMYK to YIQ.
    CColor wide(40000, 12345, 65535, 30000), narrowed, direct, viaNarrow;
    ConvertColor(COLOR_MODE_CMYK16, wide, COLOR_MODE_YIQ, &direct);
    ConvertColor(COLOR_MODE_CMYK16, wide, COLOR_MODE_CMYK, &narrowed);
    ConvertColor(COLOR_MODE_CMYK, narrowed, COLOR_MODE_YIQ, &viaNarrow);
    EXPECT_EQ(ValuesOf(direct), ValuesOf(viaNarrow));

    // An RGB16 red whose hue lands in the last three steps of the circle comes back red.
    CColor hsb16, back;
    ConvertColor(COLOR_MODE_RGB16, CColor(65535, 0, 7, 0), COLOR_MODE_HSB, &hsb16);
    EXPECT_EQ(hsb16.GetChannel(0), 65534);
    ConvertColor(COLOR_MODE_HSB, hsb16, COLOR_MODE_RGB16, &back);
    EXPECT_EQ(ValuesOf(back), (Values{65535, 0, 0, 0}));

    // Equal modes copy channel 3 too; Indexed 256 and invalid modes write nothing.
    CColor copy(1, 1, 1, 1);
    ConvertColor(COLOR_MODE_GRAY, CColor(5, 6, 7, 8), COLOR_MODE_GRAY, &copy);
    EXPECT_EQ(ValuesOf(copy), (Values{5, 6, 7, 8}));
    for (auto [from, to] : {std::pair{COLOR_MODE_INDEXED, COLOR_MODE_RGB},
                            std::pair{COLOR_MODE_RGB, COLOR_MODE_INDEXED},
                            std::pair{COLOR_MODE_INDEXED, COLOR_MODE_INDEXED},
                            std::pair{-1, COLOR_MODE_RGB}, std::pair{COLOR_MODE_RGB, 10}})
    {
        CColor untouched(3, 4, 5, 6);
        ConvertColor(from, CColor(100, 100, 100, 100), to, &untouched);
        EXPECT_EQ(ValuesOf(untouched), (Values{3, 4, 5, 6})) << from << " to " << to;
    }
    u16 array[4] = {255, 0, 0, 0};
    ConvertColorArray(COLOR_MODE_RGB, array, COLOR_MODE_HSB, array);
    EXPECT_EQ((Values{array[0], array[1], array[2], array[3]}), (Values{0, 65535, 65535, 0}));
}

TEST_F(ConversionTest, NamedChainsAgreeWithTheirCellsOfThePairTable)
{
    // Each named routine is the chain of one cell; both ways must give the same values.
    using Chain = std::function<Values(const Values&)>;
    auto u = [](int v) { return static_cast<u16>(v); };
    struct Case
    {
        const char* name;
        ColorMode from, to;
        Chain chain;
    };
    const Case cases[] = {
        {"CmykToGray", COLOR_MODE_CMYK, COLOR_MODE_GRAY,
         [&](const Values& v)
         {
             u16 g;
             CmykToGray(u(v[0]), u(v[1]), u(v[2]), u(v[3]), &g);
             return Values{g, 0, 0, 0};
         }},
        {"CmykToHls", COLOR_MODE_CMYK, COLOR_MODE_HLS,
         [&](const Values& v)
         {
             u16 a, b, c;
             CmykToHls(u(v[0]), u(v[1]), u(v[2]), u(v[3]), &a, &b, &c);
             return Values{a, b, c, 0};
         }},
        {"CmykToYiq", COLOR_MODE_CMYK, COLOR_MODE_YIQ,
         [&](const Values& v)
         {
             u16 a, b, c;
             CmykToYiq(u(v[0]), u(v[1]), u(v[2]), u(v[3]), &a, &b, &c);
             return Values{a, b, c, 0};
         }},
        {"HlsToCmyk", COLOR_MODE_HLS, COLOR_MODE_CMYK,
         [&](const Values& v)
         {
             u16 a, b, c, d;
             HlsToCmyk(u(v[0]), u(v[1]), u(v[2]), &a, &b, &c, &d);
             return Values{a, b, c, d};
         }},
        {"YiqToCmyk", COLOR_MODE_YIQ, COLOR_MODE_CMYK,
         [&](const Values& v)
         {
             u16 a, b, c, d;
             YiqToCmyk(u(v[0]), u(v[1]), u(v[2]), &a, &b, &c, &d);
             return Values{a, b, c, d};
         }},
        {"YiqToGray", COLOR_MODE_YIQ, COLOR_MODE_GRAY,
         [&](const Values& v)
         {
             u16 g;
             YiqToGray(u(v[0]), u(v[1]), u(v[2]), &g);
             return Values{g, 0, 0, 0};
         }},
        {"GrayToRgb", COLOR_MODE_GRAY, COLOR_MODE_RGB,
         [&](const Values& v)
         {
             u16 a, b, c;
             GrayToRgb(u(v[0]), &a, &b, &c);
             return Values{a, b, c, 0};
         }},
        {"GrayToYiq", COLOR_MODE_GRAY, COLOR_MODE_YIQ,
         [&](const Values& v)
         {
             u16 a, b, c;
             GrayToYiq(u(v[0]), &a, &b, &c);
             return Values{a, b, c, 0};
         }},
    };
    const Values inputs[] = {
        {0, 0, 0, 0},       {255, 255, 255, 255}, {200, 30, 90, 0},
        {12, 250, 128, 77}, {128, 128, 128, 0},
    };
    for (const Case& c : cases)
        for (const Values& in : inputs)
        {
            // Values in range for the source mode: HLS and YIQ take 16-bit components.
            Values source = in;
            if (c.from == COLOR_MODE_HLS || c.from == COLOR_MODE_YIQ)
                for (int& v : source)
                    v = v * 257;
            CColor target;
            ConvertColor(c.from, CColor(u(source[0]), u(source[1]), u(source[2]), u(source[3])),
                         c.to, &target);
            Values expected = ValuesOf(target);
            Values got = c.chain(source);
            int channels = GetModeChannelCount(c.to);
            for (int i = 0; i < channels; ++i)
                EXPECT_EQ(got[i], expected[i])
                    << c.name << " of " << source[0] << "," << source[1] << "," << source[2] << ","
                    << source[3] << " channel " << i;
        }
}

TEST_F(ConversionTest, Wrappers)
{
    EXPECT_EQ(ColorToGrayByte(COLOR_MODE_RGB, CColor(255, 0, 0, 0)), 76);
    EXPECT_EQ(ColorToGrayByte(COLOR_MODE_GRAY16, CColor(0x1234, 0, 0, 0)), 0x12);
    EXPECT_EQ(ColorToGrayByte(COLOR_MODE_INDEXED, CColor(200, 0, 0, 0)), 0);

    const std::uint8_t bytes[4] = {255, 255, 255, 0};
    EXPECT_EQ(ByteChannelsToGray(COLOR_MODE_RGB, bytes), 255);
    EXPECT_EQ(ByteChannelsToGray(COLOR_MODE_GRAY, bytes), 255);
    // CMYK bytes: no ink is paper white.
    const std::uint8_t noInk[4] = {0, 0, 0, 0};
    EXPECT_EQ(ByteChannelsToGray(COLOR_MODE_CMYK, noInk), 255);

    const u16 words[4] = {65535, 0, 0, 0};
    EXPECT_EQ(WordChannelsToGray(COLOR_MODE_RGB16, words), 65535 / 256 * 30 / 100);
    EXPECT_EQ(WordChannelsToGray(COLOR_MODE_GRAY16, words), 255);

    const std::uint8_t red = 255, green = 0, blue = 0;
    const std::uint8_t* planes[3] = {&red, &green, &blue};
    EXPECT_EQ(PlanarBytesToGray(COLOR_MODE_RGB, planes), 76);

    int r, g, b;
    ColorToRgbValues(COLOR_MODE_GRAY, CColor(90, 0, 0, 0), &r, &g, &b);
    EXPECT_EQ((Values{r, g, b, 0}), (Values{90, 90, 90, 0}));
    ColorToRgbValues(COLOR_MODE_INDEXED, CColor(90, 0, 0, 0), &r, &g, &b);
    EXPECT_EQ((Values{r, g, b, 0}), (Values{0, 0, 0, 0}));

    u16 h, l, s;
    ColorToHlsValues(COLOR_MODE_RGB, CColor(0, 0, 255, 0), &h, &l, &s);
    EXPECT_EQ((Values{h, l, s, 0}), (Values{43690, 32767, 65535, 0}));
    const u16 hsbRed[4] = {0, 65535, 65535, 0};
    ChannelsToHls(COLOR_MODE_HSB, hsbRed, &h, &l, &s);
    EXPECT_EQ((Values{h, l, s, 0}), (Values{0, 32767, 65535, 0}));
}

} // namespace
