// The Photo CD reader: packs from the test writer at every resolution and turn, the colour
// conversion on known values, the reader option through the dispatcher, and damaged packs.
#include "kiln/formats/photocd_format.h"

#include "kiln/testing/codec_test_support.h"
#include "photocd_test_writer.h"
#include "prepress_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace
{

using formats_test::CMemoryImage;
using formats_test::CPcdFile;
using formats_test::CPcdLevel;
using formats_test::CPcdPlaces;
using formats_test::CPcdResidual;
using formats_test::PCD_SECTOR;
using kiln_test::Bytes;

void FillLevels(CPcdFile& f)
{
    for (int l = 0; l < 3; ++l)
    {
        CPcdLevel& level = f.m_levels[l];
        for (int y = 0; y < level.m_height; ++y)
            for (int x = 0; x < level.m_width; ++x)
                level.At(0, x, y) = static_cast<std::uint8_t>((x * 5 + y * 3 + l * 40) & 255);
        for (int y = 0; y < level.Height(1); ++y)
            for (int x = 0; x < level.Width(1); ++x)
            {
                level.At(1, x, y) = static_cast<std::uint8_t>(120 + (x * 3 + y) % 80);
                level.At(2, x, y) = static_cast<std::uint8_t>(100 + (x + y * 2) % 90);
            }
    }
}

// Every third row carries nothing, so that rows left out of the file are read too.
void FillResidual(CPcdResidual& r, int seed)
{
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < r.Height(p); ++y)
            for (int x = 0; x < r.Width(p); ++x)
                r.At(p, x, y) = static_cast<std::int8_t>(
                    y % 3 == 1 ? 0 : (x * 7 + y * 13 + p * 5 + seed) % 31 - 16);
}

CPcdFile PatternFile(int highest, int turns)
{
    CPcdFile f;
    f.m_highest = highest;
    f.m_turns = turns;
    FillLevels(f);
    if (highest >= 1)
        FillResidual(f.m_residual4, 0);
    if (highest >= 2)
        FillResidual(f.m_residual16, 11);
    return f;
}

// The plane twice its size, each new pixel the rounded mean of the pixels it lies between.
std::vector<std::uint8_t> Double(const std::vector<std::uint8_t>& plane, int w, int h)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    auto at = [&](int x, int y)
    { return plane[static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)]; };
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
        {
            int sx = x / 2 + x % 2;
            int sy = y / 2 + y % 2;
            int sum = at(x / 2, y / 2) + at(sx, y / 2) + at(x / 2, sy) + at(sx, sy);
            out[static_cast<std::size_t>(y) * 2 * w + x] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    return out;
}

CPcdLevel AddLevel(const CPcdLevel& lower, const CPcdResidual& residual)
{
    CPcdLevel out(lower.m_width * 2, lower.m_height * 2);
    for (int p = 0; p < 3; ++p)
    {
        std::vector<std::uint8_t> doubled =
            Double(lower.m_planes[p], lower.Width(p), lower.Height(p));
        for (std::size_t i = 0; i < doubled.size(); ++i)
            out.m_planes[p][i] =
                static_cast<std::uint8_t>(std::clamp(doubled[i] + residual.m_planes[p][i], 0, 255));
    }
    return out;
}

std::uint8_t Clip(double v)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void YccToRgb(int y, int c1, int c2, std::uint8_t* rgb)
{
    double l = 1.3584 * y;
    double cb = 2.2179 * (c1 - 156);
    double cr = 1.8215 * (c2 - 137);
    rgb[0] = Clip(l + cr);
    rgb[1] = Clip(l - 0.194 * cb - 0.509 * cr);
    rgb[2] = Clip(l + cb);
}

// The image the reader should give at `level` (0 Base/16 .. 4 16Base) before turning: three
// interleaved bytes a pixel.
struct CExpected
{
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgb;
};

CExpected Expect(const CPcdFile& f, int level)
{
    CPcdLevel ycc = f.m_levels[std::min(level, 2)];
    if (level >= 3)
        ycc = AddLevel(ycc, f.m_residual4);
    if (level >= 4)
        ycc = AddLevel(ycc, f.m_residual16);
    CExpected e{ycc.m_width, ycc.m_height, {}};
    std::vector<std::uint8_t> c1 = Double(ycc.m_planes[1], ycc.Width(1), ycc.Height(1));
    std::vector<std::uint8_t> c2 = Double(ycc.m_planes[2], ycc.Width(2), ycc.Height(2));
    e.m_rgb.resize(c1.size() * 3);
    for (std::size_t i = 0; i < c1.size(); ++i)
        YccToRgb(ycc.m_planes[0][i], c1[i], c2[i], &e.m_rgb[i * 3]);
    return e;
}

