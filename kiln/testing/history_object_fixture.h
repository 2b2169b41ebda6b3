// An object the engine can run records on without the documents: one level of tiled images, no
// recorded history, no tables, polygons or texture.
#pragma once

#include "kiln/operations/history_object.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdint>
#include <memory>

namespace kiln_test
{

class CTestHistoryObject : public IHistoryObject
{
public:
    CTestHistoryObject(int width, int height, int mode, const CColor& fill, int channels,
                       int statesPerTile)
        : m_level(new CTiledImage(width, height, channels, mode, fill, statesPerTile))
    {
    }

    bool IsValid() const { return m_level && m_level->IsValid(); }

    // Nothing is recorded, so every tile is already at the end of the history.
    int UpdateTile(CIntPoint, int, IProgress*) override { return 1; }
    CTiledImage* GetLevel(int) const override { return m_level.get(); }
    int GetLevelCount() const override { return 1; }
    CLookupTableStore* GetLookupTables() const override { return nullptr; }
    CPolygon* GetPolygonAt(int) const override { return nullptr; }
    void SetTexture(const std::uint8_t*) override {}
    int RecordOperationInts(int, const std::int32_t*, int) override { return 0; }
    int DiscardRedo() override { return 0; }

private:
    std::unique_ptr<CTiledImage> m_level;
};

} // namespace kiln_test
