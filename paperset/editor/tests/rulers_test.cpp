// The two rulers on a running application at 120 pixels per inch: the scale they paint in
// inches and centimetres, the zoom label, margin markers dragged with the mouse (snapped to
// 1/32 inch and kept apart), a press that starts a guideline, and the extent marks.
#include <gtest/gtest.h>

#include <mfc.h>

#include <algorithm>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/ruler_geometry.h"
#include "paperset/editor/rulers.h"
#include "paperset/model/drawable.h"
#include "paperset/model/project.h"

using namespace w32;

namespace
{

class CRecordingGuideTarget : public IRulerGuideTarget {
public:
    void BeginGuidelineDrag(BOOL horizontal) override { m_calls.push_back(horizontal); }
    std::vector<BOOL> m_calls;
};

class RulersTest : public editor_test::CAppFixture {
protected:
    // The application at 100% with a view wide and tall enough for the whole page's width.
    void StartWide()
    {
        ASSERT_TRUE(Start());
        LayOutAt100(1100, 800);
        ASSERT_NE(Page(), nullptr);
        // The floating navigator stays clear of the rulers.
        Frame()->SwitchBars(5);
        HarnessPumpUntilIdle();
    }
    CDrawable* Page() { return View()->GetCurrentPage(); }
    CMainFrame* F() { return Frame(); }

    // A ruler's client point on the screen.
    static CPoint Screen(CWnd& ruler, int x, int y)
    {
        CPoint p(x, y);
        ruler.ClientToScreen(&p);
        return p;
    }
    static bool IsBlack(CWnd& ruler, int x, int y)
    {
        CPoint p = Screen(ruler, x, y);
        return (HarnessScreenPixel(p.x, p.y) & 0xFFFFFF) == RGB(0, 0, 0);
    }
    static COLORREF Pixel(CWnd& ruler, int x, int y)
    {
        CPoint p = Screen(ruler, x, y);
        return HarnessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }
    // The black run along a tick from the ruler's outer edge inwards. A horizontal tick is
    // drawn from the client's bottom edge, just outside it, so one pixel of its length is
    // not seen.
    static int TickLength(CWnd& ruler, BOOL horizontal, int position)
    {
        CRect c;
        ruler.GetClientRect(&c);
        int n = 0;
        if (horizontal)
            while (n < c.Height() && IsBlack(ruler, position, c.bottom - 1 - n))
                ++n;
        else
            while (n < c.Width() && IsBlack(ruler, c.right - 1 - n, position))
                ++n;
        return n;
    }
    static bool HasInk(CWnd& ruler, const CRect& area)
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (IsBlack(ruler, x, y))
                    return true;
        return false;
    }
    void Repaint()
    {
        F()->RedrawRulers();
        HarnessPumpUntilIdle();
    }
};

TEST_F(RulersTest, RulerOriginIsThePageOriginSeenFromTheRulers)
{
    StartWide();
    CPoint origin = F()->GetRulerOrigin();
    CRect tools, vert;
    F()->m_toolsBar.GetClientRect(&tools);
    F()->m_vertRuler.GetClientRect(&vert);
    CPoint page = View()->GetPageOriginPixels();
    CPoint scroll = View()->GetScrollPosition();
    EXPECT_EQ(origin, CPoint(page.x - scroll.x + tools.Width() + vert.Width(), page.y - scroll.y));
    CRect horz;
    F()->m_horzRuler.GetClientRect(&horz);
    EXPECT_EQ(F()->GetMarkerSize(), horz.Height() / 3);

    // On the screen the origin is the page's corner as the view shows it: the horizontal ruler
    // starts at the frame's left, the vertical one level with the view's top.
    CPoint pageOnScreen(page.x - scroll.x, page.y - scroll.y);
    View()->ClientToScreen(&pageOnScreen);
    CPoint h(origin.x, 0), v(0, origin.y);
    F()->m_horzRuler.ClientToScreen(&h);
    F()->m_vertRuler.ClientToScreen(&v);
    EXPECT_NEAR(h.x, pageOnScreen.x, 1);
    EXPECT_NEAR(v.y, pageOnScreen.y, 1);
}

