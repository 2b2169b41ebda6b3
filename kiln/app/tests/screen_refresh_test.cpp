// What the screen shows of the running program around a menu: a filter chosen from the Effects
// menu leaves the old pixels until the new ones are drawn, and the Help menu is gone from the
// screen as soon as the About box shows; View > Full Screen fills the screen with the frame and
// gives it back its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/document/image_document.h"
#include "kiln/formats/file_types.h"
#include "kiln/resources/command_ids.h"
#include "kiln/ui/ui_shell.h"

#include "kiln/testing/program_session.h"

namespace
{


// The screen rectangle of an item of the frame's menu bar.
RECT BarItemRect(int index)
{
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(Shell().m_frame, GetMenu(Shell().m_frame), index, &r));
    return r;
}

std::vector<COLORREF> ScreenPixels(const RECT& r)
{
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(w32::HarnessScreenPixel(x, y));
    return pixels;
}

class ScreenRefreshTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_picture = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    std::string m_picture;
};

TEST_F(ScreenRefreshTest, AFilterFromTheMenuLeavesTheOldPixelsUntilTheNewOnesAreDrawn)
{
    std::vector<COLORREF> before, during, after;
    RECT popup{};
    RECT view{};
    AnswerFileDialog(m_picture);
    Command(ID_FILE_OPEN);
    WhenIdle(
        [&]
        {
            w32::HarnessAdvanceClock(2000);
            CDocumentWindow* window = g_app->GetActiveDocument()->GetView();
            ASSERT_NE(window, nullptr);
            GetClientRect(window->GetHandle(), &view);
            MapWindowPoints(window->GetHandle(), nullptr, reinterpret_cast<POINT*>(&view), 2);
            before = ScreenPixels(view);
            // Effects (Alt+C), Stylize (Z), Solarize (S): the drop-down lies over the picture.
            popup = BarItemRect(5);
            w32::HarnessKeyChord({VK_MENU}, 'C');
            w32::HarnessKeyPress('Z');
            w32::HarnessKeyPress('S');
            w32::HarnessPumpUntilIdle();
            during = ScreenPixels(view);
            w32::HarnessAdvanceClock(2000);
            after = ScreenPixels(view);
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(during.size(), before.size());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_LT(popup.left, view.right) << "the drop-down opens over the document";
    int changed = 0;
    int neither = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        changed += after[i] != before[i];
        neither += during[i] != before[i] && during[i] != after[i];
    }
    EXPECT_GT(changed, static_cast<int>(before.size()) / 2) << "the filter shows in the end";
    EXPECT_EQ(neither, 0) << "every pixel shows the picture before or after the filter";
}

TEST_F(ScreenRefreshTest, TheHelpMenuIsGoneWhenTheAboutBoxShows)
{
    RECT item{};
    COLORREF underMenu = 0, beforeMenu = 0;
    int flushes = 0;
    WhenIdle(
        [&]
        {
            item = BarItemRect(7);
            const int x = item.left + 12, y = item.bottom + 8;
            beforeMenu = w32::HarnessScreenPixel(x, y);
            // The About box's first flush comes as its credits wait to scroll: what the screen
            // shows then is what the user sees for those seconds.
            w32::HarnessSetFlushHook(
                [&, x, y]
                {
                    if (flushes++ == 0)
                    {
                        underMenu = w32::HarnessScreenPixel(x, y);
                        w32::HarnessKeyPress(VK_ESCAPE);
                    }
                    Sleep(2000);
                });
            w32::HarnessKeyChord({VK_MENU}, 'H');
            w32::HarnessKeyPress('A');
            w32::HarnessPumpUntilIdle();
            w32::HarnessSetFlushHook(nullptr);
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_GT(flushes, 0) << "the About box showed its credits";
    EXPECT_EQ(underMenu, beforeMenu) << std::hex << underMenu << " " << beforeMenu;
}

} // namespace

namespace
{

// The start-up window as the screen shows it each time the program flushes its drawing while
// it starts: the picture's orange at a point of the arch, and the status line's text.
TEST_F(ScreenRefreshTest, TheStartUpPictureAndItsStatusLinesShowWhileTheProgramStarts)
{
    int shownWithPicture = 0, shownWithStatus = 0;
    w32::HarnessSetFlushHook(
        [&]
        {
            HWND front = FindWindowA(nullptr, "kiln");
            char name[64] = "";
            if (!front || !GetClassNameA(front, name, sizeof name) ||
                !std::string(name).ends_with(":Front") || !IsWindowVisible(front))
                return;
            RECT r{};
            GetWindowRect(front, &r);
            const COLORREF arch = w32::HarnessScreenPixel(r.left + 1 + 416, r.top + 1 + 180);
            shownWithPicture += GetRValue(arch) > 200 && GetBValue(arch) < 160;
            int dark = 0;
            for (int x = 10; x < 260; ++x)
                dark += w32::HarnessScreenPixel(r.left + 1 + x, r.top + 1 + 214) == RGB(0, 0, 0);
            shownWithStatus += dark > 0;
        });
    ASSERT_EQ(Run(), 0);
    w32::HarnessSetFlushHook(nullptr);
    EXPECT_GT(shownWithPicture, 0);
    EXPECT_GT(shownWithStatus, 0) << "a status line was seen";
}

} // namespace

namespace
{

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

using FullScreenTest = kiln_test::CProgramSessionTest;

TEST_F(FullScreenTest, FullScreenIsTheApplicationsAndGivesTheFrameBackItsPlace)
{
    RECT before{}, full{}, after{};
    bool fullAtStart = true, fullShown = false, fullAtEnd = true, savedIsBefore = false;
    WhenIdle(
        [&]
        {
            fullAtStart = GetUiShell()->IsFullScreen();
            GetWindowRect(Shell().m_frame, &before);
        });
    Command(ID_VIEW_FULL_SCREEN);
    WhenIdle(
        [&]
        {
            fullShown = GetUiShell()->IsFullScreen();
            GetWindowRect(Shell().m_frame, &full);
            savedIsBefore = SameRect(g_app->GetFullScreenState().m_savedRect, before);
        });
    Command(ID_VIEW_FULL_SCREEN);
    WhenIdle(
        [&]
        {
            fullAtEnd = GetUiShell()->IsFullScreen();
            GetWindowRect(Shell().m_frame, &after);
        });
    Run();
    EXPECT_FALSE(fullAtStart);
    EXPECT_TRUE(fullShown);
    EXPECT_LT(full.left, 0) << "the frame's border lies off the screen";
    EXPECT_GE(full.right - full.left, 1024);
    EXPECT_TRUE(savedIsBefore);
    EXPECT_FALSE(fullAtEnd);
    EXPECT_TRUE(SameRect(after, before));
}

} // namespace
