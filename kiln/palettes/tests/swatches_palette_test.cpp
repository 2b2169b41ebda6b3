// The Swatches palette on the headless screen: clicks that give a swatch to the Picker, add,
// replace and delete, the palette files through the file dialogs, "Palette.pal" at start and
// shut-down, the indexed documents' tables, its heights, scrolling and keys.
#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "kiln/color/color_table.h"
#include "kiln/document/document_modes.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_file.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/swatches_palette.h"
#include "kiln/palettes/tests/color_list_values.h"
#include "kiln/palettes/tests/colors_test_application.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

namespace fs = std::filesystem;
using kiln_test::Bytes;
using palettes_test::Colors;
using palettes_test::kThree;
using palettes_test::Rgb;
using palettes_test::ThreeSwatchFile;

Rgb RgbOf(const CColor& c)
{
    return {c.GetChannel(0), c.GetChannel(1), c.GetChannel(2)};
}

// Two records: grey 16 and a second colour space record that the reader skips.
Bytes TwoRecordFile()
{
    return Bytes{0x00, 0x01, 0x00, 0x02,                                      // version 1, 2
                 0x00, 0x00, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00,  // 16, 16, 16
                 0x00, 0x01, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00}; // skipped
}

class SwatchesPaletteTest : public kiln_test::CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        InstallCommonDialogs();
        kiln_test::RemoveSettingsFile();
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/kcb");
        g_paletteApplicationService.Install(&m_application);
        m_tools = new CToolsPalette(TOOLS_PALETTE_COMMAND);
        GetPalettes().tools = m_tools;
        m_group = new CPaletteGroupWindow(CIntRect(20, 20, 230, 142), true);
        m_picker = new CPickerPalette(PICKER_PALETTE_COMMAND);
        GetPalettes().picker = m_picker;
    }
    void TearDown() override
    {
        delete m_group; // the swatches, and the picker when it was placed
        if (!m_pickerPlaced)
            delete m_picker;
        GetPalettes().picker = nullptr;
        GetPalettes().swatches = nullptr;
        GetPalettes().tools = nullptr;
        delete m_tools;
        g_paletteApplicationService.Remove();
        SetProgramFolderOverride(nullptr);
        kiln_test::RemoveSettingsFile();
        CPaletteHostTest::TearDown();
    }
    // The palette as the start makes it, with "Palette.pal" as it stands, shown in its group.
    void Make()
    {
        m_swatches = new CSwatchesPalette(SWATCHES_PALETTE_COMMAND);
        GetPalettes().swatches = m_swatches;
        m_group->AddPalette(m_swatches);
        m_group->AddPalette(m_picker);
        m_pickerPlaced = true;
        m_swatches->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    void WriteSwatchesFile(const std::vector<Rgb>& colors)
    {
        CColorList list;
        for (const Rgb& c : colors)
            ASSERT_EQ(list.AppendColor(CColor(c[0], c[1], c[2], 0)), 1);
        ASSERT_EQ(SaveSwatches(list), 1);
    }
    std::vector<Rgb> Numbered(int count)
    {
        std::vector<Rgb> colors;
        for (int i = 0; i < count; ++i)
            colors.push_back({i & 255, i >> 8, 7});
        return colors;
    }
    void ClickWith(UINT key, CIntPoint p)
    {
        HarnessKeyDown(key);
        HarnessPumpUntilIdle();
        Click(p);
        HarnessKeyUp(key);
        HarnessPumpUntilIdle();
    }
    // The middle of swatch k counted from the first visible one.
    static CIntPoint SwatchPoint(int k)
    {
        return CIntPoint(-1 + 14 * (k % 14) + 7, 52 + 14 * (k / 14) + 7);
    }
    void ChooseFile(const std::string& path)
    {
        HarnessQueueDialogScript([path](const HarnessDialog& d)
                                 { HarnessFileDialogChoose(d.m_hwnd, path.c_str()); });
    }
    std::string SwatchesFile() const { return m_program.File("Resource/kcb/Palette.pal"); }
    Rgb PickerRgb()
    {
        CColor c;
        m_picker->GetColor(COLOR_MODE_RGB, &c);
        return RgbOf(c);
    }

    kiln_test::CScratchFolder m_program{"program"};
    kiln_test::CScratchFolder m_files;
    colors_test::CTestPaletteApplication m_application;
    CToolsPalette* m_tools = nullptr;
    CPickerPalette* m_picker = nullptr;
    bool m_pickerPlaced = false;
    CSwatchesPalette* m_swatches = nullptr;
};

