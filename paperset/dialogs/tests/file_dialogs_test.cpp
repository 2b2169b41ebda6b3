// The file prompts on the headless screen: the request's folder and pattern, the dialog centred
// over the view, the clipart prompt's validity loop and remembered folder, and the preview
// dialog's Preview button following the selection.
#include "paperset/dialogs/file_dialogs.h"
#include "paperset/model/clipart.h"
#include "paperset/model/geometry.h"
#include "paperset/model/model_host.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using w32test::RectangleMetafile;

class CDialogHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return m_artwork; }
    CString GetMissingPicturePath() override { return m_artwork + "/notavail.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
    HWND GetHostWindow() override { return m_window; }

    CString m_artwork;
    HWND m_window = nullptr;
};

class FileDialogsTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1280, 960);
        m_app = std::make_unique<CWinApp>("file-dialogs-test");
        m_app->SetRegistryKey("Venlow Software");
        m_app->WriteProfileString("Settings", "ClipartDir", NULL);
        w32test::ScriptMessageBoxes(&m_boxes);
        m_host.m_artwork = m_folder.Path().c_str();
        SetModelHost(&m_host);
        char cwd[4096] = "";
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_cwd = cwd;
        m_folder.MakeFolder("art");
        m_folder.MakeFolder("art/sub");
        m_folder.WriteFile("art/a.wmf", "not really a metafile");
        m_folder.WriteFile("art/b.lgo", "x");
        m_folder.WriteFile("art/notes.txt", "text");
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(m_cwd.c_str());
        SetModelHost(nullptr);
        SetWin4Look(TRUE);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    std::string Cwd()
    {
        char cwd[4096] = "";
        return getcwd(cwd, sizeof(cwd)) ? std::string(cwd) : std::string();
    }

    w32test::CScratchFolder m_folder{"file-dialogs"};
    std::unique_ptr<CWinApp> m_app;
    CDialogHost m_host;
    std::vector<std::string> m_boxes;
    std::string m_cwd;
};


int NonWhiteIn(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    int count = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y)
        for (int x = r.left + 4; x < r.right - 4; ++x)
            count += (w32::HarnessScreenPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

CFileDialogSpec Spec(BOOL open, const char* extension, const char* filter, const std::string& folder)
{
    CFileDialogSpec spec;
    spec.m_open = open;
    spec.m_defaultExtension = extension;
    spec.m_filter = filter;
    spec.m_title = "Title";
    spec.m_initialFolder = folder.c_str();
    return spec;
}

TEST_F(FileDialogsTest, APromptStartsInTheRequestsFolderWithThePatternOfItsType)
{
    CFileDialogSpec spec = Spec(FALSE, "lgo", "Logo Mode (*.lgo)||", m_folder / "art");
    CFilename name;
    std::string typed;
    std::vector<std::string> entries;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        typed = w32::HarnessItemText(d.m_hwnd, edt1);
        entries = w32::HarnessFileDialogEntries(d.m_hwnd);
        w32::HarnessFileDialogChoose(d.m_hwnd, "fresh");
    });
    ASSERT_TRUE(PromptForFile(spec, name));
    EXPECT_EQ(typed, "*.lgo");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "b.lgo"), entries.end());
    EXPECT_EQ(std::string(name.GetPath()), m_folder / "art/fresh.lgo");
    EXPECT_EQ(Cwd(), m_cwd);

    // Cancel leaves the name as it was.
    CFilename kept(std::string(m_folder / "art/b.lgo").c_str());
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) { w32::HarnessPressCancel(d.m_hwnd); });
    EXPECT_FALSE(PromptForFile(spec, kept));
    EXPECT_EQ(std::string(kept.GetPath()), m_folder / "art/b.lgo");
    EXPECT_EQ(Cwd(), m_cwd);
}

