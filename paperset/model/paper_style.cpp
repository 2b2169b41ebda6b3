#include "paper_style.h"

#include "business_card_project.h"
#include "multi_project.h"
#include "project_types.h"

#include <cstdlib>
#include <string>

IMPLEMENT_SERIAL(CPaperStyle, CObject, VERSIONABLE_SCHEMA | 1001)

CPaperStyle::CPaperStyle()
    : ShortName("No Paper Style"), Path1("NoPath"), ProjectType(0), Landscape(FALSE),
      Printable(FALSE), RowCol(1, 1), CornerType(0)
{
    SetDefaults(nullptr);
}

CPaperStyle::CPaperStyle(const CPaperStyle& other) : CObject()
{
    Copy(other);
}

CPaperStyle::~CPaperStyle() = default;

void CPaperStyle::Copy(const CPaperStyle& other)
{
    ShortName = other.ShortName;
    Path1 = other.Path1;
    ps1 = other.ps1;
    ps2 = other.ps2;
    ps3 = other.ps3;
    bs = other.bs;
    mg1 = other.mg1;
    mg2 = other.mg2;
    mg3 = other.mg3;
    ProjectType = other.ProjectType;
    Landscape = other.Landscape;
    Printable = other.Printable;
    Source = other.Source;
    RowCol = other.RowCol;
    Spaces = other.Spaces;
    CornerType = other.CornerType;
}

void CPaperStyle::Serialize(CArchive& ar)
{
    ps1.Serialize(ar);
    ps2.Serialize(ar);
    ps3.Serialize(ar);
    bs.Serialize(ar);
    mg1.Serialize(ar);
    mg2.Serialize(ar);
    mg3.Serialize(ar);
    Spaces.Serialize(ar);
    if (ar.IsStoring())
    {
        ar << ShortName << Path1;
        ar << ProjectType;
        ar << BYTE(Printable & 0xFF) << BYTE(Landscape & 0xFF);
        ar << LONG(RowCol.x) << LONG(RowCol.y);
        ar << CornerType;
        ar << Source;
    }
    else
    {
        BYTE printable = 0;
        BYTE landscape = 0;
        LONG x = 0;
        LONG y = 0;
        ar >> ShortName >> Path1;
        ar >> ProjectType;
        ar >> printable >> landscape;
        ar >> x >> y;
        ar >> CornerType;
        ar >> Source;
        Printable = printable;
        Landscape = landscape;
        RowCol = CPoint(x, y);
    }
}

void CPaperStyle::SetDefaults(const CRuntimeClass* projectClass)
{
    const CDoubleRect none(0, 0, 0, 0);
    if (projectClass == RUNTIME_CLASS(CBusinessCardProject))
    {
        ps1 = ps2 = ps3 = CDoubleRect(0, 0, 3.25, 2);
        mg1 = mg2 = mg3 = none;
        ProjectType = PAPER_KIND_BUSINESS_CARD;
        Landscape = FALSE;
        RowCol = CPoint(2, 5);
    }
    else if (projectClass == RUNTIME_CLASS(CAwardProject))
    {
        ps1 = ps2 = ps3 = CDoubleRect(0, 0, 11, 8.5);
        mg1 = mg2 = mg3 = CDoubleRect(0.25, 0.25, 0.5, 0.25);
        ProjectType = PAPER_KIND_AWARD;
        Landscape = TRUE;
        RowCol = CPoint(1, 1);
    }
    else if (projectClass == RUNTIME_CLASS(CSignProject))
    {
        ps1 = CDoubleRect(0, 0, 8.5, 11);
        ps2 = ps3 = none;
        mg1 = CDoubleRect(0.25, 0.25, 0.25, 0.5);
        mg2 = mg3 = none;
        ProjectType = PAPER_KIND_SIGN;
        Landscape = FALSE;
        RowCol = CPoint(1, 1);
    }
    else if (projectClass == RUNTIME_CLASS(CLogoProject))
    {
        ps1 = ps2 = ps3 = CDoubleRect(0, 0, 8.5, 5.5);
        mg1 = mg2 = mg3 = CDoubleRect(0.25, 0.25, 0.25, 0.25);
        ProjectType = PAPER_KIND_PAPERSET;
        Landscape = FALSE;
        RowCol = CPoint(1, 1);
    }
    else if (projectClass == RUNTIME_CLASS(CWebSiteProject) ||
             projectClass == RUNTIME_CLASS(CImagemapProject))
    {
        ps1 = ps2 = ps3 = CDoubleRect(0, 0, 8, 8);
        mg1 = mg2 = mg3 = CDoubleRect(0.25, 0.25, 0.25, 0.25);
        ProjectType = PAPER_KIND_PAPERSET;
        Landscape = FALSE;
        RowCol = CPoint(1, 1);
    }
    else
    {
        ps1 = CDoubleRect(0, 0, 8.5, 11);
        ps2 = CDoubleRect(0, 0, 9.5, 4.125);
        ps3 = CDoubleRect(0, 0, 3.25, 2);
        mg1 = CDoubleRect(0.25, 0.25, 0.25, 0.5);
        mg2 = mg3 = none;
        ProjectType = PAPER_KIND_PAPERSET;
        Landscape = FALSE;
        RowCol = CPoint(1, 1);
    }
    Spaces = CDoublePoint(0, 0);
    bs = ps1;
    Printable = FALSE;
    CornerType = 0;
}

