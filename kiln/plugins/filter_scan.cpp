// The start-up scan for filter modules (".8BF"): each module is loaded only while its resources
// are read, and every filter it describes becomes an entry of the filter registry.
#include "kiln/plugins/filter_menu.h"

#include <cstring>
#include <string>

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/buffer_procs.h"
#include "kiln/plugins/module_scan.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_services.h"

namespace
{

constexpr const char* FILTER_PATTERN = "*.8BF";
constexpr int PIMI_RESOURCE_ID = 1;
// Resource ids are 16-bit: the "_8BFM" numbering cannot go past them.
constexpr int LAST_RESOURCE_ID = 0xFFFF;
// The first bytes of an "_8BFM" resource that describes a filter.
constexpr unsigned char FILTER_RESOURCE_KIND = 3;
constexpr std::size_t RESOURCE_TEXT_OFFSET = 2;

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

// Folders are the same when their texts are, ignoring case and the kind of separator; the
// file system itself is not asked, so each folder is still opened by the name it was given.
bool SameFolder(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    return true;
}

std::string FolderOf(const char* path)
{
    const std::string text = path;
    const std::size_t cut = text.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
}

// A zero-terminated text of a resource from the offset on, never read past the resource's end.
void TakeResourceText(const unsigned char* data, std::size_t size, char* out, std::size_t room)
{
    out[0] = '\0';
    if (size <= RESOURCE_TEXT_OFFSET)
        return;
    std::size_t n = 0;
    while (RESOURCE_TEXT_OFFSET + n < size && n + 1 < room && data[RESOURCE_TEXT_OFFSET + n])
        ++n;
    std::memcpy(out, data + RESOURCE_TEXT_OFFSET, n);
    out[n] = '\0';
}

// The bytes of a module's resource, or null when it is missing or cannot be loaded; `found`
// tells the two apart.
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

// The running add result is kept per folder: a failed add ends the "_8BFM" loops of the later
// modules of its own folder only.
struct CFolderScan
{
    CFilterCategoryList* registry = nullptr;
    char other[PIPL_TEXT_SIZE] = "";
    std::string folder;
    int result = 1;
};

int AddFilter(CFolderScan& scan, const char* category, const char* name, const char* path,
              int index, const char* entryName)
{
    ShowSplashStatus(IDS_ADDING_PLUG_IN, name);
    return scan.registry->AddFilter(category, name, path, index, nullptr, entryName);
}

// 1 when the module has a property list (whatever came of it), else 0.
int AddPiPLModule(CFolderScan& scan, HMODULE module, const char* path)
{
    std::size_t size = 0;
    bool found = false;
    const unsigned char* bytes = LockModuleResource(module, PIPL_RESOURCE_ID, "PiPL", &size, &found);
    if (!found)
        return 0;
    CPiPLProperties properties;
    // A module without a menu name has nothing to show in the menu.
    if (!bytes || !ReadPiPL(bytes, size, &properties) || !properties.hasName ||
        !properties.name[0])
        return 1;
    const char* category =
        properties.hasCategory && properties.category[0] ? properties.category : scan.other;
    scan.result = AddFilter(scan, category, properties.name, path, 0,
                            properties.hasEntryName ? properties.entryName : nullptr);
    return 1;
}

void AddLegacyModule(CFolderScan& scan, HMODULE module, const char* path)
{
    char category[PIPL_TEXT_SIZE];
    std::memcpy(category, scan.other, sizeof(category));
    std::size_t size = 0;
    if (const unsigned char* pimi =
            LockModuleResource(module, PIMI_RESOURCE_ID, "PIMI", &size, nullptr))
    {
        char text[PIPL_TEXT_SIZE];
        TakeResourceText(pimi, size, text, sizeof(text));
        if (text[0])
            std::memcpy(category, text, sizeof(category));
    }
    for (int n = 1; n <= LAST_RESOURCE_ID && scan.result == 1; ++n)
    {
        bool found = false;
        const unsigned char* bytes = LockModuleResource(module, n, "_8BFM", &size, &found);
        if (!found)
            break;
        if (!bytes)
        {
            scan.result = 0;
            break;
        }
        if (size <= RESOURCE_TEXT_OFFSET || bytes[0] != FILTER_RESOURCE_KIND || bytes[1] != 0)
            continue;
        char name[PIPL_TEXT_SIZE];
        TakeResourceText(bytes, size, name, sizeof(name));
        if (name[0])
            scan.result = AddFilter(scan, category, name, path, n, nullptr);
    }
}

int AddModule(const char* path, void* context)
{
    CFolderScan& scan = *static_cast<CFolderScan*>(context);
    const std::string folder = FolderOf(path);
    if (folder != scan.folder)
    {
        scan.folder = folder;
        scan.result = 1;
    }
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return scan.result;
    if (!AddPiPLModule(scan, module, path))
        AddLegacyModule(scan, module, path);
    FreeLibrary(module);
    return scan.result;
}

} // namespace

int ScanFilterFolder(const char* folder, bool recurse)
{
    CFolderScan scan;
    scan.registry = g_filterRegistry.Require();
    if (!scan.registry || !folder)
        return 0;
    LoadResString(IDS_OTHER_FILTER_CATEGORY, scan.other, sizeof(scan.other));
    return ScanModuleFolder(folder, FILTER_PATTERN, recurse, AddModule, &scan);
}

int InitFilterPlugIns()
{
    CFilterCategoryList* registry = g_filterRegistry.Require();
    if (!registry)
        return 0;
    registry->SetBuiltInCount(registry->GetCategoryCount());
    if (!ReadSettingBool(IDS_KEY_SUPPORT_PLUGINS, 1))
        return 1;
    FillPlugInBufferProcs(&g_plugInBufferProcs);

    int result = 1;
    char program[4096] = "";
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof(program));
    std::string programFolder;
    if (length > 0 && length < sizeof(program))
        programFolder = FolderOf(program);
    if (!programFolder.empty())
        result = ScanFilterFolder(programFolder.c_str(), false);

    char setting[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_PLUGIN_DIRECTORY, setting);
    std::string plugIns = setting;
    if (plugIns.empty())
        return result;
    if (!IsSeparator(plugIns.back()))
        plugIns += '\\';
    if (!SameFolder(plugIns, programFolder))
        result = ScanFilterFolder(plugIns.c_str(), true);
    return result;
}
