// Document windows on the headless screen of a running program: creation and placement, the
// zoom steps about the centre of the view, the Kiln mode's levels, centring, scroll limits with
// rulers, the Rulers toggle over every window and the View menu's enabling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/app/tests/program_document_test.h"
#include "kiln/app/view_menu.h"
#include "kiln/app/window_procs.h"
#include "kiln/document/image_document.h"
#include "kiln/document/tests/composition_fixture.h"
#include "kiln/foundation/paths.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/ui/window_helpers.h"

namespace
{

class DocumentWindowTest : public CProgramDocumentTest
{
protected:
    // A document of one composition; its window owns it.
    CDocumentWindow* Open(int width, int height, int kiln = 0, CIntPoint size = CIntPoint(400, 300))
    {
        return OpenComposition(new CComposition(width, height, 1, 300.0, 0, COLOR_MODE_RGB,
                                                MakeWhiteColor(COLOR_MODE_RGB), kiln, nullptr),
                               size);
    }

    static bool IsChecked(int id)
    {
        return (GetMenuState(g_appMenu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
};

TEST_F(DocumentWindowTest, AZoomStepKeepsTheCentreOfTheViewAndRefusesTooMuch)
{
    RunWith([&] {
        CDocumentWindow* w = Open(2000, 1600);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsDocumentWindow());
        EXPECT_EQ(FirstDocumentWindow(), w);
        EXPECT_EQ(w->MaxZoomIn(0), 4);

        const CIntRect area = w->GetVisibleImageArea();
        const CIntPoint centre = area.TopLeft() + CIntPoint(area.Width() / 2, area.Height() / 2);
        const CRealPoint before = w->ViewPointToImageReal(centre);
        w->ZoomToStep(2);
        EXPECT_EQ(w->GetZoom(), 2);
        const CIntRect after = w->GetVisibleImageArea();
        const CIntPoint fixed = after.TopLeft() + CIntPoint(after.Width() / 2, after.Height() / 2);
        const CRealPoint now = w->ViewPointToImageReal(fixed);
        EXPECT_NEAR(now.x, before.x, 4.0);
        EXPECT_NEAR(now.y, before.y, 4.0);
        EXPECT_TRUE(IsChecked(ID_ZOOM_IN_FIRST + 2));
        EXPECT_FALSE(IsChecked(ID_ZOOM_IN_FIRST));

        // Beyond MaxZoomIn nothing moves.
        const CIntPoint scroll = w->GetScrollPosition();
        char title[256] = "";
        GetWindowTextA(w->GetHandle(), title, sizeof(title));
        w->SetZoomAt(5, before, centre, 1);
        EXPECT_EQ(w->GetZoom(), 2);
        EXPECT_EQ(w->GetScrollPosition(), scroll);
        char titleAfter[256] = "";
        GetWindowTextA(w->GetHandle(), titleAfter, sizeof(titleAfter));
        EXPECT_STREQ(titleAfter, title);
    });
}

TEST_F(DocumentWindowTest, KilnModeReducesThroughTheLevels)
{
    RunWith([&] {
        CDocumentWindow* w = Open(4096, 4096, 1);
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        struct Case
        {
            int step, level, zoom, checked;
        } cases[] = {
            {-3, 3, 0, ID_ZOOM_OUT_FIRST + 3},
            {0, 0, 0, ID_ZOOM_OUT_FIRST},
            {2, 0, 2, ID_ZOOM_IN_FIRST + 2},
            {-6, 6, 0, ID_ZOOM_OUT_FIRST + 6},
        };
        for (const Case& k : cases)
        {
            w->ZoomToStep(k.step);
            EXPECT_EQ(c->GetViewLevel(), k.level) << k.step;
            EXPECT_EQ(w->GetZoom(), k.zoom) << k.step;
            EXPECT_TRUE(IsChecked(k.checked)) << k.step;
        }
    });
}

TEST_F(DocumentWindowTest, ASmallImageIsCentredAndDoesNotScroll)
{
    RunWith([&] {
        CDocumentWindow* w = Open(100, 80);
        ASSERT_NE(w, nullptr);
        w->SetClientSize(CIntPoint(400, 300));
        w->OnSize(CIntPoint(400, 300));
        EXPECT_EQ(w->GetViewOrigin(), CIntPoint(150, 110));
        EXPECT_EQ(w->GetScrollRange(), CIntPoint(0, 0));
        EXPECT_EQ(w->ImagePointToView(CIntPoint(0, 0)), CIntPoint(150, 110));
        EXPECT_EQ(w->ViewPointToImage(CIntPoint(160, 120)), CIntPoint(10, 10));
        w->ScrollBy(CIntPoint(0, 0));
        EXPECT_EQ(w->GetScrollPosition(), CIntPoint(0, 0));
    });
}

TEST_F(DocumentWindowTest, RulersToggleEveryWindowAndTheirScrollLimits)
{
    RunWith([&] {
        CDocumentWindow* a = Open(3000, 3000);
        CDocumentWindow* b = Open(2500, 2500);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        a->ZoomToStep(0);
        b->ZoomToStep(0);
        const CIntPoint rangeA = a->GetScrollRange();
        const CIntPoint rangeB = b->GetScrollRange();
        ASSERT_FALSE(g_app->GetShowRulers());
        ToggleRulers(g_app);
        EXPECT_TRUE(IsChecked(ID_VIEW_RULERS));
        for (CDocumentWindow* w : {a, b})
        {
            EXPECT_EQ(w->GetViewRect().TopLeft(), CIntPoint(15, 15));
            EXPECT_EQ(w->GetRulerThickness(), CIntPoint(15, 15));
        }
        EXPECT_EQ(a->GetScrollRange(), rangeA + CIntPoint(15, 15));
        EXPECT_EQ(b->GetScrollRange(), rangeB + CIntPoint(15, 15));

        // The page follows the view, which is the client less the rulers.
        const CIntPoint client = a->GetClientArea().GetSize();
        a->OnSize(client);
        EXPECT_EQ(a->GetPageSize(), CIntPoint((client.x - 15) / 4 * 4, (client.y - 15) / 4 * 4));

        ToggleRulers(g_app);
        EXPECT_FALSE(IsChecked(ID_VIEW_RULERS));
        EXPECT_EQ(a->GetViewRect().TopLeft(), CIntPoint(0, 0));
        EXPECT_EQ(a->GetScrollRange(), rangeA);
    });
}

TEST_F(DocumentWindowTest, ViewMenuEnablesTheZoomInItemsTheImageAllows)
{
    struct Case
    {
        int width, enabledZoomIn;
    } cases[] = {{40000, 0}, {5000, 3}};
    RunWith([&] {
        for (const Case& k : cases)
        {
            CDocumentWindow* w = Open(k.width, 64);
            ASSERT_NE(w, nullptr);
            g_app->SetActiveDocument(w->GetDocument());
            DisableViewMenu();
            UpdateViewMenu(g_app);
            for (int i = 0; i <= MAX_ZOOM_STEP; ++i)
            {
                EXPECT_EQ(CApplicationBase::IsCommandGreyed(ID_ZOOM_IN_FIRST + i),
                          i >= k.enabledZoomIn)
                    << k.width << " " << i;
                EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_ZOOM_OUT_FIRST + i));
            }
            EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_VIEW_RULERS));
            g_app->SetActiveDocument(nullptr);
            delete w;
        }
        // Without a document only the Toolbar item is enabled.
        DisableViewMenu();
        UpdateViewMenu(g_app);
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_ZOOM_OUT_FIRST));
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_VIEW_RULERS));
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_VIEW_TOOLBAR));
    });
}

