// A running engine for the tests that replay records and composite objects: tile memory, level
// globals, the registry with the tone, channel and mask operations, the compound table and the
// colour fill of new tiles; with helpers that read and write pixels of levels.
#pragma once

#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/kernel_test_support.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <functional>
#include <memory>

struct CObjectDeleter
{
    void operator()(CObjectLayer* object) const { delete object; }
};
using ObjectPtr = std::unique_ptr<CObjectLayer, CObjectDeleter>;
using kiln_test::LevelPixel;

class CEngineFixture : public kiln_test::CEngineTest
{
protected:
    long BudgetKB() const override { return 4096; }
    void RegisterFactories() override
    {
        ASSERT_TRUE(RegisterToneAndMaskOperations());
        RegisterMore();
    }
    void TearDown() override
    {
        m_objects.clear();
        CEngineTest::TearDown();
    }
    virtual void RegisterMore() {}

    // An object kept until the test ends (kiln: 7 levels with a history; else one level).
    CObjectLayer* MakeObject(int width, int height, int mode, int channels, int kiln = 0,
                             const CColor& background = CColor(0, 0, 0, 0), int undoDepth = 3)
    {
        m_objects.emplace_back(
            new CObjectLayer(width, height, mode, background, channels, undoDepth, kiln));
        CObjectLayer* object = m_objects.back().get();
        EXPECT_TRUE(object && object->IsValid());
        return object;
    }

    std::vector<ObjectPtr> m_objects;
};

// Channel c (-1 the mask) of every pixel of a level set to f(x, y).
inline void PaintLevel(CTiledImage* level, int c, const std::function<int(int, int)>& f)
{
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
        {
            CTileStateStack* stack = level->GetTileStackAt(CIntPoint(column, row));
            ASSERT_NE(stack, nullptr);
            ASSERT_TRUE(stack->EnsurePlane(c, 0));
            CTile* plane = c < 0 ? stack->GetMaskPlane(0) : stack->GetPlane(c, 0);
            ASSERT_TRUE(plane->Lock());
            for (int y = 0; y < TILE_SIZE; ++y)
                for (int x = 0; x < TILE_SIZE; ++x)
                    plane->SetPixel(
                        x, y, static_cast<std::uint8_t>(f(column * 128 + x, row * 128 + y) & 255));
            plane->MarkDirty();
            plane->Unlock();
        }
}

// Every tile of a level brought to the end of the object's history.
inline bool UpdateLevelTiles(CObjectLayer* object, int level)
{
    int cancelled = 0;
    return object->UpdateLevel(level, 0, &cancelled) && !cancelled;
}
