#include "kiln/resources/string_table.h"

namespace
{

bool g_registered = false;

} // namespace

void RegisterKilnStrings()
{
    if (g_registered)
        return;
    g_registered = true;
    std::size_t count = 0;
    const w32::StringResource* rows = GetKilnStringTable(&count);
    w32::RegisterStrings(GetModuleHandleA(NULL), rows, count);
}
