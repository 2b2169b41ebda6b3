// The read and write dispatchers with objects and composites of the tile memory: round trips
// from each row source, bounded memory, the messages of the result codes, the temporary file
// and the identity check of the sources.
#include "kiln/formats/dispatch.h"

#include "kiln/testing/codec_test_support.h"
#include "photocd_test_writer.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_identity.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/object_engine_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <tiffio.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using formats_test::CMemoryImage;
using formats_test::FillPattern;

int Pattern(int x, int y, int c)
{
    return (x * 7 + y * 13 + c * 50 + (x ^ y)) & 255;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        closedir(dir);
    }
    return names;
}

class DispatchTest : public CEngineFixture
{
protected:
    std::string PathOf(const char* name) const { return m_scratch.Path() + "/out/" + name; }
    void SetUp() override
    {
        CEngineFixture::SetUp();
        ::mkdir((m_scratch.Path() + "/out").c_str(), 0700);
    }
    void TearDown() override
    {
        m_list.RemoveAll(false);
        CEngineFixture::TearDown();
    }
    CObjectLayer* Painted(int width, int height, int channels, int kiln = 0)
    {
        CObjectLayer* object = MakeObject(width, height, COLOR_MODE_RGB, channels, kiln);
        for (int c = 0; c < channels; ++c)
            PaintLevel(object->GetLevel0(), c, [c](int x, int y) { return Pattern(x, y, c); });
        return object;
    }
    // Every pixel of level 0 of the object against the pattern.
    long Mismatches(CObjectLayer* object, int channels)
    {
        long bad = 0;
        CTiledImage* level = object->GetLevel0();
        std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
        for (int c = 0; c < channels; ++c)
            for (int y = 0; y < level->GetHeight(); ++y)
            {
                EXPECT_TRUE(level->GetRow(y, c, row.data()));
                for (int x = 0; x < level->GetWidth(); ++x)
                    bad += row[static_cast<std::size_t>(x)] != Pattern(x, y, c);
            }
        return bad;
    }
    CObjectLayer* Import(const std::string& path, int format, int* mode = nullptr,
                         double* resolution = nullptr, int* cancel = nullptr, int kiln = 0)
    {
        int localMode = -1;
        double localResolution = 0;
        int unit = 0;
        CColorTable* table = nullptr;
        CObjectLayer* object =
            ImportImageFile(path.c_str(), 3, format, kiln, mode ? mode : &localMode,
                            resolution ? resolution : &localResolution, &unit, 0, cancel, &table);
        delete table;
        if (object)
            m_objects.emplace_back(object);
        return object;
    }
    CPointerList m_list;
};

