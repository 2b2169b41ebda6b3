// The selection colour settings and the four contrast tables of Contrast.tbl.
#include "kiln/tiles/channel_set.h"
#include "kiln/resources/string_ids.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"

#include <cmath>
#include <cstring>

CColor g_selectionColor(255, 0, 0, 0);
std::int32_t g_selectionColorModel = 0;
std::uint8_t g_selectionColorOpacity = 128;
std::uint8_t** g_contrastTables[4] = {nullptr, nullptr, nullptr, nullptr};

namespace
{

void FreeTables()
{
    for (auto& table : g_contrastTables)
    {
        if (!table)
            continue;
        for (int r = 0; r < 256; ++r)
            MemFree(table[r]);
        MemFree(table);
        table = nullptr;
    }
}

// Tables 1 and 2 first, row by row, then tables 3 and 4.
bool AllocTables()
{
    for (int pair = 0; pair < 2; ++pair)
    {
        for (int t = 2 * pair; t < 2 * pair + 2; ++t)
        {
            g_contrastTables[t] =
                static_cast<std::uint8_t**>(MemAlloc(256 * sizeof(std::uint8_t*)));
            if (!g_contrastTables[t])
                return false;
        }
        for (int r = 0; r < 256; ++r)
            for (int t = 2 * pair; t < 2 * pair + 2; ++t)
                if (!(g_contrastTables[t][r] = static_cast<std::uint8_t*>(MemAlloc(256))))
                    return false;
    }
    return true;
}

std::uint8_t Truncated(double v)
{
    if (!(v > 0))
        return 0;
    return static_cast<std::uint8_t>(v > 255 ? 255 : static_cast<int>(v));
}

} // namespace

int LoadContrastTables()
{
    char path[PATH_BUFFER];
    char name[64];
    GetBrushesFolder(path);
    LoadResString(IDS_CONTRAST_TABLE_FILE, name, sizeof(name));
    if (std::strlen(path) + std::strlen(name) >= sizeof(path))
        return 0;
    std::strcat(path, name);
    return LoadContrastTablesFrom(path);
}

int LoadContrastTablesFrom(const char* path)
{
    for (int c = 0; c < 4; ++c)
        g_selectionColor.SetChannel(
            c, static_cast<std::uint16_t>(ReadSettingLong(
                   static_cast<int>(IDS_KEY_SELECTION_COLOR0) + c, c == 0 ? 255 : 0)));
    g_selectionColorModel = ReadSettingInt(IDS_KEY_SELECTION_COLOR_MODEL, 0);
    BoundColorToMode(g_selectionColor, g_selectionColorModel);
    g_selectionColorOpacity =
        static_cast<std::uint8_t>(ReadSettingInt(IDS_KEY_SELECTION_COLOR_OPACITY, 128));

    FreeTables();
    if (!AllocTables())
    {
        FreeTables();
        return 0;
    }
    int file = NO_FILE;
    if (!FileOpen(&file, path, OPEN_READ))
    {
        FreeTables();
        return 0;
    }
    bool ok = true;
    for (int r = 0; ok && r < 256; ++r)
        for (int t = 0; ok && t < 4; ++t)
            ok = FileRead(file, g_contrastTables[t][r], 256) != 0;
    FileClose(file);
    if (!ok)
    {
        FreeTables();
        return 0;
    }
    return 1;
}

void SaveSelectionColorAndFreeTables()
{
    for (int c = 0; c < 4; ++c)
        WriteSettingLong(static_cast<int>(IDS_KEY_SELECTION_COLOR0) + c,
                         g_selectionColor.GetChannel(c));
    WriteSettingInt(IDS_KEY_SELECTION_COLOR_MODEL, g_selectionColorModel);
    WriteSettingInt(IDS_KEY_SELECTION_COLOR_OPACITY, g_selectionColorOpacity);
    FreeTables();
}

void ComputeContrastTables(std::uint8_t** const tables[4])
{
    const double k = 2.718;
    for (int i = 0; i < 256; ++i)
    {
        double up = std::pow(k, i / 255.0);
        double down = std::pow(k, -i / 255.0);
        for (int j = 0; j < 256; ++j)
        {
            tables[0][i][j] = Truncated(255.0 * std::pow(j / 255.0, up));
            tables[1][i][j] = Truncated(255.0 * std::pow(j / 255.0, down));
            if (j < 128)
            {
                tables[2][i][j] = Truncated(128.0 * std::pow(j / 128.0, up));
                tables[3][i][j] = Truncated(128.0 * std::pow(j / 128.0, down));
            }
            else
            {
                tables[2][i][j] = Truncated(128.0 + 128.0 * std::pow((j - 128) / 128.0, down));
                tables[3][i][j] = Truncated(128.0 + 128.0 * std::pow((j - 128) / 128.0, up));
            }
        }
    }
}

void PackContrastTables(std::uint8_t** const tables[4], std::uint8_t* fileBytes)
{
    for (int r = 0; r < 256; ++r)
        for (int t = 0; t < 4; ++t)
            std::memcpy(fileBytes + (r * 4 + t) * 256, tables[t][r], 256);
}

void GetSelectionColor(CColor* color)
{
    *color = g_selectionColor;
}

void GetSelectionColorInMode(CColor* color, int colorMode)
{
    if (g_selectionColorModel == colorMode)
    {
        *color = g_selectionColor;
        return;
    }
    CColor converted;
    ConvertColor(g_selectionColorModel, g_selectionColor, colorMode, &converted);
    *color = converted;
}

int GetSelectionColorModel()
{
    return g_selectionColorModel;
}

std::uint8_t GetSelectionColorOpacity()
{
    return g_selectionColorOpacity;
}

void SetSelectionColor(const CColor& color, int colorMode)
{
    g_selectionColor = color;
    g_selectionColorModel = colorMode;
}

void SetSelectionColorOpacity(std::uint8_t opacity)
{
    g_selectionColorOpacity = opacity;
}
