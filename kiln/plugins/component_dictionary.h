// OvoDict: typed values under interned keys (OvoKeyTable), kept sorted by the key's address so
// that lookups are binary searches over addresses. Values of at most 4 bytes live in the entry,
// longer ones in a copy in the pool; objects are held with a reference.
//
// Keys given to the operations are texts or interned keys: an address inside the key table's
// pool is taken as interned, anything else is interned first (a text over 260 bytes with its
// zero cannot be: 0x80040002).
//
// Values are given and returned through a pointer to their bytes; for the object types (1 and
// 2) those bytes are the object's address (a pointer of this build), so Put takes the address of
// a pointer variable and Get fills one.
#pragma once

#include "kiln/plugins/component_objects.h"

#include <cstdint>

class OvoPool;
class OvoKeyTable;
class OvoFileStream;
class OvoList;

enum OvoValueType : std::uint8_t
{
    OVO_TYPE_DICT = 1,     // nested OvoDict, held; saved recursively
    OVO_TYPE_OBJECT = 2,   // any object, held; never saved
    OVO_TYPE_INT32 = 3,    // 4 bytes
    OVO_TYPE_UINT32 = 4,   // 4 bytes
    OVO_TYPE_INT64 = 5,    // 8 bytes
    OVO_TYPE_FLAG = 6,     // 1 byte
    OVO_TYPE_ID = 7,       // 16 bytes
    OVO_TYPE_BYTES = 8,    // as given, at least 1
    OVO_TYPE_TEXT = 9,     // text length + 1, with its zero
    OVO_TYPE_VALUE8 = 10,  // 8 bytes
    OVO_TYPE_VALUE8B = 11, // 8 bytes
    OVO_TYPE_VALUE16 = 12, // 16 bytes
};
constexpr int OVO_TYPE_LAST = 12;
// The length an object value has in the binary form.
constexpr std::uint32_t OVO_SAVED_OBJECT_LENGTH = 4;
// A key beginning with this is transient (never saved), as is every entry of type 2.
constexpr char OVO_TRANSIENT_PREFIX[] = "_rt_";

struct OvoDictEntry
{
    const char* key; // interned
    union
    {
        unsigned char bytes[8]; // values of at most 4 bytes
        void* copy;             // longer values: a copy in the pool
        IOvoUnknown* object;    // types 1 and 2
    } value;
    std::uint16_t length;
    std::uint8_t type;
    std::uint8_t useCount;
};

class OvoDict : public IOvoUnknown
{
public:
    static constexpr std::int32_t MAX_CAPACITY = 0x7FFF;
    static constexpr std::int32_t GROWTH = 4;
    // Nested dictionaries the loader follows before refusing the data.
    static constexpr int MAX_LOAD_DEPTH = 32;

    // A dictionary with a count of 1 and room for capacity entries (4 for 0), or none. The
    // dictionary holds a reference to the pool; the key table must outlive it.
    static OvoDict* Create(OvoPool* pool, OvoKeyTable* keys, std::int32_t capacity);

    // IID_IUnknown and the dictionary id: itself, with a reference; else 0x80040004.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    // Room for at least capacity entries; 0x80040002 when it cannot.
    virtual OvoResult Reserve(std::int32_t capacity);
    // An empty dictionary (capacity 4, same pool and keys) stored under the key with type 1;
    // *out receives it, the parent holding the reference.
    virtual OvoResult NewSubDict(OvoDict** out, const char* key);
    // Copies the value: 0x8004002A missing key, 0x8004002B another type, 0x8004002D a buffer
    // smaller than the value. Objects are copied as addresses, without a new reference.
    virtual OvoResult Get(int type, void* buffer, std::uint32_t size, const char* key);
    // Stores a value (length 0: the type's own length); a previous value of the key is released
    // once the new one is in. 0x8004002B type outside 1..12; 0x8004002D a length the type does
    // not allow; 0x80040002 without memory (the dictionary then is as it was).
    virtual OvoResult Put(int type, const void* data, std::uint32_t length, const char* key);
    // Releases the value and closes the gap; 0x8004002A when missing.
    virtual OvoResult Remove(const char* key);
    virtual OvoResult GetCount(std::int32_t* count);
    // 0x8004002A when the index is not below the count. Every out may be none.
    virtual OvoResult GetEntryAt(std::int32_t index, int* type, std::uint32_t* length,
                                 const char** key);
    // 0x8004002A when missing. Every out may be none.
    virtual OvoResult GetInfo(int* type, std::uint32_t* length, const char* key);
    // The interned key of a text, or none.
    virtual const char* InternKey(const char* text);

