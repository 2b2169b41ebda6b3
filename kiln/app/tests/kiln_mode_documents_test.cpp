// The documents and the file formats together, through the services the composition root
// installs: a Direct-mode composition moved into the Kiln mode over real LRG files and back,
// a Kiln-mode PXD document reopened with its sources after it moved, and a document flattened
// into an LRG file with its current path.
#include "kiln/testing/composition_fixture.h"

#include "kiln/app/format_services.h"
#include "kiln/document/document_output.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/document_lrg.h"
#include "kiln/formats/estimates.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

class CCancellingQuestion final : public ISourceFileQuestion
{
public:
    int AskForFile(const char*, int, char*) override
    {
        ++m_asked;
        return 0;
    }
    int m_asked = 0;
};

int Pattern(int x, int y, int c)
{
    return (x * 7 + y * 3 + c * 50) & 0xff;
}

class KilnModeDocumentsTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        // Source files are shared through the registry the engine's start makes.
        SetOpenFileRegistry(&m_openFiles);
        g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
        g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
        g_sourceFileQuestionService.Install(&m_question);
    }
    void TearDown() override
    {
        g_sourceFileQuestionService.Remove();
        CCompositionFixture::TearDown();
        SetOpenFileRegistry(nullptr);
        g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
    }
    // A Direct-mode document with one patterned object of 150 x 100 at (10, 20).
    CompositionPtr MakeDocument()
    {
        CompositionPtr c = MakeComposition(300, 200);
        CObjectLayer* object = NewObject(150, 100);
        for (int ch = 0; ch < 3; ++ch)
            PaintLevel(object->GetLevel0(), ch, [ch](int x, int y) { return Pattern(x, y, ch); });
        EXPECT_TRUE(c->AddObject(object, CIntPoint(10, 20)));
        return c;
    }
    // Every pixel of the object's level 0 is f of the pattern.
    static void ExpectPixels(CObjectLayer* object, int (*f)(int), const char* what)
    {
        CTiledImage* level = object->GetLevel0();
        ASSERT_EQ(level->GetWidth(), 150) << what;
        ASSERT_EQ(level->GetHeight(), 100) << what;
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 150; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    wrong += LevelPixel(level, x, y, ch) != f(Pattern(x, y, ch));
        EXPECT_EQ(wrong, 0) << what;
    }
    static int Same(int v) { return v; }
    static int Inverted(int v) { return 255 - v; }
    std::string SourceOf(CObjectLayer* object)
    {
        char path[SOURCE_PATH_BUFFER];
        object->GetSourcePath(path, sizeof path);
        return path;
    }
    // The one object of the document moved into the Kiln mode over an LRG file at target.
    static bool ConvertToKiln(CComposition* c, const std::string& target)
    {
        const char* targets[] = {target.c_str()};
        CObjectList* old = nullptr;
        int cancelled = 0;
        if (!c->ConvertToKilnMode(&old, targets, &cancelled) || !old || cancelled)
            return false;
        old->RemoveAll(true);
        delete old;
        return true;
    }
    COpenFileRegistry m_openFiles;
    kiln_test::CScratchFolder m_folder{"kiln-mode"};
    CCancellingQuestion m_question;
};

TEST_F(KilnModeDocumentsTest, DirectToKilnModeOverLrgFilesAndBack)
{
    CompositionPtr c = MakeDocument();
    const std::string target = m_folder / "Sky.lrg";
    ASSERT_TRUE(ConvertToKiln(c.get(), target));
    int cancelled = 0;
    EXPECT_TRUE(kiln_test::FileExists(target));
    ASSERT_TRUE(c->IsKilnMode());
    CObjectLayer* object = c->GetObject(0);
    ASSERT_TRUE(object->IsKilnMode());
    EXPECT_EQ(SourceOf(object), target);
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(10, 20));

    // The pixels come back from the file, and stay once detached from it.
    ASSERT_EQ(ConvertToDirectMode(c.get(), &cancelled), 1);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(std::remove(target.c_str()), 0);
    ExpectPixels(object, Same, "detached from the LRG file");
}

