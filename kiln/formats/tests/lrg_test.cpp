// The LRG format: the header both ways and every damage to it, pyramids written from objects and
// from reader rows and reopened in place level by level, the path block read back and its
// damage, shared handles, cancels, a file whose tiles lie past 4 GB, and conversions that must
// not overwrite their own source.
#include "kiln/formats/lrg_file.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/lrg_internal.h"
#include "kiln/formats/tests/photocd_test_writer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/lrg_engine_fixture.h"
#include "kiln/tiles/tile_services.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kiln_test::LevelPixel;

namespace
{

// One level's expected pixels, plane by plane.
struct CPlanes
{
    int w = 0;
    int h = 0;
    int n = 0;
    std::vector<std::uint8_t> v;
    std::uint8_t& At(int c, int x, int y)
    {
        return v[(static_cast<std::size_t>(c) * h + y) * w + x];
    }
};

std::uint8_t PatternValue(int c, int x, int y)
{
    return static_cast<std::uint8_t>((x * 37 + y * 101 + c * 53 + x * y) % 256);
}

// Each coarser level is the finer one halved, rounding down, by the sum of 2 x 2 shifted right 2.
std::vector<CPlanes> ExpectedPyramid(int w, int h, int n, int levels)
{
    std::vector<CPlanes> out(1);
    out[0] = {w, h, n, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * n)};
    for (int c = 0; c < n; ++c)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[0].At(c, x, y) = PatternValue(c, x, y);
    for (int i = 1; i < levels; ++i)
    {
        CPlanes& f = out[i - 1];
        CPlanes g{std::max(f.w / 2, 1), std::max(f.h / 2, 1), n, {}};
        g.v.resize(static_cast<std::size_t>(g.w) * g.h * n);
        for (int c = 0; c < n; ++c)
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                {
                    auto px = [&](int xx, int yy)
                    { return xx < f.w && yy < f.h ? f.At(c, xx, yy) : 0; };
                    g.At(c, x, y) = static_cast<std::uint8_t>(
                        (px(2 * x, 2 * y) + px(2 * x + 1, 2 * y) + px(2 * x, 2 * y + 1) +
                         px(2 * x + 1, 2 * y + 1)) >>
                        2);
                }
        out.push_back(std::move(g));
    }
    return out;
}

// Compares every pixel of a level with the expectation; the count of differences.
long CountDifferences(CTiledImage* level, CPlanes& expected)
{
    long bad = 0;
    for (int c = 0; c < expected.n; ++c)
        for (int y = 0; y < expected.h; ++y)
            for (int x = 0; x < expected.w; ++x)
                if (LevelPixel(level, x, y, c) != expected.At(c, x, y))
                    ++bad;
    return bad;
}

class LrgTest : public kiln_test::CLrgEngineTest
{
protected:
    // A Direct-mode object holding the pattern.
    std::unique_ptr<CObjectLayer> MakePatternObject(int w, int h, int mode, int planes)
    {
        auto object =
            std::make_unique<CObjectLayer>(w, h, mode, MakeWhiteColor(mode), planes, 1, 0);
        EXPECT_TRUE(object->IsValid());
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
        for (int c = 0; c < planes; ++c)
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                    row[static_cast<std::size_t>(x)] = PatternValue(c, x, y);
                EXPECT_TRUE(object->GetLevel0()->PutRow(y, c, row.data()));
            }
        return object;
    }

    std::string Path(const char* name) const { return m_scratch.File(name); }

    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(m_scratch.Path().c_str()))
        {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.emplace_back(e->d_name);
            closedir(d);
        }
        return names;
    }
};

// --- the header ------------------------------------------------------------------------------

CLrgHeader SampleHeader()
{
    CLrgHeader h;
    h.m_width = 1000;
    h.m_height = 300;
    h.m_colorMode = COLOR_MODE_CMYK;
    h.m_channelCount = 5;
    h.m_resolutionUnit = RES_PER_CM;
    h.m_resolution = 118.11;
    h.m_channelBits[2] = 0x1F;
    h.m_channelColors[4][0] = 0x1234;
    h.m_channelFlags[4] = 77;
    EXPECT_TRUE(LayOutLrgHeader(&h));
    return h;
}

std::int64_t TablesEnd(const CLrgHeader& h)
{
    int last = h.m_levelCount - 1;
    return h.m_tableOffsets[last] +
           8 * LrgTilePositions(h.m_levelWidths[last], h.m_levelHeights[last]);
}

