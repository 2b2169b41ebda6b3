#include "multi_project.h"

#include "field.h"
#include "model_host.h"
#include "paper_style_db.h"
#include "text_object.h"
#include "paperset/resources/string_table.h"

#include <vector>

IMPLEMENT_SERIAL(CMultiProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CWebSiteProject, CMultiProject, VERSIONABLE_SCHEMA | 1001)

CMultiProject::CMultiProject() : m_pageCount(0)
{
    m_pages.SetSize(10, 10);
}

CMultiProject::CMultiProject(const CMultiProject& source) : CProject(source), m_pageCount(0)
{
    m_pages.SetSize(0, 10);
    CProject* current = nullptr;
    for (int i = 0; i < source.m_pageCount; ++i)
    {
        CProject* page = static_cast<CProject*>(source.m_pages.GetAt(i));
        if (!page)
            continue;
        CProject* copy = static_cast<CProject*>(page->Clone());
        copy->SetParent(nullptr);
        m_pages.SetAtGrow(m_pageCount, copy);
        ++m_pageCount;
        if (page == source.m_currentPage)
            current = copy;
    }
    if (current)
        SetCurrentPage(current);
    else
        m_currentPage = source.m_currentPage == &source ? this : nullptr;
}

CMultiProject::~CMultiProject()
{
    // Every slot that holds a page owns it (also while a damaged file is being read).
    for (int i = 0; i < m_pages.GetSize(); ++i)
        delete m_pages.GetAt(i);
    m_pages.RemoveAll();
    m_pageCount = 0;
}

void CMultiProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
    if (ar.IsStoring())
    {
        m_pages.Serialize(ar);
        ar << DWORD(m_pageCount);
        return;
    }
    for (int i = 0; i < m_pages.GetSize(); ++i)
        delete m_pages.GetAt(i);
    m_pages.RemoveAll();
    DWORD slots = ar.ReadCount(2);
    m_pages.SetSize(int(slots), 10);
    for (DWORD i = 0; i < slots; ++i)
    {
        CObject* page = ar.ReadObject(RUNTIME_CLASS(CProject));
        ClaimLoadedPage(ar, page);
        m_pages.SetAt(int(i), page);
        if (page)
            static_cast<CProject*>(page)->SetParent(nullptr);
    }
    DWORD count = 0;
    ar >> count;
    CheckLoadedCurrentPage(ar);
    BOOL ok = count <= slots;
    for (DWORD i = 0; ok && i < slots; ++i)
        ok = (m_pages.GetAt(int(i)) != nullptr) == (i < count);
    if (ok)
    {
        m_pageCount = LONG(count);
        ok = m_currentPage == this ? m_pageCount == 0 : IndexOf(m_currentPage) >= 0;
    }
    if (!ok)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

int CMultiProject::IndexOf(const CProject* page) const
{
    if (!page)
        return -1;
    for (int i = 0; i < m_pageCount; ++i)
    {
        if (m_pages.GetAt(i) == page)
            return i;
    }
    return -1;
}

CDrawable* CMultiProject::Clone() const
{
    return new CMultiProject(*this);
}

void CMultiProject::Refit(int flag)
{
    for (int i = 0; i < m_pageCount; ++i)
    {
        if (CProject* page = GetPage(i))
            page->Refit(flag);
    }
}

CString CMultiProject::GetTypeName()
{
    if (!m_currentPage || m_currentPage == this)
        return CProject::GetTypeName();
    return m_currentPage->GetTypeName();
}

CProject* CMultiProject::GetCurrentPage()
{
    return m_currentPage;
}

void CMultiProject::SetCurrentPage(CProject* page)
{
    int index = IndexOf(page);
    if (index >= 0)
        m_currentPage = static_cast<CProject*>(m_pages.GetAt(index));
}

void CMultiProject::CreateDefaultContents() {}

void CMultiProject::SetPaperStyle(const CPaperStyle* style)
{
    for (int i = 0; i < m_pageCount; ++i)
    {
        if (CProject* page = GetPage(i))
            page->AttachPaperStyle(style);
    }
}

