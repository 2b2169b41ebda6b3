// A rectangle of an object written as an LRG file and opened again in place: every level equals
// the rectangle's pixels and their reductions, the resolution travels, and a cancelled or
// refused write keeps the file that was there.
#include "kiln/formats/lrg_rect.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/lrg_engine_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using kiln_test::LevelPixel;

namespace
{

constexpr int OBJECT_W = 400;
constexpr int OBJECT_H = 300;
constexpr int CHANNELS = 3;

std::uint8_t PatternValue(int c, int x, int y)
{
    return static_cast<std::uint8_t>((x * 37 + y * 101 + c * 53 + x * y) % 256);
}

// One level's expected pixels, plane by plane.
struct CPlanes
{
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> v;
    std::uint8_t At(int c, int x, int y) const
    {
        return v[(static_cast<std::size_t>(c) * h + y) * w + x];
    }
    std::uint8_t& At(int c, int x, int y)
    {
        return v[(static_cast<std::size_t>(c) * h + y) * w + x];
    }
};

// The pattern under the rectangle, then each level the finer one halved by the sum of 2 x 2
// shifted right 2, as the levels' tiles are reduced: a level keeps the half pixel past an odd
// edge, so that a side held at 1 takes in what the finer tile holds past its edge, and nothing
// lies beyond. The nominal size halves rounding down, at least 1.
std::vector<CPlanes> ExpectedPyramid(const CIntRect& r, std::vector<CIntPoint>* sizes)
{
    std::vector<CPlanes> out(1);
    out[0] = {
        r.Width(), r.Height(),
        std::vector<std::uint8_t>(static_cast<std::size_t>(r.Width()) * r.Height() * CHANNELS)};
    sizes->assign(1, CIntPoint(r.Width(), r.Height()));
    for (int c = 0; c < CHANNELS; ++c)
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                out[0].At(c, x, y) = PatternValue(c, r.left + x, r.top + y);
    for (int i = 1; i < LRG_MAX_LEVELS; ++i)
    {
        const CPlanes& f = out.back();
        CPlanes g{(f.w + 1) / 2, (f.h + 1) / 2, {}};
        g.v.resize(static_cast<std::size_t>(g.w) * g.h * CHANNELS);
        auto px = [&](int c, int x, int y) { return x < f.w && y < f.h ? f.At(c, x, y) : 0; };
        for (int c = 0; c < CHANNELS; ++c)
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    g.At(c, x, y) = static_cast<std::uint8_t>(
                        (px(c, 2 * x, 2 * y) + px(c, 2 * x + 1, 2 * y) + px(c, 2 * x, 2 * y + 1) +
                         px(c, 2 * x + 1, 2 * y + 1)) >>
                        2);
        out.push_back(std::move(g));
        CIntPoint n = sizes->back();
        sizes->push_back(CIntPoint(std::max(n.x / 2, 1), std::max(n.y / 2, 1)));
    }
    return out;
}

long CountDifferences(CTiledImage* level, const CPlanes& expected, CIntPoint size)
{
    long bad = 0;
    for (int c = 0; c < CHANNELS; ++c)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (LevelPixel(level, x, y, c) != expected.At(c, x, y))
                    ++bad;
    return bad;
}

class LrgRectTest : public kiln_test::CLrgEngineTest
{
protected:
    void SetUp() override
    {
        CLrgEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_object = std::make_unique<CObjectLayer>(OBJECT_W, OBJECT_H, COLOR_MODE_RGB,
                                                  MakeWhiteColor(COLOR_MODE_RGB), CHANNELS, 1, 0);
        ASSERT_TRUE(m_object->IsValid());
        std::vector<std::uint8_t> row(OBJECT_W);
        for (int c = 0; c < CHANNELS; ++c)
            for (int y = 0; y < OBJECT_H; ++y)
            {
                for (int x = 0; x < OBJECT_W; ++x)
                    row[static_cast<std::size_t>(x)] = PatternValue(c, x, y);
                ASSERT_TRUE(m_object->GetLevel0()->PutRow(y, c, row.data()));
            }
    }

    std::string Path(const char* name) const { return m_scratch.File(name); }

