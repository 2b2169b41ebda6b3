// A property sheet of two pages on the headless screen: the tabs switch pages, each page is
// initialised once, OK collects both pages, a page that refuses its values keeps the sheet
// open, and a sheet that hides Apply Now the way paperset does keeps its other buttons.
#include <mfc.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

using namespace w32;

namespace
{

enum
{
    IDD_PAGE_SIZE = 320,
    IDD_PAGE_NAME = 321,
    IDC_WIDTH = 1201,
    IDC_HEIGHT = 1202,
    IDC_TITLE = 1203,
    IDC_BOLD = 1204,
};

const DialogItem SIZE_ITEMS[] = {
    DlgLText("Width", -1, 6, 8, 30, 8),
    DlgEditText(IDC_WIDTH, 40, 6, 40, 12),
    DlgLText("Height", -1, 6, 24, 30, 8),
    DlgEditText(IDC_HEIGHT, 40, 22, 40, 12),
};
const DialogTemplate SIZE_TEMPLATE{"Size",
                                   WS_CHILD | WS_CAPTION | DS_3DLOOK,
                                   0,
                                   0,
                                   160,
                                   80,
                                   "MS Sans Serif",
                                   8,
                                   SIZE_ITEMS,
                                   sizeof(SIZE_ITEMS) / sizeof(SIZE_ITEMS[0])};

const DialogItem NAME_ITEMS[] = {
    DlgEditText(IDC_TITLE, 6, 6, 100, 12),
    DlgAutoCheckBox("Bold", IDC_BOLD, 6, 24, 60, 12),
};
const DialogTemplate NAME_TEMPLATE{"Name",
                                   WS_CHILD | WS_CAPTION | DS_3DLOOK,
                                   0,
                                   0,
                                   140,
                                   100,
                                   "MS Sans Serif",
                                   8,
                                   NAME_ITEMS,
                                   sizeof(NAME_ITEMS) / sizeof(NAME_ITEMS[0])};

class CSizePage : public CPropertyPage
{
public:
    CSizePage() : CPropertyPage(IDD_PAGE_SIZE) {}
    int m_width = 8;
    int m_height = 10;
    int m_inits = 0;
    int m_oks = 0;
    int m_cancels = 0;

protected:
    BOOL OnInitDialog() override
    {
        ++m_inits;
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_WIDTH, m_width);
        DDV_MinMaxInt(pDX, m_width, 1, 20);
        DDX_Text(pDX, IDC_HEIGHT, m_height);
    }
    void OnOK() override { ++m_oks; }
    void OnCancel() override { ++m_cancels; }
};

class CNamePage : public CPropertyPage
{
public:
    CNamePage() : CPropertyPage(IDD_PAGE_NAME) {}
    CString m_title = "Letter";
    int m_bold = 0;
    int m_inits = 0;
    int m_activations = 0;

protected:
    BOOL OnInitDialog() override
    {
        ++m_inits;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        ++m_activations;
        return CPropertyPage::OnSetActive();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_TITLE, m_title);
        DDV_MaxChars(pDX, m_title, 10);
        DDX_Check(pDX, IDC_BOLD, m_bold);
    }
};

