// The filter kernels over a whole 10,000 x 10,000 RGB image, tile by tile with the borders the
// operations gather for them: Gaussian blur of radius 10 (both passes), unsharp mask and median
// of radius 2, in megapixels a second, on one worker and on a pool of one per core (each task a
// row of tiles of one plane, gathering and storing its own tiles). The same filters run by vips
// and ImageMagick on the same picture in the same run, with one thread and with all, when those
// programs are installed; the ratios are printed at the end.
#include "kiln/app/batch_services.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/neighbourhood_filters.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile_memory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

namespace
{

constexpr int SIDE = 10000;
constexpr double MEGAPIXELS = SIDE * double(SIDE) / 1e6;

using Plane = std::vector<std::uint8_t>;

// Three planes of varied values: gradients under a hash, so that no area is flat.
struct CPicture
{
    Plane m_planes[3];

    CPicture()
    {
        for (int c = 0; c < 3; ++c)
        {
            m_planes[c].resize(static_cast<std::size_t>(SIDE) * SIDE);
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x)
                {
                    unsigned h = static_cast<unsigned>(x) * 374761393u +
                                 static_cast<unsigned>(y) * 668265263u + c * 2246822519u;
                    h = (h ^ (h >> 13)) * 1274126177u;
                    int v = ((x + y * (c + 1)) >> 5) + static_cast<int>((h >> 24) & 63);
                    m_planes[c][static_cast<std::size_t>(y) * SIDE + x] =
                        static_cast<std::uint8_t>(v & 255);
                }
        }
    }
};

CPicture& Picture()
{
    static CPicture picture;
    return picture;
}

// The padded tile of a tile position within `reach` pixels of the tile, from the neighbours and
// the image's edge pixels repeated beyond it, as the operations fill it.
void FillPadded(CPaddedTile* padded, const Plane& plane, int column, int row, int reach)
{
    const int x0 = column * 128 - reach, y0 = row * 128 - reach;
    const int n = 128 + 2 * reach;
    for (int j = 0; j < n; ++j)
    {
        int y = std::clamp(y0 + j, 0, SIDE - 1);
        const std::uint8_t* src = plane.data() + static_cast<std::size_t>(y) * SIDE;
        std::uint8_t* dst = padded->GetPixelPtr(-reach, j - reach);
        int left = std::max(0, -x0);
        int right = std::max(0, x0 + n - SIDE);
        int count = n - left - right;
        std::memset(dst, src[0], static_cast<std::size_t>(left));
        std::memcpy(dst + left, src + x0 + left, static_cast<std::size_t>(count));
        std::memset(dst + left + count, src[SIDE - 1], static_cast<std::size_t>(right));
    }
}

void StoreCenter(const CPaddedTile* padded, Plane& plane, int column, int row,
                 const CIntRect& valid)
{
    for (int y = 0; y < valid.bottom; ++y)
        std::memcpy(plane.data() + static_cast<std::size_t>(row * 128 + y) * SIDE + column * 128,
                    padded->GetPixelPtr(0, y), static_cast<std::size_t>(valid.right));
}

CFilterTileContext ContextOf(int column, int row, std::initializer_list<int> params)
{
    CFilterTileContext context;
    int i = 0;
    for (int p : params)
        context.m_params[i++] = p;
    context.m_tilePos = CIntPoint(column, row);
    context.m_levelSize = CIntPoint(SIDE, SIDE);
    context.m_validRect =
        CIntRect(0, 0, std::min(128, SIDE - column * 128), std::min(128, SIDE - row * 128));
    return context;
}

constexpr int TILES = (SIDE + 127) / 128;

using PaddedPtr = std::unique_ptr<CPaddedTile>;

// One source and destination for each task, made on this thread: the tasks allocate nothing.
std::vector<PaddedPtr> MakeTaskTiles(int count, int border)
{
    std::vector<PaddedPtr> tiles;
    for (int i = 0; i < count; ++i)
        tiles.emplace_back(new CPaddedTile(border));
    return tiles;
}

