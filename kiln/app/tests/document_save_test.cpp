// A document's Save, Save As, Export and Revert through the real file formats, with the Save
// Image dialog scripted: every format written, and every failure leaving the previous file
// byte for byte as it was and the document as it was.
#include "kiln/resources/string_ids.h"
#include "kiln/testing/crop_question.h"
#include "kiln/testing/image_document_fixture.h"

#include "kiln/app/format_services.h"
#include "kiln/document/document_output.h"
#include "kiln/document/document_save.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/testing/files.h"
#include "kiln/testing/freed_blocks.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/outside_readers.h"
#include "kiln/testing/refusing_heap.h"

#include <win32_harness.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using kiln_test::CRefusingHeap;

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

int Pattern(int x, int y, int c)
{
    return (x * 5 + y * 3 + c * 70) & 0xff;
}

// The Save Image dialog answering from a script; an empty script cancels.
class CScriptedSaveDialogs final : public IDocumentSaveDialogs
{
public:
    struct Answer
    {
        std::string m_path;
        int m_format;
    };
    int FormatSupportsImage(int format, int colorMode, int channelCount, int pxdAllowed) override
    {
        return GetFormatsDocumentSaveDialogs().FormatSupportsImage(format, colorMode, channelCount,
                                                                   pxdAllowed);
    }
    int RunSaveImageDialog(char* name, CDocumentSaveOptions* options) override
    {
        m_defaults.emplace_back(name);
        m_offered.push_back(options->m_format);
        m_whole.push_back(options->m_wholeDocument);
        if (m_answers.empty())
            return 0;
        Answer answer = m_answers.front();
        m_answers.pop_front();
        std::snprintf(name, DOCUMENT_TEXT_SIZE, "%s", answer.m_path.c_str());
        options->m_format = answer.m_format;
        return 1;
    }
    std::deque<Answer> m_answers;
    std::vector<std::string> m_defaults;
    std::vector<int> m_offered;
    std::vector<int> m_whole;
};

// The real formats, except that files cannot be opened as objects while m_refuseOpen is set
// and objects stop being written from the export m_refuseExport on.
class CFailingReopenFormats final : public IDocumentFileFormats
{
public:
    IDocumentFileFormats& Real() { return GetFormatsDocumentFiles(); }
    int IsRenderedSaveFormat(int format) override { return Real().IsRenderedSaveFormat(format); }
    int GetLoadFlag() override { return Real().GetLoadFlag(); }
    std::int64_t GetSureFileTiles(int format, std::int64_t tiles) override
    {
        return Real().GetSureFileTiles(format, tiles);
    }
    int EstimateObjectRenderTiles(CObjectLayer* object, int level, std::int64_t* render,
                                  std::int64_t* output) override
    {
        return Real().EstimateObjectRenderTiles(object, level, render, output);
    }
    int ExportComposite(CComposition* c, const char* path, const CDocumentSaveBlock& block,
                        int rows, int* cancelled) override
    {
        return Real().ExportComposite(c, path, block, rows, cancelled);
    }
    int ExportObject(CObjectLayer* object, const char* path, const CDocumentSaveBlock& block,
                     int* cancelled) override
    {
        if (m_refuseExport && ++m_exports >= m_refuseExport)
            return 0;
        return Real().ExportObject(object, path, block, cancelled);
    }
    CObjectLayer* OpenImageFileAsObject(const char* path, int format, int undoDepth, int option,
                                        int kilnMode, CReadFileInfo* info, CPathCollection* paths,
                                        int* cancelled) override
    {
        ++m_opens;
        if (m_refuseOpen)
            return nullptr;
        return Real().OpenImageFileAsObject(path, format, undoDepth, option, kilnMode, info, paths,
                                            cancelled);
    }
    int m_refuseOpen = 0;
    int m_opens = 0;
    // The export (counting from 1) from which on objects are not written; 0 never.
    int m_refuseExport = 0;
    int m_exports = 0;
};

// A folder this process cannot make files in, for as long as the object lives. The tests run
// as root, whom permissions do not stop, so the process takes an ordinary user's rights.
class CUnwritableFolder
{
public:
    explicit CUnwritableFolder(const std::string& folder) : m_folder(folder)
    {
        ::chmod(m_folder.c_str(), 0555);
        m_wasRoot = ::geteuid() == 0;
        if (m_wasRoot)
            m_dropped = ::seteuid(65534) == 0;
    }
    ~CUnwritableFolder()
    {
        if (m_dropped)
            (void)::seteuid(0);
        ::chmod(m_folder.c_str(), 0755);
    }
    bool Holds() const { return !m_wasRoot || m_dropped; }

private:
    std::string m_folder;
    bool m_wasRoot = false;
    bool m_dropped = false;
};

class DocumentSaveTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        ASSERT_FALSE(m_folder.Path().empty());
        kiln_test::RemoveSettingsFile();
        SetOpenFileRegistry(&m_openFiles);
        g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
        g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
        g_documentFileFormatsService.Install(&m_formats);
        g_documentSaveDialogsService.Install(&m_dialogs);
    }
    void TearDown() override
    {
        CRefusingHeap::Disarm();
        for (CImageDocument* document : m_documents)
            delete document;
        m_documents.clear();
        CImageDocumentFixture::TearDown();
        SetOpenFileRegistry(nullptr);
    }

    // A patterned object covering the canvas (or `object` large) at `at`.
    CComposition* MakePatterned(int mode = COLOR_MODE_RGB, CIntPoint object = {WIDTH, HEIGHT},
                                int channels = 0, CIntPoint at = {0, 0})
    {
        CComposition* c =
            new CComposition(WIDTH, HEIGHT, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, nullptr);
        const int n = channels ? channels : GetModeChannelCount(mode);
        auto* layer = new CObjectLayer(object.x, object.y, mode, MakeWhiteColor(mode), n, 3, 0);
        for (int ch = 0; ch < n; ++ch)
            PaintLevel(layer->GetLevel0(), ch, [ch](int x, int y) { return Pattern(x, y, ch); });
        layer->SetSelected(1);
        EXPECT_TRUE(c->AddObject(layer, at));
        c->MarkObjectsModified(1);
        return c;
    }
    CImageDocument* Open(CComposition* c, const std::string& path, int format)
    {
        auto* document = new CImageDocument(c, CIntPoint(640, 480),
                                            path.empty() ? nullptr : path.c_str(), format);
        m_documents.push_back(document);
        return document;
    }
    void Close(CImageDocument* document)
    {
        m_documents.erase(std::find(m_documents.begin(), m_documents.end(), document));
        delete document;
    }
    static std::string PathOf(const CImageDocument* document)
    {
        return document->GetFilePath();
    }
    std::string Previous(const std::string& name)
    {
        const std::string path = m_folder / name;
        EXPECT_TRUE(kiln_test::WriteFileText(path, "the previous file"));
        return path;
    }
    static bool Unchanged(const std::string& path)
    {
        return kiln_test::ReadFileText(path) == "the previous file";
    }
    // Nothing but the named files is left in the folder.
    int FolderEntries() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(m_folder.Path()))
            ++n;
        return n;
    }
    bool Said(const std::string& text) const
    {
        return std::any_of(m_boxes.begin(), m_boxes.end(),
                           [&](const w32::HarnessMessageBox& box)
                           { return box.m_text.find(text) == 0; });
    }
    std::string Texts() const
    {
        std::string all;
        for (const w32::HarnessMessageBox& box : m_boxes)
            all += "[" + box.m_text + "]";
        return all;
    }
    static int Count(const std::vector<std::string>& calls, const char* call)
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The formats whose writers render a flattened RGB image.
    static std::vector<int> RenderedFormats()
    {
        std::vector<int> formats;
        for (int f = 0; f <= FILE_FORMAT_TEXTURES; ++f)
            if (f != FILE_FORMAT_LRG && IsRenderedSaveFormat(f) && HasImageWriter(f) &&
                FormatSupportsImage(f, COLOR_MODE_RGB, 3, 0))
                formats.push_back(f);
        return formats;
    }
    static std::string Extension(int format) { return "." + GetFileTypeExtension(format); }

    COpenFileRegistry m_openFiles;
    kiln_test::CScratchFolder m_folder{"document-save"};
    CFailingReopenFormats m_formats;
    CScriptedSaveDialogs m_dialogs;
    std::vector<CImageDocument*> m_documents;
};

