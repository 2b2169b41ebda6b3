// The mask operations and the 5 x 5 convolution replayed on objects, recorded through the
// object's mask recorders.
#include "kiln/testing/object_engine_fixture.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/units.h"
#include "kiln/kernels/color_range.h"
#include "kiln/kernels/mask_operations.h"
#include "kiln/kernels/polygon_scanner.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"

#include <vector>

namespace
{

class MaskOperationsTest : public CEngineFixture
{
protected:
    static int Pattern(int c, int x, int y) { return (x * (c + 2) + y * 5 + c * 40) & 255; }
    CObjectLayer* Patterned(int width, int height, int mode, int channels, int level = 0)
    {
        CObjectLayer* object = MakeObject(width, height, mode, channels, 1);
        for (int c = 0; c < channels; ++c)
            PaintLevel(object->GetLevel(level), c, [c](int x, int y) { return Pattern(c, x, y); });
        return object;
    }
};

// The polygon painted at a level by the scanner itself, tile by tile, over a mask of `base`.
std::vector<int> ExpectedPolygonMask(CObjectLayer* object, const CPolygon& polygon, int level,
                                     int value, int combine, int base)
{
    CTiledImage* image = object->GetLevel(level);
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    std::vector<int> out(static_cast<std::size_t>(w * h), base);
    CPolygon scaled;
    EXPECT_TRUE(scaled.CopyFrom(polygon));
    scaled.ScaleToLevel(object, level);
    for (int row = 0; row < image->GetTileRows(); ++row)
        for (int column = 0; column < image->GetTileColumns(); ++column)
        {
            TilePtr tile = MakeTile([base](int, int) { return base; });
            CPolygonScanner scanner;
            EXPECT_TRUE(scanner.Allocate(scaled.GetCount()) && scanner.Lock());
            EXPECT_TRUE(tile->Lock());
            EXPECT_TRUE(scanner.FillPolygon(scaled, tile.get(),
                                            RealToFixedPoint(CRealPoint(column * 128, row * 128)),
                                            static_cast<std::uint8_t>(value), combine));
            tile->Unlock();
            scanner.Unlock();
            for (int y = 0; y < 128 && row * 128 + y < h; ++y)
                for (int x = 0; x < 128 && column * 128 + x < w; ++x)
                    out[static_cast<std::size_t>((row * 128 + y) * w + column * 128 + x)] =
                        PixelOf(tile.get(), x, y);
        }
    return out;
}

std::vector<int> MaskOf(CTiledImage* level)
{
    std::vector<int> out;
    for (int y = 0; y < level->GetHeight(); ++y)
        for (int x = 0; x < level->GetWidth(); ++x)
            out.push_back(LevelPixel(level, x, y, -1));
    return out;
}

TEST_F(MaskOperationsTest, FillRemoveInvert)
{
    CObjectLayer* object = Patterned(150, 130, COLOR_MODE_RGB, 3);
    CTiledImage* level = object->GetLevel0();
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(level, 5, 5, -1), -2) << "no mask yet";

    // Inverting without a mask keeps it without one.
    ASSERT_TRUE(object->RecordInvertMask());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(level, 5, 5, -1), -2);

    ASSERT_TRUE(object->RecordFillMask(0x150));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(level, 5, 5, -1), 0x50);
    EXPECT_EQ(LevelPixel(level, 149, 129, -1), 0x50);
    EXPECT_TRUE(level->GetState(0, 0, 0)->GetMaskPlane()->IsSolid());

    ASSERT_TRUE(object->RecordInvertMask());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(level, 140, 5, -1), 255 - 0x50);

    ASSERT_TRUE(object->RecordRemoveMask());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(level, 5, 5, -1), -2);

    // The colour channels were never touched; every step is its own undo step.
    EXPECT_EQ(LevelPixel(level, 140, 120, 2), Pattern(2, 140, 120));
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(level, 5, 5, -1), 255 - 0x50);
}

// A polygon mask replayed at level 0 and at level 1 equals the scanner's own painting of the
// polygon scaled to each level, in the three modes.
TEST_F(MaskOperationsTest, PolygonMasksAtTwoLevels)
{
    CPolygon polygon;
    for (auto [x, y] : {std::pair{20.5, 30.25}, std::pair{250.0, 40.0}, std::pair{200.75, 180.5},
                        std::pair{60.0, 150.0}})
        ASSERT_TRUE(polygon.AddRealPoint(CRealPoint(x, y)));
    struct Case
    {
        const char* name;
        int mode;
        int base; // -1: no mask before
        int value;
        int combine;
        int expectedBase;
    };
    const Case cases[] = {
        {"replace", 0, 90, 255, 1, 0},
        {"add", 1, 90, 255, 1, 90},
        {"add without a mask", 1, -1, 255, 1, 0},
        {"subtract", 2, 90, 0, 0, 90},
    };
    for (const Case& c : cases)
        for (int level : {0, 1})
        {
            SCOPED_TRACE(::testing::Message() << c.name << " level " << level);
            CObjectLayer* object = Patterned(300, 200, COLOR_MODE_RGB, 3, level);
            if (c.base >= 0)
            {
                ASSERT_TRUE(object->RecordFillMask(c.base));
            }
            ASSERT_TRUE(object->RecordMaskFromPolygon(&polygon, c.mode));
            ASSERT_TRUE(UpdateLevelTiles(object, level));
            EXPECT_EQ(
                MaskOf(object->GetLevel(level)),
                ExpectedPolygonMask(object, polygon, level, c.value, c.combine, c.expectedBase));
        }
}