TEST_F(DocumentWindowTest, TheEleventhWindowStartsOverAtTheCorner)
{
    RunWith([&] {
        std::vector<CDocumentWindow*> windows;
        for (int i = 0; i < 11; ++i)
            windows.push_back(Open(200, 150, 0, CIntPoint(200, 150)));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(windows[i]->GetPosition(), CIntPoint(2 + 10 * i, 2 + 10 * i)) << i;
        EXPECT_EQ(windows[10]->GetPosition(), CIntPoint(2, 2));
    });
}

TEST_F(DocumentWindowTest, ZoomCommandWithoutADocumentBeeps)
{
    RunWith([&] {
        const std::size_t beeps = w32::HarnessBeepLog().size();
        EXPECT_EQ(HandleViewCommand(g_app, ID_ZOOM_IN_FIRST + 1), 1);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
        const int shown = g_app->GetShowSelection();
        EXPECT_EQ(HandleViewCommand(g_app, ID_VIEW_SELECTION), 1);
        EXPECT_EQ(g_app->GetShowSelection(), !shown);
        EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 2);
        EXPECT_EQ(HandleViewCommand(g_app, 10100), 0);
    });
}

TEST_F(DocumentWindowTest, StatusTextIsBounded)
{
    RunWith([&] {
        CDocumentWindow* w = Open(200, 150);
        ASSERT_NE(w, nullptr);
        const std::string longText(2000, '9');
        w->SetStatusText(longText.c_str());
        ASSERT_NE(w->GetStatusText(), nullptr);
        EXPECT_EQ(std::string(w->GetStatusText()), longText.substr(0, 255));
        w->SetStatusText(nullptr);
        EXPECT_EQ(w->GetStatusText(), nullptr);
    });
}

} // namespace

namespace
{

TEST_F(DocumentWindowTest, OnlyARealScrollDiscardsTheRedoSteps)
{
    RunWith([&] {
        CDocumentWindow* w = Open(2000, 1600);
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        ASSERT_GT(w->GetScrollRange().x, 0);
        CComposition* c = w->GetComposition();
        auto* object = new CObjectLayer(64, 64, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        GetModeChannelCount(COLOR_MODE_RGB), 3, 0);
        ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
        object->SetSelected(1);
        ASSERT_TRUE(c->CheckpointSelectedObjects(0));
        ASSERT_TRUE(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0));
        ASSERT_TRUE(c->UndoSelectedObjects());
        ASSERT_TRUE(c->CanRedoSelected());

        // The zoom step kept the view's centre, wherever that leaves the scroll position.
        const CIntPoint start = w->GetScrollPosition();
        ASSERT_LE(start.x + 16, w->GetScrollRange().x);
        w->ScrollBy(CIntPoint(0, 0));
        EXPECT_TRUE(c->CanRedoSelected()) << "no scroll, nothing discarded";
        EXPECT_EQ(w->GetScrollPosition(), start);
        w->ScrollBy(CIntPoint(16, 0));
        EXPECT_EQ(w->GetScrollPosition(), CIntPoint(start.x + 16, start.y));
        EXPECT_FALSE(c->CanRedoSelected());
        // The scroll bar follows, and SetScrollX goes back through the same path.
        w->SetScrollX(start.x);
        EXPECT_EQ(w->GetScrollPosition(), start);
    });
}

} // namespace
