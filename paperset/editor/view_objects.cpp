// The view's object commands: group and ungroup, the zoom and the view's full redraw.
#include "paperset_view.h"

#include "paperset/editor/view_layout.h"
#include "paperset/model/group.h"

void CPapersetView::RefreshView()
{
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
}

void CPapersetView::GroupSelection()
{
    CProject* page = GetCurrentProjectPage();
    if (!page || m_selection.CountObjects() == 0)
        return;
    page->UpdateOutput();
    CGroup* group = new CGroup(page);
    m_selection.DeselectAll();
    m_selection.AddToSelection(group);
    SetModified();
}

void CPapersetView::UngroupSelection()
{
    CProject* page = GetCurrentProjectPage();
    CGroup* group = dynamic_cast<CGroup*>(m_selection.GetFirstChild());
    if (!page || !group)
        return;
    m_selection.DeselectAll();
    CObList children;
    group->ReleaseChildren(children);
    page->Remove(group);
    delete group;
    while (!children.IsEmpty())
    {
        CDrawable* child = static_cast<CDrawable*>(children.RemoveHead());
        page->AddTail(child);
        m_selection.AddToSelection(child);
    }
    SetModified();
}

void CPapersetView::ZoomFitToWindow()
{
    CProject* page = GetCurrentProjectPage();
    CRect client;
    GetClientRect(&client);
    CDoubleRect pageRect;
    if (page)
        pageRect = page->GetPageRect();
    double fit = GetFitReduction(page ? &pageRect : nullptr, client.Size(), m_current.m_yPerInch);
    m_zoomLevel = ZOOM_FIT;
    ApplyReduction(fit);
    RedrawAll();
}