TEST_F(MaskOperationsTest, PolygonTilesOutsideTheShape)
{
    // 400 x 130: the polygon covers only the first tile column.
    CPolygon polygon;
    for (auto [x, y] : {std::pair{10.0, 10.0}, std::pair{100.0, 10.0}, std::pair{50.0, 100.0}})
        ASSERT_TRUE(polygon.AddRealPoint(CRealPoint(x, y)));
    CObjectLayer* replace = Patterned(400, 130, COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(replace->RecordFillMask(70));
    ASSERT_TRUE(replace->RecordMaskFromPolygon(&polygon, 0));
    CObjectLayer* add = Patterned(400, 130, COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(add->RecordFillMask(70));
    ASSERT_TRUE(add->RecordMaskFromPolygon(&polygon, 1));
    ASSERT_TRUE(UpdateLevelTiles(replace, 0));
    ASSERT_TRUE(UpdateLevelTiles(add, 0));
    EXPECT_EQ(LevelPixel(replace->GetLevel0(), 300, 50, -1), 0) << "replace clears tiles it misses";
    EXPECT_TRUE(replace->GetLevel0()->GetState(2, 0, 0)->GetMaskPlane()->IsSolid());
    EXPECT_EQ(LevelPixel(add->GetLevel0(), 300, 50, -1), 70) << "add keeps them";
    EXPECT_EQ(LevelPixel(add->GetLevel0(), 50, 50, -1), 255);
    EXPECT_EQ(LevelPixel(add->GetLevel0(), 5, 120, -1), 70);
}

TEST_F(MaskOperationsTest, APolygonTheObjectDoesNotHoldChangesNothing)
{
    CObjectLayer* object = Patterned(150, 150, COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(object->RecordFillMask(77));
    for (int index : {0, 5, -1, 100000})
        for (int mode : {0, 1, 2})
            ASSERT_TRUE(object->RecordInts(OP_MASK_FROM_PATH, index, 255, mode));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 10, 10, -1), 77);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 140, 140, -1), 77);
    // A mode outside 0..2 is refused when recorded.
    EXPECT_FALSE(object->RecordInts(OP_MASK_FROM_PATH, 0, 255, 3));
}

TEST_F(MaskOperationsTest, ReplayAtACoarseLevelKeepsTheStoredPolygon)
{
    CPolygon polygon;
    for (auto [x, y] :
         {std::pair{1.0 / 256, 3.0 / 256}, std::pair{90.5, 0.0}, std::pair{33.3, 77.7}})
        ASSERT_TRUE(polygon.AddRealPoint(CRealPoint(x, y)));
    CObjectLayer* object = MakeObject(200, 200, COLOR_MODE_GRAY, 1, 1);
    ASSERT_TRUE(object->RecordMaskFromPolygon(&polygon, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 3));
    CPolygon* stored = object->GetPolygonAt(0);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored->GetPoint(i), polygon.GetPoint(i)) << i;
    // And the caller keeps its own polygon.
    EXPECT_NE(stored, &polygon);
}

TEST_F(MaskOperationsTest, ColourRangeIntoTheMask)
{
    ColorRangeRecord record{};
    record.m_colors[0][0] = 60;
    record.m_colors[0][1] = 120;
    record.m_colors[0][2] = 200;
    record.m_count = 1;
    record.m_tolerance = 40;
    record.m_feather = 60;
    std::uint8_t bytes[COLOR_RANGE_RECORD_BYTES];
    record.Store(bytes);

    CObjectLayer* object = Patterned(200, 140, COLOR_MODE_RGB, 3);
    ASSERT_TRUE(object->RecordSelectColorRange(bytes));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    for (auto [x, y] :
         {std::pair{0, 0}, std::pair{150, 30}, std::pair{199, 139}, std::pair{17, 99}})
    {
        int d =
            ComputeRgbDistance(60, 120, 200, Pattern(0, x, y), Pattern(1, x, y), Pattern(2, x, y)) *
            50 / 40;
        EXPECT_EQ(LevelPixel(object->GetLevel0(), x, y, -1), d >= 255 ? 255 : 60 * d / 100);
    }

    // An indexed object keeps its mask as it was.
    CObjectLayer* indexed = Patterned(100, 100, COLOR_MODE_INDEXED, 1);
    ASSERT_TRUE(indexed->RecordFillMask(33));
    ASSERT_TRUE(indexed->RecordSelectColorRange(bytes));
    ASSERT_TRUE(UpdateLevelTiles(indexed, 0));
    EXPECT_EQ(LevelPixel(indexed->GetLevel0(), 50, 50, -1), 33);
}