TEST_F(DocumentSaveTest, AnUnchangedDocumentIsNotWrittenEvenUntitled)
{
    for (const std::string& path : {std::string(), Previous("same.tif")})
    {
        CImageDocument* document = Open(MakePatterned(), path, FILE_FORMAT_TIFF);
        document->GetComposition()->MarkObjectsModified(0);
        m_windows.m_calls.clear();
        EXPECT_EQ(document->Save(), 1);
        EXPECT_TRUE(m_dialogs.m_defaults.empty());
        EXPECT_EQ(Count(m_windows.m_calls, "repaint"), 0);
    }
    EXPECT_TRUE(Unchanged(m_folder / "same.tif"));
}

TEST_F(DocumentSaveTest, SaveWritesItsOwnFileWithoutAskingAndKeepsTiffAlpha)
{
    const std::string path = Previous("photo.tif");
    CImageDocument* document = Open(MakePatterned(), path, FILE_FORMAT_TIFF);
    m_windows.m_calls.clear();
    ASSERT_EQ(document->Save(), 1);
    EXPECT_TRUE(m_dialogs.m_defaults.empty()) << "no dialog for a titled single object";
    EXPECT_FALSE(Unchanged(path));
    EXPECT_FALSE(document->GetComposition()->IsModified());
    EXPECT_EQ(PathOf(document), path);
    char value[SETTING_VALUE_LENGTH + 1];
    ReadSettingRaw(value, IDS_KEY_TIFF_ALPHA, "");
    EXPECT_STREQ(value, "true");
    // The title once as the document takes the path, once with the refresh.
    const std::pair<const char*, int> refreshes[] = {
        {"zoom checks", 2}, {"repaint", 1}, {"all refreshes", 1}, {"info", 1}};
    for (const auto& [call, times] : refreshes)
        EXPECT_EQ(Count(m_windows.m_calls, call), times) << call;
    EXPECT_EQ(FolderEntries(), 1) << "no temporary file is left";

    int cancelled = 0;
    CompositionPtr back(ReopenDocumentFile(path.c_str(), FILE_FORMAT_TIFF, &cancelled));
    ASSERT_NE(back, nullptr);
    CObjectLayer* object = back->GetObject(0);
    ASSERT_EQ(object->GetSize(), CIntPoint(WIDTH, HEIGHT));
    int wrong = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            for (int ch = 0; ch < 3; ++ch)
                wrong += LevelPixel(object->GetLevel0(), x, y, ch) != Pattern(x, y, ch);
    EXPECT_EQ(wrong, 0);
}

TEST_F(DocumentSaveTest, ATransformThatCannotBeCommittedStopsTheSave)
{
    const std::string path = Previous("moved.tif");
    CImageDocument* document = Open(MakePatterned(), path, FILE_FORMAT_TIFF);
    CObjectLayer* object = document->GetComposition()->GetObject(0);
    int cancelled = 0;
    ASSERT_EQ(object->TransformObjectLevels(CMatrix2x2(2.0, 0.0, 0.0, 2.0), 0, &cancelled), 1);
    ASSERT_NE(object->GetUntransformedCopy(), nullptr);
    CRefusingHeap::RefuseAll();
    EXPECT_EQ(document->Save(), 0);
    CRefusingHeap::Disarm();
    EXPECT_TRUE(Unchanged(path)) << "neither geometry may be written half";
    EXPECT_TRUE(document->GetComposition()->IsModified());
    EXPECT_TRUE(m_dialogs.m_defaults.empty());

    // Once it commits, the transformed object, larger than the canvas now, is written cropped.
    ASSERT_EQ(document->Save(), 1);
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(2 * WIDTH, 2 * HEIGHT));
    CompositionPtr back(ReopenDocumentFile(path.c_str(), FILE_FORMAT_TIFF, &cancelled));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetObject(0)->GetSize(), CIntPoint(WIDTH, HEIGHT));
}

TEST_F(DocumentSaveTest, AReadOnlyFileIsRefusedAndKept)
{
    const std::string path = Previous("locked.tif");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    CImageDocument* document = Open(MakePatterned(), path, FILE_FORMAT_TIFF);
    EXPECT_EQ(document->Save(), 0);
    EXPECT_TRUE(Said("This is a read only file.\n You will not be able to save it."));
    EXPECT_TRUE(Unchanged(path));
    EXPECT_TRUE(document->GetComposition()->IsModified());
    EXPECT_TRUE(m_dialogs.m_defaults.empty());
    ::chmod(path.c_str(), 0644);
}

