// The Brushes palette in the running program: a tile pressed on the screen makes its brush the
// application's current one, which the open document's nib takes and the brush tool paints
// with, and a double click renames the brush through the name dialog; an object handed to the
// Textures palette becomes the current texture under the name typed.
#include "kiln/testing/program_session.h"

#include "kiln/dialogs/name_dialog.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/paint/texture_set.h"
#include "kiln/palettes/brushes_palette.h"
#include "kiln/palettes/textures_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/ui/palette_group_window.h"

namespace
{

// A set of one brush: the default brush at another size.
CBrushSet* MakeSet(const char* name, const char* brush, int size)
{
    CThumbnail picture;
    picture.Clear();
    auto* set = new CBrushSet(name, &picture);
    auto* descriptor = new CBrushDescriptor;
    g_app->ResetCurrentBrush();
    descriptor->CopyParametersFrom(*g_app->GetCurrentBrush());
    descriptor->SetParam(BRUSH_PARAM_SIZE, size);
    set->AppendBrush(new CNamedBrush(descriptor, brush));
    return set;
}

class BrushesPaletteSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    // The program's Brushes palette in front, showing the sets as they are now; one of the
    // test's own while the start makes none.
    void ShowPalette()
    {
        m_palette = GetPalettes().brushes;
        if (!m_palette)
        {
            m_palette = CreateBrushesPalette(11303);
            if (!m_palette)
                return;
            m_group = new CPaletteGroupWindow(CIntRect(500, 100, 710, 250), true);
            m_group->AddPalette(m_palette);
        }
        m_palette->ShowAsFrontTab();
        m_palette->SetSize(CIntPoint(210, 150));
        m_palette->RefillVariantButton();
        m_palette->RedrawList();
        w32::HarnessPumpUntilIdle();
    }
    // The test's group window goes with its palette; the sets count as saved, so the exit
    // asks nothing.
    void ClosePalette()
    {
        delete m_group;
        m_group = nullptr;
        g_app->GetBrushSetManager()->SetModified(0);
    }
    // The screen point of a palette point.
    CIntPoint Screen(CIntPoint p) const
    {
        return m_palette->GetHostWindow()->ClientToScreenPoint(p);
    }

    std::string m_tiff;
    CPaletteGroupWindow* m_group = nullptr;
    CBrushesPalette* m_palette = nullptr;
};

