#include "kiln/dialogs/object_modified_flags.h"

#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"

void CObjectModifiedFlags::Keep(const CComposition* composition)
{
    m_flags.clear();
    if (!composition)
        return;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        m_flags.push_back(CEntry{object, object->IsModified()});
    }
}

void CObjectModifiedFlags::Restore(CComposition* composition) const
{
    if (!composition)
        return;
    for (const CEntry& entry : m_flags)
        for (int i = 0; i < composition->GetObjectCount(); ++i)
            if (composition->GetObject(i) == entry.m_object)
                entry.m_object->SetModified(entry.m_flag);
}
