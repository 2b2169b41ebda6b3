// The file and font dialog classes over the platform's common dialogs: a typed name comes back
// with its parts, a derived dialog widens itself and adds a preview button in OnInitDialog and
// hears the selection change through the hook, the font dialog returns the chosen face and size.
#include <mfc.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"

using namespace w32;

namespace
{

const char FILTER[] = "Projects (*.ppz)|*.ppz|All Files (*.*)|*.*||";

class DialogCommonTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_folder.WriteFile("alpha.ppz", "a");
        m_folder.WriteFile("beta.ppz", "b");
        m_folder.WriteFile("notes.txt", "n");
    }

    w32test::CScratchFolder m_folder{"commdlg"};
};

TEST_F(DialogCommonTest, AnOpenDialogReturnsTheTypedNameAndItsParts)
{
    CFileDialog dlg(TRUE, "ppz", NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                    FILTER);
    dlg.m_ofn.lpstrInitialDir = m_folder.Path().c_str();
    EXPECT_NE(dlg.m_ofn.Flags & OFN_ENABLEHOOK, 0u);
    std::vector<std::string> entries;
    CommonDialogKind kind = CommonDialogKind::NotCommon;
    bool attached = false;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            kind = HarnessCommonDialogKind(d.m_hwnd);
            attached = CWnd::FromHandlePermanent(d.m_hwnd) == &dlg;
            entries = HarnessFileDialogEntries(d.m_hwnd);
            HarnessFileDialogChoose(d.m_hwnd, "beta");
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(kind, CommonDialogKind::Open);
    EXPECT_TRUE(attached);
    EXPECT_EQ(entries, (std::vector<std::string>{"../", "alpha.ppz", "beta.ppz"}));
    EXPECT_EQ(std::string(dlg.GetPathName()), m_folder / "beta.ppz");
    EXPECT_STREQ(dlg.GetFileName(), "beta.ppz");
    EXPECT_STREQ(dlg.GetFileExt(), "ppz");
    EXPECT_STREQ(dlg.GetFileTitle(), "beta");
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogCommonTest, CancelLeavesTheInitialName)
{
    CFileDialog dlg(FALSE, "ppz", "start.ppz", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FILTER);
    dlg.m_ofn.lpstrInitialDir = m_folder.Path().c_str();
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.GetFileName(), "start.ppz");
}

TEST_F(DialogCommonTest, AFilterWithoutItsClosingBarsStillEndsTwice)
{
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY, "Projects|*.ppz");
    const char* f = dlg.m_ofn.lpstrFilter;
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f, "Projects");
    EXPECT_STREQ(f + 9, "*.ppz");
    EXPECT_EQ(f[15], '\0');
}

// A dialog the way paperset's picture-preview dialog is built: its own hook in front of the
// framework's, a wider window with a preview button, and the selection followed by path.
class CPreviewingDialog;
CPreviewingDialog* g_previewing = NULL;

class CPreviewingDialog : public CFileDialog
{
public:
    CPreviewingDialog() : CFileDialog(TRUE, "ppz", NULL, OFN_HIDEREADONLY, FILTER)
    {
        m_frameworkHook = m_ofn.lpfnHook;
        m_ofn.lpfnHook = &CPreviewingDialog::PreviewHook;
    }

    static UINT_PTR CALLBACK PreviewHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NOTIFY && ((NMHDR*)lParam)->code == CDN_SELCHANGE)
            ++g_previewing->m_hookSelChanges;
        return g_previewing->m_frameworkHook(hWnd, message, wParam, lParam);
    }

    LPOFNHOOKPROC m_frameworkHook;
    int m_hookSelChanges = 0;
    int m_initDone = 0;
    CRect m_before, m_after;
    CButton m_preview;
    std::vector<std::string> m_selected;
    std::string m_spec;

