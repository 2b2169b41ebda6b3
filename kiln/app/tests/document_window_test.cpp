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
#include "kiln/app/document_shell.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/app/view_menu.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/color_table.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/ui/palette_base.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/ui/meter_window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

class DocumentWindowTest : public kiln_test::CProgramDocumentTest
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
        return (GetMenuState(Shell().m_menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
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
        EXPECT_TRUE(IsChecked(ID_ZOOM_IN_1 + 2));
        EXPECT_FALSE(IsChecked(ID_ZOOM_IN_1));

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
            {-3, 3, 0, ID_ZOOM_OUT_1 + 3},
            {0, 0, 0, ID_ZOOM_OUT_1},
            {2, 0, 2, ID_ZOOM_IN_1 + 2},
            {-6, 6, 0, ID_ZOOM_OUT_1 + 6},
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
                EXPECT_EQ(CApplicationBase::IsCommandGreyed(ID_ZOOM_IN_1 + i), i >= k.enabledZoomIn)
                    << k.width << " " << i;
                EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_ZOOM_OUT_1 + i));
            }
            EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_VIEW_RULERS));
            g_app->SetActiveDocument(nullptr);
            delete w;
        }
        // Without a document only the Toolbar item is enabled, once there is a Ribbon to show.
        DisableViewMenu();
        UpdateViewMenu(g_app);
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_ZOOM_OUT_1));
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_VIEW_RULERS));
        EXPECT_EQ(CApplicationBase::IsCommandGreyed(ID_VIEW_TOOLBAR), g_app->GetRibbon() == nullptr);
    });
}

