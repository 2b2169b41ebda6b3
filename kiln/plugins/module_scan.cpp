#include "kiln/plugins/module_scan.h"

#include <win32.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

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
