#include "headline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model_host.h"

IMPLEMENT_SERIAL(CHeadline, CText, VERSIONABLE_SCHEMA | 1001)

static const char HEADLINES_SECTION[] = "Headlines";
static const int MAX_ENVELOPE_PIXELS = 64000;
// The sample count comes from the profile; at least two make a step, and more than this
// only costs time.
static const int MIN_SAMPLES = 2;
static const int MAX_SAMPLES = 100000;

static const char* const BUILT_IN_SHAPES[BUILT_IN_HEADLINE_SHAPES] = {
    "Head0;  1;0.1400;0.1400;0.0000;0.0000;4.0000;0.5000;1.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head1;  1;0.1400;0.1400;0.0000;0.0000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head2;  0;0.4000;0.1000;0.4000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head3;  0;0.1000;0.4000;0.1000;0.4000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head4;  0;0.7500;0.1000;0.1000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head5;  0;0.1000;0.7500;0.1000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head6;  3;0.0000;0.0000;0.2000;0.2000;4.0000;0.5000;1.0000;0.0000;0.0000; 5.0000;25.0000; 5.0000; 5.0000",
    "Head7;  3;0.0000;0.0000;0.2000;0.2000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000;25.0000",
    "Head8;  8;0.1000;0.1000;0.1000;0.1000;3.9600;0.5000;0.0000;0.0000;0.0000; 5.0000;10.0000; 5.0000;10.0000",
    "Head9;  0;0.1000;0.6000;0.6000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head10; 0;0.6000;0.1000;0.1000;0.6000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head11;18;0.1000;0.1000;0.1000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head12; 9;0.1000;0.1000;0.1000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head13; 0;0.1000;0.1000;0.7500;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head14; 0;0.1000;0.1000;0.1000;0.7500;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head15; 0;0.1000;0.1000;0.1000;0.1000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000; 5.0000; 5.0000; 5.0000",
    "Head16; 8;0.0000;0.0000;0.0600;0.5600;3.9600;0.5000;0.0000;0.0000;0.0000; 5.0000;10.0000; 5.0000;10.0000",
    "Head17; 8;0.3600;0.1100;0.0000;0.0000;4.0000;0.5000;0.0000;0.0000;0.0000; 5.0000;10.0000; 5.0000;10.0000",
};

void WriteBuiltInHeadlineShapes()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < BUILT_IN_HEADLINE_SHAPES; ++i) {
        CString key;
        key.Format("%d", i);
        app->WriteProfileString(HEADLINES_SECTION, key, BUILT_IN_SHAPES[i]);
    }
    app->WriteProfileInt(HEADLINES_SECTION, "Count", BUILT_IN_HEADLINE_SHAPES);
}

const char* GetBuiltInHeadlineShape(int index)
{
    return index >= 0 && index < BUILT_IN_HEADLINE_SHAPES ? BUILT_IN_SHAPES[index] : "";
}

const char* SkipField(const char* text)
{
    const char* semicolon = strchr(text, ';');
    return semicolon != nullptr ? semicolon + 1 : text + strlen(text);
}

namespace {

struct ShapeRow {
    LONG kind = 0;
    double values[13] = {};  // top start, top stop, bottom start, bottom stop, params 1-5, margins
};

ShapeRow ParseShapeRow(const char* text)
{
    ShapeRow row;
    const char* p = SkipField(text);
    row.kind = atoi(p);
    for (double& v : row.values) {
        p = SkipField(p);
        v = atof(p);
    }
    return row;
}

CString ReadShapeText(int index)
{
    CString key;
    key.Format("%d", index);
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(HEADLINES_SECTION, key, "") : CString();
}

ShapeRow ReadShapeRow(int index) { return ParseShapeRow(ReadShapeText(index)); }

void FreePath(CEnvelopePath& path)
{
    delete[] path.points;
    path.points = nullptr;
    path.count = 0;
}

void CopyPath(CEnvelopePath& to, const CEnvelopePath& from)
{
    FreePath(to);
    if (from.points == nullptr)
        return;
    to.points = new POINT[from.count + 1]();
    std::copy(from.points, from.points + from.count, to.points);
    to.count = from.count;
}

void AssignPath(CEnvelopePath& to, const std::vector<POINT>& points)
{
    FreePath(to);
    if (points.empty())
        return;
    to.points = new POINT[points.size() + 1]();
    std::copy(points.begin(), points.end(), to.points);
    to.count = (int)points.size();
}

}  // namespace