TEST_F(MaskOperationsTest, ChannelToMaskAndBack)
{
    struct Case
    {
        int source;
        int mode;
        std::function<int(int mask, int channel)> expected;
    };
    const Case cases[] = {
        {1, 0, [](int, int v) { return v; }},
        {1, 1, [](int m, int v) { return std::min(255, m + v); }},
        {1, 2, [](int m, int v) { return std::max(0, m - v); }},
        {-1, 1, [](int m, int) { return std::min(255, m + m); }},
        {7, 0, [](int m, int) { return m; }},
    };
    for (const Case& c : cases)
    {
        CObjectLayer* object = Patterned(130, 130, COLOR_MODE_RGB, 3);
        ASSERT_TRUE(object->RecordFillMask(100));
        ASSERT_TRUE(object->RecordChannelToMask(c.source, c.mode));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        for (auto [x, y] : {std::pair{3, 9}, std::pair{129, 129}})
            EXPECT_EQ(LevelPixel(object->GetLevel0(), x, y, -1),
                      c.expected(100, c.source == 1 ? Pattern(1, x, y) : 0))
                << c.source << " " << c.mode;
    }
    CObjectLayer* object = Patterned(130, 130, COLOR_MODE_RGB, 3);
    EXPECT_FALSE(object->RecordChannelToMask(0, 3)) << "an unknown mode is refused";

    // Mask to a new channel: a fourth channel holding the mask; then into channel 1.
    ASSERT_TRUE(object->RecordFillMask(100));
    ASSERT_TRUE(object->RecordMaskToChannel(0));
    ASSERT_TRUE(object->RecordMaskToChannel(2));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    CTileChannelSet* state = object->GetLevel0()->GetState(1, 1, 0);
    ASSERT_EQ(state->GetChannelCount(), 4);
    EXPECT_FALSE(state->TestChannelBit0(3));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 129, 129, 3), 100);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 129, 129, 1), 100);
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 129, 129, 0), Pattern(0, 129, 129));
}

TEST_F(MaskOperationsTest, ChannelToMaskJoinsTheOpenStep)
{
    CObjectLayer* object = Patterned(100, 100, COLOR_MODE_RGB, 3);
    ASSERT_TRUE(object->RecordFillMask(50));
    int count = object->GetJournal()->GetCount();
    ASSERT_TRUE(object->RecordChannelToMask(0, 1));
    EXPECT_EQ(object->GetJournal()->GetCount(), count + 1) << "no checkpoint of its own";
    ASSERT_TRUE(object->Undo());
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, -1), -2) << "one undo takes both";
}

// The triangle blur at level 1 with radius 3 (r = 1: weights 1, 2, 1 over 4) and at level 0.
TEST_F(MaskOperationsTest, FeatherPasses)
{
    for (int level : {0, 1})
    {
        SCOPED_TRACE(level);
        CObjectLayer* object = MakeObject(300, 260, COLOR_MODE_GRAY, 1, 1);
        CTiledImage* image = object->GetLevel(level);
        auto mask = [](int x, int y) { return (x / 7 + y / 5) % 2 ? 255 : 0; };
        PaintLevel(image, -1, mask);
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        ASSERT_TRUE(object->RecordFeather(level, 3));
        ASSERT_TRUE(UpdateLevelTiles(object, level));
        const int r = 3 >> level;
        auto at = [&](int x, int y)
        {
            // Outside the level the edge pixels repeat.
            return mask(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
        };
        auto pass1 = [&](int x, int y)
        {
            int sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += (r + 1 - std::abs(k)) * at(x + k, y);
            return sum / ((r + 1) * (r + 1));
        };
        for (auto [x, y] :
             {std::pair{0, 0}, std::pair{127, 64}, std::pair{128, 127},
              std::pair{width - 1, height - 1}, std::pair{40, 128}, std::pair{13, 129}})
        {
            int sum = 0;
            for (int k = -r; k <= r; ++k)
            {
                int yy = std::clamp(y + k, 0, height - 1);
                sum += (r + 1 - std::abs(k)) * pass1(x, yy);
            }
            EXPECT_EQ(LevelPixel(image, x, y, -1), sum / ((r + 1) * (r + 1))) << x << "," << y;
        }
    }
}

TEST_F(MaskOperationsTest, FeatherWithoutAMaskOrATile)
{
    CObjectLayer* object = MakeObject(100, 100, COLOR_MODE_GRAY, 1, 1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    int count = object->GetJournal()->GetCount();
    EXPECT_EQ(object->RecordFeather(0, 5), 1);
    EXPECT_EQ(object->GetJournal()->GetCount(), count) << "nothing recorded without a mask";
    EXPECT_EQ(object->RecordFeather(9, 5), 0);
    // A level without any tile yet makes its first from the object's sources: no mask there.
    CObjectLayer* fresh = MakeObject(100, 100, COLOR_MODE_GRAY, 1, 1);
    EXPECT_EQ(fresh->RecordFeather(2, 5), 1);
    EXPECT_EQ(fresh->GetJournal()->GetCount(), 0);

    // A uniform mask is left as it is, and solid.
    ASSERT_TRUE(object->RecordFillMask(200));
    ASSERT_TRUE(object->RecordFeather(0, 5));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 50, 50, -1), 200);
}