TEST(LrgHeaderTest, EncodesEveryFieldAndDecodesItBack)
{
    CLrgHeader h = SampleHeader();
    std::uint8_t bytes[LRG_HEADER_BYTES];
    EncodeLrgHeader(h, bytes);
    EXPECT_EQ(std::memcmp(bytes, "KILN LARGE FORMAT\x1A", 18), 0);
    EXPECT_EQ(bytes[18], 1); // version
    // Level sizes halve rounding down; the tables follow the header without gaps.
    EXPECT_EQ(h.m_levelWidths[1], 500);
    EXPECT_EQ(h.m_levelHeights[6], 4);
    EXPECT_EQ(h.m_tableOffsets[0], 512);
    EXPECT_EQ(h.m_tableOffsets[1], 512 + 8 * 8 * 3);
    CLrgHeader back;
    ASSERT_EQ(DecodeLrgHeader(bytes, TablesEnd(h), &back), FILE_OK);
    EXPECT_EQ(back.m_width, 1000);
    EXPECT_EQ(back.m_height, 300);
    EXPECT_EQ(back.m_colorMode, COLOR_MODE_CMYK);
    EXPECT_EQ(back.m_channelCount, 5);
    EXPECT_EQ(back.m_resolutionUnit, RES_PER_CM);
    EXPECT_EQ(bytes[42], 2) << "the file's own number for centimetres";
    EXPECT_DOUBLE_EQ(back.m_resolution, 118.11);
    EXPECT_EQ(back.m_channelBits[2], 0x1Fu);
    EXPECT_EQ(back.m_channelColors[4][0], 0x1234);
    EXPECT_EQ(back.m_channelFlags[4], 77);
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
        EXPECT_EQ(back.m_tableOffsets[i], h.m_tableOffsets[i]);
}

// The header's check made to match a header patched after encoding.
void SealHeader(std::uint8_t* b)
{
    std::uint32_t check = static_cast<std::uint32_t>(crc32(0L, b, 508));
    for (int i = 0; i < 4; ++i)
        b[508 + i] = static_cast<std::uint8_t>(check >> (8 * i));
}

// The resolution unit field (1 inches, 2 centimetres) set to any number, the check made to match.
void SetFileUnit(std::uint8_t* b, std::uint32_t unit)
{
    for (int i = 0; i < 4; ++i)
        b[42 + i] = static_cast<std::uint8_t>(unit >> (8 * i));
    SealHeader(b);
}

struct CHeaderDamage
{
    const char* name;
    std::function<void(CLrgHeader&)> change;  // applied before encoding
    std::function<void(std::uint8_t*)> patch; // applied after encoding (breaks the check)
    std::int64_t lengthDelta;
    int expected;
};

TEST(LrgHeaderTest, EveryDamageGivesItsResult)
{
    const CHeaderDamage cases[] = {
        {"signature", nullptr, [](std::uint8_t* b) { b[3] = 'X'; }, 0, FILE_INVALID_FORMAT},
        {"check", nullptr, [](std::uint8_t* b) { b[30] ^= 1; }, 0, FILE_CORRUPTED},
        {"later version", [](CLrgHeader& h) { h.m_version = 2; }, nullptr, 0, FILE_INVALID_FORMAT},
        {"version 0", [](CLrgHeader& h) { h.m_version = 0; }, nullptr, 0, FILE_INVALID_FORMAT},
        {"width 0", [](CLrgHeader& h) { h.m_width = 0; }, nullptr, 0, FILE_CORRUPTED},
        {"huge height", [](CLrgHeader& h) { h.m_height = (1 << 20) + 1; }, nullptr, 0,
         FILE_CORRUPTED},
        {"negative width", [](CLrgHeader& h) { h.m_width = -5; }, nullptr, 0, FILE_CORRUPTED},
        {"three levels", [](CLrgHeader& h) { h.m_levelCount = 3; }, nullptr, 0, FILE_CORRUPTED},
        {"colour mode", [](CLrgHeader& h) { h.m_colorMode = 10; }, nullptr, 0, FILE_CORRUPTED},
        {"no channels", [](CLrgHeader& h) { h.m_channelCount = 0; }, nullptr, 0, FILE_CORRUPTED},
        {"fewer channels than the mode", [](CLrgHeader& h) { h.m_channelCount = 3; }, nullptr, 0,
         FILE_CORRUPTED},
        {"33 channels", [](CLrgHeader& h) { h.m_channelCount = 33; }, nullptr, 0, FILE_CORRUPTED},
        {"unit 3", nullptr, [](std::uint8_t* b) { SetFileUnit(b, 3); }, 0, FILE_CORRUPTED},
        {"unit 0", nullptr, [](std::uint8_t* b) { SetFileUnit(b, 0); }, 0, FILE_CORRUPTED},
        {"resolution 0", [](CLrgHeader& h) { h.m_resolution = 0.0; }, nullptr, 0, FILE_CORRUPTED},
        {"resolution NaN", [](CLrgHeader& h) { h.m_resolution = std::nan(""); }, nullptr, 0,
         FILE_CORRUPTED},
        {"table offset", [](CLrgHeader& h) { h.m_tableOffsets[2] += 8; }, nullptr, 0,
         FILE_CORRUPTED},
        {"level size", [](CLrgHeader& h) { h.m_levelWidths[3] = 126; }, nullptr, 0, FILE_CORRUPTED},
        {"tables past the end", nullptr, nullptr, -1, FILE_CORRUPTED},
        {"path block past the end",
         [](CLrgHeader& h)
         {
             h.m_pathBlockOffset = TablesEnd(h);
             h.m_pathBlockLength = 10;
         },
         nullptr, 5, FILE_CORRUPTED},
        {"path block inside the tables",
         [](CLrgHeader& h)
         {
             h.m_pathBlockOffset = 600;
             h.m_pathBlockLength = 1;
         },
         nullptr, 0, FILE_CORRUPTED},
        {"path length without a block", [](CLrgHeader& h) { h.m_pathBlockLength = 4; }, nullptr, 0,
         FILE_CORRUPTED},
        {"colour table past the end", [](CLrgHeader& h) { h.m_hasColorTable = 1; }, nullptr, 0,
         FILE_CORRUPTED},
        {"colour table flag 2", nullptr,
         [](std::uint8_t* b)
         {
             b[502] = 2;
             SealHeader(b);
         },
         0, FILE_CORRUPTED},
    };
    for (const CHeaderDamage& d : cases)
    {
        SCOPED_TRACE(d.name);
        CLrgHeader h = SampleHeader();
        std::int64_t length = TablesEnd(h) + d.lengthDelta;
        if (d.change)
            d.change(h);
        std::uint8_t bytes[LRG_HEADER_BYTES];
        EncodeLrgHeader(h, bytes);
        if (d.patch)
            d.patch(bytes);
        CLrgHeader out;
        out.m_width = 4242;
        EXPECT_EQ(DecodeLrgHeader(bytes, length, &out), d.expected);
        EXPECT_EQ(out.m_width, 4242); // nothing taken from a refused header
    }
}

