// The resource registry: string tables and typed resources of each module, registered by the
// programs as C++ data at start-up, and the resource tables that native modules export.
#include "platform/win32/kernel/kernel_internal.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace
{

// A resource type or name: a 16-bit id, or a string compared without case. "#123" is id 123,
// as Windows reads it.
struct ResourceKey
{
    bool isId = false;
    WORD id = 0;
    std::string text;

    bool operator<(const ResourceKey& other) const
    {
        return std::tie(isId, id, text) < std::tie(other.isId, other.id, other.text);
    }
};

bool MakeKey(LPCSTR value, ResourceKey* key)
{
    if (!value)
        return false;
    if (IS_INTRESOURCE(value))
    {
        key->isId = true;
        key->id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value));
        return true;
    }
    std::string text = value;
    if (text.size() > 1 && text[0] == '#' && text.size() <= 6 &&
        text.find_first_not_of("0123456789", 1) == std::string::npos)
    {
        unsigned long id = std::stoul(text.substr(1));
        if (id <= 0xFFFF)
        {
            key->isId = true;
            key->id = static_cast<WORD>(id);
            return true;
        }
    }
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    key->text = text;
    return true;
}

struct ResourceEntry
{
    const void* data;
    size_t size;
};

using EntryKey = std::tuple<HINSTANCE, ResourceKey, ResourceKey>;

struct CResourceRegistry
{
    std::map<std::pair<HINSTANCE, UINT>, const char*> strings;
    std::map<EntryKey, std::unique_ptr<ResourceEntry>> entries;
    std::set<const ResourceEntry*> live;
};

CResourceRegistry& Registry()
{
    static CResourceRegistry registry;
    return registry;
}

HINSTANCE ModuleOrProgram(HINSTANCE module)
{
    return module ? module : GetModuleHandleA(nullptr);
}

const ResourceEntry* LiveEntry(const void* handle)
{
    auto* entry = static_cast<const ResourceEntry*>(handle);
    return Registry().live.count(entry) ? entry : nullptr;
}

bool operator==(const ResourceKey& a, const ResourceKey& b)
{
    return !(a < b) && !(b < a);
}

// More entries than any module's table holds: a count beyond it is not a table.
constexpr unsigned long MAX_TABLE_RESOURCES = 65536;

// The native module's own table entry of that type and name, or null. The first of equal
// entries counts.
const PlugInResource* FindInModuleTable(HMODULE module, const ResourceKey& typeKey,
                                        const ResourceKey& nameKey)
{
    void* library = w32::kernel::NativeModuleLibrary(module);
    if (!library)
        return nullptr;
    const auto* table = static_cast<const PlugInResourceTable*>(dlsym(library, "PlugInResourceTable"));
    if (!table || !table->resources || table->count > MAX_TABLE_RESOURCES)
        return nullptr;
    for (unsigned long i = 0; i < table->count; ++i)
    {
        const PlugInResource& resource = table->resources[i];
        ResourceKey entryType, entryName;
        if (!MakeKey(resource.type, &entryType) || !MakeKey(resource.name, &entryName) ||
            (!resource.data && resource.size > 0))
            continue;
        if (entryType == typeKey && entryName == nameKey)
            return &resource;
    }
    return nullptr;
}

const ResourceEntry* FindEntry(HINSTANCE module, LPCSTR type, LPCSTR name)
{
    ResourceKey typeKey, nameKey;
    if (!MakeKey(type, &typeKey) || !MakeKey(name, &nameKey))
        return nullptr;
    EntryKey key(ModuleOrProgram(module), typeKey, nameKey);
    auto it = Registry().entries.find(key);
    if (it != Registry().entries.end())
        return it->second.get();
    // A native module's resource joins the registry when it is first found, so that its handle
    // lives as the registered ones do and goes stale when FreeLibrary unregisters the module.
    const PlugInResource* resource = FindInModuleTable(module, typeKey, nameKey);
    if (!resource)
        return nullptr;
    auto& slot = Registry().entries[key];
    slot = std::make_unique<ResourceEntry>();
    slot->data = resource->data;
    slot->size = resource->size;
    Registry().live.insert(slot.get());
    return slot.get();
}

} // namespace

namespace w32
{

void RegisterStrings(HINSTANCE module, const StringResource* table, size_t count)
{
    if (!table)
        return;
    HINSTANCE owner = ModuleOrProgram(module);
    for (size_t i = 0; i < count; ++i)
    {
        if (table[i].text)
            Registry().strings[{owner, table[i].id}] = table[i].text;
    }
}

void RegisterResource(HINSTANCE module, LPCSTR type, LPCSTR name, const void* data, size_t size)
{
    ResourceKey typeKey, nameKey;
    if (!MakeKey(type, &typeKey) || !MakeKey(name, &nameKey))
        return;
    EntryKey key(ModuleOrProgram(module), typeKey, nameKey);
    auto& slot = Registry().entries[key];
    if (!slot)
    {
        slot = std::make_unique<ResourceEntry>();
        Registry().live.insert(slot.get());
    }
    // Replaced in place, so a handle found earlier sees the new data.
    slot->data = data;
    slot->size = size;
}

bool FindResourceData(HINSTANCE module, LPCSTR type, LPCSTR name, const void** data, size_t* size)
{
    const ResourceEntry* entry = FindEntry(module, type, name);
    if (!entry)
        return false;
    if (data)
        *data = entry->data;
    if (size)
        *size = entry->size;
    return true;
}

void UnregisterResources(HINSTANCE module)
{
    HINSTANCE owner = ModuleOrProgram(module);
    auto& registry = Registry();
    for (auto it = registry.strings.begin(); it != registry.strings.end();)
        it = it->first.first == owner ? registry.strings.erase(it) : std::next(it);
    for (auto it = registry.entries.begin(); it != registry.entries.end();)
    {
        if (std::get<0>(it->first) == owner)
        {
            registry.live.erase(it->second.get());
            it = registry.entries.erase(it);
        }
        else
            ++it;
    }
}

} // namespace w32

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& strings = Registry().strings;
    auto it = strings.find({ModuleOrProgram(hInstance), uID});
    if (it == strings.end())
    {
        if (cchBufferMax > 0)
            lpBuffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const char* text = it->second;
    if (cchBufferMax == 0)
    {
        // The read-only pointer form: the buffer receives the address of the string itself.
        std::memcpy(lpBuffer, &text, sizeof(text));
        return static_cast<int>(std::strlen(text));
    }
    return static_cast<int>(
        w32::kernel::CopyTruncated(text, lpBuffer, static_cast<size_t>(cchBufferMax)));
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    const ResourceEntry* entry = FindEntry(hModule, lpType, lpName);
    if (!entry)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo)
{
    const ResourceEntry* entry = LiveEntry(hResInfo);
    if (!entry)
    {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(entry->size > 0xFFFFFFFFu ? 0xFFFFFFFFu : entry->size);
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo)
{
    const ResourceEntry* entry = LiveEntry(hResInfo);
    if (!entry)
    {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(hResInfo);
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    const ResourceEntry* entry = LiveEntry(hResData);
    if (!entry)
    {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return const_cast<void*>(entry->data);
}
