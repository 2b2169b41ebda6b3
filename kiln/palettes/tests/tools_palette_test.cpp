// The Tools palette on the headless screen: its tool buttons, colour swatches, swap and
// default colours and mask buttons driven by clicks, its colour answers and its keys written
// and read back.
#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <vector>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/palettes/tests/tools_test_application.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

bool SameColor(const CColor& a, const CColor& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.GetChannel(i) != b.GetChannel(i))
            return false;
    return true;
}

// The colour area lies one row lower than in a nine-row palette.
constexpr CIntPoint SWAP_POINT(37, 239);
constexpr CIntPoint DEFAULT_POINT(8, 267);
constexpr CIntPoint NORMAL_POINT(10, 283);
constexpr CIntPoint FAST_POINT(32, 283);
constexpr CIntPoint FOREGROUND_POINT(36, 262);
constexpr CIntPoint BACKGROUND_POINT(8, 238);

class ToolsPaletteTest : public kiln_test::CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        kiln_test::RemoveSettingsFile();
        g_paletteApplicationService.Install(&m_app);
        m_group = new CPaletteGroupWindow(CIntRect(20, 10, 80, 300), true);
        m_tools = new CToolsPalette(TOOLS_PALETTE_COMMAND);
        m_group->AddPalette(m_tools);
        m_tools->ShowAsFrontTab();
        GetPalettes().tools = m_tools;
        HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        GetPalettes() = CPaletteSet();
        delete m_group;
        g_paletteApplicationService.Remove();
        kiln_test::RemoveSettingsFile();
        CPaletteHostTest::TearDown();
    }
    void DoubleClick(CIntPoint p)
    {
        CIntPoint s = m_group->ClientToScreenPoint(p);
        HarnessDoubleClick(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    // The centre of a tool button: even ids left, odd ids right, two a row.
    static CIntPoint ButtonPoint(int id)
    {
        static const int ROW_Y[10] = {13, 34, 55, 76, 101, 122, 147, 168, 189, 210};
        const int i = id - TOOLS_FIRST_BUTTON;
        return CIntPoint(i % 2 ? 36 : 12, ROW_Y[i / 2] + 10);
    }
    int ButtonState(int id) const { return m_tools->GetButton(id)->GetValue(); }
    bool Pressed(int id) const
    {
        return static_cast<CToggleImageButton*>(m_tools->GetButton(id))->IsPressed();
    }
    CColor Foreground() const { return m_tools->GetForegroundSwatch()->GetColor(); }
    CColor Background() const { return m_tools->GetBackgroundSwatch()->GetColor(); }
    int ForegroundMode() const { return m_tools->GetForegroundSwatch()->GetMode(); }
    int BackgroundMode() const { return m_tools->GetBackgroundSwatch()->GetMode(); }

    kiln_test::CToolsTestApplication m_app;
    CToolsPalette* m_tools = nullptr;
};

TEST_F(ToolsPaletteTest, StartsWithSelectPressedNormalMaskAndBlackOnWhite)
{
    EXPECT_TRUE(m_tools->IsReady());
    EXPECT_EQ(m_tools->GetCurrentButton(), 16);
    EXPECT_EQ(ButtonState(16), 1);
    for (int id = 17; id <= 35; ++id)
        EXPECT_EQ(ButtonState(id), 0) << id;
    EXPECT_TRUE(Pressed(TOOLS_NORMAL_MASK));
    EXPECT_FALSE(Pressed(TOOLS_FAST_MASK));
    EXPECT_TRUE(SameColor(Foreground(), CColor(0, 0, 0, 0)));
    EXPECT_EQ(ForegroundMode(), COLOR_MODE_RGB);
    EXPECT_TRUE(SameColor(Background(), CColor(255, 255, 255, 0)));
    EXPECT_EQ(BackgroundMode(), COLOR_MODE_RGB);
    EXPECT_EQ(m_tools->GetSize().x, 45);
    EXPECT_EQ(m_tools->GetButton(TOOLS_BACKGROUND_SWATCH)->GetHelpText(), "Background Color");
    EXPECT_EQ(m_tools->GetButton(35)->GetHelpText(), "Brush Tool");
    EXPECT_EQ(m_tools->GetButton(TOOLS_FAST_MASK)->GetHelpText(), "Fast Mask mode");
}

struct ButtonTool
{
    int id;
    int tool;
};

TEST_F(ToolsPaletteTest, EachToolButtonPressedMakesItsToolCurrent)
{
    const ButtonTool cases[] = {
        {17, 3},  {18, 10}, {19, 2},  {20, 15}, {21, 21}, {22, 5},  {23, 13},
        {24, 1},  {25, 8},  {26, 9},  {27, 19}, {28, 4},  {29, 11}, {30, 12},
        {31, 20}, {32, 16}, {33, 6},  {34, 7},  {35, 14}, {16, 0},
    };
    int previous = 16;
    for (const ButtonTool& c : cases)
    {
        Click(ButtonPoint(c.id));
        EXPECT_EQ(m_app.m_tool, c.tool) << c.id;
        EXPECT_EQ(m_tools->GetCurrentButton(), c.id);
        EXPECT_EQ(ButtonState(c.id), 1) << c.id;
        EXPECT_EQ(ButtonState(previous), 0) << previous;
        previous = c.id;
    }
    EXPECT_EQ(m_app.m_tools.size(), std::size(cases));
}

TEST_F(ToolsPaletteTest, PressingThePressedButtonSelectsNothingAgain)
{
    Click(ButtonPoint(35));
    ASSERT_EQ(m_app.m_tools, std::vector<int>({14}));
    Click(ButtonPoint(35));
    EXPECT_EQ(m_app.m_tools, std::vector<int>({14}));
    EXPECT_EQ(ButtonState(35), 1);
}

TEST_F(ToolsPaletteTest, APressedButtonOrSelectToolShowsTheToolsOptionsPage)
{
    auto* options = new CToolOptionsPalette(11351);
    auto* optionsGroup = new CPaletteGroupWindow(CIntRect(100, 10, 200, 100), true);
    optionsGroup->AddPalette(options);
    GetPalettes().toolOptions = options;
    Click(ButtonPoint(31));
    EXPECT_EQ(options->GetPageTool(), 20);
    m_tools->SelectTool(7);
    EXPECT_EQ(options->GetPageTool(), 7);
    // Tools without a button leave the page as it is.
    m_tools->SelectTool(18);
    EXPECT_EQ(options->GetPageTool(), 7);
    GetPalettes().toolOptions = nullptr;
    delete optionsGroup;
}

TEST_F(ToolsPaletteTest, DoubleClickOnAToolButtonAsksForItsPalettes)
{
    DoubleClick(ButtonPoint(34));
    EXPECT_EQ(m_shell.m_toolPalettesShown, 1);
    EXPECT_EQ(m_app.m_tool, 7);
}

TEST_F(ToolsPaletteTest, SelectToolPressesTheButtonOfTheTool)
{
    m_tools->SelectTool(14);
    EXPECT_EQ(m_tools->GetCurrentButton(), 35);
    EXPECT_EQ(ButtonState(35), 1);
    EXPECT_EQ(ButtonState(16), 0);
    EXPECT_EQ(m_app.m_tools, std::vector<int>({14}));
    // The pen add and select tools have their buttons in the Paths palette.
    m_tools->SelectTool(17);
    m_tools->SelectTool(18);
    m_tools->SelectTool(40);
    EXPECT_EQ(m_tools->GetCurrentButton(), 35);
    EXPECT_EQ(m_app.m_tools, std::vector<int>({14}));
}

TEST_F(ToolsPaletteTest, SetCurrentButtonShowsAButtonWithoutChangingTheTool)
{
    m_tools->SetCurrentButton(28);
    EXPECT_EQ(ButtonState(28), 1);
    EXPECT_EQ(ButtonState(16), 0);
    m_tools->SetCurrentButton(-1);
    EXPECT_EQ(m_tools->GetCurrentButton(), -1);
    EXPECT_EQ(ButtonState(28), 0);
    EXPECT_TRUE(m_app.m_tools.empty());
    // With no button pressed the next press selects even the button pressed before.
    Click(ButtonPoint(28));
    EXPECT_EQ(m_app.m_tools, std::vector<int>({4}));
}

struct HelpCase
{
    int button;
    int keyState;
    int help;
};

TEST_F(ToolsPaletteTest, ToolHelpIdComesFromTheCurrentButtonsRow)
{
    const HelpCase cases[] = {
        {16, 1, 5070}, {16, 2, 5100}, {16, 3, -1},   {16, 4, 5120}, {16, 0, -1},
        {16, 5, -1},   {17, 3, 5117}, {17, 4, 5128}, {20, 2, -1},   {27, 3, 5113},
        {28, 2, 5103}, {35, 3, 5116}, {35, 4, 5200}, {34, 4, 5127}, {-1, 1, -1},
    };
    for (const HelpCase& c : cases)
    {
        m_tools->SetCurrentButton(c.button);
        EXPECT_EQ(m_tools->GetToolHelpId(c.keyState), c.help) << c.button << " " << c.keyState;
    }
}

TEST_F(ToolsPaletteTest, SwapTwiceRestoresBothColoursAndModes)
{
    const CColor cmyk(10, 20, 30, 40);
    m_tools->SetForegroundColor(COLOR_MODE_CMYK, cmyk);
    Click(SWAP_POINT);
    EXPECT_TRUE(SameColor(Foreground(), CColor(255, 255, 255, 0)));
    EXPECT_EQ(ForegroundMode(), COLOR_MODE_RGB);
    EXPECT_TRUE(SameColor(Background(), cmyk));
    EXPECT_EQ(BackgroundMode(), COLOR_MODE_CMYK);
    // The Picker shows the new foreground.
    EXPECT_EQ(m_shell.m_pickerMode, COLOR_MODE_RGB);
    EXPECT_TRUE(SameColor(m_shell.m_picker, CColor(255, 255, 255, 0)));
    Click(SWAP_POINT);
    EXPECT_TRUE(SameColor(Foreground(), cmyk));
    EXPECT_EQ(ForegroundMode(), COLOR_MODE_CMYK);
    EXPECT_TRUE(SameColor(Background(), CColor(255, 255, 255, 0)));
    EXPECT_EQ(BackgroundMode(), COLOR_MODE_RGB);
}

TEST_F(ToolsPaletteTest, DefaultColoursTwiceRestoresTheColoursShownBefore)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(200, 10, 20, 0));
    m_tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_GRAY, CColor(90, 0, 0, 0));
    Click(DEFAULT_POINT);
    EXPECT_EQ(m_tools->IsShowingDefaultColors(), 1);
    EXPECT_TRUE(SameColor(Foreground(), CColor(0, 0, 0, 0)));
    // Each swatch keeps its own mode: grey white is 255 in channel 0.
    EXPECT_TRUE(SameColor(Background(), MakeWhiteColor(COLOR_MODE_GRAY)));
    EXPECT_EQ(BackgroundMode(), COLOR_MODE_GRAY);
    Click(DEFAULT_POINT);
    EXPECT_EQ(m_tools->IsShowingDefaultColors(), 0);
    EXPECT_TRUE(SameColor(Foreground(), CColor(200, 10, 20, 0)));
    EXPECT_TRUE(SameColor(Background(), CColor(90, 0, 0, 0)));
    EXPECT_TRUE(SameColor(m_shell.m_picker, CColor(200, 10, 20, 0)));
}

