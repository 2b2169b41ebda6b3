// The palettes in the running program: every palette made at the start comes back at the next
// start where the last run left it; the Tools palette's colours reach Clear and the canvas
// keys, its Window-menu item toggles it and Tab hides and brings back every palette.
#include "kiln/testing/program_session.h"

#include <map>

#include "kiln/document/object_layer.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/palettes/placed_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

CComposition* Active()
{
    CImageDocument* document = g_app->GetActiveDocument();
    return document ? document->GetComposition() : nullptr;
}

int Pixel(int x, int y, int c)
{
    CObjectLayer* object = Active()->GetObject(0);
    EXPECT_TRUE(object->UpdateLevel(0, 0, nullptr));
    return kiln_test::LevelPixel(object->GetLevel0(), x, y, c);
}

bool IsChecked(int id)
{
    return (GetMenuState(Shell().m_menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Where one palette is: its group window's place and visibility, its tab and the palettes
// sharing its group.
struct Place
{
    int x = 0;
    int y = 0;
    bool visible = false;
    bool front = false;
    int index = -1;
    std::vector<int> group;
    bool operator==(const Place&) const = default;
};

std::map<int, Place> NotePlaces()
{
    std::map<int, Place> places;
    const CPaletteSet& set = GetPalettes();
    for (int row = 0; row < PALETTE_ROW_COUNT; ++row)
    {
        CPlacedPalette* palette = set.placed[row];
        auto* host = palette ? dynamic_cast<CPaletteGroupWindow*>(palette->GetHostWindow())
                             : nullptr;
        if (!host)
            continue;
        Place place;
        // The Ribbon docks and the status bar's place follows the frame.
        if (row != PALETTE_ROW_STATUS_BAR && row != PALETTE_ROW_RIBBON)
        {
            place.x = host->GetPosition().x;
            place.y = host->GetPosition().y;
        }
        place.visible = host->IsVisible();
        place.front = palette->IsFrontTab();
        place.index = palette->GetTabIndex();
        for (int i = 0; i < host->GetPaneCount(); ++i)
            for (int other = 0; other < PALETTE_ROW_COUNT; ++other)
                if (set.placed[other] == host->GetPalette(i))
                    place.group.push_back(other);
        places[row] = place;
    }
    return places;
}

class PalettesSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override
    {
        kiln_test::RemoveSettingsFile();
        m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
    }
    void TearDown() override
    {
        kiln_test::RemoveSettingsFile();
        CProgramSessionTest::TearDown();
    }
    static CToolsPalette* Tools() { return GetPalettes().tools; }
    std::string m_tiff;
};

TEST_F(PalettesSessionTest, PlacesOfAllPalettesSavedProgramRestartedEveryPaletteWhereItWas)
{
    std::map<int, Place> before;
    std::map<int, Place> after;
    CColor background;
    int backgroundMode = -1;
    CColor foreground;
    WhenIdle(
        [&]
        {
            ASSERT_NE(Tools(), nullptr);
            EXPECT_EQ(g_app->GetToolbar(), Tools());
            int i = 0;
            for (CWindow* w = FirstPalette(); w; w = NextPalette(w), ++i)
                w->SetPosition(CIntPoint(10 + 37 * i, 20 + 11 * i));
            // One group other than the Tools palette's is left hidden.
            CWindow* toolsHost = Tools()->GetHostWindow();
            for (int row : {PALETTE_ROW_INFO, PALETTE_ROW_BRUSHES, PALETTE_ROW_MASK})
                if (CPlacedPalette* palette = GetPalettes().placed[row])
                {
                    palette->GetHostWindow()->Hide();
                    break;
                }
            Tools()->GetBackgroundSwatch()->SetColor(COLOR_MODE_CMYK, CColor(1, 2, 3, 4));
            Tools()->SetForegroundColor(COLOR_MODE_RGB, CColor(9, 9, 9, 0));
            // The shut-down brings the Tools palette's group to the top; its place stays.
            toolsHost->BringToTop();
            before = NotePlaces();
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_FALSE(before.empty());
    WhenIdle(
        [&]
        {
            after = NotePlaces();
            Tools()->GetBackgroundColorAndMode(&background, &backgroundMode);
            Tools()->GetForegroundColor(COLOR_MODE_RGB, &foreground);
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [row, place] : before)
    {
        const Place& again = after[row];
        EXPECT_EQ(again.x, place.x) << "row " << row;
        EXPECT_EQ(again.y, place.y) << "row " << row;
        EXPECT_EQ(again.visible, place.visible) << "row " << row;
        EXPECT_EQ(again.front, place.front) << "row " << row;
        EXPECT_EQ(again.index, place.index) << "row " << row;
        EXPECT_EQ(again.group, place.group) << "row " << row;
    }
    EXPECT_EQ(backgroundMode, COLOR_MODE_CMYK);
    EXPECT_EQ(background.GetChannel(3), 4);
    // Every start begins with black.
    EXPECT_EQ(foreground.GetChannel(0), 0);
}

TEST_F(PalettesSessionTest, ClearFillsWithTheToolsBackgroundAndIsUndone)
{
    std::vector<int> seen;
    auto note = [&]
    {
        for (int c = 0; c < 3; ++c)
            seen.push_back(Pixel(10, 10, c));
    };
    OpenSelected(m_tiff);
    WhenIdle(note);
    WhenIdle(
        [] { Tools()->GetBackgroundSwatch()->SetColor(COLOR_MODE_RGB, CColor(10, 200, 30, 0)); });
    Command(ID_EDIT_CLEAR);
    WhenIdle(note);
    Command(ID_EDIT_UNDO);
    WhenIdle(note);
    ASSERT_EQ(RunDiscarding(), 0);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(std::vector<int>(seen.begin() + 3, seen.begin() + 6),
              (std::vector<int>{10, 200, 30}));
    EXPECT_EQ(std::vector<int>(seen.begin() + 6, seen.end()),
              std::vector<int>(seen.begin(), seen.begin() + 3));
}

TEST_F(PalettesSessionTest, CanvasKeysSwapDefaultMaskAndSelectThroughTheToolsPalette)
{
    OpenSelected(m_tiff);
    WhenIdle(
        []
        {
            CToolsPalette* tools = Tools();
            CDocumentWindow* w = g_app->GetActiveDocument()->GetView();
            ASSERT_NE(w, nullptr);
            tools->SetForegroundColor(COLOR_MODE_RGB, CColor(5, 6, 7, 0));
            CColor color;
            w->OnKey(LetterKey('X'), 0);
            tools->GetForegroundColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 255);
            tools->GetColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 5);
            w->OnKey(LetterKey('D'), 0);
            EXPECT_EQ(tools->IsShowingDefaultColors(), 1);
            tools->GetColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 255);
            w->OnKey(LetterKey('D'), 0);
            tools->GetColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 5);

            // Q: fast mask with black on white, then back with the colours restored.
            w->OnKey(LetterKey('Q'), 0);
            EXPECT_EQ(Active()->GetMaskMode(), 1);
            EXPECT_TRUE(static_cast<CToggleImageButton*>(tools->GetButton(TOOLS_FAST_MASK))
                            ->IsPressed());
            tools->GetColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 255);
            tools->GetForegroundColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 0);
            w->OnKey(LetterKey('Q'), 0);
            EXPECT_EQ(Active()->GetMaskMode(), 0);
            EXPECT_TRUE(static_cast<CToggleImageButton*>(tools->GetButton(TOOLS_NORMAL_MASK))
                            ->IsPressed());
            tools->GetColor(COLOR_MODE_RGB, &color);
            EXPECT_EQ(color.GetChannel(0), 5);

            // P: the Pen, with the Paths palette's pen button pressed; B releases it.
            CPathsPalette* paths = GetPalettes().paths;
            ASSERT_NE(paths, nullptr);
            w->OnKey(LetterKey('P'), 0);
            EXPECT_EQ(g_app->GetCurrentTool(), 4);
            EXPECT_EQ(tools->GetCurrentButton(), 28);
            EXPECT_EQ(paths->GetPressedToolButton(), PATHS_PEN_BUTTON);

            // B: the Brush, through its button.
            w->OnKey(LetterKey('B'), 0);
            EXPECT_EQ(paths->GetPressedToolButton(), -1);
            EXPECT_EQ(g_app->GetCurrentTool(), 14);
            EXPECT_EQ(tools->GetCurrentButton(), 35);
            w->OnKey(LetterKey('E'), 0);
            EXPECT_EQ(g_app->GetCurrentTool(), 7);
            EXPECT_EQ(tools->GetCurrentButton(), 34);
        });
    ASSERT_EQ(RunDiscarding(), 0);
}

