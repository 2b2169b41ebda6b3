#include "kiln/ui/control.h"

#include <algorithm>

#include "kiln/foundation/messages.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/window.h"

CControl::CControl(CControlContainer* container, int id, const CIntRect& bounds)
    : m_container(container), m_id(id), m_bounds(bounds)
{
    if (m_container)
        m_container->Add(this);
}

CControl::~CControl()
{
    if (m_container)
        m_container->Remove(this);
}

void CControl::SetValue(int value, bool repaint)
{
    bool changed = value != m_value;
    m_value = value;
    if (repaint && changed)
        Repaint();
}

void CControl::Show()
{
    m_focusable = true;
    SetVisible(true);
}

void CControl::Hide()
{
    m_focusable = false;
    SetVisible(false);
}

void CControl::MoveTo(CIntPoint topLeft)
{
    CIntPoint size = GetSize();
    m_bounds = CIntRect(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y);
}

void CControl::Resize(CIntPoint size)
{
    m_bounds.right = m_bounds.left + size.x;
    m_bounds.bottom = m_bounds.top + size.y;
}

bool CControl::HitTest(CIntPoint point) const
{
    return m_visible && point.x >= m_bounds.left && point.x < m_bounds.right &&
           point.y >= m_bounds.top && point.y < m_bounds.bottom;
}

void CControl::SetFocusable(bool focusable)
{
    if (focusable == m_focusable)
        return;
    m_focusable = focusable;
    Repaint();
}

void CControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (CWindow* host = GetHostWindow())
        if (m_container->IsFront())
            host->InvalidateRect(m_bounds);
}

void CControl::SetHelpFromString(int stringId)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(stringId), text, sizeof(text));
    m_help = text;
}

CWindow* CControl::GetHostWindow() const
{
    return m_container ? m_container->GetHostWindow() : nullptr;
}

void CControl::Repaint()
{
    if (!m_visible || !m_container || !m_container->IsFront())
        return;
    if (!m_container->BeginDraw())
        return;
    Draw();
    m_container->EndDraw();
}

void CControl::RepaintBounds()
{
    if (!m_container || !m_container->IsFront())
        return;
    if (!m_container->BeginDraw())
        return;
    GetHostWindow()->FillRectColor(m_bounds, m_container->GetBackground());
    if (m_visible)
        Draw();
    m_container->EndDraw();
}

void CControl::Notify()
{
    if (m_container)
        m_container->Notify(m_id);
}

// ---- container ----

CControlContainer::CControlContainer(CPaletteBase* owner, CIntPoint size, COLORREF background)
    : m_owner(owner), m_size(size), m_background(background)
{
}

CControlContainer::~CControlContainer()
{
    // Each control's destructor takes itself out of the list.
    while (!m_controls.empty())
    {
        CControl* control = m_controls.back();
        m_controls.pop_back();
        control->m_container = nullptr;
        delete control;
    }
}

void CControlContainer::Add(CControl* control)
{
    if (control && std::find(m_controls.begin(), m_controls.end(), control) == m_controls.end())
        m_controls.push_back(control);
}

void CControlContainer::Remove(CControl* control)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    if (m_focus == control)
        m_focus = nullptr;
    if (m_hover == control)
        m_hover = nullptr;
}

CControl* CControlContainer::GetControl(int id) const
{
    for (CControl* c : m_controls)
        if (c->GetId() == id)
            return c;
    return nullptr;
}

CControl* CControlContainer::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_controls[index] : nullptr;
}

CControl* CControlContainer::ControlAt(CIntPoint point) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if ((*it)->HitTest(point))
            return *it;
    return nullptr;
}

CWindow* CControlContainer::GetHostWindow() const
{
    return m_owner ? m_owner->GetHostWindow() : nullptr;
}

bool CControlContainer::IsFront() const
{
    return m_owner && m_owner->IsFrontTab();
}

void CControlContainer::SetFocusControl(CControl* control)
{
    if (control == m_focus)
        return;
    CControl* old = m_focus;
    m_focus = control;
    if (old)
        old->Repaint();
    if (control)
        control->Repaint();
}

HDC CControlContainer::BeginDraw()
{
    CWindow* host = GetHostWindow();
    if (!host)
        return nullptr;
    HDC dc = host->BeginDraw();
    if (!dc)
        return nullptr;
    if (m_drawNesting++ == 0)
    {
        m_dc = dc;
        SaveDC(dc);
        IntersectClipRect(dc, 0, 0, m_size.x, m_size.y);
    }
    return dc;
}

void CControlContainer::EndDraw()
{
    CWindow* host = GetHostWindow();
    if (m_drawNesting <= 0 || !host)
        return;
    if (--m_drawNesting == 0)
    {
        RestoreDC(m_dc, -1);
        m_dc = nullptr;
    }
    host->EndDraw();
}

void CControlContainer::PaintAll(const CIntRect& update)
{
    CWindow* host = GetHostWindow();
    if (!host || !BeginDraw())
        return;
    host->FillRectColor(CIntRect::Intersect(update, GetRect()), m_background);
    for (CControl* c : m_controls)
        if (c->IsVisible() && CIntRect::Intersects(c->GetBounds(), update))
            c->Draw();
    EndDraw();
}

CIntPoint CControlContainer::GetMousePosition() const
{
    CIntPoint p;
    if (CWindow* host = GetHostWindow())
        host->GetMousePosition(&p);
    return p;
}

bool CControlContainer::IsLeftButtonDown() const
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

int CControlContainer::OnButtonDown(CIntPoint point)
{
    CControl* c = ControlAt(point);
    if (!c || !c->IsFocusable())
        return 0;
    return c->OnButtonDown(point);
}

int CControlContainer::OnDoubleClick(CIntPoint point)
{
    CControl* c = ControlAt(point);
    if (!c || !c->IsFocusable())
        return 0;
    return c->OnDoubleClick(point);
}

int CControlContainer::OnMouseMove(CIntPoint point)
{
    CControl* c = ControlAt(point);
    if (c != m_hover)
    {
        m_hover = c;
        GetUiShell()->ShowHelpText(c && !c->GetHelpText().empty() ? c->GetHelpText().c_str()
                                                                   : nullptr);
    }
    return c ? c->OnMouseMove(point) : 0;
}

int CControlContainer::OnButtonUp(CIntPoint point)
{
    CControl* c = ControlAt(point);
    return c ? c->OnButtonUp(point) : 0;
}

int CControlContainer::GetCursor(CIntPoint point, CursorId* cursor)
{
    CControl* c = ControlAt(point);
    return c ? c->GetCursor(point, cursor) : 0;
}

int CControlContainer::OnScroll(int code, int thumb, HWND bar)
{
    for (CControl* c : m_controls)
        if (c->OnScroll(code, thumb, bar))
            return 1;
    return 0;
}

int CControlContainer::OnEditChange(HWND edit)
{
    for (CControl* c : m_controls)
        if (c->OnEditChange(edit))
            return 1;
    return 0;
}

void CControlContainer::OnHostShown(bool shown)
{
    for (CControl* c : m_controls)
        c->OnHostShown(shown);
}

void CControlContainer::Notify(int id)
{
    if (m_owner)
        m_owner->OnControlNotify(id);
}
