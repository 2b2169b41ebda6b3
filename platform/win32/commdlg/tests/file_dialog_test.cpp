// The Open and Save As dialogs over a real scratch folder tree: listing and filters, typed
// names and paths with their default extension, the must-exist and overwrite questions, Cancel,
// the Explorer hook with a child template that adds a preview button and widens the dialog.
#include "platform/win32/commdlg/tests/commdlg_test_util.h"

#include <cstring>

using namespace cdtest;
using namespace w32;

namespace
{

const char FILTER[] = "Kiln Images (*.pxd)\0*.pxd\0TIFF (*.tif)\0*.tif;*.tiff\0All Files (*.*)\0*.*\0\0";

class FileDialogTest : public CommonDialogTest
{
protected:
    void SetUp() override
    {
        CommonDialogTest::SetUp();
        MakeTree();
        std::memset(m_file, 0, sizeof(m_file));
        m_ofn = OPENFILENAMEA{};
        m_ofn.lStructSize = sizeof(m_ofn);
        m_ofn.lpstrFilter = FILTER;
        m_ofn.nFilterIndex = 1;
        m_ofn.lpstrFile = m_file;
        m_ofn.nMaxFile = sizeof(m_file);
        m_ofn.lpstrFileTitle = m_title;
        m_ofn.nMaxFileTitle = sizeof(m_title);
        m_ofn.lpstrInitialDir = m_root.c_str();
        m_ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    }

    char m_file[MAX_PATH];
    char m_title[64] = "";
    OPENFILENAMEA m_ofn{};
};

TEST_F(FileDialogTest, ListsParentFoldersThenFilesOfTheFilterSortedWithoutCase)
{
    std::vector<std::vector<std::string>> seen;
    CommonDialogKind kind = CommonDialogKind::NotCommon;
    std::string caption;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            kind = HarnessCommonDialogKind(d.m_hwnd);
            caption = d.m_caption;
            seen.push_back(HarnessFileDialogEntries(d.m_hwnd));
            HarnessFileDialogPickFilter(d.m_hwnd, 3);
            seen.push_back(HarnessFileDialogEntries(d.m_hwnd));
            HarnessFileDialogPickFilter(d.m_hwnd, 2);
            seen.push_back(HarnessFileDialogEntries(d.m_hwnd));
            HarnessPressCancel(d.m_hwnd);
        });
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(kind, CommonDialogKind::Open);
    EXPECT_EQ(caption, "Open");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"../", "archive/", "Sub/", "Alpha.PXD", "beta.pxd"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"../", "archive/", "Sub/", "Alpha.PXD", "beta.pxd",
                                                 "gamma.tif", "noext", "Notes.txt"}));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"../", "archive/", "Sub/", "gamma.tif"}));
}

struct NameCase
{
    const char* what;
    bool save;
    DWORD flags;
    const char* defExt;
    int filter;
    const char* typed;          // "%ROOT%" stands for the tree
    std::vector<int> answers;   // message box answers, in order
    const char* expected;       // path under the tree; null: nothing chosen
    size_t boxes;               // message boxes shown
    const char* boxStart;       // how the first one starts
};

std::string Expand(const std::string& s, const std::string& root)
{
    std::string out = s;
    size_t at = out.find("%ROOT%");
    if (at != std::string::npos)
        out.replace(at, 6, root);
    return out;
}

