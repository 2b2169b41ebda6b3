#include "border_controls.h"

#include <cstdlib>

#include "paperset/model/attributes.h"
#include "paperset/model/color_names.h"
#include "paperset/model/drawable.h"
#include "paperset/resources/resource_ids.h"

namespace
{

// The section of the display-name table that holds the colour names by colour index.
constexpr int COLOR_NAME_SECTION = 20;
// Border colour 2, black: what a side without a chosen colour gets.
constexpr BYTE DEFAULT_EDGE_COLOR = 2;
// The swatch of a colour item ends here and its name starts here, in the drop-down's client
// coordinates.
constexpr int SWATCH_RIGHT = 30;
constexpr int NAME_LEFT = 33;

// The widths of the eleven styles as the list shows them (Windows-1252 fractions).
const char* const STYLE_LABELS[EDGE_STYLE_COUNT] = {
    "\xBE", "1\xBD", "2\xBC", "3", "4\xBD", "6", "\xBE", "1\xBD", "2\xBC", "\xBE", "\xBE",
};

// Sets byte `side` (0 left .. 3 bottom) of a border word.
DWORD WithSideByte(DWORD word, int side, BYTE value)
{
    int shift = 24 - 8 * side;
    return (word & ~(DWORD(0xFF) << shift)) | (DWORD(value) << shift);
}

void FillItem(CDC* dc, const CRect& item, COLORREF colour)
{
    CPen* oldPen = (CPen*)dc->SelectStockObject(NULL_PEN);
    CBrush brush(colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // A null pen leaves the right and bottom edges out; the whole item is filled.
    dc->Rectangle(item.left, item.top, item.right + 1, item.bottom + 1);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

} // namespace

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBorderPreview, CPreviewButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CBorderPreview::CBorderPreview() : m_left(0), m_top(0), m_right(0), m_bottom(0) {}

CBorderPreview::~CBorderPreview() = default;

int CBorderPreview::HitSide(const CRect& client, CPoint point)
{
    bool acrossY = point.y >= client.top && point.y <= client.bottom;
    bool acrossX = point.x >= client.left && point.x <= client.right;
    if (std::abs(point.x - client.left) <= SIDE_BAND && acrossY)
        return SIDE_LEFT;
    if (std::abs(point.y - client.top) <= SIDE_BAND && acrossX)
        return SIDE_TOP;
    if (std::abs(point.x - client.right) <= SIDE_BAND && acrossY)
        return SIDE_RIGHT;
    if (std::abs(point.y - client.bottom) <= SIDE_BAND && acrossX)
        return SIDE_BOTTOM;
    return SIDE_NONE;
}

void CBorderPreview::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    int side = HitSide(client, point);
    if (side == SIDE_NONE || m_object == nullptr)
        return;
    CBorder border = m_object->GetBorder();

    int* flags[4] = {&m_left, &m_top, &m_right, &m_bottom};
    int on = *flags[side] ? 0 : 1;
    // Without Shift the click starts a new choice of sides; the other sides keep their lines.
    if (!(nFlags & MK_SHIFT))
        for (int* flag : flags)
            *flag = 0;
    *flags[side] = on;

    BYTE style = EDGE_STYLE_NONE;
    BYTE colour = DEFAULT_EDGE_COLOR;
    if (on)
    {
        HWND page = ::GetParent(m_hWnd);
        int styleChoice = int(::SendDlgItemMessageA(page, IDC_BORDER_STYLE_LIST, LB_GETCURSEL, 0, 0));
        int colourChoice = int(::SendDlgItemMessageA(page, IDC_BORDER_COLOR_COMBO, CB_GETCURSEL, 0, 0));
        // No style chosen (-1) is no line on that side.
        style = BYTE(styleChoice & 0xFF);
        colour = BYTE((colourChoice + 1) & 0xFF);
    }
    border.m_edgeStyles = WithSideByte(border.m_edgeStyles, side, style);
    border.m_edgeColors = WithSideByte(border.m_edgeColors, side, colour);
    m_object->SetBorder(border);
    Invalidate(TRUE);
    UpdateWindow();
}

// ---------------------------------------------------------------------------------------------

CBorderStyleList::CBorderStyleList() = default;

CBorderStyleList::~CBorderStyleList() = default;

CString CBorderStyleList::GetStyleLabel(int style)
{
    if (style < 0 || style >= EDGE_STYLE_COUNT)
        return CString();
    return CString(STYLE_LABELS[style]) + " pt";
}

int CBorderStyleList::GetSampleColorIndex() const
{
    int choice = -1;
    int first = 0;
    if (HWND page = ::GetParent(m_hWnd))
    {
        HWND combo = ::GetDlgItem(page, IDC_BORDER_COLOR_COMBO);
        if (combo != NULL)
        {
            choice = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
            if (CColorCombo* colors = dynamic_cast<CColorCombo*>(CWnd::FromHandlePermanent(combo)))
                first = colors->m_firstColor;
        }
    }
    int index = choice + first;
    return index == -1 ? DEFAULT_EDGE_COLOR : index;
}

void CBorderStyleList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->itemID == UINT(-1))
        return;
    int style = int(lpDrawItemStruct->itemID);
    int colour = GetSampleColorIndex();
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect item(lpDrawItemStruct->rcItem);
    FillItem(dc, item, RGB(255, 255, 255));
    if (lpDrawItemStruct->itemState != 0)
        FillItem(dc, item, RGB(0, 255, 255));
    dc->SetBkMode(TRANSPARENT);

    int middle = item.top + (item.bottom - item.top) / 2;
    DrawBorderEdge(dc, style, colour, item.left + 50, middle, item.right - 5, middle, TRUE, 1.0);
    CString label = GetStyleLabel(style);
    dc->TextOut(item.left + 5, item.top + 1, label, label.GetLength());
}

void CBorderStyleList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = ITEM_HEIGHT;
}

int CBorderStyleList::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

// ---------------------------------------------------------------------------------------------

CColorCombo::CColorCombo() : m_firstColor(0) {}

CColorCombo::~CColorCombo() = default;

CString CColorCombo::GetColorName(int colorIndex)
{
    return LookupDisplayName(COLOR_NAME_SECTION, colorIndex);
}

void CColorCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect item(lpDrawItemStruct->rcItem);
    COLORREF window = ::GetSysColor(COLOR_WINDOW);
    {
        CPen pen(PS_SOLID, 1, window);
        CBrush brush(window);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Rectangle(&item);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // An empty field shows no colour: there is no item to name.
    if (lpDrawItemStruct->itemID == UINT(-1))
        return;
    int colorIndex = m_firstColor + int(lpDrawItemStruct->itemID);
    COLORREF colour = GetBorderColor(colorIndex);
    CString name = GetColorName(colorIndex);
    CRect swatch(item.left + 2, item.top + 2, SWATCH_RIGHT, item.bottom - 2);

    dc->SetBkMode(TRANSPARENT);
    COLORREF text = RGB(0, 0, 0);
    if (lpDrawItemStruct->itemState != 0)
    {
        FillItem(dc, item, RGB(0, 0, 0));
        text = RGB(255, 255, 255);
    }
    dc->SetTextColor(text);
    if (swatch.right > swatch.left && swatch.bottom > swatch.top)
        dc->FillSolidRect(&swatch, colour);
    dc->TextOut(NAME_LEFT, item.top + 2, name, name.GetLength());
}

void CColorCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = ITEM_HEIGHT;
}
