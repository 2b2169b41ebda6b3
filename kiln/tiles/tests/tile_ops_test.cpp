#include "tile_test_support.h"

#include <functional>
#include <memory>

namespace
{

using TilePtr = std::unique_ptr<CTile>;

class TileOpsTest : public CTileMemoryTest
{
};

// A tile that is not solid: value everywhere, except pixel 0, which holds the other value.
TilePtr MakeResident(std::uint8_t value, std::uint8_t first)
{
    TilePtr tile(new CTile);
    EXPECT_TRUE(tile->Lock());
    std::fill(tile->GetData(), tile->GetData() + TILE_BLOCK_BYTES, value);
    tile->GetData()[0] = first;
    tile->MarkDirty();
    tile->Unlock();
    return tile;
}

TilePtr MakeSolid(std::uint8_t value)
{
    TilePtr tile(new CTile);
    tile->Fill(value);
    return tile;
}

struct CCombineCase
{
    const char* name;
    std::function<int(CTile*, CTile*)> op;
    std::uint8_t target;
    std::uint8_t source;
    std::uint8_t expected;
};

TEST_F(TileOpsTest, CombiningRulesGiveTheSameValueWhateverIsSolid)
{
    const CCombineCase cases[] = {
        {"add saturating", [](CTile* t, CTile* s) { return t->AddSaturating(s); }, 200, 100, 255},
        {"add small", [](CTile* t, CTile* s) { return t->AddSaturating(s); }, 10, 20, 30},
        {"add with offset", [](CTile* t, CTile* s) { return t->AddWithOffset(s, -50); }, 100, 10,
         60},
        {"add offset clamps", [](CTile* t, CTile* s) { return t->AddWithOffset(s, 100); }, 200, 10,
         255},
        {"subtract with offset", [](CTile* t, CTile* s) { return t->SubtractWithOffset(s, 10); },
         100, 30, 80},
        {"subtract clamps", [](CTile* t, CTile* s) { return t->SubtractWithOffset(s, 0); }, 10, 30,
         0},
        {"difference", [](CTile* t, CTile* s) { return t->Difference(s); }, 50, 80, 30},
        {"maximum", [](CTile* t, CTile* s) { return t->Maximum(s); }, 50, 80, 80},
        {"minimum", [](CTile* t, CTile* s) { return t->Minimum(s); }, 50, 80, 50},
        {"multiply", [](CTile* t, CTile* s) { return t->MultiplyBy(s); }, 200, 128, 100},
        {"blend constant", [](CTile* t, CTile* s) { return t->BlendConstant(s, 64); }, 200, 100,
         174},
    };
    for (const CCombineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both solid: the target stays solid.
        TilePtr target = MakeSolid(c.target);
        TilePtr source = MakeSolid(c.source);
        ASSERT_TRUE(c.op(target.get(), source.get()));
        EXPECT_TRUE(target->IsSolid());
        EXPECT_EQ(target->GetSolidValue(), c.expected);
        // A solid source over a resident target.
        target = MakeResident(c.target, 0);
        ASSERT_TRUE(c.op(target.get(), source.get()));
        EXPECT_EQ(PixelOf(target.get(), 5, 5), c.expected);
        EXPECT_TRUE(target->IsDirty());
        // Two resident tiles.
        target = MakeResident(c.target, 0);
        TilePtr resident = MakeResident(c.source, 1);
        ASSERT_TRUE(c.op(target.get(), resident.get()));
        EXPECT_EQ(PixelOf(target.get(), 5, 5), c.expected);
        EXPECT_EQ(target->GetLockCount(), 0);
        EXPECT_EQ(resident->GetLockCount(), 0);
    }
}

TEST_F(TileOpsTest, MultiplyingBySolidExtremesTakesTheShortWay)
{
    TilePtr target = MakeResident(200, 1);
    ASSERT_TRUE(target->SaveToSwap());
    ASSERT_FALSE(target->IsDirty());
    TilePtr full = MakeSolid(255);
    ASSERT_TRUE(target->MultiplyBy(full.get()));
    EXPECT_FALSE(target->IsDirty());
    EXPECT_EQ(PixelOf(target.get(), 3, 3), 200);

    TilePtr zero = MakeSolid(0);
    ASSERT_TRUE(target->MultiplyBy(zero.get()));
    EXPECT_TRUE(target->IsSolidZero());
}

TEST_F(TileOpsTest, BlendMaskedAndMergeThroughMaskUseTheirOwnArithmetic)
{
    TilePtr target = MakeResident(0, 0);
    TilePtr source = MakeResident(255, 255);
    TilePtr mask = MakeResident(128, 0);
    ASSERT_TRUE(target->BlendMasked(source.get(), mask.get()));
    EXPECT_EQ(PixelOf(target.get(), 1, 0), 128); // T[127][0] + T[128][255]
    EXPECT_EQ(PixelOf(target.get(), 0, 0), 0);   // mask 0 keeps the target

    TilePtr solidMask = MakeSolid(64);
    TilePtr plain = MakeResident(200, 200);
    TilePtr other = MakeResident(100, 100);
    ASSERT_TRUE(plain->BlendMasked(other.get(), solidMask.get()));
    EXPECT_EQ(PixelOf(plain.get(), 9, 9), 174);

    TilePtr p = MakeResident(200, 200);
    TilePtr o = MakeResident(100, 100);
    TilePtr m = MakeResident(128, 0);
    ASSERT_TRUE(LockTilePair(p.get(), o.get()));
    ASSERT_TRUE(m->Lock());
    EXPECT_TRUE(p->MergeThroughMask(o.get(), m.get()));
    EXPECT_EQ(p->GetPixel(0, 0), 100);                               // m = 0 takes the source
    EXPECT_EQ(p->GetPixel(1, 0), 200 * 128 / 255 + 100 * 127 / 255); // 100 + 49
    EXPECT_TRUE(p->MergeThroughMask(o.get(), nullptr));
    EXPECT_EQ(p->GetPixel(1, 0), 149);
    m->Unlock();
    UnlockTilePair(p.get(), o.get());
}

TEST_F(TileOpsTest, RectangleVariantsClipAndLeaveTheRestAlone)
{
    TilePtr target = MakeSolid(10);
    ASSERT_TRUE(target->FillRect(99, CIntRect(-5, -5, 3, 3)));
    EXPECT_EQ(PixelOf(target.get(), 2, 2), 99);
    EXPECT_EQ(PixelOf(target.get(), 3, 2), 10);
    EXPECT_EQ(PixelOf(target.get(), 2, 3), 10);

    TilePtr source = MakeSolid(5);
    ASSERT_TRUE(target->AddSaturatingInRect(source.get(), CIntRect(120, 120, 200, 200)));
    EXPECT_EQ(PixelOf(target.get(), 127, 127), 15);
    EXPECT_EQ(PixelOf(target.get(), 119, 127), 10);

    TilePtr pattern = MakeResident(50, 7);
    ASSERT_TRUE(target->CopyFromRect(pattern.get(), CIntRect(0, 0, 1, 1)));
    EXPECT_EQ(PixelOf(target.get(), 0, 0), 7);
    ASSERT_TRUE(target->MaximumInRect(pattern.get(), CIntRect(0, 10, 128, 11)));
    EXPECT_EQ(PixelOf(target.get(), 40, 10), 50);
    ASSERT_TRUE(target->MinimumInRect(MakeSolid(1).get(), CIntRect(0, 11, 128, 12)));
    EXPECT_EQ(PixelOf(target.get(), 40, 11), 1);
    ASSERT_TRUE(target->MultiplyByInRect(MakeSolid(128).get(), CIntRect(0, 12, 128, 13)));
    EXPECT_EQ(PixelOf(target.get(), 40, 12), 5); // T[10][128]

    // The whole-tile rectangle takes the whole-tile path: an unlocked target becomes solid.
    ASSERT_TRUE(target->FillRect(3, CIntRect(0, 0, TILE_SIZE, TILE_SIZE)));
    EXPECT_TRUE(target->IsSolid());
    EXPECT_EQ(target->GetSolidValue(), 3);
}

TEST_F(TileOpsTest, FillAndCopyOfUnlockedTilesCostNoMemory)
{
    int n = GetTileBlocksLeft();
    std::vector<TilePtr> tiles;
    for (int i = 0; i <= n; ++i)
    {
        tiles.emplace_back(new CTile);
        FillPattern(tiles.back().get(), i);
    }
    ASSERT_NE(tiles[0]->GetStoredCopy(), nullptr);
    ASSERT_TRUE(HasPattern(tiles[0].get(), 0)); // resident again, with its slot
    int freeSlots = GetFreeSwapSlotCount();
    ASSERT_TRUE(tiles[0]->Fill(5));
    EXPECT_TRUE(tiles[0]->IsSolid());
    EXPECT_FALSE(tiles[0]->IsResident());
    EXPECT_EQ(tiles[0]->GetStoredCopy(), nullptr);
    EXPECT_EQ(GetFreeSwapSlotCount(), freeSlots + 1);

    // A locked tile keeps its block and is marked dirty.
    ASSERT_TRUE(tiles[1]->Lock());
    ASSERT_TRUE(tiles[1]->Fill(6));
    EXPECT_FALSE(tiles[1]->IsSolid());
    EXPECT_TRUE(tiles[1]->IsDirty());
    EXPECT_EQ(tiles[1]->GetPixel(100, 100), 6);
    tiles[1]->Unlock();

    TilePtr solid = MakeSolid(42);
    ASSERT_TRUE(tiles[2]->CopyFrom(solid.get()));
    EXPECT_TRUE(tiles[2]->IsSolid());
    EXPECT_FALSE(tiles[2]->IsResident());
    EXPECT_EQ(tiles[2]->GetSolidValue(), 42);

    ASSERT_TRUE(tiles[3]->CopyFrom(tiles[4].get()));
    EXPECT_TRUE(HasPattern(tiles[3].get(), 4));
    EXPECT_TRUE(HasPattern(tiles[4].get(), 4));
}

TEST_F(TileOpsTest, SolidTilesOnlyChangeTheirValue)
{
    TilePtr tile = MakeSolid(100);
    ASSERT_TRUE(tile->Invert());
    EXPECT_EQ(tile->GetSolidValue(), 155);
    ASSERT_TRUE(tile->Scale(128));
    EXPECT_EQ(tile->GetSolidValue(), ProductOf(155, 128));
    ASSERT_TRUE(tile->FlipHorizontal());
    ASSERT_TRUE(tile->Rotate90(true));
    EXPECT_TRUE(tile->IsSolid());
    EXPECT_FALSE(tile->IsResident());

    TilePtr resident = MakeResident(100, 0);
    ASSERT_TRUE(resident->Invert());
    EXPECT_EQ(PixelOf(resident.get(), 0, 0), 255);
    EXPECT_EQ(PixelOf(resident.get(), 1, 0), 155);
    ASSERT_TRUE(resident->Scale(0));
    EXPECT_EQ(PixelOf(resident.get(), 0, 0), 0);
}

TEST_F(TileOpsTest, FlipsAndQuarterTurnsMoveEachPixelWhereTheRuleSays)
{
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock());
    tile->SetPixel(3, 10, 200);
    tile->MarkDirty();
    tile->Unlock();

