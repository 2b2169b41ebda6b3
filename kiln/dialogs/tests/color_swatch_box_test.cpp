// Colour swatches painted into a window's client area: what they show for RGB and CMYK
// colours, the highlight frame, the hit test's edges and a press followed to its release.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_swatch_box.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/ui_colors.h"

using namespace w32;

namespace
{

constexpr int RGB_KIND = 0;
constexpr int CMYK_KIND = SWATCH_CMYK;
constexpr int ORIGIN = 50; // the owner's client area on the screen

class ColorSwatchBoxTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        LoadUiColorScheme();
        BuildDefaultCmyToRgbTables();
        m_owner = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, ORIGIN, ORIGIN, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        HDC dc = GetDC(m_owner);
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, GetUiFaceBrush());
        ReleaseDC(m_owner, dc);
    }
    void TearDown() override
    {
        DestroyWindow(m_owner);
        CHeadlessScreenTest::TearDown();
    }
    COLORREF At(int x, int y) { return HarnessScreenPixel(ORIGIN + x, ORIGIN + y); }
    HWND m_owner = nullptr;
};

TEST_F(ColorSwatchBoxTest, ShowsRgbAsItIsAndCmykThroughTheSeparationModel)
{
    CColorSwatchBox rgb(m_owner, CIntRect(10, 10, 30, 30), SWATCH_SQUARE, CColor(10, 200, 30, 99), RGB_KIND);
    CColorSwatchBox cmyk(m_owner, CIntRect(40, 10, 60, 30), SWATCH_SQUARE, CColor(0, 0, 0, 255), CMYK_KIND);
    CColorSwatchBox paper(m_owner, CIntRect(70, 10, 90, 30), SWATCH_ELLIPSE, CColor(0, 0, 0, 0), CMYK_KIND);
    EXPECT_EQ(At(20, 20), g_uiFaceColor); // nothing drawn on construction
    rgb.DrawColor();
    cmyk.DrawColor();
    paper.DrawColor();
    EXPECT_EQ(At(20, 20), RGB(10, 200, 30)); // channel 3 ignored
    EXPECT_EQ(At(12, 12), RGB(10, 200, 30)); // 2 px inside
    EXPECT_EQ(At(11, 11), g_uiFaceColor);
    std::uint16_t r = 0, g = 0, b = 0;
    CmykToRgb(0, 0, 0, 255, &r, &g, &b);
    EXPECT_EQ(At(50, 20), RGB(r, g, b));
    EXPECT_NE(At(50, 20), At(80, 20)) << "the black channel counts";
    EXPECT_EQ(At(70, 10), g_uiFaceColor); // the ellipse leaves the corners
}

TEST_F(ColorSwatchBoxTest, HighlightFrameIsBlackOrTheFaceColourAndLeavesTheColour)
{
    CColorSwatchBox box(m_owner, CIntRect(10, 10, 30, 30), SWATCH_SQUARE, CColor(255, 0, 0, 0), RGB_KIND);
    box.DrawColor();
    box.SetHighlight(1);
    EXPECT_EQ(At(11, 20), RGB(0, 0, 0));
    EXPECT_EQ(At(20, 20), RGB(255, 0, 0));
    box.SetHighlight(0);
    EXPECT_EQ(At(11, 20), g_uiFaceColor);
    EXPECT_EQ(At(20, 20), RGB(255, 0, 0));
}

TEST_F(ColorSwatchBoxTest, HitTestIncludesTheRightAndBottomEdgesAndOddStylesDrawNothing)
{
    CColorSwatchBox odd(m_owner, CIntRect(10, 10, 30, 30), 0, CColor(255, 0, 0, 0), RGB_KIND);
    EXPECT_EQ(odd.GetSpare(), 1);
    EXPECT_FALSE(odd.IsHighlighted());
    odd.DrawColor();
    odd.SetHighlight(1);
    EXPECT_EQ(At(20, 20), g_uiFaceColor);
    EXPECT_EQ(At(11, 20), g_uiFaceColor);
    const struct
    {
        int x, y;
        bool hit;
    } points[] = {{10, 10, true}, {30, 30, true}, {31, 20, false}, {20, 9, false}};
    for (const auto& p : points)
        EXPECT_EQ(odd.HitTest(CIntPoint(p.x, p.y)), p.hit) << p.x << "," << p.y;
}

TEST_F(ColorSwatchBoxTest, TrackPressIsTrueOnlyForAReleaseInside)
{
    CColorSwatchBox box(m_owner, CIntRect(10, 10, 30, 30), SWATCH_SQUARE, CColor(0, 0, 255, 0), RGB_KIND);
    box.DrawColor();
    HarnessMouseDown(ORIGIN + 20, ORIGIN + 20);
    HarnessMouseMove(ORIGIN + 25, ORIGIN + 25);
    HarnessMouseUp(ORIGIN + 25, ORIGIN + 25);
    EXPECT_TRUE(box.TrackPress());
    EXPECT_EQ(At(20, 20), RGB(0, 0, 255)); // it ends showing its colour
    HarnessMouseDown(ORIGIN + 20, ORIGIN + 20);
    HarnessMouseMove(ORIGIN + 150, ORIGIN + 80);
    HarnessMouseUp(ORIGIN + 150, ORIGIN + 80);
    EXPECT_FALSE(box.TrackPress());
    EXPECT_EQ(At(20, 20), RGB(0, 0, 255));
}

} // namespace
