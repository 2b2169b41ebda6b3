// The Picker palette on the headless screen: its rows per model, the colours that its sliders,
// fields, plane and hue strip give in each model, the Tools palette's foreground following it,
// and its model and colour kept in the settings.
#include <win32.h>
#include <win32_harness.h>

#include <memory>
#include <vector>

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/palettes/tests/palette_dialogs_stand_in.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/palettes/tests/colors_test_application.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

std::array<int, 3> Rgb(const CColor& c)
{
    return {c.GetChannel(0), c.GetChannel(1), c.GetChannel(2)};
}

// A separation model without black generation whose inks fall linearly with the light: red
// 255, 0, 0 separates into C 0, M 255, Y 255, K 0.
void SetLinearSeparation()
{
    auto falling = [](int index) { return static_cast<std::uint8_t>(255 - std::min(32 * index, 255)); };
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int i = 0; i < GRID_POINTS; ++i)
            for (int j = 0; j < GRID_POINTS; ++j)
            {
                g_separationTables.m_rgbToCmy.m_grids[0][s][i][j] = falling(i);
                g_separationTables.m_rgbToCmy.m_grids[1][s][i][j] = falling(j);
                g_separationTables.m_rgbToCmy.m_grids[2][s][i][j] = falling(s);
            }
    for (std::uint8_t& b : g_separationTables.m_blackTable)
        b = 0;
}

// The dialogs the palettes open: the Custom Colors dialog's openings, recorded.
class CCustomColorsRecorder final : public kiln_test::CPaletteDialogsStandIn
{
public:
    int ShowCustomColorsDialog(CPickerPalette* picker, const CColor& rgb) override
    {
        m_pickers.push_back(picker);
        m_colors.push_back(rgb);
        return 1;
    }
    std::vector<CPickerPalette*> m_pickers;
    std::vector<CColor> m_colors;
};

class PickerPaletteTest : public kiln_test::CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        kiln_test::RemoveSettingsFile();
        m_savedSeparation = std::make_unique<CSeparationTables>(g_separationTables);
        SetLinearSeparation();
        g_paletteApplicationService.Install(&m_application);
        m_tools = new CToolsPalette(TOOLS_PALETTE_COMMAND);
        GetPalettes().tools = m_tools;
        m_group = new CPaletteGroupWindow(CIntRect(20, 20, 230, 250), true);
        m_picker = new CPickerPalette(PICKER_PALETTE_COMMAND);
        m_group->AddPalette(m_picker);
        ShowPicker();
    }
    void TearDown() override
    {
        GetPalettes().tools = nullptr;
        delete m_group;
        delete m_tools;
        kiln_test::RemoveSettingsFile();
        g_separationTables = *m_savedSeparation;
        g_paletteApplicationService.Remove();
        CPaletteHostTest::TearDown();
    }
    void ShowPicker()
    {
        m_picker->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    void Drag(CIntPoint from, CIntPoint to)
    {
        CIntPoint a = Screen(from);
        CIntPoint b = Screen(to);
        HarnessMouseDown(a.x, a.y);
        HarnessMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
        HarnessMouseMove(b.x, b.y);
        HarnessMouseUp(b.x, b.y);
        HarnessPumpUntilIdle();
    }
    CSliderControl* Slider(int row)
    {
        return static_cast<CSliderControl*>(m_picker->GetControl(PICKER_ID_SLIDER + row));
    }
    CNumberField* Field(int row)
    {
        return static_cast<CNumberField*>(m_picker->GetControl(PICKER_ID_FIELD + row));
    }
    CColorPlane* Plane() { return static_cast<CColorPlane*>(m_picker->GetControl(PICKER_ID_PLANE)); }
    CColorSwatch* Sample()
    {
        return static_cast<CColorSwatch*>(m_picker->GetControl(PICKER_ID_SAMPLE));
    }
    std::array<int, 4> Values()
    {
        std::array<int, 4> v{};
        m_picker->GetSliderValues(v.data());
        return v;
    }
    CColor Foreground(int mode)
    {
        CColor c;
        m_tools->GetForegroundColor(mode, &c);
        return c;
    }
    // The label texts of the rows, in the order the palette made them.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> texts;
        CControlContainer* c = m_picker->GetContainer();
        for (int i = 0; i < c->GetCount(); ++i)
            if (auto* label = dynamic_cast<CLabel*>(c->GetAt(i)))
                texts.push_back(label->GetText());
        return texts;
    }
    // A slider's x for a value, the middle of its thumb.
    CIntPoint SliderPoint(int row, int value)
    {
        CSliderControl* s = Slider(row);
        return CIntPoint(s->ThumbX(value), s->GetBounds().top + 5);
    }

    std::unique_ptr<CSeparationTables> m_savedSeparation;
    colors_test::CTestPaletteApplication m_application;
    CToolsPalette* m_tools = nullptr;
    CPickerPalette* m_picker = nullptr;
};