TEST(SwatchesHeights, HeightsSnapToWholeRows)
{
    EXPECT_EQ(CSwatchesPalette::SnapHeight(120), 122);
    EXPECT_EQ(CSwatchesPalette::SnapHeight(100), 52);
    EXPECT_EQ(CSwatchesPalette::SnapHeight(110), 52);
    EXPECT_EQ(CSwatchesPalette::SnapHeight(52), 52);
    EXPECT_EQ(CSwatchesPalette::SnapHeight(124), 122);
    EXPECT_EQ(CSwatchesPalette::SnapHeight(125), 136);
    EXPECT_EQ(CSwatchesPalette::SnapHeight(10000), 52 + 14 * 711);
}

TEST_F(SwatchesPaletteTest, WithoutPalettePalTheDefaultSwatchesShowAndNothingIsWritten)
{
    Make();
    EXPECT_EQ(m_swatches->GetOwnList().GetCount(), 324);
    EXPECT_FALSE(m_swatches->IsChanged());
    // 324 swatches are 24 rows: 52 + 14 x 24.
    EXPECT_EQ(m_swatches->GetSize(), CIntPoint(210, 388));
    delete m_group;
    m_group = nullptr;
    m_pickerPlaced = false;
    m_picker = nullptr;
    EXPECT_FALSE(fs::exists(SwatchesFile()));
}

TEST_F(SwatchesPaletteTest, AClickGivesTheSwatchToThePickerInRgbAndToTheForeground)
{
    WriteSwatchesFile(kThree);
    Make();
    m_picker->SetModel(PICKER_MODEL_CMYK);
    Click(SwatchPoint(2));
    EXPECT_EQ(m_picker->GetModel(), PICKER_MODEL_RGB);
    EXPECT_EQ(PickerRgb(), (Rgb{254, 0, 171}));
    CColor foreground;
    m_tools->GetForegroundColor(COLOR_MODE_RGB, &foreground);
    EXPECT_EQ(RgbOf(foreground), (Rgb{254, 0, 171}));
    EXPECT_FALSE(m_swatches->IsChanged());
    // The squares share their edges: x 12 is both swatch 0's right and swatch 1's left edge,
    // and the first one visited wins.
    EXPECT_EQ(m_swatches->HitTest(CIntPoint(13, 60)), 0);
    EXPECT_EQ(m_swatches->HitTest(CIntPoint(14, 60)), 1);
    EXPECT_EQ(m_swatches->HitTest(CIntPoint(50, 60)), -1);
}

