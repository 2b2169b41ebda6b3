// The vectorised kernels against the one-pixel-at-a-time forms they replace, on every pixel of
// random tiles: full and partial valid rectangles, with and without a mask, on many radii.
#include "filter_test_support.h"

#include "kiln/kernels/neighbourhood_filters.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/tiles/vector_support.h"

#include <functional>
#include <random>
#include <string>

namespace
{

class FastKernelsTest : public CKernelTest
{
protected:
    void SetUp() override
    {
        CKernelTest::SetUp();
        ASSERT_TRUE(InitLevelGlobals());
    }
};

// Random bytes of the given spread: 256 for noise, small spreads for the ties a median meets.
PaddedPtr RandomPadded(std::mt19937& random, int spread)
{
    const unsigned base = spread < 256 ? static_cast<unsigned>(random() % (257 - spread)) : 0;
    PaddedPtr tile(new CPaddedTile(128));
    EXPECT_TRUE(tile->IsValid());
    std::uint8_t* data = tile->GetData();
    for (int i = 0; i < tile->GetSize(); ++i)
        data[i] = static_cast<std::uint8_t>(base + random() % static_cast<unsigned>(spread));
    return tile;
}

TilePtr RandomMask(std::mt19937& random)
{
    std::uniform_int_distribution<int> value(0, 5);
    // Mostly the 0, 255 shortcuts and values between them.
    return MakeTile(
        [&](int, int)
        {
            int v = value(random);
            return v == 0 ? 0 : v == 1 ? 255 : static_cast<int>(random() & 255);
        });
}

const CIntRect RECTS[] = {CIntRect(0, 0, 128, 128), CIntRect(0, 0, 37, 100), CIntRect(0, 0, 128, 1),
                          CIntRect(0, 0, 1, 128)};

void ExpectSameInterior(const CPaddedTile& fast, const CPaddedTile& scalar, const char* what)
{
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            if (fast.GetPixel(x, y) != scalar.GetPixel(x, y))
                FAIL() << what << " at " << x << "," << y << ": " << int(fast.GetPixel(x, y))
                       << " against " << int(scalar.GetPixel(x, y));
}

TEST(ExactReciprocalTest, EqualsIntegerDivisionOverTheWholeRange)
{
    // Every divisor of a tent of radius 1..128 and every sum of 255 times its weights.
    for (std::uint32_t r : {1u, 2u, 3u, 5u, 10u, 15u, 31u, 63u, 100u, 127u, 128u})
    {
        const std::uint32_t d = (r + 1) * (r + 1);
        CExactReciprocal reciprocal(d);
        std::uint32_t firstWrong = 0, wrong = 0;
        for (std::uint32_t n = 0; n <= 255 * d; ++n)
            if (reciprocal.Divide(n) != n / d && wrong++ == 0)
                firstWrong = n;
        ASSERT_EQ(wrong, 0u) << "first at " << firstWrong << " / " << d;
    }
    CExactReciprocal largest(128 * 128 + 2 * 128 + 1);
    EXPECT_EQ(largest.Divide((1u << 23) - 1), ((1u << 23) - 1) / (129u * 129u));
}

using Kernel =
    std::function<int(CPaddedTile*, const CPaddedTile*, CTile*, const CFilterTileContext&)>;

// Both kernels over one random source of the given spread into the same random destination,
// within the rectangle and through a random mask or none; every interior pixel compared.
void CompareOnRandomTile(std::mt19937& random, int spread, const CIntRect& rect, bool masked,
                         CFilterTileContext context, const Kernel& fastKernel,
                         const Kernel& scalarKernel, const std::string& what)
{
    PaddedPtr source = RandomPadded(random, spread);
    TilePtr mask = RandomMask(random);
    PaddedPtr fast = RandomPadded(random, 256);
    PaddedPtr scalar(new CPaddedTile(128));
    ASSERT_TRUE(scalar->CopyFrom(*fast));
    context.m_validRect = rect;
    ASSERT_TRUE(mask->Lock());
    CTile* m = masked ? mask.get() : nullptr;
    ASSERT_TRUE(fastKernel(fast.get(), source.get(), m, context));
    ASSERT_TRUE(scalarKernel(scalar.get(), source.get(), m, context));
    mask->Unlock();
    std::string full = what + " width " + std::to_string(rect.right) + " height " +
                       std::to_string(rect.bottom) + (masked ? " masked" : "");
    ExpectSameInterior(*fast, *scalar, full.c_str());
}

TEST_F(FastKernelsTest, GaussianPassesEqualTheScalarPassOnRandomTiles)
{
    std::mt19937 random(23);
    const int radii[] = {1, 2, 3, 10, 17, 64, 127, 128, 500};
    for (int radius : radii)
        for (int vertical : {0, 1})
            for (const CIntRect& rect : RECTS)
                for (bool masked : {false, true})
                {
                    auto fast = [vertical](CPaddedTile* d, const CPaddedTile* s, CTile* m,
                                           const CFilterTileContext& c)
                    { return GaussianPassPadded(d, s, m, c, vertical); };
                    auto scalar = [vertical](CPaddedTile* d, const CPaddedTile* s, CTile* m,
                                             const CFilterTileContext& c)
                    { return GaussianPassPaddedScalar(d, s, m, c, vertical); };
                    CompareOnRandomTile(random, 256, rect, masked,
                                        MakeContext({radius}, radius == 10 ? 1 : 0), fast, scalar,
                                        "radius " + std::to_string(radius) + " vertical " +
                                            std::to_string(vertical));
                }
}

TEST_F(FastKernelsTest, MedianEqualsTheCountingMedianOnRandomTiles)
{
    std::mt19937 random(5);
    // Radius, threshold and level: the network's windows, the counted ones beyond it, a
    // threshold that keeps near pixels, and a level that halves the radius.
    struct Case
    {
        int radius, threshold, level;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 0}, {2, 9, 0}, {3, 0, 0}, {4, 0, 1}, {5, 0, 0}};
    for (const Case& c : cases)
        for (int spread : {256, 3, 1})
            for (const CIntRect& rect : RECTS)
                for (bool masked : {false, true})
                    CompareOnRandomTile(
                        random, spread, rect, masked, MakeContext({c.radius, c.threshold}, c.level),
                        MedianPadded, MedianPaddedScalar,
                        "radius " + std::to_string(c.radius) + " spread " + std::to_string(spread));
}

TEST_F(FastKernelsTest, MaximumAndMinimumEqualTheOffsetWalkOnRandomTiles)
{
    std::mt19937 random(11);
    const std::pair<Kernel, Kernel> kernels[] = {{MaximumPadded, MaximumPaddedScalar},
                                                 {MinimumPadded, MinimumPaddedScalar}};
    for (const auto& [fastKernel, scalarKernel] : kernels)
        for (int radius : {1, 2, 5})
            for (const CIntRect& rect : RECTS)
                for (bool masked : {false, true})
                    CompareOnRandomTile(random, 256, rect, masked, MakeContext({radius}),
                                        fastKernel, scalarKernel,
                                        "radius " + std::to_string(radius));
}

} // namespace