TEST_F(ToolsPaletteTest, APickerColourDuringDefaultsIsSavedByTheNextPress)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(1, 2, 3, 0));
    Click(DEFAULT_POINT);
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(40, 50, 60, 0));
    EXPECT_EQ(m_tools->IsShowingDefaultColors(), 0);
    Click(DEFAULT_POINT);
    EXPECT_TRUE(SameColor(Foreground(), CColor(0, 0, 0, 0)));
    Click(DEFAULT_POINT);
    EXPECT_TRUE(SameColor(Foreground(), CColor(40, 50, 60, 0)));
}

TEST_F(ToolsPaletteTest, FastMaskThenNormalMaskRestoresTheColoursEvenAfterDefaults)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(7, 8, 9, 0));
    m_tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_RGB, CColor(70, 80, 90, 0));
    Click(DEFAULT_POINT);
    Click(FAST_POINT);
    EXPECT_TRUE(Pressed(TOOLS_FAST_MASK));
    EXPECT_FALSE(Pressed(TOOLS_NORMAL_MASK));
    EXPECT_TRUE(SameColor(Foreground(), CColor(0, 0, 0, 0)));
    EXPECT_TRUE(SameColor(Background(), CColor(255, 255, 255, 0)));
    // A second press on the pressed button changes nothing.
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(5, 5, 5, 0));
    Click(FAST_POINT);
    EXPECT_TRUE(Pressed(TOOLS_FAST_MASK));
    EXPECT_FALSE(Pressed(TOOLS_NORMAL_MASK));
    EXPECT_TRUE(SameColor(Foreground(), CColor(5, 5, 5, 0)));
    Click(NORMAL_POINT);
    EXPECT_TRUE(Pressed(TOOLS_NORMAL_MASK));
    EXPECT_FALSE(Pressed(TOOLS_FAST_MASK));
    // Fast Mask saved what Default Colours showed: black on white.
    EXPECT_TRUE(SameColor(Foreground(), CColor(0, 0, 0, 0)));
    EXPECT_TRUE(SameColor(Background(), CColor(255, 255, 255, 0)));
    Click(NORMAL_POINT);
    EXPECT_TRUE(Pressed(TOOLS_NORMAL_MASK));
    EXPECT_FALSE(Pressed(TOOLS_FAST_MASK));
}