// Files may grow no further than a few bytes, as on a disk that fills while it is written.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(DocumentSaveTest, AWriteTheDiskRefusesIsSaidOnceWithTheFileAndTheCause)
{
    const int formats[] = {FILE_FORMAT_PNG, FILE_FORMAT_BMP, FILE_FORMAT_JPEG, FILE_FORMAT_LRG,
                           FILE_FORMAT_PXD};
    for (int format : formats)
    {
        SCOPED_TRACE(format);
        const std::string path = Previous("picture" + Extension(format));
        CComposition* c = MakePatterned();
        if (format == FILE_FORMAT_PXD)
        {
            ASSERT_TRUE(c->AddObject(NewObject(20, 10), CIntPoint(5, 5)));
        }
        CImageDocument* document = Open(c, "", FILE_FORMAT_PXD);
        m_dialogs.m_answers.push_back({path, format});
        m_boxes.clear();
        const int entries = FolderEntries();
        {
            CFileSizeLimit full(64);
            EXPECT_EQ(document->SaveAs(), 0);
        }
        EXPECT_EQ(Texts(), "[Cannot write 'picture" + Extension(format) + "'.\n" +
                               std::strerror(EFBIG) + "]");
        EXPECT_TRUE(Unchanged(path));
        EXPECT_EQ(FolderEntries(), entries) << "no temporary is left";
        EXPECT_TRUE(document->GetComposition()->IsModified());
        Close(document);
    }
}

// The room a save needs on the target's volume: the whole image for a format that stores every
// pixel as it is, nothing ahead for one that compresses (its write fails cleanly when the
// volume fills).
TEST_F(DocumentSaveTest, AFileThatMayBeCompressedIsNotRefusedForItsUncompressedSize)
{
    struct Case
    {
        int format;
        bool written;
    };
    const Case cases[] = {
        {FILE_FORMAT_PNG, true}, {FILE_FORMAT_TIFF, true}, {FILE_FORMAT_BMP, false}};
    // 1024 x 1024 white: 3 MB as it is, a few KB compressed, on a volume with 1 MB free.
    w32::SetTestDiskSpace(true, 1024 * 1024, 1024ull * 1024 * 1024);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.format);
        const std::string path = Previous("white" + Extension(k.format));
        auto* c = new CComposition(1024, 1024, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* layer =
            new CObjectLayer(1024, 1024, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
        for (int ch = 0; ch < 3; ++ch)
            PaintLevel(layer->GetLevel0(), ch, [](int, int) { return 255; });
        layer->SetSelected(1);
        ASSERT_TRUE(c->AddObject(layer, CIntPoint(0, 0)));
        c->MarkObjectsModified(1);
        CImageDocument* document = Open(c, "", FILE_FORMAT_PXD);
        m_dialogs.m_answers.push_back({path, k.format});
        m_boxes.clear();
        EXPECT_EQ(document->SaveAs(), k.written ? 1 : 0) << Texts();
        EXPECT_EQ(Unchanged(path), !k.written);
        if (k.written)
        {
            EXPECT_TRUE(m_boxes.empty()) << Texts();
            // Another program reads the whole white picture.
            int width = 0, height = 0;
            const kiln_test::Bytes rgb = kiln_test::DecodeRgb(path, &width, &height);
            EXPECT_EQ(width, 1024);
            EXPECT_EQ(height, 1024);
            EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 255), 1024 * 1024 * 3);
        }
        else
            EXPECT_EQ(Texts(), "[File requires 3 MB on volume\nOnly 1 MB are available]");
        Close(document);
    }
    w32::SetTestDiskSpace(false, 0, 0);
}

TEST_F(DocumentSaveTest, SaveAsWritesEveryRenderedFormatAndAnUnwritableFolderKeepsTheOldFile)
{
    const std::vector<int> formats = RenderedFormats();
    ASSERT_GE(formats.size(), 6u);
    for (int format : formats)
    {
        const std::string path = Previous("picture" + Extension(format));
        {
            CImageDocument* document = Open(MakePatterned(), "", FILE_FORMAT_PXD);
            m_dialogs.m_answers.push_back({path, format});
            CUnwritableFolder unwritable(m_folder.Path());
            ASSERT_TRUE(unwritable.Holds());
            EXPECT_EQ(document->SaveAs(), 0) << format;
            EXPECT_TRUE(document->GetComposition()->IsModified());
            EXPECT_FALSE(document->HasFilePath());
        }
        EXPECT_TRUE(Unchanged(path)) << format;
        // Said once, with the file's name and the system's reason.
        EXPECT_EQ(Texts(), "[Cannot write 'picture" + Extension(format) + "'.\n" +
                               std::strerror(EACCES) + "]")
            << format;
        m_boxes.clear();

        CImageDocument* document = Open(MakePatterned(), "", FILE_FORMAT_PXD);
        m_dialogs.m_answers.push_back({path, format});
        ASSERT_EQ(document->SaveAs(), 1) << format;
        EXPECT_EQ(m_dialogs.m_defaults.back(),
                  "Untitled-" + std::to_string(document->GetUntitledNumber()));
        EXPECT_FALSE(Unchanged(path)) << format;
        EXPECT_EQ(PathOf(document), path);
        EXPECT_EQ(document->GetFileFormat(), format);
        EXPECT_FALSE(document->GetComposition()->IsModified());
        if (HasImageReader(format))
        {
            int cancelled = 0;
            CompositionPtr back(ReopenDocumentFile(path.c_str(), format, &cancelled));
            ASSERT_NE(back, nullptr) << format;
            EXPECT_EQ(back->GetObject(0)->GetSize(), CIntPoint(WIDTH, HEIGHT)) << format;
        }
    }
    EXPECT_EQ(FolderEntries(), static_cast<int>(formats.size()));
}

TEST_F(DocumentSaveTest, ARefusingHeapNeverCostsThePreviousFile)
{
    // Save As of one object as TIFF, of two objects as PXD, and Export of the flattened
    // document: each run with fewer allocations allowed fails, and leaves all as it was.
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::string path = Previous(kind == 1 ? "pair.pxd" : "heap.tif");
        const int format = kind == 1 ? FILE_FORMAT_PXD : FILE_FORMAT_TIFF;
        const int entries = FolderEntries();
        int succeeded = 0;
        int failures = 0;
        for (int allowed = 0; !succeeded && allowed < 20000; allowed += 1 + allowed / 4)
        {
            CComposition* c = MakePatterned();
            if (kind == 1)
            {
                CObjectLayer* second = NewObject(20, 10);
                ASSERT_TRUE(c->AddObject(second, CIntPoint(5, 5)));
            }
            CImageDocument* document = Open(c, "", FILE_FORMAT_PXD);
            m_dialogs.m_answers.assign({{path, format}});
            int cancelled = 0;
            CRefusingHeap::RefuseAfter(allowed);
            int ok = kind == 2 ? document->ExportAs(format, &cancelled) : document->SaveAs();
            CRefusingHeap::Disarm();
            if (ok)
            {
                succeeded = 1;
                EXPECT_FALSE(Unchanged(path));
                break;
            }
            ++failures;
            ASSERT_TRUE(Unchanged(path)) << kind << " allowed " << allowed;
            EXPECT_TRUE(document->GetComposition()->IsModified());
            EXPECT_FALSE(document->HasFilePath());
            ASSERT_EQ(FolderEntries(), entries) << "a temporary file was left at " << allowed;
            Close(document);
        }
        EXPECT_TRUE(succeeded) << kind;
        EXPECT_GT(failures, 0) << kind;
    }
}