// --- pyramids --------------------------------------------------------------------------------

struct CPyramidCase
{
    int w;
    int h;
    int mode;
    int planes;
};

TEST_F(LrgTest, WrittenObjectReopensInPlaceWithEveryLevel)
{
    // 257 wide: level 1 has one tile column, so level 0's third column is no coarser tile's.
    const CPyramidCase cases[] = {
        {257, 300, COLOR_MODE_GRAY, 1}, {520, 130, COLOR_MODE_RGB, 4}, {1, 1, COLOR_MODE_CMYK, 4}};
    for (const CPyramidCase& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
        std::string path = Path("pattern.lrg");
        {
            auto object = MakePatternObject(k.w, k.h, k.mode, k.planes);
            int cancelled = 1;
            ASSERT_TRUE(WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 300.0, nullptr, &cancelled,
                                       object.get()));
            EXPECT_EQ(cancelled, 0);
            // A Direct-mode object keeps its pixels.
            EXPECT_EQ(LevelPixel(object->GetLevel0(), k.w - 1, k.h - 1, k.planes - 1),
                      PatternValue(k.planes - 1, k.w - 1, k.h - 1));
        }
        EXPECT_EQ(FolderNames().size(), 2u); // the file and the swap folder, no temporary
        CLrgOpenInfo info;
        CObjectLayer* opened = OpenLrgFile(path.c_str(), 2, 1, &info);
        ASSERT_NE(opened, nullptr) << info.m_result;
        EXPECT_EQ(info.m_colorMode, k.mode);
        EXPECT_DOUBLE_EQ(info.m_resolution, 300.0);
        EXPECT_EQ(info.m_resolutionUnit, RES_PER_INCH);
        EXPECT_EQ(opened->GetChannelCount(), k.planes);
        std::vector<CPlanes> expected = ExpectedPyramid(k.w, k.h, k.planes, LRG_MAX_LEVELS);
        for (int i = 0; i < LRG_MAX_LEVELS; ++i)
        {
            SCOPED_TRACE("level " + std::to_string(i));
            CTiledImage* level = opened->GetLevel(i);
            EXPECT_EQ(level->GetWidth(), expected[static_cast<std::size_t>(i)].w);
            EXPECT_EQ(level->GetHeight(), expected[static_cast<std::size_t>(i)].h);
            EXPECT_EQ(CountDifferences(level, expected[static_cast<std::size_t>(i)]), 0);
            // Tiles come from the file, not from fresh fills.
            EXPECT_TRUE(level->GetTileStack(0, 0)->GetPlane(0)->IsFileBacked());
        }
        delete opened;
        EXPECT_EQ(m_openFiles->GetEntryCount(), 0);
    }
}

