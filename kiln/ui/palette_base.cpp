#include "kiln/ui/palette_base.h"

#include <new>

#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/window.h"

CPaletteBase::CPaletteBase(CIntPoint size, COLORREF background)
    : m_container(new (std::nothrow) CControlContainer(this, size, background))
{
}

CPaletteBase::~CPaletteBase() = default;

void CPaletteBase::Toggle()
{
    CPane::Toggle();
}

void CPaletteBase::ShowAsFrontTab()
{
    auto* group = dynamic_cast<CPaletteGroupWindow*>(m_host);
    if (!group)
    {
        CPane::ShowAsFrontTab();
        return;
    }
    // Through the group's tab selection: the former front palette's child windows go, and the
    // group takes this palette's size.
    // A shown group has shown the palette's child windows in SelectTab already.
    const bool wasVisible = group->IsVisible();
    group->SelectTab(GetTabIndex());
    group->LayoutTabs();
    group->BringToTop();
    if (!wasVisible)
        group->Show();
    group->InvalidateAll();
    GetUiShell()->RefreshMenus();
}

int CPaletteBase::GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor)
{
    if (!m_container)
        return 0;
    CControl* c = m_container->ControlAt(point);
    if (!c || !c->GetCursor(point, cursor))
        return 0;
    if (rect)
        *rect = c->GetBounds();
    return 1;
}

int CPaletteBase::OnMouseMove(CIntPoint point)
{
    return m_container ? m_container->OnMouseMove(point) : 0;
}

void CPaletteBase::OnButtonUp(CIntPoint point)
{
    if (m_container)
        m_container->OnButtonUp(point);
}

void CPaletteBase::OnButtonDown(CIntPoint point)
{
    if (m_container)
        m_container->OnButtonDown(point);
}

void CPaletteBase::OnDoubleClick(CIntPoint point)
{
    if (m_container)
        m_container->OnDoubleClick(point);
}

void CPaletteBase::Paint(const CIntRect& update)
{
    if (m_container)
        m_container->PaintAll(update);
}

void CPaletteBase::SetSize(CIntPoint size)
{
    if (!m_container)
        return;
    m_container->SetSize(size);
    if (m_host && IsFrontTab())
    {
        m_host->SetClientSize(size);
        m_host->InvalidateAll();
    }
}

CIntPoint CPaletteBase::GetSize() const
{
    return m_container ? m_container->GetSize() : CIntPoint();
}

CControl* CPaletteBase::GetControl(int id) const
{
    return m_container ? m_container->GetControl(id) : nullptr;
}

void CPaletteBase::CopyControlValue(int fromId, int toId)
{
    CControl* a = GetControl(fromId);
    CControl* b = GetControl(toId);
    if (a && b)
        b->SetValue(a->GetValue(), true);
}

void CPaletteBase::SetSavedPlace(CIntPoint position, int index, bool visible, bool front)
{
    m_savedPosition = position;
    m_savedIndex = index;
    m_savedVisible = visible;
    m_savedFront = front;
}