    ASSERT_TRUE(tile->Rotate90(true)); // (x, y) -> (127 - y, x)
    EXPECT_EQ(PixelOf(tile.get(), 117, 3), 200);
    ASSERT_TRUE(tile->Rotate90(false)); // and back
    EXPECT_EQ(PixelOf(tile.get(), 3, 10), 200);
    ASSERT_TRUE(tile->Rotate90(false)); // (x, y) -> (y, 127 - x)
    EXPECT_EQ(PixelOf(tile.get(), 10, 124), 200);
    ASSERT_TRUE(tile->Rotate90(true));
    ASSERT_TRUE(tile->FlipHorizontal());
    EXPECT_EQ(PixelOf(tile.get(), 124, 10), 200);
    ASSERT_TRUE(tile->FlipVertical());
    EXPECT_EQ(PixelOf(tile.get(), 124, 117), 200);
}

TEST_F(TileOpsTest, QuarterTurnWithoutItsTemporaryFailsAndChangesNothing)
{
    TilePtr tile(new CTile);
    FillPattern(tile.get(), 8);
    CRefusingHeap::RefuseSize(TILE_BLOCK_BYTES);
    EXPECT_EQ(tile->Rotate90(true), 0);
    CRefusingHeap::Disarm();
    EXPECT_TRUE(HasPattern(tile.get(), 8));
}

