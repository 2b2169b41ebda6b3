// Dabs per second of a soft round brush (soft edge 50, spacing 25%) at 10, 100 and 500 pixels
// on a 20,000 x 20,000 RGB object: painted live in the Direct mode at level 0 and in the Kiln
// mode at level 3, and, in the Kiln mode, the same stroke replayed from the journal into the
// tiles under it at the level it was painted on. Each with one worker and with one per core. In
// the same run GIMP's paintbrush paints the same stroke on an image of the same size when GIMP
// is installed; its figure is a whole-process time less that of the same process without the
// stroke.
#include "bench/support/bench_engine.h"
#include "kiln/app/batch_services.h"
#include "kiln/app/composition_root.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{

constexpr int SIDE = 20000;
constexpr double SPACING = 0.25;

class CPaintEngine
{
public:
    CPaintEngine()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "paint-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        const std::string swap = m_folder + "/Kiln.swp";
        InstallBatchServices();
        // The engine's parts that painting uses (StartEngine would also want the resource
        // folder beside the program for the contrast tables, which a soft round brush never
        // reads).
        m_ready = BuildProductTable() && InitTileMemory(1024L * 1024, swap.c_str(), swap.c_str()) &&
                  InitLevelGlobals() && RegisterToneAndMaskOperations() &&
                  RegisterStrokeOperations();
        BuildFalloffTable();
        m_ready = m_ready && CreateDabScratchTiles();
        m_ready = m_tables.Install() && m_ready;
    }
    ~CPaintEngine()
    {
        m_tables.Remove();
        FreeDabScratchTiles();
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

private:
    // Made first and deleted last.
    CTileMemory m_tiles;
    bool m_ready = false;
    std::string m_folder;
    CBenchOperationTables m_tables;
};

CPaintEngine& Engine()
{
    static CPaintEngine engine;
    return engine;
}

// The stroke: horizontal runs joined end to end (a serpentine), with a dab every quarter of the
// brush size along it. The same polyline goes to GIMP.
struct CStroke
{
    int size = 0;
    int runs = 0;
    double runLength = 0;
    double gap = 0;
    double margin = 0;
    std::vector<CRealPoint> centres;
    std::vector<CIntRect> runRects;
    // The dabs of the whole runs, as GIMP paints them.
    int wholeRunDabs = 0;
};

CStroke MakeStroke(int size, int dabs, int side)
{
    CStroke s;
    s.size = size;
    s.margin = size + 20.0;
    s.gap = size * 1.5;
    s.runLength = std::min(side - 2 * s.margin, dabs * SPACING * size);
    const double total = dabs * SPACING * size;
    // Enough runs for the dabs even when the runs wrap onto one row; the unused ones are
    // dropped below.
    s.runs = std::max(1, static_cast<int>(std::ceil(total / s.runLength)) + 1);
    // The polyline's corners.
    std::vector<CRealPoint> corners;
    // Runs that would leave the image start again at its top, over the paint already there.
    const int rows = std::max(1, static_cast<int>((side - 2 * s.margin) / s.gap));
    for (int i = 0; i < s.runs; ++i)
    {
        const double y = s.margin + (i % rows) * s.gap;
        const double a = s.margin;
        const double b = s.margin + s.runLength;
        corners.emplace_back(i % 2 == 0 ? a : b, y);
        corners.emplace_back(i % 2 == 0 ? b : a, y);
    }
    const double step = SPACING * size;
    double carried = 0;
    for (std::size_t i = 0; i + 1 < corners.size() && static_cast<int>(s.centres.size()) < dabs;
         ++i)
    {
        const double dx = corners[i + 1].x - corners[i].x;
        const double dy = corners[i + 1].y - corners[i].y;
        const double length = std::hypot(dx, dy);
        s.runs = static_cast<int>(i / 2) + 1;
        if (length <= 0)
            continue;
        double t = carried;
        for (; t <= length && static_cast<int>(s.centres.size()) < dabs; t += step)
            s.centres.emplace_back(corners[i].x + dx * t / length, corners[i].y + dy * t / length);
        carried = t - length;
    }
    // What GIMP paints on the whole runs used: every quarter size along them.
    double length = 0;
    for (int i = 0; i + 1 < 2 * s.runs; ++i)
        length += std::hypot(corners[i + 1].x - corners[i].x, corners[i + 1].y - corners[i].y);
    s.wholeRunDabs = static_cast<int>(length / step) + 1;
    // The tiles under each segment: those the stroke paints and the replay makes again.
    const int half = size / 2 + 2;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(2 * s.runs); ++i)
        s.runRects.emplace_back(
            static_cast<int>(std::min(corners[i].x, corners[i + 1].x)) - half,
            static_cast<int>(std::min(corners[i].y, corners[i + 1].y)) - half,
            static_cast<int>(std::max(corners[i].x, corners[i + 1].x)) + half,
            static_cast<int>(std::max(corners[i].y, corners[i + 1].y)) + half);
    return s;
}

