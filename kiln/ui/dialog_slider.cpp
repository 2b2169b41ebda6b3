#include "kiln/ui/dialog_slider.h"

#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int TRACK_HEIGHT = 4;
constexpr int HIT_MARGIN = 5;
constexpr int THUMB_HALF = 3;
constexpr int THUMB_ABOVE = 4;
constexpr int THUMB_BELOW = 8;

void FillColor(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A sunken groove: shadow above and left, highlight below and right, white inside.
void DrawGroove(HDC dc, int left, int top, int right, int bottom)
{
    FillColor(dc, RECT{left, top, right, bottom}, RGB(255, 255, 255));
    FillColor(dc, RECT{left, top, right, top + 1}, g_uiShadowColor);
    FillColor(dc, RECT{left, top, left + 1, bottom}, g_uiShadowColor);
    FillColor(dc, RECT{left, bottom - 1, right, bottom}, g_uiHighlightColor);
    FillColor(dc, RECT{right - 1, top, right, bottom}, g_uiHighlightColor);
}

void DrawThumb(HDC dc, const RECT& r)
{
    FillColor(dc, r, RGB(0, 0, 0));
    FillColor(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, g_uiFaceColor);
    FillColor(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.top + 2}, g_uiHighlightColor);
    FillColor(dc, RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, g_uiHighlightColor);
}

bool InRect(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

POINT CursorInDialog(HWND dialog)
{
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(dialog, &p);
    return p;
}

} // namespace

CDialogSlider::CDialogSlider(HWND dialog, int x, int y, int width, double minimum, double maximum,
                             int settingsKey, int editId, int decimal, double start)
    : m_dialog(dialog), m_x(x), m_y(y), m_width(std::max(width, 1)), m_minimum(minimum),
      m_maximum(maximum > minimum ? maximum : minimum), m_settingsKey(settingsKey),
      m_editId(editId), m_decimal(decimal), m_value(start)
{
    if (m_settingsKey != -1)
        m_value = ReadSettingDouble(m_settingsKey, 0.0);
    ClampToRange(&m_value);
    char text[64];
    FormatValue(text, sizeof(text));
    SetDialogItemTextIfChanged(m_dialog, m_editId, text);
}

CDialogSlider::~CDialogSlider() = default;

void CDialogSlider::ClampToRange(double* value) const
{
    if (!value)
        return;
    if (!(*value >= m_minimum)) // a NaN takes the minimum too
        *value = m_minimum;
    if (*value > m_maximum)
        *value = m_maximum;
}

void CDialogSlider::FormatValue(char* buffer, int size) const
{
    if (m_decimal)
    {
        std::snprintf(buffer, size, "%g", std::trunc(m_value * 10.0) / 10.0);
        DotToDecimal(buffer);
    }
    else if (m_minimum < 0.0 && m_value > 0.0)
        std::snprintf(buffer, size, "+%d", static_cast<int>(m_value));
    else
        std::snprintf(buffer, size, "%d", static_cast<int>(m_value));
}

int CDialogSlider::ThumbOffset() const
{
    double range = m_maximum - m_minimum;
    if (!(range > 0.0))
        return 0;
    return static_cast<int>((m_value - m_minimum) * m_width / range);
}

RECT CDialogSlider::GetHitRect() const
{
    if (!m_visible)
        return RECT{-30000, -30000, -30000, -30000};
    return RECT{m_x - HIT_MARGIN, m_y - HIT_MARGIN, m_x + m_width + HIT_MARGIN, m_y + TRACK_HEIGHT + HIT_MARGIN};
}

RECT CDialogSlider::GetDrawRect() const
{
    return RECT{m_x - THUMB_HALF - 1, m_y - THUMB_ABOVE, m_x + m_width + THUMB_HALF + 2, m_y + THUMB_BELOW};
}

RECT CDialogSlider::GetThumbRect() const
{
    int cx = m_x + ThumbOffset();
    return RECT{cx - THUMB_HALF, m_y - THUMB_ABOVE, cx + THUMB_HALF + 1, m_y + THUMB_BELOW};
}

void CDialogSlider::Draw(HDC dc, int full)
{
    if (!dc || !m_visible)
        return;
    int offset = ThumbOffset();
    if (full || m_drawnOffset < 0)
    {
        RECT area = GetDrawRect();
        FillRect(dc, &area, GetUiFaceBrush());
    }
    else if (m_drawnOffset != offset)
    {
        // Wipe the old thumb and mend the groove under it.
        int cx = m_x + m_drawnOffset;
        RECT old{cx - THUMB_HALF, m_y - THUMB_ABOVE, cx + THUMB_HALF + 1, m_y + THUMB_BELOW};
        FillRect(dc, &old, GetUiFaceBrush());
    }
    DrawGroove(dc, m_x, m_y, m_x + m_width + 1, m_y + TRACK_HEIGHT);
    DrawThumb(dc, GetThumbRect());
    m_drawnOffset = offset;
}

void CDialogSlider::Redraw(int full)
{
    HDC dc = GetDC(m_dialog);
    Draw(dc, full);
    ReleaseDC(m_dialog, dc);
}

