#include "kiln/color/cmyk_screen_table.h"

#include <cstring>

int CCmykScreenTable::Update(const CGridSet& set)
{
    if (m_rows && std::memcmp(&m_source, &set, sizeof set) == 0)
        return 1;
    if (!m_rows)
    {
        if (!m_memory.Allocate(TABLE_BYTES))
            return 0;
        m_rows = static_cast<std::uint8_t*>(m_memory.Lock());
        if (!m_rows)
        {
            m_memory.Free();
            return 0;
        }
    }
    // The grid lookup's step along cyan on every grid row: the cell's column and fraction of c.
    std::uint8_t* row = m_rows;
    for (unsigned c = 0; c < 256; ++c)
        for (int i = 0; i < GRID_POINTS; ++i, row += ROW_BYTES)
            for (int s = 0; s < GRID_POINTS; ++s)
                for (int o = 0; o < GRID_OUTPUTS; ++o)
                {
                    const CSeparationGrid& grid = set.Grid(o, s);
                    const std::uint8_t* point = grid[i] + (c >> 5);
                    const int f = static_cast<int>(c & 31);
                    row[s * GRID_OUTPUTS + o] =
                        static_cast<std::uint8_t>(point[0] + (((point[1] - point[0]) * f) >> 5));
                }
    // The slice of a yellow value and its weight, as the grid lookup finds them.
    for (unsigned y = 0; y < 256; ++y)
    {
        const unsigned slice = y >> 5;
        m_sliceOffset[y] = static_cast<std::uint8_t>(slice * GRID_OUTPUTS);
        m_weight[y] = static_cast<std::uint8_t>((y * 255 - 8160 * slice) / 32);
    }
    m_source = set;
    return 1;
}

void CCmykScreenTable::Free()
{
    if (m_rows)
        m_memory.Unlock();
    m_memory.Free();
    m_rows = nullptr;
}
