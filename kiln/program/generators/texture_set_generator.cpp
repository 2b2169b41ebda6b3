// Writes Texture.txr, the starter textures, into the texture folder of the resource folder
// named on the command line: canvas weave, paper grain, noise and lines, all computed here.
#include "kiln/app/batch_services.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/paint/texture_set.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

constexpr int SIZE = 256;

// A small deterministic generator, so that every build writes the same file.
class CNoise
{
public:
    explicit CNoise(std::uint32_t seed) : m_state(seed) {}
    int Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) & 255);
    }

private:
    std::uint32_t m_state;
};

std::vector<int> NoiseField(std::uint32_t seed)
{
    CNoise noise(seed);
    std::vector<int> field(SIZE * SIZE);
    for (int& v : field)
        v = noise.Next();
    return field;
}

// A box blur that wraps at the edges, so that the texture repeats without a seam.
std::vector<int> Blurred(const std::vector<int>& field, int radius)
{
    std::vector<int> out(field.size());
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            int sum = 0;
            int n = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx, ++n)
                    sum += field[((y + dy + SIZE) % SIZE) * SIZE + (x + dx + SIZE) % SIZE];
            out[y * SIZE + x] = sum / n;
        }
    return out;
}

// Spreads the values over 0..255 around mid-grey with the given contrast.
int Stretch(int v, int low, int high)
{
    return std::clamp(low + (v - 96) * (high - low) / 64, 0, 255);
}

struct TextureRow
{
    const char* name;
    std::function<int(int x, int y)> value;
};

std::vector<TextureRow> Textures()
{
    static const std::vector<int> grain = Blurred(NoiseField(7), 1);
    static const std::vector<int> noise = NoiseField(11);
    static const std::vector<int> fibre = Blurred(NoiseField(23), 2);
    return {
        {"Canvas",
         [](int x, int y) {
             // Over-and-under threads four pixels wide, with a little grain in them.
             const int warp = (x / 4 + y / 4) % 2;
             const double across = std::sin((warp ? x : y) * M_PI / 4.0);
             return std::clamp(static_cast<int>(150 + 70 * across * across) +
                                   (grain[y * SIZE + x] - 128) / 4,
                               0, 255);
         }},
        {"Paper Grain", [](int x, int y) { return Stretch(grain[y * SIZE + x], 60, 230); }},
        {"Noise", [](int x, int y) { return noise[y * SIZE + x]; }},
        {"Fibres", [](int x, int y) { return Stretch(fibre[y * SIZE + x], 40, 240); }},
        {"Lines",
         [](int x, int y) {
             (void)x;
             return (y % 8) < 2 ? 40 : 230;
         }},
        {"Diagonal Lines", [](int x, int y) { return ((x + y) % 16) < 4 ? 30 : 220; }},
    };
}

CTextureEntry* MakeEntry(const TextureRow& row)
{
    auto* pattern = new CTexturePattern(CIntPoint(SIZE, SIZE));
    if (!pattern || !pattern->IsValid())
    {
        delete pattern;
        return nullptr;
    }
    const CIntPoint grid = pattern->GetGridSize();
    for (int r = 0; r < grid.y; ++r)
        for (int c = 0; c < grid.x; ++c)
        {
            CTile* tile = pattern->GetTile(c, r);
            if (!tile->Lock())
            {
                delete pattern;
                return nullptr;
            }
            for (int y = 0; y < TILE_SIZE; ++y)
                for (int x = 0; x < TILE_SIZE; ++x)
                    tile->SetPixel(x, y,
                                   static_cast<std::uint8_t>(row.value(128 * c + x, 128 * r + y)));
            tile->MarkDirty();
            tile->Unlock();
        }
    auto* thumbnail = new CThumbnail;
    if (!thumbnail || !pattern->RenderThumbnail(thumbnail))
    {
        delete thumbnail;
        delete pattern;
        return nullptr;
    }
    return new CTextureEntry(pattern, thumbnail, row.name);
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
    // The textures live in tiles, so the tile memory runs with a swap file of its own.
    const std::string swap =
        (std::filesystem::temp_directory_path() / "texture-generator.swp").string();
    CTileMemory tiles;
    if (!tiles.BuildProductTable() || !BuildUnitColorLists() ||
        !tiles.Init(64 * 16, swap.c_str(), swap.c_str()) || !AllocThumbnailBuffer())
    {
        std::fprintf(stderr, "%s: cannot start the tile memory\n", argv[0]);
        return 1;
    }
    int written = 0;
    const std::string target = std::string(argv[1]) + "/texture/Texture.txr";
    std::filesystem::create_directories(std::string(argv[1]) + "/texture");
    {
        CTextureSet set;
        int built = 1;
        for (const TextureRow& row : Textures())
        {
            CTextureEntry* entry = MakeEntry(row);
            if (!entry || !set.AppendEntry(entry))
            {
                delete entry;
                built = 0;
                break;
            }
        }
        if (built)
            written = ReplaceFileThrough(target.c_str(),
                                         [&](int file) { return set.WriteEntries(file); });
        // Nothing of the generator's own folder is saved on the way out.
        set.SetModified(0);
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
    ::chmod(target.c_str(), 0644);
    return 0;
}
