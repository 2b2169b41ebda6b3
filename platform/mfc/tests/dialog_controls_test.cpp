// The control classes inside a framework dialog: DDX_Control subclassing, owner-drawn list and
// combo boxes drawing and sorting their items through the reflected messages, and the bitmap
// button's four states, read back from the screen.
#include <mfc.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/testing/headless_screen.h"

using namespace w32;

namespace
{

enum
{
    IDD_CONTROLS = 310,
    IDC_EDIT = 1101,
    IDC_COLORS = 1102,
    IDC_SIZES = 1103,
    IDC_PICTURE = 1104,
    IDC_MULTI = 1105,
};

const DialogItem CONTROL_ITEMS[] = {
    DlgEditText(IDC_EDIT, 10, 10, 80, 12, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
    DlgListBox(IDC_COLORS, 10, 30, 60, 60,
               LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_TABSTOP),
    DlgComboBox(IDC_SIZES, 80, 30, 60, 80,
                CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL),
    DlgControl("button", "PLAY", IDC_PICTURE, WS_VISIBLE | BS_OWNERDRAW, 150, 30, 20, 20),
    DlgListBox(IDC_MULTI, 150, 60, 40, 40, LBS_MULTIPLESEL | LBS_HASSTRINGS),
    DlgPushButton("Close", IDCANCEL, 150, 110, 40, 14),
};
const DialogTemplate CONTROLS_TEMPLATE{"Controls",
                                       WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                       0,
                                       0,
                                       200,
                                       130,
                                       "MS Sans Serif",
                                       8,
                                       CONTROL_ITEMS,
                                       sizeof(CONTROL_ITEMS) / sizeof(CONTROL_ITEMS[0])};

// A list of colour swatches: each item's data is its colour; sorted by the red component.
class CSwatchList : public CListBox
{
public:
    std::vector<int> m_measured;
    int m_compares = 0;
    int m_deleted = 0;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        if (lpDIS->itemID == (UINT)-1)
            return;
        HBRUSH brush = CreateSolidBrush((COLORREF)lpDIS->itemData);
        FillRect(lpDIS->hDC, &lpDIS->rcItem, brush);
        DeleteObject(brush);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
    {
        // Taller items for brighter blues, so that the heights show which item was measured.
        lpMIS->itemHeight = 10 + GetBValue((COLORREF)lpMIS->itemData) / 64;
        m_measured.push_back((int)lpMIS->itemHeight);
    }
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override
    {
        ++m_compares;
        int a = GetRValue((COLORREF)lpCIS->itemData1), b = GetRValue((COLORREF)lpCIS->itemData2);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) override { ++m_deleted; }
};

// A combo box of the same swatches, sorted by the green component.
class CSwatchCombo : public CComboBox
{
public:
    int m_compares = 0;
    std::vector<UINT> m_drawStates;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        m_drawStates.push_back(lpDIS->itemState);
        if (lpDIS->itemID == (UINT)-1)
            return;
        HBRUSH brush = CreateSolidBrush((COLORREF)lpDIS->itemData);
        FillRect(lpDIS->hDC, &lpDIS->rcItem, brush);
        DeleteObject(brush);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override { lpMIS->itemHeight = 14; }
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override
    {
        ++m_compares;
        int a = GetGValue((COLORREF)lpCIS->itemData1), b = GetGValue((COLORREF)lpCIS->itemData2);
        return a < b ? -1 : a > b ? 1 : 0;
    }
};

// An edit that keeps the characters typed into it: its own map sees them once subclassed.
class CRecordingEdit : public CEdit
{
public:
    std::string m_typed;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        m_typed += (char)nChar;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

class CControlsDialog : public CDialog
{
public:
    CRecordingEdit m_edit;
    CSwatchList m_colors;
    CSwatchCombo m_sizes;
    CBitmapButton m_picture;
    CListBox m_multi;
    BOOL m_autoLoaded = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_EDIT, m_edit);
        DDX_Control(pDX, IDC_COLORS, m_colors);
        DDX_Control(pDX, IDC_SIZES, m_sizes);
        DDX_Control(pDX, IDC_MULTI, m_multi);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (COLORREF c : {RGB(200, 0, 255), RGB(10, 0, 0), RGB(120, 0, 128)})
            m_colors.AddString((LPCTSTR)(ULONG_PTR)c);
        for (COLORREF c : {RGB(0, 220, 0), RGB(0, 20, 200), RGB(255, 130, 0)})
            m_sizes.AddString((LPCTSTR)(ULONG_PTR)c);
        m_autoLoaded = m_picture.AutoLoad(IDC_PICTURE, this);
        return TRUE;
    }
};

// A packed DIB of one colour (24 bits, bottom-up rows padded to four bytes).
std::vector<uint8_t> SolidDib(int width, int height, COLORREF color)
{
    int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + (size_t)stride * height, 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(dib.data(), &header, sizeof(header));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = dib.data() + sizeof(header) + (size_t)y * stride + x * 3;
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    return dib;
}

const COLORREF UP_COLOR = RGB(0, 128, 0);
const COLORREF DOWN_COLOR = RGB(128, 0, 0);
const COLORREF FOCUS_COLOR = RGB(0, 0, 128);
const COLORREF DISABLED_COLOR = RGB(128, 128, 128);

class DialogControlsTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        HINSTANCE module = AfxGetResourceHandle();
        RegisterDialogTemplate(module, MAKEINTRESOURCEA(IDD_CONTROLS), &CONTROLS_TEMPLATE);
        m_up = SolidDib(24, 18, UP_COLOR);
        m_down = SolidDib(24, 18, DOWN_COLOR);
        m_focus = SolidDib(24, 18, FOCUS_COLOR);
        m_disabled = SolidDib(24, 18, DISABLED_COLOR);
        RegisterResource(module, RT_BITMAP, "PLAYU", m_up.data(), m_up.size());
        RegisterResource(module, RT_BITMAP, "PLAYD", m_down.data(), m_down.size());
        RegisterResource(module, RT_BITMAP, "PLAYF", m_focus.data(), m_focus.size());
        RegisterResource(module, RT_BITMAP, "PLAYX", m_disabled.data(), m_disabled.size());
    }

    // The colour at the centre of a rectangle of a window's client area.
    static COLORREF PixelAt(HWND hWnd, const RECT& r)
    {
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(hWnd, &p);
        return HarnessScreenPixel(p.x, p.y);
    }

    std::vector<uint8_t> m_up, m_down, m_focus, m_disabled;
};

