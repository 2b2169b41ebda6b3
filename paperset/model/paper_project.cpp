#include "paper_project.h"

#include "business_card_project.h"
#include "fax_project.h"
#include "field.h"
#include "model_host.h"
#include "paper_style.h"
#include "paper_style_db.h"
#include "text_object.h"

IMPLEMENT_SERIAL(CLetterProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CEnvelopeProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CPaperProject, CProject, VERSIONABLE_SCHEMA | 1001)

namespace
{

struct CenterState {
    CProject* page;
    CDoubleRect rect;
};

int CenterObject(CDrawable* object, void* data)
{
    CenterState* state = static_cast<CenterState*>(data);
    if (object != state->page)
        object->AlignTo(ALIGN_CENTER, state->rect);
    return 1;
}


} // namespace

void CenterObjectsOnPage(CProject* page, const CDoubleRect& rect)
{
    CenterState state{page, rect};
    page->ForEach(CenterObject, static_cast<void*>(&state));
}

CLetterProject::~CLetterProject() = default;

void CLetterProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CLetterProject::Clone() const
{
    return new CLetterProject(*this);
}

CString CLetterProject::GetTypeName()
{
    return CString("Letterhead");
}

CEnvelopeProject::CEnvelopeProject(const CProject& letterhead) : CProject(letterhead)
{
    if (m_paperStyle)
    {
        const CPaperStyle* source = letterhead.GetPaperStyle();
        m_paperStyle->ps1 = source->ps2;
        m_paperStyle->mg1 = source->mg2;
        m_paperStyle->bs = m_paperStyle->ps1;
        m_paperStyle->Landscape = TRUE;
        if (m_attached)
            m_attached->SetBounds(m_paperStyle->bs);
        SetBounds(m_paperStyle->ps1);
        SetMargins(m_paperStyle->mg1);
    }
    CenterObjectsOnPage(this, GetPageRect());

    CFieldSpec spec;
    spec.SetField("CompanyName", CDoublePoint(0, 0), 0, 16);
    CDoubleRect previous = PlaceField(this, spec);
    spec.SetField("YourName", CDoublePoint(0, previous.bottom), 0, 12);
    previous = PlaceField(this, spec);
    spec.SetField("Address", CDoublePoint(0, previous.bottom), 0, 12);
    previous = PlaceField(this, spec);
    spec.SetField("Message", CDoublePoint(0, 3.5), 0, 12);
    PlaceField(this, spec);
    for (const char* name : {"Phone1", "Phone2", "Fax", "Title", "EMail"})
    {
        spec.SetName(name);
        RemoveField(this, spec);
    }
}

CEnvelopeProject::~CEnvelopeProject() = default;

void CEnvelopeProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CEnvelopeProject::Clone() const
{
    return new CEnvelopeProject(*this);
}

CString CEnvelopeProject::GetTypeName()
{
    return CString("Envelope");
}

int CEnvelopeProject::GetPrinterPaperSize()
{
    return DMPAPER_ENV_10;
}

int CEnvelopeProject::GetPrinterOrientation()
{
    return DMORIENT_LANDSCAPE;
}

CPaperProject::CPaperProject()
    : m_letterhead(nullptr), m_fax(nullptr), m_envelope(nullptr), m_businessCard(nullptr)
{
}

CPaperProject::CPaperProject(const CPaperProject& source)
    : CProject(source), m_letterhead(nullptr), m_fax(nullptr), m_envelope(nullptr),
      m_businessCard(nullptr)
{
    if (source.m_letterhead)
        m_letterhead = new CLetterProject(*source.m_letterhead);
    if (source.m_fax)
        m_fax = new CFaxProject(*source.m_fax);
    if (source.m_envelope)
        m_envelope = new CEnvelopeProject(*source.m_envelope);
    if (source.m_businessCard)
        m_businessCard = new CBusinessCardProject(*source.m_businessCard);
    for (CProject* page : {static_cast<CProject*>(m_letterhead), static_cast<CProject*>(m_fax),
                           static_cast<CProject*>(m_envelope),
                           static_cast<CProject*>(m_businessCard)})
    {
        if (page)
            page->SetParent(nullptr);
    }
    m_currentPage = m_letterhead;
    if (source.m_currentPage == source.m_envelope && m_envelope)
        m_currentPage = m_envelope;
    else if (source.m_currentPage == source.m_businessCard && m_businessCard)
        m_currentPage = m_businessCard;
    else if (source.m_currentPage == source.m_fax && m_fax)
        m_currentPage = m_fax;
    if (!m_currentPage)
        m_currentPage = this;
}

