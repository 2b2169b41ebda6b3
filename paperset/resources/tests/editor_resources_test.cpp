// The editor's ids, menus, accelerators, strings, bitmaps and cursors as the program loads
// them through the platform's resource calls.
#include "paperset/resources/menus.h"
#include "paperset/resources/pictures.h"
#include "paperset/resources/resources.h"
#include "paperset/resources/string_table.h"

#include "platform/win32/testing/headless_screen.h"

#include <gtest/gtest.h>
#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace
{

struct CommandRow
{
    const char* m_name;
    UINT m_id;
    const char* m_prompt;
};

#define COMMAND_ROW(name, id, prompt) {#name, id, prompt},
const CommandRow g_commands[] = {PAPERSET_COMMANDS(COMMAND_ROW)};
#undef COMMAND_ROW

#define FRAMEWORK_ID(id, prompt) id,
const UINT g_frameworkIds[] = {PAPERSET_FRAMEWORK_PROMPTS(FRAMEWORK_ID)};
#undef FRAMEWORK_ID

// Commands the Parts give no string-table entry.
const std::set<UINT> g_withoutPrompt = {ID_VIEW_ZOOM_FITTO, ID_VIEW_ZOOM_75PCT, ID_VIEW_ZOOM_100PCT,
                                        ID_VIEW_ZOOM_150PCT, ID_REMOVE_GUIDELINE};
// The recent-file entries have a prompt and no tool tip.
bool IsRecentFile(UINT id)
{
    return id >= 57616 && id <= 57619;
}

class EditorResourcesTest : public w32test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CHeadlessScreenTest::SetUp();
        m_module = GetModuleHandleA(nullptr);
        RegisterPapersetResources(m_module);
    }

    std::string String(UINT id)
    {
        char buffer[1024] = "";
        int length = LoadStringA(m_module, id, buffer, sizeof(buffer));
        return std::string(buffer, length > 0 ? std::size_t(length) : 0);
    }

    // One line per item, depth first: "<level> <text> <id>", "<level> -" for a separator and
    // "<level> <text> >" for a pop-up.
    void Walk(HMENU menu, int level, std::vector<std::string>* out, std::vector<UINT>* ids)
    {
        int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i)
        {
            char text[256] = "";
            GetMenuStringA(menu, UINT(i), text, sizeof(text), MF_BYPOSITION);
            UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
            HMENU sub = GetSubMenu(menu, i);
            std::string line = std::to_string(level) + " ";
            if (sub)
            {
                out->push_back(line + text + " >");
                Walk(sub, level + 1, out, ids);
            }
            else if (state & MF_SEPARATOR)
                out->push_back(line + "-");
            else
            {
                UINT id = GetMenuItemID(menu, i);
                out->push_back(line + text + " " + std::to_string(id));
                ids->push_back(id);
            }
        }
    }

    HINSTANCE m_module = nullptr;
};

TEST_F(EditorResourcesTest, CommandIdsAreUniqueAndInTheProgramsCommandRange)
{
    std::set<UINT> ids;
    std::set<std::string> names;
    for (const CommandRow& row : g_commands)
    {
        EXPECT_TRUE(ids.insert(row.m_id).second) << row.m_name << " " << row.m_id;
        EXPECT_TRUE(names.insert(row.m_name).second) << row.m_name;
        EXPECT_GE(row.m_id, 0x8000u) << row.m_name;
        EXPECT_LT(row.m_id, 0xE000u) << row.m_name; // below the framework's own ids
    }
    for (UINT id : g_frameworkIds)
        EXPECT_TRUE(ids.insert(id).second) << id;
}

