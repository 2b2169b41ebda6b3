#include "kiln/palettes/brushes_palette.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/palettes/tests/grid_palette_fixture.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"

#include <win32_commdlg.h>

#include <memory>

namespace
{

using namespace w32;
using kiln_test::CGridPaletteTest;

CNamedBrush* MakeBrush(const char* name, int size)
{
    auto* descriptor = new CBrushDescriptor;
    descriptor->SetParam(BRUSH_PARAM_SIZE, size);
    return new CNamedBrush(descriptor, name);
}

// A set whose variants are told apart by their Size.
CBrushSet* MakeSet(const char* name, std::vector<std::pair<const char*, int>> variants)
{
    CThumbnail picture;
    picture.Clear();
    auto* set = new CBrushSet(name, &picture);
    for (auto& v : variants)
        set->AppendBrush(MakeBrush(v.first, v.second));
    return set;
}

int SizeOf(const CBrushSet* set, int variant)
{
    return set->GetBrush(variant)->GetDescriptor()->GetParam(BRUSH_PARAM_SIZE);
}

class BrushesPaletteTest : public CGridPaletteTest
{
protected:
    void SetUp() override
    {
        CGridPaletteTest::SetUp();
        m_manager = std::make_unique<CBrushSetManager>();
        m_application.m_manager = m_manager.get();
    }
    void TearDown() override
    {
        CGridPaletteTest::TearDown();
        if (m_manager)
        {
            // The test's sets are no user's: nothing is written at the end.
            m_manager->SetModified(0);
            m_manager.reset();
        }
    }
    // Three sets: Round with three variants, Flat with two, Chalk with one.
    void FillThree()
    {
        m_manager->AppendSet(MakeSet("Round", {{"Small", 4}, {"Medium", 12}, {"Large", 30}}));
        m_manager->AppendSet(MakeSet("Flat", {{"Thin", 2}, {"Wide", 40}}));
        m_manager->AppendSet(MakeSet("Chalk", {{"Dry", 9}}));
        m_manager->SelectSet(0);
    }
    CBrushesPalette* Make()
    {
        auto* palette = new CBrushesPalette(11303);
        Host(palette);
        return palette;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_manager->GetSetCount(); ++i)
            names.emplace_back(m_manager->GetSet(i)->GetName());
        return names;
    }
    std::vector<std::string> Variants(CBrushesPalette* palette) const
    {
        auto* button = static_cast<CPopupMenuButton*>(palette->GetControl(BRUSHES_VARIANT_BUTTON));
        std::vector<std::string> items;
        for (int i = 0; i < button->GetItemCount(); ++i)
            items.push_back(std::to_string(button->GetItemCommand(i + 1)));
        return items;
    }
    int VariantValue(CBrushesPalette* palette) const
    {
        return palette->GetControl(BRUSHES_VARIANT_BUTTON)->GetValue();
    }
    // The palette's sets written to a file of the scratch folder.
    std::string WriteSetsFile(const char* name, size_t cutTo = 0)
    {
        const std::string path = m_scratch.File(name);
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_CREATE), 1);
        EXPECT_EQ(m_manager->WriteSets(file), 1);
        FileClose(file);
        if (cutTo)
            truncate(path.c_str(), static_cast<off_t>(cutTo));
        return path;
    }
    void ChooseFile(const std::string& path)
    {
        HarnessQueueDialogScript([path](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, path.c_str()); });
    }

    std::unique_ptr<CBrushSetManager> m_manager;
};

