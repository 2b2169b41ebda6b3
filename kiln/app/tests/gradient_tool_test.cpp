// The Gradient tool on a real document window: the drag by shape and modifiers, the gradient
// recorded on the selected object with its pixels, undo and redo, and the refusals.
#include <win32.h>
#include <win32_harness.h>

#include <cstdint>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/fills.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/gradient_drag.h"
#include "kiln/tools/tool_dispatch.h"

namespace
{

class CTestGradient final : public ICurrentGradient
{
public:
    const CGradient* GetCurrentGradient() override { return m_gradient; }
    const CGradient* m_gradient = nullptr;
};

class GradientToolTest : public kiln_test::CProgramDocumentTest
{
protected:
    GradientToolTest()
    {
        // Entry i: red 255 - i, green i, blue 7.
        for (int i = 0; i < GRADIENT_ENTRIES; ++i)
        {
            const std::uint16_t color[4] = {static_cast<std::uint16_t>(255 - i),
                                            static_cast<std::uint16_t>(i), 7, 0};
            m_gradient.SetColor(i, color);
        }
        m_current.m_gradient = &m_gradient;
    }
    void InstallStepServices() override
    {
        m_previous = g_currentGradientService.Get();
        g_currentGradientService.Install(&m_current);
    }
    void RemoveStepServices() override { g_currentGradientService.Install(m_previous); }

    // A white 400 x 300 document at 1:1 with one selected object over all of it.
    CDocumentWindow* Open(int mode = COLOR_MODE_RGB, bool withObject = true)
    {
        auto* c = new CComposition(400, 300, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, nullptr);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(420, 320));
        if (!w)
            return nullptr;
        if (withObject)
        {
            m_object = new CObjectLayer(400, 300, mode, MakeWhiteColor(mode),
                                        GetModeChannelCount(mode), 3, 0);
            m_object->SetFillSource(1);
            EXPECT_EQ(c->AddObject(m_object, CIntPoint(0, 0)), 1);
            m_object->SetSelected(1);
        }
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        w->GetRefreshQueue()->DrainAll(1);
        g_app->SetCurrentTool(TOOLNO_GRADIENT);
        return w;
    }
    static CIntPoint View(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    int Pixel(int x, int y, int c)
    {
        int cancelled = 0;
        EXPECT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
        return kiln_test::LevelPixel(m_object->GetLevel0(), x, y, c);
    }
    // The object's last record when it is a gradient fill.
    bool LastGradient(CGradientRecord* record)
    {
        COperationJournal* journal = m_object->GetJournal();
        if (!journal || journal->GetCount() == 0)
            return false;
        std::vector<std::uint8_t> bytes(4096);
        int position = 0;
        int length = 0;
        if (!journal->GetRecord(journal->GetCount() - 1, &position, bytes.data(), &length))
            return false;
        return GetOperationRegistry()->GetIdAt(position) == OP_GRADIENT_FILL &&
               ParseGradientRecord(bytes.data(), record);
    }
    // The press, the moves and the release queued on the screen, Alt going down before the
    // move of each index in altDownAt. Once the press has arrived the window takes it, and its
    // loop follows the rest; the cursor rests at every point for a few passes, so that the
    // loop, which also looks at the keys on every pass, reads each one. The queued mouse
    // messages go afterwards: the press must not arrive a second time.
    static void Press(CDocumentWindow* w, CIntPoint from, const std::vector<CIntPoint>& to,
                      const std::vector<int>& altDownAt = {})
    {
        kiln_test::QueueDrag(w, from, to, 4, 5, [&](int i) {
            for (int k : altDownAt)
                if (k == i)
                    w32::HarnessKeyDown(VK_MENU);
        });
        w->OnButtonDown(from);
        w->FlushMouseMessages();
        w32::HarnessPumpUntilIdle();
        if (!altDownAt.empty())
        {
            w32::HarnessKeyUp(VK_MENU);
            w32::HarnessPumpUntilIdle();
        }
    }

    CGradient m_gradient;
    CTestGradient m_current;
    ICurrentGradient* m_previous = nullptr;
    CObjectLayer* m_object = nullptr;
};

TEST_F(GradientToolTest, ALineDragFillsFromThePressToTheReleaseAndUndoes)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->ViewPointToImage(View(w, 100, 50)), CIntPoint(100, 50));
            ASSERT_EQ(Pixel(90, 10, 1), 255);
            Press(w, View(w, 100, 50), {View(w, 120, 52), View(w, 150, 50)});
            CGradientRecord record;
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_start, CRealPoint(100, 50));
            EXPECT_EQ(record.m_end, CRealPoint(150, 50));
            EXPECT_EQ(Pixel(90, 10, 1), 0) << "entry 0 before the start";
            EXPECT_EQ(Pixel(100, 200, 0), 255);
            EXPECT_EQ(Pixel(125, 10, 1), 128) << "the middle entry half way";
            EXPECT_EQ(Pixel(160, 10, 1), 255) << "entry 255 beyond the end";
            EXPECT_EQ(Pixel(160, 10, 2), 7);

            CImageDocument* d = w->GetDocument();
            ASSERT_TRUE(d->CanUndo());
            ASSERT_TRUE(d->Undo());
            EXPECT_EQ(Pixel(160, 10, 1), 255);
            EXPECT_EQ(Pixel(160, 10, 2), 255) << "white again";
            EXPECT_EQ(Pixel(90, 10, 1), 255);
            ASSERT_TRUE(d->Redo());
            EXPECT_EQ(Pixel(90, 10, 1), 0);
            EXPECT_EQ(Pixel(160, 10, 2), 7);
        });
}