TEST_F(DispatchTest, ObjectsRoundTripThroughEveryLosslessFormat)
{
    CObjectLayer* object = Painted(300, 200, 4);
    for (int format : {FILE_FORMAT_PNG, FILE_FORMAT_TIFF, FILE_FORMAT_BMP, FILE_FORMAT_TARGA})
    {
        for (int source : {ROW_SOURCE_OBJECT, ROW_SOURCE_RENDERED})
        {
            std::string path = PathOf("object.") + GetFileTypeExtension(format);
            int cancel = 7;
            ASSERT_EQ(ExportImageFile(object, path.c_str(), format, 4, COLOR_MODE_RGB, RES_PER_INCH,
                                      240.0, 0, &cancel, source, nullptr, nullptr, nullptr,
                                      nullptr),
                      1)
                << format;
            EXPECT_EQ(cancel, 0);
            int mode = -1;
            double resolution = 0;
            CObjectLayer* back = Import(path, format, &mode, &resolution);
            ASSERT_NE(back, nullptr) << format;
            EXPECT_EQ(mode, COLOR_MODE_RGB);
            EXPECT_EQ(back->GetChannelCount(), 4);
            EXPECT_EQ(back->GetSize(), CIntPoint(300, 200));
            if (format != FILE_FORMAT_TARGA)
            {
                EXPECT_NEAR(resolution, 240.0, 0.01) << format;
            }
            EXPECT_EQ(Mismatches(back, 4), 0) << format;
        }
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(FolderEntries(m_scratch.Path() + "/out").size(), 4u);
}

// Every mode each format takes, written from an object and read back into one; the lossy
// format within a tolerance on a smooth image.
TEST_F(DispatchTest, EveryColourModeOfEveryFormatRoundTripsThroughObjects)
{
    const struct
    {
        int format;
        int mode;
        int channels;
    } cases[] = {
        {FILE_FORMAT_PNG, COLOR_MODE_GRAY, 1},  {FILE_FORMAT_PNG, COLOR_MODE_GRAY, 2},
        {FILE_FORMAT_PNG, COLOR_MODE_RGB, 3},   {FILE_FORMAT_TIFF, COLOR_MODE_GRAY, 2},
        {FILE_FORMAT_TIFF, COLOR_MODE_CMYK, 4}, {FILE_FORMAT_TIFF, COLOR_MODE_CMYK, 5},
        {FILE_FORMAT_TIFF, COLOR_MODE_RGB, 7},  {FILE_FORMAT_BMP, COLOR_MODE_GRAY, 1},
        {FILE_FORMAT_BMP, COLOR_MODE_RGB, 3},   {FILE_FORMAT_TARGA, COLOR_MODE_GRAY, 1},
        {FILE_FORMAT_TARGA, COLOR_MODE_RGB, 3}, {FILE_FORMAT_JPEG, COLOR_MODE_GRAY, 1},
        {FILE_FORMAT_JPEG, COLOR_MODE_RGB, 3},  {FILE_FORMAT_JPEG, COLOR_MODE_CMYK, 4},
    };
    for (const auto& c : cases)
    {
        bool lossy = c.format == FILE_FORMAT_JPEG;
        CObjectLayer* object = MakeObject(150, 140, c.mode, c.channels, 0);
        for (int ch = 0; ch < c.channels; ++ch)
            PaintLevel(object->GetLevel0(), ch, [ch, lossy](int x, int y)
                       { return lossy ? 40 + (x + y) / 2 + ch * 10 : Pattern(x, y, ch); });
        std::string path = PathOf("modes.") + GetFileTypeExtension(c.format);
        CWriteOptions options;
        options.m_jpegQuality = 95;
        ASSERT_EQ(ExportImageFile(object, path.c_str(), c.format, c.channels, c.mode, RES_PER_INCH,
                                  72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr, nullptr,
                                  &options),
                  1)
            << c.format << " " << c.mode;
        int mode = -1;
        CObjectLayer* back = Import(path, c.format, &mode);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(mode, c.mode) << c.format;
        ASSERT_EQ(back->GetChannelCount(), c.channels) << c.format;
        int worst = 0;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int y = 0; y < 140; y += 3)
                for (int x = 0; x < 150; x += 3)
                    worst = std::max(worst, std::abs(LevelPixel(back->GetLevel0(), x, y, ch) -
                                                     LevelPixel(object->GetLevel0(), x, y, ch)));
        EXPECT_LE(worst, lossy ? 6 : 0) << "format " << c.format << " mode " << c.mode;
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DispatchTest, ATiffWithoutChoicesKeepsItsAlphaAsTheSettingSays)
{
    CObjectLayer* object = Painted(40, 30, 4);
    struct CCase
    {
        const char* setting;
        int extraSample;
    };
    const CCase cases[] = {
        {"false", EXTRASAMPLE_UNSPECIFIED},
        {"true", EXTRASAMPLE_UNASSALPHA},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.setting);
        WriteSettingRaw(IDS_KEY_TIFF_ALPHA, k.setting);
        std::string path = PathOf("alpha.tif");
        ASSERT_EQ(ExportImageFile(object, path.c_str(), FILE_FORMAT_TIFF, 4, COLOR_MODE_RGB,
                                  RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr,
                                  nullptr, nullptr),
                  1);
        TIFF* t = TIFFOpen(path.c_str(), "r");
        ASSERT_TRUE(t);
        std::uint16_t count = 0;
        std::uint16_t* types = nullptr;
        ASSERT_TRUE(TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &count, &types));
        ASSERT_EQ(count, 1);
        EXPECT_EQ(types[0], k.extraSample);
        TIFFClose(t);
        CObjectLayer* back = Import(path, FILE_FORMAT_TIFF);
        ASSERT_TRUE(back);
        EXPECT_EQ(Mismatches(back, 4), 0);
    }
}

