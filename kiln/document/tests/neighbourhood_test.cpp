#include "kiln/operations/neighbourhood_operations.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using engine_test::LevelPixel;
using engine_test::PaintLevel;

int Pattern(int x, int y)
{
    return (x * 7 + y * 13 + (x * y) / 5) & 255;
}

int Wrap(int v, int m)
{
    return ((v % m) + m) % m;
}

class NeighbourhoodTest : public CEngineTest
{
protected:
    void Make(int width, int height, int kilnMode)
    {
        m_object.reset(new CObjectLayer(width, height, COLOR_MODE_RGB, CColor(), 4, 2, kilnMode));
        ASSERT_TRUE(m_object && m_object->IsValid());
    }
    void TearDown() override
    {
        m_object.reset();
        CEngineTest::TearDown();
    }
    int UpdateLevel(int level)
    {
        int cancelled = 0;
        return m_object->UpdateLevel(level, 0, &cancelled);
    }

    std::unique_ptr<CObjectLayer> m_object;
};

TEST_F(NeighbourhoodTest, OffsetWrapsAroundAtTheLevelsOwnSize)
{
    const struct
    {
        int dx;
        int dy;
        int level;
        int shiftX;
        int shiftY;
    } cases[] = {
        {130, 0, 1, 65, 0},
        {-1, -1, 2, -1, -1},
        {0, 300, 1, 0, 150},
        {260, -90, 0, 260, -90},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dx * 1000 + c.level);
        // Level 1 is 150 x 110 and level 2 75 x 55: neither a multiple of 128.
        Make(300, 220, 1);
        CTiledImage* level = m_object->GetLevel(c.level);
        int w = level->GetWidth();
        int h = level->GetHeight();
        PaintLevel(level, 1, Pattern);
        PaintLevel(level, 3, Pattern);
        // Pixels outside the selection move as well.
        ASSERT_TRUE(level->GetTileStack(0, 0)->EnsureMaskPlane(0));
        ASSERT_TRUE(m_object->RecordInts(OP_OFFSET, c.dx, c.dy));
        ASSERT_TRUE(UpdateLevel(c.level));
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (LevelPixel(level, x, y, 1) !=
                    Pattern(Wrap(x - c.shiftX, w), Wrap(y - c.shiftY, h)))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        // Channel 3 is not selected and stays.
        EXPECT_EQ(LevelPixel(level, 3, 4, 3), Pattern(3, 4));
    }
}

TEST_F(NeighbourhoodTest, OffsetNamesTheTilesAroundItsSource)
{
    Make(1000, 600, 0);
    CTileOperation* operation = m_registry->GetOperation(m_registry->FindPosition(OP_OFFSET));
    std::uint8_t record[MAX_RECORD_BYTES] = {};
    record[0] = 0x00;
    record[1] = 0x01; // dx = 256
    CTileJob job(m_object.get(), 0, CIntPoint(5, 2), 0, record, operation, 8);
    CIntPoint* list = nullptr;
    int count = 0;
    ASSERT_TRUE(operation->GetInputTiles(&job, &list, &count));
    ASSERT_EQ(count, 25);
    // The source of tile (5, 2) lies in tile (3, 2); the list runs from (1, 0) wrapped.
    EXPECT_EQ(list[0], CIntPoint(1, 0));
    EXPECT_EQ(list[12], CIntPoint(3, 2));
    EXPECT_EQ(list[24], CIntPoint(5, 4));
    MemFree(list);
    ASSERT_TRUE(operation->GetDependentTiles(&job, &list, &count));
    EXPECT_EQ(list[12], CIntPoint(7, 2));
    MemFree(list);
    EXPECT_TRUE(operation->IsTileLocal());
}

// A pixel of the padded neighbourhood of the tile holding (x, y), at (x + dx, y + dy): the
// neighbour's pixel where that tile exists (edge tiles repeat their last pixel inside the level),
// else the centre tile's corner pixel for a missing corner and its edge row or column for a
// missing side.
int PaddedSource(int x, int y, int dx, int dy, int width, int height, int (*f)(int, int))
{
    int tx = x >> 7;
    int ty = y >> 7;
    int lx = (x & 127) + dx;
    int ly = (y & 127) + dy;
    int i = lx < 0 ? -1 : (lx > 127 ? 1 : 0);
    int j = ly < 0 ? -1 : (ly > 127 ? 1 : 0);
    int columns = (width + 127) >> 7;
    int rows = (height + 127) >> 7;
    bool exists = tx + i >= 0 && tx + i < columns && ty + j >= 0 && ty + j < rows;
    int X = x + dx;
    int Y = y + dy;
    if (!exists)
    {
        if (i != 0)
            X = tx * 128 + (i < 0 ? 0 : 127);
        if (j != 0)
            Y = ty * 128 + (j < 0 ? 0 : 127);
    }
    return f(std::min(X, width - 1), std::min(Y, height - 1));
}

