// The loaders that tell the user about a file they cannot read. They live apart from the
// conversions so that code which only converts colours links without the message boxes.
#include "kiln/color/color_modes.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

#include <cstdio>
#include <cstring>

namespace
{

void FormatKcbPath(char* path, unsigned nameId)
{
    char name[256];
    GetKcbFolder(path);
    LoadResString(nameId, name, sizeof name);
    std::size_t used = std::strlen(path);
    std::snprintf(path + used, PATH_BUFFER - used, "%s", name);
}

void ShowStatus(unsigned id)
{
    if (ISplashStatus* splash = g_splashStatusService.Require())
        splash->ShowSplashStatus(id);
}

void WarnUnreadableTable(unsigned modeNameId)
{
    char modeName[256];
    LoadResString(modeNameId, modeName, sizeof modeName);
    ShowErrorBox(IDS_CANNOT_READ_COLOR_TABLE, modeName);
}

} // namespace

int LoadSeparationTables()
{
    SetBlackSettings(ReadSettingInt(IDS_KEY_BLACK_START, DEFAULT_BLACK_START),
                     ReadSettingInt(IDS_KEY_BLACK_LIMIT, DEFAULT_BLACK_LIMIT),
                     ReadSettingDouble(IDS_KEY_BLACK_GAMMA, DEFAULT_BLACK_GAMMA));

    // A table that cannot be read leaves the grids as they are; the program runs on with them.
    char path[PATH_BUFFER];
    ShowStatus(IDS_READING_CMYK_TABLES);
    FormatKcbPath(path, IDS_KILN_CMY_FILE);
    if (!ReadKcbCmyFile(path))
        WarnUnreadableTable(IDS_MODE_CMYK);

    ShowStatus(IDS_READING_RGB_TABLES);
    FormatKcbPath(path, IDS_KILN_RGB_FILE);
    if (!ReadKcbRgbFile(path))
        WarnUnreadableTable(IDS_MODE_RGB);
    return 1;
}

void SaveSeparationSettings()
{
    WriteSettingInt(IDS_KEY_BLACK_START, g_separationTables.m_blackStart);
    WriteSettingInt(IDS_KEY_BLACK_LIMIT, g_separationTables.m_blackLimit);
    WriteSettingDouble(IDS_KEY_BLACK_GAMMA, g_separationTables.m_blackGamma);
}

int LoadInkSetFile(const char* path, CInkFileRecord* record)
{
    if (ReadInkSetFile(path, record))
        return 1;
    ShowErrorBox(IDS_CANNOT_READ_INK_SET, path ? path : "");
    return 0;
}
