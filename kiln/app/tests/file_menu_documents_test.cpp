// The File menu on the running program in the headless harness: each kind of file opened
// through Open into a document window, Open As LRG on an LRG file and onto its own source,
// Import into a Kiln-mode document cancelled at its LRG question, and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/composition_root.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/tests/codec_test_support.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/swap_files.h"

namespace
{

namespace fs = std::filesystem;

constexpr int CMD_OPEN = 10102;
constexpr int CMD_OPEN_AS_LRG = 10103;
constexpr int CMD_CLOSE = 10104;
constexpr int CMD_IMPORT = 10112;
constexpr int CMD_EXIT = 10120;

// The documents' swap estimates stood in for: nothing is ever short of room.
class CRoomySwapEstimates final : public ISwapEstimates
{
public:
    CComposition* GetComposition(CImageDocument* document) override
    {
        return document->GetComposition();
    }
    void DiscardRedoOfAllObjects(CComposition*) override {}
    void RefreshMemorySize(CImageDocument*) override {}
    long ObjectEstimate(CObjectLayer*, SwapEstimate, int) override { return 0; }
    long SumEstimates(CComposition*, int, SwapEstimate, int) override { return 0; }
    long CompositionMemoryTiles(CComposition*) override { return 0; }
    long CompositeResizeTiles(CComposition*, CIntPoint) override { return 0; }
    long ObjectsTransformTiles(CComposition*, const CMatrix2x2*) override { return 0; }
    long CropTiles(CObjectLayer*, const CIntRect&) override { return 0; }
    long TransformEstimate(long, long) override { return 0; }
    long SecondTransformEstimate(long, long) override { return 0; }
    long NewSizeTiles(CObjectLayer*, CIntPoint) override { return 0; }
    long ListMemoryTiles(CPointerList*) override { return 0; }
};

class FileMenuDocumentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<std::string> later = ListLaterServices();
        if (std::find(later.begin(), later.end(), "document windows") != later.end())
            GTEST_SKIP() << "the program has no document windows yet";
        w32::HarnessReset();
        w32::HarnessUseVirtualClock(true);
        w32::HarnessSetScreenSize(1024, 768);
        fs::copy(fs::path(PROJECT_BINARY_ROOT) / "kiln/Resource",
                 fs::path(m_program.Path()) / "Resource",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        SetProgramFolderOverride(m_program.Path().c_str());
        if (!g_swapEstimatesService.IsInstalled())
            g_swapEstimatesService.Install(&m_estimates);
        w32::HarnessSetMessageBoxHook(
            [this](const w32::HarnessMessageBox& box)
            {
                m_boxes.push_back(box.m_text);
                return box.m_defaultButton;
            });
        m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
        m_png = WriteImage("photo.png", FILE_FORMAT_PNG);
        m_lrg = m_files / "photo.lrg";
        m_pxd = m_files / "photo.pxd";
        // The LRG and PXD files are written once the program's tile memory runs.
        WhenIdle(
            [this]
            {
                int cancelled = 0;
                int reported = 0;
                CComposition* c = g_app->LoadComposition(m_tiff.c_str(), FILE_FORMAT_TIFF,
                                                         &reported);
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(WritePxdFile(c, m_pxd.c_str(), &cancelled), 1);
                delete c;
                EXPECT_EQ(ConvertImageFileToLrg(m_tiff.c_str(), FILE_FORMAT_TIFF, 0,
                                                m_lrg.c_str(), 0, &cancelled),
                          FILE_OK);
            });
    }
    void TearDown() override
    {
        w32::HarnessSetIdleHook(nullptr);
        if (g_swapEstimatesService.Get() == &m_estimates)
            g_swapEstimatesService.Remove();
        SetProgramFolderOverride(nullptr);
        w32::HarnessReset();
        w32::HarnessUseVirtualClock(false);
        kiln_test::InstallTestServices();
    }

