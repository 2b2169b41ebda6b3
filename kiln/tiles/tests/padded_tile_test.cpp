#include "tile_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/tiles/padded_tile.h"

#include <memory>

namespace
{

using TilePtr = std::unique_ptr<CTile>;

class PaddedTileTest : public CTileMemoryTest
{
};

TilePtr Gradient()
{
    TilePtr tile(new CTile);
    EXPECT_TRUE(tile->Lock());
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            tile->SetPixel(x, y, static_cast<std::uint8_t>(x + y));
    tile->MarkDirty();
    tile->Unlock();
    return tile;
}

TEST_F(PaddedTileTest, GeometryAndAddressing)
{
    struct Case
    {
        int border, stride;
    };
    for (const Case& c : {Case{0, 128}, Case{1, 130}, Case{4, 136}, Case{128, 384}})
    {
        CPaddedTile padded(c.border);
        ASSERT_TRUE(padded.IsValid());
        EXPECT_EQ(padded.GetStride(), c.stride);
        EXPECT_EQ(padded.GetSize(), c.stride * c.stride);
        EXPECT_EQ(padded.GetPixelPtr(-c.border, -c.border), padded.GetData());
        EXPECT_EQ(padded.GetPixelPtr(0, 1) - padded.GetPixelPtr(0, 0), c.stride);
    }
    CPaddedTile negative(-3);
    EXPECT_FALSE(negative.IsValid());
}

TEST_F(PaddedTileTest, NeighboursAreCopiedOnlyWhereTheyReachTheBuffer)
{
    TilePtr tile = Gradient();
    CPaddedTile padded(4);
    padded.Clear();
    ASSERT_TRUE(padded.CopyTileAt(1, 1, tile.get()));
    for (int y = 128; y < 132; ++y)
        for (int x = 128; x < 132; ++x)
            EXPECT_EQ(padded.GetPixel(x, y), (x - 128) + (y - 128));
    EXPECT_EQ(padded.GetPixel(127, 127), 0);
    ASSERT_TRUE(padded.CopyTileAt(-1, 0, tile.get()));
    EXPECT_EQ(padded.GetPixel(-1, 10), 127 + 10);
    EXPECT_EQ(padded.GetPixel(-4, 10), 124 + 10);
    ASSERT_TRUE(padded.CopyTileRegion(0, 0, tile.get(), CIntRect(10, 10, 20, 12)));
    EXPECT_EQ(padded.GetPixel(15, 11), 26);
    EXPECT_EQ(padded.GetPixel(15, 12), 0);

    TilePtr solid(new CTile);
    solid->Fill(77);
    ASSERT_TRUE(padded.CopyTileAt(0, -1, solid.get()));
    EXPECT_EQ(padded.GetPixel(50, -1), 77);
    EXPECT_EQ(padded.GetPixel(50, -4), 77);
    EXPECT_TRUE(solid->IsSolid()); // filled, never locked
    padded.FillTileAt(1, -1, 9);
    EXPECT_EQ(padded.GetPixel(131, -4), 9);
}

TEST_F(PaddedTileTest, EdgesReplicateOneRowOrColumn)
{
    TilePtr tile = Gradient();
    CPaddedTile padded(3);
    padded.Clear();
    ASSERT_TRUE(padded.ReplicateRowFromTile(0, -1, tile.get(), 0));
    ASSERT_TRUE(padded.ReplicateRowFromTile(0, 1, tile.get(), 127));
    ASSERT_TRUE(padded.ReplicateColumnFromTile(-1, 0, tile.get(), 0));
    ASSERT_TRUE(padded.ReplicateColumnFromTile(1, 0, tile.get(), 127));
    EXPECT_EQ(padded.GetPixel(5, -3), 5);
    EXPECT_EQ(padded.GetPixel(5, 130), 5 + 127);
    EXPECT_EQ(padded.GetPixel(-2, 6), 6);
    EXPECT_EQ(padded.GetPixel(129, 6), 127 + 6);
    EXPECT_EQ(padded.GetPixel(-1, -1), 0); // corners are not touched
    EXPECT_EQ(padded.ReplicateRowFromTile(0, -1, tile.get(), 128), 0);
}

TEST_F(PaddedTileTest, UniformTestsWithAndWithoutTheBorder)
{
    CPaddedTile padded(2);
    padded.FillWhite();
    std::uint8_t value = 0;
    EXPECT_TRUE(padded.IsUniform(&value));
    EXPECT_EQ(value, 255);
    *padded.GetPixelPtr(-2, -2) = 3; // the first byte of the buffer
    EXPECT_FALSE(padded.IsUniform(&value));
    EXPECT_EQ(value, 3); // the first byte is given out either way
    EXPECT_TRUE(padded.IsInteriorUniform(&value));
    EXPECT_EQ(value, 255);
    *padded.GetPixelPtr(127, 127) = 4;
    EXPECT_FALSE(padded.IsInteriorUniform(&value));

    CPaddedTile copy(2);
    ASSERT_TRUE(copy.CopyFrom(padded));
    EXPECT_EQ(copy.GetPixel(127, 127), 4);
    CPaddedTile other(3);
    EXPECT_EQ(other.CopyFrom(padded), 0);
}

TEST_F(PaddedTileTest, BoxBlurAveragesItsWindowAndRadiusZeroCopies)
{
    CPaddedTile source(3);
    for (int y = -3; y < 131; ++y)
        for (int x = -3; x < 131; ++x)
            *source.GetPixelPtr(x, y) = static_cast<std::uint8_t>((x * 7 + y * 13) & 255);
    CPaddedTile blurred(0);
    ASSERT_TRUE(blurred.BoxBlurFrom(source, 0));
    EXPECT_EQ(blurred.GetPixel(127, 127), source.GetPixel(127, 127));
    EXPECT_EQ(blurred.GetPixel(0, 0), source.GetPixel(0, 0));
    ASSERT_TRUE(blurred.BoxBlurFrom(source, 3));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{127, 127}, std::pair{64, 3}})
    {
        // Rows first, each truncated, then the columns of the row averages.
        int total = 0;
        for (int dy = -3; dy <= 3; ++dy)
        {
            int row = 0;
            for (int dx = -3; dx <= 3; ++dx)
                row += source.GetPixel(x + dx, y + dy);
            total += row / 7;
        }
        EXPECT_EQ(blurred.GetPixel(x, y), total / 7) << x << "," << y;
    }
    EXPECT_EQ(blurred.BoxBlurFrom(source, 4), 0); // the source border is too small
}

