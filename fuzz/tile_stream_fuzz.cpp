// The tile stream record: the input read into a tile that holds a pattern. A refused record must
// leave the pattern; an accepted one must write back and read back to the same pixels.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/tile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace {

std::vector<std::uint8_t> Pixels(CTile* tile)
{
    std::vector<std::uint8_t> pixels(TILE_BLOCK_BYTES, 0);
    if (tile->IsSolid())
        std::memset(pixels.data(), tile->GetSolidValue(), pixels.size());
    else if (tile->Lock())
    {
        std::memcpy(pixels.data(), tile->GetData(), pixels.size());
        tile->Unlock();
    }
    else
        std::abort();
    return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    std::unique_ptr<CTile> tile(new CTile);
    if (!tile->Lock())
        return 0;
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        tile->GetData()[i] = static_cast<std::uint8_t>(i * 7 + (i >> 7));
    tile->MarkDirty();
    tile->Unlock();
    std::vector<std::uint8_t> before = Pixels(tile.get());

    int file = fuzz::OpenInput(data, size);
    int read = tile->ReadStream(file);
    FileClose(file);
    if (tile->GetLockCount() != 0)
        std::abort();
    std::vector<std::uint8_t> after = Pixels(tile.get());
    if (!read)
    {
        if (after != before)
            std::abort(); // a refused record changed the tile
        return 0;
    }

    int out = fuzz::WriteAndReopen([&](int handle) { return tile->WriteStream(handle, 1); });
    if (out == NO_FILE)
        return 0;
    std::unique_ptr<CTile> back(new CTile);
    if (!back->ReadStream(out))
        std::abort(); // what we wrote cannot be read
    FileClose(out);
    if (Pixels(back.get()) != after)
        std::abort();
    return 0;
}
