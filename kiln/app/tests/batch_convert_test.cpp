// Batch conversion over real folders with the real format readers and writers: a mixed folder
// converted to several formats and read back, the files a batch must never write over, the
// notes of what failed, the user's stop, the menu items and the option defaults.
#include "kiln/testing/composition_fixture.h"

#include "kiln/app/batch_convert.h"
#include "kiln/app/format_services.h"
#include "kiln/color/color_table.h"
#include "kiln/document/document_output.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/ui/meter_window.h"

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;
using Names = std::vector<std::string>;

std::string NameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

// Reads each file with the real readers, as the File menu's own reading does.
class CBatchApplication final : public CApplication
{
public:
    CComposition* LoadComposition(const char* path, FileFormatId format, int* reported) override
    {
        m_loaded.push_back(NameOf(path));
        int cancelled = 0;
        CComposition* c = ReopenDocumentFile(path, format, &cancelled);
        *reported = c ? 0 : 1;
        if (m_afterLoad)
            m_afterLoad();
        return c;
    }
    Names m_loaded;
    std::function<void()> m_afterLoad;
};

// The user asks to stop from the first poll at which stopWhen (the levels open) is true on.
class CStoppingProgress final : public IProgress
{
public:
    int Begin(const char*, int, int) override
    {
        ++m_depth;
        return 1;
    }
    void Step() override {}
    void End() override { --m_depth; }
    int PollCancel() override
    {
        if (!m_stopped && m_stopWhen(m_depth))
            m_stopped = true;
        return m_stopped ? 1 : 0;
    }
    int m_depth = 0;
    bool m_stopped = false;
    std::function<bool(int)> m_stopWhen;
};

Rgb PhotoColor(int x, int y)
{
    // Sixteen colours that an indexed conversion keeps exactly.
    return {((x / 10) % 4) * 64, ((y / 10) % 4) * 64, 128};
}
int ScanGray(int x, int y)
{
    return (x * 3 + y * 2) & 255;
}
int LogoIndex(int x, int y)
{
    return (x / 5 + y / 5) % 16;
}
Rgb LogoEntry(int i)
{
    return {i * 16, 255 - i * 16, (i * 7) & 255};
}
Rgb ScanColor(int x, int y)
{
    const int v = ScanGray(x, y);
    return {v, v, v};
}
Rgb LogoColor(int x, int y)
{
    return LogoEntry(LogoIndex(x, y));
}

constexpr int PHOTO_W = 150, PHOTO_H = 100;
constexpr int SCAN_W = 90, SCAN_H = 60;
constexpr int LOGO_W = 40, LOGO_H = 30;

class BatchConvertTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        w32::HarnessUseVirtualClock(true);
        w32::HarnessReset();
        w32::HarnessResetDialogs();
        w32::HarnessSetScreenSize(640, 480);
        // The engine's set-up records the message boxes in m_boxes.
        CCompositionFixture::SetUp();
        SetOpenFileRegistry(&m_openFiles);
        g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
        g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
        CApplicationBase::ResetCommandStates();
        ASSERT_FALSE(m_folder.Path().empty());
    }
    void TearDown() override
    {
        CCompositionFixture::TearDown();
        SetOpenFileRegistry(nullptr);
        g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
        InitBatchConvertDefaults();
        CApplicationBase::ResetCommandStates();
        w32::HarnessReset();
        w32::HarnessResetDialogs();
        kiln_test::RemoveSettingsFile();
    }

    // One object filling a composition of the mode, painted by f (channel, x, y).
    template <class F>
    void WriteImage(const std::string& path, int format, int w, int h, int mode, F f,
                    CColorTable* table = nullptr)
    {
        CompositionPtr c = MakeComposition(w, h, mode);
        if (table)
            c->SetColorTable(table);
        CObjectLayer* object = NewObject(w, h, mode);
        for (int ch = 0; ch < GetModeChannelCount(mode); ++ch)
            PaintLevel(object->GetLevel0(), ch, [&](int x, int y) { return f(ch, x, y); });
        ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
        int cancelled = 0;
        ASSERT_EQ(ExportBottomObject(c.get(), format, path.c_str(), &cancelled), 1) << path;
    }
    void WritePhoto(const std::string& path, int format)
    {
        WriteImage(path, format, PHOTO_W, PHOTO_H, COLOR_MODE_RGB,
                   [](int ch, int x, int y) { return PhotoColor(x, y)[ch]; });
    }
    void WriteScan(const std::string& path, int format)
    {
        WriteImage(path, format, SCAN_W, SCAN_H, COLOR_MODE_GRAY,
                   [](int, int x, int y) { return ScanGray(x, y); });
    }
    void WriteLogo(const std::string& path, int format)
    {
        auto* table = new CColorTable;
        for (int i = 0; i < 256; ++i)
        {
            const Rgb e = LogoEntry(i % 16);
            table->SetEntry(i, static_cast<std::uint8_t>(e[0]), static_cast<std::uint8_t>(e[1]),
                            static_cast<std::uint8_t>(e[2]));
        }
        WriteImage(
            path, format, LOGO_W, LOGO_H, COLOR_MODE_INDEXED,
            [](int, int x, int y) { return LogoIndex(x, y); }, table);
    }

    // The folder of the mixed batch: a TIFF, a grey PNG, an indexed GIF, a damaged PNG, a
    // text file under an image name and a text file.
    void MakeMixedFolder(const kiln_test::CScratchFolder& folder)
    {
        WritePhoto(folder / "photo.tif", FILE_FORMAT_TIFF);
        WriteScan(folder / "scan.png", FILE_FORMAT_PNG);
        WriteLogo(folder / "logo.gif", FILE_FORMAT_GIF);
        kiln_test::Bytes png = kiln_test::ReadFileBytes(folder / "scan.png");
        png.resize(png.size() / 2);
        kiln_test::WriteFileBytes(folder / "broken.png", png);
        folder.WriteFile("letter.bmp", "Dear reader, this is no bitmap at all.");
        folder.WriteFile("notes.txt", "not an image");
    }

    // The picture of a file as RGB, read back with the real readers; empty when unreadable.
    static std::vector<Rgb> ReadBack(const std::string& path, int* width, int* height)
    {
        int format = 0;
        int cancelled = 0;
        EXPECT_TRUE(FormatFromFileName(path.c_str(), &format)) << path;
        CompositionPtr c(ReopenDocumentFile(path.c_str(), format, &cancelled));
        std::vector<Rgb> pixels;
        if (!c || c->GetObjectCount() != 1)
            return pixels;
        CObjectLayer* object = c->GetObject(0);
        CTiledImage* level = object->GetLevel0();
        *width = level->GetWidth();
        *height = level->GetHeight();
        const int mode = c->GetColorMode();
        for (int y = 0; y < *height; ++y)
            for (int x = 0; x < *width; ++x)
            {
                if (mode == COLOR_MODE_RGB)
                    pixels.push_back({LevelPixel(level, x, y, 0), LevelPixel(level, x, y, 1),
                                      LevelPixel(level, x, y, 2)});
                else if (mode == COLOR_MODE_GRAY)
                {
                    const int v = LevelPixel(level, x, y, 0);
                    pixels.push_back({v, v, v});
                }
                else if (mode == COLOR_MODE_INDEXED && c->GetColorTable())
                {
                    const std::uint8_t* e =
                        c->GetColorTable()->GetEntry(LevelPixel(level, x, y, 0));
                    pixels.push_back({e[0], e[1], e[2]});
                }
                else
                    return {};
            }
        return pixels;
    }

    // The number of pixels of the file that differ from expected(x, y).
    template <class F>
    static int WrongPixels(const std::string& path, int w, int h, F expected)
    {
        int width = 0;
        int height = 0;
        std::vector<Rgb> pixels = ReadBack(path, &width, &height);
        EXPECT_EQ(width, w) << path;
        EXPECT_EQ(height, h) << path;
        if (pixels.size() != static_cast<std::size_t>(w) * h)
            return w * h;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += pixels[static_cast<std::size_t>(y) * w + x] != expected(x, y);
        return wrong;
    }

    std::map<std::string, std::string> NotesByFile(const CBatchResult& result)
    {
        std::map<std::string, std::string> notes;
        for (const CBatchNote& note : result.m_notes)
            notes[NameOf(note.m_source)] = note.m_text;
        return notes;
    }

    Names Listing(const std::string& folder) const
    {
        Names names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    COpenFileRegistry m_openFiles;
    kiln_test::CScratchFolder m_folder{"batch"};
    CBatchApplication m_app;
};

