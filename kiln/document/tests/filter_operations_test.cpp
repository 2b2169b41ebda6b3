#include "kiln/kernels/filter_operations.h"

#include "kiln/kernels/distortion_filters.h"
#include "kiln/kernels/fills.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/testing/level_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Tables interned in the object's store; their indexes.
std::int16_t Intern(CObjectLayer* object, int (*f)(int));
std::vector<std::uint8_t> LevelBytes(CTiledImage* level, int channels);

class FilterOperationsTest : public CEngineTest
{
protected:
    void RegisterFactories() override
    {
        ASSERT_TRUE(RegisterToneAndMaskOperations());
        ASSERT_TRUE(RegisterFilterOperations());
    }
    void Make(int width, int height, int mode = COLOR_MODE_RGB, int channels = 3)
    {
        m_object.reset(new CObjectLayer(width, height, mode, CColor(), channels, 2, 1));
        ASSERT_TRUE(m_object && m_object->IsValid());
    }
    void TearDown() override
    {
        m_object.reset();
        CEngineTest::TearDown();
    }
    // A Levels record: three different tables for the three channels.
    void RecordLevels()
    {
        std::uint8_t bytes[66] = {};
        const std::int16_t indexes[3] = {Intern(m_object.get(), [](int i) { return 255 - i; }),
                                         Intern(m_object.get(), [](int i) { return i / 2; }),
                                         Intern(m_object.get(), [](int i) { return i * i / 255; })};
        for (int c = 0; c < 3; ++c)
        {
            bytes[2 * c] = static_cast<std::uint8_t>(indexes[c] & 255);
            bytes[2 * c + 1] = static_cast<std::uint8_t>(indexes[c] >> 8);
        }
        bytes[64] = 3;
        ASSERT_TRUE(m_object->RecordOperation(OP_APPLY_CHANNEL_TABLES, bytes, 66));
    }
    int Record(int id, std::initializer_list<std::int32_t> values)
    {
        std::vector<std::int32_t> v(values);
        return m_object->RecordOperationInts(id, v.data(), static_cast<int>(v.size()));
    }
    int UpdateLevel(int level)
    {
        int cancelled = 0;
        return m_object->UpdateLevel(level, 0, &cancelled);
    }
    // Level 0 brought up to date tile by tile (no workers) or by whole-level passes on the
    // workers, then its first channels' bytes; the object is dropped, its locks all released.
    void ReplayInto(int workers, int channels, std::vector<std::uint8_t>* bytes)
    {
        CTiledImage* level = m_object->GetLevel(0);
        const int locks = GetOutstandingTileLocks();
        if (workers == 0)
        {
            for (int r = 0; r < level->GetTileRows(); ++r)
                for (int c = 0; c < level->GetTileColumns(); ++c)
                    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(c, r), 0, nullptr));
        }
        else
        {
            SetTilePassWorkers(workers);
            ASSERT_TRUE(UpdateLevel(0));
        }
        *bytes = LevelBytes(level, channels);
        ASSERT_EQ(GetOutstandingTileLocks(), locks);
        m_object.reset();
    }

    std::unique_ptr<CObjectLayer> m_object;
};

