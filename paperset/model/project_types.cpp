#include "project_types.h"

#include "headline.h"

IMPLEMENT_SERIAL(CAwardProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CSignProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CLogoProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CImagemapProject, CProject, VERSIONABLE_SCHEMA | 1001)

namespace
{

void AddHeadline(CProject* project, const char* text, const CDoubleRect& bounds)
{
    CHeadline* headline = new CHeadline();
    headline->SetText(text);
    headline->SetBounds(bounds);
    headline->SetAlignment(2, 0);
    project->GetCurrentPage()->AddTail(headline);
}

} // namespace

CAwardProject::~CAwardProject() = default;

void CAwardProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CAwardProject::Clone() const
{
    return new CAwardProject(*this);
}

CString CAwardProject::GetTypeName()
{
    return CString("Certificate");
}

void CAwardProject::CreateDefaultContents()
{
    AddHeadline(this, "Award", CDoubleRect(1.0, 1.0, 9.0, 7.0));
}

int CAwardProject::GetPrinterPaperSize()
{
    return DMPAPER_LETTER;
}

int CAwardProject::GetPrinterOrientation()
{
    return DMORIENT_LANDSCAPE;
}

CSignProject::~CSignProject() = default;

void CSignProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CSignProject::Clone() const
{
    return new CSignProject(*this);
}

CString CSignProject::GetTypeName()
{
    return CString("Advertisement/Sign");
}

void CSignProject::CreateDefaultContents()
{
    AddHeadline(this, "Sign", CDoubleRect(1.0, 1.0, 7.0, 9.0));
}

CLogoProject::~CLogoProject() = default;

void CLogoProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CLogoProject::Clone() const
{
    return new CLogoProject(*this);
}

CString CLogoProject::GetTypeName()
{
    return CString("Logo");
}

BOOL CLogoProject::CanChangeTemplate()
{
    return FALSE;
}

CImagemapProject::~CImagemapProject() = default;

void CImagemapProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CImagemapProject::Clone() const
{
    return new CImagemapProject(*this);
}

CString CImagemapProject::GetTypeName()
{
    return CString("Image Map");
}

BOOL CImagemapProject::CanChangeTemplate()
{
    return FALSE;
}
