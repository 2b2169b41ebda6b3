#include "project.h"

#include "business_card_project.h"
#include "clipart.h"
#include "fax_project.h"
#include "group.h"
#include "headline.h"
#include "model_host.h"
#include "multi_project.h"
#include "paper_project.h"
#include "paper_style.h"
#include "paper_style_db.h"
#include "project_types.h"
#include "shapes.h"
#include "text_object.h"
#include "paperset/resources/string_table.h"

#include <memory>

IMPLEMENT_SERIAL(CProject, CContainer, VERSIONABLE_SCHEMA | 1001)

CProject::CProject() : m_paperStyle(nullptr), m_currentPage(this), m_loadingCurrentPage(nullptr) {}

CProject::CProject(const CProject& source)
    : CContainer(source), m_name(source.m_name), m_paperStyle(nullptr), m_currentPage(this),
      m_loadingCurrentPage(nullptr)
{
    CDoubleRect margins = source.GetMargins();
    AttachPaperStyle(source.m_paperStyle);
    SetMargins(margins);
}

CProject::~CProject()
{
    delete m_paperStyle;
    m_paperStyle = nullptr;
    delete m_loadingCurrentPage;
    m_loadingCurrentPage = nullptr;
}

void CProject::Serialize(CArchive& ar)
{
    CContainer::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_name;
        ar << BYTE(1);
        ar.WriteObject(m_currentPage);
        ar.WriteObject(m_paperStyle);
        return;
    }
    BYTE version = 0;
    ar >> m_name;
    ar >> version; // any value loads the same way
    CObject* page = ar.ReadObject(RUNTIME_CLASS(CProject));
    BOOL pageIsNew = ar.WasLastObjectNew();
    if (pageIsNew)
    {
        if (!KeepsPages())
        {
            delete page;
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
        m_loadingCurrentPage = page;
    }
    else if (!page || (!KeepsPages() && page != this))
    {
        // A project without a page to show, or one showing a page it does not hold.
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    }
    m_currentPage = static_cast<CProject*>(page);

    CObject* style = ar.ReadObject(RUNTIME_CLASS(CPaperStyle));
    if (style && !ar.WasLastObjectNew())
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    delete m_paperStyle;
    m_paperStyle = static_cast<CPaperStyle*>(style);
}

void CProject::ClaimLoadedPage(CArchive& ar, CObject* page)
{
    if (!page || ar.WasLastObjectNew())
        return;
    if (page != m_loadingCurrentPage)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    m_loadingCurrentPage = nullptr;
}

