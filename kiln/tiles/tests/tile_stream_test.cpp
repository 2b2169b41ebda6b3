#include "tile_test_support.h"

#include "kiln/foundation/file_layer.h"

#include <memory>
#include <random>

namespace
{

using TilePtr = std::unique_ptr<CTile>;

class TileStreamTest : public CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        ASSERT_TRUE(FileOpen(&m_file, m_scratch.File("records").c_str(), OPEN_UPDATE));
    }
    void TearDown() override
    {
        FileClose(m_file);
        CTileMemoryTest::TearDown();
    }

    // The bytes written so far, from the start.
    std::vector<std::uint8_t> Written()
    {
        long end = 0;
        EXPECT_TRUE(FileTell(m_file, &end));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
        EXPECT_TRUE(FileSeek(m_file, 0, SEEK_FROM_START));
        if (end > 0)
        {
            EXPECT_TRUE(FileRead(m_file, bytes.data(), end));
        }
        return bytes;
    }
    void Rewrite(const std::vector<std::uint8_t>& bytes)
    {
        FileClose(m_file);
        ASSERT_TRUE(FileOpen(&m_file, m_scratch.File("records").c_str(), OPEN_CREATE));
        if (!bytes.empty())
        {
            ASSERT_TRUE(FileWrite(m_file, bytes.data(), static_cast<long>(bytes.size())));
        }
        FileClose(m_file);
        ASSERT_TRUE(FileOpen(&m_file, m_scratch.File("records").c_str(), OPEN_UPDATE));
    }

    int m_file = NO_FILE;
};

TilePtr TileOf(const std::vector<std::uint8_t>& pixels)
{
    TilePtr tile(new CTile);
    EXPECT_TRUE(tile->Lock());
    std::copy(pixels.begin(), pixels.end(), tile->GetData());
    tile->MarkDirty();
    tile->Unlock();
    return tile;
}

std::vector<std::uint8_t> Alternating()
{
    std::vector<std::uint8_t> pixels(TILE_BLOCK_BYTES);
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        pixels[i] = static_cast<std::uint8_t>(i & 1);
    return pixels;
}

TEST_F(TileStreamTest, PackerProducesTheDocumentedRuns)
{
    TilePtr alternating = TileOf(Alternating());
    ASSERT_TRUE(alternating->Lock());
    EXPECT_EQ(PackTileRuns(alternating.get()), 128 * 129);
    for (int run = 0; run < 128; ++run)
        EXPECT_EQ(GetTilePackBuffer()[run * 129], 0x7F);
    alternating->Unlock();

    TilePtr uniform(new CTile);
    ASSERT_TRUE(uniform->Lock());
    std::fill(uniform->GetData(), uniform->GetData() + TILE_BLOCK_BYTES, 9);
    EXPECT_EQ(PackTileRuns(uniform.get()), 256);
    EXPECT_EQ(GetTilePackBuffer()[0], 0xFF);
    EXPECT_EQ(GetTilePackBuffer()[1], 9);

    // 1 2 2 3 ...: a literal of one, a repeat of two between different neighbours.
    std::uint8_t* p = uniform->GetData();
    std::fill(p, p + TILE_BLOCK_BYTES, 0);
    p[0] = 1;
    p[1] = 2;
    p[2] = 2;
    p[3] = 3;
    p[4] = 4;
    p[5] = 4;
    p[6] = 5;
    p[7] = 6;
    p[8] = 6;
    p[TILE_BLOCK_BYTES - 1] = 7;
    int n = PackTileRuns(uniform.get());
    const std::uint8_t expected[] = {0x00, 1, 0x81, 2, 0x00, 3, 0x81, 4, 0x00, 5, 0x81, 6};
    for (std::size_t i = 0; i < sizeof(expected); ++i)
        EXPECT_EQ(GetTilePackBuffer()[i], expected[i]) << "byte " << i;
    // The last byte differs from the one before it: a literal run of one.
    EXPECT_EQ(GetTilePackBuffer()[n - 2], 0x00);
    EXPECT_EQ(GetTilePackBuffer()[n - 1], 7);
    uniform->Unlock();
}

TEST_F(TileStreamTest, EveryKindRoundTrips)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> noisy(TILE_BLOCK_BYTES);
    for (auto& v : noisy)
        v = static_cast<std::uint8_t>(random() % 4); // runs and literals mixed
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> pixels;
        int pack;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"raw", noisy, 0, TILE_STREAM_RAW},
        {"packed", noisy, 1, TILE_STREAM_PACKED},
        {"packed alternating", Alternating(), 1, TILE_STREAM_PACKED},
        {"uniform", std::vector<std::uint8_t>(TILE_BLOCK_BYTES, 33), 1, TILE_STREAM_SOLID},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rewrite({});
        TilePtr tile = TileOf(c.pixels);
        ASSERT_TRUE(tile->WriteStream(m_file, c.pack));
        std::vector<std::uint8_t> bytes = Written();
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], c.kind);
        if (c.kind == TILE_STREAM_SOLID)
        {
            EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 33}));
        }
        if (c.kind == TILE_STREAM_RAW)
        {
            EXPECT_EQ(bytes.size(), 1u + TILE_BLOCK_BYTES);
        }
        ASSERT_TRUE(FileSeek(m_file, 0, SEEK_FROM_START));
        TilePtr back(new CTile);
        ASSERT_TRUE(back->ReadStream(m_file));
        EXPECT_EQ(PixelsOf(back.get()), c.pixels);
        if (c.kind != TILE_STREAM_SOLID)
        {
            EXPECT_TRUE(back->IsDirty());
        }

        // Opened in place: loaded through the stored copy, clean and reloadable.
        TilePtr inPlace(new CTile);
        ASSERT_TRUE(inPlace->Lock());
        ASSERT_TRUE(inPlace->SetFileRecord(m_file, 0));
        ASSERT_TRUE(inPlace->ReadFileRecord());
        EXPECT_FALSE(inPlace->IsDirty());
        EXPECT_TRUE(inPlace->IsFileBacked());
        inPlace->Unlock();
        EXPECT_EQ(PixelsOf(inPlace.get()), c.pixels);
    }
}