TEST_F(BrushesPaletteTest, SizesSnapToWholeTilesAndAtLeastTwoRows)
{
    struct Case
    {
        CIntPoint requested, snapped;
    } cases[] = {
        {{210, 150}, {210, 150}}, {{211, 150}, {258, 150}}, {{258, 150}, {258, 150}},
        {{210, 151}, {210, 198}}, {{210, 100}, {210, 150}}, {{500, 300}, {546, 342}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTileGridPalette::SnapSize(c.requested), c.snapped)
            << c.requested.x << " x " << c.requested.y;
}

TEST_F(BrushesPaletteTest, LongNamesAreCutToTheTileWithTwoDots)
{
    // Six pixels a character: eight fit in a tile.
    auto measure = [](const char* text) { return 6 * static_cast<int>(std::strlen(text)); };
    struct Case
    {
        const char* name;
        const char* label;
    } cases[] = {
        {"Round", "Round"}, {"Airbrush", "Airbrush"}, {"Calligraphy", "Calligr.."},
        {"Watercolour wash", "Waterco.."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTileGridPalette::FitTileLabel(c.name, measure), c.label) << c.name;
}

TEST_F(BrushesPaletteTest, BuildsItsControlsAndTheMenu)
{
    FillThree();
    CBrushesPalette* palette = Make();
    EXPECT_EQ(palette->GetColumns(), 4);
    EXPECT_EQ(palette->GetControl(GRID_DELETE_BUTTON)->GetHelpText(), "Delete a brush.");
    EXPECT_EQ(palette->GetControl(GRID_NEW_BUTTON)->GetHelpText(), "Create a new brush.");
    EXPECT_FALSE(palette->GetControl(GRID_DELETE_BUTTON)->IsFocusable()) << "grey outside a drag";
    EXPECT_TRUE(palette->GetControl(GRID_NEW_BUTTON)->IsFocusable());
    ASSERT_NE(palette->GetControl(BRUSHES_MENU_BUTTON), nullptr);
    EXPECT_EQ(palette->GetMenu()->GetItemCount(), 4);
    EXPECT_EQ(palette->GetControl(BRUSHES_MENU_BUTTON)->GetPosition(), CIntPoint(195, 28));
    // The current set's variants, the selected one shown.
    EXPECT_EQ(Variants(palette), (std::vector<std::string>{"6000", "6001", "6002"}));
    EXPECT_EQ(VariantValue(palette), 1);
    EXPECT_EQ(palette->HitTest(CIntPoint(0, 53)), 0);
    EXPECT_EQ(palette->HitTest(CIntPoint(48, 101)), 0) << "right and bottom edges belong to it";
    EXPECT_EQ(palette->HitTest(CIntPoint(49, 60)), 1);
    EXPECT_EQ(palette->HitTest(CIntPoint(150, 60)), -1) << "no fourth entry";
    EXPECT_EQ(palette->HitTest(CIntPoint(20, 40)), -1) << "the header";
}

TEST_F(BrushesPaletteTest, ClickingATileStoresTheBrushAndMakesTheOtherCurrent)
{
    FillThree();
    m_manager->SelectSet(0);
    CBrushesPalette* palette = Make();
    // The user changed the current brush since Round's first variant was chosen.
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 77);
    const int changes = m_host.m_changes;
    Click(TileCentre(1));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 1);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 2) << "Flat's Thin";
    EXPECT_GT(m_host.m_changes, changes);
    EXPECT_EQ(SizeOf(m_manager->GetSet(0), 0), 77) << "stored before the other was selected";
    EXPECT_EQ(Variants(palette), (std::vector<std::string>{"6000", "6001"}));
    EXPECT_EQ(palette->GetPressedEntry(), 1);
    // A press on the current tile changes nothing.
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 55);
    Click(TileCentre(1));
    EXPECT_EQ(SizeOf(m_manager->GetSet(1), 0), 2);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 55);
}

