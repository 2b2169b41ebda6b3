// Writes the LRG reader's seed inputs with kiln's own LRG writer: a few small pyramids.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/lrg_engine.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdio>
#include <filesystem>
#include <vector>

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
        if (!WriteLrgObject(path.c_str(), 0, 1, 72.0, nullptr, nullptr, &object))
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
