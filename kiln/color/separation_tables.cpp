#include "kiln/color/separation_tables.h"

#include "kiln/color/color_files.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/global_memory.h"
#include "kiln/foundation/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

CSeparationTables g_separationTables = {
    {}, {}, {}, {}, DEFAULT_BLACK_START, DEFAULT_BLACK_LIMIT, DEFAULT_BLACK_GAMMA};

CServiceSlot<ISplashStatus> g_splashStatusService("splash status");

namespace
{

using u16 = std::uint16_t;

// T[a][b] of the shared product table, a x b / 255 with integer division; the constant
// division compiles to a multiply, as quick as the lookup and usable before start-up.
inline unsigned Product(unsigned a, unsigned b)
{
    return a * b / 255;
}

inline unsigned ClampInput(unsigned v)
{
    return v > 255 ? 255 : v;
}

int KcbOffset(int i, int j, int o, int s)
{
    return ((i * GRID_POINTS + j) * GRID_OUTPUTS + o) * GRID_POINTS + s;
}

// The cell of a grid lookup: row and column of its top-left point and the fractions 0..31.
struct CGridCell
{
    unsigned m_row, m_column;
    int m_rowFraction, m_columnFraction;
};

inline CGridCell CellAt(unsigned a, unsigned b)
{
    a = ClampInput(a);
    b = ClampInput(b);
    return {a >> 5, b >> 5, static_cast<int>(a & 31), static_cast<int>(b & 31)};
}

// Bilinear interpolation inside one cell; the shifts are arithmetic, so a falling edge floors.
inline int InterpolateCell(const CSeparationGrid& grid, const CGridCell& cell)
{
    const std::uint8_t* top = grid[cell.m_row] + cell.m_column;
    const std::uint8_t* bottom = grid[cell.m_row + 1] + cell.m_column;
    int upper = top[0] + (((top[1] - top[0]) * cell.m_columnFraction) >> 5);
    int lower = bottom[0] + (((bottom[1] - bottom[0]) * cell.m_columnFraction) >> 5);
    return upper + (((lower - upper) * cell.m_rowFraction) >> 5);
}

// The set lookup at (x, y, z): x selects the row, y the column, z the slice. The six grids
// share one cell, found once.
inline void LookupSet(const CGridSet& set, unsigned x, unsigned y, unsigned z, u16* out0, u16* out1,
                      u16* out2)
{
    const CGridCell cell = CellAt(x, y);
    z = ClampInput(z);
    const unsigned k = z >> 5;
    const unsigned w = (z * 255 - 8160 * k) / 32;
    auto output = [&](int o)
    {
        unsigned lo = static_cast<unsigned>(InterpolateCell(set.m_grids[o][k], cell));
        unsigned hi = static_cast<unsigned>(InterpolateCell(set.m_grids[o][k + 1], cell));
        return static_cast<u16>(Product(w, hi) + Product(255 - w, lo));
    };
    *out0 = output(0);
    *out1 = output(1);
    *out2 = output(2);
}

// Three locked 32 KB blocks of movable memory for the inversions.
struct CSampleBlocks
{
    HGLOBAL m_handles[3] = {nullptr, nullptr, nullptr};
    std::uint8_t* m_bytes[3] = {nullptr, nullptr, nullptr};

