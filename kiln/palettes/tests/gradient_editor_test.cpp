// The gradient page of the Tool Options palette: the list of the gradient set, the ramps
// painted with the Picker's colour, the model, shape and blend pop-ups, and the gradient menu
// with its questions and the name entry.
#include "kiln/palettes/tool_options_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/gradient.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tests/brush_palettes_fixture.h"
#include "kiln/resources/string_ids.h"
#include "platform/win32/testing/message_box_script.h"

using namespace kiln_test;

namespace
{

// The name dialog: records the proposed name and answers with its own.
class CScriptedNameEntry final : public INameEntry
{
public:
    bool AskName(int captionId, int promptId, char* name, int capacity) override
    {
        m_captions.push_back(captionId);
        m_prompt = promptId;
        m_proposed.push_back(name);
        m_capacity = capacity;
        if (!m_ok)
            return false;
        std::strncpy(name, m_answer.c_str(), static_cast<std::size_t>(capacity) - 1);
        name[capacity - 1] = 0;
        return true;
    }
    std::vector<int> m_captions;
    std::vector<std::string> m_proposed;
    int m_prompt = 0;
    int m_capacity = 0;
    bool m_ok = true;
    std::string m_answer = "Sunset";
};

CGradient* Gradient(const char* name, std::uint16_t red)
{
    auto* g = new CGradient;
    g->SetName(name);
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        const std::uint16_t c[4] = {red, static_cast<std::uint16_t>(i), 0, 0};
        g->SetColor(i, c);
        g->SetOpacity(i, static_cast<std::uint8_t>(255 - i));
    }
    g->SetShape(red % 9);
    g->SetBlendMode(red % 7);
    return g;
}

std::vector<std::string> Names(const CGradientSet& set)
{
    std::vector<std::string> names;
    for (int i = 0; i < set.GetCount(); ++i)
        names.emplace_back(set.GetGradient(i)->GetName());
    return names;
}


