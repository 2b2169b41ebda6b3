// The developer dialogs of the template walk on the headless screen: the page list and the name
// fragment read back by the data exchange, the "Auto" box and the template name shown, the Edit
// button ending the dialog as OK, and the dialog moved to the screen's corner.
#include "paperset/dialogs/developer_dialogs.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class DeveloperDialogsTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("developer-dialogs-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
    }
    void TearDown() override
    {
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    static int CheckOf(HWND dialog, int id)
    {
        for (const w32::HarnessDialogItem& item : w32::HarnessDialogItems(dialog))
            if (item.m_id == id)
                return item.m_check;
        return -1;
    }

    std::unique_ptr<CWinApp> m_app;
};

TEST_F(DeveloperDialogsTest, TemplateSearchOpensWithAllPagesAndKeepsAnUntouchedChoice)
{
    CTemplateSearchDlg dialog;
    std::vector<std::string> entries;
    std::string shown, caption, first;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        caption = d.m_caption;
        entries = w32test::ComboEntriesOf(d.m_hwnd, IDC_TEMPLATE_SEARCH_PAGE);
        shown = w32test::ComboTextOf(d.m_hwnd, IDC_TEMPLATE_SEARCH_PAGE);
        first = w32::HarnessItemText(d.m_hwnd, IDC_TEMPLATE_SEARCH_FIRST);
        w32::HarnessPressOk(d.m_hwnd);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "First Template Search");
    EXPECT_EQ(entries, (std::vector<std::string>{"All", "Letter", "Env", "BCard", "Fax"}));
    EXPECT_EQ(shown, "All");
    EXPECT_EQ(first, "");
    EXPECT_EQ(dialog.m_page, 0);
    EXPECT_EQ(std::string(dialog.m_first), "");
}

TEST_F(DeveloperDialogsTest, TemplateSearchReadsTheTypedFragmentAndTheChosenPage)
{
    // Each key down the list is one selection change: the member follows the list's choice.
    const struct {
        int downs;
        int page;
        const char* text;
    } cases[] = {{1, 1, "Letter"}, {3, 3, "BCard"}, {4, 4, "Fax"}};
    for (const auto& c : cases)
    {
        CTemplateSearchDlg dialog;
        std::string shown;
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            HWND h = d.m_hwnd;
            w32test::RunSteps({
                [h] { w32::HarnessTypeIntoItem(h, IDC_TEMPLATE_SEARCH_FIRST, "Mod"); },
                [h] { w32::HarnessTypeIntoItem(h, IDC_TEMPLATE_SEARCH_PAGE, ""); },
                [h, &c] { w32::HarnessKeyPress(VK_DOWN, c.downs); },
                [h, &shown] {
                    shown = w32test::ComboTextOf(h, IDC_TEMPLATE_SEARCH_PAGE);
                    w32::HarnessPressOk(h);
                },
            });
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.text;
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(dialog.m_page, c.page) << c.text;
        EXPECT_EQ(std::string(dialog.m_first), "Mod") << c.text;
    }
}

TEST_F(DeveloperDialogsTest, TemplateSearchCancelEndsWithCancel)
{
    CTemplateSearchDlg dialog;
    w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d) { w32::HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DeveloperDialogsTest, AutoTestShowsTheTemplateAndItsAutoBoxInTheScreensCorner)
{
    CAutoTestDlg dialog;
    EXPECT_FALSE(dialog.m_auto);
    EXPECT_FALSE(dialog.m_edit);
    dialog.m_auto = TRUE;
    dialog.m_text = "Modern Blue";
    std::string caption, text;
    int check = -1;
    RECT place = {};
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        caption = d.m_caption;
        text = w32::HarnessItemText(d.m_hwnd, IDC_AUTO_TEST_TEXT);
        check = CheckOf(d.m_hwnd, IDC_AUTO_TEST_AUTO);
        GetWindowRect(d.m_hwnd, &place);
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { w32::HarnessClickItem(h, IDC_AUTO_TEST_AUTO); },
            [h] { w32::HarnessPressOk(h); },
        });
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Vek Auto Test");
    EXPECT_EQ(text, "Modern Blue");
    EXPECT_EQ(check, BST_CHECKED);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_GT(place.right, 100);
    EXPECT_GT(place.bottom, 30);
    // OK after clearing the box: the walk goes on without the dialog.
    EXPECT_FALSE(dialog.m_auto);
    EXPECT_FALSE(dialog.m_edit);
}

TEST_F(DeveloperDialogsTest, EditButtonEndsTheDialogAsOkWithTheEditFlag)
{
    const struct {
        int button;
        INT_PTR result;
        BOOL edit;
    } cases[] = {{IDC_AUTO_TEST_EDIT, IDOK, TRUE}, {IDOK, IDOK, FALSE}, {IDCANCEL, IDCANCEL, FALSE}};
    for (const auto& c : cases)
    {
        CAutoTestDlg dialog;
        dialog.m_auto = TRUE;
        w32::HarnessQueueDialogScript(
            [&c](const w32::HarnessDialog& d) { w32::HarnessClickItem(d.m_hwnd, c.button); });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
        EXPECT_EQ(dialog.m_edit, c.edit) << c.button;
        // The box was left as it was shown.
        EXPECT_TRUE(dialog.m_auto) << c.button;
    }
}

} // namespace