TEST_F(BatchConvertTest, AMixedFolderConvertsToEachFormatAndTheOutputsReadBackAsTheSources)
{
    struct Case
    {
        int format;
        const char* ext;
        Names outputs;                            // files written, by name
        std::map<std::string, std::string> notes; // source -> start of its note
    };
    const Case cases[] = {
        {FILE_FORMAT_TIFF,
         "tif",
         {"logo.tif", "scan.tif"},
         {{"broken.png", "broken.png: Cannot open 'broken.png'. The file"},
          {"letter.bmp", "letter.bmp: "},
          {"photo.tif", "photo.tif: it would write over photo.tif"}}},
        {FILE_FORMAT_PNG,
         "png",
         {"logo.png", "photo.png"},
         {{"broken.png", "broken.png: it would write over broken.png"},
          {"letter.bmp", "letter.bmp: "},
          {"scan.png", "scan.png: it would write over scan.png"}}},
        {FILE_FORMAT_GIF,
         "gif",
         {"photo.gif", "scan.gif"},
         {{"broken.png", "broken.png: Cannot open 'broken.png'. The file"},
          {"letter.bmp", "letter.bmp: "},
          {"logo.gif", "logo.gif: it would write over logo.gif"}}},
    };
    for (int asIs = 0; asIs < 2; ++asIs)
        for (const Case& k : cases)
        {
            kiln_test::CScratchFolder folder("batch-mixed");
            MakeMixedFolder(folder);
            const Names before = Listing(folder.Path());
            const std::string context = std::string(k.ext) + (asIs ? " as is" : " flattened");
            CBatchConvertOptions options;
            options.m_writeSingleObjectAsIs = asIs;
            m_app.m_loaded.clear();
            CBatchResult result =
                ConvertFolder(&m_app, folder.Path().c_str(), nullptr, k.format, options);

            EXPECT_EQ(result.m_candidates, 5) << context << ": the text file is no candidate";
            EXPECT_EQ(result.m_converted, 2) << context;
            EXPECT_EQ(result.m_cancelled, 0) << context;
            EXPECT_TRUE(m_boxes.empty()) << context << ": the readers' boxes became notes";
            // Nothing the folder held was touched; only the outputs were added.
            Names expected = before;
            expected.insert(expected.end(), k.outputs.begin(), k.outputs.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Listing(folder.Path()), expected) << context;
            std::map<std::string, std::string> notes = NotesByFile(result);
            ASSERT_EQ(notes.size(), k.notes.size()) << context;
            for (const auto& [file, start] : k.notes)
                EXPECT_EQ(notes[file].rfind(start, 0), 0u) << context << ": " << notes[file];

            for (const std::string& out : k.outputs)
            {
                const std::string path = folder / out;
                if (out.rfind("photo", 0) == 0)
                    EXPECT_EQ(WrongPixels(path, PHOTO_W, PHOTO_H, PhotoColor), 0) << context;
                else if (out.rfind("scan", 0) == 0)
                    EXPECT_EQ(WrongPixels(path, SCAN_W, SCAN_H, ScanColor), 0) << context;
                else
                    EXPECT_EQ(WrongPixels(path, LOGO_W, LOGO_H, LogoColor), 0) << context;
            }
        }
}