TEST_F(PalettesSessionTest, TheToolsItemTogglesThePaletteWithItsCheck)
{
    std::vector<bool> visible;
    std::vector<bool> checked;
    std::vector<bool> grey;
    auto note = [&]
    {
        visible.push_back(Tools()->GetHostWindow()->IsVisible());
        checked.push_back(IsChecked(ID_WINDOW_TOOLS));
        grey.push_back(kiln_test::IsGrey(ID_WINDOW_TOOLS));
    };
    WhenIdle(note);
    Command(ID_WINDOW_TOOLS);
    WhenIdle(note);
    Command(ID_WINDOW_TOOLS);
    WhenIdle(note);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(visible, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(grey, (std::vector<bool>{false, false, false}));
}

TEST_F(PalettesSessionTest, TabHidesEveryShownPaletteAndBringsThemBack)
{
    std::vector<bool> shown;
    OpenSelected(m_tiff);
    WhenIdle(
        [&]
        {
            CDocumentWindow* w = g_app->GetActiveDocument()->GetView();
            CWindow* toolsHost = Tools()->GetHostWindow();
            CWindow* hidden = nullptr;
            for (CWindow* p = FirstPalette(); p; p = NextPalette(p))
                if (p != toolsHost && !p->IsVisible())
                    hidden = p;
            w->OnKey(TOOLKEY_TAB, 0);
            shown.push_back(toolsHost->IsVisible());
            shown.push_back(IsChecked(ID_WINDOW_TOOLS));
            int visible = 0;
            for (CWindow* p = FirstPalette(); p; p = NextPalette(p))
                visible += p->IsVisible() ? 1 : 0;
            shown.push_back(visible == 0);
            w->OnKey(TOOLKEY_TAB, 0);
            shown.push_back(toolsHost->IsVisible());
            shown.push_back(IsChecked(ID_WINDOW_TOOLS));
            // A group hidden before stays hidden.
            shown.push_back(!hidden || !hidden->IsVisible());
        });
    ASSERT_EQ(RunDiscarding(), 0);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, true}));
}