TEST_F(LrgTest, DirectOpenTakesLevelZeroAndSharesTheHandle)
{
    std::string path = Path("shared.lrg");
    {
        auto object = MakePatternObject(200, 140, COLOR_MODE_RGB, 3);
        ASSERT_TRUE(
            WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, object.get()));
    }
    std::unique_ptr<CObjectLayer> a(OpenLrgFile(path.c_str(), 1, 0, nullptr));
    std::unique_ptr<CObjectLayer> b(OpenLrgFile(path.c_str(), 1, 1, nullptr));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetLevelCount(), 1);
    EXPECT_EQ(a->GetOpenFileId(), b->GetOpenFileId());
    EXPECT_EQ(m_openFiles->GetUseCount(path.c_str()), 2);
    std::vector<CPlanes> expected = ExpectedPyramid(200, 140, 3, 1);
    EXPECT_EQ(CountDifferences(a->GetLevel0(), expected[0]), 0);
    // Released tiles are read again from the file.
    a->GetLevel0()->ReleaseAllTiles();
    EXPECT_EQ(CountDifferences(a->GetLevel0(), expected[0]), 0);
    a.reset();
    EXPECT_EQ(m_openFiles->GetUseCount(path.c_str()), 1);
    b.reset();
    EXPECT_EQ(m_openFiles->GetEntryCount(), 0);
}

TEST_F(LrgTest, TheFinishedFileIsNotLeftPrivate)
{
    std::string path = Path("mode.lrg");
    auto object = MakePatternObject(10, 10, COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(
        WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, object.get()));
    mode_t mask = umask(0);
    umask(mask);
    struct stat st = {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    // A file written over keeps the mode it had.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(
        WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, object.get()));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(LrgTest, RenderedRowsOfAKilnObjectGoWhenTheyAreDone)
{
    std::string path = Path("rows.lrg");
    {
        auto object = MakePatternObject(300, 300, COLOR_MODE_GRAY, 1);
        ASSERT_TRUE(
            WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, object.get()));
    }
    std::unique_ptr<CObjectLayer> kiln(OpenLrgFile(path.c_str(), 1, 1, nullptr));
    ASSERT_TRUE(kiln);
    CTiledImage* level = kiln->GetLevel0();
    auto loadAll = [&]
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                ASSERT_NE(level->GetTileStack(c, r), nullptr);
    };
    auto rowsHeld = [&]
    {
        std::string held;
        for (int r = 0; r < 3; ++r)
            held += level->HasTile(0, r) ? '1' : '0';
        return held;
    };
    loadAll();
    int rendered = kiln->GetHistoryStep() + 1;
    // A tile of row 0 that is not fully rendered keeps its row.
    level->SetTileStampAt(1, 0, rendered + 1);
    ReleaseRenderedObjectRows(kiln.get(), 200, 0);
    EXPECT_EQ(rowsHeld(), "101"); // row 1 (top 128) went, row 2 (top 256) is below the line
    level->SetTileStampAt(1, 0, rendered);
    ReleaseRenderedObjectRows(kiln.get(), -1, 0); // above the object: nothing
    EXPECT_EQ(rowsHeld(), "101");
    ReleaseRenderedObjectRows(kiln.get(), 300, 0); // past the bottom: the whole level
    EXPECT_EQ(rowsHeld(), "000");
    // Released tiles read again from the file.
    std::vector<CPlanes> expected = ExpectedPyramid(300, 300, 1, 1);
    EXPECT_EQ(CountDifferences(level, expected[0]), 0);
    // A Direct-mode object is never touched.
    auto direct = MakePatternObject(300, 300, COLOR_MODE_GRAY, 1);
    ReleaseRenderedObjectRows(direct.get(), 300, 0);
    EXPECT_TRUE(direct->GetLevel0()->HasTile(0, 0));
}

TEST_F(LrgTest, ACancelledWriteLeavesNoFile)
{
    std::string path = Path("cancelled.lrg");
    auto object = MakePatternObject(300, 300, COLOR_MODE_GRAY, 1);
    kiln_test::TestServices().m_progress.m_stopFromPoll = 2;
    int cancelled = 0;
    EXPECT_FALSE(
        WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, &cancelled, object.get()));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(FolderNames().size(), 1u); // only the swap folder
}

TEST_F(LrgTest, AWriteIntoAMissingFolderFailsCleanly)
{
    auto object = MakePatternObject(10, 10, COLOR_MODE_GRAY, 1);
    std::string path = Path("no/such/folder.lrg");
    EXPECT_FALSE(
        WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, object.get()));
}

// --- damaged files ---------------------------------------------------------------------------

