// The text tool in the running program: a click, the scripted text dialog and the text object
// it leaves in the document, on the screen and through undo and redo.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/string_items.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/tile.h"
#include "kiln/tools/text_raster.h"
#include "kiln/tools/text_tool.h"
#include "kiln/tools/tool_dispatch.h"

#include <string>
#include <vector>

namespace
{

using namespace w32;

class CRedPaint final : public IStrokePalettes
{
public:
    void GetPaintColorForMode(int, const CColorTable*, CColor* color) override
    {
        *color = CColor(220, 30, 40, 0);
    }
    int IsStampAligned() override { return 0; }
    void SetPaintWithBackground(int flag) override { m_paintWithBackground = flag; }
    int m_paintWithBackground = 0;
};

class TextToolWindowTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        if (m_withPalettes)
            g_strokePalettesService.Install(&m_paint);
    }
    void RemoveStepServices() override
    {
        if (m_withPalettes)
            g_strokePalettesService.Remove();
    }
    CDocumentWindow* Open()
    {
        CDocumentWindow* w =
            OpenComposition(new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr),
                            CIntPoint(400, 300));
        if (w)
        {
            w->ZoomToStep(0);
            HarnessPumpUntilIdle();
        }
        return w;
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            HarnessAdvanceClock(50);
            HarnessPumpUntilIdle();
        }
    }
    static COLORREF ScreenPixel(CDocumentWindow* w, CIntPoint image)
    {
        const CIntPoint v = w->ImagePointToView(image);
        POINT p{v.x, v.y};
        ClientToScreen(w->GetHandle(), &p);
        return HarnessScreenPixel(p.x, p.y);
    }
    // The script of a dialog that types the text and sets pixels, size and border.
    static void QueueText(const char* text, int size, int border, bool antiAliased = false)
    {
        HarnessQueueDialogScript(
            [=](const HarnessDialog& d)
            {
                EXPECT_EQ(d.m_caption, "Text");
                EXPECT_TRUE(d.m_modal);
                SendDlgItemMessageA(d.m_hwnd, TEXT_ITEM_UNIT, CB_SETCURSEL, 1, 0);
                SetDlgItemTextA(d.m_hwnd, TEXT_ITEM_SIZE, std::to_string(size).c_str());
                SetDlgItemTextA(d.m_hwnd, TEXT_ITEM_BORDER, std::to_string(border).c_str());
                if (antiAliased)
                    HarnessClickItem(d.m_hwnd, TEXT_ITEM_ANTIALIASED);
                HarnessTypeIntoItem(d.m_hwnd, TEXT_ITEM_TEXT, text);
                HarnessPumpUntilIdle();
                HarnessClickItem(d.m_hwnd, IDOK);
            });
    }
    void SetUp() override
    {
        kiln_test::CProgramDocumentTest::SetUp();
        FreeTextFontList();
    }
    void TearDown() override
    {
        FreeTextFontList();
        kiln_test::CProgramDocumentTest::TearDown();
    }

    bool m_withPalettes = true;
    CRedPaint m_paint;
};

TEST_F(TextToolWindowTest, WithoutThePaletteColourTheClickIsRefused)
{
    m_withPalettes = false;
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            g_app->SetCurrentTool(TOOLNO_TEXT);
            g_strokePalettesService.Remove();
            const std::size_t beeps = HarnessBeepLog().size();
            const std::size_t dialogs = HarnessDialogLog().size();
            w->OnButtonDown(w->ImagePointToView(CIntPoint(50, 50)));
            EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
            EXPECT_EQ(HarnessDialogLog().size(), dialogs);
            EXPECT_EQ(w->GetComposition()->GetObjectCount(), 0);
            EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_TEXT);
        });
}

