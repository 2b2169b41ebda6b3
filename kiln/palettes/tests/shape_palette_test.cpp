// The Shape palette on the headless screen: its controls edit the current brush, the preview
// shows the tip with its reduction, the presets are used, redefined with Alt and kept in the
// settings, and the saved size follows the palette's two heights.
#include "kiln/palettes/shape_palette.h"

#include <gtest/gtest.h>

#include <string>

#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tests/brush_palettes_fixture.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"

using namespace kiln_test;

namespace
{

class CShapeBrushHost final : public IBrushSetHost
{
public:
    CBrushDescriptor* GetCurrentBrush() override { return m_brush; }
    void OnCurrentBrushChanged() override
    {
        if (m_palette)
            m_palette->SetBrush(m_brush);
    }
    int IsStarting() override { return 0; }
    CBrushDescriptor* m_brush = nullptr;
    CBrushShapePalette* m_palette = nullptr;
};

class ShapePaletteTest : public CBrushPaletteTest
{
protected:
    void SetUp() override
    {
        CBrushPaletteTest::SetUp();
        m_brush.SetParam(BRUSH_PARAM_SIZE, 12);
        m_brush.SetParam(BRUSH_PARAM_ASPECT, 100);
        m_brush.SetParam(BRUSH_PARAM_ANTI_ALIASING, 1);
        m_host.m_brush = &m_brush;
        g_brushSetHostService.Install(&m_host);
    }
    void TearDown() override
    {
        g_brushSetHostService.Remove();
        CBrushPaletteTest::TearDown();
    }
    CBrushShapePalette* Make()
    {
        m_palette = CreateBrushShapePalette(11352);
        EXPECT_NE(m_palette, nullptr);
        m_host.m_palette = m_palette;
        Host(m_palette);
        m_palette->SetBrush(&m_brush);
        HarnessPumpUntilIdle();
        return m_palette;
    }
    // Destroys the palette (its presets go to the settings).
    void Close()
    {
        delete m_group;
        m_group = new CPaletteGroupWindow(CIntRect(20, 20, 230, 340), true);
        m_palette = nullptr;
        m_host.m_palette = nullptr;
    }
    int Value(int id) { return m_palette->GetControl(id)->GetValue(); }
    CSliderControl* Slider(int id)
    {
        return static_cast<CSliderControl*>(m_palette->GetControl(id));
    }
    CBitmapButton* Preset(int i)
    {
        return static_cast<CBitmapButton*>(m_palette->GetControl(21 + i));
    }
    CIntPoint PresetCentre(int i) { return CIntPoint(10 + 31 * i + 16, 168 + 16); }
    std::string ReductionText()
    {
        return static_cast<CLabel*>(m_palette->GetControl(19))->GetText();
    }
    // Black pixels in a row of a picture.
    static int BlackInRow(CRgbaBitmap* picture, int y)
    {
        int count = 0;
        picture->Lock();
        for (int x = 0; x < picture->GetSize().x; ++x)
            if (picture->PixelAddress(CIntPoint(x, y))[1] < 128)
                ++count;
        picture->Unlock();
        return count;
    }

    CShapeBrushHost m_host;
    CBrushShapePalette* m_palette = nullptr;
};

TEST_F(ShapePaletteTest, WithoutSettingsThePresetsAreOneToTwentyFiveAndShowTheirTips)
{
    Make();
    const int expected[SHAPE_PRESET_COUNT] = {1, 5, 10, 15, 20, 25};
    for (int i = 0; i < SHAPE_PRESET_COUNT; ++i)
    {
        EXPECT_EQ(m_palette->GetPreset(i), expected[i]) << i;
        // A round, hard tip of the preset's diameter across the middle of its picture.
        const int black = BlackInRow(Preset(i)->GetBitmap(), 16);
        EXPECT_GE(black, expected[i] - 2) << i;
        EXPECT_LE(black, expected[i] + 1) << i;
    }
    EXPECT_EQ(m_palette->GetSize(), CIntPoint(210, 205));
    EXPECT_EQ(At(CIntPoint(100, 111)), g_uiDarkShadowColor);
    EXPECT_EQ(At(CIntPoint(100, 112)), g_uiHighlightColor);
    EXPECT_EQ(At(CIntPoint(9, 60)), RGB(0, 0, 0)) << "the preview's frame";
    EXPECT_EQ(At(CIntPoint(8, 60)), g_uiShadowColor);
}

TEST_F(ShapePaletteTest, SetBrushLoadsEveryControlAndSizeScaleDoublesTheField)
{
    m_brush.SetSizeScale(1);
    m_brush.SetParam(BRUSH_PARAM_SIZE, 50);
    m_brush.SetParam(BRUSH_PARAM_SOFT_EDGE, 30);
    m_brush.SetParam(BRUSH_PARAM_ASPECT, 40);
    m_brush.SetParam(BRUSH_PARAM_ANGLE, 120);
    m_brush.SetParam(BRUSH_PARAM_SHAPE, 1);
    m_brush.SetParam(BRUSH_PARAM_ANTI_ALIASING, 0);
    Make();
    const int want[][2] = {{5, 50},  {11, 100}, {6, 30},   {12, 30}, {7, 40},
                           {13, 40}, {8, 120},  {14, 120}, {17, 1},  {18, 0}};
    for (const auto& w : want)
        EXPECT_EQ(Value(w[0]), w[1]) << "control " << w[0];
    EXPECT_EQ(HarnessItemText(m_group->GetHandle(), 11), "100");
    // Typing 60 pixels at size scale 1 sets Size 30.
    TypeInto(11, "60");
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), 30);
    EXPECT_EQ(Value(5), 30);
    EXPECT_EQ(m_sets.IsModified(), 1);
}

