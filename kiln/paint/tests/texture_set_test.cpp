// Textures: the repeating fills at 1:1, enlarged and reduced, the set's entry rules and selector
// bits, and the texture set file with its damaged forms and its save.
#include "kiln/paint/texture_set.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/string_items.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/tile_memory_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using kiln_test::Bytes;

// Texel (x, y) of the test patterns: distinct over the first 256 columns and rows.
std::uint8_t Texel(int x, int y)
{
    return static_cast<std::uint8_t>((x + 3 * y) & 255);
}

CTexturePattern* MakePattern(int width, int height)
{
    auto* pattern = new CTexturePattern(CIntPoint(width, height));
    EXPECT_TRUE(pattern->IsValid());
    const CIntPoint grid = pattern->GetGridSize();
    for (int r = 0; r < grid.y; ++r)
        for (int c = 0; c < grid.x; ++c)
        {
            CTile* tile = pattern->GetTile(c, r);
            EXPECT_TRUE(tile->Lock());
            for (int y = 0; y < TILE_SIZE; ++y)
                for (int x = 0; x < TILE_SIZE; ++x)
                    tile->SetPixel(x, y, Texel(128 * c + x, 128 * r + y));
            tile->MarkDirty();
            tile->Unlock();
        }
    return pattern;
}

CTextureEntry* MakeEntry(const char* name, int width, int height)
{
    CTexturePattern* pattern = MakePattern(width, height);
    auto* thumbnail = new CThumbnail;
    EXPECT_TRUE(pattern->RenderThumbnail(thumbnail));
    return new CTextureEntry(pattern, thumbnail, name);
}

// A 128 x 128 texture whose only tile is uniform.
CTextureEntry* MakeUniformEntry(const char* name, std::uint8_t value)
{
    auto* pattern = new CTexturePattern(CIntPoint(128, 128));
    pattern->GetTile(0, 0)->Fill(value);
    auto* thumbnail = new CThumbnail;
    EXPECT_TRUE(pattern->RenderThumbnail(thumbnail));
    return new CTextureEntry(pattern, thumbnail, name);
}

std::vector<std::string> Names(const CTextureSet& set)
{
    std::vector<std::string> names;
    for (int i = 0; i < set.GetCount(); ++i)
        names.emplace_back(set.EntryName(i));
    return names;
}

Bytes WithByteAt(Bytes bytes, std::size_t at, std::uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

class TextureSetTest : public kiln_test::CTileMemoryTest
{
protected:
    void SetUp() override
    {
        CTileMemoryTest::SetUp();
        ASSERT_TRUE(AllocThumbnailBuffer());
        ASSERT_TRUE(StartPatternTile());
        kiln_test::RemoveSettingsFile();
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/texture");
    }
    void TearDown() override
    {
        SetProgramFolderOverride(nullptr);
        kiln_test::RemoveSettingsFile();
        StopPatternTile();
        FreeThumbnailBuffer();
        CTileMemoryTest::TearDown();
    }

    std::string TextureFile() const { return m_program.File("Resource/texture/Texture.txr"); }

    Bytes WrittenBytes(CTextureSet& set)
    {
        const std::string path = m_scratch.File("written.txr");
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_CREATE), 1);
        EXPECT_EQ(set.WriteEntries(file), 1);
        FileClose(file);
        return kiln_test::ReadFileBytes(path);
    }

    int ReadBytes(CTextureSet& set, const Bytes& bytes)
    {
        const std::string path = m_scratch.File("input.txr");
        kiln_test::WriteFileBytes(path, bytes);
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_READ), 1);
        const int result = set.ReadEntries(file);
        FileClose(file);
        return result;
    }

    // Fills the scratch tile with 7 and returns it.
    static CTile* StaleScratch()
    {
        CTile* scratch = GetPatternScratchTile();
        EXPECT_TRUE(scratch->Lock());
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                scratch->SetPixel(x, y, 7);
        scratch->Unlock();
        return scratch;
    }

    kiln_test::CScratchFolder m_program{"program"};
};

