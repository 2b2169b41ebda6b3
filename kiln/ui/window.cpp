#include "kiln/ui/window.h"

#include <algorithm>
#include <cstring>

#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/pane.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr int MAX_PUSH_DEPTH = 5;
constexpr UINT_PTR ONE_SHOT_TIMER = 1;

RECT ToRect(const CIntRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

CIntPoint PointFromLParam(LPARAM lParam)
{
    return CIntPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// A device context's raster mode, pen and brush for the length of one drawing.
class CDrawMode
{
public:
    CDrawMode(HDC dc, int rop, HPEN pen, HBRUSH brush) : m_dc(dc), m_pen(pen)
    {
        m_oldRop = SetROP2(dc, rop);
        m_oldPen = static_cast<HPEN>(SelectObject(dc, pen));
        m_oldBrush = static_cast<HBRUSH>(SelectObject(dc, brush));
    }
    ~CDrawMode()
    {
        SelectObject(m_dc, m_oldBrush);
        SelectObject(m_dc, m_oldPen);
        SetROP2(m_dc, m_oldRop);
        DeleteObject(m_pen);
    }
    CDrawMode(const CDrawMode&) = delete;
    CDrawMode& operator=(const CDrawMode&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HPEN m_oldPen;
    HBRUSH m_oldBrush;
    int m_oldRop;
};

HBRUSH NullBrush()
{
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

} // namespace

CWindow::CWindow(CPane* firstPane)
    : m_currentPane(-1), m_pushDepth(0), m_paintDC(nullptr)
{
    if (firstPane)
        AddPane(firstPane);
}

CWindow::~CWindow()
{
    for (CPane* pane : m_panes)
        if (pane->GetHostWindow() == this)
            pane->SetHostWindow(nullptr);
    if (m_port.m_drawNesting > 0 && m_port.m_hdc && m_port.m_hdc != m_paintDC)
        ReleaseDC(m_port.m_hwnd, m_port.m_hdc);
    SetHandle(nullptr);
}

void CWindow::SetHandle(HWND hwnd)
{
    if (m_port.m_hwnd && IsWindow(m_port.m_hwnd) &&
        GetWindowLongA(m_port.m_hwnd, 0) == reinterpret_cast<LONG_PTR>(this))
        SetWindowLongA(m_port.m_hwnd, 0, 0);
    m_port.m_hwnd = hwnd;
    if (hwnd)
        SetWindowLongA(hwnd, 0, reinterpret_cast<LONG_PTR>(this));
}

CWindow* CWindow::FromHandle(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<CWindow*>(GetWindowLongA(hwnd, 0));
}

// ---- panes ----

CPane* CWindow::GetDocument() const
{
    return GetPane(m_currentPane);
}

void CWindow::AddPane(CPane* pane)
{
    if (!pane || std::find(m_panes.begin(), m_panes.end(), pane) != m_panes.end())
        return;
    m_panes.push_back(pane);
    pane->SetHostWindow(this);
    if (m_currentPane < 0)
        m_currentPane = 0;
}

void CWindow::RemovePane(CPane* pane)
{
    auto it = std::find(m_panes.begin(), m_panes.end(), pane);
    if (it == m_panes.end())
        return;
    int index = static_cast<int>(it - m_panes.begin());
    m_panes.erase(it);
    if (pane->GetHostWindow() == this)
        pane->SetHostWindow(nullptr);
    if (m_panes.empty())
        m_currentPane = -1;
    else if (index < m_currentPane || m_currentPane >= GetPaneCount())
        m_currentPane = std::max(0, m_currentPane - 1);
}

CPane* CWindow::GetPane(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[index] : nullptr;
}

void CWindow::SetCurrentPaneIndex(int index)
{
    if (index >= 0 && index < GetPaneCount())
        m_currentPane = index;
}

// ---- the virtual operations' defaults ----

void CWindow::SetScrollX(int) {}
void CWindow::SetScrollY(int) {}
void CWindow::BeginScroll() {}
void CWindow::EndScroll() {}
void CWindow::OnSize(CIntPoint) {}

int CWindow::GetCursor(CIntRect* rect, CursorId* cursor)
{
    CPane* pane = GetDocument();
    if (!pane)
        return 0;
    CIntPoint p;
    GetMousePosition(&p);
    return pane->GetCursor(p, rect, cursor);
}

void CWindow::OnTimer() {}

int CWindow::QueryClose()
{
    for (CPane* pane : m_panes)
        if (!pane->QueryClose())
            return 0;
    return 1;
}

void CWindow::Close()
{
    if (m_port.m_hwnd)
        SendMessageA(m_port.m_hwnd, WM_CLOSE, 0, 0);
}

void CWindow::GetMousePosition(CIntPoint* point)
{
    POINT p{};
    GetCursorPos(&p);
    *point = ScreenToClientPoint(CIntPoint(p.x, p.y));
}

int CWindow::OnMouseMove(CIntPoint point)
{
    CPane* pane = GetDocument();
    return pane ? pane->OnMouseMove(point) : 0;
}

void CWindow::OnButtonUp(CIntPoint point)
{
    if (CPane* pane = GetDocument())
        pane->OnButtonUp(point);
}

void CWindow::OnButtonDown(CIntPoint point)
{
    if (CPane* pane = GetDocument())
        pane->OnButtonDown(point);
}

void CWindow::OnDoubleClick(CIntPoint point)
{
    if (CPane* pane = GetDocument())
        pane->OnDoubleClick(point);
}

void CWindow::OnKey(KeyCode key, int character)
{
    if (CPane* pane = GetDocument())
        pane->OnKey(key, character);
}

void CWindow::OnFocus(int) {}

int CWindow::OnPaint(const CIntRect& update)
{
    if (CPane* pane = GetDocument())
        pane->Paint(update);
    return 1;
}

void CWindow::OnCommand(int) {}

void CWindow::OnActivate(int active)
{
    if (CPane* pane = GetDocument())
        pane->Activate(active);
}

bool CWindow::IsVisible() const
{
    return m_port.m_hwnd && IsWindowVisible(m_port.m_hwnd);
}

CIntRect CWindow::GetClientBounds() const
{
    RECT r{};
    if (!m_port.m_hwnd || !GetClientRect(m_port.m_hwnd, &r))
        return CIntRect();
    return CIntRect(r.left, r.top, r.right, r.bottom);
}

CIntRect CWindow::GetClientArea() const
{
    return GetClientBounds();
}

CIntPoint CWindow::ScreenToClientPoint(CIntPoint screen) const
{
    POINT p{screen.x, screen.y};
    if (m_port.m_hwnd)
        ScreenToClient(m_port.m_hwnd, &p);
    return CIntPoint(p.x, p.y);
}

CIntPoint CWindow::ClientToScreenPoint(CIntPoint client) const
{
    POINT p{client.x, client.y};
    if (m_port.m_hwnd)
        ClientToScreen(m_port.m_hwnd, &p);
    return CIntPoint(p.x, p.y);
}

void CWindow::OnBeforeRedrawAll() {}

void CWindow::InvalidateAll()
{
    OnBeforeRedrawAll();
    if (m_port.m_hwnd)
        ::InvalidateRect(m_port.m_hwnd, nullptr, FALSE);
}

void CWindow::InvalidateRect(const CIntRect& rect)
{
    if (rect.IsEmpty() || !m_port.m_hwnd)
        return;
    RECT r = ToRect(rect);
    ::InvalidateRect(m_port.m_hwnd, &r, FALSE);
}

void CWindow::InvalidateTwoRects(const CIntRect& a, const CIntRect& b)
{
    if (CIntRect::Intersects(a, b))
    {
        InvalidateRect(CIntRect::Union(a, b));
        return;
    }
    InvalidateRect(a);
    InvalidateRect(b);
}

void CWindow::RedrawAll()
{
    InvalidateAll();
}

void CWindow::UpdateNow()
{
    if (m_port.m_hwnd)
        UpdateWindow(m_port.m_hwnd);
}

void CWindow::ScrollContents(const CIntRect& rect, CIntPoint delta)
{
    if (!m_port.m_hwnd)
        return;
    RECT r = ToRect(rect);
    ScrollWindow(m_port.m_hwnd, delta.x, delta.y, &r, &r);
    UpdateWindow(m_port.m_hwnd);
}

HDC CWindow::BeginDraw()
{
    if (m_port.m_drawNesting == 0)
    {
        m_port.m_hdc = m_paintDC ? m_paintDC : (m_port.m_hwnd ? GetDC(m_port.m_hwnd) : nullptr);
        if (!m_port.m_hdc)
            return nullptr;
    }
    ++m_port.m_drawNesting;
    return m_port.m_hdc;
}

void CWindow::EndDraw()
{
    if (m_port.m_drawNesting <= 0)
        return;
    if (--m_port.m_drawNesting == 0)
    {
        if (m_port.m_hdc && m_port.m_hdc != m_paintDC)
            ReleaseDC(m_port.m_hwnd, m_port.m_hdc);
        m_port.m_hdc = m_paintDC;
    }
}

int CWindow::PushDC()
{
    if (m_pushDepth >= MAX_PUSH_DEPTH || !m_port.m_hdc)
    {
        ShowDebugBox("Internal error: drawing state saved more than %d deep.", MAX_PUSH_DEPTH);
        return 0;
    }
    SaveDC(m_port.m_hdc);
    ++m_pushDepth;
    return 1;
}

void CWindow::PopDC()
{
    if (m_pushDepth <= 0 || !m_port.m_hdc)
        return;
    RestoreDC(m_port.m_hdc, -1);
    --m_pushDepth;
}

void CWindow::IntersectClip(const CIntRect& rect)
{
    HDC dc = m_port.m_hdc;
    if (!dc)
        return;
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, probe) != 1)
    {
        CIntRect client = GetClientBounds();
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    }
    DeleteObject(probe);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CWindow::ExcludeClip(const CIntRect& rect)
{
    HDC dc = m_port.m_hdc;
    if (!dc)
        return;
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, probe) != 1)
    {
        CIntRect client = GetClientBounds();
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    }
    DeleteObject(probe);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CWindow::SetClientSize(CIntPoint size)
{
    if (!m_port.m_hwnd)
        return;
    RECT window{}, client{};
    GetWindowRect(m_port.m_hwnd, &window);
    GetClientRect(m_port.m_hwnd, &client);
    int width = size.x + (window.right - window.left) - (client.right - client.left);
    int height = size.y + (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(m_port.m_hwnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CIntPoint CWindow::GetMaxClientSize() const
{
    RECT window{};
    if (m_port.m_hwnd)
        GetWindowRect(m_port.m_hwnd, &window);
    return CIntPoint(window.right - window.left - 2 * GetSystemMetrics(SM_CXFRAME),
                     window.bottom - window.top - 2 * GetSystemMetrics(SM_CYFRAME) -
                         GetSystemMetrics(SM_CYSIZE) - GetSystemMetrics(SM_CYBORDER));
}

void CWindow::SetPosition(CIntPoint topLeft)
{
    if (m_port.m_hwnd)
        SetWindowPos(m_port.m_hwnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindow::MoveBy(CIntPoint offset)
{
    CIntPoint p = GetPosition();
    SetPosition(CIntPoint(p.x + offset.x, p.y + offset.y));
}

CIntPoint CWindow::GetPosition() const
{
    if (!m_port.m_hwnd)
        return CIntPoint();
    RECT r{};
    GetWindowRect(m_port.m_hwnd, &r);
    POINT p{r.left, r.top};
    if (HWND parent = GetParent(m_port.m_hwnd))
        ScreenToClient(parent, &p);
    return CIntPoint(p.x, p.y);
}

void CWindow::BringToTop()
{
    if (!m_port.m_hwnd)
        return;
    SetWindowPos(m_port.m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND active = GetUiShell()->GetActiveDocumentWindow();
    if (active && active != m_port.m_hwnd && IsWindow(active) &&
        GetParent(active) == GetParent(m_port.m_hwnd))
        SetWindowPos(active, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWindow::Show()
{
    if (m_port.m_hwnd)
        ShowWindow(m_port.m_hwnd, SW_SHOW);
}

void CWindow::Hide()
{
    if (m_port.m_hwnd)
        ShowWindow(m_port.m_hwnd, SW_HIDE);
}

void CWindow::SetTitle(const char* text)
{
    if (m_port.m_hwnd)
        SetWindowTextA(m_port.m_hwnd, text ? text : "");
}

void CWindow::Activate()
{
    if (m_port.m_hwnd)
        SetActiveWindow(m_port.m_hwnd);
}

void CWindow::SetHorzScroll(int minimum, int maximum, int position, int page, int line)
{
    m_port.m_horzPageStep = page;
    m_port.m_horzLineStep = line;
    if (!m_port.m_hwnd || GetUiShell()->IsFullScreen())
        return;
    SetScrollRange(m_port.m_hwnd, SB_HORZ, minimum, maximum, FALSE);
    SetScrollPos(m_port.m_hwnd, SB_HORZ, position, TRUE);
}

void CWindow::SetVertScroll(int minimum, int maximum, int position, int page, int line)
{
    m_port.m_vertPageStep = page;
    m_port.m_vertLineStep = line;
    if (!m_port.m_hwnd || GetUiShell()->IsFullScreen())
        return;
    SetScrollRange(m_port.m_hwnd, SB_VERT, minimum, maximum, FALSE);
    SetScrollPos(m_port.m_hwnd, SB_VERT, position, TRUE);
}

void CWindow::SetHorzScrollPos(int position)
{
    if (m_port.m_hwnd)
        SetScrollPos(m_port.m_hwnd, SB_HORZ, position, TRUE);
}

void CWindow::SetVertScrollPos(int position)
{
    if (m_port.m_hwnd)
        SetScrollPos(m_port.m_hwnd, SB_VERT, position, TRUE);
}

UINT CWindow::TicksToMilliseconds(int ticks)
{
    if (ticks <= 0)
        return 1;
    // Rounded up, so that a tick is never cut short.
    return static_cast<UINT>((static_cast<long long>(ticks) * 1000 + 59) / 60);
}

void CWindow::SetTimer(int ticks)
{
    if (m_port.m_hwnd)
        ::SetTimer(m_port.m_hwnd, ONE_SHOT_TIMER, TicksToMilliseconds(ticks), nullptr);
}

void CWindow::ConfineCursor(const CIntRect& clientRect)
{
    CIntPoint a = ClientToScreenPoint(clientRect.TopLeft());
    CIntPoint b = ClientToScreenPoint(clientRect.BottomRight());
    RECT r{a.x, a.y, b.x, b.y};
    ClipCursor(&r);
}

void CWindow::ReleaseCursor()
{
    ClipCursor(nullptr);
}

void CWindow::ConfineCursorToFrame()
{
    HWND frame = GetFrameWindow();
    if (!frame)
        frame = m_port.m_hwnd ? GetParent(m_port.m_hwnd) : nullptr;
    if (!frame)
        return;
    RECT r{};
    GetWindowRect(frame, &r);
    r.top += 5;
    ClipCursor(&r);
}

void CWindow::ReleaseCursorConfinement()
{
    ClipCursor(nullptr);
}

void CWindow::FlushMouseMessages()
{
    MSG msg;
    while (m_port.m_hwnd && PeekMessageA(&msg, m_port.m_hwnd, WM_MOUSEFIRST, WM_MBUTTONDBLCLK,
                                         PM_REMOVE))
    {
    }
}

bool CWindow::IsLeftButtonDownNow() const
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

void CWindow::CaptureMouse()
{
    if (m_port.m_hwnd)
        SetCapture(m_port.m_hwnd);
}

void CWindow::ReleaseMouse()
{
    if (m_port.m_hwnd && GetCapture() == m_port.m_hwnd)
        ReleaseCapture();
}

void CWindow::DrawXorLine(CIntPoint from, CIntPoint to)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), NullBrush());
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
    }
    EndDraw();
}

void CWindow::DrawXorDottedLine(CIntPoint from, CIntPoint to)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_DOT, 1, RGB(0, 0, 0)), NullBrush());
        int oldBk = SetBkMode(dc, TRANSPARENT);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        SetBkMode(dc, oldBk);
    }
    EndDraw();
}

void CWindow::DrawXorRect(const CIntRect& rect)
{
    DrawXorRectPen(rect, 1);
}

void CWindow::DrawXorRectPen(const CIntRect& rect, int penWidth)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_INSIDEFRAME, std::max(1, penWidth), RGB(0, 0, 0)),
                       NullBrush());
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    EndDraw();
}