TEST_F(SwatchesPaletteTest, ClicksAddReplaceAndDeleteAndTheChangeIsWrittenAtShutDown)
{
    WriteSwatchesFile(kThree);
    Make();
    m_picker->SetColor(COLOR_MODE_RGB, CColor(10, 20, 30, 0));
    Click(SwatchPoint(5)); // after the last swatch
    EXPECT_EQ(Colors(m_swatches->GetOwnList()),
              (std::vector<Rgb>{{255, 128, 0}, {1, 2, 3}, {254, 0, 171}, {10, 20, 30}}));
    EXPECT_TRUE(m_swatches->IsChanged());

    m_picker->SetColor(COLOR_MODE_RGB, CColor(40, 50, 60, 0));
    ClickWith(VK_SHIFT, SwatchPoint(1));
    EXPECT_EQ(Colors(m_swatches->GetOwnList()),
              (std::vector<Rgb>{{255, 128, 0}, {40, 50, 60}, {254, 0, 171}, {10, 20, 30}}));
    ClickWith(VK_CONTROL, SwatchPoint(0));
    EXPECT_EQ(Colors(m_swatches->GetOwnList()),
              (std::vector<Rgb>{{40, 50, 60}, {254, 0, 171}, {10, 20, 30}}));
    EXPECT_EQ(PickerRgb(), (Rgb{40, 50, 60})); // neither changes the Picker

    delete m_group;
    m_group = nullptr;
    m_pickerPlaced = false;
    m_picker = nullptr;
    EXPECT_EQ(kiln_test::ReadFileBytes(SwatchesFile()),
              (Bytes{0x00, 0x01, 0x00, 0x03,                                     //
                     0x00, 0x00, 0x28, 0x28, 0x32, 0x32, 0x3C, 0x3C, 0x00, 0x00, // 40, 50, 60
                     0x00, 0x00, 0xFE, 0xFE, 0x00, 0x00, 0xAB, 0xAB, 0x00, 0x00, // 254, 0, 171
                     0x00, 0x00, 0x0A, 0x0A, 0x14, 0x14, 0x1E, 0x1E, 0x00, 0x00}));
}

TEST_F(SwatchesPaletteTest, TheCursorTellsWhatAClickWouldDo)
{
    WriteSwatchesFile(kThree);
    Make();
    CursorId cursor = 0;
    ASSERT_EQ(m_swatches->GetCursor(SwatchPoint(0), nullptr, &cursor), 1);
    EXPECT_EQ(cursor, 14);
    ASSERT_EQ(m_swatches->GetCursor(SwatchPoint(7), nullptr, &cursor), 1);
    EXPECT_EQ(cursor, 3);
    HarnessKeyDown(VK_CONTROL);
    HarnessPumpUntilIdle();
    m_swatches->GetCursor(SwatchPoint(0), nullptr, &cursor);
    EXPECT_EQ(cursor, 32);
    HarnessKeyUp(VK_CONTROL);
    HarnessKeyDown(VK_SHIFT);
    HarnessPumpUntilIdle();
    m_swatches->GetCursor(SwatchPoint(0), nullptr, &cursor);
    EXPECT_EQ(cursor, 3);
    HarnessKeyUp(VK_SHIFT);
    HarnessPumpUntilIdle();
    // The grow box at the bottom right of the 122-pixel palette.
    ASSERT_EQ(m_swatches->GetCursor(CIntPoint(205, 118), nullptr, &cursor), 1);
    EXPECT_EQ(cursor, 41);
}

TEST_F(SwatchesPaletteTest, AppendAddsAfterLoadReplacesAndBothNameTheFile)
{
    WriteSwatchesFile(kThree);
    Make();
    const std::string two = m_files.File("two.pal");
    kiln_test::WriteFileBytes(two, TwoRecordFile());
    ChooseFile(two);
    m_swatches->OnMenuCommand(IDS_APPEND_PALETTE);
    EXPECT_EQ(Colors(m_swatches->GetOwnList()),
              (std::vector<Rgb>{{255, 128, 0}, {1, 2, 3}, {254, 0, 171}, {16, 16, 16}}));
    EXPECT_EQ(m_swatches->GetFileName(), "two.pal");
    EXPECT_TRUE(m_swatches->IsChanged());

    const std::string three = m_files.File("three.pal");
    kiln_test::WriteFileBytes(three, ThreeSwatchFile());
    ChooseFile(three);
    m_swatches->OnMenuCommand(IDS_LOAD_PALETTE);
    EXPECT_EQ(Colors(m_swatches->GetOwnList()), kThree);
    EXPECT_EQ(m_swatches->GetFileName(), "three.pal");

    // Version 2 is refused: nothing changes.
    Bytes wrong = ThreeSwatchFile();
    wrong[1] = 0x02;
    const std::string refused = m_files.File("refused.pal");
    kiln_test::WriteFileBytes(refused, wrong);
    ChooseFile(refused);
    m_swatches->OnMenuCommand(IDS_LOAD_PALETTE);
    EXPECT_EQ(Colors(m_swatches->GetOwnList()), kThree);
    EXPECT_EQ(m_swatches->GetFileName(), "three.pal");

    // Cancel changes nothing either.
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    m_swatches->OnMenuCommand(IDS_APPEND_PALETTE);
    EXPECT_EQ(Colors(m_swatches->GetOwnList()), kThree);
}

