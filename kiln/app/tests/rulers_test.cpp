// Ruler ticks at the zooms and units where their spacing changes, and the bands drawn through
// a window that records its drawing calls.
#include "kiln/app/rulers.h"

#include "kiln/ui/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Expected
{
    int offset;
    int kind;
    long label;
};

struct Case
{
    const char* name;
    RulerScale scale;
    int corner;
    int origin;
    std::vector<Expected> first;
};

RulerScale Scale(int unit, int rel, double ppi = 72.0, double ppcm = 72.0 / 2.54)
{
    RulerScale s;
    s.unit = unit;
    s.rel = rel;
    s.ppi = ppi;
    s.ppcm = ppcm;
    return s;
}

constexpr int MINOR = RULER_TICK_MINOR;
constexpr int MIDDLE = RULER_TICK_MIDDLE;
constexpr int MAJOR = RULER_TICK_MAJOR;

TEST(RulerTicksTest, FirstTicksOfEachScale)
{
    const Case cases[] = {
        // 1:4, ticks every 20 image pixels (5 screen), labels every 200, middles between.
        {"pixels 1:4",
         Scale(RULER_PIXELS, -2),
         0,
         0,
         {{0, MAJOR, 0}, {5, MINOR, 0}, {10, MINOR, 0}, {25, MIDDLE, 0}, {50, MAJOR, 200}}},
        // 8:1, a tick every 8 screen pixels (one image pixel), labels every 64 showing 8s.
        {"pixels 8:1",
         Scale(RULER_PIXELS, 3),
         0,
         0,
         {{0, MAJOR, 0}, {8, MINOR, 0}, {56, MINOR, 0}, {64, MAJOR, 8}, {128, MAJOR, 16}}},
        // 32:1: one image pixel is 32 screen pixels; only its edges get a tick.
        {"pixels 32:1",
         Scale(RULER_PIXELS, 5),
         0,
         0,
         {{0, MAJOR, 0}, {32, MINOR, 0}, {64, MAJOR, 2}}},
        // The origin moves the values; a negative value keeps its sign (the tick on the
        // corner itself falls on the band's border line and is not made).
        {"pixels origin",
         Scale(RULER_PIXELS, 0),
         0,
         100,
         {{5, MINOR, 0}, {25, MIDDLE, 0}, {50, MAJOR, -50}, {100, MAJOR, 0}}},
        // 300 ppi at 1:16: 37.5 doubles twice to 150 image pixels (9.4 screen), k = 4.
        {"inches 1:16",
         Scale(RULER_INCHES, -4, 300),
         0,
         0,
         {{9, MINOR, 0}, {37, MIDDLE, 0}, {75, MAJOR, 4}, {150, MAJOR, 8}}},
        // 254 ppi = 100 ppcm at 1:1: a tick every millimetre (10 px), majors each centimetre.
        {"cm 1:1",
         Scale(RULER_CENTIMETRES, 0, 254, 100),
         0,
         0,
         {{10, MINOR, 0}, {50, MIDDLE, 0}, {100, MAJOR, 1}, {200, MAJOR, 2}}},
    };
    for (const Case& c : cases)
    {
        std::vector<RulerTick> ticks;
        ComputeRulerTicks(c.scale, c.corner, c.origin, 400, &ticks);
        for (const Expected& e : c.first)
        {
            bool found = false;
            for (const RulerTick& t : ticks)
                if (t.offset == e.offset)
                {
                    found = true;
                    EXPECT_EQ(t.kind, e.kind) << c.name << " at " << e.offset;
                    if (e.kind == MAJOR)
                    {
                        EXPECT_EQ(t.label, e.label) << c.name << " at " << e.offset;
                    }
                }
            EXPECT_TRUE(found) << c.name << " has no tick at " << e.offset;
        }
        // Ticks run along the whole band and no further than one step past it.
        ASSERT_FALSE(ticks.empty()) << c.name;
        EXPECT_GE(ticks.back().offset, 400 - 64) << c.name;
        EXPECT_LE(ticks.back().offset, 400 + 64) << c.name;
    }
}

