#include "kiln/plugins/component_dictionary.h"

#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/component_stream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace
{

constexpr std::uint32_t SAVED_ENTRY_BYTES = 12;
constexpr std::uint32_t MAX_VALUE_LENGTH = 0xFFFF;

bool IsObjectType(int type)
{
    return type == OVO_TYPE_DICT || type == OVO_TYPE_OBJECT;
}

// The fixed length of a type; 0 for the types whose length comes with the value.
std::uint32_t FixedLength(int type)
{
    switch (type)
    {
    case OVO_TYPE_DICT:
    case OVO_TYPE_OBJECT:
        return sizeof(void*);
    case OVO_TYPE_INT32:
    case OVO_TYPE_UINT32:
        return 4;
    case OVO_TYPE_INT64:
    case OVO_TYPE_VALUE8:
    case OVO_TYPE_VALUE8B:
        return 8;
    case OVO_TYPE_FLAG:
        return 1;
    case OVO_TYPE_ID:
    case OVO_TYPE_VALUE16:
        return 16;
    default:
        return 0;
    }
}

bool KeyLess(const char* a, const char* b)
{
    return std::less<const char*>()(a, b);
}

} // namespace

OvoDict* OvoDict::Create(OvoPool* pool, OvoKeyTable* keys, std::int32_t capacity)
{
    if (!pool || !keys || capacity < 0 || capacity > MAX_CAPACITY)
        return nullptr;
    if (capacity == 0)
        capacity = GROWTH;
    void* memory = pool->Alloc(sizeof(OvoDict));
    if (!memory)
        return nullptr;
    auto* dict = new (memory) OvoDict(pool, keys);
    if (dict->Grow(capacity) != OVO_OK)
    {
        dict->Release();
        return nullptr;
    }
    dict->m_capacity = capacity;
    return dict;
}

OvoDict::OvoDict(OvoPool* pool, OvoKeyTable* keys) : m_pool(pool), m_keys(keys)
{
    pool->AddRef();
}

OvoDict::~OvoDict()
{
    Clear();
    m_pool->Free(m_entries);
}

OvoResult OvoDict::QueryInterface(const OvoGuid& iid, void** out)
{
    if (!out)
        return OVO_E_NO_INTERFACE;
    if (iid == IID_IUnknown || iid == OVO_ID_DICTIONARY)
    {
        AddRef();
        *out = this;
        return OVO_OK;
    }
    *out = nullptr;
    return OVO_E_NO_INTERFACE;
}

std::uint32_t OvoDict::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoDict::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        OvoPool* pool = m_pool;
        this->OvoDict::~OvoDict();
        pool->Free(this);
        pool->Release();
    }
    return count;
}

OvoResult OvoDict::Grow(std::int32_t allocated)
{
    if (allocated <= m_allocated)
        return OVO_OK;
    auto* entries = static_cast<OvoDictEntry*>(
        m_pool->Alloc(static_cast<std::uint32_t>(allocated * sizeof(OvoDictEntry))));
    if (!entries)
        return OVO_E_OUT_OF_MEMORY;
    if (m_entryCount > 0)
        std::memcpy(static_cast<void*>(entries), m_entries, m_entryCount * sizeof(OvoDictEntry));
    m_pool->Free(m_entries);
    m_entries = entries;
    m_allocated = allocated;
    return OVO_OK;
}

OvoResult OvoDict::Reserve(std::int32_t capacity)
{
    if (capacity <= m_capacity)
        return OVO_OK;
    if (capacity > MAX_CAPACITY || Grow(capacity) != OVO_OK)
        return OVO_E_OUT_OF_MEMORY;
    m_capacity = capacity;
    return OVO_OK;
}

const char* OvoDict::KeyOf(const char* key)
{
    if (!key)
        return nullptr;
    return m_keys->Owns(key) ? key : m_keys->InternText(key);
}

std::int32_t OvoDict::Search(const char* key, bool* found) const
{
    std::int32_t low = 0;
    std::int32_t high = m_entryCount;
    while (low < high)
    {
        const std::int32_t mid = low + (high - low) / 2;
        if (m_entries[mid].key == key)
        {
            *found = true;
            return mid;
        }
        if (KeyLess(m_entries[mid].key, key))
            low = mid + 1;
        else
            high = mid;
    }
    *found = false;
    return low;
}

