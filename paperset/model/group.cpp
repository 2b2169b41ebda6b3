#include "group.h"

IMPLEMENT_SERIAL(CGroup, CContainer, VERSIONABLE_SCHEMA | 1001)

namespace
{

struct CollectState {
    CGroup* group;
    CRect* rect;
};

int CollectSelectedObject(CDrawable* object, void* data)
{
    CollectState* state = static_cast<CollectState*>(data);
    if (object == state->group || !object->HasTracker())
        return 1;
    CRect pixels = object->GetPixelRect();
    CRect united;
    UnionRect(&united, state->rect, &pixels);
    *state->rect = united;
    if (object->m_parent && object->m_parent->IsKindOf(RUNTIME_CLASS(CContainer)))
        static_cast<CContainer*>(object->m_parent)->Remove(object);
    state->group->AddTail(object);
    return 1;
}

} // namespace

CGroup::CGroup()
{
    m_flags |= GROUP_FLAG;
}

CGroup::CGroup(const CGroup& other) : CContainer(other) {}

CGroup::CGroup(CContainer* page)
{
    m_flags |= GROUP_FLAG;
    CRect rect(0, 0, 0, 0);
    CollectState state{this, &rect};
    page->ForEach(CollectSelectedObject, static_cast<void*>(&state));
    page->AddTail(this);
    SetOutputRect(CDoubleRect(rect.left, rect.top, rect.right, rect.bottom));
    CDrawable::UpdateBoundsFromOutput();
    CDrawable::UpdateOutput();
    CDoublePoint back(-m_offset.x, -m_offset.y);
    for (POSITION pos = m_children.GetHeadPosition(); pos;)
        static_cast<CDrawable*>(m_children.GetNext(pos))->OffsetBy(back);
}

CGroup::~CGroup() = default;

void CGroup::Serialize(CArchive& ar)
{
    CContainer::Serialize(ar);
}

CDrawable* CGroup::Clone() const
{
    return new CGroup(*this);
}

CDrawable* CGroup::HitTest(CPoint point)
{
    return CDrawable::HitTest(point);
}

void CGroup::ReleaseChildren(CObList& list)
{
    while (!m_children.IsEmpty())
    {
        CDrawable* child = static_cast<CDrawable*>(m_children.RemoveHead());
        list.AddTail(child);
        child->OffsetBy(m_offset);
    }
}

void CGroup::Adopt(CDrawable* obj)
{
    if (obj->m_parent && obj->m_parent->IsKindOf(RUNTIME_CLASS(CContainer)))
        static_cast<CContainer*>(obj->m_parent)->Remove(obj);
    AddTail(obj);
    CDoubleRect united = UnionPageRect(this, obj);
    SetBounds(united);
    obj->OffsetBy(CDoublePoint(-m_offset.x, -m_offset.y));
}
