// The View and Effects menus' enabling rules, apart from the menus themselves.
#include "kiln/app/view_menu.h"

bool IsZoomInItemEnabled(int maxZoomIn, int index)
{
    return maxZoomIn >= index;
}

int GetEffectsMenuPosition(int menuBarItemCount)
{
    return menuBarItemCount >= 10 ? 6 : 5;
}

int EffectsItemState(const CEffectsMenuState& s, int index)
{
    if (!s.hasDocument || s.colorMode == 9 || s.selectedObjects < 1)
        return 0;
    if (index == 0)
    {
        if (!s.hasLastFilter || (s.kilnMode && !s.lastFilterBuiltIn))
            return 0;
        return s.lastFilterCommand != ID_LAST_PLUG_IN_UNSET ? 1 : 0;
    }
    if (index < 0 || index >= s.itemCount)
        return 0;
    // In the Kiln mode the plug-in categories, last in the menu, stay grey.
    if (s.kilnMode && !(s.itemCount - index > s.categoryCount - s.builtInCount))
        return 0;
    return 1;
}
