// The Text Effects sheet and its page base on the headless screen: the sheet shows OK and Cancel
// only, in Apply Now's and Cancel's places, with every page initialised before it shows; a page's
// colour pop-up opens under its swatch inside the page and hands the colour on; the template
// sheet's Apply Now becomes "Defaults".
#include "paperset/dialogs/edit_page.h"
#include "paperset/resources/resource_ids.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace w32;

namespace
{

enum
{
    IDD_TEST_PAGE_A = 330,
    IDD_TEST_PAGE_B = 331,
    IDC_TEST_SWATCH = 1139,
};

const DialogItem PAGE_A_ITEMS[] = {
    DlgGroupBox("Preview", 1018, 6, 6, 100, 60),
    DlgPushButton("", IDC_PREVIEW_BUTTON, 12, 16, 88, 44, BS_OWNERDRAW),
    DlgPushButton("", IDC_TEST_SWATCH, 150, 16, 24, 14, BS_OWNERDRAW),
};
const DialogTemplate PAGE_A{"First", WS_CHILD | WS_CAPTION | DS_3DLOOK, 0, 0, 180, 90,
                            "MS Sans Serif", 8, PAGE_A_ITEMS, 3};
const DialogItem PAGE_B_ITEMS[] = {
    DlgGroupBox("Preview", 1018, 6, 6, 100, 60),
    DlgPushButton("", IDC_PREVIEW_BUTTON, 12, 16, 88, 44, BS_OWNERDRAW),
};
const DialogTemplate PAGE_B{"Second", WS_CHILD | WS_CAPTION | DS_3DLOOK, 0, 0, 180, 90,
                            "MS Sans Serif", 8, PAGE_B_ITEMS, 2};

class CTableSource : public IPickerColorSource
{
public:
    COLORREF GetPickerColor(int index) override { return RGB(index * 9, 255 - index * 9, 40); }
    void SetPickerColor(int, COLORREF) override {}
};

// A page that counts its initialisations and opens a pop-up from its swatch.
class CCountingPage : public CEditPage
{
public:
    explicit CCountingPage(UINT id) : CEditPage(id) {}
    int m_inits = 0;
    int m_closes = 0;
    BOOL m_picked = FALSE;
    COLORREF m_shown = 0;

    static CCountingPage* s_owner;
    static COLORREF s_cell;

    BOOL OpenPopup()
    {
        s_owner = this;
        s_cell = RGB(1, 2, 3);
        return OpenColorPopup(m_swatch, OnClosed, &s_cell);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CEditPage::DoDataExchange(pDX);
        if (GetDlgItem(IDC_TEST_SWATCH) != NULL)
            DDX_Control(pDX, IDC_TEST_SWATCH, m_swatch);
    }
    BOOL OnInitDialog() override
    {
        ++m_inits;
        return CEditPage::OnInitDialog();
    }

private:
    static void OnClosed(COLORREF*)
    {
        CCountingPage* owner = s_owner;
        s_owner = nullptr;
        if (owner == nullptr)
            return;
        ++owner->m_closes;
        owner->m_picked = owner->CloseColorPopup();
        if (owner->m_picked)
            owner->m_shown = s_cell;
    }
};

CCountingPage* CCountingPage::s_owner = nullptr;
COLORREF CCountingPage::s_cell = 0;

class EditPageTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("edit-page-test");
        RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_TEST_PAGE_A), &PAGE_A);
        RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_TEST_PAGE_B), &PAGE_B);
        CEditPage::SetColorSource(&m_source);
    }
    void TearDown() override
    {
        CEditPage::SetColorSource(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    static CRect ItemRect(HWND sheet, int id)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(sheet, id), &r);
        return CRect(r);
    }

    std::unique_ptr<CWinApp> m_app;
    CTableSource m_source;
};

TEST_F(EditPageTest, TheSheetShowsOkAndCancelWithEveryPageReady)
{
    CCountingPage first(IDD_TEST_PAGE_A), second(IDD_TEST_PAGE_B), third(IDD_TEST_PAGE_B);
    CObjectSheet sheet("Text Effects");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);

    // Where the plain sheet puts its buttons, for comparison.
    CRect plainCancel, plainApply;
    {
        CCountingPage page(IDD_TEST_PAGE_A);
        CPropertySheet plain("Plain");
        plain.AddPage(&page);
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                plainCancel = ItemRect(d.m_hwnd, IDCANCEL);
                plainApply = ItemRect(d.m_hwnd, ID_APPLY_NOW);
                HarnessClickItem(d.m_hwnd, IDCANCEL);
            });
        ASSERT_EQ(plain.DoModal(), IDCANCEL);
    }

    std::vector<std::string> visible;
    CRect ok, cancel;
    bool secondHidden = false, thirdHidden = false;
    int initsBefore = -1;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            for (const HarnessDialogItem& item : HarnessDialogItems(d.m_hwnd))
                if (item.m_className == "Button" && item.m_visible && item.m_text != "" &&
                    item.m_text != "Preview")
                    visible.push_back(item.m_text);
            ok = ItemRect(d.m_hwnd, IDOK);
            cancel = ItemRect(d.m_hwnd, IDCANCEL);
            secondHidden = second.GetSafeHwnd() && !second.IsWindowVisible();
            thirdHidden = third.GetSafeHwnd() && !third.IsWindowVisible();
            initsBefore = second.m_inits + third.m_inits;
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(visible, (std::vector<std::string>{"OK", "Cancel", "Help"}));
    EXPECT_EQ(cancel, plainApply);
    EXPECT_EQ(ok, plainCancel);
    EXPECT_TRUE(secondHidden);
    EXPECT_TRUE(thirdHidden);
    EXPECT_EQ(initsBefore, 2);
    EXPECT_EQ(first.m_inits, 1);
    EXPECT_EQ(second.m_inits, 1);
}

