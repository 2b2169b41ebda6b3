#include "kiln/tiles/product_table.h"

int CTileMemory::BuildProductTable()
{
    if (m_productTable)
        return 1;
    if (!m_productMemory.Allocate(256 * 256))
        return 0;
    auto* table = static_cast<std::uint8_t*>(m_productMemory.Lock());
    if (!table)
    {
        m_productMemory.Free();
        return 0;
    }
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            table[a * 256 + b] = static_cast<std::uint8_t>(a * b / 255);
    m_productTable = table;
    UpdateCurrentProductTable();
    return 1;
}

void CTileMemory::FreeProductTable()
{
    if (!m_productMemory.IsAllocated())
        return;
    m_productMemory.Unlock();
    m_productMemory.Free();
    m_productTable = nullptr;
    UpdateCurrentProductTable();
}

void CTileMemory::UpdateCurrentProductTable() const
{
    s_productTable = s_current ? s_current->m_productTable : nullptr;
}

int BuildProductTable()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->BuildProductTable() : 0;
}

void FreeProductTable()
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->FreeProductTable();
}