TEST_F(BrushesPaletteTest, ChoosingAVariantStoresTheOldOneFirst)
{
    FillThree();
    CBrushesPalette* palette = Make();
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 5);
    palette->OnMenuCommand(BRUSHES_VARIANT_COMMAND + 2);
    EXPECT_EQ(m_manager->GetSelectedBrushIndex(), 2);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 30);
    EXPECT_EQ(SizeOf(m_manager->GetSet(0), 0), 5);
    EXPECT_EQ(VariantValue(palette), 3);
    // Out of range or already chosen: nothing.
    palette->OnMenuCommand(BRUSHES_VARIANT_COMMAND + 7);
    palette->OnMenuCommand(BRUSHES_VARIANT_COMMAND + 2);
    EXPECT_EQ(m_manager->GetSelectedBrushIndex(), 2);
}

TEST_F(BrushesPaletteTest, NewMakesAVariantFromTheStoredOneUnderTheNameGiven)
{
    FillThree();
    CBrushesPalette* palette = Make();
    // Edited since it was stored: the edit stays with Small, the copy starts from Small's 4.
    m_host.m_current.SetParam(BRUSH_PARAM_SIZE, 8);
    m_names.m_answers = {std::string("Tiny")};
    Click(NewButton());
    ASSERT_EQ(m_names.m_questions.size(), 1u);
    EXPECT_EQ(m_names.m_questions[0].m_captionId, IDS_NAME_BRUSH);
    EXPECT_EQ(m_names.m_questions[0].m_promptId, IDS_NAME_PROMPT);
    EXPECT_EQ(m_names.m_questions[0].m_proposed, "Small copy");
    EXPECT_EQ(m_names.m_questions[0].m_capacity, 32);
    const CBrushSet* round = m_manager->GetSet(0);
    ASSERT_EQ(round->GetBrushCount(), 4);
    EXPECT_STREQ(round->GetBrush(3)->GetName(), "Tiny");
    EXPECT_EQ(SizeOf(round, 3), 4);
    EXPECT_EQ(SizeOf(round, 0), 8);
    EXPECT_EQ(round->GetSelectedIndex(), 3);
    EXPECT_EQ(m_host.m_current.GetParam(BRUSH_PARAM_SIZE), 4);
    EXPECT_EQ(VariantValue(palette), 4);
    // Cancel makes nothing.
    m_names.m_answers = {std::nullopt};
    Click(NewButton());
    EXPECT_EQ(m_manager->GetSet(0)->GetBrushCount(), 4);
    // With Alt nothing is asked or made.
    WithAlt(true);
    Click(NewButton());
    WithAlt(false);
    EXPECT_EQ(m_names.m_questions.size(), 2u);
    EXPECT_EQ(m_manager->GetSet(0)->GetBrushCount(), 4);
}

TEST_F(BrushesPaletteTest, DraggingATileOntoNewCopiesItUnderTheNameGiven)
{
    FillThree();
    CBrushesPalette* palette = Make();
    m_names.m_answers = {std::string("Flat 2")};
    DragTile(1, NewButton());
    ASSERT_EQ(m_names.m_questions.size(), 1u);
    EXPECT_EQ(m_names.m_questions[0].m_proposed, "Flat copy");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Round", "Flat", "Chalk", "Flat 2"}));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 3);
    const CBrushSet* copy = m_manager->GetSet(3);
    ASSERT_EQ(copy->GetBrushCount(), 2);
    EXPECT_EQ(SizeOf(copy, 1), 40);
    EXPECT_EQ(Variants(palette).size(), 2u);
    EXPECT_FALSE(palette->GetControl(GRID_DELETE_BUTTON)->IsFocusable()) << "grey again";
    // Cancel: nothing.
    m_names.m_answers = {std::nullopt};
    DragTile(0, NewButton());
    ASSERT_EQ(m_names.m_questions.size(), 2u);
    EXPECT_EQ(m_names.m_questions[1].m_proposed, "Round copy");
    EXPECT_EQ(m_manager->GetSetCount(), 4);
}