// A quarter turn counter-clockwise: the right-hand column becomes the top row.
CExpected TurnLeft(const CExpected& in)
{
    CExpected out{in.m_height, in.m_width, std::vector<std::uint8_t>(in.m_rgb.size())};
    for (int y = 0; y < in.m_height; ++y)
        for (int x = 0; x < in.m_width; ++x)
            for (int c = 0; c < 3; ++c)
                out.m_rgb[(static_cast<std::size_t>(in.m_width - 1 - x) * out.m_width + y) * 3 +
                          c] = in.m_rgb[(static_cast<std::size_t>(y) * in.m_width + x) * 3 + c];
    return out;
}

// Pixels of the image read that differ from the expected ones.
long Differences(CMemoryImage& image, const CExpected& e)
{
    long wrong = 0;
    for (int y = 0; y < e.m_height; ++y)
        for (int x = 0; x < e.m_width; ++x)
            for (int c = 0; c < 3; ++c)
                wrong += image.At(c, x, y) !=
                         e.m_rgb[(static_cast<std::size_t>(y) * e.m_width + x) * 3 + c];
    return wrong;
}

using PhotoCdTest = formats_test::CFormatFileTest;

TEST_F(PhotoCdTest, ReadsEveryResolutionAndTurn)
{
    struct
    {
        int requested;
        int highest;
        int turns;
        int level; // the level given, 0 Base/16 .. 4 16Base
    } cases[] = {
        {PHOTO_CD_BASE_16, 2, 0, 0},
        {PHOTO_CD_BASE_4, 2, 0, 1},
        {PHOTO_CD_BASE, 2, 0, 2},
        {PHOTO_CD_4BASE, 2, 0, 3},
        {PHOTO_CD_16BASE, 2, 0, 4},
        // More than the pack holds gives its highest; out of range is clamped.
        {PHOTO_CD_16BASE, 0, 0, 2},
        {PHOTO_CD_16BASE, 1, 0, 3},
        {0, 1, 0, 0},
        {9, 1, 0, 3},
        {PHOTO_CD_BASE_16, 0, 1, 0},
        {PHOTO_CD_BASE_16, 0, 2, 0},
        {PHOTO_CD_BASE_16, 0, 3, 0},
        {PHOTO_CD_4BASE, 1, 1, 3},
    };
    std::map<int, std::string> paths;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "resolution " << c.requested << " highest " << c.highest
                                        << " turns " << c.turns);
        CPcdFile f = PatternFile(c.highest, c.turns);
        int key = c.highest * 4 + c.turns;
        if (!paths.count(key))
            paths[key] = Write("p" + std::to_string(key) + ".pcd", formats_test::BuildPhotoCd(f));
        CMemoryImage image;
        ASSERT_EQ(ReadPhotoCd(paths[key].c_str(), &image, c.requested), FILE_OK);
        CExpected e = Expect(f, c.level);
        for (int t = 0; t < c.turns; ++t)
            e = TurnLeft(e);
        EXPECT_EQ(image.m_header.m_colorMode, COLOR_MODE_RGB);
        ASSERT_EQ(image.m_header.m_planes, 3);
        ASSERT_EQ(image.m_header.m_width, e.m_width);
        ASSERT_EQ(image.m_header.m_height, e.m_height);
        EXPECT_EQ(Differences(image, e), 0);
    }
}

TEST_F(PhotoCdTest, ConvertsPhotoYccAsDefined)
{
    struct
    {
        int y, c1, c2;
        int r, g, b;
    } cases[] = {
        {100, 156, 137, 136, 136, 136}, // neutral: 1.3584 Y on every channel
        {150, 200, 100, 136, 219, 255}, // blue clipped
        {0, 0, 255, 215, 0, 0},         // green and blue clipped below
        {255, 156, 137, 255, 255, 255},
    };
    for (const auto& c : cases)
    {
        CPcdFile f;
        CPcdLevel& level = f.m_levels[0];
        std::fill(level.m_planes[0].begin(), level.m_planes[0].end(), c.y);
        std::fill(level.m_planes[1].begin(), level.m_planes[1].end(), c.c1);
        std::fill(level.m_planes[2].begin(), level.m_planes[2].end(), c.c2);
        CMemoryImage image;
        ASSERT_EQ(ReadPhotoCd(Write("c.pcd", formats_test::BuildPhotoCd(f)).c_str(), &image, 1),
                  FILE_OK);
        EXPECT_EQ(image.At(0, 7, 9), c.r) << c.y << " " << c.c1 << " " << c.c2;
        EXPECT_EQ(image.At(1, 7, 9), c.g) << c.y << " " << c.c1 << " " << c.c2;
        EXPECT_EQ(image.At(2, 7, 9), c.b) << c.y << " " << c.c1 << " " << c.c2;
    }
}

TEST_F(PhotoCdTest, DispatcherHandsTheReaderOptionOn)
{
    std::string path = Write("d.pcd", formats_test::BuildPhotoCd(PatternFile(1, 0)));
    EXPECT_TRUE(HasImageReader(FILE_FORMAT_PHOTO_CD));
    EXPECT_FALSE(HasImageWriter(FILE_FORMAT_PHOTO_CD));
    struct
    {
        int option;
        int width;
    } cases[] = {{PHOTO_CD_BASE_4, 384}, {PHOTO_CD_4BASE, 1536}};
    for (const auto& c : cases)
    {
        CMemoryImage image;
        ASSERT_EQ(ReadImageFile(FILE_FORMAT_PHOTO_CD, path.c_str(), &image, c.option), FILE_OK);
        EXPECT_EQ(image.m_header.m_width, c.width);
    }
    CMemoryImage image;
    ASSERT_EQ(ReadImageFile(FILE_FORMAT_PHOTO_CD, path.c_str(), &image), FILE_OK);
    EXPECT_EQ(image.m_header.m_width, 768);
}