TEST_F(DocumentSaveTest, ExportWritesTheFlattenedDocumentAndLeavesItModified)
{
    for (int format : RenderedFormats())
    {
        const std::string path = Previous("export" + Extension(format));
        // Smaller than the canvas, so that the white around it is part of the file.
        CImageDocument* document = Open(MakePatterned(COLOR_MODE_RGB, {40, 30}, 0, {10, 10}),
                                        m_folder / "doc.pxd", FILE_FORMAT_PXD);
        {
            m_dialogs.m_answers.push_back({path, format});
            CUnwritableFolder unwritable(m_folder.Path());
            int cancelled = 0;
            EXPECT_EQ(document->ExportAs(format, &cancelled), 0) << format;
        }
        EXPECT_TRUE(Unchanged(path)) << format;
        m_dialogs.m_answers.push_back({path, format});
        int cancelled = 0;
        ASSERT_EQ(document->ExportAs(format, &cancelled), 1) << format;
        EXPECT_EQ(m_dialogs.m_offered.back(), format);
        EXPECT_EQ(m_dialogs.m_whole.back(), 1);
        EXPECT_TRUE(document->GetComposition()->IsModified());
        EXPECT_EQ(PathOf(document), m_folder / "doc.pxd");
        EXPECT_EQ(document->GetFileFormat(), FILE_FORMAT_PXD);
        if (HasImageReader(format))
        {
            CompositionPtr back(ReopenDocumentFile(path.c_str(), format, &cancelled));
            ASSERT_NE(back, nullptr) << format;
            EXPECT_EQ(back->GetObject(0)->GetSize(), CIntPoint(WIDTH, HEIGHT)) << format;
        }
    }
}

TEST_F(DocumentSaveTest, APathInUseIsRefusedUntilAnotherIsChosen)
{
    const std::string used = Previous("used.tif");
    int handle = NO_FILE;
    ASSERT_TRUE(m_openFiles.Open(&handle, used.c_str()));
    const std::string other = m_folder / "other.tif";
    CImageDocument* document = Open(MakePatterned(), "", FILE_FORMAT_PXD);
    m_dialogs.m_answers.assign({{used, FILE_FORMAT_TIFF}, {other, FILE_FORMAT_TIFF}});
    ASSERT_EQ(document->SaveAs(), 1);
    EXPECT_TRUE(Said("File 'used.tif' is in use."));
    ASSERT_EQ(m_dialogs.m_defaults.size(), 2u);
    EXPECT_EQ(m_dialogs.m_defaults[1], "used.tif");
    EXPECT_TRUE(Unchanged(used));
    EXPECT_EQ(PathOf(document), other);
    m_openFiles.Release(handle);

    // A cancelled dialog writes nothing and fails.
    CImageDocument* second = Open(MakePatterned(), "", FILE_FORMAT_PXD);
    EXPECT_EQ(second->SaveAs(), 0);
    EXPECT_TRUE(second->GetComposition()->IsModified());
}

TEST_F(DocumentSaveTest, AnUntitledDocumentOfSeveralObjectsIsOfferedAsAWholePxd)
{
    CComposition* c = MakePatterned();
    ASSERT_TRUE(c->AddObject(NewObject(20, 10), CIntPoint(5, 5)));
    const std::string path = Previous("pair.pxd");
    CImageDocument* document = Open(c, "", FILE_FORMAT_TIFF);
    m_dialogs.m_answers.push_back({path, FILE_FORMAT_PXD});
    ASSERT_EQ(document->Save(), 1);
    ASSERT_EQ(m_dialogs.m_offered.size(), 1u);
    EXPECT_EQ(m_dialogs.m_offered[0], FILE_FORMAT_PXD);
    EXPECT_EQ(m_dialogs.m_whole[0], 1);
    EXPECT_EQ(document->GetFileFormat(), FILE_FORMAT_PXD);
    int cancelled = 0;
    CompositionPtr back(ReadPxdFile(path.c_str(), &cancelled));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetObjectCount(), 2);
    // A second save writes the document's own file again without asking.
    document->GetComposition()->MarkObjectsModified(1);
    ASSERT_EQ(document->Save(), 1);
    EXPECT_EQ(m_dialogs.m_offered.size(), 1u);
}

// A document of two objects saved under a raster format's name is a file of that format holding
// the composite, as Export writes it; the document keeps its own state, since the file does not
// hold its objects: untitled, unsaved, still asking to be saved.
TEST_F(DocumentSaveTest, SeveralObjectsSavedAsARasterFormatWriteTheComposite)
{
    struct CCase
    {
        int format;
        const char* magic;
        const char* identified;
        bool lossy;
    };
    const CCase cases[] = {
        {FILE_FORMAT_PNG, "\x89PNG", "PNG", false},
        {FILE_FORMAT_JPEG, "\xFF\xD8\xFF", "JPEG", true},
        {FILE_FORMAT_TIFF, "II*", "TIFF", false},
        {FILE_FORMAT_BMP, "BM", "BMP3", false},
    };
    const CIntPoint at(10, 8);
    const CIntPoint size(30, 20);
    // The composite: the pattern, and the second object's grey over it.
    auto expected = [&](int x, int y, int c)
    {
        const bool inside = x >= at.x && x < at.x + size.x && y >= at.y && y < at.y + size.y;
        return inside ? 40 : Pattern(x, y, c);
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.identified);
        CComposition* c = MakePatterned();
        CObjectLayer* second = NewObject(size.x, size.y);
        for (int ch = 0; ch < 3; ++ch)
            PaintLevel(second->GetLevel0(), ch, [](int, int) { return 40; });
        ASSERT_TRUE(c->AddObject(second, at));
        CImageDocument* document = Open(c, "", FILE_FORMAT_PXD);
        const std::string path = m_folder / ("pair" + Extension(k.format));
        m_dialogs.m_answers.push_back({path, k.format});
        ASSERT_EQ(document->SaveAs(), 1) << Texts();
        EXPECT_EQ(m_dialogs.m_offered.back(), FILE_FORMAT_PXD) << "the dialog opens on PXD";
        EXPECT_EQ(m_dialogs.m_whole.back(), 1);

        const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(path);
        const std::string magic = k.magic;
        ASSERT_GE(bytes.size(), magic.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(magic.size())),
                  magic);
        EXPECT_EQ(kiln_test::Identify(path, "%m"), k.identified);
        int width = 0, height = 0;
        const kiln_test::Bytes rgb = kiln_test::DecodeRgb(path, &width, &height);
        ASSERT_EQ(width, WIDTH);
        ASSERT_EQ(height, HEIGHT);
        auto decoded = [&](int x, int y, int ch)
        { return rgb[(static_cast<std::size_t>(y) * WIDTH + x) * 3 + ch]; };
        int worst = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(worst, std::abs(decoded(x, y, ch) - expected(x, y, ch)));
        if (k.lossy)
        {
            // The pattern's sharp wraps ring and its colours are subsampled, but the brightness
            // of every 16 x 16 block stays.
            auto luma = [](int r, int g, int b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
            for (int by = 0; by < HEIGHT; by += 16)
                for (int bx = 0; bx < WIDTH; bx += 16)
                {
                    double got = 0, wanted = 0;
                    for (int y = by; y < by + 16; ++y)
                        for (int x = bx; x < bx + 16; ++x)
                        {
                            got += luma(decoded(x, y, 0), decoded(x, y, 1), decoded(x, y, 2));
                            wanted += luma(expected(x, y, 0), expected(x, y, 1), expected(x, y, 2));
                        }
                    EXPECT_NEAR(got / 256, wanted / 256, 4) << bx << "," << by;
                }
            EXPECT_NEAR(decoded(at.x + size.x / 2, at.y + size.y / 2, 1), 40, 6);
        }
        else
            EXPECT_EQ(worst, 0);

        // The document is still its two objects, not yet saved anywhere.
        EXPECT_EQ(document->GetComposition()->GetObjectCount(), 2);
        EXPECT_FALSE(document->HasFilePath());
        EXPECT_EQ(document->GetFileFormat(), FILE_FORMAT_PXD);
        EXPECT_TRUE(document->GetComposition()->IsModified());
        Close(document);
    }
    EXPECT_EQ(FolderEntries(), 4) << "no temporary file is left";
}