TEST_F(PalettesSessionTest, SwapTwiceKeepsBothModesWhileThePickerShowsTheForeground)
{
    std::vector<int> modes;
    std::vector<int> channels;
    WhenIdle(
        [&]
        {
            CToolsPalette* tools = Tools();
            tools->SetForegroundColor(COLOR_MODE_CMYK, CColor(10, 20, 30, 40));
            tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_GRAY, CColor(100, 0, 0, 0));
            for (int i = 0; i < 2; ++i)
            {
                tools->SwapColors();
                modes.push_back(tools->GetForegroundSwatch()->GetMode());
                modes.push_back(tools->GetBackgroundSwatch()->GetMode());
            }
            for (int c = 0; c < 4; ++c)
                channels.push_back(tools->GetForegroundSwatch()->GetColor().GetChannel(c));
            channels.push_back(tools->GetBackgroundSwatch()->GetColor().GetChannel(0));
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(modes, (std::vector<int>{COLOR_MODE_GRAY, COLOR_MODE_CMYK, COLOR_MODE_CMYK,
                                       COLOR_MODE_GRAY}));
    EXPECT_EQ(channels, (std::vector<int>{10, 20, 30, 40, 100}));
}

TEST_F(PalettesSessionTest, ShowToolPalettesBringsTheToolsPalettesToTheFront)
{
    std::vector<bool> front;
    WhenIdle(
        [&]
        {
            CPaletteBase* textures = g_app->GetTexturesPalette();
            CPaletteBase* brushes = g_app->GetBrushesPalette();
            CPaletteBase* options = g_app->GetToolOptionsPanel();
            CPaletteBase* shape = g_app->GetBrushShapePalette();
            ASSERT_TRUE(textures && brushes && options && shape);
            textures->ShowAsFrontTab();
            shape->ShowAsFrontTab();
            options->GetHostWindow()->Hide();
            g_app->ShowToolPalettes(14);
            front.push_back(brushes->IsShown());
            front.push_back(options->IsShown());
            front.push_back(textures->IsShown());
            textures->ShowAsFrontTab();
            g_app->ShowToolPalettes(12);
            front.push_back(brushes->IsShown());
            front.push_back(options->IsShown());
            g_app->ShowToolPalettes(17);
            front.push_back(textures->IsShown());
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(front, (std::vector<bool>{true, true, false, false, true, true}));
}

TEST_F(PalettesSessionTest, KeysShowTheCurrentToolsHelpForTheirStateInTheStatusBar)
{
    std::vector<std::string> messages;
    OpenSelected(m_tiff);
    WhenIdle(
        [&]
        {
            CStatusBarPalette* bar = GetPalettes().statusBar;
            ASSERT_NE(bar, nullptr);
            CDocumentWindow* w = g_app->GetActiveDocument()->GetView();
            Tools()->SelectTool(0);
            // With Control down the Select tool's Ctrl help; Shift has none: the plain help.
            w32::HarnessKeyDown(VK_CONTROL);
            SendMessageA(w->GetHandle(), WM_KEYDOWN, VK_CONTROL, 0);
            messages.push_back(bar->GetMessage());
            w32::HarnessKeyUp(VK_CONTROL);
            SendMessageA(w->GetHandle(), WM_KEYUP, VK_CONTROL, 0);
            messages.push_back(bar->GetMessage());
            w32::HarnessKeyDown(VK_SHIFT);
            SendMessageA(w->GetHandle(), WM_KEYDOWN, VK_SHIFT, 0);
            messages.push_back(bar->GetMessage());
            w32::HarnessKeyUp(VK_SHIFT);
            SendMessageA(w->GetHandle(), WM_KEYUP, VK_SHIFT, 0);
        });
    ASSERT_EQ(RunDiscarding(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Moves only active objects.",
                            "Click on image area to select. Hit Ctrl or Alt for more options.",
                            "Click on image area to select. Hit Ctrl or Alt for more options."}));
}

// A palette that counts the greying and enabling of its pop-up menu items.
class CMenuItemsPalette : public CPaletteBase
{
public:
    CMenuItemsPalette() : CPaletteBase(CIntPoint(60, 40), RGB(192, 192, 192)) {}
    void DisableMenuItems() override { m_calls.push_back('D'); }
    void UpdateMenuItems() override { m_calls.push_back('U'); }
    std::string m_calls;
};

TEST_F(PalettesSessionTest, TheMenusUpdatesReachEveryPalettesPopUpItems)
{
    std::string calls;
    WhenIdle(
        [&]
        {
            auto* group = new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true);
            auto* palette = new CMenuItemsPalette;
            group->AddPalette(palette);
            g_app->DisableMenus();
            g_app->UpdateMenus();
            calls = palette->m_calls;
            delete group;
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(calls, "DU");
}

} // namespace
