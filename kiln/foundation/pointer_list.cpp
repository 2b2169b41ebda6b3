#include "kiln/foundation/pointer_list.h"

#include "kiln/foundation/file_layer.h"

CPointerList::~CPointerList()
{
    RemoveAll(false);
}

CListNode* CPointerList::FindNode(int i) const
{
    if (i < 0 || i >= m_count)
    {
        return nullptr;
    }
    if (i == m_count - 1)
    {
        return m_tail;
    }
    CListNode* node = m_head;
    for (; node && i > 0; --i)
    {
        node = node->next;
    }
    return node;
}

void* CPointerList::GetAt(int i) const
{
    CListNode* node = FindNode(i);
    return node ? node->item : nullptr;
}

int CPointerList::InsertAt(void* item, int i)
{
    CListNode* prev = FindNode(i - 1);
    CListNode* at = FindNode(i);
    // On an empty list every position inserts the first item.
    if (!prev && !at && m_head)
    {
        return 0;
    }
    CListNode* node = new CListNode;
    if (!node)
    {
        return 0;
    }
    node->item = item;
    node->next = at;
    if (prev)
    {
        prev->next = node;
    }
    else
    {
        m_head = node;
    }
    if (!at)
    {
        m_tail = node;
    }
    ++m_count;
    return 1;
}

int CPointerList::IndexOf(const void* item) const
{
    int i = 0;
    for (CListNode* node = m_head; node; node = node->next, ++i)
    {
        if (node->item == item)
        {
            return i;
        }
    }
    return -1;
}

int CPointerList::RemoveAt(int i, bool deleteItem)
{
    CListNode* prev = FindNode(i - 1);
    CListNode* node = FindNode(i);
    if (!node)
    {
        return 0;
    }
    if (prev)
    {
        prev->next = node->next;
    }
    else
    {
        m_head = node->next;
    }
    if (node == m_tail)
    {
        m_tail = prev;
    }
    if (deleteItem && node->item)
    {
        delete static_cast<CBaseObject*>(node->item);
    }
    delete node;
    --m_count;
    return 1;
}

void CPointerList::RemoveAll(bool deleteItems)
{
    CListNode* node = m_head;
    // Unlink first, so that an item's destructor never sees a half-emptied list.
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
    while (node)
    {
        CListNode* next = node->next;
        if (deleteItems && node->item)
        {
            delete static_cast<CBaseObject*>(node->item);
        }
        delete node;
        node = next;
    }
}

int CPointerList::CopyFrom(const CPointerList& other)
{
    if (&other == this)
    {
        return 1;
    }
    RemoveAll(false);
    for (CListNode* node = other.m_head; node; node = node->next)
    {
        if (!Append(node->item))
        {
            RemoveAll(false);
            return 0;
        }
    }
    return 1;
}

int CPointerList::ReadItemCount(int file, std::int32_t* n)
{
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0)
    {
        return 0;
    }
    *n = count;
    return 1;
}

int CPointerList::WriteItemCount(int file, std::int32_t n)
{
    return FileWriteInt32(file, n, ORDER_LITTLE_ENDIAN);
}

COwningPointerList::~COwningPointerList()
{
    RemoveAll(true);
}