TEST_F(MaskOperationsTest, Convolve5x5)
{
    auto record = [](std::vector<int> weights, int divisor, int offset)
    {
        weights.push_back(divisor);
        weights.push_back(offset);
        return weights;
    };
    std::vector<int> identity(25, 0);
    identity[12] = 1;
    std::vector<int> box(25, 1);
    std::vector<int> shift(25, 0);
    shift[13] = 2; // the pixel to the right, doubled
    struct Case
    {
        const char* name;
        std::vector<int> params;
        std::function<int(std::function<int(int, int)>, int, int)> expected;
    };
    const Case cases[] = {
        {"identity", record(identity, 1, 0), [](auto p, int x, int y) { return p(x, y); }},
        {"box with offset", record(box, 25, 10),
         [](auto p, int x, int y)
         {
             int s = 0;
             for (int j = -2; j <= 2; ++j)
                 for (int i = -2; i <= 2; ++i)
                     s += p(x + i, y + j);
             return std::clamp(s / 25 - 10, 0, 255);
         }},
        {"shift doubled", record(shift, 1, 0),
         [](auto p, int x, int y) { return std::min(255, 2 * p(x + 1, y)); }},
        {"negative divisor", record(identity, -1, -300),
         [](auto p, int x, int y) { return std::clamp(-p(x, y) + 300, 0, 255); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObjectLayer* object = Patterned(200, 140, COLOR_MODE_GRAY, 1);
        ASSERT_TRUE(object->RecordOperationInts(OP_CONVOLVE_5X5, c.params.data(), 27));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        auto p = [](int x, int y)
        { return Pattern(0, std::clamp(x, 0, 199), std::clamp(y, 0, 139)); };
        for (auto [x, y] : {std::pair{0, 0}, std::pair{127, 127}, std::pair{128, 5},
                            std::pair{199, 139}, std::pair{60, 128}})
            EXPECT_EQ(LevelPixel(object->GetLevel0(), x, y, 0), c.expected(p, x, y))
                << x << "," << y;
    }
    CObjectLayer* object = Patterned(200, 140, COLOR_MODE_GRAY, 1);
    std::vector<int> zero = record(identity, 0, 0);
    EXPECT_FALSE(object->RecordOperationInts(OP_CONVOLVE_5X5, zero.data(), 27))
        << "a divisor of 0 can never execute";
}

TEST_F(MaskOperationsTest, TriangleBlurRunningSumsEqualTheDirectSum)
{
    for (int r : {1, 2, 7, 40, 127, 128})
    {
        CPaddedTile source(r);
        CPaddedTile destination(r);
        ASSERT_TRUE(source.IsValid() && destination.IsValid());
        for (int y = -r; y < 128 + r; ++y)
            for (int x = -r; x < 128 + r; ++x)
                *source.GetPixelPtr(x, y) =
                    static_cast<std::uint8_t>((x * 37 + y * 11 + (x * y) % 7) & 255);
        for (bool columns : {false, true})
        {
            TriangleBlurPass(source, &destination, r, columns);
            for (int y = 0; y < 128; y += 9)
                for (int x = 0; x < 128; x += 5)
                {
                    int sum = 0;
                    for (int k = -r; k <= r; ++k)
                        sum += (r + 1 - std::abs(k)) *
                               (columns ? source.GetPixel(x, y + k) : source.GetPixel(x + k, y));
                    ASSERT_EQ(destination.GetPixel(x, y), sum / ((r + 1) * (r + 1)))
                        << r << " " << columns << " " << x << "," << y;
                }
        }
    }
}

} // namespace
