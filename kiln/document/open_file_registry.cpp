#include "kiln/document/open_file_registry.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

#include <win32.h>

#include <cstring>
#include <vector>

namespace
{

COpenFileRegistry* g_openFileRegistry = nullptr;

// "." and ".." taken out of an absolute path with '/' separators.
std::string NormalizeAbsolute(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size())
    {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

} // namespace

COpenFileEntry::COpenFileEntry(const char* path) : m_path(nullptr), m_handle(NO_FILE), m_useCount(0)
{
    if (!path)
        return;
    std::size_t n = std::strlen(path);
    m_path = static_cast<char*>(MemAlloc(n + 1));
    if (m_path)
        std::memcpy(m_path, path, n + 1);
}

COpenFileEntry::~COpenFileEntry()
{
    MemFree(m_path);
}

COpenFileRegistry::~COpenFileRegistry()
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
        if (auto* entry = m_entries.GetEntryAt<COpenFileEntry>(i))
            if (entry->m_handle != NO_FILE)
                FileClose(entry->m_handle);
    m_entries.RemoveAll(true);
}

std::string COpenFileRegistry::ComparablePath(const char* path)
{
    if (!path || !*path)
        return std::string();
    std::string native = FileNativePath(path);
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(native.c_str(), sizeof(full), full, nullptr);
    std::string absolute = n > 0 && n < sizeof(full) ? std::string(full, n) : native;
    for (char& c : absolute)
        if (c == '\\')
            c = '/';
    if (absolute.empty() || absolute[0] != '/')
        return absolute;
    return NormalizeAbsolute(absolute);
}

COpenFileEntry* COpenFileRegistry::FindPath(const char* path) const
{
    std::string wanted = ComparablePath(path);
    if (wanted.empty())
        return nullptr;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        auto* entry = m_entries.GetEntryAt<COpenFileEntry>(i);
        if (entry && entry->m_key == wanted)
            return entry;
    }
    return nullptr;
}

int COpenFileRegistry::Open(int* handle, const char* path)
{
    if (!handle || !path)
        return 0;
    if (COpenFileEntry* entry = FindPath(path))
    {
        *handle = entry->m_handle;
        ++entry->m_useCount;
        return 1;
    }
    auto* entry = new COpenFileEntry(path);
    if (!entry)
        return 0;
    int file = NO_FILE;
    if (!entry->IsValid() || !FileOpen(&file, path, OPEN_READ))
    {
        delete entry;
        return 0;
    }
    entry->m_key = ComparablePath(path);
    entry->m_handle = file;
    entry->m_useCount = 1;
    if (!m_entries.InsertAt(entry, 0))
    {
        // Nothing may stay open that no entry answers for.
        FileClose(file);
        delete entry;
        return 0;
    }
    *handle = file;
    return 1;
}

void COpenFileRegistry::Release(int handle)
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        auto* entry = m_entries.GetEntryAt<COpenFileEntry>(i);
        if (!entry || entry->m_handle != handle)
            continue;
        if (--entry->m_useCount <= 0)
        {
            FileClose(entry->m_handle);
            m_entries.RemoveAt(i, true);
        }
        return;
    }
}

int COpenFileRegistry::GetUseCount(const char* path) const
{
    COpenFileEntry* entry = FindPath(path);
    return entry ? entry->m_useCount : 0;
}

int COpenFileRegistry::GetHandle(const char* path) const
{
    COpenFileEntry* entry = FindPath(path);
    return entry ? entry->m_handle : NO_FILE;
}

int COpenFileRegistry::DetachPath(const char* path)
{
    COpenFileEntry* entry = FindPath(path);
    if (!entry)
        return NO_FILE;
    // An empty key never matches: FindPath refuses empty paths.
    entry->m_key.clear();
    return entry->m_handle;
}

int COpenFileRegistry::ReattachPath(int handle)
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        auto* entry = m_entries.GetEntryAt<COpenFileEntry>(i);
        if (!entry || entry->m_handle != handle || !entry->m_key.empty())
            continue;
        if (FindPath(entry->m_path))
            return 0;
        entry->m_key = ComparablePath(entry->m_path);
        return 1;
    }
    return 0;
}

void SetOpenFileRegistry(COpenFileRegistry* registry)
{
    g_openFileRegistry = registry;
}

COpenFileRegistry* GetOpenFileRegistry()
{
    return g_openFileRegistry;
}