TEST_F(GradientToolTest, ALineDraggedBackwardsKeepsItsDirectionAndADiamondIsNormalised)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            Press(w, View(w, 150, 80), {View(w, 120, 60), View(w, 100, 40)});
            CGradientRecord record;
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_start, CRealPoint(150, 80));
            EXPECT_EQ(record.m_end, CRealPoint(100, 40));
            EXPECT_EQ(Pixel(160, 90, 1), 0) << "entry 0 on the press side";

            m_gradient.SetShape(GRADIENT_SHAPE_DIAMOND);
            Press(w, View(w, 150, 80), {View(w, 120, 60), View(w, 100, 40)});
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_shape, GRADIENT_SHAPE_DIAMOND);
            EXPECT_EQ(record.m_start, CRealPoint(100, 40));
            EXPECT_EQ(record.m_end, CRealPoint(150, 80));
        });
}

TEST_F(GradientToolTest, ShiftSnapsTheLineAndEqualOffsetsGoVertical)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            w32::HarnessKeyDown(VK_SHIFT);
            Press(w, View(w, 100, 100), {View(w, 140, 110), View(w, 160, 115)});
            CGradientRecord record;
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_start, CRealPoint(100, 100));
            EXPECT_EQ(record.m_end, CRealPoint(160, 100));
            Press(w, View(w, 100, 100), {View(w, 130, 130)});
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_end, CRealPoint(100, 130));
            w32::HarnessKeyUp(VK_SHIFT);
            w32::HarnessPumpUntilIdle();
        });
}

TEST_F(GradientToolTest, AltInTheMiddleOfAnEllipseDragCentresItOnThePressWithoutAMove)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            m_gradient.SetShape(GRADIENT_SHAPE_ELLIPSE);
            const CIntPoint c = View(w, 230, 140);
            // Alt goes down once the cursor is at its last place; the passes after it stay there.
            Press(w, View(w, 200, 120), {View(w, 215, 130), c, c, c, c, c, c}, {2});
            CGradientRecord record;
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_shape, GRADIENT_SHAPE_ELLIPSE);
            EXPECT_EQ(record.m_start, CRealPoint(170, 100));
            EXPECT_EQ(record.m_end, CRealPoint(230, 140));

            // Without Alt the box runs from the press.
            Press(w, View(w, 200, 120), {View(w, 215, 130), c, c});
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_start, CRealPoint(200, 120));
            EXPECT_EQ(record.m_end, CRealPoint(230, 140));
        });
}