TEST_F(FileDialogsTest, OpenPromptsWantAnExistingFileAndSavePromptsAskBeforeReplacing)
{
    struct PromptCase {
        BOOL open;
        const char* typed;
        const char* boxStart;
    };
    const PromptCase cases[] = {
        {TRUE, "missing.lgo", "missing.lgo"},
        {TRUE, "nowhere/x.lgo", "nowhere/x.lgo"},
        {FALSE, "b.lgo", "b.lgo already exists."},
    };
    for (const PromptCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        m_boxes.clear();
        std::vector<int> answers{IDNO};
        w32test::ScriptMessageBoxes(&m_boxes, &answers);
        CFileDialogSpec spec = Spec(c.open, "lgo", "Logo Mode (*.lgo)|*.lgo||", m_folder / "art");
        CFilename name;
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            HWND h = d.m_hwnd;
            std::string typed = c.typed;
            w32test::RunSteps({[h, typed] { w32::HarnessFileDialogChoose(h, typed.c_str()); },
                               [h] { w32::HarnessPressCancel(h); }});
        });
        EXPECT_FALSE(PromptForFile(spec, name));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].rfind(c.boxStart, 0), 0u) << m_boxes[0];
        EXPECT_TRUE(name.GetPath().IsEmpty());
    }
}

TEST_F(FileDialogsTest, AnOpenPromptIsCentredOverTheView)
{
    m_host.m_window = CreateWindowExA(0, "STATIC", "view", WS_POPUP | WS_VISIBLE, 500, 400, 600, 400,
                                      NULL, NULL, NULL, NULL);
    ASSERT_NE(m_host.m_window, nullptr);
    CFileDialogSpec spec = Spec(TRUE, "*", "All Files (*.*)|*.*||", m_folder / "art");
    CFilename name;
    RECT dialog{};
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        GetWindowRect(d.m_hwnd, &dialog);
        w32::HarnessFileDialogChoose(d.m_hwnd, "notes.txt");
    });
    ASSERT_TRUE(PromptForFile(spec, name));
    EXPECT_EQ(std::string(name.GetPath()), m_folder / "art/notes.txt");
    EXPECT_NEAR((dialog.left + dialog.right) / 2, 800, 1);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, 600, 1);
    DestroyWindow(m_host.m_window);
}

TEST_F(FileDialogsTest, TheClipartPromptAsksAgainUntilAPictureLoadsAndKeepsItsFolder)
{
    // A folder named like the file: the folder is what lies before the last separator.
    m_folder.MakeFolder("art/logo.wmf");
    m_folder.WriteFile("art/logo.wmf/logo.wmf", "placeholder");
    m_app->WriteProfileString("Settings", "ClipartDir", std::string(m_folder / "art").c_str());
    for (BOOL look : {TRUE, FALSE})
    {
        SCOPED_TRACE(look);
        SetWin4Look(look);
        m_boxes.clear();
        CFileDialogSpec spec = Spec(TRUE, "wmf", "Windows Metafiles (*.wmf)|*.wmf||", m_folder / "nowhere");
        CFilename name;
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            w32::HarnessFileDialogChoose(d.m_hwnd, "notes.txt");
        });
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            w32::HarnessFileDialogChoose(d.m_hwnd, "logo.wmf/logo.wmf");
        });
        ASSERT_TRUE(PromptForClipartFile(spec, name));
        EXPECT_EQ(std::string(name.GetPath()), m_folder / "art/logo.wmf/logo.wmf");
        ASSERT_EQ(m_boxes.size(), 1u);
        CString refused;
        refused.Format(PapersetString(IDS_INVALID_CLIPART).c_str(), std::string(m_folder / "art/notes.txt").c_str());
        EXPECT_EQ(m_boxes[0], std::string(refused));
        EXPECT_EQ(std::string(m_app->GetProfileString("Settings", "ClipartDir", "")), m_folder / "art/logo.wmf/");
        EXPECT_EQ(g_currentPreviewDialog, nullptr);
        m_app->WriteProfileString("Settings", "ClipartDir", std::string(m_folder / "art").c_str());
    }
}

