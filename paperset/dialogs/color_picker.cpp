#include "color_picker.h"

#include <cstring>

namespace
{

// The custom colours the colour dialog starts with: the picker's last row, then white.
constexpr int FIRST_CUSTOM_CELL = 21;
constexpr int CUSTOM_CELLS = 7;
constexpr int DIALOG_CUSTOM_COLORS = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// CPickerButton

CPickerButton::CPickerButton() : m_color(RGB(0, 0, 0)), m_pSource(nullptr) {}

void CPickerButton::SetColorIndex(int i)
{
    m_color = m_pSource ? m_pSource->GetPickerColor(i) : RGB(0, 0, 0);
}

void CPickerButton::GetColor(COLORREF* out) const
{
    if (out)
        *out = m_color;
}

void CPickerButton::ToggleHighlight()
{
    CClientDC dc(this);
    CRect r;
    GetClientRect(&r);
    r.InflateRect(-1, -1);
    CBrush* oldBrush = (CBrush*)dc.SelectStockObject(HOLLOW_BRUSH);
    dc.SetROP2(R2_NOT);
    dc.Rectangle(&r);
    dc.SetROP2(R2_COPYPEN);
    dc.SelectObject(oldBrush);
}

void CPickerButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // The cell paints on its own client area, whatever context came with the request.
    CClientDC dc(this);
    CRect r(lpDIS->rcItem);
    if (IsWin31Look())
    {
        CPen facePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
        CBrush faceBrush(::GetSysColor(COLOR_BTNFACE));
        CPen* oldPen = dc.SelectObject(&facePen);
        CBrush* oldBrush = dc.SelectObject(&faceBrush);
        dc.Rectangle(&r);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    Draw3dFrame(&dc, 3, r);

    CBrush brush;
    if (!brush.CreateSolidBrush(m_color))
        return;
    CBrush* oldBrush = dc.SelectObject(&brush);
    CRect inner = r;
    inner.InflateRect(-1, -1);
    dc.Rectangle(&inner);
    dc.SelectObject(oldBrush);
}

// ---------------------------------------------------------------------------------------------
// CColorPicker

BEGIN_MESSAGE_MAP(CColorPicker, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CHAR()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(MORE_BUTTON_ID, OnMore)
END_MESSAGE_MAP()

CColorPicker::CColorPicker()
    : m_cellCount(0), m_rows(-1), m_columns(-1), m_closeCallback(nullptr), m_colorTarget(nullptr),
      m_hotCell(-1), m_picked(0), m_pSource(nullptr)
{
    for (CPickerButton*& cell : m_cells)
        cell = nullptr;
}

CColorPicker::~CColorPicker()
{
    for (int i = 0; i < m_cellCount; ++i)
        delete m_cells[i];
}

void CColorPicker::Setup(const CDoubleRect& layout, int fixedCells, CloseCallback callback,
                         COLORREF* colorTarget)
{
    m_rows = int(layout.left);
    m_columns = int(layout.top);
    double width = layout.right;
    double height = layout.bottom;
    if (!fixedCells)
    {
        width = m_columns > 0 ? (layout.right - 6) / m_columns : 0.0;
        height = m_rows > 0 ? (layout.bottom - 6) / m_rows : 0.0;
    }
    m_cellRect = CDoubleRect(0, 0, width, height);
    m_closeCallback = callback;
    m_colorTarget = colorTarget;
    m_hotCell = -1;
}

BOOL CColorPicker::PreCreateWindow(CREATESTRUCT& cs)
{
    // Room for "More..." under the grid.
    cs.cy += MORE_BUTTON_HEIGHT;
    return CWnd::PreCreateWindow(cs);
}

int CColorPicker::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A grid without rows or columns, or more cells than the picker holds, cannot be shown.
    if (m_rows < 1 || m_columns < 1 || m_rows * m_columns > MAX_CELLS)
        return -1;
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    double w = m_cellRect.Width();
    double h = m_cellRect.Height();
    int bottom = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
        {
            int i = c + m_columns * r;
            CRect rect(RoundHalfUp(c * w), RoundHalfUp(r * h), RoundHalfUp(c * w + w), RoundHalfUp(r * h + h));
            CPickerButton* cell = new CPickerButton;
            m_cells[i] = cell;
            m_cellCount = i + 1;
            if (!cell->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW, rect, this,
                              FIRST_CELL_ID + i))
                return -1;
            cell->SetColorSource(m_pSource);
            cell->SetColorIndex(i);
            bottom = rect.bottom;
        }

