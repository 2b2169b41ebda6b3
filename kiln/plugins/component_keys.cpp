#include "kiln/plugins/component_keys.h"

#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/component_stream.h"

#include <cstddef>
#include <cstring>
#include <new>

struct OvoKeyTable::Node
{
    Node* link;
    void* value;
    std::int32_t index;
    std::uint16_t length;
    char bytes[2]; // the string's bytes run on past the node's declared end
};

namespace
{
// A string's smallest record in the binary form: index, length and one byte.
constexpr std::uint64_t MIN_SAVED_STRING = 4 + 2 + 1;
} // namespace

OvoResult OvoKeyTable::Create(OvoKeyTable** out)
{
    *out = nullptr;
    OvoPool* pool = OvoPool::Create(POOL_BLOCK_SIZE, POOL_LARGE_THRESHOLD);
    if (!pool)
        return OVO_E_OUT_OF_MEMORY;
    void* memory = pool->Alloc(sizeof(OvoKeyTable));
    if (!memory)
    {
        pool->Release();
        return OVO_E_OUT_OF_MEMORY;
    }
    auto* table = new (memory) OvoKeyTable();
    table->m_pool = pool;
    *out = table;
    return OVO_OK;
}

void OvoKeyTable::Destroy()
{
    OvoPool* pool = m_pool;
    for (Node*& head : m_buckets)
    {
        while (head)
        {
            Node* next = head->link;
            pool->Free(head);
            head = next;
        }
    }
    pool->Free(m_indexArray);
    this->OvoKeyTable::~OvoKeyTable();
    pool->Free(this);
    pool->Release();
}

std::uint32_t OvoKeyTable::Hash(const unsigned char* bytes, std::uint32_t length)
{
    std::uint32_t hash = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        hash = hash * 33u + bytes[i];
    return hash;
}

OvoKeyTable::Node* OvoKeyTable::NodeOf(const char* key)
{
    return reinterpret_cast<Node*>(const_cast<char*>(key) - offsetof(Node, bytes));
}

const char* OvoKeyTable::Find(const void* bytes, std::uint32_t length) const
{
    if (!bytes || length == 0 || length > MAX_KEY_BYTES)
        return nullptr;
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (Node* n = m_buckets[Hash(b, length) % BUCKET_COUNT]; n; n = n->link)
        if (n->length == length && std::memcmp(n->bytes, b, length) == 0)
            return n->bytes;
    return nullptr;
}

const char* OvoKeyTable::FindText(const char* text) const
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text) + 1;
    return length > MAX_KEY_BYTES ? nullptr : Find(text, static_cast<std::uint32_t>(length));
}

const char* OvoKeyTable::Intern(const void* bytes, std::uint32_t length)
{
    if (!bytes || length == 0 || length > MAX_KEY_BYTES)
        return nullptr;
    if (const char* found = Find(bytes, length))
        return found;
    auto* node = static_cast<Node*>(
        m_pool->Alloc(static_cast<std::uint32_t>(offsetof(Node, bytes) + length)));
    if (!node)
        return nullptr;
    node->value = nullptr;
    node->index = 0;
    node->length = static_cast<std::uint16_t>(length);
    std::memcpy(node->bytes, bytes, length);
    Node*& head = m_buckets[Hash(static_cast<const unsigned char*>(bytes), length) % BUCKET_COUNT];
    node->link = head;
    head = node;
    ++m_stringCount;
    m_pool->Free(m_indexArray);
    m_indexArray = nullptr;
    m_indexLength = 0;
    return node->bytes;
}

const char* OvoKeyTable::InternText(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text) + 1;
    return length > MAX_KEY_BYTES ? nullptr : Intern(text, static_cast<std::uint32_t>(length));
}

bool OvoKeyTable::Owns(const void* key) const
{
    return key && m_pool->Owns(key);
}

std::uint32_t OvoKeyTable::LengthOf(const char* key)
{
    return NodeOf(key)->length;
}
std::int32_t OvoKeyTable::IndexOf(const char* key)
{
    return NodeOf(key)->index;
}
void OvoKeyTable::SetIndex(const char* key, std::int32_t index)
{
    NodeOf(key)->index = index;
}
void* OvoKeyTable::ValueOf(const char* key)
{
    return NodeOf(key)->value;
}
void OvoKeyTable::SetValue(const char* key, void* value)
{
    NodeOf(key)->value = value;
}

