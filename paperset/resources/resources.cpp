// The tool bar layouts and the one registration entry point of the editor's resources.
#include "paperset/resources/resources.h"

#include "paperset/resources/dialog_templates.h"
#include "paperset/resources/menus.h"
#include "paperset/resources/pictures.h"
#include "paperset/resources/border_pictures.h"
#include "paperset/resources/string_table.h"
#include "paperset/resources/effect_pictures.h"

#include <iterator>

namespace
{

const UINT g_textStyleBarButtons[] = {
    57600, // New
    57601, // Open
    57603, // Save
    0,
    57607, // Print
    0,
    57635, // Cut
    57634, // Copy
    57637, // Paste
    57643, // Undo
    0,
    0, // [11] the font box
    0,
    0, // [13] the size box
    0,
    0, // [15] the colour button
    0,
    ID_TEXT_BOLD,
    ID_TEXT_ITALICS,
    ID_TEXT_UNDERLINE,
    ID_FORMAT_TEXT_EFFECTS,
    0,
    ID_TEXT_LEFT_JUSTIFY,
    ID_TEXT_CENTER_JUSTIFY,
    ID_TEXT_RIGHT_JUSTIFY,
    0,
    57666, // Help Index
};

const UINT g_toolsBarButtons[] = {
    ID_ZOOM_UP,           ID_ZOOM_DOWN,    0, ID_INSERT_TEXT,
    ID_INSERT_SHAPE_TEXT, ID_INSERT_LOGO,  0, ID_SELECTION_DIALOG,
    ID_ALIGN_DIALOG,      ID_LAYER_DIALOG, 0, ID_FILE_PERSONAL_INFO,
};

const UINT g_navigatorBarButtons[] = {
    ID_TYPE_LETTERHEAD,
    ID_TYPE_ENVELOPE,
    ID_TYPE_BUSINESSCARD,
    ID_TYPE_FAX,
};

const UINT g_selectionPaletteButtons[] = {
    ID_EDIT_SELECT_ALL_TEXT, ID_EDIT_SELECT_ALL_OBJECTS, 0, ID_EDIT_GROUP, ID_EDIT_UNGROUP,
};

const UINT g_alignPaletteButtons[] = {
    ID_ALIGN_LEFT,
    ID_ALIGN_RIGHT,
    ID_ALIGN_TOP,
    ID_ALIGN_BOTTOM,
    0,
    ID_CENTER_HORIZONTAL,
    ID_CENTER_VERTICAL,
    0,
    ID_CENTER_PAGE,
};

const UINT g_orderPaletteButtons[] = {
    ID_DRAW_ORDER_BRING_TO_FRONT,
    ID_DRAW_ORDER_SEND_TO_BACK,
};

} // namespace

// The text style bar keeps the framework's image size; the other bars set 30 x 30.
const PapersetToolBarLayout g_textStyleBarLayout = {IDB_TEXT_STYLE_BAR, g_textStyleBarButtons,
                                                    std::size(g_textStyleBarButtons), 16, 15};
const PapersetToolBarLayout g_toolsBarLayout = {IDB_TOOLS_BAR, g_toolsBarButtons,
                                                std::size(g_toolsBarButtons), 30, 30};
const PapersetToolBarLayout g_navigatorBarLayout = {IDB_NAVIGATOR_BAR, g_navigatorBarButtons,
                                                    std::size(g_navigatorBarButtons), 30, 30};
const PapersetToolBarLayout g_selectionPaletteLayout = {
    IDB_SELECTION_PALETTE, g_selectionPaletteButtons, std::size(g_selectionPaletteButtons), 30, 30};
const PapersetToolBarLayout g_alignPaletteLayout = {IDB_ALIGN_PALETTE, g_alignPaletteButtons,
                                                    std::size(g_alignPaletteButtons), 30, 30};
const PapersetToolBarLayout g_orderPaletteLayout = {IDB_ORDER_PALETTE, g_orderPaletteButtons,
                                                    std::size(g_orderPaletteButtons), 30, 30};

void RegisterPapersetResources(HINSTANCE module)
{
    RegisterPapersetStrings(module);
    RegisterPapersetMenus(module);
    RegisterPapersetDialogs(module);
    RegisterPapersetPictures(module);
    RegisterBorderPictures(module);
    RegisterEffectPictures(module);
}
