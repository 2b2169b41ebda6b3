#include "kiln/ui/controls.h"

#include <win32.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/messages.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/resource_images.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

namespace
{

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF DISABLED_GREY = RGB(115, 115, 115);
constexpr int LABEL_HEIGHT = 9;

bool Contains(const CIntRect& r, CIntPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

CIntRect RectAt(CIntPoint p, CIntPoint size)
{
    return CIntRect(p.x, p.y, p.x + size.x, p.y + size.y);
}

std::string LoadText(int stringId)
{
    char text[256] = "";
    if (stringId > 0)
        LoadResString(static_cast<UINT>(stringId), text, sizeof(text));
    return text;
}

// Rough width of a label in the 9-pixel face, for the control's bounds.
int LabelWidth(const std::string& text)
{
    return static_cast<int>(text.size()) * 6;
}

// The host draws when the control's palette is its front tab; null otherwise.
CWindow* DrawingHost(const CControl* control)
{
    CControlContainer* c = control->GetContainer();
    return c && c->IsFront() ? c->GetHostWindow() : nullptr;
}

void FillTriangle(HDC dc, const POINT points[3], COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// The first three bytes of every pixel of a picture from a function of the point.
template <class F>
bool PaintPicture(CRgbaBitmap* picture, F colorAt)
{
    if (!picture || !picture->Lock())
        return false;
    CIntPoint size = picture->GetSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            COLORREF c = colorAt(x, y);
            std::uint8_t* p = picture->PixelAddress(CIntPoint(x, y));
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = 255;
        }
    picture->Unlock();
    return true;
}

} // namespace

bool TrackControlPress(CControlContainer* container, const CIntRect& rect)
{
    CWindow* host = container->GetHostWindow();
    if (!host)
        return false;
    bool inside = false;
    while (container->IsLeftButtonDown())
    {
        bool now = Contains(rect, container->GetMousePosition());
        if (now != inside)
        {
            host->InvertRectAt(rect);
            inside = now;
        }
    }
    if (inside)
        host->InvertRectAt(rect);
    host->FlushMouseMessages();
    return Contains(rect, container->GetMousePosition());
}

// ---- CBitmapButton ----

CBitmapButton::CBitmapButton(CControlContainer* container, int id, CIntPoint position,
                             CIntPoint size)
    : CControl(container, id, RectAt(position, size)),
      m_picture(new CRgbaBitmap(std::max(1, size.x), std::max(1, size.y)))
{
}

CBitmapButton::~CBitmapButton() = default;

void CBitmapButton::SetState(int state, bool repaint)
{
    bool changed = state != m_state;
    m_state = state;
    if (repaint && changed)
        Repaint();
}

void CBitmapButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    if (m_picture->IsValid())
        host->BlitImage(*m_picture, m_bounds.TopLeft());
    if (m_state)
        host->InvertRectAt(m_bounds);
}

int CBitmapButton::OnButtonDown(CIntPoint)
{
    if (TrackControlPress(m_container, m_bounds))
        Notify();
    return 1;
}

// ---- CCheckBox ----

CCheckBox::CCheckBox(CControlContainer* container, int id, CIntPoint position, int labelId,
                     int initial)
    : CControl(container, id, CIntRect(position.x, position.y, position.x + 11, position.y + 10)),
      m_label(LoadText(labelId))
{
    m_value = initial ? 1 : 0;
    m_bounds.right += LabelWidth(m_label);
}

void CCheckBox::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    CIntPoint p = m_bounds.TopLeft();
    CIntRect box(p.x, p.y, p.x + 8, p.y + 8);
    COLORREF ink = m_focusable ? BLACK : DISABLED_GREY;
    host->FillRectColor(box, WHITE);
    host->DrawBevelFrame(box, ink, ink);
    if (m_value)
    {
        host->DrawLine(CIntPoint(box.left + 1, box.top + 1), CIntPoint(box.right - 1, box.bottom - 1), ink);
        host->DrawLine(CIntPoint(box.right - 2, box.top + 1), CIntPoint(box.left, box.bottom - 1), ink);
    }
    if (!m_label.empty())
        host->DrawLabelText(m_label.c_str(), CIntRect(p.x + 11, p.y - 1, m_bounds.right, m_bounds.bottom),
                            ink, DT_LEFT | DT_SINGLELINE, false, false, LABEL_HEIGHT);
}

int CCheckBox::OnButtonDown(CIntPoint)
{
    SetValue(m_value ? 0 : 1, true);
    Notify();
    return 1;
}

// ---- COptionButton ----

COptionButton::COptionButton(CControlContainer* container, int id, CIntPoint position, int labelId,
                             int group)
    : CControl(container, id, CIntRect(position.x, position.y, position.x + 12, position.y + 10)),
      m_label(LoadText(labelId)), m_twoText(false), m_group(group)
{
    m_bounds.right += LabelWidth(m_label);
}

COptionButton::COptionButton(CControlContainer* container, int id, CIntPoint position,
                             const char* clearText, const char* setText, int group)
    : CControl(container, id, CIntRect(position.x, position.y, position.x, position.y + 14)),
      m_label(clearText ? clearText : ""), m_setText(setText ? setText : ""), m_twoText(true),
      m_group(group)
{
    m_bounds.right += 8 + std::max(LabelWidth(m_label), LabelWidth(m_setText));
}

void COptionButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    COLORREF ink = m_focusable ? BLACK : DISABLED_GREY;
    if (m_twoText)
    {
        host->FillRectColor(m_bounds, m_value ? g_uiShadowColor : g_uiFaceColor);
        host->DrawBevelFrame(m_bounds, m_value ? g_uiShadowColor : g_uiHighlightColor,
                             m_value ? g_uiHighlightColor : g_uiShadowColor);
        const std::string& text = m_value ? m_setText : m_label;
        host->DrawLabelText(text.c_str(), m_bounds, ink, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            false, false, LABEL_HEIGHT);
        return;
    }
    CIntPoint p = m_bounds.TopLeft();
    CIntRect box(p.x, p.y, p.x + 9, p.y + 9);
    host->FillRectColor(box, WHITE);
    host->DrawBevelFrame(box, ink, ink);
    if (m_value)
        host->FillRectColor(CIntRect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2), ink);
    if (!m_label.empty())
        host->DrawLabelText(m_label.c_str(), CIntRect(p.x + 12, p.y - 1, m_bounds.right, m_bounds.bottom),
                            ink, DT_LEFT | DT_SINGLELINE, false, false, LABEL_HEIGHT);
}

void COptionButton::TurnOn()
{
    for (int i = 0; i < m_container->GetCount(); ++i)
    {
        auto* other = dynamic_cast<COptionButton*>(m_container->GetAt(i));
        if (other && other != this && other->m_group == m_group && other->m_value)
            other->SetValue(0, true);
    }
}

int COptionButton::OnButtonDown(CIntPoint)
{
    if (!TrackControlPress(m_container, m_bounds))
        return 1;
    int value = m_value ? 0 : 1;
    if (value && m_group)
        TurnOn();
    SetValue(value, true);
    Notify();
    return 1;
}

// ---- CToggleImageButton ----

CToggleImageButton::CToggleImageButton(CControlContainer* container, int id, CIntPoint position,
                                       const CRgbaBitmap* picture, const CRgbaBitmap* pressedPicture,
                                       int value, int group)
    : CControl(container, id,
               RectAt(position, picture ? picture->GetSize() : CIntPoint(16, 16))),
      m_picture(picture), m_pressedPicture(pressedPicture), m_group(group)
{
    m_value = value ? 1 : 0;
}