void OvoDict::ReleaseValue(OvoDictEntry& entry)
{
    if (entry.useCount > 0)
        --entry.useCount;
    if (IsObjectType(entry.type))
    {
        if (entry.value.object)
            entry.value.object->Release();
        entry.value.object = nullptr;
    }
    else if (entry.length > 4 && entry.value.copy && entry.useCount == 0)
    {
        m_pool->Free(entry.value.copy);
        entry.value.copy = nullptr;
    }
}

OvoResult OvoDict::NewSubDict(OvoDict** out, const char* key)
{
    if (out)
        *out = nullptr;
    OvoDict* sub = Create(m_pool, m_keys, GROWTH);
    if (!sub)
        return OVO_E_OUT_OF_MEMORY;
    const OvoResult r = Put(OVO_TYPE_DICT, &sub, 0, key);
    sub->Release(); // the parent holds it now, or nobody
    if (r != OVO_OK)
        return r;
    if (out)
        *out = sub;
    return OVO_OK;
}

OvoResult OvoDict::FindEntry(const char* key, OvoResult keyFailure, std::int32_t* at)
{
    const char* k = KeyOf(key);
    if (!k)
        return keyFailure;
    bool found = false;
    *at = Search(k, &found);
    return found ? OVO_OK : OVO_E_NOT_FOUND;
}

OvoResult OvoDict::Get(int type, void* buffer, std::uint32_t size, const char* key)
{
    std::int32_t i = 0;
    if (const OvoResult r = FindEntry(key, OVO_E_OUT_OF_MEMORY, &i); r != OVO_OK)
        return r;
    const OvoDictEntry& entry = m_entries[i];
    if (entry.type != type)
        return OVO_E_WRONG_TYPE;
    if (IsObjectType(type))
    {
        if (size < sizeof(void*) || !buffer)
            return OVO_E_BAD_LENGTH;
        if (type == OVO_TYPE_DICT)
        {
            OvoDict* dict = static_cast<OvoDict*>(entry.value.object);
            std::memcpy(buffer, &dict, sizeof(dict));
        }
        else
        {
            IOvoUnknown* object = entry.value.object;
            std::memcpy(buffer, &object, sizeof(object));
        }
        return OVO_OK;
    }
    if (size < entry.length || (!buffer && entry.length > 0))
        return OVO_E_BAD_LENGTH;
    if (entry.length > 4)
        std::memcpy(buffer, entry.value.copy, entry.length);
    else if (entry.length > 0)
        std::memcpy(buffer, entry.value.bytes, entry.length);
    return OVO_OK;
}