TEST_F(DialogControlsTest, DdxControlSubclassesTheControlIntoItsObject)
{
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
    HarnessPumpUntilIdle();
    HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_EDIT);
    EXPECT_EQ(dlg.m_edit.m_hWnd, edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dlg.m_edit);

    HarnessTypeIntoItem(dlg.m_hWnd, IDC_EDIT, "hi");
    HarnessPumpUntilIdle();
    EXPECT_EQ(dlg.m_edit.m_typed, "hi");
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);
}

TEST_F(DialogControlsTest, AnOwnerDrawnListBoxMeasuresSortsAndDrawsItsItems)
{
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
    HarnessPumpUntilIdle();
    ASSERT_EQ(dlg.m_colors.GetCount(), 3);
    EXPECT_GT(dlg.m_colors.m_compares, 0);
    // Sorted by red: 10, 120, 200.
    EXPECT_EQ(dlg.m_colors.GetItemData(0), (DWORD)RGB(10, 0, 0));
    EXPECT_EQ(dlg.m_colors.GetItemData(1), (DWORD)RGB(120, 0, 128));
    EXPECT_EQ(dlg.m_colors.GetItemData(2), (DWORD)RGB(200, 0, 255));
    EXPECT_EQ(dlg.m_colors.m_measured, (std::vector<int>{13, 10, 12}));
    EXPECT_EQ(dlg.m_colors.GetItemHeight(0), 10);
    for (int i = 0; i < 3; ++i)
    {
        RECT r{};
        ASSERT_NE(dlg.m_colors.GetItemRect(i, &r), LB_ERR);
        EXPECT_EQ(PixelAt(dlg.m_colors.m_hWnd, r), (COLORREF)dlg.m_colors.GetItemData(i))
            << "item " << i;
    }
    // Removing an item tells its owner.
    dlg.m_colors.DeleteString(0);
    EXPECT_EQ(dlg.m_colors.m_deleted, 1);
    dlg.DestroyWindow();
}

