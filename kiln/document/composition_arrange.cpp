// Alignment, stacking and moves of the selected objects. Geometry is at level 0 except for the
// moves by an offset, which are given at the view level.
#include "kiln/document/composition.h"

#include "kiln/document/object_layer.h"

#include <algorithm>

namespace
{

struct CEdges
{
    int left, top, right, bottom;
    CIntPoint center;
};

CEdges EdgesOf(const CObjectLayer* object)
{
    CIntPoint p = object->GetPositionAtLevel(0);
    CIntPoint size = object->GetLevelSize(0);
    return {p.x, p.y, p.x + size.x, p.y + size.y, CIntPoint(p.x + size.x / 2, p.y + size.y / 2)};
}

} // namespace

void CComposition::MoveObjectMarked(CObjectLayer* object, CIntPoint offset, int level)
{
    if (offset.x == 0 && offset.y == 0)
        return;
    UpdateCompositeForObject(object, 1);
    object->MoveByAtLevel(offset, level);
    UpdateCompositeForObject(object, 1);
}

void CComposition::Align(int kind)
{
    const bool lockedOnly = CountSelectedLockedObjects() > 0;
    bool any = false;
    long sumX = 0, sumY = 0;
    int count = 0;
    int reference = 0;
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || (lockedOnly && !object->IsLocked()))
            continue;
        CEdges e = EdgesOf(object);
        switch (kind)
        {
        case ALIGN_LEFT: reference = any ? std::min(reference, e.left) : e.left; break;
        case ALIGN_TOP: reference = any ? std::min(reference, e.top) : e.top; break;
        case ALIGN_RIGHT: reference = any ? std::max(reference, e.right) : e.right; break;
        case ALIGN_BOTTOM: reference = any ? std::max(reference, e.bottom) : e.bottom; break;
        default: break;
        }
        sumX += e.center.x;
        sumY += e.center.y;
        ++count;
        any = true;
    }
    CIntPoint center;
    if (kind == ALIGN_CENTER)
    {
        if (count == 0)
            return;
        center = CIntPoint(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
    }
    else if (kind == ALIGN_PAGE_CENTER)
    {
        if (!m_compositeImage)
            return;
        CIntPoint size = m_compositeImage->GetSize();
        center = CIntPoint(size.x / 2, size.y / 2);
    }
    else if (!any)
        return;
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected() || object->IsLocked())
            continue;
        CEdges e = EdgesOf(object);
        CIntPoint by;
        switch (kind)
        {
        case ALIGN_LEFT: by = CIntPoint(reference - e.left, 0); break;
        case ALIGN_RIGHT: by = CIntPoint(reference - e.right, 0); break;
        case ALIGN_TOP: by = CIntPoint(0, reference - e.top); break;
        case ALIGN_BOTTOM: by = CIntPoint(0, reference - e.bottom); break;
        default: by = CIntPoint(center.x - e.center.x, center.y - e.center.y); break;
        }
        MoveObjectMarked(object, by, 0);
    }
}

void CComposition::AlignLeft()
{
    Align(ALIGN_LEFT);
}

void CComposition::AlignRight()
{
    Align(ALIGN_RIGHT);
}

void CComposition::AlignTop()
{
    Align(ALIGN_TOP);
}

void CComposition::AlignBottom()
{
    Align(ALIGN_BOTTOM);
}

void CComposition::AlignCenter()
{
    Align(ALIGN_CENTER);
}

void CComposition::CenterToPage()
{
    Align(ALIGN_PAGE_CENTER);
}

void CComposition::Restack(int kind)
{
    if (!m_objects)
        return;
    int lowest = -1, highest = -1;
    CObjectList block;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected())
        {
            if (lowest < 0)
                lowest = i;
            highest = i;
            // The block list only borrows the objects; growing it can fail, so gather first.
            if (!block.Append(GetObject(i)))
            {
                block.RemoveAll(false);
                return;
            }
        }
    const int n = block.GetCount();
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i)
    {
        CObjectLayer* object = block.GetObjectAt(i);
        UpdateCompositeForObject(object, 1);
        m_objects->RemoveItem(object, false);
    }
    const int remaining = GetObjectCount();
    int at = 0;
    switch (kind)
    {
    case STACK_FRONT: at = remaining; break;
    case STACK_BACK: at = 0; break;
    case STACK_BACKWARD: at = lowest > 0 ? lowest - 1 : 0; break;
    default:
        at = highest + 1 - n;
        if (at < remaining)
            ++at;
        break;
    }
    for (int i = 0; i < n; ++i)
        m_objects->InsertAt(block.GetObjectAt(i), at + i);
    block.RemoveAll(false);
}

void CComposition::BringToFront()
{
    Restack(STACK_FRONT);
}

void CComposition::SendToBack()
{
    Restack(STACK_BACK);
}

void CComposition::MoveForward()
{
    Restack(STACK_FORWARD);
}

void CComposition::MoveBackward()
{
    Restack(STACK_BACKWARD);
}

void CComposition::MoveSelectedBelowObject(int index)
{
    CObjectLayer* anchor = GetObject(index);
    if (!anchor)
        return;
    CObjectList moved;
    for (;;)
    {
        CObjectLayer* next = nullptr;
        for (int i = 0; i < GetObjectCount() && !next; ++i)
        {
            CObjectLayer* object = GetObject(i);
            if (object->IsSelected() && object != anchor && moved.IndexOf(object) < 0)
                next = object;
        }
        if (!next || !moved.Append(next))
            break;
        m_objects->RemoveItem(next, false);
        m_objects->InsertAt(next, m_objects->IndexOf(anchor));
    }
    moved.RemoveAll(false);
}

void CComposition::MoveSelectedObjects(CIntPoint offset)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected())
            MoveObjectMarked(GetObject(i), offset, m_viewLevel);
}

void CComposition::MoveSelectedUnlocked(CIntPoint offset)
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (GetObject(i)->IsSelected() && !GetObject(i)->IsLocked())
            MoveObjectMarked(GetObject(i), offset, m_viewLevel);
}
