// Objects over their source files: LRG files opened in place and other files read through their
// readers remember what they came from; an object written as LRG never replaces its own source.
#include "kiln/formats/source_files.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/object_export.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/lrg_engine_fixture.h"
#include "kiln/tiles/tile_services.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kiln_test::LevelPixel;

namespace
{

std::uint8_t Value(int c, int x, int y)
{
    return static_cast<std::uint8_t>((x * 7 + y * 13 + c * 71) % 256);
}

class SourceFilesTest : public kiln_test::CLrgEngineTest
{
protected:
    std::string WriteBmpFile(const char* name, int w, int h)
    {
        formats_test::CMemoryImage image(COLOR_MODE_RGB, w, h, 3);
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.At(c, x, y) = Value(c, x, y);
        std::string path = m_scratch.File(name);
        EXPECT_EQ(WriteBmp(path.c_str(), image.m_header, &image, CWriteOptions()), FILE_OK);
        return path;
    }

    long CountDifferences(CObjectLayer* object, int w, int h, int n)
    {
        long bad = 0;
        for (int c = 0; c < n; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (LevelPixel(object->GetLevel0(), x, y, c) != Value(c, x, y))
                        ++bad;
        return bad;
    }

    std::unique_ptr<CObjectLayer> OpenAs(const std::string& path, int format, int kilnMode)
    {
        return std::unique_ptr<CObjectLayer>(OpenImageFileAsObject(
            path.c_str(), format, 1, 0, kilnMode, nullptr, nullptr, nullptr, nullptr, nullptr));
    }

    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_scratch.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SourceFilesTest, ARasterFileBecomesAnObjectThatRemembersIt)
{
    std::string bmp = WriteBmpFile("picture.bmp", 140, 300);
    int mode = -1;
    int cancel = 1;
    std::unique_ptr<CObjectLayer> object(
        OpenImageFileAsObject(bmp.c_str(), 1, 2, 5, 0, &mode, nullptr, nullptr, &cancel, nullptr));
    ASSERT_TRUE(object);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(mode, COLOR_MODE_RGB);
    char source[SOURCE_PATH_BUFFER];
    object->GetSourcePath(source, sizeof source);
    EXPECT_EQ(std::string(source), bmp);
    EXPECT_EQ(object->GetSourceFormat(), 1);
    EXPECT_EQ(object->GetSourceOption(), 5);
    EXPECT_EQ(object->GetSourceRowCount(), 900); // 300 rows of 3 channels
    EXPECT_EQ(CountDifferences(object.get(), 140, 300, 3), 0);
}

TEST_F(SourceFilesTest, DirectToKilnModeAndBackThroughAnLrgFile)
{
    std::string bmp = WriteBmpFile("start.bmp", 260, 140);
    std::unique_ptr<CObjectLayer> direct(OpenImageFileAsObject(bmp.c_str(), 1, 1, 0, 0, nullptr,
                                                               nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(direct);
    std::string lrg = m_scratch.File("kiln.lrg");
    ASSERT_EQ(ExportObjectAsLrg(direct.get(), lrg.c_str(), 0, RES_PER_CM, 59.0, nullptr, nullptr),
              1);
    double resolution = 0;
    int unit = 0;
    std::unique_ptr<CObjectLayer> kiln(OpenImageFileAsObject(
        lrg.c_str(), FILE_FORMAT_LRG, 3, 0, 1, nullptr, &resolution, &unit, nullptr, nullptr));
    ASSERT_TRUE(kiln);
    EXPECT_TRUE(kiln->IsKilnMode());
    EXPECT_EQ(kiln->GetLevelCount(), 7);
    EXPECT_DOUBLE_EQ(resolution, 59.0);
    EXPECT_EQ(unit, RES_PER_CM);
    EXPECT_EQ(kiln->GetSourceFormat(), FILE_FORMAT_LRG);
    EXPECT_EQ(kiln->GetSourceRowCount(), 0);
    EXPECT_EQ(m_openFiles->GetUseCount(lrg.c_str()), 1);
    EXPECT_EQ(CountDifferences(kiln.get(), 260, 140, 3), 0);
    // Back to a Direct object over the same file: level 0 alone, the same pixels.
    std::unique_ptr<CObjectLayer> back(OpenImageFileAsObject(
        lrg.c_str(), FILE_FORMAT_LRG, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetLevelCount(), 1);
    EXPECT_EQ(m_openFiles->GetUseCount(lrg.c_str()), 2);
    EXPECT_EQ(CountDifferences(back.get(), 260, 140, 3), 0);
}

TEST_F(SourceFilesTest, AnObjectIsNeverWrittenOverItsOwnSource)
{
    std::string bmp = WriteBmpFile("own.bmp", 20, 20);
    // Also a source whose path is longer than any fixed buffer of a path.
    std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e');
    m_scratch.MakeFolder(deep);
    for (const std::string& lrg : {m_scratch.File("own.lrg"), m_scratch.File(deep + "/own.lrg")})
    {
        SCOPED_TRACE(lrg.size());
        {
            std::unique_ptr<CObjectLayer> direct(OpenImageFileAsObject(
                bmp.c_str(), 1, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
            ASSERT_TRUE(direct);
            ASSERT_EQ(ExportObjectAsLrg(direct.get(), lrg.c_str(), 0, RES_PER_INCH, 72.0, nullptr,
                                        nullptr),
                      1);
        }
        std::unique_ptr<CObjectLayer> kiln(OpenImageFileAsObject(
            lrg.c_str(), FILE_FORMAT_LRG, 1, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(kiln);
        EXPECT_EQ(kiln->GetSourcePath(), lrg);
        std::vector<std::uint8_t> before = kiln_test::ReadFileBytes(lrg);
        std::string alias = lrg.substr(0, lrg.size() - 7) + "alias.lrg";
        ASSERT_EQ(::link(lrg.c_str(), alias.c_str()), 0);
        m_boxes.clear();
        for (const std::string& target : {lrg, alias})
        {
            SCOPED_TRACE(target);
            EXPECT_EQ(ExportObjectAsLrg(kiln.get(), target.c_str(), 0, RES_PER_INCH, 72.0, nullptr,
                                        nullptr),
                      0);
        }
        EXPECT_EQ(m_boxes.size(), 2u);
        EXPECT_EQ(kiln_test::ReadFileBytes(lrg), before);
    }
}

TEST_F(SourceFilesTest, AnObjectCompositesIntoAWholeLevel)
{
    std::string bmp = WriteBmpFile("layer.bmp", 200, 150);
    std::unique_ptr<CObjectLayer> object(OpenImageFileAsObject(bmp.c_str(), 1, 1, 0, 0, nullptr,
                                                               nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(object);
    object->SetPositionAtLevel(CIntPoint(50, 60), 0);
    CObjectLayer composite(300, 300, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 1, 0);
    ASSERT_TRUE(composite.InitLevelTileMaps());
    // As a re-composition does: the stale tiles take the background first.
    ASSERT_TRUE(
        CLevelCompositor(composite.GetLevel0()).FillPendingTiles(MakeWhiteColor(COLOR_MODE_RGB)));
    int cancelled = 1;
    ASSERT_EQ(CompositeObjectIntoLevel(object.get(), composite.GetLevel0(), 0, &cancelled, -1), 1);
    EXPECT_EQ(cancelled, 0);
    long bad = 0;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (LevelPixel(composite.GetLevel0(), 50 + x, 60 + y, c) != Value(c, x, y))
                    ++bad;
    EXPECT_EQ(bad, 0);
    // A stop asked for at the first poll ends the pass as a cancel.
    kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
    CObjectLayer second(300, 300, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 1, 0);
    ASSERT_TRUE(second.InitLevelTileMaps());
    ASSERT_TRUE(
        CLevelCompositor(second.GetLevel0()).FillPendingTiles(MakeWhiteColor(COLOR_MODE_RGB)));
    EXPECT_EQ(CompositeObjectIntoLevel(object.get(), second.GetLevel0(), 0, &cancelled, -1), 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(CompositeObjectIntoLevel(object.get(), nullptr, 0, &cancelled, -1), 0);
}

TEST_F(SourceFilesTest, AFileThatCannotBeOpenedGivesItsMessageAndNoObject)
{
    struct CCase
    {
        const char* name;
        int format;
        std::vector<std::uint8_t> bytes;
    };
    const CCase cases[] = {
        {"absent.lrg", FILE_FORMAT_LRG, {}},
        {"damaged.lrg", FILE_FORMAT_LRG, std::vector<std::uint8_t>(600, 'K')},
        {"damaged.bmp", 1, {'B', 'M', 0, 0}},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::string path = m_scratch.File(k.name);
        if (!k.bytes.empty())
            kiln_test::WriteFileBytes(path, k.bytes);
        m_boxes.clear();
        CColorTable* table = reinterpret_cast<CColorTable*>(1);
        EXPECT_EQ(OpenImageFileAsObject(path.c_str(), k.format, 1, 0, 1, nullptr, nullptr, nullptr,
                                        nullptr, &table),
                  nullptr);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_openFiles->GetEntryCount(), 0);
    }
}

TEST_F(SourceFilesTest, AnObjectExportsToEachKindOfFormat)
{
    std::string bmp = WriteBmpFile("export.bmp", 150, 90);
    std::unique_ptr<CObjectLayer> object = OpenAs(bmp, FILE_FORMAT_BMP, 0);
    ASSERT_TRUE(object);
    CSaveOptions options;
    options.m_colorMode = COLOR_MODE_RGB;
    options.m_channelCount = 3;
    options.m_renderLevel = 3; // a Direct-mode object has level 0 alone
    struct CCase
    {
        int format;
        const char* name;
        bool written;
    };
    const CCase cases[] = {
        {FILE_FORMAT_TIFF, "out.tif", true},
        {FILE_FORMAT_PNG, "out.png", true},
        {FILE_FORMAT_LRG, "out.lrg", true},
        {FILE_FORMAT_PXD, "out.pxd", false},
        {FILE_FORMAT_CURVE, "out.crv", false},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        options.m_format = k.format;
        std::string path = m_scratch.File(k.name);
        int cancel = 1;
        m_boxes.clear();
        EXPECT_EQ(ExportToFile(object.get(), path.c_str(), options, &cancel), 1);
        EXPECT_EQ(cancel, 0);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(kiln_test::FileExists(path), k.written);
        if (!k.written)
            continue;
        std::unique_ptr<CObjectLayer> back = OpenAs(path, k.format, 0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetLevel0()->GetWidth(), 150);
        EXPECT_EQ(CountDifferences(back.get(), 150, 90, 3), 0);
    }
}

TEST_F(SourceFilesTest, AKilnObjectExportsTheLevelAskedFor)
{
    std::string bmp = WriteBmpFile("levels.bmp", 260, 140);
    std::unique_ptr<CObjectLayer> object = OpenAs(bmp, FILE_FORMAT_BMP, 1);
    ASSERT_TRUE(object);
    CSaveOptions options;
    options.m_format = FILE_FORMAT_PNG;
    options.m_colorMode = COLOR_MODE_RGB;
    options.m_channelCount = 3;
    options.m_renderLevel = 1;
    std::string path = m_scratch.File("half.png");
    ASSERT_EQ(ExportToFile(object.get(), path.c_str(), options, nullptr), 1);
    std::unique_ptr<CObjectLayer> back = OpenAs(path, FILE_FORMAT_PNG, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetLevel0()->GetWidth(), 130);
    EXPECT_EQ(back->GetLevel0()->GetHeight(), 70);
    // A mode the format cannot hold is refused with its message and writes nothing.
    options.m_format = FILE_FORMAT_JPEG;
    options.m_channelCount = 5;
    std::string refused = m_scratch.File("refused.jpg");
    m_boxes.clear();
    EXPECT_EQ(ExportToFile(object.get(), refused.c_str(), options, nullptr), 0);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(kiln_test::FileExists(refused));
}

TEST_F(SourceFilesTest, SeveralObjectsBecomeLrgFilesAllTogetherOrNotAtAll)
{
    std::unique_ptr<CObjectLayer> first = OpenAs(WriteBmpFile("one.bmp", 140, 100), 1, 0);
    std::unique_ptr<CObjectLayer> second = OpenAs(WriteBmpFile("two.bmp", 90, 200), 1, 0);
    ASSERT_TRUE(first && second);
    CObjectLayer* objects[] = {first.get(), second.get()};
    std::string oldTarget = m_scratch.File("one.lrg");
    m_scratch.WriteFile("one.lrg", "the user's old file");
    std::string newTarget = m_scratch.File("two.lrg");
    std::string missing = m_scratch.File("no such folder/two.lrg");
    const std::vector<std::string> before = FolderNames();

    struct CCase
    {
        const char* name;
        const std::string* secondTarget;
        int stopFromPoll;
        int cancelled;
    };
    const CCase failures[] = {
        {"the second write fails", &missing, 0, 0},
        {"the user stops the first write", &newTarget, 1, 1},
    };
    for (const CCase& k : failures)
    {
        SCOPED_TRACE(k.name);
        const char* targets[] = {oldTarget.c_str(), k.secondTarget->c_str()};
        kiln_test::TestServices().m_progress.m_stopFromPoll = k.stopFromPoll;
        int cancel = -1;
        EXPECT_EQ(
            WriteObjectsAsLrgFiles(objects, targets, 2, 0, RES_PER_INCH, 72.0, nullptr, &cancel),
            0);
        kiln_test::TestServices().m_progress.m_stopFromPoll = 0;
        EXPECT_EQ(cancel, k.cancelled);
        EXPECT_EQ(m_scratch.ReadFile("one.lrg"), "the user's old file");
        EXPECT_EQ(FolderNames(), before);
    }

    // A target that is the source of one of the objects, under another name, is refused.
    std::string alias = m_scratch.File("alias.bmp");
    char source[SOURCE_PATH_BUFFER];
    second->GetSourcePath(source, sizeof source);
    ASSERT_EQ(::link(source, alias.c_str()), 0);
    const std::vector<std::uint8_t> sourceBytes = kiln_test::ReadFileBytes(source);
    const char* own[] = {oldTarget.c_str(), alias.c_str()};
    // Nor may two objects go to one file, which would keep only the second.
    const char* twice[] = {newTarget.c_str(), newTarget.c_str()};
    for (const char* const* refused : {own, twice})
    {
        m_boxes.clear();
        EXPECT_EQ(
            WriteObjectsAsLrgFiles(objects, refused, 2, 0, RES_PER_INCH, 72.0, nullptr, nullptr),
            0);
        EXPECT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(kiln_test::ReadFileBytes(source), sourceBytes);
        EXPECT_EQ(m_scratch.ReadFile("one.lrg"), "the user's old file");
        EXPECT_FALSE(kiln_test::FileExists(newTarget));
    }

    const char* targets[] = {oldTarget.c_str(), newTarget.c_str()};
    int cancel = -1;
    ASSERT_EQ(WriteObjectsAsLrgFiles(objects, targets, 2, 0, RES_PER_INCH, 72.0, nullptr, &cancel),
              1);
    EXPECT_EQ(cancel, 0);
    std::unique_ptr<CObjectLayer> one = OpenAs(oldTarget, FILE_FORMAT_LRG, 1);
    std::unique_ptr<CObjectLayer> two = OpenAs(newTarget, FILE_FORMAT_LRG, 1);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(CountDifferences(one.get(), 140, 100, 3), 0);
    EXPECT_EQ(CountDifferences(two.get(), 90, 200, 3), 0);
    std::vector<std::string> after = FolderNames();
    EXPECT_EQ(after.size(), before.size() + 2); // the new target and the alias, nothing else
}

} // namespace