TEST_F(TileOpsTest, ReduceQuadrantsHalvesEachSourceIntoItsQuarter)
{
    TilePtr source(new CTile);
    ASSERT_TRUE(source->Lock());
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            source->SetPixel(x, y, static_cast<std::uint8_t>((x + y) & 255));
    source->MarkDirty();
    source->Unlock();
    TilePtr target(new CTile);
    CTile* const quad[4] = {nullptr, source.get(), nullptr, nullptr};
    ASSERT_TRUE(target->ReduceQuadrants(quad));
    EXPECT_EQ(PixelOf(target.get(), 10, 10), 0);
    EXPECT_EQ(PixelOf(target.get(), 10, 100), 0);
    // out(x, y) = (s(2x, 2y) + s(2x + 1, 2y) + s(2x, 2y + 1) + s(2x + 1, 2y + 1)) >> 2
    EXPECT_EQ(PixelOf(target.get(), 64 + 5, 7), (24 + 25 + 25 + 26) >> 2);

    TilePtr solid = MakeSolid(40);
    ASSERT_TRUE(target->ReduceIntoAllQuadrants(solid.get()));
    EXPECT_TRUE(target->IsSolid());
    EXPECT_EQ(target->GetSolidValue(), 40);
    ASSERT_TRUE(target->ReduceIntoTopLeft(solid.get()));
    EXPECT_EQ(PixelOf(target.get(), 0, 0), 40);
    EXPECT_EQ(PixelOf(target.get(), 64, 0), 0);
}

