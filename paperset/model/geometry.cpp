#include "geometry.h"

#include <cmath>
#include <cstring>
#include <utility>

IMPLEMENT_SERIAL(CDoublePoint, CObject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CDoubleRect, CObject, VERSIONABLE_SCHEMA | 1001)

CPoint CDoublePoint::ToPoint() const
{
    return CPoint(RoundHalfUp(x), RoundHalfUp(y));
}

void CDoublePoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << x << y;
    else
        ar >> x >> y;
}

CRect CDoubleRect::ToRect() const
{
    return CRect(RoundHalfUp(left), RoundHalfUp(top), RoundHalfUp(right), RoundHalfUp(bottom));
}

void CDoubleRect::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << left << top << right << bottom;
    else
        ar >> left >> top >> right >> bottom;
}

CDoublePoint SizeRatio(const CDoubleRect& a, const CDoubleRect& b)
{
    return CDoublePoint(a.Width() / b.Width(), a.Height() / b.Height());
}

CDoubleRect MapFractionRect(const CDoubleRect& f, const CDoubleRect& t)
{
    double w = t.Width();
    double h = t.Height();
    return CDoubleRect(t.left + f.left * w, t.top + f.top * h, t.left + f.right * w, t.top + f.bottom * h);
}

// ---------------------------------------------------------------------------------------------

static BOOL g_win4Look = TRUE;
COLORREF g_colorBtnFace = RGB(192, 192, 192);
COLORREF g_colorBtnShadow = RGB(128, 128, 128);
COLORREF g_colorBtnHighlight = RGB(255, 255, 255);

BOOL IsWin4Look() { return g_win4Look; }
BOOL IsWin31Look() { return !g_win4Look; }
void SetWin4Look(BOOL on) { g_win4Look = on ? TRUE : FALSE; }

void ReplaceFirst(CString& text, const char* find, const char* replacement)
{
    if (find == nullptr || *find == '\0')
        return;
    int at = text.Find(find);
    if (at < 0)
        return;
    int n = (int)strlen(find);
    text = text.Left(at) + CString(replacement) + text.Mid(at + n);
}

void ReplaceAll(CString& text, const char* find, const char* replacement)
{
    if (find == nullptr || *find == '\0')
        return;
    if (replacement != nullptr && strstr(replacement, find) != nullptr) {
        // Repeating a first-occurrence replace would never end; one pass does the same job.
        CString out;
        int n = (int)strlen(find);
        int from = 0;
        for (;;) {
            int at = text.Find(find, from);
            if (at < 0)
                break;
            out += text.Mid(from, at - from);
            out += replacement;
            from = at + n;
        }
        out += text.Mid(from);
        text = out;
        return;
    }
    while (text.Find(find) >= 0)
        ReplaceFirst(text, find, replacement);
}

BOOL IsExistingFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

static RECT ClientRectOf(HWND child, HWND parent)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CompactSheetButtons(HWND sheet)
{
    HWND apply = sheet != nullptr ? GetDlgItem(sheet, 59904) : nullptr;
    if (apply == nullptr)
        return;
    HWND cancel = GetDlgItem(sheet, IDCANCEL);
    HWND ok = GetDlgItem(sheet, IDOK);
    RECT applyRect = ClientRectOf(apply, sheet);
    ShowWindow(apply, SW_HIDE);
    if (cancel == nullptr)
        return;
    RECT cancelRect = ClientRectOf(cancel, sheet);
    MoveWindow(cancel, applyRect.left, applyRect.top, applyRect.right - applyRect.left,
               applyRect.bottom - applyRect.top, TRUE);
    if (ok != nullptr)
        MoveWindow(ok, cancelRect.left, cancelRect.top, cancelRect.right - cancelRect.left,
                   cancelRect.bottom - cancelRect.top, TRUE);
}

static const char PROFILE_BREAK_MARKER[] = "YxYxYxXxXxXx";

CString GetProfileText(const char* section, const char* key, const char* defaultText)
{
    CWinApp* app = AfxGetApp();
    CString text = app != nullptr ? app->GetProfileString(section, key, defaultText)
                                  : CString(defaultText);
    if (IsWin31Look())
        ReplaceAll(text, PROFILE_BREAK_MARKER, "\r\n");
    return text;
}

