// The palette file against bytes worked by hand, its damaged forms, the save through a
// temporary, and "Palette.pal" of the kcb folder at start-up and shut-down.
#include "kiln/palettes/palette_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/palettes/color_list.h"
#include "kiln/palettes/tests/color_list_values.h"
#include "kiln/testing/files.h"
#include "kiln/testing/refusing_heap.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using kiln_test::Bytes;
using palettes_test::Colors;
using palettes_test::kThree;
using palettes_test::Rgb;
using palettes_test::ThreeSwatchFile;

void Fill(CColorList& list, const std::vector<Rgb>& colors)
{
    for (const Rgb& c : colors)
        ASSERT_EQ(list.AppendColor(CColor(c[0], c[1], c[2], 0)), 1);
}

class PaletteFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/kcb");
    }
    void TearDown() override { SetProgramFolderOverride(nullptr); }

    std::string SwatchesFile() const { return m_program.File("Resource/kcb/Palette.pal"); }

    // Reads the bytes as a palette file into the list; the reader's result.
    int ReadBytes(const Bytes& bytes, CColorList& list)
    {
        const std::string path = m_scratch.File("read.pal");
        kiln_test::WriteFileBytes(path, bytes);
        return LoadPaletteFile(path.c_str(), list);
    }

    // The bytes WritePaletteFile gives for the list, and its result.
    Bytes WrittenBytes(const CColorList& list, int* result)
    {
        const std::string path = m_scratch.File("written.pal");
        int file = NO_FILE;
        EXPECT_EQ(FileOpen(&file, path.c_str(), OPEN_CREATE), 1);
        *result = WritePaletteFile(file, list);
        FileClose(file);
        return kiln_test::ReadFileBytes(path);
    }

    kiln_test::CScratchFolder m_program{"program"};
    kiln_test::CScratchFolder m_scratch;
};

TEST_F(PaletteFileTest, ThreeSwatchesAreWrittenAsWorkedByHand)
{
    CColorList list;
    Fill(list, kThree);
    int result = 0;
    EXPECT_EQ(WrittenBytes(list, &result), ThreeSwatchFile());
    EXPECT_EQ(result, 1);
}

TEST_F(PaletteFileTest, ThreeSwatchesAreReadAsWorkedByHand)
{
    CColorList list;
    ASSERT_EQ(ReadBytes(ThreeSwatchFile(), list), 1);
    EXPECT_EQ(Colors(list), kThree);
    EXPECT_EQ(list.GetColor(0)->m_values[3], 0);
}

TEST_F(PaletteFileTest, SavedSwatchesReadBackTheSame)
{
    CColorList list;
    Fill(list, {{0, 0, 0}, {255, 255, 255}, {17, 200, 99}});
    const std::string path = m_scratch.File("round.pal");
    ASSERT_EQ(SavePaletteFile(path.c_str(), list), 1);
    CColorList back;
    ASSERT_EQ(LoadPaletteFile(path.c_str(), back), 1);
    EXPECT_EQ(Colors(back), Colors(list));
}

