// The menus and accelerators of the editor. The program loads the main menu 128 and the
// context menu 133; 132 only gives names to ids that no shown menu carries, and 134 to 137 hold
// the developer and spare commands, which are reached, if at all, by keys.
#include "paperset/resources/menus.h"

#include "paperset/resources/resource_ids.h"

#include <iterator>

namespace
{

using Item = w32::MenuTemplateItem;

constexpr UINT SEP = MF_SEPARATOR;
constexpr UINT POP = MF_POPUP;

// The framework's commands, by value.
constexpr UINT CMD_FILE_NEW = 57600;
constexpr UINT CMD_FILE_OPEN = 57601;
constexpr UINT CMD_FILE_SAVE = 57603;
constexpr UINT CMD_FILE_SAVE_AS = 57604;
constexpr UINT CMD_FILE_PRINT_SETUP = 57606;
constexpr UINT CMD_FILE_PRINT = 57607;
constexpr UINT CMD_FILE_PRINT_PREVIEW = 57608;
constexpr UINT CMD_FILE_MRU_FILE1 = 57616;
constexpr UINT CMD_EDIT_COPY = 57634;
constexpr UINT CMD_EDIT_CUT = 57635;
constexpr UINT CMD_EDIT_PASTE = 57637;
constexpr UINT CMD_EDIT_UNDO = 57643;
constexpr UINT CMD_APP_ABOUT = 57664;
constexpr UINT CMD_APP_EXIT = 57665;
constexpr UINT CMD_HELP_INDEX = 57666;
constexpr UINT CMD_HELP_USING = 57667;
constexpr UINT CMD_CONTEXT_HELP = 57668;
constexpr UINT CMD_HELP = 57669;
constexpr UINT CMD_VIEW_STATUS_BAR = 0xE801;

const Item g_mainMenu[] = {
    {0, "&File", 0, POP},
    {1, "&New Project...\tCtrl+N", CMD_FILE_NEW, 0},
    {1, "&Open Project...\tCtrl+O", CMD_FILE_OPEN, 0},
    {1, "&Save\tCtrl+S", CMD_FILE_SAVE, 0},
    {1, "Save &As...", CMD_FILE_SAVE_AS, 0},
    {1, nullptr, 0, SEP},
    {1, "Personal &Information...", ID_FILE_PERSONAL_INFO, 0},
    {1, "Pre&ferences...", ID_FILE_PREFERENCES, 0},
    {1, nullptr, 0, SEP},
    {1, "Print Ali&gn...", ID_FILE_PRINT_ALIGN, 0},
    {1, "&Print...", CMD_FILE_PRINT, 0},
    {1, "Print Pre&view", CMD_FILE_PRINT_PREVIEW, 0},
    {1, "P&rint Setup...", CMD_FILE_PRINT_SETUP, 0},
    {1, nullptr, 0, SEP},
    // The framework replaces this item by the recent files.
    {1, "Recent File", CMD_FILE_MRU_FILE1, MF_GRAYED},
    {1, nullptr, 0, SEP},
    {1, "E&xit", CMD_APP_EXIT, 0},
    {0, "&Edit", 0, POP},
    {1, "&Undo\tCtrl+Z", CMD_EDIT_UNDO, 0},
    {1, nullptr, 0, SEP},
    {1, "Cu&t\tCtrl+X", CMD_EDIT_CUT, 0},
    {1, "&Copy\tCtrl+C", CMD_EDIT_COPY, 0},
    {1, "&Paste\tCtrl+V", CMD_EDIT_PASTE, 0},
    {1, "De&lete\tCtrl+DEL", ID_EDIT_DELETE, 0},
    {1, "&Duplicate", ID_EDIT_DUPLICATE, 0},
    {1, nullptr, 0, SEP},
    {1, "Select &all Text\tCtrl+T", ID_EDIT_SELECT_ALL_TEXT, 0},
    {1, "Select &all &Objects\tCtrl+A", ID_EDIT_SELECT_ALL_OBJECTS, 0},
    {1, nullptr, 0, SEP},
    {1, "&Group\tCtrl+G", ID_EDIT_GROUP, 0},
    {1, "U&ngroup\tCtrl+U", ID_EDIT_UNGROUP, 0},
    {1, nullptr, 0, SEP},
    {1, "&Save As Logo...", ID_EDIT_SAVE_AS_LOGO, 0},
    {0, "&View", 0, POP},
    {1, "&Status Bar", CMD_VIEW_STATUS_BAR, 0},
    {1, "&Rulers", ID_VIEW_RULERS, 0},
    {1, "&Clipart Bar", ID_VIEW_CLIPART_BAR, 0},
    {1, "&Navigator Bar", ID_VIEW_NAVIGATOR_BAR, 0},
    {1, nullptr, 0, SEP},
    {1, "&Guidelines", ID_VIEW_GUIDELINES, 0},
    {1, "&Margins", ID_VIEW_MARGINS, 0},
    {1, "Gri&ds", ID_VIEW_GRIDS, 0},
    {1, "Object &Outlines", ID_VIEW_OBJECT_OUTLINES, 0},
    {1, "&Background", ID_VIEW_BACKGROUND, 0},
    {1, nullptr, 0, SEP},
    {1, "&Zoom", 0, POP},
    {2, "&Fit To", ID_VIEW_ZOOM_FITTO, 0},
    {2, "&75%", ID_VIEW_ZOOM_75PCT, 0},
    {2, "&100%", ID_VIEW_ZOOM_100PCT, 0},
    {2, "1&50%", ID_VIEW_ZOOM_150PCT, 0},
    {1, "Refresh Scr&een\tCtrl+W", ID_VIEW_REFRESH_SCREEN, 0},
    {0, "&Insert", 0, POP},
    {1, "&Text", ID_INSERT_TEXT, 0},
    {1, "&Shape Text", ID_INSERT_SHAPE_TEXT, 0},
    {1, "&Clip-Art", ID_INSERT_CLIPART, 0},
    {1, "&Logo...", ID_INSERT_LOGO, 0},
    {0, "F&ormat", 0, POP},
    {1, "&Font...", ID_FORMAT_FONT, 0},
    {1, "&Text Effects...", ID_FORMAT_TEXT_EFFECTS, 0},
    {1, nullptr, 0, SEP},
    {1, "&Align", 0, POP},
    {2, "&Left", ID_ALIGN_LEFT, 0},
    {2, "&Top", ID_ALIGN_TOP, 0},
    {2, "&Right", ID_ALIGN_RIGHT, 0},
    {2, "&Bottom", ID_ALIGN_BOTTOM, 0},
    {1, "&Center", 0, POP},
    {2, "&Page", ID_CENTER_PAGE, 0},
    {2, "&Horizontal", ID_CENTER_HORIZONTAL, 0},
    {2, "&Vertical", ID_CENTER_VERTICAL, 0},
    {1, "&Draw Order", 0, POP},
    {2, "Bring to &Front", ID_DRAW_ORDER_BRING_TO_FRONT, 0},
    {2, "Send to &Back", ID_DRAW_ORDER_SEND_TO_BACK, 0},
    {1, nullptr, 0, SEP},
    {1, "Add &Guidelines at Margins", ID_ADD_GUIDELINES_AT_MARGINS, 0},
    {1, "&Remove All Guidelines", ID_REMOVE_ALL_GUIDELINES, 0},
    {1, nullptr, 0, SEP},
    {1, "Paperset T&ype", 0, POP},
    {2, "&Letter Head", ID_TYPE_LETTERHEAD, 0},
    {2, "&Envelope", ID_TYPE_ENVELOPE, 0},
    {2, "&Business Card", ID_TYPE_BUSINESSCARD, 0},
    {2, "&Fax Cover Sheet", ID_TYPE_FAX, 0},
    {0, "&Help", 0, POP},
    {1, "&Index", CMD_HELP_INDEX, 0},
    {1, "&Using Help", CMD_HELP_USING, 0},
    {1, nullptr, 0, SEP},
    {1, "&About Paperset...", CMD_APP_ABOUT, 0},
};

// Names only: the ids that bars, keys and the paper box send.
const Item g_namesMenu[] = {
    {0, "Dummys", 0, POP},
    {1, "&Bold", ID_TEXT_BOLD, 0},
    {1, "&Italics", ID_TEXT_ITALICS, 0},
    {1, "&Underline", ID_TEXT_UNDERLINE, 0},
    {1, "&Drop Shadow", ID_TEXT_DROP_SHADOW, 0},
    {1, "&Left Justify", ID_TEXT_LEFT_JUSTIFY, 0},
    {1, "&Right Justify", ID_TEXT_RIGHT_JUSTIFY, 0},
    {1, "Center &Justify", ID_TEXT_CENTER_JUSTIFY, 0},
    {0, "Commands", 0, POP},
    {1, "Highlight", ID_HIGHLIGHT, 0},
    {1, "SelectionDialog", ID_SELECTION_DIALOG, 0},
    {1, "AlignDialog", ID_ALIGN_DIALOG, 0},
    {1, "LayerDialog", ID_LAYER_DIALOG, 0},
    {1, "ZoomUp", ID_ZOOM_UP, 0},
    {1, "ZoomDown", ID_ZOOM_DOWN, 0},
    {1, "ChangePaperSource", ID_CHANGE_PAPER_SOURCE, 0},
    {1, "Template Changer", ID_TEMPLATE_CHANGER, 0},
    {1, "ClipBut", ID_CLIPBUT, 0},
    {1, "OrderPaper", ID_ORDER_PAPER, 0},
    {0, "Pages", 0, POP},
    {1, "AddPage", ID_ADD_PAGE, 0},
    {1, "RemovePage", ID_REMOVE_PAGE, 0},
    {1, "GotoPage", ID_GOTO_PAGE, 0},
    {1, "FirstPage", ID_FIRST_PAGE, 0},
    {1, "LastPage", ID_LAST_PAGE, 0},
    {1, "NextPage", ID_NEXT_PAGE, 0},
    {1, "PrevPage", ID_PREV_PAGE, 0},
};

// The right-button menu of the view; the view picks pop-up 0, 1 or 2.
const Item g_contextMenu[] = {
    {0, "0", 0, POP},
    {1, "Undo", CMD_EDIT_UNDO, 0},
    {1, nullptr, 0, SEP},
    {1, "Cut", CMD_EDIT_CUT, 0},
    {1, "Copy", CMD_EDIT_COPY, 0},
    {1, "Delete", ID_EDIT_DELETE, 0},
    {1, "Duplicate", ID_EDIT_DUPLICATE, 0},
    {1, "Paste", CMD_EDIT_PASTE, 0},
    {1, nullptr, 0, SEP},
    {1, "Text Effects...", ID_FORMAT_TEXT_EFFECTS, 0},
    {1, "Edit", ID_OBJECT_EDIT, 0},
    {1, nullptr, 0, SEP},
    {1, "Align", 0, POP},
    {2, "Left", ID_ALIGN_LEFT, 0},
    {2, "Top", ID_ALIGN_TOP, 0},
    {2, "Right", ID_ALIGN_RIGHT, 0},
    {2, "Bottom", ID_ALIGN_BOTTOM, 0},
    {1, "Center", 0, POP},
    {2, "Page", ID_CENTER_PAGE, 0},
    {2, "Horizontal", ID_CENTER_HORIZONTAL, 0},
    {2, "Vertical", ID_CENTER_VERTICAL, 0},
    {1, "Draw Order", 0, POP},
    {2, "Bring to &Front", ID_DRAW_ORDER_BRING_TO_FRONT, 0},
    {2, "Send to &Back", ID_DRAW_ORDER_SEND_TO_BACK, 0},
    {1, nullptr, 0, SEP},
    {1, "Group", ID_EDIT_GROUP, 0},
    {1, "Ungroup", ID_EDIT_UNGROUP, 0},
    {0, "1", 0, POP},
    {1, "Undo", CMD_EDIT_UNDO, 0},
    {1, "Paste", CMD_EDIT_PASTE, 0},
    {1, nullptr, 0, SEP},
    {1, "Insert", 0, POP},
    {2, "Text", ID_INSERT_TEXT, 0},
    {2, "Shape Text", ID_INSERT_SHAPE_TEXT, 0},
    {2, "&Clip-Art", ID_INSERT_CLIPART, 0},
    {2, "Logo...", ID_INSERT_LOGO, 0},
    {1, nullptr, 0, SEP},
    {1, "Pre&ferences...", ID_FILE_PREFERENCES, 0},
    {0, "2", 0, POP},
    {1, "Remove Guideline", ID_REMOVE_GUIDELINE, 0},
    {1, "Remove All Guidelines", ID_REMOVE_ALL_GUIDELINES, 0},
};

// The developer's context menu over objects, with the arrange commands no shown menu carries.
const Item g_developerObjectMenu[] = {
    {0, "0", 0, POP},
    {1, "Circle", ID_INSERT_CIRCLE, 0},
    {1, "Square", ID_INSERT_SQUARE, 0},
    {1, "Triangle", ID_INSERT_TRIANGLE, 0},
    {1, "Line", ID_INSERT_LINE, 0},
    {1, "Blanks", ID_INSERT_BLANKS, 0},
    {1, nullptr, 0, SEP},
    {1, "Layer", 0, POP},
    {2, "Move Up One", ID_LAYER_MOVE_UP_ONE, 0},
    {2, "Move Down One", ID_LAYER_MOVE_DOWN_ONE, 0},
    {1, "Make same size", 0, POP},
    {2, "Both", ID_SAME_SIZE_BOTH, 0},
    {2, "Horizontal", ID_SAME_SIZE_HORIZONTAL, 0},
    {2, "Vertical", ID_SAME_SIZE_VERTICAL, 0},
    {1, "Fit To Contents", ID_FIT_TO_CONTENTS, 0},
};

// The spare View toggles.
const Item g_developerViewMenu[] = {
    {0, "&View", 0, POP},
    {1, "Show Field Names", ID_VIEW_SHOW_FIELD_NAMES, 0},
    {1, "Internal Margins", ID_VIEW_INTERNAL_MARGINS, 0},
};

// The developer menu "Vek Templates" and the spare arrange commands.
const Item g_developerMenu[] = {
    {0, "Vek Templates", 0, POP},
    {1, "Vek Edit Paper Style...\tCtrl+E", ID_VEK_EDIT_PAPER_STYLE, 0},
    {1, "Vek Add Template...", ID_VEK_ADD_TEMPLATE, 0},
    {1, "Vek Revert to Letter", ID_VEK_REVERT_TO_LETTER, 0},
    {1, "Vek Font Download", 0, POP},
    {2, "Bitmap", ID_VEK_FONT_DOWNLOAD_BITMAP, 0},
    {2, "Download", ID_VEK_FONT_DOWNLOAD, 0},
    {2, "Outline", ID_VEK_FONT_DOWNLOAD_OUTLINE, 0},
    {2, "Sub Device", ID_VEK_FONT_DOWNLOAD_SUBDEVICE, 0},
    {1, nullptr, 0, SEP},
    {1, "Vek Fix Databases", ID_VEK_FIX_DATABASES, 0},
    {1, "Vek AutoTest", ID_VEK_AUTOTEST, 0},
    {1, "Vek Make Stamps", ID_VEK_MAKE_STAMPS, 0},
    {0, "Arrange", 0, POP},
    {1, "Space Evenly", 0, POP},
    {2, "Across", ID_SPACE_ACROSS, 0},
    {2, "Down", ID_SPACE_DOWN, 0},
    {1, "Flip", 0, POP},
    {2, "Horizontal", ID_FLIP_HORIZONTAL, 0},
    {2, "Vertical", ID_FLIP_VERTICAL, 0},
    {2, "Both", ID_FLIP_BOTH, 0},
};

// The developer's context menu over the empty page.
const Item g_developerPageMenu[] = {
    {0, "1", 0, POP},
    {1, "Insert", 0, POP},
    {2, "Circle", ID_INSERT_CIRCLE, 0},
    {2, "Square", ID_INSERT_SQUARE, 0},
    {2, "Triangle", ID_INSERT_TRIANGLE, 0},
    {2, "Line", ID_INSERT_LINE, 0},
    {2, "Blanks", ID_INSERT_BLANKS, 0},
};

constexpr BYTE CTRL = FVIRTKEY | FCONTROL;
constexpr BYTE SHIFT = FVIRTKEY | FSHIFT;
constexpr BYTE ALT = FVIRTKEY | FALT;

const ACCEL g_accelerators[] = {
    {CTRL, 'N', CMD_FILE_NEW},
    {CTRL, 'O', CMD_FILE_OPEN},
    {CTRL, 'S', CMD_FILE_SAVE},
    {CTRL, 'Z', CMD_EDIT_UNDO},
    {ALT, VK_BACK, CMD_EDIT_UNDO},
    {CTRL, 'X', CMD_EDIT_CUT},
    {SHIFT, VK_DELETE, CMD_EDIT_CUT},
    {CTRL, 'C', CMD_EDIT_COPY},
    {CTRL, VK_INSERT, CMD_EDIT_COPY},
    {CTRL, 'V', CMD_EDIT_PASTE},
    {SHIFT, VK_INSERT, CMD_EDIT_PASTE},
    {CTRL, VK_DELETE, ID_EDIT_DELETE},
    {CTRL, 'T', ID_EDIT_SELECT_ALL_TEXT},
    {CTRL, 'A', ID_EDIT_SELECT_ALL_OBJECTS},
    {CTRL, 'G', ID_EDIT_GROUP},
    {CTRL, 'U', ID_EDIT_UNGROUP},
    {CTRL, 'E', ID_VEK_EDIT_PAPER_STYLE},
    {CTRL, 'W', ID_VIEW_REFRESH_SCREEN},
    {FVIRTKEY, VK_F1, CMD_HELP},
    {SHIFT, VK_F1, CMD_CONTEXT_HELP},
};

const PapersetMenuResource g_menus[] = {
    {IDR_MAINFRAME, g_mainMenu, std::size(g_mainMenu)},
    {IDR_NAMES_MENU, g_namesMenu, std::size(g_namesMenu)},
    {IDR_CONTEXT_MENU, g_contextMenu, std::size(g_contextMenu)},
    {IDR_DEVELOPER_OBJECT_MENU, g_developerObjectMenu, std::size(g_developerObjectMenu)},
    {IDR_DEVELOPER_VIEW_MENU, g_developerViewMenu, std::size(g_developerViewMenu)},
    {IDR_DEVELOPER_MENU, g_developerMenu, std::size(g_developerMenu)},
    {IDR_DEVELOPER_PAGE_MENU, g_developerPageMenu, std::size(g_developerPageMenu)},
};

} // namespace

const PapersetMenuResource* GetPapersetMenus(std::size_t* count)
{
    *count = std::size(g_menus);
    return g_menus;
}

const ACCEL* GetPapersetAccelerators(std::size_t* count)
{
    *count = std::size(g_accelerators);
    return g_accelerators;
}

void RegisterPapersetMenus(HINSTANCE module)
{
    for (const PapersetMenuResource& menu : g_menus)
        w32::RegisterMenu(module, MAKEINTRESOURCEA(menu.m_id), menu.m_items, menu.m_count);
    w32::RegisterAccelerators(module, MAKEINTRESOURCEA(IDR_MAINFRAME), g_accelerators,
                              std::size(g_accelerators));
}
