// The memory estimates of objects, in 16 KB tile planes.
#include "kiln/testing/composition_fixture.h"

namespace
{

class EstimatesTest : public CCompositionFixture
{
};

TEST_F(EstimatesTest, AnObjectWithoutTilesCountsItsChannelsTwiceWhereAStateAndACopyAreNeeded)
{
    std::unique_ptr<CObjectLayer> object(NewObject(300, 200));
    ASSERT_EQ(object->FindMostAdvancedTileStack(), nullptr);
    ASSERT_EQ(object->GetTotalTileCount(), 6);
    ASSERT_EQ(object->GetHistoryMemorySize(), 0);
    struct Case
    {
        const char* what;
        long value;
        long expected;
    };
    const CMatrix2x2 identity;
    const Case cases[] = {
        {"object", object->GetObjectMemorySize(), 18},
        {"step", object->EstimateStepMemory(), 36},
        {"filter", object->EstimateFilterMemory(), 36},
        {"filter plus", object->EstimateFilterMemoryEx(1), 42},
        {"mask", object->EstimateMaskMemory(), 42},
        {"level-0 copy", object->EstimateLevel0Copy(), 18},
        {"untransformed copy", object->EstimateUntransformedCopy(), 18},
        {"untransform restore", object->EstimateUntransformRestore(), 0},
        {"resize", object->EstimateResizeMemory(CIntPoint(600, 400)), 20 * 3 - 18},
        {"resize smaller", object->EstimateResizeMemory(CIntPoint(150, 100)), 0},
        {"growth", object->EstimateResizeGrowth(CIntPoint(150, 100)), (2 - 6) * 3},
        // The identity still counts the copy the first transform keeps.
        {"identity transform", object->EstimateTransformMemory(identity), 3 * 6 + 3 * 6 - 18},
        {"identity level 0", object->EstimateTransformLevel0(identity), 6 * 3 + 6 * 3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.value, k.expected) << k.what;
}

TEST_F(EstimatesTest, KilnLevelsCountDownToTheSmallestAndAPendingTransformHasItsCopy)
{
    std::unique_ptr<CObjectLayer> object(NewObject(300, 200, COLOR_MODE_RGB, 1));
    // 300 x 200, 150 x 100, 75 x 50, 37 x 25, 18 x 12, 9 x 6, 4 x 3.
    ASSERT_EQ(object->GetTotalTileCount(), 6 + 2 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(object->EstimateResizeGrowth(CIntPoint(300, 200)), 0);
    CMatrix2x2 scale;
    scale.SetScale(CRealPoint(2.0, 2.0));
    int cancelled = 0;
    ASSERT_TRUE(object->TransformObjectLevels(scale, 0, &cancelled));
    EXPECT_EQ(object->EstimateUntransformedCopy(), 0);
    // Growing again from the copy: only the tiles beyond the present pyramid count.
    const long present = object->GetTotalTileCount();
    CMatrix2x2 twice;
    twice.SetScale(CRealPoint(2.0, 2.0));
    const long more = object->EstimateTransformMemory(twice);
    EXPECT_GT(more, 0);
    EXPECT_EQ(more % 3, 0);
    EXPECT_EQ(object->EstimateTransformMemory(CMatrix2x2::Inverse(scale)), 0)
        << "back to the copy's size needs no more than the object has: " << present;
}

} // namespace