    std::string WriteImage(const char* name, int format)
    {
        formats_test::CMemoryImage image(COLOR_MODE_RGB, 300, 200, 3);
        formats_test::FillPattern(image, false);
        const std::string path = m_files / name;
        EXPECT_EQ(WriteImageFile(format, path.c_str(), image.m_header, &image, CWriteOptions()),
                  FILE_OK);
        return path;
    }

    void WhenIdle(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // The command runs to its end (its dialogs included) before the next step.
    void Command(int id)
    {
        WhenIdle([id] { SendMessageA(g_frameWindow, WM_COMMAND, id, 0); });
    }
    // The next file dialog gets the name typed, or Cancel for an empty one.
    void AnswerFileDialog(const std::string& name)
    {
        WhenIdle(
            [this, name]
            {
                w32::HarnessQueueDialogScript(
                    [this, name](const w32::HarnessDialog& d)
                    {
                        m_titles.push_back(d.m_caption);
                        if (name.empty())
                            w32::HarnessPressCancel(d.m_hwnd);
                        else
                            w32::HarnessFileDialogChoose(d.m_hwnd, name.c_str());
                    });
            });
    }
    // The active document's size, mode and work mode, or "none".
    void NoteDocument()
    {
        WhenIdle(
            [this]
            {
                CImageDocument* document = g_app->GetActiveDocument();
                if (!document || !document->GetView())
                {
                    m_documents.push_back("none");
                    return;
                }
                CComposition* c = document->GetComposition();
                char path[DOCUMENT_TEXT_SIZE] = "";
                document->GetFilePath(path);
                m_documents.push_back(fs::path(path).filename().string() + " " +
                                      std::to_string(c->GetCompositeImage()->GetSize().x) + "x" +
                                      std::to_string(c->GetCompositeImage()->GetSize().y) +
                                      (c->IsKilnMode() ? " kiln" : " direct"));
            });
    }
    int Run(const char* commandLine = "")
    {
        WhenIdle([] { PostMessageA(g_frameWindow, WM_COMMAND, CMD_EXIT, 0); });
        std::size_t next = 0;
        bool inStep = false;
        w32::HarnessSetIdleHook(
            [this, &next, &inStep]()
            {
                // A dialog's own loop goes idle too; the steps wait until the command ends.
                if (inStep || next >= m_steps.size())
                    return false;
                inStep = true;
                m_steps[next++]();
                inStep = false;
                return true;
            });
        std::string text = commandLine;
        return WinMain(GetModuleHandleA(nullptr), nullptr, text.data(), SW_SHOWNORMAL);
    }

    CRoomySwapEstimates m_estimates;
    kiln_test::CScratchFolder m_program{"program"};
    kiln_test::CScratchFolder m_files{"files"};
    std::string m_tiff, m_png, m_lrg, m_pxd;
    std::vector<std::function<void()>> m_steps;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_documents;
};

// Whether the frame menu shows the item grey.
bool IsGrey(int id)
{
    return (GetMenuState(g_appMenu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST_F(FileMenuDocumentsTest, EditUndoAndRedoTakeBackAndRedoAFilterOnTheOpenDocument)
{
    // Pixel (10, 10) of the document's object, channel 0, brought up to date first.
    auto pixel = []
    {
        CObjectLayer* object = g_app->GetActiveDocument()->GetComposition()->GetObject(0);
        EXPECT_TRUE(object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
        return kiln_test::LevelPixel(object->GetLevel(0), 10, 10, 0);
    };
    std::vector<int> seen;
    std::vector<bool> undoGrey, redoGrey;
    auto note = [&]
    {
        seen.push_back(pixel());
        undoGrey.push_back(IsGrey(ID_EDIT_UNDO));
        redoGrey.push_back(IsGrey(ID_EDIT_REDO));
    };
    AnswerFileDialog(m_tiff);
    Command(CMD_OPEN);
    WhenIdle(note);
    WhenIdle(
        [&]
        {
            CImageDocument* document = g_app->GetActiveDocument();
            CComposition* c = document->GetComposition();
            c->GetObject(0)->SetSelected(1);
            document->BeginObjectEdit();
            ASSERT_TRUE(c->CheckpointSelectedObjects(0));
            ASSERT_TRUE(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0));
            g_app->UpdateMenus();
        });
    WhenIdle(note);
    Command(ID_EDIT_UNDO);
    WhenIdle(note);
    Command(ID_EDIT_REDO);
    WhenIdle(note);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], 255 - seen[0]);
    EXPECT_EQ(seen[2], seen[0]) << "undone";
    EXPECT_EQ(seen[3], seen[1]) << "redone";
    EXPECT_EQ(undoGrey, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(redoGrey, (std::vector<bool>{true, true, false, true}));
}

TEST_F(FileMenuDocumentsTest, OpenShowsEachKindOfFileInADocumentWindow)
{
    for (const std::string& path : {m_tiff, m_png, m_lrg, m_pxd})
    {
        AnswerFileDialog(path);
        Command(CMD_OPEN);
        NoteDocument();
        Command(CMD_CLOSE);
        NoteDocument();
    }
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_documents, (std::vector<std::string>{"photo.tif 300x200 direct", "none",
                                                     "photo.png 300x200 direct", "none",
                                                     "photo.lrg 300x200 kiln", "none",
                                                     "photo.pxd 300x200 direct", "none"}));
    EXPECT_EQ(m_titles, std::vector<std::string>(4, "Open Image"));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileMenuDocumentsTest, OpenAsLrgOpensAnLrgFileDirectlyAndNeverConvertsOntoTheSource)
{
    const std::string other = m_files / "other-name.tif";
    fs::create_hard_link(m_tiff, other);
    const auto before = kiln_test::ReadFileBytes(m_tiff);
    AnswerFileDialog(m_lrg);
    Command(CMD_OPEN_AS_LRG);
    NoteDocument();
    Command(CMD_CLOSE);
    // The TIFF converted onto itself by another name.
    AnswerFileDialog(m_tiff);
    AnswerFileDialog(other);
    Command(CMD_OPEN_AS_LRG);
    NoteDocument();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_documents, (std::vector<std::string>{"photo.lrg 300x200 kiln", "none"}));
    EXPECT_EQ(m_titles, (std::vector<std::string>{"Open as LRG", "Open as LRG",
                                                  "Save 'photo.tif' As:"}));
    // The save dialog asks before replacing a file that exists; the answer does not matter.
    EXPECT_EQ(m_boxes,
              (std::vector<std::string>{
                  "other-name.tif already exists.\nDo you want to replace it?",
                  "File 'other-name.tif' is in use.\nPlease select another file."}));
    EXPECT_EQ(kiln_test::ReadFileBytes(m_tiff), before);
}

TEST_F(FileMenuDocumentsTest, ImportIntoAKilnDocumentAsksForAnLrgFileAndCancelImportsNothing)
{
    int objects = -1;
    AnswerFileDialog(m_lrg);
    Command(CMD_OPEN);
    AnswerFileDialog(m_png);
    AnswerFileDialog("");
    Command(CMD_IMPORT);
    WhenIdle(
        [&objects]
        {
            if (CImageDocument* document = g_app->GetActiveDocument())
                objects = document->GetComposition()->GetObjectCount();
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_titles, (std::vector<std::string>{"Open Image", "Import Image",
                                                  GetFileTypeSaveTitle(FILE_FORMAT_LRG)}));
    EXPECT_EQ(objects, 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileMenuDocumentsTest, TheCommandLineFileOpensAtTheStart)
{
    NoteDocument();
    ASSERT_EQ(Run(m_tiff.c_str()), 0);
    EXPECT_EQ(m_documents, std::vector<std::string>{"photo.tif 300x200 direct"});
}

} // namespace
