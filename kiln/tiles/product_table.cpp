#include "kiln/tiles/product_table.h"

#include "kiln/foundation/global_memory.h"

std::uint8_t* g_productTable = nullptr;

namespace
{
HGLOBAL g_productTableHandle = nullptr;
}

int BuildProductTable()
{
    if (g_productTable)
        return 1;
    g_productTableHandle = AllocGlobal(256 * 256);
    if (!g_productTableHandle)
        return 0;
    auto* table = static_cast<std::uint8_t*>(LockGlobal(g_productTableHandle));
    if (!table)
    {
        FreeGlobal(&g_productTableHandle);
        return 0;
    }
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            table[a * 256 + b] = static_cast<std::uint8_t>(a * b / 255);
    g_productTable = table;
    return 1;
}

void FreeProductTable()
{
    if (!g_productTableHandle)
        return;
    UnlockGlobal(g_productTableHandle);
    FreeGlobal(&g_productTableHandle);
    g_productTable = nullptr;
}