TEST_F(FileDialogTest, TypedNamesAndPaths)
{
    const DWORD open = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const DWORD save = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    const NameCase cases[] = {
        {"default extension on open", false, open, "pxd", 1, "beta", {}, "beta.pxd", 0, ""},
        {"name in another case", false, open, "pxd", 1, "BETA.PXD", {}, "beta.pxd", 0, ""},
        {"missing file", false, open, "pxd", 1, "missing.pxd", {}, nullptr, 1, "missing.pxd\nFile not found."},
        {"typed relative path with ..", false, open, nullptr, 3, "Sub/../gamma.tif", {}, "gamma.tif", 0, ""},
        {"backslashes", false, open, nullptr, 3, "Sub\\inner.txt", {}, "Sub/inner.txt", 0, ""},
        {"absolute path", false, open, nullptr, 3, "%ROOT%/Sub/inner.txt", {}, "Sub/inner.txt", 0, ""},
        {"folder that is not there", false, open, nullptr, 3, "nowhere/x.pxd", {}, nullptr, 1, "nowhere/x.pxd\nPath does not exist."},
        {"new name gets the extension", true, save, "pxd", 1, "new", {}, "new.pxd", 0, ""},
        {"filter's extension wins on save", true, save, "pxd", 2, "pic", {}, "pic.tif", 0, ""},
        {"overwrite refused", true, save, "pxd", 1, "beta.pxd", {IDNO}, nullptr, 1, "beta.pxd already exists."},
        {"overwrite accepted", true, save, "pxd", 1, "beta.pxd", {IDYES}, "beta.pxd", 1, "beta.pxd already exists."},
        {"create prompt refused", false, OFN_CREATEPROMPT, nullptr, 3, "fresh.txt", {IDNO}, nullptr, 1, "fresh.txt\nThis file does not exist."},
        {"no prompt without the flag", true, OFN_PATHMUSTEXIST, "pxd", 1, "beta.pxd", {}, "beta.pxd", 0, ""},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessReset();
        std::memset(m_file, 0, sizeof(m_file));
        m_ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | c.flags;
        m_ofn.lpstrDefExt = c.defExt;
        m_ofn.nFilterIndex = static_cast<DWORD>(c.filter);
        for (int a : c.answers)
            HarnessQueueMessageBoxAnswer(a);
        std::string typed = Expand(c.typed, m_root);
        HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, typed.c_str()); });
        BOOL ok = c.save ? GetSaveFileNameA(&m_ofn) : GetOpenFileNameA(&m_ofn);
        EXPECT_EQ(ok != FALSE, c.expected != nullptr);
        if (c.expected)
        {
            EXPECT_EQ(std::string(m_file), m_root + "/" + c.expected);
        }
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        ASSERT_EQ(HarnessMessageBoxLog().size(), c.boxes);
        if (c.boxes)
        {
            EXPECT_EQ(HarnessMessageBoxLog()[0].m_text.rfind(c.boxStart, 0), 0u)
                << HarnessMessageBoxLog()[0].m_text;
        }
    }
}

TEST_F(FileDialogTest, TheAnswerFillsTheRecord)
{
    m_ofn.lpstrDefExt = "pxd";
    m_ofn.nFilterIndex = 2;
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 HarnessFileDialogPickFilter(d.m_hwnd, 1);
                                 ASSERT_TRUE(HarnessFileDialogSelect(d.m_hwnd, "Alpha.PXD"));
                                 HarnessPressOk(d.m_hwnd);
                             });
    ASSERT_TRUE(GetOpenFileNameA(&m_ofn));
    std::string path = m_root + "/Alpha.PXD";
    EXPECT_EQ(std::string(m_file), path);
    EXPECT_STREQ(m_title, "Alpha.PXD");
    EXPECT_EQ(m_ofn.nFileOffset, path.size() - 9);
    EXPECT_EQ(m_ofn.nFileExtension, path.size() - 3);
    EXPECT_EQ(m_ofn.nFilterIndex, 1u);
    // The extension differs only in case from the default one.
    EXPECT_EQ(m_ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);

    // Folders open from the name box and from the list; the name box then names a file there.
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 HWND h = d.m_hwnd;
                                 RunSteps({[h] { HarnessFileDialogChoose(h, "sub"); },
                                           [h] { HarnessFileDialogChoose(h, ".."); },
                                           [h] { HarnessFileDialogChoose(h, "Sub"); },
                                           [h] { HarnessFileDialogChoose(h, "inner.txt"); }});
                             });
    m_ofn.nFilterIndex = 3;
    ASSERT_TRUE(GetOpenFileNameA(&m_ofn));
    EXPECT_EQ(std::string(m_file), m_root + "/Sub/inner.txt");
    EXPECT_NE(m_ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);

    // A wildcard typed in the name box lists what it matches (the dialog starts in the folder of
    // the name it is given).
    std::vector<std::string> listed;
    std::strcpy(m_file, (m_root + "/beta.pxd").c_str());
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 HWND dialog = d.m_hwnd;
                                 HarnessFileDialogChoose(dialog, "*.TXT");
                                 // Read once the typed input is taken and nothing else comes.
                                 HarnessSetIdleHook(
                                     [&listed, dialog]()
                                     {
                                         if (listed.empty())
                                             listed = HarnessFileDialogEntries(dialog);
                                         return false;
                                     });
                             });
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
    HarnessSetIdleHook(nullptr);
    EXPECT_EQ(listed, (std::vector<std::string>{"../", "archive/", "Sub/", "Notes.txt"}));
}