void CWindow::DrawXorEllipse(const CIntRect& rect)
{
    DrawXorEllipsePen(rect, 1);
}

void CWindow::DrawXorEllipsePen(const CIntRect& rect, int penWidth)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_INSIDEFRAME, std::max(1, penWidth), RGB(0, 0, 0)),
                       NullBrush());
        Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    EndDraw();
}

void CWindow::DrawXorPolyline(const CPointArray& points, bool closed)
{
    int n = points.GetCount();
    if (n < 2)
        return;
    std::vector<POINT> pts;
    pts.reserve(n + 1);
    for (int i = 0; i < n; ++i)
    {
        CIntPoint p = points.GetAt(i);
        pts.push_back(POINT{p.x, p.y});
    }
    if (closed)
        pts.push_back(pts.front());
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), NullBrush());
        Polyline(dc, pts.data(), static_cast<int>(pts.size()));
    }
    EndDraw();
}

void CWindow::DrawXorQuad(const CIntPoint corners[4])
{
    POINT pts[5];
    for (int i = 0; i < 4; ++i)
        pts[i] = POINT{corners[i].x, corners[i].y};
    pts[4] = pts[0];
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), NullBrush());
        Polyline(dc, pts, 5);
    }
    EndDraw();
}

void CWindow::InvertRectAt(const CIntRect& rect)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    RECT r = ToRect(rect);
    InvertRect(dc, &r);
    EndDraw();
}

