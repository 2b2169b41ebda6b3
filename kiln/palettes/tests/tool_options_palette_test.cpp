// The Tool Options palette on the headless screen: its pages by tool, the brush page by style
// with More and Fewer Options, the marquee, fill, eyedropper, stamp and eraser pages, and the
// settings its controls write and a new palette reads back.
#include "kiln/palettes/tool_options_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/tests/palette_dialogs_stand_in.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tests/brush_palettes_fixture.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/palette_group_window.h"

using namespace kiln_test;

namespace kiln_test
{

class CToolOptionsTest : public CToolOptionsPaletteTest
{
protected:
    // Saves the keys and deletes the palette with its group window.
    void Close()
    {
        if (m_palette)
            m_palette->SavePlace();
        delete m_group;
        m_group = new CPaletteGroupWindow(CIntRect(20, 20, 230, 340), true);
        m_palette = nullptr;
    }
    CControl* C(int id) { return m_palette->GetControl(id); }
    int Value(int id) { return C(id)->GetValue(); }
    bool Shown(int id) { return C(id)->IsVisible(); }
    CSliderControl* Slider(int id) { return static_cast<CSliderControl*>(C(id)); }
    std::string Caption() { return static_cast<CPaletteTab*>(C(4))->GetCaption(); }
    std::string LabelText(int id) { return static_cast<CLabel*>(C(id))->GetText(); }
    CIntPoint Inside(int id)
    {
        CIntRect b = C(id)->GetBounds();
        return CIntPoint(b.left + 3, b.top + 3);
    }
    // Opens a pop-up by a press on its control and takes the item `downs` steps down.
    void Choose(int id, int downs)
    {
        CIntPoint s = Screen(Inside(id));
        HarnessMouseDown(s.x, s.y);
        HarnessKeyPress(VK_DOWN, downs);
        HarnessKeyPress(VK_RETURN);
        HarnessMouseUp(s.x, s.y);
        HarnessPumpUntilIdle();
    }

};

} // namespace kiln_test

namespace
{

using ToolOptionsPaletteTest = CToolOptionsTest;

TEST_F(ToolOptionsPaletteTest, WithoutSettingsThePagesShowTheirDefaults)
{
    m_app.m_tool = 10;
    Make();
    EXPECT_EQ(m_palette->GetPageTool(), 10);
    EXPECT_EQ(Caption(), "Marquee Options");
    for (int id : {53, 59, 87})
        EXPECT_EQ(Value(id), 1) << "Freehand " << id;
    for (int id : {55, 57, 61, 63, 89, 91})
        EXPECT_EQ(Value(id), 128) << id;
    EXPECT_EQ(Value(81), 1) << "Aligned";
    EXPECT_EQ(m_palette->IsStampAligned(), 1);
    EXPECT_EQ(Value(82), 0) << "Erase from undo";
    EXPECT_EQ(m_palette->IsEraseFromUndo(), 0);
    EXPECT_EQ(Value(84), 1);
    EXPECT_EQ(Value(85), 1);
    EXPECT_EQ(m_app.m_radius, 1);
    EXPECT_EQ(Value(6), 1);
    EXPECT_EQ(Value(7), 0);
    EXPECT_EQ(m_app.m_selectObject, 1);
    EXPECT_EQ(m_app.m_realTime, 0);
    // The fill pages start at the application's values.
    const int fill[][2] = {{98, 30},  {99, 30},  {101, 90}, {102, 90}, {109, 0},
                           {104, 40}, {105, 40}, {107, 80}, {108, 80}, {110, 1}};
    for (const auto& f : fill)
        EXPECT_EQ(Value(f[0]), f[1]) << f[0];
    CToolSizeSettings s;
    m_palette->GetEllipseSettings(&s);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.width, 128);
    EXPECT_EQ(m_palette->GetSize(), CIntPoint(210, 150));
    EXPECT_EQ(m_group->GetSize(), CIntPoint(210, 150));
    // The two etched lines across the palette.
    EXPECT_EQ(At(CIntPoint(100, 55)), g_uiShadowColor);
    EXPECT_EQ(At(CIntPoint(100, 56)), g_uiHighlightColor);
    EXPECT_EQ(At(CIntPoint(30, 150 - 1)), g_uiFaceColor);
}

