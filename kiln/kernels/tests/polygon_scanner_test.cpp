#include "kiln/testing/kernel_test_support.h"

#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/units.h"
#include "kiln/kernels/polygon_scanner.h"

#include <cmath>
#include <vector>

namespace
{

struct Pt
{
    double x;
    double y;
};

class PolygonScannerTest : public CKernelTest
{
protected:
    // The polygon in tile pixels (tile origin at the given pixel position) painted into a tile
    // holding `background`.
    TilePtr Paint(const std::vector<Pt>& points, int v, int combine, int background = 0,
                  CIntPoint origin = CIntPoint())
    {
        CPolygon polygon;
        for (const Pt& p : points)
            EXPECT_TRUE(polygon.AddRealPoint(CRealPoint(p.x + origin.x, p.y + origin.y)));
        TilePtr tile = MakeTile([background](int, int) { return background; });
        CPolygonScanner scanner;
        EXPECT_TRUE(scanner.Allocate(polygon.GetCount()));
        EXPECT_EQ(scanner.GetCount(), polygon.GetCount());
        EXPECT_TRUE(scanner.Lock());
        EXPECT_TRUE(tile->Lock());
        EXPECT_EQ(scanner.FillPolygon(polygon, tile.get(),
                                      RealToFixedPoint(CRealPoint(origin.x, origin.y)),
                                      static_cast<std::uint8_t>(v), combine),
                  1);
        tile->Unlock();
        scanner.Unlock();
        return tile;
    }
};

std::vector<Pt> Rect(double l, double t, double r, double b)
{
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

// The rectangle cases pixel for pixel: expected(x, y) gives each value.
TEST_F(PolygonScannerTest, RectanglesPixelForPixel)
{
    struct Case
    {
        const char* name;
        std::vector<Pt> points;
        int v;
        int combine;
        int background;
        std::function<int(int, int)> expected;
    };
    auto in = [](int x, int y, int x0, int x1, int y0, int y1)
    { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    const Case cases[] = {
        {"integer corners, both ends included", Rect(10, 5, 20, 15), 255, 1, 0,
         [&](int x, int y) { return in(x, y, 10, 20, 5, 15) ? 255 : 0; }},
        {"half-pixel left and right edges", Rect(10.5, 5, 20.5, 15), 255, 1, 0,
         [&](int x, int y)
         {
             if (in(x, y, 10, 20, 5, 15))
                 return 255;
             if (x == 21 && (y == 5 || y == 15))
                 return 255;
             if (x == 21 && y >= 6 && y <= 14)
                 return 127;
             return 0;
         }},
        {"overwrite with 100 over 200", Rect(10.5, 5, 20.5, 15), 100, 0, 200,
         [&](int x, int y)
         {
             if (in(x, y, 10, 20, 5, 15))
                 return 100;
             if (x == 21 && (y == 5 || y == 15))
                 return 100;
             if (x == 21 && y >= 6 && y <= 14)
                 return 50;
             return 200;
         }},
        {"keep larger under a brighter tile", Rect(10, 5, 20, 15), 100, 1, 150,
         [&](int, int) { return 150; }},
        {"spans that start left of the tile begin at 0", Rect(-40, 2, 3, 4), 255, 1, 0,
         [&](int x, int y) { return in(x, y, 0, 3, 2, 4) ? 255 : 0; }},
        {"wholly left of pixel -1 paints nothing", Rect(-40, 2, -1.5, 4), 255, 1, 0,
         [&](int, int) { return 0; }},
        {"at or beyond pixel 128 paints nothing", Rect(128, 2, 140, 4), 255, 1, 0,
         [&](int, int) { return 0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TilePtr tile = Paint(c.points, c.v, c.combine, c.background);
        auto pixels = PixelsOf(tile.get());
        int wrong = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (pixels[y * 128 + x] != c.expected(x, y) && ++wrong < 5)
                    ADD_FAILURE() << x << "," << y << ": " << int(pixels[y * 128 + x]) << " not "
                                  << c.expected(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PolygonScannerTest, HorizontalEdgesRoundToTheNearestRowQuarterUp)
{
    // A horizontal edge paints a whole row, rounded out: 10.7 paints row 10, 10.8 row 11. The
    // column pass only adds the fractional ends around it.
    for (auto [y, row] : {std::pair{10.7, 10}, std::pair{10.8, 11}, std::pair{10.74, 10}})
    {
        TilePtr tile = Paint({{20, y}, {30, y}}, 255, 1);
        EXPECT_EQ(PixelOf(tile.get(), 25, row), 255) << y;
        EXPECT_LT(PixelOf(tile.get(), 25, row == 10 ? 11 : 10), 255) << y;
        EXPECT_EQ(PixelOf(tile.get(), 19, row), 0) << y;
        EXPECT_EQ(PixelOf(tile.get(), 30, row), 255) << y;
        EXPECT_EQ(PixelOf(tile.get(), 31, row), 0) << y;
    }
}

TEST_F(PolygonScannerTest, TileOriginMovesThePolygon)
{
    // The same rectangle seen from the tile at column 1, row 2.
    TilePtr tile = Paint(Rect(10, 5, 20, 15), 255, 1, 0, CIntPoint(128, 256));
    EXPECT_EQ(PixelOf(tile.get(), 10, 5), 255);
    EXPECT_EQ(PixelOf(tile.get(), 9, 5), 0);
    EXPECT_EQ(PixelOf(tile.get(), 20, 15), 255);
    EXPECT_EQ(PixelOf(tile.get(), 21, 16), 0);
}

// The even-odd area of a polygon by fine sampling, the reference for painted pixels.
bool InsideEvenOdd(const std::vector<Pt>& p, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

double CoverageOf(const std::vector<Pt>& p, double x0, double y0, double x1, double y1)
{
    const int n = 12;
    int hits = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            hits +=
                InsideEvenOdd(p, x0 + (x1 - x0) * (i + 0.5) / n, y0 + (y1 - y0) * (j + 0.5) / n);
    return double(hits) / (n * n);
}

double Perimeter(const std::vector<Pt>& p)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

// Polygons against their exact even-odd area: pixels wholly inside are full, pixels far from
// the outline empty, and the painted mass differs from the area only along the outline (the
// spans include both ends, so the mass grows by up to about the perimeter).
TEST_F(PolygonScannerTest, SmallPolygonsAgainstTheirArea)
{
    std::vector<Pt> star;
    for (int i = 0; i < 5; ++i)
    {
        double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({64 + 50 * std::cos(angle), 64 + 50 * std::sin(angle)});
    }
    // A square with a square hole, joined by a cut; the hole's turn direction does not matter
    // under the even-odd rule.
    std::vector<Pt> holeOpposite = {{20, 20}, {100, 20}, {100, 100}, {20, 100}, {20, 60}, {50, 60},
                                    {50, 80}, {70, 80},  {70, 40},   {50, 40},  {50, 60}, {20, 60}};
    std::vector<Pt> holeSame = {{20, 20}, {100, 20}, {100, 100}, {20, 100}, {20, 60}, {50, 60},
                                {50, 40}, {70, 40},  {70, 80},   {50, 80},  {50, 60}, {20, 60}};
    const struct
    {
        const char* name;
        std::vector<Pt> points;
    } cases[] = {
        {"triangle", {{10.25, 12.5}, {90.75, 30.125}, {40.5, 100.875}}},
        {"diamond", {{64, 10.5}, {110.3, 64}, {64, 117.7}, {17.2, 64}}},
        {"fractional rectangle", Rect(3.3, 4.6, 77.7, 55.2)},
        {"pentagram", star},
        {"hole turned the other way", holeOpposite},
        {"hole turned the same way", holeSame},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TilePtr tile = Paint(c.points, 255, 1);
        auto pixels = PixelsOf(tile.get());
        double mass = 0.0;
        double area = 0.0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                int v = pixels[y * 128 + x];
                mass += v / 255.0;
                area += CoverageOf(c.points, x, y, x + 1, y + 1);
                // Wholly inside, with the row above and the column left inside too.
                double around = CoverageOf(c.points, x - 1.01, y - 1.01, x + 1.01, y + 1.01);
                if (around == 1.0)
                {
                    ASSERT_EQ(v, 255) << x << "," << y;
                }
                if (around == 0.0)
                {
                    ASSERT_EQ(v, 0) << x << "," << y;
                }
            }
        EXPECT_GT(mass, area - 1.0);
        EXPECT_LT(mass, area + Perimeter(c.points) + 2.0);
    }
    // Both hole directions paint the same mask.
    EXPECT_EQ(PixelsOf(Paint(holeOpposite, 255, 1).get()), PixelsOf(Paint(holeSame, 255, 1).get()));
    // The pentagram's centre is outside under the even-odd rule, its points inside.
    TilePtr pentagram = Paint(star, 255, 1);
    EXPECT_EQ(PixelOf(pentagram.get(), 64, 64), 0);
    EXPECT_EQ(PixelOf(pentagram.get(), 64, 24), 255);
}

TEST_F(PolygonScannerTest, FewPointsAndTableLimits)
{
    CPolygon one;
    ASSERT_TRUE(one.AddRealPoint(CRealPoint(5, 5)));
    TilePtr tile = MakeSolidTile(0);
    ASSERT_TRUE(tile->Lock());
    CPolygonScanner scanner;
    EXPECT_EQ(scanner.Lock(), 0);
    ASSERT_TRUE(scanner.Allocate(1));
    EXPECT_EQ(scanner.FillPolygon(one, tile.get(), CIntPoint(), 255, 1), 0) << "not locked";
    ASSERT_TRUE(scanner.Lock());
    EXPECT_EQ(scanner.FillPolygon(one, tile.get(), CIntPoint(), 255, 1), 1);
    // A polygon with more points than the table was made for is refused.
    CPolygon three;
    for (Pt p : {Pt{1, 1}, Pt{50, 1}, Pt{1, 50}})
        ASSERT_TRUE(three.AddRealPoint(CRealPoint(p.x, p.y)));
    EXPECT_EQ(scanner.FillPolygon(three, tile.get(), CIntPoint(), 255, 1), 0);
    scanner.Unlock();
    tile->Unlock();
    EXPECT_EQ(PixelsOf(tile.get()), std::vector<std::uint8_t>(TILE_BLOCK_BYTES, 0));
}

// Edges tens of thousands of pixels long, far outside the tile, cannot overflow.
TEST_F(PolygonScannerTest, HugeEdgesStayExact)
{
    TilePtr tile =
        Paint({{-90000, -90000}, {90000, -90000}, {90000, 90000}, {-90000, 90000}}, 255, 1);
    EXPECT_EQ(PixelsOf(tile.get()), std::vector<std::uint8_t>(TILE_BLOCK_BYTES, 255));
    TilePtr sliver = Paint({{-100000, 10}, {100000, 10.5}, {100000, 20}, {-100000, 20}}, 255, 1);
    EXPECT_EQ(PixelOf(sliver.get(), 64, 15), 255);
    EXPECT_EQ(PixelOf(sliver.get(), 64, 40), 0);
}

} // namespace
