// The Picker palette on the headless screen: its rows per model, the colours that its sliders,
// fields, plane and hue strip give in each model, the Tools palette's foreground following it,
// and its model and colour kept in the settings.
#include <win32.h>
#include <win32_harness.h>

#include <memory>

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

class PickerPaletteTest : public kiln_test::CPaletteHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        kiln_test::RemoveSettingsFile();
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
        CPaletteHostTest::TearDown();
    }
    void ShowPicker()
    {
        m_picker->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    CIntPoint Screen(CIntPoint p) { return m_group->ClientToScreenPoint(p); }
    void Click(CIntPoint p)
    {
        CIntPoint s = Screen(p);
        HarnessClick(s.x, s.y);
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
    COLORREF At(CIntPoint p)
    {
        CIntPoint s = Screen(p);
        return HarnessScreenPixel(s.x, s.y);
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

    CToolsPalette* m_tools = nullptr;
    CPaletteGroupWindow* m_group = nullptr;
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
    // Black is Y 0 with I and Q at their neutral middle.
    EXPECT_EQ(Values()[0], 0);
    EXPECT_EQ(Values()[1], 0);
    EXPECT_EQ(Values()[2], 0);
}

} // namespace