TEST_F(TileOpsTest, EnlargeBlockScalesOneBlockOverTheTile)
{
    TilePtr source(new CTile);
    ASSERT_TRUE(source->Lock());
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            source->SetPixel(x, y, static_cast<std::uint8_t>(x));
    source->MarkDirty();
    source->Unlock();
    TilePtr target(new CTile);
    ASSERT_TRUE(target->EnlargeBlock(source.get(), 1, 0, 1));
    EXPECT_EQ(PixelOf(target.get(), 0, 0), 64);
    EXPECT_EQ(PixelOf(target.get(), 1, 0), 64);
    EXPECT_EQ(PixelOf(target.get(), 2, 50), 65);
    EXPECT_EQ(PixelOf(target.get(), 127, 127), 127);
    // k is taken modulo 32 and column and row stay inside the source.
    ASSERT_TRUE(target->EnlargeBlock(source.get(), 9, 9, 33));
    EXPECT_EQ(PixelOf(target.get(), 0, 0), 64);
}

TEST_F(TileOpsTest, ShiftsTakeTheWindowOfTheStripOfTwoTiles)
{
    TilePtr first(new CTile);
    TilePtr second(new CTile);
    ASSERT_TRUE(LockTilePair(first.get(), second.get()));
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            first->SetPixel(x, y, static_cast<std::uint8_t>(x));
            second->SetPixel(x, y, static_cast<std::uint8_t>(128 + x));
        }
    first->MarkDirty();
    second->MarkDirty();
    UnlockTilePair(first.get(), second.get());

    TilePtr target(new CTile);
    ASSERT_TRUE(target->ShiftHorizontal(first.get(), second.get(), 28));
    EXPECT_EQ(PixelOf(target.get(), 0, 5), 128 + 28);
    EXPECT_EQ(PixelOf(target.get(), 99, 5), 128 + 127);
    EXPECT_EQ(PixelOf(target.get(), 100, 5), 0);
    EXPECT_EQ(PixelOf(target.get(), 127, 5), 27);

    ASSERT_TRUE(target->ShiftVertical(first.get(), second.get(), 128));
    EXPECT_EQ(PixelOf(target.get(), 9, 0), 9);

    TilePtr solid = MakeSolid(7);
    ASSERT_TRUE(target->ShiftHorizontal(solid.get(), nullptr, 10));
    EXPECT_TRUE(target->IsSolid());
    ASSERT_TRUE(target->ShiftHorizontal(solid.get(), MakeSolid(7).get(), 10));
    EXPECT_TRUE(target->IsSolid());
    ASSERT_TRUE(target->ShiftVertical(solid.get(), second.get(), 100));
    EXPECT_EQ(PixelOf(target.get(), 3, 28), 7); // rows 28 .. 127 from the solid first
    EXPECT_EQ(PixelOf(target.get(), 3, 127), 7);
    EXPECT_EQ(PixelOf(target.get(), 3, 27), 131); // rows 0 .. 27 from the second's rows 100 ..
    EXPECT_EQ(PixelOf(target.get(), 3, 0), 131);
    EXPECT_EQ(target->ShiftHorizontal(first.get(), second.get(), 0), 0);
    EXPECT_EQ(target->ShiftHorizontal(first.get(), second.get(), 129), 0);
}