TEST_F(TextureSetTest, GridAndTileIndexes)
{
    std::unique_ptr<CTexturePattern> pattern(MakePattern(200, 100));
    EXPECT_EQ(pattern->GetGridSize(), CIntPoint(2, 1));
    EXPECT_EQ(pattern->GetTile(2, 0), nullptr);
    EXPECT_EQ(CTexturePattern::TileIndexOf(CIntPoint(-1, 128)), CIntPoint(-1, 1));
    EXPECT_EQ(CTexturePattern::TileRangeOf(CIntRect(0, 0, 128, 129)), CIntRect(0, 0, 0, 1));
    EXPECT_EQ(CTexturePattern::TileRangeOf(CIntRect(0, 0, 0, 0)), CIntRect(0, 0, 0, 0));
}

TEST_F(TextureSetTest, PlainFillWritesTheRectangleOnly)
{
    std::unique_ptr<CTexturePattern> pattern(MakePattern(200, 100));
    CTile* scratch = StaleScratch();
    EXPECT_EQ(pattern->GetPatternTile(CIntPoint(250, 120), CIntPoint(5, 5)), scratch);
    for (int y = 118; y < 127; ++y)
        for (int x = 120; x < 128; ++x)
        {
            const bool inside = x >= 122 && x <= 126 && y >= 120 && y <= 124;
            EXPECT_EQ(scratch->GetPixel(x, y), inside ? Texel(x - 72, y - 100) : 7)
                << x << "," << y;
        }
}

