// The standard control wrappers: each call is the control's own message.
#include "mfc_controls.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// CStatic

IMPLEMENT_DYNAMIC(CStatic, CWnd)

CStatic::CStatic() {}
CStatic::~CStatic() {}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon)
{
    return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon, 0);
}

HICON CStatic::GetIcon() const
{
    return (HICON)::SendMessageA(m_hWnd, STM_GETICON, 0, 0);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}

HBITMAP CStatic::GetBitmap() const
{
    return (HBITMAP)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0);
}

// ---------------------------------------------------------------------------------------------
// CButton

IMPLEMENT_DYNAMIC(CButton, CWnd)

CButton::CButton() {}
CButton::~CButton() {}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const
{
    return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0);
}

void CButton::SetState(BOOL bHighlight)
{
    SendMessage(BM_SETSTATE, bHighlight, 0);
}

int CButton::GetCheck() const
{
    return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0);
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, nCheck, 0);
}

UINT CButton::GetButtonStyle() const
{
    return (UINT)::GetWindowLongA(m_hWnd, GWL_STYLE) & 0xff;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    SendMessage(BM_SETSTYLE, nStyle, (LPARAM)bRedraw);
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}

HBITMAP CButton::GetBitmap() const
{
    return (HBITMAP)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
    // An owner-drawn button whose class does not draw it is a programming error.
    ASSERT(!"CButton::DrawItem must be overridden for an owner-drawn button");
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CListBox

IMPLEMENT_DYNAMIC(CListBox, CWnd)

CListBox::CListBox() {}
CListBox::~CListBox() {}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

#define LB_SEND(m, w, l) ::SendMessageA(m_hWnd, (m), (WPARAM)(w), (LPARAM)(l))

int CListBox::GetCount() const { return (int)LB_SEND(LB_GETCOUNT, 0, 0); }
int CListBox::GetHorizontalExtent() const { return (int)LB_SEND(LB_GETHORIZONTALEXTENT, 0, 0); }
void CListBox::SetHorizontalExtent(int cxExtent) { LB_SEND(LB_SETHORIZONTALEXTENT, cxExtent, 0); }
int CListBox::GetTopIndex() const { return (int)LB_SEND(LB_GETTOPINDEX, 0, 0); }
int CListBox::SetTopIndex(int nIndex) { return (int)LB_SEND(LB_SETTOPINDEX, nIndex, 0); }
DWORD CListBox::GetItemData(int nIndex) const { return (DWORD)LB_SEND(LB_GETITEMDATA, nIndex, 0); }
void* CListBox::GetItemDataPtr(int nIndex) const
{
    return (void*)LB_SEND(LB_GETITEMDATA, nIndex, 0);
}
int CListBox::SetItemData(int nIndex, DWORD dwItemData)
{
    return (int)LB_SEND(LB_SETITEMDATA, nIndex, dwItemData);
}
int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return (int)LB_SEND(LB_SETITEMDATA, nIndex, pData);
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return (int)LB_SEND(LB_GETITEMRECT, nIndex, lpRect);
}
int CListBox::GetSel(int nIndex) const { return (int)LB_SEND(LB_GETSEL, nIndex, 0); }
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return (int)LB_SEND(LB_GETTEXT, nIndex, lpszBuffer);
}
void CListBox::GetText(int nIndex, CString& rString) const
{
    int length = GetTextLen(nIndex);
    if (length == LB_ERR)
    {
        rString.Empty();
        return;
    }
    int copied = GetText(nIndex, rString.GetBuffer(length));
    rString.ReleaseBuffer(copied == LB_ERR ? 0 : copied);
}
int CListBox::GetTextLen(int nIndex) const { return (int)LB_SEND(LB_GETTEXTLEN, nIndex, 0); }
void CListBox::SetColumnWidth(int cxWidth) { LB_SEND(LB_SETCOLUMNWIDTH, cxWidth, 0); }
BOOL CListBox::SetTabStops(int nTabStops, LPINT rgTabStops)
{
    return (BOOL)LB_SEND(LB_SETTABSTOPS, nTabStops, rgTabStops);
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return (int)LB_SEND(LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
}
int CListBox::GetItemHeight(int nIndex) const
{
    return (int)LB_SEND(LB_GETITEMHEIGHT, nIndex, 0);
}
int CListBox::GetCaretIndex() const { return (int)LB_SEND(LB_GETCARETINDEX, 0, 0); }
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    return (int)LB_SEND(LB_SETCARETINDEX, nIndex, MAKELONG(bScroll, 0));
}
int CListBox::GetCurSel() const { return (int)LB_SEND(LB_GETCURSEL, 0, 0); }
int CListBox::SetCurSel(int nSelect) { return (int)LB_SEND(LB_SETCURSEL, nSelect, 0); }
int CListBox::SetSel(int nIndex, BOOL bSelect) { return (int)LB_SEND(LB_SETSEL, bSelect, nIndex); }
int CListBox::GetSelCount() const { return (int)LB_SEND(LB_GETSELCOUNT, 0, 0); }
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    return (int)LB_SEND(LB_GETSELITEMS, nMaxItems, rgIndex);
}
int CListBox::AddString(LPCTSTR lpszItem) { return (int)LB_SEND(LB_ADDSTRING, 0, lpszItem); }
int CListBox::DeleteString(UINT nIndex) { return (int)LB_SEND(LB_DELETESTRING, nIndex, 0); }
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return (int)LB_SEND(LB_INSERTSTRING, nIndex, lpszItem);
}
void CListBox::ResetContent() { LB_SEND(LB_RESETCONTENT, 0, 0); }
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return (int)LB_SEND(LB_FINDSTRING, nStartAfter, lpszItem);
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return (int)LB_SEND(LB_FINDSTRINGEXACT, nIndexStart, lpszFind);
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return (int)LB_SEND(LB_SELECTSTRING, nStartAfter, lpszItem);
}