TEST_F(PaddedTileTest, BoxBlurEqualsTheOnePixelFormOnRandomTiles)
{
    CPaddedTile source(127);
    ASSERT_TRUE(source.IsValid());
    std::uint32_t seed = 7;
    for (int i = 0; i < source.GetSize(); ++i)
    {
        seed = seed * 1103515245u + 12345u;
        source.GetData()[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    for (int r : {0, 1, 2, 5, 31, 126, 127})
    {
        CPaddedTile fast(1), scalar(1);
        ASSERT_TRUE(fast.BoxBlurFrom(source, r));
        ASSERT_TRUE(scalar.BoxBlurFromScalar(source, r));
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                if (fast.GetPixel(x, y) != scalar.GetPixel(x, y))
                    FAIL() << "radius " << r << " at " << x << "," << y;
    }
}

TEST_F(PaddedTileTest, EmbossOfAUniformSourceIsMidGrey)
{
    CPaddedTile source(2);
    source.Clear();
    CPaddedTile out(0);
    ASSERT_TRUE(out.EmbossFrom(source, 1, 1, 300));
    EXPECT_TRUE(out.IsUniform(nullptr));
    EXPECT_EQ(out.GetPixel(9, 9), 128);
    *source.GetPixelPtr(9, 9) = 100; // read as source(x - dx, y - dy) by (10, 10)
    ASSERT_TRUE(out.EmbossFrom(source, 1, 1, 50));
    EXPECT_EQ(out.GetPixel(10, 10), 128 + 50);
    EXPECT_EQ(out.GetPixel(8, 8), 128 - 50);
    ASSERT_TRUE(out.EmbossFrom(source, 1, 1, 500));
    EXPECT_EQ(out.GetPixel(10, 10), 255);
    EXPECT_EQ(out.GetPixel(8, 8), 0);
    EXPECT_EQ(out.EmbossFrom(source, 3, 0, 50), 0); // beyond the border

    TilePtr mask(new CTile);
    ASSERT_TRUE(mask->Lock());
    std::fill(mask->GetData(), mask->GetData() + TILE_BLOCK_BYTES, 0);
    mask->SetPixel(10, 10, 255);
    mask->SetPixel(8, 8, 128);
    ASSERT_TRUE(out.EmbossMaskedFrom(source, mask.get(), 1, 1, 50));
    mask->Unlock();
    EXPECT_EQ(out.GetPixel(10, 10), 178);
    EXPECT_EQ(out.GetPixel(9, 9), 100); // mask 0: the source
    EXPECT_EQ(out.GetPixel(8, 8), 127 * 0 / 255 + 78 * 128 / 255);
}

TEST_F(PaddedTileTest, TraceEdgesFlagsTheNeighboursOutsideTheMask)
{
    CPaddedTile padded(1);
    padded.Clear();
    CPointBuffer points;
    ASSERT_TRUE(padded.TraceEdges(CIntPoint(0, 0), &points));
    EXPECT_EQ(points.GetCount(), 0);
    *padded.GetPixelPtr(5, 6) = 255;
    ASSERT_TRUE(padded.TraceEdges(CIntPoint(1000, 2000), &points));
    ASSERT_EQ(points.GetCount(), 1);
    points.Rewind();
    CIntPoint point;
    std::uint8_t flags = 0;
    points.Next(&point, &flags);
    EXPECT_EQ(point, CIntPoint(1005, 2006));
    EXPECT_EQ(flags, 15);
    // A pixel with the mask above and to the left: only below and right are edges.
    points.Reset();
    *padded.GetPixelPtr(5, 5) = 200;
    *padded.GetPixelPtr(4, 6) = 200;
    ASSERT_TRUE(padded.TraceEdges(CIntPoint(0, 0), &points));
    EXPECT_EQ(points.GetCount(), 3);
    CPaddedTile borderless(0);
    EXPECT_EQ(borderless.TraceEdges(CIntPoint(0, 0), &points), 0);
}

TEST_F(PaddedTileTest, ColourPlanesTurnGrey)
{
    CPaddedTile r(2), g(2), b(2);
    r.Clear();
    g.Clear();
    b.Clear();
    for (int y = -2; y < 130; ++y)
        for (int x = -2; x < 130; ++x)
        {
            *r.GetPixelPtr(x, y) = 200;
            *g.GetPixelPtr(x, y) = 100;
            *b.GetPixelPtr(x, y) = 50;
        }
    CPaddedTile gray(2);
    CPaddedTile* planes[3] = {&r, &g, &b};
    ASSERT_TRUE(gray.FillFromColorPlanes(planes, COLOR_MODE_RGB, 1));
    EXPECT_EQ(gray.GetPixel(-1, -1), (30 * 200 + 59 * 100 + 11 * 50) / 100);
    EXPECT_EQ(gray.GetPixel(128, 128), (30 * 200 + 59 * 100 + 11 * 50) / 100);
    EXPECT_EQ(gray.GetPixel(-2, -2), 0); // beyond the margin: cleared
}

} // namespace