class GradientEditorTest : public CToolOptionsPaletteTest
{
protected:
    void SetUp() override
    {
        CToolOptionsPaletteTest::SetUp();
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/gradient");
        m_set = new CGradientSet;
        m_set->AddGradient(Gradient("Warm", 200));
        m_set->AddGradient(Gradient("Cold", 10));
        m_set->AddGradient(Gradient("Grey", 100));
        SetGradientSet(m_set);
        WriteSettingInt(IDS_KEY_GRADIENT_CURRENT, 2);
        g_nameEntryService.Install(&m_names);
        m_app.m_tool = 16;
        w32test::ScriptMessageBoxes(&m_boxes, &m_answers);
    }
    void TearDown() override
    {
        delete m_group;
        m_group = nullptr;
        g_nameEntryService.Remove();
        SetGradientSet(nullptr);
        delete m_set;
        SetProgramFolderOverride(nullptr);
        CToolOptionsPaletteTest::TearDown();
    }
    CControl* C(int id) { return m_palette->GetControl(id); }
    CColorRamp* Ramp() { return static_cast<CColorRamp*>(C(68)); }
    CColorRamp* OpacityRamp() { return static_cast<CColorRamp*>(C(69)); }
    CPopupMenuButton* List() { return static_cast<CPopupMenuButton*>(C(71)); }
    void Choose(int id, int downs)
    {
        CIntRect b = C(id)->GetBounds();
        CIntPoint s = Screen(CIntPoint(b.left + 3, b.top + 3));
        HarnessMouseDown(s.x, s.y);
        HarnessKeyPress(VK_DOWN, downs);
        HarnessKeyPress(VK_RETURN);
        HarnessMouseUp(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    // The gradient menu's items: 1 Save, 2 Save To File, 3 Add, 4 Name, 5 Delete, 6 Default.
    void Menu(int item) { Choose(66, item); }
    int Red(const CGradient* g, int i) { return g->GetColor(i)[0]; }

    CScratchFolder m_program;
    CGradientSet* m_set = nullptr;
    CScriptedNameEntry m_names;
    std::vector<std::string> m_boxes;
    std::vector<int> m_answers;
};

TEST_F(GradientEditorTest, ACurrentGradientBeyondTheSetSelectsTheLastAndFillsThePage)
{
    WriteSettingInt(IDS_KEY_GRADIENT_CURRENT, 7);
    Make();
    EXPECT_EQ(m_set->GetCurrentIndex(), 2);
    ASSERT_EQ(List()->GetItemCount(), 3);
    EXPECT_EQ(List()->GetItemCommand(2), 6051);
    EXPECT_EQ(List()->GetValue(), 3);
    EXPECT_EQ(Ramp()->GetColor(40), CColor(100, 40, 0, 0));
    EXPECT_EQ(OpacityRamp()->GetColor(40).GetChannel(0), 215);
    EXPECT_EQ(C(74)->GetValue(), 100 % 9 + 1);
    EXPECT_EQ(C(76)->GetValue(), 100 % 7 + 1);
    EXPECT_EQ(m_palette->GetGradientShape(), 100 % 9);
    EXPECT_EQ(C(73)->GetValue(), 1);
    // The list's items choose a gradient.
    Choose(71, 1);
    EXPECT_EQ(m_set->GetCurrentIndex(), 0);
    EXPECT_EQ(List()->GetValue(), 1);
    EXPECT_EQ(Ramp()->GetColor(40), CColor(200, 40, 0, 0));
}

TEST_F(GradientEditorTest, SaveCopiesTheEditsIntoTheCurrentGradientAndKeepsItsName)
{
    Make();
    m_shell.m_picker = CColor(0, 0, 255, 0);
    const CGradient* current = m_set->GetGradient(2);
    Click(CIntPoint(105, 80));
    EXPECT_EQ(Ramp()->GetMiddleStop(), 127);
    EXPECT_EQ(Ramp()->GetColor(127), CColor(0, 0, 255, 0));
    EXPECT_EQ(Red(current, 127), 100) << "the edit stays in the editor";
    Choose(74, 4);
    Choose(76, 2);
    Menu(1);
    EXPECT_STREQ(current->GetName(), "Grey");
    EXPECT_EQ(current->GetColor(127)[2], 255);
    EXPECT_EQ(current->GetShape(), 3);
    EXPECT_EQ(current->GetBlendMode(), 1);
    EXPECT_EQ(current->GetOpacity(10), 245);
}

TEST_F(GradientEditorTest, AShiftPressBlendsAQuarterOfThePickersColourBetweenTheStops)
{
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        const std::uint16_t black[4] = {0, 0, 0, 0};
        m_set->GetGradient(2)->SetColor(i, black);
    }
    Make();
    m_shell.m_picker = CColor(255, 0, 0, 0);
    ClickWith(VK_SHIFT, CIntPoint(105, 80));
    ASSERT_EQ(Ramp()->GetMiddleStop(), 127);
    // Worked by hand: the line from black to 255 over 0..127 and back to black over 127..255,
    // each position then old * 191 / 255 + new * 64 / 255.
    const int want[][2] = {{0, 0}, {64, 32}, {127, 64}, {191, 32}, {255, 0}};
    for (const auto& w : want)
        EXPECT_EQ(Ramp()->GetColor(w[0]).GetChannel(0), w[1]) << w[0];
    EXPECT_EQ(Ramp()->GetColor(64).GetChannel(1), 0);
}

TEST_F(GradientEditorTest, TheRangeSliderSetsBothRampsStopsAndAltPicksIntoThePicker)
{
    Make();
    auto* range = static_cast<CRangeSlider*>(C(67));
    const int y = range->GetBounds().top + 5;
    Drag({CIntPoint(range->ThumbX(0), y), CIntPoint(range->ThumbX(100), y)});
    int left = 0, right = 0;
    range->GetValues(&left, &right);
    EXPECT_GT(left, 90);
    EXPECT_EQ(Ramp()->GetLeftStop(), left);
    EXPECT_EQ(OpacityRamp()->GetLeftStop(), left);
    EXPECT_EQ(Ramp()->GetRightStop(), 255);
    // x 160 is entry (160 - 10) * 255 / 190 = 201.
    ClickWith(VK_MENU, CIntPoint(160, 80));
    EXPECT_EQ(m_shell.m_pickerMode, COLOR_MODE_RGB);
    EXPECT_EQ(m_shell.m_picker.GetChannel(0), 100);
    EXPECT_EQ(m_shell.m_picker.GetChannel(1), 201);
    // The stops are kept at shut-down.
    m_palette->SavePlace();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_GRADIENT_LEFT, -1), left);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_GRADIENT_RIGHT, -1), 255);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_GRADIENT_CURRENT, -1), 2);
}