TEST_F(FilterOperationsTest, EveryFilterIdHasItsOperationClass)
{
    int count = 0;
    const OperationId* ids = GetFilterOperationIds(&count);
    EXPECT_EQ(count, 30);
    for (int i = 0; i < count; ++i)
    {
        CTileOperation* operation = m_registry->GetOperation(m_registry->FindPosition(ids[i]));
        ASSERT_NE(operation, nullptr) << ids[i];
    }
    struct Case
    {
        OperationId id;
        int kind; // 0 pixel, 1 model, 2 padded, 3 neighbourhood, 4 distort
    };
    const Case cases[] = {{OP_ADD_NOISE, 0}, {OP_SOLARIZE, 0},      {OP_HLS_NOISE, 1},
                          {OP_TINT, 1},      {OP_GRADIENT_FILL, 1}, {OP_GAUSSIAN_PASS_1, 2},
                          {OP_MEDIAN, 2},    {OP_EMBOSS, 3},        {OP_UNSHARP_MASK, 3},
                          {OP_CYLINDER, 4},  {OP_WHIRLPOOL, 4},     {OP_DISTORT_189, 4}};
    for (const Case& c : cases)
    {
        CTileOperation* op = m_registry->GetOperation(m_registry->FindPosition(c.id));
        bool match = false;
        switch (c.kind)
        {
        case 0:
            match = dynamic_cast<CPixelCallbackOperation*>(op) != nullptr;
            break;
        case 1:
            match = dynamic_cast<CModelCallbackOperation*>(op) != nullptr;
            break;
        case 2:
            match = dynamic_cast<CPaddedTileOperation*>(op) != nullptr;
            break;
        case 3:
            match = dynamic_cast<CNeighbourhoodOperation*>(op) != nullptr;
            break;
        default:
            match = dynamic_cast<CDistortOperation*>(op) != nullptr;
        }
        EXPECT_TRUE(match) << c.id;
    }
}

TEST_F(FilterOperationsTest, SolarizeAndGaussianReplayThroughTheEngine)
{
    Make(300, 220);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, Pattern);
    ASSERT_TRUE(Record(OP_SOLARIZE, {}));
    ASSERT_TRUE(UpdateLevel(0));
    std::uint8_t table[256];
    MakeSolarizeTable(table);
    for (int y : {0, 100, 219})
        for (int x : {0, 128, 299})
            ASSERT_EQ(LevelPixel(level, x, y, 1), table[Pattern(x, y)]);

    // Gaussian blur of radius 1: the two tent passes, each truncating.
    ASSERT_TRUE(Record(OP_COMPOUND_GAUSSIAN_BLUR, {1}));
    ASSERT_TRUE(UpdateLevel(0));
    auto s = [&](int x, int y) { return static_cast<int>(table[Pattern(x, y)]); };
    auto vertical = [&](int x, int y) { return (s(x, y - 1) + 2 * s(x, y) + s(x, y + 1)) / 4; };
    for (int y : {1, 127, 128, 200})
        for (int x : {1, 127, 128, 298})
        {
            int expected = (vertical(x - 1, y) + 2 * vertical(x, y) + vertical(x + 1, y)) / 4;
            ASSERT_EQ(LevelPixel(level, x, y, 0), expected) << x << "," << y;
        }
}

TEST_F(FilterOperationsTest, CylinderReadsAcrossTilesAndReleasesItsLocks)
{
    Make(400, 260);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, Pattern);
    int baseline = GetOutstandingTileLocks();
    ASSERT_TRUE(Record(OP_CYLINDER, {60}));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(GetOutstandingTileLocks(), baseline);
    double k = LensExponent(60);
    CIntPoint center(200, 130);
    for (int y : {0, 77, 259})
        for (int x : {0, 150, 201, 399})
        {
            CIntPoint source = CylinderSourcePoint(CIntPoint(x, y), k, center);
            ASSERT_EQ(LevelPixel(level, x, y, 2), Pattern(source.x, source.y)) << x << "," << y;
        }
}

TEST_F(FilterOperationsTest, DistortionsOnAOnePixelLevelKeepThePixel)
{
    // Level 6 of a 100 x 100 object is one pixel.
    Make(100, 100);
    CTiledImage* level = m_object->GetLevel(6);
    ASSERT_EQ(level->GetWidth(), 1);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, [](int, int) { return 77; });
    ASSERT_TRUE(Record(OP_WHIRLPOOL, {360}));
    ASSERT_TRUE(Record(OP_FISH_EYE, {100}));
    ASSERT_TRUE(Record(OP_CYLINDER, {100}));
    ASSERT_TRUE(UpdateLevel(6));
    EXPECT_EQ(LevelPixel(level, 0, 0, 0), 77);
    EXPECT_EQ(LevelPixel(level, 0, 0, 2), 77);
}