TEST_F(FileDialogsTest, TheClipartPromptCancelledGivesNoFile)
{
    CFileDialogSpec spec = Spec(TRUE, "wmf", "Windows Metafiles (*.wmf)|*.wmf||", m_folder / "art");
    CFilename name;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) { w32::HarnessPressCancel(d.m_hwnd); });
    EXPECT_FALSE(PromptForClipartFile(spec, name));
    EXPECT_TRUE(name.GetPath().IsEmpty());
    EXPECT_EQ(g_currentPreviewDialog, nullptr);
    EXPECT_EQ(std::string(m_app->GetProfileString("Settings", "ClipartDir", "unset")), "unset");
}

TEST_F(FileDialogsTest, ThePreviewFollowsTheSelectionAndKeepsItOverAFolder)
{
    CFileDialogSpec spec = Spec(TRUE, "wmf", "All Files (*.*)|*.*||", m_folder / "art");
    CFilename name(std::string(m_folder / "art/a.wmf").c_str());
    int plainWidth = 0;
    {
        CCenteredFileDialog plain(TRUE, "wmf", NULL, OFN_HIDEREADONLY, "All Files (*.*)|*.*||");
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            RECT r{};
            GetWindowRect(d.m_hwnd, &r);
            plainWidth = r.right - r.left;
            w32::HarnessPressCancel(d.m_hwnd);
        });
        plain.DoModal();
    }
    m_folder.WriteFile("art/box.wmf", RectangleMetafile());
    std::string atOpen, afterFile, afterFolder, afterPicture;
    int inkOfText = -1, inkOfPicture = -1;
    std::string buttonText;
    int width = 0;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        RECT r{};
        GetWindowRect(h, &r);
        width = r.right - r.left;
        buttonText = w32::HarnessItemText(h, CPreviewFileDialog::IDC_PREVIEW);
        auto shown = [] {
            CClipart* clipart = g_currentPreviewDialog ? g_currentPreviewDialog->GetPreviewClipart() : nullptr;
            return clipart ? std::string(clipart->GetFullPath()) : std::string("<none>");
        };
        atOpen = shown();
        w32test::RunSteps({
            [&, h] { ASSERT_TRUE(w32::HarnessFileDialogSelect(h, "notes.txt")); },
            [&, h] {
                afterFile = shown();
                ASSERT_TRUE(w32::HarnessFileDialogSelect(h, "sub/"));
            },
            [&, h] {
                afterFolder = shown();
                HWND button = GetDlgItem(h, CPreviewFileDialog::IDC_PREVIEW);
                inkOfText = NonWhiteIn(button);
                ASSERT_TRUE(w32::HarnessFileDialogSelect(h, "box.wmf"));
            },
            [&, h] {
                afterPicture = shown();
                GdiFlush();
                inkOfPicture = NonWhiteIn(GetDlgItem(h, CPreviewFileDialog::IDC_PREVIEW));
                w32::HarnessFileDialogChoose(h, "a.wmf");
            },
        });
    });
    ASSERT_TRUE(PromptForClipartFile(spec, name));
    EXPECT_EQ(buttonText, "Preview");
    EXPECT_EQ(width, plainWidth + 200);
    EXPECT_EQ(atOpen, m_folder / "art/a.wmf");
    EXPECT_EQ(afterFile, m_folder / "art/notes.txt");
    EXPECT_EQ(afterFolder, m_folder / "art/notes.txt");
    EXPECT_EQ(afterPicture, m_folder / "art/box.wmf");
    // The button paints the picture: its outline where the text file showed nothing.
    EXPECT_EQ(inkOfText, 0);
    EXPECT_GT(inkOfPicture, 100);
    EXPECT_EQ(std::string(name.GetPath()), m_folder / "art/a.wmf");
}

} // namespace