void CToggleImageButton::SetPressed(bool pressed)
{
    SetValue(pressed ? 1 : 0, true);
}

void CToggleImageButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    const CRgbaBitmap* picture = m_value && m_pressedPicture ? m_pressedPicture : m_picture;
    if (picture && picture->IsValid())
        host->BlitImage(*picture, m_bounds.TopLeft());
    else
        host->FillRectColor(m_bounds, m_value ? g_uiShadowColor : g_uiFaceColor);
    if (m_value && !m_pressedPicture)
        host->InvertRectAt(m_bounds);
}

int CToggleImageButton::OnButtonDown(CIntPoint)
{
    if (m_group)
    {
        for (int i = 0; i < m_container->GetCount(); ++i)
        {
            auto* other = dynamic_cast<CToggleImageButton*>(m_container->GetAt(i));
            if (other && other != this && other->m_group == m_group && other->m_value)
                other->SetPressed(false);
        }
        SetPressed(true);
        Notify();
        return 1;
    }
    if (TrackControlPress(m_container, m_bounds))
        SetPressed(!IsPressed());
    Notify();
    return 1;
}

// ---- CToolButton ----

CToolButton::CToolButton(CControlContainer* container, int id, CIntPoint position, int pictureId,
                         const int* popOutIds, int popOutCount, int value)
    : CControl(container, id, RectAt(position, CIntPoint(24, 24))), m_pictureId(pictureId),
      m_picture(LoadResourceImage(pictureId))
{
    if (m_picture)
        Resize(m_picture->GetSize());
    for (int i = 0; popOutIds && i < popOutCount; ++i)
        m_popOut.push_back(popOutIds[i]);
    m_value = value ? 1 : 0;
}

CToolButton::~CToolButton()
{
    if (m_picture)
        ReleaseResourceImage(m_pictureId);
}

int CToolButton::ToolForPicture(int pictureId)
{
    static const int TOOLS[][2] = {
        {4120, 1}, {4121, 4},  {4122, 6},  {4123, 8},  {4124, 9},  {4125, 2},  {4126, 10},
        {4127, 3}, {4129, 12}, {4131, 5},  {4132, 13}, {4133, 14}, {4134, 15}, {4135, 7},
        {4136, 16}, {4137, 17}, {4138, 18}, {4139, 19}, {4140, 11}, {4142, 21}, {4143, 20},
    };
    for (const auto& t : TOOLS)
        if (t[0] == pictureId)
            return t[1];
    return 0;
}

int CToolButton::GetToolNumber() const
{
    return ToolForPicture(m_pictureId);
}

void CToolButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    if (m_picture)
        host->BlitImage(*m_picture, m_bounds.TopLeft());
    else
        host->FillRectColor(m_bounds, g_uiFaceColor);
    if (!m_popOut.empty())
    {
        // The corner mark of a button with more tools behind it.
        CIntPoint c(m_bounds.right - 2, m_bounds.bottom - 2);
        for (int i = 0; i < 3; ++i)
            host->DrawLine(CIntPoint(c.x - i, c.y - 2 + i), CIntPoint(c.x + 1, c.y - 2 + i), BLACK);
    }
    if (m_value)
        host->InvertRectAt(m_bounds);
}

int CToolButton::OnButtonDown(CIntPoint)
{
    for (int i = 0; i < m_container->GetCount(); ++i)
    {
        auto* other = dynamic_cast<CToolButton*>(m_container->GetAt(i));
        if (other && other != this && other->m_value)
            other->SetValue(0, true);
    }
    SetValue(1, true);
    Notify();
    return 1;
}

int CToolButton::OnDoubleClick(CIntPoint)
{
    GetUiShell()->ShowToolPalettes();
    return 1;
}

// ---- CRibbonButton ----

CRibbonButton::CRibbonButton(CControlContainer* container, int id, CIntPoint position, int pictureId)
    : CControl(container, id, RectAt(position, CIntPoint(24, 24))), m_pictureId(pictureId),
      m_picture(LoadResourceImage(pictureId))
{
    if (m_picture)
        Resize(m_picture->GetSize());
}

CRibbonButton::~CRibbonButton()
{
    if (m_picture)
        ReleaseResourceImage(m_pictureId);
}

void CRibbonButton::SetTipFromString(int stringId)
{
    m_tip = LoadText(stringId);
    SetHelpText(m_tip.c_str());
}

void CRibbonButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    if (m_picture)
        host->BlitImage(*m_picture, m_bounds.TopLeft());
    else
    {
        host->FillRectColor(m_bounds, g_uiFaceColor);
        host->DrawBevelFrame(m_bounds, g_uiHighlightColor, g_uiShadowColor);
    }
}

int CRibbonButton::OnButtonDown(CIntPoint)
{
    if (TrackControlPress(m_container, m_bounds))
        Notify();
    return 1;
}

// ---- CFrameBox ----

CFrameBox::CFrameBox(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                     int style)
    : CControl(container, id, RectAt(position, size)), m_style(style)
{
    if (m_style == 1)
        m_bounds = CIntRect(m_bounds.left - 2, m_bounds.top - 4, m_bounds.right + 2, m_bounds.bottom);
}

void CFrameBox::SetValue(int value, bool repaint)
{
    m_value = value;
    if (repaint)
        RepaintBounds();
}

void CFrameBox::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    COLORREF ink = m_focusable ? BLACK : DISABLED_GREY;
    const CIntRect& b = m_bounds;
    switch (m_style)
    {
    case 0: // a page with its top-right corner folded
    {
        int fold = std::min(5, (b.right - b.left) / 3);
        host->FillRectColor(CIntRect(b.left, b.top, b.right - 1, b.bottom - 1), WHITE);
        host->DrawLine(CIntPoint(b.left, b.top), CIntPoint(b.right - 1 - fold, b.top), ink);
        host->DrawLine(CIntPoint(b.right - 1 - fold, b.top), CIntPoint(b.right - 1, b.top + fold), ink);
        host->DrawLine(CIntPoint(b.right - 1 - fold, b.top), CIntPoint(b.right - 1 - fold, b.top + fold), ink);
        host->DrawLine(CIntPoint(b.right - 1 - fold, b.top + fold), CIntPoint(b.right - 1, b.top + fold), ink);
        host->DrawLine(CIntPoint(b.right - 1, b.top + fold), CIntPoint(b.right - 1, b.bottom - 1), ink);
        host->DrawLine(CIntPoint(b.right - 1, b.bottom - 1), CIntPoint(b.left, b.bottom - 1), ink);
        host->DrawLine(CIntPoint(b.left, b.bottom - 1), CIntPoint(b.left, b.top), ink);
        host->FillRectColor(CIntRect(b.right - fold, b.top, b.right, b.top + fold), m_container->GetBackground());
        break;
    }
    case 1: // a waste bin: lid with a handle, box with three strokes
    {
        CIntRect box(b.left + 3, b.top + 6, b.right - 3, b.bottom);
        host->DrawBevelFrame(box, ink, ink);
        host->DrawLine(CIntPoint(b.left + 1, b.top + 4), CIntPoint(b.right - 1, b.top + 4), ink);
        host->DrawLine(CIntPoint(b.left + 1, b.top + 5), CIntPoint(b.right - 1, b.top + 5), ink);
        int mid = (b.left + b.right) / 2;
        host->FrameRectBlack(CIntRect(mid - 2, b.top + 1, mid + 3, b.top + 4));
        if (!m_focusable)
            host->DrawBevelFrame(CIntRect(mid - 2, b.top + 1, mid + 3, b.top + 4), ink, ink);
        int w = box.right - box.left;
        for (int i = 1; i <= 3; ++i)
        {
            int x = box.left + w * i / 4;
            host->DrawLine(CIntPoint(x, box.top + 2), CIntPoint(x, box.bottom - 2), ink);
        }
        break;
    }
    case 2: // a box with an inner frame
        host->DrawBevelFrame(b, ink, ink);
        host->DrawBevelFrame(CIntRect(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2), ink, ink);
        break;
    default: // a white box with a black frame 3 pixels inside
        host->FillRectColor(b, WHITE);
        host->DrawBevelFrame(b, g_uiShadowColor, g_uiShadowColor);
        host->DrawBevelFrame(CIntRect(b.left + 3, b.top + 3, b.right - 3, b.bottom - 3), ink, ink);
        break;
    }
    if (m_value && m_focusable)
        host->InvertRectAt(b);
}

