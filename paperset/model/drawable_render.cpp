// The fixed drawing pipeline every drawable runs: background, attached object,
// stepped shadow, fill (solid or a ramp masked by the shape) and screen guides.
#include <algorithm>
#include <cmath>

#include "drawable.h"
#include "model_host.h"

// Loops of a shadow or a ramp are bounded: the values come from files.
static const DWORD MAX_SHADOW_STEPS = 1000;
static const double MAX_RAMP_STEPS = 4096.0;
static const int MAX_RAMP_SIDE = 16384;
static const long long MAX_RAMP_PIXELS = 1 << 26;

static CDoublePoint RoundedCentre(const CDoubleRect& r)
{
    CDoublePoint c = r.CenterPoint();
    return CDoublePoint(RoundHalfUp(c.x), RoundHalfUp(c.y));
}

void CDrawable::DrawBackground(CDrawContext* context)
{
    if (m_background.m_kind != SHADING_NONE) {
        HDC hdc = context->GetDC()->GetSafeHdc();
        HBRUSH brush = CreateSolidBrush(m_background.m_color1);
        HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(hdc, brush);
        CPolygonPoints poly = MakeRotatedRectPolygon(m_outputRect, m_angle, RoundedCentre(m_outputRect));
        Polygon(hdc, poly.m_points, poly.m_count);
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(brush);
    }
    DrawMarginOutline(context);
}

void CDrawable::DrawMarginOutline(CDrawContext* context)
{
    if (!context->m_screen || GetProfileValue("Preference", "ShowInternalMargin", 0) == 0)
        return;
    CDoubleRect content = GetContentRect();
    if (content == m_outputRect)
        return;
    HDC hdc = context->GetDC()->GetSafeHdc();
    HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(hdc, pen);
    CPolygonPoints poly = MakeRotatedRectPolygon(content, m_angle, RoundedCentre(content));
    Polyline(hdc, poly.m_points, poly.m_count);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void CDrawable::DrawAttached(CDrawContext* context)
{
    if (m_attached == nullptr || m_attached == this)
        return;
    m_attached->m_parent = this;
    m_attached->Draw(context);
    m_attached->m_parent = nullptr;
}

CDrawable* MakeShadowCopy(const CDrawable* object)
{
    CDrawable* copy = object->Clone();
    copy->m_shadow = CShadow();
    copy->m_border = CBorder();
    copy->m_fill = object->m_fill;
    copy->m_fill.m_kind = SHADING_SOLID;
    copy->m_background.m_kind = SHADING_NONE;
    copy->DeleteAttached();
    return copy;
}

static int Channel(DWORD colour, int shift) { return (int)((colour >> shift) & 0xFF); }

static BYTE ClampByte(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v > 255.0)
        return 255;
    return (BYTE)v;
}

void CDrawable::DrawShadow(CDrawContext* context)
{
    if (m_shadow.m_on == 0 || m_shadow.m_steps < 1 || (m_flags & CONTAINER_FLAG) != 0)
        return;
    DWORD steps = std::min(m_shadow.m_steps, MAX_SHADOW_STEPS);
    CDrawable* copy = MakeShadowCopy(this);
    HDC hdc = context->GetDC()->GetSafeHdc();
    double delta[3];
    for (int c = 0; c < 3; ++c)
        delta[c] = (double)((Channel(m_shadow.m_farColor, 8 * c) - Channel(m_shadow.m_nearColor, 8 * c)) / (int)steps);
    CDoublePoint centre = m_outputRect.CenterPoint();
    CDoubleRect rect0 = m_outputRect;
    for (DWORD i = steps; i >= 1; --i) {
        double f = (double)i / steps;
        double dx = ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, m_shadow.m_offset.x) * f;
        double dy = ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, m_shadow.m_offset.y) * f;
        double k = m_shadow.m_scale;
        copy->m_outputRect = CDoubleRect(centre.x + (rect0.left - centre.x) * k + dx,
                                         centre.y + (rect0.top - centre.y) * k + dy,
                                         centre.x + (rect0.right - centre.x) * k + dx,
                                         centre.y + (rect0.bottom - centre.y) * k + dy);
        BYTE rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = (BYTE)(TruncToInt(Channel(m_shadow.m_nearColor, 8 * c) + i * delta[c]) & 0xFF);
        COLORREF colour = RGB(rgb[0], rgb[1], rgb[2]);
        CPen pen;
        CreateStyledPen(pen, PS_SOLID, 1, colour);
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ oldPen = SelectObject(hdc, pen.GetSafeHandle());
        HGDIOBJ oldBrush = SelectObject(hdc, brush);
        copy->m_fill.m_color1 = colour;
        copy->DrawShape(context);
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(brush);
    }
    delete copy;
}

