#include "kiln/plugins/component_list.h"

#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_pool.h"

#include <new>

OvoList* OvoList::Create(OvoPool* pool)
{
    if (!pool)
        return nullptr;
    void* memory = pool->Alloc(sizeof(OvoList));
    return memory ? new (memory) OvoList(pool) : nullptr;
}

OvoList::OvoList(OvoPool* pool) : m_pool(pool)
{
    pool->AddRef();
}

OvoList::~OvoList()
{
    Clear();
}

OvoResult OvoList::QueryInterface(const OvoGuid&, void** out)
{
    if (out)
        *out = nullptr;
    return OVO_E_NO_INTERFACE;
}

std::uint32_t OvoList::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoList::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        OvoPool* pool = m_pool;
        this->OvoList::~OvoList();
        pool->Free(this);
        pool->Release();
    }
    return count;
}

void OvoList::Clear()
{
    while (OvoDict* item = m_head)
    {
        m_head = item->m_listLink;
        item->m_listLink = nullptr;
        item->m_list = nullptr;
        item->Release();
    }
}

OvoResult OvoList::Prepend(OvoDict* item)
{
    if (!item || item->m_list)
        return OVO_E_BAD_LENGTH;
    item->AddRef();
    item->m_listLink = m_head;
    item->m_list = this;
    m_head = item;
    return OVO_OK;
}

void OvoList::Reverse()
{
    OvoDict* reversed = nullptr;
    while (OvoDict* item = m_head)
    {
        m_head = item->m_listLink;
        item->m_listLink = reversed;
        reversed = item;
    }
    m_head = reversed;
}

OvoResult OvoList::Remove(OvoDict* item)
{
    if (!item || item->m_list != this)
        return OVO_NO;
    for (OvoDict** link = &m_head; *link; link = &(*link)->m_listLink)
    {
        if (*link == item)
        {
            *link = item->m_listLink;
            item->m_listLink = nullptr;
            item->m_list = nullptr;
            item->Release();
            return OVO_OK;
        }
    }
    return OVO_NO;
}

OvoResult OvoList::IndexOf(OvoDict* item, std::int32_t* index)
{
    std::int32_t i = 0;
    for (OvoDict* p = m_head; p; p = p->m_listLink, ++i)
    {
        if (p == item)
        {
            if (index)
                *index = i;
            return OVO_OK;
        }
    }
    return OVO_NO;
}

OvoResult OvoList::First(OvoListCursor* cursor)
{
    if (!m_head)
        return OVO_NO;
    if (cursor)
    {
        cursor->item = m_head;
        cursor->next = m_head->m_listLink;
    }
    return OVO_OK;
}

OvoResult OvoList::Next(OvoListCursor* cursor)
{
    if (!cursor || !cursor->next)
    {
        if (cursor)
            cursor->item = nullptr;
        return OVO_NO;
    }
    cursor->item = cursor->next;
    cursor->next = cursor->item->m_listLink;
    return OVO_OK;
}