int CFrameBox::OnButtonDown(CIntPoint)
{
    if (TrackControlPress(m_container, m_bounds))
        Notify();
    return 1;
}

int CFrameBox::GetCursor(CIntPoint, CursorId* cursor)
{
    if (m_style == 0 && m_focusable)
    {
        *cursor = CURSOR_POINTING_HAND;
        return 1;
    }
    if ((m_style == 1 || m_style == 2) && !m_focusable)
    {
        *cursor = CURSOR_NO;
        return 1;
    }
    return 0;
}

// ---- CLabel ----

CLabel::CLabel(CControlContainer* container, int id, CIntPoint position, CIntPoint size, int stringId,
               UINT alignment, int flags)
    : CControl(container, id, RectAt(position, size)), m_text(LoadText(stringId)),
      m_alignment(alignment), m_flags(flags)
{
}

void CLabel::SetTextFromString(int stringId)
{
    SetText(LoadText(stringId).c_str());
}

void CLabel::SetText(const char* text)
{
    m_text = text ? text : "";
    RepaintBounds();
}

void CLabel::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    host->DrawLabelText(m_text.c_str(), m_bounds, m_focusable ? BLACK : DISABLED_GREY,
                        m_alignment | DT_SINGLELINE, (m_flags & 1) != 0, (m_flags & 2) != 0,
                        LABEL_HEIGHT);
}

// ---- CNumberField ----

namespace
{

// The label type at a field's inner height, so that its digits fit it; one font a height for
// the run.
HFONT FieldFont(int fieldHeight)
{
    static std::map<int, HFONT> fonts;
    const int pixels = std::max(6, fieldHeight - 2);
    auto found = fonts.find(pixels);
    if (found != fonts.end())
        return found->second;
    LOGFONTA lf{};
    GetObjectA(GetStockObject(OEM_FIXED_FONT), sizeof(lf), &lf);
    lf.lfHeight = -pixels;
    lf.lfWidth = 0;
    HFONT font = CreateFontIndirectA(&lf);
    if (font)
        fonts[pixels] = font;
    return font;
}

} // namespace

CNumberField::CNumberField(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                           int value, int digits, int /*flags*/, int helpId)
    : CControl(container, id, RectAt(position, size)), m_digits(digits)
{
    m_value = value;
    if (helpId == -1)
        SetHelpText("Enter a number");
    else
        SetHelpFromString(helpId);
}

CNumberField::~CNumberField()
{
    if (m_edit && IsWindow(m_edit))
        DestroyWindow(m_edit);
}

void CNumberField::EnsureEdit()
{
    CWindow* host = GetHostWindow();
    if (m_edit || !host || !host->GetHandle())
        return;
    m_edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, m_bounds.left,
                             m_bounds.top, m_bounds.right - m_bounds.left,
                             m_bounds.bottom - m_bounds.top, host->GetHandle(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)), nullptr, nullptr);
    if (m_edit && m_digits > 0)
        SendMessageA(m_edit, EM_LIMITTEXT, static_cast<WPARAM>(m_digits), 0);
    if (m_edit)
        if (HFONT font = FieldFont(m_bounds.bottom - m_bounds.top))
            SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    WriteText();
}

void CNumberField::WriteText()
{
    if (!m_edit)
        return;
    char text[32];
    std::snprintf(text, sizeof(text), "%d", m_value);
    m_writing = true;
    SetWindowTextA(m_edit, text);
    m_writing = false;
}

int CNumberField::GetValue() const
{
    if (!m_edit)
        return m_value;
    char text[64] = "";
    GetWindowTextA(m_edit, text, sizeof(text));
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

void CNumberField::SetValue(int value, bool)
{
    m_value = value;
    WriteText();
}

void CNumberField::Show()
{
    CControl::Show();
    EnsureEdit();
    if (m_edit && m_container->IsFront() && GetHostWindow()->IsVisible())
        ShowWindow(m_edit, SW_SHOW);
}

void CNumberField::Hide()
{
    CControl::Hide();
    if (m_edit)
        ShowWindow(m_edit, SW_HIDE);
}

void CNumberField::MoveTo(CIntPoint topLeft)
{
    CControl::MoveTo(topLeft);
    if (m_edit)
        MoveWindow(m_edit, m_bounds.left, m_bounds.top, m_bounds.right - m_bounds.left,
                   m_bounds.bottom - m_bounds.top, TRUE);
}

void CNumberField::OnHostShown(bool shown)
{
    if (shown)
        EnsureEdit();
    if (m_edit)
        ShowWindow(m_edit, shown && m_visible ? SW_SHOW : SW_HIDE);
}

int CNumberField::OnEditChange(HWND edit)
{
    if (!m_edit || edit != m_edit)
        return 0;
    if (!m_writing)
    {
        m_value = GetValue();
        Notify();
    }
    return 1;
}

void CNumberField::Draw()
{
    // The child window draws itself.
}

// ---- CSliderControl ----

namespace
{

constexpr int THUMB_HALF = 3;

std::string RangeHelp(int minimum, int maximum)
{
    return "Pick a number between " + std::to_string(minimum) + " and " + std::to_string(maximum);
}

int ValueForX(int x, const CIntRect& b, int minimum, int maximum)
{
    int width = b.right - b.left - 2 * THUMB_HALF - 1;
    if (width <= 0 || maximum <= minimum)
        return minimum;
    int offset = std::clamp(x - b.left - THUMB_HALF, 0, width);
    return minimum + (offset * (maximum - minimum) + width / 2) / width;
}

int XForValue(int value, const CIntRect& b, int minimum, int maximum)
{
    int width = b.right - b.left - 2 * THUMB_HALF - 1;
    if (width <= 0 || maximum <= minimum)
        return b.left + THUMB_HALF;
    return b.left + THUMB_HALF + (value - minimum) * width / (maximum - minimum);
}

void DrawTrack(CWindow* host, const CIntRect& b, bool ticks, int minimum, int maximum)
{
    host->FillRectColor(b, g_uiFaceColor);
    int y = b.top + 4;
    host->DrawLine(CIntPoint(b.left + THUMB_HALF, y), CIntPoint(b.right - THUMB_HALF, y), g_uiShadowColor);
    host->DrawLine(CIntPoint(b.left + THUMB_HALF, y + 1), CIntPoint(b.right - THUMB_HALF, y + 1), g_uiHighlightColor);
    if (!ticks)
        return;
    int span = maximum - minimum;
    int steps = span > 0 && span <= 10 ? span : 10;
    for (int i = 0; i <= steps; ++i)
    {
        int x = XForValue(minimum + span * i / std::max(1, steps), b, minimum, maximum);
        host->DrawLine(CIntPoint(x, b.bottom - 3), CIntPoint(x, b.bottom), BLACK);
    }
}

void DrawThumb(CWindow* host, const CIntRect& b, int x, COLORREF color)
{
    CIntRect thumb(x - THUMB_HALF, b.top, x + THUMB_HALF + 1, b.top + 10);
    host->FillRectColor(thumb, color);
    host->DrawBevelFrame(thumb, g_uiHighlightColor, BLACK);
}

} // namespace

CSliderControl::CSliderControl(CControlContainer* container, int id, CIntPoint position,
                               CIntPoint size, int minimum, int maximum, int value, int helpId)
    : CControl(container, id, RectAt(position, size)), m_minimum(minimum),
      m_maximum(std::max(minimum, maximum)), m_helpFromRange(helpId == -1)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    if (m_helpFromRange)
        SetHelpText(RangeHelp(m_minimum, m_maximum).c_str());
    else
        SetHelpFromString(helpId);
}