TEST_F(DialogControlsTest, AnOwnerDrawnComboBoxSortsItsItemsAndDrawsTheSelection)
{
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
    HarnessPumpUntilIdle();
    ASSERT_EQ(dlg.m_sizes.GetCount(), 3);
    EXPECT_GT(dlg.m_sizes.m_compares, 0);
    // Sorted by green: 20, 130, 220.
    EXPECT_EQ(dlg.m_sizes.GetItemData(0), (DWORD)RGB(0, 20, 200));
    EXPECT_EQ(dlg.m_sizes.GetItemData(1), (DWORD)RGB(255, 130, 0));
    EXPECT_EQ(dlg.m_sizes.GetItemData(2), (DWORD)RGB(0, 220, 0));
    dlg.m_sizes.SetCurSel(1);
    dlg.m_sizes.m_drawStates.clear();
    dlg.m_sizes.Invalidate();
    HarnessPumpUntilIdle();
    bool editDrawn = false;
    for (UINT state : dlg.m_sizes.m_drawStates)
        editDrawn = editDrawn || (state & ODS_COMBOBOXEDIT) != 0;
    EXPECT_TRUE(editDrawn);
    RECT client{};
    ::GetClientRect(dlg.m_sizes.m_hWnd, &client);
    RECT field = client;
    field.right = client.left + 10;
    field.left = client.left + 4;
    EXPECT_EQ(PixelAt(dlg.m_sizes.m_hWnd, field), RGB(255, 130, 0));
    dlg.DestroyWindow();
}