class LrgDamageTest : public LrgTest
{
protected:
    void SetUp() override
    {
        LrgTest::SetUp();
        if (HasFatalFailure())
            return;
        m_path = Path("good.lrg");
        auto object = MakePatternObject(300, 200, COLOR_MODE_RGB, 3);
        ASSERT_TRUE(
            WriteLrgObject(m_path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, object.get()));
        m_bytes = kiln_test::ReadFileBytes(m_path);
        ASSERT_GT(m_bytes.size(), 1000u);
    }

    int OpenDamaged(const std::vector<std::uint8_t>& bytes)
    {
        std::string path = Path("damaged.lrg");
        kiln_test::WriteFileBytes(path, bytes);
        CLrgOpenInfo info;
        CObjectLayer* object = OpenLrgFile(path.c_str(), 1, 1, &info);
        delete object;
        EXPECT_EQ(m_openFiles->GetEntryCount(), 0); // the handle went back
        return object ? FILE_OK : info.m_result;
    }

    std::string m_path;
    std::vector<std::uint8_t> m_bytes;
};

void Put64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST_F(LrgDamageTest, EveryDamagedFileIsRefusedWithItsResult)
{
    struct CFileDamage
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        int expected;
    };
    const CFileDamage cases[] = {
        {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, FILE_INVALID_FORMAT},
        {"not an LRG file", [](std::vector<std::uint8_t>& b) { b[0] = 'P'; }, FILE_INVALID_FORMAT},
        {"cut inside the header", [](std::vector<std::uint8_t>& b) { b.resize(300); },
         FILE_CORRUPTED},
        {"cut inside the tables", [](std::vector<std::uint8_t>& b) { b.resize(530); },
         FILE_CORRUPTED},
        {"header byte changed", [](std::vector<std::uint8_t>& b) { b[27] ^= 0x40; },
         FILE_CORRUPTED},
        {"entry past the end", [](std::vector<std::uint8_t>& b) { Put64(b, 512, b.size() + 10); },
         FILE_CORRUPTED},
        {"entry inside the header", [](std::vector<std::uint8_t>& b) { Put64(b, 520, 100); },
         FILE_CORRUPTED},
        {"entry never written", [](std::vector<std::uint8_t>& b) { Put64(b, 512 + 8 * 3, 0); },
         FILE_CORRUPTED},
        {"negative entry", [](std::vector<std::uint8_t>& b) { Put64(b, 512, ~0ull); },
         FILE_CORRUPTED},
        {"first tile's record damaged",
         [](std::vector<std::uint8_t>& b)
         {
             std::uint64_t at = 0;
             for (int i = 7; i >= 0; --i)
                 at = (at << 8) | b[512 + static_cast<std::size_t>(i)];
             b[at] = 9; // no such record kind
         },
         FILE_CORRUPTED},
        {"cut in the records", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 3000); },
         FILE_CORRUPTED},
    };
    for (const CFileDamage& d : cases)
    {
        SCOPED_TRACE(d.name);
        std::vector<std::uint8_t> bytes = m_bytes;
        d.change(bytes);
        EXPECT_EQ(OpenDamaged(bytes), d.expected);
    }
    // The sound file still opens.
    EXPECT_EQ(OpenDamaged(m_bytes), FILE_OK);
}

TEST_F(LrgDamageTest, AMissingFileCannotBeOpened)
{
    CLrgOpenInfo info;
    EXPECT_EQ(OpenLrgFile(Path("absent.lrg").c_str(), 1, 1, &info), nullptr);
    EXPECT_EQ(info.m_result, FILE_CANNOT_OPEN);
}

TEST_F(LrgDamageTest, ADamagedTileLaterOnFailsOnlyThatTile)
{
    // Tile (1, 0) of level 0 gets a record kind no writer makes.
    std::uint64_t at = 0;
    for (int i = 7; i >= 0; --i)
        at = (at << 8) | m_bytes[512 + 8 + static_cast<std::size_t>(i)];
    std::vector<std::uint8_t> bytes = m_bytes;
    bytes[at] = 7;
    std::string path = Path("late.lrg");
    kiln_test::WriteFileBytes(path, bytes);
    std::unique_ptr<CObjectLayer> object(OpenLrgFile(path.c_str(), 1, 1, nullptr));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetLevel0()->GetTileStack(1, 0), nullptr);
    EXPECT_NE(object->GetLevel0()->GetTileStack(2, 0), nullptr);
}

// --- the path block ---------------------------------------------------------------------------

