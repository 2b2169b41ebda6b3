// The File commands' reading, converting and importing over real files of each kind: a file
// becomes a one-object composition, a file becomes an LRG file but never over itself, and an
// imported object arrives in the document's colour mode or not at all.
#include "kiln/testing/composition_fixture.h"

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include "kiln/app/application_base.h"
#include "kiln/app/file_commands.h"
#include "kiln/color/color_table.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/files.h"
#include "kiln/tiles/tile_services.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Four colours far apart, so that the nearest entry of each is itself.
constexpr std::uint8_t COLORS[4][3] = {{0, 0, 0}, {255, 255, 255}, {250, 10, 10}, {20, 30, 240}};

int ColorAt(int x, int y)
{
    return (x / 3 + y * 2) % 4;
}

// The four colours repeated over the table, moved on by `shift` places.
void FillFourColors(CColorTable* table, int shift = 0)
{
    for (int i = 0; i < 256; ++i)
    {
        const std::uint8_t* c = COLORS[(i + shift) % 4];
        table->SetEntry(i, c[0], c[1], c[2]);
    }
}

using ObjectPtr = std::unique_ptr<CObjectLayer, CObjectDeleter>;

class FileCommandsTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        w32::HarnessResetDialogs();
        w32::HarnessSetScreenSize(640, 480);
        w32::InstallCommonDialogs();
        SetOpenFileRegistry(&m_openFiles);
        g_levelFileSourceService.Install(&GetLrgLevelFileSource());
        m_app.SetLockImage(0);
    }
    void TearDown() override
    {
        w32::HarnessResetDialogs();
        SetOpenFileRegistry(nullptr);
        CCompositionFixture::TearDown();
    }

    // An image of the pattern's colours written as the format: indexed for GIF, else RGB.
    std::string WriteImage(const char* name, int format, int width = 40, int height = 30)
    {
        const bool indexed = format == FILE_FORMAT_GIF;
        formats_test::CMemoryImage image(indexed ? COLOR_MODE_INDEXED : COLOR_MODE_RGB, width,
                                         height, indexed ? 1 : 3);
        if (indexed)
        {
            CColorTable table;
            FillFourColors(&table);
            image.SetTable(table);
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < image.m_header.m_planes; ++c)
                    image.At(c, x, y) = indexed ? static_cast<std::uint8_t>(ColorAt(x, y))
                                                : COLORS[ColorAt(x, y)][c];
        const std::string path = m_folder / name;
        EXPECT_EQ(WriteImageFile(format, path.c_str(), image.m_header, &image, CWriteOptions()),
                  FILE_OK);
        return path;
    }
    std::string WriteLrg(const char* name)
    {
        const std::string tiff = WriteImage("for-lrg.tif", FILE_FORMAT_TIFF);
        const std::string path = m_folder / name;
        int cancelled = 0;
        EXPECT_EQ(ConvertImageFileToLrg(tiff.c_str(), FILE_FORMAT_TIFF, 0, path.c_str(), 0,
                                        &cancelled),
                  FILE_OK);
        return path;
    }
    // Wrong RGB pixels of the object against the pattern.
    static int WrongRgbPixels(CObjectLayer* object)
    {
        int wrong = 0;
        for (int y = 0; y < object->GetLevel0Height(); ++y)
            for (int x = 0; x < object->GetLevel0Width(); ++x)
                for (int c = 0; c < 3; ++c)
                    wrong += LevelPixel(object->GetLevel0(), x, y, c) != COLORS[ColorAt(x, y)][c];
        return wrong;
    }
    // The next file dialog gets this name typed, or Cancel for an empty one.
    void AnswerFileDialog(const std::string& name)
    {
        w32::HarnessQueueDialogScript(
            [this, name](const w32::HarnessDialog& d)
            {
                m_dialogTitles.push_back(d.m_caption);
                if (name.empty())
                    w32::HarnessPressCancel(d.m_hwnd);
                else
                    w32::HarnessFileDialogChoose(d.m_hwnd, name.c_str());
            });
    }

    CApplicationBase m_app;
    COpenFileRegistry m_openFiles;
    kiln_test::CScratchFolder m_folder{"file-commands"};
    std::vector<std::string> m_dialogTitles;
};

