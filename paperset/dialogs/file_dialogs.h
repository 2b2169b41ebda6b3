// The one way paperset asks for a file: a standard file dialog centred over the view, and for
// clipart an open dialog with a live picture preview that insists on a picture it can load.
#pragma once

#include <mfc.h>

#include "paperset/model/filename.h"
#include "paperset/dialogs/preview_button.h"

class CDrawable;
class CClipart;

class CCenteredFileDialog : public CFileDialog {
public:
    CCenteredFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        LPCTSTR lpszFilter = NULL, CWnd* pParentWnd = NULL);

protected:
    BOOL OnInitDialog() override;
};

class CPreviewFileDialog : public CFileDialog {
public:
    enum { IDC_PREVIEW = 1027 };

    CPreviewFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                       DWORD dwFlags = OFN_HIDEREADONLY, LPCTSTR lpszFilter = NULL,
                       CWnd* pParentWnd = NULL);
    ~CPreviewFileDialog() override;

    // Shows the entry now selected in the dialog.
    void UpdatePreview();

    CFilename m_selectedFile;
    CPreviewButton m_preview;
    DWORD m_ready;

    // The clipart the preview shows (owned; null when it shows nothing).
    CClipart* GetPreviewClipart() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static UINT_PTR CALLBACK PreviewHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowClipart(const CString& path);
};

// The file dialog a clipart prompt is running with a preview (null otherwise).
extern CPreviewFileDialog* g_currentPreviewDialog;

// TRUE when the user chose a file; `name` then holds its full path. The dialog starts in the
// request's folder with `name`, or with the pattern of the default extension when it has none.
BOOL PromptForFile(const CFileDialogSpec& spec, CFilename& name);
// The same for a clipart picture, asked again until the file chosen is a picture that loads;
// starts in Settings/ClipartDir when `name` is empty and keeps the chosen folder there.
BOOL PromptForClipartFile(CFileDialogSpec& spec, CFilename& name);