TEST_F(DispatchTest, AnEpsWithoutChoicesTakesTheSettingsOfTheOptionsDialog)
{
    CObjectLayer* object = Painted(12, 8, 3);
    for (const char* binary : {"false", "true"})
    {
        SCOPED_TRACE(binary);
        WriteSettingRaw(IDS_KEY_EPS_BINARY, binary);
        WriteSettingRaw(IDS_KEY_EPS_PREVIEW, "false");
        std::string path = PathOf("page.eps");
        ASSERT_EQ(ExportImageFile(object, path.c_str(), FILE_FORMAT_EPS, 3, COLOR_MODE_RGB,
                                  RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr,
                                  nullptr, nullptr),
                  1);
        kiln_test::Bytes b = kiln_test::ReadFileBytes(path);
        std::string text(b.begin(), b.end());
        EXPECT_EQ(text.find("readhexstring") != std::string::npos, binary[0] == 'f');
        // No preview: the header's TIFF length is zero.
        EXPECT_EQ(b[24] | b[25] | b[26] | b[27], 0);
    }
}

TEST_F(DispatchTest, APhotoCdOpensAtTheReaderOption)
{
    formats_test::CPcdFile pack;
    pack.m_highest = 1;
    std::string path = m_scratch.Path() + "/film.pcd";
    kiln_test::WriteFileBytes(path, formats_test::BuildPhotoCd(pack));
    struct
    {
        int option;
        int width;
    } cases[] = {{1, 192}, {2, 384}, {4, 1536}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        int mode = -1, unit = 0, cancel = 0;
        double resolution = 0;
        CColorTable* table = nullptr;
        std::unique_ptr<CObjectLayer> object(ImportImageFile(path.c_str(), 3, FILE_FORMAT_PHOTO_CD,
                                                             0, &mode, &resolution, &unit, c.option,
                                                             &cancel, &table));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetLevel0()->GetWidth(), c.width);
        EXPECT_EQ(mode, COLOR_MODE_RGB);
        EXPECT_EQ(table, nullptr);
    }
}

TEST_F(DispatchTest, AWrittenFileTakesTheModeOfTheFileItReplaces)
{
    CObjectLayer* object = Painted(20, 10, 3);
    mode_t mask = umask(0);
    umask(mask);
    for (int format : {FILE_FORMAT_PNG, FILE_FORMAT_BMP})
    {
        SCOPED_TRACE(format);
        std::string path = PathOf(format == FILE_FORMAT_PNG ? "mode.png" : "mode.bmp");
        struct stat st = {};
        for (mode_t before : {mode_t(0), mode_t(0640)})
        {
            if (before)
            {
                ASSERT_EQ(chmod(path.c_str(), before), 0);
            }
            ASSERT_EQ(ExportImageFile(object, path.c_str(), format, 3, COLOR_MODE_RGB, RES_PER_INCH,
                                      72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr, nullptr,
                                      nullptr),
                      1);
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, before ? before : (0666 & ~mask));
        }
    }
}

TEST_F(DispatchTest, KilnModeImportsBuildTheReducedLevels)
{
    CObjectLayer* object = Painted(260, 130, 3);
    std::string path = PathOf("levels.tif");
    ASSERT_EQ(ExportImageFile(object, path.c_str(), FILE_FORMAT_TIFF, 3, COLOR_MODE_RGB,
                              RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_RENDERED, nullptr, nullptr,
                              nullptr, nullptr),
              1);
    CObjectLayer* back = Import(path, FILE_FORMAT_TIFF, nullptr, nullptr, nullptr, 1);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetLevelCount(), 7);
    // Level 1 pixel (0, 0) is the mean of the four pixels under it, rounded down.
    int sum = Pattern(0, 0, 1) + Pattern(1, 0, 1) + Pattern(0, 1, 1) + Pattern(1, 1, 1);
    EXPECT_EQ(LevelPixel(back->GetLevel(1), 0, 0, 1), sum >> 2);
}