TEST_F(ToolOptionsPaletteTest, SelectingTheShownToolChangesNothingNotEvenTheCaption)
{
    Make();
    m_palette->SelectToolPage(6, 0);
    EXPECT_EQ(Caption(), "Stamp Options");
    EXPECT_TRUE(Shown(81));
    static_cast<CPaletteTab*>(C(4))->SetCaption(IDS_OPTIONS_TAB);
    m_palette->SelectToolPage(6, 0);
    EXPECT_EQ(Caption(), "Options");
    // Forced, the page is shown again with its title.
    m_palette->SelectToolPage(6, 1);
    EXPECT_EQ(Caption(), "Stamp Options");
    EXPECT_TRUE(Shown(81));
}

TEST_F(ToolOptionsPaletteTest, EachToolHasItsPageAndTitle)
{
    Make();
    const struct
    {
        int tool;
        const char* title;
        int shownId;
    } pages[] = {
        {0, "Arrow Options", 7},        {1, "Resize Options", 92},    {3, "Lasso Options", 51},
        {4, "Pen Options", 111},        {5, "Hand Options", 65},      {7, "Eraser Options", 82},
        {8, "Rotate Options", 48},      {9, "Skew Options", 49},      {11, "Line Options", 112},
        {12, "Eyedropper Options", 84}, {13, "Zoom Options", 50},     {14, "Brush Options", 9},
        {15, "Text Options", 64},       {16, "Gradient Options", 68}, {18, "Pen Options", 111},
        {19, "Crop Options", 87},       {20, "Bucket Options", 98},   {21, "Wand Options", 104}};
    for (const auto& p : pages)
    {
        m_palette->SelectToolPage(p.tool, 0);
        EXPECT_EQ(Caption(), p.title) << p.tool;
        EXPECT_TRUE(Shown(p.shownId)) << p.tool;
        EXPECT_FALSE(Shown(81)) << "the Stamp page is hidden on page " << p.tool;
    }
    EXPECT_EQ(LabelText(92), "This tool has no options.");
    // Tool 17 leaves an empty page titled "Options".
    m_palette->SelectToolPage(17, 0);
    EXPECT_EQ(Caption(), "Options");
    for (int id : {104, 111, 9, 68})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_EQ(At(CIntPoint(100, 80)), g_uiFaceColor);
}

TEST_F(ToolOptionsPaletteTest, BehindAnotherTabOnlyTheCaptionFollowsUntilTheGroupShowsIt)
{
    Make();
    m_palette->SelectToolPage(6, 0);
    auto* other = new CPlacedPalette(0, PalettePlace{}, CIntPoint(210, 150), g_uiFaceColor);
    m_group->AddPalette(other);
    m_group->SelectTab(1);
    HarnessPumpUntilIdle();
    m_palette->SelectToolPage(7, 0);
    EXPECT_EQ(Caption(), "Eraser Options");
    EXPECT_EQ(m_palette->GetPageTool(), 6) << "the page catches up when shown";
    EXPECT_FALSE(Shown(82));
    EXPECT_FALSE(Shown(81));
    m_palette->SelectToolPage(7, 1);
    EXPECT_EQ(m_palette->GetPageTool(), 6);
    m_group->SelectTab(0);
    m_palette->SelectToolPage(7, 1);
    EXPECT_EQ(m_palette->GetPageTool(), 7);
    EXPECT_TRUE(Shown(82));
}

