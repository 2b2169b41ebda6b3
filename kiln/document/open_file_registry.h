// COpenFileRegistry: one open handle per source file shared by every object that reads its tiles
// from it, with a use count, so that the file is closed when its last user lets go and the save
// commands can tell whether a file is still in use.
//
// Paths are compared the way the file system compares them: Linux names are case-sensitive, so
// two paths name the same entry when their absolute native forms are equal byte for byte (after
// '\' is read as '/', "." and ".." are resolved, and a name that does not exist exactly is taken
// as the one entry of its folder that matches it without case, as the file layer opens it).
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"

#include <string>

class COpenFileEntry : public CBaseObject
{
public:
    explicit COpenFileEntry(const char* path);
    ~COpenFileEntry() override;
    COpenFileEntry(const COpenFileEntry&) = delete;
    COpenFileEntry& operator=(const COpenFileEntry&) = delete;

    int IsValid() const { return m_path != nullptr; }
    const char* GetPath() const { return m_path; }

    char* m_path;
    // The path as it compares, taken when the file was opened.
    std::string m_key;
    int m_handle;
    int m_useCount;
};

class COpenFileRegistry : public CBaseObject
{
public:
    COpenFileRegistry() = default;
    // Closes every handle still open.
    ~COpenFileRegistry() override;
    COpenFileRegistry(const COpenFileRegistry&) = delete;
    COpenFileRegistry& operator=(const COpenFileRegistry&) = delete;

    // Shares the path's handle or opens the file for reading; 0 when it cannot be opened or
    // memory is short.
    int Open(int* handle, const char* path);
    // Drops one use of the entry with that handle; a handle no entry holds is ignored.
    void Release(int handle);
    int GetUseCount(const char* path) const;
    // NO_FILE when the path is not open.
    int GetHandle(const char* path) const;
    int GetEntryCount() const { return m_entries.GetCount(); }
    // The path's entry stops answering for the path while its users keep their handle, so that
    // a new file put at the path opens on a handle of its own. The entry's handle, or NO_FILE
    // when the path is not open.
    int DetachPath(const char* path);
    // The detached entry of the handle answers for its path again; 0 when none is detached or
    // another entry has taken the path meanwhile.
    int ReattachPath(int handle);

    // The form in which paths are compared.
    static std::string ComparablePath(const char* path);

private:
    COpenFileEntry* FindPath(const char* path) const;

    CPointerList m_entries;
};

// The application's registry, set by its start.
void SetOpenFileRegistry(COpenFileRegistry* registry);
COpenFileRegistry* GetOpenFileRegistry();