    CRect more(0, bottom, lpCreateStruct->cx - 4, bottom + MORE_BUTTON_HEIGHT);
    if (!m_moreButton.Create("More...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, more, this, MORE_BUTTON_ID))
        return -1;

    TakeInput();
    return 0;
}

void CColorPicker::TakeInput()
{
    // All mouse input comes to the pop-up, not to its cells.
    SetFocus();
    SetCapture();
}

int CColorPicker::HitTest(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return -1;
    for (int i = 0; i < m_cellCount; ++i)
    {
        CRect rect;
        m_cells[i]->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point))
            return i;
    }
    return -1;
}

void CColorPicker::OnMouseMove(UINT nFlags, CPoint point)
{
    int cell = HitTest(point);
    if (cell >= 0)
    {
        if (m_hotCell >= 0 && m_hotCell < m_cellCount)
            m_cells[m_hotCell]->ToggleHighlight();
        m_cells[cell]->ToggleHighlight();
        m_hotCell = cell;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CColorPicker::OnLButtonDown(UINT, CPoint point)
{
    m_picked = 0;
    int cell = HitTest(point);
    if (cell >= 0)
    {
        m_cells[cell]->GetColor(m_colorTarget);
        m_picked = 1;
    }
    CRect more;
    m_moreButton.GetWindowRect(&more);
    ScreenToClient(&more);
    if (more.PtInRect(point))
        OnMore();
    else
        Close();
}

void CColorPicker::OnRButtonDown(UINT, CPoint)
{
    m_picked = 0;
    Close();
}

void CColorPicker::OnChar(UINT, UINT, UINT)
{
    m_picked = 0;
    Close();
}

void CColorPicker::OnMore()
{
    if (m_hotCell >= 0 && m_hotCell < m_cellCount && m_pSource)
    {
        COLORREF custom[DIALOG_CUSTOM_COLORS];
        for (int i = 0; i < DIALOG_CUSTOM_COLORS; ++i)
            custom[i] = i < CUSTOM_CELLS ? m_pSource->GetPickerColor(FIRST_CUSTOM_CELL + i) : RGB(255, 255, 255);
        CHOOSECOLOR cc;
        std::memset(&cc, 0, sizeof(cc));
        cc.lStructSize = sizeof(cc);
        cc.hwndOwner = m_hWnd;
        cc.lpCustColors = custom;
        cc.Flags = CC_FULLOPEN;
        // The colour dialog needs the mouse while it is open.
        ::ReleaseCapture();
        if (::ChooseColor(&cc))
        {
            // The custom colours come back as the last row; the chosen one goes to the cell.
            for (int i = 0; i < CUSTOM_CELLS; ++i)
                m_pSource->SetPickerColor(FIRST_CUSTOM_CELL + i, custom[i]);
            m_pSource->SetPickerColor(m_hotCell, cc.rgbResult);
            for (int i = 0; i < m_cellCount; ++i)
                m_cells[i]->SetColorIndex(i);
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        m_hotCell = -1;
    }
    TakeInput();
}

void CColorPicker::Close()
{
    CloseCallback callback = m_closeCallback;
    COLORREF* target = m_colorTarget;
    // The owner deletes the picker in the callback: nothing of it is touched afterwards.
    if (callback)
        callback(target);
    ::ReleaseCapture();
}

CRect ClampPopupRect(CWnd* owner, int l, int t, int r, int b)
{
    const int w = r - l;
    const int h = b - t;
    CRect bounds;
    owner->GetWindowRect(&bounds);
    owner->ScreenToClient(&bounds);
    const int margin = 5;
    if (l < bounds.left)
    {
        r = r + (bounds.left - l) + margin;
        l = bounds.left + margin;
    }
    if (t < bounds.top)
    {
        b = b + (bounds.top - t) + margin;
        t = bounds.top + margin;
    }
    if (bounds.right < r)
    {
        r = bounds.right - margin;
        l = r - w;
    }
    if (bounds.bottom < b)
    {
        b = bounds.bottom - margin;
        t = b - h;
    }
    return CRect(l, t, r, b);
}
