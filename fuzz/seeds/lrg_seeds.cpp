// Writes the LRG reader's seed inputs with kiln's own LRG writer: a few small pyramids, one of
// them with a path block.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/lrg_engine.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/lrg_internal.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{

// A grey picture per centimetre with one closed path of three anchors, through the writer that
// flattened documents use.
bool WritePathSeed()
{
    constexpr int WIDTH = 9;
    constexpr int HEIGHT = 6;
    CObjectLayer object(WIDTH, HEIGHT, COLOR_MODE_GRAY, MakeWhiteColor(COLOR_MODE_GRAY), 1, 1, 0);
    std::vector<std::uint8_t> row(WIDTH);
    for (int y = 0; y < HEIGHT; ++y)
    {
        for (int x = 0; x < WIDTH; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 20 + y * 7);
        object.GetLevel0()->PutRow(y, 0, row.data());
    }
    CPathCollection paths;
    auto* path = new CPath;
    int index = 0;
    path->AddAnchor(CRealPoint(1, 1), &index);
    path->AddAnchor(CRealPoint(7, 2), &index);
    path->AddAnchor(CRealPoint(4, 5), &index);
    path->SetClosed(1);
    if (!paths.AppendPath(path))
    {
        delete path;
        return false;
    }
    CLrgChannelRecord channels(1, COLOR_MODE_GRAY);
    CLrgWriter writer;
    std::string file = fuzz::SeedPath("lrg_reader", "gray-path.lrg");
    std::filesystem::remove(file);
    if (writer.Begin(file.c_str(), object.GetLevel0(), false, false, LRG_MAX_LEVELS, channels,
                     RES_PER_CM, 47.25, 0, nullptr) != FILE_OK)
        return false;
    writer.SetPathBlock(&paths);
    if (writer.FinishTileRow(0) != FILE_OK || writer.Finish() != FILE_OK)
    {
        writer.Abandon();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    EnsureLrgEngine();
    struct CSeed
    {
        const char* file;
        int width;
        int height;
        int mode;
        int planes;
    };
    const CSeed seeds[] = {
        {"rgb.lrg", 19, 11, COLOR_MODE_RGB, 3},
        {"gray-two-columns.lrg", 130, 3, COLOR_MODE_GRAY, 1},
        {"cmyk-alpha.lrg", 5, 7, COLOR_MODE_CMYK, 5},
    };
    for (const CSeed& seed : seeds)
    {
        CObjectLayer object(seed.width, seed.height, seed.mode, MakeWhiteColor(seed.mode),
                            seed.planes, 1, 0);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(seed.width));
        for (int c = 0; c < seed.planes; ++c)
            for (int y = 0; y < seed.height; ++y)
            {
                for (int x = 0; x < seed.width; ++x)
                    row[static_cast<std::size_t>(x)] =
                        static_cast<std::uint8_t>((x * 37 + y * 101 + c * 53) % 256);
                object.GetLevel0()->PutRow(y, c, row.data());
            }
        std::string path = fuzz::SeedPath("lrg_reader", seed.file);
        std::filesystem::remove(path);
        if (!WriteLrgObject(path.c_str(), 0, RES_PER_INCH, 72.0, nullptr, nullptr, &object))
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!WritePathSeed())
    {
        std::fprintf(stderr, "cannot write the seed with paths\n");
        return 1;
    }
    return 0;
}
