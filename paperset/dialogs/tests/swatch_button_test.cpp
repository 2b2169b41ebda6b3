// The swatch button on the headless screen: the picture it paints in its colour, and where a
// click goes in split mode and in popup-only mode.
#include "paperset/dialogs/swatch_button.h"

#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <memory>
#include <vector>

namespace
{

constexpr UINT SWATCH_ID = 103;

// A plain frame window that records the clicks its buttons report.
class CClickParent : public CFrameWnd {
public:
    std::vector<UINT> m_clicks;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
        {
            m_clicks.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

class CRecordingTarget : public ISwatchColorTarget {
public:
    void ApplySwatchColor(COLORREF color) override { m_applied.push_back(color); }
    std::vector<COLORREF> m_applied;
};

class SwatchButtonTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("swatch-button-test");
        m_parent = new CClickParent;
        ASSERT_TRUE(m_parent->Create(NULL, "Swatches", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(m_button.Create("Color", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW,
                                    CRect(20, 20, 120, 60), m_parent, SWATCH_ID));
        w32::HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        m_button.DestroyWindow();
        if (::IsWindow(m_parent->m_hWnd))
            m_parent->DestroyWindow();
        w32::HarnessPumpUntilIdle();
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // A point of the button's client area on the screen.
    CPoint Screen(int x, int y)
    {
        CPoint p(x, y);
        m_button.ClientToScreen(&p);
        return p;
    }
    COLORREF Pixel(int x, int y)
    {
        CPoint p = Screen(x, y);
        return w32::HarnessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }

    std::unique_ptr<CWinApp> m_app;
    CClickParent* m_parent = nullptr;
    CSwatchButton m_button;
};

TEST_F(SwatchButtonTest, PartsFollowTheButtonsSize)
{
    CRect client(0, 0, 100, 40);
    EXPECT_EQ(CSwatchButton::GetSampleRect(client), CRect(10, 6, 60, 34));
    EXPECT_EQ(CSwatchButton::GetSeparatorX(client), 68);
    EXPECT_EQ(CSwatchButton::GetTriangleRect(client), CRect(73, 16, 95, 24));
    EXPECT_EQ(CSwatchButton::GetSampleClickArea(client), CRect(0, 0, 65, 40));
    // Each side to the nearest pixel: 45 x 22 gives 4.5 -> 5, 3.3 -> 3, 27 and 18.7 -> 19.
    EXPECT_EQ(CSwatchButton::GetSampleRect(CRect(0, 0, 45, 22)), CRect(5, 3, 27, 19));
}

TEST_F(SwatchButtonTest, PaintsItsColourInTheSampleAndTheTriangle)
{
    struct Case {
        COLORREF color;
    } cases[] = {{RGB(255, 0, 0)}, {RGB(0, 128, 255)}, {RGB(0, 0, 0)}};
    for (const Case& c : cases)
    {
        m_button.SetColor(c.color, 1);
        m_button.Invalidate();
        w32::HarnessPumpUntilIdle();
        // The middle of the sample and of the triangle's upper part carry the colour.
        EXPECT_EQ(Pixel(35, 20), c.color);
        EXPECT_EQ(Pixel(84, 17), c.color);
        // The sample's outline is black; the separator at 68 is black inside the sample's height.
        EXPECT_EQ(Pixel(11, 20), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(68, 20), RGB(0, 0, 0));
        // Between the separator and the triangle the face shows, not the colour.
        if (c.color != RGB(0, 0, 0))
        {
            EXPECT_NE(Pixel(70, 20), c.color);
        }
        // Below the triangle's point it is face again.
        EXPECT_NE(Pixel(84, 30), c.color);
    }
}

TEST_F(SwatchButtonTest, SetColorStoresWithoutRepainting)
{
    m_button.SetColor(RGB(255, 0, 0), 1);
    m_button.Invalidate();
    w32::HarnessPumpUntilIdle();
    m_button.SetColor(RGB(0, 255, 0), 0);
    EXPECT_EQ(m_button.m_color, RGB(0, 255, 0));
    EXPECT_EQ(m_button.m_popupOnly, 0);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Pixel(35, 20), RGB(255, 0, 0));
}

TEST_F(SwatchButtonTest, ClicksGoToTheParentOrApplyTheColour)
{
    CRecordingTarget target;
    m_button.SetColorTarget(&target);
    struct Case {
        int popupOnly;
        int x;
        bool applies;
    } cases[] = {
        {0, 30, true},   // split mode, on the sample
        {0, 64, true},   // split mode, last column of the left 65 %
        {0, 66, false},  // split mode, past it: the triangle part
        {0, 85, false},  // split mode, on the triangle
        {1, 30, false},  // popup only: anywhere is an ordinary click
        {1, 85, false},
    };
    for (const Case& c : cases)
    {
        target.m_applied.clear();
        m_parent->m_clicks.clear();
        m_button.SetColor(RGB(0, 0, 255), c.popupOnly);
        CPoint p = Screen(c.x, 20);
        w32::HarnessClick(p.x, p.y);
        w32::HarnessPumpUntilIdle();
        if (c.applies)
        {
            ASSERT_EQ(target.m_applied.size(), 1u) << c.x;
            EXPECT_EQ(target.m_applied[0], RGB(0, 0, 255));
            EXPECT_TRUE(m_parent->m_clicks.empty()) << c.x;
        }
        else
        {
            EXPECT_TRUE(target.m_applied.empty()) << c.x;
            ASSERT_EQ(m_parent->m_clicks.size(), 1u) << c.popupOnly << " " << c.x;
            EXPECT_EQ(m_parent->m_clicks[0], SWATCH_ID);
        }
    }
}

TEST_F(SwatchButtonTest, SplitModeWithoutATargetIsAnOrdinaryButton)
{
    m_button.SetColor(RGB(0, 0, 255), 0);
    CPoint p = Screen(30, 20);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(m_parent->m_clicks.size(), 1u);
}

} // namespace