// Each plane's rows of tiles as the pool's tasks, gathered within the kernel's reach, filtered
// and stored back.
template <class Kernel>
void RunPerChannel(const Plane* in, Plane* out, Kernel kernel, CWorkerPool& pool)
{
    const int tasks = 3 * TILES;
    std::vector<PaddedPtr> sources = MakeTaskTiles(tasks, kernel.m_reach);
    std::vector<PaddedPtr> destinations = MakeTaskTiles(tasks, kernel.m_reach);
    pool.Run(tasks,
             [&](int task)
             {
                 const int c = task / TILES, row = task % TILES;
                 for (int column = 0; column < TILES; ++column)
                 {
                     FillPadded(sources[task].get(), in[c], column, row, kernel.m_reach);
                     CFilterTileContext context = kernel.Context(column, row);
                     kernel(destinations[task].get(), sources[task].get(), context);
                     StoreCenter(destinations[task].get(), out[c], column, row,
                                 context.m_validRect);
                 }
             });
}

// The pool of a benchmark's worker argument: 1, or 0 for one per core.
CWorkerPool& PoolOf(benchmark::State& state, int argument)
{
    static std::unique_ptr<CWorkerPool> pool;
    const int wanted = state.range(argument) > 0 ? static_cast<int>(state.range(argument))
                                                 : GetConfiguredWorkerCount();
    if (!pool || pool->GetWorkerCount() != wanted)
        pool.reset(new CWorkerPool(wanted));
    state.counters["workers"] = pool->GetWorkerCount();
    return *pool;
}

std::string WorkerSuffix(const CWorkerPool& pool)
{
    return pool.GetWorkerCount() == 1 ? " 1 worker" : " all workers";
}

struct CGaussPass
{
    int m_vertical;
    int m_reach = 10;
    bool m_scalar = false;
    CFilterTileContext Context(int column, int row) const { return ContextOf(column, row, {10}); }
    void operator()(CPaddedTile* d, CPaddedTile* s, const CFilterTileContext& context) const
    {
        if (m_scalar)
            GaussianPassPaddedScalar(d, s, nullptr, context, m_vertical);
        else
            GaussianPassPadded(d, s, nullptr, context, m_vertical);
    }
};

struct CMedian
{
    int m_reach = 2;
    bool m_scalar = false;
    CFilterTileContext Context(int column, int row) const { return ContextOf(column, row, {2, 0}); }
    void operator()(CPaddedTile* d, CPaddedTile* s, const CFilterTileContext& context) const
    {
        if (m_scalar)
            MedianPaddedScalar(d, s, nullptr, context);
        else
            MedianPadded(d, s, nullptr, context);
    }
};

std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

void Report(benchmark::State& state, const std::string& name, double seconds,
            double megapixels = MEGAPIXELS)
{
    state.SetIterationTime(seconds);
    double rate = seconds > 0 ? megapixels / seconds : 0;
    state.counters["MP/s"] = rate;
    Results()[name] = rate;
}