void CSliderControl::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    if (m_helpFromRange)
        SetHelpText(RangeHelp(m_minimum, m_maximum).c_str());
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    Repaint();
}

void CSliderControl::SetValue(int value, bool repaint)
{
    CControl::SetValue(std::clamp(value, m_minimum, m_maximum), repaint);
}

int CSliderControl::ThumbX(int value) const
{
    return XForValue(value, m_bounds, m_minimum, m_maximum);
}

int CSliderControl::ValueAtX(int x) const
{
    return ValueForX(x, m_bounds, m_minimum, m_maximum);
}

void CSliderControl::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    DrawTrack(host, m_bounds, true, m_minimum, m_maximum);
    DrawThumb(host, m_bounds, ThumbX(m_value), m_focusable ? g_uiFaceColor : DISABLED_GREY);
}

int CSliderControl::OnButtonDown(CIntPoint point)
{
    m_tracking = true;
    int last = m_value;
    SetValue(ValueAtX(point.x), true);
    if (m_value != last)
        Notify();
    while (m_container->IsLeftButtonDown())
    {
        int v = ValueAtX(m_container->GetMousePosition().x);
        if (v != m_value)
        {
            SetValue(v, true);
            Notify();
        }
    }
    m_tracking = false;
    if (CWindow* host = GetHostWindow())
        host->FlushMouseMessages();
    Notify();
    return 1;
}

// ---- CRangeSlider ----

CRangeSlider::CRangeSlider(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                           int minimum, int maximum, int left, int right)
    : CControl(container, id, RectAt(position, size)), m_minimum(minimum),
      m_maximum(std::max(minimum, maximum)), m_left(minimum), m_right(maximum)
{
    SetValues(left, right, false);
}

void CRangeSlider::GetValues(int* left, int* right) const
{
    if (left)
        *left = m_left;
    if (right)
        *right = m_right;
}

void CRangeSlider::SetValues(int left, int right, bool repaint)
{
    m_right = std::clamp(right, m_minimum, m_maximum);
    m_left = std::clamp(left, m_minimum, std::min(m_right, m_maximum));
    m_right = std::clamp(m_right, m_left, m_maximum);
    if (repaint)
        Repaint();
}

int CRangeSlider::ThumbX(int value) const
{
    return XForValue(value, m_bounds, m_minimum, m_maximum);
}

int CRangeSlider::ValueAtX(int x) const
{
    return ValueForX(x, m_bounds, m_minimum, m_maximum);
}

void CRangeSlider::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    DrawTrack(host, m_bounds, false, m_minimum, m_maximum);
    int a = ThumbX(m_left);
    int b = ThumbX(m_right);
    host->FillRectColor(CIntRect(a, m_bounds.top + 3, b + 1, m_bounds.top + 7), BLACK);
    DrawThumb(host, m_bounds, a, g_uiFaceColor);
    DrawThumb(host, m_bounds, b, g_uiFaceColor);
}

int CRangeSlider::OnButtonDown(CIntPoint point)
{
    // The nearer thumb moves; on a tie the one on the side of the press.
    int a = ThumbX(m_left);
    int b = ThumbX(m_right);
    bool right = std::abs(point.x - b) < std::abs(point.x - a) ||
                 (std::abs(point.x - b) == std::abs(point.x - a) && point.x > b);
    CIntPoint p = point;
    do
    {
        int v = ValueAtX(p.x);
        int oldLeft = m_left, oldRight = m_right;
        if (right)
            SetValues(m_left, std::max(v, m_left), true);
        else
            SetValues(std::min(v, m_right), m_right, true);
        if (m_left != oldLeft || m_right != oldRight)
            Notify();
        if (!m_container->IsLeftButtonDown())
            break;
        p = m_container->GetMousePosition();
    } while (true);
    if (CWindow* host = GetHostWindow())
        host->FlushMouseMessages();
    return 1;
}

// ---- CScrollBarControl ----

CScrollBarControl::CScrollBarControl(CControlContainer* container, int id, CIntPoint position,
                                     CIntPoint size, int minimum, int maximum, int value,
                                     bool vertical)
    : CControl(container, id, RectAt(position, size)), m_minimum(minimum),
      m_maximum(std::max(minimum, maximum)), m_vertical(vertical)
{
    if (m_vertical)
        m_bounds.right = m_bounds.left + GetSystemMetrics(SM_CXVSCROLL);
    else
        m_bounds.bottom = m_bounds.top + GetSystemMetrics(SM_CYHSCROLL);
    m_value = std::clamp(value, m_minimum, m_maximum);
}

CScrollBarControl::~CScrollBarControl()
{
    if (m_bar && IsWindow(m_bar))
        DestroyWindow(m_bar);
}

void CScrollBarControl::EnsureBar()
{
    CWindow* host = GetHostWindow();
    if (m_bar || !host || !host->GetHandle())
        return;
    m_bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | (m_vertical ? SBS_VERT : SBS_HORZ),
                            m_bounds.left, m_bounds.top, m_bounds.right - m_bounds.left,
                            m_bounds.bottom - m_bounds.top, host->GetHandle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)), nullptr, nullptr);
    Apply();
}

void CScrollBarControl::Apply()
{
    if (!m_bar)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = m_minimum;
    info.nMax = m_maximum;
    info.nPage = static_cast<UINT>(std::max(0, m_page));
    info.nPos = m_value;
    SetScrollInfo(m_bar, SB_CTL, &info, TRUE);
}

void CScrollBarControl::SetPage(int page)
{
    m_page = std::max(1, page);
    Apply();
}

void CScrollBarControl::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    Apply();
}

void CScrollBarControl::SetValue(int value, bool)
{
    m_value = std::max(value, m_minimum);
    Apply();
}

void CScrollBarControl::SetLength(int length)
{
    if (m_vertical)
        Resize(CIntPoint(m_bounds.right - m_bounds.left, length));
    else
        Resize(CIntPoint(length, m_bounds.bottom - m_bounds.top));
    MoveTo(m_bounds.TopLeft());
}

void CScrollBarControl::MoveTo(CIntPoint topLeft)
{
    CControl::MoveTo(topLeft);
    if (m_bar)
        MoveWindow(m_bar, m_bounds.left, m_bounds.top, m_bounds.right - m_bounds.left,
                   m_bounds.bottom - m_bounds.top, TRUE);
}

