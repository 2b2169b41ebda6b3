// The command and resource ids of paperset's editor, declared once. Each command row gives the
// id's name, its number and its string-table text, "status prompt\ntool tip"; the id names and
// the prompt rows of the string table both come from these rows. The framework's own commands
// (New, Open, Save, Print, Cut, Copy, Paste, Undo, help, recent files) keep the framework's
// numbers: paperset names them by value in its tables and gives them prompts in
// PAPERSET_FRAMEWORK_PROMPTS.
#pragma once

#include <win32.h>

// Commands that stand in a menu, on a bar or behind a key. A prompt of nullptr: the command has
// no string-table entry (the zoom levels, Remove Guideline).
#define PAPERSET_COMMANDS(X)                                                                       \
    X(ID_FILE_PRINT_ALIGN, 32771, "Align the printing with the pre-printed paper\nPrint Align")    \
    X(ID_VIEW_RULERS, 32774, "Show or hide rulers\nToggle Ruler Bars")                             \
    X(ID_VIEW_GUIDELINES, 32775, "Show or hide the guidelines\nToggle Guidelines")                 \
    X(ID_VIEW_MARGINS, 32776, "Show or hide margins\nToggle Margins")                              \
    X(ID_INSERT_TEXT, 32777, "Insert text object\nInsert Text")                                    \
    X(ID_CLIPBUT, 32778, "Switch to clipart toolbar\nClipart Selections")                          \
    X(ID_VIEW_ZOOM_FITTO, 32780, nullptr)                                                          \
    X(ID_VIEW_ZOOM_75PCT, 32781, nullptr)                                                          \
    X(ID_VIEW_ZOOM_100PCT, 32782, nullptr)                                                         \
    X(ID_VIEW_ZOOM_150PCT, 32783, nullptr)                                                         \
    X(ID_TEXT_BOLD, 32784, "Make bold selected text\nBold")                                        \
    X(ID_TEXT_ITALICS, 32785, "Italicize selected text\nItalics")                                  \
    X(ID_TEXT_UNDERLINE, 32786, "Underline selected text\nUnderline")                              \
    X(ID_TEXT_LEFT_JUSTIFY, 32787, "Left justify selected text\nLeft Justify")                     \
    X(ID_TEXT_CENTER_JUSTIFY, 32788, "Center justify selected text\nCenter Justify")               \
    X(ID_TEXT_RIGHT_JUSTIFY, 32789, "Right justify selected text\nRight Justify")                  \
    X(ID_TEXT_DROP_SHADOW, 32790, "Drop Shadow\nDrop Shadow")                                      \
    X(ID_EDIT_SELECT_ALL_OBJECTS, 32791, "Select all objects of the page\nSelect all Objects")     \
    X(ID_VIEW_REFRESH_SCREEN, 32792, "Redraw the page\nRefresh Screen")                            \
    X(ID_EDIT_DELETE, 32793, "Delete the selected objects\nDelete")                                \
    X(ID_HIGHLIGHT, 32794, "Cancel the object waiting to be placed\nHighlight")                    \
    X(ID_EDIT_SELECT_ALL_TEXT, 32795, "Select all text objects of the page\nSelect all Text")      \
    X(ID_EDIT_GROUP, 32796, "Group selected objects\nGroup")                                       \
    X(ID_EDIT_UNGROUP, 32797, "Ungroup selected object\nUngroup")                                  \
    X(ID_VEK_ADD_TEMPLATE, 32798, "Add the project to the template database\nAdd Template")        \
    X(ID_ZOOM_UP, 32799, "Zoom in\nZoom in")                                                       \
    X(ID_ZOOM_DOWN, 32800, "Zoom out\nZoom out")                                                   \
    X(ID_INSERT_CIRCLE, 32815, "Insert circle object\nInsert Circle")                              \
    X(ID_INSERT_SQUARE, 32816, "Insert square object\nInsert Square")                              \
    X(ID_INSERT_TRIANGLE, 32817, "Insert triangle object\nInsert Triangle")                        \
    X(ID_EDIT_SAVE_AS_LOGO, 32818, "Save selected group as Logo\nSave Group")                      \
    X(ID_INSERT_LOGO, 32819, "Insert logo object\nInsert Logo")                                    \
    X(ID_TYPE_LETTERHEAD, 32822, "Go to letter head page\nLetterhead")                             \
    X(ID_TYPE_FAX, 32823, "Go to fax page\nFax")                                                   \
    X(ID_TYPE_ENVELOPE, 32824, "Go to envelope page\nEnvelope")                                    \
    X(ID_OBJECT_EDIT, 32826, "Edit the selected object\nEdit")                                     \
    X(ID_INSERT_LINE, 32855, "Insert line object\nInsert Line")                                    \
    X(ID_FORMAT_TEXT_EFFECTS, 32856, "Change selected object properties\nText Effects")            \
    X(ID_FILE_PREFERENCES, 32859, "Change the units, snap grid and desktop colour\nPreferences")   \
    X(ID_INSERT_SHAPE_TEXT, 32860, "Insert shaped text object\nInsert Shape Text")                 \
    X(ID_VEK_EDIT_PAPER_STYLE, 32863, "Edit the paper style of the page\nEdit Paper Style")        \
    X(ID_VEK_REVERT_TO_LETTER, 32864, "Make the page again from the letterhead\nRevert to Letter") \
    X(ID_INSERT_BLANKS, 32865, "Insert blanks object\nInsert Blanks")                              \
    X(ID_VIEW_SHOW_FIELD_NAMES, 32866, "Show text field names\nShow Fields")                       \
    X(ID_ADD_GUIDELINES_AT_MARGINS, 32867, "Add guidelines at margins\nAdd Guidelines")            \
    X(ID_REMOVE_GUIDELINE, 32868, nullptr)                                                         \
    X(ID_REMOVE_ALL_GUIDELINES, 32869, "Remove all guidelines\nRemove Guidelines")                 \
    X(ID_FLIP_HORIZONTAL, 32874, "Flip selected object horizontally\nFlip Horizontal")             \
    X(ID_FLIP_VERTICAL, 32875, "Flip selected object vertically\nFlip Vertical")                   \
    X(ID_FLIP_BOTH, 32876, "Flip selected object\nFlip Both")                                      \
    X(ID_CENTER_PAGE, 32877, "Center selected object in page\nCenter Page")                        \
    X(ID_CENTER_HORIZONTAL, 32878,                                                                 \
      "Center selected object horizontally in page\nCenter Horizontal")                            \
    X(ID_CENTER_VERTICAL, 32879, "Center selected object vertical in page\nCenter Vertical")       \
    X(ID_ALIGN_LEFT, 32880, "Align selected object to left\nAlign Left")                           \
    X(ID_ALIGN_TOP, 32881, "Align selected object to top\nAlign Top")                              \
    X(ID_ALIGN_RIGHT, 32882, "Align selected object to right\nAlign Right")                        \
    X(ID_ALIGN_BOTTOM, 32883, "Align selected object to bottom\nAlign Bottom")                     \
    X(ID_DRAW_ORDER_BRING_TO_FRONT, 32884, "Bring selected object to front\nBring to Front")       \
    X(ID_DRAW_ORDER_SEND_TO_BACK, 32885, "Send the selected object to back\nSend to Back")         \
    X(ID_LAYER_MOVE_UP_ONE, 32886, "Move selected object up one\nMove Up One")                     \
    X(ID_LAYER_MOVE_DOWN_ONE, 32887, "Move selected object down one\nMove Down One")               \
    X(ID_SAME_SIZE_VERTICAL, 32890,                                                                \
      "Make selected objects same vertical size\nSame Vertical Size")                              \
    X(ID_SAME_SIZE_BOTH, 32891, "Make selected objects same size\nSame Size")                      \
    X(ID_SAME_SIZE_HORIZONTAL, 32892,                                                              \
      "Make selected objects same horizontal size\nSame Horizontal Size")                          \
    X(ID_FIT_TO_CONTENTS, 32893, "Fit object shape to contents\nFit to Contents")                  \
    X(ID_EDIT_DUPLICATE, 32894, "Duplicate the selected objects\nDuplicate")                       \
    X(ID_VIEW_GRIDS, 32895, "Show or hide snap to grid\nToggle Grid")                              \
    X(ID_VIEW_CLIPART_BAR, 32896, "Show or hide the clipart/paper bar\nToggle Clipart Bar")        \
    X(ID_VIEW_OBJECT_OUTLINES, 32897, "Show or hide object outline\nToggle object outlines")       \
    X(ID_VIEW_INTERNAL_MARGINS, 32898,                                                             \
      "Show or hide internal object margins\nToggle Internal Margins")                             \
    X(ID_NEXT_PAGE, 32899, "Go to next page in project\nNext page")                                \
    X(ID_PREV_PAGE, 32900, "Go to previous page in project\nPrevious Page")                        \
    X(ID_SPACE_ACROSS, 32901, "Space selected object evenly across\nSpace Across")                 \
    X(ID_SPACE_DOWN, 32902, "Space selected object evenly down\nSpace Down")                       \
    X(ID_TEMPLATE_CHANGER, 32903, "Switch to paper style toolbar\nPaper Selections")               \
    X(ID_TYPE_BUSINESSCARD, 32904, "Go to business card  page\nBusiness Card")                     \
    X(ID_FIRST_PAGE, 32905, "Go to first page of project\nFirst Page")                             \
    X(ID_LAST_PAGE, 32906, "Go to last page of project\nLast Page")                                \
    X(ID_ADD_PAGE, 32907, "Add page to project\nAdd Page")                                         \
    X(ID_REMOVE_PAGE, 32908, "Remove page from project\nRemove Page")                              \
    X(ID_GOTO_PAGE, 32909, "Go to particular page in project\nGo  to Page")                        \
    X(ID_FILE_PERSONAL_INFO, 32910,                                                                \
      "Enter the personal information of the letterhead set\n"                                     \
      "Personal Information")                                                                      \
    X(ID_ALIGN_DIALOG, 32911, "Show the alignment palette\nAlignment")                             \
    X(ID_SELECTION_DIALOG, 32912, "Show the selection palette\nSelection")                         \
    X(ID_LAYER_DIALOG, 32913, "Show the draw order palette\nDraw Order")                           \
    X(ID_CHANGE_PAPER_SOURCE, 32914, "Choose the paper vendor\nPaper Source")                      \
    X(ID_ORDER_PAPER, 32915, "How to order pre-printed paper\nOrder Paper")                        \
    X(ID_VIEW_NAVIGATOR_BAR, 32916, "Show or hide the navigator bar\nToggle Navigator Bar")        \
    X(ID_VIEW_BACKGROUND, 32917, "Show or hide paper background\nToggle Background")               \
    X(ID_FORMAT_FONT, 32919, "Change selected text font properties\nFont Properties")              \
    X(ID_INSERT_CLIPART, 32920, "Insert clipart object\nInsert Clip-Art")                          \
    X(ID_VEK_FONT_DOWNLOAD_BITMAP, 32922, "Print TrueType fonts as bitmaps\nBitmap")               \
    X(ID_VEK_FONT_DOWNLOAD, 32923, "Download TrueType fonts as soft fonts\nDownload")              \
    X(ID_VEK_FONT_DOWNLOAD_OUTLINE, 32924, "Download TrueType fonts as outlines\nOutline")         \
    X(ID_VEK_FONT_DOWNLOAD_SUBDEVICE, 32925, "Substitute device fonts for TrueType\nSub Device")   \
    X(ID_VEK_FIX_DATABASES, 32927, "Fit the template texts to long test values\nFix Databases")    \
    X(ID_VEK_AUTOTEST, 32928, "Show every template with every paper style\nAutoTest")              \
    X(ID_VEK_MAKE_STAMPS, 32929, "Add thumbnail stamps to the background pictures\nMake Stamps")