#undef LB_SEND

void CListBox::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(!"CListBox::DrawItem must be overridden for an owner-drawn list box");
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    ASSERT(!"CListBox::MeasureItem must be overridden for a variable-height list box");
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    ASSERT(!"CListBox::CompareItem must be overridden for a sorted owner-drawn list box");
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
    // Items own nothing unless the class says so.
}

// The four owner-draw messages, reflected from the parent.
template <class Control>
static BOOL OwnerDrawNotify(Control* control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_DRAWITEM:
        control->DrawItem((LPDRAWITEMSTRUCT)lParam);
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        control->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
    {
        int result = control->CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    case WM_DELETEITEM:
        control->DeleteItem((LPDELETEITEMSTRUCT)lParam);
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (OwnerDrawNotify(this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------------
// CComboBox

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

CComboBox::CComboBox() {}
CComboBox::~CComboBox() {}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

#define CB_SEND(m, w, l) ::SendMessageA(m_hWnd, (m), (WPARAM)(w), (LPARAM)(l))

int CComboBox::GetCount() const { return (int)CB_SEND(CB_GETCOUNT, 0, 0); }
int CComboBox::GetCurSel() const { return (int)CB_SEND(CB_GETCURSEL, 0, 0); }
int CComboBox::SetCurSel(int nSelect) { return (int)CB_SEND(CB_SETCURSEL, nSelect, 0); }
DWORD CComboBox::GetEditSel() const { return (DWORD)CB_SEND(CB_GETEDITSEL, 0, 0); }
BOOL CComboBox::LimitText(int nMaxChars) { return (BOOL)CB_SEND(CB_LIMITTEXT, nMaxChars, 0); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return (BOOL)CB_SEND(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar));
}
DWORD CComboBox::GetItemData(int nIndex) const
{
    return (DWORD)CB_SEND(CB_GETITEMDATA, nIndex, 0);
}
void* CComboBox::GetItemDataPtr(int nIndex) const
{
    return (void*)CB_SEND(CB_GETITEMDATA, nIndex, 0);
}
int CComboBox::SetItemData(int nIndex, DWORD dwItemData)
{
    return (int)CB_SEND(CB_SETITEMDATA, nIndex, dwItemData);
}
int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return (int)CB_SEND(CB_SETITEMDATA, nIndex, pData);
}
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return (int)CB_SEND(CB_GETLBTEXT, nIndex, lpszText);
}
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int length = GetLBTextLen(nIndex);
    if (length == CB_ERR)
    {
        rString.Empty();
        return;
    }
    int copied = GetLBText(nIndex, rString.GetBuffer(length));
    rString.ReleaseBuffer(copied == CB_ERR ? 0 : copied);
}
int CComboBox::GetLBTextLen(int nIndex) const { return (int)CB_SEND(CB_GETLBTEXTLEN, nIndex, 0); }
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return (int)CB_SEND(CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
}
int CComboBox::GetItemHeight(int nIndex) const
{
    return (int)CB_SEND(CB_GETITEMHEIGHT, nIndex, 0);
}
void CComboBox::ShowDropDown(BOOL bShowIt) { CB_SEND(CB_SHOWDROPDOWN, bShowIt, 0); }
BOOL CComboBox::GetDroppedState() const { return (BOOL)CB_SEND(CB_GETDROPPEDSTATE, 0, 0); }
void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    CB_SEND(CB_GETDROPPEDCONTROLRECT, 0, lprect);
}
int CComboBox::GetTopIndex() const { return (int)CB_SEND(CB_GETTOPINDEX, 0, 0); }
int CComboBox::SetTopIndex(int nIndex) { return (int)CB_SEND(CB_SETTOPINDEX, nIndex, 0); }
int CComboBox::AddString(LPCTSTR lpszString) { return (int)CB_SEND(CB_ADDSTRING, 0, lpszString); }
int CComboBox::DeleteString(UINT nIndex) { return (int)CB_SEND(CB_DELETESTRING, nIndex, 0); }
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return (int)CB_SEND(CB_INSERTSTRING, nIndex, lpszString);
}
void CComboBox::ResetContent() { CB_SEND(CB_RESETCONTENT, 0, 0); }
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return (int)CB_SEND(CB_FINDSTRING, nStartAfter, lpszString);
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return (int)CB_SEND(CB_FINDSTRINGEXACT, nIndexStart, lpszFind);
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return (int)CB_SEND(CB_SELECTSTRING, nStartAfter, lpszString);
}
void CComboBox::Clear() { CB_SEND(WM_CLEAR, 0, 0); }
void CComboBox::Copy() { CB_SEND(WM_COPY, 0, 0); }
void CComboBox::Cut() { CB_SEND(WM_CUT, 0, 0); }
void CComboBox::Paste() { CB_SEND(WM_PASTE, 0, 0); }

