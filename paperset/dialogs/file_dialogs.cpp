#include "file_dialogs.h"

#include "paperset/model/clipart.h"
#include "paperset/model/draw_context.h"
#include "paperset/model/geometry.h"
#include "paperset/model/model_host.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

CPreviewFileDialog* g_currentPreviewDialog = nullptr;

namespace
{

// The framework's own hook of the preview dialog, called after ours.
LPOFNHOOKPROC g_frameworkHook = nullptr;
HWND g_previewWindow = nullptr;

const DWORD PROMPT_FLAGS = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
const DWORD OPEN_PROMPT_FLAGS = PROMPT_FLAGS | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

// Runs the dialog in the request's folder; the current folder comes back whatever happens.
int RunInFolder(CFileDialog& dialog, const CString& folder)
{
    char saved[_MAX_PATH + 1] = "";
    DWORD length = GetCurrentDirectoryA(sizeof(saved), saved);
    if (!folder.IsEmpty())
        SetCurrentDirectoryA(folder);
    int result = int(dialog.DoModal());
    if (length > 0 && length < sizeof(saved))
        SetCurrentDirectoryA(saved);
    return result;
}

BOOL Exists(const CString& path)
{
    CFileStatus status;
    return !path.IsEmpty() && CFile::GetStatus(path, status);
}

} // namespace

// CCenteredFileDialog

CCenteredFileDialog::CCenteredFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

BOOL CCenteredFileDialog::OnInitDialog()
{
    BOOL result = CFileDialog::OnInitDialog();
    HWND view = GetModelHost() ? GetModelHost()->GetHostWindow() : nullptr;
    CenterWindow(view ? CWnd::FromHandle(view) : NULL);
    return result;
}

// CPreviewFileDialog

CPreviewFileDialog::CPreviewFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                                       DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd),
      m_ready(0)
{
    m_ofn.hInstance = AfxGetInstanceHandle();
    g_frameworkHook = m_ofn.lpfnHook;
    m_ofn.lpfnHook = PreviewHookProc;
    m_ofn.Flags |= OFN_ENABLEHOOK;
}

CPreviewFileDialog::~CPreviewFileDialog()
{
    delete m_preview.m_object;
    m_preview.m_object = nullptr;
}

CClipart* CPreviewFileDialog::GetPreviewClipart() const
{
    return static_cast<CClipart*>(m_preview.m_object);
}

UINT_PTR CALLBACK CPreviewFileDialog::PreviewHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        g_previewWindow = hWnd;
    else if (message == WM_NOTIFY && lParam != 0 &&
             reinterpret_cast<const NMHDR*>(lParam)->code == CDN_SELCHANGE && IsWin4Look() &&
             g_currentPreviewDialog)
        g_currentPreviewDialog->UpdatePreview();
    return g_frameworkHook ? g_frameworkHook(hWnd, message, wParam, lParam) : 0;
}

BOOL CPreviewFileDialog::OnInitDialog()
{
    m_ready = 0;
    CFileDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    int right = client.right;
    SetWindowPos(NULL, 0, 0, window.Width() + 200, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    m_preview.Create("Preview", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                     CRect(right + 10, 40, right + 170, 200), this, IDC_PREVIEW);
    if (!m_selectedFile.GetPath().IsEmpty())
        ShowClipart(m_selectedFile.GetPath());
    m_ready = 1;
    CenterWindow();
    return TRUE;
}

void CPreviewFileDialog::DoDataExchange(CDataExchange* pDX)
{
    CFileDialog::DoDataExchange(pDX);
    if (m_ready)
        DDX_Control(pDX, IDC_PREVIEW, m_preview);
}

void CPreviewFileDialog::ShowClipart(const CString& path)
{
    if (CClipart* clipart = GetPreviewClipart())
        clipart->SetFileName(path);
    else
    {
        CClipart* made = new CClipart(path);
        // Raster pictures show the thumbnail stored in their file.
        made->SetUseStamp(TRUE);
        m_preview.m_object = made;
    }
}

void CPreviewFileDialog::UpdatePreview()
{
    char path[_MAX_PATH + 1] = "";
    CWnd* dialog = GetSafeHwnd() ? this : CWnd::FromHandle(g_previewWindow);
    if (!dialog || !dialog->GetSafeHwnd())
        return;
    dialog->SendMessage(CDM_GETFILEPATH, _MAX_PATH, reinterpret_cast<LPARAM>(path));
    path[_MAX_PATH] = '\0';
    m_selectedFile.Set(path);
    CString selected = m_selectedFile.GetPath();
    if (!Exists(selected))
    {
        // The entry is gone: show nothing rather than fail.
        delete m_preview.m_object;
        m_preview.m_object = nullptr;
    }
    else if (!m_selectedFile.IsDirectory())
        ShowClipart(selected);
    if (m_preview.GetSafeHwnd())
    {
        m_preview.Invalidate();
        m_preview.UpdateWindow();
    }
}

// The prompts

BOOL PromptForFile(const CFileDialogSpec& spec, CFilename& name)
{
    CString initial = name.GetPath();
    if (name.GetTitle().IsEmpty())
        initial = "*." + spec.m_defaultExtension;
    DWORD flags = spec.m_open ? OPEN_PROMPT_FLAGS : PROMPT_FLAGS;
    CCenteredFileDialog dialog(spec.m_open, spec.m_defaultExtension, initial, flags, spec.m_filter, NULL);
    if (!spec.m_title.IsEmpty())
        dialog.m_ofn.lpstrTitle = spec.m_title;
    if (RunInFolder(dialog, spec.m_initialFolder) != IDOK)
        return FALSE;
    name.Set(dialog.GetPathName());
    return TRUE;
}

BOOL PromptForClipartFile(CFileDialogSpec& spec, CFilename& name)
{
    CWinApp* app = AfxGetApp();
    ASSERT(app != nullptr);
    if (name.GetPath().IsEmpty())
        spec.m_initialFolder = app->GetProfileString("Settings", "ClipartDir", spec.m_initialFolder);
    CString initial = name.GetPath();
    CPreviewFileDialog preview(spec.m_open, spec.m_defaultExtension, initial, OFN_HIDEREADONLY, spec.m_filter);
    CCenteredFileDialog centred(spec.m_open, spec.m_defaultExtension, initial, OFN_HIDEREADONLY, spec.m_filter);
    if (!spec.m_title.IsEmpty())
        preview.m_ofn.lpstrTitle = centred.m_ofn.lpstrTitle = spec.m_title;
    CFileDialog* dialog = &centred;
    if (IsWin4Look())
    {
        preview.m_selectedFile = name;
        dialog = &preview;
        g_currentPreviewDialog = &preview;
    }
    for (;;)
    {
        if (RunInFolder(*dialog, spec.m_initialFolder) != IDOK)
        {
            g_currentPreviewDialog = nullptr;
            return FALSE;
        }
        name.Set(dialog->GetPathName());
        if (IsLoadablePicture(name.GetPath()))
            break;
        CString text;
        text.Format(PapersetString(IDS_INVALID_CLIPART).c_str(), static_cast<const char*>(name.GetPath()));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    app->WriteProfileString("Settings", "ClipartDir", name.GetFolder());
    g_currentPreviewDialog = nullptr;
    return TRUE;
}