// The framework's commands by number, with paperset's prompts for them.
#define PAPERSET_FRAMEWORK_PROMPTS(X)                                                              \
    X(57600, "Create a new project\nNew")                                                          \
    X(57601, "Open an existing project\nOpen")                                                     \
    X(57603, "Save the active project\nSave")                                                      \
    X(57604, "Save the active project with a new name\nSave As")                                   \
    X(57606, "Change the printer and printing options\nPrint Setup")                               \
    X(57607, "Print the current page\nPrint")                                                      \
    X(57608, "Display the current page as it will be printed\nPrint Preview")                      \
    X(57616, "Open this project")                                                                  \
    X(57617, "Open this project")                                                                  \
    X(57618, "Open this project")                                                                  \
    X(57619, "Open this project")                                                                  \
    X(57634, "Copy the selection and put it on the clipboard\nCopy")                               \
    X(57635, "Cut the selection and put it on the clipboard\nCut")                                 \
    X(57637, "Insert the clipboard contents\nPaste")                                               \
    X(57643, "Undo the last action\nUndo")                                                         \
    X(57664, "Display program information, version number and copyright\nAbout")                   \
    X(57665, "Quit the application; prompts to save the project\nExit")                            \
    X(57666, "List the help topics\nHelp Index")                                                   \
    X(57667, "Display instructions about how to use help\nHelp")                                   \
    X(57668, "Display help for clicked buttons, menus and windows\nHelp")                          \
    X(57669, "Display help for the current task or command\nHelp")                                 \
    X(57670, "Display help for the current task or command\nHelp")                                 \
    X(59393, "Show or hide the status bar\nToggle StatusBar")