void CProject::CheckLoadedCurrentPage(CArchive& ar)
{
    if (m_loadingCurrentPage)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

CDrawable* CProject::Clone() const
{
    return new CProject(*this);
}

namespace
{

// The background picture for this drawing: shown or hidden by the preference, switched to
// the page's variant of the file while it draws.
class CBackgroundForDrawing {
public:
    explicit CBackgroundForDrawing(CProject* project) : m_picture(nullptr), m_kind(0)
    {
        CDrawable* attached = project->GetAttached();
        if (!attached || !attached->IsKindOf(RUNTIME_CLASS(CClipart)))
            return;
        CClipart* picture = static_cast<CClipart*>(attached);
        if (GetProfileValue("Preference", "ShowBackground", 1))
            picture->Show();
        else
            picture->Hide();
        CString full = picture->GetFullPath();
        CFilename variant = MakeBackgroundFileName(project->GetRuntimeClass(), full, TRUE);
        if (variant.GetPath() != full)
        {
            m_picture = picture;
            m_path = picture->m_path;
            m_kind = picture->m_kind;
            picture->SetFileName(variant.GetPath());
        }
    }
    ~CBackgroundForDrawing()
    {
        if (m_picture)
        {
            m_picture->m_path = m_path;
            m_picture->m_kind = m_kind;
        }
    }

private:
    CClipart* m_picture;
    CString m_path;
    LONG m_kind;
};

void DrawPageMarginOutline(CDrawContext* context, const CDoubleRect& output)
{
    CDC* dc = context->GetDC();
    if (!dc)
        return;
    CPen pen(PS_DOT, 1, RGB(255, 0, 0));
    CPen* previous = dc->SelectObject(&pen);
    int left = RoundHalfUp(output.left);
    int top = RoundHalfUp(output.top);
    int right = RoundHalfUp(output.right);
    int bottom = RoundHalfUp(output.bottom);
    dc->MoveTo(left, top);
    dc->LineTo(right, top);
    dc->LineTo(right, bottom);
    dc->LineTo(left, bottom);
    dc->LineTo(left, top);
    dc->SelectObject(previous);
}

} // namespace

void CProject::Draw(CDrawContext* context)
{
    CBackgroundForDrawing background(this);
    UpdateOutput();
    CContainer::Draw(context);
    if (context->m_screen && (GetProfileValue("Preference", "ShowMargin", 0) ||
                              GetProfileValue("PrintAlign", "TestPrint", 0)))
        DrawPageMarginOutline(context, GetOutputRect());
}

void CProject::DrawClipped(CDrawContext* context, const CRect& clip)
{
    CBackgroundForDrawing background(this);
    UpdateOutput();
    CContainer::DrawClipped(context, clip);
    if (context->m_screen && GetProfileValue("Preference", "ShowMargin", 0))
        DrawPageMarginOutline(context, GetOutputRect());
}

CDoubleRect CProject::GetPageRect()
{
    if (m_paperStyle)
        return m_paperStyle->ps1;
    // Without a style the project's own rectangle is its page.
    return GetBounds();
}

BOOL CProject::IsProject()
{
    return m_parent == nullptr;
}

void CProject::UpdateOutput()
{
    CDrawable::UpdateOutput();
}

CString CProject::GetTypeName()
{
    return CString();
}

CProject* CProject::CreatePrintProject(const CardGrid& grid)
{
    (void)grid;
    CProject* copy = static_cast<CProject*>(Clone());
    if (!copy->m_paperStyle || !copy->m_paperStyle->Printable)
        copy->SetAttached(nullptr);
    return copy;
}

CProject* CProject::GetCurrentPage()
{
    return m_currentPage;
}

void CProject::SetCurrentPage(CProject* page)
{
    (void)page;
}

void CProject::CreateDefaultContents() {}

void CProject::SetPaperStyle(const CPaperStyle* style)
{
    AttachPaperStyle(style);
}

BOOL CProject::GoToPage(int index, BOOL redraw)
{
    (void)index;
    (void)redraw;
    return TRUE;
}

int CProject::GetPageCount()
{
    return 1;
}

int CProject::GetCurrentPageIndex()
{
    return 0;
}

BOOL CProject::HasPages()
{
    return FALSE;
}

BOOL CProject::RemovePage(CProject* page)
{
    (void)page;
    return FALSE;
}

BOOL CProject::AddPage(CProject* page)
{
    (void)page;
    return FALSE;
}

BOOL CProject::HasPage(int index)
{
    return index == 0;
}

CProject* CProject::GetPage(int index)
{
    (void)index;
    return this;
}

BOOL CProject::CanChangeTemplate()
{
    return TRUE;
}

int CProject::GetPrinterPaperSize()
{
    return DMPAPER_LETTER;
}

int CProject::GetPrinterOrientation()
{
    return DMORIENT_PORTRAIT;
}

void CProject::AttachPaperStyle(const CPaperStyle* style)
{
    if (!style)
    {
        delete m_paperStyle;
        m_paperStyle = nullptr;
        SetAttached(nullptr);
        return;
    }
    // Copied before the old one goes: the style given may be our own.
    CPaperStyle* copy = new CPaperStyle(*style);
    delete m_paperStyle;
    m_paperStyle = copy;
    CClipart* picture = nullptr;
    if (copy->ShortName != "No Paper Style")
    {
        picture = new CClipart(copy->Path1);
        picture->SetBounds(copy->bs);
    }
    SetAttached(picture);
    SetBounds(copy->ps1);
    SetMargins(copy->mg1);
    HostSetPrinterOrientation(copy->Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
}

CFilename MakeBackgroundFileName(const CRuntimeClass* pageClass, const char* picture, BOOL check)
{
    CFilename file(picture);
    CString artwork = HostArtworkFolder();
    // The artwork folder is tried first: when it lies inside the program folder, a picture
    // relative to the program folder would name the artwork folder twice.
    CString rel = file.GetRelativePath(artwork);
    if (rel.IsEmpty() || rel[0] != '.')
        rel = file.GetRelativePath(g_programDir);
    rel.MakeLower();
    CString full = artwork + (rel.IsEmpty() ? CString() : rel.Mid(1));
    full.MakeLower();
    int at = full.Find(".jpg");
    if (at < 0)
        at = full.Find(".wmf");
    CFilename result;
    result.m_path = full;
    if (at < 0)
        return result;
    auto variant = [&](char letter, const char* standIn) {
        full.SetAt(at + 3, letter);
        result.m_path = full;
        CFileStatus status;
        if (check && !CFile::GetStatus(full, status))
            result.m_path = CFilename(g_programDir + "\\" + standIn).GetPath();
    };
    if (pageClass == RUNTIME_CLASS(CEnvelopeProject))
        variant('1', "noenv.wmf");
    else if (pageClass == RUNTIME_CLASS(CBusinessCardProject))
        variant('2', "nobcard.wmf");
    return result;
}

CProject* ReadProjectArchive(CArchive& ar)
{
    return static_cast<CProject*>(ar.ReadObject(RUNTIME_CLASS(CProject)));
}

namespace
{

void ShowFileMessage(UINT id, const char* what, const char* path)
{
    CFilename file;
    file.m_path = path;
    CString shown = file.GetRelativePath(g_programDir);
    CString text;
    text.Format(PapersetString(id).c_str(), what, static_cast<const char*>(shown));
    GetModelUi()->ShowMessage(text, MB_ICONEXCLAMATION);
}

} // namespace

CProject* LoadProjectFile(const char* path)
{
    RegisterModelClasses();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive))
    {
        ShowFileMessage(5010, "project", path);
        return nullptr;
    }
    CProject* project = nullptr;
    try
    {
        CArchive ar(&file, CArchive::load, 512);
        ar.m_strFileName = path;
        project = ReadProjectArchive(ar);
        ar.Close();
        file.Close();
    }
    catch (CException* e)
    {
        e->Delete();
        delete project;
        project = nullptr;
    }
    if (!project)
    {
        file.Abort();
        ShowFileMessage(5010, "project", path);
    }
    return project;
}