TEST_F(TileStreamTest, ALockedUniformTileIsWrittenFromItsPixels)
{
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock());
    ASSERT_TRUE(tile->WriteStream(m_file, 1));
    tile->Unlock();
    std::vector<std::uint8_t> bytes = Written();
    ASSERT_EQ(bytes.size(), 1u + 4 + 256);
    EXPECT_EQ(bytes[0], TILE_STREAM_PACKED);
    EXPECT_EQ(bytes[1], 0); // 256 as little-endian
    EXPECT_EQ(bytes[2], 1);
}

TEST_F(TileStreamTest, AFileBackedTileIsReloadedFromItsDocumentAfterEviction)
{
    TilePtr source = TileOf(Alternating());
    ASSERT_TRUE(source->WriteStream(m_file, 1));
    std::vector<TilePtr> fillers;
    TilePtr inPlace(new CTile);
    ASSERT_TRUE(inPlace->Lock());
    ASSERT_TRUE(inPlace->SetFileRecord(m_file, 0));
    ASSERT_TRUE(inPlace->ReadFileRecord());
    inPlace->Unlock();
    for (int i = GetTileBlocksLeft() + 2; i > 0; --i)
    {
        fillers.emplace_back(new CTile);
        FillPattern(fillers.back().get(), i);
    }
    source.reset();
    EXPECT_FALSE(inPlace->IsResident());
    EXPECT_TRUE(inPlace->IsFileBacked());
    EXPECT_EQ(PixelsOf(inPlace.get()), Alternating());
}

TEST_F(TileStreamTest, DamagedRecordsFailAndLeaveTheTileAsItWas)
{
    auto packed = [](std::int32_t n, std::vector<std::uint8_t> runs)
    {
        std::vector<std::uint8_t> bytes = {TILE_STREAM_PACKED, static_cast<std::uint8_t>(n & 255),
                                           static_cast<std::uint8_t>((n >> 8) & 255),
                                           static_cast<std::uint8_t>((n >> 16) & 255),
                                           static_cast<std::uint8_t>((n >> 24) & 255)};
        bytes.insert(bytes.end(), runs.begin(), runs.end());
        return bytes;
    };
    std::vector<std::uint8_t> overrun;
    for (int i = 0; i < 129; ++i)
        overrun.insert(overrun.end(), {0xFF, 1});
    std::vector<std::uint8_t> literalPastEnd = {0x7F, 1, 2, 3};
    std::vector<std::uint8_t> repeatWithoutValue(128 * 2 - 1, 0xFF);
    for (std::size_t i = 1; i < repeatWithoutValue.size(); i += 2)
        repeatWithoutValue[i] = 4;
    std::vector<std::uint8_t> trailing;
    for (int i = 0; i < 128; ++i)
        trailing.insert(trailing.end(), {0xFF, 1});
    trailing.insert(trailing.end(), {0x00, 9});

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"unknown kind 3", {3, 0, 0}},
        {"unknown kind 255", {255}},
        {"negative length", packed(-1, {0xFF, 0})},
        {"length beyond the pack buffer", packed(TILE_PACK_BUFFER_BYTES + 1, {0xFF, 0})},
        {"length beyond the file", packed(100, {0xFF, 0})},
        {"no runs", packed(0, {})},
        {"runs short of the tile", packed(2, {0xFF, 5})},
        {"runs past the tile", packed(static_cast<std::int32_t>(overrun.size()), overrun)},
        {"literal past the length", packed(4, literalPastEnd)},
        {"repeat without its value",
         packed(static_cast<std::int32_t>(repeatWithoutValue.size()), repeatWithoutValue)},
        {"bytes after a whole tile", packed(static_cast<std::int32_t>(trailing.size()), trailing)},
        {"raw record cut short", std::vector<std::uint8_t>(100, 0)},
        {"solid record without its value", {TILE_STREAM_SOLID}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rewrite(c.bytes);
        TilePtr tile(new CTile);
        FillPattern(tile.get(), 21);
        ASSERT_TRUE(tile->SaveToSwap());
        ASSERT_TRUE(FileSeek(m_file, 0, SEEK_FROM_START));
        EXPECT_EQ(tile->ReadStream(m_file), 0);
        EXPECT_TRUE(HasPattern(tile.get(), 21));
        EXPECT_FALSE(tile->IsDirty());
        EXPECT_EQ(tile->GetLockCount(), 0);

        // The same bytes named as a document record: the lock fails and the record stays.
        TilePtr inPlace(new CTile);
        ASSERT_TRUE(inPlace->SetFileRecord(m_file, 0));
        EXPECT_FALSE(inPlace->Lock());
        EXPECT_TRUE(inPlace->IsFileBacked());
    }
}

TEST_F(TileStreamTest, UnpackRefusesLengthsOutsideThePackBuffer)
{
    TilePtr tile(new CTile);
    ASSERT_TRUE(tile->Lock());
    EXPECT_EQ(UnpackTileRuns(tile.get(), -1), 0);
    EXPECT_EQ(UnpackTileRuns(tile.get(), TILE_PACK_BUFFER_BYTES + 1), 0);
    tile->Unlock();
}

} // namespace
