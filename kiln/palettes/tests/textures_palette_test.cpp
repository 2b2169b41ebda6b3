#include "kiln/palettes/textures_palette.h"

#include "kiln/color/color_modes.h"
#include "kiln/paint/texture_set.h"
#include "kiln/palettes/tests/grid_palette_fixture.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/ui/controls.h"

#include <memory>

namespace
{

using namespace w32;
using kiln_test::CGridPaletteTest;

CTextureEntry* MakeTexture(const char* name, int invert, int scale)
{
    auto* picture = new CThumbnail;
    picture->Clear();
    auto* entry = new CTextureEntry(nullptr, picture, name);
    entry->SetInvert(invert);
    entry->SetScale(scale);
    return entry;
}

class TexturesPaletteTest : public CGridPaletteTest
{
protected:
    void SetUp() override
    {
        CGridPaletteTest::SetUp();
        m_set = std::make_unique<CTextureSet>();
        SetTextureSet(m_set.get());
    }
    void TearDown() override
    {
        CGridPaletteTest::TearDown();
        SetTextureSet(nullptr);
        if (m_set)
        {
            m_set->SetModified(0);
            m_set.reset();
        }
    }
    // Paper (inverted), Canvas (scaled), Burlap (neither).
    void FillThree()
    {
        m_set->AppendEntry(MakeTexture("Paper", 1, 0));
        m_set->AppendEntry(MakeTexture("Canvas", 0, 1));
        m_set->AppendEntry(MakeTexture("Burlap", 0, 0));
        m_set->SetCurrentIndex(0);
    }
    CTexturesPalette* Make()
    {
        auto* palette = new CTexturesPalette(11304);
        Host(palette);
        return palette;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_set->GetCount(); ++i)
            names.emplace_back(m_set->EntryName(i));
        return names;
    }
    std::pair<int, int> Boxes(CTexturesPalette* palette) const
    {
        return {palette->GetControl(TEXTURES_INVERT_BOX)->GetValue(),
                palette->GetControl(TEXTURES_SCALE_BOX)->GetValue()};
    }

    std::unique_ptr<CTextureSet> m_set;
};

TEST_F(TexturesPaletteTest, BuildsItsControlsWithTheCurrentTexturesFlags)
{
    FillThree();
    m_set->SetCurrentIndex(1);
    CTexturesPalette* palette = Make();
    EXPECT_EQ(palette->GetControl(GRID_DELETE_BUTTON)->GetHelpText(), "Delete a texture.");
    EXPECT_EQ(palette->GetControl(GRID_NEW_BUTTON)->GetHelpText(), "Create a new texture.");
    EXPECT_FALSE(palette->GetControl(GRID_DELETE_BUTTON)->IsFocusable());
    EXPECT_FALSE(palette->GetControl(GRID_NEW_BUTTON)->IsFocusable());
    EXPECT_EQ(palette->GetControl(TEXTURES_INVERT_BOX)->GetPosition(), CIntPoint(81, 36));
    EXPECT_EQ(palette->GetControl(TEXTURES_SCALE_BOX)->GetPosition(), CIntPoint(131, 36));
    EXPECT_EQ(Boxes(palette), std::make_pair(0, 1));
}

TEST_F(TexturesPaletteTest, PressingATileMakesItCurrentAndTheBoxesSetItsFlags)
{
    FillThree();
    CTexturesPalette* palette = Make();
    EXPECT_EQ(Boxes(palette), std::make_pair(1, 0));
    Click(TileCentre(1));
    EXPECT_EQ(m_set->GetCurrentIndex(), 1);
    EXPECT_EQ(Boxes(palette), std::make_pair(0, 1));
    m_set->SetModified(0);
    // The Invert box: a click turns Canvas's flag on.
    CIntRect invert = palette->GetControl(TEXTURES_INVERT_BOX)->GetBounds();
    Click(CIntPoint(invert.left + 3, invert.top + 4));
    EXPECT_EQ(m_set->GetEntry(1)->GetInvert(), 1);
    EXPECT_EQ(m_set->IsModified(), 1);
    CIntRect scale = palette->GetControl(TEXTURES_SCALE_BOX)->GetBounds();
    Click(CIntPoint(scale.left + 3, scale.top + 4));
    EXPECT_EQ(m_set->GetEntry(1)->GetScale(), 0);
    EXPECT_EQ(m_set->GetEntry(0)->GetInvert(), 1) << "Paper kept its own";
    // The grey New button outside a drag adds nothing.
    Click(NewButton());
    EXPECT_EQ(m_set->GetCount(), 3);
}