// Long enough that GIMP's stroke outweighs the noise of its start and of making the image.
int DabCount(int size)
{
    return size <= 10 ? 200000 : size <= 100 ? 10000 : 1000;
}

CBrushDescriptor SoftRound(int size, int level)
{
    CBrushDescriptor d;
    // Round, anti-aliased, one size, aspect 100, soft edge 50, full opacity and concentration,
    // spacing 25, one tip, no style.
    const int params[BRUSH_PARAM_COUNT] = {0, 1, size, 1,   100, 0, 50, 1, 100, 25, 0,
                                           0, 0, 0,    0, 1, 0,   100, 50, 0, 0, 0};
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        d.SetParam(i, params[i]);
    d.SetSizeScale(level);
    return d;
}

int UseWorkers(benchmark::State& state, int argument)
{
    SetTilePassWorkers(static_cast<int>(state.range(argument)));
    const int workers = GetTilePassPool().GetWorkerCount();
    state.counters["workers"] = workers;
    return workers;
}

// The object, its tiles under the stroke brought to the current step, and the nib.
struct CCanvas
{
    std::unique_ptr<CObjectLayer> object;
    std::unique_ptr<CBrushNib> nib;
};

bool MakeCanvas(CCanvas* canvas, const CStroke& stroke, int size, int level, int kiln)
{
    canvas->object.reset(new CObjectLayer(SIDE, SIDE, COLOR_MODE_RGB, CColor(255, 255, 255, 0), 3,
                                          3, kiln));
    if (!canvas->object->IsValid())
        return false;
    canvas->nib.reset(new CBrushNib(SoftRound(size, level), kiln));
    if (!canvas->nib->EnsureDabCaches())
        return false;
    if (kiln)
    {
        if (!canvas->object->RecordCheckpoint(1))
            return false;
        for (const CIntRect& r : stroke.runRects)
            if (!canvas->object->UpdateTilesInRect(level, r))
                return false;
    }
    return true;
}

bool PaintLive(CCanvas* canvas, const CStroke& stroke, int level)
{
    CObjectLayer* object = canvas->object.get();
    CTiledImage* image = object->GetLevel(level);
    const CIntRect range(0, 0, image->GetTileColumns() - 1, image->GetTileRows() - 1);
    const CColor color(40, 90, 200, 0);
    const CIntPoint footprint = canvas->nib->GetFootprint(level);
    CStrokeSample sample{};
    auto corner = [&](const CRealPoint& c)
    { return CRealPoint(c.x - footprint.x / 2.0, c.y - footprint.y / 2.0); };
    sample.m_point = corner(stroke.centres.front());
    if (!canvas->nib->BeginDabStroke(object->GetBrushTable(), object, nullptr, level, &color,
                                     COLOR_MODE_RGB, 255, &sample, &range, PAINT_BRUSH,
                                     MASK_MODE_NORMAL, 0))
        return false;
    int ok = 1;
    for (const CRealPoint& c : stroke.centres)
    {
        sample.m_point = corner(c);
        int variant = -1;
        ok = ok && canvas->nib->StampSample(&sample, &variant);
    }
    const CIntRect refresh(0, 0, image->GetWidth(), image->GetHeight());
    return canvas->nib->EndDabStroke(nullptr, &refresh) && ok;
}

// The stroke shows at its first dab's centre.
bool Painted(CCanvas* canvas, const CStroke& stroke, int level)
{
    CTiledImage* image = canvas->object->GetLevel(level);
    const CIntPoint p(static_cast<int>(stroke.centres.front().x),
                      static_cast<int>(stroke.centres.front().y));
    CTileStateStack* stack = image->GetTileStackAt(CIntPoint(p.x / TILE_SIZE, p.y / TILE_SIZE));
    if (!stack || !stack->GetPlane(2, 0))
        return false;
    CTile* blue = stack->GetPlane(2, 0);
    if (!blue->Lock())
        return false;
    const int value = blue->GetPixel(p.x % TILE_SIZE, p.y % TILE_SIZE);
    const int red = stack->GetPlane(0, 0) && stack->GetPlane(0, 0)->Lock()
                        ? stack->GetPlane(0, 0)->GetPixel(p.x % TILE_SIZE, p.y % TILE_SIZE)
                        : 255;
    if (stack->GetPlane(0, 0))
        stack->GetPlane(0, 0)->Unlock();
    blue->Unlock();
    return value > 150 && red < 150;
}