TEST_F(ToolOptionsPaletteTest, TheMarqueeTypeShowsWidthHeightAndPixelsByMode)
{
    m_app.m_tool = 2;
    Make();
    const struct
    {
        int item;
        bool size, pixels;
    } modes[] = {{3, true, true}, {2, true, false}, {1, false, false}};
    for (const auto& m : modes)
    {
        Choose(59, m.item);
        EXPECT_EQ(Value(59), m.item);
        for (int id : {60, 61, 62, 63})
            EXPECT_EQ(Shown(id), m.size) << m.item << " " << id;
        EXPECT_EQ(Shown(114), m.pixels) << m.item;
        EXPECT_TRUE(Shown(58));
        CToolSizeSettings s;
        m_palette->GetRectSettings(&s);
        EXPECT_EQ(s.mode, m.item - 1);
    }
    // The ellipse and crop pages keep their own modes.
    Choose(59, 3);
    m_palette->SelectToolPage(19, 0);
    EXPECT_FALSE(Shown(89));
    Choose(87, 2);
    ASSERT_TRUE(Shown(89));
    EXPECT_TRUE(IsWindowVisible(static_cast<CNumberField*>(C(89))->GetEdit()));
    TypeInto(89, "300");
    TypeInto(91, "200");
    CToolSizeSettings crop;
    m_palette->GetCropSettings(&crop);
    EXPECT_EQ(crop.mode, 1);
    EXPECT_EQ(crop.width, 300);
    EXPECT_EQ(crop.height, 200);
    CToolSizeSettings ellipse;
    m_palette->GetEllipseSettings(&ellipse);
    EXPECT_EQ(ellipse.mode, 0);
    CToolSizeSettings rect;
    m_palette->GetRectSettings(&rect);
    EXPECT_EQ(rect.mode, 2);
}

TEST_F(ToolOptionsPaletteTest, StylesLayTheBrushPageOut)
{
    m_brush.SetParam(BRUSH_PARAM_STYLE, 1);
    m_app.m_tool = 14;
    Make();
    m_palette->SetBrush(&m_brush);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_palette->GetBrushStyleShown(), 1);
    EXPECT_EQ(Value(9), 2);
    EXPECT_EQ(LabelText(17), "Opacity");
    for (int id : {5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(35));
    EXPECT_FALSE(Shown(21)) << "Smoothing lies below the fold";
    // More Options opens the rows below y 150.
    Click(CIntPoint(14, 139));
    EXPECT_TRUE(m_palette->IsExpanded());
    EXPECT_EQ(m_group->GetSize(), CIntPoint(210, 295));
    EXPECT_TRUE(Shown(21));
    EXPECT_TRUE(Shown(24));
    EXPECT_FALSE(Shown(44));
    // Fast to Shading: row 17 is "Strength" and Dodge and Burn show.
    Choose(9, 3);
    EXPECT_EQ(m_palette->GetBrushStyleShown(), 2);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_STYLE), 2);
    EXPECT_EQ(LabelText(17), "Strength");
    EXPECT_TRUE(Shown(44));
    EXPECT_TRUE(Shown(45));
    EXPECT_FALSE(Shown(46));
    // To Artistic: Texture in place of Opacity, and the Artistic rows.
    Choose(9, 1);
    EXPECT_FALSE(Shown(17));
    EXPECT_FALSE(Shown(18));
    for (int id : {35, 36, 37, 27, 30, 33, 39, 42})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(44));
    const struct
    {
        int item, pair;
    } pairs[] = {{4, 46}, {5, 95}, {6, 0}, {7, 93}};
    for (const auto& p : pairs)
    {
        Choose(9, p.item);
        for (int first : {44, 46, 93, 95})
            EXPECT_EQ(Shown(first), first == p.pair) << p.item << " " << first;
        EXPECT_FALSE(Shown(39)) << "Tips is Artistic's";
    }
    // Fewer Options, then leaving the page collapses the palette.
    m_palette->SelectToolPage(6, 0);
    EXPECT_FALSE(m_palette->IsExpanded());
    EXPECT_EQ(m_group->GetSize(), CIntPoint(210, 150));
    EXPECT_EQ(Value(5), 0);
}

TEST_F(ToolOptionsPaletteTest, ABrushSliderSetsItsFieldTheBrushAndMarksTheSetsChanged)
{
    m_brush.SetParam(BRUSH_PARAM_CONCENTRATION, 100);
    m_brush.SetParam(BRUSH_PARAM_FLOW, 20);
    m_brush.SetParam(BRUSH_PARAM_SMOOTHING, 4);
    m_app.m_tool = 14;
    Make();
    m_palette->SetBrush(&m_brush);
    EXPECT_EQ(Value(12), 100);
    EXPECT_EQ(Value(13), 100);
    EXPECT_EQ(Value(15), 20);
    EXPECT_EQ(Value(21), 4);
    ASSERT_EQ(m_sets.IsModified(), 0);
    DragSlider(Slider(15), 60);
    EXPECT_NEAR(Value(15), 60, 1);
    EXPECT_EQ(Value(16), Value(15));
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_FLOW), Value(15));
    EXPECT_EQ(m_sets.IsModified(), 1);
    TypeInto(13, "35");
    EXPECT_EQ(Value(12), 35);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_CONCENTRATION), 35);
}

