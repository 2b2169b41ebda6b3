#include "shapes.h"

#include <cmath>

#include "model_host.h"

IMPLEMENT_DYNAMIC(CShape, CDrawable)
IMPLEMENT_SERIAL(CCircle, CShape, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CRectangle, CShape, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CTriangle, CShape, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CLine, CShape, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CBlanks, CShape, VERSIONABLE_SCHEMA | 1001)

// Blank-line counts come from files; more lines than this cannot be told apart anyway.
static const LONG MAX_BLANK_LINES = 10000;

void CShape::Serialize(CArchive& ar) { CDrawable::Serialize(ar); }

CDrawable* CShape::Edit(CModelHost* host, BOOL start)
{
    if (!start)
        return this;
    if (host == nullptr)
        host = GetModelHost();
    if (host != nullptr)
        host->EditObjectProperties(this);
    return nullptr;
}

CShape* CShape::Assign(const CShape* other)
{
    CopyFrom(other);
    return this;
}

void CShape::GetShapeFrame(CRect& r, CPoint& centre)
{
    r = GetContentRect().ToRect();
    centre = CPoint(SaturateInt(((long long)r.left + r.right) >> 1), SaturateInt(((long long)r.top + r.bottom) >> 1));
}

void CCircle::Serialize(CArchive& ar) { CShape::Serialize(ar); }
CDrawable* CCircle::Clone() const { return new CCircle(*this); }

void CCircle::DrawShape(CDrawContext* context)
{
    CRect r;
    CPoint c;
    GetShapeFrame(r, c);
    Ellipse(context->GetDC()->GetSafeHdc(), r.left, r.top, r.right, r.bottom);
}

void CRectangle::Serialize(CArchive& ar) { CShape::Serialize(ar); }
CDrawable* CRectangle::Clone() const { return new CRectangle(*this); }

void CRectangle::DrawShape(CDrawContext* context)
{
    CRect r;
    CPoint c;
    GetShapeFrame(r, c);
    const CPoint corners[4] = {CPoint(r.left, r.top), CPoint(r.right, r.top), CPoint(r.right, r.bottom),
                               CPoint(r.left, r.bottom)};
    POINT points[4];
    for (int i = 0; i < 4; ++i) {
        CPoint p = RotatePoint(corners[i], m_angle, c);
        points[i] = POINT{p.x, p.y};
    }
    Polygon(context->GetDC()->GetSafeHdc(), points, 4);
}

void CTriangle::Serialize(CArchive& ar) { CShape::Serialize(ar); }
CDrawable* CTriangle::Clone() const { return new CTriangle(*this); }

void CTriangle::DrawShape(CDrawContext* context)
{
    CRect r;
    CPoint c;
    GetShapeFrame(r, c);
    const CPoint corners[3] = {CPoint(r.left, r.top), CPoint(r.right, c.y), CPoint(r.left, r.bottom)};
    POINT points[3];
    for (int i = 0; i < 3; ++i) {
        CPoint p = RotatePoint(corners[i], m_angle, c);
        points[i] = POINT{p.x, p.y};
    }
    Polygon(context->GetDC()->GetSafeHdc(), points, 3);
}

void CLine::Serialize(CArchive& ar) { CShape::Serialize(ar); }
CDrawable* CLine::Clone() const { return new CLine(*this); }

void CLine::DrawShape(CDrawContext* context)
{
    CRect r;
    CPoint c;
    GetShapeFrame(r, c);
    CPoint p1 = RotatePoint(CPoint(r.left, c.y), m_angle, c);
    CPoint p2 = RotatePoint(CPoint(r.right, c.y), m_angle, c);
    HDC hdc = context->GetDC()->GetSafeHdc();
    MoveToEx(hdc, p1.x, SaturateInt(p1.y - 1LL), nullptr);
    LineTo(hdc, p2.x, SaturateInt(p2.y - 1LL));
    MoveToEx(hdc, p1.x, SaturateInt(p1.y - 2LL), nullptr);
    LineTo(hdc, p2.x, SaturateInt(p2.y - 2LL));
}

CDrawable* CLine::HitTest(CPoint point)
{
    (void)point;
    return nullptr;
}

CDoubleRect CLine::GetExtent(int hint)
{
    (void)hint;
    double cy = (m_bounds.top + m_bounds.bottom) / 2;
    return CDoubleRect(m_bounds.left, cy - 0.125, m_bounds.right, cy + 0.125);
}

void CBlanks::Serialize(CArchive& ar)
{
    CShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)m_lineCount;
    } else {
        DWORD count = 0;
        ar >> count;
        m_lineCount = (LONG)count;
    }
}

CDrawable* CBlanks::Clone() const { return new CBlanks(*this); }

void CBlanks::DrawShape(CDrawContext* context)
{
    if (m_lineCount <= 0 || m_lineCount > MAX_BLANK_LINES)
        return;
    CRect r;
    CPoint c;
    GetShapeFrame(r, c);
    const double top = GetContentRect().top;
    const int spacing = TruncToInt(((double)r.bottom - r.top) / m_lineCount);
    HDC hdc = context->GetDC()->GetSafeHdc();
    for (LONG i = 1; i <= m_lineCount; ++i) {
        int y = TruncToInt(top + (double)i * spacing);
        CPoint a = RotatePoint(CPoint(r.left, y), m_angle, c);
        CPoint b = RotatePoint(CPoint(r.right, y), m_angle, c);
        MoveToEx(hdc, a.x, a.y, nullptr);
        LineTo(hdc, b.x, b.y);
    }
}
