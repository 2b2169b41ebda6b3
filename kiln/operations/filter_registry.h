// The filter registry: every Effects entry the program has, built-in filters and filter
// plug-ins alike, in categories in the order they were made. The application owns the one
// registry and installs it in g_filterRegistry at start-up, so that the recorded plug-in filter
// operation and the objects that record it find their entry by name.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/service_slot.h"

#include <cstddef>
#include <cstdint>

using FilterCallback = int (*)();

// One runnable Effects entry.
class CPlugInEntry : public CBaseObject
{
public:
    // The texts are copied; entryName may be null or empty (no named entry point).
    CPlugInEntry(const char* modulePath, const char* name, const char* entryName,
                 std::int32_t entryIndex, FilterCallback callback, void* component = nullptr);
    ~CPlugInEntry() override;
    CPlugInEntry(const CPlugInEntry&) = delete;
    CPlugInEntry& operator=(const CPlugInEntry&) = delete;

    // Both the module path and the menu name could be copied.
    int IsValid() const { return m_modulePath && m_name ? 1 : 0; }

    const char* GetModulePath() const { return m_modulePath ? m_modulePath : ""; }
    const char* GetName() const { return m_name ? m_name : ""; }
    const char* GetEntryName() const { return m_entryName ? m_entryName : ""; }
    // The copying forms; a too small buffer gets the text cut and NUL-terminated.
    void GetModulePath(char* buffer, std::size_t size) const;
    void GetName(char* buffer, std::size_t size) const;
    void GetEntryName(char* buffer, std::size_t size) const;
    std::int32_t GetEntryIndex() const { return m_entryIndex; }
    void SetEntryIndex(std::int32_t index) { m_entryIndex = index; }
    std::int32_t GetCommandId() const { return m_commandId; }
    void SetCommandId(std::int32_t id) { m_commandId = id; }
    FilterCallback GetCallback() const { return m_callback; }
    void SetCallback(FilterCallback callback) { m_callback = callback; }
    void* GetComponent() const { return m_component; }

private:
    char* m_modulePath = nullptr;
    char* m_name = nullptr;
    char* m_entryName = nullptr;
    std::int32_t m_entryIndex = 0;
    std::int32_t m_commandId = 0;
    FilterCallback m_callback = nullptr;
    void* m_component = nullptr;
};

// A named category and its entries in the order of adding; it deletes its entries.
class CFilterCategory : public CBaseObject
{
public:
    explicit CFilterCategory(const char* name);
    ~CFilterCategory() override;
    CFilterCategory(const CFilterCategory&) = delete;
    CFilterCategory& operator=(const CFilterCategory&) = delete;

    int IsValid() const { return m_name ? 1 : 0; }
    const char* GetName() const { return m_name ? m_name : ""; }
    void GetName(char* buffer, std::size_t size) const;
    int GetEntryCount() const { return m_entries.GetCount(); }
    CPlugInEntry* GetEntry(int i) const;
    // The first entry whose menu name equals the text exactly, or null.
    CPlugInEntry* FindEntry(const char* name) const;
    // Takes ownership of the entry on success (1); the caller deletes it on 0.
    int AddEntry(CPlugInEntry* entry);

private:
    char* m_name = nullptr;
    CPointerList m_entries;
};

// The categories in order of creation; the first GetBuiltInCount() of them were there before
// the plug-in scan.
class CFilterCategoryList : public CPointerList
{
public:
    CFilterCategoryList() = default;
    ~CFilterCategoryList() override;

    // 1 when the category exists or was appended.
    int AddCategory(const char* name);
    // Makes sure the category exists, then adds a new entry to it; 0 when either cannot be
    // made (an entry that is not valid is not added).
    int AddFilter(const char* category, const char* name, const char* modulePath,
                  std::int32_t entryIndex, FilterCallback callback, const char* entryName);
    // An entry of a component filter: module path "Test", no index, no callback.
    int AddComponentFilter(const char* category, const char* name, void* component);

    // Exact, case-sensitive lookups; null when there is none.
    CFilterCategory* FindCategory(const char* name) const;
    CPlugInEntry* FindFilter(const char* category, const char* name) const;
    CFilterCategory* GetCategory(int i) const;
    CPlugInEntry* GetFilter(int category, int index) const;
    // The position of a category, or -1.
    int IndexOfCategory(const char* name) const;

    int GetCategoryCount() const { return GetCount(); }
    int GetFilterCount() const;
    void SetBuiltInCount(int n) { m_builtInCount = n; }
    int GetBuiltInCount() const { return m_builtInCount; }
    // Deletes every category and entry.
    void Clear();

private:
    // Takes ownership of the entry: kept on 1, deleted on 0.
    int AddToCategory(const char* category, CPlugInEntry* entry);

    int m_builtInCount = 0;
};

// The module path of entries that run without a module.
constexpr const char* NO_MODULE_PATH = "Test";

extern CServiceSlot<CFilterCategoryList> g_filterRegistry;
