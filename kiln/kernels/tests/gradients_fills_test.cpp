#include "filter_test_support.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/kernels/blend_modes.h"
#include "kiln/kernels/fills.h"
#include "kiln/kernels/gradients.h"

#include <cmath>
#include <cstring>

namespace
{

class FillTest : public CKernelTest
{
};

// The shape value at a level pixel for a gradient between two points, with the arguments the
// fill kernel passes.
int ShapeAt(int shape, CRealPoint start, CRealPoint end, int px, int py, int level = 0)
{
    CIntPoint tile(px >> 7, py >> 7);
    double ux, uy, dx, dy, half;
    CIntPoint offset;
    GradientAxisSetupAt(level, tile, start, end, &ux, &uy, &dx, &dy, &half, &offset);
    int x = (px & 127) + offset.x, y = (py & 127) + offset.y;
    return GradientShapeValue(shape, x * 1024, y * 1024, static_cast<int>(ux * 1024),
                              static_cast<int>(uy * 1024), half * 1024,
                              std::abs(static_cast<int>(dx * 1024)) + 1,
                              std::abs(static_cast<int>(dy * 1024)) + 1);
}

TEST(GradientShapeTest, LineEndsMidpointAndReversed)
{
    struct Case
    {
        int x, forward, reversed;
    };
    const Case cases[] = {{0, 0, 255}, {50, 128, 128}, {100, 255, 0}, {140, 255, 0}, {25, 64, 192}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_LINE, {0, 0}, {100, 0}, c.x, 7), c.forward) << c.x;
        EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_LINE, {100, 0}, {0, 0}, c.x, 7), c.reversed) << c.x;
    }
    // Level 1 halves the points: x = 25 is the midpoint there.
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_LINE, {0, 0}, {100, 0}, 25, 0, 1), 128);
}

TEST(GradientShapeTest, AxisOfAVerticalDrag)
{
    double ux, uy, dx, dy, half;
    CIntPoint offset;
    GradientAxisSetupAt(0, CIntPoint(1, 0), {10, 0}, {10, 50}, &ux, &uy, &dx, &dy, &half, &offset);
    double r = 50 / 1.0001;
    EXPECT_DOUBLE_EQ(dx, 1);
    EXPECT_DOUBLE_EQ(ux, 1 / std::sqrt(r * r + 1));
    EXPECT_DOUBLE_EQ(uy, r / std::sqrt(r * r + 1));
    EXPECT_EQ(offset, CIntPoint(128 - 10, -25));
    // Coincident points: direction (1, 0) and a half length of half a pixel.
    GradientAxisSetupAt(0, CIntPoint(0, 0), {5, 5}, {5, 5}, &ux, &uy, &dx, &dy, &half, &offset);
    EXPECT_NEAR(ux, 1.0, 1e-12);
    EXPECT_NEAR(uy, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(half, 0.5);
    EXPECT_EQ(std::abs(static_cast<int>(dx * 1024)) + 1, 1025);
    EXPECT_EQ(std::abs(static_cast<int>(dy * 1024)) + 1, 1);
}

TEST(GradientShapeTest, ConeAroundTheMidpoint)
{
    // Midpoint (100, 100).
    CRealPoint s(50, 50), e(150, 150);
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_CONE, s, e, 100, 90), 63);
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_CONE, s, e, 90, 100), 127);
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_CONE, s, e, 100, 110), 191);
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_CONE, s, e, 110, 100), 0);
}

TEST(GradientShapeTest, BoxShapesAtMidpointAndOutside)
{
    CRealPoint s(0, 0), e(100, 60);
    for (int shape : {GRADIENT_SHAPE_ELLIPSE, GRADIENT_SHAPE_RECTANGLE, GRADIENT_SHAPE_DIAMOND})
    {
        EXPECT_EQ(ShapeAt(shape, s, e, 50, 30), 0) << shape;
        EXPECT_EQ(ShapeAt(shape, s, e, 200, 30), 255) << shape;
        EXPECT_EQ(ShapeAt(shape, s, e, 50, 120), 255) << shape;
    }
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_RECTANGLE, s, e, 100, 30), 255);
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_RECTANGLE, s, e, 75, 30), 127);
    // Hyperbola near the y axis is negative and clamps to 0; Pinch is 0 on the axes.
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_HYPERBOLA, s, e, 50, 50), 0);
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_PINCH, s, e, 50, 10), 0);
    // Normalised by the whole extents: 255 * 49 * 29 / (100 * 60).
    EXPECT_EQ(ShapeAt(GRADIENT_SHAPE_PINCH, s, e, 99, 59), 60);
}

