// CDialog on the headless screen: a template registered by the test, values typed into its
// edits and OK pressed; data exchange reads them, validation refuses one out of range with the
// framework's message and keeps the dialog open on the refused control.
#include <mfc.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

using namespace w32;

namespace
{

enum
{
    IDD_EXCHANGE = 300,
    IDD_MODELESS = 301,
    IDC_COUNT = 1001,
    IDC_SCALE = 1002,
    IDC_NAME = 1003,
    IDC_CHECK = 1004,
    IDC_LONG = 1005,
    IDC_RADIO1 = 1006,
    IDC_RADIO2 = 1007,
    IDC_RADIO3 = 1008,
    IDC_APPLY = 1009,
    IDC_LIST = 1010,
    IDC_COMBO = 1011,
};

const DialogItem EXCHANGE_ITEMS[] = {
    DlgEditText(IDC_COUNT, 10, 10, 60, 12),
    DlgEditText(IDC_SCALE, 10, 26, 60, 12),
    DlgEditText(IDC_NAME, 10, 42, 60, 12),
    DlgAutoCheckBox("Check", IDC_CHECK, 10, 58, 60, 12),
    DlgEditText(IDC_LONG, 10, 74, 60, 12),
    DlgAutoRadioButton("One", IDC_RADIO1, 80, 10, 40, 12, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("Two", IDC_RADIO2, 80, 26, 40, 12),
    DlgAutoRadioButton("Three", IDC_RADIO3, 80, 42, 40, 12),
    DlgListBox(IDC_LIST, 130, 10, 50, 40, WS_GROUP | LBS_SORT),
    DlgComboBox(IDC_COMBO, 130, 56, 50, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgDefPushButton("OK", IDOK, 10, 100, 40, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 60, 100, 40, 14),
};
const DialogTemplate EXCHANGE_TEMPLATE{"Exchange",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                       0,
                                       0,
                                       200,
                                       120,
                                       "MS Sans Serif",
                                       8,
                                       EXCHANGE_ITEMS,
                                       sizeof(EXCHANGE_ITEMS) / sizeof(EXCHANGE_ITEMS[0])};

const DialogItem MODELESS_ITEMS[] = {
    DlgEditText(IDC_COUNT, 10, 10, 60, 12),
    DlgPushButton("Apply", IDC_APPLY, 10, 30, 40, 14),
    DlgPushButton("Close", IDCANCEL, 60, 30, 40, 14),
};
const DialogTemplate MODELESS_TEMPLATE{"Modeless",
                                       WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                       10,
                                       10,
                                       120,
                                       50,
                                       "MS Sans Serif",
                                       8,
                                       MODELESS_ITEMS,
                                       sizeof(MODELESS_ITEMS) / sizeof(MODELESS_ITEMS[0])};

class CExchangeDialog : public CDialog
{
public:
    CExchangeDialog() : CDialog(IDD_EXCHANGE) {}

    int m_count = 5;
    double m_scale = 1.5;
    CString m_name = "Ann";
    int m_check = 1;
    long m_long = 70000L;
    int m_radio = 1;
    CString m_listChoice = "pear";
    int m_comboIndex = 2;
    int m_inits = 0;
    int m_nameChanges = 0;

protected:
    afx_msg void OnNameChange() { ++m_nameChanges; }
    DECLARE_MESSAGE_MAP()

    BOOL OnInitDialog() override
    {
        ++m_inits;
        for (const char* fruit : {"pear", "apple", "quince"})
            SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)fruit);
        for (const char* size : {"small", "medium", "large"})
            SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, (LPARAM)size);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 10);
        DDX_Text(pDX, IDC_SCALE, m_scale);
        DDV_MinMaxDouble(pDX, m_scale, 0.5, 4.0);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Text(pDX, IDC_LONG, m_long);
        DDV_MinMaxLong(pDX, m_long, 0, 100000);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
        DDX_LBString(pDX, IDC_LIST, m_listChoice);
        DDX_CBIndex(pDX, IDC_COMBO, m_comboIndex);
    }
};

BEGIN_MESSAGE_MAP(CExchangeDialog, CDialog)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

class DialogExchangeTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_EXCHANGE),
                               &EXCHANGE_TEMPLATE);
        RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_MODELESS),
                               &MODELESS_TEMPLATE);
        HarnessSetMessageBoxHook(
            [this](const HarnessMessageBox& box)
            {
                m_boxes.push_back(box.m_text);
                return IDOK;
            });
    }

    std::vector<std::string> m_boxes;
};

TEST_F(DialogExchangeTest, OpeningShowsTheMembersInTheControls)
{
    CExchangeDialog dlg;
    std::vector<std::string> shown;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            for (int id : {IDC_COUNT, IDC_SCALE, IDC_NAME, IDC_LONG})
                shown.push_back(HarnessItemText(d.m_hwnd, id));
            shown.push_back(std::to_string(IsDlgButtonChecked(d.m_hwnd, IDC_CHECK)));
            shown.push_back(std::to_string(IsDlgButtonChecked(d.m_hwnd, IDC_RADIO2)));
            shown.push_back(
                std::to_string(SendDlgItemMessageA(d.m_hwnd, IDC_LIST, LB_GETCURSEL, 0, 0)));
            shown.push_back(
                std::to_string(SendDlgItemMessageA(d.m_hwnd, IDC_COMBO, CB_GETCURSEL, 0, 0)));
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"5", "1.5", "Ann", "70000", "1", "1", "1", "2"}));
}

TEST_F(DialogExchangeTest, ValuesInRangeAreAllReadOnTheFirstOk)
{
    CExchangeDialog dlg;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            // Each typing waits for the one before, as a user would.
            w32test::RunSteps({[h] { HarnessTypeIntoItem(h, IDC_COUNT, "7"); },
                               [h] { HarnessTypeIntoItem(h, IDC_SCALE, " 2.25 "); },
                               [h] { HarnessTypeIntoItem(h, IDC_NAME, "Bob"); },
                               [h] { HarnessTypeIntoItem(h, IDC_LONG, "99999"); },
                               [h] {
                                   HarnessClickItem(h, IDC_CHECK);
                                   HarnessClickItem(h, IDC_RADIO3);
                                   SendDlgItemMessageA(h, IDC_LIST, LB_SETCURSEL, 0, 0);
                                   SendDlgItemMessageA(h, IDC_COMBO, CB_SETCURSEL, 0, 0);
                                   HarnessClickItem(h, IDOK);
                               }});
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(dlg.m_inits, 1);
    // Loading the controls is not the user's change; the typing is.
    EXPECT_EQ(dlg.m_nameChanges, 3);
    EXPECT_EQ(dlg.m_count, 7);
    EXPECT_DOUBLE_EQ(dlg.m_scale, 2.25);
    EXPECT_STREQ(dlg.m_name, "Bob");
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_long, 99999L);
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_STREQ(dlg.m_listChoice, "apple");
    EXPECT_EQ(dlg.m_comboIndex, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogExchangeTest, CancelChangesNothing)
{
    CExchangeDialog dlg;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({[h] { HarnessTypeIntoItem(h, IDC_COUNT, "9"); },
                               [h] { HarnessTypeIntoItem(h, IDC_NAME, "Zed"); },
                               [h] { HarnessClickItem(h, IDCANCEL); }});
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_count, 5);
    EXPECT_STREQ(dlg.m_name, "Ann");
    EXPECT_TRUE(m_boxes.empty());
}

struct RefusalCase
{
    const char* what;
    int id;
    const char* typed;
    const char* message;
};