void WriteProfileText(const char* section, const char* key, const char* text)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CString value(text);
    if (IsWin31Look())
        ReplaceAll(value, "\r\n", PROFILE_BREAK_MARKER);
    app->WriteProfileString(section, key, value);
}

int GetProfileValue(const char* section, const char* key, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return defaultValue;
    return (int)app->GetProfileInt(section, key, defaultValue);
}

BOOL CreateStyledPen(CPen& pen, int style, int width, COLORREF colour)
{
    HPEN handle;
    if (IsWin4Look()) {
        LOGBRUSH brush;
        brush.lbStyle = BS_SOLID;
        brush.lbColor = colour;
        brush.lbHatch = 0;
        handle = ExtCreatePen((DWORD)(style | PS_GEOMETRIC | PS_ENDCAP_SQUARE), (DWORD)width, &brush, 0, nullptr);
    } else {
        handle = CreatePen(style, width, colour);
    }
    if (handle == nullptr)
        return FALSE;
    pen.DeleteObject();
    return pen.Attach(handle);
}

// ---------------------------------------------------------------------------------------------

#include "model_host.h"

double ConvertLength(int from, int to, double value)
{
    double inches;
    switch (from) {
    case MEASURE_DOC_INCHES: inches = value * HostReduction(); break;
    case MEASURE_INCHES: inches = value; break;
    case MEASURE_SCREEN_PIXELS:
        inches = value / HostScreenResolution().cy / HostReduction();
        break;
    case MEASURE_POINTS: inches = value / 72.0; break;
    case MEASURE_DEVICE_PIXELS: inches = value / HostDeviceResolution().cy; break;
    case MEASURE_UNZOOMED_PIXELS: inches = value / HostScreenResolution().cy; break;
    default: inches = value; break;
    }
    switch (to) {
    case MEASURE_DOC_INCHES:
    case MEASURE_INCHES: return inches;
    case MEASURE_SCREEN_PIXELS:
    case MEASURE_UNZOOMED_PIXELS: return inches * HostScreenResolution().cy;
    case MEASURE_POINTS: return inches * 72.0;
    case MEASURE_DEVICE_PIXELS: return inches * HostDeviceResolution().cy;
    default: return inches;
    }
}

void FormatLength(CString& out, BOOL metric, double value, int denominator)
{
    if (metric) {
        out.Format(" %3.3f %s", value, "cm");
        return;
    }
    if (denominator < 1)
        denominator = 1;
    const char* sign = "";
    if (value < 0) {
        sign = "-";
        value = -value;
    }
    long long count = 0;
    const double step = 1.0 / denominator;
    if (!(value > 0)) {
        count = 0;
    } else if (value > 1.0e6) {
        // Counting steps one by one would take for ever; the count is the same.
        count = (long long)std::ceil(std::fmin(value, 1.0e9) * denominator);
    } else {
        double sum = 0.0;
        while (sum < value) {
            sum += step;
            ++count;
        }
    }
    long long den = denominator;
    while (count != 0 && (count & 1) == 0 && den > 1) {
        count >>= 1;
        den >>= 1;
    }
    CString whole("    ");
    long long wholeCount = 0;
    if (count >= den) {
        wholeCount = count / den;
        count = count % den;
        if (count != 0 && den != 1)
            whole.Format("  % 2d - ", (int)wholeCount);
        else
            whole.Format("  % 2d", (int)wholeCount);
    }
    CString fraction;
    if ((count != 0 && den != 1) || (count == 0 && wholeCount == 0))
        fraction.Format("%d/%d", (int)count, (int)den);
    out.Format("%s%s%s", sign, (const char*)whole, (const char*)fraction);
    out += "\"";
}

static const double PI = 3.14159265358979323846;

