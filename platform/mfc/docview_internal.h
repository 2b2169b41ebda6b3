// Shared by the document/view sources: the framework's own texts and small path helpers.
#pragma once

#include <mfc.h>

// Framework string ids beyond those of mfc_docview.h.
#define AFX_IDS_OPENFILE 0xF001
#define AFX_IDS_SAVEFILE 0xF002
#define AFX_IDS_ALLFILTER 0xF003
#define AFX_IDS_SAVEFILECOPY 0xF004
#define AFX_IDP_FILE_NOT_FOUND 0xF108

namespace mfc
{

// The view CFrameWnd::CreateView is making: should it fail, the frame deletes it.
extern CWnd* g_pViewInCreate;

// String nID of the program's table, or the framework's English text when the program has none.
CString FrameworkString(UINT nID);
// The framework's "%1"/"%2" substitution on string nID.
CString FormatFrameworkString(UINT nID, LPCTSTR lpsz1, LPCTSTR lpsz2 = NULL);
// The name of a path without its folder ('/' or '\').
CString PathFileName(LPCTSTR lpszPath);
// The full form of a path (relative to the current folder); the path itself when that fails.
CString FullPath(LPCTSTR lpszPath);

} // namespace mfc