TEST_F(FileDialogTest, ABufferTooSmallIsAnErrorWithTheSizeNeeded)
{
    m_ofn.nMaxFile = 8;
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, "beta.pxd"); });
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD need = 0;
    std::memcpy(&need, m_file, sizeof(need));
    EXPECT_EQ(need, (m_root + "/beta.pxd").size() + 1);

    OPENFILENAMEA bad{};
    bad.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    m_ofn.nMaxFile = sizeof(m_file);
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = "NO_SUCH_TEMPLATE";
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_FINDRESFAILURE));
}

// A preview hook as a program writes one: a child template with a Preview button, the dialog
// widened in WM_INITDIALOG, CDM_GETFILEPATH asked at each selection change.
constexpr int ID_PREVIEW = 1027;
constexpr int ID_WIDE_BUTTON = 1028;
struct CHookLog
{
    HWND m_child = nullptr;
    LPARAM m_initParam = 0;
    std::vector<std::string> m_selections;
    std::string m_folder;
    std::string m_spec;
    int m_fileOk = 0;
    bool m_refuseFirstOk = false;
};
CHookLog g_hook;

UINT_PTR CALLBACK PreviewHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        g_hook.m_child = hwnd;
        g_hook.m_initParam = lParam;
        HWND dialog = GetParent(hwnd);
        RECT r{};
        GetWindowRect(dialog, &r);
        SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left + 200, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        RECT client{};
        GetClientRect(dialog, &client);
        CreateWindowExA(0, "button", "Wide", WS_CHILD | WS_VISIBLE, client.right - 180, 10, 160, 160,
                        dialog, reinterpret_cast<HMENU>(ID_WIDE_BUTTON), nullptr, nullptr);
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        auto* n = reinterpret_cast<OFNOTIFYA*>(lParam);
        HWND dialog = GetParent(hwnd);
        if (n->hdr.code == CDN_SELCHANGE)
        {
            char path[260] = "";
            LRESULT length = SendMessageA(dialog, CDM_GETFILEPATH, sizeof(path), reinterpret_cast<LPARAM>(path));
            EXPECT_EQ(length, static_cast<LRESULT>(std::strlen(path) + 1));
            g_hook.m_selections.push_back(path);
            char folder[260] = "", spec[260] = "";
            SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof(folder), reinterpret_cast<LPARAM>(folder));
            SendMessageA(dialog, CDM_GETSPEC, sizeof(spec), reinterpret_cast<LPARAM>(spec));
            g_hook.m_folder = folder;
            g_hook.m_spec = spec;
        }
        if (n->hdr.code == CDN_FILEOK)
        {
            ++g_hook.m_fileOk;
            if (g_hook.m_refuseFirstOk && g_hook.m_fileOk == 1)
            {
                SetWindowLongPtrA(hwnd, DWL_MSGRESULT, 1);
                return TRUE;
            }
        }
    }
    return FALSE;
}

