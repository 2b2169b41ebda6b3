// CPathList: a list of path collections, held by a composition for its named paths and by each
// object for the outlines its recorded mask operations name by index.
#pragma once

#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/real_geometry.h"

class CMatrix2x2;
class CObjectLayer;
class CPathCollection;

class CPathList : public CPointerList
{
public:
    CPathList() = default;
    // Unlinks the nodes and leaves the collections alone.
    ~CPathList() override;
    CPathList(const CPathList&) = delete;
    CPathList& operator=(const CPathList&) = delete;

    // Deletes every collection, then unlinks.
    void Destroy();
    // Deletes every collection and empties the list.
    void Clear();

    // Defined with the compositing and mask methods of the object, where the path classes are
    // complete.
    CPathCollection* GetAt(int i) const;
    int CopyFrom(const CPathList& other);
    int FindOrAdd(const CPathCollection& collection);
    int Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2);
    int UpdateBounds(CObjectLayer* object);
    // The count and the collection records, coordinates scaled by resolution / 72: objects
    // store their outlines at 72, documents their named paths at their pixels per inch.
    int Read(int file, double resolution = 72.0);
    int Write(int file, double resolution = 72.0) const;
};