TEST_F(EditorResourcesTest, EveryMenuItemAndBarButtonHasItsPrompt)
{
    std::size_t count = 0;
    const PapersetMenuResource* menus = GetPapersetMenus(&count);
    ASSERT_EQ(count, 7u);
    std::vector<UINT> commands;
    for (std::size_t m = 0; m < count; ++m)
    {
        HMENU menu = LoadMenuA(m_module, MAKEINTRESOURCEA(menus[m].m_id));
        ASSERT_NE(menu, nullptr) << menus[m].m_id;
        std::vector<std::string> lines;
        Walk(menu, 0, &lines, &commands);
        EXPECT_FALSE(lines.empty()) << menus[m].m_id;
        DestroyMenu(menu);
    }
    for (const PapersetToolBarLayout* bar :
         {&g_textStyleBarLayout, &g_toolsBarLayout, &g_navigatorBarLayout,
          &g_selectionPaletteLayout, &g_alignPaletteLayout, &g_orderPaletteLayout})
    {
        for (std::size_t i = 0; i < bar->m_count; ++i)
        {
            if (bar->m_buttons[i])
            {
                std::string prompt = String(bar->m_buttons[i]);
                // A button shows the part after the line feed as its tool tip.
                std::size_t feed = prompt.find('\n');
                ASSERT_NE(feed, std::string::npos) << bar->m_buttons[i];
                EXPECT_GT(prompt.size(), feed + 1) << bar->m_buttons[i];
            }
        }
    }
    ASSERT_GT(commands.size(), 100u);
    for (UINT id : commands)
    {
        std::string prompt = String(id);
        if (g_withoutPrompt.count(id))
        {
            EXPECT_EQ(prompt, "") << id;
            continue;
        }
        ASSERT_FALSE(prompt.empty()) << "command " << id << " has no prompt";
        if (!IsRecentFile(id))
        {
            EXPECT_NE(prompt.find('\n'), std::string::npos) << id;
        }
    }
    // And every command of the table stands in some menu or on some bar.
    std::set<UINT> reached(commands.begin(), commands.end());
    for (const PapersetToolBarLayout* bar :
         {&g_textStyleBarLayout, &g_toolsBarLayout, &g_navigatorBarLayout})
        reached.insert(bar->m_buttons, bar->m_buttons + bar->m_count);
    for (const CommandRow& row : g_commands)
        EXPECT_TRUE(reached.count(row.m_id)) << row.m_name;
}