template <class F>
double Seconds(F f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Argument 0 set: the one-pixel reference kernels, for the speed-up of the vector ones;
// argument 1: the workers (0 one per core).
void BM_KilnGaussianBlur10(benchmark::State& state)
{
    const bool scalar = state.range(0) != 0;
    CWorkerPool& pool = PoolOf(state, 1);
    const CPicture& picture = Picture();
    Plane middle[3], out[3];
    for (int c = 0; c < 3; ++c)
    {
        middle[c].resize(picture.m_planes[c].size());
        out[c].resize(picture.m_planes[c].size());
    }
    for (auto _ : state)
    {
        double s = Seconds(
            [&]
            {
                CGaussPass first{1}, second{0};
                first.m_scalar = second.m_scalar = scalar;
                RunPerChannel(picture.m_planes, middle, first, pool);
                RunPerChannel(middle, out, second, pool);
            });
        Report(state, std::string(scalar ? "kiln gaussian scalar" : "kiln gaussian") +
                          WorkerSuffix(pool), s);
    }
}

// Argument 0: the workers (0 one per core).
void BM_KilnUnsharpMask(benchmark::State& state)
{
    CWorkerPool& pool = PoolOf(state, 0);
    const CPicture& picture = Picture();
    Plane out[3];
    for (auto& p : out)
        p.resize(picture.m_planes[0].size());
    constexpr int REACH = 2;
    const CFilterTileContext settings = ContextOf(0, 0, {100, REACH, 0});
    int borders[2];
    UnsharpScratchBorders(settings, borders);
    for (auto _ : state)
    {
        std::vector<PaddedPtr> tiles[8];
        for (int k = 0; k < 8; ++k)
            tiles[k] = MakeTaskTiles(TILES, k < 6 ? REACH : borders[k - 6]);
        double s = Seconds(
            [&]
            {
                pool.Run(TILES,
                         [&](int row)
                         {
                             CPaddedTile* src[3];
                             CPaddedTile* dst[3];
                             CPaddedTile* scratch[2] = {tiles[6][row].get(), tiles[7][row].get()};
                             for (int c = 0; c < 3; ++c)
                             {
                                 src[c] = tiles[c][row].get();
                                 dst[c] = tiles[3 + c][row].get();
                             }
                             for (int column = 0; column < TILES; ++column)
                             {
                                 for (int c = 0; c < 3; ++c)
                                     FillPadded(src[c], picture.m_planes[c], column, row, REACH);
                                 CFilterTileContext context =
                                     ContextOf(column, row, {100, REACH, 0});
                                 UnsharpMaskColorScratch(dst, src, 3, nullptr, context, scratch);
                                 for (int c = 0; c < 3; ++c)
                                     StoreCenter(dst[c], out[c], column, row, context.m_validRect);
                             }
                         });
            });
        Report(state, "kiln unsharp" + WorkerSuffix(pool), s);
    }
}

// Arguments as the Gaussian's.
void BM_KilnMedian2(benchmark::State& state)
{
    const bool scalar = state.range(0) != 0;
    CWorkerPool& pool = PoolOf(state, 1);
    const CPicture& picture = Picture();
    Plane out[3];
    for (auto& p : out)
        p.resize(picture.m_planes[0].size());
    for (auto _ : state)
    {
        CMedian median;
        median.m_scalar = scalar;
        double s = Seconds([&] { RunPerChannel(picture.m_planes, out, median, pool); });
        Report(state, std::string(scalar ? "kiln median scalar" : "kiln median") +
                          WorkerSuffix(pool), s);
    }
}

// --- the same filters by vips and ImageMagick ---

bool HasProgram(const char* name)
{
    std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// ImageMagick's installed resource policy (256 MiB of memory, 1 GiB of disk) refuses a
// 10,000 x 10,000 picture at 16 bits a sample: it filters the top-left 5,000 x 5,000 of it.
constexpr int MAGICK_SIDE = 5000;
constexpr double MAGICK_MEGAPIXELS = MAGICK_SIDE * double(MAGICK_SIDE) / 1e6;

// The top-left side x side of the picture as a binary PPM.
bool WritePpm(const std::string& path, int side)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", side, side);
    const CPicture& picture = Picture();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side) * 3);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                row[static_cast<std::size_t>(x) * 3 + c] =
                    picture.m_planes[c][static_cast<std::size_t>(y) * SIDE + x];
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

