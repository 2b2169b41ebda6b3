#include "kiln/tiles/tile_startup.h"

#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tile.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"

#include <algorithm>

long ComputeTileMemoryBudgetKB(std::uint32_t totalPageFileKB)
{
    long long total = totalPageFileKB;
    long long reserve = std::max(total / 4, 4096LL);
    return static_cast<long>(total - reserve);
}

void StartDisplayGamma()
{
    BuildGammaTables(1.0, 1.0, 1.0);
    BuildGammaTables(ReadSettingDouble(IDS_KEY_RED_GAMMA, 1.4),
                     ReadSettingDouble(IDS_KEY_GREEN_GAMMA, 1.4),
                     ReadSettingDouble(IDS_KEY_BLUE_GAMMA, 1.4));
    SetGammaEnabled(ReadSettingBool(IDS_KEY_USE_GAMMA, 0));
}

int StartTileMemory(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath)
{
    if (InitTileMemory(budgetKB, primarySwapPath, secondarySwapPath))
        return 1;
    ShowErrorBox(IDS_NO_FREE_TILES);
    return 0;
}

int StartContrastTables()
{
    if (LoadContrastTables())
        return 1;
    ShowErrorBox(IDS_CANNOT_READ_CONTRAST);
    return 0;
}
