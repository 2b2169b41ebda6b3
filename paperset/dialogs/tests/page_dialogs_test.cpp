// "Go to page" and "New Page" on the headless screen: typed values read by the data exchange,
// a page number out of range refused with the framework's message.
#include "paperset/dialogs/page_dialogs.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32_harness.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class PageDialogsTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("page-dialogs-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        w32test::ScriptMessageBoxes(&m_boxes);
    }
    void TearDown() override
    {
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    std::unique_ptr<CWinApp> m_app;
    std::vector<std::string> m_boxes;
};

TEST_F(PageDialogsTest, GoToPageRefusesANumberOutsideTheProjectsPages)
{
    CGotoPageDlg dialog;
    dialog.m_maxPage = 4;
    dialog.m_page = 2;
    std::string shown;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        shown = d.m_caption;
        w32test::RunSteps({
            [h] { w32::HarnessTypeIntoItem(h, IDC_GOTO_PAGE_NUMBER, "5"); },
            [h] { w32::HarnessPressOk(h); },
            [h] { w32::HarnessTypeIntoItem(h, IDC_GOTO_PAGE_NUMBER, "-1"); },
            [h] { w32::HarnessPressOk(h); },
            [h] { w32::HarnessTypeIntoItem(h, IDC_GOTO_PAGE_NUMBER, "4"); },
            [h] { w32::HarnessPressOk(h); },
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(dialog.m_page, 4);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "Please enter an integer between 0 and 4.");
    EXPECT_EQ(m_boxes[1], "Please enter an integer between 0 and 4.");
}

TEST_F(PageDialogsTest, GoToPageShowsThePageItStartsWith)
{
    CGotoPageDlg dialog;
    dialog.m_maxPage = 9;
    dialog.m_page = 7;
    std::string text;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        text = w32::HarnessItemText(d.m_hwnd, IDC_GOTO_PAGE_NUMBER);
        w32::HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(text, "7");
    EXPECT_EQ(dialog.m_page, 7);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PageDialogsTest, NewPageOpensWithAnEightInchCopyAndReadsWhatIsTyped)
{
    CNewPageDlg dialog;
    dialog.m_width = 3.0;
    dialog.m_height = 2.0;
    std::string width, height, caption;
    int check = -1;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        caption = d.m_caption;
        width = w32::HarnessItemText(h, IDC_NEW_PAGE_WIDTH);
        height = w32::HarnessItemText(h, IDC_NEW_PAGE_HEIGHT);
        for (const w32::HarnessDialogItem& item : w32::HarnessDialogItems(h))
            if (item.m_id == IDC_NEW_PAGE_COPY_CURRENT)
                check = item.m_check;
        w32test::RunSteps({
            [h] { w32::HarnessTypeIntoItem(h, IDC_NEW_PAGE_WIDTH, "5.5"); },
            [h] { w32::HarnessClickItem(h, IDC_NEW_PAGE_COPY_CURRENT); },
            [h] { w32::HarnessPressOk(h); },
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "New Page");
    EXPECT_EQ(width, "8");
    EXPECT_EQ(height, "8");
    EXPECT_EQ(check, BST_CHECKED);
    EXPECT_DOUBLE_EQ(dialog.m_width, 5.5);
    EXPECT_DOUBLE_EQ(dialog.m_height, 8.0);
    EXPECT_FALSE(dialog.m_copyCurrent);
}

} // namespace
