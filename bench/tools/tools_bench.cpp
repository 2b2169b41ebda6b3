// The Bucket's and the Wand's seed fill (tolerance 32, no anti-aliasing) from one click into a
// region of half the area of a 10,000 x 10,000 RGB picture: the left part of the picture up to a
// wavy edge, uniform in colour, against a uniform right part. The fill works on the tiles of the
// object's full-resolution level under the tile budget; the peak resident memory over the start
// is reported beside the budget. In the same run vips fills the same picture from the same point
// (draw_flood --equal, in place on a .v file, less a one-pixel draw of the same file) and
// ImageMagick does -floodfill with a fuzz of 32 on the same pattern at 5,000 x 5,000, which is
// as large as its installed resource policy takes (the rates are per megapixel filled).
#include "bench/support/bench_engine.h"
#include "kiln/app/batch_services.h"
#include "kiln/app/composition_root.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/tools/seed_fill.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{

constexpr int SIDE = 10000;
constexpr int MAGICK_SIDE = 5000;
constexpr int TOLERANCE = 32;
constexpr long BUDGET_KB = 1024L * 1024;
// The region's colour, the rest's and the fill's.
constexpr std::uint8_t INSIDE[3] = {100, 120, 80};
constexpr std::uint8_t OUTSIDE[3] = {230, 230, 230};
constexpr std::uint8_t INK[3] = {255, 0, 0};

// The edge of the region in row y of a side x side picture: half the width, swinging by 15% of
// it over four periods, so that the region is half the picture and its edge is no straight line.
int EdgeAt(int y, int side)
{
    const double pi = 3.14159265358979323846;
    return static_cast<int>(side / 2.0 + 0.15 * side * std::sin(2 * pi * y * 4.0 / side));
}

long RegionPixels(int side)
{
    long n = 0;
    for (int y = 0; y < side; ++y)
        n += EdgeAt(y, side);
    return n;
}

// The seed, well inside the region.
int SeedX(int side) { return side / 50; }
int SeedY(int side) { return side / 2; }

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long StatusKB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}

// Every result by name: seconds of the fill.
std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

class CFillEngine
{
public:
    CFillEngine()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tools-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        const std::string swap = m_folder + "/Kiln.swp";
        InstallBatchServices();
        m_startKB = StatusKB("VmRSS:");
        m_ready = BuildProductTable() && InitTileMemory(BUDGET_KB, swap.c_str(), swap.c_str()) &&
                  InitLevelGlobals() && RegisterToneAndMaskOperations();
        m_ready = m_tables.Install() && m_ready;
    }
    ~CFillEngine()
    {
        m_tables.Remove();
        ReleaseLevelGlobals();
        ShutdownTileMemory();
        FreeProductTable();
        RemoveServices();
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    bool IsReady() const { return m_ready; }
    const std::string& Folder() const { return m_folder; }
    long StartKB() const { return m_startKB; }

private:
    // Made first and deleted last.
    CTileMemory m_tiles;
    bool m_ready = false;
    long m_startKB = 0;
    std::string m_folder;
    CBenchOperationTables m_tables;
};

CFillEngine& Engine()
{
    static CFillEngine engine;
    return engine;
}

// Row y of channel c of the picture.
void PictureRow(int y, int c, int side, std::uint8_t* row)
{
    const int edge = EdgeAt(y, side);
    std::memset(row, INSIDE[c], static_cast<std::size_t>(edge));
    std::memset(row + edge, OUTSIDE[c], static_cast<std::size_t>(side - edge));
}

std::unique_ptr<CObjectLayer> MakePicture()
{
    std::unique_ptr<CObjectLayer> object(
        new CObjectLayer(SIDE, SIDE, COLOR_MODE_RGB, CColor(255, 255, 255, 0), 3, 3, 0));
    if (!object->IsValid())
        return nullptr;
    std::vector<std::uint8_t> row(SIDE);
    CTiledImage* level = object->GetLevel0();
    for (int y = 0; y < SIDE; ++y)
        for (int c = 0; c < 3; ++c)
        {
            PictureRow(y, c, SIDE, row.data());
            if (!level->PutRow(y, c, row.data()))
                return nullptr;
        }
    return object;
}