void CWindow::FillRectColor(const CIntRect& rect, COLORREF color)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    RECT r = ToRect(rect);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndDraw();
}

// Both end points are drawn, as a user of from-to lines expects.
void CWindow::DrawLine(CIntPoint from, CIntPoint to, COLORREF color)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_COPYPEN, CreatePen(PS_SOLID, 1, color), NullBrush());
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        SetPixel(dc, to.x, to.y, color);
    }
    EndDraw();
}

void CWindow::DrawBlackLine(CIntPoint from, CIntPoint to)
{
    DrawLine(from, to, RGB(0, 0, 0));
}

void CWindow::FrameRectBlack(const CIntRect& rect)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    RECT r = ToRect(rect);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndDraw();
}

void CWindow::DrawPixel(CIntPoint point, COLORREF color)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    SetPixel(dc, point.x, point.y, color);
    EndDraw();
}

void CWindow::DrawBevelFrame(const CIntRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect.IsEmpty())
        return;
    int r = rect.right - 1, b = rect.bottom - 1;
    DrawLine(CIntPoint(rect.left, rect.top), CIntPoint(r, rect.top), topLeft);
    DrawLine(CIntPoint(rect.left, rect.top), CIntPoint(rect.left, b), topLeft);
    DrawLine(CIntPoint(rect.left + 1, b), CIntPoint(r, b), bottomRight);
    DrawLine(CIntPoint(r, rect.top + 1), CIntPoint(r, b), bottomRight);
}

