// The image object: its levels, geometry, attributes and member tables, and the same history
// replayed at two resolution levels.
#include "kiln/document/object_layer.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using engine_test::LevelPixel;
using engine_test::PaintLevel;

class ObjectLayerTest : public CEngineTest
{
protected:
    std::unique_ptr<CObjectLayer> Make(int width, int height, int kilnMode, int channels = 3,
                                       int depth = 2)
    {
        std::unique_ptr<CObjectLayer> object(new CObjectLayer(
            width, height, COLOR_MODE_RGB, CColor(10, 20, 30, 0), channels, depth, kilnMode));
        EXPECT_TRUE(object && object->IsValid());
        return object;
    }
};

TEST_F(ObjectLayerTest, KilnModeBuildsSevenLevelsByHalving)
{
    auto object = Make(1000, 3, 1);
    ASSERT_EQ(object->GetLevelCount(), 7);
    const CIntPoint sizes[7] = {{1000, 3}, {500, 1}, {250, 1}, {125, 1}, {62, 1}, {31, 1}, {15, 1}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(object->GetLevelSize(i), sizes[i]);
    EXPECT_EQ(object->GetTotalTileCount(), 8 + 4 + 2 + 1 + 1 + 1 + 1);
    EXPECT_EQ(object->GetLevel0TileCount(), 8);
    EXPECT_EQ(object->SizeOfLevelsAbove(3), 3);
    EXPECT_EQ(object->TilePositionOfIndex(5), CIntPoint(5, 0));
    auto thin = Make(1, 1, 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(thin->GetLevelSize(i), CIntPoint(1, 1));
    auto direct = Make(300, 200, 0);
    EXPECT_EQ(direct->GetLevelCount(), 1);
    EXPECT_EQ(direct->GetLocalRect(), CIntRect(0, 0, 300, 200));
}

TEST_F(ObjectLayerTest, ConstructionThatRunsOutOfMemoryDestroysCleanly)
{
    int failures = 0;
    for (int skip = 0; skip < 60; ++skip)
    {
        SCOPED_TRACE(skip);
        kiln_test::CRefusingHeap::RefuseAfter(skip, 2);
        auto* object = new CObjectLayer(700, 300, COLOR_MODE_CMYK, CColor(), 5, 3, 1);
        kiln_test::CRefusingHeap::Disarm();
        if (!object)
        {
            ++failures;
            continue;
        }
        if (!object->IsValid())
        {
            ++failures;
            // An invalid object records nothing but still goes away cleanly.
            EXPECT_FALSE(object->RecordCheckpoint(0));
        }
        delete object;
    }
    EXPECT_GT(failures, 20);
}

TEST_F(ObjectLayerTest, PickLevelForSizeTakesTheSmallestLevelStillLargeEnough)
{
    auto large = Make(1000, 800, 1);
    EXPECT_EQ(large->PickLevelForSize(64, 64), 3);
    EXPECT_EQ(large->PickLevelForSize(1000, 800), 0);
    EXPECT_EQ(large->PickLevelForSize(2000, 2000), 0);
    EXPECT_EQ(large->PickLevelForSize(1, 1), 6);
    EXPECT_EQ(large->PickLevelForSize(400, 300), 1);
    // No level is smaller in both: the last one still has the height.
    EXPECT_EQ(large->PickLevelForSize(400, 10), 6);
    auto small = Make(50, 40, 1);
    EXPECT_EQ(small->PickLevelForSize(64, 64), 0);
    auto direct = Make(50, 40, 0);
    EXPECT_EQ(direct->PickLevelForSize(2, 2), 0);
}

TEST_F(ObjectLayerTest, PositionsBetweenLevelsAndTheDocument)
{
    auto object = Make(400, 300, 1);
    object->SetPositionAtLevel(CIntPoint(3, 5), 2);
    EXPECT_EQ(object->GetPosition(), CIntPoint(12, 20));
    EXPECT_EQ(object->GetPositionAtLevel(1), CIntPoint(6, 10));
    // Moving at a coarse level snaps the full-size position to its grid.
    object->MoveByAtLevel(CIntPoint(1, -1), 2);
    EXPECT_EQ(object->GetPosition(), CIntPoint(16, 16));
    object->SetPositionAtLevel(CIntPoint(-5, 7), 0);
    EXPECT_EQ(object->GetPositionAtLevel(1), CIntPoint(-3, 3));
    EXPECT_EQ(object->GetBoundsAtLevel(1), CIntRect(-3, 3, 197, 153));
    EXPECT_EQ(object->DocumentToLocal(CIntPoint(0, 10), 0), CIntPoint(5, 3));
    EXPECT_EQ(object->LocalToDocument(CIntPoint(5, 3), 0), CIntPoint(0, 10));
    EXPECT_EQ(object->RectDocumentToLocal(CIntRect(0, 10, 5, 20), 0), CIntRect(5, 3, 10, 13));
    // Right and bottom edges count as inside.
    EXPECT_TRUE(object->ContainsPoint(CIntPoint(395, 307), 0));
    EXPECT_FALSE(object->ContainsPoint(CIntPoint(396, 307), 0));
    EXPECT_EQ(CObjectLayer::ScaleIntPointToLevel(CIntPoint(-7, 9), 2), CIntPoint(-2, 2));
    EXPECT_EQ(CObjectLayer::ScaleIntPointFromLevel(CIntPoint(-2, 2), 2), CIntPoint(-8, 8));
    CRealPoint p = CObjectLayer::ScalePointToLevel(CRealPoint(10.0, 3.0), 2);
    EXPECT_DOUBLE_EQ(p.x, 2.5);
    EXPECT_DOUBLE_EQ(p.y, 0.75);
    // Without an untransformed copy the document outline is the rectangle's.
    CQuad q = object->GetDocumentBounds(0);
    CQuad expected(object->GetBoundsAtLevel(0));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(q.m_corners[i].x, expected.m_corners[i].x);
        EXPECT_DOUBLE_EQ(q.m_corners[i].y, expected.m_corners[i].y);
    }
}

TEST_F(ObjectLayerTest, AnchorsAreKeptAtFullSize)
{
    auto object = Make(100, 100, 1);
    object->SetAnchorB(CIntPoint(1, 1), 0);
    object->SetAnchorA(CIntPoint(3, 4), 2);
    EXPECT_TRUE(object->HasAnchorA());
    EXPECT_FALSE(object->HasAnchorB());
    EXPECT_EQ(object->GetAnchorAAtLevel(0), CIntPoint(12, 16));
    EXPECT_EQ(object->GetAnchorAAtLevel(1), CIntPoint(6, 8));
    object->SetAnchorB(CIntPoint(5, 5), 1);
    EXPECT_TRUE(object->HasAnchorB());
    EXPECT_EQ(object->GetAnchorBAtLevel(0), CIntPoint(10, 10));
    object->SetHasAnchorA(0);
    EXPECT_FALSE(object->HasAnchorB());
}

TEST_F(ObjectLayerTest, NamesAreCopiesOfAtMost256Characters)
{
    auto object = Make(10, 10, 0);
    char buffer[OBJECT_NAME_CHARS + 1];
    object->GetName(buffer);
    EXPECT_STREQ(buffer, "");
    std::string longName(300, 'n');
    ASSERT_TRUE(object->SetName(longName.c_str()));
    object->GetName(buffer);
    EXPECT_EQ(std::string(buffer), std::string(256, 'n'));
    ASSERT_TRUE(object->SetName("Layer 2"));
    object->GetName(buffer);
    EXPECT_STREQ(buffer, "Layer 2");
    ASSERT_TRUE(object->SetName(nullptr));
    object->GetName(buffer);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ObjectLayerTest, SnapshotComparesWhatTheDocumentUndoKeeps)
{
    auto object = Make(10, 10, 0);
    EXPECT_FALSE(object->AttributesChangedSinceSnapshot());
    object->SetSelected(1);
    object->SetLocked(1);
    EXPECT_FALSE(object->AttributesChangedSinceSnapshot());
    object->SetOpacity(100);
    object->SetPositionAtLevel(CIntPoint(4, 4), 0);
    EXPECT_TRUE(object->AttributesChangedSinceSnapshot());
    object->SwapWithSnapshot();
    EXPECT_EQ(object->GetOpacity(), 255);
    EXPECT_EQ(object->GetPosition(), CIntPoint(0, 0));
    EXPECT_FALSE(object->IsSelected());
    EXPECT_EQ(object->GetSavedPosition(), CIntPoint(4, 4));
    object->SnapshotAttributes();
    EXPECT_FALSE(object->AttributesChangedSinceSnapshot());
    object->SetBlendMode(3);
    EXPECT_TRUE(object->AttributesChangedSinceSnapshot());
}

TEST_F(ObjectLayerTest, StrokeStateAndTextureRecordRoundTrip)
{
    auto object = Make(10, 10, 0);
    const std::uint8_t color[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    object->SetStrokeColor(color);
    std::uint8_t out[8] = {};
    object->GetStrokeColor(out);
    EXPECT_EQ(0, std::memcmp(out, color, 8));
    std::uint8_t texture[TEXTURE_RECORD_BYTES];
    for (int i = 0; i < TEXTURE_RECORD_BYTES; ++i)
        texture[i] = static_cast<std::uint8_t>(200 - i);
    object->SetTexture(texture);
    std::uint8_t back[TEXTURE_RECORD_BYTES] = {};
    object->GetTexture(back);
    EXPECT_EQ(0, std::memcmp(back, texture, TEXTURE_RECORD_BYTES));
    EXPECT_EQ(object->GetBackgroundInMode(COLOR_MODE_RGB), CColor(10, 20, 30, 0));
}

TEST_F(ObjectLayerTest, MasksOfTheMostAdvancedTile)
{
    auto object = Make(300, 300, 0);
    EXPECT_FALSE(object->HasMask(0));
    EXPECT_EQ(object->FindMostAdvancedTileStack(), nullptr);
    CTileStateStack* stack = object->GetLevel(0)->GetTileStack(1, 1);
    ASSERT_TRUE(stack->EnsureMaskPlane(0));
    EXPECT_TRUE(object->HasMask(0));
    EXPECT_EQ(object->FindMostAdvancedTileStack(), stack);
    EXPECT_FALSE(object->IsMaskedAt(0, CIntPoint(130, 130)));
    CTile* mask = stack->GetMaskPlane(0);
    ASSERT_TRUE(mask->Lock());
    mask->SetPixel(2, 2, 9);
    mask->Unlock();
    EXPECT_TRUE(object->IsMaskedAt(0, CIntPoint(130, 130)));
    EXPECT_FALSE(object->IsMaskedAt(0, CIntPoint(-1, 130)));
    EXPECT_FALSE(object->IsMaskedAt(0, CIntPoint(300, 0)));
    // The mask's bounds over every tile of the level.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(object->GetLevel(0)->GetTileStack(c, r)->EnsureMaskPlane(0));
    CIntRect bounds;
    int channels = 0;
    int cancelled = 1;
    ASSERT_TRUE(object->GetMaskBounds(&bounds, &channels, 0, nullptr, &cancelled));
    EXPECT_EQ(bounds, CIntRect(130, 130, 131, 131));
    EXPECT_EQ(channels, 3);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(ObjectLayerTest, MaskOutlineOfTheMostAdvancedTile)
{
    auto object = Make(300, 300, 0);
    EXPECT_FALSE(object->BuildMaskOutline(0, object->GetLocalRect()));
    CTileStateStack* stack = object->GetLevel(0)->GetTileStack(1, 1);
    ASSERT_TRUE(object->BuildMaskOutline(0, object->GetLocalRect()));
    EXPECT_TRUE(object->GetMaskOutlineBounds().IsEmpty());
    ASSERT_TRUE(stack->EnsureMaskPlane(0));
    CTile* mask = stack->GetMaskPlane(0);
    ASSERT_TRUE(mask->Lock());
    for (int y = 20; y < 30; ++y)
        for (int x = 40; x < 50; ++x)
            mask->SetPixel(x, y, 255);
    mask->MarkDirty();
    mask->Unlock();
    ASSERT_TRUE(object->BuildMaskOutline(0, object->GetLocalRect()));
    EXPECT_GT(object->GetMaskOutlinePoints()->GetCount(), 0);
    CIntRect bounds = object->GetMaskOutlineBounds();
    EXPECT_TRUE(bounds.ContainsPoint(CIntPoint(168, 148)));
    EXPECT_TRUE(bounds.ContainsPoint(CIntPoint(177, 157)));
    EXPECT_FALSE(bounds.ContainsPoint(CIntPoint(100, 100)));
    object->ClearMaskOutline();
    EXPECT_TRUE(object->GetMaskOutlineBounds().IsEmpty());
    // Tiles that stand at the end of the history answer for the updated mask bounds.
    CIntRect updated;
    ASSERT_TRUE(object->GetUpdatedMaskBounds(CIntRect(128, 128, 256, 256), 0, &updated));
    EXPECT_EQ(updated, CIntRect(168, 148, 178, 158));
}

TEST_F(ObjectLayerTest, ObjectsWithoutASourceFileOrPendingTransformHaveNothingToSettle)
{
    auto object = Make(100, 100, 0);
    int cancelled = 1;
    EXPECT_TRUE(object->UpdateAllTiles(&cancelled));
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(object->CommitTransform());
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
}

TEST_F(ObjectLayerTest, DiscardingTilesThatCanBeMadeAgain)
{
    auto object = Make(300, 300, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(object->GetLevel(i)->GetTileStack(0, 0), nullptr);
    EXPECT_EQ(object->GetExistingTileCount(), 3);
    object->DiscardLevelTiles(0);
    EXPECT_FALSE(object->GetLevel(0)->HasTile(0, 0));
    object->DiscardLevelsAbove(1);
    EXPECT_TRUE(object->GetLevel(1)->HasTile(0, 0));
    EXPECT_FALSE(object->GetLevel(2)->HasTile(0, 0));
    EXPECT_EQ(object->GetExistingTileCount(), 1);
}

TEST_F(ObjectLayerTest, ReducedLevelsAreMadeFromLevelZero)
{
    auto object = Make(256, 256, 1);
    PaintLevel(object->GetLevel(0), 0, [](int x, int) { return x < 128 ? 40 : 200; });
    int cancelled = 1;
    int level = 0;
    ASSERT_TRUE(object->BuildReducedLevels(0, &cancelled, &level));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(level, 6);
    EXPECT_EQ(LevelPixel(object->GetLevel(1), 10, 10, 0), 40);
    EXPECT_EQ(LevelPixel(object->GetLevel(1), 100, 10, 0), 200);
    EXPECT_EQ(LevelPixel(object->GetLevel(3), 5, 5, 0), 40);
}

TEST_F(ObjectLayerTest, MemberTables)
{
    auto object = Make(10, 10, 0);
    auto* polygon = new CPolygon;
    ASSERT_TRUE(polygon->AddPoint(CIntPoint(256, 256)));
    EXPECT_EQ(object->AddPolygon(polygon), 0);
    EXPECT_EQ(object->GetPolygonAt(0), polygon);
    EXPECT_EQ(object->AddPolygon(nullptr), -1);
    EXPECT_NE(object->GetLookupTables(), nullptr);
    EXPECT_NE(object->GetBrushTable(), nullptr);
    EXPECT_NE(object->GetPathList(), nullptr);
    EXPECT_EQ(object->GetFilterRuns()->GetCount(), 0);
    EXPECT_EQ(object->GetOpenFileId(), NO_FILE);
    EXPECT_EQ(object->CountOpenFileUsers(NO_FILE), 1);
    EXPECT_EQ(object->CountOpenFileUsers(5), 0);
    auto other = Make(20, 20, 0);
    object->SwapLevelsWith(other.get());
    EXPECT_EQ(object->GetSize(), CIntPoint(20, 20));
    EXPECT_EQ(other->GetSize(), CIntPoint(10, 10));
    object->SwapLevelsWith(other.get());
}

TEST_F(ObjectLayerTest, SizeForTheNextNewImageGoesToTheSettings)
{
    auto object = Make(321, 123, 0);
    object->StoreSizeForNewImage();
    EXPECT_DOUBLE_EQ(ReadSettingDouble(2300, 0.0), 321.0);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(2301, 0.0), 123.0);
    EXPECT_EQ(ReadSettingInt(2304, 7), 0);
}

TEST_F(ObjectLayerTest, FillSourceGoesToEveryLevelAndDiscardsRedo)
{
    auto object = Make(100, 100, 1);
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordChannelFlag(0, 3));
    ASSERT_TRUE(object->Undo());
    ASSERT_EQ(object->GetRedoCount(), 1);
    object->SetFillSource(1);
    EXPECT_EQ(object->GetRedoCount(), 0);
    EXPECT_EQ(object->GetFillSource(), 1);
}

// The same journal at level 0 and at level 3: shifts follow the level (>> L), structure
// records apply alike.
TEST_F(ObjectLayerTest, SameHistoryAtTwoLevelsGivesTheReducedResult)
{
    auto object = Make(1000, 600, 1, 4);
    auto pattern = [](int x, int y) { return (x / 3 + y * 2) & 255; };
    PaintLevel(object->GetLevel(0), 0, pattern);
    PaintLevel(object->GetLevel(3), 0, [&](int x, int y) { return pattern(x * 8, y * 8); });
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordInts(OP_OFFSET, 256, -96));
    ASSERT_TRUE(object->RecordSetChannelSelected(3, 1));
    ASSERT_TRUE(object->RecordChannelFlag(3, 33));
    int cancelled = 0;
    for (int level : {0, 3})
    {
        SCOPED_TRACE(level);
        ASSERT_TRUE(object->UpdateLevel(level, 0, &cancelled));
        CTiledImage* image = object->GetLevel(level);
        int w = image->GetWidth();
        int h = image->GetHeight();
        int scale = 1 << level;
        int dx = 256 >> level;
        int dy = -96 >> level;
        int wrong = 0;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5)
            {
                int sx = (((x - dx) % w) + w) % w;
                int sy = (((y - dy) % h) + h) % h;
                if (LevelPixel(image, x, y, 0) != pattern(sx * scale, sy * scale))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        CTileStateStack* stack = image->GetTileStack(0, 0);
        EXPECT_TRUE(stack->IsChannelSelected(3));
        EXPECT_EQ(stack->GetChannelFlag(3), 33);
    }
    // Undone, both levels give the original pixels back.
    ASSERT_TRUE(object->Undo());
    for (int level : {0, 3})
    {
        ASSERT_TRUE(object->UpdateLevel(level, 0, &cancelled));
        CTiledImage* image = object->GetLevel(level);
        int scale = 1 << level;
        EXPECT_EQ(LevelPixel(image, 17, 9, 0), pattern(17 * scale, 9 * scale));
        EXPECT_FALSE(image->GetTileStack(0, 0)->IsChannelSelected(3));
    }
}

} // namespace
