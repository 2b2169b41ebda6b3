// The passive palettes in the running program: the Info palette reading the pixel under the
// pointer of a real document in each mode, the free swap counted over the open documents, the
// status bar's size field and info window, the Ribbon running commands on the active document,
// and the Preview palette grabbing and adjusting the screen under it.
#include <win32.h>
#include <win32_harness.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_shell.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/palettes/ribbon.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/testing/flat_separation.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/ui_shell.h"

namespace
{

class PaletteReadoutsTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        g_app->SetEyedropperRadius(0);
        std::memcpy(&m_tables, &g_separationTables, sizeof(m_tables));
        m_programPalettes = GetPalettes();
    }
    void RemoveStepServices() override
    {
        GetPalettes() = m_programPalettes;
        for (CPaletteGroupWindow* group : m_groups)
            delete group;
        m_groups.clear();
        std::memcpy(&g_separationTables, &m_tables, sizeof(m_tables));
    }
    CPaletteGroupWindow* Host(CPaletteBase* palette, const CIntRect& rect, bool tabs)
    {
        auto* group = new CPaletteGroupWindow(rect, tabs);
        m_groups.push_back(group);
        group->AddPalette(palette);
        palette->ShowAsFrontTab();
        w32::HarnessPumpUntilIdle();
        return group;
    }
    // The Preview palette in a group window of its own, not shown: it shows itself for a
    // preview.
    CPreviewBox* AddPreview(CPaletteGroupWindow** group)
    {
        auto* box = new CPreviewBox();
        *group = new CPaletteGroupWindow(CIntRect(100, 60, 310, 214), true);
        m_groups.push_back(*group);
        (*group)->AddPalette(box);
        GetPalettes().preview = box;
        return box;
    }
    CInfoPalette* AddInfo()
    {
        auto* info = new CInfoPalette(INFO_PALETTE_COMMAND);
        Host(info, CIntRect(500, 100, 615, 324), true);
        GetPalettes().info = info;
        return info;
    }
    // A document of one colour: its composition's background.
    CDocumentWindow* Open(int mode, const CColor& color, CIntPoint size = CIntPoint(400, 300))
    {
        auto* c = new CComposition(size.x, size.y, 1, 300.0, 0, mode, color, 0, nullptr);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(420, 320));
        if (!w)
            return nullptr;
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        w->GetRefreshQueue()->DrainAll(1);
        return w;
    }
    // Lookups that land exactly: any RGB gives the inks (255, 0, 255) less a third of the black
    // 90 that min(C, M, Y) = 0 takes; any inks give the light (255, 0, 255) times the paper.
    void UseFlatSeparation() { kiln_test::UseFlatSeparation(); }
    static std::vector<int> Readout(CInfoPalette* info)
    {
        std::vector<int> values;
        for (int id = INFO_FIELD_RED; id <= INFO_FIELD_Y; ++id)
            values.push_back(info->GetFieldValue(id));
        return values;
    }

    CSeparationTables m_tables;
    // The program's own palettes, which a step stands its own in for.
    CPaletteSet m_programPalettes;
    std::vector<CPaletteGroupWindow*> m_groups;
};

