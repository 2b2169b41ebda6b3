#include "business_card_project.h"

#include "clipart.h"
#include "field.h"
#include "paper_project.h"
#include "paper_style.h"
#include "text_object.h"

IMPLEMENT_SERIAL(CBusinessCardProject, CProject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_DYNAMIC(CBusinessCardPrintPrj, CProject)

CBusinessCardPrintPrj::~CBusinessCardPrintPrj() = default;

CBusinessCardProject::CBusinessCardProject(const CProject& letterhead) : CProject(letterhead)
{
    if (m_paperStyle)
    {
        const CPaperStyle* source = letterhead.GetPaperStyle();
        m_paperStyle->ps1 = source->ps3;
        m_paperStyle->mg1 = source->mg3;
        m_paperStyle->bs = m_paperStyle->ps1;
        if (m_attached)
            m_attached->SetBounds(m_paperStyle->bs);
        SetBounds(m_paperStyle->ps1);
        SetMargins(m_paperStyle->mg1);
    }
    CenterObjectsOnPage(this, GetPageRect());

    struct Placement {
        const char* name;
        double x;
        BOOL fromPrevious; // y is the bottom of the last kept placement
        int points;
        BOOL keep;
    };
    static const Placement placements[] = {
        {"CompanyName", 0, FALSE, 12, TRUE}, {"YourName", 0, TRUE, 9, TRUE},
        {"Title", 0, TRUE, 9, TRUE},         {"Address", 0, TRUE, 9, TRUE},
        {"Message", 0, TRUE, 9, FALSE},      {"Phone1", 2.0, FALSE, 9, TRUE},
        {"Phone2", 2.0, TRUE, 9, TRUE},      {"Fax", 2.0, TRUE, 9, TRUE},
        {"EMail", 2.0, TRUE, 9, TRUE},
    };
    CFieldSpec spec;
    CDoubleRect previous;
    for (const Placement& p : placements)
    {
        spec.SetField(p.name, CDoublePoint(p.x, p.fromPrevious ? previous.bottom : 0.0), 0, p.points);
        CDoubleRect placed = PlaceField(this, spec);
        if (p.keep)
            previous = placed;
    }
    CContainer::Refit(0);
}

CBusinessCardProject::~CBusinessCardProject() = default;

void CBusinessCardProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CBusinessCardProject::Clone() const
{
    return new CBusinessCardProject(*this);
}

CString CBusinessCardProject::GetTypeName()
{
    return CString("Business Card");
}

void CBusinessCardProject::CreateDefaultContents()
{
    struct Field {
        const char* name;
        const char* text;
        double left, top, right, bottom;
    };
    static const Field fields[] = {
        {"YourName", "Name", 0, 0.2, 1.5, 0.7},
        {"CompanyName", "Company Name", 0, 1.0, 1.5, 1.5},
        {"Address", "Address", 1.5, 0.2, 3.0, 0.7},
        {"Phone1", "Phone 1", 1.5, 1.0, 3.0, 1.5},
    };
    CProject* page = GetCurrentPage();
    if (!page)
        return;
    for (const Field& field : fields)
    {
        CText* text = new CText();
        text->SetPersonalField("Personal", field.name, field.text);
        text->SetPointSize(6);
        text->SetBounds(CDoubleRect(field.left, field.top, field.right, field.bottom));
        text->SetAlignment(2, 0);
        page->AddTail(text);
    }
}

namespace
{

// The size a copy's text was fitted to becomes its own: the sheet has no margins of its
// own, so the later layout of the sheet would give the text back its full size.
int KeepFittedTextSize(CDrawable* object, void*)
{
    if (object->IsKindOf(RUNTIME_CLASS(CText)))
    {
        CText* text = static_cast<CText*>(object);
        text->SetPointSize(text->m_font.lfHeight);
    }
    return 1;
}

int FitCardToMargins(CDrawable* object, void* data)
{
    if (!object->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)))
        return 1;
    const CDoubleRect& m = *static_cast<const CDoubleRect*>(data);
    CBusinessCardProject* copy = static_cast<CBusinessCardProject*>(object);
    CDoubleRect p = copy->GetPageRect();
    CDoubleRect inner(p.left + m.left, p.top + m.top, p.right - m.right, p.bottom - m.bottom);
    CDoublePoint factor(1.0, 1.0);
    if (p.Width() != 0 && p.Height() != 0)
        factor = SizeRatio(inner, p);
    CDoublePoint position = copy->GetOffset();
    CDoublePoint target(m.left + position.x, m.top + position.y);
    copy->SetMargins(CDoubleRect(0, 0, 0, 0));
    copy->SetOffset(CDoublePoint(0, 0));
    copy->ScaleBy(factor);
    copy->ForEach(KeepFittedTextSize, nullptr);
    copy->SetOffset(target);
    copy->Refit(0);
    return 0;
}

LONG ClampGrid(LONG value)
{
    if (value < 0)
        return 0;
    return value > CARD_GRID_LIMIT ? CARD_GRID_LIMIT : value;
}

} // namespace

CProject* CBusinessCardProject::CreatePrintProject(const CardGrid& grid)
{
    CBusinessCardPrintPrj* sheet = new CBusinessCardPrintPrj();
    CPaperStyle defaults;
    defaults.SetDefaults(RUNTIME_CLASS(CBusinessCardPrintPrj));
    sheet->AttachPaperStyle(&defaults);

    sheet->SetScale(GetScale());
    SetScale(CDoublePoint(1, 1));
    CDoubleRect sheetBounds = sheet->GetBounds();
    CDoubleRect cardBounds = GetBounds();
    double sheetW = sheetBounds.Width();
    double sheetH = sheetBounds.Height();
    double cardW = cardBounds.Width();
    double cardH = cardBounds.Height();
    LONG rows = ClampGrid(grid.rows);
    LONG columns = ClampGrid(grid.columns);
    double offX = (sheetW - (columns - 1) * grid.horizontalSpacing - columns * cardW) * 0.5;
    double offY = (sheetH - (rows - 1) * grid.verticalSpacing - rows * cardH) * 0.5;
    SetOffset(CDoublePoint(0, 0));
    for (LONG r = 0; r < rows; ++r)
    {
        for (LONG k = 0; k < columns; ++k)
        {
            CBusinessCardProject* copy = new CBusinessCardProject(*this);
            copy->SetOffset(CDoublePoint((grid.horizontalSpacing + cardW) * k + offX,
                                         (grid.verticalSpacing + cardH) * r + offY));
            copy->SetAttached(nullptr);
            sheet->AddTail(copy);
        }
    }
    CDoubleRect margins = GetMargins();
    sheet->SetMargins(CDoubleRect(0, 0, 0, 0));
    sheet->ForEach(FitCardToMargins, static_cast<void*>(&margins));

    if (m_paperStyle && m_paperStyle->Printable && m_attached &&
        m_attached->IsKindOf(RUNTIME_CLASS(CClipart)))
    {
        CFilename sheetPicture = MakeBackgroundFileName(
            RUNTIME_CLASS(CBusinessCardPrintPrj), static_cast<CClipart*>(m_attached)->GetFullPath(),
            FALSE);
        CClipart* picture = new CClipart(sheetPicture.GetPath());
        picture->SetBounds(CDoubleRect(0, 0, 8.5, 11.0));
        sheet->SetAttached(picture);
        sheet->GetPaperStyle()->Printable = m_paperStyle->Printable;
    }
    return sheet;
}