protected:
    BOOL OnInitDialog() override
    {
        CFileDialog::OnInitDialog();
        CRect client;
        GetClientRect(&client);
        GetWindowRect(&m_before);
        SetWindowPos(NULL, 0, 0, m_before.Width() + 200, m_before.Height(),
                     SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(&m_after);
        int r = client.right;
        m_preview.Create("Preview", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                         CRect(r + 10, 40, r + 170, 200), this, 1027);
        return TRUE;
    }
    void OnInitDone() override { ++m_initDone; }
    void OnFileNameChange() override
    {
        char path[MAX_PATH] = "";
        SendMessage(CDM_GETFILEPATH, MAX_PATH, (LPARAM)path);
        m_selected.push_back(path);
        m_spec = (LPCTSTR)GetFileName();
    }
};

TEST_F(DialogCommonTest, ADerivedDialogWidensItselfAndFollowsTheSelection)
{
    CPreviewingDialog dlg;
    g_previewing = &dlg;
    dlg.m_ofn.lpstrInitialDir = m_folder.Path().c_str();
    HWND preview = nullptr;
    std::string previewText;
    RECT previewRect{};
    std::string livePath;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            preview = GetDlgItem(h, 1027);
            previewText = HarnessItemText(h, 1027);
            GetWindowRect(preview, &previewRect);
            EXPECT_TRUE(HarnessFileDialogSelect(h, "alpha.ppz"));
            livePath = (LPCTSTR)dlg.GetPathName();
            HarnessPressCancel(h);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    g_previewing = NULL;
    EXPECT_EQ(dlg.m_after.Width(), dlg.m_before.Width() + 200);
    EXPECT_EQ(dlg.m_after.Height(), dlg.m_before.Height());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(previewText, "Preview");
    EXPECT_EQ(previewRect.right - previewRect.left, 160);
    EXPECT_EQ(previewRect.bottom - previewRect.top, 160);
    EXPECT_EQ(dlg.m_initDone, 1);
    EXPECT_EQ(dlg.m_hookSelChanges, 1);
    EXPECT_EQ(dlg.m_selected, (std::vector<std::string>{m_folder / "alpha.ppz"}));
    EXPECT_EQ(dlg.m_spec, "alpha.ppz");
    EXPECT_EQ(livePath, m_folder / "alpha.ppz");
}

TEST_F(DialogCommonTest, TheFontDialogReturnsTheChosenFaceAndSize)
{
    LOGFONT initial{};
    initial.lfHeight = -16;
    initial.lfWeight = FW_NORMAL;
    std::strcpy(initial.lfFaceName, "Arial");
    CFontDialog dlg(&initial, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    EXPECT_EQ(dlg.m_cf.Flags, 0x141u);
    std::string chosenFace, shownFace;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            shownFace = HarnessItemText(h, cmb1);
            std::vector<std::string> faces = w32test::ComboEntriesOf(h, cmb1);
            for (const std::string& f : faces)
                if (f != shownFace)
                {
                    chosenFace = f;
                    break;
                }
            if (!chosenFace.empty())
            {
                SendDlgItemMessageA(h, cmb1, CB_SELECTSTRING, (WPARAM)-1,
                                    (LPARAM)chosenFace.c_str());
                SendMessageA(h, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                             (LPARAM)GetDlgItem(h, cmb1));
            }
            SetDlgItemTextA(h, cmb3, "18");
            w32test::RunSteps({[h] { HarnessClickItem(h, chx2); }, [h] { HarnessPressOk(h); }});
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownFace, "Arial");
    ASSERT_FALSE(chosenFace.empty());
    EXPECT_EQ(std::string(dlg.GetFaceName()), chosenFace);
    EXPECT_EQ(dlg.GetSize(), 180);
    EXPECT_TRUE(dlg.IsUnderline());
    EXPECT_FALSE(dlg.IsBold());
    EXPECT_FALSE(dlg.IsItalic());
    EXPECT_EQ(dlg.GetWeight(), FW_NORMAL);
    LOGFONT current{};
    dlg.GetCurrentFont(&current);
    EXPECT_STREQ(current.lfFaceName, chosenFace.c_str());
}

} // namespace