void CDialogSlider::PaintUpdate()
{
    RECT update{};
    RECT area = GetDrawRect();
    RECT overlap{};
    if (GetUpdateRect(m_dialog, &update, FALSE) && !IntersectRect(&overlap, &update, &area))
        return;
    Redraw(1);
}

void CDialogSlider::SetValue(double value, int forced)
{
    ClampToRange(&value);
    if (!forced && (m_dragging || std::fabs(value - m_value) < 0.001))
        return;
    m_value = value;
    Redraw(0);
}

double CDialogSlider::ValueFromX(int x) const
{
    double value = m_minimum + static_cast<double>(x - m_x) * (m_maximum - m_minimum) / m_width;
    value = m_decimal ? std::trunc(value * 10.0) / 10.0 : std::trunc(value);
    ClampToRange(&value);
    return value;
}

int CDialogSlider::OnButtonDown(POINT point)
{
    if (!InRect(GetHitRect(), point))
        return 0;
    bool first = true;
    do
    {
        POINT p = first ? point : CursorInDialog(m_dialog);
        first = false;
        double value = ValueFromX(p.x);
        if (std::fabs(value - m_value) >= 0.001)
        {
            m_value = value;
            Redraw(0);
            UpdateEditText();
            if (m_changed)
                m_changed();
            if (m_valueCallback)
                m_valueCallback(m_dialog);
        }
        m_dragging = true;
    } while (IsLeftButtonDown());
    m_dragging = false;
    return 1;
}

void CDialogSlider::UpdateEditText()
{
    char text[64];
    FormatValue(text, sizeof(text));
    SetDialogItemTextIfChanged(m_dialog, m_editId, text);
    SelectDialogItemText(m_dialog, m_editId);
    SetFocus(nullptr);
}

void CDialogSlider::SaveSetting() const
{
    if (m_settingsKey == -1)
        return;
    double value = m_value;
    ClampToRange(&value);
    WriteSettingDouble(m_settingsKey, value);
}

void CDialogSlider::Show()
{
    m_visible = true;
    Redraw(1);
}

void CDialogSlider::Hide()
{
    m_visible = false;
    m_drawnOffset = -1;
}

CDecimalSlider::CDecimalSlider(HWND dialog, POINT position, int width, int editId, int start)
    : m_maximum(std::max(width, 1)), m_position(std::clamp(start, 0, std::max(width, 1))),
      m_dialog(dialog), m_origin(position), m_width(std::max(width, 1)), m_editId(editId)
{
}

void CDecimalSlider::Draw(HDC dc, int full)
{
    if (!dc)
        return;
    RECT area{m_origin.x - THUMB_HALF - 1, m_origin.y - THUMB_ABOVE, m_origin.x + m_width + THUMB_HALF + 2,
              m_origin.y + THUMB_BELOW};
    (void)full; // the thumb's old place is always wiped with the rest
    FillRect(dc, &area, GetUiFaceBrush());
    DrawGroove(dc, m_origin.x, m_origin.y, m_origin.x + m_width + 1, m_origin.y + TRACK_HEIGHT);
    int cx = m_origin.x + m_position;
    DrawThumb(dc, RECT{cx - THUMB_HALF, m_origin.y - THUMB_ABOVE, cx + THUMB_HALF + 1, m_origin.y + THUMB_BELOW});
}

void CDecimalSlider::Redraw()
{
    HDC dc = GetDC(m_dialog);
    Draw(dc, 0);
    ReleaseDC(m_dialog, dc);
}

double CDecimalSlider::GetValue() const
{
    char text[256];
    GetDialogItemText(m_dialog, m_editId, text, sizeof(text));
    DecimalToDot(text);
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || !(value >= 0.1))
        return 0.1;
    return std::min(value, 3.0);
}

int CDecimalSlider::OnButtonDown(POINT point)
{
    RECT hit{m_origin.x - HIT_MARGIN, m_origin.y - HIT_MARGIN, m_origin.x + m_width + HIT_MARGIN, m_origin.y + 5};
    if (!InRect(hit, point))
        return 0;
    bool first = true;
    do
    {
        POINT p = first ? point : CursorInDialog(m_dialog);
        first = false;
        int position = std::clamp(static_cast<int>(p.x - m_origin.x), 0, m_width);
        if (position != m_position)
        {
            m_position = position;
            Redraw();
            UpdateEditText();
            if (m_changed)
                m_changed();
        }
        m_dragging = true;
    } while (IsLeftButtonDown());
    m_dragging = false;
    return 1;
}

void CDecimalSlider::SetMiddle()
{
    SetPosition(m_minimum + (m_maximum - m_minimum) / 2);
}

void CDecimalSlider::SetPosition(int position)
{
    position = std::clamp(position, 0, m_width);
    if (position == m_position || m_dragging)
        return;
    m_position = position;
    Redraw();
}

void CDecimalSlider::UpdateEditText()
{
    if (m_position >= m_width)
        return;
    double gamma = 0.5 / (1.0 - static_cast<double>(m_position) / m_width) + 0.005;
    gamma = std::clamp(gamma, 0.1, 3.0);
    char text[32];
    std::snprintf(text, sizeof(text), "%3.2f", gamma);
    DotToDecimal(text);
    SetDialogItemTextIfChanged(m_dialog, m_editId, text);
}