// Colour i of a ramp from c1 to c2 in `steps` steps.
static COLORREF RampColour(DWORD c1, DWORD c2, double steps, double i)
{
    BYTE rgb[3];
    for (int c = 0; c < 3; ++c) {
        double a = Channel(c1, 8 * c);
        double delta = (Channel(c2, 8 * c) - a) / steps;
        rgb[c] = ClampByte(std::trunc(a + i * delta));
    }
    return RGB(rgb[0], rgb[1], rgb[2]);
}

static void FillShape(HDC hdc, COLORREF colour, int kind, int l, int t, int r, int b, POINT p1 = {}, POINT p2 = {})
{
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(hdc, brush);
    if (kind == 0)
        Rectangle(hdc, l, t, r, b);
    else if (kind == 1)
        Ellipse(hdc, l, t, r, b);
    else
        Pie(hdc, l, t, r, b, p1.x, p1.y, p2.x, p2.y);
    SelectObject(hdc, old);
    DeleteObject(brush);
}

void CDrawable::DrawFill(CDrawContext* context)
{
    const DWORD kind = m_fill.m_kind;
    if (kind == SHADING_NONE) {
        DrawShape(context);
        return;
    }
    CDC* target = context->GetDC();
    HDC hdc = target->GetSafeHdc();
    if (kind == SHADING_SOLID) {
        HBRUSH brush = CreateSolidBrush(m_fill.m_color1);
        HGDIOBJ old = SelectObject(hdc, brush);
        DrawShape(context);
        SelectObject(hdc, old);
        DeleteObject(brush);
        return;
    }
    if (kind != SHADING_VERTICAL && kind != SHADING_RADIAL && kind != SHADING_CONICAL)
        return;
    double steps = m_fill.m_steps;
    if (!(steps > 0.0) || !std::isfinite(steps))
        return;
    steps = std::min(steps, MAX_RAMP_STEPS);
    const int w = RoundHalfUp(m_outputRect.Width());
    const int h = RoundHalfUp(m_outputRect.Height());
    if (w <= 0 || h <= 0)
        return;
    if (w > MAX_RAMP_SIDE || h > MAX_RAMP_SIDE || (long long)w * h > MAX_RAMP_PIXELS) {
        // Off-screen bitmaps that large cannot be made: the first colour fills the shape.
        HBRUSH brush = CreateSolidBrush(m_fill.m_color1);
        HGDIOBJ old = SelectObject(hdc, brush);
        DrawShape(context);
        SelectObject(hdc, old);
        DeleteObject(brush);
        return;
    }
    const double r = std::sqrt((w / 2.0) * (w / 2.0) + (h / 2.0) * (h / 2.0));
    const double dx = r - w / 2.0;
    const double dy = r - h / 2.0;
    const double D = 2 * r;
    const DWORD c1 = m_fill.m_color1;
    const DWORD c2 = m_fill.m_color2;

    HDC rampDC = CreateCompatibleDC(hdc);
    HBITMAP rampBitmap = CreateCompatibleBitmap(hdc, w, h);
    HGDIOBJ rampOldBitmap = SelectObject(rampDC, rampBitmap);
    HGDIOBJ rampOldPen = SelectObject(rampDC, GetStockObject(NULL_PEN));
    FillShape(rampDC, RGB(0, 0, 0), 0, 0, 0, w, h);
    if (kind == SHADING_VERTICAL) {
        double y0 = 0;
        for (int i = 0; i < steps + 1; ++i) {
            double y1 = std::trunc(y0 + h / steps);
            if (i == steps)
                y1 = std::trunc((double)h) + 1;
            FillShape(rampDC, RampColour(c1, c2, steps, i), 0, 0, (int)y0 - 1, w + 1, (int)y1);
            y0 = y1;
        }
    } else if (kind == SHADING_RADIAL) {
        double s = D / steps;
        int ox = TruncToInt(dx);
        int oy = TruncToInt(dy);
        for (int k = 0; k < steps + 1; ++k) {
            double i = std::max(k - 1, 0) * s / 2;
            FillShape(rampDC, RampColour(c1, c2, steps, k), 1, RoundHalfUp(i) - ox, RoundHalfUp(i) - oy,
                      RoundHalfUp(D - i) - ox, RoundHalfUp(D - i) - oy);
        }
    } else {
        int n = TruncToInt(steps);
        double a = 360.0 / steps;
        double R = std::sqrt((D / 2) * (D / 2) * 2);
        int bl = -TruncToInt(dx), bt = -TruncToInt(dy);
        int br = w + TruncToInt(dx), bb = h + TruncToInt(dy);
        auto radial = [&](double degrees) {
            double t = degrees * 3.14159265358979323846 / 180.0;
            POINT p;
            p.x = (LONG)TruncToInt(R * std::cos(t) + D / 2);
            p.y = (LONG)TruncToInt(R * std::sin(t) + D / 2);
            return p;
        };
        for (int i = 0; i < n; ++i) {
            int index = i < n / 2 ? 2 * i : 2 * n - 2 - 2 * i;
            FillShape(rampDC, RampColour(c1, c2, steps, index), 2, bl, bt, br, bb, radial((i + 1) * a), radial(i * a));
        }
    }

    HDC maskDC = CreateCompatibleDC(hdc);
    HBITMAP maskBitmap = CreateCompatibleBitmap(hdc, w, h);
    HGDIOBJ maskOldBitmap = SelectObject(maskDC, maskBitmap);
    HGDIOBJ maskOldPen = SelectObject(maskDC, GetStockObject(NULL_PEN));
    HGDIOBJ maskOldBrush = SelectObject(maskDC, GetStockObject(WHITE_BRUSH));
    Rectangle(maskDC, 0, 0, w + 1, h + 1);
    SetROP2(maskDC, R2_BLACK);

    CDC maskCDC;
    maskCDC.Attach(maskDC);
    CDoubleRect savedOutput = m_outputRect;
    context->SetDC(&maskCDC);
    m_outputRect = CDoubleRect(0, 0, w, h);
    DrawShape(context);
    m_outputRect = savedOutput;
    context->SetDC(target);
    maskCDC.Detach();

    const int x = TruncToInt(savedOutput.left);
    const int y = TruncToInt(savedOutput.top);
    BitBlt(hdc, x, y, w, h, maskDC, 0, 0, SRCAND);
    BitBlt(maskDC, 0, 0, w, h, nullptr, 0, 0, DSTINVERT);
    BitBlt(rampDC, 0, 0, w, h, maskDC, 0, 0, SRCAND);
    BitBlt(hdc, x, y, w, h, rampDC, 0, 0, SRCPAINT);

    SelectObject(maskDC, maskOldBrush);
    SelectObject(maskDC, maskOldPen);
    SelectObject(maskDC, maskOldBitmap);
    DeleteObject(maskBitmap);
    DeleteDC(maskDC);
    SelectObject(rampDC, rampOldPen);
    SelectObject(rampDC, rampOldBitmap);
    DeleteObject(rampBitmap);
    DeleteDC(rampDC);
}