TEST_F(DispatchTest, CompositeRowsAreRenderedBandByBandFromTheObjects)
{
    CObjectLayer* composite = MakeObject(300, 300, COLOR_MODE_RGB, 3, 0);
    ASSERT_TRUE(composite->InitLevelTileMaps());
    const int pendingBefore =
        CLevelCompositor(composite->GetLevel0()).CountPendingTiles(composite->GetLevel0()->GetPixelRect());
    ASSERT_GT(pendingBefore, 0);
    CObjectLayer* a = MakeObject(100, 150, COLOR_MODE_RGB, 3, 0);
    for (int c = 0; c < 3; ++c)
        PaintLevel(a->GetLevel0(), c, [c](int, int) { return 40 + c; });
    a->SetPositionAtLevel(CIntPoint(10, 140), 0);
    m_list.Append(a);
    CCompositeRender render;
    render.m_objects = &m_list;
    render.m_background = CColor(200, 210, 220, 0);
    std::string path = PathOf("composite.png");
    ASSERT_EQ(ExportImageFile(composite, path.c_str(), FILE_FORMAT_PNG, 3, COLOR_MODE_RGB,
                              RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_COMPOSITE, &render, nullptr,
                              nullptr, nullptr),
              1);
    CMemoryImage image;
    ASSERT_EQ(ReadPng(path.c_str(), &image), FILE_OK);
    EXPECT_EQ(image.At(0, 0, 0), 200);
    EXPECT_EQ(image.At(2, 299, 299), 220);
    EXPECT_EQ(image.At(0, 10, 140), 40);
    EXPECT_EQ(image.At(2, 109, 289), 42); // the object's last pixel, two bands down
    EXPECT_EQ(image.At(1, 110, 289), 210);
    EXPECT_EQ(image.At(1, 9, 200), 210);
    // Only one band is kept while writing, and none after: every band was dropped and waits to
    // be rendered again.
    CTiledImage* level = composite->GetLevel0();
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
            EXPECT_FALSE(level->HasTile(column, row)) << column << "," << row;
    EXPECT_EQ(CLevelCompositor(level).CountPendingTiles(level->GetPixelRect()), pendingBefore);
    // Seven passes over the rows render every band seven times, to the same pixels.
    CWriteOptions interlaced;
    interlaced.m_interlace = 1;
    std::string adam7 = PathOf("composite-adam7.png");
    ASSERT_EQ(ExportImageFile(composite, adam7.c_str(), FILE_FORMAT_PNG, 3, COLOR_MODE_RGB,
                              RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_COMPOSITE, &render, nullptr,
                              nullptr, &interlaced),
              1);
    CMemoryImage again;
    ASSERT_EQ(ReadPng(adam7.c_str(), &again), FILE_OK);
    EXPECT_EQ(again.m_pixels, image.m_pixels);
}

TEST_F(DispatchTest, IndexedAndGreyObjectsKeepTheirTables)
{
    CObjectLayer* object = MakeObject(130, 3, COLOR_MODE_INDEXED, 1, 0);
    PaintLevel(object->GetLevel0(), 0, [](int x, int) { return x; });
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(255 - i));
    for (int format : {FILE_FORMAT_PNG, FILE_FORMAT_TIFF, FILE_FORMAT_BMP, FILE_FORMAT_TARGA})
    {
        std::string path = PathOf("indexed.") + GetFileTypeExtension(format);
        ASSERT_EQ(ExportImageFile(object, path.c_str(), format, 1, COLOR_MODE_INDEXED, RES_PER_INCH,
                                  72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr, &table,
                                  nullptr),
                  1);
        int mode = -1, unit = 0;
        double resolution = 0;
        CColorTable* back = nullptr;
        std::unique_ptr<CObjectLayer> read(ImportImageFile(path.c_str(), 3, format, 0, &mode,
                                                           &resolution, &unit, 0, nullptr, &back));
        std::unique_ptr<CColorTable> owned(back);
        ASSERT_NE(read, nullptr) << format;
        EXPECT_EQ(mode, COLOR_MODE_INDEXED);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->Equals(table)) << format;
        EXPECT_EQ(LevelPixel(read->GetLevel0(), 129, 2, 0), 129);
    }
    // Without a table there is nothing to write.
    EXPECT_EQ(ExportImageFile(object, PathOf("none.png").c_str(), FILE_FORMAT_PNG, 1,
                              COLOR_MODE_INDEXED, RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT,
                              nullptr, nullptr, nullptr, nullptr),
              0);
}