TEST_F(TextureSetTest, NarrowTextureRepeats)
{
    std::unique_ptr<CTexturePattern> pattern(MakePattern(3, 1));
    CTile* scratch = StaleScratch();
    pattern->GetPatternTile(CIntPoint(4, 0), CIntPoint(5, 1));
    const int expected[] = {1, 2, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(scratch->GetPixel(4 + i, 0), Texel(expected[i], 0)) << i;
    EXPECT_EQ(scratch->GetPixel(9, 0), 7);
    // Negative level positions wrap into the period too.
    pattern->GetPatternTile(CIntPoint(-1, 0), CIntPoint(1, 1));
    EXPECT_EQ(scratch->GetPixel(127, 0), Texel(2, 0));
}

TEST_F(TextureSetTest, EnlargedAndReducedFills)
{
    std::unique_ptr<CTexturePattern> pattern(MakePattern(200, 100));
    CTile* scratch = StaleScratch();
    pattern->GetPatternTileEnlarged(CIntPoint(0, 0), CIntPoint(4, 2), 1);
    for (int y = 0; y < 2; ++y)
    {
        EXPECT_EQ(scratch->GetPixel(0, y), Texel(0, 0));
        EXPECT_EQ(scratch->GetPixel(1, y), Texel(0, 0));
        EXPECT_EQ(scratch->GetPixel(2, y), Texel(1, 0));
        EXPECT_EQ(scratch->GetPixel(3, y), Texel(1, 0));
    }
    EXPECT_EQ(scratch->GetPixel(4, 0), 7);

    pattern->GetPatternTileReduced(CIntPoint(0, 0), CIntPoint(4, 3), -1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(scratch->GetPixel(x, y), Texel(2 * x, 2 * y)) << x << "," << y;
    // The reduced period is 100 x 50: column 100 starts the texture again.
    pattern->GetPatternTileReduced(CIntPoint(99, 0), CIntPoint(2, 1), -1);
    EXPECT_EQ(scratch->GetPixel(99, 0), Texel(198, 0));
    EXPECT_EQ(scratch->GetPixel(100, 0), Texel(0, 0));
}

TEST_F(TextureSetTest, OnePixelPiecesAndTinyReducedPeriodsAreFilled)
{
    // Period 6 enlarged by 2: starting at 5, the first piece is one pixel wide and one high.
    std::unique_ptr<CTexturePattern> pattern(MakePattern(3, 3));
    CTile* scratch = StaleScratch();
    pattern->GetPatternTileEnlarged(CIntPoint(5, 5), CIntPoint(3, 3), 1);
    EXPECT_EQ(scratch->GetPixel(5, 5), Texel(2, 2));
    EXPECT_EQ(scratch->GetPixel(6, 5), Texel(0, 2));
    EXPECT_EQ(scratch->GetPixel(7, 5), Texel(0, 2));
    EXPECT_EQ(scratch->GetPixel(5, 6), Texel(2, 0));
    EXPECT_EQ(scratch->GetPixel(7, 7), Texel(0, 0));

    // A texture narrower than the reduction: the period is one pixel, not zero.
    StaleScratch();
    pattern->GetPatternTileReduced(CIntPoint(10, 10), CIntPoint(3, 2), -2);
    for (int y = 10; y < 12; ++y)
        for (int x = 10; x < 13; ++x)
            EXPECT_EQ(scratch->GetPixel(x, y), Texel(0, 0));
}

TEST_F(TextureSetTest, ThumbnailIsTheTopLeftInGrey)
{
    std::unique_ptr<CTexturePattern> pattern(MakePattern(200, 100));
    CThumbnail thumbnail;
    ASSERT_EQ(pattern->RenderThumbnail(&thumbnail), 1);
    ASSERT_TRUE(thumbnail.Lock());
    for (int plane = 0; plane < 3; ++plane)
    {
        EXPECT_EQ(*thumbnail.GetPlanePixel(5, 7, plane), Texel(5, 7));
        EXPECT_EQ(*thumbnail.GetPlanePixel(63, 63, plane), Texel(63, 63));
    }
    thumbnail.Unlock();
}

TEST_F(TextureSetTest, DeleteMoveAndScrollPosition)
{
    CTextureSet set;
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_EQ(set.AppendEntry(MakeUniformEntry(name, 1)), 1);
    set.SetCurrentIndex(3);
    set.DeleteEntry(3);
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    set.SetCurrentIndex(0);
    set.DeleteEntry(1);
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"a", "c"}));

    set.AppendEntry(MakeUniformEntry("e", 1));
    // Each lands just after the entry that was at `to`.
    set.MoveEntry(0, 1);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"c", "a", "e"}));
    EXPECT_EQ(set.GetCurrentIndex(), 1);
    set.MoveEntry(2, 0);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"c", "e", "a"}));
    EXPECT_EQ(set.GetCurrentIndex(), 1);
    set.MoveEntry(0, 2);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"e", "a", "c"}));
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    set.MoveEntry(1, 1);
    EXPECT_EQ(set.GetCurrentIndex(), 2) << "no move";

    set.SetFirstVisibleEntry(9);
    EXPECT_EQ(set.GetFirstVisibleEntry(), 2);
    set.SetFirstVisibleEntry(-3);
    EXPECT_EQ(set.GetFirstVisibleEntry(), 0);
    set.SetCurrentIndex(17);
    EXPECT_EQ(set.GetCurrentIndex(), 17);
    set.SetModified(0);
}

TEST_F(TextureSetTest, SelectorBitsAndLookupByName)
{
    CTextureSet set;
    set.AppendEntry(MakeUniformEntry("Canvas", 10));
    set.AppendEntry(MakeUniformEntry("Grain", 20));
    CPointerList names;
    names.Append(new CStringItem("x"));
    names.Append(new CStringItem("y"));
    set.SetCurrentIndex(1);
    EXPECT_EQ(set.GetSelector(&names), 2 | TEXTURE_SELECTOR_SCALE);
    EXPECT_EQ(names.GetCount(), 3);
    EXPECT_EQ(set.GetSelector(&names), 2 | TEXTURE_SELECTOR_SCALE) << "an equal name is reused";
    set.SetCurrentScale(0);
    set.SetCurrentInvert(1);
    EXPECT_EQ(static_cast<std::uint32_t>(set.GetSelector(&names)), 2u | TEXTURE_SELECTOR_INVERT);
    EXPECT_EQ(set.GetTextureBySelector(&names, 2 | TEXTURE_SELECTOR_SCALE),
              set.GetEntry(1)->GetPattern());
    EXPECT_EQ(set.GetTextureBySelector(&names, 0), nullptr);
    EXPECT_EQ(set.GetTextureBySelector(&names, 5), nullptr);
    EXPECT_EQ(set.GetTextureBySelector(&names, NO_TEXTURE), nullptr);
    set.SetCurrentIndex(4);
    EXPECT_EQ(set.GetSelector(&names), NO_TEXTURE);
    EXPECT_TRUE(set.HasName("Grain"));
    EXPECT_FALSE(set.HasName("grain"));
    names.RemoveAll(true);
    set.SetModified(0);
}