TEST_F(RulersTest, TheStatusAndTextStyleBarsSpanTheFrameOutsideTheDockedBars)
{
    StartWide();
    CRect client, status, style, tools, horz;
    F()->GetClientRect(&client);
    F()->ClientToScreen(&client);
    F()->GetStatusBar().GetWindowRect(&status);
    F()->m_textStyleBar.GetWindowRect(&style);
    F()->m_toolsBar.GetWindowRect(&tools);
    F()->m_horzRuler.GetWindowRect(&horz);
    EXPECT_EQ(status.left, client.left);
    EXPECT_EQ(status.right, client.right);
    EXPECT_EQ(style.left, client.left);
    EXPECT_EQ(style.top, client.top);
    EXPECT_LE(style.bottom, horz.top + 1);
    EXPECT_LE(tools.bottom, status.top + 1);
}

TEST_F(RulersTest, InchScalePaintsATickEvery15PixelsAndALabelEveryInch)
{
    WriteProfileInt("Preference", "Units", 0);
    StartWide();
    // No margin markers in the way of the ticks looked at.
    Page()->SetMargins(CDoubleRect(3.0, 3.0, 3.0, 3.0));
    Repaint();
    CHorzRuler& ruler = F()->m_horzRuler;
    CRect c;
    ruler.GetClientRect(&c);
    const int d = c.Height();
    const int o = F()->GetRulerOrigin().x;
    struct Case {
        int tick;
        double fraction;
    } cases[] = {
        {8, 0.45},  // one inch: labelled
        {9, 0.3},   // an eighth
        {10, 0.35}, // a quarter
        {12, 0.4},  // a half
        {14, 0.35}, {15, 0.3}, {16, 0.45},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TickLength(ruler, TRUE, o + 15 * k.tick), TruncToInt(k.fraction * d) - 1) << k.tick;
    // Nothing between two ticks.
    EXPECT_EQ(TickLength(ruler, TRUE, o + 15 * 9 + 7), 0);
    // "0 in" starts 2 pixels left of the origin, "1" at the first inch; labels from 10 on stand
    // 6 pixels left of their tick.
    EXPECT_TRUE(HasInk(ruler, CRect(o - 2, 1, o + 20, 12)));
    EXPECT_TRUE(HasInk(ruler, CRect(o + 120 - 2, 1, o + 120 + 6, 12)));
    EXPECT_FALSE(HasInk(ruler, CRect(o + 60, 1, o + 110, 3)));
    // The zoom label at (5, 3).
    EXPECT_TRUE(HasInk(ruler, CRect(5, 3, 40, 13)));

    CVertRuler& vert = F()->m_vertRuler;
    CRect vc;
    vert.GetClientRect(&vc);
    const int w = vc.Width();
    const int oy = F()->GetRulerOrigin().y;
    EXPECT_EQ(TickLength(vert, FALSE, oy + 15 * 8), TruncToInt(0.45 * w));
    EXPECT_EQ(TickLength(vert, FALSE, oy + 15 * 12), TruncToInt(0.4 * w));
    EXPECT_EQ(TickLength(vert, FALSE, oy + 15 * 10), TruncToInt(0.35 * w));
    EXPECT_EQ(TickLength(vert, FALSE, oy + 15 * 11), TruncToInt(0.3 * w));
}