TEST_F(FilterOperationsTest, FillAndThresholdRecords)
{
    Make(200, 150);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, Pattern);
    CFillRecord fill{{255, 128, 0, 0}, 255};
    std::uint8_t bytes[FILL_RECORD_BYTES];
    WriteFillRecord(fill, bytes);
    ASSERT_TRUE(m_object->RecordOperation(OP_MODEL_CALLBACK_186, bytes, FILL_RECORD_BYTES));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 10, 10, 0), 255);
    EXPECT_EQ(LevelPixel(level, 199, 149, 1), 128);
    EXPECT_EQ(LevelPixel(level, 50, 60, 2), 0);
    ASSERT_TRUE(Record(OP_THRESHOLD, {100}));
    ASSERT_TRUE(UpdateLevel(0));
    std::uint16_t y, i, q;
    RgbToYiq(255, 128, 0, &y, &i, &q);
    int white = (y >> 8) > 100 ? 255 : 0;
    EXPECT_EQ(LevelPixel(level, 10, 10, 2), white);
}

TEST_F(FilterOperationsTest, AddNoiseReplaysTheSameGrainAtLevelOne)
{
    Make(300, 300);
    for (int c = 0; c < 3; ++c)
        PaintLevel(m_object->GetLevel(1), c, [](int, int) { return 128; });
    ASSERT_TRUE(Record(OP_ADD_NOISE, {50}));
    ASSERT_TRUE(UpdateLevel(1));
    CTiledImage* level = m_object->GetLevel(1);
    // Tile (1, 0) is seeded 1: amount 50 halved once is 25.
    SeedFilterRandom(1);
    int expected = std::clamp(128 + DrawFilterRandom() % 50 - 25, 0, 255);
    EXPECT_EQ(LevelPixel(level, 128, 0, 0), expected);
    EXPECT_EQ(LevelPixel(level, 128, 0, 1), expected) << "grey noise: every channel alike";
}

// Every pixel of every channel of a level, tile after tile.
std::vector<std::uint8_t> LevelBytes(CTiledImage* level, int channels)
{
    std::vector<std::uint8_t> bytes;
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
        {
            CTileChannelSet* state = level->GetState(c, r, 0);
            EXPECT_NE(state, nullptr);
            for (int k = 0; state && k < channels; ++k)
            {
                CTile* plane = state->GetPlane(k);
                std::vector<std::uint8_t> pixels =
                    plane ? kiln_test::PixelsOf(plane)
                          : std::vector<std::uint8_t>(TILE_BLOCK_BYTES);
                bytes.insert(bytes.end(), pixels.begin(), pixels.end());
            }
        }
    return bytes;
}