TEST_F(ToolsPaletteTest, FastMaskThenNormalMaskRestoresPlainColours)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(7, 8, 9, 0));
    Click(FAST_POINT);
    Click(NORMAL_POINT);
    EXPECT_TRUE(SameColor(Foreground(), CColor(7, 8, 9, 0)));
    EXPECT_TRUE(SameColor(Background(), CColor(255, 255, 255, 0)));
}

TEST_F(ToolsPaletteTest, SetMaskModeShowsTheModeOnTheButtonsOnly)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(7, 8, 9, 0));
    m_tools->SetMaskMode(1);
    EXPECT_TRUE(Pressed(TOOLS_FAST_MASK));
    EXPECT_FALSE(Pressed(TOOLS_NORMAL_MASK));
    m_tools->SetMaskMode(2);
    EXPECT_TRUE(Pressed(TOOLS_FAST_MASK));
    m_tools->SetMaskMode(0);
    EXPECT_TRUE(Pressed(TOOLS_NORMAL_MASK));
    EXPECT_FALSE(Pressed(TOOLS_FAST_MASK));
    EXPECT_TRUE(SameColor(Foreground(), CColor(7, 8, 9, 0)));
}

TEST_F(ToolsPaletteTest, SwatchesAskForThePickerOnADoubleClick)
{
    DoubleClick(FOREGROUND_POINT);
    EXPECT_EQ(m_shell.m_pickerShown, 1);
    DoubleClick(BACKGROUND_POINT);
    EXPECT_EQ(m_shell.m_pickerShown, 2);
    // A single press changes neither colour.
    Click(FOREGROUND_POINT);
    EXPECT_TRUE(SameColor(Foreground(), CColor(0, 0, 0, 0)));
}

