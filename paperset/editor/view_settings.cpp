#include "view_settings.h"

#include "editor_profile.h"

void CViewSettings::Load()
{
    zoomLevel = ReadProfileInt("Settings", "FitToPage", 0);
    int stored = ReadProfileInt("Settings", "Reduction", 100000);
    reduction = stored > 0 ? stored * 0.00001 : 1.0;
    units = ReadProfileInt("Preference", "Units", 0);
    snapOn = ReadProfileInt("Preference", "SnapTo", 0);
    snapSize = CDoublePoint(ReadProfileInt("Preference", "SnapWidth", 4) * 0.0625,
                            ReadProfileInt("Preference", "SnapHeight", 4) * 0.0625);
    desktopColor = (COLORREF)ReadProfileInt("Preference", "DesktopColor", 0x808000);
    WriteProfileInt("Settings", "AddedMarginGuides", 0);
}

void CViewSettings::Save(const char* currentFile) const
{
    WriteProfileInt("Settings", "FitToPage", 0);
    WriteProfileInt("Settings", "Reduction", TruncToInt(reduction * 100000));
    if (ReadProfileInt("Debug", "SaveFileName", 0) != 0)
        WriteProfileString("Settings", "CurrentFile", currentFile ? currentFile : "");
}

BOOL IsSnapGridShown()
{
    return ReadProfileInt("Preference", "ShowSnapTo", 1) != 0;
}