const DialogItem PREVIEW_ITEMS[] = {
    DlgAutoCheckBox("&Preview", ID_PREVIEW, 60, 2, 60, 10),
};
const DialogTemplate PREVIEW_TEMPLATE{"", WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_3DLOOK, 0, 0, 200, 16,
                                      "MS Sans Serif", 8, PREVIEW_ITEMS, std::size(PREVIEW_ITEMS)};

TEST_F(FileDialogTest, ExplorerHookWithChildTemplateWidensAndPreviews)
{
    // The plain dialog's size, to measure the hook's change against.
    RECT plain{};
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 GetWindowRect(d.m_hwnd, &plain);
                                 HarnessSaveScreenshot(PROJECT_BINARY_ROOT "/open-dialog.png");
                                 HarnessPressCancel(d.m_hwnd);
                             });
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));

    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "PREVIEW_TEMPLATE", &PREVIEW_TEMPLATE);
    g_hook = CHookLog{};
    g_hook.m_refuseFirstOk = true;
    m_ofn.hInstance = module;
    m_ofn.lpTemplateName = "PREVIEW_TEMPLATE";
    m_ofn.lpfnHook = PreviewHook;
    m_ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    RECT hooked{}, preview{}, wide{}, edit{};
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 GetWindowRect(d.m_hwnd, &hooked);
                                 HWND p = GetDlgItem(g_hook.m_child, ID_PREVIEW);
                                 ASSERT_NE(p, nullptr);
                                 EXPECT_TRUE(IsWindowVisible(p));
                                 GetWindowRect(p, &preview);
                                 GetWindowRect(GetDlgItem(d.m_hwnd, ID_WIDE_BUTTON), &wide);
                                 GetWindowRect(GetDlgItem(d.m_hwnd, edt1), &edit);
                                 HarnessFileDialogSelect(d.m_hwnd, "beta.pxd");
                                 HarnessFileDialogSelect(d.m_hwnd, "Alpha.PXD");
                                 HarnessSaveScreenshot(PROJECT_BINARY_ROOT "/open-dialog-hooked.png");
                                 HarnessPressOk(d.m_hwnd); // refused by the hook
                                 HarnessPressOk(d.m_hwnd);
                             });
    ASSERT_TRUE(GetOpenFileNameA(&m_ofn));
    EXPECT_EQ(std::string(m_file), m_root + "/Alpha.PXD");
    EXPECT_EQ(g_hook.m_initParam, reinterpret_cast<LPARAM>(&m_ofn));
    EXPECT_EQ(g_hook.m_selections, (std::vector<std::string>{m_root + "/beta.pxd", m_root + "/Alpha.PXD"}));
    EXPECT_EQ(g_hook.m_folder, m_root);
    EXPECT_EQ(g_hook.m_spec, "Alpha.PXD");
    EXPECT_EQ(g_hook.m_fileOk, 2);
    // Widened by the hook, taller by the child template, which sits below the standard controls.
    EXPECT_EQ((hooked.right - hooked.left) - (plain.right - plain.left), 200);
    EXPECT_GT(hooked.bottom - hooked.top, plain.bottom - plain.top);
    EXPECT_GT(preview.top, edit.bottom);
    EXPECT_LT(preview.bottom, hooked.bottom);
    EXPECT_GT(wide.right, plain.right);
    EXPECT_LE(wide.right, hooked.right);
    UnregisterResources(module);
}

// A child template with stc32 says where the standard controls go: here below a banner.
constexpr int ID_BANNER = 1029;
const DialogItem PLACED_ITEMS[] = {
    DlgLText("Banner", ID_BANNER, 4, 2, 100, 10),
    DlgLText("", stc32, 0, 16, 20, 20),
};
const DialogTemplate PLACED_TEMPLATE{"", WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 0, 120, 40,
                                     "MS Sans Serif", 8, PLACED_ITEMS, std::size(PLACED_ITEMS)};