TEST_F(TileOpsTest, ExtendEdgesRepeatsTheRectanglesBorder)
{
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock());
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            tile->SetPixel(x, y, static_cast<std::uint8_t>(x + y));
    tile->MarkDirty();
    tile->Unlock();
    ASSERT_TRUE(tile->ExtendEdges(CIntRect(0, 0, 100, 128)));
    for (int y : {0, 50, 127})
        for (int x : {100, 127})
            EXPECT_EQ(PixelOf(tile.get(), x, y), static_cast<std::uint8_t>(99 + y));
    ASSERT_TRUE(tile->ExtendEdges(CIntRect(10, 20, 30, 40)));
    EXPECT_EQ(PixelOf(tile.get(), 0, 0), 30); // corner (10, 20)
    EXPECT_EQ(PixelOf(tile.get(), 127, 127), 29 + 39);
    EXPECT_EQ(PixelOf(tile.get(), 0, 20), 30); // row 20 left of the rectangle
    EXPECT_EQ(PixelOf(tile.get(), 15, 0), 35);
}

TEST_F(TileOpsTest, NonZeroBoundsAndRegionTests)
{
    TilePtr tile(new CTile);
    CIntRect bounds(1, 1, 1, 1);
    ASSERT_TRUE(tile->GetNonZeroBounds(&bounds));
    EXPECT_EQ(bounds, CIntRect(0, 0, 0, 0));
    ASSERT_TRUE(tile->Lock());
    tile->SetPixel(5, 7, 1);
    tile->SetPixel(9, 2, 1);
    tile->MarkDirty();
    tile->Unlock();
    ASSERT_TRUE(tile->GetNonZeroBounds(&bounds));
    EXPECT_EQ(bounds, CIntRect(5, 2, 10, 8));
    EXPECT_TRUE(tile->IsRegionEqual(0, CIntRect(10, 0, 128, 128)));
    EXPECT_FALSE(tile->IsRegionEqual(0, CIntRect(0, 0, 10, 10)));
    EXPECT_TRUE(tile->IsRegionEqual(0, CIntRect(200, 200, 300, 300)));
    TilePtr solid = MakeSolid(3);
    ASSERT_TRUE(solid->GetNonZeroBounds(&bounds));
    EXPECT_EQ(bounds, CIntRect(0, 0, 128, 128));
    EXPECT_TRUE(solid->IsRegionEqual(3, CIntRect(-50, -50, 500, 500)));
}