TEST_F(TexturesPaletteTest, RenamingAsksAgainWhileTheNameIsTaken)
{
    FillThree();
    Make();
    // Confirmed unchanged: "Canvas" is taken (by itself), so the warning and the question
    // again; then a free name.
    m_names.m_answers = {std::string(""), std::string("Linen")};
    DoubleClick(TileCentre(1));
    ASSERT_EQ(m_names.m_questions.size(), 2u);
    for (const auto& q : m_names.m_questions)
    {
        EXPECT_EQ(q.m_captionId, IDS_NAME_TEXTURE);
        EXPECT_EQ(q.m_promptId, IDS_NAME_PROMPT);
        EXPECT_EQ(q.m_proposed, "Canvas");
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "The name 'Canvas' is already used.");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Paper", "Linen", "Burlap"}));
    // A name longer than twelve characters: the field holds twelve, which rename it.
    m_set->RenameEntry(2, "Coarse burlap weave");
    m_names.m_answers = {std::string("")};
    DoubleClick(TileCentre(2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Paper", "Linen", "Coarse burla"}));
    // Cancel leaves it.
    m_names.m_answers = {std::nullopt};
    DoubleClick(TileCentre(0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Paper", "Linen", "Coarse burla"}));
}

TEST_F(TexturesPaletteTest, DraggingOntoNewDuplicatesUnderAFreeName)
{
    FillThree();
    m_set->AppendEntry(MakeTexture("Paper copy", 0, 0));
    CTexturesPalette* palette = Make();
    // "Paper copy" exists: the warning, the same proposal again, then a free name.
    m_names.m_answers = {std::string("Paper copy"), std::string("Paper 2")};
    DragTile(0, NewButton());
    ASSERT_EQ(m_names.m_questions.size(), 2u);
    EXPECT_EQ(m_names.m_questions[0].m_proposed, "Paper copy");
    EXPECT_EQ(m_names.m_questions[1].m_proposed, "Paper copy");
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"The name 'Paper copy' is already used."}));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Paper", "Canvas", "Burlap", "Paper copy", "Paper 2"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 4);
    EXPECT_EQ(Boxes(palette), std::make_pair(1, 0)) << "the copy keeps Paper's flags";
}

TEST_F(TexturesPaletteTest, DeletingTheLastCurrentSelectsThePreviousAndTheMiddleTheNext)
{
    FillThree();
    m_set->AppendEntry(MakeTexture("Cork", 1, 1));
    CTexturesPalette* palette = Make();
    // Middle: Canvas goes, Burlap (next) becomes current.
    Click(TileCentre(1));
    DragTile(1, DeleteButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Paper", "Burlap", "Cork"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 1);
    EXPECT_EQ(Boxes(palette), std::make_pair(0, 0));
    // Last and current: the one before it.
    DragTile(2, DeleteButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Paper", "Burlap"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 1);
    DragTile(0, DeleteButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Burlap"}));
    // The single one stays.
    DragTile(0, DeleteButton());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Burlap"}));
}

TEST_F(TexturesPaletteTest, DraggingATileAfterAnotherMovesIt)
{
    FillThree();
    Make();
    DragTile(0, AfterTile(2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Canvas", "Burlap", "Paper"}));
    EXPECT_EQ(m_set->GetCurrentIndex(), 2);
    DragTile(2, AfterTile(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Canvas", "Burlap", "Paper"}));
}

TEST_F(TexturesPaletteTest, PlaceKeysAreWrittenAndReadBack)
{
    for (int i = 0; i < 10; ++i)
        m_set->AppendEntry(MakeTexture(("T" + std::to_string(i)).c_str(), i == 9, 0));
    m_set->SetCurrentIndex(4);
    CTexturesPalette* palette = Make();
    palette->SavePlace();
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TEXTURE_BOX_SELECTED, -1), 4);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TEXTURE_BOX_CURRENT, -1), 0);

    WriteSettingInt(IDS_KEY_TEXTURE_BOX_CURRENT, 7);
    WriteSettingInt(IDS_KEY_TEXTURE_BOX_SELECTED, 12);
    delete m_group;
    m_group = nullptr;
    CPaletteGroupWindow* groups[4] = {};
    for (auto*& g : groups)
        g = new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true);
    auto* restored = new CTexturesPalette(11304);
    restored->RestorePlace(groups, 4);
    // Row 7 is taken as 10 / 4 = 2: the first visible texture is 8.
    EXPECT_EQ(m_set->GetFirstVisibleEntry(), 8);
    EXPECT_EQ(m_set->GetCurrentIndex(), 9);
    EXPECT_EQ(Boxes(restored), std::make_pair(1, 0));
    for (auto* g : groups)
        delete g;
}

TEST_F(TexturesPaletteTest, ByDefaultItIsTheHiddenSecondTabBesideTheBrushes)
{
    FillThree();
    CPaletteGroupWindow* groups[4] = {};
    for (auto*& g : groups)
        g = new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true);
    auto* palette = new CTexturesPalette(11304);
    palette->RestorePlace(groups, 4);
    EXPECT_EQ(palette->GetHostWindow(), groups[3]);
    EXPECT_EQ(palette->GetSavedIndex(), 1);
    EXPECT_FALSE(palette->IsSavedFront());
    EXPECT_EQ(palette->GetSize(), CIntPoint(210, 150));
    for (auto* g : groups)
        delete g;
}

// A texture from an object needs the engine's objects; the palette stays out of a window.
class TexturesFromObjectsTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        ASSERT_TRUE(AllocThumbnailBuffer());
        ASSERT_TRUE(StartPatternTile());
        SetTextureSet(&m_set);
        g_nameEntryService.Install(&m_names);
        w32test::ScriptMessageBoxes(&m_boxes);
    }
    void TearDown() override
    {
        g_nameEntryService.Remove();
        SetTextureSet(nullptr);
        m_set.RemoveAllEntries();
        m_set.SetModified(0);
        StopPatternTile();
        FreeThumbnailBuffer();
        CEngineFixture::TearDown();
    }
    CTextureSet m_set;
    kiln_test::CScriptedNameEntry m_names;
    std::vector<std::string> m_boxes;
};

