// The application started in-process on the headless screen from a scratch program folder that
// holds the databases the build writes, with helpers to lay the view out, send commands and
// print to "Print to PDF". The editor's tests of a running program derive from it.
#pragma once

#include <gtest/gtest.h>

#include <mfc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"
#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/pdf_pages.h"
#include "platform/win32/testing/scratch_folder.h"

namespace editor_test
{

using namespace w32;

class CAppFixture : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        HarnessSetScreenSize(1600, 1200);
        HarnessSetScreenLogPixels(120);
        InstallCommonDialogs();
        ResetPrintJobLog();
        RegisterPapersetResources(GetModuleHandleA(nullptr));
        ASSERT_FALSE(m_folder.Path().empty());
        namespace fs = std::filesystem;
        fs::path built = fs::path(PROJECT_BINARY_ROOT) / "paperset";
        int copied = 0;
        for (const auto& entry : fs::directory_iterator(built))
        {
            std::string ext = entry.path().extension().string();
            if (ext == ".sty" || ext == ".tpl")
            {
                fs::copy_file(entry.path(), fs::path(m_folder.Path()) / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
                ++copied;
            }
        }
        ASSERT_GT(copied, 0) << "the build writes the starter databases into " << built;
        for (const char* folder : {"Projects/Ppsetry", "Projects/Buscards", "Projects/Signs",
                                   "Projects/Certifs", "Projects/Logos"})
            fs::create_directories(fs::path(m_folder.Path()) / folder);
        CPapersetView::s_firstDrawingDone = FALSE;
        m_app = std::make_unique<CPapersetApp>();
        m_app->SetRegistryKey("Venlow Software");
        m_app->WriteProfileInt("Debug", "ShowSplash", 0);
        m_program = m_folder.File("paperset");
    }

    void TearDown() override
    {
        if (m_app && m_app->m_pMainWnd && ::IsWindow(m_app->m_pMainWnd->m_hWnd))
            m_app->m_pMainWnd->DestroyWindow();
        HarnessPumpUntilIdle();
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // Answers the next start-up chooser by pressing one of its picture buttons.
    static void QueueStartupChoice(int button = IDC_STARTUP_PAPERSET)
    {
        HarnessQueueDialogScript(
            [button](const HarnessDialog& d)
            {
                EXPECT_EQ(d.m_templateName, "#139");
                HarnessClickItem(d.m_hwnd, button);
            });
    }

    // InitInstance with the program in the scratch folder and `file` as argv[1] ("" for none).
    // Without a file the program starts with the chooser, which presses m_startupButton (the
    // letterhead set unless a test chose otherwise; 0 leaves the chooser to the test).
    BOOL Start(const std::string& file = "")
    {
        if (file.empty() && m_startupButton != 0)
            QueueStartupChoice(m_startupButton);
        m_args = {m_program};
        if (!file.empty())
            m_args.push_back(file);
        m_argv.clear();
        for (const std::string& arg : m_args)
            m_argv.push_back(arg.c_str());
        m_app->SetArguments(int(m_argv.size()), m_argv.data());
        // Without a file the program starts with File > New: after the chooser it asks for the
        // project.
        if (file.empty() && m_startupButton != 0)
            QueueCreateNewProject();
        BOOL started = m_app->InitInstance();
        HarnessPumpUntilIdle();
        return started;
    }

    int m_startupButton = IDC_STARTUP_PAPERSET;
    // Answers the Select Project dialog of File > New with its Create New Project button, and
    // the Select Template dialog that follows as QueueTemplateChoice does.
    static void QueueCreateNewProject()
    {
        HarnessQueueDialogScript(
            [](const HarnessDialog& d)
            {
                EXPECT_EQ(d.m_templateName, "#143");
                HarnessClickItem(d.m_hwnd, IDC_SELECT_PROJECT_NEW);
            });
        QueueTemplateChoice();
    }
    // Answers the next Select Template dialog with OK on its first template and first paper,
    // at the first vendor (from the one shown) that has paper of the project's kind.
    static void QueueTemplateChoice()
    {
        HarnessQueueDialogScript(
            [](const HarnessDialog& d)
            {
                EXPECT_TRUE(d.m_templateName == "#183" || d.m_templateName == "#199")
                    << d.m_templateName;
                for (int vendor : {IDC_SOURCE_BEAVER, IDC_SOURCE_LARCHMERE, IDC_SOURCE_SOUTHWORTH,
                                   IDC_SOURCE_PEACETREE, IDC_SOURCE_PRINTABLE})
                {
                    if (::IsWindowEnabled(::GetDlgItem(d.m_hwnd, IDOK)))
                        break;
                    ::SendMessageA(::GetDlgItem(d.m_hwnd, vendor), BM_CLICK, 0, 0);
                }
                HarnessPressOk(d.m_hwnd);
            });
    }

    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }
    CPapersetView* View() { return g_view; }