TEST_F(TextureSetTest, RecordSizesAndByteForByteRoundTrip)
{
    CTextureSet one;
    one.AppendEntry(MakeUniformEntry("Flat", 90));
    const Bytes flat = WrittenBytes(one);
    ASSERT_EQ(flat.size(), 4u + 12370u);
    EXPECT_EQ(kiln_test::Int32At(flat, 0), 1);
    // Both name fields in full: the name, then zero bytes.
    EXPECT_EQ(std::memcmp(flat.data() + 4, "Flat\0\0\0\0", 8), 0);
    EXPECT_EQ(Bytes(flat.begin() + 4, flat.begin() + 36), Bytes(flat.begin() + 36, flat.begin() + 68));
    EXPECT_EQ(kiln_test::Int32At(flat, 68), 0) << "Invert";
    EXPECT_EQ(kiln_test::Int32At(flat, 72), 1) << "Scale";
    EXPECT_EQ(flat[4 + 12368], 2) << "a solid tile record";
    EXPECT_EQ(flat[4 + 12369], 90);
    one.SetModified(0);

    CTextureSet set;
    set.AppendEntry(MakeEntry("Pattern", 200, 100));
    set.AppendEntry(MakeUniformEntry("Flat", 90));
    set.SetCurrentIndex(1);
    set.SetCurrentInvert(1);
    const Bytes bytes = WrittenBytes(set);
    ASSERT_EQ(bytes.size(), 4u + (12368u + 2 * 16385u) + 12370u);
    set.SetModified(0);

    CTextureSet read;
    EXPECT_EQ(ReadBytes(read, bytes), 1);
    EXPECT_EQ(Names(read), (std::vector<std::string>{"Pattern", "Flat"}));
    EXPECT_EQ(read.GetEntry(1)->GetInvert(), 1);
    EXPECT_EQ(read.GetEntry(0)->GetPattern()->GetSize(), CIntPoint(200, 100));
    EXPECT_EQ(WrittenBytes(read), bytes);
    read.SetModified(0);
}

TEST_F(TextureSetTest, BytesAfterANameAreWrittenAsZeros)
{
    CTextureSet source;
    source.AppendEntry(MakeUniformEntry("Flat", 90));
    const Bytes clean = WrittenBytes(source);
    source.SetModified(0);
    Bytes dirty = clean;
    for (std::size_t at : {std::size_t{4 + 5}, std::size_t{4 + 31}, std::size_t{36 + 5},
                           std::size_t{36 + 31}})
        dirty[at] = 0xAB;
    CTextureSet read;
    EXPECT_EQ(ReadBytes(read, dirty), 1);
    EXPECT_STREQ(read.EntryName(0), "Flat");
    EXPECT_EQ(WrittenBytes(read), clean);
    read.SetModified(0);
}

TEST_F(TextureSetTest, DamagedFilesKeepWhatReadAndStop)
{
    CTextureSet source;
    source.AppendEntry(MakeUniformEntry("One", 1));
    source.AppendEntry(MakeUniformEntry("Two", 2));
    const Bytes good = WrittenBytes(source);
    source.SetModified(0);
    const std::size_t second = 4 + 12370;
    struct Case
    {
        const char* what;
        Bytes bytes;
        int entries;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, 0},
        {"negative count", kiln_test::WithInt32At(good, 0, -1), 0},
        {"count beyond the file", kiln_test::WithInt32At(good, 0, 0x7FFFFFFF), 2},
        {"count one too many", kiln_test::WithInt32At(good, 0, 3), 2},
        {"second record cut short", Bytes(good.begin(), good.end() - 1), 1},
        {"negative width", kiln_test::WithInt32At(good, second + 12360, -128), 1},
        {"zero height", kiln_test::WithInt32At(good, second + 12364, 0), 1},
        {"huge size", kiln_test::WithInt32At(kiln_test::WithInt32At(good, second + 12360, 1 << 30),
                                             second + 12364, 1 << 30),
         1},
        {"bad tile record kind", WithByteAt(good, second + 12368, 9), 1},
        {"widest size", kiln_test::WithInt32At(good, second + 12360, 0x7FFFFFFF), 1},
    };
    for (const Case& c : cases)
    {
        CTextureSet set;
        ReadBytes(set, c.bytes);
        EXPECT_EQ(set.GetCount(), c.entries) << c.what;
        set.SetModified(0);
    }
}

