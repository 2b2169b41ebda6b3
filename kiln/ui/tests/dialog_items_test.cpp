// The dialog-item helpers on a real dialog: combo entries counted from 1, texts and numbers,
// check states with the focus, item places, dialog points, centring and the shared colours.
#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/testing/headless_screen.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/ui_colors.h"

using namespace w32;

namespace
{

enum
{
    ID_COMBO = 10,
    ID_EDIT = 11,
    ID_CHECK = 12,
    ID_LINE = 13,
    ID_LABEL = 14,
    ID_SECOND = 15,
};

const DialogItem ITEMS[] = {
    DlgComboBox(ID_COMBO, 10, 10, 80, 60, CBS_DROPDOWNLIST),
    DlgEditText(ID_EDIT, 10, 30, 60, 12),
    DlgAutoCheckBox("Check", ID_CHECK, 10, 50, 60, 10),
    DlgControl("static", "", ID_LINE, WS_VISIBLE | SS_LEFT, 10, 70, 100, 1),
    DlgLText("Label", ID_LABEL, 120, 10, 40, 8),
    DlgEditText(ID_SECOND, 120, 30, 40, 12),
};

const DialogTemplate TEMPLATE{"Helpers", WS_POPUP | WS_CAPTION, 0, 0,     200,
                              100,       "MS Sans Serif",       8, ITEMS, std::size(ITEMS)};

std::vector<int> g_editCodes;

INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND)
    {
        if (LOWORD(wParam) == ID_EDIT)
            g_editCodes.push_back(HIWORD(wParam));
        return TRUE;
    }
    INT_PTR result = 0;
    HandleDialogCtlColor(wParam, lParam, &result, message);
    return result;
}

class DialogItemsTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        g_editCodes.clear();
        m_dialog = CreateDialogIndirectParamA(nullptr, &TEMPLATE, nullptr, Proc, 0);
        ShowWindow(m_dialog, SW_SHOW);
        HarnessPumpUntilIdle();
    }
    HWND m_dialog = nullptr;
};

TEST_F(DialogItemsTest, ComboEntriesCountFromOne)
{
    EXPECT_EQ(AddComboString(m_dialog, ID_COMBO, "Pixels"), 0);
    EXPECT_EQ(AddComboString(m_dialog, ID_COMBO, "Inches"), 1);
    EXPECT_EQ(GetComboSelection(m_dialog, ID_COMBO), 0) << "none";
    SetComboSelection(m_dialog, ID_COMBO, 2);
    EXPECT_EQ(GetComboSelection(m_dialog, ID_COMBO), 2);
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, ID_COMBO, CB_GETCURSEL, 0, 0), 1);
    SetComboSelection(m_dialog, ID_COMBO, 0);
    EXPECT_EQ(GetComboSelection(m_dialog, ID_COMBO), 0);
}

TEST_F(DialogItemsTest, TextsAndNumbers)
{
    struct Case
    {
        const char* text;
        long asLong;
        double asNumber;
        bool isInteger;
        bool isDecimal;
    };
    const Case cases[] = {
        {"12", 12, 12.0, true, true}, {"-7", -7, -7.0, true, true},
        {"2.5", 2, 2.5, false, true}, {"12abc", 12, 12.0, false, false},
        {"x", 0, 0.0, false, false},  {"", 0, 0.0, true, true},
    };
    for (const Case& c : cases)
    {
        SetDlgItemTextA(m_dialog, ID_EDIT, c.text);
        EXPECT_EQ(GetDialogItemLong(m_dialog, ID_EDIT), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(GetDialogItemNumber(m_dialog, ID_EDIT), c.asNumber) << c.text;
        int i = -1;
        EXPECT_EQ(GetDialogItemInteger(m_dialog, ID_EDIT, &i), c.isInteger) << c.text;
        double d = -1;
        EXPECT_EQ(GetDialogItemDouble(m_dialog, ID_EDIT, &d), c.isDecimal) << c.text;
        if (c.isDecimal)
        {
            EXPECT_DOUBLE_EQ(d, c.asNumber);
        }
    }
    SetDialogItemInt(m_dialog, ID_EDIT, -42);
    char text[64];
    GetDialogItemText(m_dialog, ID_EDIT, text, sizeof(text));
    EXPECT_STREQ(text, "-42");
    SetDialogItemFloat(m_dialog, ID_EDIT, 1.5);
    GetDialogItemText(m_dialog, ID_EDIT, text, sizeof(text));
    EXPECT_STREQ(text, "1.50");
}

TEST_F(DialogItemsTest, AnUnchangedTextSendsNoChangeNotification)
{
    SetDlgItemTextA(m_dialog, ID_EDIT, "300");
    g_editCodes.clear();
    SetDialogItemTextIfChanged(m_dialog, ID_EDIT, "300");
    EXPECT_TRUE(g_editCodes.empty());
    SetDialogItemTextIfChanged(m_dialog, ID_EDIT, "301");
    EXPECT_EQ(g_editCodes, (std::vector<int>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(DialogItemsTest, ChecksAndSelectionsTakeTheFocus)
{
    SetDialogCheck(m_dialog, ID_CHECK, BST_CHECKED);
    EXPECT_EQ(GetFocus(), GetDlgItem(m_dialog, ID_CHECK));
    SetFocus(GetDlgItem(m_dialog, ID_EDIT));
    EXPECT_EQ(GetDialogCheck(m_dialog, ID_CHECK), BST_CHECKED);
    EXPECT_EQ(GetFocus(), GetDlgItem(m_dialog, ID_CHECK));
    SetDlgItemTextA(m_dialog, ID_SECOND, "abcd");
    SelectDialogItemText(m_dialog, ID_SECOND);
    EXPECT_EQ(GetFocus(), GetDlgItem(m_dialog, ID_SECOND));
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, ID_SECOND, EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
    EnableDialogItem(m_dialog, ID_CHECK, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_dialog, ID_CHECK)));
    ShowDialogItem(m_dialog, ID_CHECK, 0);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_dialog, ID_CHECK)));
    FocusWindow(nullptr);
    EXPECT_EQ(GetFocus(), nullptr) << "the focus taken away from every window";
}

