// Thumbnails: the plane layout, line drawing, the fit mapping, band drawing and the stream form.
#include "kiln/paint/thumbnail.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/kernels/ordered_dither.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/document/pxd_file.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{

using kiln_test::Bytes;
using kiln_test::ReadFileBytes;
using kiln_test::WriteFileBytes;
using Pixels = std::set<std::pair<int, int>>;

class ThumbnailTest : public kiln_test::CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        ASSERT_TRUE(AllocThumbnailBuffer());
    }
    void TearDown() override
    {
        FreeThumbnailBuffer();
        CTileMemoryTest::TearDown();
    }

    std::string PathOf(const char* name) const { return m_scratch.File(name); }

    Bytes WriteToFile(CThumbnail& thumbnail)
    {
        const std::string path = PathOf("thumb.bin");
        int file = NO_FILE;
        EXPECT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
        EXPECT_TRUE(thumbnail.Write(file));
        FileClose(file);
        return ReadFileBytes(path);
    }

    std::unique_ptr<CThumbnail> ReadFromBytes(const Bytes& bytes)
    {
        const std::string path = PathOf("read.bin");
        WriteFileBytes(path, bytes);
        int file = NO_FILE;
        EXPECT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
        std::unique_ptr<CThumbnail> read(CThumbnail::Read(file));
        FileClose(file);
        return read;
    }

    // The pixels a line sets, read from the red plane.
    static Pixels Plotted(CThumbnail& thumbnail)
    {
        Pixels set;
        EXPECT_TRUE(thumbnail.Lock());
        for (int y = 0; y < THUMBNAIL_SIZE; ++y)
            for (int x = 0; x < THUMBNAIL_SIZE; ++x)
                if (*thumbnail.GetRedPixel(x, y) == THUMBNAIL_LINE_VALUE)
                    set.insert({x, y});
        thumbnail.Unlock();
        return set;
    }
};

TEST_F(ThumbnailTest, NewIsBlackAndClearedIsWhiteInTheStream)
{
    CThumbnail thumbnail;
    ASSERT_TRUE(thumbnail.IsValid());
    EXPECT_EQ(WriteToFile(thumbnail), Bytes(THUMBNAIL_STREAM_BYTES, 0));
    EXPECT_EQ(thumbnail.Clear(), 1);
    EXPECT_EQ(WriteToFile(thumbnail), Bytes(THUMBNAIL_STREAM_BYTES, 255));
}

TEST_F(ThumbnailTest, DrawPixelWritesAllThreePlanesInsideOnly)
{
    CThumbnail thumbnail;
    ASSERT_TRUE(thumbnail.Lock());
    thumbnail.DrawPixel(64, 0);
    thumbnail.DrawPixel(-1, 5);
    thumbnail.DrawPixel(10, 20);
    CTile* tile = thumbnail.GetTile();
    EXPECT_EQ(*tile->GetPixelPtr(10, 20), 64);
    EXPECT_EQ(*tile->GetPixelPtr(74, 20), 64);
    EXPECT_EQ(*tile->GetPixelPtr(10, 84), 64);
    EXPECT_EQ(*tile->GetPixelPtr(64, 0), 0);
    EXPECT_EQ(thumbnail.GetPlanePixel(10, 20, 1), tile->GetPixelPtr(74, 20));
    EXPECT_EQ(thumbnail.GetPlanePixel(10, 20, 3), nullptr);
    EXPECT_EQ(thumbnail.GetPlanePixel(10, 20, -1), nullptr);
    thumbnail.Unlock();
}

TEST_F(ThumbnailTest, DrawLineCases)
{
    Pixels row10;
    for (int x = 0; x < 64; ++x)
        row10.insert({x, 10});
    struct Case
    {
        int x0, y0, x1, y1;
        Pixels expected;
    };
    const std::vector<Case> cases = {
        {0, 0, 3, 0, {{1, 0}, {2, 0}, {3, 0}}},
        {5, 5, 5, 5, {}},
        {0, 0, 3, 6, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}},
        {-10, 10, 80, 10, row10},
        // Right to left: the same pixels as the line from its other end, its start now plotted.
        {3, 0, 0, 0, {{1, 0}, {2, 0}, {3, 0}}},
        // Falling (octant 1) and steeply falling (octant 2).
        {0, 3, 3, 0, {{1, 2}, {2, 1}, {3, 0}}},
        {0, 6, 3, 0, {{1, 5}, {1, 4}, {2, 3}, {2, 2}, {3, 1}, {3, 0}}},
    };
    for (const Case& c : cases)
    {
        CThumbnail thumbnail;
        EXPECT_EQ(thumbnail.DrawLine(c.x0, c.y0, c.x1, c.y1), 1);
        EXPECT_EQ(Plotted(thumbnail), c.expected)
            << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    }
}