#undef CB_SEND

void CComboBox::DrawItem(LPDRAWITEMSTRUCT)
{
    ASSERT(!"CComboBox::DrawItem must be overridden for an owner-drawn combo box");
}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
    ASSERT(!"CComboBox::MeasureItem must be overridden for a variable-height combo box");
}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    ASSERT(!"CComboBox::CompareItem must be overridden for a sorted owner-drawn combo box");
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT)
{
    // Items own nothing unless the class says so.
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (OwnerDrawNotify(this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------------
// CEdit

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::CEdit() {}
CEdit::~CEdit() {}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

#define EM_SEND(m, w, l) ::SendMessageA(m_hWnd, (m), (WPARAM)(w), (LPARAM)(l))

BOOL CEdit::CanUndo() const { return (BOOL)EM_SEND(EM_CANUNDO, 0, 0); }
int CEdit::GetLineCount() const { return (int)EM_SEND(EM_GETLINECOUNT, 0, 0); }
BOOL CEdit::GetModify() const { return (BOOL)EM_SEND(EM_GETMODIFY, 0, 0); }
void CEdit::SetModify(BOOL bModified) { EM_SEND(EM_SETMODIFY, bModified, 0); }
void CEdit::GetRect(LPRECT lpRect) const { EM_SEND(EM_GETRECT, 0, lpRect); }
DWORD CEdit::GetSel() const { return (DWORD)EM_SEND(EM_GETSEL, 0, 0); }
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0, end = 0;
    EM_SEND(EM_GETSEL, &start, &end);
    nStartChar = (int)start;
    nEndChar = (int)end;
}

// EM_GETLINE takes the buffer's size in its first WORD.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    if (!lpszBuffer || nMaxLength < (int)sizeof(WORD))
        return 0;
    WORD size = (WORD)(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    std::memcpy(lpszBuffer, &size, sizeof(size));
    return (int)EM_SEND(EM_GETLINE, nIndex, lpszBuffer);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const
{
    // The caller's buffer holds the line: the line's own length says how much that is.
    int length = LineLength(LineIndex(nIndex));
    return GetLine(nIndex, lpszBuffer, length < (int)sizeof(WORD) ? (int)sizeof(WORD) : length);
}

void CEdit::EmptyUndoBuffer() { EM_SEND(EM_EMPTYUNDOBUFFER, 0, 0); }
BOOL CEdit::FmtLines(BOOL bAddEOL) { return (BOOL)EM_SEND(EM_FMTLINES, bAddEOL, 0); }
void CEdit::LimitText(int nChars) { EM_SEND(EM_LIMITTEXT, nChars, 0); }
int CEdit::LineFromChar(int nIndex) const { return (int)EM_SEND(EM_LINEFROMCHAR, nIndex, 0); }
int CEdit::LineIndex(int nLine) const { return (int)EM_SEND(EM_LINEINDEX, nLine, 0); }
int CEdit::LineLength(int nLine) const { return (int)EM_SEND(EM_LINELENGTH, nLine, 0); }
void CEdit::LineScroll(int nLines, int nChars) { EM_SEND(EM_LINESCROLL, nChars, nLines); }
void CEdit::ReplaceSel(LPCTSTR lpszNewText) { EM_SEND(EM_REPLACESEL, 0, lpszNewText); }
void CEdit::SetPasswordChar(TCHAR ch) { EM_SEND(EM_SETPASSWORDCHAR, (BYTE)ch, 0); }
void CEdit::SetRect(LPCRECT lpRect) { EM_SEND(EM_SETRECT, 0, lpRect); }
void CEdit::SetRectNP(LPCRECT lpRect) { EM_SEND(EM_SETRECTNP, 0, lpRect); }
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    EM_SEND(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
    if (!bNoScroll)
        EM_SEND(EM_SCROLLCARET, 0, 0);
}
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    EM_SEND(EM_SETSEL, nStartChar, nEndChar);
    if (!bNoScroll)
        EM_SEND(EM_SCROLLCARET, 0, 0);
}
BOOL CEdit::SetTabStops(int nTabStops, LPINT rgTabStops)
{
    return (BOOL)EM_SEND(EM_SETTABSTOPS, nTabStops, rgTabStops);
}
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return (BOOL)EM_SEND(EM_SETREADONLY, bReadOnly, 0); }
int CEdit::GetFirstVisibleLine() const { return (int)EM_SEND(EM_GETFIRSTVISIBLELINE, 0, 0); }
TCHAR CEdit::GetPasswordChar() const { return (TCHAR)EM_SEND(EM_GETPASSWORDCHAR, 0, 0); }
BOOL CEdit::Undo() { return (BOOL)EM_SEND(EM_UNDO, 0, 0); }
void CEdit::Clear() { EM_SEND(WM_CLEAR, 0, 0); }
void CEdit::Copy() { EM_SEND(WM_COPY, 0, 0); }
void CEdit::Cut() { EM_SEND(WM_CUT, 0, 0); }
void CEdit::Paste() { EM_SEND(WM_PASTE, 0, 0); }

#undef EM_SEND

// ---------------------------------------------------------------------------------------------
// CScrollBar

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar::CScrollBar() {}
CScrollBar::~CScrollBar() {}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", NULL, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw);
}
void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
}
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags);
}
