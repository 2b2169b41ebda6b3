// Writes Default.brs, the starter brush sets, into the brushes folder of the resource folder
// named on the command line: round hard and soft brushes of several sizes, airbrushes and a few
// brushes of the other styles, each set with a picture of strokes of its brushes.
#include "kiln/app/batch_services.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile_memory.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace
{

// The style numbers of the Style pop-up.
constexpr int STYLE_ARTISTIC = 0;
constexpr int STYLE_SHADING = 2;
constexpr int STYLE_SPONGE = 3;
constexpr int STYLE_NOISE = 4;
constexpr int STYLE_TINT = 5;
constexpr int STYLE_CONTRAST = 6;

struct BrushRow
{
    const char* name;
    int size;
    int softEdge;
    int opacity;
    int spacing;
    int style;
    int optionA;
    int optionB;
    int concentration;
    int flow;
    // Pressure sensitivity of size and of concentration, percent.
    int pressureSize;
    int pressureConcentration;
};

struct SetRow
{
    const char* name;
    const BrushRow* brushes;
    int count;
};

const BrushRow ROUND_HARD[] = {
    {"Hard 2", 2, 0, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Hard 5", 5, 0, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Hard 10", 10, 0, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Hard 20", 20, 0, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Hard 40", 40, 0, 100, 12, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Hard 80", 80, 0, 100, 10, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
};

const BrushRow ROUND_SOFT[] = {
    {"Soft 5", 5, 100, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Soft 10", 10, 100, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Soft 20", 20, 80, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Soft 40", 40, 80, 100, 12, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Soft 100", 100, 100, 100, 10, STYLE_ARTISTIC, 0, 0, 100, 0, 0, 0},
    {"Pressure Soft 20", 20, 60, 100, 15, STYLE_ARTISTIC, 0, 0, 100, 0, 80, 0},
};

const BrushRow AIRBRUSH[] = {
    {"Airbrush 20", 20, 100, 100, 10, STYLE_ARTISTIC, 0, 0, 20, 40, 0, 60},
    {"Airbrush 50", 50, 100, 100, 10, STYLE_ARTISTIC, 0, 0, 15, 40, 0, 60},
    {"Airbrush 100", 100, 100, 100, 8, STYLE_ARTISTIC, 0, 0, 10, 30, 0, 60},
};

const BrushRow STYLED[] = {
    {"Dodge", 30, 100, 40, 15, STYLE_SHADING, 1, 0, 100, 0, 0, 0},
    {"Burn", 30, 100, 40, 15, STYLE_SHADING, 0, 0, 100, 0, 0, 0},
    {"Saturate", 30, 100, 50, 15, STYLE_SPONGE, 0, 1, 100, 0, 0, 0},
    {"Desaturate", 30, 100, 50, 15, STYLE_SPONGE, 0, 0, 100, 0, 0, 0},
    {"Noise", 20, 50, 60, 15, STYLE_NOISE, 1, 0, 100, 0, 0, 0},
    {"Tint", 30, 100, 50, 15, STYLE_TINT, 0, 0, 100, 0, 0, 0},
    {"More Contrast", 30, 100, 50, 15, STYLE_CONTRAST, 1, 0, 100, 0, 0, 0},
};

const SetRow SETS[] = {
    {"Round Hard", ROUND_HARD, static_cast<int>(std::size(ROUND_HARD))},
    {"Round Soft", ROUND_SOFT, static_cast<int>(std::size(ROUND_SOFT))},
    {"Airbrush", AIRBRUSH, static_cast<int>(std::size(AIRBRUSH))},
    {"Styles", STYLED, static_cast<int>(std::size(STYLED))},
};

// The descriptor's reset values with the row's own.
CBrushDescriptor* MakeDescriptor(const BrushRow& row)
{
    auto* d = new CBrushDescriptor;
    if (!d)
        return nullptr;
    d->SetParam(BRUSH_PARAM_SHAPE, 0);
    d->SetParam(BRUSH_PARAM_ANTI_ALIASING, 1);
    d->SetParam(BRUSH_PARAM_SIZE, row.size);
    d->SetParam(BRUSH_PARAM_MIN_SIZE, row.pressureSize ? 20 : 100);
    d->SetParam(BRUSH_PARAM_ASPECT, 100);
    d->SetParam(BRUSH_PARAM_SOFT_EDGE, row.softEdge);
    d->SetParam(BRUSH_PARAM_NUM_SIZES, row.pressureSize ? 8 : 1);
    d->SetParam(BRUSH_PARAM_OPACITY, row.opacity);
    d->SetParam(BRUSH_PARAM_SPACING, row.spacing);
    d->SetParam(BRUSH_PARAM_SMOOTHING, 4);
    d->SetParam(BRUSH_PARAM_TIPS, 1);
    d->SetParam(BRUSH_PARAM_CONCENTRATION, row.concentration);
    d->SetParam(BRUSH_PARAM_FLOW, row.flow);
    d->SetParam(BRUSH_PARAM_OPTION_A, row.optionA);
    d->SetParam(BRUSH_PARAM_OPTION_B, row.optionB);
    d->SetParam(BRUSH_PARAM_STYLE, row.style);
    d->SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, row.pressureSize);
    d->SetDynamics(DYN_TARGET_CONCENTRATION, DYN_SOURCE_PRESSURE, row.pressureConcentration);
    return d;
}

// White, with one wavy stroke a brush, as thick as the brush's size allows in 64 pixels.
int DrawPicture(CThumbnail& picture, const SetRow& set)
{
    if (!picture.Clear() || !picture.Lock())
        return 0;
    const int band = (THUMBNAIL_SIZE - 8) / set.count;
    for (int b = 0; b < set.count; ++b)
    {
        const int thickness = std::clamp(set.brushes[b].size * band / 100, 1, std::max(1, band - 2));
        const int top = 4 + b * band + (band - thickness) / 2;
        for (int t = 0; t < thickness; ++t)
        {
            const int y = top + t;
            picture.DrawLine(4, y + 2, 24, y);
            picture.DrawLine(24, y, 40, y + 2);
            picture.DrawLine(40, y + 2, 59, y);
        }
    }
    picture.MarkChanged();
    picture.Unlock();
    return 1;
}

int BuildSets(CBrushSetManager& manager)
{
    for (const SetRow& row : SETS)
    {
        CThumbnail picture;
        if (!picture.IsValid() || !DrawPicture(picture, row))
            return 0;
        auto* set = new CBrushSet(row.name, &picture);
        if (!set)
            return 0;
        manager.AppendSet(set);
        for (int b = 0; b < row.count; ++b)
        {
            CBrushDescriptor* descriptor = MakeDescriptor(row.brushes[b]);
            auto* brush = descriptor ? new CNamedBrush(descriptor, row.brushes[b].name) : nullptr;
            if (!brush)
            {
                delete descriptor;
                return 0;
            }
            set->AppendBrush(brush);
        }
        if (set->GetBrushCount() != row.count)
            return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    InstallBatchServices();
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
        return 2;
    }
    // The pictures live in tiles, so the tile memory runs with a swap file of its own.
    const std::string swap = (std::filesystem::temp_directory_path() / "brush-generator.swp").string();
    CTileMemory tiles;
    if (!tiles.BuildProductTable() || !BuildUnitColorLists() ||
        !tiles.Init(64 * 16, swap.c_str(), swap.c_str()) || !AllocThumbnailBuffer())
    {
        std::fprintf(stderr, "%s: cannot start the tile memory\n", argv[0]);
        return 1;
    }
    int written = 0;
    const std::string target = std::string(argv[1]) + "/brushes/Default.brs";
    {
        CBrushSetManager manager;
        if (BuildSets(manager))
            written = ReplaceFileThrough(target.c_str(),
                                         [&](int file) { return manager.WriteSets(file); });
        // Nothing of the generator's own folder is saved on the way out.
        manager.SetModified(0);
    }
    FreeThumbnailBuffer();
    tiles.Shutdown();
    FreeUnitColorLists();
    tiles.FreeProductTable();
    if (!written)
    {
        std::fprintf(stderr, "%s: cannot write\n", target.c_str());
        return 1;
    }
    // Readable by everyone like any other file of the resource folder.
    ::chmod(target.c_str(), 0644);
    return 0;
}
