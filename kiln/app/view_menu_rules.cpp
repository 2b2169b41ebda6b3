// The View menu's enabling rules, apart from the menu itself.
#include "kiln/app/view_menu.h"

bool IsZoomInItemEnabled(int maxZoomIn, int index)
{
    return maxZoomIn >= index;
}
