// The editor's dialog templates: the splash window, Go to Page and New Page, the side bars, the
// two rulers and the developer dialogs. Places are dialog units of the template's font.
#include "paperset/resources/dialog_templates.h"

#include "paperset/resources/resource_ids.h"

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace
{

using namespace w32;

constexpr DWORD MODAL_STYLE = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD BAR_STYLE = WS_CHILD;
constexpr const char* BOX_FONT = "MS Sans Serif";

// A popup that holds only the owner-drawn picture button.
const DialogItem g_splashItems[] = {
    DlgControl("button", "VENLOW", IDC_SPLASH_PICTURE, WS_VISIBLE | BS_OWNERDRAW, 0, 0, 274, 105),
};

const DialogItem g_gotoPageItems[] = {
    DlgLText("&Page number:", -1, 7, 9, 62, 8),
    DlgEditText(IDC_GOTO_PAGE_NUMBER, 72, 7, 40, 12, ES_AUTOHSCROLL),
    DlgDefPushButton("OK", IDOK, 124, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 124, 23, 50, 14),
};

const DialogItem g_newPageItems[] = {
    DlgAutoCheckBox("&Copy Current", IDC_NEW_PAGE_COPY_CURRENT, 7, 8, 90, 10),
    DlgLText("&Width (inches):", -1, 7, 27, 66, 8),
    DlgEditText(IDC_NEW_PAGE_WIDTH, 76, 25, 40, 12, ES_AUTOHSCROLL),
    DlgLText("&Height (inches):", -1, 7, 45, 66, 8),
    DlgEditText(IDC_NEW_PAGE_HEIGHT, 76, 43, 40, 12, ES_AUTOHSCROLL),
    DlgDefPushButton("OK", IDOK, 128, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 128, 23, 50, 14),
};

// The developer dialogs of the template walk: which templates and page to visit, then one
// stop at each combination.
const DialogItem g_templateSearchItems[] = {
    DlgLText("First:", -1, 7, 9, 22, 8),
    DlgEditText(IDC_TEMPLATE_SEARCH_FIRST, 32, 7, 50, 12, ES_AUTOHSCROLL),
    DlgLText("Page:", -1, 7, 28, 22, 8),
    DlgComboBox(IDC_TEMPLATE_SEARCH_PAGE, 32, 26, 50, 50, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgDefPushButton("OK", IDOK, 88, 6, 45, 14),
    DlgPushButton("Cancel", IDCANCEL, 88, 23, 45, 14),
};

const DialogItem g_autoTestItems[] = {
    DlgAutoCheckBox("Auto", IDC_AUTO_TEST_AUTO, 7, 8, 40, 10),
    DlgLText("", IDC_AUTO_TEST_TEXT, 7, 26, 100, 10),
    DlgPushButton("Edit", IDC_AUTO_TEST_EDIT, 56, 6, 50, 14),
    DlgDefPushButton("OK", IDOK, 113, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 113, 24, 50, 14),
};

// Preferences: the desktop colour, the unit and the snap grid. The sound, clipart-warning,
// printable-area and guideline boxes stay in the template but are never shown.
const DialogItem g_preferencesItems[] = {
    DlgGroupBox("Desktop Color", -1, 7, 4, 92, 42),
    DlgControl("button", nullptr, IDC_PREFS_DESKTOP_COLOR, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
               14, 18, 36, 20),
    DlgPushButton("&Default", IDC_PREFS_DEFAULT_COLOR, 56, 21, 36, 14),
    DlgGroupBox("Unit of Measurement", -1, 105, 4, 90, 42),
    DlgComboBox(IDC_PREFS_UNITS, 112, 21, 76, 50, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgGroupBox("Snap to Grid", -1, 7, 50, 188, 50),
    DlgAutoCheckBox("&On", IDC_PREFS_SNAP_ON, 14, 74, 30, 10),
    DlgLText("Width", -1, 52, 62, 60, 8),
    DlgComboBox(IDC_PREFS_SNAP_WIDTH, 52, 72, 64, 90, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgLText("Height", -1, 124, 62, 60, 8),
    DlgComboBox(IDC_PREFS_SNAP_HEIGHT, 124, 72, 64, 90, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgDefPushButton("OK", IDOK, 202, 8, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 202, 26, 50, 14),
    DlgControl("button", "Allow Sound", IDC_PREFS_ALLOW_SOUND, BS_AUTOCHECKBOX | WS_TABSTOP, 14,
               104, 80, 10),
    DlgControl("button", "Warn on missing clipart", IDC_PREFS_WARN_CLIPART,
               BS_AUTOCHECKBOX | WS_TABSTOP, 14, 116, 100, 10),
    DlgControl("button", "Show Printable Area", IDC_PREFS_SHOW_PRINTABLE,
               BS_AUTOCHECKBOX | WS_TABSTOP, 14, 128, 100, 10),
    DlgControl("static", "Guideline Snap Distance:", -1, SS_LEFT, 120, 106, 84, 8),
    DlgControl("edit", nullptr, IDC_PREFS_GUIDE_SNAP,
               ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 206, 104, 40, 12),
};

// Print Alignment: the arrow pad at the left, the picture of the page and print area in the
// middle; the arrow buttons size themselves to their pictures.
const DialogItem g_printAlignItems[] = {
    DlgControl("button", "/\\", IDC_ALIGN_UP, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 33, 10, 16, 16),
    DlgControl("button", "<<", IDC_ALIGN_LEFT, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 13, 30, 16, 16),
    DlgControl("button", "O", IDC_ALIGN_CENTER, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 33, 30, 16, 16),
    DlgControl("button", ">>", IDC_ALIGN_RIGHT, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 53, 30, 16, 16),
    DlgControl("button", "\\/", IDC_ALIGN_DOWN, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 33, 50, 16, 16),
    DlgLText("X:", -1, 7, 77, 10, 8),
    DlgControl("edit", nullptr, IDC_ALIGN_X, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER, 18, 75, 56, 12),
    DlgLText("Y:", -1, 7, 93, 10, 8),
    DlgControl("edit", nullptr, IDC_ALIGN_Y, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER, 18, 91, 56, 12),
    DlgControl("button", "Draw", IDC_ALIGN_PAD, WS_VISIBLE | BS_OWNERDRAW, 84, 7, 90, 96),
    DlgDefPushButton("&OK", IDOK, 182, 6, 56, 14),
    DlgPushButton("&Cancel", IDCANCEL, 182, 23, 56, 14),
    DlgPushButton("&Help", IDC_ALIGN_HELP, 182, 40, 56, 14),
    DlgPushButton("&Test Print...", IDC_ALIGN_TEST_PRINT, 182, 62, 56, 14),
    DlgGroupBox("Description", -1, 7, 108, 231, 32),
    DlgLText("Use the arrow buttons to nudge the print area so that it lines up with your custom paper.",
             IDC_ALIGN_DESCRIPTION, 13, 118, 219, 18),
};

// The picture is painted by the dialog; the frame, the button and the check box are placed by
// the dialog around it.
const DialogItem g_quickTipsItems[] = {
    DlgControl("static", "", IDC_QUICK_TIPS_FRAME, WS_VISIBLE | SS_BLACKFRAME, 5, 4, 235, 160),
    DlgAutoCheckBox("Display Quick Tips", IDC_QUICK_TIPS_SHOW, 25, 176, 90, 10),
    DlgDefPushButton("&OK", IDCANCEL, 125, 174, 50, 14),
};

// The name a project is stored under as a template.
const DialogItem g_templateNameItems[] = {
    DlgLText("&Name:", -1, 7, 9, 28, 8),
    DlgEditText(IDC_TEMPLATE_NAME_EDIT, 38, 7, 126, 12, ES_AUTOHSCROLL),
    DlgDefPushButton("OK", IDOK, 172, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 172, 23, 50, 14),
};

// The saved projects of one type with a preview of the selected one, a picture button for a
// new project and Browse... for a project file elsewhere.
const DialogItem g_selectProjectItems[] = {
    DlgLText("&Projects:", -1, 7, 7, 90, 8),
    DlgControl("listbox", nullptr, IDC_SELECT_PROJECT_LIST,
               WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 110, 110),
    DlgControl("button", "Preview", IDC_SELECT_PROJECT_PREVIEW_GROUP, WS_VISIBLE | BS_GROUPBOX, 124, 7, 150, 121),
    DlgControl("button", "", IDC_PREVIEW_BUTTON, WS_VISIBLE | BS_OWNERDRAW, 134, 20, 130, 100),
    DlgControl("button", "Create New Project", IDC_SELECT_PROJECT_NEW_GROUP, WS_VISIBLE | BS_GROUPBOX, 7, 134, 110, 56),
    DlgControl("button", "", IDC_SELECT_PROJECT_NEW, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 40, 150, 40, 30),
    DlgDefPushButton("OK", IDOK, 132, 140, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 192, 140, 50, 14),
    DlgPushButton("&Browse...", IDC_BROWSE, 132, 160, 50, 14),
    DlgPushButton("&Help", IDC_SELECT_PROJECT_HELP, 192, 160, 50, 14),
};

// The nine personal fields; the address takes several lines and Enter starts a new one.
const DialogItem g_personalInfoItems[] = {
    DlgRText("Your Name:", -1, 7, 9, 66, 8),
    DlgEditText(IDC_PERSONAL_YOUR_NAME, 76, 7, 136, 12, ES_AUTOHSCROLL),
    DlgRText("Title:", -1, 7, 25, 66, 8),
    DlgEditText(IDC_PERSONAL_TITLE, 76, 23, 136, 12, ES_AUTOHSCROLL),
    DlgRText("Company Name:", -1, 7, 41, 66, 8),
    DlgEditText(IDC_PERSONAL_COMPANY_NAME, 76, 39, 136, 12, ES_AUTOHSCROLL),
    DlgRText("Address:", -1, 7, 57, 66, 8),
    DlgEditText(IDC_PERSONAL_ADDRESS, 76, 55, 136, 36,
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL),
    DlgRText("Phone:", -1, 7, 97, 66, 8),
    DlgEditText(IDC_PERSONAL_PHONE1, 76, 95, 136, 12, ES_AUTOHSCROLL),
    DlgRText("Phone 2:", -1, 7, 113, 66, 8),
    DlgEditText(IDC_PERSONAL_PHONE2, 76, 111, 136, 12, ES_AUTOHSCROLL),
    DlgRText("Fax:", -1, 7, 129, 66, 8),
    DlgEditText(IDC_PERSONAL_FAX, 76, 127, 136, 12, ES_AUTOHSCROLL),
    DlgRText("E-Mail/Internet:", -1, 7, 145, 66, 8),
    DlgEditText(IDC_PERSONAL_EMAIL, 76, 143, 136, 12, ES_AUTOHSCROLL),
    DlgRText("Message:", -1, 7, 161, 66, 8),
    DlgEditText(IDC_PERSONAL_MESSAGE, 76, 159, 136, 12, ES_AUTOHSCROLL),
    DlgGroupBox("Description", -1, 7, 177, 263, 36),
    DlgLText("Enter your name and the information for your company.", -1, 13, 189, 250, 8),
    DlgLText("You may leave fields blank.", -1, 13, 200, 250, 8),
    DlgDefPushButton("OK", IDOK, 220, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 220, 23, 50, 14),
    DlgPushButton("&Help", IDC_PERSONAL_HELP, 220, 40, 50, 14),
};

// The hidden "NOT USED" button and the small owner-drawn buttons give the code places and
// sizes: the picture list and the tab buttons are made over them.
const DialogItem g_clipartBarItems[] = {
    DlgControl("button", "Browse...", IDC_BROWSE, WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 50, 12),
    DlgControl("button", "ClipBut", ID_CLIPBUT, WS_VISIBLE | BS_OWNERDRAW, 8, 185, 7, 7),
    DlgControl("button", "TempBut", ID_TEMPLATE_CHANGER, WS_VISIBLE | BS_OWNERDRAW, 40, 184, 7, 6),
    DlgControl("button", "Order Paper...", ID_ORDER_PAPER, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP,
               5, 199, 50, 12),
    DlgControl("button", "NOT USED", IDC_NOT_USED, BS_PUSHBUTTON | WS_TABSTOP, 5, 164, 50, 12),
};

const DialogItem g_paperBarItems[] = {
    DlgControl("combobox", nullptr, ID_CHANGE_PAPER_SOURCE,
               WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 5, 5, 50, 73),
    DlgControl("button", "Button1", ID_CLIPBUT, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 12, 184, 6,
               6),
    DlgControl("button", "Button1", ID_TEMPLATE_CHANGER, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 43,
               185, 6, 6),
    DlgControl("button", "Order Paper...", ID_ORDER_PAPER, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP,
               5, 199, 50, 12),
    DlgControl("button", "NOT USED", IDC_NOT_USED, BS_PUSHBUTTON | WS_TABSTOP, 5, 164, 50, 12),
};

// The start-up chooser: four picture buttons and Help and Exit. The dialog places them itself
// in pixels; the template only gives their order and captions.
const DialogItem g_startupItems[] = {
    DlgControl("button", "&Stationery", IDC_STARTUP_PAPERSET, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 160,
               22, 73, 85),
    DlgControl("button", "&Certificate", IDC_STARTUP_CERTIFICATE, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
               246, 22, 73, 85),
    DlgControl("button", "&Ad or Sign", IDC_STARTUP_SIGN, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 160, 112,
               73, 85),
    DlgControl("button", "&Logo", IDC_STARTUP_LOGO, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 246, 112,
               73, 85),
    DlgPushButton("&Help", IDC_STARTUP_HELP, 160, 218, 50, 14),
    DlgPushButton("E&xit", IDCANCEL, 270, 218, 50, 14),
};

// Shape Text: the named shapes as pictures, the preview and the outline-only switch. The
// guideline box and the combo box stay hidden.
const DialogItem g_shapeTextItems[] = {
    DlgGroupBox("Style", -1, 7, 4, 110, 150),
    DlgControl("listbox", nullptr, IDC_HEADLINE_SHAPE_LIST,
               WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                   LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
               14, 16, 96, 132),
    DlgGroupBox("Preview", IDC_HEADLINE_PREVIEW_GROUP, 124, 4, 122, 96),
    DlgControl("button", "", IDC_HEADLINE_PREVIEW, WS_VISIBLE | BS_OWNERDRAW, 131, 16, 108, 78),
    DlgGroupBox("Show", -1, 124, 104, 122, 50),
    DlgAutoCheckBox("&Outline Only", IDC_HEADLINE_OUTLINE_ONLY, 131, 118, 100, 10),
    DlgControl("button", "&Guidelines", IDC_HEADLINE_GUIDELINES, BS_AUTOCHECKBOX | WS_TABSTOP,
               131, 134, 100, 10),
    DlgControl("combobox", nullptr, IDC_HEADLINE_UNUSED_COMBO,
               CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 180, 132, 60, 50),
};

// Headline Parameters: seven values shown beside their scroll bars, the curve pair, the name a
// shape is saved under and the preview. The translate and scale boxes and their scroll bars are
// never used and stay hidden.
const DialogItem g_headlineParamsItems[] = {
    DlgLText("Top Start:", -1, 7, 9, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_TOP_START, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER,
               50, 7, 36, 12),
    DlgLText("Top Stop:", -1, 7, 24, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_TOP_STOP, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER,
               50, 22, 36, 12),
    DlgLText("Bot Start:", -1, 7, 39, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_BOTTOM_START,
               WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER, 50, 37, 36, 12),
    DlgLText("Bot Stop:", -1, 7, 54, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_BOTTOM_STOP,
               WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER, 50, 52, 36, 12),
    DlgLText("Param 1:", -1, 7, 69, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_PARAM1, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER,
               50, 67, 36, 12),
    DlgLText("Param 2:", -1, 7, 84, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_PARAM2, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER,
               50, 82, 36, 12),
    DlgLText("Param 3:", -1, 7, 99, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_PARAM3, WS_VISIBLE | ES_LEFT | ES_READONLY | WS_BORDER,
               50, 97, 36, 12),
    DlgScrollBar(IDC_HEADPARAM_TOP_START_BAR, 92, 7, 10, 102, SBS_VERT),
    DlgScrollBar(IDC_HEADPARAM_TOP_STOP_BAR, 104, 7, 10, 102, SBS_VERT),
    DlgScrollBar(IDC_HEADPARAM_BOTTOM_START_BAR, 116, 7, 10, 102, SBS_VERT),
    DlgScrollBar(IDC_HEADPARAM_BOTTOM_STOP_BAR, 128, 7, 10, 102, SBS_VERT),
    DlgScrollBar(IDC_HEADPARAM_PARAM1_BAR, 140, 7, 10, 102, SBS_VERT),
    DlgScrollBar(IDC_HEADPARAM_PARAM2_BAR, 152, 7, 10, 102, SBS_VERT),
    DlgScrollBar(IDC_HEADPARAM_PARAM3_BAR, 164, 7, 10, 102, SBS_VERT),
    DlgLText("Type:", -1, 180, 7, 30, 8),
    DlgComboBox(IDC_HEADPARAM_TYPE, 180, 17, 66, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgLText("Name:", -1, 180, 80, 30, 8),
    DlgEditText(IDC_HEADPARAM_NAME, 180, 90, 66, 12, ES_AUTOHSCROLL),
    DlgPushButton("Reset", IDC_HEADPARAM_RESET, 180, 108, 32, 14),
    DlgPushButton("Save", IDC_HEADPARAM_SAVE, 214, 108, 32, 14),
    DlgPushButton("UpFrm", IDC_HEADPARAM_UP_FRAME, 180, 126, 32, 14),
    DlgControl("button", "", IDC_HEADLINE_PREVIEW, WS_VISIBLE | BS_OWNERDRAW, 7, 114, 167, 50),
    DlgControl("static", "Translate", -1, SS_LEFT, 180, 144, 40, 8),
    DlgControl("static", "X:", -1, SS_LEFT, 180, 154, 10, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_TRANSLATE_X, ES_LEFT | WS_BORDER | WS_TABSTOP, 190, 152,
               24, 12),
    DlgControl("static", "Y:", -1, SS_LEFT, 216, 154, 10, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_TRANSLATE_Y, ES_LEFT | WS_BORDER | WS_TABSTOP, 226, 152,
               20, 12),
    DlgControl("static", "Scale", -1, SS_LEFT, 180, 144, 40, 8),
    DlgControl("edit", nullptr, IDC_HEADPARAM_SCALE_X, ES_LEFT | WS_BORDER | WS_TABSTOP, 190, 152, 24,
               12),
    DlgControl("edit", nullptr, IDC_HEADPARAM_SCALE_Y, ES_LEFT | WS_BORDER | WS_TABSTOP, 226, 152, 20,
               12),
    DlgControl("scrollbar", nullptr, IDC_HEADPARAM_UNUSED_BAR1, SBS_VERT, 180, 144, 10, 20),
    DlgControl("scrollbar", nullptr, IDC_HEADPARAM_UNUSED_BAR2, SBS_VERT, 192, 144, 10, 20),
    DlgControl("scrollbar", nullptr, IDC_HEADPARAM_UNUSED_BAR3, SBS_VERT, 204, 144, 10, 20),
    DlgControl("scrollbar", nullptr, IDC_HEADPARAM_UNUSED_BAR4, SBS_VERT, 216, 144, 10, 20),
};

// The Border page: the presets, the style list with its "None" box, the preview whose sides are
// clicked and the colour list. The internal-margin lists are kept hidden.
const DialogItem g_borderItems[] = {
    DlgGroupBox("Presets", -1, 7, 4, 112, 44),
    DlgControl("button", "Button1", IDC_BORDER_PRESET_NONE, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
               16, 17, 22, 22),
    DlgControl("button", "Button3", IDC_BORDER_PRESET_BOX, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
               52, 17, 22, 22),
    DlgControl("button", "Button2", IDC_BORDER_PRESET_DROP, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
               88, 17, 22, 22),
    DlgGroupBox("Style", -1, 7, 52, 112, 104),
    DlgAutoCheckBox("&None", IDC_BORDER_NONE, 14, 64, 60, 10),
    DlgControl("listbox", nullptr, IDC_BORDER_STYLE_LIST,
               WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                   WS_BORDER | WS_TABSTOP,
               14, 78, 98, 72),
    DlgGroupBox("Preview", -1, 126, 4, 128, 114),
    DlgControl("button", "", IDC_BORDER_PREVIEW, WS_VISIBLE | BS_OWNERDRAW, 134, 16, 112, 96),
    DlgLText("Color:", -1, 126, 128, 24, 8),
    DlgControl("combobox", nullptr, IDC_BORDER_COLOR_COMBO,
               WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL |
                   WS_TABSTOP,
               152, 126, 102, 120),
    DlgControl("button", "Internal Margin", -1, BS_GROUPBOX, 126, 140, 128, 40),
    DlgControl("static", "Horizontal", -1, SS_LEFT, 132, 152, 50, 8),
    DlgControl("combobox", nullptr, IDC_BORDER_MARGIN_X, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
               132, 162, 50, 90),
    DlgControl("static", "Vertical", -1, SS_LEFT, 196, 152, 50, 8),
    DlgControl("combobox", nullptr, IDC_BORDER_MARGIN_Y, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
               196, 162, 50, 90),
};
// The developer's paper style editor: the strings at the top, the seven rectangles of the
// paper in "Paper Info", the kind, the flags and the card grid in "Printing Info".
#define PAPER_STYLE_ROW(label, y, l, t, r, b)                                                    \
    DlgLText(label, -1, 10, (y) + 2, 50, 8), DlgLText("L:", -1, 61, (y) + 2, 8, 8),              \
        DlgEditText(l, 70, y, 36, 12, ES_AUTOHSCROLL), DlgLText("T:", -1, 109, (y) + 2, 8, 8),   \
        DlgEditText(t, 118, y, 36, 12, ES_AUTOHSCROLL), DlgLText("R:", -1, 158, (y) + 2, 8, 8),  \
        DlgEditText(r, 167, y, 36, 12, ES_AUTOHSCROLL), DlgLText("B:", -1, 207, (y) + 2, 8, 8),  \
        DlgEditText(b, 216, y, 36, 12, ES_AUTOHSCROLL)
const DialogItem g_editPaperStyleItems[] = {
    DlgLText("Source:", -1, 7, 9, 48, 8),
    DlgEditText(IDC_STYLE_SOURCE, 57, 7, 110, 12, ES_AUTOHSCROLL | ES_READONLY),
    DlgLText("Short Name:", -1, 7, 25, 48, 8),
    DlgEditText(IDC_STYLE_SHORT_NAME, 57, 23, 110, 12, ES_AUTOHSCROLL),
    DlgLText("Path:", -1, 7, 41, 48, 8),
    DlgEditText(IDC_STYLE_PATH, 57, 39, 110, 12, ES_AUTOHSCROLL),
    DlgPushButton("&Browse...", IDC_STYLE_BROWSE, 171, 38, 44, 14),
    DlgGroupBox("Paper Info", -1, 7, 72, 261, 128),
    PAPER_STYLE_ROW("Paper Size:", 84, IDC_STYLE_PS1_LEFT, IDC_STYLE_PS1_TOP, IDC_STYLE_PS1_RIGHT,
                    IDC_STYLE_PS1_BOTTOM),
    PAPER_STYLE_ROW("Paper Size 2:", 100, IDC_STYLE_PS2_LEFT, IDC_STYLE_PS2_TOP,
                    IDC_STYLE_PS2_RIGHT, IDC_STYLE_PS2_BOTTOM),
    PAPER_STYLE_ROW("Paper Size 3:", 116, IDC_STYLE_PS3_LEFT, IDC_STYLE_PS3_TOP,
                    IDC_STYLE_PS3_RIGHT, IDC_STYLE_PS3_BOTTOM),
    PAPER_STYLE_ROW("Margin 1:", 132, IDC_STYLE_MG1_LEFT, IDC_STYLE_MG1_TOP, IDC_STYLE_MG1_RIGHT,
                    IDC_STYLE_MG1_BOTTOM),
    PAPER_STYLE_ROW("Margin 2:", 148, IDC_STYLE_MG2_LEFT, IDC_STYLE_MG2_TOP, IDC_STYLE_MG2_RIGHT,
                    IDC_STYLE_MG2_BOTTOM),
    // The third margin row carries the second one's label.
    PAPER_STYLE_ROW("Margin 2:", 164, IDC_STYLE_MG3_LEFT, IDC_STYLE_MG3_TOP, IDC_STYLE_MG3_RIGHT,
                    IDC_STYLE_MG3_BOTTOM),
    PAPER_STYLE_ROW("WMF Size:", 180, IDC_STYLE_BS_LEFT, IDC_STYLE_BS_TOP, IDC_STYLE_BS_RIGHT,
                    IDC_STYLE_BS_BOTTOM),
    DlgGroupBox("Printing Info", -1, 7, 202, 261, 66),
    DlgLText("Project Type:", -1, 12, 216, 50, 8),
    DlgComboBox(IDC_STYLE_PROJECT_TYPE, 64, 214, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgAutoCheckBox("Printable", IDC_STYLE_PRINTABLE, 150, 215, 50, 10),
    DlgAutoCheckBox("Landscape", IDC_STYLE_LANDSCAPE, 204, 215, 56, 10),
    DlgLText("Cols", -1, 12, 234, 20, 8),
    DlgEditText(IDC_STYLE_COLS, 34, 232, 30, 12, ES_AUTOHSCROLL),
    DlgLText("Rows", -1, 72, 234, 22, 8),
    DlgEditText(IDC_STYLE_ROWS, 96, 232, 30, 12, ES_AUTOHSCROLL),
    DlgLText("X Space", -1, 12, 252, 32, 8),
    DlgEditText(IDC_STYLE_X_SPACE, 46, 250, 40, 12, ES_AUTOHSCROLL),
    DlgLText("Y Space", -1, 92, 252, 32, 8),
    DlgEditText(IDC_STYLE_Y_SPACE, 126, 250, 40, 12, ES_AUTOHSCROLL),
    DlgDefPushButton("OK", IDOK, 218, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 218, 23, 50, 14),
    DlgPushButton("Reset", IDC_STYLE_RESET, 218, 40, 50, 14),
    DlgPushButton("Set Cols", IDC_STYLE_SET_COLS, 218, 57, 50, 14),
};
#undef PAPER_STYLE_ROW
// The Text Effects sheet's pages: the edited attribute's controls at the left, the preview of
// the edited object in its group box at the right. Pages are children; their captions are the
// sheet's tab texts.
constexpr DWORD PAGE_STYLE = WS_CHILD | WS_CAPTION | DS_3DLOOK;

const DialogItem g_shadePageItems[] = {
    DlgGroupBox("Color", -1, 7, 7, 106, 50),
    DlgAutoRadioButton("&None", IDC_SHADE_NONE, 14, 20, 40, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("&Custom", IDC_SHADE_CUSTOM, 14, 36, 40, 10),
    DlgControl("button", "ColorPopup", IDC_SHADE_COLOR, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
               62, 34, 40, 14),
    DlgGroupBox("Preview", IDC_PREVIEW_FRAME, 120, 7, 93, 104),
    DlgControl("button", "", IDC_PREVIEW_BUTTON, WS_VISIBLE | BS_OWNERDRAW, 127, 19, 79, 86),
};

const DialogItem g_effectPageItems[] = {
    DlgGroupBox("Presets", -1, 7, 7, 106, 44),
    DlgControl("button", "F1", IDC_EFFECT_F1, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 13, 20, 20, 18),
    DlgControl("button", "F2", IDC_EFFECT_F2, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 37, 20, 20, 18),
    DlgControl("button", "F3", IDC_EFFECT_F3, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 61, 20, 20, 18),
    DlgControl("button", "F4", IDC_EFFECT_F4, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 85, 20, 20, 18),
    DlgGroupBox("Color", -1, 7, 55, 106, 56),
    DlgLText("Start", -1, 14, 71, 24, 8),
    DlgControl("button", "Standin for Start Color Edit", IDC_EFFECT_START_COLOR,
               WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 42, 68, 40, 14),
    DlgLText("End", -1, 14, 91, 24, 8),
    DlgControl("button", "Standin for Stop Color Edit", IDC_EFFECT_END_COLOR,
               WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 42, 88, 40, 14),
    DlgGroupBox("Preview", IDC_PREVIEW_FRAME, 120, 7, 93, 104),
    DlgControl("button", "", IDC_PREVIEW_BUTTON, WS_VISIBLE | BS_OWNERDRAW, 127, 19, 79, 86),
};

// The position list's items come from the template's initial data; the spacing box only shows
// the scroll bar's value.
const DialogItem g_shadowPageItems[] = {
    DlgGroupBox("Settings", -1, 7, 7, 106, 70),
    DlgAutoCheckBox("&Show Shadow", IDC_SHADOW_SHOW, 14, 19, 90, 10),
    DlgLText("Position:", -1, 14, 34, 40, 8),
    DlgComboBox(IDC_SHADOW_POSITION, 14, 44, 90, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgLText("Spacing:", -1, 14, 62, 36, 8),
    DlgEditText(IDC_SHADOW_SPACING, 52, 60, 24, 12, ES_READONLY),
    DlgScrollBar(IDC_SHADOW_SPACING_BAR, 77, 60, 9, 12, SBS_VERT),
    DlgGroupBox("Color", -1, 7, 81, 106, 30),
    DlgControl("button", "Color", IDC_SHADOW_COLOR, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 14, 92,
               40, 14),
    DlgGroupBox("Preview", IDC_PREVIEW_FRAME, 120, 7, 93, 104),
    DlgControl("button", "Shadow", IDC_PREVIEW_BUTTON, WS_VISIBLE | BS_OWNERDRAW, 127, 19, 79, 86),
};

const DialogTemplate g_shadePage = {
    "Background", PAGE_STYLE, 0, 0, 220, 118, BOX_FONT, 8, g_shadePageItems, std::size(g_shadePageItems)};
const DialogTemplate g_effectPage = {
    "Color Fill", PAGE_STYLE, 0, 0, 220, 118, BOX_FONT, 8, g_effectPageItems, std::size(g_effectPageItems)};
const DialogTemplate g_shadowPage = {
    "Shadow", PAGE_STYLE, 0, 0, 220, 118, BOX_FONT, 8, g_shadowPageItems, std::size(g_shadowPageItems)};

const DialogTemplate g_splash = {
    nullptr, WS_POPUP, 80, 40, 275, 105, "Helv", 8, g_splashItems, std::size(g_splashItems)};
const DialogTemplate g_gotoPage = {"Go to Page",
                                   MODAL_STYLE,
                                   0,
                                   0,
                                   181,
                                   44,
                                   BOX_FONT,
                                   8,
                                   g_gotoPageItems,
                                   std::size(g_gotoPageItems)};
const DialogTemplate g_newPage = {
    "New Page", MODAL_STYLE, 0, 0, 185, 62, BOX_FONT, 8, g_newPageItems, std::size(g_newPageItems)};
const DialogTemplate g_templateSearch = {"First Template Search",
                                         MODAL_STYLE,
                                         0,
                                         0,
                                         140,
                                         83,
                                         BOX_FONT,
                                         8,
                                         g_templateSearchItems,
                                         std::size(g_templateSearchItems)};
const DialogTemplate g_autoTest = {"Vek Auto Test",
                                   MODAL_STYLE,
                                   0,
                                   0,
                                   170,
                                   44,
                                   BOX_FONT,
                                   8,
                                   g_autoTestItems,
                                   std::size(g_autoTestItems)};
const DialogTemplate g_preferences = {"Preferences",
                                      MODAL_STYLE,
                                      0,
                                      0,
                                      259,
                                      106,
                                      BOX_FONT,
                                      8,
                                      g_preferencesItems,
                                      std::size(g_preferencesItems)};
const DialogTemplate g_templateName = {"Template Name",
                                       MODAL_STYLE,
                                       0,
                                       0,
                                       229,
                                       44,
                                       BOX_FONT,
                                       8,
                                       g_templateNameItems,
                                       std::size(g_templateNameItems)};
const DialogTemplate g_selectProject = {"Open Project",
                                        MODAL_STYLE,
                                        0,
                                        0,
                                        281,
                                        197,
                                        BOX_FONT,
                                        8,
                                        g_selectProjectItems,
                                        std::size(g_selectProjectItems)};
const DialogTemplate g_personalInfo = {"Personal Information",
                                       MODAL_STYLE,
                                       0,
                                       0,
                                       277,
                                       220,
                                       BOX_FONT,
                                       8,
                                       g_personalInfoItems,
                                       std::size(g_personalInfoItems)};
const DialogTemplate g_printAlign = {"Print Alignment",
                                     MODAL_STYLE,
                                     0,
                                     0,
                                     245,
                                     147,
                                     BOX_FONT,
                                     8,
                                     g_printAlignItems,
                                     std::size(g_printAlignItems)};
const DialogTemplate g_clipartBar = {nullptr,
                                     BAR_STYLE,
                                     0,
                                     0,
                                     60,
                                     216,
                                     BOX_FONT,
                                     8,
                                     g_clipartBarItems,
                                     std::size(g_clipartBarItems)};
const DialogTemplate g_paperBar = {
    nullptr, BAR_STYLE, 0, 0, 60, 216, BOX_FONT, 8, g_paperBarItems, std::size(g_paperBarItems)};
const DialogTemplate g_quickTips = {nullptr,
                                    DS_MODALFRAME | WS_POPUP,
                                    0,
                                    0,
                                    250,
                                    196,
                                    BOX_FONT,
                                    8,
                                    g_quickTipsItems,
                                    std::size(g_quickTipsItems)};
const DialogTemplate g_startup = {nullptr,
                                 DS_MODALFRAME | WS_POPUP,
                                 0,
                                 0,
                                 345,
                                 242,
                                 BOX_FONT,
                                 8,
                                 g_startupItems,
                                 std::size(g_startupItems)};
const DialogTemplate g_border = {"Border",
                                 WS_CHILD | WS_CAPTION | DS_3DLOOK,
                                 0,
                                 0,
                                 261,
                                 162,
                                 BOX_FONT,
                                 8,
                                 g_borderItems,
                                 std::size(g_borderItems)};
// The rulers paint themselves; their templates only give the bars their depth and length.
const DialogTemplate g_horzRuler = {nullptr, BAR_STYLE, 0, 0, 864, 13, BOX_FONT, 8, nullptr, 0};
const DialogTemplate g_vertRuler = {nullptr, BAR_STYLE, 0, 0, 14, 600, BOX_FONT, 8, nullptr, 0};

// The headline pages of the Text Effects sheet.
const DialogTemplate g_shapeText = {"Shape Text",
                                    WS_CHILD | WS_CAPTION | DS_3DLOOK,
                                    0,
                                    0,
                                    252,
                                    160,
                                    BOX_FONT,
                                    8,
                                    g_shapeTextItems,
                                    std::size(g_shapeTextItems)};
const DialogTemplate g_headlineParams = {"Headline Parameters",
                                         WS_CHILD | WS_CAPTION | DS_3DLOOK,
                                         0,
                                         0,
                                         252,
                                         170,
                                         BOX_FONT,
                                         8,
                                         g_headlineParamsItems,
                                         std::size(g_headlineParamsItems)};
// The developer's paper style editor.
const DialogTemplate g_editPaperStyle = {"Vek: Add Paper Style",
                                         MODAL_STYLE,
                                         0,
                                         0,
                                         275,
                                         274,
                                         BOX_FONT,
                                         8,
                                         g_editPaperStyleItems,
                                         std::size(g_editPaperStyleItems)};
// Select Template: the templates of one project type, one vendor's paper styles and the
// preview of the two together. The preview stays hidden behind "Loading, please wait...."
// until the owner-drawn sentinel's first paint has loaded the databases. The developer's
// template carries the small buttons that keep the databases.
#define SELECT_TEMPLATE_COMMON_ITEMS(previewTop)                                                  \
    DlgGroupBox("Preview", IDC_TEMPLATE_PREVIEW_GROUP, 142, 4, 190, 194),                         \
        DlgCText("Loading, please wait....", IDC_TEMPLATE_LOADING, 148, 98, 178, 8),              \
        DlgControl("button", "", IDC_PREVIEW_BUTTON, BS_OWNERDRAW, 150, previewTop, 174, 160),    \
        DlgDefPushButton("&OK", IDOK, 142, 205, 42, 14),                                          \
        DlgPushButton("&Cancel", IDCANCEL, 188, 205, 42, 14),                                     \
        DlgPushButton("&Personalize...", IDC_TEMPLATE_PERSONALIZE, 234, 205, 56, 14),             \
        DlgPushButton("&Help", IDC_TEMPLATE_HELP, 294, 205, 42, 14),                              \
        DlgControl("button", "Sentinal", IDC_TEMPLATE_SENTINEL, WS_VISIBLE | BS_OWNERDRAW, 335, 2, 8, 8)

const DialogItem g_selectTemplateItems[] = {
    DlgGroupBox("Template", -1, 7, 4, 128, 98),
    DlgControl("listbox", nullptr, IDC_TEMPLATE_LIST,
               WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 13, 15, 116, 82),
    DlgGroupBox("Paper", -1, 7, 106, 128, 114),
    DlgAutoRadioButton("&Beaver Prints", IDC_SOURCE_BEAVER, 13, 117, 116, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("&Larchmere", IDC_SOURCE_LARCHMERE, 13, 128, 116, 10),
    DlgAutoRadioButton("&Southworth", IDC_SOURCE_SOUTHWORTH, 13, 139, 116, 10),
    DlgAutoRadioButton("Peace&tree", IDC_SOURCE_PEACETREE, 13, 150, 116, 10),
    DlgAutoRadioButton("P&rintable Designs", IDC_SOURCE_PRINTABLE, 13, 161, 116, 10),
    DlgControl("listbox", nullptr, IDC_PAPER_LIST,
               WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 13, 174, 116, 42),
    SELECT_TEMPLATE_COMMON_ITEMS(16),
};

const DialogItem g_selectTemplateDevItems[] = {
    DlgGroupBox("&Template", -1, 7, 4, 128, 98),
    DlgControl("listbox", nullptr, IDC_TEMPLATE_LIST,
               WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 13, 15, 90, 82),
    DlgPushButton("D", IDC_DEV_DELETE_TEMPLATE, 107, 15, 22, 12),
    DlgGroupBox("&Paper", -1, 7, 106, 128, 114),
    DlgAutoRadioButton("&Beaver Prints", IDC_SOURCE_BEAVER, 13, 117, 82, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("&Larchmere", IDC_SOURCE_LARCHMERE, 13, 128, 82, 10),
    DlgAutoRadioButton("&Southworth", IDC_SOURCE_SOUTHWORTH, 13, 139, 82, 10),
    DlgAutoRadioButton("&Peacetree", IDC_SOURCE_PEACETREE, 13, 150, 82, 10),
    DlgAutoRadioButton("&Printable Designs", IDC_SOURCE_PRINTABLE, 13, 161, 82, 10),
    DlgControl("listbox", nullptr, IDC_PAPER_LIST,
               WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 13, 174, 116, 42),
    DlgPushButton("A", IDC_DEV_ADD_PAPER, 97, 117, 16, 11),
    DlgPushButton("N", IDC_DEV_NEW, 115, 117, 16, 11),
    DlgPushButton("E", IDC_DEV_EDIT_PAPER, 97, 130, 16, 11),
    DlgPushButton("I", IDC_DEV_IMPORT, 115, 130, 16, 11),
    DlgPushButton("D", IDC_DEV_DELETE_PAPER, 97, 143, 16, 11),
    DlgPushButton("X", IDC_DEV_EXPORT, 115, 143, 16, 11),
    SELECT_TEMPLATE_COMMON_ITEMS(30),
};

#undef SELECT_TEMPLATE_COMMON_ITEMS

const DialogTemplate g_selectTemplate = {"Select Template",
                                         MODAL_STYLE,
                                         0,
                                         0,
                                         345,
                                         226,
                                         BOX_FONT,
                                         8,
                                         g_selectTemplateItems,
                                         std::size(g_selectTemplateItems)};
const DialogTemplate g_selectTemplateDev = {"Select Template",
                                            MODAL_STYLE,
                                            0,
                                            0,
                                            345,
                                            226,
                                            BOX_FONT,
                                            8,
                                            g_selectTemplateDevItems,
                                            std::size(g_selectTemplateDevItems)};

const PapersetDialogResource g_dialogs[] = {
    {IDD_SPLASH, &g_splash},          {IDD_GOTO_PAGE, &g_gotoPage}, {IDD_NEW_PAGE, &g_newPage},
    {IDD_CLIPART_BAR, &g_clipartBar}, {IDD_PAPER_BAR, &g_paperBar}, {IDD_HORZ_RULER, &g_horzRuler},
    {IDD_VERT_RULER, &g_vertRuler},
    {IDD_TEMPLATE_SEARCH, &g_templateSearch},
    {IDD_AUTO_TEST, &g_autoTest},
    {IDD_PREFERENCES, &g_preferences},
    {IDD_QUICK_TIPS, &g_quickTips},
    {IDD_TEMPLATE_NAME, &g_templateName},
    {IDD_PERSONAL_INFO, &g_personalInfo},
    {IDD_STARTUP, &g_startup},
    {IDD_SELECT_PROJECT, &g_selectProject},
    {IDD_PRINT_ALIGN, &g_printAlign},
    {IDD_SHAPE_TEXT, &g_shapeText},
    {IDD_HEADLINE_PARAMS, &g_headlineParams},
    {IDD_BORDER, &g_border},
    {IDD_EDIT_PAPER_STYLE, &g_editPaperStyle},
    {IDD_SELECT_TEMPLATE, &g_selectTemplate},
    {IDD_SELECT_TEMPLATE_DEV, &g_selectTemplateDev},
    {IDD_SHADE_PAGE, &g_shadePage},
    {IDD_EFFECT_PAGE, &g_effectPage},
    {IDD_SHADOW_PAGE, &g_shadowPage},
};

// A template's initialization data as the resource compiler writes it: per entry the control,
// the combo box add-string code, the length of the text with its zero and the text; a zero
// control ends the data.
std::vector<unsigned char> MakeComboInitData(WORD control, std::initializer_list<const char*> texts)
{
    std::vector<unsigned char> data;
    auto put = [&data](const void* bytes, std::size_t size) {
        const unsigned char* b = static_cast<const unsigned char*>(bytes);
        data.insert(data.end(), b, b + size);
    };
    const WORD addString = 0x0403;
    for (const char* text : texts)
    {
        DWORD length = DWORD(std::strlen(text) + 1);
        put(&control, sizeof(control));
        put(&addString, sizeof(addString));
        put(&length, sizeof(length));
        put(text, length);
    }
    const WORD end = 0;
    put(&end, sizeof(end));
    return data;
}

const std::vector<unsigned char>& EditPaperStyleInitData()
{
    static const std::vector<unsigned char> data = MakeComboInitData(
        IDC_STYLE_PROJECT_TYPE, {"Paperset", "Awards", "Business Card", "Signs/Adverts"});
    return data;
}

// The Shadow page's position list.
const std::vector<unsigned char>& ShadowPageInitData()
{
    static const std::vector<unsigned char> data = MakeComboInitData(
        IDC_SHADOW_POSITION, {"Top-Right", "Top-Left", "Bottom-Left", "Bottom-Right"});
    return data;
}

} // namespace

const PapersetDialogResource* GetPapersetDialogs(std::size_t* count)
{
    *count = std::size(g_dialogs);
    return g_dialogs;
}

void RegisterPapersetDialogs(HINSTANCE module)
{
    for (const PapersetDialogResource& dialog : g_dialogs)
        w32::RegisterDialogTemplate(module, MAKEINTRESOURCEA(dialog.m_id), dialog.m_template);
    // The paper style editor's kind list, by paper kind.
    const std::vector<unsigned char>& kinds = EditPaperStyleInitData();
    w32::RegisterResource(module, RT_DLGINIT, MAKEINTRESOURCEA(IDD_EDIT_PAPER_STYLE), kinds.data(),
                          kinds.size());
    const std::vector<unsigned char>& shadowInit = ShadowPageInitData();
    w32::RegisterResource(module, RT_DLGINIT, MAKEINTRESOURCEA(IDD_SHADOW_PAGE), shadowInit.data(),
                          shadowInit.size());
}
