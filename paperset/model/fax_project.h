// The fax cover sheet: made from a letterhead by moving its personal fields into a sender
// block and adding the printed form of a fax cover.
#pragma once

#include "project.h"

class CFaxProject : public CProject {
    DECLARE_SERIAL(CFaxProject)
public:
    CFaxProject() {}
    CFaxProject(const CFaxProject& other) : CProject(other) {}
    explicit CFaxProject(const CProject& letterhead);
    ~CFaxProject() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
};
