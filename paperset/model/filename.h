// File references of the model: the persistent path, the file-dialog request, the two
// database file openers and the archive makers of the databases.
#pragma once

#include <mfc.h>

class CFilename : public CObject {
    DECLARE_SERIAL(CFilename)
public:
    CFilename() {}
    // Expanded to a full path unless empty.
    explicit CFilename(const char* text);
    // An exact copy: the text is not expanded again.
    CFilename(const CFilename& other) : CObject(), m_path(other.m_path) {}
    CFilename& operator=(const CFilename& other)
    {
        m_path = other.m_path;
        return *this;
    }
    ~CFilename() override;

    void Set(const char* text);
    void Assign(const CFilename& other);
    CString GetPath() const { return m_path; }

    bool operator==(const CFilename& other) const { return m_path == other.m_path; }
    bool operator!=(const CFilename& other) const { return !(*this == other); }

    // The name without its folder.
    CString GetFileTitle() const;
    // The name without its folder and its last extension.
    CString GetTitle() const;
    // The text after the last "." of the name; "" when there is none.
    CString GetExtension() const;
    // The path up to and including its last separator ("" when it has none).
    CString GetFolder() const;
    // The first occurrence of `base` replaced by ".\" (base ends with a separator) or ".".
    CString GetRelativePath(const char* base) const;
    BOOL IsDirectory() const;

    void Serialize(CArchive& ar) override;

    CString m_path;
};

// What a file dialog asks for.
struct CFileDialogSpec {
    BOOL m_open = TRUE;
    CString m_defaultExtension;
    CString m_filter;
    CString m_title;
    CString m_initialFolder;
};

// Opened for reading, shared; a file that cannot be opened leaves the object closed.
class CReadFile : public CFile {
public:
    explicit CReadFile(const char* path);
};

// Created or truncated for reading and writing, shared; a file that cannot be created
// leaves the object closed.
class CWriteFile : public CFile {
public:
    explicit CWriteFile(const char* path);
};

// The archives of the database loaders and savers (512-byte buffer); each Make is undone
// by its Release, which deletes the archive (not the file).
CArchive* MakeLoadArchive(CFile* file);
CArchive* MakeSaveArchive(CFile* file);
void ReleaseLoadArchive(CArchive* archive);
void ReleaseSaveArchive(CArchive* archive);

// The program folder; the application sets it at start-up.
extern CString g_programDir;

// The path with every '\' turned into '/', for the POSIX calls beneath the file layer.
CString NativePath(const char* path);
