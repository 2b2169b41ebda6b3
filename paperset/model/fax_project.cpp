#include "fax_project.h"

#include "field.h"
#include "group.h"

IMPLEMENT_SERIAL(CFaxProject, CProject, VERSIONABLE_SCHEMA | 1001)

namespace
{

CDoubleRect Label(CProject* page, CFieldSpec& spec, const char* text, double x, double y,
                  int justification, int points, double lineLength = 0.0)
{
    spec.SetAll("", "", text, CDoublePoint(x, y), justification, lineLength, points);
    return AddField(page, spec);
}

CDoubleRect Line(CProject* page, CFieldSpec& spec, double x, double y, double length)
{
    spec.SetAll("", "", "", CDoublePoint(x, y), 0, length, 0);
    return AddField(page, spec);
}

CDoubleRect Field(CProject* page, CFieldSpec& spec, const char* name, double x, double y,
                  int justification, int points)
{
    spec.SetField(name, CDoublePoint(x, y), justification, points);
    return PlaceField(page, spec);
}

// Starts an entry built inside a new group; EndGroup appends it to the page.
void BeginGroup(CFieldSpec& spec)
{
    spec.group = new CGroup();
}

void EndGroup(CProject* page, CFieldSpec& spec)
{
    page->AddTail(spec.group);
    spec.group = nullptr;
}

} // namespace

CFaxProject::CFaxProject(const CProject& letterhead) : CProject(letterhead)
{
    CFieldSpec spec;
    // The sender block, moved from the letterhead.
    CDoubleRect r1 = Field(this, spec, "CompanyName", 0, 0, 0, 16);
    Field(this, spec, "Message", 0, r1.bottom, 0, 12);
    CDoubleRect r3 = Field(this, spec, "YourName", 3.0, 4.5, 0, 12);
    Label(this, spec, "From:", 2.75, 4.5, 1, 14);
    CDoubleRect r5 = Field(this, spec, "Phone1", 3.0, r3.bottom, 0, 12);
    Label(this, spec, "Phone:", 2.75, r3.bottom, 1, 14);
    Field(this, spec, "Fax", 3.0, r5.bottom, 0, 12);
    CDoubleRect r8 = Label(this, spec, "Fax Number:", 2.75, r5.bottom, 1, 14);
    double y0 = r8.bottom;
    Field(this, spec, "Address", 8.5, 9.5, 1, 12);
    spec.SetName("Title");
    RemoveField(this, spec);
    double y1 = 9.5;
    spec.SetName("Phone2");
    if (!IsFieldEmpty(this, spec))
        y1 = Field(this, spec, "Phone2", 0, 9.5, 0, 12).bottom;
    else
        RemoveField(this, spec);
    spec.SetName("EMail");
    if (!IsFieldEmpty(this, spec))
        Field(this, spec, "EMail", 0, y1, 0, 12);
    else
        RemoveField(this, spec);

    // The form entries.
    BeginGroup(spec);
    CDoubleRect r13 = Label(this, spec, "Date:", 0.25, 2.0, 0, 14, 1.25);
    EndGroup(this, spec);
    BeginGroup(spec);
    CDoubleRect r14 = Label(this, spec, "Time:", r13.right + 0.75, 2.0, 0, 14, 1.25);
    EndGroup(this, spec);
    BeginGroup(spec);
    CDoubleRect r15 = Label(this, spec, "Number of Pages:", r14.right + 0.75, 2.0, 0, 14, 1.25);
    Label(this, spec, "(including cover)", r15.left, r15.bottom, 0, 10);
    EndGroup(this, spec);
    Label(this, spec, "FAX", 4.25, 2.5, 2, 28);

    BeginGroup(spec);
    CDoubleRect r17 = Label(this, spec, "To:", 2.75, 3.25, 1, 14);
    Line(this, spec, 3.0, r17.bottom, 3.0);
    EndGroup(this, spec);
    BeginGroup(spec);
    CDoubleRect r18 = Label(this, spec, "Company:", 2.75, r17.bottom, 1, 14);
    Line(this, spec, 3.0, r18.bottom, 3.0);
    EndGroup(this, spec);
    BeginGroup(spec);
    CDoubleRect r19 = Label(this, spec, "Fax Number:", 2.75, r18.bottom, 1, 14);
    Line(this, spec, 3.0, r19.bottom, 3.0);
    EndGroup(this, spec);

    BeginGroup(spec);
    Label(this, spec, "Message:", 0.25, y0 + 0.5, 0, 14);
    for (double step : {1.5, 2.0, 2.5, 3.0, 3.5})
        Line(this, spec, 0.25, y0 + step, 8.0);
    EndGroup(this, spec);
}

CFaxProject::~CFaxProject() = default;

void CFaxProject::Serialize(CArchive& ar)
{
    CProject::Serialize(ar);
}

CDrawable* CFaxProject::Clone() const
{
    return new CFaxProject(*this);
}

CString CFaxProject::GetTypeName()
{
    return CString("Fax Cover");
}
