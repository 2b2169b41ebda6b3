// Replaying an object's history: a journal of 50 per-channel records brought through every tile
// of a 10,000 x 10,000 RGB object at level 0 and at level 3, the Gaussian blur of radius 10, the
// median of radius 2 and the unsharp mask of radius 2 replayed over the same object, each with one worker and with all, and
// the memory the undo states of the object hold against the number of tiles touched, for two
// image sizes.
#include "kiln/app/batch_services.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{

constexpr int IMAGE_SIDE = 10000;
constexpr int RECORDS = 50;

// The engine, started once for the whole run with room for the full-size level, its spare
// states and the swap files in a private scratch folder.
class CEngine
{
public:
    CEngine()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        std::string swap = m_folder + "/Kiln.swp";
        InstallBatchServices();
        // The channel calculations' operations come with the kernels.
        RegisterToneAndMaskOperations();
        RegisterFilterOperations();
        m_ok = m_tiles.BuildProductTable() &&
               m_tiles.Init(3L * 1024 * 1024, swap.c_str(), swap.c_str()) && InitLevelGlobals();
        m_registry = new COperationRegistry;
        m_ok = m_ok && m_registry && m_registry->FillBuiltins();
        SetOperationRegistry(m_registry);
        m_compounds = new CCompoundOperationTable;
        m_ok = m_ok && m_compounds && m_compounds->FillBuiltins();
        SetCompoundTable(m_compounds);
    }
    ~CEngine()
    {
        SetOperationRegistry(nullptr);
        SetCompoundTable(nullptr);
        delete m_registry;
        delete m_compounds;
        ReleaseLevelGlobals();
        m_tiles.Shutdown();
        m_tiles.FreeProductTable();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool IsReady() const { return m_ok; }

private:
    // Made first and deleted last.
    CTileMemory m_tiles;
    std::string m_folder;
    bool m_ok = false;
    COperationRegistry* m_registry = nullptr;
    CCompoundOperationTable* m_compounds = nullptr;
};

CEngine& Engine()
{
    static CEngine engine;
    return engine;
}

// Varied pixels in every plane of one level, so that no tile is one solid value.
bool PaintLevel(CTiledImage* level)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < level->GetHeight(); ++y)
        {
            for (int x = 0; x < level->GetWidth(); ++x)
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * (c + 1) + y * 3);
            if (!level->PutRow(y, c, row.data()))
                return false;
        }
    return true;
}

