// A 1,600 x 1,200 view of a 20,000 x 20,000 RGB and CMYK document rendered from current tiles
// into the display buffer band by band, as a refresh of the document window does: at 1:1 (the
// tiles of level 0 under the view), and at 1:16 both from the resolution level that fits
// (level 4 at 1:1, as the Kiln mode shows it) and by subsampling a finer level (level 2
// reduced by 4). Each case in 24-bit colour and in 8-bit dithered indices. The goal is one
// 16 ms timer slice a view.
//
// BM_CmykDocumentView is the screen a user waits for: a Kiln-mode CMYK document whose textured
// object has two recorded channel operations that no tile has seen yet; the view's tiles are
// brought up to date (the history replayed on the object's tiles, the composite made) and then
// painted band by band. "paint ms" is the painting alone.
#include "bench/support/bench_engine.h"
#include "kiln/app/batch_services.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/kernels/display_render.h"
#include "kiln/kernels/ordered_dither.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/level_display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

namespace
{

constexpr int SIDE = 20000;
constexpr int VIEW_WIDTH = 1600;
constexpr int VIEW_HEIGHT = 1200;

std::uint8_t PatternAt(int x, int y, int c)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(c) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<std::uint8_t>((((x + y * (c + 1)) >> 5) + ((h >> 24) & 63)) & 255);
}

// The working separation set of a plain subtractive press: red falls with cyan, green with
// magenta, blue with yellow, so the CMYK pictures show in colour.
void FillSubtractiveSet(CGridSet* set)
{
    for (int o = 0; o < GRID_OUTPUTS; ++o)
        for (int s = 0; s < GRID_POINTS; ++s)
            for (int i = 0; i < GRID_POINTS; ++i)
                for (int j = 0; j < GRID_POINTS; ++j)
                {
                    // Rows are magenta, columns cyan, slices yellow.
                    const int n = o == 0 ? j : o == 1 ? i : s;
                    set->Grid(o, s)[i][j] = static_cast<std::uint8_t>(255 - std::min(32 * n, 255));
                }
}

class CDisplayBench
{
public:
    static CDisplayBench& Get()
    {
        static CDisplayBench bench;
        return bench;
    }
    bool IsReady() const { return m_ready; }
    ~CDisplayBench()
    {
        m_tables.Remove();
        FreeDisplayBuffer();
        FreeDitherTables();
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

private:
    CDisplayBench()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "display-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        std::string swap = m_folder + "/Kiln.swp";
        InstallBatchServices();
        g_documentApplicationService.Install(&m_application);
        m_ready = BuildProductTable() && BuildUnitColorLists() &&
                  InitTileMemory(768L * 1024, swap.c_str(), swap.c_str()) && InitLevelGlobals() &&
                  InitDitherTables() && AllocDisplayBuffer() && RegisterToneAndMaskOperations();
        m_ready = m_tables.Install() && m_ready;
        FillSubtractiveSet(&g_separationTables.m_cmyToRgb);
    }

    // Made first and deleted last.
    CTileMemory m_tiles;
    bool m_ready = false;
    std::string m_folder;
    CBenchDocumentApplication m_application;
    CBenchOperationTables m_tables;
};

// A level of side x side pixels whose tiles under the view (zoomed by zoom) are made and
// painted; the rest stay absent, as the tiles no refresh has asked for yet.
std::unique_ptr<CTiledImage> MakeLevel(int side, int mode, int zoom, CIntPoint origin)
{
    const int planes = mode == COLOR_MODE_CMYK ? 4 : 3;
    std::unique_ptr<CTiledImage> level(new CTiledImage(side, side, planes, mode, CColor(), 1));
    if (!level->IsValid())
        return nullptr;
    auto down = [zoom](int v) { return zoom >= 0 ? v >> zoom : v << -zoom; };
    const CIntRect range = level->TileRangeOfRect(
        CIntRect(down(origin.x), down(origin.y), down(origin.x + VIEW_WIDTH),
                 down(origin.y + VIEW_HEIGHT)));
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
        {
            CTileStateStack* stack = level->GetTileStack(column, row);
            for (int c = 0; stack && c < planes; ++c)
            {
                if (!stack->EnsurePlane(c))
                    return nullptr;
                CTile* plane = stack->GetPlane(c);
                if (!plane->Lock())
                    return nullptr;
                for (int y = 0; y < TILE_SIZE; ++y)
                    for (int x = 0; x < TILE_SIZE; ++x)
                        plane->SetPixel(x, y, PatternAt(column * 128 + x, row * 128 + y, c));
                plane->MarkDirty();
                plane->Unlock();
            }
        }
    return level;
}