TEST_F(FileDialogTest, Stc32PlacesTheStandardControlsInsideTheChildTemplate)
{
    RECT plainList{}, plainFrame{};
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 GetWindowRect(GetDlgItem(d.m_hwnd, lst1), &plainList);
                                 GetWindowRect(d.m_hwnd, &plainFrame);
                                 HarnessPressCancel(d.m_hwnd);
                             });
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
    m_ofn.hInstance = reinterpret_cast<HINSTANCE>(const_cast<DialogTemplate*>(&PLACED_TEMPLATE));
    m_ofn.Flags |= OFN_ENABLETEMPLATEHANDLE;
    RECT list{}, frame{}, banner{};
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 GetWindowRect(GetDlgItem(d.m_hwnd, lst1), &list);
                                 GetWindowRect(d.m_hwnd, &frame);
                                 HWND b = nullptr;
                                 for (const HarnessDialogItem& item : HarnessDialogItems(d.m_hwnd))
                                     if (item.m_id == ID_BANNER)
                                         b = item.m_hwnd;
                                 ASSERT_NE(b, nullptr);
                                 GetWindowRect(b, &banner);
                                 HarnessPressCancel(d.m_hwnd);
                             });
    EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
    int moved = (list.top - frame.top) - (plainList.top - plainFrame.top);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(list.left - frame.left, plainList.left - plainFrame.left);
    EXPECT_LT(banner.bottom, list.top);
    EXPECT_EQ((frame.bottom - frame.top) - (plainFrame.bottom - plainFrame.top), moved);
}

// Without OFN_EXPLORER the hook is the dialog's own and sees its messages first.
struct COldHook
{
    HWND m_dialog = nullptr;
    LPARAM m_initParam = 0;
    int m_okSeen = 0;
};
COldHook g_old;

UINT_PTR CALLBACK OldStyleHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        g_old.m_dialog = hwnd;
        g_old.m_initParam = lParam;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && ++g_old.m_okSeen == 1)
        return TRUE; // the first OK is the hook's own
    return FALSE;
}

TEST_F(FileDialogTest, OldStyleHookSeesTheDialogsMessagesFirst)
{
    g_old = COldHook{};
    m_ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    m_ofn.lpfnHook = OldStyleHook;
    HWND dialog = nullptr;
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             {
                                 dialog = d.m_hwnd;
                                 HWND h = d.m_hwnd;
                                 RunSteps({[h] { HarnessFileDialogChoose(h, "gamma.tif"); },
                                           [h] { HarnessPressOk(h); }});
                             });
    m_ofn.nFilterIndex = 3;
    ASSERT_TRUE(GetOpenFileNameA(&m_ofn));
    EXPECT_EQ(g_old.m_dialog, dialog);
    EXPECT_EQ(g_old.m_initParam, reinterpret_cast<LPARAM>(&m_ofn));
    EXPECT_EQ(g_old.m_okSeen, 2);
    EXPECT_EQ(std::string(m_file), m_root + "/gamma.tif");
}

TEST_F(FileDialogTest, FileTitles)
{
    struct Case
    {
        const char* path;
        short result;
        const char* title;
    };
    const Case cases[] = {
        {"/home/user/picture.pxd", 0, "picture.pxd"},
        {"C:\\images\\scan.tif", 0, "scan.tif"},
        {"plain", 0, "plain"},
        {"/folder/", -1, ""},
        {"*.pxd", -1, ""},
    };
    for (const Case& c : cases)
    {
        char title[32] = "";
        EXPECT_EQ(GetFileTitleA(c.path, title, sizeof(title)), c.result) << c.path;
        if (c.result == 0)
        {
            EXPECT_STREQ(title, c.title);
        }
    }
    char tiny[4];
    EXPECT_EQ(GetFileTitleA("/a/picture.pxd", tiny, sizeof(tiny)), 12);
}

} // namespace
