// Rows of the main frame's status bar that the framework's own resources would bring.
#include "paperset/resources/string_table.h"

namespace
{

// The caps-lock indicator: its text, which also gives the pane its width.
const w32::StringResource g_frameStrings[] = {
    {0xE701, "CAP"},
};

} // namespace

const w32::StringResource* PapersetFrameStrings(std::size_t* count)
{
    if (count)
        *count = sizeof(g_frameStrings) / sizeof(g_frameStrings[0]);
    return g_frameStrings;
}