TEST_F(FileCommandsTest, EachKindOfFileBecomesACompositionOfOneSelectedObject)
{
    struct CCase
    {
        const char* name;
        int format;
        int mode;
        int kiln;
        bool table;
    };
    const CCase cases[] = {
        {"photo.tif", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 0, false},
        {"photo.png", FILE_FORMAT_PNG, COLOR_MODE_RGB, 0, false},
        {"photo.gif", FILE_FORMAT_GIF, COLOR_MODE_INDEXED, 0, true},
        {"photo.lrg", FILE_FORMAT_LRG, COLOR_MODE_RGB, 1, false},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        const std::string path =
            k.format == FILE_FORMAT_LRG ? WriteLrg(k.name) : WriteImage(k.name, k.format);
        m_app.SetLockImage(k.kiln);
        int reported = -1;
        CompositionPtr c(ReadImageComposition(m_app, path.c_str(), k.format, &reported));
        ASSERT_TRUE(c);
        EXPECT_EQ(reported, 0);
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(40, 30));
        EXPECT_EQ(c->GetColorMode(), k.mode);
        EXPECT_EQ(c->IsKilnMode(), k.kiln);
        EXPECT_EQ(c->GetColorTable() != nullptr, k.table);
        ASSERT_EQ(c->GetObjectCount(), 1);
        CObjectLayer* object = c->GetObject(0);
        EXPECT_TRUE(object->IsSelected());
        EXPECT_EQ(object->IsLocked(), k.kiln) << "locked as the preference says";
        EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(0, 0));
        if (k.format == FILE_FORMAT_TIFF)
            EXPECT_EQ(WrongRgbPixels(object), 0);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadIsReportedOnceAndGivesNothing)
{
    kiln_test::WriteFileText(m_folder / "broken.png", "not a png file");
    for (const std::string& path : {m_folder / "missing.tif", m_folder / "broken.png"})
    {
        SCOPED_TRACE(path);
        m_boxes.clear();
        int reported = 0;
        int format = 0;
        ASSERT_TRUE(FormatFromFileName(path.c_str(), &format));
        EXPECT_EQ(ReadImageComposition(m_app, path.c_str(), format, &reported), nullptr);
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(m_boxes.size(), 1u);
    }
}

TEST_F(FileCommandsTest, AConversionNeverWritesOverItsOwnSource)
{
    const std::string tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
    const auto before = kiln_test::ReadFileBytes(tiff);
    ASSERT_EQ(::link(tiff.c_str(), (m_folder / "other-name.tif").c_str()), 0);
    fs::create_symlink(tiff, m_folder / "linked.tif");
    fs::create_directory(m_folder / "sub");
    struct CCase
    {
        std::string destination;
        bool refused;
    };
    const CCase cases[] = {
        {tiff, true},
        {m_folder / "other-name.tif", true},
        {m_folder / "linked.tif", true},
        {m_folder / "sub/../photo.tif", true},
        {m_folder / "photo.lrg", false},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.destination);
        m_boxes.clear();
        EXPECT_EQ(RefuseConversionOntoSource(tiff.c_str(), k.destination.c_str()), k.refused);
        EXPECT_EQ(ConvertFileToLrg(m_app, tiff.c_str(), FILE_FORMAT_TIFF, k.destination.c_str()),
                  k.refused ? 0 : 1);
        if (k.refused)
        {
            char name[PATH_BUFFER] = "";
            GetFileNamePart(name, k.destination.c_str());
            ASSERT_EQ(m_boxes.size(), 2u);
            EXPECT_EQ(m_boxes[0], "File '" + std::string(name) +
                                      "' is in use.\nPlease select another file.");
        }
        else
        {
            EXPECT_TRUE(m_boxes.empty());
        }
        EXPECT_EQ(kiln_test::ReadFileBytes(tiff), before) << "the source is untouched";
    }
    int reported = 0;
    CompositionPtr lrg(
        ReadImageComposition(m_app, (m_folder / "photo.lrg").c_str(), FILE_FORMAT_LRG, &reported));
    ASSERT_TRUE(lrg);
    EXPECT_EQ(WrongRgbPixels(lrg->GetObject(0)), 0);
}