TEST_F(TextureSetTest, LoadAndSaveOnExitThroughATemporary)
{
    CTextureSet source;
    source.AppendEntry(MakeUniformEntry("One", 1));
    const Bytes bytes = WrittenBytes(source);
    source.SetModified(0);
    {
        CTextureSet set;
        set.Load();
        EXPECT_EQ(set.GetCount(), 0) << "no file: an empty set";
        set.AppendEntry(MakeUniformEntry("One", 1));
    }
    EXPECT_EQ(kiln_test::ReadFileBytes(TextureFile()), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_program.File("Resource/texture")),
                            fs::directory_iterator()),
              1);
    {
        CTextureSet set;
        set.Load();
        EXPECT_EQ(set.GetCount(), 1);
        EXPECT_EQ(set.IsModified(), 0);
    }
    WriteSettingBool(IDS_KEY_SAVE_TEXTURES_ON_EXIT, 0);
    {
        CTextureSet set;
        set.AppendEntry(MakeUniformEntry("Other", 3));
    }
    EXPECT_EQ(kiln_test::ReadFileBytes(TextureFile()), bytes);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TextureSetTest, AFailedSaveSaysSoAndKeepsTheOldFileWhole)
{
    kiln_test::WriteFileText(TextureFile(), "the user's textures");
    {
        CTextureSet set;
        // An entry without its pattern cannot be written.
        set.AppendEntry(new CTextureEntry(nullptr, new CThumbnail, "Broken"));
        EXPECT_EQ(set.SaveOnExit(), 0);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find("Texture.txr"), std::string::npos) << m_boxes[0];
        set.SetModified(0);
    }
    EXPECT_EQ(kiln_test::ReadFileText(TextureFile()), "the user's textures");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_program.File("Resource/texture")),
                            fs::directory_iterator()),
              1);
}

TEST_F(TextureSetTest, DuplicateAndRename)
{
    CTextureSet set;
    set.AppendEntry(MakeEntry("Base", 130, 5));
    set.GetEntry(0)->SetInvert(1);
    set.DuplicateEntry(0, "Copy");
    set.DuplicateEntry(5, "None");
    set.RenameEntry(0, "A name longer than thirty-one characters");
    EXPECT_EQ(Names(set),
              (std::vector<std::string>{"A name longer than thirty-one c", "Copy"}));
    CTextureEntry* copy = set.GetEntry(1);
    EXPECT_EQ(copy->GetInvert(), 1);
    EXPECT_NE(copy->GetPattern(), set.GetEntry(0)->GetPattern());
    CTile* scratch = GetPatternScratchTile();
    copy->GetPattern()->GetPatternTile(CIntPoint(129, 4), CIntPoint(1, 1));
    EXPECT_EQ(scratch->GetPixel(1, 4), Texel(129, 4));
    set.SetModified(0);
}

// The starter file the build writes is one kiln reads whole and writes back the same.
TEST_F(TextureSetTest, TheGeneratedTexturesReadWhole)
{
    const std::string path = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/texture/Texture.txr";
    if (!kiln_test::FileExists(path))
        GTEST_SKIP() << "no generated " << path;
    const Bytes bytes = kiln_test::ReadFileBytes(path);
    CTextureSet set;
    EXPECT_EQ(ReadBytes(set, bytes), 1);
    EXPECT_GE(set.GetCount(), 4);
    EXPECT_TRUE(set.HasName("Canvas"));
    EXPECT_EQ(WrittenBytes(set), bytes);
    set.SetModified(0);
}

} // namespace