TEST_F(ThumbnailTest, MapToThumbnailScalesEachAxisIntoTheMargin)
{
    const CRealRect bounds(0, 0, 100, 50);
    EXPECT_EQ(CThumbnail::MapToThumbnail(CRealPoint(100, 50), bounds, 64), CIntPoint(60, 60));
    EXPECT_EQ(CThumbnail::MapToThumbnail(CRealPoint(0, 0), bounds, 64), CIntPoint(4, 4));
    EXPECT_EQ(CThumbnail::MapToThumbnail(CRealPoint(50, 10), bounds, 64), CIntPoint(32, 15));
    // A zero extent counts as 1 instead of dividing by zero.
    const CRealRect flat(10, 20, 10, 20);
    EXPECT_EQ(CThumbnail::MapToThumbnail(CRealPoint(10, 20), flat, 64), CIntPoint(4, 4));
    EXPECT_EQ(CThumbnail::MapToThumbnail(CRealPoint(11, 20), flat, 32), CIntPoint(28, 4));
}

TEST_F(ThumbnailTest, DrawToDibWritesTheLowerHalfIntoABottomUpBand)
{
    SetGammaEnabled(0);
    CThumbnail thumbnail;
    ASSERT_TRUE(thumbnail.Lock());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            *thumbnail.GetRedPixel(x, y) = static_cast<std::uint8_t>(y);
            *thumbnail.GetGreenPixel(x, y) = static_cast<std::uint8_t>(x);
            *thumbnail.GetBluePixel(x, y) = 200;
        }
    thumbnail.MarkChanged();
    thumbnail.Unlock();

    const int stride = 64 * 3;
    std::vector<std::uint8_t> band(static_cast<std::size_t>(stride) * 32, 7);
    EXPECT_EQ(thumbnail.DrawToDib(band.data(), stride, CIntPoint(64, 32), CIntPoint(0, 0),
                                  CIntPoint(0, 32), 0, 0),
              1);
    // Thumbnail row 32 at the last memory row, row 63 at the first.
    for (int memoryRow = 0; memoryRow < 32; ++memoryRow)
    {
        const int thumbRow = 63 - memoryRow;
        const std::uint8_t* p = band.data() + memoryRow * stride;
        EXPECT_EQ(p[0], 200);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], thumbRow);
        EXPECT_EQ(p[3 * 5 + 1], 5);
    }

    // A band wider than the picture and shifted left: only its visible columns are written.
    std::vector<std::uint8_t> wide(static_cast<std::size_t>(100) * 3 * 2, 7);
    EXPECT_EQ(thumbnail.DrawToDib(wide.data(), 300, CIntPoint(100, 2), CIntPoint(0, 0),
                                  CIntPoint(-10, 0), 0, 0),
              1);
    EXPECT_EQ(wide[300 + 9 * 3], 7);
    EXPECT_EQ(wide[300 + 10 * 3 + 1], 0);
    EXPECT_EQ(wide[300 + 10 * 3 + 2], 0);
    EXPECT_EQ(wide[0 + 10 * 3 + 2], 1);
    EXPECT_EQ(wide[300 + 74 * 3], 7);

    std::vector<std::uint8_t> untouched(band.size(), 9);
    EXPECT_EQ(thumbnail.DrawToDib(untouched.data(), stride, CIntPoint(64, 32), CIntPoint(0, 0),
                                  CIntPoint(0, 0), 0, 1),
              1);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(band.size(), 9));
}

TEST_F(ThumbnailTest, StreamRoundTripsByteForByte)
{
    Bytes bytes(THUMBNAIL_STREAM_BYTES);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 4096) & 255);
    std::unique_ptr<CThumbnail> read = ReadFromBytes(bytes);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->Lock());
    EXPECT_EQ(*read->GetRedPixel(1, 0), bytes[1]);
    EXPECT_EQ(*read->GetGreenPixel(0, 1), bytes[4096 + 64]);
    EXPECT_EQ(*read->GetBluePixel(63, 63), bytes[12287]);
    read->Unlock();
    EXPECT_EQ(WriteToFile(*read), bytes);

    CThumbnail copy;
    EXPECT_EQ(copy.CopyFrom(*read), 1);
    EXPECT_EQ(WriteToFile(copy), bytes);
}