TEST_F(BrushesPaletteSessionTest, APressedTileBecomesTheBrushTheDocumentPaintsWith)
{
    int sizeAfterPress = -1, nibAfterPress = -1, storedRound = -1, changesNamed = 0;
    std::string renamed;
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle([&] {
        CBrushSetManager* sets = g_app->GetBrushSetManager();
        ASSERT_NE(sets, nullptr);
        sets->RemoveAllSets();
        sets->AppendSet(MakeSet("Round", "Small", 4));
        sets->AppendSet(MakeSet("Big", "Huge", 57));
        sets->SelectSet(0);
        ShowPalette();
        ASSERT_NE(m_palette, nullptr);
        ASSERT_EQ(g_app->GetCurrentBrush()->GetParam(BRUSH_PARAM_SIZE), 4);
        g_app->GetCurrentBrush()->SetParam(BRUSH_PARAM_SIZE, 11);
        const CIntPoint tile = Screen(CIntPoint(72, 74));
        w32::HarnessClick(tile.x, tile.y);
    });
    WhenIdle([&] {
        sizeAfterPress = g_app->GetCurrentBrush()->GetParam(BRUSH_PARAM_SIZE);
        CBrushNib* nib = g_app->GetActiveDocument()->GetComposition()->GetBrushNib();
        ASSERT_NE(nib, nullptr);
        nibAfterPress = nib->GetParam(BRUSH_PARAM_SIZE);
        storedRound = g_app->GetBrushSetManager()
                          ->GetSet(0)
                          ->GetBrush(0)
                          ->GetDescriptor()
                          ->GetParam(BRUSH_PARAM_SIZE);
        // The double click renames the selected brush of the set through the name dialog.
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            ++changesNamed;
            renamed = w32::HarnessItemText(d.m_hwnd, NAME_DIALOG_EDIT) + "|" + d.m_caption;
            SetDlgItemTextA(d.m_hwnd, NAME_DIALOG_EDIT, "");
            w32::HarnessTypeIntoItem(d.m_hwnd, NAME_DIALOG_EDIT, "Enormous");
            w32::HarnessPumpUntilIdle();
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        // Within the step, so that no later step runs in the dialog's loop.
        m_palette->OnDoubleClick(CIntPoint(72, 74));
    });
    WhenIdle([&] {
        EXPECT_STREQ(g_app->GetBrushSetManager()->GetSet(1)->GetBrush(0)->GetName(), "Enormous");
        ClosePalette();
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(sizeAfterPress, 57);
    EXPECT_EQ(nibAfterPress, 57) << "the nib strokes paint with";
    EXPECT_EQ(storedRound, 11) << "the edit went back into Round's brush";
    EXPECT_EQ(changesNamed, 1);
    EXPECT_EQ(renamed, "Huge|Name Brush");
}

TEST_F(BrushesPaletteSessionTest, TheBrushOfAPressedTileIsTheOneThatPaints)
{
    int beforeSmall = -1, afterSmall = -1, centreSmall = -1;
    int beforeBig = -1, afterBig = -1, centreBig = -1;
    CObjectLayer* object = nullptr;
    CDocumentWindow* window = nullptr;
    // The object's red at a document point, its history brought up to date.
    auto red = [&](int x, int y) {
        int cancelled = 0;
        EXPECT_TRUE(object->UpdateLevel(0, 0, &cancelled));
        return kiln_test::LevelPixel(object->GetLevel0(), x - 20, y - 10, 0);
    };
    // A click with the brush: one dab at the point.
    auto dab = [&](int x, int y) {
        const CIntPoint v = window->ImagePointToView(CIntPoint(x, y));
        kiln_test::Drag(window, v, {v});
    };
    WhenIdle([&] {
        CBrushSetManager* sets = g_app->GetBrushSetManager();
        sets->RemoveAllSets();
        sets->AppendSet(MakeSet("Round", "Small", 4));
        sets->AppendSet(MakeSet("Big", "Huge", 57));
        sets->SelectSet(0);
        ShowPalette();
        ASSERT_NE(m_palette, nullptr);
        // A white 300 x 200 document with a white 200 x 150 object at (20, 10), at 1:1.
        auto* c = new CComposition(300, 200, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        object = new CObjectLayer(200, 150, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 3,
                                  0);
        for (int channel = 0; channel < 3; ++channel)
            kiln_test::PaintLevel(object->GetLevel0(), channel, [](int, int) { return 255; });
        ASSERT_TRUE(c->AddObject(object, CIntPoint(20, 10)));
        object->SetSelected(1);
        window = OpenComposition(c, CIntPoint(400, 300));
        ASSERT_NE(window, nullptr);
        window->ZoomToStep(0);
        window->Activate();
        w32::HarnessPumpUntilIdle();
        g_app->SetCurrentTool(TOOLNO_BRUSH);
        // 10 pixels beside the dab is outside a 4-pixel brush...
        beforeSmall = red(60, 90);
        dab(60, 80);
        afterSmall = red(60, 90);
        centreSmall = red(60, 80);
        const CIntPoint tile = Screen(CIntPoint(72, 74));
        w32::HarnessClick(tile.x, tile.y);
    });
    WhenIdle([&] {
        ASSERT_EQ(g_app->GetCurrentBrush()->GetParam(BRUSH_PARAM_SIZE), 57);
        // ... and 15 pixels beside it inside a 57-pixel one.
        beforeBig = red(140, 95);
        dab(140, 80);
        afterBig = red(140, 95);
        centreBig = red(140, 80);
        CloseAllDocumentWindows();
        ClosePalette();
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(beforeSmall, 255);
    EXPECT_LT(centreSmall, 255) << "the small brush paints";
    EXPECT_EQ(afterSmall, 255) << "10 pixels off a 4-pixel brush";
    EXPECT_EQ(beforeBig, 255);
    EXPECT_LT(centreBig, 255);
    EXPECT_LT(afterBig, 255) << "15 pixels off a 57-pixel brush";
}

} // namespace

namespace
{

class TexturesPaletteSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    std::string m_tiff;
};

TEST_F(TexturesPaletteSessionTest, AnObjectDroppedOnThePaletteBecomesTheCurrentTexture)
{
    int added = -1, count = -1, current = -1, before = -1;
    std::string name, proposed, caption;
    CIntPoint patternSize;
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle([&] {
        CTextureSet* textures = g_app->GetTextureManager();
        ASSERT_NE(textures, nullptr);
        before = textures->GetCount();
        CTexturesPalette* palette = GetPalettes().textures;
        std::unique_ptr<CTexturesPalette> own;
        if (!palette)
        {
            own.reset(CreateTexturesPalette(11304));
            palette = own.get();
        }
        ASSERT_NE(palette, nullptr);
        CComposition* c = g_app->GetActiveDocument()->GetComposition();
        ASSERT_GT(c->GetObjectCount(), 0);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            caption = d.m_caption;
            proposed = w32::HarnessItemText(d.m_hwnd, NAME_DIALOG_EDIT);
            SetDlgItemTextA(d.m_hwnd, NAME_DIALOG_EDIT, "");
            w32::HarnessTypeIntoItem(d.m_hwnd, NAME_DIALOG_EDIT, "Photo grain");
            w32::HarnessPumpUntilIdle();
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        added = palette->AddTextureFromObject(c->GetObject(0), c->GetColorTable());
        count = textures->GetCount();
        current = textures->GetCurrentIndex();
        name = textures->EntryName(count - 1) ? textures->EntryName(count - 1) : "";
        if (CTextureEntry* entry = textures->GetEntry(count - 1))
            patternSize = entry->GetPattern()->GetSize();
        // The test's texture is no user's: the set is not written at the end.
        textures->DeleteEntry(count - 1);
        textures->SetModified(0);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(caption, "Name Texture");
    EXPECT_FALSE(proposed.empty()) << "the object's name";
    EXPECT_LE(proposed.size(), 12u);
    EXPECT_EQ(count, before + 1);
    EXPECT_EQ(current, count - 1);
    EXPECT_EQ(name, "Photo grain");
    EXPECT_EQ(patternSize, CIntPoint(300, 200)) << "the object's size";
}

} // namespace
