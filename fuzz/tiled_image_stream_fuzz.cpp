// The tiled-image stream (a level's tiles in the document): the first four bytes choose the
// level the document header would describe (width, height, planes, colour mode), the rest is
// the stream. A level that reads is written and read back into a level of the same shape.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    if (size < 4)
        return 0;
    // Up to three tiles a side keeps one input quick.
    int width = 1 + data[0] * 384 / 256;
    int height = 1 + data[1] * 384 / 256;
    int planes = 1 + data[2] % 5;
    int mode = data[3] % COLOR_MODE_COUNT;
    std::unique_ptr<CTiledImage> level(new CTiledImage(width, height, planes, mode, CColor(), 2));
    if (!level->IsValid())
        return 0;
    int file = fuzz::OpenInput(data + 4, size - 4);
    int cancelled = 0;
    int read = level->ReadTiles(file, &cancelled);
    FileClose(file);
    if (!read)
        return 0;
    for (int r = 0; r * 128 < height; ++r)
        for (int c = 0; c * 128 < width; ++c)
            level->GetState(c, r, 0);

    int out = fuzz::WriteAndReopen([&](int handle) { return level->WriteTiles(handle, &cancelled); });
    if (out == NO_FILE)
        return 0;
    std::unique_ptr<CTiledImage> back(new CTiledImage(width, height, planes, mode, CColor(), 2));
    if (!back->IsValid())
        std::abort();
    if (!back->ReadTiles(out, &cancelled))
        std::abort(); // what we wrote cannot be read
    FileClose(out);
    return 0;
}