OvoResult OvoDict::Put(int type, const void* data, std::uint32_t length, const char* key)
{
    if (type < 1 || type > OVO_TYPE_LAST)
        return OVO_E_WRONG_TYPE;
    if (!data)
        return OVO_E_BAD_LENGTH;
    std::uint32_t held;
    if (type == OVO_TYPE_BYTES)
    {
        if (length < 1)
            return OVO_E_BAD_LENGTH;
        held = length;
    }
    else if (type == OVO_TYPE_TEXT)
    {
        const std::size_t text = std::strlen(static_cast<const char*>(data)) + 1;
        if (text > MAX_VALUE_LENGTH || (length != 0 && length < text))
            return OVO_E_BAD_LENGTH;
        held = static_cast<std::uint32_t>(text);
    }
    else
    {
        held = FixedLength(type);
        if (length != 0 && length != held)
            return OVO_E_BAD_LENGTH;
    }
    if (held > MAX_VALUE_LENGTH)
        return OVO_E_BAD_LENGTH;
    const char* k = KeyOf(key);
    if (!k)
        return OVO_E_OUT_OF_MEMORY;

    OvoDictEntry entry;
    std::memset(static_cast<void*>(&entry), 0, sizeof(entry));
    entry.key = k;
    entry.type = static_cast<std::uint8_t>(type);
    entry.length = static_cast<std::uint16_t>(held);
    entry.useCount = 1;
    if (type == OVO_TYPE_DICT)
    {
        OvoDict* dict;
        std::memcpy(&dict, data, sizeof(dict));
        entry.value.object = dict;
    }
    else if (type == OVO_TYPE_OBJECT)
    {
        std::memcpy(&entry.value.object, data, sizeof(IOvoUnknown*));
    }
    else if (held <= 4)
    {
        std::memcpy(entry.value.bytes, data, held);
    }
    else
    {
        entry.value.copy = m_pool->Alloc(held);
        if (!entry.value.copy)
            return OVO_E_OUT_OF_MEMORY;
        std::memcpy(entry.value.copy, data, held);
    }
    if (IsObjectType(type) && entry.value.object)
        entry.value.object->AddRef();

    bool found = false;
    const std::int32_t at = Search(k, &found);
    if (found)
    {
        OvoDictEntry old = m_entries[at];
        m_entries[at] = entry;
        ReleaseValue(old);
        return OVO_OK;
    }
    OvoResult r = OVO_OK;
    if (m_entryCount == m_capacity)
    {
        if (m_capacity + GROWTH > MAX_CAPACITY)
            r = OVO_E_OUT_OF_MEMORY;
        else if ((r = Grow(m_capacity + GROWTH)) == OVO_OK)
            m_capacity += GROWTH;
    }
    else if (m_entryCount == m_allocated)
    {
        r = Grow(m_capacity);
    }
    if (r != OVO_OK)
    {
        ReleaseValue(entry);
        return OVO_E_OUT_OF_MEMORY;
    }
    std::memmove(static_cast<void*>(m_entries + at + 1), m_entries + at,
                 (m_entryCount - at) * sizeof(OvoDictEntry));
    m_entries[at] = entry;
    ++m_entryCount;
    return OVO_OK;
}

OvoResult OvoDict::Remove(const char* key)
{
    std::int32_t at = 0;
    if (const OvoResult r = FindEntry(key, OVO_E_NOT_FOUND, &at); r != OVO_OK)
        return r;
    OvoDictEntry old = m_entries[at];
    std::memmove(static_cast<void*>(m_entries + at), m_entries + at + 1,
                 (m_entryCount - at - 1) * sizeof(OvoDictEntry));
    --m_entryCount;
    ReleaseValue(old);
    return OVO_OK;
}

OvoResult OvoDict::GetCount(std::int32_t* count)
{
    if (count)
        *count = m_entryCount;
    return OVO_OK;
}

OvoResult OvoDict::GetEntryAt(std::int32_t index, int* type, std::uint32_t* length,
                              const char** key)
{
    if (index < 0 || index >= m_entryCount)
        return OVO_E_NOT_FOUND;
    const OvoDictEntry& entry = m_entries[index];
    if (type)
        *type = entry.type;
    if (length)
        *length = entry.length;
    if (key)
        *key = entry.key;
    return OVO_OK;
}

OvoResult OvoDict::GetInfo(int* type, std::uint32_t* length, const char* key)
{
    std::int32_t at = 0;
    if (const OvoResult r = FindEntry(key, OVO_E_NOT_FOUND, &at); r != OVO_OK)
        return r;
    return GetEntryAt(at, type, length, nullptr);
}

const char* OvoDict::InternKey(const char* text)
{
    return m_keys->InternText(text);
}

OvoResult OvoDict::GetCopy(const char* key, void** copy, std::uint32_t* length)
{
    *copy = nullptr;
    if (length)
        *length = 0;
    std::int32_t at = 0;
    if (const OvoResult r = FindEntry(key, OVO_E_NOT_FOUND, &at); r != OVO_OK)
        return r;
    const OvoDictEntry& entry = m_entries[at];
    const std::uint32_t n = entry.length;
    void* p = m_pool->Alloc(n ? n : 1);
    if (!p)
        return OVO_E_OUT_OF_MEMORY;
    if (IsObjectType(entry.type))
        std::memcpy(p, &entry.value.object, n < sizeof(void*) ? n : sizeof(void*));
    else if (n > 4)
        std::memcpy(p, entry.value.copy, n);
    else
        std::memcpy(p, entry.value.bytes, n);
    *copy = p;
    if (length)
        *length = n;
    return OVO_OK;
}