BOOL CMultiProject::GoToPage(int index, BOOL redraw)
{
    CProject* page = GetPage(index);
    if (!page)
        return FALSE;
    if (m_currentPage && m_currentPage != this)
        m_currentPage->SavePersonalField("Temp");
    m_currentPage = page;
    page->LoadPersonalField("Temp");
    if (redraw)
        HostRefreshView();
    return TRUE;
}

BOOL CMultiProject::AddPage(CProject* page)
{
    if (!page)
        return FALSE;
    CProject* copy = static_cast<CProject*>(page->Clone());
    if (!copy)
        return FALSE;
    copy->SetParent(nullptr);
    m_pages.SetAtGrow(m_pageCount, copy);
    ++m_pageCount;
    GoToPage(m_pageCount - 1, TRUE);
    return TRUE;
}

BOOL CMultiProject::RemovePage(CProject* page)
{
    int index = IndexOf(page);
    if (index < 0)
        return FALSE;
    CString question = PapersetString(5002).c_str();
    if (GetModelUi()->ShowMessage(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return FALSE;
    page->SavePersonalField("Temp");
    delete page;
    for (int i = index; i + 1 < m_pageCount; ++i)
        m_pages.SetAt(i, m_pages.GetAt(i + 1));
    --m_pageCount;
    m_pages.SetAt(m_pageCount, nullptr);
    m_currentPage = nullptr;
    if (m_pageCount == 0)
    {
        m_currentPage = this;
        return TRUE;
    }
    GoToPage(index < m_pageCount - 1 ? index : m_pageCount - 1, TRUE);
    return TRUE;
}

int CMultiProject::GetPageCount()
{
    return m_pageCount;
}

int CMultiProject::GetCurrentPageIndex()
{
    return IndexOf(m_currentPage);
}

BOOL CMultiProject::HasPages()
{
    return TRUE;
}

BOOL CMultiProject::HasPage(int index)
{
    return index >= 0 && index < m_pages.GetSize() && m_pages.GetAt(index) != nullptr;
}

CProject* CMultiProject::GetPage(int index)
{
    if (index < 0 || index >= m_pages.GetSize())
        return nullptr;
    return static_cast<CProject*>(m_pages.GetAt(index));
}

CWebSiteProject::~CWebSiteProject() = default;

void CWebSiteProject::Serialize(CArchive& ar)
{
    CMultiProject::Serialize(ar);
}

CDrawable* CWebSiteProject::Clone() const
{
    return new CWebSiteProject(*this);
}

namespace
{

int CollectAnnotation(CDrawable* object, void* data)
{
    if (object->IsKindOf(RUNTIME_CLASS(CAnnotationText)))
        static_cast<std::vector<CDrawable*>*>(data)->push_back(object);
    return 1;
}

} // namespace

void CWebSiteProject::AnnotateCurrentPage()
{
    CProject* page = GetCurrentPage();
    if (!page || page == this)
        return;
    std::vector<CDrawable*> annotations;
    page->ForEach(CollectAnnotation, static_cast<void*>(&annotations));
    for (CDrawable* annotation : annotations)
    {
        if (annotation->m_parent && annotation->m_parent->IsKindOf(RUNTIME_CLASS(CContainer)))
            static_cast<CContainer*>(annotation->m_parent)->Remove(annotation);
        delete annotation;
    }

    CDoubleRect bounds = page->GetBounds();
    CFieldSpec spec;
    CAnnotationText* number = new CAnnotationText();
    CString text;
    text.Format("Page: %d", GetCurrentPageIndex());
    number->SetText(text);
    number->SetBounds(CDoubleRect(0, 0, 2.0, 3.0));
    number->Refit(0);
    page->AddTail(number);
    spec.SetObject(number, CDoublePoint(bounds.right - 0.125, 0.125), 1, 10);
    PlaceObject(page, spec);

    CAnnotationText* type = new CAnnotationText();
    text.Format("Project Type: %s", static_cast<const char*>(page->GetTypeName()));
    type->SetText(text);
    type->SetBounds(CDoubleRect(0, 0, 2.0, 3.0));
    type->Refit(0);
    page->AddTail(type);
    double h = type->GetBounds().Height();
    spec.SetObject(type, CDoublePoint(0.125, bounds.bottom - h - 0.125), 0, 10);
    PlaceObject(page, spec);
}