TEST(PickerRows, RowsAreSpreadOverTheRowArea)
{
    EXPECT_EQ(CPickerPalette::RowTop(3, 0), 129);
    EXPECT_EQ(CPickerPalette::RowTop(3, 1), 151);
    EXPECT_EQ(CPickerPalette::RowTop(3, 2), 173);
    EXPECT_EQ(CPickerPalette::RowTop(4, 0), 127);
    EXPECT_EQ(CPickerPalette::RowTop(4, 1), 145);
    EXPECT_EQ(CPickerPalette::RowTop(4, 2), 163);
    EXPECT_EQ(CPickerPalette::RowTop(4, 3), 181);
    EXPECT_EQ(CPickerPalette::RowTop(1, 0), 139);
}

TEST_F(PickerPaletteTest, StartsInRgbWithBlackAndTheFirstAxis)
{
    EXPECT_EQ(m_picker->GetModel(), PICKER_MODEL_RGB);
    EXPECT_EQ(m_picker->GetSize(), CIntPoint(210, 230));
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_MODEL_BUTTON)->GetValue(), 1);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX)->GetValue(), 1);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX + 1)->GetValue(), 0);
    auto v = Values();
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(Slider(0)->GetMaximum(), 255);
    EXPECT_EQ(Slider(0)->GetPosition(), CIntPoint(82, 129));
    EXPECT_EQ(Field(1)->GetPosition(), CIntPoint(173, 149));
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX + 2)->GetPosition(), CIntPoint(56, 176));
    EXPECT_EQ(Slider(3)->GetPosition(), CIntPoint(400, 400));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"R", "G", "B", ""}));
    // The fourth slider (1 until a model uses it) takes no part in an RGB colour.
    EXPECT_EQ(Sample()->GetColor(), CColor(0, 0, 0, 0));
    EXPECT_EQ(Slider(1)->GetHelpText(), "Pick a number between 0 and 255");
    EXPECT_EQ(Field(1)->GetHelpText(), "Enter a number");
}

TEST_F(PickerPaletteTest, RedShowsAsTheSameRedInCmykAndAsOneGreyRow)
{
    m_picker->SetColor(COLOR_MODE_RGB, CColor(255, 0, 0, 0));
    m_picker->SetModel(PICKER_MODEL_CMYK);
    auto v = Values();
    EXPECT_EQ(v, (std::array<int, 4>{0, 100, 100, 0}));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"C", "M", "Y", "K"}));
    EXPECT_EQ(Slider(3)->GetPosition(), CIntPoint(82, 181));
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_MODEL_BUTTON)->GetValue(), 2);

    m_picker->SetModel(PICKER_MODEL_RGB);
    m_picker->SetColor(COLOR_MODE_RGB, CColor(255, 0, 0, 0));
    m_picker->SetModel(PICKER_MODEL_GRAY);
    // (30 x 255) / 100 = 76.
    EXPECT_EQ(Values()[0], 76);
    EXPECT_EQ(Slider(0)->GetPosition(), CIntPoint(82, 139));
    EXPECT_EQ(Slider(1)->GetPosition(), CIntPoint(400, 400));
    EXPECT_EQ(Labels()[0], "K");
    EXPECT_EQ(Slider(0)->GetMaximum(), 255);
    EXPECT_EQ(Foreground(COLOR_MODE_GRAY).GetChannel(0), 76);
}