#define PAPERSET_COMMAND_ENUM_ROW(name, id, prompt) name = id,
enum PapersetCommandId : UINT
{
    PAPERSET_COMMANDS(PAPERSET_COMMAND_ENUM_ROW)
};
#undef PAPERSET_COMMAND_ENUM_ROW

// Resources, controls and strings by number.
enum PapersetResourceId : UINT
{
    // Menus. 128 is the main menu (with the accelerators, the document template string and the
    // frame of the same number); 133 the context menu; 132 only names ids; 134-137 are never
    // loaded.
    IDR_MAINFRAME = 128,
    IDR_NAMES_MENU = 132,
    IDR_CONTEXT_MENU = 133,
    IDR_DEVELOPER_OBJECT_MENU = 134,
    IDR_DEVELOPER_VIEW_MENU = 135,
    IDR_DEVELOPER_MENU = 136,
    IDR_DEVELOPER_PAGE_MENU = 137,

    // Context menu 133's pop-ups by position.
    CONTEXT_MENU_OBJECTS = 0,
    CONTEXT_MENU_EMPTY_PAGE = 1,
    CONTEXT_MENU_GUIDELINE = 2,

    // Dialog templates.
    IDD_SPLASH = 106,
    IDD_CLIPART_BAR = 130,
    IDD_HORZ_RULER = 142,
    IDD_NEW_PAGE = 179,
    IDD_VERT_RULER = 182,
    IDD_PAPER_BAR = 195,
    IDD_GOTO_PAGE = 196,
    IDD_AUTO_TEST = 296,
    IDD_TEMPLATE_SEARCH = 297,
    IDD_PREFERENCES = 168,
    IDD_QUICK_TIPS = 181,
    IDD_TEMPLATE_NAME = 145,
    IDD_PERSONAL_INFO = 146,
    IDD_STARTUP = 139,
    IDD_SELECT_PROJECT = 143,
    IDD_PRINT_ALIGN = 279,
    IDD_BORDER = 114,
    // The developer's paper style editor.
    IDD_EDIT_PAPER_STYLE = 149,
    // The Text Effects sheet's Background, Color Fill and Shadow pages.
    IDD_SHADE_PAGE = 188,
    IDD_EFFECT_PAGE = 190,
    IDD_SHADOW_PAGE = 194,