// Two named paths with anchors across the picture (at whole pixels, which the record keeps), so
// that any scaling of the coordinates would show.
std::unique_ptr<CPathCollection> MakePaths()
{
    auto paths = std::make_unique<CPathCollection>();
    const CRealPoint points[2][3] = {{{1, 1}, {250, 3}, {120, 199}}, {{10, 20}, {299, 40}}};
    for (int p = 0; p < 2; ++p)
    {
        auto* path = new CPath;
        int index = 0;
        for (int a = 0; a < (p == 0 ? 3 : 2); ++a)
            EXPECT_TRUE(path->AddAnchor(points[p][a], &index));
        path->SetClosed(p == 0);
        EXPECT_TRUE(paths->AppendPath(path));
    }
    paths->SetName("Outline");
    return paths;
}

class LrgPathBlockTest : public LrgTest
{
protected:
    // The object's file written as a flattened document is, with the paths (if any) behind it.
    std::string WriteWithPaths(const char* name, const CPathCollection* paths)
    {
        std::string path = Path(name);
        auto object = MakePatternObject(300, 200, COLOR_MODE_RGB, 3);
        CLrgChannelRecord channels(3, COLOR_MODE_RGB);
        CLrgWriter writer;
        EXPECT_EQ(writer.Begin(path.c_str(), object->GetLevel0(), false, false, LRG_MAX_LEVELS,
                               channels, RES_PER_CM, 47.25, 0, nullptr),
                  FILE_OK);
        writer.SetPathBlock(paths);
        for (int r = 0; r < object->GetLevel0()->GetTileRows(); ++r)
            EXPECT_EQ(writer.FinishTileRow(r), FILE_OK);
        EXPECT_EQ(writer.Finish(), FILE_OK);
        return path;
    }
    // The file's path block: where it lies and how long it is.
    static void BlockOf(const kiln_test::Bytes& bytes, std::size_t* offset, std::size_t* length)
    {
        *offset = *length = 0;
        for (int i = 7; i >= 0; --i)
        {
            *offset = (*offset << 8) | bytes[LRG_PATH_BLOCK_FIELD + i];
            *length = (*length << 8) | bytes[LRG_PATH_BLOCK_FIELD + 8 + i];
        }
    }
};

TEST_F(LrgPathBlockTest, ThePathsWrittenReadBackAsTheyWere)
{
    std::unique_ptr<CPathCollection> written = MakePaths();
    const std::string path = WriteWithPaths("paths.lrg", written.get());
    std::size_t offset = 0, length = 0;
    BlockOf(kiln_test::ReadFileBytes(path), &offset, &length);
    ASSERT_GT(offset, 0u);
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        CPathCollection paths;
        CLrgOpenInfo info;
        std::unique_ptr<CObjectLayer> object(OpenLrgFile(path.c_str(), 1, kiln, &info, &paths));
        ASSERT_TRUE(object) << info.m_result;
        EXPECT_TRUE(paths.Equals(*written)) << kiln;
        ASSERT_NE(paths.GetName(), nullptr);
        EXPECT_STREQ(paths.GetName(), "Outline");
        EXPECT_EQ(info.m_resolutionUnit, RES_PER_CM);
        EXPECT_DOUBLE_EQ(info.m_resolution, 47.25);
        // The pixels are where they were: reading the block moved nothing the tiles need.
        std::vector<CPlanes> expected = ExpectedPyramid(300, 200, 3, 1);
        EXPECT_EQ(CountDifferences(object->GetLevel0(), expected[0]), 0);
    }
    // A caller that takes no paths opens the file all the same.
    std::unique_ptr<CObjectLayer> plain(OpenLrgFile(path.c_str(), 1, 0, nullptr));
    EXPECT_TRUE(plain);

    // A file without a block gives no paths, and takes away those the collection held.
    const std::string none = WriteWithPaths("none.lrg", nullptr);
    CPathCollection paths;
    ASSERT_TRUE(paths.Assign(*written));
    std::unique_ptr<CObjectLayer> object(OpenLrgFile(none.c_str(), 1, 1, nullptr, &paths));
    ASSERT_TRUE(object);
    EXPECT_TRUE(paths.IsEmpty());
}

