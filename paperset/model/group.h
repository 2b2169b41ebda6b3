// Objects the user has grouped: hit and moved as a whole, children placed relative to
// the group's offset.
#pragma once

#include "container.h"

class CGroup : public CContainer {
    DECLARE_SERIAL(CGroup)
public:
    CGroup();
    CGroup(const CGroup& other);
    // Moves the selected objects of the page into a new group appended to the page.
    explicit CGroup(CContainer* page);
    ~CGroup() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CDrawable* HitTest(CPoint point) override;

    // Moves every child into `list`, back in page coordinates (their parent is left alone).
    void ReleaseChildren(CObList& list);
    // Moves obj into the group (taking ownership) and grows the group to cover it.
    void Adopt(CDrawable* obj);
};
