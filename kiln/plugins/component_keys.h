// OvoKeyTable: interned strings. A key is the address of its interned bytes, so two keys are
// equal exactly when their addresses are. Dictionary keys and the registry's path lookup are
// key tables. A string is interned as it is given (texts with their terminating zero) and holds
// an index (numbering for saving) and a value (what the path lookup maps it to).
#pragma once

#include "kiln/plugins/component_objects.h"

#include <cstddef>
#include <cstdint>

class OvoPool;
class OvoFileStream;

class OvoKeyTable
{
public:
    static constexpr std::uint32_t BUCKET_COUNT = 71;
    // The most bytes a string may have, its terminating zero included.
    static constexpr std::uint32_t MAX_KEY_BYTES = 260;
    static constexpr std::uint32_t POOL_BLOCK_SIZE = 4096;
    static constexpr std::uint32_t POOL_LARGE_THRESHOLD = 256;

    // A table on a pool of its own; 0x80040002 when either cannot be made. Destroy ends it.
    static OvoResult Create(OvoKeyTable** out);
    // Returns every node, the index array, the table and its pool.
    void Destroy();

    // The interned form of the bytes, made when new; none over 260 bytes or without memory.
    const char* Intern(const void* bytes, std::uint32_t length);
    // A text with its terminating zero.
    const char* InternText(const char* text);
    // The interned form when there is one, without adding.
    const char* Find(const void* bytes, std::uint32_t length) const;
    const char* FindText(const char* text) const;
    // True when the address lies inside the table's pool (taken as an interned key).
    bool Owns(const void* key) const;

    // The fields of an interned key.
    static std::uint32_t LengthOf(const char* key);
    static std::int32_t IndexOf(const char* key);
    static void SetIndex(const char* key, std::int32_t index);
    static void* ValueOf(const char* key);
    static void SetValue(const char* key, void* value);

    // Gives the strings the indexes 1, 2, 3, ... in bucket order and, within a bucket, from
    // the chain head; returns the count.
    std::int32_t NumberForSaving();
    // The string of an index (the index array is built on first use after a change); none
    // when no string has it.
    const char* KeyAt(std::int32_t index);
    // Calls visit for every string in bucket and chain order; stops at the first result that is
    // not 0 and returns it.
    typedef OvoResult (*KeyVisit)(const char* key, void* user);
    OvoResult ForEach(KeyVisit visit, void* user) const;
    std::int32_t GetCount() const { return m_stringCount; }

    // The binary form: int32 count, then for each string int32 index, int16 length (text
    // length + 1) and the bytes. Save numbers the strings first; 0x80040014 without a table.
    static OvoResult Save(OvoKeyTable* table, OvoFileStream* stream);
    // Sets every present string's index to 0, then interns each string read and gives it the
    // index read. Counts, lengths and indexes are checked against the stream: a count that
    // the stream cannot hold, a length outside 1..260, a string without its terminating zero or
    // an index outside 1..count gives 0x80040053; a string that cannot be interned 0x80040002.
    // What was read before a failure stays in the table.
    static OvoResult Load(OvoKeyTable* table, OvoFileStream* stream);

private:
    OvoKeyTable() = default;
    struct Node;
    static Node* NodeOf(const char* key);
    static std::uint32_t Hash(const unsigned char* bytes, std::uint32_t length);

    OvoPool* m_pool = nullptr;
    Node* m_buckets[BUCKET_COUNT] = {};
    const char** m_indexArray = nullptr;
    std::int32_t m_indexLength = 0;
    std::int32_t m_stringCount = 0;
};