TEST_F(DialogControlsTest, ABitmapButtonShowsTheBitmapOfEachState)
{
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
    HarnessPumpUntilIdle();
    EXPECT_TRUE(dlg.m_autoLoaded);
    HWND button = dlg.m_picture.m_hWnd;
    ASSERT_NE(button, nullptr);
    RECT r{};
    ::GetClientRect(button, &r);
    // SizeToContent made it the bitmaps' size.
    EXPECT_EQ(r.right - r.left, 24);
    EXPECT_EQ(r.bottom - r.top, 18);
    EXPECT_EQ(PixelAt(button, r), UP_COLOR);

    dlg.m_picture.SetState(TRUE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(PixelAt(button, r), DOWN_COLOR);
    dlg.m_picture.SetState(FALSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(PixelAt(button, r), UP_COLOR);

    dlg.m_picture.SetFocus();
    HarnessPumpUntilIdle();
    EXPECT_EQ(PixelAt(button, r), FOCUS_COLOR);

    dlg.GotoDlgCtrl(&dlg.m_edit);
    dlg.m_picture.EnableWindow(FALSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(PixelAt(button, r), DISABLED_COLOR);
    dlg.DestroyWindow();
}

TEST_F(DialogControlsTest, ABitmapButtonWithoutItsDownBitmapDoesNotLoad)
{
    CBitmapButton button;
    EXPECT_FALSE(button.LoadBitmaps("NOSUCHU"));
    EXPECT_TRUE(button.LoadBitmaps("PLAYU", "PLAYD"));
    EXPECT_FALSE(button.LoadBitmaps("PLAYU", "NOSUCHD"));
    EXPECT_NE(button.m_bitmap.m_hObject, nullptr);
}

TEST_F(DialogControlsTest, EditListAndComboWrappersAnswerLikeTheirControls)
{
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
    CEdit& edit = dlg.m_edit;
    edit.SetWindowText("first\r\nsecond line");
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.LineIndex(1), 7);
    EXPECT_EQ(edit.LineFromChar(9), 1);
    char line[32] = "";
    int copied = edit.GetLine(1, line, sizeof(line) - 1);
    line[copied] = '\0';
    EXPECT_STREQ(line, "second line");
    edit.SetSel(0, 5);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    edit.ReplaceSel("1st");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "1st\r\nsecond line");
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());
    edit.LimitText(4);
    EXPECT_EQ(::SendMessageA(edit.m_hWnd, EM_GETLIMITTEXT, 0, 0), 4);

    CListBox& multi = dlg.m_multi;
    for (const char* s : {"a", "b", "c"})
        multi.AddString(s);
    multi.InsertString(0, "z");
    EXPECT_EQ(multi.GetCount(), 4);
    multi.SetSel(1);
    multi.SetSel(3);
    EXPECT_EQ(multi.GetSelCount(), 2);
    EXPECT_EQ(multi.GetSel(3), 1);
    EXPECT_EQ(multi.GetSel(2), 0);
    CString item;
    multi.GetText(0, item);
    EXPECT_STREQ(item, "z");
    EXPECT_EQ(multi.FindStringExact(-1, "b"), 2);
    EXPECT_EQ(multi.GetTextLen(1), 1);
    int data = 42;
    multi.SetItemDataPtr(2, &data);
    EXPECT_EQ(multi.GetItemDataPtr(2), &data);
    multi.ResetContent();
    EXPECT_EQ(multi.GetCount(), 0);
    CString none;
    multi.GetText(5, none);
    EXPECT_TRUE(none.IsEmpty());
    dlg.DestroyWindow();
}

} // namespace

namespace
{

enum
{
    IDD_COLORED = 311,
    IDC_LABEL = 1110,
};

const DialogItem COLORED_ITEMS[] = {
    DlgLText("Hi", IDC_LABEL, 10, 10, 80, 12),
};
const DialogTemplate COLORED_TEMPLATE{"Colored",     WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                      0,             0,
                                      120,           40,
                                      "MS Sans Serif", 8,
                                      COLORED_ITEMS, 1};

// A dialog whose labels sit on green.
class CColoredDialog : public CDialog
{
public:
    CColoredDialog() : m_green(RGB(0, 160, 0)) {}
    CBrush m_green;
    std::vector<UINT> m_kinds;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        m_kinds.push_back(nCtlColor);
        if (nCtlColor == CTLCOLOR_STATIC && pWnd != NULL && pWnd->GetDlgCtrlID() == IDC_LABEL)
        {
            pDC->SetBkColor(RGB(0, 160, 0));
            return (HBRUSH)m_green.GetSafeHandle();
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColoredDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(DialogControlsTest, OnCtlColorGivesAControlItsBackground)
{
    RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_COLORED),
                           &COLORED_TEMPLATE);
    CColoredDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_COLORED));
    HarnessPumpUntilIdle();
    HWND label = ::GetDlgItem(dlg.m_hWnd, IDC_LABEL);
    RECT r{};
    ::GetClientRect(label, &r);
    RECT rightEnd{r.right - 6, r.top, r.right - 2, r.bottom};
    EXPECT_EQ(PixelAt(label, rightEnd), RGB(0, 160, 0));
    bool sawStatic = false;
    for (UINT kind : dlg.m_kinds)
        sawStatic = sawStatic || kind == CTLCOLOR_STATIC;
    EXPECT_TRUE(sawStatic);
    dlg.DestroyWindow();
}

} // namespace
