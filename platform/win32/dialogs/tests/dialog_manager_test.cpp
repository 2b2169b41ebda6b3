// The dialog manager: templates and dialog units, WM_INITDIALOG and its focus rule, the keyboard
// interface (Tab, group arrows, Enter, Escape, mnemonics) with the default button following the
// focus, control colours, modal loops and their end values, and the dialog-item functions.
#include "platform/win32/dialogs/tests/dialog_test_util.h"

#include <climits>
#include <cstring>

using namespace dlgtest;
using namespace w32;

namespace
{

enum
{
    ID_NAME_LABEL = 100,
    ID_NAME = 101,
    ID_SIZE_LABEL = 102,
    ID_SIZE = 103,
    ID_MODE = 104,
    ID_RED = 105,
    ID_GREEN = 106,
    ID_BLUE = 107,
    ID_PREVIEW = 108,
    ID_HELP = 109,
};

const DialogItem ITEMS[] = {
    DlgLText("&Name:", ID_NAME_LABEL, 7, 9, 30, 8),
    DlgEditText(ID_NAME, 40, 7, 100, 12),
    DlgLText("&Size:", ID_SIZE_LABEL, 7, 25, 30, 8),
    DlgEditText(ID_SIZE, 40, 23, 50, 12, ES_NUMBER),
    DlgGroupBox("Mode", ID_MODE, 7, 40, 100, 50),
    DlgAutoRadioButton("&Red", ID_RED, 14, 52, 60, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("&Green", ID_GREEN, 14, 64, 60, 10),
    DlgAutoRadioButton("&Blue", ID_BLUE, 14, 76, 60, 10),
    DlgAutoCheckBox("&Preview", ID_PREVIEW, 120, 52, 60, 10, WS_GROUP),
    DlgDefPushButton("OK", IDOK, 150, 7, 50, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 150, 24, 50, 14),
    DlgPushButton("&Help", ID_HELP, 150, 41, 50, 14),
};

const DialogTemplate TEMPLATE{"Test Dialog",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                              10,
                              10,
                              210,
                              100,
                              "MS Sans Serif",
                              8,
                              ITEMS,
                              std::size(ITEMS)};

// What the test procedure saw and how it behaves.
struct CProcScript
{
    std::vector<int> m_commands;
    bool m_initReturn = true;
    int m_focusInInit = 0; // an id the procedure focuses itself in WM_INITDIALOG
    HBRUSH m_dialogBrush = nullptr;
    bool m_endOnOk = false;
    bool m_endOnCancel = false;
    int m_ticksToEnd = 0;
    int m_ticks = 0;
    std::string m_nameAtOk;
};

CProcScript g_script;

INT_PTR CALLBACK TestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, ID_NAME, "abc");
        if (g_script.m_ticksToEnd)
            SetTimer(dialog, 1, 16, nullptr);
        if (g_script.m_focusInInit)
            SetFocus(GetDlgItem(dialog, g_script.m_focusInInit));
        return g_script.m_initReturn;
    case WM_TIMER:
        if (++g_script.m_ticks == g_script.m_ticksToEnd)
        {
            KillTimer(dialog, 1);
            EndDialog(dialog, 42);
        }
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return TRUE; // the edits' notifications
        g_script.m_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK && g_script.m_endOnOk)
        {
            char text[64];
            GetDlgItemTextA(dialog, ID_NAME, text, sizeof(text));
            g_script.m_nameAtOk = text;
            EndDialog(dialog, IDOK);
        }
        if (LOWORD(wParam) == IDCANCEL && g_script.m_endOnCancel)
            EndDialog(dialog, 7);
        return TRUE;
    case WM_CTLCOLORDLG:
        return (INT_PTR)g_script.m_dialogBrush;
    default:
        return FALSE;
    }
}

class DialogManagerTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_script = CProcScript();
    }

    HWND Modeless()
    {
        HWND dialog = CreateDialogIndirectParamA(nullptr, &TEMPLATE, nullptr, TestProc, 0);
        ShowWindow(dialog, SW_SHOW);
        Pump(dialog);
        return dialog;
    }

    // The program's loop with a modeless dialog: every message is offered to it first.
    static void Pump(HWND dialog)
    {
        MSG m;
        for (int guard = 0; guard < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard)
        {
            if (!IsDialogMessageA(dialog, &m))
            {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        }
    }

    static void Key(HWND dialog, UINT vk)
    {
        HarnessKeyPress(vk);
        Pump(dialog);
    }

    static void KeyWith(HWND dialog, UINT modifier, UINT vk)
    {
        HarnessKeyChord({modifier}, vk);
        Pump(dialog);
    }

    static int FocusId() { return GetDlgCtrlID(GetFocus()); }

    static bool IsDefaultLook(HWND dialog, int id)
    {
        return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) ==
               BS_DEFPUSHBUTTON;
    }
};

TEST_F(DialogManagerTest, BaseUnitsComeFromAFixedTableAndMapDialogRectUsesThem)
{
    struct Case
    {
        const char* face;
        int points;
        LONG x;
        LONG y;
    };
    const Case cases[] = {
        {"MS Sans Serif", 8, 6, 13},  {"Helv", 8, 6, 13},          {"Helv", 7, 5, 11},
        {"MS Sans Serif", 10, 7, 16}, {"Courier New", 10, 10, 16}, {"Arial", 12, 9, 19},
    };
    for (const Case& c : cases)
    {
        SIZE base = DialogFontBaseUnits(c.face, c.points);
        EXPECT_EQ(base.cx, c.x) << c.face << " " << c.points;
        EXPECT_EQ(base.cy, c.y) << c.face << " " << c.points;
    }
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));

    HWND dialog = Modeless();
    RECT r{4, 8, 40, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &r));
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 26);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 210 * 6 / 4);
    EXPECT_EQ(client.bottom, (100 * 13 + 4) / 8);
    // The OK button sits where its dialog units say.
    HWND ok = GetDlgItem(dialog, IDOK);
    RECT b;
    GetWindowRect(ok, &b);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(b.left - origin.x, 150 * 6 / 4);
    EXPECT_EQ(b.top - origin.y, (7 * 13 + 4) / 8);
    EXPECT_EQ(b.right - b.left, 50 * 6 / 4);
    EXPECT_FALSE(MapDialogRect(nullptr, &r));
}

TEST_F(DialogManagerTest, ControlsComeInTemplateOrderWithTheDialogFont)
{
    HWND dialog = Modeless();
    std::vector<int> ids;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(c));
    std::vector<int> expected;
    for (const DialogItem& item : ITEMS)
        expected.push_back(item.m_id);
    EXPECT_EQ(ids, expected);
    HFONT font = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ((HFONT)SendDlgItemMessageA(dialog, ID_NAME, WM_GETFONT, 0, 0), font);
    EXPECT_EQ((HFONT)SendDlgItemMessageA(dialog, IDOK, WM_GETFONT, 0, 0), font);
    char cls[32];
    GetClassNameA(dialog, cls, sizeof(cls));
    EXPECT_STREQ(cls, "#32770");
    EXPECT_EQ(Text(dialog), "Test Dialog");
    EXPECT_EQ(HarnessItemText(dialog, ID_NAME), "abc");
    std::vector<HarnessDialogItem> items = HarnessDialogItems(dialog);
    ASSERT_EQ(items.size(), std::size(ITEMS));
    EXPECT_EQ(items[1].m_className, "Edit");
    EXPECT_EQ(items[5].m_text, "&Red");
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, InitDialogFocusRule)
{
    struct Case
    {
        bool initReturn;
        int focusInInit;
        int expectedFocus;
        std::pair<DWORD, DWORD> nameSelection;
    };
    const Case cases[] = {
        {true, 0, ID_NAME, {0, 3}},              // TRUE: the first tab stop, its text selected
        {false, IDCANCEL, IDCANCEL, {~0u, ~0u}}, // FALSE: the procedure chose the focus itself
        {true, IDCANCEL, ID_NAME, {0, 3}},       // TRUE overrides what the procedure did
    };
    for (const Case& c : cases)
    {
        g_script = CProcScript();
        g_script.m_initReturn = c.initReturn;
        g_script.m_focusInInit = c.focusInInit;
        HWND dialog = Modeless();
        EXPECT_EQ(FocusId(), c.expectedFocus) << c.initReturn << " " << c.focusInInit;
        if (c.nameSelection.first != ~0u)
        {
            EXPECT_EQ(Selection(GetDlgItem(dialog, ID_NAME)), c.nameSelection);
        }
        DestroyWindow(dialog);
    }
}