TEST_F(PaletteReadoutsTest, InfoReadsThePixelUnderThePointerInTheDocumentsMode)
{
    struct Case
    {
        int mode;
        CColor color;
        std::vector<int> values;
    };
    // R, G, B, C%, M%, Y%, K%, X, Y at image pixel (30, 20). RGB and grey convert to the inks
    // (225, 0, 225, 90): 88%, 0%, 88%, 35%. CMYK (255, 128, 3, 51) is 100%, 50%, 1%, 20% and
    // shows the light (255, 0, 255) on paper 204.
    const Case cases[] = {
        {COLOR_MODE_RGB, CColor(200, 100, 50, 0), {200, 100, 50, 88, 0, 88, 35, 30, 20}},
        {COLOR_MODE_GRAY, CColor(77, 0, 0, 0), {77, 77, 77, 88, 0, 88, 35, 30, 20}},
        {COLOR_MODE_CMYK, CColor(255, 128, 3, 51), {204, 0, 204, 100, 50, 1, 20, 30, 20}},
    };
    for (const Case& c : cases)
        RunWith(
            [&]
            {
                UseFlatSeparation();
                CInfoPalette* info = AddInfo();
                CDocumentWindow* w = Open(c.mode, c.color);
                ASSERT_NE(w, nullptr);
                w->OnMouseMove(w->ImagePointToView(CIntPoint(30, 20)));
                EXPECT_EQ(Readout(info), c.values) << "mode " << c.mode;
                EXPECT_TRUE(info->AreFieldsShown());
                // Off the image the twelve fields hide; Free Disk stays.
                w->OnMouseMove(w->ImagePointToView(CIntPoint(405, 100)));
                EXPECT_FALSE(info->AreFieldsShown());
                EXPECT_FALSE(info->GetControl(INFO_FIELD_RED)->IsVisible());
                EXPECT_FALSE(info->GetControl(INFO_FIELD_ANGLE)->IsVisible());
                EXPECT_TRUE(info->GetControl(INFO_FIELD_FREE_DISK)->IsVisible());
                // Back on the image, then onto a palette: hidden again.
                w->OnMouseMove(w->ImagePointToView(CIntPoint(30, 20)));
                ASSERT_TRUE(info->AreFieldsShown());
                const CIntPoint over = info->GetHostWindow()->ClientToScreenPoint(CIntPoint(60, 150));
                w32::HarnessMouseMove(over.x, over.y);
                w32::HarnessPumpUntilIdle();
                EXPECT_FALSE(info->AreFieldsShown());
                EXPECT_TRUE(info->GetControl(INFO_FIELD_FREE_DISK)->IsVisible());
            });
}

TEST_F(PaletteReadoutsTest, FreeSwapIsTheCapacityLessTheOpenDocumentsTiles)
{
    RunWith(
        [&]
        {
            CInfoPalette* info = AddInfo();
            CDocumentWindow* a = Open(COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB));
            CDocumentWindow* b =
                Open(COLOR_MODE_GRAY, MakeWhiteColor(COLOR_MODE_GRAY), CIntPoint(300, 200));
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            a->GetDocument()->RefreshMemorySize();
            b->GetDocument()->RefreshMemorySize();
            const long first = a->GetDocument()->GetMemorySize();
            const long second = b->GetDocument()->GetMemorySize();
            ASSERT_GT(first, 0);
            ASSERT_GT(second, 0);
            EXPECT_EQ(g_app->GetDocumentsMemorySize(), first + second);
            // The capacity is the disk's free space, which other programs change meanwhile:
            // the value shown lies between what the capacity before and after gives.
            // Tests running beside this one write and delete files, so the free space can move
            // up and down during one reading: a reading counts once the capacity stood still
            // around it.
            auto steadily = [](const std::function<void()>& read)
            {
                for (int attempt = 0; attempt < 50; ++attempt)
                {
                    const long before = GetSwapCapacityTiles();
                    read();
                    if (GetSwapCapacityTiles() == before)
                        return before;
                }
                ADD_FAILURE() << "the free disk space never stood still";
                return GetSwapCapacityTiles();
            };
            // The free space can also move and come back within one reading, so a reading
            // counts only when it agrees with a capacity that stood still around it.
            auto expectShown = [&](std::function<void()> show, std::function<long long(long)> mb)
            {
                long capacity = 0;
                for (int attempt = 0; attempt < 50; ++attempt)
                {
                    capacity = steadily(show);
                    if (info->GetFieldValue(INFO_FIELD_FREE_DISK) == mb(capacity))
                        return;
                }
                EXPECT_EQ(info->GetFieldValue(INFO_FIELD_FREE_DISK), mb(capacity));
            };
            // The swap guards count the same documents.
            {
                long available = 0;
                long capacity = 0;
                for (int attempt = 0; attempt < 50; ++attempt)
                {
                    capacity = steadily([&] { available = GetAvailableSwapTiles(); });
                    if (available == capacity - (first + second))
                        break;
                }
                EXPECT_EQ(available, capacity - (first + second));
            }

            g_app->SetSwapCheck(1);
            expectShown([] { g_app->UpdateSwapDisplay(); },
                        [&](long capacity)
                        {
                            const long long free = capacity - (first + second);
                            return (free > 0 ? free : 0) * 16 / 1024;
                        });
            // Without the check the whole capacity shows, 64 tiles a megabyte.
            g_app->SetSwapCheck(0);
            info->SetFreeDisk(-1);
            expectShown([] { g_app->UpdateSwapDisplay(); },
                        [](long capacity) { return static_cast<long long>(capacity / 64); });
            info->SetFreeDisk(-1);
            expectShown([] { g_app->ShowSwapCapacity(); },
                        [](long capacity) { return static_cast<long long>(capacity / 64); });
            // With the check on, ShowSwapCapacity leaves the value alone.
            g_app->SetSwapCheck(1);
            info->SetFreeDisk(-1);
            g_app->ShowSwapCapacity();
            EXPECT_EQ(info->GetFieldValue(INFO_FIELD_FREE_DISK), -1);
        });
}