// The sheet the way paperset's object sheet makes it: Apply Now hidden, Cancel moved into its
// place and OK into Cancel's, and every page after the first activated once and hidden.
class CCompactSheet : public CPropertySheet
{
public:
    explicit CCompactSheet(LPCTSTR caption) : CPropertySheet(caption, NULL, 0) {}

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
            return -1;
        CWnd* apply = GetDlgItem(ID_APPLY_NOW);
        if (apply != NULL)
        {
            CRect applyRect, cancelRect;
            CWnd* cancel = GetDlgItem(IDCANCEL);
            CWnd* ok = GetDlgItem(IDOK);
            apply->GetWindowRect(&applyRect);
            cancel->GetWindowRect(&cancelRect);
            ScreenToClient(&applyRect);
            ScreenToClient(&cancelRect);
            apply->ShowWindow(SW_HIDE);
            cancel->MoveWindow(&applyRect);
            ok->MoveWindow(&cancelRect);
        }
        for (int i = 1; i < GetPageCount(); ++i)
        {
            GetPage(i)->OnSetActive();
            GetPage(i)->ShowWindow(SW_HIDE);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCompactSheet, CPropertySheet)
ON_WM_CREATE()
END_MESSAGE_MAP()

class DialogSheetTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_PAGE_SIZE),
                               &SIZE_TEMPLATE);
        RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_PAGE_NAME),
                               &NAME_TEMPLATE);
        HarnessSetMessageBoxHook(
            [this](const HarnessMessageBox& box)
            {
                m_boxes.push_back(box.m_text);
                return IDOK;
            });
    }

    // A click on tab `index` of the sheet.
    static void ClickTab(HWND sheet, int index)
    {
        CPropertySheet* s = (CPropertySheet*)CWnd::FromHandlePermanent(sheet);
        CRect page = s->GetPageRect();
        // Tabs are at least 40 pixels wide and sit just above the page; these captions are short.
        POINT p{page.left + 10 + index * 42, page.top - 10};
        ClientToScreen(sheet, &p);
        HarnessClick(p.x, p.y);
    }

    static HWND PageWindow(HWND sheet, int id)
    {
        return w32test::ChildDialogWith(sheet, id);
    }

    std::vector<std::string> m_boxes;
};

TEST_F(DialogSheetTest, TabsSwitchPagesAndOkCollectsBoth)
{
    CSizePage size;
    CNamePage name;
    CPropertySheet sheet("Properties");
    sheet.AddPage(&size);
    sheet.AddPage(&name);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(1), &name);

    std::string caption;
    bool nameShownFirst = true, nameShownAfter = false, sizeHiddenAfter = false;
    int activeAfter = -1;
    std::vector<std::string> buttons;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            caption = d.m_caption;
            for (const HarnessDialogItem& item : HarnessDialogItems(h))
                if (item.m_className == "Button" && item.m_visible)
                    buttons.push_back(item.m_text);
            nameShownFirst = PageWindow(h, IDC_TITLE) != nullptr;
            w32test::RunSteps({[h] {
                                   HarnessTypeIntoItem(PageWindow(h, IDC_WIDTH), IDC_WIDTH,
                                                       "12");
                                   ClickTab(h, 1);
                               },
                               [&, h] {
                                   HWND page = PageWindow(h, IDC_TITLE);
                                   nameShownAfter = page && IsWindowVisible(page);
                                   HWND first = PageWindow(h, IDC_WIDTH);
                                   sizeHiddenAfter = first && !IsWindowVisible(first);
                                   activeAfter = sheet.GetActiveIndex();
                                   HarnessTypeIntoItem(page, IDC_TITLE, "Memo");
                                   HarnessClickItem(page, IDC_BOLD);
                                   HarnessClickItem(h, IDOK);
                               }});
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(caption, "Properties");
    EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel", "&Apply Now", "Help"}));
    EXPECT_FALSE(nameShownFirst); // the second page is made when it is first shown
    EXPECT_TRUE(nameShownAfter);
    EXPECT_TRUE(sizeHiddenAfter);
    EXPECT_EQ(activeAfter, 1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(size.m_width, 12);
    EXPECT_STREQ(name.m_title, "Memo");
    EXPECT_EQ(name.m_bold, 1);
    EXPECT_EQ(size.m_inits, 1);
    EXPECT_EQ(name.m_inits, 1);
    EXPECT_EQ(size.m_oks, 1);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(size.m_hWnd, nullptr);
}