int Convolve(const std::vector<int>& w, int divisor, int offset, int x, int y, int width,
             int height, int (*f)(int, int))
{
    long long sum = 0;
    int k = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += static_cast<long long>(w[static_cast<std::size_t>(k++)]) *
                   PaddedSource(x, y, dx, dy, width, height, f);
    long long v = sum / divisor - offset;
    return static_cast<int>(std::clamp<long long>(v, 0, 255));
}

TEST_F(NeighbourhoodTest, ConvolutionReadsAcrossTilesAndRepeatsTheImageEdge)
{
    const struct
    {
        const char* name;
        std::vector<int> weights;
        int divisor;
        int offset;
    } cases[] = {
        {"smoothing", {1, 1, 1, 1, 8, 1, 1, 1, 1}, 16, 0},
        {"sharpen", {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8, 0},
        {"edge with offset", {1, 2, 1, 0, 0, 0, -1, -2, -1}, 1, -128},
        {"negative divisor", {0, 0, 0, 0, 1, 0, 0, 0, 0}, -1, -255},
        {"weights that overflow a byte", {90000, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Make(200, 150, 0);
        CTiledImage* level = m_object->GetLevel(0);
        PaintLevel(level, 0, Pattern);
        std::vector<std::int32_t> values(c.weights.begin(), c.weights.end());
        values.push_back(c.divisor);
        values.push_back(c.offset);
        ASSERT_TRUE(m_object->RecordOperationInts(OP_CONVOLVE_3X3, values.data(), 11));
        ASSERT_TRUE(UpdateLevel(0));
        int wrong = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (LevelPixel(level, x, y, 0) !=
                    Convolve(c.weights, c.divisor, c.offset, x, y, 200, 150, Pattern))
                {
                    if (++wrong < 5)
                        ADD_FAILURE()
                            << x << "," << y << " got " << LevelPixel(level, x, y, 0) << " want "
                            << Convolve(c.weights, c.divisor, c.offset, x, y, 200, 150, Pattern);
                }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(NeighbourhoodTest, ConvolutionOfAUniformImageLeavesItAlone)
{
    Make(300, 140, 0);
    CTiledImage* level = m_object->GetLevel(0);
    PaintLevel(level, 2, [](int, int) { return 100; });
    ASSERT_TRUE(m_object->RecordInts(OP_SET_CHANNEL_SELECTED, 2, 1));
    const std::int32_t values[] = {1, 1, 1, 1, 8, 1, 1, 1, 1, 16, 0};
    ASSERT_TRUE(m_object->RecordOperationInts(OP_CONVOLVE_3X3, values, 11));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 0, 0, 2), 100);
    EXPECT_EQ(LevelPixel(level, 299, 139, 2), 100);
    EXPECT_EQ(LevelPixel(level, 128, 64, 2), 100);
}

TEST_F(NeighbourhoodTest, ConvolutionMixesThroughTheSelectionMask)
{
    Make(130, 130, 0);
    CTiledImage* level = m_object->GetLevel(0);
    PaintLevel(level, 0, [](int, int) { return 200; });
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE(level->GetTileStack(c, r)->EnsureMaskPlane(c == 0 && r == 0 ? 64 : 255));
    const std::int32_t values[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0};
    ASSERT_TRUE(m_object->RecordOperationInts(OP_CONVOLVE_3X3, values, 11));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 10, 10, 0), MixThroughMask(200, 100, 64));
    EXPECT_EQ(LevelPixel(level, 129, 129, 0), 100);
    // A tile whose mask is solid 0 is passed over.
    ASSERT_TRUE(level->GetTileStack(1, 1)->GetMaskPlane(0)->Fill(0));
    ASSERT_TRUE(m_object->RecordOperationInts(OP_CONVOLVE_3X3, values, 11));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 129, 129, 0), 100);
    EXPECT_EQ(LevelPixel(level, 0, 129, 0), 50);
}

