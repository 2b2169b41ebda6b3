// Compiled into the test programs that link the tile memory.
#include "kiln/testing/tiles_test_services.h"

#include "kiln/testing/engine_services.h"
#include "kiln/tiles/tile.h"

namespace kiln_test
{
namespace
{

void InstallTilesServices()
{
    g_memoryReclaimerService.Install(&GetTileMemoryReclaimer());
}

void InstallTilesStandIns()
{
    CTilesTestServices& s = TilesTestServices();
    s = CTilesTestServices();
    g_tileMemoryClientService.Install(&s.m_tileMemoryClient);
}

CTestServiceLayer g_tilesLayer(TestLayer::Tiles, &InstallTilesServices, &InstallTilesStandIns);

} // namespace

CTilesTestServices& TilesTestServices()
{
    static CTilesTestServices services;
    return services;
}

} // namespace kiln_test
