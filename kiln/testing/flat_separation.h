// A separation model whose lookups land exactly, for readouts worked by hand: every RGB input
// gives the inks (255, 0, 255), every CMY input the light (255, 0, 255), and min(C, M, Y) = 0
// takes 90 of black. It overwrites the program's tables; the caller keeps what it must restore.
#pragma once

#include <cstring>

#include "kiln/color/separation_tables.h"

namespace kiln_test
{

inline void UseFlatSeparation()
{
    for (int o = 0; o < GRID_OUTPUTS; ++o)
        for (int s = 0; s < GRID_POINTS; ++s)
        {
            std::memset(g_separationTables.m_rgbToCmy.m_grids[o][s], o == 1 ? 0 : 255,
                        sizeof(CSeparationGrid));
            std::memset(g_separationTables.m_cmyToRgb.m_grids[o][s], o == 1 ? 0 : 255,
                        sizeof(CSeparationGrid));
        }
    std::memset(g_separationTables.m_blackTable, 0, sizeof(g_separationTables.m_blackTable));
    g_separationTables.m_blackTable[0] = 90;
}

} // namespace kiln_test