TEST_F(FilterOperationsTest, AJournalReplaysAlikeOnOneAndManyWorkers)
{
    // Records that run on the workers (blur passes, median through the network and through the
    // counts, maximum, minimum, unsharp mask) between ones that stay on this thread (noise,
    // solarize).
    auto record = [&]()
    {
        ASSERT_TRUE(Record(OP_ADD_NOISE, {40}));
        ASSERT_TRUE(Record(OP_COMPOUND_GAUSSIAN_BLUR, {6}));
        ASSERT_TRUE(Record(OP_MEDIAN, {2, 0}));
        ASSERT_TRUE(Record(OP_MAXIMUM, {1}));
        ASSERT_TRUE(Record(OP_SOLARIZE, {}));
        ASSERT_TRUE(Record(OP_MEDIAN, {4, 3}));
        ASSERT_TRUE(Record(OP_MINIMUM, {3}));
        ASSERT_TRUE(Record(OP_UNSHARP_MASK, {150, 3, 2}));
        ASSERT_TRUE(Record(OP_COMPOUND_GAUSSIAN_BLUR, {20}));
        ASSERT_TRUE(Record(OP_UNSHARP_MASK, {60, 1, 0}));
        RecordLevels();
    };
    std::vector<std::uint8_t> results[3];
    const int workers[3] = {0, 1, 4};
    for (int run = 0; run < 3; ++run)
    {
        Make(530, 300);
        for (int c = 0; c < 3; ++c)
            PaintLevel(m_object->GetLevel(0), c, [c](int x, int y) { return Pattern(x + c, y); });
        record();
        if (HasFatalFailure())
            return;
        CTiledImage* level = m_object->GetLevel(0);
        const int locks = GetOutstandingTileLocks();
        if (workers[run] == 0)
        {
            // The tile-by-tile replay, as a view brings in one tile after another.
            for (int r = 0; r < level->GetTileRows(); ++r)
                for (int c = level->GetTileColumns() - 1; c >= 0; --c)
                    ASSERT_TRUE(m_object->UpdateTile(CIntPoint(c, r), 0, nullptr));
        }
        else
        {
            SetTilePassWorkers(workers[run]);
            ASSERT_EQ(GetTilePassPool().GetWorkerCount(), workers[run]);
            ASSERT_TRUE(UpdateLevel(0));
        }
        results[run] = LevelBytes(level, 3);
        ASSERT_EQ(GetOutstandingTileLocks(), locks);
        m_object.reset();
    }
    SetTilePassWorkers(0);
    ASSERT_EQ(results[0].size(), static_cast<std::size_t>(5 * 3 * 3 * TILE_BLOCK_BYTES));
    EXPECT_TRUE(results[1] == results[0]) << "one worker against the tile-by-tile replay";
    EXPECT_TRUE(results[2] == results[0]) << "four workers against the tile-by-tile replay";
}

TEST_F(FilterOperationsTest, UnsharpMaskOfCmykAndAnExtraChannelIsAlikeOnOneAndManyWorkers)
{
    // The colour planes go through the colour kernel together, the fifth on its own.
    std::vector<std::uint8_t> results[3];
    const int workers[3] = {0, 1, 3};
    for (int run = 0; run < 3; ++run)
    {
        Make(300, 260, COLOR_MODE_CMYK, 5);
        for (int c = 0; c < 5; ++c)
            PaintLevel(m_object->GetLevel(0), c,
                       [c](int x, int y) { return Pattern(x, y + 7 * c); });
        ASSERT_TRUE(Record(OP_UNSHARP_MASK, {220, 4, 3}));
        ReplayInto(workers[run], 5, &results[run]);
        if (HasFatalFailure())
            return;
    }
    SetTilePassWorkers(0);
    EXPECT_TRUE(results[1] == results[0]) << "one worker against the tile-by-tile replay";
    EXPECT_TRUE(results[2] == results[0]) << "three workers against the tile-by-tile replay";
}

