// The shared colours of kiln's user interface: the face, shadow and highlight of palettes and
// dialogs, and the face brush that palette groups and dialogs paint their background with.
#pragma once

#include <win32.h>

extern COLORREF g_uiFaceColor;
extern COLORREF g_uiShadowColor;
extern COLORREF g_uiHighlightColor;
// The outer bevel's dark edge, the inner bevel's light edge and the text on the face.
extern COLORREF g_uiDarkShadowColor;
extern COLORREF g_uiLightColor;
extern COLORREF g_uiTextColor;
extern HBRUSH g_uiFaceBrush;

// Sets the shared colours and the face brush from the system colours (at start-up and on
// WM_SYSCOLORCHANGE); the brush is made anew each time.
void LoadUiColorScheme();
// Deletes the face brush (at exit).
void FreeUiColorScheme();
// The face brush, made from the system colours on first use when LoadUiColorScheme has not run.
HBRUSH GetUiFaceBrush();