void CDrawable::DrawOutline(CDrawContext* context)
{
    if (!context->m_screen)
        return;
    if (GetProfileValue("Preference", "ShowObjectShape", 0) == 0 && GetProfileValue("PrintAlign", "TestPrint", 0) == 0)
        return;
    if (m_parent == nullptr || IsProject() || IsAnnotation())
        return;
    DrawDropEdge(context);
    CDC* dc = context->GetDC();
    HDC hdc = dc->GetSafeHdc();
    CPen pen;
    CreateStyledPen(pen, PS_DOT, 1, GetBorderColor(3));
    HGDIOBJ old = SelectObject(hdc, pen.GetSafeHandle());
    CPolygonPoints poly = MakeRotatedRectPolygon(m_outputRect, m_angle, RoundedCentre(m_outputRect));
    for (int i = 0; i < 4; ++i)
        poly.DrawEdge(dc, i);
    SelectObject(hdc, old);
}

void CDrawable::DrawDropEdge(CDrawContext* context)
{
    if (m_border.m_dropEdge == 0)
        return;
    HDC hdc = context->GetDC()->GetSafeHdc();
    double d = ConvertLength(MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, 0.095);
    const CDoubleRect& o = m_outputRect;
    CDoublePoint centre = RoundedCentre(o);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    CPolygonPoints right = MakeRotatedRectPolygon(CDoubleRect(o.right, o.top + d, o.right + d, o.bottom + d), m_angle, centre);
    CPolygonPoints bottom = MakeRotatedRectPolygon(CDoubleRect(o.left + d, o.bottom, o.right + d, o.bottom + d), m_angle, centre);
    Polygon(hdc, right.m_points, right.m_count);
    Polygon(hdc, bottom.m_points, bottom.m_count);
    SelectObject(hdc, old);
}
