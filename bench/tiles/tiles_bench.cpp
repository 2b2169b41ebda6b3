// Every tile of a 20,000 x 20,000 one-channel image (and of a half and a double size one, to show
// how the peak grows) written and read back under a 64 MB tile budget, beside the raw sequential
// speed of the disk that holds the swap file, with the peak resident memory; and locking and
// unlocking of resident tiles.
//
// The swap file goes to $KILN_BENCH_DIR, else $TMPDIR, else /tmp.
#include "kiln/app/batch_services.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

namespace
{

constexpr int IMAGE_SIZE = 20000;
constexpr long BUDGET_KB = 64 * 1024;

std::string BenchFolder()
{
    for (const char* name : {"KILN_BENCH_DIR", "TMPDIR"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "/tmp";
}

// A scratch folder that goes with everything in it.
struct CBenchFolder
{
    std::string path;
    CBenchFolder()
    {
        std::string pattern = BenchFolder() + "/kiln-bench-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~CBenchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

// Peak and current resident memory in KB, from /proc/self/status.
long StatusKB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The pixels of a tile: different for every tile and never uniform.
void FillTile(std::uint8_t* pixels, int column, int row)
{
    std::uint32_t seed = static_cast<std::uint32_t>(column * 7919 + row * 104729 + 1);
    for (int i = 0; i < TILE_BLOCK_BYTES; i += 4)
    {
        seed = seed * 1664525u + 1013904223u;
        std::memcpy(pixels + i, &seed, 4);
    }
}

std::uint64_t Sum(const std::uint8_t* pixels)
{
    std::uint64_t sum = 0;
    for (int i = 0; i < TILE_BLOCK_BYTES; i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        sum += word;
    }
    return sum;
}

// Sequential writes and reads of 16 KB blocks of one file of the image's size, the way the swap
// file is used: no flushing, so both go through the same page cache as the swap traffic.
void BM_RawDiskSequential(benchmark::State& state)
{
    CBenchFolder folder;
    long tiles = static_cast<long>(TilesForPixels(IMAGE_SIZE)) * TilesForPixels(IMAGE_SIZE);
    std::vector<std::uint8_t> block(TILE_BLOCK_BYTES);
    double writeSeconds = 0, readSeconds = 0;
    for (auto _ : state)
    {
        std::string path = folder.path + "/raw";
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            state.SkipWithError("cannot create the raw file");
            return;
        }
        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < tiles; ++i)
        {
            FillTile(block.data(), static_cast<int>(i), 0);
            if (::pwrite(fd, block.data(), block.size(), i * TILE_BLOCK_BYTES) != TILE_BLOCK_BYTES)
            {
                state.SkipWithError("raw write failed");
                ::close(fd);
                return;
            }
        }
        writeSeconds = Seconds(start);
        std::uint64_t sum = 0;
        start = std::chrono::steady_clock::now();
        for (long i = 0; i < tiles; ++i)
        {
            if (::pread(fd, block.data(), block.size(), i * TILE_BLOCK_BYTES) != TILE_BLOCK_BYTES)
            {
                state.SkipWithError("raw read failed");
                ::close(fd);
                return;
            }
            sum += Sum(block.data());
        }
        readSeconds = Seconds(start);
        benchmark::DoNotOptimize(sum);
        ::close(fd);
        ::unlink(path.c_str());
    }
    double mb = tiles * (TILE_BLOCK_BYTES / 1048576.0);
    state.counters["write_MB_per_s"] = mb / writeSeconds;
    state.counters["read_MB_per_s"] = mb / readSeconds;
    state.counters["MB"] = mb;
}

// Forgets the peak resident size so far, so that each run reports its own; the heap's free pages
// go back first, or a run would reuse those of the runs before and look smaller.
void ResetPeak()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_TileMemoryWriteRead(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    CBenchFolder folder;
    std::string swap = folder.path + "/Kiln.swp";
    // The bench's own checksums are made before the start is taken: they are no part of what
    // the tile memory holds.
    const long positions = static_cast<long>(TilesForPixels(size)) * TilesForPixels(size);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(positions), 1);
    ResetPeak();
    long startKB = StatusKB("VmRSS:");
    InstallBatchServices();
    CTileMemory memory;
    if (!memory.BuildProductTable() || !memory.Init(BUDGET_KB, swap.c_str(), swap.c_str()))
    {
        state.SkipWithError("the tile memory did not start");
        return;
    }
    double writeSeconds = 0, readSeconds = 0;
    long tiles = 0;
    long recordBytes = 0;
    long blocksTaken = 0;
    bool ok = true;
    for (auto _ : state)
    {
        std::unique_ptr<CTiledImage> level(new CTiledImage(size, size, 1, 2, CColor(), 1));
        if (!level->IsValid())
        {
            state.SkipWithError("no level");
            break;
        }
        tiles = level->GetTileCount();
        if (tiles != positions)
        {
            state.SkipWithError("unexpected grid");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; ok && r < level->GetTileRows(); ++r)
            for (int c = 0; ok && c < level->GetTileColumns(); ++c)
            {
                CTileStateStack* stack = level->GetTileStack(c, r);
                ok = stack && stack->EnsurePlane(0) && stack->GetPlane(0)->Lock();
                if (!ok)
                    break;
                CTile* plane = stack->GetPlane(0);
                FillTile(plane->GetData(), c, r);
                plane->MarkDirty();
                plane->Unlock();
            }
        writeSeconds = Seconds(start);
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
            {
                std::vector<std::uint8_t> expected(TILE_BLOCK_BYTES);
                FillTile(expected.data(), c, r);
                sums[r * level->GetTileColumns() + c] = Sum(expected.data());
            }
        start = std::chrono::steady_clock::now();
        for (int r = 0; ok && r < level->GetTileRows(); ++r)
            for (int c = 0; ok && c < level->GetTileColumns(); ++c)
            {
                CTile* plane = level->GetTileStack(c, r)->GetPlane(0);
                ok = plane->Lock();
                if (!ok)
                    break;
                // Every tile must come back as it was written.
                ok = Sum(plane->GetData()) == sums[r * level->GetTileColumns() + c];
                plane->Unlock();
            }
        readSeconds = Seconds(start);
        recordBytes = GetTileRecordBytes();
        // Blocks taken from the budget (resident or spare; the records' share is no block); the
        // rest of the peak is records.
        blocksTaken =
            BUDGET_KB / (TILE_BLOCK_BYTES / 1024) - GetTileBlocksLeft() - GetTileRecordBlocks();
    }
    long peakKB = StatusKB("VmHWM:");
    long growth = GetSwapGrowthBytes();
    memory.Shutdown();
    memory.FreeProductTable();
    if (!ok)
    {
        state.SkipWithError("a tile could not be locked or came back changed");
        return;
    }
    double mb = tiles * (TILE_BLOCK_BYTES / 1048576.0);
    state.counters["write_MB_per_s"] = mb / writeSeconds;
    state.counters["read_MB_per_s"] = mb / readSeconds;
    state.counters["image_MB"] = mb;
    state.counters["budget_MB"] = BUDGET_KB / 1024.0;
    state.counters["swap_MB"] = growth / 1048576.0;
    state.counters["peak_over_start_MB"] = (peakKB - startKB) / 1024.0;
    // The records, inside the budget: their heap bytes, per tile.
    state.counters["budget_record_bytes_per_tile"] = static_cast<double>(recordBytes) / tiles;
    // What the peak holds beyond the budget, per tile: the level's grid tables and the heap's
    // slack (the records live inside the budget).
    state.counters["bytes_per_tile"] = (peakKB - startKB - BUDGET_KB) * 1024.0 / tiles;
    // The same without the blocks, so that it does not depend on how much of the budget the
    // image filled: what each tile position costs beside its pixels.
    state.counters["record_bytes_per_tile"] =
        ((peakKB - startKB) * 1024.0 - blocksTaken * static_cast<double>(TILE_BLOCK_BYTES)) / tiles;
}

void BM_LockUnlockResident(benchmark::State& state)
{
    CBenchFolder folder;
    std::string swap = folder.path + "/Kiln.swp";
    InstallBatchServices();
    CTileMemory memory;
    if (!memory.Init(16 * 1024, swap.c_str(), swap.c_str()))
    {
        state.SkipWithError("the tile memory did not start");
        return;
    }
    std::vector<std::unique_ptr<CTile>> tiles;
    for (int i = 0; i < 64; ++i)
    {
        tiles.emplace_back(new CTile);
        tiles.back()->Lock();
        tiles.back()->MarkDirty();
        tiles.back()->Unlock();
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        CTile* tile = tiles[i++ & 63].get();
        tile->Lock();
        benchmark::DoNotOptimize(tile->GetData());
        tile->Unlock();
    }
    state.SetItemsProcessed(state.iterations());
    tiles.clear();
    memory.Shutdown();
}

} // namespace

BENCHMARK(BM_TileMemoryWriteRead)
    ->Arg(IMAGE_SIZE / 2)
    ->Arg(IMAGE_SIZE)
    ->Arg(IMAGE_SIZE * 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDiskSequential)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockUnlockResident);

BENCHMARK_MAIN();