    // Outside the operation table.
    // A copy of the value in the pool (the caller frees it with the pool's Free): 0x8004002A
    // missing key, 0x80040002 without memory.
    OvoResult GetCopy(const char* key, void** copy, std::uint32_t* length);
    // Every value released and every entry removed; the capacity stays.
    void Clear();
    // The values of the type are released; each such entry keeps its key and type with no
    // value and length 0.
    void DropType(int type);
    // The binary form: int32 count of entries that are not transient (-1 for none), int32
    // capacity, a 12-byte record per entry (int32 key index, 4 value bytes as held, uint16
    // length, uint8 type, uint8 use count), then a nested dictionary for every type-1 entry and
    // the bytes of every other value longer than 4. The key table must have been numbered
    // (OvoKeyTable::Save); a key without an index gives 0x80040014. Object addresses and longer
    // values' addresses are written as 0.
    static OvoResult Save(OvoDict* dict, OvoFileStream* stream);
    // Reads the binary form; count -1 gives none (and 0). Key indexes are looked up in the
    // key table (unknown: 0x80040014). Refused with 0x80040053: a count above the capacity
    // or beyond what the stream can hold, a capacity outside 0..0x7FFF, a type outside 1..12 or
    // of an object that is not a dictionary, a length its type does not allow, a text
    // without its zero, a transient key, a key twice, nesting deeper than MAX_LOAD_DEPTH. On a
    // failure *out holds what was read so far (or none), for the caller to release.
    static OvoResult Load(OvoFileStream* stream, OvoPool* pool, OvoKeyTable* keys, OvoDict** out);

    std::int32_t GetCapacity() const { return m_capacity; }
    std::int32_t Count() const { return m_entryCount; }
    const OvoDictEntry& EntryAt(std::int32_t index) const { return m_entries[index]; }
    OvoPool* GetPool() const { return m_pool; }
    OvoKeyTable* GetKeyTable() const { return m_keys; }
    // True for an entry that is not saved.
    static bool IsTransient(const OvoDictEntry& entry);

private:
    friend class OvoList;
    OvoDict(OvoPool* pool, OvoKeyTable* keys);
    ~OvoDict();
    const char* KeyOf(const char* key);
    std::int32_t Search(const char* key, bool* found) const;
    // Where the key's entry stands: keyFailure when the key cannot be taken, OVO_E_NOT_FOUND
    // when there is no entry, else OVO_OK with *at set.
    OvoResult FindEntry(const char* key, OvoResult keyFailure, std::int32_t* at);
    OvoResult Grow(std::int32_t capacity);
    void ReleaseValue(OvoDictEntry& entry);
    static OvoResult LoadAt(OvoFileStream* stream, OvoPool* pool, OvoKeyTable* keys, int depth,
                            OvoDict** out);

    OvoPool* m_pool;
    OvoDict* m_listLink = nullptr; // the next item of the list that holds it
    OvoList* m_list = nullptr;     // that list
    OvoKeyTable* m_keys;
    std::uint32_t m_count = 1;
    std::int32_t m_capacity = 0; // as the dictionary reports and saves it
    std::int32_t m_entryCount = 0;
    std::int32_t m_allocated = 0; // entries the array has room for (at most the capacity)
    OvoDictEntry* m_entries = nullptr;
};
