// The start-up scan for acquire modules (".8BA"): each module is loaded only while its resources
// are read; every acquisition it offers becomes an entry of the acquire list and an item of the
// File menu's Acquire pop-up.
#include "kiln/plugins/acquire_list.h"

#include <win32.h>

#include "kiln/foundation/messages.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/buffer_procs.h"
#include "kiln/plugins/module_scan.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_services.h"

namespace
{

constexpr const char* ACQUIRE_PATTERN = "*.8BA";
constexpr const char* ACQUIRE_NAME_TYPE = "_8BAM";
// The first bytes of an "_8BAM" resource that names an acquisition.
constexpr unsigned char ACQUIRE_RESOURCE_KIND = 3;

struct CAcquireScan
{
    CPlugInList* list = nullptr;
    int result = 1;
};

int AddAcquireEntry(CAcquireScan& scan, const char* name, const char* path, int index,
                    const char* entryName)
{
    ShowSplashStatus(IDS_ADDING_PLUG_IN, name);
    return scan.list->AddEntry(name, path, index, entryName);
}

// 1 when the module has a property list (whatever came of it), else 0.
int AddPiPLModule(CAcquireScan& scan, HMODULE module, const char* path)
{
    std::size_t size = 0;
    bool found = false;
    const unsigned char* bytes =
        LockModuleResource(module, PIPL_RESOURCE_ID, "PiPL", &size, &found);
    if (!found)
        return 0;
    CPiPLProperties properties;
    // Without a menu name there is nothing to show in the menu.
    if (!bytes || !ReadPiPL(bytes, size, &properties) || !properties.hasName || !properties.name[0])
        return 1;
    scan.result = AddAcquireEntry(scan, properties.name, path, 0,
                                  properties.hasEntryName ? properties.entryName : nullptr);
    return 1;
}

struct CLegacyModule
{
    CAcquireScan* scan;
    const char* path;
};

int AddLegacyEntry(const char* name, int index, void* context)
{
    const CLegacyModule& module = *static_cast<CLegacyModule*>(context);
    return AddAcquireEntry(*module.scan, name, module.path, index, nullptr);
}

void AddLegacyModule(CAcquireScan& scan, HMODULE module, const char* path)
{
    if (scan.result != 1)
        return;
    CLegacyModule legacy{&scan, path};
    scan.result = ReadNameResources(module, ACQUIRE_NAME_TYPE, ACQUIRE_RESOURCE_KIND,
                                    AddLegacyEntry, &legacy);
}

int AddModule(const char* path, void* context)
{
    CAcquireScan& scan = *static_cast<CAcquireScan*>(context);
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return scan.result;
    if (!AddPiPLModule(scan, module, path))
        AddLegacyModule(scan, module, path);
    FreeLibrary(module);
    return scan.result;
}

// The File pop-up's Acquire sub-menu: the first pop-up after the TWAIN Scan item.
HMENU FindAcquireMenu()
{
    IPlugInHost* host = g_plugInHost.Require();
    HWND frame = host ? host->GetFrameWindow() : nullptr;
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    HMENU file = bar ? GetSubMenu(bar, 0) : nullptr;
    if (!file)
        return nullptr;
    bool afterScan = false;
    for (int i = 0, n = GetMenuItemCount(file); i < n; ++i)
    {
        if (GetMenuItemID(file, i) == ID_FILE_TWAIN_SCAN)
            afterScan = true;
        else if (afterScan)
            if (HMENU popup = GetSubMenu(file, i))
                return popup;
    }
    return nullptr;
}

int ScanListFolder(const char* folder, bool recurse, void* context)
{
    return ScanAcquireFolder(static_cast<CPlugInList*>(context), folder, recurse);
}

} // namespace

int ScanAcquireFolder(CPlugInList* list, const char* folder, bool recurse)
{
    if (!list || !folder)
        return 0;
    CAcquireScan scan;
    scan.list = list;
    return ScanModuleFolder(folder, ACQUIRE_PATTERN, recurse, AddModule, &scan);
}

int InitAcquirePlugIns(CPlugInList* list)
{
    if (!list)
        return 0;
    FillPlugInBufferProcs(&g_acquireBufferProcs);

    const int result = ScanPlugInFolders(ScanListFolder, list);
    if (result == 0)
        return result;

    HMENU menu = FindAcquireMenu();
    if (!menu)
        return result;
    // Ids from 31 on may belong to other commands.
    for (int i = 0; i < list->GetCount() && i < ACQUIRE_MENU_ITEM_LIMIT; ++i)
    {
        CPlugInEntry* entry = list->GetAt(i);
        const int id = ACQUIRE_FIRST_COMMAND_ID + i;
        if (AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), entry->GetName()))
            entry->SetCommandId(id);
    }
    return result;
}

int CPlugInList::LoadPlugIns()
{
    return InitAcquirePlugIns(this);
}
