// The shared drawing context: holding and nesting, the clip rectangle, and its shapes.
#include <win32.h>
#include <win32_harness.h>

#include <cstdint>
#include <vector>

#include "kiln/foundation/color_values.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/ui_colors.h"

using namespace w32;

namespace
{

class SharedDrawTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        LoadUiColorScheme();
        m_window = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
        HarnessPumpUntilIdle();
        FillSharedRect(m_window, CIntRect(0, 0, 100, 100), CColor(255, 255, 255, 0));
    }
    void TearDown() override
    {
        SetSharedClipRect(CIntRect());
        DestroyWindow(m_window);
        CHeadlessScreenTest::TearDown();
    }
    HWND m_window = nullptr;
};

TEST_F(SharedDrawTest, AHeldContextIsJoinedAndOutlivesTheSharedBracket)
{
    HDC held = BeginControlDraw(m_window);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(BeginSharedDraw(m_window), held);
    EXPECT_EQ(BeginSharedDraw(m_window), held);
    EndSharedDraw();
    EndSharedDraw();
    EXPECT_EQ(GetSharedDC(), held);
    EndControlDraw(m_window);
    EXPECT_EQ(GetSharedDC(), nullptr);
    EXPECT_NE(BeginSharedDraw(m_window), nullptr);
    EndSharedDraw();
    EXPECT_EQ(GetSharedDC(), nullptr);
}

TEST_F(SharedDrawTest, FillUsesTheFirstThreeChannelsAndTheClip)
{
    SetSharedClipRect(CIntRect(0, 0, 50, 100));
    FillSharedRect(m_window, CIntRect(10, 10, 70, 20), CColor(10, 20, 30, 99));
    EXPECT_EQ(HarnessScreenPixel(10, 10), RGB(10, 20, 30));
    EXPECT_EQ(HarnessScreenPixel(49, 19), RGB(10, 20, 30));
    EXPECT_EQ(HarnessScreenPixel(50, 10), RGB(255, 255, 255));
    EXPECT_EQ(HarnessScreenPixel(10, 20), RGB(255, 255, 255));
}

TEST_F(SharedDrawTest, FrameRectClosesOnePixelShortOfTheStart)
{
    DrawFrameRect(m_window, CIntRect(10, 10, 30, 30), 1, true);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(HarnessScreenPixel(10, 10), black); // top edge from the start
    EXPECT_EQ(HarnessScreenPixel(29, 10), black);
    EXPECT_EQ(HarnessScreenPixel(30, 10), black); // right edge at x = right
    EXPECT_EQ(HarnessScreenPixel(30, 30), black);
    EXPECT_EQ(HarnessScreenPixel(10, 30), black);
    EXPECT_EQ(HarnessScreenPixel(10, 11), black); // the closing line reaches the top row
    EXPECT_EQ(HarnessScreenPixel(20, 20), white);
    DrawFrameRect(m_window, CIntRect(40, 40, 60, 60), 1, false);
    EXPECT_EQ(HarnessScreenPixel(50, 40), g_uiFaceColor);
}

TEST_F(SharedDrawTest, CurvePlotFillsWhiteAndDrawsOneLine)
{
    FillSharedRect(m_window, CIntRect(0, 0, 100, 100), CColor(0, 0, 255, 0));
    std::vector<std::uint8_t> values(40);
    for (int i = 0; i < 40; ++i)
        values[i] = static_cast<std::uint8_t>(i / 2);
    DrawCurvePlot(m_window, CIntRect(10, 10, 50, 50), values.data());
    EXPECT_EQ(HarnessScreenPixel(10, 49), RGB(0, 0, 0));        // (left, bottom - 0 - 1)
    EXPECT_EQ(HarnessScreenPixel(49, 50 - 19 - 1), RGB(0, 0, 0)); // the last value
    EXPECT_EQ(HarnessScreenPixel(30, 15), RGB(255, 255, 255));
    EXPECT_EQ(HarnessScreenPixel(5, 5), RGB(0, 0, 255));
}

TEST_F(SharedDrawTest, RowsOf24BitPixelsAndTheXorEllipse)
{
    std::uint8_t rows[2 * 7] = {1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 0};
    BeginSharedDraw(m_window);
    SharedDrawRows24(CIntPoint(20, 20), 2, 2, rows, 7);
    SharedXorEllipse(CIntRect(40, 40, 80, 80));
    EndSharedDraw();
    EXPECT_EQ(HarnessScreenPixel(20, 20), RGB(3, 2, 1));
    EXPECT_EQ(HarnessScreenPixel(21, 21), RGB(12, 11, 10));
    EXPECT_EQ(HarnessScreenPixel(60, 60), RGB(0, 0, 0)); // white brush XOR white
    BeginSharedDraw(m_window);
    SharedXorEllipse(CIntRect(40, 40, 80, 80));
    EndSharedDraw();
    EXPECT_EQ(HarnessScreenPixel(60, 60), RGB(255, 255, 255));
    EXPECT_EQ(HarnessScreenPixel(40, 60), RGB(255, 255, 255));
}

} // namespace