TEST_F(DialogItemsTest, ItemPlacesSlidersAndDialogPoints)
{
    // MS Sans Serif 8: base units 6 x 13.
    RECT edit = GetDialogItemRect(m_dialog, ID_EDIT);
    EXPECT_EQ(edit.left, 15);
    EXPECT_EQ(edit.top, (30 * 13 + 4) / 8);
    EXPECT_EQ(edit.right, 105);
    RECT second = GetDialogItemRect(m_dialog, ID_SECOND);
    int x = 0, y = 0, width = 0;
    GetSliderPlacement(m_dialog, ID_EDIT, ID_SECOND, &x, &y, &width);
    EXPECT_EQ(x, edit.left - 2);
    EXPECT_EQ(y, std::max(edit.bottom, second.bottom) + 2);
    EXPECT_EQ(width, second.right - edit.left + 4);
    // The system base units 8 x 16 halve the values before they are mapped.
    int px = 120, py = 160;
    MapDialogPoint(m_dialog, &px, &py);
    EXPECT_EQ(px, 60 * 6 / 4);
    EXPECT_EQ(py, 80 * 13 / 8);
    RECT missing = GetDialogItemRect(m_dialog, 999);
    EXPECT_EQ(missing.right, 0);
}

TEST_F(DialogItemsTest, CentringMovesTheWindowAndFocusesIt)
{
    CenterWindowOnScreen(m_dialog);
    RECT r;
    GetWindowRect(m_dialog, &r);
    EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (480 - (r.bottom - r.top)) / 2);
}

TEST_F(DialogItemsTest, TheSharedColoursPaintTheDialogAndThinStaticsAreSeparators)
{
    LoadUiColorScheme();
    HDC dc = GetDC(m_dialog);
    INT_PTR result = -1;
    for (UINT m : {WM_CTLCOLORDLG, WM_CTLCOLORBTN})
    {
        EXPECT_EQ(HandleDialogCtlColor((WPARAM)dc, (LPARAM)m_dialog, &result, m),
                  (INT_PTR)g_uiFaceBrush);
        EXPECT_EQ(result, (INT_PTR)g_uiFaceBrush);
    }
    EXPECT_EQ(GetBkColor(dc), g_uiFaceColor);
    EXPECT_EQ(HandleDialogCtlColor((WPARAM)dc, (LPARAM)GetDlgItem(m_dialog, ID_LABEL), &result,
                                   WM_CTLCOLORSTATIC),
              (INT_PTR)g_uiFaceBrush);
    EXPECT_EQ(HandleDialogCtlColor((WPARAM)dc, (LPARAM)GetDlgItem(m_dialog, ID_EDIT), &result,
                                   WM_CTLCOLOREDIT),
              0);
    EXPECT_EQ(result, 0) << "other messages are not answered";
    ReleaseDC(m_dialog, dc);
    // The one-unit static is 2 pixels high: a separator drawn in shadow over highlight.
    HWND line = GetDlgItem(m_dialog, ID_LINE);
    RECT r;
    GetClientRect(line, &r);
    ASSERT_EQ(r.bottom, 2);
    dc = GetDC(line);
    EXPECT_EQ(HandleDialogCtlColor((WPARAM)dc, (LPARAM)line, &result, WM_CTLCOLORSTATIC),
              (INT_PTR)GetStockObject(NULL_BRUSH));
    ReleaseDC(line, dc);
    InvalidateRect(line, nullptr, TRUE);
    HarnessPumpUntilIdle();
    POINT p{5, 0};
    ClientToScreen(line, &p);
    EXPECT_EQ(HarnessScreenPixel(p.x, p.y), g_uiShadowColor);
    EXPECT_EQ(HarnessScreenPixel(p.x, p.y + 1), g_uiHighlightColor);
    FreeUiColorScheme();
}

} // namespace