TEST_F(DocumentSaveTest, AnObjectLargerThanTheCanvasWithAlphaAsksHowToCrop)
{
    CCountingCropQuestion crop;
    g_cropOptionsService.Install(&crop);
    for (int answer = 0; answer < 2; ++answer)
    {
        crop.m_answer = answer;
        const std::string path = Previous("large.tif");
        CImageDocument* document =
            Open(MakePatterned(COLOR_MODE_RGB, {WIDTH + 30, HEIGHT + 20}, 4), "", FILE_FORMAT_PXD);
        m_dialogs.m_answers.push_back({path, FILE_FORMAT_TIFF});
        ASSERT_EQ(document->SaveAs(), 1) << answer;
        EXPECT_EQ(crop.m_asked, answer + 1);
        int cancelled = 0;
        CompositionPtr back(ReopenDocumentFile(path.c_str(), FILE_FORMAT_TIFF, &cancelled));
        ASSERT_NE(back, nullptr);
        CObjectLayer* object = back->GetObject(0);
        // Cropped: the canvas without alpha; whole: the object with its alpha channel.
        EXPECT_EQ(object->GetSize(),
                  answer ? CIntPoint(WIDTH, HEIGHT) : CIntPoint(WIDTH + 30, HEIGHT + 20));
        EXPECT_EQ(object->GetChannelCount(), answer ? 3 : 4);
    }
    g_cropOptionsService.Remove();
}

class DocumentLrgSaveTest : public DocumentSaveTest
{
protected:
    // A Kiln-mode document whose one object reads the LRG file it was saved as.
    CImageDocument* OpenLrgDocument(const std::string& path)
    {
        CComposition* c = MakePatterned();
        const char* targets[] = {path.c_str()};
        CObjectList* old = nullptr;
        int cancelled = 0;
        EXPECT_TRUE(c->ConvertToKilnMode(&old, targets, &cancelled));
        if (old)
        {
            old->RemoveAll(true);
            delete old;
        }
        c->MarkObjectsModified(1);
        return Open(c, path, FILE_FORMAT_LRG);
    }
    static int WrongPixels(CObjectLayer* object)
    {
        int wrong = 0;
        for (int y = 0; y < HEIGHT; y += 3)
            for (int x = 0; x < WIDTH; x += 3)
                for (int ch = 0; ch < 3; ++ch)
                    wrong += LevelPixel(object->GetLevel0(), x, y, ch) != Pattern(x, y, ch);
        return wrong;
    }
};

TEST_F(DocumentSaveTest, SaveObjectsAsWritesEachSelectedObjectAsItsOwnLrgFile)
{
    CComposition* c = MakePatterned();
    CObjectLayer* second = NewObject(20, 10);
    ASSERT_TRUE(second->SetName("Small"));
    second->SetSelected(1);
    ASSERT_TRUE(c->AddObject(second, CIntPoint(5, 5)));
    CObjectLayer* unselected = NewObject(8, 8);
    ASSERT_TRUE(c->AddObject(unselected, CIntPoint(1, 1)));
    unselected->SetSelected(0);
    CImageDocument* document = Open(c, m_folder / "doc.pxd", FILE_FORMAT_PXD);
    const std::string first = Previous("first.lrg");
    const std::string small = Previous("small.lrg");

    // The second write fails: the first file is written, the second kept.
    m_dialogs.m_answers.assign({{first, FILE_FORMAT_LRG}, {small, FILE_FORMAT_LRG}});
    m_formats.m_refuseExport = 2;
    EXPECT_EQ(document->SaveObjectsAsFiles(), 0);
    EXPECT_FALSE(Unchanged(first));
    EXPECT_TRUE(Unchanged(small));
    EXPECT_TRUE(m_boxes.empty()) << "a writer that fails has said why itself: " << Texts();
    m_formats.m_refuseExport = 0;

    m_dialogs.m_answers.assign({{first, FILE_FORMAT_LRG}, {small, FILE_FORMAT_LRG}});
    m_dialogs.m_defaults.clear();
    ASSERT_EQ(document->SaveObjectsAsFiles(), 1) << Texts();
    ASSERT_EQ(m_dialogs.m_defaults.size(), 2u) << "the unselected object is not asked for";
    EXPECT_NE(std::find(m_dialogs.m_defaults.begin(), m_dialogs.m_defaults.end(), "Small"),
              m_dialogs.m_defaults.end());
    EXPECT_EQ(m_dialogs.m_offered[1], FILE_FORMAT_LRG);
    EXPECT_EQ(m_dialogs.m_whole[1], 0);
    EXPECT_FALSE(Unchanged(small));
    EXPECT_EQ(FolderEntries(), 2);
    EXPECT_TRUE(document->GetComposition()->IsModified());
    EXPECT_EQ(PathOf(document), m_folder / "doc.pxd");

    // A cancelled dialog ends the command.
    m_dialogs.m_answers.clear();
    EXPECT_EQ(document->SaveObjectsAsFiles(), 0);
    EXPECT_EQ(m_dialogs.m_defaults.size(), 3u);
}