BOOL SaveProjectFile(CProject* project, const char* path)
{
    BOOL ok = TRUE;
    try
    {
        mfc::SafeSaveFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite, &error))
            AfxThrowFileException(error.m_cause, error.m_lOsError, path);
        {
            CArchive ar(&file, CArchive::store, 512);
            ar.WriteObject(project);
            ar.Close();
        }
        file.Commit();
    }
    catch (CException* e)
    {
        e->Delete();
        ok = FALSE;
    }
    if (!ok)
        ShowFileMessage(5011, "project", path);
    return ok;
}

void RegisterModelClasses()
{
    // Naming every class record keeps each class's registration linked into the program.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CProject),          RUNTIME_CLASS(CAwardProject),
        RUNTIME_CLASS(CBusinessCardProject), RUNTIME_CLASS(CSignProject),
        RUNTIME_CLASS(CFaxProject),       RUNTIME_CLASS(CLetterProject),
        RUNTIME_CLASS(CLogoProject),      RUNTIME_CLASS(CImagemapProject),
        RUNTIME_CLASS(CMultiProject),     RUNTIME_CLASS(CWebSiteProject),
        RUNTIME_CLASS(CPaperProject),     RUNTIME_CLASS(CEnvelopeProject),
        RUNTIME_CLASS(CContainer),        RUNTIME_CLASS(CGroup),
        RUNTIME_CLASS(CText),             RUNTIME_CLASS(CAnnotationText),
        RUNTIME_CLASS(CHeadline),         RUNTIME_CLASS(CCircle),
        RUNTIME_CLASS(CRectangle),        RUNTIME_CLASS(CTriangle),
        RUNTIME_CLASS(CLine),             RUNTIME_CLASS(CBlanks),
        RUNTIME_CLASS(CClipart),          RUNTIME_CLASS(CDoubleRect),
        RUNTIME_CLASS(CDoublePoint),      RUNTIME_CLASS(CFilename),
        RUNTIME_CLASS(CPaperStyle),       RUNTIME_CLASS(CBusinessCardPrintPrj),
    };
    volatile std::size_t count = sizeof(classes) / sizeof(classes[0]);
    (void)count;
}
