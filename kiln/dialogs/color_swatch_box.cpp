#include "kiln/dialogs/color_swatch_box.h"

#include "kiln/color/separation_tables.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/window_helpers.h"

#include <cstdint>

CColorSwatchBox::CColorSwatchBox(HWND owner, const CIntRect& rect, int style, const CColor& color,
                                 const int& colorKind)
    : m_owner(owner), m_rect(rect), m_style(style), m_color(color), m_colorKind(colorKind)
{
}

CIntPoint CColorSwatchBox::GetMousePosition() const
{
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(m_owner, &p);
    return CIntPoint(p.x, p.y);
}

COLORREF CColorSwatchBox::GetShownColor() const
{
    if (m_colorKind == SWATCH_CMYK)
    {
        std::uint16_t r = 0, g = 0, b = 0;
        CmykToRgb(m_color.GetChannel(0), m_color.GetChannel(1), m_color.GetChannel(2),
                  m_color.GetChannel(3), &r, &g, &b);
        return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
    }
    return RGB(m_color.GetChannel(0) & 0xFF, m_color.GetChannel(1) & 0xFF,
               m_color.GetChannel(2) & 0xFF);
}

void CColorSwatchBox::FillInside(COLORREF color)
{
    const CIntRect& r = m_rect;
    if (m_style == SWATCH_SQUARE)
        FillSharedRect(m_owner, CIntRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2),
                       CColor(GetRValue(color), GetGValue(color), GetBValue(color), std::uint8_t{255}));
    else if (m_style == SWATCH_ELLIPSE)
        FillSharedEllipse(m_owner, CIntRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), color);
}

void CColorSwatchBox::DrawColor()
{
    if (!BeginSharedDraw(m_owner))
        return;
    FillInside(GetShownColor());
    EndSharedDraw();
}

void CColorSwatchBox::SetHighlight(int flag)
{
    m_highlighted = flag;
    DrawHighlight();
}

void CColorSwatchBox::DrawHighlight()
{
    if (!BeginSharedDraw(m_owner))
        return;
    const CIntRect& r = m_rect;
    bool black = m_highlighted != 0;
    if (m_style == SWATCH_SQUARE)
        DrawFrameRect(m_owner, CIntRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), 2, black);
    else if (m_style == SWATCH_ELLIPSE)
        DrawEllipseFrame(m_owner, r, 2, black);
    EndSharedDraw();
}

bool CColorSwatchBox::TrackPress()
{
    BeginSharedDraw(m_owner);
    bool pressed = false;
    while (IsLeftButtonDown())
    {
        if (HitTest(GetMousePosition()))
        {
            if (!pressed)
            {
                FillInside(RGB(0, 0, 0));
                pressed = true;
            }
        }
        else if (pressed)
        {
            DrawColor();
            pressed = false;
        }
    }
    bool inside = HitTest(GetMousePosition());
    DrawColor();
    EndSharedDraw();
    return inside;
}