TEST_F(FileCommandsTest, AnIndexedFileIntoAnRgbDocumentTakesItsOwnTable)
{
    const std::string gif = WriteImage("four.gif", FILE_FORMAT_GIF);
    CompositionPtr document = MakeComposition(200, 100, COLOR_MODE_RGB);
    int resident = -1;
    ObjectPtr object(
        ReadImportedObject(m_app, gif.c_str(), FILE_FORMAT_GIF, *document, &resident));
    ASSERT_TRUE(object);
    EXPECT_EQ(resident, 0);
    EXPECT_EQ(WrongRgbPixels(object.get()), 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileCommandsTest, AnRgbFileIntoAnIndexedDocumentMapsOntoTheDocumentsTable)
{
    const std::string tiff = WriteImage("four.tif", FILE_FORMAT_TIFF);
    // The document's table holds the four colours at other places than the file's pattern.
    CColorTable* table = new CColorTable;
    FillFourColors(table, 1);
    CompositionPtr document(new CComposition(200, 100, 1, 72.0, 1, COLOR_MODE_INDEXED,
                                             MakeZeroColor(COLOR_MODE_INDEXED), 0, table));
    int resident = 0;
    ObjectPtr object(
        ReadImportedObject(m_app, tiff.c_str(), FILE_FORMAT_TIFF, *document, &resident));
    ASSERT_TRUE(object);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const std::uint8_t* e = table->GetEntry(LevelPixel(object->GetLevel0(), x, y, 0));
            wrong += e[0] != COLORS[ColorAt(x, y)][0] || e[2] != COLORS[ColorAt(x, y)][2];
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FileCommandsTest, AWorkBufferThatCannotBeHadFailsTheImportWithOutOfMemory)
{
    const std::string tiff = WriteImage("four.tif", FILE_FORMAT_TIFF);
    CColorTable* table = new CColorTable;
    FillFourColors(table);
    CompositionPtr document(new CComposition(200, 100, 1, 72.0, 1, COLOR_MODE_INDEXED,
                                             MakeZeroColor(COLOR_MODE_INDEXED), 0, table));
    kiln_test::CRefusingHeap::RefuseSize(32768);
    int resident = 0;
    EXPECT_EQ(ReadImportedObject(m_app, tiff.c_str(), FILE_FORMAT_TIFF, *document, &resident),
              nullptr);
    kiln_test::CRefusingHeap::Disarm();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Out of memory");
    EXPECT_EQ(document->GetObjectCount(), 0);
}

TEST_F(FileCommandsTest, AKilnDocumentImportsAnOtherFileOnlyAsTheLrgFileTheUserNames)
{
    const std::string tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
    const std::string lrg = m_folder / "named.lrg";
    CompositionPtr document = MakeComposition(200, 100, COLOR_MODE_RGB, 1);
    int resident = 0;

    // Cancel: nothing is converted and nothing read.
    AnswerFileDialog("");
    EXPECT_EQ(ReadImportedObject(m_app, tiff.c_str(), FILE_FORMAT_TIFF, *document, &resident),
              nullptr);
    ASSERT_EQ(m_dialogTitles.size(), 1u);
    EXPECT_EQ(m_dialogTitles[0], GetFileTypeSaveTitle(FILE_FORMAT_LRG));
    EXPECT_FALSE(kiln_test::FileExists(lrg));
    EXPECT_TRUE(m_boxes.empty());

    // The source itself as the destination: refused with 1023.
    const auto before = kiln_test::ReadFileBytes(tiff);
    AnswerFileDialog(tiff);
    EXPECT_EQ(ReadImportedObject(m_app, tiff.c_str(), FILE_FORMAT_TIFF, *document, &resident),
              nullptr);
    EXPECT_EQ(kiln_test::ReadFileBytes(tiff), before);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back(), "File 'photo.tif' is in use.\nPlease select another file.");

    // A new name: the LRG file is written and the object stands on it in place.
    m_boxes.clear();
    AnswerFileDialog(lrg);
    ObjectPtr object(
        ReadImportedObject(m_app, tiff.c_str(), FILE_FORMAT_TIFF, *document, &resident));
    ASSERT_TRUE(object);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(object->IsKilnMode());
    EXPECT_EQ(resident, 0);
    char source[SOURCE_PATH_BUFFER] = "";
    object->GetSourcePath(source, sizeof source);
    EXPECT_EQ(std::string(source), lrg);
}

TEST_F(FileCommandsTest, ADirectDocumentReadsAnLrgFileIntoMemory)
{
    const std::string lrg = WriteLrg("photo.lrg");
    CompositionPtr document = MakeComposition(200, 100, COLOR_MODE_RGB, 0);
    int resident = 0;
    ObjectPtr object(
        ReadImportedObject(m_app, lrg.c_str(), FILE_FORMAT_LRG, *document, &resident));
    ASSERT_TRUE(object);
    EXPECT_EQ(resident, 1);
    EXPECT_FALSE(object->IsKilnMode());
    EXPECT_TRUE(m_dialogTitles.empty()) << "no dialog for an LRG file";
}

} // namespace
