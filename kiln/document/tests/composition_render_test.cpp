// Render passes and the re-composition of view rectangles at different levels.
#include "kiln/testing/composition_fixture.h"

#include "kiln/foundation/memory.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/refusing_heap.h"

#include <cstdlib>

namespace
{

class RenderTest : public CCompositionFixture
{
protected:
    // A Kiln-mode document with one white object turned black by a recorded inversion.
    CompositionPtr MakeInvertedDocument()
    {
        CompositionPtr c = MakeComposition(1024, 1024, COLOR_MODE_RGB, 1);
        CObjectLayer* object = NewObject(300, 200, COLOR_MODE_RGB, 1);
        // New tiles start as the white background, as a new image's object does.
        object->SetFillSource(1);
        EXPECT_TRUE(object->RecordCheckpoint(0));
        EXPECT_TRUE(object->RecordInts(OP_INVERT));
        EXPECT_TRUE(c->AddObject(object, CIntPoint(100, 64)));
        return c;
    }
    static int Pixel(const CComposition& c, int level, int x, int y, int channel = 0)
    {
        return LevelPixel(c.GetCompositeImage()->GetLevel(level), x, y, channel);
    }
};

TEST_F(RenderTest, AViewRectangleIsRecompositedAtTheViewLevel)
{
    CompositionPtr c = MakeInvertedDocument();
    struct Case
    {
        int level;
        CIntPoint inside, outside, edge;
    };
    // The object covers (100, 64) - (400, 264) at level 0.
    const Case cases[] = {
        {0, CIntPoint(150, 100), CIntPoint(50, 50), CIntPoint(399, 263)},
        {3, CIntPoint(18, 12), CIntPoint(5, 5), CIntPoint(48, 32)},
    };
    for (const Case& k : cases)
    {
        c->SetViewLevel(k.level);
        ASSERT_EQ(c->GetViewLevel(), k.level);
        int cancelled = 0;
        ASSERT_TRUE(c->RecompositeRect(c->GetViewLevelRect(), 0, &cancelled, nullptr, nullptr));
        EXPECT_FALSE(cancelled);
        for (int ch = 0; ch < 3; ++ch)
        {
            EXPECT_EQ(Pixel(*c, k.level, k.inside.x, k.inside.y, ch), 0) << k.level;
            EXPECT_EQ(Pixel(*c, k.level, k.edge.x, k.edge.y, ch), 0) << k.level;
            EXPECT_EQ(Pixel(*c, k.level, k.outside.x, k.outside.y, ch), 255) << k.level;
        }
        EXPECT_EQ(CLevelCompositor(c->GetCompositeImage()->GetLevel(k.level))
                      .CountPendingTiles(c->GetViewLevelRect()),
                  0);
    }
}

TEST_F(RenderTest, ATileBudgetSpreadsTheWorkAndTheNextCallFinishesIt)
{
    CompositionPtr c = MakeInvertedDocument();
    CTiledImage* level0 = c->GetCompositeImage()->GetLevel(0);
    const CIntRect all = c->GetViewLevelRect();
    int cancelled = 0;
    int budget = 2;
    ASSERT_TRUE(c->RecompositeRect(all, 0, &cancelled, nullptr, &budget));
    const int left = CLevelCompositor(level0).CountPendingTiles(all);
    EXPECT_GT(left, 0);
    ASSERT_TRUE(c->RecompositeRect(all, 0, &cancelled, nullptr, nullptr));
    EXPECT_EQ(CLevelCompositor(level0).CountPendingTiles(all), 0);
    EXPECT_EQ(Pixel(*c, 0, 399, 263), 0);
}

TEST_F(RenderTest, RenderPassBracketsEveryVisibleObjectAndRestoresItsHistory)
{
    CompositionPtr c = MakeInvertedDocument();
    CObjectLayer* object = c->GetObject(0);
    CObjectLayer* hidden = NewObject(10, 10, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(hidden->RecordCheckpoint(0));
    hidden->SetVisible(0);
    ASSERT_TRUE(c->AddObject(hidden, CIntPoint(0, 0)));
    const int group = GetOperationRegistry()->FindPosition(OP_GROUP_BEGIN);
    int position = 0;
    ASSERT_TRUE(c->BeginRenderPass());
    EXPECT_EQ(object->GetUndoDepth(), 2);
    EXPECT_EQ(hidden->GetUndoDepth(), 3) << "invisible objects are not touched";
    ASSERT_TRUE(object->GetJournal()->GetPosition(0, &position));
    EXPECT_NE(position, group);
    ASSERT_TRUE(c->EndRenderPass());
    EXPECT_EQ(object->GetUndoDepth(), 3);
    ASSERT_TRUE(object->GetJournal()->GetPosition(0, &position));
    EXPECT_EQ(position, group);
    // RenderRect is a pass of its own around the compositing.
    int cancelled = 0;
    EXPECT_TRUE(c->RenderRect(CIntRect(0, 0, 1024, 1024), 0, &cancelled));
    EXPECT_EQ(object->GetUndoDepth(), 3);
    EXPECT_EQ(Pixel(*c, 0, 150, 100), 0);
}

TEST_F(RenderTest, ARenderPassThatFailsPartWayEndsTheObjectsAlreadyBegun)
{
    CompositionPtr c = MakeComposition(512, 512, COLOR_MODE_RGB, 1);
    // The first begins without asking for memory: its depth is already 2.
    auto* first =
        new CObjectLayer(100, 100, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 2, 1);
    ASSERT_TRUE(first->IsValid());
    ASSERT_TRUE(first->RecordCheckpoint(0));
    ASSERT_TRUE(first->RecordInts(OP_INVERT));
    ASSERT_TRUE(c->AddObject(first, CIntPoint(0, 0)));
    // The second must give its tiles a smaller depth, which the refusing heap prevents.
    CObjectLayer* second = NewObject(300, 300, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(second->RecordCheckpoint(0));
    ASSERT_TRUE(second->RecordInts(OP_INVERT));
    ASSERT_TRUE(UpdateLevelTiles(second, 0));
    ASSERT_TRUE(c->AddObject(second, CIntPoint(0, 0)));
    const int group = GetOperationRegistry()->FindPosition(OP_GROUP_BEGIN);

    int begun = 0;
    {
        kiln_test::CRefusingHeap heap(0);
        begun = c->BeginRenderPass();
    }
    ASSERT_FALSE(begun) << "the refused memory must make the second object fail";
    int position = 0;
    ASSERT_TRUE(first->GetJournal()->GetPosition(0, &position));
    EXPECT_EQ(position, group) << "the first object's checkpoint is back to its own id";
    EXPECT_EQ(first->GetUndoDepth(), 2);
    ASSERT_TRUE(second->GetJournal()->GetPosition(0, &position));
    EXPECT_EQ(position, group) << "the object that stopped part-way is ended too";
    EXPECT_EQ(second->GetUndoDepth(), 3);
    // A later pass works on the restored histories.
    ASSERT_TRUE(c->BeginRenderPass());
    ASSERT_TRUE(c->EndRenderPass());
    EXPECT_EQ(second->GetUndoDepth(), 3);
}

TEST_F(RenderTest, DirectModeObjectsHoldTheComputedPixelsWithoutAHistory)
{
    CompositionPtr c = MakeComposition(300, 300, COLOR_MODE_RGB, 1);
    CObjectLayer* object = NewObject(200, 150, COLOR_MODE_RGB, 1);
    PaintLevel(object->GetLevel0(), 0, [](int x, int y) { return x ^ y; });
    ASSERT_TRUE(c->AddObject(object, CIntPoint(40, 30)));
    object->SetSelected(1);
    ASSERT_TRUE(object->RecordMaskFromRectangle(CRealRect(10, 20, 50, 60), 0));
    int cancelled = 0;
    ASSERT_TRUE(ConvertToDirectMode(c.get(), &cancelled));
    CObjectList* old = nullptr;
    ASSERT_TRUE(c->SwitchToDirectObjects(&old));
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->GetCount(), 1);
    EXPECT_EQ(old->GetObjectAt(0), object);
    EXPECT_FALSE(c->IsKilnMode());
    EXPECT_EQ(c->GetCompositeImage()->GetLevelCount(), 1);
    ASSERT_EQ(c->GetObjectCount(), 1);
    CObjectLayer* direct = c->GetObject(0);
    EXPECT_EQ(direct->GetLevelCount(), 1);
    EXPECT_EQ(direct->GetJournal()->GetCount(), 0);
    EXPECT_EQ(direct->GetPositionAtLevel(0), CIntPoint(40, 30));
    EXPECT_TRUE(direct->IsSelected());
    ASSERT_TRUE(UpdateLevelTiles(direct, 0));
    EXPECT_EQ(LevelPixel(direct->GetLevel0(), 130, 140, 0), 130 ^ 140);
    EXPECT_EQ(LevelPixel(direct->GetLevel0(), 15, 25, -1), 255) << "the recorded mask stays";
    EXPECT_EQ(LevelPixel(direct->GetLevel0(), 5, 5, -1), 0);
    old->RemoveAll(true);
    delete old;
}

// The whole-level recomposite replays the visible objects first, the same with one worker and
// with four; a hidden object is left to the tile-by-tile replay.
TEST_F(RenderTest, ARecompositedLevelReplaysItsVisibleObjectsFirst)
{
    std::vector<std::vector<int>> runs;
    for (int workers : {1, 4})
    {
        SCOPED_TRACE(workers);
        SetTilePassWorkers(workers);
        CompositionPtr c = MakeInvertedDocument();
        CObjectLayer* object = c->GetObject(0);
        ASSERT_TRUE(object->RecordInts(OP_INVERT));
        ASSERT_TRUE(object->RecordInts(OP_INVERT));
        CObjectLayer* hidden = NewObject(200, 200, COLOR_MODE_RGB, 1);
        hidden->SetFillSource(1);
        ASSERT_TRUE(hidden->RecordInts(OP_INVERT));
        ASSERT_TRUE(c->AddObject(hidden, CIntPoint(600, 600)));
        hidden->SetVisible(0);
        int cancelled = 0;
        ASSERT_TRUE(c->ReplayObjectsAtLevel(0, &cancelled));
        EXPECT_FALSE(cancelled);
        CTiledImage* level = object->GetLevel0();
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int col = 0; col < level->GetTileColumns(); ++col)
                EXPECT_EQ(level->GetTileStampAt(col, r), object->GetJournal()->GetCount());
        EXPECT_EQ(hidden->GetLevel0()->GetTileStampAt(0, 0), 0);
        ASSERT_TRUE(c->RecompositeLevel(0, &cancelled));
        std::vector<int> pixels;
        for (int y = 0; y < 400; y += 7)
            for (int x = 0; x < 500; x += 5)
                pixels.push_back(Pixel(*c, 0, x, y, (x + y) % 3));
        runs.push_back(pixels);
        EXPECT_EQ(Pixel(*c, 0, 150, 100), 0);
        EXPECT_EQ(Pixel(*c, 0, 50, 50), 255);
        EXPECT_EQ(Pixel(*c, 0, 650, 650), 255);
    }
    SetTilePassWorkers(0);
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
