#include "kiln/color/tests/color_test_support.h"
#include "kiln/testing/engine_services.h"

#include <win32.h>
#include <win32_harness.h>

#include <algorithm>

namespace color_test
{

std::vector<ShownMessage> Messages()
{
    std::vector<ShownMessage> shown;
    for (const w32::HarnessMessageBox& box : w32::HarnessMessageBoxLog())
        shown.push_back({box.m_caption, box.m_text});
    return shown;
}

int BeepCount()
{
    return static_cast<int>(w32::HarnessBeepLog().size());
}

void ClearMessages()
{
    w32::HarnessReset();
}

void FillPattern(CGridSet* set, int seed)
{
    for (int o = 0; o < GRID_OUTPUTS; ++o)
        for (int s = 0; s < GRID_POINTS; ++s)
            for (int i = 0; i < GRID_POINTS; ++i)
                for (int j = 0; j < GRID_POINTS; ++j)
                    set->m_grids[o][s][i][j] =
                        static_cast<std::uint8_t>((seed + o * 97 + s * 31 + i * 7 + j * 3) & 255);
}

bool SameGrids(const CGridSet& a, const CGridSet& b)
{
    return std::equal(&a.m_grids[0][0][0][0], &a.m_grids[0][0][0][0] + KCB_FILE_BYTES,
                      &b.m_grids[0][0][0][0]);
}

namespace
{

std::uint8_t Falling(int index)
{
    return static_cast<std::uint8_t>(255 - std::min(32 * index, 255));
}

} // namespace

void FillLinearCmyToRgb(CGridSet* set)
{
    // Rows are magenta, columns cyan, slices yellow.
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int i = 0; i < GRID_POINTS; ++i)
            for (int j = 0; j < GRID_POINTS; ++j)
            {
                set->m_grids[0][s][i][j] = Falling(j);
                set->m_grids[1][s][i][j] = Falling(i);
                set->m_grids[2][s][i][j] = Falling(s);
            }
}

void FillLinearRgbToCmy(CGridSet* set)
{
    // Rows are red, columns green, slices blue.
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int i = 0; i < GRID_POINTS; ++i)
            for (int j = 0; j < GRID_POINTS; ++j)
            {
                set->m_grids[0][s][i][j] = Falling(i);
                set->m_grids[1][s][i][j] = Falling(j);
                set->m_grids[2][s][i][j] = Falling(s);
            }
}

SeparationTablesGuard::SeparationTablesGuard() : m_saved(new CSeparationTables(g_separationTables))
{
}

SeparationTablesGuard::~SeparationTablesGuard()
{
    g_separationTables = *m_saved;
    kiln_test::InstallTestServices();
    delete m_saved;
}

} // namespace color_test