TEST(GradientShapeTest, DragsAlongAnAxisStayFinite)
{
    // EY = 1: the half extents across are below a pixel and count as one.
    for (int shape = 0; shape < GRADIENT_SHAPE_COUNT; ++shape)
        for (int y : {-3, 0, 2})
            for (int x : {-60, 0, 13, 60})
            {
                int v = GradientShapeValue(shape, x * 1024, y * 1024, 1024, 0, 50 * 1024.0,
                                           100 * 1024 + 1, 1);
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 255);
                int w = GradientShapeValue(shape, x * 1024, y * 1024, 0, 1024, 50 * 1024.0, 1,
                                           100 * 1024 + 1);
                EXPECT_GE(w, 0);
                EXPECT_LE(w, 255);
            }
    // Along the axis of a horizontal ellipse the value rises to 255 at the half extent.
    EXPECT_EQ(GradientShapeValue(GRADIENT_SHAPE_ELLIPSE, 0, 0, 1024, 0, 51200.0, 102401, 1), 0);
    EXPECT_EQ(GradientShapeValue(GRADIENT_SHAPE_ELLIPSE, 50 * 1024, 0, 1024, 0, 51200.0, 102401, 1),
              255);
    EXPECT_EQ(GradientShapeValue(GRADIENT_SHAPE_ELLIPSE, 25 * 1024, 0, 1024, 0, 51200.0, 102401, 1),
              63);
}

TEST(GradientShapeTest, FarPixelsDoNotOverflow)
{
    // 3000 pixels from the midpoint: 32-bit products of the line, rectangle and diamond would
    // wrap.
    int far = 3000 * 1024;
    EXPECT_EQ(GradientShapeValue(GRADIENT_SHAPE_LINE, far, 0, 1024, 0, 51200.0, 102401, 1), 255);
    EXPECT_EQ(GradientShapeValue(GRADIENT_SHAPE_LINE, -far, 0, 1024, 0, 51200.0, 102401, 1), 0);
    EXPECT_EQ(
        GradientShapeValue(GRADIENT_SHAPE_RECTANGLE, far, far, 1024, 0, 51200.0, 102401, 102401),
        255);
    EXPECT_EQ(
        GradientShapeValue(GRADIENT_SHAPE_DIAMOND, far, -far, 1024, 0, 51200.0, 102401, 102401),
        255);
    EXPECT_EQ(GradientShapeValue(GRADIENT_SHAPE_DIAMOND, 0, 0, 1024, 0, 51200.0, 102401, 102401),
              0);
    EXPECT_EQ(GradientShapeValue(42, 0, 0, 1024, 0, 1.0, 1, 1), 0);
}

TEST(GradientRecordTest, FixedOffsetsRoundTrip)
{
    CGradientRecord record{};
    record.m_tableIndexes[0] = 3;
    record.m_tableIndexes[3] = -2;
    record.m_colorMode = COLOR_MODE_RGB;
    record.m_shape = GRADIENT_SHAPE_CONE;
    record.m_blendMode = BLEND_MODE_MULTIPLY;
    record.m_opacity = 255;
    record.m_start = CRealPoint(1.5, -2.25);
    record.m_end = CRealPoint(1000, 3e6);
    std::uint8_t bytes[GRADIENT_RECORD_BYTES];
    WriteGradientRecord(record, bytes);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[6], 0xFE);
    EXPECT_EQ(bytes[68], COLOR_MODE_RGB);
    EXPECT_EQ(bytes[72], GRADIENT_SHAPE_CONE);
    EXPECT_EQ(bytes[76], BLEND_MODE_MULTIPLY);
    EXPECT_EQ(bytes[80], 255);
    double x;
    std::memcpy(&x, bytes + 88, 8);
    EXPECT_EQ(x, 1.5);
    std::memcpy(&x, bytes + 112, 8);
    EXPECT_EQ(x, 3e6);
    CGradientRecord back{};
    ASSERT_TRUE(ParseGradientRecord(bytes, &back));
    EXPECT_EQ(back.m_tableIndexes[3], -2);
    EXPECT_EQ(back.m_shape, GRADIENT_SHAPE_CONE);
    EXPECT_EQ(back.m_start.y, -2.25);
    EXPECT_EQ(back.m_end.x, 1000);
    EXPECT_EQ(back.GetTableCount(), 4);
    EXPECT_FALSE(ParseGradientRecord(nullptr, &back));

    CFillRecord fill{{300, 2, 3, 4}, 128};
    std::uint8_t fb[FILL_RECORD_BYTES];
    WriteFillRecord(fill, fb);
    EXPECT_EQ(fb[0], 44);
    EXPECT_EQ(fb[1], 1);
    EXPECT_EQ(fb[8], 128);
    CFillRecord fillBack{};
    ASSERT_TRUE(ParseFillRecord(fb, &fillBack));
    EXPECT_EQ(fillBack.m_values[0], 300);
    EXPECT_EQ(fillBack.m_opacity, 128);
}