TEST_F(RulersTest, CentimetreScaleLabelsEveryTenthMillimetreTick)
{
    WriteProfileInt("Preference", "Units", 1);
    StartWide();
    Page()->SetMargins(CDoubleRect(3.0, 3.0, 3.0, 3.0));
    Repaint();
    CHorzRuler& ruler = F()->m_horzRuler;
    CRect c;
    ruler.GetClientRect(&c);
    const int d = c.Height();
    const int o = F()->GetRulerOrigin().x;
    const double mm = 120.0 / 25.4;
    for (int i : {10, 20})
        EXPECT_EQ(TickLength(ruler, TRUE, TruncToInt(i * mm + o)), TruncToInt(0.45 * d) - 1) << i;
    for (int i : {11, 12, 14, 15, 19})
        EXPECT_EQ(TickLength(ruler, TRUE, TruncToInt(i * mm + o)), TruncToInt(0.3 * d) - 1) << i;
    WriteProfileInt("Preference", "Units", 0);
}

TEST_F(RulersTest, ARepaintReplacesTheWholeScale)
{
    WriteProfileInt("Preference", "Units", 0);
    StartWide();
    Page()->SetMargins(CDoubleRect(3.0, 3.0, 3.0, 3.0));
    Repaint();
    CHorzRuler& ruler = F()->m_horzRuler;
    const int o = F()->GetRulerOrigin().x;
    ASSERT_GT(TickLength(ruler, TRUE, o + 15), 0);
    // In centimetres no tick stands an eighth of an inch from the origin (14 and 18 do).
    WriteProfileInt("Preference", "Units", 1);
    View()->RedrawRulers();
    HarnessPumpUntilIdle();
    EXPECT_EQ(TickLength(ruler, TRUE, o + 15), 0);
    EXPECT_GT(TickLength(ruler, TRUE, o + 14), 0);
    WriteProfileInt("Preference", "Units", 0);
}

TEST_F(RulersTest, ZoomLabelFollowsTheReduction)
{
    StartWide();
    struct Case {
        double reduction;
        const char* label;
    } cases[] = {{0.75, "75%"}, {1.0, "100%"}, {1.5, "150%"}, {0.5, "Fit to"}};
    for (const Case& k : cases)
        EXPECT_EQ(std::string(GetZoomLabel(k.reduction)), k.label);
    // The label painted at 100% differs from the one at 150%.
    CHorzRuler& ruler = F()->m_horzRuler;
    std::vector<COLORREF> at100, at150;
    Repaint();
    for (int x = 5; x < 45; ++x)
        at100.push_back(Pixel(ruler, x, 8));
    View()->SetReduction(1.5);
    Repaint();
    for (int x = 5; x < 45; ++x)
        at150.push_back(Pixel(ruler, x, 8));
    EXPECT_NE(at100, at150);
}

TEST_F(RulersTest, MarginMarkersAreRedTrianglesAtTheMargins)
{
    StartWide();
    Page()->SetMargins(CDoubleRect(1.0, 1.0, 1.0, 1.0));
    Repaint();
    CHorzRuler& ruler = F()->m_horzRuler;
    CRect c;
    ruler.GetClientRect(&c);
    const int o = F()->GetRulerOrigin().x;
    const int a = F()->GetMarkerSize();
    const double width = Page()->GetBounds().Size().x;
    int left = o + 120;
    int right = o + TruncToInt((width - 1.0) * 120);
    for (int x : {left, right})
    {
        // The outline's sides are red; the apex a pixels above the bottom.
        EXPECT_EQ(Pixel(ruler, x - a + 1, c.bottom - 1), RGB(255, 0, 0)) << x;
        EXPECT_EQ(Pixel(ruler, x, c.bottom - a), RGB(255, 0, 0)) << x;
        EXPECT_NE(Pixel(ruler, x, c.bottom - a - 2), RGB(255, 0, 0)) << x;
    }
}