// ---- the non-virtual drawing helpers ----

void CWindow::DrawLabelText(const char* text, const CIntRect& rect, COLORREF color, UINT format,
                            bool bold, bool italic, int pixelHeight)
{
    HDC dc = BeginDraw();
    if (!dc)
        return;
    LOGFONTA lf{};
    GetObjectA(GetStockObject(OEM_FIXED_FONT), sizeof(lf), &lf);
    lf.lfHeight = -std::max(1, pixelHeight);
    lf.lfWidth = 0;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    COLORREF oldColor = SetTextColor(dc, color);
    int oldBk = SetBkMode(dc, TRANSPARENT);
    RECT r = ToRect(rect);
    DrawTextA(dc, text ? text : "", -1, &r, format);
    SetBkMode(dc, oldBk);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndDraw();
}

int CWindow::MeasureLabelText(const char* text, int pixelHeight, bool bold)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 0;
    LOGFONTA lf{};
    GetObjectA(GetStockObject(OEM_FIXED_FONT), sizeof(lf), &lf);
    lf.lfHeight = -std::max(1, pixelHeight);
    lf.lfWidth = 0;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    const char* s = text ? text : "";
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

void CWindow::BlitImage(const CRgbaBitmap& picture, CIntPoint at)
{
    CIntPoint size = picture.GetSize();
    BlitImage(picture, CIntRect(0, 0, size.x, size.y), at);
}

