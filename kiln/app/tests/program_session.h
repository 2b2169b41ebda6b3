// The running program in the headless harness, driven by steps that run one after another
// whenever its message loop goes idle: commands, answers to the file dialogs and notes of the
// active document. The program's resources and a scratch folder for files are set up.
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
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/tests/codec_test_support.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/tiles/swap_files.h"

namespace kiln_test
{

namespace fs = std::filesystem;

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
        if (!g_swapEstimatesService.IsInstalled())
            g_swapEstimatesService.Install(&m_estimates);
        w32::HarnessSetMessageBoxHook(
            [this](const w32::HarnessMessageBox& box)
            {
                m_boxes.push_back(box.m_text);
                return box.m_defaultButton;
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
    std::vector<std::function<void()>> m_steps;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_documents;
};

} // namespace kiln_test