TEST_F(DialogSheetTest, APageRefusingItsValueKeepsTheSheetAndThePage)
{
    CSizePage size;
    CNamePage name;
    CPropertySheet sheet("Properties");
    sheet.AddPage(&size);
    sheet.AddPage(&name);
    int activeAfterTab = -1, activeAfterOk = -1;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({[h] {
                                   HarnessTypeIntoItem(PageWindow(h, IDC_WIDTH), IDC_WIDTH,
                                                       "99");
                                   ClickTab(h, 1);
                               },
                               [&, h] {
                                   activeAfterTab = sheet.GetActiveIndex();
                                   HarnessClickItem(h, IDOK);
                               },
                               [&, h] {
                                   activeAfterOk = sheet.GetActiveIndex();
                                   HarnessClickItem(h, IDCANCEL);
                               }});
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(activeAfterTab, 0);
    EXPECT_EQ(activeAfterOk, 0);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "Please enter an integer between 1 and 20.");
    EXPECT_EQ(size.m_oks, 0);
    EXPECT_EQ(size.m_cancels, 1);
    EXPECT_EQ(name.m_inits, 0);
}

TEST_F(DialogSheetTest, OkValidatesAHiddenPageAndBringsItForward)
{
    CSizePage size;
    CNamePage name;
    CCompactSheet sheet("Text Effects");
    sheet.AddPage(&size);
    sheet.AddPage(&name);
    int activeAfterOk = -1;
    HWND focusAfterOk = nullptr, titleEdit = nullptr;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            // The name page exists though hidden: type too long a title into it.
            HWND page = PageWindow(h, IDC_TITLE);
            titleEdit = GetDlgItem(page, IDC_TITLE);
            SetWindowTextA(titleEdit, "Far too long a title");
            w32test::RunSteps({[h] { HarnessClickItem(h, IDOK); },
                               [&, h] {
                                   activeAfterOk = sheet.GetActiveIndex();
                                   focusAfterOk = GetFocus();
                                   HarnessClickItem(h, IDCANCEL);
                               }});
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Please enter no more than 10 characters.");
    EXPECT_EQ(activeAfterOk, 1);
    EXPECT_EQ(focusAfterOk, titleEdit);
}

TEST_F(DialogSheetTest, ACompactSheetHidesApplyNowAndInitialisesEveryPageOnce)
{
    CSizePage size;
    CNamePage name;
    CCompactSheet sheet("Text Effects");
    sheet.AddPage(&size);
    sheet.AddPage(&name);
    RECT okRect{}, cancelRect{}, applyRect{};
    bool applyVisible = true;
    std::vector<std::string> visible;
    int initsBeforeTab = -1, activationsAfterTab = -1;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            GetWindowRect(GetDlgItem(h, IDOK), &okRect);
            GetWindowRect(GetDlgItem(h, IDCANCEL), &cancelRect);
            GetWindowRect(GetDlgItem(h, ID_APPLY_NOW), &applyRect);
            applyVisible = IsWindowVisible(GetDlgItem(h, ID_APPLY_NOW));
            for (const HarnessDialogItem& item : HarnessDialogItems(h))
                if (item.m_className == "Button" && item.m_visible)
                    visible.push_back(item.m_text);
            initsBeforeTab = name.m_inits;
            w32test::RunSteps({[h] { ClickTab(h, 1); },
                               [&, h] {
                                   activationsAfterTab = name.m_activations;
                                   HarnessClickItem(h, IDOK);
                               }});
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(applyVisible);
    EXPECT_EQ(visible, (std::vector<std::string>{"OK", "Cancel", "Help"}));
    EXPECT_EQ(cancelRect.left, applyRect.left);
    EXPECT_LT(okRect.left, cancelRect.left);
    EXPECT_EQ(initsBeforeTab, 1);
    EXPECT_EQ(name.m_inits, 1);
    EXPECT_EQ(activationsAfterTab, 2);
    EXPECT_EQ(size.m_inits, 1);
}