class DialogRefusalTest : public DialogExchangeTest,
                          public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(DialogRefusalTest, KeepsTheDialogOpenOnTheRefusedControlWithItsTextSelected)
{
    const RefusalCase& c = GetParam();
    CExchangeDialog dlg;
    HWND focusAfter = nullptr, control = nullptr;
    DWORD selStart = 99, selEnd = 0;
    std::string textAfter;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            control = GetDlgItem(h, c.id);
            w32test::RunSteps({[h, &c] {
                                   HarnessTypeIntoItem(h, c.id, c.typed);
                                   HarnessClickItem(h, IDOK);
                               },
                               [&, h] {
                                   focusAfter = GetFocus();
                                   SendMessageA(control, EM_GETSEL, (WPARAM)&selStart,
                                                (LPARAM)&selEnd);
                                   textAfter = HarnessItemText(h, c.id);
                                   HarnessClickItem(h, IDCANCEL);
                               }});
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.what;
    ASSERT_EQ(m_boxes.size(), 1u) << c.what;
    EXPECT_EQ(m_boxes[0], c.message) << c.what;
    EXPECT_EQ(focusAfter, control) << c.what;
    EXPECT_EQ(textAfter, c.typed) << c.what;
    EXPECT_EQ(selStart, 0u) << c.what;
    EXPECT_EQ(selEnd, std::string(c.typed).size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Values, DialogRefusalTest,
    ::testing::Values(
        RefusalCase{"above the range", IDC_COUNT, "42",
                    "Please enter an integer between 1 and 10."},
        RefusalCase{"below the range", IDC_COUNT, "0",
                    "Please enter an integer between 1 and 10."},
        RefusalCase{"not a number", IDC_COUNT, "seven", "Please enter an integer."},
        RefusalCase{"a fraction for an integer", IDC_COUNT, "2.5", "Please enter an integer."},
        RefusalCase{"beyond int", IDC_COUNT, "99999999999", "Please enter an integer."},
        RefusalCase{"a blank integer", IDC_COUNT, " ", "Please enter an integer."},
        RefusalCase{"a word for a number", IDC_SCALE, "big", "Please enter a number."},
        RefusalCase{"a number out of range", IDC_SCALE, "4.5",
                    "Please enter a number between 0.5 and 4."},
        RefusalCase{"a sign for a long", IDC_LONG, "+-3", "Please enter an integer."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info)
    {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return name;
    });

TEST_F(DialogExchangeTest, TooLongATextPutInPastTheLimitIsRefused)
{
    CExchangeDialog dlg;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            // The edit's limit stops typing; text set by other means still reaches OK.
            SetDlgItemTextA(h, IDC_NAME, "Bartholomew");
            w32test::RunSteps({[h] { HarnessClickItem(h, IDOK); },
                               [h] { HarnessClickItem(h, IDCANCEL); }});
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Please enter no more than 8 characters.");
}

TEST_F(DialogExchangeTest, AFailedValueCanBeCorrectedAndAccepted)
{
    CExchangeDialog dlg;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({[h] {
                                   HarnessTypeIntoItem(h, IDC_COUNT, "11");
                                   HarnessClickItem(h, IDOK);
                               },
                               [h] {
                                   // The refused text is selected: typing replaces it.
                                   HarnessTypeText("3");
                                   HarnessClickItem(h, IDOK);
                               }});
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(dlg.m_count, 3);
}

TEST_F(DialogExchangeTest, MaxCharsLimitsTheEditWhenLoading)
{
    CExchangeDialog dlg;
    LRESULT limit = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            limit = SendDlgItemMessageA(d.m_hwnd, IDC_NAME, EM_GETLIMITTEXT, 0, 0);
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    dlg.DoModal();
    EXPECT_EQ(limit, 8);
}

// A modeless dialog: its commands go through its message map while the program's own loop
// runs, and it goes away with DestroyWindow.
class CModelessDialog : public CDialog
{
public:
    int m_applied = 0;
    int m_value = 4;
    BOOL m_closed = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_COUNT, m_value); }
    afx_msg void OnApply()
    {
        if (UpdateData(TRUE))
            ++m_applied;
    }
    void OnCancel() override
    {
        m_closed = TRUE;
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModelessDialog, CDialog)
ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

TEST_F(DialogExchangeTest, AModelessDialogRunsItsCommandsInTheProgramsLoop)
{
    CModelessDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_MODELESS));
    ASSERT_NE(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_EQ(HarnessItemText(dlg.m_hWnd, IDC_COUNT), "4");

    HarnessTypeIntoItem(dlg.m_hWnd, IDC_COUNT, "12");
    HarnessClickItem(dlg.m_hWnd, IDC_APPLY);
    HarnessPumpUntilIdle();
    EXPECT_EQ(dlg.m_applied, 1);
    EXPECT_EQ(dlg.m_value, 12);

    // The Escape key reaches the dialog through PreTranslateMessage and IsDialogMessage.
    SetFocus(GetDlgItem(dlg.m_hWnd, IDC_COUNT));
    HarnessKeyPress(VK_ESCAPE);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (!dlg.PreTranslateMessage(&msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    HarnessPumpUntilIdle();
    EXPECT_TRUE(dlg.m_closed);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogExchangeTest, AMissingTemplateFailsWithoutAWindow)
{
    CDialog dlg(999);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(998));
    EXPECT_EQ(modeless.m_hWnd, nullptr);
}

} // namespace