// A flattened document's current path goes into its LRG file, and comes back as the current
// path of the composition that reading the file makes, whether it is reopened or reverted to.
TEST_F(DocumentLrgSaveTest, AnLrgFileKeepsTheCurrentPathThroughReopeningAndRevert)
{
    CComposition* c = MakePatterned();
    CObjectLayer* second = NewObject(20, 10);
    for (int ch = 0; ch < 3; ++ch)
        PaintLevel(second->GetLevel0(), ch, [](int, int) { return 40; });
    ASSERT_TRUE(c->AddObject(second, CIntPoint(5, 5)));
    auto* paths = new CPathCollection;
    auto* path = new CPath;
    int index = 0;
    for (CRealPoint p : {CRealPoint(2, 3), CRealPoint(90, 4), CRealPoint(47, 60)})
        ASSERT_TRUE(path->AddAnchor(p, &index));
    path->SetClosed(1);
    ASSERT_TRUE(paths->AppendPath(path));
    ASSERT_TRUE(paths->SetName("Cut"));
    ASSERT_TRUE(c->PutPath(0, paths, 1));
    const std::string file = m_folder / "flat.lrg";
    int cancelled = 0;
    ASSERT_EQ(SaveDocumentForBatch(c, FILE_FORMAT_LRG, file.c_str(), &cancelled), 1) << Texts();
    CompositionPtr written(c);

    CompositionPtr back(ReopenDocumentFile(file.c_str(), FILE_FORMAT_LRG, &cancelled));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsKilnMode());
    ASSERT_NE(back->GetCurrentPathEntry(), nullptr);
    EXPECT_TRUE(back->GetCurrentPathEntry()->Equals(*paths));
    EXPECT_STREQ(back->GetCurrentPathEntry()->GetName(), "Cut");
    back.reset();

    // A document of that file without paths gets the file's path back when it reverts.
    CImageDocument* document = Open(MakePatterned(), file, FILE_FORMAT_LRG);
    ASSERT_EQ(document->GetComposition()->GetCurrentPathEntry(), nullptr);
    EXPECT_EQ(document->Revert(), 1);
    CPathCollection* current = document->GetComposition()->GetCurrentPathEntry();
    ASSERT_NE(current, nullptr) << Texts();
    EXPECT_TRUE(current->Equals(*paths));
    EXPECT_EQ(document->GetComposition()->GetPathList()->GetCount(), 1);
}

TEST_F(DocumentLrgSaveTest, AFailedReopenKeepsTheObjectAndTheFile)
{
    const std::string path = m_folder / "sky.lrg";
    CImageDocument* document = OpenLrgDocument(path);
    ASSERT_TRUE(document->IsKilnMode());
    const kiln_test::Bytes before = kiln_test::ReadFileBytes(path);
    ASSERT_FALSE(before.empty());
    CObjectLayer* object = document->GetComposition()->GetObject(0);
    object->GetLevel0()->ReleaseAllTiles();

    m_formats.m_refuseOpen = 1;
    EXPECT_EQ(document->Save(), 0);
    EXPECT_EQ(m_formats.m_opens, 1) << Texts();
    EXPECT_TRUE(m_dialogs.m_defaults.empty()) << "its own file is written over";
    EXPECT_EQ(kiln_test::ReadFileBytes(path), before);
    EXPECT_EQ(FolderEntries(), 1);
    ASSERT_EQ(document->GetComposition()->GetObjectCount(), 1);
    EXPECT_EQ(document->GetComposition()->GetObject(0), object);
    EXPECT_EQ(WrongPixels(object), 0) << "the object still reads its file";
    EXPECT_TRUE(document->GetComposition()->IsModified());
    EXPECT_FALSE(
        IsPathInUse(&m_openFiles, path.c_str(), FILE_FORMAT_LRG, document->GetComposition()));
    EXPECT_EQ(m_openFiles.GetUseCount(path.c_str()), 1);

    m_formats.m_refuseOpen = 0;
    ASSERT_EQ(document->Save(), 1);
    ASSERT_EQ(document->GetComposition()->GetObjectCount(), 1);
    CObjectLayer* fresh = document->GetComposition()->GetObject(0);
    EXPECT_TRUE(fresh->IsSelected());
    EXPECT_EQ(WrongPixels(fresh), 0);
    EXPECT_FALSE(document->GetComposition()->IsModified());
    EXPECT_EQ(m_openFiles.GetUseCount(path.c_str()), 1);
    EXPECT_EQ(m_openFiles.GetEntryCount(), 1) << "the old file is closed";
    EXPECT_EQ(FolderEntries(), 1);
}

TEST_F(DocumentLrgSaveTest, ADirectSingleObjectSavedAsLrgBecomesAKilnDocument)
{
    const std::string path = m_folder / "direct.lrg";
    CImageDocument* document = Open(MakePatterned(), "", FILE_FORMAT_PXD);
    m_dialogs.m_answers.push_back({path, FILE_FORMAT_LRG});
    ASSERT_EQ(document->SaveAs(), 1);
    EXPECT_TRUE(document->IsKilnMode());
    EXPECT_EQ(PathOf(document), path);
    EXPECT_EQ(document->GetFileFormat(), FILE_FORMAT_LRG);
    EXPECT_FALSE(document->GetComposition()->IsModified());
    CObjectLayer* object = document->GetComposition()->GetObject(0);
    char source[SOURCE_PATH_BUFFER];
    object->GetSourcePath(source, sizeof source);
    EXPECT_EQ(std::string(source), path);
    EXPECT_EQ(WrongPixels(object), 0);
}