    std::size_t FolderEntries() const
    {
        std::size_t n = 0;
        if (DIR* d = opendir(m_scratch.Path().c_str()))
        {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    ++n;
            closedir(d);
        }
        return n;
    }

    std::unique_ptr<CObjectLayer> m_object;
};

struct CRectCase
{
    const char* name;
    CIntRect rect;
    int wholeObject;
    CIntRect expected;
};

TEST_F(LrgRectTest, TheRectangleReopensWithEveryLevel)
{
    const CRectCase cases[] = {
        {"on tile edges", CIntRect(128, 128, 384, 256), 0, CIntRect(128, 128, 384, 256)},
        {"off tile edges", CIntRect(37, 59, 287, 199), 0, CIntRect(37, 59, 287, 199)},
        {"one pixel", CIntRect(399, 0, 400, 1), 0, CIntRect(399, 0, 400, 1)},
        {"clipped to the object", CIntRect(-20, 250, 150, 400), 0, CIntRect(0, 250, 150, 300)},
        {"whole object", CIntRect(10, 10, 20, 20), 1, CIntRect(0, 0, OBJECT_W, OBJECT_H)},
    };
    for (const CRectCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::string path = Path("rect.lrg");
        int cancelled = 1;
        int result = 1;
        ASSERT_TRUE(WriteLrgRect(path.c_str(), 0, RES_PER_INCH, 300.0, &cancelled, k.wholeObject,
                                 m_object.get(), &k.rect, nullptr, &result));
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(result, FILE_OK);
        EXPECT_EQ(FolderEntries(), 2u); // the file and the swap folder, no temporary
        CLrgOpenInfo info;
        std::unique_ptr<CObjectLayer> opened(OpenLrgFile(path.c_str(), 2, 1, &info));
        ASSERT_NE(opened, nullptr) << info.m_result;
        EXPECT_EQ(info.m_colorMode, COLOR_MODE_RGB);
        EXPECT_EQ(opened->GetChannelCount(), CHANNELS);
        ASSERT_EQ(opened->GetLevelCount(), LRG_MAX_LEVELS);
        std::vector<CIntPoint> sizes;
        std::vector<CPlanes> expected = ExpectedPyramid(k.expected, &sizes);
        for (int i = 0; i < LRG_MAX_LEVELS; ++i)
        {
            SCOPED_TRACE("level " + std::to_string(i));
            CTiledImage* level = opened->GetLevel(i);
            const CIntPoint size = sizes[static_cast<std::size_t>(i)];
            EXPECT_EQ(level->GetWidth(), size.x);
            EXPECT_EQ(level->GetHeight(), size.y);
            EXPECT_EQ(CountDifferences(level, expected[static_cast<std::size_t>(i)], size), 0);
        }
    }
    // The source keeps its pixels.
    EXPECT_EQ(LevelPixel(m_object->GetLevel0(), 399, 299, 2), PatternValue(2, 399, 299));
}

TEST_F(LrgRectTest, AKilnObjectOpenedInPlaceGivesItsRectangle)
{
    std::string whole = Path("whole.lrg");
    ASSERT_TRUE(
        WriteLrgRect(whole.c_str(), 0, RES_PER_INCH, 72.0, nullptr, 1, m_object.get(), nullptr));
    std::unique_ptr<CObjectLayer> kiln(OpenLrgFile(whole.c_str(), 1, 1, nullptr));
    ASSERT_TRUE(kiln);
    ASSERT_TRUE(kiln->IsKilnMode());
    const CIntRect rect(100, 120, 390, 290);
    std::string part = Path("part.lrg");
    ASSERT_TRUE(WriteLrgRect(part.c_str(), 0, RES_PER_INCH, 72.0, nullptr, 0, kiln.get(), &rect));
    std::unique_ptr<CObjectLayer> opened(OpenLrgFile(part.c_str(), 1, 1, nullptr));
    ASSERT_TRUE(opened);
    std::vector<CIntPoint> sizes;
    std::vector<CPlanes> expected = ExpectedPyramid(rect, &sizes);
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
    {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(CountDifferences(opened->GetLevel(i), expected[static_cast<std::size_t>(i)],
                                   sizes[static_cast<std::size_t>(i)]),
                  0);
    }
}

TEST_F(LrgRectTest, TheLoadFlagResolutionAndItsUnitTravel)
{
    struct
    {
        int unit;
        double resolution;
        int loadFlag;
    } const cases[] = {{RES_PER_CM, 118.11, 1}, {RES_PER_INCH, 72.0, 0}, {RES_PER_INCH, 2400.0, 1}};
    const CIntRect rect(5, 6, 70, 80);
    for (const auto& k : cases)
    {
        std::string path = Path("res.lrg");
        ASSERT_TRUE(
            WriteLrgRect(path.c_str(), 0, k.unit, k.resolution, nullptr, 0, m_object.get(), &rect));
        CLrgOpenInfo info;
        std::unique_ptr<CObjectLayer> opened(OpenLrgFile(path.c_str(), 1, 0, &info));
        ASSERT_NE(opened, nullptr) << info.m_result;
        EXPECT_EQ(info.m_resolutionUnit, k.unit);
        EXPECT_DOUBLE_EQ(info.m_resolution, k.resolution);
        EXPECT_EQ(opened->GetLevel0()->GetWidth(), 65);
        EXPECT_EQ(opened->GetLevel0()->GetHeight(), 74);
    }
}

TEST_F(LrgRectTest, ACancelledWriteLeavesNothingNewAndKeepsTheOldFile)
{
    const CIntRect rect(0, 0, 300, 300);
    std::string fresh = Path("fresh.lrg");
    kiln_test::TestServices().m_progress.m_stopFromPoll = 2;
    int cancelled = 0;
    int result = 0;
    EXPECT_FALSE(WriteLrgRect(fresh.c_str(), 0, RES_PER_INCH, 72.0, &cancelled, 0, m_object.get(),
                              &rect, nullptr, &result));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(result, FILE_CANCELLED);
    EXPECT_EQ(FolderEntries(), 1u); // only the swap folder

    std::string old = Path("old.lrg");
    const std::vector<std::uint8_t> bytes = {'k', 'e', 'e', 'p'};
    kiln_test::WriteFileBytes(old, bytes);
    kiln_test::TestServices().m_progress.m_stopFromPoll = 2;
    EXPECT_FALSE(
        WriteLrgRect(old.c_str(), 0, RES_PER_INCH, 72.0, &cancelled, 0, m_object.get(), &rect));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(kiln_test::ReadFileBytes(old), bytes);
    EXPECT_EQ(FolderEntries(), 2u);
}

TEST_F(LrgRectTest, AFailedWriteKeepsTheOldFile)
{
    std::string old = Path("old.lrg");
    const std::vector<std::uint8_t> bytes = {'o', 'l', 'd'};
    kiln_test::WriteFileBytes(old, bytes);
    // A rectangle outside the object writes nothing.
    const CIntRect outside(OBJECT_W, 0, OBJECT_W + 10, 10);
    int result = 0;
    EXPECT_FALSE(WriteLrgRect(old.c_str(), 0, RES_PER_INCH, 72.0, nullptr, 0, m_object.get(),
                              &outside, nullptr, &result));
    EXPECT_EQ(result, FILE_CANNOT_WRITE);
    EXPECT_EQ(kiln_test::ReadFileBytes(old), bytes);
    EXPECT_FALSE(WriteLrgRect(old.c_str(), 0, RES_PER_INCH, 72.0, nullptr, 0, nullptr, &outside));
    EXPECT_EQ(kiln_test::ReadFileBytes(old), bytes);
    EXPECT_EQ(FolderEntries(), 2u);
    // A folder that does not exist.
    std::string missing = Path("no/such/folder.lrg");
    const CIntRect rect(0, 0, 10, 10);
    EXPECT_FALSE(WriteLrgRect(missing.c_str(), 0, RES_PER_INCH, 72.0, nullptr, 0, m_object.get(),
                              &rect, nullptr, &result));
    EXPECT_EQ(result, FILE_CANNOT_OPEN);
}

} // namespace