void CScrollBarControl::Show()
{
    CControl::Show();
    EnsureBar();
    CWindow* host = GetHostWindow();
    if (m_bar && host && host->IsVisible() && m_container->IsFront())
        ShowWindow(m_bar, SW_SHOW);
}

void CScrollBarControl::Hide()
{
    CControl::Hide();
    if (m_bar)
        ShowWindow(m_bar, SW_HIDE);
}

void CScrollBarControl::OnHostShown(bool shown)
{
    if (shown)
        EnsureBar();
    if (m_bar)
        ShowWindow(m_bar, shown && m_visible ? SW_SHOW : SW_HIDE);
}

int CScrollBarControl::OnScroll(int code, int thumb, HWND bar)
{
    if (!m_bar || bar != m_bar)
        return 0;
    int v = m_value;
    switch (code)
    {
    case SB_LINEUP: v -= 1; break;
    case SB_LINEDOWN: v += 1; break;
    case SB_PAGEUP: v -= m_page; break;
    case SB_PAGEDOWN: v += m_page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: v = thumb; break;
    case SB_TOP: v = m_minimum; break;
    case SB_BOTTOM: v = m_maximum; break;
    default: return 1;
    }
    v = std::clamp(v, m_minimum, m_maximum);
    if (v != m_value)
    {
        m_value = v;
        Apply();
        Notify();
    }
    return 1;
}

// ---- menus ----

int AppendMenuString(HMENU menu, int stringId)
{
    std::string text = LoadText(stringId);
    if (!menu || text.empty())
        return 0;
    return AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(stringId), text.c_str()) ? 1 : 0;
}

CPopupMenu::CPopupMenu(CIntPoint position) : m_menu(CreatePopupMenu()), m_position(position) {}

CPopupMenu::~CPopupMenu()
{
    if (m_menu)
        DestroyMenu(m_menu);
}

int CPopupMenu::AppendMenuString(int stringId)
{
    return ::AppendMenuString(m_menu, stringId);
}

int CPopupMenu::AppendItem(int commandId, const char* text)
{
    return m_menu && AppendMenuA(m_menu, MF_STRING, static_cast<UINT_PTR>(commandId), text ? text : "")
               ? 1
               : 0;
}

void CPopupMenu::AppendSeparator()
{
    if (m_menu)
        AppendMenuA(m_menu, MF_SEPARATOR, 0, nullptr);
}

void CPopupMenu::SetDefaultItem(int commandId)
{
    m_defaultItem = commandId;
}

void CPopupMenu::EnableItem(int position, bool enabled)
{
    if (m_menu && position >= 1)
        EnableMenuItem(m_menu, static_cast<UINT>(position - 1),
                       MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

int CPopupMenu::GetItemCount() const
{
    return m_menu ? GetMenuItemCount(m_menu) : 0;
}

int CPopupMenu::Track(CWindow* host)
{
    if (!m_menu || !host || !host->GetHandle())
        return 0;
    CIntPoint s = host->ClientToScreenPoint(m_position);
    int command = static_cast<int>(TrackPopupMenu(m_menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                   s.x, s.y, 0, host->GetHandle(), nullptr));
    if (command && m_owner)
        m_owner->OnMenuCommand(command);
    return command;
}

CPopupMenuButton::CPopupMenuButton(CControlContainer* container, int id, CIntPoint position,
                                   CIntPoint size, const int* stringIds, int count)
    : CControl(container, id, RectAt(position, size))
{
    for (int i = 0; stringIds && i < count; ++i)
        AddItem(stringIds[i], LoadText(stringIds[i]).c_str());
    m_value = m_items.empty() ? 0 : 1;
}

void CPopupMenuButton::RemoveAllItems()
{
    m_items.clear();
    m_value = 0;
}

void CPopupMenuButton::AddItem(int commandId, const char* text)
{
    m_items.push_back(Item{commandId, text ? text : ""});
    if (m_value == 0)
        m_value = 1;
}

int CPopupMenuButton::GetItemCommand(int index) const
{
    return index >= 1 && index <= GetItemCount() ? m_items[index - 1].m_command : 0;
}

void CPopupMenuButton::SelectItem(int n)
{
    if (n < 1 || n > GetItemCount() || n == m_value)
        return;
    m_value = n;
    RepaintBounds();
    Notify();
}

void CPopupMenuButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    const CIntRect& b = m_bounds;
    host->FillRectColor(b, WHITE);
    host->FrameRectBlack(b);
    host->DrawLine(CIntPoint(b.left + 1, b.bottom), CIntPoint(b.right, b.bottom), BLACK);
    host->DrawLine(CIntPoint(b.right, b.top + 1), CIntPoint(b.right, b.bottom + 1), BLACK);
    if (m_value >= 1 && m_value <= GetItemCount())
        host->DrawLabelText(m_items[m_value - 1].m_text.c_str(),
                            CIntRect(b.left + 3, b.top, b.right - 10, b.bottom),
                            m_focusable ? BLACK : DISABLED_GREY, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                            false, false, LABEL_HEIGHT);
    int cx = b.right - 6;
    int cy = (b.top + b.bottom) / 2 - 1;
    for (int i = 0; i < 3; ++i)
        host->DrawLine(CIntPoint(cx - 2 + i, cy + i), CIntPoint(cx + 3 - i, cy + i), BLACK);
}

int CPopupMenuButton::OnButtonDown(CIntPoint)
{
    CWindow* host = GetHostWindow();
    if (!host || m_items.empty())
        return 1;
    CPopupMenu menu(CIntPoint(m_bounds.left, m_bounds.bottom));
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        menu.AppendItem(m_items[i].m_command, m_items[i].m_text.c_str());
        if (static_cast<int>(i) + 1 == m_value)
            CheckMenuItem(menu.GetHandle(), static_cast<UINT>(i), MF_BYPOSITION | MF_CHECKED);
    }
    menu.SetOwner(m_container->GetOwner());
    menu.Track(host);
    return 1;
}

CMenuArrowButton::CMenuArrowButton(CControlContainer* container, int id, CIntPoint position,
                                   CIntPoint size, CPopupMenu* menu)
    : CControl(container, id, RectAt(position, size)), m_menu(menu)
{
}

void CMenuArrowButton::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    const CIntRect& b = m_bounds;
    host->FillRectColor(b, g_uiFaceColor);
    host->FrameRectBlack(b);
    int cx = (b.left + b.right) / 2;
    int cy = (b.top + b.bottom) / 2 - 1;
    for (int i = 0; i < 3; ++i)
        host->DrawLine(CIntPoint(cx - 2 + i, cy + i), CIntPoint(cx + 3 - i, cy + i), BLACK);
}

int CMenuArrowButton::OnButtonDown(CIntPoint)
{
    CWindow* host = GetHostWindow();
    if (m_menu && host)
    {
        m_menu->SetPosition(CIntPoint(m_bounds.left, m_bounds.bottom));
        if (!m_menu->GetHandle())
            return 1;
        m_menu->SetOwner(m_container->GetOwner());
        m_menu->Track(host);
    }
    return 1;
}

// ---- colour controls ----