TEST_F(TextToolWindowTest, OkMakesASelectedTextObjectWhoseTextStartsAtTheClick)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            CComposition* c = w->GetComposition();
            Settle();
            ASSERT_EQ(ScreenPixel(w, CIntPoint(80, 70)), RGB(255, 255, 255));
            g_app->SetCurrentTool(TOOLNO_TEXT);
            const CIntPoint click(60, 50);
            QueueText("IIII", 60, 6);
            w->OnButtonDown(w->ImagePointToView(click));
            ASSERT_EQ(c->GetObjectCount(), 1);
            CObjectLayer* object = c->GetObject(0);
            EXPECT_TRUE(object->IsSelected());
            EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_SELECT);
            CTextBlock* block = object->GetTextBlock();
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->GetSize(), 60);
            EXPECT_EQ(block->GetMargin(), 6);
            EXPECT_EQ(block->GetColor().GetChannel(0), 220);
            EXPECT_EQ(block->GetColor().GetChannel(2), 40);
            EXPECT_EQ(object->GetPosition(), click - CIntPoint(6, 6));
            EXPECT_EQ(object->GetSize(), MeasureTextBlock(block, 1));
            EXPECT_EQ(object->GetChannelCount(), 4);

            // The coverage channel is what the rasteriser draws of the block, the colour
            // channels the palette's colour.
            CTile* expected = new CTile;
            ASSERT_TRUE(RasteriseTextTile(expected, 0, 0, 0, block));
            CTiledImage* level = object->GetLevel(0);
            const CIntPoint size = object->GetSize();
            int mismatches = 0;
            CIntPoint text(-1, -1);
            CIntPoint clear(-1, -1);
            for (int y = 0; y < std::min(size.y, TILE_SIZE); ++y)
                for (int x = 0; x < std::min(size.x, TILE_SIZE); ++x)
                {
                    const int coverage = kiln_test::PixelOf(expected, x, y);
                    mismatches += kiln_test::LevelPixel(level, x, y, 3) != coverage;
                    mismatches += kiln_test::LevelPixel(level, x, y, 0) != 220;
                    mismatches += kiln_test::LevelPixel(level, x, y, 1) != 30;
                    if (coverage == 255 && text.x < 0 && x > 10 && y > 20)
                        text = CIntPoint(x, y);
                    if (coverage == 0 && clear.x < 0 && x > 10 && y > 20)
                        clear = CIntPoint(x, y);
                }
            expected->Delete(1);
            EXPECT_EQ(mismatches, 0);
            ASSERT_GE(text.x, 0);
            ASSERT_GE(clear.x, 0);
            // The text was drawn from the click: its first ink lies right of and below it.
            EXPECT_GE(object->GetPosition().x + text.x, click.x);

            Settle();
            const CIntPoint textAt = object->GetPosition() + text;
            const CIntPoint clearAt = object->GetPosition() + clear;
            EXPECT_EQ(ScreenPixel(w, textAt), RGB(220, 30, 40));
            EXPECT_EQ(ScreenPixel(w, clearAt), RGB(255, 255, 255));

            // Making the text is no step of the object's history: Undo and Redo leave it.
            CImageDocument* doc = w->GetDocument();
            EXPECT_EQ(doc->CanUndo(), 0);
            EXPECT_EQ(doc->CanRedo(), 0);
            EXPECT_TRUE(doc->Undo());
            EXPECT_TRUE(doc->Redo());
            w->MarkAllRefreshes(1);
            w->RestartRenderJob();
            Settle();
            EXPECT_EQ(c->GetObjectCount(), 1);
            EXPECT_EQ(ScreenPixel(w, textAt), RGB(220, 30, 40));
            EXPECT_EQ(ScreenPixel(w, clearAt), RGB(255, 255, 255));
        });
}

TEST_F(TextToolWindowTest, CancelOrABlankTextLeavesNothingAndTheToolStays)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            g_app->SetCurrentTool(TOOLNO_TEXT);
            HarnessQueueDialogScript(
                [](const HarnessDialog& d)
                {
                    HarnessTypeIntoItem(d.m_hwnd, TEXT_ITEM_TEXT, "Not this");
                    HarnessPumpUntilIdle();
                    HarnessClickItem(d.m_hwnd, IDCANCEL);
                });
            w->OnButtonDown(w->ImagePointToView(CIntPoint(40, 40)));
            QueueText("   ", 30, 2);
            w->OnButtonDown(w->ImagePointToView(CIntPoint(40, 40)));
            ASSERT_EQ(HarnessDialogLog().size(), 2u);
            EXPECT_EQ(HarnessDialogLog()[0].m_templateName, "TEXT_DIALOG");
            EXPECT_EQ(w->GetComposition()->GetObjectCount(), 0);
            EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_TEXT);
            EXPECT_STREQ(GetRememberedText(), "   ");
        });
}

TEST_F(TextToolWindowTest, AClickOutsideTheViewOpensNoDialog)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            g_app->SetCurrentTool(TOOLNO_TEXT);
            const CIntRect view = w->GetViewRect();
            w->OnButtonDown(CIntPoint(view.right + 5, view.bottom + 5));
            EXPECT_TRUE(HarnessDialogLog().empty());
            EXPECT_EQ(w->GetComposition()->GetObjectCount(), 0);
        });
}