TEST_F(PickerPaletteTest, YiqRowsTakeSignedRanges)
{
    m_picker->SetModel(PICKER_MODEL_YIQ);
    EXPECT_EQ(Slider(1)->GetMinimum(), -153);
    EXPECT_EQ(Slider(1)->GetMaximum(), 153);
    EXPECT_EQ(Slider(2)->GetMinimum(), -132);
    EXPECT_EQ(Slider(2)->GetMaximum(), 132);
    EXPECT_EQ(Slider(1)->GetHelpText(), "Pick a number between -153 and 153");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Y", "I", "Q", ""}));
    // Black is Y 0 with I and Q at their neutral 32767, which the truncating dialog units show
    // as 32767 x 306 / 65535 - 153 = -1 and 32767 x 264 / 65535 - 132 = -1.
    EXPECT_EQ(Values()[0], 0);
    EXPECT_EQ(Values()[1], -1);
    EXPECT_EQ(Values()[2], -1);
}

TEST_F(PickerPaletteTest, SliderClickSetsTheFieldTheForegroundAndMovesTheMarker)
{
    // The green slider's track is 84 - 2 x 3 - 1 = 77 pixels for 0..255; 38 pixels in gives
    // (38 x 255 + 38) / 77 = 126.
    CIntRect b = Slider(1)->GetBounds();
    Click(CIntPoint(b.left + 3 + 38, b.top + 5));
    EXPECT_EQ(Values()[1], 126);
    EXPECT_EQ(Field(1)->GetValue(), 126);
    EXPECT_EQ(Rgb(Foreground(COLOR_MODE_RGB)), (std::array<int, 3>{0, 126, 0}));
    EXPECT_EQ(Rgb(Sample()->GetColor()), (std::array<int, 3>{0, 126, 0}));
    EXPECT_FALSE(m_tools->IsShowingDefaultColors());
    // Green runs across the plane (axis red): 126 x 209 / 255 = 103.
    EXPECT_EQ(Plane()->GetMarker(), CIntPoint(103, 0));
}

TEST_F(PickerPaletteTest, PlaneClickGivesTheTwoOtherComponents)
{
    // Axis red at 0: green across 210 pixels, blue down 90. Plane pixel (100, 45):
    // green 100 x 255 / 209 = 122, blue 45 x 255 / 89 = 128.
    Click(CIntPoint(100, 29 + 45));
    EXPECT_EQ(Values(), (std::array<int, 4>{0, 122, 128, 1}));
    EXPECT_EQ(Field(2)->GetValue(), 128);
    EXPECT_EQ(Rgb(Foreground(COLOR_MODE_RGB)), (std::array<int, 3>{0, 122, 128}));

    // The green box makes green the axis: red runs across, blue down.
    CIntPoint box = m_picker->GetControl(PICKER_ID_AXIS_BOX + 1)->GetPosition();
    Click(CIntPoint(box.x + 3, box.y + 3));
    EXPECT_EQ(m_picker->GetAxis(PICKER_MODEL_RGB), 1);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX)->GetValue(), 0);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX + 1)->GetValue(), 1);
    // The plane shows green held at 122: its top left pixel is 0, 122, 0.
    EXPECT_EQ(At(CIntPoint(0, 29)), RGB(0, 122, 0));
    Click(CIntPoint(209, 29 + 89));
    EXPECT_EQ(Values(), (std::array<int, 4>{255, 122, 255, 1}));
    // A second press on the checked box keeps it the axis and checked.
    Click(CIntPoint(box.x + 3, box.y + 3));
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX + 1)->GetValue(), 1);
    EXPECT_EQ(m_picker->GetAxis(PICKER_MODEL_RGB), 1);
}