TEST_F(KilnModeDocumentsTest, AKilnModePxdReopensWithItsSourcesWhereverTheyMoved)
{
    CompositionPtr c = MakeDocument();
    const std::string lrg = m_folder / "Sky.lrg";
    ASSERT_TRUE(ConvertToKiln(c.get(), lrg));
    int cancelled = 0;
    CObjectLayer* object = c->GetObject(0);
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordInts(OP_INVERT));
    const std::string pxd = m_folder / "doc.pxd";
    ASSERT_EQ(WritePxdFile(c.get(), pxd.c_str(), &cancelled), 1);
    c.reset();

    kiln_test::CScratchFolder moved("kiln-moved");
    const std::string movedPxd = moved / "doc.pxd";
    const std::string movedLrg = moved / "Sky.lrg";
    ASSERT_EQ(std::rename(pxd.c_str(), movedPxd.c_str()), 0);
    ASSERT_EQ(std::rename(lrg.c_str(), movedLrg.c_str()), 0);

    CompositionPtr back(ReadPxdFile(movedPxd.c_str(), &cancelled));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(m_question.m_asked, 0) << "found beside the document without asking";
    ASSERT_TRUE(back->IsKilnMode());
    ASSERT_EQ(back->GetObjectCount(), 1);
    EXPECT_EQ(SourceOf(back->GetObject(0)), movedLrg);
    ASSERT_EQ(ConvertToDirectMode(back.get(), &cancelled), 1);
    ExpectPixels(back->GetObject(0), Inverted, "the history replayed over the moved source");
    back.reset();

    // A source found nowhere is asked for; cancelling the question opens nothing.
    ASSERT_EQ(std::remove(movedLrg.c_str()), 0);
    EXPECT_EQ(ReadPxdFile(movedPxd.c_str(), &cancelled), nullptr);
    EXPECT_EQ(m_question.m_asked, 1);
}

TEST_F(KilnModeDocumentsTest, AFlattenedDocumentKeepsItsPixelsAndItsCurrentPath)
{
    for (int withPath = 0; withPath < 2; ++withPath)
    {
        CompositionPtr c = MakeDocument();
        auto* paths = new CPathCollection;
        if (withPath)
        {
            ASSERT_TRUE(paths->AddAnchorToLastPath(CRealPoint(12, 40)));
            ASSERT_TRUE(paths->AddAnchorToLastPath(CRealPoint(200, 40)));
            ASSERT_TRUE(paths->AddAnchorToLastPath(CRealPoint(199, 151)));
        }
        ASSERT_TRUE(c->PutPath(0, paths, 1));
        c->SetCurrentPathIndex(0);
        const std::string path = m_folder / "flat.lrg";
        int cancelled = 0;
        ASSERT_EQ(WriteDocumentAsLrg(c.get(), path.c_str(), 0, &cancelled, 1), 1) << withPath;

        CLrgOpenInfo info;
        ObjectPtr flat(OpenLrgFile(path.c_str(), 1, 1, &info));
        ASSERT_NE(flat, nullptr) << withPath;
        ASSERT_EQ(flat->GetLevelCount(), LRG_MAX_LEVELS);
        int wrong = 0;
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; x += 3)
            {
                const bool inside = x >= 10 && x < 160 && y >= 20 && y < 120;
                for (int ch = 0; ch < 3; ++ch)
                {
                    const int want = inside ? Pattern(x - 10, y - 20, ch) : 255;
                    wrong += LevelPixel(flat->GetLevel0(), x, y, ch) != want;
                }
            }
        EXPECT_EQ(wrong, 0) << withPath;
        // Level 1 is the 2 x 2 reduction: the white corner stays white.
        EXPECT_EQ(LevelPixel(flat->GetLevel(1), 0, 0, 0), 255);
        flat.reset();

        kiln_test::Bytes bytes = kiln_test::ReadFileBytes(path);
        ASSERT_GE(bytes.size(), static_cast<std::size_t>(LRG_HEADER_BYTES));
        CLrgHeader header;
        ASSERT_EQ(DecodeLrgHeader(bytes.data(), static_cast<std::int64_t>(bytes.size()), &header),
                  FILE_OK);
        if (!withPath)
        {
            EXPECT_EQ(header.m_pathBlockOffset, 0) << "an empty collection writes no block";
            continue;
        }
        ASSERT_GT(header.m_pathBlockOffset, 0);
        EXPECT_EQ(header.m_pathBlockOffset + header.m_pathBlockLength,
                  static_cast<std::int64_t>(bytes.size()));
        int file = NO_FILE;
        ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
        ASSERT_TRUE(FileSeek(file, header.m_pathBlockOffset, SEEK_FROM_START));
        CPathCollection read;
        EXPECT_TRUE(read.Read(file, PATH_RECORD_RESOLUTION));
        FileClose(file);
        EXPECT_TRUE(read.Equals(*c->GetCurrentPathEntry()));
    }
}

} // namespace