    // Bitmaps.
    IDB_TEXT_STYLE_BAR = 199,
    IDB_TOOLS_BAR = 131,
    IDB_NAVIGATOR_BAR = 204,
    IDB_SELECTION_PALETTE = 235,
    IDB_ALIGN_PALETTE = 236,
    IDB_ORDER_PALETTE = 237,
    IDB_ABOUT = 203,

    // Cursors.
    IDC_ROTATE = 103,
    IDC_VERT_GUIDELINE = 175,
    IDC_HORZ_GUIDELINE = 176,
    IDC_PLACING = 177,
    IDC_DRAG_CLIPART = 1020,
    IDC_DRAG_PAPER = 1021,

    // Controls.
    IDC_FONT_BOX = 101,
    IDC_SIZE_BOX = 102,
    IDC_COLOR_BUTTON = 103,
    IDC_PREVIEW_LIST = 104,
    IDC_HORZ_RULER_BAR = 1001,
    IDC_VERT_RULER_BAR = 1002,
    IDC_BROWSE = 1003,
    IDC_SIDE_BAR = 1003,
    IDC_NOT_USED = 1004,
    IDC_SPLASH_PICTURE = 1008,
    IDC_PREVIEW_BUTTON = 1027,
    IDC_GOTO_PAGE_NUMBER = 1047,
    IDC_NEW_PAGE_COPY_CURRENT = 1129,
    IDC_NEW_PAGE_WIDTH = 1130,
    IDC_NEW_PAGE_HEIGHT = 1131,
    IDC_PICKER_MORE = 1146,
    IDC_COLOR_POPUP = 198,
    // The developer dialogs' controls.
    IDC_AUTO_TEST_AUTO = 1002,
    IDC_TEMPLATE_SEARCH_PAGE = 1047,
    IDC_TEMPLATE_SEARCH_FIRST = 1105,
    IDC_AUTO_TEST_EDIT = 1158,
    IDC_AUTO_TEST_TEXT = 1160,
    // The Preferences dialog's controls.
    IDC_PREFS_SNAP_WIDTH = 1019,
    IDC_PREFS_UNITS = 1022,
    IDC_PREFS_SNAP_ON = 1077,
    IDC_PREFS_ALLOW_SOUND = 1079,
    IDC_PREFS_SNAP_HEIGHT = 1082,
    IDC_PREFS_GUIDE_SNAP = 1101,
    IDC_PREFS_WARN_CLIPART = 1124,
    IDC_PREFS_SHOW_PRINTABLE = 1125,
    IDC_PREFS_DESKTOP_COLOR = 1148,
    IDC_PREFS_DEFAULT_COLOR = 1151,
    // The quick-tips dialog's controls.
    IDC_QUICK_TIPS_SHOW = 1002,
    IDC_QUICK_TIPS_FRAME = 1019,
    // The Template Name and Personal Information dialogs' controls.
    IDC_TEMPLATE_NAME_EDIT = 1024,
    IDC_PERSONAL_TITLE = 1028,
    IDC_PERSONAL_COMPANY_NAME = 1029,
    IDC_PERSONAL_ADDRESS = 1030,
    IDC_PERSONAL_PHONE1 = 1031,
    IDC_PERSONAL_PHONE2 = 1032,
    IDC_PERSONAL_FAX = 1033,
    IDC_PERSONAL_EMAIL = 1034,
    IDC_PERSONAL_MESSAGE = 1035,
    IDC_PERSONAL_YOUR_NAME = 1036,
    IDC_PERSONAL_HELP = 1155,
    IDC_STARTUP_HELP = 1005,
    IDC_STARTUP_PAPERSET = 1007,
    IDC_STARTUP_SIGN = 1009,
    IDC_STARTUP_CERTIFICATE = 1010,
    IDC_STARTUP_LOGO = 1011,
    // The Select Project dialog's controls.
    IDC_SELECT_PROJECT_NEW = 1012,
    IDC_SELECT_PROJECT_PREVIEW_GROUP = 1018,
    IDC_SELECT_PROJECT_NEW_GROUP = 1026,
    IDC_SELECT_PROJECT_LIST = 1136,
    IDC_SELECT_PROJECT_HELP = 1155,
    // The Print Alignment dialog's controls.
    IDC_ALIGN_HELP = 3,
    IDC_ALIGN_TEST_PRINT = 1018,
    IDC_ALIGN_Y = 1025,
    IDC_ALIGN_LEFT = 1026,
    IDC_ALIGN_DOWN = 1027,
    IDC_ALIGN_RIGHT = 1028,
    IDC_ALIGN_UP = 1029,
    IDC_ALIGN_PAD = 1037,
    IDC_ALIGN_X = 1147,
    IDC_ALIGN_CENTER = 1150,
    IDC_ALIGN_DESCRIPTION = 1152,
    // The Shape Text and Headline Parameters pages and their controls.
    IDD_SHAPE_TEXT = 192,
    IDD_HEADLINE_PARAMS = 193,
    IDC_HEADLINE_SHAPE_LIST = 1006,
    IDC_HEADLINE_PREVIEW_GROUP = 1018,
    IDC_HEADLINE_PREVIEW = 1090,
    IDC_HEADLINE_OUTLINE_ONLY = 1092,
    IDC_HEADLINE_UNUSED_COMBO = 1114,
    IDC_HEADLINE_GUIDELINES = 1115,
    IDC_HEADPARAM_TYPE = 1082,
    IDC_HEADPARAM_TOP_START = 1083,
    IDC_HEADPARAM_TOP_STOP = 1084,
    IDC_HEADPARAM_BOTTOM_START = 1085,
    IDC_HEADPARAM_BOTTOM_STOP = 1086,
    IDC_HEADPARAM_PARAM1 = 1087,
    IDC_HEADPARAM_PARAM2 = 1088,
    IDC_HEADPARAM_PARAM3 = 1089,
    IDC_HEADPARAM_RESET = 1091,
    IDC_HEADPARAM_TRANSLATE_X = 1092,
    IDC_HEADPARAM_SAVE = 1093,
    IDC_HEADPARAM_TRANSLATE_Y = 1094,
    IDC_HEADPARAM_SCALE_X = 1095,
    IDC_HEADPARAM_SCALE_Y = 1096,
    IDC_HEADPARAM_UP_FRAME = 1097,
    IDC_HEADPARAM_PARAM1_BAR = 1106,
    IDC_HEADPARAM_PARAM2_BAR = 1107,
    IDC_HEADPARAM_PARAM3_BAR = 1108,
    IDC_HEADPARAM_TOP_START_BAR = 1109,
    IDC_HEADPARAM_TOP_STOP_BAR = 1110,
    IDC_HEADPARAM_BOTTOM_START_BAR = 1111,
    IDC_HEADPARAM_BOTTOM_STOP_BAR = 1112,
    IDC_HEADPARAM_NAME = 1113,
    IDC_HEADPARAM_UNUSED_BAR1 = 1114,
    IDC_HEADPARAM_UNUSED_BAR2 = 1115,
    IDC_HEADPARAM_UNUSED_BAR3 = 1116,
    IDC_HEADPARAM_UNUSED_BAR4 = 1117,
    // The Border page's controls.
    IDC_BORDER_STYLE_LIST = 1000,
    IDC_BORDER_COLOR_COMBO = 1018,
    IDC_BORDER_PRESET_BOX = 1019,
    IDC_BORDER_MARGIN_X = 1021,
    IDC_BORDER_MARGIN_Y = 1022,
    IDC_BORDER_PREVIEW = 1025,
    IDC_BORDER_PRESET_NONE = 1044,
    IDC_BORDER_PRESET_DROP = 1059,
    IDC_BORDER_NONE = 1070,
    // The paper style editor's controls: the strings, the seven rectangles (left, top, right,
    // bottom each), the kind, the two flags, the card grid and the buttons.
    IDC_STYLE_SOURCE = 1134,
    IDC_STYLE_SHORT_NAME = 1040,
    IDC_STYLE_PATH = 1025,
    IDC_STYLE_BROWSE = 1003,
    IDC_STYLE_PS1_LEFT = 1053,
    IDC_STYLE_PS1_TOP = 1054,
    IDC_STYLE_PS1_RIGHT = 1028,
    IDC_STYLE_PS1_BOTTOM = 1055,
    IDC_STYLE_PS2_LEFT = 1057,
    IDC_STYLE_PS2_TOP = 1058,
    IDC_STYLE_PS2_RIGHT = 1029,
    IDC_STYLE_PS2_BOTTOM = 1059,
    IDC_STYLE_PS3_LEFT = 1060,
    IDC_STYLE_PS3_TOP = 1061,
    IDC_STYLE_PS3_RIGHT = 1038,
    IDC_STYLE_PS3_BOTTOM = 1062,
    IDC_STYLE_MG1_LEFT = 1034,
    IDC_STYLE_MG1_TOP = 1035,
    IDC_STYLE_MG1_RIGHT = 1036,
    IDC_STYLE_MG1_BOTTOM = 1037,
    IDC_STYLE_MG2_LEFT = 1039,
    IDC_STYLE_MG2_TOP = 1041,
    IDC_STYLE_MG2_RIGHT = 1042,
    IDC_STYLE_MG2_BOTTOM = 1043,
    IDC_STYLE_MG3_LEFT = 1044,
    IDC_STYLE_MG3_TOP = 1045,
    IDC_STYLE_MG3_RIGHT = 1047,
    IDC_STYLE_MG3_BOTTOM = 1048,
    IDC_STYLE_BS_LEFT = 1030,
    IDC_STYLE_BS_TOP = 1031,
    IDC_STYLE_BS_RIGHT = 1056,
    IDC_STYLE_BS_BOTTOM = 1033,
    IDC_STYLE_PROJECT_TYPE = 1051,
    IDC_STYLE_PRINTABLE = 1004,
    IDC_STYLE_LANDSCAPE = 1046,
    IDC_STYLE_COLS = 1102,
    IDC_STYLE_ROWS = 1103,
    IDC_STYLE_X_SPACE = 1032,
    IDC_STYLE_Y_SPACE = 1104,
    IDC_STYLE_RESET = 3,
    IDC_STYLE_SET_COLS = 1143,
    // The Text Effects pages' controls: the preview's group box, the Background page's
    // radio buttons and swatch, the Color Fill page's presets and swatches, the Shadow page's
    // check box, position list, swatch and spacing.
    IDC_PREVIEW_FRAME = 1018,
    IDC_SHADE_NONE = 1014,
    IDC_SHADE_CUSTOM = 1015,
    IDC_SHADE_COLOR = 1139,
    IDC_EFFECT_F1 = 1071,
    IDC_EFFECT_F2 = 1072,
    IDC_EFFECT_F3 = 1073,
    IDC_EFFECT_F4 = 1081,
    IDC_EFFECT_START_COLOR = 1142,
    IDC_EFFECT_END_COLOR = 1014,
    IDC_SHADOW_SHOW = 1122,
    IDC_SHADOW_POSITION = 1004,
    IDC_SHADOW_COLOR = 1141,
    IDC_SHADOW_SPACING = 1005,
    IDC_SHADOW_SPACING_BAR = 1153,