TEST_F(LrgPathBlockTest, ABlockThatDoesNotReadAsPathsIsDamage)
{
    std::unique_ptr<CPathCollection> written = MakePaths();
    const kiln_test::Bytes good =
        kiln_test::ReadFileBytes(WriteWithPaths("paths.lrg", written.get()));
    std::size_t offset = 0, length = 0;
    BlockOf(good, &offset, &length);
    ASSERT_GT(length, 16u);
    struct CCase
    {
        const char* what;
        std::function<void(kiln_test::Bytes&)> change;
    };
    const CCase cases[] = {
        {"cut inside the block", [&](kiln_test::Bytes& b) { b.resize(offset + length - 5); }},
        {"a block shorter than its paths",
         [&](kiln_test::Bytes& b)
         {
             for (int i = 0; i < 8; ++i)
                 b[LRG_PATH_BLOCK_FIELD + 8 + i] =
                     static_cast<std::uint8_t>((length - 5) >> (8 * i));
             SealHeader(b.data());
         }},
        {"a path count past the file",
         [&](kiln_test::Bytes& b)
         {
             // The name length, the name, then the count.
             const std::size_t at = offset + 4 + std::strlen("Outline");
             for (int i = 0; i < 4; ++i)
                 b[at + static_cast<std::size_t>(i)] = i == 3 ? 0x7f : 0xff;
         }},
        {"a negative name length", [&](kiln_test::Bytes& b) { b[offset + 3] = 0x80; }},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        kiln_test::Bytes bytes = good;
        k.change(bytes);
        const std::string path = Path("damaged.lrg");
        ASSERT_TRUE(kiln_test::WriteFileBytes(path, bytes));
        CPathCollection paths;
        CLrgOpenInfo info;
        CObjectLayer* object = OpenLrgFile(path.c_str(), 1, 1, &info, &paths);
        EXPECT_EQ(object, nullptr);
        delete object;
        EXPECT_EQ(info.m_result, FILE_CORRUPTED);
        EXPECT_TRUE(paths.IsEmpty());
        EXPECT_EQ(m_openFiles->GetEntryCount(), 0); // the handle went back
    }
}

// --- past 4 GB -------------------------------------------------------------------------------

TEST_F(LrgTest, TilesPastFourGigabytesAreFoundAgain)
{
    // The records start 5 GB into the file, behind a hole that takes no disk space.
    std::string path = Path("big.lrg");
    auto object = MakePatternObject(300, 200, COLOR_MODE_GRAY, 2);
    CLrgChannelRecord channels(2, COLOR_MODE_GRAY);
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_UPDATE));
    long pathField = 0;
    ASSERT_TRUE(WriteLrgHeader(object.get(), file, 1, 1, 72.0, channels, &pathField));
    EXPECT_EQ(pathField, LRG_PATH_BLOCK_FIELD);
    ASSERT_TRUE(WriteLrgTileTable(300, 200, 1, file));
    const long start = 5L << 30;
    ASSERT_TRUE(FileSeek(file, start, SEEK_FROM_START));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(WriteLrgTile(object.get(), file, 0, c, r, 1));
    long length = 0;
    ASSERT_TRUE(FileGetLength(file, &length));
    EXPECT_GT(length, start);
    ASSERT_TRUE(FileClose(file));
    std::unique_ptr<CObjectLayer> opened(OpenLrgFile(path.c_str(), 1, 0, nullptr));
    ASSERT_TRUE(opened);
    EXPECT_GE(opened->GetLevel0()->GetFileTileRow(1)[2], start);
    std::vector<CPlanes> expected = ExpectedPyramid(300, 200, 2, 1);
    EXPECT_EQ(CountDifferences(opened->GetLevel0(), expected[0]), 0);
}

// --- conversion through a reader ------------------------------------------------------------

TEST_F(LrgTest, AnImageFileConvertsToAPyramid)
{
    formats_test::CMemoryImage image(COLOR_MODE_RGB, 300, 260, 3);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x)
                image.At(c, x, y) = PatternValue(c, x, y);
    image.m_header.m_resolution = 150.0;
    std::string bmp = Path("source.bmp");
    ASSERT_EQ(WriteBmp(bmp.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    std::string lrg = Path("converted.lrg");
    int cancelled = 1;
    ASSERT_EQ(ConvertImageFileToLrg(bmp.c_str(), 1, 0, lrg.c_str(), 0, &cancelled), FILE_OK);
    EXPECT_EQ(cancelled, 0);
    CLrgOpenInfo info;
    std::unique_ptr<CObjectLayer> opened(OpenLrgFile(lrg.c_str(), 1, 1, &info));
    ASSERT_TRUE(opened) << info.m_result;
    EXPECT_NEAR(info.m_resolution, 150.0, 0.1);
    std::vector<CPlanes> expected = ExpectedPyramid(300, 260, 3, LRG_MAX_LEVELS);
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
        EXPECT_EQ(CountDifferences(opened->GetLevel(i), expected[static_cast<std::size_t>(i)]), 0)
            << "level " << i;
}

TEST_F(LrgTest, APhotoCdConvertsAtTheResolutionAsked)
{
    formats_test::CPcdFile pack;
    pack.m_highest = 1;
    std::string pcd = Path("film.pcd");
    kiln_test::WriteFileBytes(pcd, formats_test::BuildPhotoCd(pack));
    for (int resolution : {1, 4})
    {
        std::string lrg = Path(("film" + std::to_string(resolution) + ".lrg").c_str());
        ASSERT_EQ(ConvertImageFileToLrg(pcd.c_str(), 10, resolution, lrg.c_str(), 0, nullptr),
                  FILE_OK);
        CLrgOpenInfo info;
        std::unique_ptr<CObjectLayer> opened(OpenLrgFile(lrg.c_str(), 1, 1, &info));
        ASSERT_TRUE(opened) << info.m_result;
        EXPECT_EQ(opened->GetLevel0()->GetWidth(), resolution == 1 ? 192 : 1536);
    }
}

TEST_F(LrgTest, AnyRowSourceWritesAPyramid)
{
    formats_test::CMemoryImage image(COLOR_MODE_CMYK, 270, 140, 5);
    for (int c = 0; c < 5; ++c)
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 270; ++x)
                image.At(c, x, y) = PatternValue(c, x, y);
    std::string lrg = Path("rows.lrg");
    ASSERT_EQ(WriteLrgFromRows(lrg.c_str(), image.m_header, &image, 0, nullptr), FILE_OK);
    std::unique_ptr<CObjectLayer> opened(OpenLrgFile(lrg.c_str(), 1, 1, nullptr));
    ASSERT_TRUE(opened);
    std::vector<CPlanes> expected = ExpectedPyramid(270, 140, 5, LRG_MAX_LEVELS);
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
        EXPECT_EQ(CountDifferences(opened->GetLevel(i), expected[static_cast<std::size_t>(i)]), 0)
            << "level " << i;
    // A source that fails part-way leaves nothing behind.
    formats_test::CMemoryImage empty;
    empty.m_header = image.m_header;
    std::string failed = Path("failed.lrg");
    EXPECT_NE(WriteLrgFromRows(failed.c_str(), empty.m_header, &empty, 0, nullptr), FILE_OK);
    EXPECT_FALSE(kiln_test::FileExists(failed));
}