namespace
{

TEST_F(KilnModeDocumentsTest, AFailedOrStoppedFlatteningLeavesTheTargetAsItWas)
{
    struct Case
    {
        const char* what;
        bool missingFolder;
        int stopFromPoll;
    };
    const Case cases[] = {
        {"the folder does not exist", true, 0},
        {"the user stops after the first tile row", false, 1},
    };
    for (const Case& k : cases)
    {
        CompositionPtr c = MakeDocument();
        const std::string path = k.missingFolder ? m_folder / "none/flat.lrg" : m_folder / "flat.lrg";
        if (!k.missingFolder)
            kiln_test::WriteFileText(path, "old");
        kiln_test::TestServices().m_progress.m_stopFromPoll = k.stopFromPoll;
        int cancelled = 0;
        EXPECT_EQ(WriteDocumentAsLrg(c.get(), path.c_str(), 0, &cancelled, 1), 0) << k.what;
        kiln_test::TestServices().m_progress.m_stopFromPoll = 0;
        EXPECT_EQ(cancelled, k.stopFromPoll ? 1 : 0) << k.what;
        if (!k.missingFolder)
        {
            EXPECT_EQ(kiln_test::ReadFileText(path), "old") << k.what;
        }
        EXPECT_EQ(c->GetObject(0)->GetUndoDepth(), 3) << k.what << ": the render pass ended";
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            files += entry.is_regular_file();
        EXPECT_EQ(files, k.missingFolder ? 0 : 1) << k.what << ": no temporary file is left";
    }
}

} // namespace

namespace
{

class DocumentOutputTest : public KilnModeDocumentsTest
{
protected:
    void SetUp() override
    {
        KilnModeDocumentsTest::SetUp();
        g_documentFileFormatsService.Install(&GetFormatsDocumentFiles());
    }
    void TearDown() override
    {
        g_documentFileFormatsService.Remove();
        KilnModeDocumentsTest::TearDown();
    }
    // The image of a TIFF file read back as one object.
    static ObjectPtr ReadBack(const std::string& path, int format)
    {
        int cancel = 0;
        return ObjectPtr(OpenImageFileAsObject(path.c_str(), format, 2, 0, 0, nullptr, nullptr,
                                               nullptr, &cancel, nullptr));
    }
    // The 300 x 200 document: the object's pattern at (10, 20) on white.
    static int Flattened(CObjectLayer* image)
    {
        int wrong = 0;
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; x += 3)
            {
                const bool inside = x >= 10 && x < 160 && y >= 20 && y < 120;
                for (int ch = 0; ch < 3; ++ch)
                    wrong += LevelPixel(image->GetLevel0(), x, y, ch) !=
                             (inside ? Pattern(x - 10, y - 20, ch) : 255);
            }
        return wrong;
    }
};