TEST_F(BrushesPaletteTest, DeleteDropsTheVariantOrWithAltTheWholeSetButNeverTheLastSet)
{
    FillThree();
    CBrushesPalette* palette = Make();
    palette->OnMenuCommand(BRUSHES_VARIANT_COMMAND + 1);
    DragTile(0, DeleteButton());
    ASSERT_EQ(m_manager->GetSetCount(), 3);
    const CBrushSet* round = m_manager->GetSet(0);
    ASSERT_EQ(round->GetBrushCount(), 2);
    EXPECT_STREQ(round->GetBrush(0)->GetName(), "Small");
    EXPECT_STREQ(round->GetBrush(1)->GetName(), "Large");
    EXPECT_EQ(round->GetSelectedIndex(), 1) << "the variant now at that place";
    EXPECT_EQ(Variants(palette).size(), 2u);
    // With Alt the whole set goes though it has two variants.
    WithAlt(true);
    DragTile(0, DeleteButton());
    WithAlt(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat", "Chalk"}));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 0);
    // A single variant: the set goes.
    DragTile(1, DeleteButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat"}));
    // The last set stays, with Alt too.
    WithAlt(true);
    DragTile(0, DeleteButton());
    WithAlt(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat"}));
}

TEST_F(BrushesPaletteTest, DraggingATileAfterAnotherMovesItThere)
{
    FillThree();
    m_manager->AppendSet(MakeSet("Pastel", {{"Soft", 20}}));
    Make();
    DragTile(0, AfterTile(2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat", "Chalk", "Round", "Pastel"}));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 2);
    // Over its own right half or the gap after its left neighbour: nothing moves.
    DragTile(2, AfterTile(2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat", "Chalk", "Round", "Pastel"}));
    DragTile(2, AfterTile(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat", "Chalk", "Round", "Pastel"}));
    // Outside the list: nothing.
    DragTile(3, CIntPoint(100, 20));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flat", "Chalk", "Round", "Pastel"}));
    // At the left end of the second row: after the last tile of the first row.
    m_manager->AppendSet(MakeSet("Oil", {{"Thick", 25}}));
    m_manager->AppendSet(MakeSet("Ink", {{"Fine", 1}}));
    DragTile(5, CIntPoint(10, GRID_LIST_TOP + GRID_TILE + 24));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Flat", "Chalk", "Round", "Pastel", "Ink", "Oil"}));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 4);
}

TEST_F(BrushesPaletteTest, DoubleClickRenamesTheVariantOrWithAltTheSet)
{
    FillThree();
    CBrushesPalette* palette = Make();
    m_names.m_answers = {std::string("Hairline")};
    DoubleClick(TileCentre(1));
    ASSERT_EQ(m_names.m_questions.size(), 1u);
    EXPECT_EQ(m_names.m_questions[0].m_proposed, "Thin");
    EXPECT_STREQ(m_manager->GetSet(1)->GetBrush(0)->GetName(), "Hairline");
    EXPECT_STREQ(m_manager->GetSet(1)->GetName(), "Flat");
    EXPECT_EQ(Variants(palette).size(), 2u);
    WithAlt(true);
    // A typed name longer than the field keeps 31 characters.
    m_names.m_answers = {std::string("A brush set name of forty characters...")};
    DoubleClick(TileCentre(1));
    WithAlt(false);
    ASSERT_EQ(m_names.m_questions.size(), 2u);
    EXPECT_EQ(m_names.m_questions[1].m_proposed, "Flat");
    EXPECT_STREQ(m_manager->GetSet(1)->GetName(), "A brush set name of forty chara");
    // Outside the tiles nothing is asked.
    DoubleClick(CIntPoint(170, 80));
    EXPECT_EQ(m_names.m_questions.size(), 2u);
}

TEST_F(BrushesPaletteTest, SavedSetsLoadBackAndAppendAfterThePresentOnes)
{
    FillThree();
    CBrushesPalette* palette = Make();
    InstallCommonDialogs();
    const std::string path = m_scratch.File("saved.brs");
    ChooseFile(path);
    palette->OnMenuCommand(IDS_SAVE_BRUSH_SET);
    // The file holds three set records after its count.
    EXPECT_EQ(kiln_test::ReadFileBytes(path).size(),
              4u + 3u * BRUSH_SET_RECORD_HEAD_BYTES + 6u * NAMED_BRUSH_RECORD_BYTES);
    m_manager->DeleteSet(2);
    m_manager->RenameSet(0, "Changed");
    m_manager->SelectSet(1);
    ChooseFile(path);
    palette->OnMenuCommand(IDS_LOAD_BRUSH_SET);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Round", "Flat", "Chalk"}));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 0);
    EXPECT_EQ(SizeOf(m_manager->GetSet(0), 2), 30);
    EXPECT_EQ(Variants(palette).size(), 3u);
    ChooseFile(path);
    palette->OnMenuCommand(IDS_APPEND_BRUSH_SET);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Round", "Flat", "Chalk", "Round", "Flat",
                                                 "Chalk"}));
    // Cancel loads nothing.
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    palette->OnMenuCommand(IDS_LOAD_BRUSH_SET);
    EXPECT_EQ(m_manager->GetSetCount(), 6);
}

TEST_F(BrushesPaletteTest, ADamagedFileLeavesTheSetsAsTheyWere)
{
    FillThree();
    // A file whose last set is cut off in its brushes.
    const std::string damaged = WriteSetsFile("damaged.brs", 4 + 2 * BRUSH_SET_RECORD_HEAD_BYTES +
                                                             4 * NAMED_BRUSH_RECORD_BYTES + 100);
    m_manager->RenameSet(0, "Mine");
    CBrushesPalette* palette = Make();
    InstallCommonDialogs();
    ChooseFile(damaged);
    palette->OnMenuCommand(IDS_LOAD_BRUSH_SET);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Mine", "Flat", "Chalk"}));
    EXPECT_EQ(Variants(palette).size(), 3u);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(BrushesPaletteTest, DefaultBrushSetReplacesTheSetsOnlyWhenItReadsWhole)
{
    FillThree();
    CBrushesPalette* palette = Make();
    const std::string factory = m_program.File("Resource/brushes/Default.brs");
    // Missing: nothing changes and nothing is said.
    palette->OnMenuCommand(IDS_DEFAULT_BRUSH_SET);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Round", "Flat", "Chalk"}));
    EXPECT_TRUE(m_boxes.empty());
    // Damaged: the warning, and the sets stay.
    const std::string whole = WriteSetsFile("whole.brs");
    const std::string cut = WriteSetsFile("cut.brs", 4 + BRUSH_SET_RECORD_HEAD_BYTES + 10);
    std::filesystem::copy_file(cut, factory);
    m_manager->RenameSet(2, "Mine");
    palette->OnMenuCommand(IDS_DEFAULT_BRUSH_SET);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Round", "Flat", "Mine"}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0],
              "Cannot read 'Default.brs'. Make sure the file is in your resource folder.");
    // Whole: the file's sets, the first current.
    std::filesystem::copy_file(whole, factory, std::filesystem::copy_options::overwrite_existing);
    m_manager->SelectSet(2);
    palette->OnMenuCommand(IDS_DEFAULT_BRUSH_SET);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Round", "Flat", "Chalk"}));
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 0);
    EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(BrushesPaletteTest, PlaceKeysAreWrittenAndReadBack)
{
    for (int i = 0; i < 10; ++i)
        m_manager->AppendSet(MakeSet(("Set " + std::to_string(i)).c_str(), {{"a", 1}, {"b", 2}}));
    m_manager->SelectSet(6);
    m_manager->SelectBrush(1);
    CBrushesPalette* palette = Make();
    palette->SetSize(CIntPoint(210, 150));
    palette->SavePlace();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BRUSH_BOX_SELECTED, -1), 6);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BRUSH_BOX_VARIENT, -1), 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_BRUSH_BOX_CURRENT, -1), 0);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_BRUSH_BOX_PLACE + PLACE_KEY_SIZE_X, 0), 210);

    // Four columns and ten sets: row 7 is taken as 10 / 4 = 2.
    WriteSettingInt(IDS_KEY_BRUSH_BOX_CURRENT, 7);
    WriteSettingInt(IDS_KEY_BRUSH_BOX_SELECTED, 40);
    WriteSettingInt(IDS_KEY_BRUSH_BOX_VARIENT, 0);
    delete m_group;
    m_group = nullptr;
    CPaletteGroupWindow* groups[4] = {};
    for (auto*& g : groups)
        g = new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true);
    auto* restored = new CBrushesPalette(11303);
    restored->RestorePlace(groups, 4);
    EXPECT_EQ(restored->GetHostWindow(),
              groups[ReadSettingInt(IDS_KEY_BRUSH_BOX_PLACE + PLACE_KEY_WINDOW, -1)]);
    EXPECT_EQ(restored->GetSize(), CIntPoint(210, 150));
    EXPECT_EQ(m_manager->GetFirstVisibleSet(), 8);
    EXPECT_EQ(m_manager->GetCurrentSetIndex(), 9) << "clamped to the last";
    EXPECT_EQ(m_manager->GetSelectedBrushIndex(), 0);
    ASSERT_FALSE(m_application.m_checks.empty());
    EXPECT_EQ(m_application.m_checks.back(), std::make_pair(11303, 1));
    for (auto* g : groups)
        delete g;
}