TEST_F(DialogManagerTest, TabAndShiftTabVisitTheTabStopsInOrder)
{
    HWND dialog = Modeless();
    ASSERT_EQ(FocusId(), ID_NAME);
    std::vector<int> forward;
    for (int i = 0; i < 7; ++i)
    {
        Key(dialog, VK_TAB);
        forward.push_back(FocusId());
    }
    EXPECT_EQ(forward,
              (std::vector<int>{ID_SIZE, ID_RED, ID_PREVIEW, IDOK, IDCANCEL, ID_HELP, ID_NAME}));
    std::vector<int> backward;
    for (int i = 0; i < 3; ++i)
    {
        KeyWith(dialog, VK_SHIFT, VK_TAB);
        backward.push_back(FocusId());
    }
    EXPECT_EQ(backward, (std::vector<int>{ID_HELP, IDCANCEL, IDOK}));
    // A disabled or hidden control is passed over.
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    ShowWindow(GetDlgItem(dialog, ID_HELP), SW_HIDE);
    Key(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), ID_NAME);
    // Tabbing into an edit selects its text.
    EXPECT_EQ(Selection(GetDlgItem(dialog, ID_NAME)), (std::pair<DWORD, DWORD>{0, 3}));
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ArrowsMoveWithinTheGroupAndCheckAutoRadioButtons)
{
    HWND dialog = Modeless();
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, ID_RED), TRUE);
    Pump(dialog);
    ASSERT_EQ(FocusId(), ID_RED);
    struct Step
    {
        UINT key;
        int focus;
    };
    const Step steps[] = {{VK_DOWN, ID_GREEN},
                          {VK_DOWN, ID_BLUE},
                          {VK_DOWN, ID_RED},
                          {VK_UP, ID_BLUE},
                          {VK_LEFT, ID_GREEN}};
    for (const Step& s : steps)
    {
        g_script.m_commands.clear();
        Key(dialog, s.key);
        EXPECT_EQ(FocusId(), s.focus);
        for (int id : {ID_RED, ID_GREEN, ID_BLUE})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == s.focus ? 1u : 0u) << id;
        EXPECT_EQ(g_script.m_commands, std::vector<int>{s.focus}) << "BN_CLICKED of the new one";
    }
    // The checked radio button is the group's tab stop.
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, ID_SIZE), TRUE);
    Key(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), ID_GREEN);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, EnterPressesTheDefaultButtonWhichFollowsTheFocus)
{
    HWND dialog = Modeless();
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    Key(dialog, VK_RETURN);
    EXPECT_EQ(g_script.m_commands, std::vector<int>{IDOK});
    EXPECT_TRUE(IsDefaultLook(dialog, IDOK));

    // The focus on Cancel makes it the default look and Enter presses it.
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDCANCEL), TRUE);
    Pump(dialog);
    EXPECT_TRUE(IsDefaultLook(dialog, IDCANCEL));
    EXPECT_FALSE(IsDefaultLook(dialog, IDOK));
    g_script.m_commands.clear();
    Key(dialog, VK_RETURN);
    EXPECT_EQ(g_script.m_commands, std::vector<int>{IDCANCEL});

    // Clicking Help moves the default to it as well.
    ClickCentre(GetDlgItem(dialog, ID_HELP));
    Pump(dialog);
    EXPECT_TRUE(IsDefaultLook(dialog, ID_HELP));
    EXPECT_FALSE(IsDefaultLook(dialog, IDCANCEL));

    // Back in an edit, the dialog's default button has the look again.
    Key(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), ID_NAME);
    EXPECT_TRUE(IsDefaultLook(dialog, IDOK));
    EXPECT_FALSE(IsDefaultLook(dialog, ID_HELP));

    // DM_SETDEFID moves it for good.
    SendMessageA(dialog, DM_SETDEFID, ID_HELP, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(ID_HELP, DC_HASDEFID));
    EXPECT_TRUE(IsDefaultLook(dialog, ID_HELP));
    EXPECT_FALSE(IsDefaultLook(dialog, IDOK));
    g_script.m_commands.clear();
    Key(dialog, VK_RETURN);
    EXPECT_EQ(g_script.m_commands, std::vector<int>{ID_HELP});

    // A disabled default button only beeps.
    EnableWindow(GetDlgItem(dialog, ID_HELP), FALSE);
    g_script.m_commands.clear();
    size_t beeps = HarnessBeepLog().size();
    Key(dialog, VK_RETURN);
    EXPECT_TRUE(g_script.m_commands.empty());
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, EscapeSendsCancelUnlessCancelIsDisabled)
{
    HWND dialog = Modeless();
    Key(dialog, VK_ESCAPE);
    EXPECT_EQ(g_script.m_commands, std::vector<int>{IDCANCEL});
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    g_script.m_commands.clear();
    size_t beeps = HarnessBeepLog().size();
    Key(dialog, VK_ESCAPE);
    EXPECT_TRUE(g_script.m_commands.empty());
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
    // Closing the window asks for Cancel the same way.
    EnableWindow(GetDlgItem(dialog, IDCANCEL), TRUE);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    Pump(dialog);
    EXPECT_EQ(g_script.m_commands, std::vector<int>{IDCANCEL});
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, MnemonicsClickButtonsAndSendStaticsToTheNextControl)
{
    HWND dialog = Modeless();
    // In an edit letters are text; Alt+letter is the mnemonic.
    KeyWith(dialog, VK_MENU, 'S');
    EXPECT_EQ(FocusId(), ID_SIZE) << "the label's mnemonic focuses the edit after it";
    KeyWith(dialog, VK_MENU, 'N');
    EXPECT_EQ(FocusId(), ID_NAME);
    // On a button a plain letter works.
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDOK), TRUE);
    Pump(dialog);
    Key(dialog, 'P');
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_PREVIEW), 1u);
    EXPECT_EQ(FocusId(), ID_PREVIEW);
    Key(dialog, 'B');
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_BLUE), 1u);
    g_script.m_commands.clear();
    Key(dialog, 'H');
    EXPECT_EQ(g_script.m_commands, std::vector<int>{ID_HELP});
    // An unknown letter does nothing.
    g_script.m_commands.clear();
    Key(dialog, 'Q');
    EXPECT_TRUE(g_script.m_commands.empty());
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, NextDlgCtlByHandleAndByDirection)
{
    HWND dialog = Modeless();
    SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, ID_PREVIEW), TRUE);
    EXPECT_EQ(FocusId(), ID_PREVIEW);
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(FocusId(), IDOK);
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(FocusId(), ID_PREVIEW);
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, ID_NAME));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, ID_HELP));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, ID_BLUE), FALSE),
              GetDlgItem(dialog, ID_RED));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, ID_PREVIEW), FALSE),
              GetDlgItem(dialog, ID_PREVIEW))
        << "alone in its group";
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, TheProceduresDialogBrushPaintsTheBackground)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    g_script.m_dialogBrush = red;
    HWND dialog = Modeless();
    HarnessPumpUntilIdle();
    POINT p = OnScreen(dialog, 2, 2);
    EXPECT_EQ(HarnessScreenPixel(p.x, p.y), RGB(255, 0, 0));
    DestroyWindow(dialog);
    g_script.m_dialogBrush = nullptr;
    dialog = Modeless();
    HarnessPumpUntilIdle();
    p = OnScreen(dialog, 2, 2);
    EXPECT_EQ(HarnessScreenPixel(p.x, p.y), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(dialog);
    DeleteObject(red);
}

