#include "container.h"

#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CContainer, CDrawable, VERSIONABLE_SCHEMA | 1001)

namespace
{

CContainer* AsContainer(CDrawable* object)
{
    return object && object->IsKindOf(RUNTIME_CLASS(CContainer)) ? static_cast<CContainer*>(object)
                                                                  : nullptr;
}

// The children as they are now: callbacks may take the child they visit out of the list.
std::vector<CDrawable*> Snapshot(const CObList& list)
{
    std::vector<CDrawable*> children;
    children.reserve(std::size_t(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        children.push_back(static_cast<CDrawable*>(list.GetNext(pos)));
    return children;
}

} // namespace

CContainer::CContainer() : m_children(10)
{
    m_flags |= CONTAINER_FLAG;
}

CContainer::CContainer(const CContainer& other) : CDrawable(other), m_children(10)
{
    for (POSITION pos = other.m_children.GetHeadPosition(); pos;)
    {
        const CDrawable* child = static_cast<const CDrawable*>(other.m_children.GetNext(pos));
        CDrawable* copy = child->Clone();
        if (copy)
            AddTail(copy);
    }
}

CContainer::~CContainer()
{
    DeleteAll();
}

void CContainer::Serialize(CArchive& ar)
{
    CDrawable::Serialize(ar);
    if (ar.IsStoring())
        m_children.Serialize(ar);
    else
        LoadChildren(ar);
}

void CContainer::LoadChildren(CArchive& ar)
{
    // Each child takes at least a two-byte reference.
    DWORD count = ar.ReadCount(2);
    for (DWORD i = 0; i < count; ++i)
    {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CDrawable));
        if (!object)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        if (!ar.WasLastObjectNew())
        {
            // A child listed twice, or an object that is already owned elsewhere (this
            // container or one of its ancestors among them).
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
        CDrawable* child = static_cast<CDrawable*>(object);
        m_children.AddTail(child);
        // The stored parent is only a back reference; the list decides.
        child->SetParent(this);
    }
}

CDrawable* CContainer::Clone() const
{
    return new CContainer(*this);
}

void CContainer::DrawClipped(CDrawContext* context, const CRect& clip)
{
    DrawBackground(context);
    DrawAttached(context);
    DrawShadow(context);
    for (CDrawable* child : Snapshot(m_children))
    {
        CRect pixels = child->GetPixelRect();
        CRect common;
        if (IntersectRect(&common, &pixels, &clip))
            child->DrawClipped(context, clip);
    }
    DrawOutline(context);
}

void CContainer::DrawFill(CDrawContext* context)
{
    for (CDrawable* child : Snapshot(m_children))
        child->Draw(context);
}

void CContainer::Draw(CDrawContext* context)
{
    CDrawable::Draw(context);
}

void CContainer::DrawShape(CDrawContext* context)
{
    for (CDrawable* child : Snapshot(m_children))
        child->Draw(context);
}

CDrawable* CContainer::HitTest(CPoint point)
{
    for (POSITION pos = m_children.GetTailPosition(); pos;)
    {
        CDrawable* child = static_cast<CDrawable*>(m_children.GetPrev(pos));
        if (CDrawable* hit = child->HitTest(point))
            return hit;
    }
    if (IsProject() || !IsVisible())
        return nullptr;
    return CDrawable::HitTest(point);
}

int CContainer::CountObjects()
{
    int count = 1;
    for (CDrawable* child : Snapshot(m_children))
        count += child->CountObjects();
    return count;
}

void CContainer::LoadPersonalField(const char* section)
{
    for (CDrawable* child : Snapshot(m_children))
        child->LoadPersonalField(section);
}

void CContainer::SavePersonalField(const char* section)
{
    for (CDrawable* child : Snapshot(m_children))
        child->SavePersonalField(section);
}

int CContainer::ForEach(DrawableVisitor fn, void* data)
{
    if (!fn || !fn(this, data))
        return 0;
    for (CDrawable* child : Snapshot(m_children))
    {
        if (CContainer* nested = AsContainer(child))
            nested->ForEach(fn, data);
        else
            fn(child, data);
    }
    return 1;
}

CDrawable* CContainer::FindFirst(DrawablePredicate fn, void* data, BOOL forward)
{
    if (!fn)
        return nullptr;
    if (fn(this, data))
        return this;
    POSITION pos = forward ? m_children.GetHeadPosition() : m_children.GetTailPosition();
    while (pos)
    {
        CDrawable* child = static_cast<CDrawable*>(forward ? m_children.GetNext(pos)
                                                           : m_children.GetPrev(pos));
        if (CContainer* nested = AsContainer(child))
        {
            if (CDrawable* found = nested->FindFirst(fn, data, forward))
                return found;
        }
        else if (fn(child, data))
        {
            return child;
        }
    }
    return nullptr;
}

void CContainer::ForEachChild(DrawableCallback fn, void* data)
{
    for (CDrawable* child : Snapshot(m_children))
        fn(child, data);
}

CDrawable* CContainer::GetFirstChild() const
{
    return m_children.IsEmpty() ? nullptr : static_cast<CDrawable*>(m_children.GetHead());
}

CDrawable* CContainer::GetChild(int index) const
{
    POSITION pos = m_children.FindIndex(index);
    return pos ? static_cast<CDrawable*>(m_children.GetAt(pos)) : nullptr;
}

BOOL CContainer::HasChild(const CDrawable* obj) const
{
    return m_children.Find(const_cast<CDrawable*>(obj)) != nullptr;
}

void CContainer::Refit(int flag)
{
    CDrawable::Refit(flag);
    for (CDrawable* child : Snapshot(m_children))
        child->Refit(flag);
}

void CContainer::UpdateBoundsFromOutput()
{
    CDoubleRect before = m_bounds;
    CDrawable::UpdateBoundsFromOutput();
    // A container that had no size cannot give a factor; its contents stay as they are.
    if (before.Width() == 0 || before.Height() == 0)
        return;
    CDoublePoint factor = SizeRatio(m_bounds, before);
    if (m_attached)
        m_attached->ScaleBy(factor);
    for (CDrawable* child : Snapshot(m_children))
        child->ScaleBy(factor);
}

void CContainer::ScaleBy(CDoublePoint factors)
{
    CDrawable::ScaleBy(factors);
    for (CDrawable* child : Snapshot(m_children))
        child->ScaleBy(factors);
}

void CContainer::UpdateOutputWith(CDoublePoint offset, CDoublePoint scale)
{
    CDrawable::UpdateOutputWith(offset, scale);
    CDoublePoint childOffset(offset.x + m_offset.x, offset.y + m_offset.y);
    CDoublePoint childScale(scale.x * m_scale.x, scale.y * m_scale.y);
    for (CDrawable* child : Snapshot(m_children))
        child->UpdateOutputWith(childOffset, childScale);
}

void CContainer::UpdateMarginPixels(CDoublePoint scale)
{
    CDrawable::UpdateMarginPixels(scale);
    for (CDrawable* child : Snapshot(m_children))
        child->UpdateMarginPixels(scale);
}

CRect CContainer::GetPixelRect()
{
    CRect result = CDrawable::GetPixelRect();
    for (CDrawable* child : Snapshot(m_children))
    {
        CRect pixels = child->GetPixelRect();
        CRect united;
        UnionRect(&united, &result, &pixels);
        result = united;
    }
    return result;
}

void CContainer::AddTail(CDrawable* obj)
{
    obj->SetParent(this);
    m_children.AddTail(obj);
}

void CContainer::AddHead(CDrawable* obj)
{
    obj->SetParent(this);
    m_children.AddHead(obj);
}

void CContainer::InsertBefore(CDrawable* ref, CDrawable* obj)
{
    obj->SetParent(this);
    POSITION pos = ref ? m_children.Find(ref) : nullptr;
    if (pos)
        m_children.InsertBefore(pos, obj);
    else
        m_children.AddHead(obj);
}

void CContainer::InsertAfter(CDrawable* ref, CDrawable* obj)
{
    obj->SetParent(this);
    POSITION pos = ref ? m_children.Find(ref) : nullptr;
    if (pos)
        m_children.InsertAfter(pos, obj);
    else
        m_children.AddTail(obj);
}

void CContainer::Remove(CDrawable* obj)
{
    POSITION pos = m_children.Find(obj);
    if (!pos)
        return;
    obj->SetParent(nullptr);
    m_children.RemoveAt(pos);
}

void CContainer::Replace(CDrawable* oldObj, CDrawable* newObj)
{
    POSITION pos = m_children.Find(oldObj);
    if (!pos)
        return;
    oldObj->SetParent(nullptr);
    newObj->SetParent(this);
    m_children.SetAt(pos, newObj);
}

void CContainer::DeleteAll()
{
    while (!m_children.IsEmpty())
    {
        CDrawable* child = static_cast<CDrawable*>(m_children.RemoveHead());
        delete child;
    }
}

void CContainer::Reorder(CDrawable* obj, BOOL forward, BOOL far)
{
    if (m_children.GetCount() < 2)
        return;
    POSITION pos = m_children.Find(obj);
    if (!pos)
        return;
    if (forward && far)
    {
        if (obj->GetFlags() & CONTAINER_FLAG)
            return;
        m_children.RemoveAt(pos);
        m_children.AddTail(obj);
    }
    else if (forward)
    {
        POSITION next = pos;
        m_children.GetNext(next);
        if (!next)
            return;
        m_children.RemoveAt(pos);
        m_children.InsertAfter(next, obj);
    }
    else if (far)
    {
        m_children.RemoveAt(pos);
        m_children.AddHead(obj);
    }
    else
    {
        POSITION previous = pos;
        m_children.GetPrev(previous);
        if (!previous)
            return;
        m_children.RemoveAt(pos);
        m_children.InsertBefore(previous, obj);
    }
}

CDoubleRect GetPageRectOf(const CDrawable* object)
{
    CDoubleRect r = object->GetBounds();
    CDoublePoint offset = object->GetOffset();
    return CDoubleRect(r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y);
}

CDoubleRect UnionPageRect(CDrawable* a, CDrawable* b)
{
    // Edges beyond what a LONG holds (a damaged file) are held at its limits.
    auto toUnits = [](double inches) {
        double units = inches * 10000 + 0.5;
        if (!(units > -2147483647.0))
            return LONG(-2147483647);
        if (units > 2147483647.0)
            return LONG(2147483647);
        return LONG(units);
    };
    auto toRect = [&](const CDoubleRect& r) {
        RECT out;
        out.left = toUnits(r.left);
        out.top = toUnits(r.top);
        out.right = toUnits(r.right);
        out.bottom = toUnits(r.bottom);
        return out;
    };
    RECT ra = toRect(GetPageRectOf(a));
    RECT rb = toRect(GetPageRectOf(b));
    RECT united;
    UnionRect(&united, &ra, &rb);
    return CDoubleRect(united.left / 10000.0, united.top / 10000.0, united.right / 10000.0,
                       united.bottom / 10000.0);
}