COLORREF ScreenColorOf(int mode, const CColor& color)
{
    int r = 0, g = 0, b = 0;
    ColorToRgbValues(mode, color, &r, &g, &b);
    return RGB(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

CColorSwatch::CColorSwatch(CControlContainer* container, int id, CIntPoint position, CIntPoint size)
    : CControl(container, id, RectAt(position, size))
{
}

void CColorSwatch::SetColor(int mode, const CColor& color)
{
    m_mode = mode;
    m_color = color;
    Repaint();
}

void CColorSwatch::SetColorKeepMode(const CColor& color)
{
    SetColor(m_mode, color);
}

void CColorSwatch::SetBlack()
{
    CColor black;
    ConvertColor(COLOR_MODE_RGB, CColor(0, 0, 0, 0), m_mode, &black);
    SetColorKeepMode(black);
}

void CColorSwatch::SetWhite()
{
    CColor white;
    ConvertColor(COLOR_MODE_RGB, CColor(255, 255, 255, 0), m_mode, &white);
    SetColorKeepMode(white);
}

void CColorSwatch::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    const CIntRect& b = m_bounds;
    host->DrawBevelFrame(b, g_uiShadowColor, g_uiHighlightColor);
    CIntRect inner(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
    bool pushed = false;
    if (!m_exclude.IsEmpty())
        pushed = host->PushDC() != 0;
    if (pushed)
        host->ExcludeClip(m_exclude);
    host->FillRectColor(inner, ScreenColorOf(m_mode, m_color));
    if (pushed)
        host->PopDC();
}

int CColorSwatch::OnButtonDown(CIntPoint)
{
    switch (m_kind)
    {
    case 1:
    {
        CColor picked;
        if (GetUiShell()->GetPickerColor(m_mode, &picked))
            SetColorKeepMode(picked);
        Notify();
        break;
    }
    case 2:
        break; // the edit hook declines
    default:
        Notify();
        break;
    }
    return 1;
}

int CColorSwatch::OnDoubleClick(CIntPoint point)
{
    if (m_kind == 3)
    {
        GetUiShell()->ShowPickerPalette();
        return 1;
    }
    return OnButtonDown(point);
}

CColorPlane::CColorPlane(CControlContainer* container, int id, CIntPoint position, int width,
                         int height, bool withMarker)
    : CControl(container, id, CIntRect(position.x, position.y, position.x + width, position.y + height)),
      m_picture(new CRgbaBitmap(std::max(1, width), std::max(1, height))), m_withMarker(withMarker)
{
}

CColorPlane::~CColorPlane() = default;

void CColorPlane::OtherAxes(int /*mode*/, int axis, int* first, int* second) const
{
    int others[2];
    int n = 0;
    for (int c = 0; c < 3 && n < 2; ++c)
        if (c != axis)
            others[n++] = c;
    *first = others[0];
    *second = others[1];
}

int CColorPlane::Render(int mode, int axis, const int values[4])
{
    m_mode = mode;
    m_axis = axis;
    CIntPoint size = m_picture->GetSize();
    int a = 0, b = 0;
    OtherAxes(mode, axis, &a, &b);
    bool grey = mode == COLOR_MODE_GRAY || mode == COLOR_MODE_GRAY16;
    const int top = GetModeChannelMaximum(mode);
    auto full = [top](int i, int n) { return n > 1 ? static_cast<int>(std::int64_t(i) * top / (n - 1)) : 0; };
    bool ok = PaintPicture(m_picture.get(), [&](int x, int y) {
        if (grey)
        {
            int v = (full(x, size.x) + full(y, size.y)) / 2;
            CColor c(v, v, v, v);
            return ScreenColorOf(mode, c);
        }
        CColor c(values[0], values[1], values[2], values[3]);
        c.SetChannel(a, static_cast<std::uint16_t>(full(x, size.x)));
        c.SetChannel(b, static_cast<std::uint16_t>(full(y, size.y)));
        return ScreenColorOf(mode, c);
    });
    if (!ok)
        return 0;
    if (m_withMarker)
        PlaceMarker(values);
    Repaint();
    return 1;
}

void CColorPlane::PlaceMarker(const int values[4])
{
    CIntPoint size = m_picture->GetSize();
    const int top = std::max(1, GetModeChannelMaximum(m_mode));
    auto place = [top](int v, int n) {
        return static_cast<int>(std::int64_t(std::clamp(v, 0, top)) * (n - 1) / top);
    };
    int a = 0, b = 0;
    OtherAxes(m_mode, m_axis, &a, &b);
    if (m_mode == COLOR_MODE_GRAY || m_mode == COLOR_MODE_GRAY16)
        m_marker = CIntPoint(place(values[0], size.x), place(values[0], size.y));
    else
        m_marker = CIntPoint(place(values[a], size.x), place(values[b], size.y));
    // Until the user moves it, the marker stands for these values exactly.
    for (int i = 0; i < 4; ++i)
        m_markerValues[i] = values[i];
    m_markerExact = true;
}

void CColorPlane::MoveMarker(int mode, int axis, const int values[4])
{
    if (!m_withMarker)
        return;
    m_mode = mode;
    m_axis = axis;
    DrawMarker(); // erases the old one (XOR)
    PlaceMarker(values);
    DrawMarker();
}

void CColorPlane::GetPoint(int mode, int axis, int values[4]) const
{
    int a = 0, b = 0;
    OtherAxes(mode, axis, &a, &b);
    bool grey = mode == COLOR_MODE_GRAY || mode == COLOR_MODE_GRAY16;
    if (m_markerExact && mode == m_mode && axis == m_axis)
    {
        if (grey)
            values[0] = m_markerValues[0];
        else
        {
            values[a] = m_markerValues[a];
            values[b] = m_markerValues[b];
        }
        return;
    }
    CIntPoint size = m_picture->GetSize();
    const int top = GetModeChannelMaximum(mode);
    auto full = [top](int i, int n) { return n > 1 ? static_cast<int>(std::int64_t(i) * top / (n - 1)) : 0; };
    if (grey)
    {
        values[0] = (full(m_marker.x, size.x) + full(m_marker.y, size.y)) / 2;
        return;
    }
    values[a] = full(m_marker.x, size.x);
    values[b] = full(m_marker.y, size.y);
}

void CColorPlane::DrawMarker()
{
    CWindow* host = DrawingHost(this);
    // The marker moves under a press as well as in a paint, so it opens its own drawing.
    if (!host || !m_withMarker || !m_container->BeginDraw())
        return;
    CIntPoint c(m_bounds.left + m_marker.x, m_bounds.top + m_marker.y);
    if (host->PushDC())
    {
        host->IntersectClip(m_bounds);
        host->DrawXorEllipse(CIntRect(c.x - 4, c.y - 4, c.x + 5, c.y + 5));
        host->PopDC();
    }
    m_container->EndDraw();
}

void CColorPlane::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    host->BlitImage(*m_picture, m_bounds.TopLeft());
    DrawMarker();
}

int CColorPlane::OnButtonDown(CIntPoint point)
{
    CIntPoint size = m_picture->GetSize();
    CIntPoint p = point;
    while (true)
    {
        CIntPoint m(std::clamp(p.x - m_bounds.left, 0, size.x - 1),
                    std::clamp(p.y - m_bounds.top, 0, size.y - 1));
        if (m != m_marker || m_markerExact)
        {
            DrawMarker();
            m_marker = m;
            m_markerExact = false;
            DrawMarker();
        }
        Notify();
        if (!m_container->IsLeftButtonDown())
            break;
        p = m_container->GetMousePosition();
    }
    if (CWindow* host = GetHostWindow())
        host->FlushMouseMessages();
    return 1;
}

CColorRamp::CColorRamp(CControlContainer* container, int id, CIntPoint position, CIntPoint size,
                       int mode, int helpId)
    : CControl(container, id, RectAt(position, size)), m_mode(mode),
      m_picture(new CRgbaBitmap(std::max(1, size.x), std::max(1, size.y)))
{
    for (int j = 0; j < 256; ++j)
        m_entries[j] = mode == COLOR_MODE_GRAY ? CColor(255, 255, 255, 255) : CColor(j, j, j, j);
    if (helpId > 0)
        SetHelpFromString(helpId);
    Rebuild();
}

CColorRamp::~CColorRamp() = default;

void CColorRamp::SetStops(int left, int right)
{
    m_left = std::clamp(left, 0, 255);
    m_right = std::clamp(right, m_left, 255);
    m_middle = std::clamp(m_middle, m_left, m_right);
}

void CColorRamp::SetMode(int mode)
{
    for (CColor& c : m_entries)
    {
        CColor converted;
        ConvertColor(m_mode, c, mode, &converted);
        c = converted;
    }
    m_mode = mode;
    Rebuild();
}

void CColorRamp::Rebuild()
{
    CIntPoint size = m_picture->GetSize();
    PaintPicture(m_picture.get(), [&](int x, int) {
        int i = size.x > 1 ? x * 255 / (size.x - 1) : 0;
        return ScreenColorOf(m_mode, m_entries[i]);
    });
    Repaint();
}

void CColorRamp::PaintAt(int x, const CColor& pen, int weight)
{
    int width = m_bounds.right - m_bounds.left;
    int stop = width > 0 ? (x - m_bounds.left) * 255 / width : 0;
    m_middle = std::clamp(stop, m_left, m_right);
    CColor leftColor = m_entries[m_left];
    CColor rightColor = m_entries[m_right];
    for (int ch = 0; ch < 4; ++ch)
    {
        auto blend = [&](int i, int target) {
            int old = m_entries[i].GetChannel(ch);
            int v = old * (255 - weight) / 255 + target * weight / 255;
            m_entries[i].SetChannel(ch, static_cast<std::uint16_t>(v));
        };
        int from = leftColor.GetChannel(ch);
        int to = pen.GetChannel(ch);
        int span = m_middle - m_left;
        for (int i = m_left; i < m_middle; ++i)
            blend(i, span > 0 ? from + (to - from) * (i - m_left) / span : to);
        blend(m_middle, to);
        int endValue = rightColor.GetChannel(ch);
        span = m_right - m_middle;
        for (int i = m_middle + 1; i <= m_right; ++i)
            blend(i, span > 0 ? to + (endValue - to) * (i - m_middle) / span : endValue);
    }
}

void CColorRamp::Draw()
{
    CWindow* host = DrawingHost(this);
    if (!host)
        return;
    host->BlitImage(*m_picture, m_bounds.TopLeft());
}

int CColorRamp::OnButtonDown(CIntPoint point)
{
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (alt && (m_mode == COLOR_MODE_RGB || m_mode == COLOR_MODE_CMYK))
    {
        int width = m_bounds.right - m_bounds.left;
        int i = width > 0 ? std::clamp((point.x - m_bounds.left) * 255 / width, 0, 255) : 0;
        GetUiShell()->SetPickerColor(m_mode, m_entries[i]);
        return 1;
    }
    CColor pen;
    if (!GetUiShell()->GetPickerColor(m_mode, &pen))
        return 1;
    int weight = (GetKeyState(VK_SHIFT) & 0x8000) ? 64 : 255;
    PaintAt(point.x, pen, weight);
    Rebuild();
    Notify();
    if (weight == 255)
    {
        int lastX = point.x;
        while (m_container->IsLeftButtonDown())
        {
            int x = m_container->GetMousePosition().x;
            if (x == lastX)
                continue;
            lastX = x;
            PaintAt(x, pen, weight);
            Rebuild();
            Notify();
        }
    }
    if (CWindow* host = GetHostWindow())
        host->FlushMouseMessages();
    return 1;
}

// ---- CPictureControl ----

CPictureControl::CPictureControl(CControlContainer* container, int id, CIntPoint position, CIntPoint size)
    : CControl(container, id, RectAt(position, size)),
      m_picture(new CRgbaBitmap(std::max(1, size.x), std::max(1, size.y)))
{
}

CPictureControl::~CPictureControl() = default;

void CPictureControl::Draw()
{
    CWindow* host = DrawingHost(this);
    if (host && m_picture->IsValid())
        host->BlitImage(*m_picture, m_bounds.TopLeft());
}

int CPictureControl::AnimateZoom(bool animate, bool shrink)
{
    CWindow* host = DrawingHost(this);
    int steps = 0;
    if (animate && host)
    {
        int width = m_bounds.right - m_bounds.left;
        int height = m_bounds.bottom - m_bounds.top;
        CIntPoint c((m_bounds.left + m_bounds.right) / 2, (m_bounds.top + m_bounds.bottom) / 2);
        auto outline = [&](int inset) {
            int w = width - 2 * inset;
            int h = height * w / std::max(1, width);
            return CIntRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
        };
        int inset = shrink ? 2 : width / 4;
        while (shrink ? width - 2 * inset > width / 4 : inset > 2)
        {
            CIntRect r = outline(inset);
            host->DrawXorRect(r);
            Sleep(2);
            host->DrawXorRect(r);
            ++steps;
            inset += shrink ? 2 : -2;
        }
    }
    Repaint();
    return steps;
}

// ---- dialog-drawn special controls ----

namespace
{

void SetBoxNumber(HWND window, int id, int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    char old[16] = "";
    GetDlgItemTextA(window, id, old, sizeof(old));
    if (std::string(old) != text)
        SetDlgItemTextA(window, id, text);
}

bool IsLeftDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

CIntPoint PointerIn(HWND window)
{
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    return CIntPoint(p.x, p.y);
}

} // namespace

CLevelsSlider::CLevelsSlider(HWND window, CIntPoint position, int blackId, int gammaId, int whiteId,
                             bool withGamma)
    : m_window(window), m_position(position), m_blackId(blackId), m_gammaId(gammaId),
      m_whiteId(whiteId), m_withGamma(withGamma)
{
    SetBoxNumber(m_window, m_blackId, 0);
    SetBoxNumber(m_window, m_whiteId, 255);
}

void CLevelsSlider::KeepGammaRatio(int oldBlack, int oldWhite)
{
    if (!m_withGamma || oldWhite == oldBlack)
        return;
    double r = static_cast<double>(m_gamma - oldBlack) / (oldWhite - oldBlack);
    m_gamma = static_cast<int>(m_black + r * (m_white - m_black));
    m_gamma = std::clamp(m_gamma, m_black + 1, std::max(m_black + 1, m_white - 1));
}

void CLevelsSlider::SetBlack(int value)
{
    int oldBlack = m_black, oldWhite = m_white;
    m_black = std::clamp(value, 0, 255);
    if (m_withGamma)
        m_black = std::min(m_black, m_white - 2);
    KeepGammaRatio(oldBlack, oldWhite);
}

void CLevelsSlider::SetWhite(int value)
{
    int oldBlack = m_black, oldWhite = m_white;
    m_white = std::clamp(value, 0, 255);
    if (m_withGamma)
        m_white = std::max(m_white, m_black + 2);
    KeepGammaRatio(oldBlack, oldWhite);
}

void CLevelsSlider::SetGammaMarker(int value)
{
    m_gamma = std::clamp(value, m_black + 1, std::max(m_black + 1, m_white - 1));
}

void CLevelsSlider::Draw(HDC dc)
{
    if (!dc)
        return;
    RECT band{m_position.x - 6, m_position.y - 1, m_position.x + 256 + 7, m_position.y + 9};
    FillRect(dc, &band, GetUiFaceBrush());
    HPEN pen = CreatePen(PS_SOLID, 1, BLACK);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, m_position.x, m_position.y, nullptr);
    LineTo(dc, m_position.x + 256, m_position.y);
    SelectObject(dc, old);
    DeleteObject(pen);
    auto marker = [&](int value, COLORREF color) {
        int x = m_position.x + value;
        POINT t[3] = {{x, m_position.y + 1}, {x - 6, m_position.y + 8}, {x + 6, m_position.y + 8}};
        FillTriangle(dc, t, color);
    };
    marker(m_black, BLACK);
    if (m_withGamma)
        marker(m_gamma, RGB(128, 128, 128));
    marker(m_white, WHITE);
}