TEST_F(TextToolWindowTest, ANewTextDeselectsTheOthersAndAZoomedOutClickPlacesAtFullSize)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            CComposition* c = w->GetComposition();
            g_app->SetCurrentTool(TOOLNO_TEXT);
            QueueText("First", 20, 3);
            w->OnButtonDown(w->ImagePointToView(CIntPoint(10, 10)));
            ASSERT_EQ(c->GetObjectCount(), 1);
            w->ZoomToStep(-1);
            HarnessPumpUntilIdle();
            const CIntPoint click = w->ImagePointToView(CIntPoint(200, 120));
            const CIntPoint image = w->ViewPointToImage(click);
            g_app->SetCurrentTool(TOOLNO_TEXT);
            // The dialog offers the last text again, as typed.
            HarnessQueueDialogScript(
                [](const HarnessDialog& d)
                {
                    EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_TEXT), "First");
                    EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_BORDER), "3");
                    HarnessClickItem(d.m_hwnd, IDOK);
                });
            w->OnButtonDown(click);
            ASSERT_EQ(c->GetObjectCount(), 2);
            CObjectLayer* second = c->GetObject(1);
            CObjectLayer* first = c->GetObject(0);
            if (second->GetPosition() == CIntPoint(7, 7))
                std::swap(first, second);
            EXPECT_EQ(first->GetPosition(), CIntPoint(7, 7));
            EXPECT_FALSE(first->IsSelected());
            EXPECT_TRUE(second->IsSelected());
            EXPECT_EQ(second->GetPosition(), image - CIntPoint(3, 3));
            EXPECT_GE(image.x, 198);
            EXPECT_LE(image.x, 201);
            EXPECT_EQ(second->GetSize(), first->GetSize());
        });
}

TEST_F(TextToolWindowTest, AnAntiAliasedTextIsFourPixelsLargerAndShowsPartialCoverage)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            CComposition* c = w->GetComposition();
            g_app->SetCurrentTool(TOOLNO_TEXT);
            QueueText("Oo", 40, 2);
            w->OnButtonDown(w->ImagePointToView(CIntPoint(20, 20)));
            g_app->SetCurrentTool(TOOLNO_TEXT);
            QueueText("Oo", 40, 2, true);
            w->OnButtonDown(w->ImagePointToView(CIntPoint(20, 150)));
            ASSERT_EQ(c->GetObjectCount(), 2);
            CObjectLayer* sharp = c->GetObject(0);
            CObjectLayer* smooth = c->GetObject(1);
            if (smooth->GetTextBlock()->GetStyle() == 0)
                std::swap(sharp, smooth);
            EXPECT_EQ(smooth->GetTextBlock()->GetStyle(), TEXT_STYLE_ANTIALIASED);
            EXPECT_EQ(smooth->GetSize(), sharp->GetSize() + CIntPoint(4, 4));
            int partial = 0;
            int sharpPartial = 0;
            for (int y = 0; y < sharp->GetSize().y; ++y)
                for (int x = 0; x < sharp->GetSize().x; ++x)
                {
                    const int a = kiln_test::LevelPixel(smooth->GetLevel(0), x, y, 3);
                    const int b = kiln_test::LevelPixel(sharp->GetLevel(0), x, y, 3);
                    partial += a > 0 && a < 255;
                    sharpPartial += b > 0 && b < 255;
                }
            EXPECT_GT(partial, 20);
            EXPECT_EQ(sharpPartial, 0);
        });
}

TEST_F(TextToolWindowTest, OnlyTheDirectModeMarksTheNewObjectWithAnEmptyRecord)
{
    RunWith(
        [&]
        {
            std::vector<int> counts;
            for (int kiln : {0, 1})
            {
                CDocumentWindow* w =
                    OpenComposition(new CComposition(300, 200, 1, 300.0, 0, COLOR_MODE_RGB,
                                                     MakeWhiteColor(COLOR_MODE_RGB), kiln, nullptr),
                                    CIntPoint(300, 200));
                ASSERT_NE(w, nullptr);
                g_app->SetCurrentTool(TOOLNO_TEXT);
                QueueText("Mode", 30, 4);
                w->OnButtonDown(w->ImagePointToView(CIntPoint(30, 30)));
                ASSERT_EQ(w->GetComposition()->GetObjectCount(), 1);
                CObjectLayer* object = w->GetComposition()->GetObject(0);
                EXPECT_EQ(object->GetLevelCount(), kiln ? KILN_LEVEL_COUNT : 1);
                counts.push_back(object->GetJournal()->GetCount());
            }
            EXPECT_EQ(counts[0], counts[1] + 1);
        });
}

} // namespace