TEST_F(GradientToolTest, AClickAppliesOnlyTheConeAtThePress)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            CImageDocument* d = w->GetDocument();
            Press(w, View(w, 120, 90), {});
            EXPECT_FALSE(d->CanUndo()) << "a Line click does nothing";
            m_gradient.SetShape(GRADIENT_SHAPE_RECTANGLE);
            Press(w, View(w, 120, 90), {});
            EXPECT_FALSE(d->CanUndo()) << "nor does a Rectangle click";

            m_gradient.SetShape(GRADIENT_SHAPE_CONE);
            Press(w, View(w, 120, 90), {View(w, 200, 200)});
            CGradientRecord record;
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_shape, GRADIENT_SHAPE_CONE);
            EXPECT_EQ(record.m_start, CRealPoint(120, 90));
            EXPECT_EQ(record.m_end, CRealPoint(120, 90));
            EXPECT_TRUE(d->CanUndo());
        });
}

TEST_F(GradientToolTest, ZoomedOutTheClientPointsBecomeImagePixels)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            w->ZoomToStep(-1);
            w32::HarnessPumpUntilIdle();
            ASSERT_EQ(w->GetComposition()->GetViewLevel(), 0);
            const CIntPoint from = View(w, 100, 50);
            const CIntPoint to = View(w, 160, 90);
            ASSERT_EQ(to - from, CIntPoint(30, 20)) << "two image pixels a client pixel";
            Press(w, from, {to});
            CGradientRecord record;
            ASSERT_TRUE(LastGradient(&record));
            EXPECT_EQ(record.m_start, CRealPoint(100, 50));
            EXPECT_EQ(record.m_end, CRealPoint(160, 90));
        });
}

TEST_F(GradientToolTest, ALineDraggedBackToThePressLeavesNothingAndFreesTheCursor)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            std::vector<COLORREF> before;
            const CIntRect view = w->GetViewRect();
            for (int y = view.top; y < view.bottom; y += 4)
                for (int x = view.left; x < view.right; x += 4)
                {
                    const CIntPoint s = w->ClientToScreenPoint(CIntPoint(x, y));
                    before.push_back(w32::HarnessScreenPixel(s.x, s.y));
                }
            Press(w, View(w, 100, 100), {View(w, 160, 140), View(w, 100, 100)});
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            CGradientRecord record;
            EXPECT_FALSE(LastGradient(&record));
            std::vector<COLORREF> after;
            for (int y = view.top; y < view.bottom; y += 4)
                for (int x = view.left; x < view.right; x += 4)
                {
                    const CIntPoint s = w->ClientToScreenPoint(CIntPoint(x, y));
                    after.push_back(w32::HarnessScreenPixel(s.x, s.y));
                }
            EXPECT_EQ(after, before) << "the line shown on the way is gone";
            RECT clip{};
            ASSERT_TRUE(GetClipCursor(&clip));
            EXPECT_EQ(clip.left, 0);
            EXPECT_EQ(clip.top, 0);
            EXPECT_EQ(clip.right, 1024);
            EXPECT_EQ(clip.bottom, 768);
        });
}

TEST_F(GradientToolTest, AnIndexDocumentIsRefusedWithItsMessage)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(COLOR_MODE_INDEXED);
            ASSERT_NE(w, nullptr);
            m_boxes.clear();
            Press(w, View(w, 100, 50), {View(w, 150, 50)});
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0], "The Gradient tool does not work in Index 256 mode.");
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            CGradientRecord record;
            EXPECT_FALSE(LastGradient(&record));
        });
}

TEST_F(GradientToolTest, WithoutAGradientOrAnObjectNothingHappens)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            m_current.m_gradient = nullptr;
            const size_t beeps = w32::HarnessBeepLog().size();
            Press(w, View(w, 100, 50), {View(w, 150, 50)});
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            m_current.m_gradient = &m_gradient;

            CDocumentWindow* empty = Open(COLOR_MODE_RGB, false);
            ASSERT_NE(empty, nullptr);
            ASSERT_EQ(empty->GetComposition()->GetObjectCount(), 0);
            m_boxes.clear();
            Press(empty, View(empty, 100, 50), {View(empty, 150, 50)});
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
            EXPECT_TRUE(m_boxes.empty());
            EXPECT_FALSE(empty->GetDocument()->CanUndo());
        });
}

} // namespace
