// What the file dialogs of the formats share: one call over the system Open and Save dialogs,
// and the filters of the file-type table.
#pragma once

#include <win32.h>

#include <string>

struct CFileDialogRequest
{
    bool m_save = false;
    std::string m_title;
    std::string m_filter; // pairs as the dialog takes them, ending in two NULs
    DWORD m_filterIndex = 1;
    std::string m_defaultExtension;
    std::string m_initialFolder;
    // Open: the file must exist; Save: an existing file is only replaced after asking.
    bool m_mustExist = true;
    LPOFNHOOKPROC m_hook = nullptr;        // an Explorer hook of the child dialog
    const char* m_childTemplate = nullptr; // a registered template under the standard controls
    LPARAM m_hookData = 0;
};

// Runs the dialog over the active window. path (PATH_BUFFER bytes) holds the initial name and
// receives the chosen path; *filterIndex (may be null) the filter chosen. 1 when a file was
// chosen, 0 on Cancel, a failure or a path longer than the buffer.
int RunFileDialog(const CFileDialogRequest& request, char* path, DWORD* filterIndex);

// The patterns of a file type ("*.tif;*.tiff"), and its filter pair with the closing NUL.
std::string FileTypePatterns(int format);
std::string FileTypeFilterPair(int format);

// A text of the string table.
std::string LoadedString(unsigned id);
