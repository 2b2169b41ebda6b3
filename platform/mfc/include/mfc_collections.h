// Collections: CObList, CObArray, CDWordArray, CPtrArray. Collections of object pointers never
// own the objects; deleting them is the caller's business. An index or position that is not in
// the collection is a programming error (ASSERT).
#pragma once

#include "mfc_core.h"

struct __POSITION
{
};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

class CObList : public CObject
{
    DECLARE_SERIAL(CObList)

protected:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        CObject* data;
    };

public:
    // Nodes are allocated nBlockSize at a time.
    explicit CObList(int nBlockSize = 10);
    ~CObList() override;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    CObject*& GetHead();
    CObject* GetHead() const;
    CObject*& GetTail();
    CObject* GetTail() const;

    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* newElement);
    POSITION AddTail(CObject* newElement);
    void AddHead(CObList* pNewList);
    void AddTail(CObList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // The element at rPosition; rPosition moves on (null past the end).
    CObject*& GetNext(POSITION& rPosition);
    CObject* GetNext(POSITION& rPosition) const;
    CObject*& GetPrev(POSITION& rPosition);
    CObject* GetPrev(POSITION& rPosition) const;

    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;
    void SetAt(POSITION pos, CObject* newElement);
    void RemoveAt(POSITION position);

    POSITION InsertBefore(POSITION position, CObject* newElement);
    POSITION InsertAfter(POSITION position, CObject* newElement);

    // Position of the first element equal to searchValue after startAfter (from the head when
    // null); null when there is none.
    POSITION Find(CObject* searchValue, POSITION startAfter = NULL) const;
    // Position of element nIndex (0-based); null when out of range.
    POSITION FindIndex(int nIndex) const;

    // Count (WriteCount form), then one object reference per element. Loading appends.
    void Serialize(CArchive& ar) override;

protected:
    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    CNode* m_pNodeFree;
    void* m_pBlocks;
    int m_nBlockSize;
};

class CObArray : public CObject
{
    DECLARE_SERIAL(CObArray)
public:
    CObArray();
    ~CObArray() override;

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    // New slots are null. nGrowBy (when not -1) becomes the step by which the storage grows.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    CObject* GetAt(int nIndex) const;
    void SetAt(int nIndex, CObject* newElement);
    CObject*& ElementAt(int nIndex);
    const CObject** GetData() const { return (const CObject**)m_pData; }
    CObject** GetData() { return m_pData; }

    void SetAtGrow(int nIndex, CObject* newElement);
    int Add(CObject* newElement);
    int Append(const CObArray& src);
    void Copy(const CObArray& src);

    CObject* operator[](int nIndex) const { return GetAt(nIndex); }
    CObject*& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, CObject* newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CObArray* pNewArray);

    // Count (WriteCount form), then one object reference per slot, null slots included.
    void Serialize(CArchive& ar) override;

protected:
    CObject** m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

class CDWordArray : public CObject
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray();
    ~CDWordArray() override;

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    DWORD GetAt(int nIndex) const;
    void SetAt(int nIndex, DWORD newElement);
    DWORD& ElementAt(int nIndex);
    const DWORD* GetData() const { return m_pData; }
    DWORD* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, DWORD newElement);
    int Add(DWORD newElement);
    int Append(const CDWordArray& src);
    void Copy(const CDWordArray& src);

    DWORD operator[](int nIndex) const { return GetAt(nIndex); }
    DWORD& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, DWORD newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CDWordArray* pNewArray);

    // Count (WriteCount form), then the DWORDs.
    void Serialize(CArchive& ar) override;

protected:
    DWORD* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

// Not serializable: pointers have no archive form.
class CPtrArray : public CObject
{
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray();
    ~CPtrArray() override;

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    void* GetAt(int nIndex) const;
    void SetAt(int nIndex, void* newElement);
    void*& ElementAt(int nIndex);
    const void** GetData() const { return (const void**)m_pData; }
    void** GetData() { return m_pData; }

    void SetAtGrow(int nIndex, void* newElement);
    int Add(void* newElement);
    int Append(const CPtrArray& src);
    void Copy(const CPtrArray& src);

    void* operator[](int nIndex) const { return GetAt(nIndex); }
    void*& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, void* newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CPtrArray* pNewArray);

protected:
    void** m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};
