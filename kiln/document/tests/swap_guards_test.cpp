// The document commands' swap guards: each asks the estimate of its own objects and refuses
// with the swap message when the room left is one tile short of it.
#include "kiln/testing/image_document_fixture.h"

#include "kiln/document/swap_guards.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/swap_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

constexpr unsigned long long TILE_BYTES = 16 * 1024;

class SwapGuardsTest : public CImageDocumentFixture
{
protected:
    void TearDown() override
    {
        w32::SetTestDiskSpace(false, 0, 0);
        w32::SetTestMemoryStatus(nullptr);
        SetSwapDrive(nullptr, 1);
        SetSwapDrive(nullptr, 0);
        CImageDocumentFixture::TearDown();
    }
    // The swap room set so that exactly `tiles` tiles are left (both swap folders on one
    // volume, no page file).
    void LeaveTiles(long tiles)
    {
        static MEMORYSTATUS status;
        status = MEMORYSTATUS{};
        status.dwLength = sizeof status;
        w32::SetTestMemoryStatus(&status);
        SetSwapDrive(m_scratch.Path().c_str(), 1);
        SetSwapDrive(m_scratch.Path().c_str(), 0);
        w32::SetTestDiskSpace(true, 0, 1ull << 40);
        const long none = GetAvailableSwapTiles();
        ASSERT_LE(none, tiles);
        w32::SetTestDiskSpace(true, static_cast<unsigned long long>(tiles - none) * TILE_BYTES,
                              1ull << 40);
        ASSERT_EQ(GetAvailableSwapTiles(), tiles);
    }
};

TEST_F(SwapGuardsTest, EachGuardNeedsTheEstimateOfItsObjects)
{
    DocumentPtr d = MakeDocument(512, 512);
    CObjectLayer* selected = AddObject(d.get(), 300, 200);
    CObjectLayer* other = AddObject(d.get(), 512, 512);
    other->SetSelected(0);
    // Painted tiles have states, so the estimates of the selected object differ by kind.
    for (int channel = 0; channel < 3; ++channel)
        kiln_test::PaintLevel(selected->GetLevel0(), channel,
                              [channel](int x, int y) { return (x * (channel + 1) + y) & 255; });
    CImageDocument* document = d.get();
    CComposition* c = d->GetComposition();
    CPointerList objects;
    objects.Append(selected);
    objects.Append(other);
    const CMatrix2x2 doubled(2.0, 0.0, 0.0, 2.0);
    const CIntRect crop(0, 0, 200, 100);
    const CIntPoint larger(700, 600);
    const long composite =
        c->GetCompositeImage() ? c->GetCompositeImage()->EstimateResizeGrowth(larger) : 0;

    struct Case
    {
        const char* name;
        std::function<int()> guard;
        long needed;
    };
    const Case cases[] = {
        {"selected objects", [&] { return CheckSwapForSelectedObjects(document); },
         selected->EstimateStepMemory()},
        {"filter run", [&] { return CheckSwapForFilterRun(document); },
         selected->EstimateFilterMemory()},
        {"selected masks", [&] { return CheckSwapForSelectedMasks(document); },
         selected->EstimateMaskMemory()},
        {"object", [&] { return CheckSwapForObject(document, other); },
         other->EstimateMaskMemory()},
        {"selected channels", [&] { return CheckSwapForSelectedChannels(document, 1); },
         selected->EstimateFilterMemoryEx(1)},
        {"object list", [&] { return CheckSwapForObjectList(&objects); },
         selected->GetObjectMemorySize() + other->GetObjectMemorySize()},
        {"object copy", [&] { return CheckSwapForObjectCopy(other); },
         other->GetObjectMemorySize()},
        {"selected full size", [&] { return CheckSwapForSelectedFullSize(c); },
         selected->EstimateLevel0Copy()},
        {"composition", [&] { return CheckSwapForComposition(c); }, CompositionMemoryTiles(c)},
        {"composition resize", [&] { return CheckSwapForCompositionResize(c, larger, &doubled); },
         std::max(0L, composite + selected->EstimateTransformMemory(doubled) +
                          other->EstimateTransformMemory(doubled))},
        {"object crop", [&] { return CheckSwapForObjectCrop(selected, crop); },
         selected->EstimateRenderMemory(crop)},
        {"object new size", [&] { return CheckSwapForObjectNewSize(selected, larger); },
         selected->EstimateResizeMemory(larger)},
        {"unlinked objects", [&] { return CheckSwapForUnlinkedObjects(c, 0); },
         selected->EstimateUntransformedCopy() + other->EstimateUntransformedCopy()},
        {"unlink selected", [&] { return CheckSwapForUnlinkSelected(c); },
         std::max(0L, selected->EstimateUntransformRestore())},
        {"resize", [] { return CheckSwapForResize(7, 3); }, 7},
        {"second resize", [] { return CheckSwapForResizeAlt(7, 3); }, 3},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        LeaveTiles(k.needed);
        m_boxes.clear();
        EXPECT_EQ(k.guard(), 1);
        EXPECT_TRUE(m_boxes.empty());
        if (k.needed > 0)
        {
            LeaveTiles(k.needed - 1);
            EXPECT_EQ(k.guard(), 0);
            EXPECT_EQ(m_boxes.size(), 1u);
        }
    }
    EXPECT_GT(selected->EstimateFilterMemory(), selected->EstimateStepMemory())
        << "the filter run counts its spare planes";
    EXPECT_EQ(CompositionMemoryTiles(c),
              (c->GetCompositeImage() ? c->GetCompositeImage()->GetObjectMemorySize() : 0) +
                  selected->GetObjectMemorySize() + other->GetObjectMemorySize());
}

