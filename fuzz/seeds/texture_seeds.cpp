// Writes the texture and gradient set readers' seeds with kiln's own writers: a set of a
// patterned texture over two tiles and a uniform one, an empty set, and a set of two gradients.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/kiln_engine.h"

#include "kiln/document/gradient.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/paint/texture_set.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/tiles/tile.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

void Write(const char* target, const char* name, const std::function<int(int)>& write)
{
    const std::string path = fuzz::SeedPath(target, name);
    if (!ReplaceFileThrough(path.c_str(), write))
    {
        std::fprintf(stderr, "cannot write seed %s\n", path.c_str());
        std::exit(1);
    }
}

CTextureEntry* MakeEntry(const char* name, int width, int height, bool patterned)
{
    auto* pattern = new CTexturePattern(CIntPoint(width, height));
    const CIntPoint grid = pattern->GetGridSize();
    for (int r = 0; r < grid.y; ++r)
        for (int c = 0; c < grid.x; ++c)
        {
            CTile* tile = pattern->GetTile(c, r);
            if (!patterned)
            {
                tile->Fill(128);
                continue;
            }
            if (!tile->Lock())
                std::exit(1);
            for (int y = 0; y < TILE_SIZE; ++y)
                for (int x = 0; x < TILE_SIZE; ++x)
                    tile->SetPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3 + c) & 255));
            tile->MarkDirty();
            tile->Unlock();
        }
    auto* thumbnail = new CThumbnail;
    pattern->RenderThumbnail(thumbnail);
    return new CTextureEntry(pattern, thumbnail, name);
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    fuzz::StartTileEngine();
    if (!AllocThumbnailBuffer())
        return 1;
    {
        CTextureSet set;
        set.AppendEntry(MakeEntry("Weave", 200, 40, true));
        set.AppendEntry(MakeEntry("Flat", 128, 128, false));
        set.GetEntry(1)->SetInvert(1);
        Write("textures", "seed-two-textures.txr", [&](int file) { return set.WriteEntries(file); });
        set.SetModified(0);
    }
    {
        CTextureSet set;
        Write("textures", "seed-empty.txr", [&](int file) { return set.WriteEntries(file); });
        set.SetModified(0);
    }
    {
        CGradientSet set;
        for (int g = 0; g < 2; ++g)
        {
            auto* gradient = new CGradient;
            gradient->SetName(g ? "Red Ramp" : "Grey Ramp");
            for (int i = 0; i < GRADIENT_ENTRIES; ++i)
            {
                const std::uint16_t color[4] = {static_cast<std::uint16_t>(i),
                                                static_cast<std::uint16_t>(g ? 0 : i),
                                                static_cast<std::uint16_t>(g ? 0 : i), 0};
                gradient->SetColor(i, color);
                gradient->SetOpacity(i, static_cast<std::uint8_t>(255 - i / 2));
            }
            gradient->SetShape(g);
            set.AddGradient(gradient);
        }
        Write("gradients", "seed-two-gradients.grd",
              [&](int file) { return set.WriteGradients(file); });
        CGradientSet empty;
        Write("gradients", "seed-empty.grd", [&](int file) { return empty.WriteGradients(file); });
    }
    FreeThumbnailBuffer();
    return 0;
}
