// The single-page project types with nothing of their own but their type name, their
// default contents and a few answers: certificate, sign, logo and image map.
#pragma once

#include "project.h"

class CAwardProject : public CProject {
    DECLARE_SERIAL(CAwardProject)
public:
    CAwardProject() {}
    CAwardProject(const CAwardProject& other) : CProject(other) {}
    ~CAwardProject() override;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
    void CreateDefaultContents() override;
    int GetPrinterPaperSize() override;
    int GetPrinterOrientation() override;
};

class CSignProject : public CProject {
    DECLARE_SERIAL(CSignProject)
public:
    CSignProject() {}
    CSignProject(const CSignProject& other) : CProject(other) {}
    ~CSignProject() override;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
    void CreateDefaultContents() override;
};

class CLogoProject : public CProject {
    DECLARE_SERIAL(CLogoProject)
public:
    CLogoProject() {}
    CLogoProject(const CLogoProject& other) : CProject(other) {}
    ~CLogoProject() override;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
    BOOL CanChangeTemplate() override;
};

class CImagemapProject : public CProject {
    DECLARE_SERIAL(CImagemapProject)
public:
    CImagemapProject() {}
    CImagemapProject(const CImagemapProject& other) : CProject(other) {}
    ~CImagemapProject() override;
    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    CString GetTypeName() override;
    BOOL CanChangeTemplate() override;
};