void CLevelsSlider::WriteBoxes()
{
    SetBoxNumber(m_window, m_blackId, m_black);
    SetBoxNumber(m_window, m_whiteId, m_white);
    if (m_withGamma && m_gammaId > 0)
        SetBoxNumber(m_window, m_gammaId, m_gamma);
}

int CLevelsSlider::TrackMouse(CIntPoint point)
{
    if (point.x < m_position.x - 5 || point.x > m_position.x + 256 + 5 || point.y < m_position.y - 5 ||
        point.y > m_position.y + 10)
        return 0;
    int x = point.x - m_position.x;
    int dBlack = std::abs(x - m_black);
    int dGamma = m_withGamma ? std::abs(x - m_gamma) : 1 << 20;
    int dWhite = std::abs(x - m_white);
    // Ties: black over gamma, white over either.
    int which = 0;
    int best = dBlack;
    if (dGamma < best)
    {
        which = 1;
        best = dGamma;
    }
    if (dWhite <= best)
        which = 2;
    CIntPoint p = point;
    while (true)
    {
        int v = p.x - m_position.x;
        if (which == 0)
            SetBlack(v);
        else if (which == 1)
            SetGammaMarker(v);
        else
            SetWhite(v);
        WriteBoxes();
        HDC dc = GetDC(m_window);
        Draw(dc);
        ReleaseDC(m_window, dc);
        if (!IsLeftDown())
            break;
        p = PointerIn(m_window);
    }
    return 1;
}

