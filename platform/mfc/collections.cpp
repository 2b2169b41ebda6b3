#include <mfc.h>

#include <algorithm>
#include <climits>
#include <cstring>

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)

// ---------------------------------------------------------------------------------------------
// CObList

CObList::CObList(int nBlockSize)
    : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_pNodeFree(NULL), m_pBlocks(NULL),
      m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

CObList::~CObList()
{
    RemoveAll();
}

// Nodes come from blocks of m_nBlockSize; slot 0 of each block links the blocks.
CObList::CNode* CObList::NewNode(CNode* pPrev, CNode* pNext)
{
    if (m_pNodeFree == NULL)
    {
        CNode* block = new CNode[(size_t)m_nBlockSize + 1];
        block[0].pNext = (CNode*)m_pBlocks;
        m_pBlocks = block;
        for (int i = m_nBlockSize; i >= 1; --i)
        {
            block[i].pNext = m_pNodeFree;
            m_pNodeFree = &block[i];
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = m_pNodeFree->pNext;
    node->pPrev = pPrev;
    node->pNext = pNext;
    node->data = NULL;
    ++m_nCount;
    return node;
}

void CObList::FreeNode(CNode* pNode)
{
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll();
}

void CObList::RemoveAll()
{
    CNode* block = (CNode*)m_pBlocks;
    while (block != NULL)
    {
        CNode* next = block[0].pNext;
        delete[] block;
        block = next;
    }
    m_pBlocks = NULL;
    m_pNodeFree = NULL;
    m_pNodeHead = m_pNodeTail = NULL;
    m_nCount = 0;
}

CObject*& CObList::GetHead()
{
    ASSERT(m_pNodeHead != NULL);
    return m_pNodeHead->data;
}
CObject* CObList::GetHead() const
{
    ASSERT(m_pNodeHead != NULL);
    return m_pNodeHead->data;
}
CObject*& CObList::GetTail()
{
    ASSERT(m_pNodeTail != NULL);
    return m_pNodeTail->data;
}
CObject* CObList::GetTail() const
{
    ASSERT(m_pNodeTail != NULL);
    return m_pNodeTail->data;
}

CObject* CObList::RemoveHead()
{
    ASSERT(m_pNodeHead != NULL);
    CNode* old = m_pNodeHead;
    CObject* data = old->data;
    m_pNodeHead = old->pNext;
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = NULL;
    else
        m_pNodeTail = NULL;
    FreeNode(old);
    return data;
}

CObject* CObList::RemoveTail()
{
    ASSERT(m_pNodeTail != NULL);
    CNode* old = m_pNodeTail;
    CObject* data = old->data;
    m_pNodeTail = old->pPrev;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = NULL;
    else
        m_pNodeHead = NULL;
    FreeNode(old);
    return data;
}

POSITION CObList::AddHead(CObject* newElement)
{
    CNode* node = NewNode(NULL, m_pNodeHead);
    node->data = newElement;
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return (POSITION)node;
}

POSITION CObList::AddTail(CObject* newElement)
{
    CNode* node = NewNode(m_pNodeTail, NULL);
    node->data = newElement;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return (POSITION)node;
}

void CObList::AddHead(CObList* pNewList)
{
    ASSERT(pNewList != NULL && pNewList != this);
    POSITION pos = pNewList->GetTailPosition();
    while (pos != NULL)
        AddHead(pNewList->GetPrev(pos));
}

void CObList::AddTail(CObList* pNewList)
{
    ASSERT(pNewList != NULL && pNewList != this);
    POSITION pos = pNewList->GetHeadPosition();
    while (pos != NULL)
        AddTail(pNewList->GetNext(pos));
}

CObject*& CObList::GetNext(POSITION& rPosition)
{
    CNode* node = (CNode*)rPosition;
    ASSERT(node != NULL);
    rPosition = (POSITION)node->pNext;
    return node->data;
}
CObject* CObList::GetNext(POSITION& rPosition) const
{
    CNode* node = (CNode*)rPosition;
    ASSERT(node != NULL);
    rPosition = (POSITION)node->pNext;
    return node->data;
}
CObject*& CObList::GetPrev(POSITION& rPosition)
{
    CNode* node = (CNode*)rPosition;
    ASSERT(node != NULL);
    rPosition = (POSITION)node->pPrev;
    return node->data;
}
CObject* CObList::GetPrev(POSITION& rPosition) const
{
    CNode* node = (CNode*)rPosition;
    ASSERT(node != NULL);
    rPosition = (POSITION)node->pPrev;
    return node->data;
}

CObject*& CObList::GetAt(POSITION position)
{
    ASSERT(position != NULL);
    return ((CNode*)position)->data;
}
CObject* CObList::GetAt(POSITION position) const
{
    ASSERT(position != NULL);
    return ((CNode*)position)->data;
}
void CObList::SetAt(POSITION pos, CObject* newElement)
{
    ASSERT(pos != NULL);
    ((CNode*)pos)->data = newElement;
}

void CObList::RemoveAt(POSITION position)
{
    CNode* old = (CNode*)position;
    ASSERT(old != NULL);
    if (old == m_pNodeHead)
        m_pNodeHead = old->pNext;
    else
        old->pPrev->pNext = old->pNext;
    if (old == m_pNodeTail)
        m_pNodeTail = old->pPrev;
    else
        old->pNext->pPrev = old->pPrev;
    FreeNode(old);
}

POSITION CObList::InsertBefore(POSITION position, CObject* newElement)
{
    if (position == NULL)
        return AddHead(newElement);
    CNode* old = (CNode*)position;
    CNode* node = NewNode(old->pPrev, old);
    node->data = newElement;
    if (old->pPrev != NULL)
        old->pPrev->pNext = node;
    else
        m_pNodeHead = node;
    old->pPrev = node;
    return (POSITION)node;
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement)
{
    if (position == NULL)
        return AddTail(newElement);
    CNode* old = (CNode*)position;
    CNode* node = NewNode(old, old->pNext);
    node->data = newElement;
    if (old->pNext != NULL)
        old->pNext->pPrev = node;
    else
        m_pNodeTail = node;
    old->pNext = node;
    return (POSITION)node;
}

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const
{
    CNode* node = startAfter == NULL ? m_pNodeHead : ((CNode*)startAfter)->pNext;
    for (; node != NULL; node = node->pNext)
        if (node->data == searchValue)
            return (POSITION)node;
    return NULL;
}

POSITION CObList::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return NULL;
    CNode* node = m_pNodeHead;
    while (nIndex-- > 0)
        node = node->pNext;
    return (POSITION)node;
}

void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD)m_nCount);
        for (CNode* node = m_pNodeHead; node != NULL; node = node->pNext)
            ar << node->data;
    }
    else
    {
        // Every element takes at least a two-byte tag.
        DWORD count = ar.ReadCount(2);
        while (count-- > 0)
        {
            CObject* element = NULL;
            ar >> element;
            AddTail(element);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The arrays share one growth rule: storage grows by the grow step, or by an eighth of the size
// (4 to 1024 slots) when the step is 0; new slots are zero.

namespace
{
template <typename T>
void ArraySetSize(T*& data, int& size, int& maxSize, int& growBy, int newSize, int newGrowBy)
{
    ASSERT(newSize >= 0);
    if (newGrowBy != -1)
        growBy = newGrowBy;
    if (newSize == 0)
    {
        delete[] data;
        data = NULL;
        size = maxSize = 0;
        return;
    }
    if (newSize <= maxSize)
    {
        if (newSize > size)
            std::fill(data + size, data + newSize, T());
        size = newSize;
        return;
    }
    int step = growBy;
    if (step <= 0)
        step = std::clamp(size / 8, 4, 1024);
    long long wanted = std::max<long long>(newSize, (long long)maxSize + step);
    if (data == NULL)
        wanted = newSize;
    if (wanted > (long long)(INT_MAX / (int)sizeof(T)))
        AfxThrowMemoryException();
    T* grown = new T[(size_t)wanted]();
    if (data != NULL)
        std::copy(data, data + size, grown);
    delete[] data;
    data = grown;
    size = newSize;
    maxSize = (int)wanted;
}

template <typename T>
void ArrayFreeExtra(T*& data, int size, int& maxSize)
{
    if (size == maxSize)
        return;
    T* exact = size > 0 ? new T[(size_t)size] : NULL;
    if (size > 0)
        std::copy(data, data + size, exact);
    delete[] data;
    data = exact;
    maxSize = size;
}

template <typename T>
void ArrayInsertAt(T*& data, int& size, int& maxSize, int& growBy, int index, T value, int count)
{
    ASSERT(index >= 0 && count > 0);
    if (index >= size)
    {
        ArraySetSize(data, size, maxSize, growBy, index + count, -1);
    }
    else
    {
        int oldSize = size;
        ArraySetSize(data, size, maxSize, growBy, size + count, -1);
        std::move_backward(data + index, data + oldSize, data + oldSize + count);
    }
    std::fill(data + index, data + index + count, value);
}

template <typename T>
void ArrayRemoveAt(T* data, int& size, int index, int count)
{
    ASSERT(index >= 0 && count >= 0 && index + count <= size);
    std::move(data + index + count, data + size, data + index);
    std::fill(data + size - count, data + size, T());
    size -= count;
}
} // namespace

#define IMPLEMENT_ARRAY(CLASS, TYPE)                                                               \
    CLASS::CLASS() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)                        \
    {                                                                                              \
    }                                                                                              \
    CLASS::~CLASS()                                                                                \
    {                                                                                              \
        delete[] m_pData;                                                                          \
    }                                                                                              \
    void CLASS::SetSize(int nNewSize, int nGrowBy)                                                 \
    {                                                                                              \
        ArraySetSize(m_pData, m_nSize, m_nMaxSize, m_nGrowBy, nNewSize, nGrowBy);                  \
    }                                                                                              \
    void CLASS::FreeExtra()                                                                        \
    {                                                                                              \
        ArrayFreeExtra(m_pData, m_nSize, m_nMaxSize);                                              \
    }                                                                                              \
    TYPE CLASS::GetAt(int nIndex) const                                                            \
    {                                                                                              \
        ASSERT(nIndex >= 0 && nIndex < m_nSize);                                                   \
        return m_pData[nIndex];                                                                    \
    }                                                                                              \
    void CLASS::SetAt(int nIndex, TYPE newElement)                                                 \
    {                                                                                              \
        ASSERT(nIndex >= 0 && nIndex < m_nSize);                                                   \
        m_pData[nIndex] = newElement;                                                              \
    }                                                                                              \
    TYPE& CLASS::ElementAt(int nIndex)                                                             \
    {                                                                                              \
        ASSERT(nIndex >= 0 && nIndex < m_nSize);                                                   \
        return m_pData[nIndex];                                                                    \
    }                                                                                              \
    void CLASS::SetAtGrow(int nIndex, TYPE newElement)                                             \
    {                                                                                              \
        ASSERT(nIndex >= 0);                                                                       \
        if (nIndex >= m_nSize)                                                                     \
            SetSize(nIndex + 1);                                                                   \
        m_pData[nIndex] = newElement;                                                              \
    }                                                                                              \
    int CLASS::Add(TYPE newElement)                                                                \
    {                                                                                              \
        int index = m_nSize;                                                                       \
        SetAtGrow(index, newElement);                                                              \
        return index;                                                                              \
    }                                                                                              \
    int CLASS::Append(const CLASS& src)                                                            \
    {                                                                                              \
        ASSERT(this != &src);                                                                      \
        int oldSize = m_nSize;                                                                     \
        SetSize(m_nSize + src.m_nSize);                                                            \
        std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData + oldSize);                      \
        return oldSize;                                                                            \
    }                                                                                              \
    void CLASS::Copy(const CLASS& src)                                                             \
    {                                                                                              \
        if (this == &src)                                                                          \
            return;                                                                                \
        SetSize(src.m_nSize);                                                                      \
        std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData);                                \
    }                                                                                              \
    void CLASS::InsertAt(int nIndex, TYPE newElement, int nCount)                                  \
    {                                                                                              \
        ArrayInsertAt(m_pData, m_nSize, m_nMaxSize, m_nGrowBy, nIndex, newElement, nCount);        \
    }                                                                                              \
    void CLASS::RemoveAt(int nIndex, int nCount)                                                   \
    {                                                                                              \
        ArrayRemoveAt(m_pData, m_nSize, nIndex, nCount);                                           \
    }                                                                                              \
    void CLASS::InsertAt(int nStartIndex, CLASS* pNewArray)                                        \
    {                                                                                              \
        ASSERT(pNewArray != NULL && pNewArray != this && nStartIndex >= 0);                        \
        if (pNewArray->GetSize() == 0)                                                             \
            return;                                                                                \
        InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->GetSize());                          \
        for (int i = 0; i < pNewArray->GetSize(); i++)                                             \
            SetAt(nStartIndex + i, pNewArray->GetAt(i));                                           \
    }

IMPLEMENT_ARRAY(CObArray, CObject*)
IMPLEMENT_ARRAY(CDWordArray, DWORD)
IMPLEMENT_ARRAY(CPtrArray, void*)

void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD)m_nSize);
        for (int i = 0; i < m_nSize; i++)
            ar << m_pData[i];
    }
    else
    {
        DWORD count = ar.ReadCount(2);
        if (count > (DWORD)INT_MAX)
            AfxThrowArchiveException(CArchiveException::generic);
        // The stored slots replace the array's (the caller owns what was there).
        SetSize((int)count);
        for (int i = 0; i < (int)count; i++)
            ar >> m_pData[i];
    }
}

void CDWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD)m_nSize);
        for (int i = 0; i < m_nSize; i++)
            ar << m_pData[i];
    }
    else
    {
        DWORD count = ar.ReadCount(4);
        if (count > (DWORD)INT_MAX)
            AfxThrowArchiveException(CArchiveException::generic);
        SetSize((int)count);
        for (int i = 0; i < (int)count; i++)
            ar >> m_pData[i];
    }
}