TEST_F(ToolsPaletteTest, ColourForTheIndexedModeIsTheNearestEntryInChannelZero)
{
    CColorTable table;
    table.Clear();
    table.SetEntry(0, 0, 0, 0);
    table.SetEntry(1, 100, 100, 100);
    table.SetEntry(2, 100, 100, 100);
    table.SetEntry(3, 250, 250, 250);
    m_tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_RGB, CColor(110, 100, 90, 0));
    CColor out(9, 9, 9, 9);
    m_tools->GetColorForMode(COLOR_MODE_INDEXED, &out, &table);
    // Entries 1 and 2 are equally near: the first wins; the other channels stay.
    EXPECT_TRUE(SameColor(out, CColor(1, 9, 9, 9)));
    m_tools->GetColorForMode(COLOR_MODE_GRAY, &out, &table);
    CColor grey;
    ConvertColor(COLOR_MODE_RGB, CColor(110, 100, 90, 0), COLOR_MODE_GRAY, &grey);
    EXPECT_EQ(out.GetChannel(0), grey.GetChannel(0));
}

TEST_F(ToolsPaletteTest, PaintColourIsTheBackgroundWhilePaintingWithTheBackground)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(1, 2, 3, 0));
    m_tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_RGB, CColor(250, 240, 230, 0));
    CColor out;
    m_tools->GetPaintColor(COLOR_MODE_RGB, &out);
    EXPECT_TRUE(SameColor(out, CColor(1, 2, 3, 0)));
    // The stroke service reaches the palette of the set.
    IStrokePalettes& stroke = GetToolsPaletteStrokeColors();
    stroke.SetPaintWithBackground(1);
    EXPECT_EQ(m_tools->GetPaintWithBackground(), 1);
    m_tools->GetPaintColor(COLOR_MODE_RGB, &out);
    EXPECT_TRUE(SameColor(out, CColor(250, 240, 230, 0)));
    out = CColor(0, 0, 0, 0);
    stroke.GetPaintColorForMode(COLOR_MODE_RGB, nullptr, &out);
    EXPECT_TRUE(SameColor(out, CColor(250, 240, 230, 0)));
    stroke.SetPaintWithBackground(0);
    stroke.GetPaintColorForMode(COLOR_MODE_RGB, nullptr, &out);
    EXPECT_TRUE(SameColor(out, CColor(1, 2, 3, 0)));
}