TEST_F(PaletteReadoutsTest, StatusBarShowsTheSizeAndAPressShowsTheInfoWindowWhileHeld)
{
    RunWith(
        [&]
        {
            auto* bar = new CStatusBarPalette(STATUS_BAR_COMMAND);
            CPaletteGroupWindow* group = Host(bar, CIntRect(0, 300, 600, 323), false);
            GetPalettes().statusBar = bar;
            CDocumentWindow* w = Open(COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB));
            ASSERT_NE(w, nullptr);
            w->ShowStatusInfo();
            auto textIn = [&](const CIntRect& r)
            {
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                    {
                        CIntPoint s = group->ClientToScreenPoint(CIntPoint(x, y));
                        if (w32::HarnessScreenPixel(s.x, s.y) == RGB(0, 0, 0))
                            return true;
                    }
                return false;
            };
            EXPECT_TRUE(textIn(CIntRect(4, 5, 80, 18)));
            // A deactivated document clears the size field.
            GetApplicationDocumentShell().ClearStatusInfo();
            EXPECT_FALSE(textIn(CIntRect(4, 5, 80, 18)));

            const CIntPoint press = group->ClientToScreenPoint(CIntPoint(20, 10));
            w32::HarnessMouseMove(press.x, press.y);
            w32::HarnessMouseDown(press.x, press.y);
            w32::HarnessPumpUntilIdle();
            HWND info = CStatusBarPalette::GetInfoWindow();
            ASSERT_NE(info, nullptr);
            char name[32] = "";
            GetClassNameA(info, name, sizeof(name));
            EXPECT_STREQ(name, "InfoWin");
            EXPECT_EQ(GetParent(info), Shell().m_frame);
            RECT client{};
            GetClientRect(Shell().m_frame, &client);
            RECT r{};
            GetWindowRect(info, &r);
            POINT at{r.left, r.top};
            ScreenToClient(Shell().m_frame, &at);
            EXPECT_EQ(at.x, 0);
            EXPECT_EQ(at.y, client.bottom - 67);
            EXPECT_EQ(r.right - r.left, 82);
            EXPECT_EQ(r.bottom - r.top, 45);
            RECT clip{};
            GetClipCursor(&clip);
            const CIntPoint fieldTopLeft = group->ClientToScreenPoint(CIntPoint(2, 3));
            EXPECT_EQ(clip.left, fieldTopLeft.x);
            EXPECT_EQ(clip.top, fieldTopLeft.y);
            EXPECT_EQ(clip.right - clip.left, 80);
            EXPECT_EQ(clip.bottom - clip.top, 17);

            w32::HarnessMouseUp(press.x, press.y);
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(CStatusBarPalette::GetInfoWindow(), nullptr);
            EXPECT_FALSE(IsWindow(info));
            WNDCLASSA wc{};
            EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "InfoWin", &wc));
            GetClipCursor(&clip);
            EXPECT_GT(clip.right - clip.left, 80);
        });
}