TEST_F(DialogSheetTest, ApplyNowIsOfferedOnceAPageIsModified)
{
    CSizePage size;
    CNamePage name;
    CPropertySheet sheet("Properties");
    sheet.AddPage(&size);
    sheet.AddPage(&name);
    BOOL enabledAtFirst = TRUE, enabledAfterChange = FALSE, enabledAfterApply = TRUE;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            HWND apply = GetDlgItem(h, ID_APPLY_NOW);
            enabledAtFirst = IsWindowEnabled(apply);
            size.SetModified();
            enabledAfterChange = IsWindowEnabled(apply);
            w32test::RunSteps({[h] {
                                   HarnessTypeIntoItem(PageWindow(h, IDC_WIDTH), IDC_WIDTH, "3");
                                   HarnessClickItem(h, ID_APPLY_NOW);
                               },
                               [&, h, apply] {
                                   enabledAfterApply = IsWindowEnabled(apply);
                                   sheet.PressButton(PSBTN_CANCEL);
                               }});
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_TRUE(enabledAfterChange);
    EXPECT_FALSE(enabledAfterApply);
    EXPECT_EQ(size.m_width, 3);
    EXPECT_EQ(size.m_oks, 1); // the apply step
}

TEST_F(DialogSheetTest, PagesAreActivatedRemovedAndClosedFromTheProgram)
{
    CSizePage size;
    CNamePage name;
    CPropertySheet sheet("Properties", NULL, 1);
    sheet.AddPage(&size);
    sheet.AddPage(&name);
    int firstActive = -1, countAfter = -1, activeAfter = -1;
    bool sizeGone = false, cancelEnabled = true;
    std::string okText;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            firstActive = sheet.GetActiveIndex();
            EXPECT_EQ(sheet.GetActivePage(), &name);
            EXPECT_TRUE(sheet.SetActivePage(&size));
            EXPECT_EQ(sheet.GetActivePage(), &size);
            name.CancelToClose();
            okText = HarnessItemText(h, IDOK);
            cancelEnabled = IsWindowEnabled(GetDlgItem(h, IDCANCEL));
            sheet.RemovePage(&size);
            countAfter = sheet.GetPageCount();
            activeAfter = sheet.GetActiveIndex();
            sizeGone = size.m_hWnd == nullptr && PageWindow(h, IDC_WIDTH) == nullptr;
            sheet.PressButton(PSBTN_OK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(firstActive, 1);
    EXPECT_EQ(okText, "Close");
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(countAfter, 1);
    EXPECT_EQ(activeAfter, 0);
    EXPECT_TRUE(sizeGone);
    EXPECT_EQ(size.m_oks, 0); // removed before OK
    EXPECT_EQ(name.m_inits, 1);
}

TEST_F(DialogSheetTest, EnterInAPageIsTheSheetsOkAndEscapeItsCancel)
{
    for (UINT key : {VK_RETURN, VK_ESCAPE})
    {
        CSizePage size;
        CPropertySheet sheet("Properties");
        sheet.AddPage(&size);
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                HWND h = d.m_hwnd;
                w32test::RunSteps({[h] {
                                       HarnessTypeIntoItem(PageWindow(h, IDC_WIDTH), IDC_WIDTH,
                                                           "6");
                                   },
                                   [key] { HarnessKeyPress(key); }});
            });
        int result = sheet.DoModal();
        EXPECT_EQ(result, key == VK_RETURN ? IDOK : IDCANCEL);
        EXPECT_EQ(size.m_width, key == VK_RETURN ? 6 : 8);
        EXPECT_EQ(size.m_oks, key == VK_RETURN ? 1 : 0);
    }
}

TEST_F(DialogSheetTest, AMissingPageTemplateFailsTheSheet)
{
    CPropertyPage missing(399);
    CPropertySheet sheet("Broken");
    sheet.AddPage(&missing);
    EXPECT_EQ(sheet.DoModal(), -1);
    CPropertySheet empty("Empty");
    EXPECT_EQ(empty.DoModal(), -1);
}


TEST_F(DialogSheetTest, APageFreedBeforeItsSheetLeavesTheSheet)
{
    CPropertySheet sheet("Properties");
    CNamePage name;
    {
        CSizePage size;
        sheet.AddPage(&size);
        sheet.AddPage(&name);
        HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDOK); });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    // The sheet goes last without touching the freed page, and still knows the other one.
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetPage(0), &name);
}

} // namespace