TEST_F(KilnModeDocumentsTest, DirectToKilnToDirectLeavesADirectModeDocument)
{
    CompositionPtr c = MakeDocument();
    const std::string target = m_folder / "Sky.lrg";
    ASSERT_TRUE(ConvertToKiln(c.get(), target));
    ASSERT_TRUE(c->IsKilnMode());
    int cancelled = 0;
    ASSERT_EQ(ConvertToDirectMode(c.get(), &cancelled), 1);
    CObjectList* old = nullptr;
    ASSERT_TRUE(c->SwitchToDirectObjects(&old));
    ASSERT_NE(old, nullptr);
    old->RemoveAll(true);
    delete old;
    EXPECT_FALSE(c->IsKilnMode());
    EXPECT_EQ(c->GetLevelCount(), 1);
    EXPECT_EQ(c->GetCompositeImage()->GetLevelCount(), 1);
    ASSERT_EQ(c->GetObjectCount(), 1);
    CObjectLayer* object = c->GetObject(0);
    EXPECT_FALSE(object->IsKilnMode());
    EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(10, 20));
    // The file can go: the Direct-mode object holds its own pixels.
    ASSERT_EQ(std::remove(target.c_str()), 0);
    ExpectPixels(object, Same, "back in the Direct mode");
    // And the document can move into the Kiln mode again.
    ASSERT_TRUE(ConvertToKiln(c.get(), m_folder / "Again.lrg"));
    EXPECT_TRUE(c->IsKilnMode());
}

TEST_F(DocumentOutputTest, ABatchSaveWritesTheFlattenedDocumentInEitherMode)
{
    for (int kiln = 0; kiln < 2; ++kiln)
        for (int format : {FILE_FORMAT_LRG, FILE_FORMAT_TIFF, FILE_FORMAT_TARGA})
        {
            CompositionPtr c = MakeDocument();
            if (kiln)
            {
                ASSERT_TRUE(ConvertToKiln(c.get(), m_folder / "Sky.lrg"));
            }
            CObjectLayer* own = c->GetCompositeImage();
            const std::string path = m_folder / ("out" + std::to_string(format));
            int cancelled = 0;
            ASSERT_EQ(SaveDocumentForBatch(c.get(), format, path.c_str(), &cancelled), 1)
                << kiln << " " << format;
            EXPECT_EQ(c->GetCompositeImage(), own) << "the document keeps its composite";
            ObjectPtr back = ReadBack(path, format);
            ASSERT_NE(back, nullptr) << kiln << " " << format;
            EXPECT_EQ(Flattened(back.get()), 0) << kiln << " " << format;
            if (format == FILE_FORMAT_LRG)
            {
                CLrgOpenInfo info;
                ObjectPtr lrg(OpenLrgFile(path.c_str(), 1, 1, &info));
                ASSERT_NE(lrg, nullptr);
                EXPECT_EQ(lrg->GetLevelCount(), LRG_MAX_LEVELS) << "seven levels in the file";
            }
            std::remove(path.c_str());
        }
}

TEST_F(DocumentOutputTest, ABatchSaveThatWritesNothingFails)
{
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        CompositionPtr c = MakeDocument();
        if (kiln)
        {
            ASSERT_TRUE(ConvertToKiln(c.get(), m_folder / "Sky.lrg"));
        }
        const std::string path = m_folder / "out.pxd";
        int cancelled = 0;
        EXPECT_EQ(SaveDocumentForBatch(c.get(), FILE_FORMAT_PXD, path.c_str(), &cancelled), 0);
        EXPECT_FALSE(kiln_test::FileExists(path));
        // A stopped write is no success either.
        const std::string tiff = m_folder / "out.tif";
        kiln_test::TestServices().m_progress.m_stopFromPoll = 1;
        EXPECT_EQ(SaveDocumentForBatch(c.get(), FILE_FORMAT_TIFF, tiff.c_str(), &cancelled), 0);
        kiln_test::TestServices().m_progress.m_stopFromPoll = 0;
        EXPECT_EQ(cancelled, 1) << kiln;
        EXPECT_FALSE(kiln_test::FileExists(tiff)) << kiln;
    }
}

TEST_F(DocumentOutputTest, TheBottomObjectIsExportedAsItIs)
{
    CompositionPtr c = MakeDocument();
    ASSERT_TRUE(c->GetObject(0)->RecordInts(OP_INVERT));
    const std::string path = m_folder / "bottom.tif";
    int cancelled = 0;
    ASSERT_EQ(ExportBottomObject(c.get(), FILE_FORMAT_TIFF, path.c_str(), &cancelled), 1);
    ObjectPtr back = ReadBack(path, FILE_FORMAT_TIFF);
    ASSERT_NE(back, nullptr);
    ExpectPixels(back.get(), Inverted, "the object's own size and history");

    CompositionPtr empty = MakeComposition(300, 200);
    EXPECT_EQ(ExportBottomObject(empty.get(), FILE_FORMAT_TIFF, path.c_str(), &cancelled), 0);
}

