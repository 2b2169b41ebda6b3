// Documents in the running program on the headless screen: the shell as their tests see it
// (the active document and the MDI client of the application, nothing else) and a fixture
// that starts the program, runs one step once its frame is idle and exits.
#pragma once

#include <gtest/gtest.h>

#include <win32_harness.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/document/image_document.h"
#include "kiln/document/tests/composition_fixture.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"

class CTestDocumentShell final : public IDocumentShell
{
public:
    CImageDocument* GetActiveDocument() override { return g_app ? g_app->GetActiveDocument() : nullptr; }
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
    HWND GetFrameWindow() override { return nullptr; }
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
};

class CProgramDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32::HarnessUseVirtualClock(true);
        w32::HarnessSetScreenSize(1024, 768);
        std::filesystem::copy(std::filesystem::path(PROJECT_BINARY_ROOT) / "kiln/Resource",
                              std::filesystem::path(m_program.Path()) / "Resource",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        SetProgramFolderOverride(m_program.Path().c_str());
        m_steps.clear();
    }
    void TearDown() override
    {
        w32::HarnessSetIdleHook(nullptr);
        SetProgramFolderOverride(nullptr);
        w32::HarnessReset();
        w32::HarnessUseVirtualClock(false);
        kiln_test::InstallTestServices();
    }
    // What a test installs for its step, and takes out after it.
    virtual void InstallStepServices() {}
    virtual void RemoveStepServices() {}

    // Runs the program; the test's step runs once the frame is idle, then the program exits.
    void RunWith(std::function<void()> step)
    {
        m_steps.push_back([this, step] {
            IDocumentShell* shell = g_documentShellService.Get();
            IDocumentApplication* application = g_documentApplicationService.Get();
            IThumbnailRecords* thumbnails = g_thumbnailRecordsService.Get();
            g_documentShellService.Install(&m_shell);
            g_documentApplicationService.Install(&m_application);
            g_thumbnailRecordsService.Install(&m_thumbnails);
            InstallStepServices();
            step();
            CloseAllDocumentWindows();
            RemoveStepServices();
            g_documentShellService.Install(shell);
            g_documentApplicationService.Install(application);
            g_thumbnailRecordsService.Install(thumbnails);
        });
        m_steps.push_back([] { PostMessageA(g_frameWindow, WM_COMMAND, EXIT_COMMAND, 0); });
        std::size_t next = 0;
        w32::HarnessSetIdleHook([this, &next]() {
            if (next >= m_steps.size())
                return false;
            m_steps[next++]();
            return true;
        });
        std::string text;
        ASSERT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, text.data(), SW_SHOWNORMAL), 0);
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

    static constexpr int EXIT_COMMAND = 10120;
    kiln_test::CScratchFolder m_program{"program"};
    std::vector<std::function<void()>> m_steps;
    CTestDocumentShell m_shell;
    CTestDocumentApplication m_application;
    CTestThumbnailRecords m_thumbnails;
};