TEST_F(DialogManagerTest, AModalDialogEndsWithItsValueWhileATimerFires)
{
    HWND owner = MakeHost();
    bool ownerOff = false;
    HarnessSetDialogHook(
        [&](const HarnessDialog& d)
        {
            ownerOff = !IsWindowEnabled(owner);
            EXPECT_TRUE(d.m_modal);
            EXPECT_EQ(d.m_owner, owner);
            EXPECT_EQ(d.m_caption, "Test Dialog");
        });
    g_script.m_ticksToEnd = 5;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &TEMPLATE, owner, TestProc, 0), 42);
    EXPECT_EQ(g_script.m_ticks, 5);
    EXPECT_TRUE(ownerOff);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    ASSERT_EQ(HarnessDialogLog().size(), 1u);
    EXPECT_EQ(HarnessDialogLog()[0].m_result, 42);
}

TEST_F(DialogManagerTest, TheHarnessTypesIntoAModalDialogAndPressesItsButtons)
{
    RegisterDialogTemplate(nullptr, "TEST_DIALOG", &TEMPLATE);
    g_script.m_endOnOk = true;
    std::string seenName;
    HarnessSetDialogHook(
        [&](const HarnessDialog& d)
        {
            seenName = d.m_templateName;
            HarnessTypeIntoItem(d.m_hwnd, ID_NAME, "Poster");
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    EXPECT_EQ(DialogBoxParamA(nullptr, "TEST_DIALOG", nullptr, TestProc, 0), IDOK);
    EXPECT_EQ(seenName, "TEST_DIALOG");
    EXPECT_EQ(g_script.m_nameAtOk, "Poster") << "typing replaced the selected text";
    // Queued scripts answer dialogs in turn when no hook is set.
    HarnessSetDialogHook(nullptr);
    g_script = CProcScript();
    g_script.m_endOnOk = true;
    g_script.m_endOnCancel = true;
    HarnessQueueDialogScript([](const HarnessDialog&) { HarnessKeyPress(VK_ESCAPE); });
    HarnessQueueDialogScript([](const HarnessDialog&) { HarnessKeyPress(VK_RETURN); });
    EXPECT_EQ(DialogBoxParamA(nullptr, "TEST_DIALOG", nullptr, TestProc, 0), 7);
    EXPECT_EQ(DialogBoxParamA(nullptr, "TEST_DIALOG", nullptr, TestProc, 0), IDOK);
    UnregisterResources(GetModuleHandleA(nullptr));
}

TEST_F(DialogManagerTest, AHeadlessDialogWithNothingToWaitForIsCancelled)
{
    struct Case
    {
        bool endOnCancel;
        INT_PTR expected;
    };
    const Case cases[] = {{true, 7}, {false, IDCANCEL}};
    for (const Case& c : cases)
    {
        g_script = CProcScript();
        g_script.m_endOnCancel = c.endOnCancel;
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &TEMPLATE, nullptr, TestProc, 0), c.expected);
    }
    EXPECT_EQ(DialogBoxParamA(nullptr, "NO_SUCH_DIALOG", nullptr, TestProc, 0), -1);
    EXPECT_EQ(CreateDialogParamA(nullptr, "NO_SUCH_DIALOG", nullptr, TestProc, 0), nullptr);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, TestProc, 0), -1);
}

