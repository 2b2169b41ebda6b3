// The swap guards over tile counts and the swap paths of the settings.
#include "kiln/tiles/swap_files.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"

#include <cstdlib>
#include <cstring>

namespace
{

std::int64_t TilesOfSize(CIntPoint size)
{
    CIntPoint grid = TileGridSizeFor(size);
    if (grid.x <= 0 || grid.y <= 0)
        return 0;
    return static_cast<std::int64_t>(grid.x) * grid.y;
}

} // namespace

int CheckSwapForPyramid(CIntPoint size, int planes, int levels)
{
    const std::int64_t available = GetAvailableSwapTiles();
    std::int64_t needed = 0;
    for (int level = 0; level < levels; ++level)
    {
        needed += static_cast<long long>(planes) * TilesOfSize(size);
        size = CIntPoint(size.x / 2, size.y / 2);
    }
    return CheckSwapSpace(needed, available);
}

int CheckSwapForPyramids(int n, const CIntRect* rects, const int* counts)
{
    const std::int64_t available = GetAvailableSwapTiles();
    std::int64_t needed = 0;
    for (int i = 0; i < n; ++i)
        needed += (static_cast<std::int64_t>(counts[i]) + 1) * TilesOfSize(rects[i].GetSize());
    return CheckSwapSpace(needed, available);
}

namespace
{

// One swap path: the folder of the setting (the temporary folder by default), a separator when
// the folder lacks one, then the swap file's name.
int BuildSwapPath(int keyId, char* out, int size)
{
    char folder[SETTING_VALUE_LENGTH + 1];
    const char* temp = std::getenv("TMPDIR");
    if (!temp || !*temp)
        temp = "/tmp";
    std::size_t length = std::strlen(temp);
    if (length + 2 > sizeof(folder))
    {
        temp = "/tmp";
        length = 4;
    }
    std::memcpy(folder, temp, length + 1);
    if (folder[length - 1] != '/')
        std::memcpy(folder + length, "/", 2);
    char fallback[SETTING_VALUE_LENGTH + 1];
    std::memcpy(fallback, folder, sizeof(folder));
    ReadSettingString(keyId, folder);
    // An empty setting names no folder: the temporary folder serves.
    if (!folder[0])
        std::memcpy(folder, fallback, sizeof(folder));
    length = std::strlen(folder);
    if (length == 0 || (folder[length - 1] != '/' && folder[length - 1] != '\\'))
    {
        if (length + 1 >= sizeof(folder))
            return 0;
        folder[length++] = '/';
        folder[length] = 0;
    }
    char name[64];
    LoadResString(IDS_SWAP_FILE_NAME, name, sizeof(name));
    if (!name[0])
        return 0;
    std::size_t total = length + std::strlen(name);
    if (static_cast<int>(total) >= size)
        return 0;
    std::memcpy(out, folder, length);
    std::memcpy(out + length, name, std::strlen(name) + 1);
    return 1;
}

} // namespace

int BuildSwapPaths(char* primary, char* secondary, int size)
{
    if (!BuildSwapPath(IDS_KEY_SWAP_PRIMARY, primary, size) ||
        !BuildSwapPath(IDS_KEY_SWAP_SECONDARY, secondary, size))
        return 0;
    SetSwapDrive(primary, 1);
    SetSwapDrive(secondary, 0);
    return 1;
}