TEST_F(FilterOperationsTest, NeighbourhoodFiltersOnTheWorkersMatchTheTileByTileReplay)
{
    // Every neighbourhood filter, convolution and shift that leaves this thread, over the whole
    // tile and through a selection that combines the mask plane with a mask channel (so that each
    // tile's mask is made in the shared work tile), with a solid tile among painted ones.
    struct Case
    {
        int id;
        std::vector<std::int32_t> values;
    };
    const Case cases[] = {
        {OP_SHARPEN_LUMINOSITY, {6}},
        {OP_EMBOSS, {3, 45, 150}},
        {OP_MOTION_BLUR, {30, 12, 5}},
        {OP_DIFFUSE, {6}},
        {OP_MOSAIC, {9, 7}},
        {OP_GLOWING_EDGE, {200, 25}},
        {OP_MEDIAN, {2, 0}},
        {OP_MAXIMUM, {1}},
        {OP_COMPOUND_GAUSSIAN_BLUR, {6}},
        {OP_UNSHARP_MASK, {150, 2, 1}},
        {OP_CONVOLVE_3X3, {-1, -2, -1, -2, 13, -2, -1, -2, -1, 1, -12}},
        {OP_CONVOLVE_5X5,
         {1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 2, -3, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 30, -10}},
        {OP_OFFSET, {150, -70}},  // across tiles, wrapping at both edges
        {OP_OFFSET, {-128, 256}}, // whole tiles
        {OP_RADIAL_BLUR, {25, 6}},
        {OP_RADIAL_BLUR, {-200, 10}},
        {-1, {}}, // Levels
    };
    for (const Case& test : cases)
    {
        const int id = test.id < 0 ? OP_APPLY_CHANNEL_TABLES : test.id;
        CTileOperation* operation =
            GetOperationRegistry()->GetOperation(GetOperationRegistry()->FindPosition(id));
        ASSERT_NE(operation, nullptr) << id;
        EXPECT_TRUE(operation->HasKernelWork()) << id;
        for (bool masked : {false, true})
        {
            std::vector<std::uint8_t> painted, results[3];
            const int workers[3] = {0, 1, 4};
            for (int run = 0; run < 3; ++run)
            {
                Make(300, 260, COLOR_MODE_RGB, 4);
                CTiledImage* level = m_object->GetLevel(0);
                for (int c = 0; c < 3; ++c)
                    PaintLevel(level, c, [c](int x, int y) { return Pattern(x + 5 * c, y); });
                PaintLevel(level, 3, [](int x, int y) { return (x * 3 + y) & 255; });
                ASSERT_TRUE(level->GetState(1, 1, 0)->FillPlane(1, 90));
                if (masked)
                {
                    PaintLevel(level, -1, [](int x, int y) { return (x + 2 * y) & 255; });
                    for (int r = 0; r < level->GetTileRows(); ++r)
                        for (int c = 0; c < level->GetTileColumns(); ++c)
                            level->GetState(c, r, 0)->SetChannelBit1(3, true);
                }
                if (test.id < 0)
                    RecordLevels();
                else
                    ASSERT_TRUE(m_object->RecordOperationInts(
                        test.id, test.values.data(), static_cast<int>(test.values.size())));
                if (HasFatalFailure())
                    return;
                const int locks = GetOutstandingTileLocks();
                if (workers[run] == 0)
                {
                    painted = LevelBytes(level, 4);
                    for (int r = 0; r < level->GetTileRows(); ++r)
                        for (int c = 0; c < level->GetTileColumns(); ++c)
                            ASSERT_TRUE(m_object->UpdateTile(CIntPoint(c, r), 0, nullptr));
                }
                else
                {
                    SetTilePassWorkers(workers[run]);
                    ASSERT_TRUE(UpdateLevel(0)) << test.id;
                }
                results[run] = LevelBytes(level, 4);
                ASSERT_EQ(GetOutstandingTileLocks(), locks) << test.id;
                m_object.reset();
            }
            SetTilePassWorkers(0);
            EXPECT_TRUE(results[1] == results[0]) << test.id << " masked " << masked;
            EXPECT_TRUE(results[2] == results[0]) << test.id << " masked " << masked;
            EXPECT_FALSE(results[0] == painted) << test.id << " changed nothing";
        }
    }
}

// A progress whose user stops at the given poll.
class CStopAtPoll : public IProgress
{
public:
    explicit CStopAtPoll(int polls) : m_polls(polls) {}
    int Begin(const char*, int, int) override { return 1; }
    void Step() override {}
    void End() override {}
    int PollCancel() override { return --m_polls < 0 ? 1 : 0; }

private:
    int m_polls;
};