// One view: the part of the zoomed level inside 1,600 x 1,200 from origin, band by band.
int RenderView(CTiledImage* level, CIntPoint origin, int zoom, int palette,
               const CColorTable* table)
{
    const CIntPoint zoomed(zoom >= 0 ? level->GetWidth() << zoom : level->GetWidth() >> -zoom,
                           zoom >= 0 ? level->GetHeight() << zoom : level->GetHeight() >> -zoom);
    const int width = std::min(VIEW_WIDTH, zoomed.x - origin.x);
    const int height = std::min(VIEW_HEIGHT, zoomed.y - origin.y);
    const int stride = DibStride(width, palette ? 8 : 24);
    const int rows = RowsPerBand(stride);
    const CColor fill(255, 255, 255, 0);
    for (int y = 0; y < height; y += rows)
    {
        const int n = std::min(rows, height - y);
        if (!RenderToDib(level, g_displayBuffer, stride, CIntPoint(width, n), CIntPoint(0, y),
                         CIntPoint(origin.x, origin.y + y), zoom, palette, 0, level->GetColorMode(),
                         &fill, table, 0, 0, 0))
            return 0;
        benchmark::DoNotOptimize(g_displayBuffer[0]);
    }
    return 1;
}

// args: colour mode, case (0: 1:1 of level 0, 1: level 4 at 1:1, 2: level 2 reduced by 4),
// palette flag.
void BM_RenderView(benchmark::State& state)
{
    if (!CDisplayBench::Get().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int mode = static_cast<int>(state.range(0));
    const int which = static_cast<int>(state.range(1));
    const int palette = static_cast<int>(state.range(2));
    const int levelIndex = which == 0 ? 0 : which == 1 ? 4 : 2;
    const int zoom = which == 2 ? -2 : 0;
    // Level 0 is viewed from its middle; the 1:16 views show the whole picture's top left.
    const CIntPoint origin = which == 0 ? CIntPoint(9000, 9000) : CIntPoint(0, 0);
    std::unique_ptr<CTiledImage> level = MakeLevel(SIDE >> levelIndex, mode, zoom, origin);
    if (!level)
    {
        state.SkipWithError("no memory for the level");
        return;
    }
    CColorTable table;
    table.SetGrayRamp();
    for (auto _ : state)
        if (!RenderView(level.get(), origin, zoom, palette, &table))
        {
            state.SkipWithError("a tile could not be locked");
            return;
        }
    state.SetLabel(std::string(mode == COLOR_MODE_CMYK ? "CMYK" : "RGB") +
                   (which == 0   ? " 1:1"
                    : which == 1 ? " 1:16 from level 4"
                                 : " 1:16 from level 2") +
                   (palette ? ", 8-bit dithered" : ", 24-bit"));
}

BENCHMARK(BM_RenderView)
    ->ArgsProduct({{COLOR_MODE_RGB, COLOR_MODE_CMYK}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A Kiln-mode CMYK document of one textured object covering it, painted under the view at
// level 0, with a channel addition and a blend recorded and not yet replayed.
CComposition* MakeCmykDocument(const CIntRect& view)
{
    auto* c = new CComposition(SIDE, SIDE, 1, 300.0, 0, COLOR_MODE_CMYK,
                               MakeWhiteColor(COLOR_MODE_CMYK), 1, nullptr);
    if (!c->GetCompositeImage())
    {
        delete c;
        return nullptr;
    }
    auto* object =
        new CObjectLayer(SIDE, SIDE, COLOR_MODE_CMYK, MakeWhiteColor(COLOR_MODE_CMYK), 4, 3, 1);
    bool ok = object->IsValid();
    CTiledImage* level = ok ? object->GetLevel0() : nullptr;
    const CIntRect range = ok ? level->TileRangeOfRect(view) : CIntRect();
    for (int row = range.top; ok && row <= range.bottom; ++row)
        for (int column = range.left; ok && column <= range.right; ++column)
        {
            CTileStateStack* stack = level->GetTileStack(column, row);
            for (int k = 0; ok && k < 4; ++k)
            {
                ok = stack && stack->EnsurePlane(k);
                CTile* plane = ok ? stack->GetPlane(k) : nullptr;
                ok = ok && plane->Lock();
                if (!ok)
                    break;
                for (int y = 0; y < TILE_SIZE; ++y)
                    for (int x = 0; x < TILE_SIZE; ++x)
                        plane->SetPixel(x, y, PatternAt(column * 128 + x, row * 128 + y, k));
                plane->MarkDirty();
                plane->Unlock();
            }
        }
    ok = ok && object->RecordCheckpoint(0) && object->RecordInts(OP_CHANNEL_ADD, 1, 2, 1, -60) &&
         object->RecordInts(OP_CHANNEL_BLEND, 0, 3, 0, 96);
    if (!ok || !c->AddObject(object, CIntPoint(0, 0)))
    {
        delete object;
        delete c;
        return nullptr;
    }
    return c;
}

// The view of the document, band by band, as the document window paints it.
int PaintDocumentView(CComposition* c, const CIntRect& view)
{
    const int stride = DibStride(view.Width(), 24);
    const int rows = RowsPerBand(stride);
    for (int y = 0; y < view.Height(); y += rows)
    {
        const int n = std::min(rows, view.Height() - y);
        if (!c->RenderViewToDib(g_displayBuffer, stride, CIntPoint(view.Width(), n),
                                CIntPoint(0, y), CIntPoint(view.left, view.top + y), 0, 0, 0))
            return 0;
        benchmark::DoNotOptimize(g_displayBuffer[0]);
    }
    return 1;
}

void BM_CmykDocumentView(benchmark::State& state)
{
    if (!CDisplayBench::Get().IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const CIntRect view(9000, 9000, 9000 + VIEW_WIDTH, 9000 + VIEW_HEIGHT);
    double paintSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CComposition* c = MakeCmykDocument(view);
        if (!c)
        {
            state.SkipWithError("the document could not be made");
            return;
        }
        c->SetViewLevel(0);
        state.ResumeTiming();
        int cancelled = 0;
        if (!c->RecompositeRect(view, 0, &cancelled, nullptr, nullptr))
            state.SkipWithError("the view could not be brought up to date");
        const auto paintStart = std::chrono::steady_clock::now();
        if (!PaintDocumentView(c, view))
            state.SkipWithError("a tile could not be locked");
        paintSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - paintStart).count();
        state.PauseTiming();
        // The last band must show the texture: a flat view would time a solid fill.
        bool seen[256] = {};
        int values = 0;
        for (int i = 0; i < DibStride(VIEW_WIDTH, 24); ++i)
            values += !seen[g_displayBuffer[i]] ? (seen[g_displayBuffer[i]] = true, 1) : 0;
        if (values < 32)
            state.SkipWithError("the view shows no texture");
        delete c;
        state.ResumeTiming();
    }
    state.counters["paint ms"] = 1000.0 * paintSeconds / static_cast<double>(state.iterations());
    state.SetLabel("CMYK 1:1 brought up to date and painted, 24-bit");
}

BENCHMARK(BM_CmykDocumentView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