TEST_F(EditorResourcesTest, MainMenuHoldsThePartsItemsInOrder)
{
    HMENU menu = LoadMenuA(m_module, MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> lines;
    std::vector<UINT> ids;
    Walk(menu, 0, &lines, &ids);
    DestroyMenu(menu);
    const std::vector<std::string> expected = {
        "0 &File >",
        "1 &New Project...\tCtrl+N 57600",
        "1 &Open Project...\tCtrl+O 57601",
        "1 &Save\tCtrl+S 57603",
        "1 Save &As... 57604",
        "1 -",
        "1 Personal &Information... 32910",
        "1 Pre&ferences... 32859",
        "1 -",
        "1 Print Ali&gn... 32771",
        "1 &Print... 57607",
        "1 Print Pre&view 57608",
        "1 P&rint Setup... 57606",
        "1 -",
        "1 Recent File 57616",
        "1 -",
        "1 E&xit 57665",
        "0 &Edit >",
        "1 &Undo\tCtrl+Z 57643",
        "1 -",
        "1 Cu&t\tCtrl+X 57635",
        "1 &Copy\tCtrl+C 57634",
        "1 &Paste\tCtrl+V 57637",
        "1 De&lete\tCtrl+DEL 32793",
        "1 &Duplicate 32894",
        "1 -",
        "1 Select &all Text\tCtrl+T 32795",
        "1 Select &all &Objects\tCtrl+A 32791",
        "1 -",
        "1 &Group\tCtrl+G 32796",
        "1 U&ngroup\tCtrl+U 32797",
        "1 -",
        "1 &Save As Logo... 32818",
        "0 &View >",
        "1 &Status Bar 59393",
        "1 &Rulers 32774",
        "1 &Clipart Bar 32896",
        "1 &Navigator Bar 32916",
        "1 -",
        "1 &Guidelines 32775",
        "1 &Margins 32776",
        "1 Gri&ds 32895",
        "1 Object &Outlines 32897",
        "1 &Background 32917",
        "1 -",
        "1 &Zoom >",
        "2 &Fit To 32780",
        "2 &75% 32781",
        "2 &100% 32782",
        "2 1&50% 32783",
        "1 Refresh Scr&een\tCtrl+W 32792",
        "0 &Insert >",
        "1 &Text 32777",
        "1 &Shape Text 32860",
        "1 &Clip-Art 32920",
        "1 &Logo... 32819",
        "0 F&ormat >",
        "1 &Font... 32919",
        "1 &Text Effects... 32856",
        "1 -",
        "1 &Align >",
        "2 &Left 32880",
        "2 &Top 32881",
        "2 &Right 32882",
        "2 &Bottom 32883",
        "1 &Center >",
        "2 &Page 32877",
        "2 &Horizontal 32878",
        "2 &Vertical 32879",
        "1 &Draw Order >",
        "2 Bring to &Front 32884",
        "2 Send to &Back 32885",
        "1 -",
        "1 Add &Guidelines at Margins 32867",
        "1 &Remove All Guidelines 32869",
        "1 -",
        "1 Paperset T&ype >",
        "2 &Letter Head 32822",
        "2 &Envelope 32824",
        "2 &Business Card 32904",
        "2 &Fax Cover Sheet 32823",
        "0 &Help >",
        "1 &Index 57666",
        "1 &Using Help 57667",
        "1 -",
        "1 &About Paperset... 57664",
    };
    EXPECT_EQ(lines, expected);

    // The recent-file placeholder stays grey until the framework fills the list.
    menu = LoadMenuA(m_module, MAKEINTRESOURCEA(IDR_MAINFRAME));
    EXPECT_TRUE(GetMenuState(menu, 57616, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, 57600, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

// The letter after '&' of each item of a pop-up, lower case; 0 when the item has none.
char Mnemonic(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (*c == '&' && c[1])
            return char(tolower(static_cast<unsigned char>(c[1])));
    return 0;
}

void CheckMnemonics(HMENU menu, const std::string& where, std::vector<std::string>* clashes)
{
    std::set<char> used;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        char text[256] = "";
        GetMenuStringA(menu, UINT(i), text, sizeof(text), MF_BYPOSITION);
        char key = Mnemonic(text);
        if (key && !used.insert(key).second)
            clashes->push_back(where + ": " + text);
        if (HMENU sub = GetSubMenu(menu, i))
            CheckMnemonics(sub, where + " > " + text, clashes);
    }
}

TEST_F(EditorResourcesTest, MainMenuMnemonicsAreUniqueInEachPopup)
{
    HMENU menu = LoadMenuA(m_module, MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> clashes;
    CheckMnemonics(menu, "bar", &clashes);
    DestroyMenu(menu);
    // The two select-all items keep the texts they were given, both on 'a'; Alt+A then moves
    // between them.
    EXPECT_EQ(clashes, std::vector<std::string>{"bar > &Edit: Select &all &Objects\tCtrl+A"});
}

TEST_F(EditorResourcesTest, ContextMenuHasItsThreePopupsInPosition)
{
    HMENU menu = LoadMenuA(m_module, MAKEINTRESOURCEA(IDR_CONTEXT_MENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    // The items of each pop-up without the separators: text and id (0 for a pop-up).
    auto items = [](HMENU popup)
    {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(popup); ++i)
        {
            if (GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR)
                continue;
            char text[128] = "";
            GetMenuStringA(popup, UINT(i), text, sizeof(text), MF_BYPOSITION);
            UINT id = GetSubMenu(popup, i) ? 0 : GetMenuItemID(popup, i);
            out.push_back(std::string(text) + " " + std::to_string(id));
        }
        return out;
    };
    struct
    {
        int m_position;
        int m_sub; // -1: the pop-up itself, else the position of its pop-up item
        std::vector<std::string> m_items;
    } cases[] = {
        {CONTEXT_MENU_OBJECTS,
         -1,
         {"Undo 57643", "Cut 57635", "Copy 57634", "Delete 32793", "Duplicate 32894", "Paste 57637",
          "Text Effects... 32856", "Edit 32826", "Align 0", "Center 0", "Draw Order 0",
          "Group 32796", "Ungroup 32797"}},
        {CONTEXT_MENU_EMPTY_PAGE,
         -1,
         {"Undo 57643", "Paste 57637", "Insert 0", "Pre&ferences... 32859"}},
        {CONTEXT_MENU_EMPTY_PAGE,
         3,
         {"Text 32777", "Shape Text 32860", "&Clip-Art 32920", "Logo... 32819"}},
        {CONTEXT_MENU_GUIDELINE, -1, {"Remove Guideline 32868", "Remove All Guidelines 32869"}},
    };
    for (const auto& c : cases)
    {
        HMENU popup = GetSubMenu(menu, c.m_position);
        ASSERT_NE(popup, nullptr) << c.m_position;
        if (c.m_sub >= 0)
            popup = GetSubMenu(popup, c.m_sub);
        ASSERT_NE(popup, nullptr) << c.m_position << "/" << c.m_sub;
        EXPECT_EQ(items(popup), c.m_items) << c.m_position << "/" << c.m_sub;
    }
    // The object pop-up's Align, Center and Draw Order lists.
    HMENU objects = GetSubMenu(menu, CONTEXT_MENU_OBJECTS);
    EXPECT_EQ(items(GetSubMenu(objects, 11)),
              (std::vector<std::string>{"Left 32880", "Top 32881", "Right 32882", "Bottom 32883"}));
    EXPECT_EQ(items(GetSubMenu(objects, 12)),
              (std::vector<std::string>{"Page 32877", "Horizontal 32878", "Vertical 32879"}));
    EXPECT_EQ(items(GetSubMenu(objects, 13)),
              (std::vector<std::string>{"Bring to &Front 32884", "Send to &Back 32885"}));
    DestroyMenu(menu);
}

std::vector<UINT>& Commands()
{
    static std::vector<UINT> commands;
    return commands;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 1)
        Commands().push_back(LOWORD(wParam));
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(EditorResourcesTest, AcceleratorsTranslateKeysIntoTheirCommands)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = m_module;
    wc.lpszClassName = "PapersetAccelFrame";
    RegisterClassA(&wc);
    HMENU menu = LoadMenuA(m_module, MAKEINTRESOURCEA(IDR_MAINFRAME));
    HWND frame =
        CreateWindowExA(0, "PapersetAccelFrame", "Paperset", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        600, 400, nullptr, menu, m_module, nullptr);
    ASSERT_NE(frame, nullptr);
    SetFocus(frame);
    HACCEL table = LoadAcceleratorsA(m_module, MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(table, nullptr);

    struct
    {
        std::initializer_list<UINT> m_modifiers;
        UINT m_key;
        UINT m_command;
    } cases[] = {
        {{VK_CONTROL}, 'N', 57600},
        {{VK_CONTROL}, 'O', 57601},
        {{VK_CONTROL}, 'S', 57603},
        {{VK_CONTROL}, 'Z', 57643},
        {{VK_MENU}, VK_BACK, 57643},
        {{VK_CONTROL}, 'X', 57635},
        {{VK_SHIFT}, VK_DELETE, 57635},
        {{VK_CONTROL}, 'C', 57634},
        {{VK_CONTROL}, VK_INSERT, 57634},
        {{VK_CONTROL}, 'V', 57637},
        {{VK_SHIFT}, VK_INSERT, 57637},
        {{VK_CONTROL}, VK_DELETE, ID_EDIT_DELETE},
        {{VK_CONTROL}, 'T', ID_EDIT_SELECT_ALL_TEXT},
        {{VK_CONTROL}, 'A', ID_EDIT_SELECT_ALL_OBJECTS},
        {{VK_CONTROL}, 'G', ID_EDIT_GROUP},
        {{VK_CONTROL}, 'U', ID_EDIT_UNGROUP},
        {{VK_CONTROL}, 'E', ID_VEK_EDIT_PAPER_STYLE},
        {{VK_CONTROL}, 'W', ID_VIEW_REFRESH_SCREEN},
        {{}, VK_F1, 57669},
        {{VK_SHIFT}, VK_F1, 57668},
        // Keys without an entry reach the window as keys.
        {{}, VK_DELETE, 0},
        {{VK_CONTROL}, 'P', 0},
    };
    for (const auto& c : cases)
    {
        Commands().clear();
        if (c.m_modifiers.size())
            w32::HarnessKeyChord(c.m_modifiers, c.m_key);
        else
            w32::HarnessKeyPress(c.m_key);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (TranslateAcceleratorA(frame, table, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (c.m_command)
            EXPECT_EQ(Commands(), std::vector<UINT>{c.m_command}) << c.m_key;
        else
            EXPECT_TRUE(Commands().empty()) << c.m_key;
    }
    DestroyAcceleratorTable(table);
    DestroyWindow(frame);
}

TEST_F(EditorResourcesTest, StringsHoldThePartsTexts)
{
    struct
    {
        UINT m_id;
        const char* m_text;
    } cases[] = {
        {IDS_DOCUMENT_TEMPLATE,
         "Paperset\nPaperset\nPaperset\nPaperset\nPaperset\nPaperset.Document\nPaperset Document"},
        {IDS_BOX_FONT_FACE, "MS Sans Serif"},
        {IDS_PANE_PAPER, " "},
        {IDS_PANE_PROJECT, " "},
        {IDS_PANE_ITEM, " "},
        {IDS_PANE_SPARE, " "},
        {IDS_DELETE_PAGE, "Are you sure you want to delete this page?"},
        {IDS_CANNOT_OPEN, "Could not open %s file: %s."},
        {IDS_CANNOT_SAVE, "Could not save %s file: %s."},
        {IDS_NO_PRINTER, "This program requires an installed printer.\nPlease see your Windows "
                         "documentation for instructions on installing printers.\n\nQuiting..."},
        {IDS_SAVE_CHANGES, "Would you like to save changes to %s?"},
        {IDS_NOT_A_FILE_OF_TYPE, "File : %s is not a %s file.  Please try Again."},
        {IDS_FILE_MISSING, "\"File: %s does not exist.\""},
        {IDS_WRONG_EXTENSION,
         "\"Cannot save %s file type as %s.  Use file extention %s instead.\""},
        {IDS_BAD_COMMAND_LINE_FILE,
         "\"The file %s does not appear to be a %s data file.\n\nProgram Quiting...\"\n"},
        {IDS_RECENT_FILE_MISSING, "The recent file %s no longer exists or has been moved.\n\n"},
        {IDS_INVALID_CLIPART,
         "The selected file: %s is not a valid clipart file.  Please try again."},
        {IDC_FONT_BOX, "Font Combo Box\nFont"},
        {IDC_SIZE_BOX, "Font Size Combo Box\nFont Size"},
        {IDC_COLOR_BUTTON, "Font Color Combo Box\nFont Color"},
        {ID_EDIT_GROUP, "Group selected objects\nGroup"},
        {ID_GOTO_PAGE, "Go to particular page in project\nGo  to Page"},
        {ID_TYPE_BUSINESSCARD, "Go to business card  page\nBusiness Card"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(String(c.m_id), c.m_text) << c.m_id;
    // The 256-colour warning is two rows shown one after the other.
    EXPECT_EQ(String(IDS_MANY_COLORS_WARNING) + String(IDS_MANY_COLORS_ADVICE),
              "You are adding an image with 256 or more colors to the current display.  This may "
              "effect the display of the paper background.  You may turn off the paper "
              "background through the View menu, or for best results, increase your Windows "
              "settings to display in 16-bit color.");
}

TEST_F(EditorResourcesTest, ToolBarBitmapsHoldOneImagePerButtonAsDrawn)
{
    struct
    {
        const PapersetToolBarLayout* m_layout;
        std::size_t m_items;
        int m_images;
    } cases[] = {
        {&g_textStyleBarLayout, 27, 16}, {&g_toolsBarLayout, 12, 9},
        {&g_navigatorBarLayout, 4, 4},   {&g_selectionPaletteLayout, 5, 4},
        {&g_alignPaletteLayout, 9, 7},   {&g_orderPaletteLayout, 2, 2},
    };
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    for (const auto& c : cases)
    {
        const PapersetToolBarLayout& layout = *c.m_layout;
        EXPECT_EQ(layout.m_count, c.m_items) << layout.m_bitmapId;
        HBITMAP bitmap = LoadBitmapA(m_module, MAKEINTRESOURCEA(layout.m_bitmapId));
        ASSERT_NE(bitmap, nullptr) << layout.m_bitmapId;
        BITMAP info = {};
        ASSERT_NE(GetObjectA(bitmap, sizeof(info), &info), 0);
        EXPECT_EQ(info.bmWidth, c.m_images * layout.m_imageWidth) << layout.m_bitmapId;
        EXPECT_EQ(info.bmHeight, layout.m_imageHeight) << layout.m_bitmapId;

        // The loaded bitmap shows what was drawn, the right way up, and every image holds a
        // picture of its own.
        CPictureCanvas drawn = DrawToolBarStrip(layout);
        HGDIOBJ old = SelectObject(memory, bitmap);
        int mismatches = 0;
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x)
            {
                uint32_t p = drawn.Pixel(x, y);
                COLORREF expected = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                if (GetPixel(memory, x, y) != expected)
                    ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << layout.m_bitmapId;
        SelectObject(memory, old);
        DeleteObject(bitmap);
        int image = 0;
        for (std::size_t i = 0; i < layout.m_count; ++i)
        {
            if (!layout.m_buttons[i])
                continue;
            EXPECT_TRUE(HasButtonPicture(layout.m_buttons[i])) << layout.m_buttons[i];
            int marked = 0;
            for (int y = 0; y < layout.m_imageHeight; ++y)
                for (int x = 0; x < layout.m_imageWidth; ++x)
                    if (drawn.Pixel(image * layout.m_imageWidth + x, y) != 0xFFC0C0C0)
                        ++marked;
            EXPECT_GT(marked, 10) << layout.m_buttons[i];
            ++image;
        }
    }
    // The text style bar's placeholders are separators in the button list.
    for (int item :
         {PAPERSET_FONT_BOX_ITEM, PAPERSET_FONT_BOX_ITEM + 1, PAPERSET_SIZE_BOX_ITEM,
          PAPERSET_SIZE_BOX_ITEM + 1, PAPERSET_COLOR_BUTTON_ITEM, PAPERSET_COLOR_BUTTON_ITEM + 1})
        EXPECT_EQ(g_textStyleBarLayout.m_buttons[item], 0u) << item;
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(EditorResourcesTest, TabAndAboutPicturesLoadAtTheirSizes)
{
    struct
    {
        LPCSTR m_name;
        int m_width;
        int m_height;
    } cases[] = {
        {PAPERSET_BITMAP_CLIPART_UP, PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT},
        {PAPERSET_BITMAP_CLIPART_DOWN, PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT},
        {PAPERSET_BITMAP_PAPER_UP, PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT},
        {PAPERSET_BITMAP_PAPER_DOWN, PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT},
        {"clipartup", PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT}, // names compare without case
        {MAKEINTRESOURCEA(IDB_ABOUT), PAPERSET_ABOUT_WIDTH, PAPERSET_ABOUT_HEIGHT},
    };
    for (const auto& c : cases)
    {
        HBITMAP bitmap = LoadBitmapA(m_module, c.m_name);
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        ASSERT_NE(GetObjectA(bitmap, sizeof(info), &info), 0);
        EXPECT_EQ(info.bmWidth, c.m_width);
        EXPECT_EQ(info.bmHeight, c.m_height);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(LoadBitmapA(m_module, "CLIPARTLEFT"), nullptr);
}

TEST_F(EditorResourcesTest, CursorsLoadAndSetAsTheCurrentCursor)
{
    for (UINT id : {IDC_ROTATE, IDC_VERT_GUIDELINE, IDC_HORZ_GUIDELINE, IDC_PLACING,
                    IDC_DRAG_CLIPART, IDC_DRAG_PAPER})
    {
        HCURSOR cursor = LoadCursorA(m_module, MAKEINTRESOURCEA(id));
        ASSERT_NE(cursor, nullptr) << id;
        SetCursor(cursor);
        EXPECT_EQ(GetCursor(), cursor) << id;
    }
    EXPECT_EQ(LoadCursorA(m_module, MAKEINTRESOURCEA(178)), nullptr);
}

TEST_F(EditorResourcesTest, RegisteringTwiceChangesNothing)
{
    RegisterPapersetResources(m_module);
    EXPECT_EQ(String(ID_EDIT_GROUP), "Group selected objects\nGroup");
    HBITMAP bitmap = LoadBitmapA(m_module, MAKEINTRESOURCEA(IDB_TOOLS_BAR));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 9 * 30);
    DeleteObject(bitmap);
    HMENU menu = LoadMenuA(m_module, MAKEINTRESOURCEA(IDR_MAINFRAME));
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    DestroyMenu(menu);
}

} // namespace
