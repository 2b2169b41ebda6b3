// CmykToRgb and RgbToCmyk over a 4,096 x 4,096 image's worth of pixels, with the shipped
// tables (built from the default inks) and the default black curve.
#include "kiln/app/batch_services.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int IMAGE_SIDE = 4096;

// One row of varied pixels, repeated for every row of the image.
std::vector<std::uint8_t> MakeRow()
{
    std::vector<std::uint8_t> row(4 * IMAGE_SIDE);
    std::uint32_t seed = 12345;
    for (std::uint8_t& v : row)
    {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<std::uint8_t>(seed >> 16);
    }
    return row;
}

void SetUpTables()
{
    static bool done = false;
    if (done)
        return;
    InstallBatchServices();
    BuildDefaultCmyToRgbTables();
    BuildRgbToCmyTables();
    SetBlackSettings(DEFAULT_BLACK_START, DEFAULT_BLACK_LIMIT, DEFAULT_BLACK_GAMMA);
    done = true;
}

void BM_CmykToRgb(benchmark::State& state)
{
    SetUpTables();
    const std::vector<std::uint8_t> row = MakeRow();
    std::vector<std::uint8_t> out(3 * IMAGE_SIDE);
    for (auto _ : state)
    {
        for (int y = 0; y < IMAGE_SIDE; ++y)
        {
            const std::uint8_t* p = row.data();
            std::uint8_t* q = out.data();
            for (int x = 0; x < IMAGE_SIDE; ++x, p += 4, q += 3)
            {
                std::uint16_t r, g, b;
                CmykToRgb(p[0], p[1], p[2], p[3], &r, &g, &b);
                q[0] = static_cast<std::uint8_t>(r);
                q[1] = static_cast<std::uint8_t>(g);
                q[2] = static_cast<std::uint8_t>(b);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * IMAGE_SIDE * IMAGE_SIDE);
}
BENCHMARK(BM_CmykToRgb)->Unit(benchmark::kMillisecond);

void BM_RgbToCmyk(benchmark::State& state)
{
    SetUpTables();
    const std::vector<std::uint8_t> row = MakeRow();
    std::vector<std::uint8_t> out(4 * IMAGE_SIDE);
    for (auto _ : state)
    {
        for (int y = 0; y < IMAGE_SIDE; ++y)
        {
            const std::uint8_t* p = row.data();
            std::uint8_t* q = out.data();
            for (int x = 0; x < IMAGE_SIDE; ++x, p += 4, q += 4)
            {
                std::uint16_t c, m, yy, k;
                RgbToCmyk(p[0], p[1], p[2], &c, &m, &yy, &k);
                q[0] = static_cast<std::uint8_t>(c);
                q[1] = static_cast<std::uint8_t>(m);
                q[2] = static_cast<std::uint8_t>(yy);
                q[3] = static_cast<std::uint8_t>(k);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * IMAGE_SIDE * IMAGE_SIDE);
}
BENCHMARK(BM_RgbToCmyk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