TEST_F(ToolsPaletteTest, BackgroundColourAndModeAreGivenUnconverted)
{
    m_tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_CMYK, CColor(5, 6, 7, 8));
    CColor background;
    int mode = -1;
    m_tools->GetBackgroundColorAndMode(&background, &mode);
    EXPECT_EQ(mode, COLOR_MODE_CMYK);
    EXPECT_TRUE(SameColor(background, CColor(5, 6, 7, 8)));
}

TEST_F(ToolsPaletteTest, TwoGroovesSeparateTheToolGroups)
{
    m_group->InvalidateAll();
    HarnessPumpUntilIdle();
    auto at = [this](int x, int y)
    {
        CIntPoint s = m_group->ClientToScreenPoint(CIntPoint(x, y));
        return HarnessScreenPixel(s.x, s.y);
    };
    for (int y : {96, 142})
    {
        EXPECT_EQ(at(30, y), g_uiHighlightColor) << y;
        EXPECT_EQ(at(30, y + 1), g_uiFaceColor) << y;
        EXPECT_EQ(at(30, y + 2), g_uiShadowColor) << y;
        // The highlight and shadow rows start at x 1.
        EXPECT_EQ(at(0, y), g_uiFaceColor) << y;
        EXPECT_EQ(at(0, y + 2), g_uiFaceColor) << y;
    }
}

TEST_F(ToolsPaletteTest, FrameRectIsTheGroupWindowsPlaceWithThePalettesSize)
{
    m_group->SetPosition(CIntPoint(30, 40));
    const CIntRect r = m_tools->GetFrameRect();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 30 + m_tools->GetSize().x);
    EXPECT_EQ(r.bottom, 40 + m_tools->GetSize().y);
}

