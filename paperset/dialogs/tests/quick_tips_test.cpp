// The quick-tips dialog on the headless screen: its layout for the About picture and for a
// tips picture, the picture it paints, and its close button, which reads the check box.
#include "paperset/dialogs/quick_tips.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <memory>
#include <vector>

namespace
{

class QuickTipsTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1024, 768);
        m_app = std::make_unique<CWinApp>("quick-tips-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
    }
    void TearDown() override
    {
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    std::unique_ptr<CWinApp> m_app;
};

const w32::HarnessDialogItem* FindItem(const std::vector<w32::HarnessDialogItem>& items, int id)
{
    for (const w32::HarnessDialogItem& item : items)
        if (item.m_id == id)
            return &item;
    return nullptr;
}

TEST_F(QuickTipsTest, LayoutFollowsThePictureSize)
{
    struct Case {
        int bitmapId;
        CSize dialog;
        CRect frame;
        CRect picture;
        int showCheckBox;
    } cases[] = {
        {IDB_ABOUT, CSize(379, 328), CRect(9, 7, 370, 291), CRect(17, 20, 362, 285), 0},
        {198, CSize(539, 421), CRect(13, 9, 525, 374), CRect(24, 26, 514, 366), 0},
        {IDB_TEXT_STYLE_BAR, CSize(539, 421), CRect(13, 9, 525, 374), CRect(24, 26, 514, 366), 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CQuickTipsDlg::GetDialogSize(c.bitmapId), c.dialog) << c.bitmapId;
        EXPECT_EQ(CQuickTipsDlg::GetFrameRect(c.bitmapId), c.frame) << c.bitmapId;
        EXPECT_EQ(CQuickTipsDlg::GetPictureRect(c.bitmapId), c.picture) << c.bitmapId;
        CQuickTipsDlg dialog(c.bitmapId);
        EXPECT_EQ(dialog.m_showCheckBox, c.showCheckBox) << c.bitmapId;
        EXPECT_FALSE(dialog.m_displayTips);
    }
}

TEST_F(QuickTipsTest, TheAboutPictureIsShownCentredWithoutCheckBoxAndCloseEndsIt)
{
    // The picture as the resources hold it, to compare the screen with.
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(IDB_ABOUT));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(NULL));
    CBitmap* old = memory.SelectObject(&picture);

    CQuickTipsDlg dialog(IDB_ABOUT);
    CRect window;
    bool checkBoxVisible = true;
    CRect closeRect;
    int mismatches = 0;
    int compared = 0;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        ::GetWindowRect(d.m_hwnd, &window);
        std::vector<w32::HarnessDialogItem> items = w32::HarnessDialogItems(d.m_hwnd);
        const w32::HarnessDialogItem* box = FindItem(items, IDC_QUICK_TIPS_SHOW);
        checkBoxVisible = box == nullptr || box->m_visible;
        const w32::HarnessDialogItem* close = FindItem(items, IDCANCEL);
        if (close)
        {
            closeRect = close->m_rect;
            ::ScreenToClient(d.m_hwnd, (LPPOINT)&closeRect.left);
            ::ScreenToClient(d.m_hwnd, (LPPOINT)&closeRect.right);
        }
        CRect at = CQuickTipsDlg::GetPictureRect(IDB_ABOUT);
        for (int y = 0; y < PAPERSET_ABOUT_HEIGHT; y += 7)
            for (int x = 0; x < PAPERSET_ABOUT_WIDTH; x += 5)
            {
                CPoint p(at.left + x, at.top + y);
                ::ClientToScreen(d.m_hwnd, &p);
                ++compared;
                if ((w32::HarnessScreenPixel(p.x, p.y) & 0xFFFFFF) != (memory.GetPixel(x, y) & 0xFFFFFF))
                    ++mismatches;
            }
        w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    memory.SelectObject(old);

    EXPECT_EQ(window.Size(), CSize(379, 328));
    // Centred on the screen (to the pixel the halving rounds to).
    EXPECT_NEAR(window.left, (1024 - 379) / 2.0, 0.5);
    EXPECT_NEAR(window.top, (768 - 328) / 2.0, 0.5);
    EXPECT_FALSE(checkBoxVisible);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(mismatches, 0);
    // The close button is centred across the window and 8 pixels above its bottom.
    int w2 = closeRect.Width();
    EXPECT_EQ(closeRect.left, (379 - w2) / 2);
    EXPECT_EQ(closeRect.bottom, 328 - 8);
    ASSERT_FALSE(w32::HarnessDialogLog().empty());
    EXPECT_EQ(w32::HarnessDialogLog().back().m_result, IDCANCEL);
}

TEST_F(QuickTipsTest, ATipsPictureShowsTheCheckBoxWhichCloseReads)
{
    CQuickTipsDlg dialog(IDB_TEXT_STYLE_BAR);
    CRect window;
    CRect boxRect;
    CRect closeRect;
    bool visible = false;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        ::GetWindowRect(h, &window);
        std::vector<w32::HarnessDialogItem> items = w32::HarnessDialogItems(h);
        if (const w32::HarnessDialogItem* box = FindItem(items, IDC_QUICK_TIPS_SHOW))
        {
            visible = box->m_visible;
            boxRect = box->m_rect;
        }
        if (const w32::HarnessDialogItem* close = FindItem(items, IDCANCEL))
            closeRect = close->m_rect;
        for (CRect* r : {&boxRect, &closeRect})
        {
            ::ScreenToClient(h, (LPPOINT)&r->left);
            ::ScreenToClient(h, (LPPOINT)&r->right);
        }
        w32test::RunSteps({
            [h] { w32::HarnessClickItem(h, IDC_QUICK_TIPS_SHOW); },
            [h] { w32::HarnessClickItem(h, IDCANCEL); },
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(window.Size(), CSize(539, 421));
    EXPECT_TRUE(visible);
    // In client coordinates, as the dialog places its controls.
    EXPECT_EQ(boxRect.left, 53);
    EXPECT_EQ(boxRect.top, 421 - closeRect.Height() - 6);
    EXPECT_TRUE(dialog.m_displayTips);
}

} // namespace
