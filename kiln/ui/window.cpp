#include "kiln/ui/window.h"

CIntRect CWindow::GetClientBounds() const
{
    RECT r{};
    if (!m_hwnd || !GetClientRect(m_hwnd, &r))
        return CIntRect();
    return CIntRect(r.left, r.top, r.right, r.bottom);
}

bool CWindow::IsVisible() const
{
    return m_hwnd && IsWindowVisible(m_hwnd);
}

CIntPoint CWindow::ScreenToClientPoint(CIntPoint screen) const
{
    POINT p{screen.x, screen.y};
    if (m_hwnd)
        ScreenToClient(m_hwnd, &p);
    return CIntPoint(p.x, p.y);
}

CWindow* CWindow::FromHandle(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<CWindow*>(GetWindowLongA(hwnd, 0));
}