TEST_F(ToolsPaletteTest, BackgroundColourAndModeComeBackAfterARestartTheForegroundDoesNot)
{
    m_tools->SetForegroundColor(COLOR_MODE_RGB, CColor(1, 2, 3, 0));
    m_tools->GetBackgroundSwatch()->SetColor(COLOR_MODE_CMYK, CColor(11, 22, 33, 44));
    m_tools->SavePlace();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TOOLBAR_MODE, -1), COLOR_MODE_CMYK);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TOOLBAR_PLACE + PLACE_KEY_WINDOW, -1), 0);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_TOOLBAR_PLACE + PLACE_KEY_VISIBLE, 0), 1);

    CPaletteGroupWindow* groups[2] = {new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true),
                                      new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true)};
    auto* again = new CToolsPalette(TOOLS_PALETTE_COMMAND);
    again->RestorePlace(groups, 2);
    EXPECT_EQ(again->GetHostWindow(), groups[0]);
    EXPECT_TRUE(SameColor(again->GetBackgroundSwatch()->GetColor(), CColor(11, 22, 33, 44)));
    EXPECT_EQ(again->GetBackgroundSwatch()->GetMode(), COLOR_MODE_CMYK);
    EXPECT_TRUE(SameColor(again->GetForegroundSwatch()->GetColor(), CColor(0, 0, 0, 0)));
    EXPECT_EQ(again->GetCurrentButton(), 16);
    delete groups[0];
    delete groups[1];
}

TEST_F(ToolsPaletteTest, WithoutSettingsTheBackgroundIsWhiteInGroupOne)
{
    CPaletteGroupWindow* groups[3] = {new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true),
                                      new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true),
                                      new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true)};
    auto* palette = new CToolsPalette(TOOLS_PALETTE_COMMAND);
    palette->GetBackgroundSwatch()->SetColor(COLOR_MODE_GRAY, CColor(3, 0, 0, 0));
    m_app.m_checks.clear();
    palette->RestorePlace(groups, 3);
    EXPECT_EQ(palette->GetHostWindow(), groups[1]);
    EXPECT_TRUE(SameColor(palette->GetBackgroundSwatch()->GetColor(), CColor(255, 255, 255, 0)));
    EXPECT_EQ(palette->GetBackgroundSwatch()->GetMode(), COLOR_MODE_RGB);
    EXPECT_EQ(m_app.m_checks, (std::vector<std::pair<int, int>>{{TOOLS_PALETTE_COMMAND, 1}}));
    for (CPaletteGroupWindow* g : groups)
        delete g;
}

TEST_F(ToolsPaletteTest, AStoredModeNoColourModeHasIsTakenAsRgb)
{
    WriteSettingInt(IDS_KEY_TOOLBAR_MODE, 12);
    WriteSettingColor(IDS_KEY_TOOLBAR_COLOR, CColor(1, 2, 3, 4));
    CPaletteGroupWindow* groups[1] = {new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true)};
    auto* palette = new CToolsPalette(TOOLS_PALETTE_COMMAND);
    palette->RestorePlace(groups, 1);
    EXPECT_EQ(palette->GetBackgroundSwatch()->GetMode(), COLOR_MODE_RGB);
    EXPECT_TRUE(SameColor(palette->GetBackgroundSwatch()->GetColor(), CColor(1, 2, 3, 4)));
    delete groups[0];
}

TEST_F(ToolsPaletteTest, AnUnhostedPaletteStillWritesItsColourKeysOnly)
{
    auto* palette = new CToolsPalette(TOOLS_PALETTE_COMMAND);
    palette->GetBackgroundSwatch()->SetColor(COLOR_MODE_GRAY, CColor(77, 0, 0, 0));
    palette->SavePlace();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TOOLBAR_MODE, -1), COLOR_MODE_GRAY);
    const CColor stored = ReadSettingColor(IDS_KEY_TOOLBAR_COLOR, CColor(0, 0, 0, 0));
    EXPECT_TRUE(SameColor(stored, CColor(77, 0, 0, 0)));
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TOOLBAR_PLACE + PLACE_KEY_WINDOW, -1), -1);
    delete palette;
}

} // namespace