CHeadline::CHeadline()
    : m_topLine(0.1, 0.1), m_bottomLine(0.1, 0.1), m_param1(2.0), m_param2(0.5), m_param3(0.0), m_param4(0.0),
      m_param5(0.0), m_outlineOnly(0), m_showGuides(0), m_shapeKind(5)
{
}

CHeadline::CHeadline(const CHeadline& o)
    : CText(o), m_topLine(o.m_topLine), m_bottomLine(o.m_bottomLine), m_param1(o.m_param1), m_param2(o.m_param2),
      m_param3(o.m_param3), m_param4(o.m_param4), m_param5(o.m_param5), m_outlineOnly(o.m_outlineOnly),
      m_showGuides(o.m_showGuides), m_shapeKind(o.m_shapeKind)
{
    CopyPath(m_topPath, o.m_topPath);
    CopyPath(m_bottomPath, o.m_bottomPath);
}

CHeadline::~CHeadline()
{
    FreePath(m_topPath);
    FreePath(m_bottomPath);
}

CDrawable* CHeadline::Clone() const { return new CHeadline(*this); }

void CHeadline::Serialize(CArchive& ar)
{
    CText::Serialize(ar);
    if (ar.IsStoring()) {
        m_topLine.Serialize(ar);
        m_bottomLine.Serialize(ar);
        ar << m_outlineOnly << m_showGuides << (DWORD)m_shapeKind;
        ar << m_param1 << m_param2 << m_param3 << m_param4;
        ar.Write(&m_param5, 8);
    } else {
        m_topLine.Serialize(ar);
        m_bottomLine.Serialize(ar);
        DWORD kind = 0;
        ar >> m_outlineOnly >> m_showGuides >> kind;
        m_shapeKind = (LONG)kind;
        ar >> m_param1 >> m_param2 >> m_param3 >> m_param4;
        ar.EnsureRead(&m_param5, 8);
    }
}

CDoubleRect CHeadline::GetExtent(int hint) { return CDrawable::GetExtent(hint); }

void CHeadline::LoadShape(int index) { LoadShapeRow(ReadShapeText(index)); }

void CHeadline::LoadShapeRow(const char* text)
{
    ShapeRow row = ParseShapeRow(text);
    m_shapeKind = row.kind;
    m_topLine = CDoublePoint(row.values[0], row.values[1]);
    m_bottomLine = CDoublePoint(row.values[2], row.values[3]);
    m_param1 = row.values[4];
    m_param2 = row.values[5];
    m_param3 = row.values[6];
    m_param4 = row.values[7];
    m_param5 = row.values[8];
    m_margins = CDoubleRect(row.values[9], row.values[10], row.values[11], row.values[12]);
}

int CHeadline::FindShapeIndex()
{
    int count = GetProfileValue(HEADLINES_SECTION, "Count", 0);
    for (int i = 0; i < count; ++i) {
        ShapeRow row = ReadShapeRow(i);
        if (row.kind == m_shapeKind && row.values[0] == m_topLine.x && row.values[1] == m_topLine.y
            && row.values[2] == m_bottomLine.x && row.values[3] == m_bottomLine.y && row.values[4] == m_param1
            && row.values[5] == m_param2 && row.values[6] == m_param3 && row.values[7] == m_param4
            && row.values[8] == m_param5)
            return i;
    }
    return 0;
}

