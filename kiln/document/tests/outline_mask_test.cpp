// Mask records that draw one of the object's outlines (path collections) into its mask.
#include "kiln/document/object_layer.h"
#include "kiln/document/outline_source.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using engine_test::CEngineTest;
using engine_test::LevelPixel;

class OutlineMaskTest : public CEngineTest
{
protected:
    void RegisterFactories() override { ASSERT_TRUE(RegisterToneAndMaskOperations()); }
    void SetUp() override
    {
        CEngineTest::SetUp();
        g_outlineSourceService.Install(&GetDocumentOutlineSource());
    }
    void TearDown() override
    {
        m_object.reset();
        g_outlineSourceService.Remove();
        CEngineTest::TearDown();
    }
    void Make(int kilnMode)
    {
        m_object.reset(new CObjectLayer(200, 150, COLOR_MODE_GRAY, CColor(), 1, 2, kilnMode));
        ASSERT_TRUE(m_object && m_object->IsValid());
        auto* square = new CPathCollection;
        for (CRealPoint p : {CRealPoint(20, 20), CRealPoint(100, 20), CRealPoint(100, 80),
                             CRealPoint(20, 80)})
            ASSERT_TRUE(square->AddAnchorToLastPath(p));
        square->GetPath(0)->SetClosed(1);
        ASSERT_TRUE(square->UpdateBounds(m_object.get()));
        ASSERT_TRUE(m_object->GetPathList()->Append(square));
    }
    int Mask(int level, int x, int y) { return LevelPixel(m_object->GetLevel(level), x, y, -1); }
    int Update(int level, CIntPoint tile = CIntPoint(0, 0))
    {
        return m_object->UpdateTile(tile, level, nullptr);
    }

    std::unique_ptr<CObjectLayer> m_object;
};

TEST_F(OutlineMaskTest, OutlineFillsTheMaskInsideThePath)
{
    Make(0);
    ASSERT_TRUE(m_object->RecordInts(OP_MASK_FROM_OUTLINE, 0, 200, 0));
    ASSERT_TRUE(Update(0));
    EXPECT_EQ(Mask(0, 50, 50), 200);
    EXPECT_EQ(Mask(0, 99, 79), 200);
    EXPECT_EQ(Mask(0, 10, 10), 0);
    EXPECT_EQ(Mask(0, 110, 50), 0);
    // The tile right of the shape's rectangle is cleared in mode 0.
    ASSERT_TRUE(Update(0, CIntPoint(1, 0)));
    EXPECT_EQ(Mask(0, 150, 50), 0);

    // Subtracting a value takes the covered pixels to 255 - value.
    ASSERT_TRUE(m_object->RecordInts(OP_MASK_FROM_OUTLINE, 0, 255, 2));
    ASSERT_TRUE(Update(0));
    EXPECT_EQ(Mask(0, 50, 50), 0);
}

TEST_F(OutlineMaskTest, ReducedLevelDrawsTheOutlineAtItsScale)
{
    Make(1);
    ASSERT_TRUE(m_object->RecordInts(OP_MASK_FROM_OUTLINE, 0, 255, 1));
    ASSERT_TRUE(Update(1));
    EXPECT_EQ(Mask(1, 25, 25), 255);
    EXPECT_EQ(Mask(1, 55, 25), 0);
    EXPECT_EQ(Mask(1, 5, 5), 0);
}

TEST_F(OutlineMaskTest, OutlineTheObjectDoesNotHoldChangesNothing)
{
    Make(0);
    for (int index : {1, 7, -1})
    {
        SCOPED_TRACE(index);
        ASSERT_TRUE(m_object->RecordInts(OP_MASK_FROM_OUTLINE, index, 255, 0));
        ASSERT_TRUE(Update(0));
        CTileStateStack* stack = m_object->GetLevel0()->GetTileStack(0, 0);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetMaskPlane(0), nullptr) << "no mask made";
    }
    EXPECT_FALSE(m_object->RecordInts(OP_MASK_FROM_OUTLINE, 0, 255, 3)) << "mode out of range";
}

} // namespace