CString CPaperStyle::FormatHeader()
{
    return CString("ShortName,Path1,"
                   "ps1.l,ps1.t,ps1.r,ps1.b,"
                   "ps2.l,ps2.t,ps2.r,ps2.b,"
                   "ps3.l,ps3.t,ps3.r,ps3.b,"
                   "bs.l,bs.t,bs.r,bs.b,"
                   "mg1.l,mg1.t,mg1.r,mg1.b,"
                   "mg2.l,mg2.t,mg2.r,mg2.b,"
                   "mg3.l,mg3.t,mg3.r,mg3.b,"
                   "ProjectType,Landscape,Printable,Source,"
                   "RowCol.x,RowCol.y,"
                   "Spaces.x,Spaces.x,"
                   "CornerType");
}

namespace
{

// The fields of one record line of the ".dat" exchange file.
constexpr int RECORD_FIELD_COUNT = 39;

void AppendRect(CString& out, const CDoubleRect& r)
{
    CString part;
    part.Format("%f,%f,%f,%f,", r.left, r.top, r.right, r.bottom);
    out += part;
}

// Walks a copy of one record line field by field; never past its end.
class CRecordCursor {
public:
    explicit CRecordCursor(const CString& line) : m_text(static_cast<const char*>(line)) {}

    CString Text()
    {
        std::size_t comma = m_text.find(',', m_pos);
        std::size_t end = comma == std::string::npos ? m_text.size() : comma;
        CString field(m_text.substr(m_pos, end - m_pos).c_str());
        m_pos = comma == std::string::npos ? m_text.size() : comma + 1;
        return field;
    }
    double Real()
    {
        double value = std::atof(m_text.c_str() + m_pos);
        SkipPastComma();
        return value;
    }
    LONG Integer()
    {
        LONG value = LONG(std::atoi(m_text.c_str() + m_pos));
        SkipPastComma();
        return value;
    }
    void ReadRect(CDoubleRect& r)
    {
        r.left = Real();
        r.top = Real();
        r.right = Real();
        r.bottom = Real();
    }

private:
    void SkipPastComma()
    {
        std::size_t comma = m_text.find(',', m_pos);
        m_pos = comma == std::string::npos ? m_text.size() : comma + 1;
    }

    std::string m_text;
    std::size_t m_pos = 0;
};

} // namespace

CString CPaperStyle::FormatRecord() const
{
    CString out;
    CString part;
    part.Format("%s,%s,", static_cast<const char*>(ShortName), static_cast<const char*>(Path1));
    out += part;
    AppendRect(out, ps1);
    AppendRect(out, ps2);
    AppendRect(out, ps3);
    AppendRect(out, bs);
    AppendRect(out, mg1);
    AppendRect(out, mg2);
    AppendRect(out, mg3);
    part.Format("%d,%d,%d,%s,", int(ProjectType), int(Landscape), int(Printable),
                static_cast<const char*>(Source));
    out += part;
    part.Format("%d,%d,", int(RowCol.x), int(RowCol.y));
    out += part;
    part.Format("%f,%f,", Spaces.x, Spaces.y);
    out += part;
    part.Format("%d", int(CornerType));
    out += part;
    return out;
}

BOOL CPaperStyle::ParseRecord(const CString& line)
{
    CRecordCursor cursor(line);
    ShortName = cursor.Text();
    Path1 = cursor.Text();
    cursor.ReadRect(ps1);
    cursor.ReadRect(ps2);
    cursor.ReadRect(ps3);
    cursor.ReadRect(bs);
    cursor.ReadRect(mg1);
    cursor.ReadRect(mg2);
    cursor.ReadRect(mg3);
    ProjectType = cursor.Integer();
    Landscape = cursor.Integer();
    Printable = cursor.Integer();
    Source = cursor.Text();
    LONG x = cursor.Integer();
    LONG y = cursor.Integer();
    RowCol = CPoint(x, y);
    Spaces.x = cursor.Real();
    Spaces.y = cursor.Real();
    CornerType = cursor.Integer();
    // Text fields hold no commas, so a whole record has exactly one comma fewer than fields.
    const char* text = line;
    int commas = 0;
    for (const char* c = text; *c; ++c)
        commas += *c == ',';
    return commas == RECORD_FIELD_COUNT - 1;
}