TEST_F(ToolOptionsPaletteTest, TheCheckBoxPairsSetTheOptionAndClearTheirPartner)
{
    m_brush.SetParam(BRUSH_PARAM_STYLE, 2);
    m_app.m_tool = 14;
    Make();
    m_palette->SetBrush(&m_brush);
    Click(CIntPoint(14, 139));
    ASSERT_TRUE(Shown(44));
    EXPECT_EQ(Value(44), 0);
    EXPECT_EQ(Value(45), 1) << "parameter 19 = 0 is Burn";
    const CIntPoint dodge(33, 233), burn(133, 233);
    Click(dodge);
    EXPECT_EQ(Value(44), 1);
    EXPECT_EQ(Value(45), 0);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_OPTION_A), 1);
    Click(burn);
    EXPECT_EQ(Value(44), 0);
    EXPECT_EQ(Value(45), 1);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_OPTION_A), 0);
    Click(dodge);
    Click(dodge);
    EXPECT_EQ(Value(44), 0);
    EXPECT_EQ(Value(45), 0);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_OPTION_A), 0);
    // Sponge's pair is parameter 20.
    Choose(9, 4);
    Click(dodge);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_OPTION_B), 1);
    EXPECT_EQ(Value(46), 1);
}

TEST_F(ToolOptionsPaletteTest, TheFillAndEyedropperPagesSetTheApplication)
{
    m_app.m_tool = 20;
    Make();
    DragSlider(Slider(98), 200);
    EXPECT_NEAR(m_app.m_bucketTolerance, 200, 2);
    EXPECT_EQ(Value(99), m_app.m_bucketTolerance);
    TypeInto(102, "55");
    EXPECT_EQ(m_app.m_bucketOpacity, 55);
    EXPECT_EQ(Value(101), 55);
    Click(CIntPoint(16, 103));
    EXPECT_EQ(m_app.m_bucketAntiAlias, 1);
    m_palette->SelectToolPage(21, 0);
    TypeInto(105, "7");
    EXPECT_EQ(m_app.m_wandTolerance, 7);
    EXPECT_EQ(Value(104), 7);
    Click(CIntPoint(16, 103));
    EXPECT_EQ(m_app.m_wandAntiAlias, 0);
    EXPECT_EQ(m_app.m_bucketTolerance, Value(98)) << "the bucket's stay";
    m_palette->SelectToolPage(12, 0);
    TypeInto(85, "9");
    EXPECT_EQ(m_app.m_radius, 9);
    EXPECT_EQ(Value(84), 9);
    m_palette->SelectToolPage(0, 0);
    Click(CIntPoint(13, 42));
    EXPECT_EQ(m_app.m_selectObject, 0);
    Click(CIntPoint(13, 71));
    EXPECT_EQ(m_app.m_realTime, 1);
}

