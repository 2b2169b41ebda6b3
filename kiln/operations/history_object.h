// The object whose recorded history the engine replays, as the engine and its operations see
// it: the document's image objects implement it.
#pragma once

#include "kiln/tiles/tile_services.h"

#include <cstdint>

class CLookupTableStore;
class CPolygon;

class IHistoryObject : public ILevelOwner
{
public:
    // The interned tables the object's records refer to; null while it has none.
    virtual CLookupTableStore* GetLookupTables() const = 0;
    // The i-th polygon of the object's masks; null when it holds none of that index.
    virtual CPolygon* GetPolygonAt(int i) const = 0;
    // The texture record the set-texture operation replays.
    virtual void SetTexture(const std::uint8_t* record) = 0;
    // Appends a record of `count` 32-bit parameters to the history; 1 on success.
    virtual int RecordOperationInts(int id, const std::int32_t* values, int count) = 0;
    virtual int DiscardRedo() = 0;

protected:
    ~IHistoryObject() = default;
};