TEST_F(BrushesPaletteTest, RestoredSizesSnapExceptTheHeaderOnlyHeight)
{
    m_manager->AppendSet(MakeSet("Round", {{"Small", 4}}));
    struct Case
    {
        CIntPoint stored, restored;
    } cases[] = {{{211, 151}, {258, 198}}, {{210, 100}, {210, 150}}, {{306, 52}, {306, 52}}};
    for (const Case& c : cases)
    {
        WriteSettingLong(IDS_KEY_BRUSH_BOX_PLACE + PLACE_KEY_SIZE_X, c.stored.x);
        WriteSettingLong(IDS_KEY_BRUSH_BOX_PLACE + PLACE_KEY_SIZE_Y, c.stored.y);
        CPaletteGroupWindow* group = new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true);
        auto* palette = new CBrushesPalette(11303);
        palette->RestorePlace(&group, 1);
        EXPECT_EQ(palette->GetSize(), c.restored) << c.stored.x << " x " << c.stored.y;
        delete group;
    }
}

} // namespace

namespace
{

TEST_F(BrushesPaletteTest, ScrollingShowsLaterRowsAndAResizeKeepsThemWhileEnoughRemain)
{
    for (int i = 0; i < 20; ++i)
        m_manager->AppendSet(MakeSet(("S" + std::to_string(i)).c_str(), {{"a", 1}}));
    CBrushesPalette* palette = Make();
    auto* bar = static_cast<CScrollBarControl*>(palette->GetControl(GRID_SCROLL_BAR));
    // 5 rows of 4, 2 shown: the bar goes from 0 to 3.
    EXPECT_EQ(bar->GetMaximum(), 3);
    bar->SetValue(2, false);
    palette->OnControlNotify(GRID_SCROLL_BAR);
    EXPECT_EQ(m_manager->GetFirstVisibleSet(), 8);
    EXPECT_EQ(palette->HitTest(CIntPoint(10, 60)), 8);
    // Three rows shown: three remain below row 2, so it stays.
    palette->SetSize(CIntPoint(210, 198));
    EXPECT_EQ(m_manager->GetFirstVisibleSet(), 8);
    EXPECT_EQ(bar->GetMaximum(), 2);
    EXPECT_EQ(bar->GetValue(), 2);
    // Four rows shown: only three remain, so the list scrolls back to row 1.
    palette->SetSize(CIntPoint(210, 246));
    EXPECT_EQ(m_manager->GetFirstVisibleSet(), 4);
    EXPECT_EQ(bar->GetValue(), 1);
    // Every row fits: back to the top.
    palette->SetSize(CIntPoint(210, 342));
    EXPECT_EQ(m_manager->GetFirstVisibleSet(), 0);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(palette->GetPreferredSize(), CIntPoint(210, 294));
}

TEST_F(BrushesPaletteTest, TheGrowBoxSnapsTheSizeTheUserDrags)
{
    FillThree();
    CBrushesPalette* palette = Make();
    Pause();
    const CIntPoint a = Screen(CIntPoint(205, 145));
    HarnessMouseMove(a.x, a.y);
    HarnessMouseDown(a.x, a.y);
    for (int i = 1; i <= 3; ++i)
        HarnessMouseMove(a.x + 10 * i, a.y + 4 * i);
    HarnessMouseUp(a.x + 30, a.y + 12);
    HarnessPumpUntilIdle();
    // 240 x 162 snaps to five columns and three rows.
    EXPECT_EQ(palette->GetSize(), CIntPoint(258, 198));
    EXPECT_EQ(palette->GetControl(BRUSHES_MENU_BUTTON)->GetPosition(), CIntPoint(243, 28));
    EXPECT_EQ(palette->GetMenu()->GetPosition(), CIntPoint(254, 34));
    EXPECT_EQ(palette->GetControl(GRID_SCROLL_BAR)->GetPosition(), CIntPoint(243, 52));
    EXPECT_EQ(palette->GetControl(GRID_TITLE_BAR)->GetSize(), CIntPoint(258, 13));
    EXPECT_EQ(palette->GetPressedEntry(), -1);
}

TEST_F(BrushesPaletteTest, TheCurrentTileShowsItsNameInvertedAndADroppedPictureBecomesItsOwn)
{
    FillThree();
    m_manager->SelectSet(1);
    CBrushesPalette* palette = Make();
    m_group->InvalidateAll();
    HarnessPumpUntilIdle();
    auto pixel = [&](int x, int y) {
        CIntPoint s = Screen(CIntPoint(x, y));
        return HarnessScreenPixel(s.x, s.y);
    };
    EXPECT_EQ(pixel(100, 52), RGB(0, 0, 0)) << "the line above the list";
    // The name strip (rows 37 to 47 of a tile), left of the name: white, inverted when current.
    EXPECT_EQ(pixel(1, 53 + 40), RGB(255, 255, 255));
    EXPECT_EQ(pixel(48 + 1, 53 + 40), RGB(0, 0, 0));
    EXPECT_EQ(pixel(150, 53 + 40), RGB(255, 255, 255)) << "after the last tile";
    // An object's picture dropped here: red at (10, 10) of the current set's picture.
    CThumbnail picture;
    ASSERT_TRUE(picture.Clear());
    ASSERT_TRUE(picture.Lock());
    *picture.GetGreenPixel(10, 10) = 0;
    *picture.GetBluePixel(10, 10) = 0;
    picture.Unlock();
    palette->SetCurrentThumbnail(&picture);
    HarnessPumpUntilIdle();
    CThumbnail* taken = m_manager->GetSetThumbnail(1);
    ASSERT_NE(taken, &picture);
    ASSERT_TRUE(taken->Lock());
    EXPECT_EQ(*taken->GetRedPixel(10, 10), 255);
    EXPECT_EQ(*taken->GetGreenPixel(10, 10), 0);
    EXPECT_EQ(*taken->GetGreenPixel(11, 10), 255);
    taken->Unlock();
    // Drawn unscaled from (8, 5) of the tile.
    EXPECT_EQ(pixel(48 + 8 + 10, 53 + 5 + 10), RGB(255, 0, 0));
    EXPECT_EQ(pixel(48 + 8 + 11, 53 + 5 + 10), RGB(255, 255, 255));
}

} // namespace