TEST_F(TexturesFromObjectsTest, ADroppedObjectBecomesTheCurrentTextureUnderAFreeName)
{
    m_set.AppendEntry(MakeTexture("Paper", 1, 1));
    CTexturesPalette palette(11304);
    CObjectLayer* object = MakeObject(70, 70, COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(object->SetName("Paper"));
    // The object's name is taken: asked again, then "Stone".
    m_names.m_answers = {std::string("Paper"), std::string("Stone")};
    EXPECT_EQ(palette.AddTextureFromObject(object, nullptr), 1);
    ASSERT_EQ(m_names.m_questions.size(), 2u);
    EXPECT_EQ(m_names.m_questions[0].m_proposed, "Paper");
    EXPECT_EQ(m_names.m_questions[1].m_proposed, "Paper");
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"The name 'Paper' is already used."}));
    ASSERT_EQ(m_set.GetCount(), 2);
    EXPECT_STREQ(m_set.EntryName(1), "Stone");
    EXPECT_EQ(m_set.GetCurrentIndex(), 1);
    EXPECT_EQ(m_set.GetEntry(1)->GetPattern()->GetSize(), CIntPoint(70, 70));
    // A new texture is scaled and not inverted; the boxes left Paper's flags.
    EXPECT_EQ(palette.GetControl(TEXTURES_INVERT_BOX)->GetValue(), 0);
    EXPECT_EQ(palette.GetControl(TEXTURES_SCALE_BOX)->GetValue(), 1);
    // Cancel adds nothing.
    m_names.m_answers = {std::nullopt};
    EXPECT_EQ(palette.AddTextureFromObject(object, nullptr), 0);
    EXPECT_EQ(m_set.GetCount(), 2);
    EXPECT_EQ(m_set.GetCurrentIndex(), 1);
}

} // namespace
