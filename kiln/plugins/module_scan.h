// What the filter and acquire scans share: the walk over a module folder and the reading of a
// module's property list ("PiPL" resource 16000).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PIPL_RESOURCE_ID = 16000;
constexpr std::uint32_t PIPL_KEY_CATEGORY = 0x63617467u;    // 'catg'
constexpr std::uint32_t PIPL_KEY_NAME = 0x6E616D65u;        // 'name'
constexpr std::uint32_t PIPL_KEY_ENTRY_POINT = 0x77783836u; // 'wx86'
// The most texts a Pascal string can hold, and an entry point name's limit.
constexpr std::size_t PIPL_TEXT_SIZE = 256;

// The properties a scan takes from a property list; the last occurrence of a key counts.
struct CPiPLProperties
{
    char category[PIPL_TEXT_SIZE] = "";
    char name[PIPL_TEXT_SIZE] = "";
    char entryName[PIPL_TEXT_SIZE] = "";
    bool hasCategory = false;
    bool hasName = false;
    bool hasEntryName = false;
};

// Reads the resource's bytes as they are stored (2 bytes, version, count, properties). Each
// property's data is padded to 4 bytes; the walk stops at the resource's end whatever the
// count says. 1 when the header was there (properties found before the end are kept), else 0.
int ReadPiPL(const void* resource, std::size_t size, CPiPLProperties* properties);

// Calls visit with the full path of every file of the folder that matches the pattern (in the
// order the folder lists them), and with recurse set goes into every sub-folder whose name does
// not begin with ".". The folder ends with a separator. The result is the last visit's result
// (1 when nothing was visited); a visit that returns 0 does not stop the walk.
using ModuleVisit = int (*)(const char* path, void* context);
int ScanModuleFolder(const char* folder, const char* pattern, bool recurse, ModuleVisit visit,
                     void* context);