TEST(RulerTicksTest, SpacingOfWholeRulers)
{
    struct Spacing
    {
        RulerScale scale;
        int step;
        int labelEvery;
    };
    const Spacing cases[] = {
        {Scale(RULER_PIXELS, -2), 5, 50},
        {Scale(RULER_PIXELS, 0), 5, 50},
        {Scale(RULER_PIXELS, 3), 8, 64},
        {Scale(RULER_PIXELS, 6), 64, 64},
    };
    for (const Spacing& s : cases)
    {
        std::vector<RulerTick> ticks;
        ComputeRulerTicks(s.scale, 0, 0, 640, &ticks);
        ASSERT_GT(ticks.size(), 2u);
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i].offset - ticks[i - 1].offset, s.step) << s.scale.rel;
        for (const RulerTick& t : ticks)
            EXPECT_EQ(t.kind == MAJOR, t.offset % s.labelEvery == 0)
                << s.scale.rel << " " << t.offset;
    }
}

TEST(RulerTicksTest, UnitStepDoublesUntilFiveScreenPixels)
{
    struct StepCase
    {
        RulerScale scale;
        double step;
        int multiplier;
    };
    const StepCase cases[] = {
        {Scale(RULER_INCHES, -4, 300), 150.0, 4},
        {Scale(RULER_INCHES, 0, 300), 37.5, 1},
        {Scale(RULER_INCHES, -6, 300), 600.0, 16},
        {Scale(RULER_CENTIMETRES, 0, 254, 100), 10.0, 1},
        {Scale(RULER_CENTIMETRES, -1, 254, 100), 10.0, 1},
        {Scale(RULER_CENTIMETRES, -2, 254, 100), 20.0, 2},
    };
    for (const StepCase& c : cases)
    {
        const RulerUnitStep s = ComputeRulerUnitStep(c.scale);
        EXPECT_DOUBLE_EQ(s.step, c.step) << c.scale.unit << " " << c.scale.rel;
        EXPECT_EQ(s.multiplier, c.multiplier) << c.scale.unit << " " << c.scale.rel;
    }
}

// Records fills and lines instead of drawing them.
class CRecordingWindow : public CWindow
{
public:
    struct Line
    {
        CIntPoint from;
        CIntPoint to;
        bool dotted;
    };
    void FillRectColor(const CIntRect& rect, COLORREF color) override
    {
        m_fills.push_back(rect);
        m_fillColors.push_back(color);
    }
    void DrawLine(CIntPoint from, CIntPoint to, COLORREF) override
    {
        m_lines.push_back({from, to, false});
    }
    void DrawXorDottedLine(CIntPoint from, CIntPoint to) override
    {
        m_lines.push_back({from, to, true});
    }
    std::vector<CIntRect> m_fills;
    std::vector<COLORREF> m_fillColors;
    std::vector<Line> m_lines;
};

TEST(RulerBandsTest, BandsBordersCrossAndTicksStayInTheirBands)
{
    CRecordingWindow window;
    const CIntRect client(0, 0, 300, 200);
    DrawRulerBands(window, client, CIntRect(0, 0, 300, 100), Scale(RULER_PIXELS, 0),
                   CIntPoint(0, 0), CIntPoint(0, 0));
    // The left band only as far as the update rectangle goes.
    ASSERT_EQ(window.m_fills.size(), 2u);
    EXPECT_EQ(window.m_fills[0], CIntRect(0, 0, 14, 100));
    EXPECT_EQ(window.m_fills[1], CIntRect(0, 0, 300, 14));
    EXPECT_EQ(window.m_fillColors[0], RGB(255, 255, 255));
    ASSERT_GE(window.m_lines.size(), 6u);
    EXPECT_EQ(window.m_lines[0].from, CIntPoint(14, 0));
    EXPECT_EQ(window.m_lines[0].to, CIntPoint(14, 200));
    EXPECT_EQ(window.m_lines[1].to, CIntPoint(300, 14));
    EXPECT_TRUE(window.m_lines[4].dotted);
    EXPECT_EQ(window.m_lines[4].from, CIntPoint(8, 0));
    EXPECT_EQ(window.m_lines[4].to, CIntPoint(8, 12));
    EXPECT_EQ(window.m_lines[5].from, CIntPoint(0, 8));
    int top = 0;
    int left = 0;
    for (size_t i = 6; i < window.m_lines.size(); ++i)
    {
        const auto& l = window.m_lines[i];
        if (l.to.x == l.from.x)
        {
            ++top;
            EXPECT_EQ(l.to.x, l.from.x);
            EXPECT_GE(l.to.y, 0);
        }
        else
        {
            ++left;
            EXPECT_EQ(l.from.x, 14);
            EXPECT_EQ(l.to.y, l.from.y);
            EXPECT_GE(l.to.x, 0);
        }
    }
    // Every 5 pixels along 286 and 186 pixels, both ends included.
    EXPECT_EQ(top, 286 / 5 + 1);
    EXPECT_EQ(left, 186 / 5 + 1);
}

} // namespace