// A document of several tiles whose object holds a record that reads its neighbours, saved
// as an LRG file in either mode with one worker and with four: the files are alike byte for
// byte, whether the objects' level 0 was replayed on the pool before the rows were written.
TEST_F(DocumentLrgSaveTest, AnLrgSaveWritesTheSameBytesWithOneAndManyWorkers)
{
    const std::int32_t sharpen[] = {-1, -2, -1, -2, 13, -2, -1, -2, -1, 1, -12};
    for (bool kiln : {false, true})
    {
        SCOPED_TRACE(kiln);
        kiln_test::Bytes files[2];
        const int workers[2] = {1, 4};
        for (int run = 0; run < 2; ++run)
        {
            SetTilePassWorkers(workers[run]);
            CompositionPtr c(new CComposition(300, 260, 1, 300.0, 0, COLOR_MODE_RGB,
                                              MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr));
            auto* layer =
                new CObjectLayer(300, 260, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
            for (int ch = 0; ch < 3; ++ch)
                PaintLevel(layer->GetLevel0(), ch,
                           [ch](int x, int y) { return Pattern(x, y * 2 + x / 7, ch); });
            ASSERT_TRUE(c->AddObject(layer, {0, 0}));
            if (kiln)
            {
                const std::string source = m_folder / ("source" + std::to_string(run) + ".lrg");
                const char* targets[] = {source.c_str()};
                CObjectList* old = nullptr;
                int cancelled = 0;
                ASSERT_TRUE(c->ConvertToKilnMode(&old, targets, &cancelled));
                old->RemoveAll(true);
                delete old;
            }
            ASSERT_TRUE(c->GetObject(0)->RecordOperationInts(OP_CONVOLVE_3X3, sharpen, 11));
            const std::string path = m_folder / ("saved" + std::to_string(run) + ".lrg");
            int cancelled = 0;
            ASSERT_EQ(SaveDocumentForBatch(c.get(), FILE_FORMAT_LRG, path.c_str(), &cancelled), 1);
            files[run] = kiln_test::ReadFileBytes(path);
        }
        SetTilePassWorkers(0);
        EXPECT_GT(files[0].size(), static_cast<std::size_t>(300 * 260 * 3 / 2));
        EXPECT_TRUE(files[0] == files[1]);
    }
}

TEST_F(DocumentSaveTest, RevertReadsTheFileAgainAndKeepsTheDocumentOnFailure)
{
    const std::string path = m_folder / "doc.pxd";
    {
        CompositionPtr saved(MakePatterned());
        int cancelled = 0;
        ASSERT_EQ(WritePxdFile(saved.get(), path.c_str(), &cancelled), 1);
    }
    CImageDocument* document = Open(MakePatterned(), path, FILE_FORMAT_PXD);
    CComposition* edited = document->GetComposition();
    ASSERT_TRUE(edited->AddObject(NewObject(20, 10), CIntPoint(5, 5)));

    // A damaged file and a missing one leave the document as it is.
    const kiln_test::Bytes good = kiln_test::ReadFileBytes(path);
    ASSERT_TRUE(kiln_test::WriteFileText(path, "Kiln FORMAT damaged"));
    EXPECT_EQ(document->Revert(), 1);
    EXPECT_EQ(document->GetComposition(), edited);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(document->Revert(), 1);
    EXPECT_EQ(document->GetComposition(), edited);
    EXPECT_TRUE(Said("Cannot open " + path));
    EXPECT_EQ(m_shell.m_workCheck, 0);
    EXPECT_GE(Count(m_shell.m_calls, "menus"), 2);

    ASSERT_TRUE(kiln_test::WriteFileBytes(path, good));
    m_windows.m_calls.clear();
    EXPECT_EQ(document->Revert(), 1);
    ASSERT_NE(document->GetComposition(), edited);
    EXPECT_EQ(document->GetComposition()->GetObjectCount(), 1);
    EXPECT_FALSE(document->GetComposition()->IsModified());
    EXPECT_EQ(static_cast<int>(document->GetUndoRecord()->m_kind), 18);
    EXPECT_EQ(m_shell.m_colorCheck, COLOR_MODE_RGB);
    EXPECT_EQ(Count(m_windows.m_calls, "invalidate"), 1);

    // An untitled document changes nothing but the checks.
    CImageDocument* untitled = Open(MakePatterned(), "", FILE_FORMAT_PXD);
    CComposition* own = untitled->GetComposition();
    const int menus = Count(m_shell.m_calls, "menus");
    EXPECT_EQ(untitled->Revert(), 1);
    EXPECT_EQ(untitled->GetComposition(), own);
    EXPECT_EQ(Count(m_shell.m_calls, "menus"), menus + 1);
}

// What another program's reader says of a TIFF file: its size as libtiff's tiffinfo reads it.
std::string TiffSize(const std::string& path)
{
    const std::string command = "tiffinfo '" + path + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string text;
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        text.append(chunk, n);
    if (::pclose(pipe) != 0)
        return "";
    const std::size_t at = text.find("Image Width: ");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

TEST_F(DocumentSaveTest, SaveAsExportAndSaveObjectsAsRefuseAReadOnlyFile)
{
    const std::string path = Previous("locked.tif");
    const std::string lrg = Previous("locked.lrg");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(lrg.c_str(), 0444), 0);
    const char* readOnly = "This is a read only file.\n You will not be able to save it.";
    for (int command = 0; command < 3; ++command)
    {
        SCOPED_TRACE(command);
        m_boxes.clear();
        CImageDocument* document = Open(MakePatterned(), "", FILE_FORMAT_PXD);
        int cancelled = 0;
        int written = 1;
        if (command == 0)
        {
            m_dialogs.m_answers.assign({{path, FILE_FORMAT_TIFF}});
            written = document->SaveAs();
        }
        else if (command == 1)
        {
            m_dialogs.m_answers.assign({{path, FILE_FORMAT_TIFF}});
            written = document->ExportAs(FILE_FORMAT_TIFF, &cancelled);
        }
        else
        {
            m_dialogs.m_answers.assign({{lrg, FILE_FORMAT_LRG}});
            written = document->SaveObjectsAsFiles();
        }
        EXPECT_EQ(written, 0);
        EXPECT_TRUE(Said(readOnly)) << Texts();
        EXPECT_TRUE(document->GetComposition()->IsModified());
        EXPECT_FALSE(document->HasFilePath());
    }
    EXPECT_TRUE(Unchanged(path));
    EXPECT_TRUE(Unchanged(lrg));
    EXPECT_EQ(FolderEntries(), 2);
    ::chmod(path.c_str(), 0644);
    ::chmod(lrg.c_str(), 0644);
}

TEST_F(DocumentSaveTest, ALinkedFileIsUpdatedWhereItLiesAndTheLinkStays)
{
    m_folder.MakeFolder("real");
    m_folder.MakeFolder("links");
    const std::string tif = Previous("real/photo.tif");
    const std::string pxd = Previous("real/pair.pxd");
    ASSERT_EQ(::symlink("../real/photo.tif", (m_folder / "links/photo.tif").c_str()), 0);
    ASSERT_EQ(::symlink((m_folder / "real/pair.pxd").c_str(),
                        (m_folder / "links/pair.pxd").c_str()),
              0);
    // Save of a single object as TIFF, and of two objects as PXD, through the link.
    CImageDocument* single = Open(MakePatterned(), m_folder / "links/photo.tif", FILE_FORMAT_TIFF);
    ASSERT_EQ(single->Save(), 1) << Texts();
    CComposition* c = MakePatterned();
    ASSERT_TRUE(c->AddObject(NewObject(20, 10), CIntPoint(5, 5)));
    CImageDocument* pair = Open(c, m_folder / "links/pair.pxd", FILE_FORMAT_PXD);
    ASSERT_EQ(pair->Save(), 1) << Texts();
    // Save As onto the link of the TIFF file.
    CImageDocument* other = Open(MakePatterned(), "", FILE_FORMAT_PXD);
    m_dialogs.m_answers.assign({{m_folder / "links/photo.tif", FILE_FORMAT_TIFF}});
    ASSERT_EQ(other->SaveAs(), 1) << Texts();
    for (const char* link : {"links/photo.tif", "links/pair.pxd"})
        EXPECT_TRUE(std::filesystem::is_symlink(m_folder / link)) << link;
    EXPECT_FALSE(Unchanged(tif));
    EXPECT_FALSE(Unchanged(pxd));
    EXPECT_EQ(TiffSize(tif), "Image Width: 96 Image Length: 64");
    int cancelled = 0;
    CompositionPtr back(ReadPxdFile(pxd.c_str(), &cancelled));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetObjectCount(), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "real"),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "links"),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(DocumentSaveTest, LongPathsSaveToExactlyThatPath)
{
    // Nested folders make paths longer than the 255 bytes of the old text buffers.
    const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b');
    m_folder.MakeFolder(deep);
    struct Case
    {
        std::string name;
        int format;
        int objects;
    } cases[] = {
        {std::string(250, 'n'), FILE_FORMAT_TIFF, 1},
        {deep + "/" + std::string(96, 'p') + ".tif", FILE_FORMAT_TIFF, 1},
        {deep + "/" + std::string(96, 'q') + ".pxd", FILE_FORMAT_PXD, 2},
        // A Direct-mode object saved as LRG turns into a Kiln object over that file.
        {deep + "/" + std::string(96, 'r') + ".lrg", FILE_FORMAT_LRG, 1},
    };
    for (const Case& c : cases)
    {
        const std::string path = Previous(c.name);
        SCOPED_TRACE(path.size());
        // A file whose name is the path cut where the old buffers cut it must stay untouched.
        const std::string cut = path.substr(0, DOCUMENT_TEXT_SIZE - 1);
        const bool cutIsAFile = path.size() > cut.size() && cut.back() != '/';
        if (cutIsAFile)
        {
            ASSERT_TRUE(kiln_test::WriteFileText(cut, "the previous file"));
        }
        CComposition* composition = MakePatterned();
        if (c.objects == 2)
        {
            ASSERT_TRUE(composition->AddObject(NewObject(20, 10), CIntPoint(5, 5)));
        }
        CImageDocument* document = Open(composition, path, c.format);
        ASSERT_EQ(document->Save(), 1) << Texts();
        EXPECT_FALSE(Unchanged(path));
        EXPECT_EQ(PathOf(document), path);
        if (cutIsAFile)
        {
            EXPECT_TRUE(Unchanged(cut));
        }
        if (c.format == FILE_FORMAT_TIFF)
        {
            EXPECT_EQ(TiffSize(path), "Image Width: 96 Image Length: 64");
        }
        int cancelled = 0;
        CompositionPtr back(ReopenDocumentFile(path.c_str(), c.format, &cancelled));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetObjectCount(), c.objects);
        // Revert reads the whole path too.
        m_boxes.clear();
        EXPECT_EQ(document->Revert(), 1);
        EXPECT_FALSE(Said("Cannot open")) << Texts();
        EXPECT_FALSE(document->GetComposition()->IsModified());
    }
}