void CHeadline::GetShapeParams(double p[5]) const
{
    p[0] = m_param1;
    p[1] = m_param2;
    p[2] = m_param3;
    p[3] = m_param4;
    p[4] = m_param5;
}

void CHeadline::SetShapeParams(const double p[5])
{
    m_param1 = p[0];
    m_param2 = p[1];
    m_param3 = p[2];
    m_param4 = p[3];
    m_param5 = p[4];
}

void CHeadline::CopyShape(const CHeadline* o)
{
    if (o == nullptr || o == this)
        return;
    m_shapeKind = o->m_shapeKind;
    m_topLine = o->m_topLine;
    m_bottomLine = o->m_bottomLine;
    double p[5];
    o->GetShapeParams(p);
    SetShapeParams(p);
    m_outlineOnly = o->m_outlineOnly;
    m_showGuides = o->m_showGuides;
}

static CDoublePoint PathPoint(const CEnvelopePath& path, int index)
{
    if (path.count <= 0 || path.points == nullptr)
        return CDoublePoint(0, 0);
    index = std::clamp(index, 0, path.count - 1);
    return CDoublePoint(path.points[index].x, path.points[index].y);
}

CDoublePoint CHeadline::GetTopStart() const { return PathPoint(m_topPath, 0); }
CDoublePoint CHeadline::GetTopEnd() const { return PathPoint(m_topPath, m_topPath.count - 1); }
CDoublePoint CHeadline::GetTopMiddle() const { return PathPoint(m_topPath, m_topPath.count / 2); }
CDoublePoint CHeadline::GetBottomStart() const { return PathPoint(m_bottomPath, 0); }
CDoublePoint CHeadline::GetBottomEnd() const { return PathPoint(m_bottomPath, m_bottomPath.count - 1); }
CDoublePoint CHeadline::GetBottomMiddle() const { return PathPoint(m_bottomPath, m_bottomPath.count / 2); }

// ---------------------------------------------------------------------------------------------
// Envelope

enum CurveForm { FORM_LINE = 0, FORM_SINE = 1, FORM_COSINE = 2 };

// Top and bottom form of each form pair (kind modulo 9).
static const int TOP_FORMS[9] = {FORM_LINE, FORM_SINE, FORM_COSINE, FORM_LINE, FORM_LINE, FORM_SINE, FORM_SINE, FORM_COSINE, FORM_COSINE};
static const int BOTTOM_FORMS[9] = {FORM_LINE, FORM_LINE, FORM_LINE, FORM_SINE, FORM_COSINE, FORM_SINE, FORM_COSINE, FORM_SINE, FORM_COSINE};

void SampleEnvelopeCurve(const CDoubleRect& r, int n, int form, BOOL middleThird, BOOL top, double start,
                         double stop, double param1, double param2, double angle, std::vector<POINT>& out)
{
    out.clear();
    n = std::clamp(n, MIN_SAMPLES, MAX_SAMPLES);
    const double w = r.Width();
    const double h = r.Height();
    const double step = w / (n - 1);
    const double y1 = top ? r.top + h * start : r.bottom - h * start;
    const double y2 = top ? r.top + h * stop : r.bottom - h * stop;
    const double A = std::min(h * start, h * stop) * param1;
    const double c = param2;
    const double twoPi = 2 * 3.14159265358979323846;
    const CPoint centre(RoundHalfUp(r.CenterPoint().x), RoundHalfUp(r.CenterPoint().y));
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        double x = middleThird ? r.left + step * n / 3 + step * (i / 3) : r.left + i * step;
        double y = y1 + (y2 - y1) * i / n;
        if (form == FORM_SINE)
            y += A * std::sin(twoPi * c * i / n);
        else if (form == FORM_COSINE)
            y += A * std::cos(twoPi * c * i / n);
        CPoint p = RotatePoint(CPoint(TruncToInt(x), TruncToInt(y)), angle, centre);
        out.push_back(POINT{p.x, p.y});
    }
}