CPoint RotatePoint(CPoint pt, double angle, CPoint centre)
{
    if (angle == 0.0)
        return pt;
    double t = angle * PI / 180.0;
    double dx = (double)pt.x - centre.x;
    double dy = (double)pt.y - centre.y;
    double s = std::sin(t);
    double c = std::cos(t);
    return CPoint(SaturateInt((long long)TruncToInt(s * dy + c * dx) + centre.x),
                  SaturateInt((long long)TruncToInt(c * dy - s * dx) + centre.y));
}

CPoint RotatePointScaled(CPoint pt, double angle, CPoint centre, double sx)
{
    if (angle == 0.0 || sx == 0.0 || !std::isfinite(sx))
        return pt;
    double t = angle * PI / 180.0;
    double s = std::sin(t);
    double c = std::cos(t);
    double u = sx * pt.x - centre.x;
    double v = (double)pt.y - centre.y;
    double x = (centre.x + u * c + v * s) / sx;
    double y = centre.y + v * c - u * s;
    return CPoint(TruncToInt(x), TruncToInt(y));
}

void DrawLine(CDC* dc, CPoint from, CPoint to, COLORREF colour)
{
    HDC hdc = dc->GetSafeHdc();
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, from.x, from.y, nullptr);
    LineTo(hdc, to.x, to.y);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void DrawFilledRect(CDC* dc, const CRect& rect, COLORREF penColour, COLORREF brushColour, int brushKind)
{
    HDC hdc = dc->GetSafeHdc();
    HPEN pen = penColour == 1 ? nullptr : CreatePen(PS_SOLID, 1, penColour);
    HBRUSH brush = nullptr;
    if (brushKind == 0)
        brush = CreateSolidBrush(brushColour);
    else if (brushKind == 2)
        brush = CreateHatchBrush(HS_BDIAGONAL, brushColour);
    HGDIOBJ oldPen = SelectObject(hdc, pen != nullptr ? (HGDIOBJ)pen : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, brush != nullptr ? (HGDIOBJ)brush : GetStockObject(HOLLOW_BRUSH));
    Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    if (pen != nullptr)
        DeleteObject(pen);
    if (brush != nullptr)
        DeleteObject(brush);
}

static void FillSolid(HDC hdc, int x, int y, int cx, int cy, COLORREF colour)
{
    // Negative extents run from the far edge, as the framework's 3-D rectangle call does.
    RECT r = {x, y, x + cx, y + cy};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void Draw3dFrame(CDC* dc, int kind, const CRect& rect)
{
    HDC hdc = dc->GetSafeHdc();
    COLORREF topLeft = kind == 1 ? g_colorBtnHighlight : g_colorBtnShadow;
    COLORREF bottomRight = kind == 1 ? g_colorBtnShadow : g_colorBtnHighlight;
    if (IsWin4Look()) {
        int x = rect.left, y = rect.top, cx = rect.Width(), cy = rect.Height();
        FillSolid(hdc, x, y, cx - 1, 1, topLeft);
        FillSolid(hdc, x, y, 1, cy - 1, topLeft);
        FillSolid(hdc, x + cx, y, -1, cy, bottomRight);
        FillSolid(hdc, x, y + cy, cx, -1, bottomRight);
    } else {
        CRect r = rect;
        r.InflateRect(-1, -1);
        r.top += kind == 1 ? -1 : 1;
        DrawLine(dc, CPoint(r.left, r.top), CPoint(r.right, r.top), topLeft);
        DrawLine(dc, CPoint(r.left, r.top), CPoint(r.left, r.bottom), topLeft);
        DrawLine(dc, CPoint(r.right, r.top), CPoint(r.right, r.bottom), bottomRight);
        DrawLine(dc, CPoint(r.left, r.bottom), CPoint(r.right, r.bottom), bottomRight);
    }
    if (kind == 1) {
        MoveToEx(hdc, rect.left + 1, rect.bottom, nullptr);
        LineTo(hdc, rect.right, rect.bottom);
        LineTo(hdc, rect.right, rect.top);
    } else if (kind == 0) {
        MoveToEx(hdc, rect.right, rect.top, nullptr);
        LineTo(hdc, rect.left, rect.top);
        LineTo(hdc, rect.left, rect.bottom);
    }
}
