// Compositing two 10,000 x 10,000 RGB objects into a composite image through its tile maps
// (Normal at full and at half opacity, and Multiply), and a Levels table applied to an object
// through its history, in megapixels a second, each with one worker and with one a core. The
// same jobs run by vips (one thread and all)
// and by ImageMagick in the same run when those programs are installed; the ratios are printed
// at the end. ImageMagick runs on a 3,000 x 3,000 picture, as its resource policy here holds a
// picture in 256 MiB of memory; its figures are per megapixel all the same.
#include "kiln/app/batch_services.h"
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/blend_modes.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

namespace
{

constexpr int SIDE = 10000;
constexpr int MAGICK_SIDE = 3000;
constexpr double MEGAPIXELS = SIDE * double(SIDE) / 1e6;

// Varied values: gradients under a hash, so that no area is flat.
std::uint8_t PatternAt(int x, int y, int c, int seed)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(c + 3 * seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    int v = ((x + y * (c + 1)) >> 5) + static_cast<int>((h >> 24) & 63) + seed * 40;
    return static_cast<std::uint8_t>(v & 255);
}

void PaintObject(CObjectLayer* object, int seed)
{
    CTiledImage* level = object->GetLevel0();
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
        {
            CTileStateStack* stack = level->GetTileStackAt(CIntPoint(column, row));
            for (int c = 0; stack && c < 3; ++c)
            {
                if (!stack->EnsurePlane(c))
                    continue;
                CTile* plane = stack->GetPlane(c);
                if (!plane->Lock())
                    continue;
                for (int y = 0; y < TILE_SIZE; ++y)
                    for (int x = 0; x < TILE_SIZE; ++x)
                        plane->SetPixel(x, y, PatternAt(column * 128 + x, row * 128 + y, c, seed));
                plane->MarkDirty();
                plane->Unlock();
            }
        }
}

bool WritePpm(const std::string& path, int side, int seed)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << side << " " << side << "\n255\n";
    std::vector<char> row(static_cast<std::size_t>(side) * 3);
    for (int y = 0; y < side && out; ++y)
    {
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                row[static_cast<std::size_t>(x) * 3 + c] =
                    static_cast<char>(PatternAt(x, y, c, seed));
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
}

// The Levels dialog's table: input 10 % .. 90 %, gamma 1.5.
void LevelsTable(std::uint8_t* table)
{
    CChannelLutSet set(1);
    set.SetLevels(25, 230, 0, 255, 0, 1.5);
    for (int i = 0; i < 256; ++i)
        table[i] = set.GetTable(0)[i];
}

// Seconds per job, by name, summed over the iterations, for the closing table.
struct CTiming
{
    double m_seconds = 0.0;
    int m_runs = 0;
    void Add(double s)
    {
        m_seconds += s;
        ++m_runs;
    }
    double Mean() const { return m_runs ? m_seconds / m_runs : 0.0; }
};
std::map<std::string, CTiming> g_seconds;

template <class F>
double Seconds(F f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct CObjectDeleter
{
    void operator()(CObjectLayer* object) const { delete object; }
};

// The engine with the two objects and the composite image, made once.
class CCompositeBench
{
public:
    static CCompositeBench& Get()
    {
        static CCompositeBench bench;
        return bench;
    }

    bool IsReady() const { return m_ready; }
    CObjectLayer* Bottom() const { return m_bottom; }
    CObjectLayer* Top() const { return m_top; }
    CObjectLayer* Composite() const { return m_composite; }
    CPointerList& Objects() { return m_objects; }
    const std::string& Folder() const { return m_folder; }

    ~CCompositeBench()
    {
        m_objects.RemoveAll(false);
        delete m_top;
        delete m_bottom;
        delete m_composite;
        SetOperationRegistry(nullptr);
        SetCompoundTable(nullptr);
        delete m_registry;
        delete m_compounds;
        ReleaseLevelGlobals();
        ShutdownTileMemory();
        FreeUnitColorLists();
        FreeProductTable();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    CCompositeBench()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "composite-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        std::string swap = m_folder + "/Kiln.swp";
        InstallBatchServices();
        // Three pictures of 300 MB each stay resident.
        if (!BuildProductTable() || !BuildUnitColorLists() ||
            !InitTileMemory(3L * 1024 * 1024, swap.c_str(), swap.c_str()) || !InitLevelGlobals())
            return;
        RegisterToneAndMaskOperations();
        RegisterFilterOperations();
        m_registry = new COperationRegistry;
        m_compounds = new CCompoundOperationTable;
        if (!m_registry || !m_registry->FillBuiltins() || !m_compounds ||
            !m_compounds->FillBuiltins())
            return;
        SetOperationRegistry(m_registry);
        SetCompoundTable(m_compounds);
        const CColor black(0, 0, 0, 0);
        m_bottom = new CObjectLayer(SIDE, SIDE, 0, black, 3, 2, 0);
        m_top = new CObjectLayer(SIDE, SIDE, 0, black, 3, 2, 0);
        m_composite = new CObjectLayer(SIDE, SIDE, 0, black, 3, 1, 0);
        if (!m_bottom->IsValid() || !m_top->IsValid() || !m_composite->IsValid() ||
            !m_composite->InitLevelTileMaps())
            return;
        PaintObject(m_bottom, 0);
        PaintObject(m_top, 1);
        m_objects.Append(m_bottom);
        m_objects.Append(m_top);
        m_ready = true;
    }

    // Made first and deleted last.
    CTileMemory m_tiles;
    bool m_ready = false;
    std::string m_folder;
    COperationRegistry* m_registry = nullptr;
    CCompoundOperationTable* m_compounds = nullptr;
    CObjectLayer* m_bottom = nullptr;
    CObjectLayer* m_top = nullptr;
    CObjectLayer* m_composite = nullptr;
    CPointerList m_objects;
};

// The name of a kiln job with the worker count: the plain name for one worker.
std::string JobName(const char* job, int workers)
{
    return workers == 1 ? std::string(job) : std::string(job) + " all workers";
}

int AllWorkers()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Composite(benchmark::State& state, const char* job, BlendMode mode, int opacity)
{
    CCompositeBench& bench = CCompositeBench::Get();
    if (!bench.IsReady())
    {
        state.SkipWithError("the engine could not be set up");
        return;
    }
    const int workers = static_cast<int>(state.range(0));
    SetTilePassWorkers(workers);
    const std::string name = JobName(job, workers);
    bench.Top()->SetBlendMode(mode);
    bench.Top()->SetOpacity(static_cast<std::uint8_t>(opacity));
    CTiledImage* level = bench.Composite()->GetLevel0();
    CLevelCompositor compositor(level);
    for (auto _ : state)
    {
        compositor.InvalidateRect(level->GetPixelRect(), true);
        int cancelled = 0;
        int ok = 0;
        double s = Seconds(
            [&]
            {
                ok = compositor.RenderRect(level->GetPixelRect(), &bench.Objects(), 0,
                                           CColor(255, 255, 255, 0), 0, 0, &cancelled, nullptr,
                                           nullptr, -1);
            });
        if (!ok)
        {
            state.SkipWithError("the composite failed");
            return;
        }
        g_seconds[name].Add(s);
    }
    state.counters["MPixel/s"] =
        benchmark::Counter(MEGAPIXELS * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["workers"] = workers;
}

void BM_KilnNormal(benchmark::State& state)
{
    Composite(state, "normal", BLEND_MODE_BLEND, 255);
}

void BM_KilnNormalHalf(benchmark::State& state)
{
    Composite(state, "normal 50%", BLEND_MODE_BLEND, 128);
}

void BM_KilnMultiply(benchmark::State& state)
{
    Composite(state, "multiply", BLEND_MODE_MULTIPLY, 255);
}

// One Levels record on the bottom object, replayed over every tile.
void BM_KilnLevels(benchmark::State& state)
{
    CCompositeBench& bench = CCompositeBench::Get();
    if (!bench.IsReady())
    {
        state.SkipWithError("the engine could not be set up");
        return;
    }
    CObjectLayer* object = bench.Bottom();
    std::uint8_t table[256];
    LevelsTable(table);
    std::int16_t index = -1;
    if (!object->GetLookupTables()->InternTable(table, &index))
    {
        state.SkipWithError("the table could not be interned");
        return;
    }
    // Per selected channel one table index, then the table count at byte 64.
    std::uint8_t record[66] = {};
    for (int c = 0; c < 3; ++c)
    {
        record[2 * c] = static_cast<std::uint8_t>(index & 255);
        record[2 * c + 1] = static_cast<std::uint8_t>((index >> 8) & 255);
    }
    record[64] = 3;
    const int workers = static_cast<int>(state.range(0));
    SetTilePassWorkers(workers);
    const std::string name = JobName("levels", workers);
    for (auto _ : state)
    {
        if (!object->RecordOperation(OP_APPLY_CHANNEL_TABLES, record, 66))
        {
            state.SkipWithError("the record was refused");
            return;
        }
        int cancelled = 0;
        int ok = 0;
        double s = Seconds([&] { ok = object->UpdateLevel(0, 0, &cancelled); });
        if (!ok)
        {
            state.SkipWithError("the replay failed");
            return;
        }
        g_seconds[name].Add(s);
    }
    state.counters["MPixel/s"] =
        benchmark::Counter(MEGAPIXELS * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["workers"] = workers;
}

// The machine's limit in the same run: memcpy of the bytes of one 10,000 x 10,000 RGB picture,
// on one core and split over every core, as bytes moved (read and written) a second.
double g_memcpyOneCore = 0, g_memcpyAllCores = 0;

void Memcpy(benchmark::State& state, int threads, double* bytesPerSecond)
{
    const std::size_t size = static_cast<std::size_t>(3 * MEGAPIXELS * 1e6);
    std::vector<std::uint8_t> from(size, 1), to(size, 0);
    for (auto _ : state)
    {
        double s = Seconds(
            [&]
            {
                std::vector<std::thread> workers;
                const std::size_t part = size / static_cast<std::size_t>(threads);
                for (int t = 0; t < threads; ++t)
                    workers.emplace_back(
                        [&, t]
                        {
                            std::size_t begin = part * static_cast<std::size_t>(t);
                            std::size_t end = t + 1 == threads ? size : begin + part;
                            std::memcpy(to.data() + begin, from.data() + begin, end - begin);
                        });
                for (auto& w : workers)
                    w.join();
            });
        state.SetIterationTime(s);
        *bytesPerSecond = std::max(*bytesPerSecond, 2.0 * static_cast<double>(size) / s);
    }
    state.counters["GB/s"] = *bytesPerSecond / 1e9;
}

void BM_MemcpyOneCore(benchmark::State& state)
{
    Memcpy(state, 1, &g_memcpyOneCore);
}

void BM_MemcpyAllCores(benchmark::State& state)
{
    Memcpy(state, AllWorkers(), &g_memcpyAllCores);
}

BENCHMARK(BM_MemcpyOneCore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_MemcpyAllCores)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
// A kiln job with one worker and with one a core, three runs each.
void KilnJob(benchmark::internal::Benchmark* b)
{
    b->Arg(1)
        ->Arg(AllWorkers())
        ->ArgName("workers")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
}

BENCHMARK(BM_KilnNormal)->Apply(KilnJob);
BENCHMARK(BM_KilnNormalHalf)->Apply(KilnJob);
BENCHMARK(BM_KilnMultiply)->Apply(KilnJob);
BENCHMARK(BM_KilnLevels)->Apply(KilnJob);

// --- the same jobs by vips and ImageMagick -------------------------------------------------------

bool HasProgram(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

struct CExternalJob
{
    const char* name;
    std::string vips;
    std::string magick;
};

// Inputs in each program's own fast format, made once.
bool PrepareExternalInputs(const std::string& folder, bool vips, bool magick)
{
    std::uint8_t table[256];
    LevelsTable(table);
    if (vips)
    {
        std::ofstream lut(folder + "/lut.pgm", std::ios::binary);
        lut << "P5\n256 1\n255\n";
        lut.write(reinterpret_cast<const char*>(table), 256);
        lut.close();
        if (!WritePpm(folder + "/a.ppm", SIDE, 0) || !WritePpm(folder + "/b.ppm", SIDE, 1) ||
            !Run("vips copy " + folder + "/a.ppm " + folder + "/a.v") ||
            !Run("vips copy " + folder + "/b.ppm " + folder + "/b.v") ||
            !Run("vips bandjoin_const " + folder + "/b.v " + folder + "/b50.v 128") ||
            !Run("vips copy " + folder + "/lut.pgm " + folder + "/lut.v"))
            return false;
        std::filesystem::remove(folder + "/a.ppm");
        std::filesystem::remove(folder + "/b.ppm");
    }
    if (magick)
    {
        if (!WritePpm(folder + "/sa.ppm", MAGICK_SIDE, 0) ||
            !WritePpm(folder + "/sb.ppm", MAGICK_SIDE, 1) ||
            !Run("convert " + folder + "/sa.ppm " + folder + "/sa.mpc") ||
            !Run("convert " + folder + "/sb.ppm " + folder + "/sb.mpc"))
            return false;
    }
    return true;
}

void RegisterExternal(const std::string& folder)
{
    // A program whose inputs cannot be made (a stand-in convert, say) leaves the other.
    const bool vips = HasProgram("vips") && PrepareExternalInputs(folder, true, false);
    const bool magick = HasProgram("convert") && PrepareExternalInputs(folder, false, true);
    if (!vips && !magick)
        return;
    const std::string f = folder + "/";
    // A plain copy of the same file, taken off vips's times so that compute meets compute.
    const std::vector<CExternalJob> jobs = {
        {"copy", "copy " + f + "a.v " + f + "out.v", ""},
        {"normal", "composite2 " + f + "a.v " + f + "b.v " + f + "out.v over",
         f + "sa.mpc " + f + "sb.mpc -compose Over -composite null:"},
        {"normal 50%", "composite2 " + f + "a.v " + f + "b50.v " + f + "out.v over",
         f + "sa.mpc " + f + "sb.mpc -compose Blend -define compose:args=50 -composite null:"},
        {"multiply", "composite2 " + f + "a.v " + f + "b.v " + f + "out.v multiply",
         f + "sa.mpc " + f + "sb.mpc -compose Multiply -composite null:"},
        {"levels", "maplut " + f + "a.v " + f + "out.v " + f + "lut.v",
         f + "sa.mpc -level 10%,90%,1.5 null:"},
    };
    for (const CExternalJob& job : jobs)
    {
        struct CVariant
        {
            const char* tool;
            std::string command;
            double megapixels;
        };
        std::vector<CVariant> variants;
        if (vips)
        {
            variants.push_back(
                {"vips 1 thread", "VIPS_CONCURRENCY=1 vips " + job.vips, MEGAPIXELS});
            variants.push_back({"vips all threads", "vips " + job.vips, MEGAPIXELS});
        }
        if (magick && !job.magick.empty())
            variants.push_back(
                {"magick", "convert " + job.magick, MAGICK_SIDE * double(MAGICK_SIDE) / 1e6});
        for (const CVariant& v : variants)
        {
            std::string name = std::string(v.tool) + " " + job.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [v, name](benchmark::State& state)
                                         {
                                             for (auto _ : state)
                                             {
                                                 int ok = 0;
                                                 double s = Seconds([&] { ok = Run(v.command); });
                                                 if (!ok)
                                                 {
                                                     state.SkipWithError("the program failed");
                                                     return;
                                                 }
                                                 state.SetIterationTime(s);
                                                 g_seconds[name].Add(s * MEGAPIXELS / v.megapixels);
                                             }
                                             state.counters["MPixel/s"] = benchmark::Counter(
                                                 v.megapixels * state.iterations(),
                                                 benchmark::Counter::kIsRate);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->UseManualTime();
        }
    }
}

void PrintRatios()
{
    std::printf("\nmemcpy: one core %.1f GB/s, all cores %.1f GB/s (bytes read and written); %d "
                "workers\n",
                g_memcpyOneCore / 1e9, g_memcpyAllCores / 1e9, AllWorkers());
    std::printf("\n%-11s %9s %8s %9s %8s %11s %11s %11s %11s\n", "job", "1 wkr MP/s", "of 1 cpu",
                "all MP/s", "of all", "1w/vips 1", "all/vips all", "1w/magick", "all/magick");
    auto seconds = [](const std::string& name)
    {
        auto it = g_seconds.find(name);
        return it == g_seconds.end() ? 0.0 : it->second.Mean();
    };
    bool belowCopy = false;
    for (const char* job : {"normal", "normal 50%", "multiply", "levels"})
    {
        const double one = seconds(JobName(job, 1));
        const double all = seconds(JobName(job, AllWorkers()));
        if (one <= 0)
            continue;
        // Bytes a pixel moves: a composite reads two RGB objects and writes one, Levels reads
        // and writes one.
        const double bytes = std::string(job) == "levels" ? 6.0 : 9.0;
        const double moved = bytes * MEGAPIXELS * 1e6;
        std::printf("%-11s %9.1f %7.0f%% %9.1f %7.0f%%", job, MEGAPIXELS / one,
                    g_memcpyOneCore > 0 ? 100.0 * moved / one / g_memcpyOneCore : 0.0,
                    all > 0 ? MEGAPIXELS / all : 0.0,
                    all > 0 && g_memcpyAllCores > 0 ? 100.0 * moved / all / g_memcpyAllCores : 0.0);
        // vips's time less its plain copy of the same file, so that compute meets compute.
        // A time at or below the copy's leaves no compute to compare: -1 marks it.
        auto vips = [&](const char* tool)
        {
            const double other = seconds(std::string(tool) + job);
            const double copy = seconds(std::string(tool) + "copy");
            if (other <= 0)
                return 0.0;
            return other - copy > 0 ? other - copy : -1.0;
        };
        const double magick = seconds(std::string("magick ") + job);
        const double ratios[] = {vips("vips 1 thread "), vips("vips all threads "), magick, magick};
        const double kiln[] = {one, all, one, all};
        for (int i = 0; i < 4; ++i)
        {
            if (ratios[i] < 0 && kiln[i] > 0)
            {
                std::printf(" %10s*", "-");
                belowCopy = true;
            }
            else if (ratios[i] <= 0 || kiln[i] <= 0)
                std::printf(" %11s", "-");
            else
                std::printf(" %11.2f", ratios[i] / kiln[i]);
        }
        std::printf("\n");
    }
    std::printf("(share of memcpy = bytes the job moves a second over memcpy's on one core, and "
                "with all workers over memcpy's on all cores; ratio = kiln's speed over the "
                "other program's, both in megapixels a second)\n");
    if (belowCopy)
        std::printf("(* vips took no longer than its plain copy of the same file: a compute time "
                    "that cannot be measured above the copy)\n");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CCompositeBench& bench = CCompositeBench::Get();
    if (bench.IsReady())
        RegisterExternal(bench.Folder());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