TEST_F(GradientEditorTest, TheModelPopUpConvertsTheColours)
{
    Make();
    const std::uint16_t white[4] = {255, 255, 255, 0};
    m_set->GetGradient(2)->SetColor(0, white);
    m_palette->LoadEditor();
    Choose(73, 2);
    EXPECT_EQ(Ramp()->GetMode(), COLOR_MODE_CMYK);
    EXPECT_EQ(Ramp()->GetColor(0), CColor(0, 0, 0, 0));
    CGradient edited;
    m_palette->GetEditedGradient(&edited);
    EXPECT_EQ(edited.GetColorMode(), COLOR_MODE_CMYK);
    // Back in RGB the colours are converted again (which need not give the former ones).
    const CColor inCmyk = Ramp()->GetColor(0);
    CColor back;
    ConvertColor(COLOR_MODE_CMYK, inCmyk, COLOR_MODE_RGB, &back);
    Choose(73, 1);
    EXPECT_EQ(Ramp()->GetMode(), COLOR_MODE_RGB);
    EXPECT_EQ(Ramp()->GetColor(0), back);
    // A CMYK gradient loads without conversion.
    const std::uint16_t cyan[4] = {255, 0, 0, 0};
    m_set->GetGradient(2)->SetColor(0, cyan);
    m_set->GetGradient(2)->SetColorMode(COLOR_MODE_CMYK);
    m_palette->LoadEditor();
    EXPECT_EQ(C(73)->GetValue(), 2);
    EXPECT_EQ(Ramp()->GetColor(0), CColor(255, 0, 0, 0));
}

