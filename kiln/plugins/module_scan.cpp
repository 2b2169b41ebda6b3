#include "kiln/plugins/module_scan.h"

#include <win32.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

namespace
{

// Resource ids are 16-bit: the numbering of the name resources cannot go past them.
constexpr int LAST_RESOURCE_ID = 0xFFFF;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

char FoldChar(char c)
{
    if (IsSeparator(c))
        return '/';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The file system itself is not asked, so each folder is still opened by the name it was given.
bool SameFolder(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    return true;
}

std::uint32_t ReadU32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void TakePascal(const unsigned char* data, std::size_t length, char* out)
{
    std::size_t n = length > 0 ? data[0] : 0;
    if (n > length - (length > 0 ? 1 : 0))
        n = length > 0 ? length - 1 : 0;
    std::memcpy(out, data + 1, n);
    out[n] = '\0';
}

void TakeText(const unsigned char* data, std::size_t length, char* out)
{
    std::size_t n = 0;
    while (n < length && n < PIPL_TEXT_SIZE - 1 && data[n])
        ++n;
    std::memcpy(out, data, n);
    out[n] = '\0';
}

} // namespace

int ReadPiPL(const void* resource, std::size_t size, CPiPLProperties* properties)
{
    constexpr std::size_t HEADER = 10;
    constexpr std::size_t PROPERTY_HEADER = 16;
    if (!resource || !properties || size < HEADER)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(resource);
    const std::uint32_t count = ReadU32(bytes + 6);
    std::size_t at = HEADER;
    for (std::uint32_t i = 0; i < count && size - at >= PROPERTY_HEADER; ++i)
    {
        const std::uint32_t key = ReadU32(bytes + at + 4);
        const std::uint32_t length = ReadU32(bytes + at + 12);
        const std::size_t data = at + PROPERTY_HEADER;
        if (length > size - data)
            break;
        const unsigned char* p = bytes + data;
        if (key == PIPL_KEY_CATEGORY && length > 0)
        {
            TakePascal(p, length, properties->category);
            properties->hasCategory = true;
        }
        else if (key == PIPL_KEY_NAME && length > 0)
        {
            TakePascal(p, length, properties->name);
            properties->hasName = true;
        }
        else if (key == PIPL_KEY_ENTRY_POINT)
        {
            TakeText(p, length, properties->entryName);
            properties->hasEntryName = true;
        }
        const std::size_t padded = (static_cast<std::size_t>(length) + 3) & ~std::size_t{3};
        if (padded > size - data)
            break;
        at = data + padded;
    }
    return 1;
}

int ScanModuleFolder(const char* folder, const char* pattern, bool recurse, ModuleVisit visit,
                     void* context)
{
    if (!folder || !pattern || !visit)
        return 0;
    int result = 1;
    const std::string base = folder;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((base + pattern).c_str(), &found);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                result = visit((base + found.cFileName).c_str(), context);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    if (!recurse)
        return result;
    find = FindFirstFileA((base + "*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return result;
    do
    {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != '.')
            result = ScanModuleFolder((base + found.cFileName + "\\").c_str(), pattern, true,
                                      visit, context);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return result;
}

std::string ModuleFolderOf(const char* path)
{
    const std::string text = path;
    const std::size_t cut = text.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
}

int ScanPlugInFolders(ModuleFolderScan scan, void* context)
{
    if (!scan)
        return 0;
    int result = 1;
    char program[4096] = "";
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof(program));
    std::string programFolder;
    if (length > 0 && length < sizeof(program))
        programFolder = ModuleFolderOf(program);
    if (!programFolder.empty())
        result = scan(programFolder.c_str(), false, context);

    char setting[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_PLUGIN_DIRECTORY, setting);
    std::string plugIns = setting;
    if (plugIns.empty())
        return result;
    if (!IsSeparator(plugIns.back()))
        plugIns += '\\';
    if (!SameFolder(plugIns, programFolder))
        result = scan(plugIns.c_str(), true, context);
    return result;
}

void TakeResourceText(const unsigned char* data, std::size_t size, char* out, std::size_t room)
{
    if (!out || room == 0)
        return;
    out[0] = '\0';
    if (!data || size <= RESOURCE_TEXT_OFFSET)
        return;
    std::size_t n = 0;
    while (RESOURCE_TEXT_OFFSET + n < size && n + 1 < room && data[RESOURCE_TEXT_OFFSET + n])
        ++n;
    std::memcpy(out, data + RESOURCE_TEXT_OFFSET, n);
    out[n] = '\0';
}

const unsigned char* LockModuleResource(HMODULE module, int id, const char* type,
                                        std::size_t* size, bool* found)
{
    *size = 0;
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found)
        *found = info != nullptr;
    if (!info)
        return nullptr;
    *size = SizeofResource(module, info);
    HGLOBAL loaded = LoadResource(module, info);
    return loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
}

int ReadNameResources(HMODULE module, const char* type, unsigned char kind, NameResourceAdd add,
                      void* context)
{
    int result = 1;
    for (int n = 1; n <= LAST_RESOURCE_ID && result == 1; ++n)
    {
        std::size_t size = 0;
        bool found = false;
        const unsigned char* bytes = LockModuleResource(module, n, type, &size, &found);
        if (!found)
            break;
        if (!bytes)
            return 0;
        if (size <= RESOURCE_TEXT_OFFSET || bytes[0] != kind || bytes[1] != 0)
            continue;
        char name[PIPL_TEXT_SIZE];
        TakeResourceText(bytes, size, name, sizeof(name));
        if (name[0])
            result = add(name, n, context);
    }
    return result;
}