TEST_F(DocumentSaveTest, ASaveLeavesTheUsersFilesAndRemovesWhatAKilledSaveLeft)
{
    const std::string path = Previous("photo.tif");
    const std::string killed = kiln_test::LeaveTemporaryOfKilledSave(path);
    ASSERT_FALSE(killed.empty());
    // Named like the temporaries of older versions.
    const char* users[] = {"KilnBackup", "KilnPhotos", "Kiln.ini.backup", "KilnAb12Cd"};
    for (const char* name : users)
        Previous(name);
    CImageDocument* document = Open(MakePatterned(), path, FILE_FORMAT_TIFF);
    ASSERT_EQ(document->Save(), 1) << Texts();
    for (const char* name : users)
        EXPECT_TRUE(Unchanged(m_folder / name)) << name;
    EXPECT_FALSE(kiln_test::FileExists(killed));
    EXPECT_EQ(FolderEntries(), 5);
}

TEST_F(DocumentLrgSaveTest, AnLrgFileOfALongOrLinkedPathIsSavedWhereItIs)
{
    const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b');
    m_folder.MakeFolder(deep);
    m_folder.MakeFolder("real");
    const std::string far = m_folder / (deep + "/" + std::string(90, 's') + ".lrg");
    const std::string real = m_folder / "real/sky.lrg";
    const std::string link = m_folder / "sky.lrg";
    CImageDocument* first = OpenLrgDocument(real);
    Close(first);
    ASSERT_EQ(::symlink("real/sky.lrg", link.c_str()), 0);
    for (const std::string& path : {far, link})
    {
        SCOPED_TRACE(path.size());
        CImageDocument* document = OpenLrgDocument(path);
        ASSERT_TRUE(document->IsKilnMode());
        document->GetComposition()->MarkObjectsModified(1);
        ASSERT_EQ(document->Save(), 1) << Texts();
        EXPECT_EQ(PathOf(document), path);
        ASSERT_EQ(document->GetComposition()->GetObjectCount(), 1);
        EXPECT_EQ(WrongPixels(document->GetComposition()->GetObject(0)), 0);
        Close(document);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "real"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / deep),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace

namespace
{

// Revert reads the saved file back through the application's file formats.
using DocumentUndoTest = CImageDocumentFixture;
using kiln_test::CAN_SEE_FREES;
using kiln_test::IsFreed;

TEST_F(DocumentUndoTest, RevertUndoExchangesTheCompositions)
{
    w32test::CScratchFolder folder("revert-undo");
    const std::string path = folder / "revert.tif";
    constexpr int TIFF = 7;
    CompositionPtr made = MakeComposition(64, 64);
    DocumentPtr d(new CImageDocument(made.release(), CIntPoint(1200, 900), path.c_str(), TIFF));
    AddObject(d.get(), 64, 64);
    d->GetComposition()->MarkObjectsModified(1);
    ASSERT_EQ(d->Save(), 1);
    CComposition* saved = d->GetComposition();
    saved->GetObject(0)->SetOpacity(40);
    saved->MarkObjectsModified(1);
    ASSERT_EQ(d->Revert(), 1);
    CComposition* reverted = d->GetComposition();
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_NE(reverted, saved);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_REVERT);
    ASSERT_EQ(d->Undo(), 1);
    EXPECT_EQ(d->GetComposition(), saved);
    EXPECT_EQ(d->GetComposition()->GetObject(0)->GetOpacity(), 40);
    ASSERT_EQ(d->Redo(), 1);
    EXPECT_EQ(d->GetComposition(), reverted);
    d->ClearUndo();
    if (CAN_SEE_FREES)
    {
        EXPECT_TRUE(IsFreed(saved)) << "the composition before Revert goes with the record";
    }
    EXPECT_FALSE(IsFreed(reverted));
}

} // namespace
