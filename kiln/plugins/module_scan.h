// What the filter and acquire scans share: the folders they scan, the walk over a module folder,
// the reading of a module's resources and of its property list ("PiPL" resource 16000).
#pragma once

#include <win32.h>

#include <cstddef>
#include <cstdint>
#include <string>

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

// Scans the program's own folder (without its sub-folders), then the plug-in folder the settings
// name, with its sub-folders, unless it is the program's folder again. Folders count as the same
// when their texts are, ignoring case and the kind of separator. The result is the last scan's
// (1 when there was none).
using ModuleFolderScan = int (*)(const char* folder, bool recurse, void* context);
int ScanPlugInFolders(ModuleFolderScan scan, void* context);

// The folder part of a path with its separator, empty when the path has none.
std::string ModuleFolderOf(const char* path);

// Where the text of a legacy name resource ("_8BFM", "_8BAM", "PIMI") starts.
constexpr std::size_t RESOURCE_TEXT_OFFSET = 2;

// The zero-terminated text of a resource from RESOURCE_TEXT_OFFSET on, never read past the
// resource's end nor written past room; empty when the resource is too short.
void TakeResourceText(const unsigned char* data, std::size_t size, char* out, std::size_t room);

// The bytes of a module's resource, or null when it is missing or cannot be loaded; found (may
// be null) tells the two apart.
const unsigned char* LockModuleResource(HMODULE module, int id, const char* type,
                                        std::size_t* size, bool* found);

// Calls add with the text of every resource of the type numbered from 1 on whose first bytes
// are kind and 0, until a number is missing or add returns other than 1. The result is 0 when a
// resource could not be loaded, else add's last result (1 when it was not called).
using NameResourceAdd = int (*)(const char* name, int index, void* context);
int ReadNameResources(HMODULE module, const char* type, unsigned char kind, NameResourceAdd add,
                      void* context);