namespace {

struct DdaSink {
    std::vector<POINT>* points;
    size_t count;
};

void CALLBACK CountPixel(int, int, LPARAM data) { ++reinterpret_cast<DdaSink*>(data)->count; }

void CALLBACK AddPixel(int x, int y, LPARAM data) { reinterpret_cast<DdaSink*>(data)->points->push_back(POINT{x, y}); }

}  // namespace

void DensifyPath(const std::vector<POINT>& samples, std::vector<POINT>& out)
{
    out.clear();
    DdaSink sink = {&out, 0};
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        LineDDA(samples[i].x, samples[i].y, samples[i + 1].x, samples[i + 1].y, CountPixel, (LPARAM)&sink);
        if (sink.count > (size_t)MAX_ENVELOPE_PIXELS)
            return;
    }
    out.reserve(sink.count);
    for (size_t i = 0; i + 1 < samples.size(); ++i)
        LineDDA(samples[i].x, samples[i].y, samples[i + 1].x, samples[i + 1].y, AddPixel, (LPARAM)&sink);
}

void CHeadline::BuildEnvelope(CDC* dc)
{
    (void)dc;
    FreePath(m_topPath);
    FreePath(m_bottomPath);
    const int n = GetProfileValue("Debug", "HeadlineSegs", 1000);
    const LONG kind = m_shapeKind >= 0 && m_shapeKind <= 26 ? m_shapeKind : 0;
    const int pair = kind % 9;
    const int group = kind / 9;
    const double angle = m_param3 != 0.0 ? -m_angle : m_angle;
    std::vector<POINT> top, bottom;
    SampleEnvelopeCurve(m_outputRect, n, TOP_FORMS[pair], group == 2, TRUE, m_topLine.x, m_topLine.y, m_param1,
                        m_param2, angle, top);
    SampleEnvelopeCurve(m_outputRect, n, BOTTOM_FORMS[pair], group == 1, FALSE, m_bottomLine.x, m_bottomLine.y,
                        m_param1, m_param2, angle, bottom);
    if (m_param3 != 0.0) {
        const LONG cy = RoundHalfUp(m_outputRect.CenterPoint().y);
        for (POINT& p : top)
            p.y = SaturateInt(2LL * cy - p.y);
        for (POINT& p : bottom)
            p.y = SaturateInt(2LL * cy - p.y);
        std::swap(top, bottom);
    }
    std::vector<POINT> dense;
    DensifyPath(top, dense);
    AssignPath(m_topPath, dense);
    DensifyPath(bottom, dense);
    AssignPath(m_bottomPath, dense);
}

// ---------------------------------------------------------------------------------------------
// Warp and drawing