    // Strings.
    IDS_BOX_FONT_FACE = 106,
    IDS_DOCUMENT_TEMPLATE = 128,
    IDS_PANE_PAPER = 3331,
    IDS_PANE_PROJECT = 3332,
    IDS_PANE_ITEM = 3333,
    IDS_PANE_SPARE = 3334,
    IDS_DELETE_PAGE = 5002,
    IDS_INVALID_CLIPART = 5009,
    IDS_CANNOT_OPEN = 5010,
    IDS_CANNOT_SAVE = 5011,
    IDS_NO_PRINTER = 5014,
    IDS_SAVE_CHANGES = 5015,
    IDS_NOT_A_FILE_OF_TYPE = 5016,
    IDS_MANY_COLORS_WARNING = 5017,
    IDS_MANY_COLORS_ADVICE = 5018,
    IDS_FILE_MISSING = 5029,
    IDS_WRONG_EXTENSION = 5030,
    IDS_BAD_COMMAND_LINE_FILE = 5031,
    IDS_RECENT_FILE_MISSING = 5032,
    // The personal fields' texts before the user has given them.
    IDS_PERSONAL_YOUR_NAME = 5020,
    IDS_PERSONAL_TITLE = 5021,
    IDS_PERSONAL_COMPANY_NAME = 5022,
    IDS_PERSONAL_PHONE1 = 5023,
    IDS_PERSONAL_PHONE2 = 5024,
    IDS_PERSONAL_MESSAGE = 5025,
    IDS_PERSONAL_FAX = 5026,
    IDS_PERSONAL_EMAIL = 5027,
    IDS_PERSONAL_ADDRESS = 5028,