TEST_F(RulersTest, DraggingAMarginMarkerSnapsToAThirtySecondAndKeepsTheMarginsApart)
{
    StartWide();
    CDrawable* page = Page();
    const double width = page->GetBounds().Size().x;
    const double height = page->GetBounds().Size().y;
    // The vertical ruler's cases keep the bottom margin's marker on the screen: 5 inches down.
    const CDoubleRect start(1.0, 1.0, 1.0, 1.0);
    const CDoubleRect tall(1.0, 1.0, 1.0, height - 5.0);
    struct Case {
        BOOL horizontal;
        BOOL low;
        double to;       // inches from the page's left or top edge along the ruler
        double expected; // the dragged margin after the drag
    } cases[] = {
        {TRUE, TRUE, 1.30, 1.28125},                    // snapped toward zero to 41/32
        {TRUE, TRUE, -0.4, 0.0},                        // left of the page: no margin
        {TRUE, TRUE, width - 1.0, width - 1.0 - 0.125}, // stops before the right margin
        {TRUE, FALSE, width - 1.30, 1.28125},           // the right margin from the right edge
        {TRUE, FALSE, 0.5, width - 1.0 - 0.125},        // stops before the left margin
        {FALSE, TRUE, 1.30, 1.28125},                   // the top margin
        {FALSE, FALSE, 4.25, height - 4.25},            // the bottom margin, on a thirty-second
        {FALSE, TRUE, 4.99, 5.0 - 0.125},               // stops before the bottom margin
    };
    for (const Case& k : cases)
    {
        const CDoubleRect& initial = k.horizontal ? start : tall;
        page->SetMargins(initial);
        View()->ClearModified();
        Repaint();
        // Presses apart in time: two at one place would make a double click.
        HarnessAdvanceClock(1000);
        CRulerBar& ruler = k.horizontal ? static_cast<CRulerBar&>(F()->m_horzRuler)
                                        : static_cast<CRulerBar&>(F()->m_vertRuler);
        CRect c;
        ruler.GetClientRect(&c);
        CPoint origin = F()->GetRulerOrigin();
        int o = k.horizontal ? origin.x : origin.y;
        double length = k.horizontal ? width : height;
        double lowMargin = k.horizontal ? initial.left : initial.top;
        double highMargin = k.horizontal ? initial.right : initial.bottom;
        int marker = o + TruncToInt((k.low ? lowMargin : length - highMargin) * 120);
        int target = o + TruncToInt(k.to * 120 + (k.to < 0 ? -0.5 : 0.5));
        CPoint press = k.horizontal ? Screen(ruler, marker, c.Height() / 2) : Screen(ruler, c.Width() / 2, marker);
        CPoint release = k.horizontal ? Screen(ruler, target, c.Height() / 2) : Screen(ruler, c.Width() / 2, target);
        HarnessMouseDown(press.x, press.y);
        HarnessPumpUntilIdle();
        EXPECT_TRUE(k.low ? ruler.m_dragLow : ruler.m_dragHigh);
        HarnessMouseMove((press.x + release.x) / 2, (press.y + release.y) / 2);
        HarnessMouseMove(release.x, release.y);
        HarnessPumpUntilIdle();
        EXPECT_FALSE(View()->IsModified()) << "only the release marks the change";
        HarnessMouseUp(release.x, release.y);
        HarnessPumpUntilIdle();
        CDoubleRect m = page->GetMargins();
        double dragged = k.horizontal ? (k.low ? m.left : m.right) : (k.low ? m.top : m.bottom);
        double other = k.horizontal ? (k.low ? m.right : m.left) : (k.low ? m.bottom : m.top);
        EXPECT_DOUBLE_EQ(dragged, k.expected) << k.horizontal << k.low << " to " << k.to;
        EXPECT_DOUBLE_EQ(other, k.horizontal ? 1.0 : (k.low ? initial.bottom : initial.top));
        EXPECT_TRUE(View()->IsModified());
        EXPECT_FALSE(ruler.m_dragLow || ruler.m_dragHigh);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

// The rows of the view's client area that differ between two moments.
std::vector<int> ChangedRows(CWnd& view, const std::vector<std::vector<COLORREF>>& before)
{
    std::vector<int> rows;
    for (int y = 0; y < int(before.size()); ++y)
    {
        int changed = 0;
        for (int x = 0; x < int(before[y].size()); ++x)
        {
            CPoint p(x, y);
            view.ClientToScreen(&p);
            changed += (HarnessScreenPixel(p.x, p.y) & 0xFFFFFF) != before[y][x];
        }
        if (changed > int(before[y].size()) / 4)
            rows.push_back(y);
    }
    return rows;
}

std::vector<std::vector<COLORREF>> ViewPixels(CWnd& view)
{
    CRect c;
    view.GetClientRect(&c);
    std::vector<std::vector<COLORREF>> pixels(c.Height(), std::vector<COLORREF>(c.Width()));
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
        {
            CPoint p(x, y);
            view.ClientToScreen(&p);
            pixels[y][x] = HarnessScreenPixel(p.x, p.y) & 0xFFFFFF;
        }
    return pixels;
}

TEST_F(RulersTest, TheDottedLineOfADraggedMarginFollowsItInAScrolledView)
{
    StartWide();
    CDrawable* page = Page();
    page->SetMargins(CDoubleRect(1.0, 2.5, 1.0, 1.0));
    View()->ScrollToPosition(CPoint(0, 200));
    View()->RedrawRect(FALSE, CRect(0, 0, 0, 0));
    Repaint();
    ASSERT_EQ(View()->GetScrollPosition().y, 200);
    HarnessAdvanceClock(1000);
    CVertRuler& ruler = F()->m_vertRuler;
    CRect c;
    ruler.GetClientRect(&c);
    int o = F()->GetRulerOrigin().y;
    CPoint press(c.Width() / 2, o + 300);
    ruler.ClientToScreen(&press);
    HarnessMouseDown(press.x, press.y);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(ruler.m_dragLow);
    std::vector<std::vector<COLORREF>> before = ViewPixels(*View());
    // Down to 3 inches: the line stands 3 inches below the page's top as the view shows it.
    HarnessMouseMove(press.x, press.y + 60);
    HarnessPumpUntilIdle();
    EXPECT_DOUBLE_EQ(page->GetMargins().top, 3.0);
    int shown = View()->GetPageOriginPixels().y - 200 + 360;
    std::vector<int> rows = ChangedRows(*View(), before);
    EXPECT_NE(std::find(rows.begin(), rows.end(), shown), rows.end()) << "no line at " << shown;
    EXPECT_EQ(std::find(rows.begin(), rows.end(), shown + 200), rows.end());
    HarnessMouseUp(press.x, press.y + 60);
    HarnessPumpUntilIdle();
}

TEST_F(RulersTest, ASecondQuickDragOfAMarkerDragsItAgain)
{
    StartWide();
    CDrawable* page = Page();
    page->SetMargins(CDoubleRect(1.0, 1.0, 1.0, 1.0));
    Repaint();
    CHorzRuler& ruler = F()->m_horzRuler;
    CRect c;
    ruler.GetClientRect(&c);
    const int o = F()->GetRulerOrigin().x;
    // A click on the marker, then at once a drag from it: the second press comes as a double
    // click.
    CPoint marker = Screen(ruler, o + 120, c.Height() / 2);
    CPoint to = Screen(ruler, o + 180, c.Height() / 2);
    HarnessMouseDown(marker.x, marker.y);
    HarnessMouseUp(marker.x, marker.y);
    HarnessPumpUntilIdle();
    ASSERT_DOUBLE_EQ(page->GetMargins().left, 1.0);
    HarnessMouseDown(marker.x, marker.y);
    HarnessMouseMove(to.x, to.y);
    HarnessMouseUp(to.x, to.y);
    HarnessPumpUntilIdle();
    EXPECT_DOUBLE_EQ(page->GetMargins().left, 1.5);
}

TEST_F(RulersTest, APressAwayFromTheMarkersStartsAGuidelineOfTheRulersKind)
{
    StartWide();
    CRecordingGuideTarget target;
    F()->SetRulerGuideTarget(&target);
    Page()->SetMargins(CDoubleRect(1.0, 1.0, 1.0, 1.0));
    Repaint();
    CPoint origin = F()->GetRulerOrigin();
    CRect hc, vc;
    F()->m_horzRuler.GetClientRect(&hc);
    F()->m_vertRuler.GetClientRect(&vc);
    CPoint h = Screen(F()->m_horzRuler, origin.x + 360, hc.Height() / 2);
    HarnessClick(h.x, h.y);
    CPoint v = Screen(F()->m_vertRuler, vc.Width() / 2, origin.y + 360);
    HarnessClick(v.x, v.y);
    // On a marker it is a margin drag, not a guideline.
    CPoint m = Screen(F()->m_horzRuler, origin.x + 120, hc.Height() / 2);
    HarnessClick(m.x, m.y);
    HarnessPumpUntilIdle();
    ASSERT_EQ(target.m_calls.size(), 2u);
    EXPECT_TRUE(target.m_calls[0]);
    EXPECT_FALSE(target.m_calls[1]);
    F()->SetRulerGuideTarget(nullptr);
}

TEST_F(RulersTest, ExtentMarksAreDrawnInvertedAndTakenAway)
{
    StartWide();
    Page()->SetMargins(CDoubleRect(3.0, 3.0, 3.0, 3.0));
    Repaint();
    CHorzRuler& horz = F()->m_horzRuler;
    CVertRuler& vert = F()->m_vertRuler;
    CRect hc, vc;
    horz.GetClientRect(&hc);
    vert.GetClientRect(&vc);
    CRect extent(200, 150, 330, 260);
    CRect tools;
    F()->m_toolsBar.GetClientRect(&tools);
    CPoint h = GetExtentOffset(TRUE, View()->GetPageOriginPixels(), View()->GetScrollPosition(), tools.Width(),
                               vc.Width());
    CPoint v = GetExtentOffset(FALSE, View()->GetPageOriginPixels(), View()->GetScrollPosition(), tools.Width(),
                               vc.Width());
    int x = extent.left + h.x;
    int y = extent.top + v.y;
    int below = hc.bottom - 2;
    COLORREF beforeH = Pixel(horz, x, below);
    COLORREF beforeV = Pixel(vert, vc.right - 2, y);
    F()->ShowExtentOnRulers(extent);
    EXPECT_EQ(horz.m_extentMarks.m_extentRect, CRect(x, hc.top, extent.right + h.x, hc.bottom));
    EXPECT_EQ(vert.m_extentMarks.m_extentRect, CRect(vc.left, y, vc.right, extent.bottom + v.y));
    EXPECT_EQ(Pixel(horz, x, below), (~beforeH) & 0xFFFFFF);
    EXPECT_EQ(Pixel(vert, vc.right - 2, y), (~beforeV) & 0xFFFFFF);
    // Only the lower half of the horizontal ruler carries them.
    EXPECT_EQ(Pixel(horz, x, 1), Pixel(horz, x - 5, 1));
    F()->ShowExtentOnRulers(CRect(-1, -1, -1, -1));
    EXPECT_EQ(horz.m_extentMarks.m_extentRect, CRect(-1, -1, -1, -1));
    EXPECT_EQ(Pixel(horz, x, below), beforeH);
    EXPECT_EQ(Pixel(vert, vc.right - 2, y), beforeV);
}

TEST_F(RulersTest, HiddenRulersAreNotRedrawnAndShowNoExtent)
{
    StartWide();
    F()->ToggleRulers();
    HarnessPumpUntilIdle();
    ASSERT_FALSE(F()->AreRulersShown());
    F()->ShowExtentOnRulers(CRect(200, 150, 330, 260));
    EXPECT_FALSE(F()->m_horzRuler.m_extentMarks.IsShown());
    F()->ToggleRulers();
    HarnessPumpUntilIdle();
    EXPECT_TRUE(F()->m_horzRuler.IsWindowVisible());
}

} // namespace