TEST_F(TileOpsTest, AntialiasedSpansWriteTheFractionsAtTheirEnds)
{
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock());
    tile->MaxColumnSpan(4, 10.25, 20.5, 200);
    EXPECT_EQ(tile->GetPixel(4, 9), 0);
    EXPECT_EQ(tile->GetPixel(4, 10), 150);
    for (int y = 11; y <= 20; ++y)
        EXPECT_EQ(tile->GetPixel(4, y), 200);
    EXPECT_EQ(tile->GetPixel(4, 21), 100);
    EXPECT_EQ(tile->GetPixel(4, 22), 0);
    // Keeps the larger value.
    tile->MaxColumnSpan(4, 10.0, 20.5, 120);
    EXPECT_EQ(tile->GetPixel(4, 12), 200);
    tile->MaxColumnSpan(5, -3.0, 200.0, 90);
    EXPECT_EQ(tile->GetPixel(5, 0), 90);
    EXPECT_EQ(tile->GetPixel(5, 127), 90);

    tile->RowSpan(30, 12.5, 14.25, 100, true);
    EXPECT_EQ(tile->GetPixel(12, 30), 50);
    EXPECT_EQ(tile->GetPixel(13, 30), 100);
    EXPECT_EQ(tile->GetPixel(14, 30), 100);
    EXPECT_EQ(tile->GetPixel(15, 30), 25);
    EXPECT_EQ(tile->GetPixel(16, 30), 0);
    tile->RowSpan(30, 12.0, 13.0, 10, false); // stores instead of keeping the larger
    EXPECT_EQ(tile->GetPixel(13, 30), 10);
    // Far outside the tile nothing is written and nothing breaks.
    tile->RowSpan(31, -1e12, -1e11, 100, true);
    tile->MaxColumnSpan(6, 1e12, 2e12, 100);
    tile->Unlock();
}

TEST_F(TileOpsTest, ConvertToGrayWeighsTheRgbPlanes)
{
    TilePtr r = MakeSolid(200), g = MakeSolid(100), b = MakeSolid(50);
    CTile* planes[3] = {r.get(), g.get(), b.get()};
    TilePtr target(new CTile);
    ASSERT_TRUE(target->ConvertToGray(planes, 0));
    EXPECT_EQ(PixelOf(target.get(), 7, 7), (30 * 200 + 59 * 100 + 11 * 50) / 100);
    TilePtr gray = MakeSolid(200);
    CTile* grayPlanes[1] = {gray.get()};
    ASSERT_TRUE(target->ConvertToGray(grayPlanes, 2));
    EXPECT_TRUE(target->IsSolid());
    EXPECT_EQ(target->GetSolidValue(), 200);
}

} // namespace

namespace
{

TEST_F(TileOpsTest, ProductArithmeticEqualsTheTableForEveryPair)
{
    int wrong = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            wrong += ProductArith(a, b) != ProductOf(a, b);
    EXPECT_EQ(wrong, 0);
    for (int m = 0; m < 256; ++m)
        for (int o = 0; o < 256; ++o)
            for (int n = 0; n < 256; ++n)
                wrong += MixArith(o, n, m) != MixThroughMask(o, n, m);
    EXPECT_EQ(wrong, 0) << "the mix through a mask";
}

TilePtr MakeRandom(std::uint32_t seed)
{
    TilePtr tile(new CTile);
    EXPECT_TRUE(tile->Lock());
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        tile->GetData()[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    tile->MarkDirty();
    tile->Unlock();
    return tile;
}

// Scale and the blends against the table lookups they used, on every pixel of random tiles.
TEST_F(TileOpsTest, ScaleAndBlendsEqualTheTableLookups)
{
    for (int weight : {0, 1, 77, 128, 254, 255})
    {
        TilePtr scaled = MakeRandom(1), blended = MakeRandom(1), masked = MakeRandom(1);
        TilePtr original = MakeRandom(1), other = MakeRandom(2), mask = MakeRandom(3);
        ASSERT_TRUE(scaled->Scale(weight));
        ASSERT_TRUE(blended->BlendConstant(other.get(), weight));
        ASSERT_TRUE(masked->BlendMasked(other.get(), mask.get()));
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
            {
                int p = PixelOf(original.get(), x, y), o = PixelOf(other.get(), x, y);
                int m = PixelOf(mask.get(), x, y);
                if (PixelOf(scaled.get(), x, y) != ProductOf(p, weight) ||
                    PixelOf(blended.get(), x, y) !=
                        ProductOf(weight, o) + ProductOf(255 - weight, p) ||
                    PixelOf(masked.get(), x, y) != ProductOf(255 - m, p) + ProductOf(m, o))
                    FAIL() << "weight " << weight << " at " << x << "," << y;
            }
    }
}

} // namespace