    // The Select Template dialog: the user's template and the developer's with its buttons.
    IDD_SELECT_TEMPLATE = 183,
    IDD_SELECT_TEMPLATE_DEV = 199,
    IDC_TEMPLATE_LIST = 1025,
    IDC_SOURCE_BEAVER = 1014,
    IDC_SOURCE_LARCHMERE = 1019,
    IDC_SOURCE_SOUTHWORTH = 1016,
    IDC_SOURCE_PEACETREE = 1017,
    IDC_SOURCE_PRINTABLE = 1004,
    IDC_PAPER_LIST = 1041,
    IDC_TEMPLATE_PREVIEW_GROUP = 1018,
    IDC_TEMPLATE_LOADING = 1157,
    IDC_TEMPLATE_SENTINEL = 1156,
    IDC_TEMPLATE_PERSONALIZE = 1042,
    IDC_TEMPLATE_HELP = 1155,
    IDC_DEV_ADD_PAPER = 1039,
    IDC_DEV_NEW = 1046,
    IDC_DEV_EDIT_PAPER = 1024,
    IDC_DEV_IMPORT = 1028,
    IDC_DEV_DELETE_PAPER = 1026,
    IDC_DEV_EXPORT = 1029,
    IDC_DEV_DELETE_TEMPLATE = 1040,
    IDS_CANNOT_DELETE_TEMPLATE = 5004,
    IDS_DELETE_TEMPLATE = 5005,
    IDS_CANNOT_DELETE_PAPER = 5006,
    IDS_DELETE_PAPER = 5007,
};

