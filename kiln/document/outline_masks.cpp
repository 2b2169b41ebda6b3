// The mask recorders that rasterise an outline kept in the object's path list: a rectangle, an
// ellipse or a path collection, each recorded as the outline's index so every level's replay
// finds the same outline.
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"
#include "kiln/operations/operation_ids.h"

#include <cmath>
#include <memory>

namespace
{

struct CCollectionDeleter
{
    void operator()(CPathCollection* c) const { delete c; }
};
using CollectionPtr = std::unique_ptr<CPathCollection, CCollectionDeleter>;

// Appends a closed path of the given anchors with out-handles v and in-handles -v.
bool AddClosedPath(CPathCollection* collection, const CRealPoint* points,
                   const CRealPoint* outHandles, int count)
{
    auto* path = new CPath;
    if (!path)
        return false;
    for (int i = 0; i < count; ++i)
    {
        auto* anchor = new CAnchorPoint(points[i]);
        if (!anchor)
        {
            delete path;
            return false;
        }
        if (outHandles)
        {
            anchor->SetOutHandle(outHandles[i]);
            anchor->SetInHandle(CRealPoint(-outHandles[i].x, -outHandles[i].y));
        }
        if (!path->InsertAnchorObject(anchor, path->GetCount()))
        {
            delete anchor;
            delete path;
            return false;
        }
    }
    path->SetClosed(1);
    path->SetEnded(1);
    if (!collection->AppendPath(path))
    {
        delete path;
        return false;
    }
    return true;
}

} // namespace

// Bounds for this object, one shared copy in the path list, then the record after a checkpoint.
int CObjectLayer::RecordOutlineMask(CPathCollection* collection, int mode, int discardRedo)
{
    if (!m_paths || !collection->UpdateBounds(this))
        return 0;
    int index = m_paths->FindOrAdd(*collection);
    if (index < 0)
        return 0;
    if (discardRedo)
        DiscardRedo();
    if (!RecordCheckpoint(0))
        return 0;
    return RecordInts(OP_MASK_FROM_OUTLINE, index, 255, mode);
}

int CObjectLayer::RecordMaskFromPathCollection(CPathCollection* collection, int mode)
{
    if (!collection)
        return 0;
    const CRealPoint at(m_position.x, m_position.y);
    collection->Offset(CRealPoint(-at.x, -at.y));
    int result = RecordOutlineMask(collection, mode, 1);
    // The caller's collection is back at its document position whatever happened.
    collection->Offset(at);
    return result;
}

int CObjectLayer::RecordMaskFromRectangle(const CRealRect& rect, int mode)
{
    DiscardRedo();
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return 1;
    CollectionPtr collection(new CPathCollection);
    if (!collection)
        return 0;
    const CRealPoint corners[4] = {CRealPoint(rect.left, rect.top),
                                   CRealPoint(rect.right - 1, rect.top),
                                   CRealPoint(rect.right - 1, rect.bottom - 1),
                                   CRealPoint(rect.left, rect.bottom - 1)};
    if (!AddClosedPath(collection.get(), corners, nullptr, 4))
        return 0;
    return RecordOutlineMask(collection.get(), mode, 0);
}

int CObjectLayer::RecordMaskFromEllipse(const CRealRect& box, int mode)
{
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    const double cx = box.left + rx, cy = box.top + ry;
    const double sx = rx / std::sqrt(2.0), sy = ry / std::sqrt(2.0);
    // The handle length of a 45-degree arc on a unit circle.
    const double k = 0.265216, j = k / std::sqrt(2.0);
    const CRealPoint points[8] = {
        CRealPoint(cx - rx, cy),      CRealPoint(cx - sx, cy + sy), CRealPoint(cx, cy + ry),
        CRealPoint(cx + sx, cy + sy), CRealPoint(cx + rx, cy),      CRealPoint(cx + sx, cy - sy),
        CRealPoint(cx, cy - ry),      CRealPoint(cx - sx, cy - sy)};
    const CRealPoint handles[8] = {
        CRealPoint(0, ry * k),       CRealPoint(rx * j, ry * j),   CRealPoint(rx * k, 0),
        CRealPoint(rx * j, -ry * j), CRealPoint(0, -ry * k),       CRealPoint(-rx * j, -ry * j),
        CRealPoint(-rx * k, 0),      CRealPoint(-rx * j, ry * j)};
    CollectionPtr collection(new CPathCollection);
    if (!collection || !AddClosedPath(collection.get(), points, handles, 8))
        return 0;
    return RecordOutlineMask(collection.get(), mode, 1);
}