TEST_F(DialogManagerTest, GetDlgItemIntReadsOnlyWholeNumbers)
{
    HWND dialog = Modeless();
    struct Case
    {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        UINT value;
    };
    const Case cases[] = {
        {"42", TRUE, TRUE, 42},
        {"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
        {"-17", FALSE, FALSE, 0},
        {"+8", FALSE, TRUE, 8},
        {"12abc", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
        {"2147483647", TRUE, TRUE, 2147483647u},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, static_cast<UINT>(INT_MIN)},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
    };
    for (const Case& c : cases)
    {
        SetDlgItemTextA(dialog, ID_NAME, c.text);
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, ID_NAME, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    SetDlgItemInt(dialog, ID_NAME, static_cast<UINT>(-5), TRUE);
    EXPECT_EQ(HarnessItemText(dialog, ID_NAME), "-5");
    SetDlgItemInt(dialog, ID_NAME, 4000000000u, FALSE);
    EXPECT_EQ(HarnessItemText(dialog, ID_NAME), "4000000000");
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 999, &ok, TRUE), 0u);
    EXPECT_FALSE(ok);
    char buffer[8] = "x";
    EXPECT_EQ(GetDlgItemTextA(dialog, 999, buffer, sizeof(buffer)), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SendDlgItemMessageA(dialog, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, CheckFunctionsSetAndReadButtons)
{
    HWND dialog = Modeless();
    CheckRadioButton(dialog, ID_RED, ID_BLUE, ID_GREEN);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_RED), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_GREEN), 1u);
    CheckRadioButton(dialog, ID_RED, ID_BLUE, ID_BLUE);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_GREEN), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_BLUE), 1u);
    CheckDlgButton(dialog, ID_PREVIEW, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_PREVIEW), 1u);
    CheckDlgButton(dialog, ID_PREVIEW, BST_INDETERMINATE);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_PREVIEW), 1u) << "two-state boxes take it as checked";
    EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, ID_SIZE)), ID_SIZE);
    EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
    DestroyWindow(dialog);
}