TEST_F(BatchConvertTest, LrgFilesAreWrittenAndConvertedOnFromTheKilnMode)
{
    MakeMixedFolder(m_folder);
    kiln_test::CScratchFolder large("batch-lrg");
    CBatchConvertOptions options;
    options.m_outputBesideSources = 0;
    CBatchResult result = ConvertFolder(&m_app, m_folder.Path().c_str(), large.Path().c_str(),
                                        FILE_FORMAT_LRG, options);
    EXPECT_EQ(result.m_converted, 3);
    EXPECT_EQ(Listing(large.Path()), (Names{"logo.lrg", "photo.lrg", "scan.lrg"}));
    EXPECT_EQ(WrongPixels(large / "photo.lrg", PHOTO_W, PHOTO_H, PhotoColor), 0);
    EXPECT_EQ(WrongPixels(large / "scan.lrg", SCAN_W, SCAN_H, ScanColor), 0);
    EXPECT_EQ(WrongPixels(large / "logo.lrg", LOGO_W, LOGO_H, LogoColor), 0);

    // An LRG file opens in the Kiln mode; the indexed conversion for GIF leaves it first.
    for (int asIs = 0; asIs < 2; ++asIs)
    {
        std::error_code error;
        fs::remove(large / "photo.gif", error);
        options = CBatchConvertOptions();
        options.m_writeSingleObjectAsIs = asIs;
        result = ConvertFolder(&m_app, large.Path().c_str(), nullptr, FILE_FORMAT_GIF, options);
        EXPECT_EQ(result.m_converted, 3) << asIs;
        EXPECT_EQ(WrongPixels(large / "photo.gif", PHOTO_W, PHOTO_H, PhotoColor), 0) << asIs;
        EXPECT_EQ(WrongPixels(large / "logo.gif", LOGO_W, LOGO_H, LogoColor), 0) << asIs;
        fs::remove(large / "logo.gif", error);
        fs::remove(large / "scan.gif", error);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(BatchConvertTest, NoFileOfTheBatchIsWrittenOver)
{
    // a.bmp and a.tif both give a.png; the first one's output stays.
    WritePhoto(m_folder / "a.bmp", FILE_FORMAT_BMP);
    WriteScan(m_folder / "a.tif", FILE_FORMAT_TIFF);
    CBatchConvertOptions options;
    CBatchResult result =
        ConvertFolder(&m_app, m_folder.Path().c_str(), nullptr, FILE_FORMAT_PNG, options);
    EXPECT_EQ(result.m_converted, 1);
    ASSERT_EQ(result.m_notes.size(), 1u);
    EXPECT_EQ(result.m_notes[0].m_text, "a.tif: it would write over a.png");
    EXPECT_EQ(WrongPixels(m_folder / "a.png", PHOTO_W, PHOTO_H, PhotoColor), 0);

    // Into a folder that is the source folder by another name: the same files by identity.
    const std::string mirror = m_folder.Path() + "-mirror";
    fs::create_directory_symlink(m_folder.Path(), mirror);
    const kiln_test::Bytes tif = kiln_test::ReadFileBytes(m_folder / "a.tif");
    m_app.m_loaded.clear();
    result =
        ConvertFolder(&m_app, m_folder.Path().c_str(), mirror.c_str(), FILE_FORMAT_TIFF, options);
    fs::remove(mirror);
    EXPECT_EQ(result.m_converted, 0);
    EXPECT_TRUE(m_app.m_loaded.empty()) << "nothing was even read";
    const std::map<std::string, std::string> notes = NotesByFile(result);
    EXPECT_EQ(notes.at("a.bmp"), "a.bmp: it would write over a.tif");
    EXPECT_EQ(notes.at("a.png"), "a.png: it would write over a.tif");
    EXPECT_EQ(notes.at("a.tif"), "a.tif: it would write over a.tif");
    EXPECT_EQ(kiln_test::ReadFileBytes(m_folder / "a.tif"), tif);
}

TEST_F(BatchConvertTest, AnOtherFileAtAnOutputsNameIsKeptUnlessTheOptionSaysReplace)
{
    WriteScan(m_folder / "scan.png", FILE_FORMAT_PNG);
    kiln_test::CScratchFolder into("batch-into");
    into.WriteFile("scan.tif", "older");
    struct Case
    {
        int replace;
        int converted;
        const char* note;
    };
    const Case cases[] = {{0, 0, "scan.png: scan.tif is there already"}, {1, 1, nullptr}};
    for (const Case& k : cases)
    {
        CBatchConvertOptions options;
        options.m_outputBesideSources = 0;
        options.m_replaceOtherFiles = k.replace;
        CBatchResult result = ConvertFolder(&m_app, m_folder.Path().c_str(), into.Path().c_str(),
                                            FILE_FORMAT_TIFF, options);
        EXPECT_EQ(result.m_converted, k.converted) << k.replace;
        if (k.note)
        {
            ASSERT_EQ(result.m_notes.size(), 1u);
            EXPECT_EQ(result.m_notes[0].m_text, k.note);
            EXPECT_EQ(into.ReadFile("scan.tif"), "older");
        }
        else
        {
            EXPECT_TRUE(result.m_notes.empty());
            EXPECT_EQ(WrongPixels(into / "scan.tif", SCAN_W, SCAN_H, ScanColor), 0);
        }
    }
}

TEST_F(BatchConvertTest, TheOptionsDecideConversionAndSubFolders)
{
    WritePhoto(m_folder / "photo.tif", FILE_FORMAT_TIFF);
    m_folder.MakeFolder("Sub");
    WriteLogo(m_folder / "Sub/logo.gif", FILE_FORMAT_GIF);
    struct Case
    {
        int convert;
        int subfolders;
        Names written;
        Names noted;
    };
    const Case cases[] = {
        {1, 0, {"photo.gif"}, {}},
        {0, 0, {}, {"photo.tif: cannot be stored in that format"}},
        {1, 1, {"photo.gif"}, {"logo.gif: it would write over logo.gif"}},
    };
    for (const Case& k : cases)
    {
        std::error_code error;
        fs::remove(m_folder / "photo.gif", error);
        CBatchConvertOptions options;
        options.m_convertColorMode = k.convert;
        options.m_includeSubfolders = k.subfolders;
        CBatchResult result =
            ConvertFolder(&m_app, m_folder.Path().c_str(), nullptr, FILE_FORMAT_GIF, options);
        Names written;
        for (const std::string& path : result.m_written)
            written.push_back(NameOf(path));
        Names noted;
        for (const CBatchNote& note : result.m_notes)
            noted.push_back(note.m_text);
        EXPECT_EQ(written, k.written) << k.convert << k.subfolders;
        EXPECT_EQ(noted, k.noted) << k.convert << k.subfolders;
        EXPECT_EQ(result.m_candidates, k.subfolders ? 2 : 1);
    }
}

TEST_F(BatchConvertTest, AWriteThatProducedNothingIsNoted)
{
    WritePhoto(m_folder / "photo.tif", FILE_FORMAT_TIFF);
    // No swap left once the file is read: the flattened write gives up without a file or a box.
    MEMORYSTATUS noPageFile{};
    noPageFile.dwLength = sizeof noPageFile;
    GlobalMemoryStatus(&noPageFile);
    noPageFile.dwTotalPageFile = 0;
    noPageFile.dwAvailPageFile = 0;
    m_app.m_afterLoad = [&]
    {
        w32::SetTestDiskSpace(true, 0, 1ull << 40);
        w32::SetTestMemoryStatus(&noPageFile);
    };
    CBatchConvertOptions options;
    options.m_writeSingleObjectAsIs = 0;
    CBatchResult result =
        ConvertFolder(&m_app, m_folder.Path().c_str(), nullptr, FILE_FORMAT_PNG, options);
    w32::SetTestDiskSpace(false, 0, 0);
    w32::SetTestMemoryStatus(nullptr);
    m_app.m_afterLoad = nullptr;
    EXPECT_EQ(result.m_converted, 0);
    ASSERT_EQ(result.m_notes.size(), 1u);
    EXPECT_EQ(result.m_notes[0].m_text, "photo.tif: nothing was written");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(kiln_test::FileExists(m_folder / "photo.png"));
}

TEST_F(BatchConvertTest, TheUsersStopEndsTheBatchAndKeepsNoPartOfTheFileAtHand)
{
    struct Case
    {
        bool stopInside;
        Names loaded;
    };
    const Case cases[] = {
        {true, {"a.tif", "b.tif"}}, // while the second file is converted and written
        {false, {"a.tif"}},         // between the first and second file
    };
    for (const Case& k : cases)
    {
        kiln_test::CScratchFolder folder("batch-stop");
        for (const char* name : {"a.tif", "b.tif", "c.tif"})
            WritePhoto(folder / name, FILE_FORMAT_TIFF);
        const Names before = Listing(folder.Path());
        const std::string first = folder / "a.gif";
        CStoppingProgress progress;
        progress.m_stopWhen = [&](int depth)
        {
            return k.stopInside ? m_app.m_loaded.size() == 2 && depth > 1
                                : depth == 1 && kiln_test::FileExists(first);
        };
        g_progressService.Install(&progress);
        m_app.m_loaded.clear();
        CBatchResult result =
            ConvertFolder(&m_app, folder.Path().c_str(), nullptr, FILE_FORMAT_GIF, {});
        g_progressService.Install(&kiln_test::TestServices().m_progress);
        EXPECT_TRUE(progress.m_stopped) << k.stopInside;
        EXPECT_EQ(progress.m_depth, 0) << "every level ended";
        EXPECT_EQ(result.m_cancelled, 1);
        EXPECT_EQ(result.m_converted, 1);
        EXPECT_TRUE(result.m_notes.empty()) << "a stop is no failure";
        EXPECT_EQ(m_app.m_loaded, k.loaded);
        Names expected = before;
        expected.push_back("a.gif");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(folder.Path()), expected) << k.stopInside;
    }
}

TEST_F(BatchConvertTest, TheMetersStopButtonEndsTheBatchAndClosesTheMeter)
{
    for (const char* name : {"a.tif", "b.tif", "c.tif"})
        WritePhoto(m_folder / name, FILE_FORMAT_TIFF);
    RegisterMeterClass();
    g_progressService.Install(&GetNestedProgress());
    g_progressMeterService.Install(&GetMeterWindowMeter());
    bool meterShown = false;
    // The user presses Stop while the second file is being worked on.
    m_app.m_afterLoad = [&]
    {
        if (m_app.m_loaded.size() != 2)
            return;
        meterShown = MeterWindowExists();
        RECT r;
        GetWindowRect(GetDlgItem(GetMeterWindow(), METER_STOP_ID), &r);
        w32::HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    CBatchResult result =
        ConvertFolder(&m_app, m_folder.Path().c_str(), nullptr, FILE_FORMAT_GIF, {});
    m_app.m_afterLoad = nullptr;
    const bool meterLeft = MeterWindowExists();
    const int level = GetNestedProgress().GetLevel();
    DestroyMeterWindow();
    g_progressService.Install(&kiln_test::TestServices().m_progress);
    g_progressMeterService.Install(&GetMeterWindowMeter());
    EXPECT_TRUE(meterShown);
    EXPECT_FALSE(meterLeft) << "the meter closed with the batch";
    EXPECT_EQ(level, -1) << "every progress level ended";
    EXPECT_EQ(result.m_cancelled, 1);
    EXPECT_EQ(result.m_converted, 1);
    EXPECT_EQ(m_app.m_loaded, (Names{"a.tif", "b.tif"}));
    EXPECT_TRUE(kiln_test::FileExists(m_folder / "a.gif"));
    EXPECT_FALSE(kiln_test::FileExists(m_folder / "b.gif")) << "the stopped file leaves nothing";
    EXPECT_FALSE(kiln_test::FileExists(m_folder / "c.gif"));
    EXPECT_TRUE(result.m_notes.empty());
}

TEST_F(BatchConvertTest, TheItemsConvertToTheirFormatsInIdOrder)
{
    const int formats[] = {4, 7, 5, 23, 9, 3, 11, 6, 1, 8, 13};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(BatchConvertFormat(ID_FILE_BATCH_LRG + i), formats[i]) << ID_FILE_BATCH_LRG + i;
    for (int id : {0, 11400, 11412, ID_FILE_EXPORT_LRG})
    {
        EXPECT_EQ(BatchConvertFormat(id), 0) << id;
        EXPECT_EQ(OnBatchConvertCommand(&m_app, id), 0) << id;
    }
}

TEST_F(BatchConvertTest, TheItemsAreGreyedAndEnabledWithTheMenus)
{
    DisableBatchMenu();
    for (int id = ID_FILE_BATCH_LRG; id <= ID_FILE_BATCH_PNG; ++id)
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(id)) << id;
    // A greyed item is refused before anything is asked or read.
    EXPECT_EQ(m_app.RouteCommand(ID_FILE_BATCH_TIFF), 0);
    EXPECT_TRUE(w32::HarnessDialogLog().empty());
    UpdateBatchMenu();
    for (int id = ID_FILE_BATCH_LRG; id <= ID_FILE_BATCH_PNG; ++id)
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(id)) << id;
    // The application's menu steps reach them too.
    m_app.DisableMenus();
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_FILE_BATCH_PNG));
    m_app.UpdateMenus();
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_FILE_BATCH_PNG));
}