// The framework's status-bar, tool-bar and caps-lock indicator ids as the frame uses them.
constexpr UINT PAPERSET_TOOL_BAR_ID = 0xE800;
constexpr UINT PAPERSET_STATUS_BAR_ID = 0xE801;

// Named bitmaps of the side bars' tab buttons.
#define PAPERSET_BITMAP_CLIPART_UP "CLIPARTUP"
#define PAPERSET_BITMAP_CLIPART_DOWN "CLIPARTDOWN"
#define PAPERSET_BITMAP_PAPER_UP "PAPERUP"
#define PAPERSET_BITMAP_PAPER_DOWN "PAPERDOWN"
// Named bitmaps of the Select Project dialog's new-project button.
#define PAPERSET_BITMAP_NEW_PROJECT_UP "NEWPROJUP"
#define PAPERSET_BITMAP_NEW_PROJECT_DOWN "NEWPROJDOWN"
// Named bitmaps of the Border page's presets: up, pressed (the same) and focused.
#define PAPERSET_BITMAP_BORDER_NONE "NONE"
#define PAPERSET_BITMAP_BORDER_NONE_FOCUS "NONEFOCUS"
#define PAPERSET_BITMAP_BORDER_BOX "BOX"
#define PAPERSET_BITMAP_BORDER_BOX_FOCUS "BOXFOCUS"
#define PAPERSET_BITMAP_BORDER_DROP "DROP"
#define PAPERSET_BITMAP_BORDER_DROP_FOCUS "DROPFOCUS"
