// Each of the editor's dialog templates made into a dialog on the headless screen: its
// controls in tab order with their ids, classes and texts, each inside the dialog and none
// over another.
#include "paperset/resources/dialog_templates.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/headless_screen.h"

#include <gtest/gtest.h>
#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <strings.h>
#include <vector>

namespace
{

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

struct Control
{
    int m_id;
    std::string m_class;
    std::string m_text;
    bool m_visible;
};

class EditorDialogsTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_module = GetModuleHandleA(nullptr);
        RegisterPapersetResources(m_module);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = m_module;
        wc.lpszClassName = "PapersetDialogHost";
        RegisterClassA(&wc);
        m_host = CreateWindowExA(0, "PapersetDialogHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 620, 460, nullptr, nullptr, m_module, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_host);
        w32test::CDialogScreenTest::TearDown();
    }

    std::vector<Control> Controls(HWND dialog)
    {
        std::vector<Control> out;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            char className[64] = "", text[128] = "";
            GetClassNameA(child, className, sizeof(className));
            GetWindowTextA(child, text, sizeof(text));
            std::string name = className;
            for (char& c : name)
                c = char(tolower(static_cast<unsigned char>(c)));
            out.push_back({GetDlgCtrlID(child), name, text,
                           (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0});
        }
        return out;
    }

    HINSTANCE m_module = nullptr;
    HWND m_host = nullptr;
};

struct Expected
{
    UINT m_template;
    const char* m_caption;
    std::vector<Control> m_controls;
};