TEST_F(FilterOperationsTest, AStoppedWholeLevelPassResumesToTheSameResult)
{
    auto make = [&]()
    {
        Make(530, 300);
        for (int c = 0; c < 3; ++c)
            PaintLevel(m_object->GetLevel(0), c, [c](int x, int y) { return Pattern(x, y + c); });
        ASSERT_TRUE(Record(OP_SOLARIZE, {}));
        ASSERT_TRUE(Record(OP_COMPOUND_GAUSSIAN_BLUR, {5}));
        ASSERT_TRUE(Record(OP_MEDIAN, {2, 0}));
    };
    make();
    if (HasFatalFailure())
        return;
    CTiledImage* level = m_object->GetLevel(0);
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
            ASSERT_TRUE(m_object->UpdateTile(CIntPoint(c, r), 0, nullptr));
    const std::vector<std::uint8_t> expected = LevelBytes(level, 3);

    SetTilePassWorkers(3);
    for (int polls : {0, 2, 9, 17})
    {
        make();
        if (HasFatalFailure())
            return;
        level = m_object->GetLevel(0);
        const int locks = GetOutstandingTileLocks();
        IProgress* saved = g_progressService.Get();
        CStopAtPoll stop(polls);
        g_progressService.Install(&stop);
        int cancelled = 0;
        const int ok = m_object->UpdateLevel(0, 1, &cancelled);
        g_progressService.Install(saved);
        ASSERT_TRUE(ok) << polls;
        EXPECT_EQ(cancelled, 1) << polls;
        EXPECT_FALSE(engine_test::AllTilesAtLeast(level, m_object->GetHistoryStep() + 1)) << polls;
        EXPECT_EQ(GetOutstandingTileLocks(), locks) << polls;
        ASSERT_TRUE(UpdateLevel(0));
        EXPECT_TRUE(LevelBytes(level, 3) == expected) << "resumed after poll " << polls;
    }
    SetTilePassWorkers(0);
}

TEST_F(FilterOperationsTest, IdentitySettingsOfTheDistortions)
{
    Make(300, 200);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, Pattern);
    ASSERT_TRUE(Record(OP_FISH_EYE, {0}));
    ASSERT_TRUE(Record(OP_WHIRLPOOL, {0}));
    // Mirroring twice on each axis gives the picture back.
    for (int id : {OP_DISTORT_188, OP_DISTORT_188, OP_DISTORT_189, OP_DISTORT_189})
        ASSERT_TRUE(Record(id, {}));
    ASSERT_TRUE(UpdateLevel(0));
    int wrong = 0;
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 300; x += 3)
            if (LevelPixel(level, x, y, 1) != Pattern(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
    // One mirror: column 0 takes the last column.
    ASSERT_TRUE(Record(OP_DISTORT_188, {}));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 0, 7, 0), Pattern(299, 7));
    EXPECT_EQ(LevelPixel(level, 299, 7, 0), Pattern(0, 7));
}

TEST_F(FilterOperationsTest, RippleAndWaveMoveRowsAndKeepTheCentreRow)
{
    Make(260, 200);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, Pattern);
    ASSERT_TRUE(Record(OP_WAVE, {20, 40}));
    ASSERT_TRUE(UpdateLevel(0));
    double f = RippleFrequency(40);
    for (int y : {0, 100, 110, 199})
        for (int x : {0, 60, 130, 259})
        {
            CIntPoint s = WaveSourcePoint(CIntPoint(x, y), 20, f, CIntPoint(130, 100));
            int expected = s.x >= 0 && s.x < 260 ? Pattern(s.x, s.y) : 0;
            ASSERT_EQ(LevelPixel(level, x, y, 0), expected) << x << "," << y;
        }
    EXPECT_EQ(LevelPixel(level, 17, 100, 0), Pattern(17, 100));
}

// Tables interned in the object's store; their indexes.
std::int16_t Intern(CObjectLayer* object, int (*f)(int))
{
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(f(i));
    std::int16_t index = -1;
    EXPECT_TRUE(object->GetLookupTables()->InternTable(table, &index));
    return index;
}

