#include "kiln/operations/filter_registry.h"

#include "kiln/foundation/memory.h"

#include <cstring>

CServiceSlot<CFilterCategoryList> g_filterRegistry("filter registry");

namespace
{

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemAlloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

void CopyOut(const char* text, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    const std::size_t n = std::strlen(text);
    const std::size_t take = n < size ? n : size - 1;
    std::memcpy(buffer, text, take);
    buffer[take] = '\0';
}

} // namespace

CPlugInEntry::CPlugInEntry(const char* modulePath, const char* name, const char* entryName,
                           std::int32_t entryIndex, FilterCallback callback, void* component)
    : m_modulePath(CopyText(modulePath)),
      m_name(CopyText(name)),
      m_entryName(entryName && *entryName ? CopyText(entryName) : nullptr),
      m_entryIndex(entryIndex),
      m_callback(callback),
      m_component(component)
{
}

CPlugInEntry::~CPlugInEntry()
{
    MemFree(m_modulePath);
    MemFree(m_name);
    MemFree(m_entryName);
}

void CPlugInEntry::GetModulePath(char* buffer, std::size_t size) const
{
    CopyOut(GetModulePath(), buffer, size);
}

void CPlugInEntry::GetName(char* buffer, std::size_t size) const
{
    CopyOut(GetName(), buffer, size);
}

void CPlugInEntry::GetEntryName(char* buffer, std::size_t size) const
{
    CopyOut(GetEntryName(), buffer, size);
}

CFilterCategory::CFilterCategory(const char* name) : m_name(CopyText(name)) {}

CFilterCategory::~CFilterCategory()
{
    MemFree(m_name);
    m_entries.RemoveAll(true);
}

void CFilterCategory::GetName(char* buffer, std::size_t size) const
{
    CopyOut(GetName(), buffer, size);
}

CPlugInEntry* CFilterCategory::GetEntry(int i) const
{
    return static_cast<CPlugInEntry*>(static_cast<CBaseObject*>(m_entries.GetAt(i)));
}

CPlugInEntry* CFilterCategory::FindEntry(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < GetEntryCount(); ++i)
        if (CPlugInEntry* entry = GetEntry(i); entry && std::strcmp(entry->GetName(), name) == 0)
            return entry;
    return nullptr;
}

int CFilterCategory::AddEntry(CPlugInEntry* entry)
{
    if (!entry || !entry->IsValid())
        return 0;
    return m_entries.Append(entry) ? 1 : 0;
}

CFilterCategoryList::~CFilterCategoryList()
{
    Clear();
}

void CFilterCategoryList::Clear()
{
    RemoveAll(true);
    m_builtInCount = 0;
}

int CFilterCategoryList::AddCategory(const char* name)
{
    if (!name)
        return 0;
    if (FindCategory(name))
        return 1;
    auto* category = new CFilterCategory(name);
    if (!category)
        return 0;
    if (!category->IsValid() || !Append(category))
    {
        delete category;
        return 0;
    }
    return 1;
}

int CFilterCategoryList::AddFilter(const char* category, const char* name, const char* modulePath,
                                   std::int32_t entryIndex, FilterCallback callback,
                                   const char* entryName)
{
    return AddToCategory(category, new CPlugInEntry(modulePath, name, entryName, entryIndex,
                                                    callback));
}

int CFilterCategoryList::AddComponentFilter(const char* category, const char* name,
                                            void* component)
{
    return AddToCategory(category,
                         new CPlugInEntry(NO_MODULE_PATH, name, nullptr, 0, nullptr, component));
}

int CFilterCategoryList::AddToCategory(const char* category, CPlugInEntry* entry)
{
    CFilterCategory* target = AddCategory(category) ? FindCategory(category) : nullptr;
    if (!entry || !target || !target->AddEntry(entry))
    {
        delete entry;
        return 0;
    }
    return 1;
}

CFilterCategory* CFilterCategoryList::GetCategory(int i) const
{
    return static_cast<CFilterCategory*>(static_cast<CBaseObject*>(GetAt(i)));
}

CFilterCategory* CFilterCategoryList::FindCategory(const char* name) const
{
    const int i = IndexOfCategory(name);
    return i >= 0 ? GetCategory(i) : nullptr;
}

int CFilterCategoryList::IndexOfCategory(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (CFilterCategory* c = GetCategory(i); c && std::strcmp(c->GetName(), name) == 0)
            return i;
    return -1;
}

CPlugInEntry* CFilterCategoryList::FindFilter(const char* category, const char* name) const
{
    CFilterCategory* c = FindCategory(category);
    return c ? c->FindEntry(name) : nullptr;
}

CPlugInEntry* CFilterCategoryList::GetFilter(int category, int index) const
{
    CFilterCategory* c = GetCategory(category);
    return c ? c->GetEntry(index) : nullptr;
}

int CFilterCategoryList::GetFilterCount() const
{
    int n = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (CFilterCategory* c = GetCategory(i))
            n += c->GetEntryCount();
    return n;
}