TEST_F(DocumentOutputTest, RevertingAnImageFileGivesOneSelectedObject)
{
    CompositionPtr c = MakeDocument();
    const std::string tiff = m_folder / "Sky.tif";
    int cancelled = 0;
    ASSERT_EQ(ExportBottomObject(c.get(), FILE_FORMAT_TIFF, tiff.c_str(), &cancelled), 1);
    const std::string lrg = m_folder / "Sea.lrg";
    ASSERT_EQ(ExportBottomObject(c.get(), FILE_FORMAT_LRG, lrg.c_str(), &cancelled), 1);
    struct Case
    {
        const std::string* path;
        int format;
        int kiln;
    };
    for (const Case& k : {Case{&tiff, FILE_FORMAT_TIFF, 0}, Case{&lrg, FILE_FORMAT_LRG, 1}})
    {
        CReopenSettings settings;
        settings.m_lockImage = 1;
        CompositionPtr back(ReopenDocumentFile(k.path->c_str(), k.format, &cancelled, settings));
        ASSERT_NE(back, nullptr) << *k.path;
        EXPECT_EQ(back->IsKilnMode(), k.kiln) << *k.path;
        ASSERT_EQ(back->GetObjectCount(), 1);
        CObjectLayer* object = back->GetObject(0);
        EXPECT_TRUE(object->IsSelected());
        EXPECT_TRUE(object->IsLocked());
        EXPECT_EQ(object->IsKilnMode(), k.kiln);
        EXPECT_EQ(back->GetCompositeImage()->GetLevel0Width(), 150);
        if (k.kiln)
        {
            EXPECT_EQ(SourceOf(object), lrg);
        }
        ASSERT_EQ(ConvertToDirectMode(back.get(), &cancelled), 1);
        ExpectPixels(object, Same, k.path->c_str());
    }
    EXPECT_EQ(ReopenDocumentFile((m_folder / "none.tif").c_str(), FILE_FORMAT_TIFF, &cancelled),
              nullptr);
}

} // namespace

namespace
{

TEST_F(DocumentOutputTest, RenderEstimatesSumThePeakAndAddTheUpperLevels)
{
    CompositionPtr c = MakeDocument();
    CObjectLayer* second = NewObject(40, 30);
    ASSERT_TRUE(c->AddObject(second, CIntPoint(200, 150)));
    std::int64_t first = 0;
    std::int64_t other = 0;
    std::int64_t output = 0;
    ASSERT_TRUE(EstimateObjectRenderTiles(c->GetObject(0), 0, &first, &output));
    ASSERT_TRUE(EstimateObjectRenderTiles(second, 0, &other, &output));
    const std::int64_t planes = 3 * c->GetCompositeImage()->GetLevel0()->GetTileCount();

    std::int64_t render = 0;
    ASSERT_TRUE(c->EstimateLevelRender(0, &render, &output));
    EXPECT_EQ(render, first + other);
    EXPECT_EQ(output, planes);
    ASSERT_TRUE(c->EstimateLevelRenderPeak(0, &render, &output));
    EXPECT_EQ(render, planes + std::max(first, other));
    EXPECT_EQ(output, planes);
    // 300 x 200 has 3 x 2 tiles at level 0, 2 x 1 at level 1 (150 x 100) and one tile at each
    // of the five levels above.
    ASSERT_TRUE(c->EstimateFullRender(&render, &output));
    EXPECT_EQ(render, first + other);
    EXPECT_EQ(output, planes + 3 * (2 + 5));
    // A hidden object is not rendered.
    second->SetVisible(0);
    ASSERT_TRUE(c->EstimateLevelRender(0, &render, &output));
    EXPECT_EQ(render, first);
}

} // namespace