TEST_F(LrgTest, AnIndexedImageKeepsItsColours)
{
    formats_test::CMemoryImage image(COLOR_MODE_INDEXED, 150, 130, 1);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 150; ++x)
            image.At(0, x, y) = PatternValue(0, x, y);
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 7));
    image.SetTable(table);
    std::string lrg = Path("indexed.lrg");
    ASSERT_EQ(WriteLrgFromRows(lrg.c_str(), image.m_header, &image, 0, nullptr), FILE_OK);
    CLrgOpenInfo info;
    std::unique_ptr<CObjectLayer> opened(OpenLrgFile(lrg.c_str(), 1, 0, &info));
    ASSERT_TRUE(opened);
    std::unique_ptr<CColorTable> back(info.m_colorTable);
    ASSERT_TRUE(back);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(std::memcmp(back->GetEntry(i), table.GetEntry(i), 3), 0) << i;
    std::vector<CPlanes> expected = ExpectedPyramid(150, 130, 1, 1);
    EXPECT_EQ(CountDifferences(opened->GetLevel0(), expected[0]), 0);
    // An RGB file carries none.
    formats_test::CMemoryImage rgb(COLOR_MODE_RGB, 5, 5, 3);
    std::string plain = Path("rgb.lrg");
    ASSERT_EQ(WriteLrgFromRows(plain.c_str(), rgb.m_header, &rgb, 0, nullptr), FILE_OK);
    CLrgOpenInfo rgbInfo;
    std::unique_ptr<CObjectLayer> second(OpenLrgFile(plain.c_str(), 1, 0, &rgbInfo));
    ASSERT_TRUE(second);
    EXPECT_EQ(rgbInfo.m_colorTable, nullptr);
}

TEST_F(LrgTest, AConversionNeverWritesOverItsOwnSource)
{
    formats_test::CMemoryImage image(COLOR_MODE_GRAY, 20, 20, 1);
    std::string bmp = Path("self.bmp");
    ASSERT_EQ(WriteBmp(bmp.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    std::vector<std::uint8_t> before = kiln_test::ReadFileBytes(bmp);
    std::string link = Path("alias.lrg");
    ASSERT_EQ(::link(bmp.c_str(), link.c_str()), 0);
    EXPECT_EQ(ConvertImageFileToLrg(bmp.c_str(), 1, 0, link.c_str(), 0, nullptr),
              FILE_CANNOT_WRITE);
    EXPECT_EQ(kiln_test::ReadFileBytes(bmp), before);
}

TEST_F(LrgTest, AConversionOfADamagedFileLeavesNoFile)
{
    std::string bmp = Path("broken.bmp");
    kiln_test::WriteFileBytes(bmp, std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
    std::string lrg = Path("never.lrg");
    EXPECT_NE(ConvertImageFileToLrg(bmp.c_str(), 1, 0, lrg.c_str(), 0, nullptr), FILE_OK);
    EXPECT_FALSE(kiln_test::FileExists(lrg));
    EXPECT_EQ(FolderNames().size(), 2u); // the source and the swap folder
}

} // namespace
