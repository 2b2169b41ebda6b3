// The Brushes palette in the running program: a tile pressed on the screen makes its brush the
// application's current one, which the open document's nib takes, and a double click renames
// the brush through the name dialog.
#include "kiln/testing/program_session.h"

#include "kiln/dialogs/name_dialog.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/palettes/brushes_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/ui/palette_group_window.h"

namespace
{

CBrushSet* MakeSet(const char* name, const char* brush, int size)
{
    CThumbnail picture;
    picture.Clear();
    auto* set = new CBrushSet(name, &picture);
    auto* descriptor = new CBrushDescriptor;
    descriptor->SetParam(BRUSH_PARAM_SIZE, size);
    descriptor->SetParam(BRUSH_PARAM_OPACITY, 100);
    set->AppendBrush(new CNamedBrush(descriptor, brush));
    return set;
}

class BrushesPaletteSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    // The screen point of a palette point.
    CIntPoint Screen(CIntPoint p) const { return m_group->ClientToScreenPoint(p); }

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
        m_palette = CreateBrushesPalette(11303);
        ASSERT_NE(m_palette, nullptr);
        m_group = new CPaletteGroupWindow(CIntRect(500, 100, 710, 250), true);
        m_group->AddPalette(m_palette);
        m_group->SelectTab(0);
        m_group->Show();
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
        delete m_group;
        m_group = nullptr;
        g_app->GetBrushSetManager()->SetModified(0);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(sizeAfterPress, 57);
    EXPECT_EQ(nibAfterPress, 57) << "the nib strokes paint with";
    EXPECT_EQ(storedRound, 11) << "the edit went back into Round's brush";
    EXPECT_EQ(changesNamed, 1);
    EXPECT_EQ(renamed, "Huge|Name Brush");
}

} // namespace
