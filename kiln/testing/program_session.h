// The running program in the headless harness, driven by steps that run one after another
// whenever its message loop goes idle: commands, answers to the file dialogs, notes of the
// active document, or one step with stand-ins of the document services around it. The
// program's resources and a scratch folder for files are set up, and message boxes are
// answered with Enter's button and recorded.
#pragma once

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
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/tiles/swap_files.h"
#include "platform/win32/testing/message_box_script.h"

namespace kiln_test
{

namespace fs = std::filesystem;

// The File menu's commands.

// Whether the frame menu shows the item grey.
inline bool IsGrey(int id)
{
    return (GetMenuState(Shell().m_menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// The shell as the documents' own tests see it: the application's active document and MDI
// client, and nothing of the frame.
class CTestDocumentShell final : public IDocumentShell
{
public:
    CImageDocument* GetActiveDocument() override
    {
        return g_app ? g_app->GetActiveDocument() : nullptr;
    }
    void SetActiveDocument(CImageDocument* document) override
    {
        if (g_app)
            g_app->SetActiveDocument(document);
    }
    int IsFrameMinimized() override { return 0; }
    CIntPoint GetMdiClientSize() override { return CApplicationBase::GetMdiClientSize(); }
    CIntPoint GetDialogFrameSize() override { return CIntPoint(4, 4); }
    int GetCaptionHeight() override { return 18; }
    void ShowFrameMaximized() override {}
    int GetShowRulers() override { return g_app ? g_app->GetShowRulers() : 0; }
    void UpdateFreeMemoryDisplay() override {}
    void UpdateMenus() override {}
    void CheckColorModeItem(int) override {}
    void ClearColorModeChecks() override {}
    void CheckWorkModeItem(int) override {}
    void ClearWorkModeChecks() override {}
    void NotifyColorMode(int) override {}
    void NotifyWorkMode(int) override {}
    void SetBrushLevel(int) override {}
    void UpdateShapeSize() override {}
    void SetMaskModeButton(int) override {}
    void RefreshChannelsPalette() override {}
    void RefreshObjectsPalette() override {}
    void RefreshPathsPalette() override {}
    void SetSwatchesColorTable(CColorTable*, int) override {}
    void ClearStatusInfo() override {}
    int IsSelectionPathShown() override { return 0; }
    void DrawSelectionPath() override {}
    // These tests never clear or balance through the shell: the colour stays as given.
    void GetToolsColorForMode(int, CColorTable*, CColor*) override {}
    int IsShiftDown() override { return 0; }
};

class CProgramSessionTest : public ::testing::Test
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
        w32test::ScriptMessageBoxes(&m_boxes);
        SetUpFiles();
    }
    // The test's files and first steps, once the program can run.
    virtual void SetUpFiles() {}
    void TearDown() override
    {
        w32::HarnessSetIdleHook(nullptr);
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
        WhenIdle([id] { SendMessageA(Shell().m_frame, WM_COMMAND, id, 0); });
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
                        char folder[MAX_PATH] = "";
                        SendMessageA(d.m_hwnd, CDM_GETFOLDERPATH, sizeof folder,
                                     reinterpret_cast<LPARAM>(folder));
                        char proposed[MAX_PATH] = "";
                        GetDlgItemTextA(d.m_hwnd, edt1, proposed, sizeof proposed);
                        m_dialogFolders.push_back(folder);
                        m_dialogNames.push_back(proposed);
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
                m_documents.push_back(fs::path(document->GetFilePath()).filename().string() + " " +
                                      std::to_string(c->GetCompositeImage()->GetSize().x) + "x" +
                                      std::to_string(c->GetCompositeImage()->GetSize().y) +
                                      (c->IsKilnMode() ? " kiln" : " direct"));
            });
    }
    // Runs the program through the steps given so far, then exits it; the steps are used up.
    int Run(const char* commandLine = "")
    {
        WhenIdle([] { PostMessageA(Shell().m_frame, WM_COMMAND, ID_FILE_EXIT, 0); });
        std::size_t next = 0;
        bool inStep = false;
        w32::HarnessSetIdleHook(
            [this, &next, &inStep]()
            {
                // A dialog's own loop goes idle too; the steps wait until the command ends.
                if (inStep || next >= m_steps.size())
                    return false;
                inStep = true;
                // A copy: a step may give further steps.
                const std::function<void()> step = m_steps[next++];
                step();
                inStep = false;
                return true;
            });
        std::string text = commandLine;
        const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, text.data(),
                                     SW_SHOWNORMAL);
        w32::HarnessSetIdleHook(nullptr);
        m_steps.clear();
        return exitCode;
    }

    // The image file opened, its first object selected and the menus brought up to date.
    void OpenSelected(const std::string& path)
    {
        AnswerFileDialog(path);
        Command(ID_FILE_OPEN);
        WhenIdle(
            []
            {
                CImageDocument* document = g_app->GetActiveDocument();
                CComposition* c = document ? document->GetComposition() : nullptr;
                ASSERT_NE(c, nullptr);
                c->GetObject(0)->SetSelected(1);
                g_app->UpdateMenus();
            });
    }
    // Runs the steps, then quits without asking to save the changes.
    int RunDiscarding()
    {
        WhenIdle(
            []
            {
                CImageDocument* document = g_app->GetActiveDocument();
                if (CComposition* c = document ? document->GetComposition() : nullptr)
                    c->MarkObjectsModified(0);
            });
        return Run();
    }

    // What a test installs for its step of RunWith, and takes out after it.
    virtual void InstallStepServices() {}
    virtual void RemoveStepServices() {}

    // Runs the program; the step runs once the frame is idle with the stand-in document
    // preferences (and, with m_standInShell, the stand-in shell and thumbnail records) in
    // place of the program's, then its documents are closed and the program exits.
    void RunWith(std::function<void()> step)
    {
        WhenIdle(
            [this, step]
            {
                IDocumentShell* shell = g_documentShellService.Get();
                IDocumentApplication* application = g_documentApplicationService.Get();
                IThumbnailRecords* thumbnails = g_thumbnailRecordsService.Get();
                if (m_standInShell)
                    g_documentShellService.Install(&m_shell);
                g_documentApplicationService.Install(&m_application);
                if (m_standInShell)
                    g_thumbnailRecordsService.Install(&m_thumbnails);
                InstallStepServices();
                step();
                CloseAllDocumentWindows();
                RemoveStepServices();
                if (m_standInShell)
                    g_documentShellService.Install(shell);
                g_documentApplicationService.Install(application);
                if (m_standInShell)
                    g_thumbnailRecordsService.Install(thumbnails);
            });
        ASSERT_EQ(Run(), 0);
    }

    // The window of a new document over the composition, which the document owns.
    static CDocumentWindow* OpenComposition(CComposition* composition, CIntPoint size)
    {
        EXPECT_NE(composition->GetCompositeImage(), nullptr);
        auto* document = new CImageDocument(composition, size, nullptr, 0);
        // The document makes its window through the service; a document that has not made
        // one is given one here.
        CDocumentWindow* window = document->GetView();
        if (!window)
            window = GetDocumentWindowsImplementation()->CreateDocumentWindow(document, size, 0);
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The same shown at 1:1, its first drawing done.
    static CDocumentWindow* OpenCompositionAtOneToOne(CComposition* composition, CIntPoint size)
    {
        CDocumentWindow* window = OpenComposition(composition, size);
        if (window)
        {
            window->ZoomToStep(0);
            w32::HarnessPumpUntilIdle();
        }
        return window;
    }
    // A white 400 x 300 image at 300 dpi in a 500 x 400 window at 1:1.
    static CDocumentWindow* OpenWhiteImage(int mode)
    {
        return OpenCompositionAtOneToOne(
            new CComposition(400, 300, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, nullptr),
            CIntPoint(500, 400));
    }
    // A white 400 x 300 document in a 420 x 320 window at 1:1 with one selected white object of
    // 200 x 100 at (50, 40), its drawing done; *object is set only when the window opened.
    static CDocumentWindow* OpenWithSelectedObject(int mode, CColorTable* table,
                                                   CObjectLayer** object)
    {
        auto* c = new CComposition(400, 300, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, table);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(420, 320));
        if (!w)
            return nullptr;
        *object =
            new CObjectLayer(200, 100, mode, MakeWhiteColor(mode), GetModeChannelCount(mode), 3, 0);
        EXPECT_EQ(c->AddObject(*object, CIntPoint(50, 40)), 1);
        (*object)->SetSelected(1);
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        w->GetRefreshQueue()->DrainAll(1);
        return w;
    }

    bool m_standInShell = false;
    CTestDocumentShell m_shell;
    CTestDocumentApplication m_application;
    CTestThumbnailRecords m_thumbnails;
    kiln_test::CScratchFolder m_program{"program"};
    kiln_test::CScratchFolder m_files{"files"};
    std::vector<std::function<void()>> m_steps;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_titles;
    // The folder each file dialog started in and the name it proposed.
    std::vector<std::string> m_dialogFolders;
    std::vector<std::string> m_dialogNames;
    std::vector<std::string> m_documents;
};