// Fifty per-channel records: inversions, scalings, copies and two-source arithmetic over the
// three colour channels.
bool RecordChannelJournal(CObjectLayer* object)
{
    for (int i = 0; i < RECORDS; ++i)
    {
        int c = i % 3;
        int ok = 0;
        switch (i % 5)
        {
        case 0:
            ok = object->RecordInts(OP_CHANNEL_INVERT, c);
            break;
        case 1:
            ok = object->RecordInts(OP_CHANNEL_MAP, c, 250);
            break;
        case 2:
            ok = object->RecordInts(OP_CHANNEL_ADD, c, (c + 1) % 3, c, -100);
            break;
        case 3:
            ok = object->RecordInts(OP_CHANNEL_BLEND, (c + 2) % 3, c, c, 96);
            break;
        default:
            ok = object->RecordInts(OP_CHANNEL_DIFFERENCE, c, (c + 1) % 3, c);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

long long UndoStateBytes(CObjectLayer* object)
{
    long long planes = 0;
    for (int i = 0; i < object->GetLevelCount(); ++i)
    {
        CTiledImage* level = object->GetLevel(i);
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
                if (level->HasTile(c, r))
                    planes += level->GetTileStack(c, r)->CountPlanes();
    }
    return planes * TILE_BLOCK_BYTES;
}

// The pool for a benchmark's "workers" argument: 1, or 0 for one per core.
int UseWorkers(benchmark::State& state, int argument)
{
    SetTilePassWorkers(static_cast<int>(state.range(argument)));
    int workers = GetTilePassPool().GetWorkerCount();
    state.counters["workers"] = workers;
    return workers;
}

// Every tile of one level through the 50 records.
void BM_ReplayEveryTile(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    int levelIndex = static_cast<int>(state.range(0));
    UseWorkers(state, 1);
    long tiles = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* object = new CObjectLayer(IMAGE_SIDE, IMAGE_SIDE, COLOR_MODE_RGB, CColor(), 3, 1, 1);
        if (!object || !object->IsValid() || !PaintLevel(object->GetLevel(levelIndex)) ||
            !RecordChannelJournal(object))
        {
            delete object;
            state.SkipWithError("the object could not be set up");
            return;
        }
        state.ResumeTiming();
        int cancelled = 0;
        if (!object->UpdateLevel(levelIndex, 0, &cancelled))
            state.SkipWithError("the replay failed");
        tiles = object->GetLevel(levelIndex)->GetTileCount();
        state.PauseTiming();
        delete object;
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(tiles) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["records x tiles/s"] = benchmark::Counter(
        static_cast<double>(tiles) * RECORDS * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReplayEveryTile)
    ->ArgsProduct({{0, 3}, {1, 0}})
    ->ArgNames({"level", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One filter record replayed over every tile of level 0: 0 the Gaussian blur of radius 10 (its
// two passes), 1 the median of radius 2, 2 the unsharp mask of radius 2 (amount 100%).
void BM_FilterReplay(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int filter = static_cast<int>(state.range(0));
    UseWorkers(state, 1);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* object = new CObjectLayer(IMAGE_SIDE, IMAGE_SIDE, COLOR_MODE_RGB, CColor(), 3, 1, 1);
        const std::int32_t median[2] = {2, 0};
        const std::int32_t radius = 10;
        const std::int32_t unsharp[3] = {100, 2, 0};
        bool ok = object && object->IsValid() && PaintLevel(object->GetLevel(0));
        if (ok && filter == 0)
            ok = object->RecordOperationInts(OP_COMPOUND_GAUSSIAN_BLUR, &radius, 1);
        else if (ok && filter == 1)
            ok = object->RecordOperationInts(OP_MEDIAN, median, 2);
        else if (ok)
            ok = object->RecordOperationInts(OP_UNSHARP_MASK, unsharp, 3);
        if (!ok)
        {
            delete object;
            state.SkipWithError("the object could not be set up");
            return;
        }
        state.ResumeTiming();
        int cancelled = 0;
        if (!object->UpdateLevel(0, 0, &cancelled))
            state.SkipWithError("the replay failed");
        state.PauseTiming();
        delete object;
        state.ResumeTiming();
    }
    const char* const labels[3] = {"gaussian 10", "median 2", "unsharp 2"};
    state.SetLabel(labels[filter]);
}

BENCHMARK(BM_FilterReplay)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"filter", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Undo states after three undoable steps of per-channel records, replayed on n tiles of an
// object of the given side at level 0: they follow the tiles touched, not the image's size.
void BM_UndoStateMemory(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    int side = static_cast<int>(state.range(0));
    int touched = static_cast<int>(state.range(1));
    long long bytes = 0;
    for (auto _ : state)
    {
        auto* object = new CObjectLayer(side, side, COLOR_MODE_RGB, CColor(), 3, 4, 0);
        bool ok = object && object->IsValid();
        for (int step = 0; ok && step < 3; ++step)
            ok = object->RecordCheckpoint(0) && object->RecordInts(OP_CHANNEL_INVERT, step) &&
                 object->RecordInts(OP_CHANNEL_MAP, -1, 200);
        CTiledImage* level = ok ? object->GetLevel(0) : nullptr;
        for (int i = 0; ok && i < touched; ++i)
        {
            CIntPoint tile(i % level->GetTileColumns(), i / level->GetTileColumns());
            std::vector<std::uint8_t> row(128, static_cast<std::uint8_t>(i));
            // Varied pixels first, so the states hold real planes.
            for (int c = 0; c < 3 && ok; ++c)
                for (int y = 0; y < 128 && ok; ++y)
                    ok = level->PutRowSegment(tile.x * 128, tile.y * 128 + y, c, 128, row.data());
            ok = ok && object->UpdateTile(tile, 0, nullptr);
        }
        if (!ok)
        {
            delete object;
            state.SkipWithError("the replay failed");
            return;
        }
        bytes = UndoStateBytes(object);
        delete object;
    }
    state.counters["tiles touched"] = touched;
    state.counters["undo KB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["KB per tile"] = static_cast<double>(bytes) / 1024.0 / touched;
}

BENCHMARK(BM_UndoStateMemory)
    ->ArgNames({"side", "touched"})
    ->Args({10000, 16})
    ->Args({10000, 64})
    ->Args({10000, 256})
    ->Args({2500, 16})
    ->Args({2500, 64})
    ->Args({2500, 256})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
