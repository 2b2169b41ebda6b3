// The tile memory's part of the test set-up (kiln_testing_tiles): the tile memory as MemAlloc's
// reclaimer, and the application's view of it (memory figures, swap display) recorded.
#pragma once

#include "kiln/tiles/tile_services.h"

namespace kiln_test
{

class CTestTileMemoryClient final : public ITileMemoryClient
{
public:
    void OnTileMemoryChanged() override { ++m_changes; }
    void UpdateSwapSpaceDisplay() override { ++m_swapDisplays; }
    int IsSwapCheckOn() override { return m_swapCheckOn; }
    long GetOpenDocumentTiles() override { return m_openDocumentTiles; }
    int m_changes = 0;
    int m_swapDisplays = 0;
    int m_swapCheckOn = 1;
    long m_openDocumentTiles = 0;
};

// Fresh after each InstallTestServices.
struct CTilesTestServices
{
    CTestTileMemoryClient m_tileMemoryClient;
};
CTilesTestServices& TilesTestServices();

} // namespace kiln_test
