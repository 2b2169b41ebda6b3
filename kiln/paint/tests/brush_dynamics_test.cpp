#include "kiln/paint/brush_dynamics.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/paint_random.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>

namespace
{

// The draws a formula makes, scripted; a draw beyond the script fails the test.
std::deque<int> g_script;
int g_drawn = 0;

int ScriptedDraw()
{
    ++g_drawn;
    if (g_script.empty())
    {
        ADD_FAILURE() << "unexpected draw";
        return 0;
    }
    int v = g_script.front();
    g_script.pop_front();
    return v;
}

void Script(std::initializer_list<int> draws)
{
    g_script.assign(draws);
    g_drawn = 0;
}

struct CEntry
{
    int target, source, value;
};

CBrushDescriptor Brush(std::initializer_list<std::pair<int, int>> params,
                       std::initializer_list<CEntry> dynamics)
{
    CBrushDescriptor d;
    for (auto [i, v] : params)
        d.SetParam(i, v);
    for (const CEntry& e : dynamics)
        d.SetDynamics(e.target, e.source, e.value);
    return d;
}

CDynamicsInput Input(int pressure, int speed, int horizontal, int vertical, int range,
                     int raw, int tablet)
{
    CDynamicsInput in;
    in.pressure = pressure;
    in.speed = speed;
    in.horizontal = horizontal;
    in.vertical = vertical;
    in.pressureRange = range;
    in.rawPressure = raw;
    in.tablet = tablet;
    return in;
}

struct CByteCase
{
    const char* name;
    int param; // Concentration or Blackness value
    std::initializer_list<CEntry> row;
    CDynamicsInput in;
    std::initializer_list<int> draws;
    int expected;
};

TEST(BrushDynamicsTest, ConcentrationCases)
{
    const int C = DYN_TARGET_CONCENTRATION;
    const CByteCase cases[] = {
        {"no dynamics", 50, {}, Input(0, 0, 0, 0, 0, 0, 0), {}, 127},
        {"full pressure from 0", 0, {{C, DYN_SOURCE_PRESSURE, 100}},
         Input(1023, 0, 0, 0, 1023, 700, 1), {}, 255},
        // Without a tablet the Pressure entry stands in for the missing Speed entry.
        {"speed fallback", 100, {{C, DYN_SOURCE_PRESSURE, 100}}, Input(0, 255, 0, 0, 0, 0, 0), {},
         0},
        {"no fallback with a tablet", 100, {{C, DYN_SOURCE_PRESSURE, 100}},
         Input(0, 255, 0, 0, 1023, 300, 1), {}, 255},
        // base 127; R = 128; 300 % 128 = 44.
        {"random", 50, {{C, DYN_SOURCE_RANDOM, 100}}, Input(0, 0, 0, 0, 0, 0, 0), {300}, 171},
        // hz = (127 x 40 / 100) x 50 / 100 = 25; vt = (127 x 20 / 100) x 100 / 100 = 25.
        {"direction", 50, {{C, DYN_SOURCE_HORIZONTAL, 40}, {C, DYN_SOURCE_VERTICAL, 20}},
         Input(0, 0, -50, 100, 0, 0, 0), {}, 77},
        // base 25 - speed 25 - horizontal 25.
        {"clamped at 0", 10, {{C, DYN_SOURCE_SPEED, 100}, {C, DYN_SOURCE_HORIZONTAL, 100}},
         Input(0, 255, 100, 0, 0, 0, 0), {}, 0},
        // p = 512 x 255 / 1024 = 127 over a base of 0.
        {"half pressure", 0, {{C, DYN_SOURCE_PRESSURE, 100}}, Input(512, 0, 0, 0, 1024, 9, 1), {},
         127},
    };
    for (const CByteCase& c : cases)
    {
        CBrushDescriptor d = Brush({{BRUSH_PARAM_CONCENTRATION, c.param}}, c.row);
        Script(c.draws);
        EXPECT_EQ(c.expected, ComputeConcentration(d, c.in, ScriptedDraw)) << c.name;
        EXPECT_TRUE(g_script.empty()) << c.name;
    }
}

TEST(BrushDynamicsTest, BlacknessTakesItsOwnParameterAndRow)
{
    const int B = DYN_TARGET_BLACKNESS;
    // base 51; p = 100 x (204 x 50 / 100) / 200 = 51.
    CBrushDescriptor d = Brush({{BRUSH_PARAM_BLACKNESS, 20}, {BRUSH_PARAM_CONCENTRATION, 90}},
                               {{B, DYN_SOURCE_PRESSURE, 50},
                                {DYN_TARGET_CONCENTRATION, DYN_SOURCE_RANDOM, 100}});
    Script({});
    EXPECT_EQ(102, ComputeBlackness(d, Input(100, 0, 0, 0, 200, 10, 1), ScriptedDraw));
    EXPECT_EQ(0, g_drawn);
}

struct CVariantCase
{
    const char* name;
    int sizes;
    int target;
    std::initializer_list<CEntry> row;
    CDynamicsInput in;
    std::initializer_list<int> draws;
    int expected;
};

TEST(BrushDynamicsTest, VariantIndexCases)
{
    const int S = DYN_TARGET_SIZE;
    const int A = DYN_TARGET_ANGLE;
    const CVariantCase cases[] = {
        {"one size", 1, S, {{S, DYN_SOURCE_RANDOM, 100}, {S, DYN_SOURCE_PRESSURE, 100}},
         Input(512, 255, 100, 100, 1024, 512, 1), {}, 0},
        // t = 512 x 4 / 1024 = 2, then 4 - 2.
        {"half pressure", 5, S, {{S, DYN_SOURCE_PRESSURE, 100}}, Input(512, 0, 0, 0, 1024, 99, 1),
         {}, 2},
        {"full pressure is the largest dab", 5, S, {{S, DYN_SOURCE_PRESSURE, 100}},
         Input(1024, 0, 0, 0, 1024, 99, 1), {}, 0},
        {"no pressure is the smallest", 5, S, {{S, DYN_SOURCE_PRESSURE, 100}},
         Input(0, 0, 0, 0, 1024, 99, 1), {}, 4},
        {"mouse speed for pressure", 5, S, {{S, DYN_SOURCE_PRESSURE, 100}},
         Input(0, 255, 0, 0, 0, 0, 0), {}, 4},
        // R = 4 x 50 / 100 = 2; 7 % 2 = 1.
        {"random", 5, S, {{S, DYN_SOURCE_RANDOM, 50}}, Input(0, 0, 0, 0, 0, 0, 0), {7}, 1},
        // u = 4 x 100 / 100 x 50 / 100 = 2; v = 4 x 50 / 100 x 100 / 100 = 2.
        {"direction", 5, S, {{S, DYN_SOURCE_VERTICAL, 100}, {S, DYN_SOURCE_HORIZONTAL, 50}},
         Input(0, 0, 100, -50, 0, 0, 0), {}, 4},
        {"clamped at n", 5, S, {{S, DYN_SOURCE_VERTICAL, 100}, {S, DYN_SOURCE_HORIZONTAL, 100}},
         Input(0, 0, 100, 100, 0, 0, 0), {}, 4},
        // Angle only, n = 8: the direction folded into a half turn.
        {"rightwards", 9, A, {{A, DYN_SOURCE_HORIZONTAL, 100}, {A, DYN_SOURCE_VERTICAL, 100}},
         Input(0, 0, 100, 0, 0, 0, 0), {}, 0},
        {"downwards", 9, A, {{A, DYN_SOURCE_HORIZONTAL, 100}, {A, DYN_SOURCE_VERTICAL, 100}},
         Input(0, 0, 0, 100, 0, 0, 0), {}, 4},
        {"down right", 9, A, {{A, DYN_SOURCE_HORIZONTAL, 100}, {A, DYN_SOURCE_VERTICAL, 100}},
         Input(0, 0, 100, 100, 0, 0, 0), {}, 6},
        {"down left", 9, A, {{A, DYN_SOURCE_HORIZONTAL, 100}, {A, DYN_SOURCE_VERTICAL, 100}},
         Input(0, 0, -100, 100, 0, 0, 0), {}, 2},
        // The angle row is not inverted: t = 512 x 8 / 1024.
        {"angle pressure", 9, A, {{A, DYN_SOURCE_PRESSURE, 100}},
         Input(512, 0, 0, 0, 1024, 5, 1), {}, 4},
    };
    for (const CVariantCase& c : cases)
    {
        CBrushDescriptor d = Brush({{BRUSH_PARAM_NUM_SIZES, c.sizes}}, c.row);
        EXPECT_EQ(c.target == A, d.HasAngleOnlyDynamics()) << c.name;
        Script(c.draws);
        EXPECT_EQ(c.expected, ComputeSizeVariant(d, c.in, ScriptedDraw)) << c.name;
        EXPECT_TRUE(g_script.empty()) << c.name;
    }
}

struct CScatterCase
{
    const char* name;
    std::initializer_list<CEntry> row;
    CDynamicsInput in;
    std::initializer_list<int> draws;
    CRealPoint expected;
};

TEST(BrushDynamicsTest, ScatterCases)
{
    const int T = DYN_TARGET_SCATTER;
    const CScatterCase cases[] = {
        {"none", {}, Input(0, 0, 0, 0, 0, 0, 0), {}, CRealPoint(0.0, 0.0)},
        // u = 250 % 100 = 50; x = 7 % 50 - 25, y = 60 % 50 - 25.
        {"random", {{T, DYN_SOURCE_RANDOM, 100}}, Input(0, 0, 0, 0, 0, 0, 0), {250, 7, 60},
         CRealPoint(-18.0, -15.0)},
        // u = 200 x 50 / 400 = 25: offsets around 12.5.
        {"pressure", {{T, DYN_SOURCE_PRESSURE, 50}}, Input(200, 0, 0, 0, 400, 3, 1), {30, 3},
         CRealPoint(-7.5, -9.5)},
        // 100 + 99 clamped to the range 100.
        {"clamped to the range", {{T, DYN_SOURCE_PRESSURE, 100}, {T, DYN_SOURCE_RANDOM, 100}},
         Input(400, 0, 0, 0, 400, 3, 1), {99, 150, 49}, CRealPoint(0.0, -1.0)},
        // Speed and direction only take away: nothing is left.
        {"speed lowers", {{T, DYN_SOURCE_SPEED, 100}}, Input(0, 255, 0, 0, 0, 0, 0), {},
         CRealPoint(0.0, 0.0)},
    };
    for (const CScatterCase& c : cases)
    {
        CBrushDescriptor d = Brush({}, c.row);
        Script(c.draws);
        EXPECT_EQ(c.expected, ComputeScatter(d, c.in, 100, ScriptedDraw)) << c.name;
        EXPECT_TRUE(g_script.empty()) << c.name;
    }
}

struct CColorCase
{
    const char* name;
    std::initializer_list<CEntry> row;
    CDynamicsInput in;
    std::initializer_list<int> draws;
    CColor stroke; // H, L, S
    CColor expected;
};

TEST(BrushDynamicsTest, ColorCasesInHls)
{
    const int H = DYN_TARGET_HUE;
    const int L = DYN_TARGET_LIGHTNESS;
    const int S = DYN_TARGET_SATURATION;
    using u16 = std::uint16_t;
    const CColorCase cases[] = {
        {"no colour dynamics", {{DYN_TARGET_SIZE, DYN_SOURCE_RANDOM, 100}},
         Input(0, 0, 0, 0, 0, 0, 0), {}, CColor(u16(1), u16(2), u16(3), u16(4)),
         CColor(u16(1), u16(2), u16(3), u16(4))},
        // X = 6553: 6000 % 6553 - 3276 = 2724; hz = 13107; 60000 + 2724 + 13107 wraps.
        {"hue wraps", {{H, DYN_SOURCE_RANDOM, 10}, {H, DYN_SOURCE_HORIZONTAL, 20}},
         Input(0, 0, 100, 0, 0, 0, 0), {6000}, CColor(u16(60000), u16(100), u16(200), u16(0)),
         CColor(u16(10295), u16(100), u16(200), u16(0))},
        // The hue takes the Pressure entry for speed without a tablet: 128 x 65535 / 255.
        {"hue speed fallback", {{H, DYN_SOURCE_PRESSURE, 100}}, Input(0, 128, 0, 0, 0, 0, 0), {},
         CColor(u16(0), u16(100), u16(200), u16(0)),
         CColor(u16(32896), u16(100), u16(200), u16(0))},
        // Saturation has no fallback, and speed lowers it: 30000 - 32767 clamps to 0.
        {"saturation speed", {{S, DYN_SOURCE_SPEED, 50}, {S, DYN_SOURCE_PRESSURE, 100}},
         Input(0, 255, 0, 0, 0, 0, 0), {}, CColor(u16(5), u16(100), u16(30000), u16(0)),
         CColor(u16(5), u16(100), u16(0), u16(0))},
        {"saturation random", {{S, DYN_SOURCE_RANDOM, 50}}, Input(0, 0, 0, 0, 0, 0, 0), {40000},
         CColor(u16(5), u16(100), u16(30000), u16(0)),
         CColor(u16(5), u16(100), u16(30000 + 40000 % 32767), u16(0))},
        // Pressure darkens by 100 x (40000 x 50 / 100) / 200; direction lightens by
        // (25535 x 100 / 100) x 50 / 100.
        {"lightness", {{L, DYN_SOURCE_PRESSURE, 50}, {L, DYN_SOURCE_HORIZONTAL, 100}},
         Input(100, 0, -50, 0, 200, 7, 1), {}, CColor(u16(5), u16(40000), u16(6), u16(0)),
         CColor(u16(5), u16(42767), u16(6), u16(0))},
        // Hue, then saturation, then lightness draw.
        {"draw order",
         {{H, DYN_SOURCE_RANDOM, 100}, {S, DYN_SOURCE_RANDOM, 100}, {L, DYN_SOURCE_RANDOM, 100}},
         Input(0, 0, 0, 0, 0, 0, 0), {40000, 1000, 32767 + 10},
         CColor(u16(0), u16(30000), u16(20000), u16(0)),
         CColor(u16(40000 - 32767), u16(30000 + 32767 + 10 - 32767), u16(21000), u16(0))},
    };
    for (const CColorCase& c : cases)
    {
        CBrushDescriptor d = Brush({}, c.row);
        Script(c.draws);
        std::uint16_t out[4] = {9, 9, 9, 9};
        ComputeDabColor(d, out, c.stroke, COLOR_MODE_HLS, c.in, ScriptedDraw);
        EXPECT_EQ(CColor(out[0], out[1], out[2], out[3]), c.expected) << c.name;
        EXPECT_TRUE(g_script.empty()) << c.name;
    }
}

TEST(BrushDynamicsTest, IndexedColorIsNeverVaried)
{
    CBrushDescriptor d = Brush({}, {{DYN_TARGET_HUE, DYN_SOURCE_RANDOM, 100}});
    Script({});
    std::uint16_t out[4] = {};
    ComputeDabColor(d, out, CColor(std::uint16_t(17), std::uint16_t(0), std::uint16_t(0),
                                   std::uint16_t(0)),
                    COLOR_MODE_INDEXED, Input(0, 0, 0, 0, 0, 0, 0), ScriptedDraw);
    EXPECT_EQ(17, out[0]);
    EXPECT_EQ(0, g_drawn);
}

TEST(BrushDynamicsTest, RgbHueHalfTurnGivesTheComplement)
{
    // Red turned half way round the hue circle is cyan.
    CBrushDescriptor d = Brush({}, {{DYN_TARGET_HUE, DYN_SOURCE_HORIZONTAL, 50}});
    Script({});
    std::uint16_t out[4] = {};
    ComputeDabColor(d, out, CColor(255, 0, 0, 0), COLOR_MODE_RGB, Input(0, 0, 100, 0, 0, 0, 0),
                    ScriptedDraw);
    EXPECT_LE(out[0], 1);
    EXPECT_GE(out[1], 254);
    EXPECT_GE(out[2], 254);
}

TEST(BrushDynamicsTest, PaintRandomIsTheProgramsGenerator)
{
    SeedFilterRandom(12345);
    int first = NextPaintRandom();
    int second = NextPaintRandom();
    SeedFilterRandom(12345);
    EXPECT_EQ(first, DrawFilterRandom());
    EXPECT_EQ(second, DrawFilterRandom());
    for (int i = 0; i < 1000; ++i)
    {
        int v = NextPaintRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

} // namespace
