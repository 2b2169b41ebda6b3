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
// The first bytes of an "_8BFM" resource that describes a filter.
constexpr unsigned char FILTER_RESOURCE_KIND = 3;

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

struct CLegacyModule
{
    CFolderScan* scan;
    const char* category;
    const char* path;
};

int AddLegacyFilter(const char* name, int index, void* context)
{
    const CLegacyModule& module = *static_cast<CLegacyModule*>(context);
    return AddFilter(*module.scan, module.category, name, module.path, index, nullptr);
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
    if (scan.result != 1)
        return;
    CLegacyModule legacy{&scan, category, path};
    scan.result = ReadNameResources(module, "_8BFM", FILTER_RESOURCE_KIND, AddLegacyFilter,
                                    &legacy);
}

int AddModule(const char* path, void* context)
{
    CFolderScan& scan = *static_cast<CFolderScan*>(context);
    const std::string folder = ModuleFolderOf(path);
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

int ScanRegistryFolder(const char* folder, bool recurse, void*)
{
    return ScanFilterFolder(folder, recurse);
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

    return ScanPlugInFolders(ScanRegistryFolder, nullptr);
}