TEST_F(FillTest, FillColourAtOpacities)
{
    struct Case
    {
        int opacity;
        bool solid;
        bool masked;
    };
    const Case cases[] = {{0, false, false},  {0, true, true},    {128, false, false},
                          {128, true, false}, {128, false, true}, {255, false, false},
                          {255, true, false}, {255, false, true}};
    for (const Case& c : cases)
    {
        TilePtr tile = c.solid ? MakeSolidTile(40) : MakeTile([](int x, int) { return x; });
        TilePtr mask = MakeTile([](int, int y) { return y < 64 ? 0 : 200; });
        CFillRecord record{{200, 0, 0, 0}, static_cast<std::int16_t>(c.opacity)};
        CTile* tiles[1] = {tile.get()};
        if (c.masked)
        {
            ASSERT_TRUE(mask->Lock());
        }
        ASSERT_TRUE(FillColorTiles(tiles, 1, c.masked ? mask.get() : nullptr, record));
        if (c.masked)
            mask->Unlock();
        if (!c.masked)
        {
            EXPECT_EQ(tile->IsSolid(), c.solid) << "solid tiles stay solid, pixels stay pixels";
        }
        for (int y : {10, 100})
            for (int x : {5, 90})
            {
                int old = c.solid ? 40 : x;
                int m = c.masked ? (y < 64 ? 0 : 200) : 255;
                int expected;
                if (c.opacity == 0)
                    expected = old;
                else if (c.opacity == 255)
                    expected = m == 255 ? 200 : (m == 0 ? old : T(old, 255 - m) + T(200, m));
                else
                {
                    int k = c.masked ? T(m, c.opacity) : c.opacity;
                    expected = k > 0 ? T(old, 255 - k) + T(200, k) : old;
                }
                EXPECT_EQ(PixelOf(tile.get(), x, y), expected)
                    << c.opacity << " solid " << c.solid << " masked " << c.masked;
            }
    }
}

TEST_F(FillTest, FillChannelUsesGreyOrTheIndex)
{
    TilePtr tile = MakeSolidTile(0);
    CFillRecord red{{255, 0, 0, 0}, 255};
    ASSERT_TRUE(FillColorChannelTile(tile.get(), nullptr, red, COLOR_MODE_RGB));
    std::uint16_t v[4] = {255, 0, 0, 0};
    EXPECT_EQ(tile->GetSolidValue(), WordChannelsToGray(COLOR_MODE_RGB, v) & 255);
    // Indexed: the index, always at full opacity, mixed through the mask like any value.
    TilePtr indexed = MakeSolidTile(10);
    TilePtr mask = MakeSolidTile(100);
    ASSERT_TRUE(mask->Lock());
    CFillRecord index{{0x107, 0, 0, 0}, 0};
    ASSERT_TRUE(FillColorChannelTile(indexed.get(), mask.get(), index, COLOR_MODE_INDEXED));
    mask->Unlock();
    EXPECT_EQ(PixelOf(indexed.get(), 0, 0), T(10, 155) + T(7, 100));
}

// Tables for the gradient kernels: colour channel c maps p to f(c, p), the opacity table is
// full.
struct CTestTables
{
    std::uint8_t m_data[5][256];
    const std::uint8_t* m_tables[5];
    CTestTables(int channels, int (*f)(int, int))
    {
        for (int c = 0; c <= channels; ++c)
        {
            for (int p = 0; p < 256; ++p)
                m_data[c][p] = static_cast<std::uint8_t>(c == channels ? 255 : f(c, p));
            m_tables[c] = m_data[c];
        }
    }
};

