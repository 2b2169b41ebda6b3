// A 20,000 x 20,000 RGB composition of five objects with recorded histories. The view
// benchmarks bring a 1,600 x 1,200 view of a Kiln-mode document up to date at view level 0 and
// at view level 3 (the proxy editing: compare the two times); the file benchmarks save the
// Direct-mode document as PXD and read it back, with the peak resident memory of each.
#include "bench/support/bench_engine.h"
#include "kiln/app/composition_root.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/meter_window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace
{

constexpr int SIDE = 20000;
constexpr int VIEW_WIDTH = 1600;
constexpr int VIEW_HEIGHT = 1200;
constexpr int RECORDS_PER_OBJECT = 10;

class CQuietProgress final : public IProgress
{
public:
    int Begin(const char*, int, int) override { return 1; }
    void Step() override {}
    void End() override {}
    int PollCancel() override { return 0; }
};

class CNoFileChanges final : public IFileChangeListener
{
public:
    void OnFileChanged() override {}
};

class CNoMemoryClient final : public ITileMemoryClient
{
public:
    void OnTileMemoryChanged() override {}
    void UpdateSwapSpaceDisplay() override {}
    int IsSwapCheckOn() override { return 0; }
    long GetOpenDocumentTiles() override { return 0; }
};

class CEngine
{
public:
    CEngine()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "composition-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        InstallServices();
        g_progressService.Install(&m_progress);
        g_fileChangeService.Install(&m_files);
        g_tileMemoryClientService.Install(&m_memory);
        g_documentApplicationService.Install(&m_application);
        std::string swap = m_folder + "/Kiln.swp";
        m_ok = BuildProductTable() && BuildUnitColorLists() &&
               InitTileMemory(2L * 1024 * 1024, swap.c_str(), swap.c_str()) &&
               InitLevelGlobals() && RegisterToneAndMaskOperations();
        m_ok = m_tables.Install() && m_ok;
    }
    ~CEngine()
    {
        m_tables.Remove();
        ReleaseLevelGlobals();
        ShutdownTileMemory();
        FreeProductTable();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool IsReady() const { return m_ok; }
    std::string Path(const char* name) const { return m_folder + "/" + name; }

private:
    // Made first and deleted last.
    CTileMemory m_tiles;
    std::string m_folder;
    bool m_ok = false;
    CQuietProgress m_progress;
    CNoFileChanges m_files;
    CNoMemoryClient m_memory;
    CBenchDocumentApplication m_application;
    CBenchOperationTables m_tables;
};

CEngine& Engine()
{
    static CEngine engine;
    return engine;
}

// Ten records of channel work and one step boundary each third of them.
bool RecordHistory(CObjectLayer* object, int seed)
{
    for (int i = 0; i < RECORDS_PER_OBJECT; ++i)
    {
        const int c = (i + seed) % 3;
        int ok = 1;
        if (i % 3 == 0)
            ok = object->RecordCheckpoint(0);
        switch (i % 4)
        {
        case 0: ok = ok && object->RecordInts(OP_CHANNEL_INVERT, c); break;
        case 1: ok = ok && object->RecordInts(OP_CHANNEL_MAP, c, 200 + seed); break;
        case 2: ok = ok && object->RecordInts(OP_CHANNEL_ADD, c, (c + 1) % 3, c, -60); break;
        default: ok = ok && object->RecordInts(OP_CHANNEL_BLEND, (c + 2) % 3, c, c, 96); break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The whole-image background and four objects of 3,000 x 3,000 over it, each with a history.
CComposition* MakeDocument(int kilnMode)
{
    auto* c = new CComposition(SIDE, SIDE, 1, 300.0, 0, COLOR_MODE_RGB,
                               MakeWhiteColor(COLOR_MODE_RGB), kilnMode, nullptr);
    if (!c->GetCompositeImage())
    {
        delete c;
        return nullptr;
    }
    const CIntRect rects[5] = {CIntRect(0, 0, SIDE, SIDE), CIntRect(500, 400, 3500, 3400),
                               CIntRect(1200, 900, 4200, 3900), CIntRect(9000, 9000, 12000, 12000),
                               CIntRect(15000, 2000, 18000, 5000)};
    for (int i = 0; i < 5; ++i)
    {
        auto* object = new CObjectLayer(rects[i].Width(), rects[i].Height(), COLOR_MODE_RGB,
                                        MakeWhiteColor(COLOR_MODE_RGB), 3, 3, kilnMode);
        object->SetFillSource(1);
        if (i > 0)
            object->SetOpacity(200);
        // The background's history is one step: the others' are ten records.
        bool ok = object->IsValid() &&
                  (i == 0 ? object->RecordCheckpoint(0) && object->RecordInts(OP_CHANNEL_MAP, 0, 250)
                          : RecordHistory(object, i));
        if (!ok || !c->AddObject(object, rects[i].TopLeft()))
        {
            delete object;
            delete c;
            return nullptr;
        }
    }
    return c;
}

long PeakResidentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

long ResidentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The peak of resident memory starts again from the present.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A 1,600 x 1,200 view at the centre of the image, at the view level, brought up to date.
void BM_BringViewUpToDate(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        CComposition* c = MakeDocument(1);
        if (!c)
        {
            state.SkipWithError("the document could not be made");
            return;
        }
        c->SetViewLevel(level);
        const CIntPoint size = c->GetViewLevelSize();
        const CIntRect view((size.x - VIEW_WIDTH) / 2 > 0 ? (size.x - VIEW_WIDTH) / 2 : 0,
                            (size.y - VIEW_HEIGHT) / 2 > 0 ? (size.y - VIEW_HEIGHT) / 2 : 0, 0,
                            0);
        const CIntRect rect(view.left, view.top, view.left + VIEW_WIDTH, view.top + VIEW_HEIGHT);
        state.ResumeTiming();
        int cancelled = 0;
        if (!c->RecompositeRect(rect, 0, &cancelled, nullptr, nullptr))
            state.SkipWithError("the view could not be composited");
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
    state.counters["view pixels/s"] = benchmark::Counter(
        static_cast<double>(VIEW_WIDTH) * VIEW_HEIGHT * state.iterations(),
        benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BringViewUpToDate)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Saving the Direct-mode document (every tile already brought up to date) and reading it back.
void BM_PxdSaveAndReopen(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    CComposition* c = MakeDocument(0);
    if (!c)
    {
        state.SkipWithError("the document could not be made");
        return;
    }
    for (int i = 0; i < c->GetObjectCount(); ++i)
    {
        int cancelled = 0;
        if (!c->GetObject(i)->UpdateLevel(0, 0, &cancelled))
        {
            state.SkipWithError("the objects could not be brought up to date");
            delete c;
            return;
        }
    }
    const std::string path = Engine().Path("document.pxd");
    double saveSeconds = 0, readSeconds = 0;
    long savePeak = 0, readPeak = 0, fileBytes = 0;
    for (auto _ : state)
    {
        int cancelled = 0;
        long before = ResidentKB();
        ResetPeak();
        auto t0 = std::chrono::steady_clock::now();
        if (!WritePxdFile(c, path.c_str(), &cancelled))
            state.SkipWithError("the save failed");
        auto t1 = std::chrono::steady_clock::now();
        savePeak = PeakResidentKB() - before;
        before = ResidentKB();
        ResetPeak();
        CComposition* back = ReadPxdFile(path.c_str(), &cancelled);
        auto t2 = std::chrono::steady_clock::now();
        readPeak = PeakResidentKB() - before;
        if (!back || back->GetObjectCount() != c->GetObjectCount())
            state.SkipWithError("the reopen failed");
        delete back;
        saveSeconds = std::chrono::duration<double>(t1 - t0).count();
        readSeconds = std::chrono::duration<double>(t2 - t1).count();
        fileBytes = static_cast<long>(std::filesystem::file_size(path));
    }
    state.counters["save s"] = saveSeconds;
    state.counters["reopen s"] = readSeconds;
    state.counters["save peak MB"] = static_cast<double>(savePeak) / 1024.0;
    state.counters["reopen peak MB"] = static_cast<double>(readPeak) / 1024.0;
    state.counters["file MB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    delete c;
}

BENCHMARK(BM_PxdSaveAndReopen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