TEST_F(PaletteFileTest, TheCountIsBigEndian)
{
    // 258 records: 01 02 big-endian, which little-endian would read as 513.
    CColorList list;
    for (int i = 0; i < 258; ++i)
        ASSERT_EQ(list.AppendColor(CColor(i & 255, i >> 8, 7, 0)), 1);
    int result = 0;
    const Bytes bytes = WrittenBytes(list, &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(bytes.size(), 4u + 258 * 10);
    EXPECT_EQ(kiln_test::Prefix(bytes, 4), (Bytes{0x00, 0x01, 0x01, 0x02}));
    // Record 257 is (1, 1, 7).
    EXPECT_EQ(Bytes(bytes.begin() + 4 + 257 * 10, bytes.end()),
              (Bytes{0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x07, 0x07, 0x00, 0x00}));

    CColorList back;
    ASSERT_EQ(ReadBytes(bytes, back), 1);
    ASSERT_EQ(back.GetCount(), 258);
    EXPECT_EQ(Colors(back)[257], (Rgb{1, 1, 7}));
}

TEST_F(PaletteFileTest, AnEmptyListIsTheHeaderAlone)
{
    CColorList list;
    int result = 0;
    EXPECT_EQ(WrittenBytes(list, &result), (Bytes{0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(result, 1);
    CColorList back;
    EXPECT_EQ(ReadBytes(Bytes{0x00, 0x01, 0x00, 0x00}, back), 1);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST_F(PaletteFileTest, TheHighByteOfEachComponentIsTheChannel)
{
    // Components that are not a byte twice, and a fourth component that is not 0.
    const Bytes bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x12,
                      0x34, 0xAB, 0x00, 0x00, 0xFF, 0x55, 0x66};
    CColorList list;
    ASSERT_EQ(ReadBytes(bytes, list), 1);
    EXPECT_EQ(Colors(list), (std::vector<Rgb>{{0x12, 0xAB, 0x00}}));
}

TEST_F(PaletteFileTest, RecordsOfAnotherColourSpaceAreSkipped)
{
    Bytes bytes = ThreeSwatchFile();
    bytes[4 + 10 + 1] = 0x01; // the second record's space 00 01
    bytes[4 + 20] = 0x01;     // the third record's space 01 00
    CColorList list;
    ASSERT_EQ(ReadBytes(bytes, list), 1);
    EXPECT_EQ(Colors(list), (std::vector<Rgb>{{255, 128, 0}}));
}

TEST_F(PaletteFileTest, ReadingAppendsAfterThePresentColours)
{
    CColorList list;
    Fill(list, {{9, 9, 9}});
    ASSERT_EQ(ReadBytes(ThreeSwatchFile(), list), 1);
    EXPECT_EQ(Colors(list), (std::vector<Rgb>{{9, 9, 9}, {255, 128, 0}, {1, 2, 3}, {254, 0, 171}}));
}

TEST_F(PaletteFileTest, BytesAfterTheRecordsAreNotRead)
{
    Bytes bytes = ThreeSwatchFile();
    bytes.insert(bytes.end(), {0x00, 0x00, 0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0x00, 0x00});
    CColorList list;
    ASSERT_EQ(ReadBytes(bytes, list), 1);
    EXPECT_EQ(Colors(list), kThree);
}

struct DamagedCase
{
    const char* what;
    Bytes bytes;
};

TEST_F(PaletteFileTest, DamagedFilesAreRefusedAndAddNothing)
{
    const Bytes good = ThreeSwatchFile();
    Bytes version2 = good;
    version2[1] = 0x02;
    Bytes version0 = good;
    version0[1] = 0x00;
    Bytes littleEndianVersion = good;
    littleEndianVersion[0] = 0x01, littleEndianVersion[1] = 0x00;
    Bytes countTooLarge = good;
    countTooLarge[3] = 0x04;
    const DamagedCase cases[] = {
        {"an empty file", {}},
        {"a version byte alone", {0x00}},
        {"the version without a count", {0x00, 0x01}},
        {"half a count", {0x00, 0x01, 0x00}},
        {"version 2", version2},
        {"version 0", version0},
        {"the version little-endian", littleEndianVersion},
        {"the last record short by a byte", Bytes(good.begin(), good.end() - 1)},
        {"a count of 4 over three records", countTooLarge},
        {"a count of 1 and no records", {0x00, 0x01, 0x00, 0x01}},
        {"a count of 65535 and three records",
         [&]
         {
             Bytes b = good;
             b[2] = b[3] = 0xFF;
             return b;
         }()},
    };
    for (const DamagedCase& c : cases)
    {
        CColorList list;
        Fill(list, {{9, 9, 9}});
        EXPECT_EQ(ReadBytes(c.bytes, list), 0) << c.what;
        EXPECT_EQ(Colors(list), (std::vector<Rgb>{{9, 9, 9}})) << c.what;
    }
}

TEST_F(PaletteFileTest, AMissingFileIsRefused)
{
    CColorList list;
    EXPECT_EQ(LoadPaletteFile(m_scratch.File("none.pal").c_str(), list), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(PaletteFileTest, ReadingWithoutMemoryAddsNothing)
{
    const Bytes bytes = ThreeSwatchFile();
    {
        CColorList list;
        kiln_test::CRefusingHeap::Install();
        kiln_test::CRefusingHeap::RefuseSize(30); // the record buffer
        EXPECT_EQ(ReadBytes(bytes, list), 0);
        kiln_test::CRefusingHeap::Remove();
        EXPECT_EQ(list.GetCount(), 0);
    }
    for (int allowed = 0; allowed < 8; ++allowed)
    {
        CColorList list;
        Fill(list, {{9, 9, 9}});
        const std::string path = m_scratch.File("read.pal");
        kiln_test::WriteFileBytes(path, bytes);
        int result = 0;
        {
            kiln_test::CRefusingHeap heap(allowed);
            result = LoadPaletteFile(path.c_str(), list);
        }
        if (result)
            EXPECT_EQ(list.GetCount(), 4) << allowed << " allocations";
        else
            EXPECT_EQ(Colors(list), (std::vector<Rgb>{{9, 9, 9}})) << allowed << " allocations";
    }
}

TEST_F(PaletteFileTest, The65535thSwatchStillFits)
{
    CColorList list;
    for (int i = 0; i < PALETTE_MAX_COLORS; ++i)
        ASSERT_EQ(list.AppendColor(CColor(i & 255, 0, 0, 0)), 1);
    int result = 0;
    const Bytes bytes = WrittenBytes(list, &result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(bytes.size(), 4u + 65535u * 10);
    EXPECT_EQ(kiln_test::Prefix(bytes, 4), (Bytes{0x00, 0x01, 0xFF, 0xFF}));
    CColorList back;
    ASSERT_EQ(ReadBytes(bytes, back), 1);
    EXPECT_EQ(back.GetCount(), PALETTE_MAX_COLORS);
}

TEST_F(PaletteFileTest, MoreSwatchesThanTheCountHoldsAreRefused)
{
    CColorList list;
    for (int i = 0; i < PALETTE_MAX_COLORS + 1; ++i)
        ASSERT_EQ(list.AppendColor(CColor(i & 255, 0, 0, 0)), 1);

    int result = 1;
    EXPECT_TRUE(WrittenBytes(list, &result).empty()) << "nothing written, not a wrapped count";
    EXPECT_EQ(result, 0);

    const std::string path = m_scratch.File("kept.pal");
    kiln_test::WriteFileBytes(path, ThreeSwatchFile());
    EXPECT_EQ(SavePaletteFile(path.c_str(), list), 0);
    EXPECT_EQ(kiln_test::ReadFileBytes(path), ThreeSwatchFile()) << "the previous file is kept";
    EXPECT_EQ(std::distance(fs::directory_iterator(m_scratch.Path()), fs::directory_iterator()), 2)
        << "no temporary left beside it";
}

TEST_F(PaletteFileTest, AFailedSaveKeepsThePreviousFile)
{
    const std::string path = m_scratch.File("kept.pal");
    kiln_test::WriteFileBytes(path, ThreeSwatchFile());
    CColorList list;
    Fill(list, {{1, 1, 1}, {2, 2, 2}});
    kiln_test::CRefusingHeap::Install();
    kiln_test::CRefusingHeap::RefuseSize(20); // the record buffer
    EXPECT_EQ(SavePaletteFile(path.c_str(), list), 0);
    kiln_test::CRefusingHeap::Remove();
    EXPECT_EQ(kiln_test::ReadFileBytes(path), ThreeSwatchFile());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_scratch.Path()), fs::directory_iterator()), 1)
        << "no temporary left beside it";

    ASSERT_EQ(SavePaletteFile(path.c_str(), list), 1);
    CColorList back;
    ASSERT_EQ(LoadPaletteFile(path.c_str(), back), 1);
    EXPECT_EQ(Colors(back), (std::vector<Rgb>{{1, 1, 1}, {2, 2, 2}}));
}

TEST_F(PaletteFileTest, TheSwatchesFileIsPalettePalOfTheKcbFolder)
{
    EXPECT_EQ(fs::path(GetSwatchesFilePath()), fs::path(SwatchesFile()));
}

TEST_F(PaletteFileTest, StartUpWithoutPalettePalGivesTheDefaultSwatches)
{
    CColorList list;
    ASSERT_EQ(LoadSwatches(list), 1);
    ASSERT_EQ(list.GetCount(), DEFAULT_SWATCH_COUNT);
    EXPECT_EQ(Colors(list).front(), (Rgb{127, 63, 63}));
    EXPECT_EQ(Colors(list).back(), (Rgb{255, 0, 39}));
    EXPECT_FALSE(fs::exists(SwatchesFile())) << "the defaults are not written at start-up";
}

TEST_F(PaletteFileTest, StartUpReadsPalettePal)
{
    kiln_test::WriteFileBytes(SwatchesFile(), ThreeSwatchFile());
    CColorList list;
    ASSERT_EQ(LoadSwatches(list), 1);
    EXPECT_EQ(Colors(list), kThree);
}

TEST_F(PaletteFileTest, StartUpWithAnEmptyPalettePalHasNoSwatches)
{
    kiln_test::WriteFileBytes(SwatchesFile(), Bytes{0x00, 0x01, 0x00, 0x00});
    CColorList list;
    ASSERT_EQ(LoadSwatches(list), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(PaletteFileTest, StartUpWithADamagedPalettePalGivesTheDefaultSwatches)
{
    const Bytes good = ThreeSwatchFile();
    kiln_test::WriteFileBytes(SwatchesFile(), Bytes(good.begin(), good.end() - 1));
    CColorList list;
    ASSERT_EQ(LoadSwatches(list), 1);
    EXPECT_EQ(list.GetCount(), DEFAULT_SWATCH_COUNT);
}

TEST_F(PaletteFileTest, ShutDownWritesPalettePal)
{
    CColorList list;
    Fill(list, kThree);
    ASSERT_EQ(SaveSwatches(list), 1);
    EXPECT_EQ(kiln_test::ReadFileBytes(SwatchesFile()), ThreeSwatchFile());
}

// The Palette.pal the build writes is one kiln reads whole and writes back the same.
TEST_F(PaletteFileTest, TheGeneratedPalettePalReadsWhole)
{
    const std::string path = std::string(PROJECT_BINARY_ROOT) + "/kiln/Resource/kcb/Palette.pal";
    if (!kiln_test::FileExists(path))
        GTEST_SKIP() << "no generated " << path;
    const Bytes bytes = kiln_test::ReadFileBytes(path);
    CColorList list;
    ASSERT_EQ(ReadBytes(bytes, list), 1);
    ASSERT_EQ(list.GetCount(), DEFAULT_SWATCH_COUNT);
    EXPECT_EQ(Colors(list).front(), (Rgb{127, 63, 63}));
    EXPECT_EQ(Colors(list).back(), (Rgb{255, 0, 39}));
    int result = 0;
    EXPECT_EQ(WrittenBytes(list, &result), bytes);
    EXPECT_EQ(result, 1);
}

} // namespace
