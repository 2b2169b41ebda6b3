#include "kiln/document/outline_source.h"

#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"

namespace
{

class CDocumentOutlineSource final : public IOutlineSource
{
public:
    int GetOutlineBounds(IHistoryObject* object, int index, CRealRect* bounds) override
    {
        const CPathCollection* collection = Find(object, index);
        if (!collection)
            return 0;
        *bounds = collection->GetBounds();
        return 1;
    }
    int GetOutlinePathCount(IHistoryObject* object, int index) override
    {
        const CPathCollection* collection = Find(object, index);
        return collection ? collection->GetCount() : 0;
    }
    int FlattenOutlinePath(IHistoryObject* object, int index, int path, CPolygon* polygon,
                           CIntPoint tile, int level) override
    {
        const CPathCollection* collection = Find(object, index);
        const CPath* p = collection ? collection->GetPath(path) : nullptr;
        return p && p->FlattenInTile(polygon, static_cast<CObjectLayer*>(object), tile, level);
    }

private:
    // Every history object of the program is an image object.
    static const CPathCollection* Find(IHistoryObject* object, int index)
    {
        const CPathList* list = object ? static_cast<CObjectLayer*>(object)->GetPathList() : nullptr;
        if (!list || index < 0 || index >= list->GetCount())
            return nullptr;
        return list->GetPathCollectionAt<CPathCollection>(index);
    }
};

} // namespace

IOutlineSource& GetDocumentOutlineSource()
{
    static CDocumentOutlineSource source;
    return source;
}