TEST_F(SwatchesPaletteTest, SavePaletteWritesTheShownSwatchesAndReadsBack)
{
    WriteSwatchesFile(kThree);
    Make();
    const std::string saved = m_files.File("saved");
    ChooseFile(saved);
    m_swatches->OnMenuCommand(IDS_SAVE_PALETTE);
    EXPECT_EQ(kiln_test::ReadFileBytes(saved + ".pal"), ThreeSwatchFile());
    EXPECT_FALSE(m_swatches->IsChanged());
    EXPECT_EQ(m_swatches->GetFileName(), "");
    CColorList back;
    ASSERT_EQ(LoadPaletteFile((saved + ".pal").c_str(), back), 1);
    EXPECT_EQ(Colors(back), kThree);
}

TEST_F(SwatchesPaletteTest, EightyFiveSwatchesScrollThreeRowsAndTheLastRowComesIntoView)
{
    WriteSwatchesFile(Numbered(85));
    Make();
    CScrollBarControl* bar = m_swatches->GetScrollBar();
    EXPECT_EQ(m_swatches->GetContainer()->GetSize(), CIntPoint(210, 120));
    m_swatches->SetSize(CIntPoint(210, CSwatchesPalette::SnapHeight(120)));
    // 7 rows, (70 - 2) / 15 + 1 = 5 visible: 0..2.
    EXPECT_EQ(bar->GetMaximum(), 2);
    ASSERT_NE(bar->GetBar(), nullptr);
    m_group->OnScroll(SB_THUMBPOSITION, 2, bar->GetBar());
    HarnessPumpUntilIdle();
    EXPECT_EQ(bar->GetValue(), 2);
    EXPECT_EQ(m_swatches->GetFirstVisible(), 28);
    // Swatch 84 stands first in the fifth visible row.
    EXPECT_EQ(m_swatches->HitTest(SwatchPoint(84 - 28)), 84);
    Click(SwatchPoint(84 - 28));
    EXPECT_EQ(PickerRgb(), (Rgb{84, 0, 7}));
}

TEST_F(SwatchesPaletteTest, TheOwnSwatchesFillAColourTable)
{
    WriteSwatchesFile(Numbered(300));
    Make();
    CColorTable table;
    table.SetCube666();
    ASSERT_EQ(GetSwatchesColors().FillColorTable(&table), 1);
    EXPECT_EQ(table.GetEntry(0)[0], 0);
    EXPECT_EQ(table.GetEntry(200)[0], 200);
    EXPECT_EQ(table.GetEntry(255)[0], 255);
    EXPECT_EQ(table.GetEntry(255)[2], 7);
    EXPECT_EQ(GetSwatchesColors().FillColorTable(nullptr), 0);
}

TEST_F(SwatchesPaletteTest, TenSwatchesFillTenEntriesAndClearTheRest)
{
    WriteSwatchesFile(Numbered(10));
    Make();
    CColorTable table;
    table.SetCube666();
    m_swatches->BuildColorTable(&table);
    EXPECT_EQ(table.GetEntry(9)[0], 9);
    EXPECT_EQ(table.GetEntry(9)[2], 7);
    EXPECT_EQ(table.GetEntry(10)[0], 0);
    EXPECT_EQ(table.GetEntry(10)[2], 0);
    EXPECT_EQ(table.GetEntry(255)[0], 0); // the cube's white is gone
}