CTriangleMarker::CTriangleMarker(HWND window, CIntPoint tip, int orientation, int boxId, int value)
    : m_window(window), m_tip(tip), m_orientation(orientation & 3), m_boxId(boxId), m_value(value)
{
}

CIntRect CTriangleMarker::GetRect() const
{
    const CIntPoint& t = m_tip;
    switch (m_orientation)
    {
    case 0: return CIntRect(t.x, t.y - 4, t.x + 5, t.y + 5);     // pointing left
    case 1: return CIntRect(t.x - 4, t.y - 4, t.x + 1, t.y + 5); // pointing right
    case 2: return CIntRect(t.x - 4, t.y, t.x + 5, t.y + 5);     // pointing up
    default: return CIntRect(t.x - 4, t.y - 4, t.x + 5, t.y + 1); // pointing down
    }
}

void CTriangleMarker::Draw(HDC dc, bool pressed)
{
    if (!dc)
        return;
    const CIntPoint& t = m_tip;
    POINT p[3];
    switch (m_orientation)
    {
    case 0: p[0] = {t.x, t.y}; p[1] = {t.x + 4, t.y - 4}; p[2] = {t.x + 4, t.y + 4}; break;
    case 1: p[0] = {t.x, t.y}; p[1] = {t.x - 4, t.y - 4}; p[2] = {t.x - 4, t.y + 4}; break;
    case 2: p[0] = {t.x, t.y}; p[1] = {t.x - 4, t.y + 4}; p[2] = {t.x + 4, t.y + 4}; break;
    default: p[0] = {t.x, t.y}; p[1] = {t.x - 4, t.y - 4}; p[2] = {t.x + 4, t.y - 4}; break;
    }
    RECT r{GetRect().left, GetRect().top, GetRect().right, GetRect().bottom};
    FillRect(dc, &r, GetUiFaceBrush());
    FillTriangle(dc, p, pressed ? BLACK : RGB(192, 192, 192));
}

int CTriangleMarker::TrackMouse(CIntPoint point)
{
    CIntRect r = GetRect();
    if (!Contains(r, point))
        return 0;
    char text[32] = "";
    GetDlgItemTextA(m_window, m_boxId, text, sizeof(text));
    m_value = static_cast<int>(std::strtol(text, nullptr, 10));
    int step = m_orientation == 0 || m_orientation == 3 ? -1 : 1;
    bool shown = false;
    CIntPoint p = point;
    while (true)
    {
        bool inside = Contains(r, p);
        if (inside != shown)
        {
            HDC dc = GetDC(m_window);
            Draw(dc, inside);
            ReleaseDC(m_window, dc);
            shown = inside;
        }
        if (inside && (!m_callback || m_callback(m_boxId)))
        {
            m_value += step;
            std::snprintf(text, sizeof(text), "%d", m_value);
            SetDlgItemTextA(m_window, m_boxId, text);
            SendDlgItemMessageA(m_window, m_boxId, EM_SETSEL, 0, -1);
        }
        if (!IsLeftDown())
            break;
        p = PointerIn(m_window);
    }
    HDC dc = GetDC(m_window);
    Draw(dc, false);
    ReleaseDC(m_window, dc);
    return 1;
}

CMonoGraphBitmap::CMonoGraphBitmap(HWND window, const std::uint8_t* bits, const CIntRect& rect)
    : m_window(window), m_rect(rect)
{
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    if (!bits || w <= 0 || h <= 0)
        return;
    m_pixels.resize(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
    {
        bool set = (bits[i / 8] >> (7 - i % 8)) & 1;
        std::uint8_t v = set ? 0 : 255;
        m_pixels[i * 3] = m_pixels[i * 3 + 1] = m_pixels[i * 3 + 2] = v;
    }
}

void CMonoGraphBitmap::Draw(HDC dc)
{
    if (!dc || m_pixels.empty())
        return;
    int w = m_rect.right - m_rect.left;
    int h = m_rect.bottom - m_rect.top;
    // 24-bit DIB rows are padded to four bytes.
    int rowBytes = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(rowBytes) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&m_pixels[static_cast<std::size_t>(y) * w * 3], w * 3,
                    &rows[static_cast<std::size_t>(y) * rowBytes]);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, m_rect.left, m_rect.top, w, h, 0, 0, 0, h, rows.data(), &info,
                      DIB_RGB_COLORS);
    RECT frame{m_rect.left - 1, m_rect.top - 1, m_rect.right + 1, m_rect.bottom + 1};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void CMonoGraphBitmap::Invert()
{
    for (std::uint8_t& b : m_pixels)
        b = static_cast<std::uint8_t>(255 - b);
    HDC dc = GetDC(m_window);
    Draw(dc);
    ReleaseDC(m_window, dc);
}

void CMonoGraphBitmap::Press()
{
    if (m_pressed)
        return;
    m_pressed = true;
    Invert();
}

void CMonoGraphBitmap::Release()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    Invert();
}

bool CMonoGraphBitmap::HitTest(CIntPoint point) const
{
    return Contains(m_rect, point);
}

COLORREF CMonoGraphBitmap::PixelAt(int x, int y) const
{
    int w = m_rect.right - m_rect.left;
    int h = m_rect.bottom - m_rect.top;
    if (m_pixels.empty() || x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * w + x) * 3];
    return RGB(p[2], p[1], p[0]);
}