void CWindow::BlitImage(const CRgbaBitmap& picture, const CIntRect& source, CIntPoint at)
{
    CIntPoint size = picture.GetSize();
    CIntRect part = CIntRect::Intersect(source, CIntRect(0, 0, size.x, size.y));
    if (part.IsEmpty())
        return;
    CRgbaBitmap& bitmap = const_cast<CRgbaBitmap&>(picture);
    if (!bitmap.Lock())
        return;
    HDC dc = BeginDraw();
    if (dc)
    {
        // One row band of the part, top-down, so that no coordinate flip is needed.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = size.x;
        info.bmiHeader.biHeight = -part.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const std::uint8_t* rows = bitmap.PixelAddress(CIntPoint(0, part.top));
        int dx = at.x + (part.left - source.left);
        int dy = at.y + (part.top - source.top);
        StretchDIBits(dc, dx, dy, part.Width(), part.Height(), part.left, 0, part.Width(),
                      part.Height(), rows, &info, DIB_RGB_COLORS, SRCCOPY);
        EndDraw();
    }
    bitmap.Unlock();
}

void CWindow::DrawGrowBox(const CIntRect& update)
{
    CIntRect client = GetClientBounds();
    CIntRect box(client.right - 15, client.bottom - 14, client.right, client.bottom);
    if (!CIntRect::Intersects(box, update) || box.IsEmpty())
        return;
    FillRectColor(box, g_uiFaceColor);
    // Three pairs of strokes from the bottom edge up to the right edge.
    for (int i = 0; i < 3; ++i)
    {
        int d = 3 + i * 4;
        DrawLine(CIntPoint(box.right - 1 - d, box.bottom - 1), CIntPoint(box.right - 1, box.bottom - 1 - d),
                 g_uiHighlightColor);
        DrawLine(CIntPoint(box.right - d, box.bottom - 1), CIntPoint(box.right - 1, box.bottom - d),
                 g_uiShadowColor);
    }
}