// The fill reached the far end of the region's first row and stopped at its edge.
bool Filled(CObjectLayer* object, int channel, int inside, int outside)
{
    std::vector<std::uint8_t> row(SIDE);
    const int edge = EdgeAt(0, SIDE);
    return object->GetLevel0()->GetRow(0, channel, row.data()) && row[0] == inside &&
           row[static_cast<std::size_t>(edge - 1)] == inside &&
           row[static_cast<std::size_t>(edge)] == outside;
}

// Argument: 0 the Bucket, 1 the Wand.
void BM_KilnSeedFill(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int wand = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<CObjectLayer> object = MakePicture();
        if (!object)
        {
            state.SkipWithError("the picture could not be made");
            return;
        }
        state.ResumeTiming();
        int cancelled = 0;
        const CIntPoint seed(SeedX(SIDE), SeedY(SIDE));
        const auto start = std::chrono::steady_clock::now();
        const int ok =
            wand ? FloodFillMask(object.get(), seed, COLOR_MODE_RGB, TOLERANCE, 100, 0, nullptr,
                                 &cancelled, WAND_COMBINE_REPLACE)
                 : FloodFillColor(object.get(), seed, CColor(int(INK[0]), int(INK[1]), int(INK[2]), 0),
                                  COLOR_MODE_RGB, TOLERANCE, 100, 0, nullptr, &cancelled);
        const double s = Seconds(start);
        state.PauseTiming();
        if (!ok || cancelled)
        {
            state.SkipWithError("the fill failed");
            return;
        }
        if (!(wand ? Filled(object.get(), -1, 255, 0)
                   : Filled(object.get(), 0, INK[0], OUTSIDE[0])))
        {
            state.SkipWithError("the fill did not cover the region");
            return;
        }
        Results()[wand ? "kiln wand" : "kiln bucket"] = s;
        object.reset();
        state.ResumeTiming();
    }
    const double area = static_cast<double>(RegionPixels(SIDE));
    state.counters["MP filled"] = area / 1e6;
    state.counters["peak MB over start"] =
        static_cast<double>(StatusKB("VmHWM:") - Engine().StartKB()) / 1024.0;
    state.counters["budget MB"] = static_cast<double>(BUDGET_KB) / 1024.0;
}

// --- the same fill by vips and ImageMagick ---

bool HasProgram(const char* name)
{
    const std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool WritePpm(const std::string& path, int side)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", side, side);
    std::vector<std::uint8_t> planes[3];
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side) * 3);
    for (auto& p : planes)
        p.resize(static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y)
    {
        for (int c = 0; c < 3; ++c)
            PictureRow(y, c, side, planes[c].data());
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                row[static_cast<std::size_t>(x) * 3 + c] = planes[c][static_cast<std::size_t>(x)];
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

int Run(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str());
}