TEST_F(SwatchesPaletteTest, AnIndexedDocumentsTableIsMirrored)
{
    WriteSwatchesFile(kThree);
    Make();
    CColorTable table;
    table.SetCube666();
    m_swatches->SyncWithColorTable(&table, 0);
    ASSERT_TRUE(m_swatches->IsTableListCurrent());
    // Each swatch's nearest cube colour (steps of 51): 128 is nearer 153 than 102, 171 nearer
    // 153 than 204.
    EXPECT_EQ(Colors(m_swatches->GetTableList()),
              (std::vector<Rgb>{{255, 153, 0}, {0, 0, 0}, {255, 0, 153}}));
    EXPECT_EQ(Colors(m_swatches->GetOwnList()), kThree);

    // A click adds to the shown list only, which is never written to "Palette.pal".
    m_picker->SetColor(COLOR_MODE_RGB, CColor(10, 20, 30, 0));
    Click(SwatchPoint(5));
    EXPECT_EQ(m_swatches->GetTableList().GetCount(), 4);
    EXPECT_EQ(m_swatches->GetOwnList().GetCount(), 3);

    m_swatches->SyncWithColorTable(&table, 1);
    ASSERT_EQ(m_swatches->GetTableList().GetCount(), 256);
    EXPECT_EQ(Colors(m_swatches->GetTableList())[7], (Rgb{51, 51, 0}));

    m_swatches->SyncWithColorTable(nullptr, 0);
    EXPECT_FALSE(m_swatches->IsTableListCurrent());
    EXPECT_EQ(Colors(m_swatches->GetCurrentList()), kThree);
}

TEST_F(SwatchesPaletteTest, LoadColorIndexTableIsGreyWithoutADocumentTable)
{
    Make();
    m_swatches->DisableMenuItems();
    m_swatches->UpdateMenuItems();
    UINT state = GetMenuState(m_swatches->GetMenu()->GetHandle(), 3, MF_BYPOSITION);
    EXPECT_NE(state & MF_GRAYED, 0u);
    state = GetMenuState(m_swatches->GetMenu()->GetHandle(), 0, MF_BYPOSITION);
    EXPECT_EQ(state & MF_GRAYED, 0u);
    m_swatches->OnMenuCommand(IDS_LOAD_COLOR_INDEX_TABLE);
    EXPECT_FALSE(m_swatches->IsTableListCurrent());
}

TEST_F(SwatchesPaletteTest, HeightAndFirstRowAreKeptInTheSettings)
{
    WriteSwatchesFile(Numbered(85));
    Make();
    m_swatches->SetSize(CIntPoint(210, 122));
    m_group->OnScroll(SB_THUMBPOSITION, 1, m_swatches->GetScrollBar()->GetBar());
    HarnessPumpUntilIdle();
    m_swatches->SavePlace();
    EXPECT_EQ(ReadSettingLong(IDS_KEY_COLOR_PALETTE_PLACE + PLACE_KEY_SIZE_Y, 0), 122);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_COLOR_PALETTE_PLACE + PLACE_KEY_SIZE_X, 0), 210);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_COLOR_PALETTE_CURRENT, -1), 1);

    struct Case
    {
        long height;
        int current;
        int restoredHeight;
        int first;
    };
    const Case cases[] = {{120, 1, 122, 14}, {100, 0, 52, 0}, {150, 9, 150, 14 * 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        WriteSettingLong(IDS_KEY_COLOR_PALETTE_PLACE + PLACE_KEY_SIZE_Y, c.height);
        WriteSettingInt(IDS_KEY_COLOR_PALETTE_CURRENT, c.current);
        auto* group = new CPaletteGroupWindow(CIntRect(300, 20, 510, 250), true);
        CPaletteGroupWindow* groups[7] = {group, group, group, group, group, group, group};
        auto* restored = new CSwatchesPalette(SWATCHES_PALETTE_COMMAND);
        restored->RestorePlace(groups, 7);
        EXPECT_EQ(restored->GetContainer()->GetSize(), CIntPoint(210, c.restoredHeight));
        // A row above count / 14 = 6 is taken as 6.
        EXPECT_EQ(restored->GetFirstVisible(), c.first);
        EXPECT_EQ(m_application.m_checks[SWATCHES_PALETTE_COMMAND], 1);
        delete group;
    }
}

} // namespace