TEST_F(BatchConvertTest, TheDefaultsAreSetAgainAtStart)
{
    g_batchConvertOptions.m_outputBesideSources = 0;
    g_batchConvertOptions.m_includeSubfolders = 1;
    g_batchConvertOptions.m_convertColorMode = 0;
    g_batchConvertOptions.m_writeSingleObjectAsIs = 0;
    g_batchConvertOptions.m_replaceOtherFiles = 1;
    g_batchConvertOptions.m_showReport = 0;
    InitBatchConvertDefaults();
    const CBatchConvertOptions& o = g_batchConvertOptions;
    EXPECT_EQ(o.m_outputBesideSources, 1);
    EXPECT_EQ(o.m_includeSubfolders, 0);
    EXPECT_EQ(o.m_convertColorMode, 1);
    EXPECT_EQ(o.m_writeSingleObjectAsIs, 1);
    EXPECT_EQ(o.m_replaceOtherFiles, 0);
    EXPECT_EQ(o.m_showReport, 1);
}

TEST_F(BatchConvertTest, TheCommandAsksForTheFolderConvertsItAndReportsOnce)
{
    w32::InstallCommonDialogs();
    MakeMixedFolder(m_folder);
    WriteSettingString(IDS_KEY_IMAGE_FOLDER, m_folder.Path().c_str());
    UpdateBatchMenu();

    // Cancelling the folder choice converts nothing.
    w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d)
                                  { w32::HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(m_app.RouteCommand(ID_FILE_BATCH_PNG), 1);
    EXPECT_TRUE(m_app.m_loaded.empty());
    EXPECT_TRUE(m_boxes.empty());

    std::string caption;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            caption = d.m_caption;
            w32::HarnessPressOk(d.m_hwnd);
        });
    EXPECT_EQ(m_app.RouteCommand(ID_FILE_BATCH_TIFF), 1);
    EXPECT_EQ(caption, "Convert Folder");
    EXPECT_EQ(m_app.m_loaded, (Names{"broken.png", "letter.bmp", "logo.gif", "scan.png"}));
    EXPECT_TRUE(kiln_test::FileExists(m_folder / "logo.tif"));
    EXPECT_TRUE(kiln_test::FileExists(m_folder / "scan.tif"));
    ASSERT_EQ(m_boxes.size(), 1u) << "one report for the whole batch";
    const std::string& report = m_boxes[0];
    EXPECT_EQ(report.rfind("These files were not converted:\nbroken.png: ", 0), 0u) << report;
    EXPECT_NE(report.find("\nletter.bmp: "), std::string::npos) << report;
    EXPECT_NE(report.find("\nphoto.tif: it would write over photo.tif"), std::string::npos)
        << report;
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_FILE_BATCH_TIFF)) << "the menus are back";
}

