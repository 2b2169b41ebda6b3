#include "attributes.h"

#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CBorder, CObject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CShadow, CObject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CShading, CObject, VERSIONABLE_SCHEMA | 1001)

static const COLORREF BORDER_COLORS[BORDER_COLOR_COUNT] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),     RGB(192, 192, 192), RGB(128, 128, 128),
    RGB(0, 255, 255),   RGB(255, 0, 255),   RGB(255, 255, 0), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(0, 0, 255),     RGB(0, 0, 128),     RGB(0, 128, 128), RGB(128, 0, 128),   RGB(128, 128, 0),
    RGB(128, 0, 0),     RGB(0, 128, 0),
};

static const double EDGE_WIDTHS[EDGE_STYLE_COUNT] = {0.75, 1.5, 2.25, 3.0, 4.25, 6.0, 0.75, 1.5, 2.25, 0.75, 0.75};

COLORREF GetBorderColor(int index)
{
    if (index < 0 || index >= BORDER_COLOR_COUNT)
        return RGB(0, 0, 0);
    return BORDER_COLORS[index];
}

double GetEdgeStyleWidth(int style)
{
    if (style < 0 || style >= EDGE_STYLE_COUNT)
        return 0.0;
    return EDGE_WIDTHS[style];
}

BOOL IsSolidEdgeStyle(int style) { return style >= 0 && style <= 5; }
BOOL IsDoubleEdgeStyle(int style) { return style >= 6 && style <= 8; }

// ---------------------------------------------------------------------------------------------

CBorder::CBorder()
    : m_edgeStyles(0xFFFFFFFF), m_edgeColors(0x02020202), m_reserved1(0xFFFFFFFF), m_dropEdge(0), m_reserved2(0)
{
}

CBorder::CBorder(const CBorder& o) : CObject() { *this = o; }

CBorder& CBorder::operator=(const CBorder& o)
{
    m_edgeStyles = o.m_edgeStyles;
    m_edgeColors = o.m_edgeColors;
    m_reserved1 = o.m_reserved1;
    m_dropEdge = o.m_dropEdge;
    m_reserved2 = o.m_reserved2;
    return *this;
}

bool CBorder::operator==(const CBorder& o) const
{
    return m_edgeStyles == o.m_edgeStyles && m_edgeColors == o.m_edgeColors && m_reserved1 == o.m_reserved1
        && m_dropEdge == o.m_dropEdge && m_reserved2 == o.m_reserved2;
}

static DWORD PackEdges(BYTE left, BYTE top, BYTE right, BYTE bottom)
{
    return ((DWORD)left << 24) | ((DWORD)top << 16) | ((DWORD)right << 8) | (DWORD)bottom;
}

static void UnpackEdges(DWORD v, BYTE& left, BYTE& top, BYTE& right, BYTE& bottom)
{
    left = (BYTE)(v >> 24);
    top = (BYTE)(v >> 16);
    right = (BYTE)(v >> 8);
    bottom = (BYTE)v;
}

void CBorder::SetEdgeStyles(BYTE l, BYTE t, BYTE r, BYTE b) { m_edgeStyles = PackEdges(l, t, r, b); }
void CBorder::SetEdgeColors(BYTE l, BYTE t, BYTE r, BYTE b) { m_edgeColors = PackEdges(l, t, r, b); }
void CBorder::GetEdgeStyles(BYTE& l, BYTE& t, BYTE& r, BYTE& b) const { UnpackEdges(m_edgeStyles, l, t, r, b); }
void CBorder::GetEdgeColors(BYTE& l, BYTE& t, BYTE& r, BYTE& b) const { UnpackEdges(m_edgeColors, l, t, r, b); }

void CBorder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_edgeStyles << m_edgeColors << m_reserved1 << m_dropEdge << m_reserved2;
    else
        ar >> m_edgeStyles >> m_edgeColors >> m_reserved1 >> m_dropEdge >> m_reserved2;
}

// ---------------------------------------------------------------------------------------------

CShadow::CShadow() { SetDefaults(); }

CShadow::CShadow(const CShadow& o) : CObject() { *this = o; }

CShadow& CShadow::operator=(const CShadow& o)
{
    m_on = o.m_on;
    m_steps = o.m_steps;
    m_offset = o.m_offset;
    m_scale = o.m_scale;
    m_nearColor = o.m_nearColor;
    m_farColor = o.m_farColor;
    return *this;
}

bool CShadow::operator==(const CShadow& o) const
{
    return m_on == o.m_on && m_steps == o.m_steps && m_offset == o.m_offset && m_scale == o.m_scale
        && m_nearColor == o.m_nearColor && m_farColor == o.m_farColor;
}

