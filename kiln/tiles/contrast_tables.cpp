// The selection colour settings and the four contrast tables of Contrast.tbl.
#include "kiln/tiles/contrast_tables.h"

#include "kiln/tiles/channel_set.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tile_memory.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"

#include <cmath>
#include <cstring>

namespace
{

std::uint8_t Truncated(double v)
{
    if (!(v > 0))
        return 0;
    return static_cast<std::uint8_t>(v > 255 ? 255 : static_cast<int>(v));
}

} // namespace

void CSelectionColor::ReadSettings()
{
    for (int c = 0; c < 4; ++c)
        m_color.SetChannel(c,
                           static_cast<std::uint16_t>(ReadSettingLong(
                               static_cast<int>(IDS_KEY_SELECTION_COLOR0) + c, c == 0 ? 255 : 0)));
    m_model = ReadSettingInt(IDS_KEY_SELECTION_COLOR_MODEL, 0);
    BoundColorToMode(m_color, m_model);
    m_opacity = static_cast<std::uint8_t>(ReadSettingInt(IDS_KEY_SELECTION_COLOR_OPACITY, 128));
}

void CSelectionColor::WriteSettings() const
{
    for (int c = 0; c < 4; ++c)
        WriteSettingLong(static_cast<int>(IDS_KEY_SELECTION_COLOR0) + c, m_color.GetChannel(c));
    WriteSettingInt(IDS_KEY_SELECTION_COLOR_MODEL, m_model);
    WriteSettingInt(IDS_KEY_SELECTION_COLOR_OPACITY, m_opacity);
}

void CContrastTables::Free()
{
    for (auto& table : m_tables)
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
bool CContrastTables::Allocate()
{
    for (int pair = 0; pair < 2; ++pair)
    {
        for (int t = 2 * pair; t < 2 * pair + 2; ++t)
        {
            m_tables[t] = static_cast<std::uint8_t**>(MemAlloc(256 * sizeof(std::uint8_t*)));
            if (!m_tables[t])
                return false;
        }
        for (int r = 0; r < 256; ++r)
            for (int t = 2 * pair; t < 2 * pair + 2; ++t)
                if (!(m_tables[t][r] = static_cast<std::uint8_t*>(MemAlloc(256))))
                    return false;
    }
    return true;
}

int CContrastTables::Load(const char* path)
{
    Free();
    if (!Allocate())
    {
        Free();
        return 0;
    }
    int file = NO_FILE;
    if (!FileOpen(&file, path, OPEN_READ))
    {
        Free();
        return 0;
    }
    bool ok = true;
    for (int r = 0; ok && r < 256; ++r)
        for (int t = 0; ok && t < 4; ++t)
            ok = FileRead(file, m_tables[t][r], 256) != 0;
    FileClose(file);
    if (!ok)
    {
        Free();
        return 0;
    }
    return 1;
}

// --- those of the current tile memory --------------------------------------------------------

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
    CTileMemory* memory = CTileMemory::Current();
    if (!memory)
        return 0;
    memory->GetSelectionColor().ReadSettings();
    return memory->GetContrastTables().Load(path);
}

void SaveSelectionColorAndFreeTables()
{
    CTileMemory* memory = CTileMemory::Current();
    if (!memory)
        return;
    memory->GetSelectionColor().WriteSettings();
    memory->GetContrastTables().Free();
}

std::uint8_t* const* GetContrastTable(int t)
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetContrastTables().Get(t) : nullptr;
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

namespace
{

// The selection colour of the current tile memory, or the colour it starts with when there is
// none.
const CSelectionColor& CurrentSelectionColor()
{
    static const CSelectionColor defaults;
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetSelectionColor() : defaults;
}

} // namespace

void GetSelectionColor(CColor* color)
{
    *color = CurrentSelectionColor().GetColor();
}

void GetSelectionColorInMode(CColor* color, int colorMode)
{
    const CSelectionColor& selection = CurrentSelectionColor();
    if (selection.GetModel() == colorMode)
    {
        *color = selection.GetColor();
        return;
    }
    CColor converted;
    ConvertColor(selection.GetModel(), selection.GetColor(), colorMode, &converted);
    *color = converted;
}

int GetSelectionColorModel()
{
    return CurrentSelectionColor().GetModel();
}

std::uint8_t GetSelectionColorOpacity()
{
    return CurrentSelectionColor().GetOpacity();
}

void SetSelectionColor(const CColor& color, int colorMode)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->GetSelectionColor().Set(color, colorMode);
}

void SetSelectionColorOpacity(std::uint8_t opacity)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->GetSelectionColor().SetOpacity(opacity);
}