void OvoDict::Clear()
{
    // Releasing a value may end objects that hold this dictionary's neighbours; the entries
    // leave the array before their values go.
    while (m_entryCount > 0)
    {
        OvoDictEntry old = m_entries[--m_entryCount];
        ReleaseValue(old);
    }
}

void OvoDict::DropType(int type)
{
    for (std::int32_t i = 0; i < m_entryCount; ++i)
    {
        OvoDictEntry& entry = m_entries[i];
        if (entry.type != type)
            continue;
        OvoDictEntry old = entry;
        std::memset(&entry.value, 0, sizeof(entry.value));
        entry.length = 0;
        entry.useCount = 0;
        ReleaseValue(old);
    }
}

bool OvoDict::IsTransient(const OvoDictEntry& entry)
{
    return entry.type == OVO_TYPE_OBJECT ||
           std::strncmp(entry.key, OVO_TRANSIENT_PREFIX, sizeof(OVO_TRANSIENT_PREFIX) - 1) == 0;
}

OvoResult OvoDict::Save(OvoDict* dict, OvoFileStream* stream)
{
    if (!dict)
        return OvoWriteInt32(stream, -1);
    std::int32_t saved = 0;
    for (std::int32_t i = 0; i < dict->m_entryCount; ++i)
    {
        const OvoDictEntry& entry = dict->m_entries[i];
        if (IsTransient(entry))
            continue;
        if (OvoKeyTable::IndexOf(entry.key) <= 0)
            return OVO_E_NO_TABLE;
        ++saved;
    }
    OvoResult r = OvoWriteInt32(stream, saved);
    if (r == OVO_OK)
        r = OvoWriteInt32(stream, dict->m_capacity);
    for (std::int32_t i = 0; i < dict->m_entryCount && r == OVO_OK; ++i)
    {
        const OvoDictEntry& entry = dict->m_entries[i];
        if (IsTransient(entry))
            continue;
        unsigned char value[4] = {0, 0, 0, 0};
        std::uint16_t length = entry.length;
        if (entry.type == OVO_TYPE_DICT)
            length = entry.value.object ? OVO_SAVED_OBJECT_LENGTH : 0;
        else if (entry.length <= 4)
            std::memcpy(value, entry.value.bytes, 4);
        r = OvoWriteInt32(stream, OvoKeyTable::IndexOf(entry.key));
        if (r == OVO_OK)
            r = stream->Write(value, 4);
        if (r == OVO_OK)
            r = OvoWriteUInt16(stream, length);
        if (r == OVO_OK)
            r = OvoWriteUInt8(stream, entry.type);
        if (r == OVO_OK)
            r = OvoWriteUInt8(stream, entry.useCount);
    }
    for (std::int32_t i = 0; i < dict->m_entryCount && r == OVO_OK; ++i)
    {
        const OvoDictEntry& entry = dict->m_entries[i];
        if (IsTransient(entry))
            continue;
        if (entry.type == OVO_TYPE_DICT)
            r = Save(static_cast<OvoDict*>(entry.value.object), stream);
        else if (entry.length > 4)
            r = stream->Write(entry.value.copy, entry.length);
    }
    return r;
}

OvoResult OvoDict::Load(OvoFileStream* stream, OvoPool* pool, OvoKeyTable* keys, OvoDict** out)
{
    *out = nullptr;
    if (!keys)
        return OVO_E_NO_TABLE;
    return LoadAt(stream, pool, keys, 0, out);
}