TEST_F(PaletteReadoutsTest, TheFrameAndTheShellAnswerFromTheStatusBar)
{
    RunWith(
        [&]
        {
            IUiShell* shell = GetUiShell();
            // Without the program's own bar, Tools palette and Ribbon first.
            GetPalettes().statusBar = nullptr;
            GetPalettes().tools = nullptr;
            GetPalettes().ribbon = nullptr;
            EXPECT_EQ(shell->GetStatusBarHeight(), 0);
            auto* bar = new CStatusBarPalette(STATUS_BAR_COMMAND);
            Host(bar, CIntRect(0, 300, 600, 323), false);
            GetPalettes().statusBar = bar;
            EXPECT_EQ(shell->GetStatusBarHeight(), 23);
            shell->ShowHelpText("Drag to move");
            EXPECT_EQ(bar->GetMessage(), "Drag to move");
            // "Ready" for a control without help needs the Tools palette.
            shell->ShowHelpText(nullptr);
            EXPECT_EQ(bar->GetMessage(), "Drag to move");
            auto* tools = new CToolsPalette(TOOLS_PALETTE_COMMAND);
            Host(tools, CIntRect(0, 40, 50, 340), true);
            GetPalettes().tools = tools;
            shell->ShowHelpText(nullptr);
            EXPECT_EQ(bar->GetMessage(), "Ready");

            // The frame keeps the bar at its bottom and the documents' area above it, and below
            // a shown Ribbon.
            SendMessageA(Shell().m_frame, WM_SIZE, 0, MAKELPARAM(600, 400));
            EXPECT_EQ(bar->GetFrameRect(), CIntRect(-1, 378, 599, 401));
            RECT mdi{};
            GetWindowRect(Shell().m_mdiClient, &mdi);
            EXPECT_EQ(mdi.bottom - mdi.top, 377);
            auto* ribbon = new CRibbon(RIBBON_COMMAND);
            Host(ribbon, CIntRect(0, 0, 600, 30), false);
            GetPalettes().ribbon = ribbon;
            SendMessageA(Shell().m_frame, WM_SIZE, 0, MAKELPARAM(600, 400));
            GetWindowRect(Shell().m_mdiClient, &mdi);
            POINT top{mdi.left, mdi.top};
            ScreenToClient(Shell().m_frame, &top);
            EXPECT_EQ(top.y, 30);
            EXPECT_EQ(mdi.bottom - mdi.top, 347);

            // Alt shows the current tool's Alt help once a document window is open.
            SendMessageA(Shell().m_frame, WM_SYSKEYDOWN, VK_MENU, 0);
            EXPECT_EQ(bar->GetMessage(), "Ready");
            CDocumentWindow* w = Open(COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB));
            ASSERT_NE(w, nullptr);
            // The window's first refresh ran its progress bar on the status bar to its end.
            EXPECT_GT(bar->GetProgressStepWidth(), 0);
            EXPECT_EQ(bar->GetProgressStepCount(), 0);
            SendMessageA(Shell().m_frame, WM_SYSKEYDOWN, VK_MENU, 0);
            EXPECT_EQ(bar->GetMessage(), "Real-Time Dragging.");
            SendMessageA(Shell().m_frame, WM_SYSKEYUP, VK_MENU, 0);
            EXPECT_EQ(bar->GetMessage(),
                      "Click on image area to select. Hit Ctrl or Alt for more options.");
        });
}

