#include "kiln/app/startup_values.h"

#include <algorithm>
#include <cstring>

#include "kiln/tiles/tile_startup.h"

long ComputeMemoryBudgetKB(long totalKB)
{
    return ComputeTileMemoryBudgetKB(static_cast<std::uint32_t>(std::max(totalKB, 0L)));
}

void FillDisplayPaletteEntries(PALETTEENTRY entries[256])
{
    for (int n = 0; n < 256; ++n)
    {
        PALETTEENTRY& e = entries[n];
        if (n < 216)
        {
            e.peRed = static_cast<BYTE>(n % 6 * 51);
            e.peGreen = static_cast<BYTE>(n / 6 % 6 * 51);
            e.peBlue = static_cast<BYTE>(n / 36 * 51);
        }
        else
            e.peRed = e.peGreen = e.peBlue = 255;
        e.peFlags = PC_NOCOLLAPSE;
    }
}

std::string StripPathQuotes(const char* commandLine)
{
    std::string s = commandLine ? commandLine : "";
    if (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    if (!s.empty() && s.back() == '"')
        s.pop_back();
    return s;
}

std::string MakeClassName(const char* title, const char* suffix)
{
    return std::string(title ? title : "") + suffix;
}