TEST_F(ThumbnailTest, AShortStreamGivesNull)
{
    for (std::size_t length : {std::size_t{0}, std::size_t{100}, std::size_t{4096},
                               std::size_t{THUMBNAIL_STREAM_BYTES - 1}})
        EXPECT_FALSE(ReadFromBytes(Bytes(length, 1))) << length;
}

TEST_F(ThumbnailTest, DrawToDibTakesEachPlaneThroughItsGammaTableAndDithersEightBit)
{
    CThumbnail thumbnail;
    ASSERT_TRUE(thumbnail.Lock());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            *thumbnail.GetRedPixel(x, y) = static_cast<std::uint8_t>(4 * x);
            *thumbnail.GetGreenPixel(x, y) = static_cast<std::uint8_t>(4 * y);
            *thumbnail.GetBluePixel(x, y) = static_cast<std::uint8_t>(100 + x);
        }
    thumbnail.MarkChanged();
    thumbnail.Unlock();

    BuildGammaTables(1.4, 1.8, 2.2);
    SetGammaEnabled(1);
    const std::uint8_t(*tables)[256] = GetGammaTables();
    ASSERT_NE(tables[0][100], tables[2][100]) << "the tables tell the planes apart";
    std::vector<std::uint8_t> band(64 * 3 * 64);
    ASSERT_EQ(thumbnail.DrawToDib(band.data(), 64 * 3, CIntPoint(64, 64), CIntPoint(0, 0),
                                  CIntPoint(0, 0), 0, 0),
              1);
    SetGammaEnabled(0);
    // Thumbnail row 10 is memory row 53.
    const std::uint8_t* p = band.data() + 53 * 64 * 3 + 5 * 3;
    EXPECT_EQ(p[0], tables[2][105]);
    EXPECT_EQ(p[1], tables[1][40]);
    EXPECT_EQ(p[2], tables[0][20]);

    ASSERT_TRUE(InitDitherTables());
    std::vector<std::uint8_t> indexes(64 * 4, 0);
    ASSERT_EQ(thumbnail.DrawToDib(indexes.data(), 64, CIntPoint(64, 4), CIntPoint(3, 5),
                                  CIntPoint(0, 60), 1, 0),
              1);
    // Band row 0 (thumbnail row 60) is the last memory row, dithered at row 5 of the pattern.
    std::vector<std::uint8_t> red(64), green(64), blue(64);
    for (int row = 0; row < 4; ++row)
    {
        for (int x = 0; x < 64; ++x)
        {
            red[x] = static_cast<std::uint8_t>(4 * x);
            green[x] = static_cast<std::uint8_t>(4 * (60 + row));
            blue[x] = static_cast<std::uint8_t>(100 + x);
        }
        std::vector<std::uint8_t> expected(64);
        DitherRowPlanar(expected.data(), 3, 5 + row, 64, red.data(), green.data(), blue.data());
        EXPECT_EQ(std::vector<std::uint8_t>(indexes.begin() + (3 - row) * 64,
                                            indexes.begin() + (4 - row) * 64),
                  expected)
            << row;
    }
    FreeDitherTables();
}

TEST_F(ThumbnailTest, TheTileAndDocumentServicesAnswerThroughTheThumbnail)
{
    InstallThumbnailServices();
    IThumbnailService* tiles = g_thumbnailService.Get();
    IThumbnailRecords* records = g_thumbnailRecordsService.Get();
    ASSERT_TRUE(tiles && records);
    auto* thumbnail = new CThumbnail;
    EXPECT_EQ(tiles->Clear(thumbnail), 1);
    ASSERT_EQ(tiles->Lock(thumbnail), 1);
    EXPECT_EQ(tiles->PlanePointer(thumbnail, 3, 4, 2), thumbnail->GetBluePixel(3, 4));
    *tiles->PlanePointer(thumbnail, 3, 4, 2) = 17;
    thumbnail->MarkChanged();
    tiles->Unlock(thumbnail);

    const std::string path = PathOf("record.bin");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    EXPECT_EQ(records->WriteThumbnail(thumbnail, file), 1);
    FileClose(file);
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    CThumbnail* read = records->ReadThumbnail(file);
    FileClose(file);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->Lock());
    EXPECT_EQ(*read->GetBluePixel(3, 4), 17);
    EXPECT_EQ(*read->GetRedPixel(3, 4), 255);
    read->Unlock();
    tiles->Delete(read);
    tiles->Delete(thumbnail);
    RemoveThumbnailServices();
    EXPECT_FALSE(g_thumbnailService.IsInstalled());
}

} // namespace
