// A colour swatch painted straight into a dialog's client area (not a child window): the dialog
// owns the swatches, tests points against them and asks them to draw. Square (style 1) or
// elliptical (style 2); any other style draws nothing but still hit-tests.
#pragma once

#include <win32.h>

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/int_geometry.h"

constexpr int SWATCH_SQUARE = 1;
constexpr int SWATCH_ELLIPSE = 2;
// Colour kind 1: the colour is CMYK and shows through the separation model; else RGB.
constexpr int SWATCH_CMYK = 1;

class CColorSwatchBox
{
public:
    // Nothing is drawn. The swatch keeps the owner's handle but does not own the window.
    CColorSwatchBox(HWND owner, const CIntRect& rect, int style, const CColor& color,
                    const int& colorKind);
    CColorSwatchBox(const CColorSwatchBox&) = delete;
    CColorSwatchBox& operator=(const CColorSwatchBox&) = delete;

    void SetColor(const CColor& color) { m_color = color; }
    CColor GetColor() const { return m_color; }
    HWND GetOwner() const { return m_owner; }
    const CIntRect& GetRect() const { return m_rect; }
    int GetStyle() const { return m_style; }
    bool IsHighlighted() const { return m_highlighted != 0; }
    int GetSpare() const { return m_spare; }
    void SetSpare(int value) { m_spare = value; }
    // Right and bottom edges included.
    bool HitTest(CIntPoint point) const { return m_rect.ContainsPoint(point); }
    // The cursor in the owner's client coordinates.
    CIntPoint GetMousePosition() const;
    // Stores the flag and draws the frame (black when set, the UI face colour when clear).
    void SetHighlight(int flag);
    void DrawHighlight();
    void DrawColor();
    // The colour shown on the screen.
    COLORREF GetShownColor() const;
    // Follows a press that began on the swatch until the left button is released, showing it
    // black while the cursor is inside; true when the release is inside.
    bool TrackPress();

private:
    void FillInside(COLORREF color);

    HWND m_owner;
    CIntRect m_rect;
    int m_style;
    CColor m_color;
    int m_colorKind;
    int m_highlighted = 0;
    int m_spare = 1;
};