    int Get()
    {
        for (int i = 0; i < 3; ++i)
        {
            m_handles[i] = AllocGlobal(32768);
            if (!m_handles[i])
                return 0;
            m_bytes[i] = static_cast<std::uint8_t*>(LockGlobal(m_handles[i]));
            if (!m_bytes[i])
                return 0;
        }
        return 1;
    }
    ~CSampleBlocks()
    {
        for (int i = 0; i < 3; ++i)
        {
            if (m_bytes[i])
                UnlockGlobal(m_handles[i]);
            if (m_handles[i])
                FreeGlobal(&m_handles[i]);
        }
    }
};

// The lattice sample nearest to a target: the lowest n wins ties.
int FindNearestSample(const CSampleBlocks& samples, int t0, int t1, int t2)
{
    int best = std::numeric_limits<int>::max();
    int bestIndex = 0;
    for (int n = 0; n < 32768; ++n)
    {
        int d0 = samples.m_bytes[0][n] - t0;
        int d1 = samples.m_bytes[1][n] - t1;
        int d2 = samples.m_bytes[2][n] - t2;
        int distance = d0 * d0 + d1 * d1 + d2 * d2;
        if (distance < best)
        {
            best = distance;
            bestIndex = n;
        }
    }
    return bestIndex;
}

// Searches [v - 8, v + 8) of each input around a start point, clipped to [0, 255), for the
// inputs whose mapped value is nearest to the target.
template <class MapFn>
void RefineInputs(int start0, int start1, int start2, int t0, int t1, int t2, MapFn map, int* best0,
                  int* best1, int* best2)
{
    int best = 1000000;
    *best0 = start0;
    *best1 = start1;
    *best2 = start2;
    for (int a = std::max(start0 - 8, 0); a < std::min(start0 + 8, 255); ++a)
        for (int b = std::max(start1 - 8, 0); b < std::min(start1 + 8, 255); ++b)
            for (int c = std::max(start2 - 8, 0); c < std::min(start2 + 8, 255); ++c)
            {
                u16 v0, v1, v2;
                map(a, b, c, &v0, &v1, &v2);
                int d0 = v0 - t0, d1 = v1 - t1, d2 = v2 - t2;
                int distance = d0 * d0 + d1 * d1 + d2 * d2;
                if (distance < best)
                {
                    best = distance;
                    *best0 = a;
                    *best1 = b;
                    *best2 = c;
                }
            }
}

// Samples a mapping on the 32 x 32 x 32 lattice of inputs 0, 8, ..., 248 (first input
// outermost), then inverts it at every grid point into `target`. The targets are 32 i for the
// row, 32 j for the column and 32 s for the slice (255 for the last slice); `rowIsSecond` says
// that the row's target is compared with the mapping's second output and the column's with its
// first (cyan is the column of the CMY-to-RGB sets).
template <class MapFn>
int InvertMapping(MapFn map, bool rowIsSecond, CGridSet* target)
{
    CSampleBlocks samples;
    if (!samples.Get())
        return 0;
    int n = 0;
    for (int a = 0; a < 256; a += 8)
        for (int b = 0; b < 256; b += 8)
            for (int c = 0; c < 256; c += 8)
            {
                u16 v0, v1, v2;
                map(a, b, c, &v0, &v1, &v2);
                samples.m_bytes[0][n] = static_cast<std::uint8_t>(v0);
                samples.m_bytes[1][n] = static_cast<std::uint8_t>(v1);
                samples.m_bytes[2][n] = static_cast<std::uint8_t>(v2);
                ++n;
            }
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int s = 0; s < GRID_POINTS; ++s)
            {
                int rowTarget = 32 * i, columnTarget = 32 * j;
                int t0 = rowIsSecond ? columnTarget : rowTarget;
                int t1 = rowIsSecond ? rowTarget : columnTarget;
                int t2 = s == GRID_POINTS - 1 ? 255 : 32 * s;
                int nearest = FindNearestSample(samples, t0, t1, t2);
                int best0, best1, best2;
                RefineInputs((nearest >> 10) * 8, ((nearest >> 5) & 31) * 8, (nearest & 31) * 8, t0,
                             t1, t2, map, &best0, &best1, &best2);
                target->m_grids[0][s][i][j] = static_cast<std::uint8_t>(best0);
                target->m_grids[1][s][i][j] = static_cast<std::uint8_t>(best1);
                target->m_grids[2][s][i][j] = static_cast<std::uint8_t>(best2);
                StepProgress();
            }
    return 1;
}

} // namespace

void CGridSet::ToKcbBytes(std::uint8_t* bytes) const
{
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int o = 0; o < GRID_OUTPUTS; ++o)
                for (int s = 0; s < GRID_POINTS; ++s)
                    bytes[KcbOffset(i, j, o, s)] = m_grids[o][s][i][j];
}

void CGridSet::FromKcbBytes(const std::uint8_t* bytes)
{
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int o = 0; o < GRID_OUTPUTS; ++o)
                for (int s = 0; s < GRID_POINTS; ++s)
                    m_grids[o][s][i][j] = bytes[KcbOffset(i, j, o, s)];
}

std::uint8_t InterpolateGrid(const CSeparationGrid& grid, unsigned a, unsigned b)
{
    return static_cast<std::uint8_t>(InterpolateCell(grid, CellAt(a, b)));
}

void LookupRgbToCmy(u16 r, u16 g, u16 b, u16* c, u16* m, u16* y)
{
    LookupSet(g_separationTables.m_rgbToCmy, r, g, b, c, m, y);
}

void RgbToCmykWithTable(const std::uint8_t* table, u16 r, u16 g, u16 b, u16* c, u16* m, u16* y,
                        u16* k)
{
    u16 cyan, magenta, yellow;
    LookupRgbToCmy(r, g, b, &cyan, &magenta, &yellow);
    u16 black = table ? table[std::min({cyan, magenta, yellow})] : 0;
    // Black settings with a low start or a gamma below 1 take out more than the smallest ink
    // holds; the inks stop at 0 instead of wrapping.
    int share = black / 3;
    *c = static_cast<u16>(std::max(cyan - share, 0));
    *m = static_cast<u16>(std::max(magenta - share, 0));
    *y = static_cast<u16>(std::max(yellow - share, 0));
    *k = black;
}

void RgbToCmyk(u16 r, u16 g, u16 b, u16* c, u16* m, u16* y, u16* k)
{
    RgbToCmykWithTable(g_separationTables.m_blackTable, r, g, b, c, m, y, k);
}