// The group box comes before its radio buttons in the template, so it lies above them; it lets
// the mouse through to them, and a click on its own frame or caption reaches the dialog.
TEST_F(DialogManagerTest, ClicksPassThroughAGroupBoxToTheButtonsBeneathIt)
{
    HWND dialog = Modeless();
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_BLUE), 0u);
    RECT blue;
    GetWindowRect(GetDlgItem(dialog, ID_BLUE), &blue);
    POINT inside{blue.left + 4, (blue.top + blue.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(inside), GetDlgItem(dialog, ID_MODE))
        << "the group box is the topmost window there";
    HarnessClick(inside.x, inside.y);
    Pump(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_BLUE), 1u);
    EXPECT_EQ(FocusId(), ID_BLUE);

    RECT box;
    GetWindowRect(GetDlgItem(dialog, ID_MODE), &box);
    HarnessClick(box.right - 3, box.bottom - 3);
    Pump(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_BLUE), 1u) << "a click on the frame changes nothing";
    DestroyWindow(dialog);
}

} // namespace

TEST_F(DialogManagerTest, TheWindowManagersResetClearsDialogHooksAndTheClipboard)
{
    int hookCalls = 0;
    int scriptCalls = 0;
    HarnessSetDialogHook([&](const HarnessDialog&) { ++hookCalls; });
    // A script waits while a hook is set, so it is still queued at the reset.
    HarnessQueueDialogScript([&](const HarnessDialog&) { ++scriptCalls; });
    g_script.m_endOnCancel = true;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &TEMPLATE, nullptr, TestProc, 0), 7);
    ASSERT_EQ(hookCalls, 1);
    ASSERT_EQ(scriptCalls, 0);
    ASSERT_EQ(HarnessDialogLog().size(), 1u);

    HWND owner = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(text), "abc", 4);
    GlobalUnlock(text);
    ASSERT_TRUE(SetClipboardData(CF_TEXT, text));
    // Left open on purpose: the reset must close it too.

    HarnessReset();
    EXPECT_TRUE(HarnessDialogLog().empty());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());

    hookCalls = 0;
    g_script = CProcScript();
    g_script.m_endOnCancel = true;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &TEMPLATE, nullptr, TestProc, 0), 7);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(scriptCalls, 0);
}

TEST_F(DialogManagerTest, TheStandardClassesExistOnceTheWindowManagerRuns)
{
    const char* const names[] = {"Button",   "EDIT",      "static",    "ListBox",
                                 "ComboBox", "ComboLBox", "ScrollBar", "#32770"};
    for (const char* name : names)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        EXPECT_TRUE(GetClassInfoExA(nullptr, name, &wc)) << name;
        EXPECT_NE(wc.lpfnWndProc, nullptr) << name;
    }
}