TEST_F(ToolOptionsPaletteTest, ThePagesKeysAreWrittenAndReadBack)
{
    m_app.m_tool = 10;
    Make();
    Choose(53, 2);
    TypeInto(55, "40");
    TypeInto(57, "30");
    m_palette->SelectToolPage(19, 0);
    Choose(87, 3);
    TypeInto(89, "600");
    m_palette->SelectToolPage(6, 0);
    Click(CIntPoint(13, 42));
    m_palette->SelectToolPage(7, 0);
    Click(CIntPoint(13, 42));
    m_palette->SelectToolPage(12, 0);
    TypeInto(85, "5");
    m_palette->SelectToolPage(0, 0);
    Click(CIntPoint(13, 71));
    Close();
    const int keys[][2] = {{IDS_KEY_ELLIPSE_MODE, 1},    {IDS_KEY_ELLIPSE_WIDTH, 40},
                           {IDS_KEY_ELLIPSE_HEIGHT, 30}, {IDS_KEY_RECT_MODE, 0},
                           {IDS_KEY_CROP_MODE, 2},       {IDS_KEY_CROP_WIDTH, 600},
                           {IDS_KEY_CROP_HEIGHT, 128},   {IDS_KEY_EYEDROPPER_RADIUS, 5},
                           {IDS_KEY_GRADIENT_LEFT, 0},   {IDS_KEY_GRADIENT_RIGHT, 255}};
    for (const auto& k : keys)
        EXPECT_EQ(ReadSettingInt(k[0], -1), k[1]) << k[0];
    EXPECT_EQ(ReadSettingBool(IDS_KEY_STAMP_ALIGN, 1), 0);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_ERASE_FROM_UNDO, 0), 1);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_REAL_TIME_DRAGGING, 0), 1);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_SELECT_OBJECT, 0), 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BRUSH_OPTIONS_PLACE + PLACE_KEY_WINDOW, -1), 0);

    m_app.m_tool = 10;
    Make();
    EXPECT_EQ(Value(53), 2);
    EXPECT_EQ(Value(55), 40);
    EXPECT_EQ(Value(57), 30);
    EXPECT_TRUE(Shown(55)) << "Constrained shows the size";
    EXPECT_FALSE(Shown(115));
    EXPECT_EQ(Value(87), 3);
    EXPECT_EQ(Value(89), 600);
    EXPECT_EQ(Value(81), 0);
    EXPECT_EQ(m_palette->IsEraseFromUndo(), 1);
    EXPECT_EQ(Value(84), 5);
    EXPECT_EQ(m_app.m_radius, 5);
    EXPECT_EQ(Value(7), 1);
    CToolSizeSettings crop;
    m_palette->GetCropSettings(&crop);
    EXPECT_EQ(crop.mode, 2);
    EXPECT_EQ(crop.width, 600);
}

TEST_F(ToolOptionsPaletteTest, KeysAreWrittenAlsoOutsideAGroupWindow)
{
    CToolOptionsPalette* palette = CreateToolOptionsPalette(11351);
    ASSERT_NE(palette, nullptr);
    palette->GetControl(82)->SetValue(1, false);
    palette->SavePlace();
    EXPECT_EQ(ReadSettingBool(IDS_KEY_ERASE_FROM_UNDO, 0), 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BRUSH_OPTIONS_PLACE + PLACE_KEY_WINDOW, -1), -1);
    delete palette;
}

} // namespace

namespace
{

// The sensitivity dialogs as the palette reaches them: each call recorded.
class CRecordingSensitivityDialogs final : public kiln_test::CPaletteDialogsStandIn
{
public:
    bool ShowSizeSensitivityDialog(CBrushDescriptor* brush) override
    {
        m_calls.push_back({brush, -1});
        return true;
    }
    bool ShowSensitivityDialog(CBrushDescriptor* brush, int column) override
    {
        m_calls.push_back({brush, column});
        return true;
    }
    std::vector<std::pair<CBrushDescriptor*, int>> m_calls;
};

TEST_F(ToolOptionsPaletteTest, TheSensitivityMenuOpensTheDialogsOnThePalettesBrush)
{
    CRecordingSensitivityDialogs dialogs;
    g_paletteDialogsService.Install(&dialogs);
    m_app.m_tool = 14;
    Make();
    m_palette->SetBrush(&m_brush);
    // The menu's items in order: Pressure, Speed, Horizontal, Vertical, Random, Size.
    for (int downs = 1; downs <= 6; ++downs)
        Choose(10, downs);
    using Call = std::pair<CBrushDescriptor*, int>;
    EXPECT_EQ(dialogs.m_calls, (std::vector<Call>{{&m_brush, 0},
                                                  {&m_brush, 1},
                                                  {&m_brush, 2},
                                                  {&m_brush, 3},
                                                  {&m_brush, 4},
                                                  {&m_brush, -1}}));
    // Without a brush there is nothing to edit.
    dialogs.m_calls.clear();
    m_palette->SetBrush(nullptr);
    m_palette->OnMenuCommand(3030);
    m_palette->OnMenuCommand(3266);
    EXPECT_TRUE(dialogs.m_calls.empty());
    g_paletteDialogsService.Remove();
}

} // namespace