namespace
{

TEST_F(DialogExchangeTest, DefaultButtonFocusAndDialogUnitsAreTheDialogManagers)
{
    CExchangeDialog dlg;
    DWORD defBefore = 0, defAfter = 0;
    int afterGoto = 0, afterNext = 0, afterPrev = 0;
    RECT mapped{0, 0, 4, 8};
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            defBefore = dlg.GetDefID();
            dlg.SetDefID(IDCANCEL);
            defAfter = dlg.GetDefID();
            dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NAME));
            afterGoto = GetDlgCtrlID(GetFocus());
            dlg.NextDlgCtrl();
            afterNext = GetDlgCtrlID(GetFocus());
            dlg.PrevDlgCtrl();
            afterPrev = GetDlgCtrlID(GetFocus());
            dlg.MapDialogRect(&mapped);
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    dlg.DoModal();
    EXPECT_EQ(defBefore, (DWORD)MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_EQ(defAfter, (DWORD)MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(afterGoto, IDC_NAME);
    EXPECT_EQ(afterNext, IDC_CHECK);
    EXPECT_EQ(afterPrev, IDC_NAME);
    SIZE base = DialogFontBaseUnits("MS Sans Serif", 8);
    EXPECT_EQ(mapped.right, base.cx);
    EXPECT_EQ(mapped.bottom, base.cy);
}

} // namespace

namespace
{

// The list and combo exchanges on the same template.
class CListsDialog : public CExchangeDialog
{
public:
    CString m_size = "med";
    int m_fruit = 2;
    BOOL m_exact = FALSE;
    std::string m_shownSize, m_shownFruit;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (m_exact)
            DDX_CBStringExact(pDX, IDC_COMBO, m_size);
        else
            DDX_CBString(pDX, IDC_COMBO, m_size);
        DDX_LBIndex(pDX, IDC_LIST, m_fruit);
    }
};

TEST_F(DialogExchangeTest, ListAndComboExchangesSelectByTextOrIndex)
{
    struct Case
    {
        BOOL exact;
        const char* size;
        const char* shown; // the combo's selection after loading
        const char* read;  // m_size after OK
    };
    const Case cases[] = {
        {FALSE, "med", "medium", "medium"}, // a prefix selects the first item it starts
        {TRUE, "med", "", ""},              // the exact form needs the whole text
        {TRUE, "large", "large", "large"},
    };
    for (const Case& c : cases)
    {
        CListsDialog dlg;
        dlg.m_exact = c.exact;
        dlg.m_size = c.size;
        std::string shown, fruit;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                shown = w32test::ComboTextOf(d.m_hwnd, IDC_COMBO);
                LRESULT i = SendDlgItemMessageA(d.m_hwnd, IDC_LIST, LB_GETCURSEL, 0, 0);
                char text[32] = "";
                SendDlgItemMessageA(d.m_hwnd, IDC_LIST, LB_GETTEXT, i, (LPARAM)text);
                fruit = text;
                SendDlgItemMessageA(d.m_hwnd, IDC_LIST, LB_SETCURSEL, 0, 0);
                HarnessClickItem(d.m_hwnd, IDOK);
            });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.size;
        EXPECT_EQ(shown, c.shown) << c.size;
        EXPECT_EQ(fruit, "quince") << c.size;
        EXPECT_STREQ(dlg.m_size, c.read) << c.size;
        EXPECT_EQ(dlg.m_fruit, 0) << c.size;
    }
}

} // namespace

namespace
{

TEST_F(DialogExchangeTest, TheOwnerIsDisabledWhileTheDialogRuns)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, 300, 200, NULL, NULL));
    CExchangeDialog dlg;
    dlg.m_pParentWnd = &owner;
    BOOL enabledDuring = TRUE;
    HWND dialogOwner = nullptr;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            enabledDuring = owner.IsWindowEnabled();
            dialogOwner = d.m_owner;
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(dialogOwner, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

} // namespace