OvoResult OvoDict::LoadAt(OvoFileStream* stream, OvoPool* pool, OvoKeyTable* keys, int depth,
                          OvoDict** out)
{
    *out = nullptr;
    if (depth > MAX_LOAD_DEPTH)
        return OVO_E_READ_WRITE;
    std::int32_t count = 0;
    std::int32_t capacity = 0;
    OvoResult r = OvoReadInt32(stream, &count);
    if (r != OVO_OK)
        return r;
    if (count == -1)
        return OVO_OK;
    if ((r = OvoReadInt32(stream, &capacity)) != OVO_OK)
        return r;
    if (count < 0 || capacity < 0 || capacity > MAX_CAPACITY)
        return OVO_E_READ_WRITE;
    if (capacity == 0)
        capacity = GROWTH;
    // The entry array holds the capacity: more entries than that are a damaged file.
    if (count > capacity)
        return OVO_E_READ_WRITE;
    if ((r = OvoCheckRemaining(stream, std::uint64_t(count) * SAVED_ENTRY_BYTES)) != OVO_OK)
        return r;

    void* memory = pool->Alloc(sizeof(OvoDict));
    if (!memory)
        return OVO_E_OUT_OF_MEMORY;
    auto* dict = new (memory) OvoDict(pool, keys);
    *out = dict;
    dict->m_capacity = capacity;
    // Room for what was read; the rest of the capacity is taken when it is used.
    if (dict->Grow(count) != OVO_OK)
        return OVO_E_OUT_OF_MEMORY;

    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t index = 0;
        unsigned char value[4];
        std::uint16_t length = 0;
        std::uint8_t type = 0;
        std::uint8_t useCount = 0;
        if ((r = OvoReadInt32(stream, &index)) != OVO_OK ||
            (r = stream->Read(value, 4)) != OVO_OK ||
            (r = OvoReadUInt16(stream, &length)) != OVO_OK ||
            (r = OvoReadUInt8(stream, &type)) != OVO_OK ||
            (r = OvoReadUInt8(stream, &useCount)) != OVO_OK)
            return r;
        // An object other than a dictionary is never saved; its value would be an address.
        if (type < 1 || type > OVO_TYPE_LAST || type == OVO_TYPE_OBJECT)
            return OVO_E_READ_WRITE;
        const char* key = keys->KeyAt(index);
        if (!key)
            return OVO_E_NO_TABLE;
        if (std::strncmp(key, OVO_TRANSIENT_PREFIX, sizeof(OVO_TRANSIENT_PREFIX) - 1) == 0)
            return OVO_E_READ_WRITE;
        const std::uint32_t fixed = FixedLength(type);
        if (type == OVO_TYPE_DICT)
            length = 0; // set once the nested dictionary is read
        else if (fixed != 0 ? length != fixed : length < 1)
            return OVO_E_READ_WRITE;
        OvoDictEntry& entry = dict->m_entries[dict->m_entryCount];
        std::memset(static_cast<void*>(&entry), 0, sizeof(entry));
        entry.key = key;
        entry.type = type;
        entry.length = length;
        entry.useCount = useCount;
        if (type != OVO_TYPE_DICT && length <= 4)
            std::memcpy(entry.value.bytes, value, 4);
        ++dict->m_entryCount;
    }
    for (std::int32_t i = 0; i < dict->m_entryCount; ++i)
    {
        OvoDictEntry& entry = dict->m_entries[i];
        if (entry.type == OVO_TYPE_DICT)
        {
            OvoDict* nested = nullptr;
            r = LoadAt(stream, pool, keys, depth + 1, &nested);
            entry.value.object = nested;
            entry.length = nested ? sizeof(void*) : 0;
            if (r != OVO_OK)
                return r;
        }
        else if (entry.length > 4)
        {
            if ((r = OvoCheckRemaining(stream, entry.length)) != OVO_OK)
                return r;
            entry.value.copy = pool->Alloc(entry.length);
            if (!entry.value.copy)
                return OVO_E_OUT_OF_MEMORY;
            if ((r = stream->Read(entry.value.copy, entry.length)) != OVO_OK)
                return r;
        }
        if (entry.type == OVO_TYPE_TEXT)
        {
            const char* text = entry.length > 4 ? static_cast<const char*>(entry.value.copy)
                                                : reinterpret_cast<const char*>(entry.value.bytes);
            if (text[entry.length - 1] != 0)
                return OVO_E_READ_WRITE;
        }
    }
    std::sort(dict->m_entries, dict->m_entries + dict->m_entryCount,
              [](const OvoDictEntry& a, const OvoDictEntry& b) { return KeyLess(a.key, b.key); });
    for (std::int32_t i = 1; i < dict->m_entryCount; ++i)
        if (dict->m_entries[i - 1].key == dict->m_entries[i].key)
            return OVO_E_READ_WRITE; // a key twice
    return OVO_OK;
}
