// Inch-based value records, length conversion, integer rotation and the small
// drawing and text helpers shared by the model and the dialogs.
#pragma once

#include <mfc.h>

class CDoublePoint : public CObject {
    DECLARE_SERIAL(CDoublePoint)
public:
    CDoublePoint() : x(0.0), y(0.0) {}
    CDoublePoint(double ax, double ay) : x(ax), y(ay) {}
    CDoublePoint(const CDoublePoint& o) : CObject(), x(o.x), y(o.y) {}
    CDoublePoint& operator=(const CDoublePoint& o) { x = o.x; y = o.y; return *this; }

    static CDoublePoint FromPoint(const POINT& pt) { return CDoublePoint(pt.x, pt.y); }
    // Integer point, each coordinate rounded by adding 0.5 and truncating.
    CPoint ToPoint() const;

    bool operator==(const CDoublePoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CDoublePoint& o) const { return !(*this == o); }

    void Serialize(CArchive& ar) override;

    double x;
    double y;
};

class CDoubleRect : public CObject {
    DECLARE_SERIAL(CDoubleRect)
public:
    CDoubleRect() : left(0.0), top(0.0), right(0.0), bottom(0.0) {}
    CDoubleRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    CDoubleRect(const CDoubleRect& o) : CObject(), left(o.left), top(o.top), right(o.right), bottom(o.bottom) {}
    CDoubleRect& operator=(const CDoubleRect& o)
    {
        left = o.left; top = o.top; right = o.right; bottom = o.bottom;
        return *this;
    }

    CDoublePoint Size() const { return CDoublePoint(right - left, bottom - top); }
    CDoublePoint CenterPoint() const { return CDoublePoint((left + right) / 2, (top + bottom) / 2); }
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    // Each edge rounded by adding 0.5 and truncating.
    CRect ToRect() const;

    bool operator==(const CDoubleRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CDoubleRect& o) const { return !(*this == o); }

    void Serialize(CArchive& ar) override;

    double left;
    double top;
    double right;
    double bottom;
};

// Truncates towards zero. Values come from files, so out of range saturates (NaN gives 0)
// instead of being undefined.
inline int TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

inline int SaturateInt(long long v)
{
    return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? (int)(-2147483647 - 1) : (int)v;
}

// Adds 0.5 and truncates towards zero: the model's one rounding of device values.
inline int RoundHalfUp(double v) { return TruncToInt(v + 0.5); }

CDoublePoint SizeRatio(const CDoubleRect& a, const CDoubleRect& b);
CDoubleRect MapFractionRect(const CDoubleRect& fractions, const CDoubleRect& target);

enum MeasureKind {
    MEASURE_DOC_INCHES = 0,
    MEASURE_INCHES = 1,
    MEASURE_SCREEN_PIXELS = 2,
    MEASURE_POINTS = 3,
    MEASURE_DEVICE_PIXELS = 4,
    MEASURE_UNZOOMED_PIXELS = 5,
};

double ConvertLength(int from, int to, double value);
void FormatLength(CString& out, BOOL metric, double value, int denominator);

CPoint RotatePoint(CPoint pt, double angle, CPoint centre);
CPoint RotatePointScaled(CPoint pt, double angle, CPoint centre, double sx);

void DrawLine(CDC* dc, CPoint from, CPoint to, COLORREF colour);
// A pen colour of 1 means no pen; brush kind 0 solid, 2 backward-diagonal hatch, else hollow.
void DrawFilledRect(CDC* dc, const CRect& rect, COLORREF penColour, COLORREF brushColour, int brushKind);
void Draw3dFrame(CDC* dc, int kind, const CRect& rect);

BOOL IsWin4Look();
BOOL IsWin31Look();
// The application sets the look flag and reads the button colours once at start-up.
void SetWin4Look(BOOL on);
extern COLORREF g_colorBtnFace;
extern COLORREF g_colorBtnShadow;
extern COLORREF g_colorBtnHighlight;

void ReplaceFirst(CString& text, const char* find, const char* replacement);
void ReplaceAll(CString& text, const char* find, const char* replacement);
BOOL IsExistingFile(const char* path);
// In a property sheet with an Apply button (control 59904): hides it, moves Cancel into its
// place and OK into Cancel's; does nothing to a sheet without one.
void CompactSheetButtons(HWND sheet);

// Profile strings that may hold line breaks (stored with a marker in the 3.1 look).
CString GetProfileText(const char* section, const char* key, const char* defaultText);
void WriteProfileText(const char* section, const char* key, const char* text);
// Integer profile value; the default when no application profile exists.
int GetProfileValue(const char* section, const char* key, int defaultValue);

// Geometric pen with square caps in the Windows 4 look, a cosmetic pen otherwise.
BOOL CreateStyledPen(CPen& pen, int style, int width, COLORREF colour);