TEST_F(EditPageTest, APopupOpensInsideThePageAndHandsOnTheColourPicked)
{
    CCountingPage page(IDD_TEST_PAGE_A);
    CObjectSheet sheet("Text Effects");
    sheet.AddPage(&page);
    bool opened = false, secondRefused = true, childOfPage = false;
    CRect popup, bounds;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            opened = page.OpenPopup();
            // One pop-up at a time.
            secondRefused = !page.OpenPopup();
            HarnessPumpUntilIdle();
            ASSERT_NE(page.m_pPopup, nullptr);
            childOfPage = ::GetParent(page.m_pPopup->GetSafeHwnd()) == page.GetSafeHwnd();
            page.m_pPopup->GetWindowRect(&popup);
            page.GetWindowRect(&bounds);
            // The cell in row 1, column 2.
            CPoint cell(2 * 17 + 8, 17 + 8);
            page.m_pPopup->ClientToScreen(&cell);
            HarnessMouseMove(cell.x, cell.y);
            HarnessClick(cell.x, cell.y);
            HarnessPumpUntilIdle();
            HarnessClickItem(h, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(secondRefused);
    EXPECT_TRUE(childOfPage);
    // The swatch sits near the page's right edge: the pop-up is moved back to end 5 pixels
    // inside it, keeping its width.
    EXPECT_EQ(popup.right, bounds.right - 5);
    EXPECT_EQ(popup.Width(), 125);
    EXPECT_EQ(page.m_closes, 1);
    EXPECT_TRUE(page.m_picked);
    EXPECT_EQ(page.m_shown, m_source.GetPickerColor(9));
    EXPECT_EQ(page.m_pPopup, nullptr);
}

TEST_F(EditPageTest, APageClosedWithItsPopupOpenTakesThePopupWithIt)
{
    CEditPage::SetColorSource(nullptr);
    {
        CCountingPage page(IDD_TEST_PAGE_A);
        CObjectSheet sheet("Text Effects");
        sheet.AddPage(&page);
        bool refused = false;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                // Without the colours for its cells no pop-up opens.
                refused = !page.OpenPopup();
                HarnessClickItem(d.m_hwnd, IDCANCEL);
            });
        sheet.DoModal();
        EXPECT_TRUE(refused);
    }
    CEditPage::SetColorSource(&m_source);
    auto page = std::make_unique<CCountingPage>(IDD_TEST_PAGE_A);
    CObjectSheet sheet("Text Effects");
    sheet.AddPage(page.get());
    HWND popup = nullptr;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            ASSERT_TRUE(page->OpenPopup());
            popup = page->m_pPopup->GetSafeHwnd();
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    // The pop-up holds the mouse; OK still closes the sheet through its button.
    sheet.DoModal();
    page.reset();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(CCountingPage::s_owner, nullptr);
}

TEST_F(EditPageTest, TheTemplateSheetHasDefaultsInPlaceOfApplyNow)
{
    CCountingPage page(IDD_TEST_PAGE_A);
    CPropertySheet plain("Plain");
    plain.AddPage(&page);
    CRect plainApply, plainWindow;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            plainApply = ItemRect(d.m_hwnd, ID_APPLY_NOW);
            RECT r;
            GetWindowRect(d.m_hwnd, &r);
            plainWindow = CRect(r);
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    plain.DoModal();
    plain.RemovePage(&page);

    CTemplateSheet sheet("Templates");
    sheet.AddPage(&page);
    std::string text;
    bool applyGone = false;
    CRect window, defaults;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            applyGone = GetDlgItem(d.m_hwnd, ID_APPLY_NOW) == nullptr;
            HWND button = GetDlgItem(d.m_hwnd, CTemplateSheet::DEFAULTS_BUTTON_ID);
            char buffer[64] = "";
            if (button)
                GetWindowTextA(button, buffer, sizeof buffer);
            text = buffer;
            RECT r;
            GetWindowRect(d.m_hwnd, &r);
            window = CRect(r);
            defaults = ItemRect(d.m_hwnd, CTemplateSheet::DEFAULTS_BUTTON_ID);
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    sheet.DoModal();
    EXPECT_TRUE(applyGone);
    EXPECT_EQ(text, "Defaults");
    EXPECT_EQ(window.Width(), plainWindow.Width() + 200);
    // Same place in the sheet's client area as the button it replaced.
    EXPECT_EQ(defaults.Width(), plainApply.Width());
    EXPECT_EQ(defaults.top - window.top, plainApply.top - plainWindow.top);
}

} // namespace