TEST_F(DocumentWindowTest, TheEleventhWindowStartsOverAtTheCorner)
{
    RunWith([&] {
        // The Tools palette stands clear of the left edge: the windows start in the corner.
        if (g_app->GetToolbar() && g_app->GetToolbar()->GetHostWindow())
            g_app->GetToolbar()->GetHostWindow()->SetPosition(CIntPoint(300, 0));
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
        EXPECT_EQ(HandleViewCommand(g_app, ID_ZOOM_IN_1 + 1), 1);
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

TEST_F(DocumentWindowTest, TheWheelScrollsTheActiveDocumentThreeLinesANotch)
{
    RunWith([&] {
        CDocumentWindow* w = Open(4000, 3200);
        ASSERT_NE(w, nullptr);
        w->ZoomToStep(0);
        w->SetScrollX(0);
        w->SetScrollY(0);
        const int line = w->GetPort()->m_vertLineStep;
        const int across = w->GetPort()->m_horzLineStep;
        ASSERT_GT(line, 0);
        const HWND hwnd = w->GetHandle();
        // Down one notch, sent to the window itself.
        SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        EXPECT_EQ(w->GetScrollPosition(), CIntPoint(0, 3 * line));
        EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 3 * line);
        // Up one notch, sent to the frame as when it has the focus.
        SendMessageA(Shell().m_frame, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
        EXPECT_EQ(w->GetScrollPosition(), CIntPoint(0, 0));
        // Up again at the top does nothing; Shift scrolls across.
        SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
        EXPECT_EQ(w->GetScrollPosition(), CIntPoint(0, 0));
        SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
        EXPECT_EQ(w->GetScrollPosition(), CIntPoint(6 * across, 0));
    });
}

} // namespace

// The document's object commands through the real window and shell.
namespace
{

using kiln_test::LevelPixel;
using kiln_test::PaintLevel;

// A selected object of the document's mode, added at a place.
CObjectLayer* AddSelectedObject(CDocumentWindow* w, int width, int height, CIntPoint at)
{
    CComposition* c = w->GetComposition();
    const int mode = c->GetColorMode();
    auto* object = new CObjectLayer(width, height, mode, MakeWhiteColor(mode),
                                    GetModeChannelCount(mode), 3, c->IsKilnMode());
    EXPECT_TRUE(c->AddObject(object, at));
    object->SetSelected(1);
    return object;
}

int Pixel(CObjectLayer* object, int x, int y, int c)
{
    int cancelled = 0;
    EXPECT_TRUE(object->UpdateLevel(0, 0, &cancelled));
    return LevelPixel(object->GetLevel0(), x, y, c);
}

CIntPoint CentreOf(const CIntRect& r)
{
    return r.TopLeft() + CIntPoint(r.Width() / 2, r.Height() / 2);
}

TEST_F(DocumentWindowTest, SetZoomKeepsTheFullResolutionCentreAcrossLevels)
{
    RunWith([&] {
        CDocumentWindow* w = Open(4096, 4096, 1);
        ASSERT_NE(w, nullptr);
        CImageDocument* d = w->GetDocument();
        CComposition* c = w->GetComposition();
        d->SetZoom(-3);
        ASSERT_EQ(c->GetViewLevel(), 3);
        // Off the image's centre, so that a point taken at the wrong level shows.
        w->ScrollBy(CIntPoint(40, 30) - w->GetScrollPosition());
        struct Case
        {
            int step, level, zoom;
        } cases[] = {{2, 0, 2}, {-2, 2, 0}, {-1, 1, 0}, {1, 0, 1}};
        for (const Case& k : cases)
        {
            const CRealPoint before = w->ViewPointToImageReal(CentreOf(w->GetVisibleImageArea()));
            d->SetZoom(k.step);
            EXPECT_EQ(c->GetViewLevel(), k.level) << k.step;
            EXPECT_EQ(w->GetZoom(), k.zoom) << k.step;
            const CRealPoint after = w->ViewPointToImageReal(CentreOf(w->GetVisibleImageArea()));
            // Within one screen pixel of the coarser of the two scales.
            EXPECT_NEAR(after.x, before.x, 8.0) << k.step;
            EXPECT_NEAR(after.y, before.y, 8.0) << k.step;
        }
        EXPECT_TRUE(IsChecked(ID_ZOOM_IN_1 + 1));
        EXPECT_TRUE(w->IsZoomPending());
    });
}

TEST_F(DocumentWindowTest, BalanceMovesTheZoomIntoTheLevelsKeepingTheTopLeftCorner)
{
    RunWith([&] {
        CDocumentWindow* w = Open(4096, 4096, 1);
        ASSERT_NE(w, nullptr);
        CImageDocument* d = w->GetDocument();
        CComposition* c = w->GetComposition();
        struct Case
        {
            int startStep, windowZoom, level, zoom;
        } cases[] = {
            // Enlarged at level 3: two steps come out of the level.
            {-3, 2, 1, 0},
            // Enlarged beyond the reduction the level holds.
            {-1, 3, 0, 2},
            // Reduced at full resolution: the reduction goes into the levels.
            {0, -2, 2, 0},
        };
        for (const Case& k : cases)
        {
            d->SetZoom(k.startStep);
            w->ScrollBy(CIntPoint(24, 16));
            // What the zoom tool does before it hands over: the window's zoom alone changes.
            w->SetZoomAt(k.windowZoom, w->ViewPointToImageReal(CIntPoint(0, 0)), CIntPoint(0, 0),
                         0);
            ASSERT_EQ(w->GetZoom(), k.windowZoom) << k.startStep;
            const CRealPoint corner = w->ViewPointToImageReal(CIntPoint(0, 0));
            d->BalanceZoomAndLevel();
            EXPECT_EQ(c->GetViewLevel(), k.level) << k.startStep;
            EXPECT_EQ(w->GetZoom(), k.zoom) << k.startStep;
            const CRealPoint now = w->ViewPointToImageReal(CIntPoint(0, 0));
            EXPECT_NEAR(now.x, corner.x, 4.0) << k.startStep;
            EXPECT_NEAR(now.y, corner.y, 4.0) << k.startStep;
            EXPECT_GT(corner.x, 8.0) << "the corner is away from the origin";
        }
    });
}

// The meter of the running program, watched: what the flip showed, and a press on Stop.
class CWatchedMeter final : public IProgressMeter
{
public:
    int Open(int noCancel) override
    {
        ++m_opens;
        return m_real->Open(noCancel);
    }
    int Update(const char* title, int count, int total, bool setTitle, int noCancel) override
    {
        m_shown = m_shown || MeterWindowExists();
        if (m_window && m_window->GetStatusText())
            m_status = m_window->GetStatusText();
        if (m_pressStop && count > 0 && MeterWindowExists())
        {
            m_pressStop = false;
            RECT r;
            GetWindowRect(GetDlgItem(GetMeterWindow(), METER_STOP_ID), &r);
            w32::HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        return m_real->Update(title, count, total, setTitle, noCancel);
    }
    void Close() override
    {
        ++m_closes;
        m_real->Close();
    }

    IProgressMeter* m_real = nullptr;
    CDocumentWindow* m_window = nullptr;
    bool m_pressStop = false;
    bool m_shown = false;
    std::string m_status;
    int m_opens = 0;
    int m_closes = 0;
};

TEST_F(DocumentWindowTest, ADirectFlipShowsTheMeterAndItsStopPutsEverythingBack)
{
    RunWith([&] {
        for (bool stop : {false, true})
        {
            CDocumentWindow* w = Open(600, 300);
            ASSERT_NE(w, nullptr);
            CImageDocument* d = w->GetDocument();
            CObjectLayer* object = AddSelectedObject(w, 200, 10, CIntPoint(0, 0));
            PaintLevel(object->GetLevel0(), 0, [](int x, int) { return x; });
            CWatchedMeter meter;
            meter.m_real = g_progressMeterService.Get();
            ASSERT_NE(meter.m_real, nullptr);
            meter.m_window = w;
            meter.m_pressStop = stop;
            g_progressMeterService.Install(&meter);
            const int result = d->FlipHorizontal();
            g_progressMeterService.Install(meter.m_real);

            EXPECT_EQ(result, 1) << stop;
            EXPECT_TRUE(meter.m_shown) << stop;
            EXPECT_GE(meter.m_opens, 1) << stop;
            EXPECT_FALSE(MeterWindowExists()) << stop;
            EXPECT_EQ(GetNestedProgress().GetLevel(), -1) << "every level ended";
            EXPECT_FALSE(meter.m_status.empty()) << "the percentage showed in the status";
            EXPECT_EQ(w->GetStatusText(), nullptr) << "and was cleared";
            if (stop)
            {
                EXPECT_EQ(Pixel(object, 0, 0, 0), 0);
                EXPECT_EQ(Pixel(object, 199, 0, 0), 199);
                EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE);
            }
            else
            {
                EXPECT_EQ(Pixel(object, 0, 0, 0), 199);
                EXPECT_EQ(Pixel(object, 199, 0, 0), 0);
                EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_FLIP_OBJECT);
                ASSERT_TRUE(d->Undo());
                EXPECT_EQ(Pixel(object, 0, 0, 0), 0);
            }
            g_app->SetActiveDocument(nullptr);
            delete w;
        }
    });
}

TEST_F(DocumentWindowTest, ClearFillsWithTheApplicationsToolsColour)
{
    RunWith([&] {
        CDocumentWindow* w = Open(300, 200);
        ASSERT_NE(w, nullptr);
        CObjectLayer* object = AddSelectedObject(w, 40, 30, CIntPoint(10, 10));
        for (int c = 0; c < 3; ++c)
            PaintLevel(object->GetLevel0(), c, [c](int, int) { return 20 + c; });

        // An indexed document takes the index of the table's nearest entry.
        auto* composition = new CComposition(100, 80, 1, 300.0, 0, COLOR_MODE_INDEXED,
                                             MakeWhiteColor(COLOR_MODE_INDEXED), 0, nullptr);
        auto* table = new CColorTable;
        table->SetGrayRamp();
        table->SetEntry(3, 255, 255, 255);
        composition->SetColorTable(table);
        auto* indexedDocument = new CImageDocument(composition, CIntPoint(200, 150), nullptr, 0);
        CDocumentWindow* indexed = indexedDocument->GetView();
        ASSERT_NE(indexed, nullptr);
        CObjectLayer* indexedObject = AddSelectedObject(indexed, 20, 20, CIntPoint(0, 0));

        g_documentShellService.Install(&GetApplicationDocumentShell());
        const int result = w->GetDocument()->Clear();
        const int indexedResult = indexedDocument->Clear();
        g_documentShellService.Install(&m_shell);
        ASSERT_EQ(result, 1);
        ASSERT_EQ(indexedResult, 1);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(Pixel(object, 0, 0, c), 255) << c;
            EXPECT_EQ(Pixel(object, 39, 29, c), 255) << c;
        }
        EXPECT_EQ(Pixel(indexedObject, 5, 5, 0), 3);
    });
}

TEST(ApplicationDocumentShellTest, TheToolsColourIsTheBackgroundSwatchInTheAskedMode)
{
    IDocumentShell& shell = GetApplicationDocumentShell();
    struct Case
    {
        int mode;
        CColor expected;
    } cases[] = {
        {COLOR_MODE_RGB, CColor(255, 255, 255, 0)},
        {COLOR_MODE_GRAY, CColor(255, 0, 0, 0)},
        {COLOR_MODE_CMYK, CColor(0, 0, 0, 0)},
    };
    for (const Case& k : cases)
    {
        CColor color(1, 2, 3, 4);
        shell.GetToolsColorForMode(k.mode, nullptr, &color);
        for (int c = 0; c < GetModeChannelCount(k.mode); ++c)
            EXPECT_EQ(color.GetChannel(c), k.expected.GetChannel(c)) << k.mode << " " << c;
    }
    // Indexed: the nearest entry's index in channel 0, the rest left as it was.
    CColorTable table;
    table.SetGrayRamp();
    table.SetEntry(3, 255, 255, 255);
    CColor color(9, 8, 7, 6);
    shell.GetToolsColorForMode(COLOR_MODE_INDEXED, &table, &color);
    EXPECT_EQ(color.GetChannel(0), 3);
    EXPECT_EQ(color.GetChannel(1), 8);
}

} // namespace