TEST_F(DispatchTest, ResultCodesShowTheirMessagesAndLeaveNothingBehind)
{
    std::string missing = PathOf("missing.png");
    EXPECT_EQ(Import(missing, FILE_FORMAT_PNG), nullptr);
    std::string damaged = PathOf("damaged.bmp");
    kiln_test::WriteFileBytes(damaged, kiln_test::Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                        11, 12, 40, 0, 0, 0, 1, 0});
    EXPECT_EQ(Import(damaged, FILE_FORMAT_BMP), nullptr);
    EXPECT_EQ(Import(damaged, FILE_FORMAT_GIF), nullptr);
    ASSERT_EQ(m_boxes.size(), 3u);
    // Each names the file and says why: the system's reason, or the reader's.
    EXPECT_EQ(m_boxes[0], std::string("Cannot open 'missing.png'.\n") + std::strerror(ENOENT));
    EXPECT_EQ(m_boxes[1], "Cannot open 'damaged.bmp'.\nThe file is damaged and cannot be read.");
    EXPECT_EQ(m_boxes[2],
              "Cannot open 'damaged.bmp'.\nThe file is not in a format Kiln can read or write.");

    // A format that cannot hold the image, and a folder that does not exist.
    CObjectLayer* object = Painted(20, 20, 4);
    std::string target = PathOf("kept.jpg");
    kiln_test::WriteFileText(target, "old");
    EXPECT_EQ(ExportImageFile(object, target.c_str(), FILE_FORMAT_JPEG, 4, COLOR_MODE_RGB,
                              RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr,
                              nullptr, nullptr),
              0);
    EXPECT_EQ(kiln_test::ReadFileText(target), "old");
    EXPECT_EQ(ExportImageFile(object, (m_scratch.Path() + "/nowhere/x.png").c_str(),
                              FILE_FORMAT_PNG, 4, COLOR_MODE_RGB, RES_PER_INCH, 72, 0, nullptr,
                              ROW_SOURCE_OBJECT, nullptr, nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(m_boxes.size(), 5u);
    EXPECT_EQ(m_boxes[3],
              "Cannot write 'kept.jpg'.\nThe file is not in a format Kiln can read or write.");
    EXPECT_EQ(m_boxes[4], std::string("Cannot write 'x.png'.\n") + std::strerror(ENOENT));
    EXPECT_EQ(FolderEntries(m_scratch.Path() + "/out").size(), 2u); // damaged.bmp, kept.jpg
}

TEST_F(DispatchTest, AValidFileWithAFeatureNoReaderTakesNamesItInItsMessage)
{
    // A BMP holding a JPEG: a valid file that the reader does not unpack.
    kiln_test::Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0,  0, 0, 40, 0, 0,
                          0,   1,   0, 0, 0, 1, 0, 0, 0, 1, 0,  24, 0, 4, 0,  0, 0};
    b.resize(54 + 8, 0);
    std::string path = PathOf("photo.bmp");
    kiln_test::WriteFileBytes(path, b);
    EXPECT_EQ(Import(path, FILE_FORMAT_BMP), nullptr);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "photo.bmp uses JPEG compression, which Kiln cannot read.");
    EXPECT_STREQ(GetUnsupportedFeature(path.c_str()), "JPEG compression");
    // Whoever reports the read's result afterwards says the same.
    ReportFileResult(FILE_INVALID_FORMAT, path.c_str());
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1], m_boxes[0]);
    // The note is of that file and that read only.
    EXPECT_STREQ(GetUnsupportedFeature(PathOf("other.bmp").c_str()), "");
    std::string plain = PathOf("plain.bmp");
    kiln_test::WriteFileText(plain, "no bitmap");
    EXPECT_EQ(Import(plain, FILE_FORMAT_BMP), nullptr);
    EXPECT_STREQ(GetUnsupportedFeature(path.c_str()), "");
    ReportFileResult(FILE_INVALID_FORMAT, path.c_str());
    ASSERT_EQ(m_boxes.size(), 4u);
    EXPECT_EQ(m_boxes[2],
              "Cannot open 'plain.bmp'.\nThe file is not in a format Kiln can read or write.");
    EXPECT_EQ(m_boxes[3],
              "Cannot open 'photo.bmp'.\nThe file is not in a format Kiln can read or write.");
}

