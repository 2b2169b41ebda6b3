// Moving a drawable one step or all the way towards the front or the back of its container.
#include "container.h"
#include "drawable.h"

void CDrawable::BringForward(BOOL toEnd)
{
    if (m_parent != nullptr && m_parent->IsKindOf(RUNTIME_CLASS(CContainer)))
        static_cast<CContainer*>(m_parent)->Reorder(this, TRUE, toEnd);
}

void CDrawable::SendBackward(BOOL toEnd)
{
    if (m_parent != nullptr && m_parent->IsKindOf(RUNTIME_CLASS(CContainer)))
        static_cast<CContainer*>(m_parent)->Reorder(this, FALSE, toEnd);
}