// Live: arguments size, Kiln mode (its level 3; else the Direct mode at level 0), workers.
void BM_PaintLive(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    const int kiln = static_cast<int>(state.range(1));
    const int level = kiln ? 3 : 0;
    UseWorkers(state, 2);
    const CStroke stroke = MakeStroke(size, DabCount(size), SIDE >> level);
    for (auto _ : state)
    {
        state.PauseTiming();
        CCanvas canvas;
        if (!MakeCanvas(&canvas, stroke, size, level, kiln))
        {
            state.SkipWithError("the canvas could not be made");
            return;
        }
        state.ResumeTiming();
        if (!PaintLive(&canvas, stroke, level))
        {
            state.SkipWithError("the stroke failed");
            return;
        }
        state.PauseTiming();
        if (!Painted(&canvas, stroke, level))
        {
            state.SkipWithError("the stroke left no paint");
            return;
        }
        canvas = CCanvas();
        state.ResumeTiming();
    }
    state.counters["dabs"] = static_cast<double>(stroke.centres.size());
    state.counters["dabs/s"] = benchmark::Counter(
        static_cast<double>(stroke.centres.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

// Replay: arguments size, level (0 or 3), workers. The stroke is painted live in the Kiln mode
// at the level, the level's tiles are dropped, and the timed part makes the tiles under the
// stroke again from the journal.
void BM_ReplayStroke(benchmark::State& state)
{
    if (!Engine().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    UseWorkers(state, 2);
    const CStroke stroke = MakeStroke(size, DabCount(size), SIDE >> level);
    for (auto _ : state)
    {
        state.PauseTiming();
        CCanvas canvas;
        if (!MakeCanvas(&canvas, stroke, size, level, 1) || !PaintLive(&canvas, stroke, level))
        {
            state.SkipWithError("the stroke could not be painted");
            return;
        }
        canvas.object->DiscardLevelTiles(level);
        state.ResumeTiming();
        for (const CIntRect& r : stroke.runRects)
            if (!canvas.object->UpdateTilesInRect(level, r))
            {
                state.SkipWithError("the replay failed");
                return;
            }
        state.PauseTiming();
        if (!Painted(&canvas, stroke, level))
        {
            state.SkipWithError("the replay left no paint");
            return;
        }
        canvas = CCanvas();
        state.ResumeTiming();
    }
    state.counters["dabs"] = static_cast<double>(stroke.centres.size());
    state.counters["dabs/s"] = benchmark::Counter(
        static_cast<double>(stroke.centres.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

bool HasGimp()
{
    return std::system("command -v gimp >/dev/null 2>&1") == 0;
}

// One GIMP process: the script, then the stroke (runs 0: none); seconds of the whole process.
double RunGimp(const CStroke& stroke, int runs)
{
    std::ifstream in(GIMP_STROKE_SCRIPT);
    std::stringstream script;
    script << in.rdbuf();
    std::ostringstream call;
    call << "(kiln-bench-stroke " << SIDE << " " << SIDE << " " << stroke.size << " " << runs << " "
         << stroke.runLength << " " << stroke.gap << ")";
    const std::string scriptPath = Engine().Folder() + "/stroke.scm";
    std::ofstream(scriptPath) << "(begin " << script.str() << " " << call.str() << ")";
    const std::string command = "HOME=" + Engine().Folder() +
                                " gimp -i --batch-interpreter plug-in-script-fu-eval -b "
                                "\"$(cat " +
                                scriptPath + ")\" -b '(gimp-quit 0)' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    return status == 0 ? std::chrono::duration<double>(end - start).count() : -1;
}

// GIMP: argument size. Each iteration times GIMP without the stroke and with it; the rate
// counts the stroke's dabs over the difference.
void BM_GimpPaintbrush(benchmark::State& state)
{
    if (!HasGimp())
    {
        state.SkipWithError("GIMP is not installed");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    const CStroke stroke = MakeStroke(size, DabCount(size), SIDE);
    double strokeSeconds = 0;
    for (auto _ : state)
    {
        const double empty = RunGimp(stroke, 0);
        const double painted = RunGimp(stroke, stroke.runs);
        if (empty < 0 || painted < 0)
        {
            state.SkipWithError("GIMP failed");
            return;
        }
        strokeSeconds += std::max(painted - empty, 1e-6);
        state.SetIterationTime(painted - empty);
    }
    state.counters["dabs"] = static_cast<double>(stroke.wholeRunDabs);
    state.counters["dabs/s"] =
        static_cast<double>(stroke.wholeRunDabs) * state.iterations() / strokeSeconds;
}

} // namespace

BENCHMARK(BM_PaintLive)
    ->ArgsProduct({{10, 100, 500}, {0, 1}, {1, 0}})
    ->ArgNames({"size", "kiln", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReplayStroke)
    ->ArgsProduct({{10, 100, 500}, {0, 3}, {1, 0}})
    ->ArgNames({"size", "level", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_GimpPaintbrush)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->ArgName("size")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
