// Writes kiln's readers' seed inputs with kiln's own writers.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/kiln_engine.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

void Check(int ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "cannot write seed: %s\n", what);
        std::exit(1);
    }
}

// Opens a seed file for writing, runs the writer, closes it.
void WriteSeed(const char* target, const char* file, const std::function<int(int)>& writer)
{
    std::string path = fuzz::SeedPath(target, file);
    int handle = NO_FILE;
    Check(FileOpen(&handle, path.c_str(), OPEN_CREATE), path.c_str());
    Check(writer(handle), path.c_str());
    FileClose(handle);
}

// A plane of few runs, so that its packed record stays small.
void PaintStripes(CTile* tile, int seed)
{
    Check(tile->Lock(), "lock");
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            tile->SetPixel(x, y, static_cast<std::uint8_t>(y < 64 ? seed : (x < 32 ? 200 : 7)));
    tile->MarkDirty();
    tile->Unlock();
}

void TileSeeds()
{
    std::unique_ptr<CTile> solid(new CTile);
    solid->MakeSolid(77);
    WriteSeed("tile_stream", "seed-solid", [&](int f) { return solid->WriteStream(f, 1); });
    std::unique_ptr<CTile> stripes(new CTile);
    PaintStripes(stripes.get(), 3);
    WriteSeed("tile_stream", "seed-packed", [&](int f) { return stripes->WriteStream(f, 1); });
}

void ChannelSetSeeds()
{
    std::unique_ptr<CTileChannelSet> holes(new CTileChannelSet(3, COLOR_MODE_RGB));
    holes->SetChannelColor(2, CColor(7, 8, 9, 10));
    holes->SetChannelFlag(1, 66);
    WriteSeed("channel_set", "seed-rgb-holes", [&](int f) { return holes->Write(f); });

    std::unique_ptr<CTileChannelSet> hls(new CTileChannelSet(4, COLOR_MODE_HLS));
    hls->SetChannelColor(3, CColor(120, 128, 200, 0));
    WriteSeed("channel_set", "seed-hls-spot", [&](int f) { return hls->Write(f); });

    std::unique_ptr<CTileChannelSet> gray(new CTileChannelSet(1, COLOR_MODE_GRAY));
    Check(gray->FillPlane(0, 44), "fill");
    WriteSeed("channel_set", "seed-gray-plane", [&](int f) { return gray->Write(f); });
}

void StateStackSeeds()
{
    std::unique_ptr<CTileStateStack> stack(new CTileStateStack(2, COLOR_MODE_GRAY, 4));
    stack->SetCurrentStamp(33);
    WriteSeed("state_stack", "seed-holes", [&](int f) { return stack->Write(f); });
    std::unique_ptr<CTileStateStack> pushed(new CTileStateStack(3, COLOR_MODE_CMYK16, 3));
    Check(pushed->PushShared(), "push");
    pushed->SetCurrentStamp(5);
    WriteSeed("state_stack", "seed-pushed", [&](int f) { return pushed->Write(f); });
}

// The stream after the four bytes that give the level's shape to the target.
void TiledImageSeeds()
{
    struct Shape
    {
        const char* name;
        int width, height, planes, mode;
    } shapes[] = {{"seed-gray-2x1", 200, 100, 1, COLOR_MODE_GRAY},
                  {"seed-rgb-1x1", 60, 60, 3, COLOR_MODE_RGB}};
    for (const Shape& s : shapes)
    {
        std::unique_ptr<CTiledImage> level(
            new CTiledImage(s.width, s.height, s.planes, s.mode, CColor(), 2));
        Check(level->IsValid(), "level");
        // The target maps byte b to 1 + b * 384 / 256 pixels.
        auto code = [](int pixels) { return static_cast<std::uint8_t>(((pixels - 1) * 256 + 383) / 384); };
        std::uint8_t shape[4] = {code(s.width), code(s.height),
                                 static_cast<std::uint8_t>(s.planes - 1),
                                 static_cast<std::uint8_t>(s.mode)};
        int cancelled = 0;
        WriteSeed("tiled_image_stream", s.name,
                  [&](int f) { return FileWrite(f, shape, 4) && level->WriteTiles(f, &cancelled); });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    fuzz::StartTileEngine();
    TileSeeds();
    ChannelSetSeeds();
    StateStackSeeds();
    TiledImageSeeds();
    return 0;
}