void CWindow::DrawMoveFrame(CIntPoint offset)
{
    if (!m_port.m_hwnd)
        return;
    HWND frame = GetParent(m_port.m_hwnd);
    RECT r{};
    GetWindowRect(m_port.m_hwnd, &r);
    POINT a{r.left + offset.x, r.top + offset.y}, b{r.right + offset.x, r.bottom + offset.y};
    if (frame)
    {
        ScreenToClient(frame, &a);
        ScreenToClient(frame, &b);
    }
    HDC dc = frame ? GetDC(frame) : GetDC(nullptr);
    if (!dc)
        return;
    {
        CDrawMode mode(dc, R2_NOT, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), NullBrush());
        Rectangle(dc, a.x, a.y, b.x, b.y);
    }
    ReleaseDC(frame, dc);
}

void PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

CIntPoint CWindow::TrackResize(CIntPoint start, CIntPoint smallest, CIntPoint largest)
{
    CIntRect client = GetClientBounds();
    CIntPoint base = client.GetSize();
    auto sizeFor = [&](CIntPoint p) {
        return CIntPoint(std::clamp(base.x + p.x - start.x, smallest.x, std::max(smallest.x, largest.x)),
                         std::clamp(base.y + p.y - start.y, smallest.y, std::max(smallest.y, largest.y)));
    };
    CIntPoint size = base;
    HWND frame = m_port.m_hwnd ? GetParent(m_port.m_hwnd) : nullptr;
    CIntPoint origin = ClientToScreenPoint(CIntPoint(0, 0));
    auto drawFrame = [&](CIntPoint s) {
        POINT a{origin.x, origin.y}, b{origin.x + s.x, origin.y + s.y};
        if (frame)
        {
            ScreenToClient(frame, &a);
            ScreenToClient(frame, &b);
        }
        HDC dc = frame ? GetDC(frame) : GetDC(nullptr);
        if (!dc)
            return;
        {
            CDrawMode mode(dc, R2_NOT, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), NullBrush());
            Rectangle(dc, a.x, a.y, b.x, b.y);
        }
        ReleaseDC(frame, dc);
    };
    drawFrame(size);
    while (IsLeftButtonDownNow())
    {
        CIntPoint p;
        GetMousePosition(&p);
        CIntPoint next = sizeFor(p);
        if (next != size)
        {
            drawFrame(size);
            size = next;
            drawFrame(size);
        }
        PumpWaitingMessages();
    }
    CIntPoint p;
    GetMousePosition(&p);
    drawFrame(size);
    size = sizeFor(p);
    FlushMouseMessages();
    return size;
}