TEST_F(ShapePaletteTest, SlidersFieldsAndBoxesEditTheBrush)
{
    Make();
    // The thumb lands within a step of the value dragged to; field and brush take its value.
    DragSlider(Slider(6), 50);
    EXPECT_NEAR(Value(6), 50, 1);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SOFT_EDGE), Value(6));
    EXPECT_EQ(Value(12), Value(6));
    DragSlider(Slider(8), 90);
    EXPECT_NEAR(Value(8), 90, 1);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_ANGLE), Value(8));
    EXPECT_EQ(Value(14), Value(8));
    TypeInto(13, "25");
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_ASPECT), 25);
    EXPECT_EQ(Value(7), 25);
    TypeInto(14, "45");
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_ANGLE), 45);
    EXPECT_EQ(Value(8), 45);
    const CIntPoint square(22, 155);
    Click(square);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SHAPE), 1);
    Click(square);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SHAPE), 0);
    Click(CIntPoint(122, 155));
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_ANTI_ALIASING), 0);
    EXPECT_EQ(m_sets.IsModified(), 1);
    DragSlider(Slider(5), 20);
    EXPECT_NEAR(Value(5), 20, 1);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), Value(5));
    EXPECT_EQ(Value(11), Value(5));
}

TEST_F(ShapePaletteTest, PreviewShowsTheReductionOfATipTooLargeAndEmptiesItAgain)
{
    Make();
    EXPECT_EQ(ReductionText(), "");
    EXPECT_EQ(m_palette->GetPreviewReduction(), 1);
    m_palette->SetSize(100);
    EXPECT_EQ(m_palette->GetPreviewReduction(), 2);
    EXPECT_EQ(ReductionText(), "1: 2");
    m_palette->SetSize(200);
    EXPECT_EQ(ReductionText(), "1: 4");
    EXPECT_EQ(Value(5), 100) << "the slider stops at its maximum";
    EXPECT_EQ(Value(11), 200);
    m_palette->SetSize(40);
    EXPECT_EQ(ReductionText(), "");
    EXPECT_EQ(m_palette->GetPreviewReduction(), 1);
    // The 40-pixel tip is drawn whole across the preview's middle, shown on screen.
    auto* preview = static_cast<CPictureControl*>(m_palette->GetControl(20));
    const int black = BlackInRow(preview->GetBitmap(), 30);
    EXPECT_GE(black, 38);
    EXPECT_LE(black, 41);
    EXPECT_EQ(At(CIntPoint(10 + 30, 38 + 30)), RGB(0, 0, 0));
    EXPECT_EQ(At(CIntPoint(12, 40)), RGB(255, 255, 255));
}

