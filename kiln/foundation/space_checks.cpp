#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_table.h"

namespace
{

constexpr long long TILE_KB = 16;

} // namespace

int CheckRenderSwapSpace(const char* targetPath, long tilesNeeded, long tilesOfFile)
{
    // Worked in 64 bits: tile counts times 16 KB can pass the 32-bit range.
    long long neededOnVolume = IsOnPrimarySwapDrive(targetPath) ? 0 : tilesOfFile * TILE_KB;
    long long neededSwap = tilesNeeded * TILE_KB;
    int result = 1;

    long long freeSwap = GetFreeSwapKB();
    if (freeSwap < neededSwap)
    {
        ShowErrorBox(IDS_RENDER_NEEDS_SWAP, static_cast<long>(neededSwap / 1024),
                     static_cast<long>(freeSwap / 1024));
        result = 0;
    }

    long long freeOnVolume = GetDriveFreeKB(targetPath);
    if (freeOnVolume < neededOnVolume)
    {
        ShowErrorBox(IDS_FILE_NEEDS_VOLUME, static_cast<long>(neededOnVolume / 1024),
                     static_cast<long>(freeOnVolume / 1024));
        return 0;
    }
    return result;
}

void ShowSizeRangeMessage(int unit)
{
    // The limits of 1 and 32,767 pixels in each unit at 72 pixels per inch.
    switch (unit)
    {
    case UNIT_PIXELS:
    case UNIT_POINTS:
        ShowErrorBox(IDS_INTEGER_BETWEEN, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
        break;
    case UNIT_INCHES:
        ShowErrorBox(IDS_NUMBER_BETWEEN, 0.014, 455.097);
        break;
    case UNIT_CENTIMETERS:
        ShowErrorBox(IDS_NUMBER_BETWEEN, 0.035, 1155.95);
        break;
    case UNIT_PICAS:
        ShowErrorBox(IDS_NUMBER_BETWEEN, 0.083, 2730.58);
        break;
    default:
        break;
    }
}