TEST_F(FilterOperationsTest, GradientFillAndGradientMapFetchTheirTables)
{
    Make(300, 100);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, [](int x, int) { return x & 255; });
    CGradientRecord record{};
    record.m_tableIndexes[0] = Intern(m_object.get(), [](int i) { return i; });
    record.m_tableIndexes[1] = Intern(m_object.get(), [](int i) { return 255 - i; });
    record.m_tableIndexes[2] = Intern(m_object.get(), [](int) { return 40; });
    record.m_tableIndexes[3] = Intern(m_object.get(), [](int) { return 255; });
    record.m_colorMode = COLOR_MODE_RGB;
    record.m_shape = 0;
    record.m_blendMode = 0;
    record.m_opacity = 255;
    record.m_start = CRealPoint(0, 0);
    record.m_end = CRealPoint(100, 0);
    std::uint8_t bytes[GRADIENT_RECORD_BYTES];
    WriteGradientRecord(record, bytes);
    ASSERT_TRUE(m_object->RecordOperation(OP_GRADIENT_FILL, bytes, GRADIENT_RECORD_BYTES));
    ASSERT_TRUE(UpdateLevel(0));
    EXPECT_EQ(LevelPixel(level, 0, 3, 0), 0);
    EXPECT_EQ(LevelPixel(level, 50, 3, 0), 128);
    EXPECT_EQ(LevelPixel(level, 50, 3, 1), 127);
    EXPECT_EQ(LevelPixel(level, 250, 3, 0), 255);
    EXPECT_EQ(LevelPixel(level, 250, 3, 2), 40);

    // The gradient map takes the colour of each pixel's grey.
    ASSERT_TRUE(m_object->RecordOperation(OP_CONVERT_PIXELS, bytes, GRADIENT_RECORD_BYTES));
    ASSERT_TRUE(UpdateLevel(0));
    std::uint16_t g;
    RgbToGray(128, 127, 40, &g);
    EXPECT_EQ(LevelPixel(level, 50, 3, 0), g);
    EXPECT_EQ(LevelPixel(level, 50, 3, 1), 255 - g);
    EXPECT_EQ(LevelPixel(level, 50, 3, 2), 40);

    // A table index the store does not hold fails the record rather than painting garbage.
    bytes[0] = 0x7F;
    bytes[1] = 0x10;
    ASSERT_TRUE(m_object->RecordOperation(OP_GRADIENT_FILL, bytes, GRADIENT_RECORD_BYTES));
    EXPECT_FALSE(UpdateLevel(0));
}

TEST_F(FilterOperationsTest, ChannelTablesWithOneTableChangeOnlyTheFirstChannel)
{
    Make(140, 130);
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(level, c, Pattern);
    std::uint8_t bytes[66] = {};
    std::int16_t index = Intern(m_object.get(), [](int i) { return 255 - i; });
    bytes[0] = static_cast<std::uint8_t>(index & 255);
    bytes[1] = static_cast<std::uint8_t>(index >> 8);
    bytes[64] = 1;
    ASSERT_TRUE(m_object->RecordOperation(OP_APPLY_CHANNEL_TABLES, bytes, 66));
    ASSERT_TRUE(UpdateLevel(0));
    for (int x : {0, 139})
    {
        EXPECT_EQ(LevelPixel(level, x, 129, 0), 255 - Pattern(x, 129));
        EXPECT_EQ(LevelPixel(level, x, 129, 1), Pattern(x, 129));
        EXPECT_EQ(LevelPixel(level, x, 129, 2), Pattern(x, 129));
    }
}

// 56 blocks beside the eight work tiles: room for the sources of one tile of the wide radial
// blur below, not for those of the batch that four workers take.
class TightBudgetFilterTest : public FilterOperationsTest
{
protected:
    long BudgetKB() const override { return (56 + 8) * 16; }
};

TEST_F(TightBudgetFilterTest, AWideBlurThatCannotLockAWholeBatchStillMatchesTheTileByTileReplay)
{
    std::vector<std::uint8_t> results[3];
    const int workers[3] = {0, 1, 4};
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(workers[run]);
        Make(384, 384);
        CTiledImage* level = m_object->GetLevel(0);
        for (int c = 0; c < 3; ++c)
            PaintLevel(level, c, [c](int x, int y) { return Pattern(x + 3 * c, y); });
        ASSERT_TRUE(Record(OP_RADIAL_BLUR, {120, 10}));
        ReplayInto(workers[run], 3, &results[run]);
        if (HasFatalFailure())
            return;
    }
    SetTilePassWorkers(0);
    EXPECT_TRUE(results[1] == results[0]) << "one worker against the tile-by-tile replay";
    EXPECT_TRUE(results[2] == results[0]) << "four workers against the tile-by-tile replay";
}

} // namespace
