// The Picker and Swatches palettes in the running program: the Picker's slider gives the
// foreground that a brush stroke paints; an indexed document's colour table shows in the
// Swatches and the Swatches fill the custom table of the indexed mode; the shell's Picker hooks
// answer from the palette.
#include <win32.h>
#include <win32_harness.h>

#include <functional>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/palettes/swatches_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_shell.h"

namespace
{

using kiln_test::LevelPixel;

class ColorPalettesSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    // A white 400 x 300 document at 1:1 with one selected white object of 200 x 100 at
    // (50, 40).
    CDocumentWindow* Open(int mode, CColorTable* table = nullptr)
    {
        return OpenWithSelectedObject(mode, table, &m_object);
    }
    static CIntPoint View(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    int ObjectPixel(int x, int y, int c)
    {
        return LevelPixel(m_object->GetLevel0(), x - 50, y - 40, c);
    }
    // A click on the palette's control at a point of its own, through its group window.
    static void ClickIn(CPaletteBase* palette, CIntPoint p)
    {
        CIntPoint s = palette->GetHostWindow()->ClientToScreenPoint(p);
        w32::HarnessClick(s.x, s.y);
        w32::HarnessPumpUntilIdle();
    }

    // The step with the program's own services (a brush stroke needs its real nib); the
    // document is then left without changes, so the exit asks nothing.
    void RunWithProgramServices(std::function<void()> step)
    {
        WhenIdle(step);
        WhenIdle(
            []
            {
                CImageDocument* document = g_app->GetActiveDocument();
                if (document && document->GetComposition())
                    document->GetComposition()->MarkObjectsModified(0);
            });
        ASSERT_EQ(Run(), 0);
    }

    CObjectLayer* m_object = nullptr;
};

TEST_F(ColorPalettesSessionTest, ThePickersSliderGivesTheForegroundThatAStrokePaints)
{
    RunWithProgramServices(
        [&]
        {
            CPickerPalette* picker = GetPalettes().picker;
            CToolsPalette* tools = GetPalettes().tools;
            ASSERT_NE(picker, nullptr);
            ASSERT_NE(tools, nullptr);
            CDocumentWindow* w = Open(COLOR_MODE_RGB);
            ASSERT_NE(w, nullptr);
            picker->ShowAsFrontTab();
            w32::HarnessPumpUntilIdle();
            picker->SetModel(PICKER_MODEL_RGB);
            // The red slider's right end: 255. Green and blue stay 0.
            CIntRect red = picker->GetControl(PICKER_ID_SLIDER)->GetBounds();
            ClickIn(picker, CIntPoint(red.right - 4, red.top + 5));
            CColor foreground;
            tools->GetForegroundColor(COLOR_MODE_RGB, &foreground);
            EXPECT_EQ(foreground, CColor(255, 0, 0, 0));
            CColor shown;
            ASSERT_TRUE(GetUiShell()->GetPickerColor(COLOR_MODE_RGB, &shown));
            EXPECT_EQ(shown, CColor(255, 0, 0, 0));

            g_app->SetCurrentTool(TOOLNO_BRUSH);
            // The object filled white under the stroke, as a step of its history.
            ASSERT_EQ(w->GetDocument()->FillWithColor(CColor(255, 255, 255, 0), COLOR_MODE_RGB,
                                                      255),
                      1);
            int cancelled = 0;
            ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
            const int undo = m_object->GetUndoCount();
            kiln_test::Drag(w, View(w, 100, 80), {View(w, 100, 80)});
            EXPECT_EQ(m_object->GetUndoCount(), undo + 1);
            // The starter brush's dab at the press, (99, 79) of the image: red over white
            // leaves red full and takes green and blue down alike.
            EXPECT_EQ(ObjectPixel(99, 79, 0), 255);
            EXPECT_LT(ObjectPixel(99, 79, 1), 255);
            EXPECT_EQ(ObjectPixel(99, 79, 1), ObjectPixel(99, 79, 2));
            EXPECT_EQ(ObjectPixel(130, 80, 1), 255) << "away from the dab";
            ASSERT_TRUE(m_object->Undo());
            m_object->DiscardLevelTiles(0);
            ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
            EXPECT_EQ(ObjectPixel(99, 79, 1), 255);
            EXPECT_EQ(m_object->GetUndoCount(), undo);
        });
}

TEST_F(ColorPalettesSessionTest, TheShellSetsThePickerAndShowsIt)
{
    RunWith(
        [&]
        {
            CPickerPalette* picker = GetPalettes().picker;
            ASSERT_NE(picker, nullptr);
            GetPalettes().swatches->ShowAsFrontTab();
            w32::HarnessPumpUntilIdle();
            ASSERT_FALSE(picker->IsFrontTab());
            picker->SetModel(PICKER_MODEL_RGB);
            GetUiShell()->SetPickerColor(COLOR_MODE_RGB, CColor(12, 34, 56, 0));
            CColor rgb;
            picker->GetColor(COLOR_MODE_RGB, &rgb);
            EXPECT_EQ(rgb, CColor(12, 34, 56, 0));
            int v[4];
            picker->GetSliderValues(v);
            EXPECT_EQ(v[1], 34);
            GetUiShell()->ShowPickerPalette();
            EXPECT_TRUE(picker->IsFrontTab());
            EXPECT_TRUE(picker->GetHostWindow()->IsVisible());
        });
}

TEST_F(ColorPalettesSessionTest, AnIndexedDocumentsTableShowsInTheSwatchesAndTheyFillACustomTable)
{
    RunWith(
        [&]
        {
            CSwatchesPalette* swatches = GetPalettes().swatches;
            ASSERT_NE(swatches, nullptr);
            auto* table = new CColorTable;
            table->SetCube666();
            CDocumentWindow* w = Open(COLOR_MODE_INDEXED, table);
            ASSERT_NE(w, nullptr);
            // The document's activation hands its table over: each own swatch shows as the
            // table's nearest entry, a colour of the 6 x 6 x 6 cube.
            w->GetDocument()->Activate(1);
            ASSERT_TRUE(swatches->IsTableListCurrent());
            const CColorList& shown = swatches->GetTableList();
            ASSERT_EQ(shown.GetCount(), swatches->GetOwnList().GetCount());
            for (int i = 0; i < shown.GetCount(); ++i)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(shown.GetColor(i)->GetChannel(c) % 51, 0) << i;

            // "Load Color Index Table" shows the table itself and tells the composition.
            swatches->OnMenuCommand(IDS_LOAD_COLOR_INDEX_TABLE);
            EXPECT_EQ(shown.GetCount(), 256);
            EXPECT_EQ(w->GetComposition()->GetSwatchesShowColorTable(), 1);
            EXPECT_EQ(shown.GetColor(1)->GetChannel(0), 51);

            // The indexed mode's custom table comes from the own swatches.
            ISwatchesColors* colors = g_swatchesColorsService.Get();
            ASSERT_NE(colors, nullptr);
            CColorTable custom;
            ASSERT_EQ(colors->FillColorTable(&custom), 1);
            const CColor* first = swatches->GetOwnList().GetColor(0);
            EXPECT_EQ(custom.GetEntry(0)[0], first->GetChannel(0));
            EXPECT_EQ(custom.GetEntry(0)[1], first->GetChannel(1));
            EXPECT_EQ(custom.GetEntry(0)[2], first->GetChannel(2));
        });
}

TEST_F(ColorPalettesSessionTest, SwatchesAndThePickersModelComeBackAfterARestart)
{
    kiln_test::RemoveSettingsFile();
    std::vector<int> counts;
    CColor second;
    int model = -1;
    WhenIdle(
        [&]
        {
            CSwatchesPalette* swatches = GetPalettes().swatches;
            ASSERT_NE(swatches, nullptr);
            swatches->ShowAsFrontTab();
            w32::HarnessPumpUntilIdle();
            counts.push_back(swatches->GetOwnList().GetCount());
            second = *swatches->GetOwnList().GetColor(1);
            // Ctrl-click on the first swatch deletes it.
            w32::HarnessKeyDown(VK_CONTROL);
            w32::HarnessPumpUntilIdle();
            ClickIn(swatches, CIntPoint(6, 52 + 7));
            w32::HarnessKeyUp(VK_CONTROL);
            w32::HarnessPumpUntilIdle();
            counts.push_back(swatches->GetOwnList().GetCount());
            GetPalettes().picker->SetModel(PICKER_MODEL_HLS);
        });
    ASSERT_EQ(Run(), 0);
    CColor first;
    WhenIdle(
        [&]
        {
            counts.push_back(GetPalettes().swatches->GetOwnList().GetCount());
            first = *GetPalettes().swatches->GetOwnList().GetColor(0);
            model = GetPalettes().picker->GetModel();
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[1], counts[0] - 1);
    EXPECT_EQ(counts[2], counts[1]) << "Palette.pal was written at the exit";
    EXPECT_EQ(first, second);
    EXPECT_EQ(model, PICKER_MODEL_HLS);
    kiln_test::RemoveSettingsFile();
}

TEST_F(ColorPalettesSessionTest, ThePickerItemTogglesThePaletteWithItsCheck)
{
    std::vector<bool> shown;
    auto note = [&]
    {
        shown.push_back(GetPalettes().picker->IsShown());
        shown.push_back((GetMenuState(Shell().m_menu, ID_WINDOW_PICKER, MF_BYCOMMAND) &
                         MF_CHECKED) != 0);
    };
    WhenIdle(note);
    Command(ID_WINDOW_PICKER);
    WhenIdle(note);
    Command(ID_WINDOW_PICKER);
    WhenIdle(note);
    ASSERT_EQ(Run(), 0);
    // Behind the Swatches at first; the item brings it forward, then hides its group.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, false, false}));
}

} // namespace