CIntPoint CWindow::TrackRubberBand(CIntPoint start, const CIntPoint* points, int count,
                                   void (*callback)())
{
    CIntPoint offset;
    if (!points || count < 1)
        return offset;
    auto draw = [&](CIntPoint o) {
        CPointArray moved;
        for (int i = 0; i < count; ++i)
            moved.Append(CIntPoint(points[i].x + o.x, points[i].y + o.y));
        DrawXorPolyline(moved, false);
    };
    BeginDraw();
    draw(offset);
    while (IsLeftButtonDownNow())
    {
        CIntPoint p;
        GetMousePosition(&p);
        CIntPoint next(p.x - start.x, p.y - start.y);
        if (next != offset)
        {
            draw(offset);
            offset = next;
            draw(offset);
            if (callback)
                callback();
        }
        PumpWaitingMessages();
    }
    draw(offset);
    EndDraw();
    FlushMouseMessages();
    return offset;
}

// ---- message dispatch ----

bool CWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    HWND hwnd = m_port.m_hwnd;
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HDC outerDC = m_port.m_hdc;
        int outerNesting = m_port.m_drawNesting;
        m_paintDC = dc;
        m_port.m_hdc = dc;
        m_port.m_drawNesting = 1;
        if (!OnPaint(CIntRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom)))
            ShowDebugBox("Internal error while painting a window.");
        m_paintDC = nullptr;
        m_port.m_hdc = outerDC;
        m_port.m_drawNesting = outerNesting;
        EndPaint(hwnd, &ps);
        return true;
    }
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_SIZE:
        OnSize(CIntPoint(LOWORD(lParam), HIWORD(lParam)));
        return true;
    case WM_TIMER:
        if (wParam != ONE_SHOT_TIMER)
            return false;
        KillTimer(hwnd, ONE_SHOT_TIMER);
        OnTimer();
        return true;
    case WM_CLOSE:
        if (QueryClose())
            DestroyWindow(hwnd);
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return true;
    case WM_LBUTTONUP:
        OnButtonUp(PointFromLParam(lParam));
        return true;
    case WM_LBUTTONDOWN:
        OnButtonDown(PointFromLParam(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(PointFromLParam(lParam));
        return true;
    case WM_KEYDOWN:
        OnKey(static_cast<KeyCode>(wParam), 0);
        return true;
    case WM_CHAR:
        OnKey(0, static_cast<int>(wParam));
        return true;
    case WM_SETFOCUS:
        OnFocus(1);
        return true;
    case WM_KILLFOCUS:
        OnFocus(0);
        return true;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return true;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam) != WA_INACTIVE);
        return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
    {
        if (lParam)
            return false;
        bool horz = message == WM_HSCROLL;
        int bar = horz ? SB_HORZ : SB_VERT;
        int pos = GetScrollPos(hwnd, bar);
        int minimum = 0, maximum = 0;
        GetScrollRange(hwnd, bar, &minimum, &maximum);
        int page = horz ? m_port.m_horzPageStep : m_port.m_vertPageStep;
        int line = horz ? m_port.m_horzLineStep : m_port.m_vertLineStep;
        switch (LOWORD(wParam))
        {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = static_cast<short>(HIWORD(wParam)); break;
        case SB_TOP: pos = minimum; break;
        case SB_BOTTOM: pos = maximum; break;
        case SB_ENDSCROLL:
            EndScroll();
            return true;
        default: return true;
        }
        pos = std::clamp(pos, minimum, std::max(minimum, maximum));
        BeginScroll();
        if (horz)
            SetScrollX(pos);
        else
            SetScrollY(pos);
        return true;
    }
    default:
        return false;
    }
}