TEST_F(FillTest, GradientFillPlacesTheShapeInTheTile)
{
    CTestTables tables(3, [](int c, int p) { return c == 1 ? 255 - p : p; });
    CGradientRecord record{};
    record.m_colorMode = COLOR_MODE_RGB;
    record.m_shape = GRADIENT_SHAPE_LINE;
    record.m_blendMode = BLEND_MODE_BLEND;
    record.m_opacity = 255;
    record.m_start = CRealPoint(0, 0);
    record.m_end = CRealPoint(100, 0);
    TilePtr r = MakeSolidTile(9), g = MakeSolidTile(9), b = MakeSolidTile(9);
    CTile* rgb[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(GradientFillTiles(rgb, 3, nullptr, record, tables.m_tables, 0, CIntPoint(0, 0)));
    EXPECT_EQ(PixelOf(r.get(), 0, 5), 0);
    EXPECT_EQ(PixelOf(r.get(), 50, 5), 128);
    EXPECT_EQ(PixelOf(g.get(), 50, 5), 127);
    EXPECT_EQ(PixelOf(b.get(), 120, 5), 255);

    // Half opacity: Blend at weight T(255, 128).
    record.m_opacity = 128;
    TilePtr gray = MakeSolidTile(200);
    ASSERT_TRUE(
        GradientFillChannelTile(gray.get(), nullptr, record, tables.m_tables, 0, CIntPoint(0, 0)));
    std::uint8_t bytes[3] = {0, 255, 0};
    int ramp0 = ByteChannelsToGray(COLOR_MODE_RGB, bytes);
    EXPECT_EQ(PixelOf(gray.get(), 0, 0),
              BlendPixel(200, static_cast<std::uint8_t>(ramp0), BLEND_MODE_BLEND, 128));

    // Coincident points and a horizontal ellipse run without trouble.
    record.m_end = record.m_start;
    record.m_shape = GRADIENT_SHAPE_ELLIPSE;
    EXPECT_TRUE(GradientFillTiles(rgb, 3, nullptr, record, tables.m_tables, 2, CIntPoint(3, 1)));
    // A blend mode outside 0..6 or tables of another mode leave the tile alone.
    record.m_blendMode = 99;
    std::vector<std::uint8_t> before = PixelsOf(r.get());
    EXPECT_TRUE(GradientFillTiles(rgb, 3, nullptr, record, tables.m_tables, 0, CIntPoint(0, 0)));
    EXPECT_EQ(PixelsOf(r.get()), before);
}

TEST_F(FillTest, GradientPointsOfADamagedRecordStayFinite)
{
    CTestTables tables(3, [](int c, int p) { return c == 1 ? 255 - p : p; });
    struct Case
    {
        CRealPoint start, end;
        int expected; // red at pixel (0, 0) of tile (0, 0), -1 for any value
    };
    const Case cases[] = {
        // Both points saturate to the end of int: their midpoint must not wrap.
        {{3e9, 3e9}, {3e9, 3e9}, -1},
        {{-3e9, -3e9}, {-3e9, 5}, -1},
        // Far to the right along x: the tile lies before the start of the line.
        {{5e6, 0}, {5e6 + 100, 0}, 0},
        // Far to the left: the tile lies beyond the end.
        {{-5e6 - 100, 0}, {-5e6, 0}, 255},
    };
    for (const Case& c : cases)
        for (int shape = 0; shape < GRADIENT_SHAPE_COUNT; ++shape)
        {
            CGradientRecord record{};
            record.m_colorMode = COLOR_MODE_RGB;
            record.m_shape = shape;
            record.m_blendMode = BLEND_MODE_BLEND;
            record.m_opacity = 255;
            record.m_start = c.start;
            record.m_end = c.end;
            TilePtr r = MakeSolidTile(9), g = MakeSolidTile(9), b = MakeSolidTile(9);
            CTile* rgb[3] = {r.get(), g.get(), b.get()};
            for (int level : {0, 6})
                ASSERT_TRUE(GradientFillTiles(rgb, 3, nullptr, record, tables.m_tables, level,
                                              CIntPoint(level, 1)));
            TilePtr gray = MakeSolidTile(9);
            ASSERT_TRUE(GradientFillChannelTile(gray.get(), nullptr, record, tables.m_tables, 0,
                                                CIntPoint(0, 0)));
            if (shape == GRADIENT_SHAPE_LINE && c.expected >= 0)
            {
                TilePtr line = MakeSolidTile(9);
                CTile* one[3] = {line.get(), g.get(), b.get()};
                ASSERT_TRUE(GradientFillTiles(one, 3, nullptr, record, tables.m_tables, 0,
                                              CIntPoint(0, 0)));
                EXPECT_EQ(PixelOf(line.get(), 0, 0), c.expected) << c.start.x;
            }
        }
}

TEST_F(FillTest, GradientMapTakesTheColourOfTheGrey)
{
    CTestTables tables(3, [](int c, int p) { return (p + 10 * c) & 255; });
    CGradientRecord record{};
    record.m_colorMode = COLOR_MODE_RGB;
    TilePtr r = MakeTile([](int x, int) { return x * 2; }), g = MakeSolidTile(100),
            b = MakeSolidTile(30);
    CTile* rgb[3] = {r.get(), g.get(), b.get()};
    ASSERT_TRUE(GradientMapTiles(rgb, 3, nullptr, record, tables.m_tables));
    std::uint16_t gray;
    RgbToGray(40, 100, 30, &gray);
    EXPECT_EQ(PixelOf(r.get(), 20, 0), gray);
    EXPECT_EQ(PixelOf(g.get(), 20, 0), gray + 10);
    EXPECT_EQ(PixelOf(b.get(), 20, 0), gray + 20);
    // CMYK tables on RGB planes do not fit: nothing changes.
    record.m_colorMode = COLOR_MODE_CMYK;
    std::vector<std::uint8_t> before = PixelsOf(g.get());
    EXPECT_TRUE(GradientMapTiles(rgb, 3, nullptr, record, tables.m_tables));
    EXPECT_EQ(PixelsOf(g.get()), before);
}

} // namespace
