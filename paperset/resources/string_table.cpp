#include "paperset/resources/string_table.h"

namespace paperset_strings
{
// The areas' tables, ended by nullptr; written by CMake.
extern const StringTableFunction g_tables[];
} // namespace paperset_strings

namespace
{
bool g_registered = false;
}

void RegisterPapersetStrings()
{
    if (g_registered)
        return;
    g_registered = true;
    RegisterPapersetStrings(GetModuleHandleA(NULL));
}

void RegisterPapersetStrings(HINSTANCE module)
{
    for (const StringTableFunction* table = paperset_strings::g_tables; *table; ++table)
    {
        std::size_t count = 0;
        const w32::StringResource* rows = (*table)(&count);
        w32::RegisterStrings(module, rows, count);
    }
}

std::string PapersetString(UINT id)
{
    RegisterPapersetStrings();
    LPSTR text = nullptr;
    int length = LoadStringA(GetModuleHandleA(NULL), id, reinterpret_cast<LPSTR>(&text), 0);
    if (length <= 0 || !text)
        return std::string();
    return std::string(text, std::size_t(length));
}

std::vector<w32::StringResource> GetPapersetStringTable()
{
    std::vector<w32::StringResource> all;
    for (const StringTableFunction* table = paperset_strings::g_tables; *table; ++table)
    {
        std::size_t count = 0;
        const w32::StringResource* rows = (*table)(&count);
        all.insert(all.end(), rows, rows + count);
    }
    return all;
}