TEST_F(PaletteReadoutsTest, RibbonButtonsRunTheirCommandsAndAGreyedOneOnlyBeeps)
{
    RunWith(
        [&]
        {
            auto* ribbon = new CRibbon(RIBBON_COMMAND);
            CPaletteGroupWindow* group = Host(ribbon, CIntRect(0, 0, 640, 30), false);
            GetPalettes().ribbon = ribbon;
            auto* c = new CComposition(200, 100, 1, 300.0, 0, COLOR_MODE_RGB,
                                       MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
            CDocumentWindow* w = OpenComposition(c, CIntPoint(220, 120));
            ASSERT_NE(w, nullptr);
            auto* object = new CObjectLayer(50, 40, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                            3, 3, 0);
            ASSERT_EQ(c->AddObject(object, CIntPoint(10, 10)), 1);
            object->SetSelected(1);
            g_app->RefreshMenus();
            auto click = [&](int id)
            {
                CIntRect b = ribbon->GetControl(id)->GetBounds();
                CIntPoint s = group->ClientToScreenPoint(CIntPoint(b.left + 4, b.top + 4));
                w32::HarnessClick(s.x, s.y);
                w32::HarnessPumpUntilIdle();
            };
            // Select None has no mask to take away: greyed, a beep and nothing else.
            const std::size_t beeps = w32::HarnessBeepLog().size();
            click(14);
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            EXPECT_FALSE(object->HasMask(0));
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            // Select All masks the selected object, as a step to undo.
            click(13);
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            int cancelled = 0;
            ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
            EXPECT_TRUE(object->HasMask(0));
            EXPECT_TRUE(w->GetDocument()->CanUndo());
            // Undo is offered once the menus have followed the change.
            g_app->RefreshMenus();
            click(6);
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            ASSERT_TRUE(object->UpdateLevel(0, 0, &cancelled));
            EXPECT_FALSE(object->HasMask(0));
        });
}

// Inverts every pixel of the picture the Preview palette grabbed.
void InvertPreview(CObjectLayer* preview)
{
    preview->RecordOperation(OP_INVERT, nullptr, 0);
}

int g_renders = 0;
void CountAndInvert(CObjectLayer* preview)
{
    ++g_renders;
    InvertPreview(preview);
}

TEST_F(PaletteReadoutsTest, PreviewGrabsTheScreenUnderItAndShowsItAdjusted)
{
    RunWith(
        [&]
        {
            CPaletteGroupWindow* group = nullptr;
            CPreviewBox* box = AddPreview(&group);
            w32::HarnessPumpUntilIdle();
            EXPECT_FALSE(group->IsVisible());
            // A known picture on the screen under the palette's picture: red = x, green = y.
            const CIntPoint origin = group->ClientToScreenPoint(CIntPoint(0, 12));
            HDC screen = GetDC(nullptr);
            for (int y = 0; y < 142; ++y)
                for (int x = 0; x < 210; ++x)
                    SetPixelV(screen, origin.x + x, origin.y + y, RGB(x, y, 77));
            ReleaseDC(nullptr, screen);

            CRgbaBitmap grab(210, 142);
            ASSERT_TRUE(grab.IsValid());
            ASSERT_TRUE(GrabScreenUnderPreview(&grab, CIntRect(20, 10, 60, 30)));
            ASSERT_TRUE(grab.Lock());
            auto pixel = [&](CRgbaBitmap& b, int x, int y)
            {
                const std::uint8_t* p = b.PixelAddress(CIntPoint(x, y));
                return std::vector<int>{p[2], p[1], p[0], p[3]};
            };
            EXPECT_EQ(pixel(grab, 20, 10), (std::vector<int>{20, 10, 77, 255}));
            EXPECT_EQ(pixel(grab, 59, 29), (std::vector<int>{59, 29, 77, 255}));
            EXPECT_EQ(pixel(grab, 60, 29), (std::vector<int>{255, 255, 255, 255}));
            EXPECT_EQ(pixel(grab, 19, 10), (std::vector<int>{255, 255, 255, 255}));
            grab.Unlock();
            // Wholly outside the bitmap: white, and still a success.
            ASSERT_TRUE(GrabScreenUnderPreview(&grab, CIntRect(300, 0, 400, 50)));
            ASSERT_TRUE(grab.Lock());
            EXPECT_EQ(pixel(grab, 20, 10), (std::vector<int>{255, 255, 255, 255}));
            grab.Unlock();

            g_renders = 0;
            box->BeginPreview(CountAndInvert);
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(g_renders, 1);
            EXPECT_TRUE(group->IsVisible());
            CRgbaBitmap* picture = box->GetPicture()->GetBitmap();
            ASSERT_TRUE(picture->Lock());
            EXPECT_EQ(pixel(*picture, 0, 0), (std::vector<int>{255, 255, 178, 255}));
            EXPECT_EQ(pixel(*picture, 209, 141), (std::vector<int>{46, 114, 178, 255}));
            picture->Unlock();
            // On the screen too, where the palette now lies.
            const CIntPoint shown = group->ClientToScreenPoint(CIntPoint(100, 12 + 50));
            EXPECT_EQ(w32::HarnessScreenPixel(shown.x, shown.y), RGB(155, 205, 178));

            // Refreshing starts again from the grab: the same picture, not inverted back.
            box->Refresh();
            box->Refresh();
            EXPECT_EQ(g_renders, 3);
            ASSERT_TRUE(picture->Lock());
            EXPECT_EQ(pixel(*picture, 100, 50), (std::vector<int>{155, 205, 178, 255}));
            picture->Unlock();

            box->EndPreview();
            EXPECT_EQ(box->GetRenderCallback(), nullptr);
            EXPECT_FALSE(group->IsVisible());
        });
}

TEST_F(PaletteReadoutsTest, DraggingThePreviewHidesItUntilTheTimerGrabsTheNewPlace)
{
    RunWith(
        [&]
        {
            CPaletteGroupWindow* group = nullptr;
            CPreviewBox* box = AddPreview(&group);
            box->BeginPreview(InvertPreview);
            w32::HarnessPumpUntilIdle();
            ASSERT_TRUE(group->IsVisible());
            const CIntPoint before = group->GetPosition();
            // Moving over it without a drag leaves the move to the group window.
            EXPECT_EQ(box->OnMouseMove(CIntPoint(50, 50)), 0);
            CursorId cursor = 0;
            EXPECT_EQ(box->GetCursor(CIntPoint(50, 50), nullptr, &cursor), 1);
            EXPECT_EQ(cursor, 39);
            // A release with no drag changes nothing.
            box->OnButtonUp(CIntPoint(60, 60));
            EXPECT_TRUE(group->IsVisible());
            EXPECT_EQ(group->GetPosition(), before);

            box->OnButtonDown(CIntPoint(50, 50));
            EXPECT_TRUE(box->IsDragging());
            EXPECT_EQ(box->OnMouseMove(CIntPoint(70, 40)), 1);
            box->OnButtonUp(CIntPoint(80, 30));
            EXPECT_FALSE(box->IsDragging());
            EXPECT_FALSE(group->IsVisible());
            EXPECT_EQ(group->GetPosition(), CIntPoint(before.x + 30, before.y - 20));
            EXPECT_EQ(g_app->IsPreviewRefreshPending(), 1);
            // The next timer tick with nothing left to refresh grabs the new place.
            TimerProc(nullptr, 0, 0, 0);
            EXPECT_EQ(g_app->IsPreviewRefreshPending(), 0);
            EXPECT_TRUE(group->IsVisible());
            box->EndPreview();
        });
}

} // namespace
