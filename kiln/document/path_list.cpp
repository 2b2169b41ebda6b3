#include "kiln/document/path_list.h"

#include "kiln/document/path_collection.h"

CPathList::~CPathList() = default;

void CPathList::Destroy()
{
    RemoveAll(true);
}

void CPathList::Clear()
{
    RemoveAll(true);
}

CPathCollection* CPathList::GetAt(int i) const
{
    return GetPathCollectionAt<CPathCollection>(i);
}

int CPathList::CopyFrom(const CPathList& other)
{
    if (&other == this)
        return 1;
    Clear();
    for (int i = 0; i < other.GetCount(); ++i)
    {
        CPathCollection* source = other.GetAt(i);
        CPathCollection* copy = new CPathCollection;
        if (!copy || !source || !copy->Assign(*source) || !Append(copy))
        {
            delete copy;
            Clear();
            return 0;
        }
    }
    return 1;
}

int CPathList::FindOrAdd(const CPathCollection& collection)
{
    // The first collection is never compared: an outline equal to it is added again.
    for (int i = GetCount() - 1; i >= 1; --i)
        if (CPathCollection* item = GetAt(i); item && item->Equals(collection))
            return i;
    CPathCollection* copy = collection.Clone();
    if (!copy)
        return -1;
    if (!Append(copy))
    {
        delete copy;
        return -1;
    }
    return GetCount() - 1;
}

int CPathList::Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2)
{
    // A collection maps its paths in place and cannot fail; its result is its path count.
    for (int i = 0; i < GetCount(); ++i)
        if (CPathCollection* item = GetAt(i))
            item->Transform(m1, o1, m2, o2);
    return 1;
}

int CPathList::UpdateBounds(CObjectLayer* object)
{
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAt(i) || !GetAt(i)->UpdateBounds(object))
            return 0;
    return 1;
}

int CPathList::Read(int file, double resolution)
{
    return ReadPathCollectionList<CPathCollection>(file, resolution);
}

int CPathList::Write(int file, double resolution) const
{
    return WritePathCollectionList<CPathCollection>(file, resolution);
}
