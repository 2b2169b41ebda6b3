#include "kiln/kernels/ordered_dither.h"

#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/product_table.h"

#include <cstdlib>

DitherTableSet g_ditherTables1 = nullptr;
DitherTableSet g_ditherTables6 = nullptr;
DitherTableSet g_ditherTables36 = nullptr;

namespace
{

constexpr std::int16_t THRESHOLDS[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// The twelve tables of one row: cell k of the row for each weight.
struct RowTables
{
    const std::uint8_t* t1[4];
    const std::uint8_t* t6[4];
    const std::uint8_t* t36[4];

    RowTables(int x, int y)
    {
        const int row = std::abs(y) % 4;
        for (int k = 0; k < 4; ++k)
        {
            const int column = (std::abs(x) + k) % 4;
            t1[k] = g_ditherTables1[row][column];
            t6[k] = g_ditherTables6[row][column];
            t36[k] = g_ditherTables36[row][column];
        }
    }
    std::uint8_t Index(int p, std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        const int k = p & 3;
        return static_cast<std::uint8_t>(t1[k][r] + t6[k][g] + t36[k][b]);
    }
};

bool TablesReady()
{
    return g_ditherTables1 && g_ditherTables6 && g_ditherTables36;
}

std::uint8_t Clamp(std::uint16_t v)
{
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

void Cmyk(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k, std::uint8_t* rgb)
{
    std::uint16_t r = 0, g = 0, b = 0;
    CmykToRgb(c, m, y, k, &r, &g, &b);
    rgb[0] = Clamp(r);
    rgb[1] = Clamp(g);
    rgb[2] = Clamp(b);
}

// The common loop: colour(i, rgb) gives source pixel i's colour; next(p) the source pixel of
// output p.
template <class TColor, class TSource>
void DitherRow(std::uint8_t* out, int x, int y, int n, TColor colour, TSource source)
{
    if (!TablesReady() || n <= 0)
        return;
    const RowTables tables(x, y);
    for (int p = 0; p < n; ++p)
    {
        std::uint8_t rgb[3];
        colour(source(p), rgb);
        out[p] = tables.Index(p, rgb[0], rgb[1], rgb[2]);
    }
}

// Repeat variants: each source pixel gives `factor` outputs, the first one `factor - phase`.
template <class TColor>
void DitherRepeat(std::uint8_t* out, int x, int y, int n, int phase, int factor, TColor colour)
{
    if (!TablesReady() || n <= 0)
        return;
    if (factor < 1)
        factor = 1;
    if (phase < 0 || phase >= factor)
        phase = 0;
    const RowTables tables(x, y);
    long source = 0;
    std::uint8_t rgb[3];
    colour(source, rgb);
    for (int p = 0; p < n; ++p)
    {
        out[p] = tables.Index(p, rgb[0], rgb[1], rgb[2]);
        if (++phase == factor)
        {
            phase = 0;
            if (p + 1 < n)
                colour(++source, rgb);
        }
    }
}

auto Planar(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b)
{
    return [=](long i, std::uint8_t* rgb)
    {
        rgb[0] = r[i];
        rgb[1] = g[i];
        rgb[2] = b[i];
    };
}

auto Gray(const std::uint8_t* plane)
{
    return [=](long i, std::uint8_t* rgb) { rgb[0] = rgb[1] = rgb[2] = plane[i]; };
}

auto CmykPlanes(const std::uint8_t* c, const std::uint8_t* m, const std::uint8_t* ye,
                const std::uint8_t* k)
{
    return [=](long i, std::uint8_t* rgb) { Cmyk(c[i], m[i], ye[i], k[i], rgb); };
}

auto Indexed(const std::uint8_t* plane, const CColorTable& table)
{
    return [plane, &table](long i, std::uint8_t* rgb)
    {
        const std::uint8_t* e = table.GetEntry(plane[i]);
        rgb[0] = e[0];
        rgb[1] = e[1];
        rgb[2] = e[2];
    };
}

auto Step(int s)
{
    return [=](int p) { return static_cast<long>(p) * s; };
}

auto OneToOne()
{
    return [](int p) { return static_cast<long>(p); };
}

} // namespace

DitherTableSet BuildDitherTables(int levels, int weight)
{
    auto set = static_cast<DitherTableSet>(MemAlloc(4 * sizeof(std::uint8_t**)));
    if (!set)
        return nullptr;
    const int range = 16 * levels - 15;
    for (int i = 0; i < 4; ++i)
    {
        set[i] = static_cast<std::uint8_t**>(MemAlloc(4 * sizeof(std::uint8_t*)));
        if (!set[i])
        {
            FreeDitherTableSet(&set);
            return nullptr;
        }
        for (int j = 0; j < 4; ++j)
        {
            std::uint8_t* table = static_cast<std::uint8_t*>(MemAlloc(256));
            if (!table)
            {
                FreeDitherTableSet(&set);
                return nullptr;
            }
            set[i][j] = table;
            const int t = THRESHOLDS[i + 4 * j];
            for (int v = 0; v < 256; ++v)
            {
                int h = v * range / 255;
                if (h == range)
                    h = range - 1;
                const int level = h / 16 + ((h % 16) > t ? 1 : 0);
                table[v] = static_cast<std::uint8_t>(weight * level);
            }
        }
    }
    return set;
}

void FreeDitherTableSet(DitherTableSet* set)
{
    if (!set || !*set)
        return;
    for (int i = 0; i < 4; ++i)
    {
        if (!(*set)[i])
            continue;
        for (int j = 0; j < 4; ++j)
            MemFree((*set)[i][j]);
        MemFree((*set)[i]);
    }
    MemFree(*set);
    *set = nullptr;
}

int InitDitherTables()
{
    if (TablesReady())
        return 1;
    if (!g_ditherTables1)
        g_ditherTables1 = BuildDitherTables(6, 1);
    if (!g_ditherTables6)
        g_ditherTables6 = BuildDitherTables(6, 6);
    if (!g_ditherTables36)
        g_ditherTables36 = BuildDitherTables(6, 36);
    if (TablesReady())
        return 1;
    FreeDitherTables();
    return 0;
}

void FreeDitherTables()
{
    FreeDitherTableSet(&g_ditherTables1);
    FreeDitherTableSet(&g_ditherTables6);
    FreeDitherTableSet(&g_ditherTables36);
}

void DitherRowPlanar(std::uint8_t* out, int x, int y, int n, const std::uint8_t* red,
                     const std::uint8_t* green, const std::uint8_t* blue)
{
    DitherRow(out, x, y, n, Planar(red, green, blue), OneToOne());
}

void DitherConstantRow(std::uint8_t* out, int x, int y, int n, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b)
{
    DitherRow(
        out, x, y, n,
        [=](long, std::uint8_t* rgb)
        {
            rgb[0] = r;
            rgb[1] = g;
            rgb[2] = b;
        },
        OneToOne());
}

void DitherRowBgrx(std::uint8_t* out, int x, int y, int n, const std::uint8_t* pixels)
{
    DitherRow(
        out, x, y, n,
        [=](long i, std::uint8_t* rgb)
        {
            rgb[0] = pixels[4 * i + 2];
            rgb[1] = pixels[4 * i + 1];
            rgb[2] = pixels[4 * i];
        },
        OneToOne());
}

void DitherRowBgraOver(std::uint8_t* out, int x, int y, int n, const std::uint8_t* pixels,
                       std::uint8_t backgroundRed, std::uint8_t backgroundGreen,
                       std::uint8_t backgroundBlue)
{
    const std::uint8_t background[3] = {backgroundRed, backgroundGreen, backgroundBlue};
    DitherRow(
        out, x, y, n,
        [=](long i, std::uint8_t* rgb)
        {
            const std::uint8_t* p = pixels + 4 * i;
            const std::uint8_t pixel[3] = {p[2], p[1], p[0]};
            const int a = p[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = a == 0     ? background[c]
                         : a == 255 ? pixel[c]
                                    : static_cast<std::uint8_t>(ProductOf(255 - a, background[c]) +
                                                                ProductOf(a, pixel[c]));
        },
        OneToOne());
}

void DitherRowGray(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane)
{
    DitherRow(out, x, y, n, Gray(plane), OneToOne());
}

void DitherRowCmyk(std::uint8_t* out, int x, int y, int n, const std::uint8_t* c,
                   const std::uint8_t* m, const std::uint8_t* ye, const std::uint8_t* k)
{
    DitherRow(out, x, y, n, CmykPlanes(c, m, ye, k), OneToOne());
}

void DitherRowIndexed(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                      const CColorTable& table)
{
    DitherRow(out, x, y, n, Indexed(plane, table), OneToOne());
}

void DitherRowPlanarStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* red,
                         const std::uint8_t* green, const std::uint8_t* blue, int step)
{
    DitherRow(out, x, y, n, Planar(red, green, blue), Step(step));
}

void DitherRowGrayStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                       int step)
{
    DitherRow(out, x, y, n, Gray(plane), Step(step));
}

void DitherRowCmykStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* c,
                       const std::uint8_t* m, const std::uint8_t* ye, const std::uint8_t* k,
                       int step)
{
    DitherRow(out, x, y, n, CmykPlanes(c, m, ye, k), Step(step));
}

void DitherRowIndexedStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                          const CColorTable& table, int step)
{
    DitherRow(out, x, y, n, Indexed(plane, table), Step(step));
}

void DitherRowPlanarRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* red,
                           const std::uint8_t* green, const std::uint8_t* blue, int phase,
                           int factor)
{
    DitherRepeat(out, x, y, n, phase, factor, Planar(red, green, blue));
}

void DitherRowGrayRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                         int phase, int factor)
{
    DitherRepeat(out, x, y, n, phase, factor, Gray(plane));
}

void DitherRowCmykRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* c,
                         const std::uint8_t* m, const std::uint8_t* ye, const std::uint8_t* k,
                         int phase, int factor)
{
    DitherRepeat(out, x, y, n, phase, factor, CmykPlanes(c, m, ye, k));
}

void DitherRowIndexedRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                            const CColorTable& table, int phase, int factor)
{
    DitherRepeat(out, x, y, n, phase, factor, Indexed(plane, table));
}