class CExternalFiles
{
public:
    CExternalFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "filters-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        std::string ppm = m_folder + "/in.ppm";
        std::string small = m_folder + "/small.ppm";
        if (!WritePpm(ppm, SIDE) || !WritePpm(small, MAGICK_SIDE))
            return;
        // Each program reads its own format, so that decoding costs next to nothing.
        if (HasProgram("vips"))
            m_vips = std::system(("vips copy " + ppm + " " + m_folder + "/in.v").c_str()) == 0;
        if (HasProgram("convert"))
            m_magick = std::system(("convert " + small + " " + m_folder + "/in.mpc").c_str()) == 0;
    }
    ~CExternalFiles()
    {
        if (m_folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Folder() const { return m_folder; }
    bool HasVips() const { return m_vips; }
    bool HasMagick() const { return m_magick; }

private:
    std::string m_folder;
    bool m_vips = false;
    bool m_magick = false;
};

CExternalFiles& External()
{
    static CExternalFiles files;
    return files;
}

// The filters as each program spells them: a Gaussian of about the spread of two tent passes
// of radius 10, an unsharp mask of radius 2, a 5 x 5 median.
const char* const VIPS_FILTERS[3] = {"gaussblur {in}/in.v {in}/out.v 4.5",
                                     "sharpen {in}/in.v {in}/out.v --sigma 1.5",
                                     "rank {in}/in.v {in}/out.v 5 5 12"};
const char* const MAGICK_FILTERS[3] = {"{in}/in.mpc -blur 0x4.5 {in}/out.mpc",
                                       "{in}/in.mpc -unsharp 0x1.5+1+0 {in}/out.mpc",
                                       "{in}/in.mpc -statistic Median 5x5 {in}/out.mpc"};
const char* const FILTER_NAMES[3] = {"gaussian", "unsharp", "median"};

std::string Expand(std::string text, const std::string& folder)
{
    for (std::size_t p; (p = text.find("{in}")) != std::string::npos;)
        text.replace(p, 4, folder);
    return text;
}

// A plain copy of the same .v file by vips, with one thread and with all: its time is taken off
// vips's filter times, so that compute is set against compute.
double g_vipsCopySeconds[2] = {0, 0};

void BM_VipsCopy(benchmark::State& state)
{
    const bool oneThread = state.range(0) != 0;
    CExternalFiles& files = External();
    if (!files.HasVips())
    {
        state.SkipWithError("program not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    std::string command = std::string(oneThread ? "VIPS_CONCURRENCY=1 " : "") + "vips copy " +
                          files.Folder() + "/in.v " + files.Folder() + "/out.v > /dev/null 2>&1";
    for (auto _ : state)
    {
        double s = Seconds([&] { std::system(command.c_str()); });
        state.SetIterationTime(s);
        g_vipsCopySeconds[oneThread ? 1 : 0] = s;
    }
}

void BM_External(benchmark::State& state)
{
    const int tool = static_cast<int>(state.range(0));
    const int filter = static_cast<int>(state.range(1));
    const bool oneThread = state.range(2) != 0;
    CExternalFiles& files = External();
    bool available = tool == 0 ? files.HasVips() : files.HasMagick();
    if (!available)
    {
        state.SkipWithError("program not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    std::string env = tool == 0 ? (oneThread ? "VIPS_CONCURRENCY=1 " : "")
                                : (oneThread ? "MAGICK_THREAD_LIMIT=1 " : "");
    std::string command =
        env + (tool == 0 ? "vips " : "convert ") +
        Expand(tool == 0 ? VIPS_FILTERS[filter] : MAGICK_FILTERS[filter], files.Folder()) +
        " > /dev/null 2>&1";
    std::string name = std::string(tool == 0 ? "vips " : "magick ") + FILTER_NAMES[filter] +
                       (oneThread ? " 1 thread" : " all threads");
    for (auto _ : state)
    {
        int status = 0;
        double s = Seconds([&] { status = std::system(command.c_str()); });
        if (status != 0)
        {
            state.SkipWithError("the program failed");
            break;
        }
        if (tool == 0)
            s = std::max(1e-3, s - g_vipsCopySeconds[oneThread ? 1 : 0]);
        Report(state, name, s, tool == 0 ? MEGAPIXELS : MAGICK_MEGAPIXELS);
    }
}

} // namespace

namespace
{

// The vector kernels on one worker and on all, the reference kernels on one worker only.
void KernelRuns(benchmark::internal::Benchmark* b)
{
    b->Args({0, 1})->Args({0, 0})->Args({1, 1})->Iterations(1)->UseManualTime()->Unit(
        benchmark::kSecond);
}

} // namespace

BENCHMARK(BM_KilnGaussianBlur10)->Apply(KernelRuns);
BENCHMARK(BM_KilnUnsharpMask)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);
BENCHMARK(BM_KilnMedian2)->Apply(KernelRuns);
BENCHMARK(BM_VipsCopy)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_External)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    InstallBatchServices();
    CTileMemory tiles;
    tiles.BuildProductTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ratios: kiln's rate on one worker and on all over each program's rate for the same
    // filter with one thread and with all.
    std::printf("\nratios (kiln MP/s divided by the program's MP/s)\n");
    for (int f = 0; f < 3; ++f)
        for (const char* workers : {" 1 worker", " all workers"})
        {
            auto kiln = Results().find(std::string("kiln ") + FILTER_NAMES[f] + workers);
            if (kiln == Results().end())
                continue;
            std::printf("%-10s kiln%-12s %8.2f MP/s", FILTER_NAMES[f], workers, kiln->second);
            for (const char* tool : {"vips ", "magick "})
                for (const char* threads : {" 1 thread", " all threads"})
                {
                    auto other = Results().find(std::string(tool) + FILTER_NAMES[f] + threads);
                    if (other != Results().end() && other->second > 0)
                        std::printf("  %s%s %.2f", tool, threads, kiln->second / other->second);
                }
            std::printf("\n");
        }
    return 0;
}