BOOL CHeadline::WarpText(CDC* cdc, const CEnvelopePath& top, const CEnvelopePath& bottom)
{
    // An empty envelope has nothing to warp into: the text is not drawn.
    if (top.count <= 0 || bottom.count <= 0 || top.points == nullptr || bottom.points == nullptr)
        return TRUE;
    HDC dc = cdc->GetSafeHdc();
    SetBkMode(dc, TRANSPARENT);
    BeginPath(dc);
    TextOutA(dc, 0, 0, m_text, m_text.GetLength());
    EndPath(dc);
    int count = GetPath(dc, nullptr, nullptr, 0);
    if (count <= 0)
        return FALSE;
    std::vector<POINT> points(count);
    std::vector<BYTE> types(count);
    count = GetPath(dc, points.data(), types.data(), count);
    if (count <= 0)
        return FALSE;
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, m_text, m_text.GetLength(), &extent);
    double W = extent.cx;
    double H = extent.cy;
    for (int i = 0; i < count; ++i) {
        W = std::max(W, (double)points[i].x);
        H = std::max(H, (double)points[i].y);
    }
    if (W <= 0)
        W = 1;
    if (H <= 0)
        H = 1;
    const float topSpan = (float)(top.count - 1);
    const float bottomSpan = (float)(bottom.count - 1);
    for (int i = 0; i < count; ++i) {
        double u = points[i].x / W;
        double v = points[i].y / H;
        // Glyph points left of the origin (italic overhang) would index before the path.
        int iT = std::clamp(TruncToInt(u * topSpan), 0, top.count - 1);
        int iB = std::clamp(TruncToInt(u * bottomSpan), 0, bottom.count - 1);
        points[i].x = (LONG)TruncToInt((1 - v) * top.points[iT].x + v * bottom.points[iB].x);
        points[i].y = (LONG)TruncToInt((1 - v) * top.points[iT].y + v * bottom.points[iB].y);
    }
    BeginPath(dc);
    for (int i = 0; i < count; ++i) {
        switch (types[i] & ~PT_CLOSEFIGURE) {
        case PT_MOVETO: MoveToEx(dc, points[i].x, points[i].y, nullptr); break;
        case PT_LINETO: LineTo(dc, points[i].x, points[i].y); break;
        case PT_BEZIERTO:
            if (i + 2 < count)
                PolyBezierTo(dc, &points[i], 3);
            i += 2;
            break;
        default: break;
        }
    }
    CloseFigure(dc);
    EndPath(dc);
    if (m_outlineOnly) {
        StrokePath(dc);
    } else {
        HBRUSH brush = CreateSolidBrush(m_fill.m_color1);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        FillPath(dc);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    return TRUE;
}

void CHeadline::DrawShape(CDrawContext* context)
{
    if (IsWin31Look()) {
        SetPointSize(48);
        CText::DrawShape(context);
        return;
    }
    if (m_blank)
        return;
    CDC* cdc = context->GetDC();
    HDC dc = cdc->GetSafeHdc();
    const CString savedText = m_text;
    if (!m_fieldName.IsEmpty() && GetProfileValue("Settings", "ShowFieldNames", 0) != 0)
        m_text = "<<" + m_fieldName + ">>";
    const CDoubleRect savedOutput = m_outputRect;
    m_outputRect = GetContentRect();
    m_font.lfHeight = -72;
    LOGFONT headlineFont = m_font;
    headlineFont.lfWidth = std::clamp<LONG>(headlineFont.lfWidth, -16384, 16384);  // from the file
    HFONT font = CreateFontIndirectA(&headlineFont);
    HGDIOBJ previousFont = SelectObject(dc, font);
    BuildEnvelope(cdc);
    BOOL warped = WarpText(cdc, m_topPath, m_bottomPath);
    SelectObject(dc, previousFont);
    DeleteObject(font);
    if (!warped && context->m_retry == 0) {
        // A face without outlines gets one more try in Arial.
        char face[LF_FACESIZE];
        memcpy(face, m_font.lfFaceName, sizeof(face));
        SetFaceName("Arial");
        context->m_retry = 1;
        m_outputRect = savedOutput;
        m_text = savedText;
        DrawShape(context);
        context->m_retry = 0;
        memcpy(m_font.lfFaceName, face, sizeof(face));
        return;
    }
    if (m_showGuides && m_topPath.count > 0 && m_bottomPath.count > 0) {
        HPEN pen = CreatePen(PS_SOLID, 2, m_fill.m_color1);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        Polyline(dc, m_topPath.points, m_topPath.count);
        Polyline(dc, m_bottomPath.points, m_bottomPath.count);
        MoveToEx(dc, m_topPath.points[0].x, m_topPath.points[0].y, nullptr);
        LineTo(dc, m_bottomPath.points[0].x, m_bottomPath.points[0].y);
        MoveToEx(dc, m_topPath.points[m_topPath.count - 1].x, m_topPath.points[m_topPath.count - 1].y, nullptr);
        LineTo(dc, m_bottomPath.points[m_bottomPath.count - 1].x, m_bottomPath.points[m_bottomPath.count - 1].y);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    m_outputRect = savedOutput;
    m_text = savedText;
}