TEST_F(BatchConvertTest, OutputsGoIntoASecondChosenFolderWhenTheOptionSaysSo)
{
    w32::InstallCommonDialogs();
    WriteScan(m_folder / "scan.png", FILE_FORMAT_PNG);
    m_folder.MakeFolder("Out");
    WriteSettingString(IDS_KEY_IMAGE_FOLDER, m_folder.Path().c_str());
    g_batchConvertOptions.m_outputBesideSources = 0;
    UpdateBatchMenu();
    std::vector<std::string> captions;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            captions.push_back(d.m_caption);
            w32::HarnessPressOk(d.m_hwnd);
        });
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            captions.push_back(d.m_caption);
            // Into Out, then OK there.
            w32::HarnessFileDialogChoose(d.m_hwnd, "Out");
            w32::HarnessPressOk(d.m_hwnd);
        });
    EXPECT_EQ(m_app.RouteCommand(ID_FILE_BATCH_TIFF), 1);
    EXPECT_EQ(captions, (Names{"Convert Folder", "Convert Into Folder"}));
    EXPECT_EQ(Listing(m_folder / "Out"), Names{"scan.tif"});
    EXPECT_EQ(WrongPixels(m_folder / "Out/scan.tif", SCAN_W, SCAN_H, ScanColor), 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(BatchConvertTest, TheReportListsTwentyFilesAndCountsTheRest)
{
    CBatchResult result;
    for (int i = 0; i < 23; ++i)
        result.m_notes.push_back({"f", "line " + std::to_string(i)});
    ShowBatchReport(result);
    ShowBatchReport(CBatchResult());
    ASSERT_EQ(m_boxes.size(), 1u) << "nothing to report shows nothing";
    EXPECT_EQ(std::count(m_boxes[0].begin(), m_boxes[0].end(), '\n'), 21);
    EXPECT_NE(m_boxes[0].find("\nline 19\n... and 3 more"), std::string::npos) << m_boxes[0];
}

} // namespace
