#include "kiln/ui/ui_colors.h"

COLORREF g_uiFaceColor = RGB(192, 192, 192);
COLORREF g_uiShadowColor = RGB(128, 128, 128);
COLORREF g_uiHighlightColor = RGB(255, 255, 255);
COLORREF g_uiDarkShadowColor = RGB(0, 0, 0);
COLORREF g_uiLightColor = RGB(223, 223, 223);
COLORREF g_uiTextColor = RGB(0, 0, 0);
HBRUSH g_uiFaceBrush = nullptr;

void LoadUiColorScheme()
{
    g_uiFaceColor = GetSysColor(COLOR_BTNFACE);
    g_uiShadowColor = GetSysColor(COLOR_BTNSHADOW);
    g_uiHighlightColor = GetSysColor(COLOR_BTNHIGHLIGHT);
    g_uiDarkShadowColor = GetSysColor(COLOR_3DDKSHADOW);
    g_uiLightColor = GetSysColor(COLOR_3DLIGHT);
    g_uiTextColor = GetSysColor(COLOR_BTNTEXT);
    HBRUSH old = g_uiFaceBrush;
    g_uiFaceBrush = CreateSolidBrush(g_uiFaceColor);
    if (old)
        DeleteObject(old);
}

void FreeUiColorScheme()
{
    if (g_uiFaceBrush)
        DeleteObject(g_uiFaceBrush);
    g_uiFaceBrush = nullptr;
}

HBRUSH GetUiFaceBrush()
{
    if (!g_uiFaceBrush)
        LoadUiColorScheme();
    return g_uiFaceBrush;
}
