// The document window's keys and the Hand's drag in the running program on the headless screen.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"

using kiln_test::Drag;

namespace
{

class DocumentInputTest : public kiln_test::CProgramDocumentTest
{
protected:
    CDocumentWindow* Open(int width, int height, CIntPoint size = CIntPoint(400, 300))
    {
        return OpenComposition(new CComposition(width, height, 1, 300.0, 0, COLOR_MODE_RGB,
                                                MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
                               size);
    }
    static int Step(CDocumentWindow* w)
    {
        return w->GetZoom() - w->GetComposition()->GetViewLevel();
    }
};

TEST_F(DocumentInputTest, PlusAndMinusStepTheZoomWithinSixEachWay)
{
    RunWith([&] {
        CDocumentWindow* w = Open(2000, 1600);
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        ASSERT_EQ(Step(w), 0);
        w->OnKey(TOOLKEY_PLUS, 0);
        EXPECT_EQ(Step(w), 1);
        w->OnKey(TOOLKEY_MINUS, 0);
        w->OnKey(TOOLKEY_MINUS, 0);
        EXPECT_EQ(Step(w), -1);
        w->ZoomToStep(-6);
        ASSERT_EQ(Step(w), -6);
        w->OnKey(TOOLKEY_MINUS, 0);
        EXPECT_EQ(Step(w), -6);
    });
}

TEST_F(DocumentInputTest, HandScrollsAgainstTheDragAndStopsAtTheRange)
{
    RunWith([&] {
        CDocumentWindow* w = Open(2000, 1600);
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        g_app->SetCurrentTool(TOOLNO_HAND);
        const CIntPoint range = w->GetScrollRange();
        ASSERT_GT(range.x, 100);
        ASSERT_GT(range.y, 100);
        const CIntPoint start = w->GetScrollPosition();
        const CIntRect view = w->GetViewRect();
        const CIntPoint centre = view.TopLeft() + CIntPoint(view.Width() / 2, view.Height() / 2);

        Drag(w, centre, {centre + CIntPoint(-30, -20), centre + CIntPoint(-40, -25)});
        ASSERT_LE(start.x + 40, range.x);
        ASSERT_LE(start.y + 25, range.y);
        const CIntPoint expected = start + CIntPoint(40, 25);
        EXPECT_EQ(w->GetScrollPosition().x, expected.x);
        EXPECT_EQ(w->GetScrollPosition().y, expected.y);

        // Far beyond the top left: the scroll stops at 0.
        w->SetScrollX(10);
        w->SetScrollY(5);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(w->GetScrollPosition().x, 10);
        ASSERT_EQ(w->GetScrollPosition().y, 5);
        Drag(w, centre, {centre + CIntPoint(30, 20), centre + CIntPoint(40, 25)});
        EXPECT_EQ(w->GetScrollPosition().x, 0);
        EXPECT_EQ(w->GetScrollPosition().y, 0);

        // The pointer stays within the shown image: beyond the view's corner it moves no further.
        w->SetScrollX(500);
        w->SetScrollY(400);
        w32::HarnessPumpUntilIdle();
        Drag(w, centre, {view.BottomRight() + CIntPoint(50, 50)});
        EXPECT_EQ(w->GetScrollPosition().x, 500 - (view.right - 1 - centre.x));
        EXPECT_EQ(w->GetScrollPosition().y, 400 - (view.bottom - 1 - centre.y));

        // Towards the top left from the middle.
        w->SetScrollX(500);
        w->SetScrollY(400);
        w32::HarnessPumpUntilIdle();
        Drag(w, centre, {centre + CIntPoint(60, 50)});
        EXPECT_EQ(w->GetScrollPosition().x, 440);
        EXPECT_EQ(w->GetScrollPosition().y, 350);

        // And at the far end.
        w->SetScrollX(range.x - 10);
        w->SetScrollY(range.y - 5);
        w32::HarnessPumpUntilIdle();
        Drag(w, centre, {centre - CIntPoint(40, 25)});
        EXPECT_EQ(w->GetScrollPosition().x, range.x);
        EXPECT_EQ(w->GetScrollPosition().y, range.y);
    });
}

} // namespace