std::int32_t OvoKeyTable::NumberForSaving()
{
    m_pool->Free(m_indexArray);
    m_indexArray = nullptr;
    m_indexLength = 0;
    std::int32_t index = 0;
    for (Node* head : m_buckets)
        for (Node* n = head; n; n = n->link)
            n->index = ++index;
    return index;
}

const char* OvoKeyTable::KeyAt(std::int32_t index)
{
    if (index < 1)
        return nullptr;
    if (!m_indexArray)
    {
        std::int32_t highest = 0;
        for (Node* head : m_buckets)
            for (Node* n = head; n; n = n->link)
                if (n->index > highest)
                    highest = n->index;
        const std::uint64_t bytes = (std::uint64_t(highest) + 1) * sizeof(const char*);
        if (bytes > OvoPool::MAX_ALLOCATION)
            return nullptr;
        m_indexArray = static_cast<const char**>(m_pool->Alloc(static_cast<std::uint32_t>(bytes)));
        if (!m_indexArray)
            return nullptr;
        m_indexLength = highest + 1;
        for (Node* head : m_buckets)
            for (Node* n = head; n; n = n->link)
                if (n->index > 0)
                    m_indexArray[n->index] = n->bytes;
    }
    return index < m_indexLength ? m_indexArray[index] : nullptr;
}

OvoResult OvoKeyTable::ForEach(KeyVisit visit, void* user) const
{
    for (Node* head : m_buckets)
        for (Node* n = head; n; n = n->link)
            if (const OvoResult r = visit(n->bytes, user))
                return r;
    return OVO_OK;
}

OvoResult OvoKeyTable::Save(OvoKeyTable* table, OvoFileStream* stream)
{
    if (!table)
        return OVO_E_NO_TABLE;
    const std::int32_t count = table->NumberForSaving();
    OvoResult r = OvoWriteInt32(stream, count);
    for (Node* head : table->m_buckets)
        for (Node* n = head; n && r == OVO_OK; n = n->link)
        {
            r = OvoWriteInt32(stream, n->index);
            if (r == OVO_OK)
                r = OvoWriteInt16(stream, static_cast<std::int16_t>(n->length));
            if (r == OVO_OK)
                r = stream->Write(n->bytes, n->length);
        }
    return r;
}

OvoResult OvoKeyTable::Load(OvoKeyTable* table, OvoFileStream* stream)
{
    if (!table)
        return OVO_E_NO_TABLE;
    for (Node* head : table->m_buckets)
        for (Node* n = head; n; n = n->link)
            n->index = 0;
    table->m_pool->Free(table->m_indexArray);
    table->m_indexArray = nullptr;
    table->m_indexLength = 0;

    std::int32_t count = 0;
    OvoResult r = OvoReadInt32(stream, &count);
    if (r != OVO_OK)
        return r;
    if (count < 0)
        return OVO_E_READ_WRITE;
    r = OvoCheckRemaining(stream, std::uint64_t(count) * MIN_SAVED_STRING);
    if (r != OVO_OK)
        return r;
    char bytes[MAX_KEY_BYTES];
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t index = 0;
        std::int16_t length = 0;
        if ((r = OvoReadInt32(stream, &index)) != OVO_OK ||
            (r = OvoReadInt16(stream, &length)) != OVO_OK)
            return r;
        if (length < 1 || index < 1 || index > count)
            return OVO_E_READ_WRITE;
        if (length > static_cast<std::int16_t>(MAX_KEY_BYTES))
            return OVO_E_OUT_OF_MEMORY; // cannot be interned
        if ((r = stream->Read(bytes, static_cast<std::uint32_t>(length))) != OVO_OK)
            return r;
        if (bytes[length - 1] != 0)
            return OVO_E_READ_WRITE; // a key is a text with its zero
        const char* key = table->Intern(bytes, static_cast<std::uint32_t>(length));
        if (!key)
            return OVO_E_OUT_OF_MEMORY;
        SetIndex(key, index);
        table->m_pool->Free(table->m_indexArray);
        table->m_indexArray = nullptr;
        table->m_indexLength = 0;
    }
    return OVO_OK;
}
