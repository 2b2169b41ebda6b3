// Help > About in the running program: the quick-tips dialog with the About picture.
#include "app_fixture.h"

namespace
{

using namespace editor_test;

class ViewHelpTest : public CAppFixture {};

TEST_F(ViewHelpTest, HelpAboutShowsTheAboutPictureUntilItsButtonCloses)
{
    ASSERT_TRUE(Start());
    // The About picture as the resources hold it, to compare the screen with.
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(IDB_ABOUT));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(NULL));
    CBitmap* old = memory.SelectObject(&picture);
    CRect window;
    int compared = 0;
    int mismatches = 0;
    bool checkBoxVisible = true;
    int dialogs = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            ++dialogs;
            EXPECT_EQ(d.m_templateName, "#181");
            ::GetWindowRect(d.m_hwnd, &window);
            checkBoxVisible = ::IsWindowVisible(::GetDlgItem(d.m_hwnd, IDC_QUICK_TIPS_SHOW)) != 0;
            // The picture stands 17 pixels in and 20 down, unscaled.
            for (int y = 0; y < PAPERSET_ABOUT_HEIGHT; y += 11)
                for (int x = 0; x < PAPERSET_ABOUT_WIDTH; x += 3)
                {
                    CPoint p(17 + x, 20 + y);
                    ::ClientToScreen(d.m_hwnd, &p);
                    ++compared;
                    if ((HarnessScreenPixel(p.x, p.y) & 0xFFFFFF) != (memory.GetPixel(x, y) & 0xFFFFFF))
                        ++mismatches;
                }
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    Command(ID_APP_ABOUT);
    memory.SelectObject(old);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(window.Size(), CSize(379, 328));
    EXPECT_FALSE(checkBoxVisible);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(mismatches, 0);
    ASSERT_FALSE(HarnessDialogLog().empty());
    EXPECT_EQ(HarnessDialogLog().back().m_result, IDCANCEL);
    // The program goes on: its window is still there.
    EXPECT_TRUE(::IsWindow(Frame()->m_hWnd));
}

TEST_F(ViewHelpTest, ShowQuickTipsWithoutTheFlagShowsNothing)
{
    ASSERT_TRUE(Start());
    size_t before = HarnessDialogLog().size();
    View()->ShowQuickTips(0);
    EXPECT_EQ(HarnessDialogLog().size(), before);
}

} // namespace