TEST_F(SwapGuardsTest, TheDocumentGuardsFirstDiscardTheRedoStepsOfEveryObject)
{
    DocumentPtr d = MakeDocument(256, 256);
    CObjectLayer* selected = AddObject(d.get(), 256, 256);
    CObjectLayer* other = AddObject(d.get(), 128, 128);
    other->SetSelected(0);
    const auto redoBoth = [&]
    {
        for (CObjectLayer* object : {selected, other})
        {
            ASSERT_TRUE(object->RecordCheckpoint(0));
            ASSERT_TRUE(object->RecordInts(OP_INVERT));
            ASSERT_TRUE(object->Undo());
            ASSERT_EQ(object->GetRedoCount(), 1);
        }
    };
    LeaveTiles(1L << 20);
    const struct
    {
        const char* name;
        std::function<int()> guard;
        bool discards;
    } cases[] = {
        {"selected objects", [&] { return CheckSwapForSelectedObjects(d.get()); }, true},
        {"filter run", [&] { return CheckSwapForFilterRun(d.get()); }, true},
        {"object", [&] { return CheckSwapForObject(d.get(), selected); }, true},
        {"object copy", [&] { return CheckSwapForObjectCopy(selected); }, false},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        redoBoth();
        EXPECT_EQ(k.guard(), 1);
        EXPECT_EQ(selected->GetRedoCount(), k.discards ? 0 : 1);
        EXPECT_EQ(other->GetRedoCount(), k.discards ? 0 : 1) << "unselected objects too";
        selected->DiscardRedo();
        other->DiscardRedo();
    }
}

TEST_F(SwapGuardsTest, WithoutObjectsNothingIsNeeded)
{
    LeaveTiles(0);
    EXPECT_EQ(CheckSwapForSelectedObjects(nullptr), 1);
    EXPECT_EQ(CheckSwapForObjectCopy(nullptr), 1);
    EXPECT_EQ(CheckSwapForComposition(nullptr), 1);
    EXPECT_EQ(CheckSwapForObjectList(nullptr), 1);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