TEST_F(GradientEditorTest, AddProposesTheNextNameAndAppendsTheEditedGradient)
{
    Make();
    m_shell.m_picker = CColor(0, 255, 0, 0);
    Click(CIntPoint(105, 80));
    Menu(3);
    ASSERT_EQ(m_names.m_proposed.size(), 1u);
    EXPECT_EQ(m_names.m_proposed[0], "Gradient4");
    EXPECT_EQ(m_names.m_captions[0], IDS_GRADIENT_ADD);
    EXPECT_EQ(m_names.m_prompt, IDS_NAME_PROMPT);
    EXPECT_EQ(m_names.m_capacity, 32);
    EXPECT_EQ(Names(*m_set), (std::vector<std::string>{"Warm", "Cold", "Grey", "Sunset"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 3);
    EXPECT_EQ(m_set->GetGradient(3)->GetColor(127)[1], 255);
    EXPECT_EQ(List()->GetItemCount(), 4);
    EXPECT_EQ(List()->GetValue(), 4);
    // Cancelled, nothing is added.
    m_names.m_ok = false;
    Menu(3);
    EXPECT_EQ(m_set->GetCount(), 4);
}

TEST_F(GradientEditorTest, NameCutsTheNameAndTheListShowsTheLaterOfTwoEqualNames)
{
    Make();
    m_names.m_answer = std::string(40, 'n');
    Menu(4);
    ASSERT_EQ(m_names.m_proposed.size(), 1u);
    EXPECT_EQ(m_names.m_proposed[0], "Grey");
    EXPECT_EQ(m_names.m_captions[0], IDS_GRADIENT_NAME);
    EXPECT_EQ(std::string(m_set->GetGradient(2)->GetName()), std::string(31, 'n'));
    m_names.m_answer = "Warm";
    Menu(4);
    EXPECT_EQ(List()->GetValue(), 3);
    m_palette->SelectGradient(0);
    m_palette->FillGradientList();
    EXPECT_EQ(List()->GetValue(), 3) << "the later of the two";
}

TEST_F(GradientEditorTest, DeleteAsksAndRemovesTheCurrentGradient)
{
    Make();
    m_answers = {IDCANCEL};
    Menu(5);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Delete gradient 'Grey'");
    EXPECT_EQ(m_set->GetCount(), 3);
    m_answers = {IDOK};
    Menu(5);
    EXPECT_EQ(Names(*m_set), (std::vector<std::string>{"Warm", "Cold"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 1);
    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(Ramp()->GetColor(3), CColor(10, 3, 0, 0));
}

TEST_F(GradientEditorTest, AnEmptySetLeavesTheEditorAndBeepsAtSaveSaveToFileAndName)
{
    while (m_set->GetCount() > 1)
        m_set->DeleteGradient(0);
    Make();
    const CColor shown = Ramp()->GetColor(60);
    m_answers = {IDOK};
    Menu(5);
    ASSERT_EQ(m_set->GetCount(), 0);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(Ramp()->GetColor(60), shown) << "the editor is unchanged";
    const std::size_t beeps = HarnessBeepLog().size();
    const std::size_t boxes = m_boxes.size();
    Menu(1);
    Menu(2);
    Menu(4);
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 3);
    EXPECT_EQ(m_boxes.size(), boxes) << "no question about saving nothing";
    EXPECT_TRUE(m_names.m_proposed.empty());
    EXPECT_FALSE(kiln_test::FileExists(m_program.File("Resource/gradient/Gradient.grd")));
    Menu(5);
    EXPECT_EQ(m_boxes.size(), boxes) << "nothing to delete";
    // Add still makes the first gradient of the set from the editor.
    Menu(3);
    ASSERT_EQ(m_set->GetCount(), 1);
    EXPECT_EQ(m_names.m_proposed[0], "Gradient1");
    EXPECT_EQ(m_set->GetGradient(0)->GetColor(60)[1], shown.GetChannel(1));
}

TEST_F(GradientEditorTest, SaveToFileAsksThenSavesAndWritesTheSet)
{
    Make();
    m_shell.m_picker = CColor(0, 0, 255, 0);
    Click(CIntPoint(105, 80));
    m_answers = {IDCANCEL};
    Menu(2);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Save gradients to file");
    const std::string path = m_program.File("Resource/gradient/Gradient.grd");
    EXPECT_FALSE(kiln_test::FileExists(path));
    EXPECT_EQ(m_set->GetGradient(2)->GetColor(127)[2], 0);
    m_answers = {IDOK};
    Menu(2);
    EXPECT_EQ(m_set->GetGradient(2)->GetColor(127)[2], 255);
    ASSERT_TRUE(kiln_test::FileExists(path));
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    std::unique_ptr<CGradientSet> read(ReadGradientSet(file));
    FileClose(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(Names(*read), (std::vector<std::string>{"Warm", "Cold", "Grey"}));
    EXPECT_EQ(read->GetGradient(2)->GetColor(127)[2], 255);
}

TEST_F(GradientEditorTest, TheDefaultSetReplacesTheSetAndKeepsTheIndexWhenItCan)
{
    Make();
    m_palette->SelectGradient(1);
    static CGradientSet** s_set = nullptr;
    s_set = &m_set;
    m_app.m_loadDefault = []()
    {
        auto* replacement = new CGradientSet;
        replacement->AddGradient(Gradient("Factory A", 1));
        replacement->AddGradient(Gradient("Factory B", 2));
        delete *s_set;
        *s_set = replacement;
        SetGradientSet(replacement);
        return 1;
    };
    Menu(6);
    EXPECT_EQ(m_app.m_defaultSetLoads, 1);
    EXPECT_EQ(Names(*m_set), (std::vector<std::string>{"Factory A", "Factory B"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 1);
    EXPECT_EQ(List()->GetValue(), 2);
    EXPECT_EQ(Ramp()->GetColor(9), CColor(2, 9, 0, 0));
}

} // namespace