CPaperProject::~CPaperProject()
{
    delete m_letterhead;
    delete m_fax;
    delete m_envelope;
    delete m_businessCard;
    m_letterhead = nullptr;
    m_fax = nullptr;
    m_envelope = nullptr;
    m_businessCard = nullptr;
}

void CPaperProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_envelope);
        ar.WriteObject(m_fax);
        ar.WriteObject(m_letterhead);
        ar.WriteObject(m_businessCard);
        return;
    }
    // Each page is held as soon as it is read, so a later failure frees it with the set.
    CObject* page = ar.ReadObject(RUNTIME_CLASS(CEnvelopeProject));
    ClaimLoadedPage(ar, page);
    m_envelope = static_cast<CEnvelopeProject*>(page);
    page = ar.ReadObject(RUNTIME_CLASS(CFaxProject));
    ClaimLoadedPage(ar, page);
    m_fax = static_cast<CFaxProject*>(page);
    page = ar.ReadObject(RUNTIME_CLASS(CLetterProject));
    ClaimLoadedPage(ar, page);
    m_letterhead = static_cast<CLetterProject*>(page);
    page = ar.ReadObject(RUNTIME_CLASS(CBusinessCardProject));
    ClaimLoadedPage(ar, page);
    m_businessCard = static_cast<CBusinessCardProject*>(page);
    CheckLoadedCurrentPage(ar);
    // The other pages are made from the letterhead, and the shown page is one of the four.
    BOOL currentIsPage = m_currentPage && (m_currentPage == m_letterhead || m_currentPage == m_fax ||
                                           m_currentPage == m_envelope ||
                                           m_currentPage == m_businessCard);
    if (!m_letterhead || !currentIsPage)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    for (int i = 0; i < 4; ++i)
    {
        if (CProject* each = GetPage(i))
            each->SetParent(nullptr);
    }
}

CDrawable* CPaperProject::Clone() const
{
    return new CPaperProject(*this);
}

void CPaperProject::Refit(int flag)
{
    if (m_letterhead)
        m_letterhead->Refit(flag);
    if (m_fax)
        m_fax->Refit(flag);
    if (m_businessCard)
        m_businessCard->Refit(flag);
    if (m_envelope)
        m_envelope->Refit(flag);
}

CString CPaperProject::GetTypeName()
{
    if (!m_currentPage || m_currentPage == this)
        return CProject::GetTypeName();
    return m_currentPage->GetTypeName();
}

CProject* CPaperProject::GetCurrentPage()
{
    return m_currentPage;
}

void CPaperProject::SetCurrentPage(CProject* page)
{
    m_currentPage = page;
}

void CPaperProject::CreateDefaultContents()
{
    struct Field {
        const char* name;
        const char* text;
        double left, top, right, bottom;
    };
    static const Field fields[] = {
        {"YourName", "Name", 0, 0, 3.0, 0.75},
        {"Title", "Title", 0, 1.0, 3.0, 1.75},
        {"CompanyName", "Company Name", 0, 2.0, 3.0, 2.75},
        {"Address", "Address", 0, 3.0, 3.0, 4.5},
        {"Phone1", "Phone 1", 0, 5.0, 3.0, 5.75},
        {"Phone2", "Phone 2", 0, 6.0, 3.0, 6.75},
        {"Fax", "Fax", 0, 7.0, 3.0, 7.75},
        {"EMail", "E-Mail/Internet", 0, 8.0, 3.0, 8.75},
        {"Message", "Message", 0, 9.0, 3.0, 10.75},
    };
    CProject* page = GetCurrentPage();
    if (!page)
        return;
    for (const Field& field : fields)
    {
        CText* text = new CText();
        text->SetPersonalField("Personal", field.name, field.text);
        text->SetBounds(CDoubleRect(field.left, field.top, field.right, field.bottom));
        text->SetAlignment(2, 0);
        page->AddTail(text);
    }
}

void CPaperProject::SetPaperStyle(const CPaperStyle* style)
{
    if (!style)
    {
        for (int i = 0; i < 4; ++i)
        {
            if (CProject* page = GetPage(i))
                page->AttachPaperStyle(nullptr);
        }
        return;
    }
    CPaperStyle working(*style);
    if (m_letterhead)
        m_letterhead->AttachPaperStyle(&working);
    if (m_fax)
        m_fax->AttachPaperStyle(&working);
    if (m_businessCard)
    {
        working.ps1 = working.ps3;
        working.bs = working.ps3;
        working.mg1 = working.mg3;
        m_businessCard->AttachPaperStyle(&working);
    }
    if (m_envelope)
    {
        working.ps1 = working.ps2;
        working.bs = working.ps2;
        working.mg1 = working.mg2;
        working.Landscape = TRUE;
        m_envelope->AttachPaperStyle(&working);
    }
}