TEST_F(ShapePaletteTest, APresetSetsTheSizeForTheTimeBeingAndTheSliderMakesItLast)
{
    auto* set = new CBrushSet("Set", nullptr);
    set->AppendBrush(new CNamedBrush(new CBrushDescriptor(m_brush), "Round"));
    m_sets.AppendSet(set);
    Make();
    Click(PresetCentre(2));
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), 10);
    EXPECT_EQ(Value(5), 10);
    EXPECT_EQ(Value(11), 10);
    EXPECT_EQ(m_palette->GetPressedPreset(), 2);
    EXPECT_EQ(Preset(2)->GetState(), 1);
    EXPECT_EQ(set->GetSavedSize(), 12);
    // A second preset keeps the first size remembered.
    Click(PresetCentre(4));
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), 20);
    EXPECT_EQ(Preset(2)->GetState(), 0);
    EXPECT_EQ(set->GetSavedSize(), 12);
    // Stored back into its entry, the brush has its own size again.
    set->StoreCurrentBrush();
    EXPECT_EQ(set->GetBrush(0)->GetDescriptor()->GetParam(BRUSH_PARAM_SIZE), 12);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), 12);

    Click(PresetCentre(1));
    EXPECT_EQ(set->GetSavedSize(), 12);
    DragSlider(Slider(5), 30);
    EXPECT_EQ(set->GetSavedSize(), -1) << "the slider's size is the brush's own";
    EXPECT_EQ(m_palette->GetPressedPreset(), -1);
    EXPECT_EQ(Preset(1)->GetState(), 0);
}

TEST_F(ShapePaletteTest, ANewBrushOfAnotherSizeReleasesThePreset)
{
    Make();
    Click(PresetCentre(3));
    ASSERT_EQ(m_palette->GetPressedPreset(), 3);
    CBrushDescriptor same(m_brush);
    m_palette->SetBrush(&same);
    EXPECT_EQ(m_palette->GetPressedPreset(), 3) << "same size in pixels";
    CBrushDescriptor other(m_brush);
    other.SetParam(BRUSH_PARAM_SIZE, 33);
    m_palette->SetBrush(&other);
    EXPECT_EQ(m_palette->GetPressedPreset(), -1);
    EXPECT_EQ(Preset(3)->GetState(), 0);
    EXPECT_EQ(Value(5), 33);
    m_palette->SetBrush(&m_brush);
}

TEST_F(ShapePaletteTest, AltClickRedefinesAPresetWhichIsKeptAfterExit)
{
    Make();
    TypeInto(11, "40");
    ASSERT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), 40);
    ClickWith(VK_MENU, PresetCentre(2));
    EXPECT_EQ(m_palette->GetPreset(2), 40);
    EXPECT_EQ(m_palette->GetPressedPreset(), -1);
    EXPECT_EQ(m_brush.GetParam(BRUSH_PARAM_SIZE), 40);
    // The 40-pixel tip is drawn halved into the 32-pixel picture.
    const int black = BlackInRow(Preset(2)->GetBitmap(), 16);
    EXPECT_GE(black, 18);
    EXPECT_LE(black, 21);
    Close();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_PRESET_ONE + 2, 0), 40);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_PRESET_ONE + 5, 0), 25);
    Make();
    EXPECT_EQ(m_palette->GetPreset(2), 40);
}

TEST_F(ShapePaletteTest, SizeInPixelsFollowsTheSizeScale)
{
    Make();
    m_brush.SetSizeScale(2);
    m_palette->ShowSizeInPixels();
    EXPECT_EQ(Value(11), 48);
    m_palette->SetSize(5);
    EXPECT_EQ(Value(11), 20);
    EXPECT_EQ(Value(5), 5);
    // Without a brush both do nothing.
    CBrushShapePalette* empty = CreateBrushShapePalette(11352);
    ASSERT_NE(empty, nullptr);
    empty->SetSize(9);
    empty->ShowSizeInPixels();
    EXPECT_EQ(empty->GetControl(5)->GetValue(), 1);
    EXPECT_EQ(empty->RedrawPreview(), 1);
    delete empty;
}

TEST_F(ShapePaletteTest, TheSavedSizeKeepsOnlyTheTwoHeightsAndTheWidth)
{
    const int cases[][4] = {
        {210, 111, 210, 111}, {210, 205, 210, 205}, {210, 150, 210, 205}, {300, 111, 210, 111}};
    for (const auto& c : cases)
    {
        WriteSettingLong(IDS_KEY_BRUSH_SHAPE_PLACE + PLACE_KEY_SIZE_X, c[0]);
        WriteSettingLong(IDS_KEY_BRUSH_SHAPE_PLACE + PLACE_KEY_SIZE_Y, c[1]);
        CBrushShapePalette* palette = CreateBrushShapePalette(11352);
        ASSERT_NE(palette, nullptr);
        CPaletteGroupWindow* groups[1] = {m_group};
        palette->RestorePlace(groups, 1);
        EXPECT_EQ(palette->GetContainer()->GetSize(), CIntPoint(c[2], c[3])) << c[0] << "x" << c[1];
        Close();
    }
}

} // namespace