TEST_F(PhotoCdTest, RefusesDamagedPacks)
{
    CPcdFile sparse; // no residuals: row 0 of each plane only
    sparse.m_highest = 2;
    CPcdPlaces places;
    const Bytes good = formats_test::BuildPhotoCd(sparse, &places);
    CPcdFile upTo4Base;
    upTo4Base.m_highest = 1;
    CPcdPlaces places4;
    const Bytes good4 = formats_test::BuildPhotoCd(upTo4Base, &places4);
    const std::size_t icd = formats_test::PCD_4BASE_SECTOR * PCD_SECTOR;
    const std::size_t table = formats_test::PCD_4BASE_TABLES * PCD_SECTOR;
    const std::size_t data = places.m_4BaseData;
    // Two bytes set big-endian: a row header's, or the 4Base section's sector count.
    auto put16 = [](std::size_t at, unsigned v)
    {
        return [at, v](Bytes& b)
        {
            b[at] = static_cast<std::uint8_t>(v >> 8);
            b[at + 1] = static_cast<std::uint8_t>(v);
        };
    };
    struct
    {
        const char* name;
        const Bytes* base;
        std::function<void(Bytes&)> damage;
        int resolution;
        int result;
    } cases[] = {
        {"no signature", &good, [](Bytes& b) { b[PCD_SECTOR] = 'X'; }, 3, FILE_INVALID_FORMAT},
        {"shorter than its header", &good, [](Bytes& b) { b.resize(3000); }, 1,
         FILE_INVALID_FORMAT},
        {"resolution bits 3", &good, [](Bytes& b) { b[0xE02] = 0x0C; }, 1, FILE_CORRUPTED},
        {"Base/16 cut short", &good, [](Bytes& b) { b.resize(4 * PCD_SECTOR + 1000); }, 1,
         FILE_CORRUPTED},
        {"Base cut short", &good, [](Bytes& b) { b.resize(96 * PCD_SECTOR + 5); }, 3,
         FILE_CORRUPTED},
        {"4Base header missing", &good, [&](Bytes& b) { b.resize(icd); }, 4, FILE_CORRUPTED},
        {"code longer than 16 bits", &good, [&](Bytes& b) { b[table + 1] = 16; }, 4,
         FILE_CORRUPTED},
        {"two codes alike", &good,
         [&](Bytes& b) { std::copy(&b[table + 2], &b[table + 4], &b[table + 6]); }, 4,
         FILE_CORRUPTED},
        {"code bits past its length", &good, [&](Bytes& b) { b[table + 3] |= 1; }, 4,
         FILE_CORRUPTED},
        {"more entries than the table holds", &good, [&](Bytes& b) { b[table] = 255; }, 4,
         FILE_CORRUPTED},
        {"row past its plane", &good, put16(data + 3, 1024 << 1), 4, FILE_CORRUPTED},
        {"plane 1", &good, [&](Bytes& b) { b[data + 3] = 0x40; }, 4, FILE_CORRUPTED},
        {"plane 1 below the level asked", &good, [&](Bytes& b) { b[data + 3] = 0x40; }, 3, FILE_OK},
        {"code not in the table", &good, [&](Bytes& b) { b[data + 5] = 0xFC; }, 4, FILE_CORRUPTED},
        {"row cut short", &good4, [&](Bytes& b) { b.resize(places4.m_4BaseData + 100); }, 4,
         FILE_CORRUPTED},
        {"16Base before the 4Base rows", &good, put16(icd + 10, 5), 5, FILE_CORRUPTED},
        {"16Base past the end", &good, put16(icd + 10, 0xFFFF), 5, FILE_CORRUPTED},
        {"16Base tables cut short", &good,
         [&](Bytes& b) { b.resize(places.m_16BaseSection + PCD_SECTOR + 40); }, 5, FILE_CORRUPTED},
        {"16Base rows missing", &good,
         [&](Bytes& b) { b.resize(places.m_16BaseSection + 12 * PCD_SECTOR); }, 5, FILE_CORRUPTED},
    };
    for (const auto& c : cases)
    {
        Bytes b = *c.base;
        c.damage(b);
        CMemoryImage image;
        EXPECT_EQ(ReadPhotoCd(Write("bad.pcd", b).c_str(), &image, c.resolution), c.result)
            << c.name;
    }
    CMemoryImage image;
    EXPECT_EQ(ReadPhotoCd(Path("missing.pcd").c_str(), &image, 3), FILE_CANNOT_OPEN);
}

} // namespace