namespace
{

void WarnPageFromLetterhead(const char* pageName)
{
    CString text;
    text.Format("Warning: %s project is being created from a copy of letterhead!", pageName);
    GetModelUi()->ShowMessage(text, MB_OK);
}

} // namespace

BOOL CPaperProject::GoToPage(int index, BOOL redraw)
{
    if (index < PAPER_PAGE_LETTERHEAD || index > PAPER_PAGE_FAX || !m_letterhead)
        return FALSE;
    CProject* previous = m_currentPage;
    m_currentPage = nullptr;
    if (previous && previous != this)
        previous->SavePersonalField("Temp");
    CProject* page = nullptr;
    switch (index)
    {
    case PAPER_PAGE_LETTERHEAD:
        page = m_letterhead;
        break;
    case PAPER_PAGE_ENVELOPE:
        if (!m_envelope)
        {
            WarnPageFromLetterhead("Envelope");
            m_envelope = new CEnvelopeProject(*m_letterhead);
        }
        page = m_envelope;
        break;
    case PAPER_PAGE_BUSINESS_CARD:
        if (!m_businessCard)
        {
            WarnPageFromLetterhead("Business Card");
            m_businessCard = new CBusinessCardProject(*m_letterhead);
        }
        page = m_businessCard;
        break;
    default:
        if (!m_fax)
        {
            WarnPageFromLetterhead("Fax");
            m_fax = new CFaxProject(*m_letterhead);
        }
        page = m_fax;
        break;
    }
    page->SetParent(nullptr);
    m_currentPage = page;
    page->LoadPersonalField("Temp");
    HostSetPrinterPaperSize(page->GetPrinterPaperSize());
    HostSetPrinterOrientation(page->GetPrinterOrientation());
    if (redraw)
        HostRefreshView();
    return TRUE;
}

int CPaperProject::GetPageCount()
{
    return 4;
}

int CPaperProject::GetCurrentPageIndex()
{
    if (m_currentPage && m_currentPage == m_letterhead)
        return PAPER_PAGE_LETTERHEAD;
    if (m_currentPage && m_currentPage == m_envelope)
        return PAPER_PAGE_ENVELOPE;
    if (m_currentPage && m_currentPage == m_businessCard)
        return PAPER_PAGE_BUSINESS_CARD;
    return PAPER_PAGE_FAX;
}

BOOL CPaperProject::HasPages()
{
    return TRUE;
}

BOOL CPaperProject::AddPage(CProject* page)
{
    (void)page;
    return FALSE;
}

BOOL CPaperProject::HasPage(int index)
{
    return GetPage(index) != nullptr;
}

CProject* CPaperProject::GetPage(int index)
{
    switch (index)
    {
    case PAPER_PAGE_LETTERHEAD:
        return m_letterhead;
    case PAPER_PAGE_ENVELOPE:
        return m_envelope;
    case PAPER_PAGE_BUSINESS_CARD:
        return m_businessCard;
    case PAPER_PAGE_FAX:
        return m_fax;
    default:
        return nullptr;
    }
}

void CPaperProject::RebuildCurrentPage()
{
    if (!m_letterhead)
        return;
    if (m_fax && m_currentPage == m_fax)
    {
        delete m_fax;
        m_fax = new CFaxProject(*m_letterhead);
        m_currentPage = m_fax;
        GoToPage(PAPER_PAGE_FAX, TRUE);
    }
    else if (m_envelope && m_currentPage == m_envelope)
    {
        delete m_envelope;
        m_envelope = new CEnvelopeProject(*m_letterhead);
        m_currentPage = m_envelope;
        GoToPage(PAPER_PAGE_ENVELOPE, TRUE);
    }
    else
    {
        BOOL wasCurrent = m_businessCard && m_currentPage == m_businessCard;
        delete m_businessCard;
        if (wasCurrent)
            m_currentPage = nullptr;
        m_businessCard = new CBusinessCardProject(*m_letterhead);
        m_currentPage = m_businessCard;
        GoToPage(PAPER_PAGE_BUSINESS_CARD, TRUE);
    }
    HostRefreshView();
}

void CPaperProject::SetLetterhead(CLetterProject* letterhead)
{
    delete m_letterhead;
    m_letterhead = letterhead;
    if (m_letterhead)
        m_letterhead->SetParent(nullptr);
    m_currentPage = m_letterhead ? static_cast<CProject*>(m_letterhead) : this;
}