    // The frame sized so that the view's client area is `width` x `height`, at 100%.
    void LayOutAt100(int width, int height)
    {
        CMainFrame* frame = Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_RESTORE);
        // At 100% first: the view's scroll bars then stay while the frame is sized, whatever
        // zoom the profile left.
        View()->UseScreenResolution();
        View()->ApplyReduction(1.0);
        View()->RedrawRect(FALSE, CRect(0, 0, 0, 0));
        frame->MoveWindow(0, 0, 1200, 1000);
        HarnessPumpUntilIdle();
        CRect client;
        View()->GetClientRect(&client);
        frame->MoveWindow(0, 0, 1200 + width - client.Width(), 1000 + height - client.Height());
        HarnessPumpUntilIdle();
        View()->GetClientRect(&client);
        ASSERT_EQ(client.Size(), CSize(width, height));
        View()->UseScreenResolution();
        View()->ApplyReduction(1.0);
        View()->RedrawRect(FALSE, CRect(0, 0, 0, 0));
        HarnessPumpUntilIdle();
    }

    void Command(UINT id)
    {
        m_app->m_pMainWnd->SendMessage(WM_COMMAND, id);
        HarnessPumpUntilIdle();
    }

    // Answers the print dialog with "Print to PDF" and the output file's Save dialog.
    std::string QueuePrintToPdf(const char* name)
    {
        std::string path = m_folder.File(name);
        HarnessQueueDialogScript(
            [](const HarnessDialog& d)
            {
                EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::Print);
                EXPECT_TRUE(HarnessPrintDialogChoosePrinter(d.m_hwnd, PDF_PRINTER_NAME));
                HarnessPressOk(d.m_hwnd);
            });
        HarnessQueueDialogScript(
            [path](const HarnessDialog& d)
            {
                EXPECT_EQ(HarnessCommonDialogKind(d.m_hwnd), CommonDialogKind::Save);
                HarnessFileDialogChoose(d.m_hwnd, path.c_str());
            });
        return path;
    }

    static int NonWhite(const w32test::PdfPageImage& page)
    {
        int n = 0;
        for (int y = 0; y < page.m_height; ++y)
            for (int x = 0; x < page.m_width; ++x)
                n += (page.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

    // The bounds of the dark pixels of a page image, in its pixels.
    static CRect InkBounds(const w32test::PdfPageImage& page)
    {
        CRect ink(page.m_width, page.m_height, -1, -1);
        for (int y = 0; y < page.m_height; ++y)
            for (int x = 0; x < page.m_width; ++x)
            {
                std::uint32_t p = page.Pixel(x, y);
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r + g + b < 3 * 128)
                {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
            }
        return ink;
    }

    w32test::CScratchFolder m_folder{"paperset-app"};
    std::unique_ptr<CPapersetApp> m_app;
    std::string m_program;
    std::vector<std::string> m_args;
    std::vector<const char*> m_argv;
};

} // namespace editor_test