class CExternalFiles
{
public:
    CExternalFiles()
    {
        m_folder = Engine().Folder();
        if (m_folder.empty())
            return;
        const std::string ppm = m_folder + "/in.ppm";
        const std::string small = m_folder + "/small.ppm";
        if (!WritePpm(ppm, SIDE) || !WritePpm(small, MAGICK_SIDE))
            return;
        // Each program reads its own format, so that decoding costs next to nothing.
        if (HasProgram("vips"))
            m_vips = Run("vips copy " + ppm + " " + m_folder + "/master.v") == 0;
        if (HasProgram("convert"))
            m_magick = Run("convert " + small + " " + m_folder + "/in.mpc") == 0;
        std::error_code ignored;
        std::filesystem::remove(ppm, ignored);
        std::filesystem::remove(small, ignored);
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

std::string Ink()
{
    return std::to_string(INK[0]) + " " + std::to_string(INK[1]) + " " + std::to_string(INK[2]);
}

// vips draws into the file itself: every run starts from a fresh copy of the picture.
void BM_VipsFlood(benchmark::State& state)
{
    CExternalFiles& files = External();
    if (!files.HasVips())
    {
        state.SkipWithError("vips is not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    const std::string master = files.Folder() + "/master.v";
    const std::string work = files.Folder() + "/work.v";
    const std::string flood = "VIPS_CONCURRENCY=1 vips draw_flood " + work + " '" + Ink() + "' " +
                              std::to_string(SeedX(SIDE)) + " " + std::to_string(SeedY(SIDE)) +
                              " --equal";
    const std::string point = "VIPS_CONCURRENCY=1 vips draw_rect " + work + " '" + Ink() +
                              "' 0 0 1 1";
    for (auto _ : state)
    {
        std::filesystem::copy_file(master, work, std::filesystem::copy_options::overwrite_existing);
        auto start = std::chrono::steady_clock::now();
        const int status = Run(flood);
        const double flooded = Seconds(start);
        std::filesystem::copy_file(master, work, std::filesystem::copy_options::overwrite_existing);
        start = std::chrono::steady_clock::now();
        const int baseline = Run(point);
        const double empty = Seconds(start);
        if (status != 0 || baseline != 0)
        {
            state.SkipWithError("vips failed");
            break;
        }
        const double s = std::max(1e-3, flooded - empty);
        state.SetIterationTime(s);
        Results()["vips flood"] = s;
    }
    state.counters["MP filled"] = static_cast<double>(RegionPixels(SIDE)) / 1e6;
}

void BM_MagickFloodfill(benchmark::State& state)
{
    CExternalFiles& files = External();
    if (!files.HasMagick())
    {
        state.SkipWithError("ImageMagick is not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    const std::string in = files.Folder() + "/in.mpc";
    const std::string out = files.Folder() + "/out.mpc";
    const double fuzz = TOLERANCE * 100.0 / 255.0;
    char target[64];
    std::snprintf(target, sizeof target, "rgb(%d,%d,%d)", INSIDE[0], INSIDE[1], INSIDE[2]);
    char ink[64];
    std::snprintf(ink, sizeof ink, "rgb(%d,%d,%d)", INK[0], INK[1], INK[2]);
    const std::string env = "MAGICK_THREAD_LIMIT=1 ";
    const std::string flood = env + "convert " + in + " -fuzz " + std::to_string(fuzz) +
                              "% -fill '" + ink + "' -floodfill +" +
                              std::to_string(SeedX(MAGICK_SIDE)) + "+" +
                              std::to_string(SeedY(MAGICK_SIDE)) + " '" + target + "' " + out;
    const std::string copy = env + "convert " + in + " " + out;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        const int status = Run(flood);
        const double flooded = Seconds(start);
        start = std::chrono::steady_clock::now();
        const int baseline = Run(copy);
        const double empty = Seconds(start);
        if (status != 0 || baseline != 0)
        {
            state.SkipWithError("ImageMagick failed");
            break;
        }
        const double s = std::max(1e-3, flooded - empty);
        state.SetIterationTime(s);
        Results()["magick floodfill"] = s;
    }
    state.counters["MP filled"] = static_cast<double>(RegionPixels(MAGICK_SIDE)) / 1e6;
}

} // namespace

BENCHMARK(BM_KilnSeedFill)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("wand")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VipsFlood)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagickFloodfill)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Megapixels of the region filled a second, and kiln's rate over each program's.
    const double kilnArea = static_cast<double>(RegionPixels(SIDE)) / 1e6;
    const double magickArea = static_cast<double>(RegionPixels(MAGICK_SIDE)) / 1e6;
    auto rate = [&](const char* name, double area)
    {
        auto it = Results().find(name);
        return it == Results().end() || it->second <= 0 ? 0.0 : area / it->second;
    };
    const double vips = rate("vips flood", kilnArea);
    const double magick = rate("magick floodfill", magickArea);
    std::printf("\nseed fill of a half-area region, one thread (MP filled per second; last run)\n");
    for (const char* name : {"kiln bucket", "kiln wand"})
    {
        const double kiln = rate(name, kilnArea);
        if (kiln <= 0)
            continue;
        std::printf("%-12s %9.1f MP/s", name, kiln);
        if (vips > 0)
            std::printf("   vips flood %.1f MP/s (kiln %.2fx)", vips, kiln / vips);
        if (magick > 0)
            std::printf("   magick floodfill %.1f MP/s (kiln %.2fx)", magick, kiln / magick);
        std::printf("\n");
    }
    return 0;
}