TEST_F(PickerPaletteTest, DraggingTheAxisSliderRendersThePlaneAtTheRelease)
{
    // Red is the axis; at the right end it is 255 and the plane's top left shows pure red.
    CIntRect b = Slider(0)->GetBounds();
    Drag(CIntPoint(b.left + 3, b.top + 5), CIntPoint(b.right - 4, b.top + 5));
    EXPECT_EQ(Values()[0], 255);
    EXPECT_EQ(At(CIntPoint(0, 29)), RGB(255, 0, 0));
    EXPECT_EQ(At(CIntPoint(209, 29 + 89)), RGB(255, 255, 255));
    EXPECT_EQ(Rgb(Foreground(COLOR_MODE_RGB)), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(PickerPaletteTest, TypedValuesAreKeptInTheSliderRange)
{
    ShowPicker();
    HWND edit = Field(0)->GetEdit();
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, "300");
    HarnessPumpUntilIdle();
    EXPECT_EQ(Values()[0], 255);
    EXPECT_EQ(Rgb(Foreground(COLOR_MODE_RGB)), (std::array<int, 3>{255, 0, 0}));
    SetWindowTextA(Field(2)->GetEdit(), "64");
    HarnessPumpUntilIdle();
    EXPECT_EQ(Rgb(Foreground(COLOR_MODE_RGB)), (std::array<int, 3>{255, 0, 64}));
}

TEST_F(PickerPaletteTest, HueStripGivesFullySaturatedHues)
{
    // Hue across, lightness down: the top row is black, the bottom row white.
    Click(CIntPoint(100, 200));
    EXPECT_EQ(Values(), (std::array<int, 4>{0, 0, 0, 1}));
    Click(CIntPoint(100, 229));
    EXPECT_EQ(Values(), (std::array<int, 4>{255, 255, 255, 1}));
    EXPECT_EQ(Rgb(Foreground(COLOR_MODE_RGB)), (std::array<int, 3>{255, 255, 255}));
    // In HSB the strip's middle lightness at hue 0 is red: H 0, S 100, B 100.
    m_picker->SetModel(PICKER_MODEL_HSB);
    Click(CIntPoint(0, 200 + 14));
    auto v = Values();
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 100);
}

TEST_F(PickerPaletteTest, ModelMenuCommandsSelectTheModelAndCustomColorsKeepsIt)
{
    m_picker->OnMenuCommand(IDS_MODE_HLS);
    EXPECT_EQ(m_picker->GetModel(), PICKER_MODEL_HLS);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_MODEL_BUTTON)->GetValue(), 4);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"H", "L", "S", ""}));
    EXPECT_EQ(Slider(0)->GetMaximum(), 359);
    CCustomColorsRecorder dialogs;
    g_paletteDialogsService.Install(&dialogs);
    m_picker->GetControl(PICKER_ID_MODEL_BUTTON)->SetValue(7, false);
    m_picker->OnMenuCommand(IDS_CUSTOM_COLORS);
    g_paletteDialogsService.Remove();
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_MODEL_BUTTON)->GetValue(), 4);
    EXPECT_EQ(m_picker->GetModel(), PICKER_MODEL_HLS);
    ASSERT_EQ(dialogs.m_pickers.size(), 1u) << "the Custom Colors dialog opens";
    EXPECT_EQ(dialogs.m_pickers[0], m_picker);
    CColor rgb;
    m_picker->GetColor(COLOR_MODE_RGB, &rgb);
    EXPECT_EQ(Rgb(dialogs.m_colors[0]), Rgb(rgb)) << "with the Picker's colour in RGB";
}