void CShadow::SetDefaults()
{
    m_on = 0;
    m_steps = 1;
    m_offset = CDoublePoint(0.05, 0.05);
    m_scale = 1.0;
    m_nearColor = 0xC0C0C0;
    m_farColor = 0xC0C0C0;
}

void CShadow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_offset.Serialize(ar);
        ar << m_on << m_steps << m_scale << m_nearColor << m_farColor;
    } else {
        m_offset.Serialize(ar);
        ar >> m_on >> m_steps >> m_scale >> m_nearColor >> m_farColor;
        if (m_on == 0)
            SetDefaults();
    }
}

// ---------------------------------------------------------------------------------------------

CShading::CShading() : CShading(FALSE) {}

CShading::CShading(BOOL background)
    : m_kind(SHADING_NONE), m_color1(background ? 0xC0C0C0 : 0), m_color2(background ? 0 : 0xC0C0C0), m_steps(20.0)
{
    memset(m_pattern, 0, sizeof(m_pattern));
}

CShading::CShading(const CShading& o) : CObject() { *this = o; }

CShading& CShading::operator=(const CShading& o)
{
    m_kind = o.m_kind;
    m_color1 = o.m_color1;
    m_color2 = o.m_color2;
    m_steps = o.m_steps;
    memcpy(m_pattern, o.m_pattern, sizeof(m_pattern));
    return *this;
}

bool CShading::operator==(const CShading& o) const
{
    return m_kind == o.m_kind && m_color1 == o.m_color1 && m_color2 == o.m_color2 && m_steps == o.m_steps
        && memcmp(m_pattern, o.m_pattern, sizeof(m_pattern)) == 0;
}

void CShading::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_kind << m_color1 << m_color2 << m_steps;
        ar.Write(m_pattern, sizeof(m_pattern));
    } else {
        ar >> m_kind >> m_color1 >> m_color2 >> m_steps;
        if (ar.Read(m_pattern, sizeof(m_pattern)) != sizeof(m_pattern))
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}

// ---------------------------------------------------------------------------------------------

static void StrokeEdge(HDC hdc, int style, COLORREF colour, int width, int penStyle, int x1, int y1, int x2, int y2)
{
    CPen pen;
    if (!CreateStyledPen(pen, penStyle, width, colour))
        return;
    HGDIOBJ old = SelectObject(hdc, pen.GetSafeHandle());
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
    SelectObject(hdc, old);
    (void)style;
}

void DrawBorderEdge(CDC* dc, int style, int colorIndex, int x1, int y1, int x2, int y2, BOOL horizontal, double factor)
{
    if (style < 0 || style > 10)
        return;
    HDC hdc = dc->GetSafeHdc();
    int ppiY = GetDeviceCaps(hdc, LOGPIXELSY);
    int w = TruncToInt(GetEdgeStyleWidth(style) * ppiY * factor / 72.0);
    COLORREF colour = GetBorderColor(colorIndex);
    // Pulls both ends of the edge in along its direction.
    auto pulled = [&](double inset, int& ax, int& ay, int& bx, int& by) {
        int d = TruncToInt(inset);
        ax = x1; ay = y1; bx = x2; by = y2;
        if (horizontal) {
            int sign = x2 >= x1 ? 1 : -1;
            ax += sign * d;
            bx -= sign * d;
        } else {
            int sign = y2 >= y1 ? 1 : -1;
            ay += sign * d;
            by -= sign * d;
        }
    };
    int ax, ay, bx, by;
    if (IsSolidEdgeStyle(style)) {
        pulled(w, ax, ay, bx, by);
        StrokeEdge(hdc, style, colour, w, PS_SOLID, ax, ay, bx, by);
    } else if (IsDoubleEdgeStyle(style)) {
        static const double ENDS[3] = {1.0, 2.0, 1.5};
        pulled(ENDS[style - 6] * w, ax, ay, bx, by);
        int off = TruncToInt(1.5 * w);
        if (horizontal) {
            StrokeEdge(hdc, style, colour, w, PS_SOLID, ax, ay - off, bx, by - off);
            StrokeEdge(hdc, style, colour, w, PS_SOLID, ax, ay + off, bx, by + off);
        } else {
            StrokeEdge(hdc, style, colour, w, PS_SOLID, ax - off, ay, bx - off, by);
            StrokeEdge(hdc, style, colour, w, PS_SOLID, ax + off, ay, bx + off, by);
        }
    } else {
        pulled(w / 2.0, ax, ay, bx, by);
        StrokeEdge(hdc, style, colour, w, style == 9 ? PS_DASH : PS_DOT, ax, ay, bx, by);
    }
}