const std::vector<Expected>& ExpectedDialogs()
{
    static const std::vector<Expected> expected = {
        {IDD_SPLASH, "", {{1008, "button", "VENLOW", true}}},
        {IDD_GOTO_PAGE,
         "Go to Page",
         {{-1, "static", "&Page number:", true},
          {1047, "edit", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true}}},
        {IDD_NEW_PAGE,
         "New Page",
         {{1129, "button", "&Copy Current", true},
          {-1, "static", "&Width (inches):", true},
          {1130, "edit", "", true},
          {-1, "static", "&Height (inches):", true},
          {1131, "edit", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true}}},
        {IDD_CLIPART_BAR,
         "",
         {{1003, "button", "Browse...", true},
          {32778, "button", "ClipBut", true},
          {32903, "button", "TempBut", true},
          {32915, "button", "Order Paper...", true},
          {1004, "button", "NOT USED", false}}},
        {IDD_PAPER_BAR,
         "",
         {{32914, "combobox", "", true},
          {32778, "button", "Button1", true},
          {32903, "button", "Button1", true},
          {32915, "button", "Order Paper...", true},
          {1004, "button", "NOT USED", false}}},
        {IDD_HORZ_RULER, "", {}},
        {IDD_VERT_RULER, "", {}},
        {IDD_TEMPLATE_SEARCH,
         "First Template Search",
         {{-1, "static", "First:", true},
          {1105, "edit", "", true},
          {-1, "static", "Page:", true},
          {1047, "combobox", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true}}},
        {IDD_AUTO_TEST,
         "Vek Auto Test",
         {{1002, "button", "Auto", true},
          {1160, "static", "", true},
          {1158, "button", "Edit", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true}}},
        {IDD_PREFERENCES,
         "Preferences",
         {{-1, "button", "Desktop Color", true},
          {1148, "button", "", true},
          {1151, "button", "&Default", true},
          {-1, "button", "Unit of Measurement", true},
          {1022, "combobox", "", true},
          {-1, "button", "Snap to Grid", true},
          {1077, "button", "&On", true},
          {-1, "static", "Width", true},
          {1019, "combobox", "", true},
          {-1, "static", "Height", true},
          {1082, "combobox", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true},
          {1079, "button", "Allow Sound", false},
          {1124, "button", "Warn on missing clipart", false},
          {1125, "button", "Show Printable Area", false},
          {-1, "static", "Guideline Snap Distance:", false},
          {1101, "edit", "", false}}},
        {IDD_QUICK_TIPS,
         "",
         {{1019, "static", "", true},
          {1002, "button", "Display Quick Tips", true},
          {IDCANCEL, "button", "&OK", true}}},
        {IDD_TEMPLATE_NAME,
         "Template Name",
         {{-1, "static", "&Name:", true},
          {1024, "edit", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true}}},
        {IDD_PERSONAL_INFO,
         "Personal Information",
         {{-1, "static", "Your Name:", true},
          {1036, "edit", "", true},
          {-1, "static", "Title:", true},
          {1028, "edit", "", true},
          {-1, "static", "Company Name:", true},
          {1029, "edit", "", true},
          {-1, "static", "Address:", true},
          {1030, "edit", "", true},
          {-1, "static", "Phone:", true},
          {1031, "edit", "", true},
          {-1, "static", "Phone 2:", true},
          {1032, "edit", "", true},
          {-1, "static", "Fax:", true},
          {1033, "edit", "", true},
          {-1, "static", "E-Mail/Internet:", true},
          {1034, "edit", "", true},
          {-1, "static", "Message:", true},
          {1035, "edit", "", true},
          {-1, "button", "Description", true},
          {-1, "static", "Enter your name and the information for your company.", true},
          {-1, "static", "You may leave fields blank.", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true},
          {1155, "button", "&Help", true}}},
        {IDD_PRINT_ALIGN,
         "Print Alignment",
         {{IDC_ALIGN_UP, "button", "/\\", true},
          {IDC_ALIGN_LEFT, "button", "<<", true},
          {IDC_ALIGN_CENTER, "button", "O", true},
          {IDC_ALIGN_RIGHT, "button", ">>", true},
          {IDC_ALIGN_DOWN, "button", "\\/", true},
          {-1, "static", "X:", true},
          {IDC_ALIGN_X, "edit", "", true},
          {-1, "static", "Y:", true},
          {IDC_ALIGN_Y, "edit", "", true},
          {IDC_ALIGN_PAD, "button", "Draw", true},
          {IDOK, "button", "&OK", true},
          {IDCANCEL, "button", "&Cancel", true},
          {IDC_ALIGN_HELP, "button", "&Help", true},
          {IDC_ALIGN_TEST_PRINT, "button", "&Test Print...", true},
          {-1, "button", "Description", true},
          {IDC_ALIGN_DESCRIPTION, "static",
           "Use the arrow buttons to nudge the print area so that it lines up with your custom paper.", true}}},
        {IDD_STARTUP,
         "",
         {{1007, "button", "&Stationery", true},
          {1010, "button", "&Certificate", true},
          {1009, "button", "&Ad or Sign", true},
          {1011, "button", "&Logo", true},
          {1005, "button", "&Help", true},
          {IDCANCEL, "button", "E&xit", true}}},
        {IDD_SELECT_PROJECT,
         "Open Project",
         {{-1, "static", "&Projects:", true},
          {1136, "listbox", "", true},
          {1018, "button", "Preview", true},
          {1027, "button", "", true},
          {1026, "button", "Create New Project", true},
          {1012, "button", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true},
          {1003, "button", "&Browse...", true},
          {1155, "button", "&Help", true}}},
        {IDD_SHAPE_TEXT,
         "Shape Text",
         {{-1, "button", "Style", true},
          {1006, "listbox", "", true},
          {1018, "button", "Preview", true},
          {1090, "button", "", true},
          {-1, "button", "Show", true},
          {1092, "button", "&Outline Only", true},
          {1115, "button", "&Guidelines", false},
          {1114, "combobox", "", false}}},
        {IDD_HEADLINE_PARAMS,
         "Headline Parameters",
         {{-1, "static", "Top Start:", true},
          {1083, "edit", "", true},
          {-1, "static", "Top Stop:", true},
          {1084, "edit", "", true},
          {-1, "static", "Bot Start:", true},
          {1085, "edit", "", true},
          {-1, "static", "Bot Stop:", true},
          {1086, "edit", "", true},
          {-1, "static", "Param 1:", true},
          {1087, "edit", "", true},
          {-1, "static", "Param 2:", true},
          {1088, "edit", "", true},
          {-1, "static", "Param 3:", true},
          {1089, "edit", "", true},
          {1109, "scrollbar", "", true},
          {1110, "scrollbar", "", true},
          {1111, "scrollbar", "", true},
          {1112, "scrollbar", "", true},
          {1106, "scrollbar", "", true},
          {1107, "scrollbar", "", true},
          {1108, "scrollbar", "", true},
          {-1, "static", "Type:", true},
          {1082, "combobox", "", true},
          {-1, "static", "Name:", true},
          {1113, "edit", "", true},
          {1091, "button", "Reset", true},
          {1093, "button", "Save", true},
          {1097, "button", "UpFrm", true},
          {1090, "button", "", true},
          {-1, "static", "Translate", false},
          {-1, "static", "X:", false},
          {1092, "edit", "", false},
          {-1, "static", "Y:", false},
          {1094, "edit", "", false},
          {-1, "static", "Scale", false},
          {1095, "edit", "", false},
          {1096, "edit", "", false},
          {1114, "scrollbar", "", false},
          {1115, "scrollbar", "", false},
          {1116, "scrollbar", "", false},
          {1117, "scrollbar", "", false}}},
        {IDD_BORDER,
         "Border",
         {{-1, "button", "Presets", true},
          {IDC_BORDER_PRESET_NONE, "button", "Button1", true},
          {IDC_BORDER_PRESET_BOX, "button", "Button3", true},
          {IDC_BORDER_PRESET_DROP, "button", "Button2", true},
          {-1, "button", "Style", true},
          {IDC_BORDER_NONE, "button", "&None", true},
          {IDC_BORDER_STYLE_LIST, "listbox", "", true},
          {-1, "button", "Preview", true},
          {IDC_BORDER_PREVIEW, "button", "", true},
          {-1, "static", "Color:", true},
          {IDC_BORDER_COLOR_COMBO, "combobox", "", true},
          {-1, "button", "Internal Margin", false},
          {-1, "static", "Horizontal", false},
          {IDC_BORDER_MARGIN_X, "combobox", "", false},
          {-1, "static", "Vertical", false},
          {IDC_BORDER_MARGIN_Y, "combobox", "", false}}},
        {IDD_EDIT_PAPER_STYLE,
         "Vek: Add Paper Style",
         {{-1, "static", "Source:", true},
          {IDC_STYLE_SOURCE, "edit", "", true},
          {-1, "static", "Short Name:", true},
          {IDC_STYLE_SHORT_NAME, "edit", "", true},
          {-1, "static", "Path:", true},
          {IDC_STYLE_PATH, "edit", "", true},
          {IDC_STYLE_BROWSE, "button", "&Browse...", true},
          {-1, "button", "Paper Info", true},
          {-1, "static", "Paper Size:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_PS1_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_PS1_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_PS1_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_PS1_BOTTOM, "edit", "", true},
          {-1, "static", "Paper Size 2:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_PS2_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_PS2_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_PS2_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_PS2_BOTTOM, "edit", "", true},
          {-1, "static", "Paper Size 3:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_PS3_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_PS3_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_PS3_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_PS3_BOTTOM, "edit", "", true},
          {-1, "static", "Margin 1:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_MG1_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_MG1_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_MG1_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_MG1_BOTTOM, "edit", "", true},
          {-1, "static", "Margin 2:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_MG2_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_MG2_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_MG2_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_MG2_BOTTOM, "edit", "", true},
          {-1, "static", "Margin 2:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_MG3_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_MG3_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_MG3_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_MG3_BOTTOM, "edit", "", true},
          {-1, "static", "WMF Size:", true},
          {-1, "static", "L:", true},
          {IDC_STYLE_BS_LEFT, "edit", "", true},
          {-1, "static", "T:", true},
          {IDC_STYLE_BS_TOP, "edit", "", true},
          {-1, "static", "R:", true},
          {IDC_STYLE_BS_RIGHT, "edit", "", true},
          {-1, "static", "B:", true},
          {IDC_STYLE_BS_BOTTOM, "edit", "", true},
          {-1, "button", "Printing Info", true},
          {-1, "static", "Project Type:", true},
          {IDC_STYLE_PROJECT_TYPE, "combobox", "", true},
          {IDC_STYLE_PRINTABLE, "button", "Printable", true},
          {IDC_STYLE_LANDSCAPE, "button", "Landscape", true},
          {-1, "static", "Cols", true},
          {IDC_STYLE_COLS, "edit", "", true},
          {-1, "static", "Rows", true},
          {IDC_STYLE_ROWS, "edit", "", true},
          {-1, "static", "X Space", true},
          {IDC_STYLE_X_SPACE, "edit", "", true},
          {-1, "static", "Y Space", true},
          {IDC_STYLE_Y_SPACE, "edit", "", true},
          {IDOK, "button", "OK", true},
          {IDCANCEL, "button", "Cancel", true},
          {IDC_STYLE_RESET, "button", "Reset", true},
          {IDC_STYLE_SET_COLS, "button", "Set Cols", true}}},
        {IDD_SELECT_TEMPLATE,
         "Select Template",
         {{-1, "button", "Template", true},
          {1025, "listbox", "", true},
          {-1, "button", "Paper", true},
          {1014, "button", "&Beaver Prints", true},
          {1019, "button", "&Larchmere", true},
          {1016, "button", "&Southworth", true},
          {1017, "button", "Peace&tree", true},
          {1004, "button", "P&rintable Designs", true},
          {1041, "listbox", "", true},
          {1018, "button", "Preview", true},
          {1157, "static", "Loading, please wait....", true},
          {1027, "button", "", false},
          {IDOK, "button", "&OK", true},
          {IDCANCEL, "button", "&Cancel", true},
          {1042, "button", "&Personalize...", true},
          {1155, "button", "&Help", true},
          {1156, "button", "Sentinal", true}}},
        {IDD_SELECT_TEMPLATE_DEV,
         "Select Template",
         {{-1, "button", "&Template", true},
          {1025, "listbox", "", true},
          {1040, "button", "D", true},
          {-1, "button", "&Paper", true},
          {1014, "button", "&Beaver Prints", true},
          {1019, "button", "&Larchmere", true},
          {1016, "button", "&Southworth", true},
          {1017, "button", "&Peacetree", true},
          {1004, "button", "&Printable Designs", true},
          {1041, "listbox", "", true},
          {1039, "button", "A", true},
          {1046, "button", "N", true},
          {1024, "button", "E", true},
          {1028, "button", "I", true},
          {1026, "button", "D", true},
          {1029, "button", "X", true},
          {1018, "button", "Preview", true},
          {1157, "static", "Loading, please wait....", true},
          {1027, "button", "", false},
          {IDOK, "button", "&OK", true},
          {IDCANCEL, "button", "&Cancel", true},
          {1042, "button", "&Personalize...", true},
          {1155, "button", "&Help", true},
          {1156, "button", "Sentinal", true}}},
        {IDD_SHADE_PAGE,
         "Background",
         {{-1, "button", "Color", true},
          {1014, "button", "&None", true},
          {1015, "button", "&Custom", true},
          {1139, "button", "ColorPopup", true},
          {1018, "button", "Preview", true},
          {1027, "button", "", true}}},
        {IDD_EFFECT_PAGE,
         "Color Fill",
         {{-1, "button", "Presets", true},
          {1071, "button", "F1", true},
          {1072, "button", "F2", true},
          {1073, "button", "F3", true},
          {1081, "button", "F4", true},
          {-1, "button", "Color", true},
          {-1, "static", "Start", true},
          {1142, "button", "Standin for Start Color Edit", true},
          {-1, "static", "End", true},
          {1014, "button", "Standin for Stop Color Edit", true},
          {1018, "button", "Preview", true},
          {1027, "button", "", true}}},
        {IDD_SHADOW_PAGE,
         "Shadow",
         {{-1, "button", "Settings", true},
          {1122, "button", "&Show Shadow", true},
          {-1, "static", "Position:", true},
          {1004, "combobox", "", true},
          {-1, "static", "Spacing:", true},
          {1005, "edit", "", true},
          {1153, "scrollbar", "", true},
          {-1, "button", "Color", true},
          {1141, "button", "Color", true},
          {1018, "button", "Preview", true},
          {1027, "button", "Shadow", true}}},
    };
    return expected;
}

TEST_F(EditorDialogsTest, EveryTemplateIsRegistered)
{
    std::size_t count = 0;
    const PapersetDialogResource* dialogs = GetPapersetDialogs(&count);
    ASSERT_EQ(count, ExpectedDialogs().size());
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_NE(FindResourceA(m_module, MAKEINTRESOURCEA(dialogs[i].m_id), RT_DIALOG), nullptr)
            << dialogs[i].m_id;
}

TEST_F(EditorDialogsTest, DialogsHoldTheirControlsInsideAndApart)
{
    for (const Expected& e : ExpectedDialogs())
    {
        HWND dialog =
            CreateDialogParamA(m_module, MAKEINTRESOURCEA(e.m_template), m_host, QuietProc, 0);
        ASSERT_NE(dialog, nullptr) << e.m_template;
        char caption[64] = "";
        GetWindowTextA(dialog, caption, sizeof(caption));
        EXPECT_STREQ(caption, e.m_caption) << e.m_template;

        std::vector<Control> controls = Controls(dialog);
        ASSERT_EQ(controls.size(), e.m_controls.size()) << e.m_template;
        for (std::size_t i = 0; i < controls.size(); ++i)
        {
            EXPECT_EQ(controls[i].m_id, e.m_controls[i].m_id) << e.m_template << " #" << i;
            EXPECT_EQ(controls[i].m_class, e.m_controls[i].m_class) << e.m_template << " #" << i;
            EXPECT_EQ(controls[i].m_text, e.m_controls[i].m_text) << e.m_template << " #" << i;
            EXPECT_EQ(controls[i].m_visible, e.m_controls[i].m_visible)
                << e.m_template << " #" << i;
        }

        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_GT(client.right, 0) << e.m_template;
        EXPECT_GT(client.bottom, 0) << e.m_template;
        std::vector<RECT> places;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            // A control the dialog never shows takes no room.
            if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
                continue;
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_GE(r.left, 0) << e.m_template << " control " << GetDlgCtrlID(child);
            EXPECT_GE(r.top, 0) << e.m_template << " control " << GetDlgCtrlID(child);
            EXPECT_LE(r.right, client.right) << e.m_template << " control " << GetDlgCtrlID(child);
            EXPECT_LE(r.bottom, client.bottom)
                << e.m_template << " control " << GetDlgCtrlID(child);
            // A group box frames the controls it groups.
            char className[16] = "";
            GetClassNameA(child, className, sizeof(className));
            if (strcasecmp(className, "button") == 0 &&
                (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
                continue;
            for (const RECT& other : places)
            {
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &r, &other))
                    << e.m_template << " control " << GetDlgCtrlID(child) << " overlaps";
            }
            places.push_back(r);
        }
        DestroyWindow(dialog);
    }
}

TEST_F(EditorDialogsTest, BarTemplatesAreChildrenAndDialogsPopups)
{
    struct
    {
        UINT m_template;
        bool m_child;
    } cases[] = {
        {IDD_SPLASH, false},     {IDD_GOTO_PAGE, false}, {IDD_NEW_PAGE, false},
        {IDD_CLIPART_BAR, true}, {IDD_PAPER_BAR, true},  {IDD_HORZ_RULER, true},
        {IDD_VERT_RULER, true},  {IDD_TEMPLATE_SEARCH, false}, {IDD_AUTO_TEST, false},
        {IDD_TEMPLATE_NAME, false},   {IDD_PERSONAL_INFO, false},
        {IDD_STARTUP, false},         {IDD_SELECT_PROJECT, false},  {IDD_PRINT_ALIGN, false},
        {IDD_SHAPE_TEXT, true},       {IDD_HEADLINE_PARAMS, true},
        {IDD_BORDER, true},
        {IDD_SHADE_PAGE, true},       {IDD_EFFECT_PAGE, true},      {IDD_SHADOW_PAGE, true},
    };
    for (const auto& c : cases)
    {
        HWND dialog =
            CreateDialogParamA(m_module, MAKEINTRESOURCEA(c.m_template), m_host, QuietProc, 0);
        ASSERT_NE(dialog, nullptr) << c.m_template;
        LONG style = GetWindowLongA(dialog, GWL_STYLE);
        EXPECT_EQ((style & WS_CHILD) != 0, c.m_child) << c.m_template;
        EXPECT_EQ(GetParent(dialog), m_host) << c.m_template;
        DestroyWindow(dialog);
    }
}

TEST_F(EditorDialogsTest, RulerBarsKeepTheirDepth)
{
    // The horizontal ruler is long and shallow, the vertical one tall and narrow, as their
    // 864 x 13 and 14 x 600 dialog units give them.
    HWND horz =
        CreateDialogParamA(m_module, MAKEINTRESOURCEA(IDD_HORZ_RULER), m_host, QuietProc, 0);
    HWND vert =
        CreateDialogParamA(m_module, MAKEINTRESOURCEA(IDD_VERT_RULER), m_host, QuietProc, 0);
    ASSERT_NE(horz, nullptr);
    ASSERT_NE(vert, nullptr);
    RECT h, v;
    GetClientRect(horz, &h);
    GetClientRect(vert, &v);
    EXPECT_GT(h.right, 40 * h.bottom);
    EXPECT_GT(v.bottom, 30 * v.right);
    RECT units = {0, 0, 864, 13};
    MapDialogRect(horz, &units);
    EXPECT_EQ(h.right, units.right);
    EXPECT_EQ(h.bottom, units.bottom);
    DestroyWindow(horz);
    DestroyWindow(vert);
}

TEST_F(EditorDialogsTest, PageDialogTextsFitTheirControls)
{
    // The labels and buttons of the two page dialogs show their whole text in the dialog's font.
    for (UINT id : {IDD_GOTO_PAGE, IDD_NEW_PAGE, IDD_TEMPLATE_NAME, IDD_PERSONAL_INFO})
    {
        HWND dialog = CreateDialogParamA(m_module, MAKEINTRESOURCEA(id), m_host, QuietProc, 0);
        ASSERT_NE(dialog, nullptr);
        HDC dc = GetDC(dialog);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            char text[128] = "";
            GetWindowTextA(child, text, sizeof(text));
            std::string shown;
            for (const char* c = text; *c; ++c)
                if (*c != '&')
                    shown += *c;
            if (shown.empty())
                continue;
            SIZE extent = {};
            GetTextExtentPoint32A(dc, shown.c_str(), int(shown.size()), &extent);
            RECT r;
            GetClientRect(child, &r);
            // A check box's text starts after its box.
            int room = r.right - (GetDlgCtrlID(child) == IDC_NEW_PAGE_COPY_CURRENT ? 16 : 0);
            EXPECT_LE(extent.cx, room) << id << " \"" << shown << "\"";
            EXPECT_LE(extent.cy, r.bottom) << id << " \"" << shown << "\"";
        }
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        DestroyWindow(dialog);
    }
}

TEST_F(EditorDialogsTest, GoToPageNumberTakesWhatIsTyped)
{
    HWND dialog =
        CreateDialogParamA(m_module, MAKEINTRESOURCEA(IDD_GOTO_PAGE), m_host, QuietProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    w32::HarnessPumpUntilIdle();
    // A minus sign reaches the box, so that the range check can refuse -1.
    w32::HarnessTypeIntoItem(dialog, IDC_GOTO_PAGE_NUMBER, "-1");
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(w32::HarnessItemText(dialog, IDC_GOTO_PAGE_NUMBER), "-1");
    DestroyWindow(dialog);
}

} // namespace
