// The canvas tools' drag loop on a real document window: the XOR feedback shown while the
// button is held, redrawn only on change, removed exactly, and the refresh queue going on.
#include <win32.h>
#include <win32_harness.h>

#include <vector>

#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/drag_feedback.h"

using kiln_test::Drag;

namespace
{

// A rectangle from the press to the cursor; records what the loop asks of it.
class CRectFeedback final : public IToolDragFeedback
{
public:
    CRectFeedback(CDocumentWindow* window, CIntPoint press) : m_window(window), m_press(press) {}

    int Track(CIntPoint cursor) override
    {
        ++m_tracks;
        if (m_shownCount > 0)
            m_pixelsWhileShown.push_back(ScreenAt(m_shown.BottomRight() - CIntPoint(1, 1)));
        if (m_stopAfter > 0 && m_tracks >= m_stopAfter)
            return DRAG_STOP;
        m_next = CIntRect(m_press, cursor);
        if (m_next.Width() < 2 || m_next.Height() < 2)
            return DRAG_SAME;
        return m_shownCount > 0 && m_next == m_shown ? DRAG_SAME : DRAG_CHANGED;
    }
    void Accept() override
    {
        m_shown = m_next;
        m_shownCount = 1;
        m_accepted.push_back(m_shown);
    }
    void Draw() override
    {
        ++m_draws;
        m_window->DrawXorRect(m_shown);
    }
    COLORREF ScreenAt(CIntPoint client) const
    {
        const CIntPoint s = m_window->ClientToScreenPoint(client);
        return w32::HarnessScreenPixel(s.x, s.y);
    }

    CDocumentWindow* m_window;
    CIntPoint m_press;
    CIntRect m_next;
    CIntRect m_shown;
    int m_shownCount = 0;
    int m_tracks = 0;
    int m_draws = 0;
    int m_stopAfter = 0;
    std::vector<CIntRect> m_accepted;
    std::vector<COLORREF> m_pixelsWhileShown;
};

class DragLoopTest : public kiln_test::CProgramDocumentTest
{
protected:
    CDocumentWindow* Open()
    {
        CDocumentWindow* w =
            OpenComposition(new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
                            CIntPoint(400, 300));
        if (w)
        {
            w->ZoomToStep(0);
            w32::HarnessPumpUntilIdle();
            w->GetRefreshQueue()->DrainAll(1);
        }
        return w;
    }
    static std::vector<COLORREF> Screen(CDocumentWindow* w)
    {
        std::vector<COLORREF> pixels;
        const CIntRect view = w->GetViewRect();
        for (int y = view.top; y < view.bottom; y += 3)
            for (int x = view.left; x < view.right; x += 3)
            {
                const CIntPoint s = w->ClientToScreenPoint(CIntPoint(x, y));
                pixels.push_back(w32::HarnessScreenPixel(s.x, s.y));
            }
        return pixels;
    }
    // The loop runs in the press, as a tool's does.
    static void DragWith(CDocumentWindow* w, CRectFeedback* f, CIntPoint from,
                         std::initializer_list<CIntPoint> to, int* result, int passes = 2)
    {
        // Several passes at each point: the later ones find nothing changed.
        kiln_test::QueueDrag(w, from, to, passes, 0);
        *result = w->RunToolDrag(f);
        // The press the loop ran in and the moves it polled are not delivered again.
        MSG msg;
        EXPECT_FALSE(
            PeekMessageA(&msg, w->GetHandle(), WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_NOREMOVE));
        w32::HarnessPumpUntilIdle();
    }
};

TEST_F(DragLoopTest, FeedbackIsDrawnOncePerChangeAndRemovedExactly)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            const CIntPoint o = w->GetViewRect().TopLeft();
            const std::vector<COLORREF> before = Screen(w);
            CRectFeedback f(w, o + CIntPoint(20, 20));
            int result = -5;
            DragWith(w, &f, o + CIntPoint(20, 20),
                     {o + CIntPoint(60, 50), o + CIntPoint(60, 50), o + CIntPoint(90, 70)},
                     &result);
            EXPECT_EQ(result, 1);
            ASSERT_EQ(f.m_accepted.size(), 2u);
            EXPECT_EQ(f.m_accepted[0], CIntRect(o + CIntPoint(20, 20), o + CIntPoint(60, 50)));
            EXPECT_EQ(f.m_accepted[1], CIntRect(o + CIntPoint(20, 20), o + CIntPoint(90, 70)));
            // Shown, removed, shown, removed: nothing in between for the unchanged passes.
            EXPECT_EQ(f.m_draws, 4);
            EXPECT_GE(f.m_tracks, 3);
            // While shown the rectangle's corner is inverted over the white image.
            ASSERT_FALSE(f.m_pixelsWhileShown.empty());
            EXPECT_NE(f.m_pixelsWhileShown.front(), RGB(255, 255, 255));
            EXPECT_EQ(Screen(w), before);
        });
}

TEST_F(DragLoopTest, StopEndsTheLoopAndLeavesNothing)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            const CIntPoint o = w->GetViewRect().TopLeft();
            const std::vector<COLORREF> before = Screen(w);
            CRectFeedback f(w, o + CIntPoint(10, 10));
            f.m_stopAfter = 3;
            int result = -5;
            DragWith(w, &f, o + CIntPoint(10, 10),
                     {o + CIntPoint(50, 40), o + CIntPoint(70, 60), o + CIntPoint(80, 90)},
                     &result);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(f.m_tracks, 3);
            EXPECT_EQ(f.m_draws % 2, 0);
            EXPECT_EQ(Screen(w), before);
        });
}

TEST_F(DragLoopTest, TheRefreshQueueGoesOnUnderTheDragAndTheFeedbackSurvivesIt)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            const CIntRect view = w->GetViewRect();
            const CIntPoint o = view.TopLeft();
            const std::vector<COLORREF> before = Screen(w);
            CRefreshQueue* queue = w->GetRefreshQueue();
            ASSERT_NE(queue, nullptr);
            ASSERT_TRUE(queue->IsEmpty());
            ASSERT_EQ(queue->AddRegion(view, 0), 1);
            const int entries = queue->GetCount();
            ASSERT_GT(entries, 0);
            CRectFeedback f(w, o + CIntPoint(5, 5));
            int result = -5;
            DragWith(w, &f, o + CIntPoint(5, 5), {o + CIntPoint(300, 250)}, &result, 4 * entries);
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(queue->IsEmpty());
            // The repaints did not take the feedback away: its corner stayed inverted on every
            // pass, and after the end nothing is left.
            for (COLORREF c : f.m_pixelsWhileShown)
                EXPECT_NE(c, RGB(255, 255, 255));
            EXPECT_EQ(f.m_draws % 2, 0);
            queue->DrainAll(1);
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(Screen(w), before);
        });
}

} // namespace