TEST_F(PickerPaletteTest, AModelChangedWhileHiddenChecksTheFirstAxis)
{
    CPaletteBase* other = new CPaletteBase(CIntPoint(210, 100), g_uiFaceColor);
    m_group->AddPalette(other);
    CIntPoint box = m_picker->GetControl(PICKER_ID_AXIS_BOX + 2)->GetPosition();
    Click(CIntPoint(box.x + 3, box.y + 3));
    EXPECT_EQ(m_picker->GetAxis(PICKER_MODEL_RGB), 2);
    other->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    ASSERT_FALSE(m_picker->IsFrontTab());
    m_picker->SetModel(PICKER_MODEL_CMYK);
    EXPECT_EQ(m_picker->GetAxis(PICKER_MODEL_CMYK), 0);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX)->GetValue(), 1);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_AXIS_BOX + 2)->GetValue(), 0);
    EXPECT_EQ(m_picker->GetControl(PICKER_ID_MODEL_BUTTON)->GetValue(), 2);
}

TEST_F(PickerPaletteTest, IndexedColourIsTheNearestTableEntry)
{
    m_picker->SetColor(COLOR_MODE_RGB, CColor(0, 126, 0, 0));
    CColorTable table;
    table.SetCube666();
    CColor c;
    m_picker->GetColorForMode(COLOR_MODE_INDEXED, &c, &table);
    // 126 is nearest to 102 = 2 x 51; red runs fastest: 0 + 6 x 2 = 12.
    EXPECT_EQ(c.GetChannel(0), 12);
    m_picker->GetColorForMode(COLOR_MODE_RGB, &c, &table);
    EXPECT_EQ(Rgb(c), (std::array<int, 3>{0, 126, 0}));
}

TEST_F(PickerPaletteTest, ModelAndColourAreKeptInTheSettings)
{
    m_picker->SetModel(PICKER_MODEL_HSB);
    m_picker->SetColor(COLOR_MODE_HSB, CColor(0, 65535, 65535, 0));
    m_picker->SavePlace();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_COLOR_SELECTOR_MODE, -1), PICKER_MODEL_HSB);
    CColor stored = ReadSettingColor(IDS_KEY_COLOR_SELECTOR_COLOR, CColor(1, 1, 1, 1));
    EXPECT_EQ(stored.GetChannel(1), 65535);
    EXPECT_EQ(stored.GetChannel(2), 65535);

    WriteSettingLong(IDS_KEY_COLOR_SELECTOR_PLACE + PLACE_KEY_SIZE_Y, 119);
    auto* group = new CPaletteGroupWindow(CIntRect(300, 20, 510, 250), true);
    CPaletteGroupWindow* groups[7] = {group, group, group, group, group, group, group};
    auto* restored = new CPickerPalette(PICKER_PALETTE_COMMAND);
    restored->RestorePlace(groups, 7);
    EXPECT_EQ(restored->GetModel(), PICKER_MODEL_HSB);
    int v[4];
    restored->GetSliderValues(v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 100);
    EXPECT_EQ(v[2], 100);
    EXPECT_EQ(restored->GetContainer()->GetSize(), CIntPoint(210, 119));
    // Saved as the front tab of a shown group: the Window-menu item is checked.
    EXPECT_EQ(m_application.m_checks[PICKER_PALETTE_COMMAND], 1);
    delete group;

    WriteSettingLong(IDS_KEY_COLOR_SELECTOR_PLACE + PLACE_KEY_SIZE_Y, 150);
    group = new CPaletteGroupWindow(CIntRect(300, 20, 510, 250), true);
    CPaletteGroupWindow* more[7] = {group, group, group, group, group, group, group};
    restored = new CPickerPalette(PICKER_PALETTE_COMMAND);
    restored->RestorePlace(more, 7);
    EXPECT_EQ(restored->GetContainer()->GetSize(), CIntPoint(210, 230));
    delete group;
}

} // namespace
