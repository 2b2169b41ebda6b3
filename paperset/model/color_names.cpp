#include "color_names.h"

namespace
{

struct DisplayName {
    int key;
    int id;
    const char* text;
};

// Only the colour section is read by the program; the table keeps its place in the section
// order so that look-ups by section behave as before.
const DisplayName g_displayNames[] = {
    {20, 0, "Transparent"},
    {20, 1, "White"},
    {20, 2, "Black"},
    {20, 3, "LightGray"},
    {20, 4, "DarkGray"},
    {20, 5, "Cyan"},
    {20, 6, "Magenta"},
    {20, 7, "Yellow"},
    {20, 8, "Red"},
    {20, 9, "Green"},
    {20, 10, "Blue"},
    {20, 11, "DarkBlue"},
    {20, 12, "DarkCyan"},
    {20, 13, "DarkMagenta"},
    {20, 14, "Brown"},
    {20, 15, "DarkRed"},
    {20, 16, "LightGreen"},
    {37, DISPLAY_NAME_END, ""},
};

} // namespace

CString LookupDisplayName(int section, int id)
{
    const int count = int(sizeof(g_displayNames) / sizeof(g_displayNames[0]));
    int first = 0;
    while (first < count && g_displayNames[first].key != section)
        ++first;
    for (int i = first; i < count; ++i)
    {
        if (g_displayNames[i].id == DISPLAY_NAME_END)
            break;
        if (g_displayNames[i].id == id)
            return CString(g_displayNames[i].text);
    }
    return CString();
}
