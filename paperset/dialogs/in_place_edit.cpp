#include "in_place_edit.h"

#include "paperset/model/geometry.h"
#include "paperset/model/text_object.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(IInPlaceEditHost* host) : m_host(host), m_textObject(nullptr) {}

CInPlaceEdit::~CInPlaceEdit() = default;

LOGFONT CInPlaceEdit::MakeEditFont(const LOGFONT& objectFont)
{
    LOGFONT font = objectFont;
    // A negative height asks for a character height, a positive one for a cell height; the
    // edit takes either as a cell height.
    long height = std::labs(long(objectFont.lfHeight));
    font.lfHeight = LONG(std::clamp<long>(height, IN_PLACE_EDIT_MIN_FONT, IN_PLACE_EDIT_MAX_FONT));
    font.lfItalic = 0;
    return font;
}

CRect CInPlaceEdit::PlaceOver(const CRect& outputPixels, CPoint pageClientOrigin)
{
    CRect r = outputPixels;
    r.OffsetRect(pageClientOrigin);
    r.right = std::max<LONG>(r.right, r.left + IN_PLACE_EDIT_MIN_WIDTH);
    r.bottom = std::max<LONG>(r.bottom, r.top + IN_PLACE_EDIT_MIN_HEIGHT);
    return r;
}

BOOL CInPlaceEdit::IsOverLimit(int length, int selected, LONG maxLength)
{
    if (maxLength < 0)
        return FALSE;
    return length - selected >= maxLength;
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_TAB:
        return;
    case VK_RETURN:
        if (m_host)
            m_host->MarkChanged();
        ShowWindow(SW_HIDE);
        break;
    case VK_ESCAPE:
        SetWindowText(m_savedText);
        ShowWindow(SW_HIDE);
        break;
    case VK_BACK:
        break;
    default:
        // The limit is on the text being typed; control characters (copy, cut, undo) add no
        // text and always pass.
        if (nChar >= 0x20 && m_textObject)
        {
            int start = 0, end = 0;
            GetSel(start, end);
            if (IsOverLimit(GetWindowTextLength(), std::abs(end - start), m_textObject->m_maxLength))
            {
                ::MessageBeep(0);
                return;
            }
        }
        break;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CEdit::OnShowWindow(bShow, nStatus);
    if (bShow)
        OnShown();
    else
        OnHidden();
}

void CInPlaceEdit::OnShown()
{
    if (!m_textObject)
        return;
    SendMessage(WM_SETFONT, 0, FALSE);
    m_editFont.DeleteObject();
    LOGFONT font = MakeEditFont(m_textObject->m_font);
    if (m_editFont.CreateFontIndirect(&font))
        SetFont(&m_editFont, TRUE);
    CDoubleRect q = m_textObject->GetOutputRect();
    CRect output(RoundHalfUp(q.left), RoundHalfUp(q.top), RoundHalfUp(q.right), RoundHalfUp(q.bottom));
    CRect place = PlaceOver(output, m_host ? m_host->GetPageClientOrigin() : CPoint(0, 0));
    MoveWindow(&place, TRUE);
    m_savedText = m_textObject->GetText();
}

void CInPlaceEdit::OnHidden()
{
    // The control must not keep a font that is gone.
    SendMessage(WM_SETFONT, 0, FALSE);
    m_editFont.DeleteObject();
    CText* text = m_textObject;
    if (!text)
        return;
    m_textObject = nullptr;
    CRect area = text->GetPixelRect();
    CString typed;
    GetWindowText(typed);
    text->SetText(typed);
    if (typed != m_savedText)
    {
        text->Refit(0);
        if (m_host)
            m_host->UpdatePageOutput();
        CRect after = text->GetPixelRect();
        area.UnionRect(&area, &after);
    }
    // The area the edit covered, in page pixels.
    CRect covered;
    GetWindowRect(&covered);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&covered);
    CPoint origin = m_host ? m_host->GetPageClientOrigin() : CPoint(0, 0);
    covered.OffsetRect(-origin.x, -origin.y);
    area.UnionRect(&area, &covered);
    if (m_host)
        m_host->RedrawPageArea(area);
}