void GrayToCmykWithTable(const std::uint8_t* table, u16 v, u16* c, u16* m, u16* y, u16* k)
{
    RgbToCmykWithTable(table, v, v, v, c, m, y, k);
}

void CmykToRgb(u16 c, u16 m, u16 y, u16 k, u16* r, u16* g, u16* b)
{
    u16 red, green, blue;
    LookupSet(g_separationTables.m_cmyToRgb, m, c, y, &red, &green, &blue);
    unsigned paper = 255 - ClampInput(k);
    *r = static_cast<u16>(Product(red, paper));
    *g = static_cast<u16>(Product(green, paper));
    *b = static_cast<u16>(Product(blue, paper));
}

void LookupCmyToRgbEdit(u16 c, u16 m, u16 y, u16, u16* r, u16* g, u16* b)
{
    LookupSet(g_separationTables.m_cmyToRgbEdit, m, c, y, r, g, b);
}

void BuildBlackGenerationTable(std::uint8_t* table, std::int32_t start, std::int32_t limit,
                               double gamma)
{
    double s = start / 100.0;
    double l = limit / 100.0;
    for (int i = 0; i < 256; ++i)
    {
        double x = i / 255.0;
        double v = x <= s ? 0.0 : l * std::pow((x - s) / (1.0 - s), gamma);
        double scaled = v * 255.0;
        // A gamma or limit read from a damaged settings file may give no number at all.
        if (!(scaled > 0.0))
            scaled = 0.0;
        table[i] = static_cast<std::uint8_t>(std::min(scaled, 255.0));
    }
}

void GetBlackSettings(std::int32_t* start, std::int32_t* limit, double* gamma)
{
    *start = g_separationTables.m_blackStart;
    *limit = g_separationTables.m_blackLimit;
    *gamma = g_separationTables.m_blackGamma;
}

void SetBlackSettings(std::int32_t start, std::int32_t limit, double gamma)
{
    g_separationTables.m_blackStart = start;
    g_separationTables.m_blackLimit = limit;
    g_separationTables.m_blackGamma = gamma;
    BuildBlackGenerationTable(g_separationTables.m_blackTable, start, limit, gamma);
}

int ReadKcbRgbFile(const char* path)
{
    std::uint8_t bytes[KCB_FILE_BYTES];
    if (!ReadFileHead(path, bytes, KCB_FILE_BYTES))
        return 0;
    g_separationTables.m_rgbToCmy.FromKcbBytes(bytes);
    return 1;
}

int ReadKcbCmyFile(const char* path)
{
    std::uint8_t bytes[KCB_FILE_BYTES];
    if (!ReadFileHead(path, bytes, KCB_FILE_BYTES))
        return 0;
    g_separationTables.m_cmyToRgbEdit.FromKcbBytes(bytes);
    g_separationTables.m_cmyToRgb.FromKcbBytes(bytes);
    return 1;
}

int WriteKcbRgbFile(const char* path)
{
    std::uint8_t bytes[KCB_FILE_BYTES];
    g_separationTables.m_rgbToCmy.ToKcbBytes(bytes);
    return ReplaceFileContents(path, bytes, KCB_FILE_BYTES);
}

int WriteKcbCmyFile(const char* path)
{
    std::uint8_t bytes[KCB_FILE_BYTES];
    g_separationTables.m_cmyToRgbEdit.ToKcbBytes(bytes);
    return ReplaceFileContents(path, bytes, KCB_FILE_BYTES);
}

int BuildRgbToCmyTables()
{
    auto cmyToRgb = [](int c, int m, int y, u16* r, u16* g, u16* b)
    { CmykToRgb(static_cast<u16>(c), static_cast<u16>(m), static_cast<u16>(y), 0, r, g, b); };
    return InvertMapping(cmyToRgb, false, &g_separationTables.m_rgbToCmy);
}

int BuildCmyToRgbTables()
{
    auto rgbToCmy = [](int r, int g, int b, u16* c, u16* m, u16* y)
    { LookupRgbToCmy(static_cast<u16>(r), static_cast<u16>(g), static_cast<u16>(b), c, m, y); };
    return InvertMapping(rgbToCmy, true, &g_separationTables.m_cmyToRgbEdit);
}

int ReadByteTable256(int file, std::uint8_t* buffer, std::uint8_t* table)
{
    for (int block = 0; block < 4; ++block)
    {
        if (!FileRead(file, buffer, 16384))
            return 0;
        std::memcpy(table + block * 16384, buffer, 16384);
    }
    return 1;
}

int WriteByteTable256(int file, std::uint8_t* buffer, const std::uint8_t* table)
{
    for (int block = 0; block < 4; ++block)
    {
        std::memcpy(buffer, table + block * 16384, 16384);
        if (!FileWrite(file, buffer, 16384))
            return 0;
        StepProgress();
    }
    return 1;
}
