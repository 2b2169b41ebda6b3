// paperset's editor resources: the menus, accelerators, dialog templates, bitmaps, cursors and
// strings the program finds by id, and the button layouts of its tool bars, whose bitmaps hold
// one image per button in the same order.
#pragma once

#include "paperset/resources/resource_ids.h"

#include <win32.h>

#include <cstddef>

// Registers every resource of the editor for `module` (the program's instance handle):
// strings, menus 128 and 132-137, accelerators 128, the dialog templates, the bitmaps and the
// cursors. The program calls it once at start-up, before the first window; a second call
// registers the same data again and changes nothing.
void RegisterPapersetResources(HINSTANCE module);

// A tool bar's buttons in order; 0 is a separator. The bar's bitmap holds one image of
// m_imageWidth x m_imageHeight per button that is not a separator, side by side.
struct PapersetToolBarLayout
{
    UINT m_bitmapId;
    const UINT* m_buttons;
    std::size_t m_count;
    int m_imageWidth;
    int m_imageHeight;
};

// The text style bar (bitmap 199, 27 items with the three placeholder separators for the font
// box, the size box and the colour button), the tools bar (131), the navigator bar (204) and the
// three pop-out palettes (235 selection, 236 alignment, 237 draw order).
extern const PapersetToolBarLayout g_textStyleBarLayout;
extern const PapersetToolBarLayout g_toolsBarLayout;
extern const PapersetToolBarLayout g_navigatorBarLayout;
extern const PapersetToolBarLayout g_selectionPaletteLayout;
extern const PapersetToolBarLayout g_alignPaletteLayout;
extern const PapersetToolBarLayout g_orderPaletteLayout;

// Items 11, 13 and 15 of the text style bar become the placeholders of the font box, the size
// box and the colour button, with these widths in pixels; items 12, 14 and 16 separators of
// PAPERSET_PLACEHOLDER_GAP pixels.
constexpr int PAPERSET_FONT_BOX_ITEM = 11;
constexpr int PAPERSET_FONT_BOX_WIDTH = 95;
constexpr int PAPERSET_SIZE_BOX_ITEM = 13;
constexpr int PAPERSET_SIZE_BOX_WIDTH = 45;
constexpr int PAPERSET_COLOR_BUTTON_ITEM = 15;
constexpr int PAPERSET_COLOR_BUTTON_WIDTH = 45;
constexpr int PAPERSET_PLACEHOLDER_GAP = 8;

// The image size of the named tab bitmaps of the side bars.
constexpr int PAPERSET_TAB_WIDTH = 36;
constexpr int PAPERSET_TAB_HEIGHT = 20;
// The About picture (bitmap 203).
constexpr int PAPERSET_ABOUT_WIDTH = 345;
constexpr int PAPERSET_ABOUT_HEIGHT = 265;