// The same with the stand-in shell and thumbnail records around each step of RunWith.
class CProgramDocumentTest : public CProgramSessionTest
{
protected:
    CProgramDocumentTest() { m_standInShell = true; }
};

// Queues on the screen the press at `from`, `pressRests` moves on the spot, the moves to each
// point of `to` (`rests` at each) and the release, then waits until the press has arrived.
// `beforeMove` (when given) runs before the press with -1 and before the moves of point i with
// i, for keys that go down on the way. Every look at a key takes one event: a tool's modifier
// tests before its loop see the rests after the press.
inline void QueueDrag(CDocumentWindow* w, CIntPoint from, const std::vector<CIntPoint>& to,
                      int rests = 1, int pressRests = 5,
                      const std::function<void(int)>& beforeMove = nullptr)
{
    const CIntPoint f = w->ClientToScreenPoint(from);
    if (beforeMove)
        beforeMove(-1);
    w32::HarnessMouseMove(f.x, f.y);
    w32::HarnessMouseDown(f.x, f.y);
    for (int i = 0; i < pressRests; ++i)
        w32::HarnessMouseMove(f.x, f.y);
    CIntPoint last = f;
    for (std::size_t i = 0; i < to.size(); ++i)
    {
        if (beforeMove)
            beforeMove(static_cast<int>(i));
        last = w->ClientToScreenPoint(to[i]);
        for (int k = 0; k < rests; ++k)
            w32::HarnessMouseMove(last.x, last.y);
    }
    w32::HarnessMouseUp(last.x, last.y);
    while (!w->IsLeftButtonDownNow())
    {
    }
}