// Radial blur by its definition: copies rotated about the level's centre in 8.8 fixed point.
int RadialBlur(int angle, int copies, int x, int y, int width, int height, int (*f)(int, int))
{
    double cx = width / 2;
    double cy = height / 2;
    double step = (-angle * 3.141592653589793 / 180.0) / copies;
    int sum = 0;
    int counted = 0;
    for (int i = 0; i < copies; ++i)
    {
        double a = (i + 1) * step;
        long long k1 = static_cast<long long>(std::cos(a) * 256.0);
        long long k2 = static_cast<long long>(std::sin(a) * 256.0);
        long long k3 = static_cast<long long>(((1 - std::cos(a)) * cx + std::sin(a) * cy) * 256.0);
        long long k4 = static_cast<long long>(((1 - std::cos(a)) * cy - std::sin(a) * cx) * 256.0);
        long long sx = (k1 * x - k2 * y + k3) >> 8;
        long long sy = (k2 * x + k1 * y + k4) >> 8;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height)
            continue;
        sum += f(static_cast<int>(sx), static_cast<int>(sy));
        ++counted;
    }
    return counted ? sum / counted : f(x, y);
}

TEST_F(NeighbourhoodTest, RadialBlurAveragesTheCopiesThatStayInsideTheLevel)
{
    const struct
    {
        int angle;
        int copies;
    } cases[] = {{30, 3}, {-90, 10}, {180, 1}, {0, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.angle);
        Make(150, 140, 0);
        CTiledImage* level = m_object->GetLevel(0);
        PaintLevel(level, 1, Pattern);
        ASSERT_TRUE(m_object->RecordInts(OP_RADIAL_BLUR, c.angle, c.copies));
        ASSERT_TRUE(UpdateLevel(0));
        int wrong = 0;
        for (int y = 0; y < 140; y += 3)
            for (int x = 0; x < 150; x += 3)
                if (LevelPixel(level, x, y, 1) !=
                    RadialBlur(c.angle, c.copies, x, y, 150, 140, Pattern))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(NeighbourhoodTest, RadialBlurWithNoCopiesKeepsEveryPixel)
{
    Make(140, 140, 0);
    CTiledImage* level = m_object->GetLevel(0);
    PaintLevel(level, 0, Pattern);
    ASSERT_TRUE(m_object->RecordInts(OP_RADIAL_BLUR, 45, 0));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 139, 0, 0), Pattern(139, 0));
    EXPECT_EQ(LevelPixel(level, 70, 70, 0), Pattern(70, 70));
}

TEST_F(NeighbourhoodTest, RecordsThatCanNeverExecuteAreRefused)
{
    Make(140, 140, 0);
    const std::int32_t zeroDivisor[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    EXPECT_FALSE(m_object->RecordOperationInts(OP_CONVOLVE_3X3, zeroDivisor, 11));
    EXPECT_FALSE(m_object->RecordInts(OP_RADIAL_BLUR, 10, 11));
    EXPECT_FALSE(m_object->RecordInts(OP_RADIAL_BLUR, 10, 1000));
    EXPECT_EQ(m_object->GetHistoryStep(), -1);
    EXPECT_TRUE(m_object->RecordInts(OP_RADIAL_BLUR, 10, 10));
}

TEST_F(NeighbourhoodTest, ADamagedRecordReplaysAsANoOpAndLaterRecordsStillApply)
{
    Make(260, 140, 0);
    CTiledImage* level = m_object->GetLevel(0);
    PaintLevel(level, 0, Pattern);
    const std::int32_t values[] = {1, 1, 1, 1, 8, 1, 1, 1, 1, 16, 0};
    ASSERT_TRUE(m_object->RecordOperationInts(OP_CONVOLVE_3X3, values, 11));
    ASSERT_TRUE(m_object->RecordInts(OP_RADIAL_BLUR, 20, 5));
    ASSERT_TRUE(m_object->RecordChannelFlag(0, 99));
    // As a damaged document would hold them: a divisor of 0 and 200 copies.
    std::uint8_t record[MAX_RECORD_BYTES];
    int position = 0;
    ASSERT_TRUE(m_object->GetJournal()->GetRecord(0, &position, record));
    std::memset(record + 36, 0, 4);
    ASSERT_TRUE(m_object->RewriteRecordData(0, record, 44));
    const std::uint8_t copies[8] = {20, 0, 0, 0, 200, 0, 0, 0};
    ASSERT_TRUE(m_object->RewriteRecordData(1, copies, 8));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_TRUE(engine_test::AllTilesAtLeast(level, 3));
    EXPECT_EQ(LevelPixel(level, 5, 5, 0), Pattern(5, 5));
    EXPECT_EQ(LevelPixel(level, 200, 130, 0), Pattern(200, 130));
    EXPECT_EQ(level->GetTileStack(1, 0)->GetChannelFlag(0), 99);
}

} // namespace