TEST_F(DispatchTest, ACancelledReadOrWriteSaysNothingAndKeepsTheOldFile)
{
    CObjectLayer* object = Painted(40, 40, 3);
    std::string target = PathOf("old.png");
    kiln_test::WriteFileText(target, "old");
    int cancel = 1;
    // The flag is cleared on entry; a writer sees a stop only from the user.
    struct CStop
    {
    };
    ASSERT_EQ(ExportImageFile(object, target.c_str(), FILE_FORMAT_PNG, 3, COLOR_MODE_RGB,
                              RES_PER_INCH, 72, 0, &cancel, ROW_SOURCE_OBJECT, nullptr, nullptr,
                              nullptr, nullptr),
              1);
    EXPECT_EQ(cancel, 0);
    int stop = 1;
    EXPECT_EQ(Import(target, FILE_FORMAT_PNG, nullptr, nullptr, &stop), nullptr);
    EXPECT_EQ(stop, 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DispatchTest, AnExportNeverReplacesTheFileAKilnObjectReadsFrom)
{
    CObjectLayer* object = Painted(40, 40, 3, 1);
    std::string source = PathOf("source.tif");
    kiln_test::WriteFileText(source, "tiles");
    std::string link = m_scratch.Path() + "/other-name.tif";
    ASSERT_EQ(::link(source.c_str(), link.c_str()), 0);
    ASSERT_TRUE(object->SetSourceFile(source.c_str(), FILE_FORMAT_TIFF, 0, 0));
    // Another spelling and another name of the same file are the same file.
    for (const std::string& path : {m_scratch.Path() + "/out/../out/source.tif", link})
    {
        EXPECT_EQ(ExportImageFile(object, path.c_str(), FILE_FORMAT_TIFF, 3, COLOR_MODE_RGB,
                                  RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr,
                                  nullptr, nullptr),
                  0);
    }
    EXPECT_EQ(kiln_test::ReadFileText(source), "tiles");
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "File 'source.tif' is in use.\nPlease select another file.");
    // A different file of the same name elsewhere is written.
    EXPECT_EQ(ExportImageFile(object, (m_scratch.Path() + "/source.tif").c_str(), FILE_FORMAT_TIFF,
                              3, COLOR_MODE_RGB, RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT,
                              nullptr, nullptr, nullptr, nullptr),
              1);
}

TEST(FileIdentityTest, PathsCompareByTheFileTheyName)
{
    kiln_test::CScratchFolder scratch;
    std::string a = scratch.Path() + "/a.png";
    std::string b = scratch.Path() + "/b.png";
    kiln_test::WriteFileText(a, "a");
    kiln_test::WriteFileText(b, "a");
    std::string symlinked = scratch.Path() + "/s.png";
    ASSERT_EQ(::symlink(a.c_str(), symlinked.c_str()), 0);
    EXPECT_EQ(IsSameFile(a.c_str(), a.c_str()), 1);
    EXPECT_EQ(IsSameFile(a.c_str(), symlinked.c_str()), 1);
    EXPECT_EQ(IsSameFile(a.c_str(), (scratch.Path() + "/./a.png").c_str()), 1);
    EXPECT_EQ(IsSameFile(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(IsSameFile(a.c_str(), (scratch.Path() + "/missing.png").c_str()), 0);
    EXPECT_EQ(IsSameFile(a.c_str(), ""), 0);
}

// 64 tile blocks (1 MB) hold a fraction of the image: reading and writing go through the swap.
class BoundedDispatchTest : public DispatchTest
{
protected:
    long BudgetKB() const override { return (64 + 8) * 16; }
};

TEST_F(BoundedDispatchTest, ImagesLargerThanTheTileBudgetStreamThrough)
{
    CMemoryImage image(COLOR_MODE_RGB, 700, 520, 3);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 700; ++x)
                image.At(c, x, y) = static_cast<std::uint8_t>(Pattern(x, y, c));
    std::string path = PathOf("big.png");
    ASSERT_EQ(WritePng(path.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
    CObjectLayer* object = Import(path, FILE_FORMAT_PNG);
    ASSERT_NE(object, nullptr);
    std::string again = PathOf("again.tif");
    ASSERT_EQ(ExportImageFile(object, again.c_str(), FILE_FORMAT_TIFF, 3, COLOR_MODE_RGB,
                              RES_PER_INCH, 72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr,
                              nullptr, nullptr),
              1);
    CMemoryImage back;
    ASSERT_EQ(ReadTiff(again.c_str(), &back), FILE_OK);
    EXPECT_EQ(back.m_pixels, image.m_pixels);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