// The queued drag handed to the window's press; once the press has arrived the window takes it
// and its loop follows the rest. The press was handed over directly, so the queued button
// messages are dropped: they would press again.
inline void Drag(CDocumentWindow* w, CIntPoint from, const std::vector<CIntPoint>& to)
{
    QueueDrag(w, from, to);
    w->OnButtonDown(from);
    w->FlushMouseMessages();
    w32::HarnessPumpUntilIdle();
}

// Every channel of every pixel of the object's level 0, brought up to date, in channel, row and
// column order: what the session tests compare before and after a command.
inline std::vector<int> AllPixels(CObjectLayer* object)
{
    EXPECT_TRUE(UpdateLevelTiles(object, 0));
    std::vector<int> pixels;
    CTiledImage* level = object->GetLevel(0);
    for (int c = 0; c < object->GetChannelCount(); ++c)
        for (int y = 0; y < level->GetHeight(); ++y)
            for (int x = 0; x < level->GetWidth(); ++x)
                pixels.push_back(LevelPixel(level, x, y, c));
    return pixels;
}

// One channel of one pixel of the object's level 0, brought up to date.
inline int Pixel(CObjectLayer* object, int x, int y, int c)
{
    EXPECT_TRUE(UpdateLevelTiles(object, 0));
    return LevelPixel(object->GetLevel(0), x, y, c);
}

} // namespace kiln_test
