// The mask brush's 62-byte settings as a journal carries them: read, written back byte for byte,
// and run through the three mask-brush kernels over a small piece whose colour planes and
// coverage come from the rest of the input.
#include "fuzz/support/kiln_engine.h"

#include "kiln/paint/dab_kernels.h"
#include "kiln/paint/mask_brush_settings.h"
#include "kiln/tiles/tile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int SIDE = 8;

// Byte k of the input after the record, or 0 past its end.
std::uint8_t InputByte(const std::uint8_t* data, std::size_t size, std::size_t k)
{
    const std::size_t at = MASK_BRUSH_SETTINGS_BYTES + k;
    return at < size ? data[at] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    std::uint8_t record[MASK_BRUSH_SETTINGS_BYTES] = {};
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    const CMaskBrushSettings settings = CMaskBrushSettings::Read(record);
    std::uint8_t again[MASK_BRUSH_SETTINGS_BYTES] = {};
    settings.Write(again);
    if (std::memcmp(again, record, sizeof record) != 0)
        std::abort();

    CTile* tiles[6] = {};
    for (CTile*& tile : tiles)
        if (!(tile = NewLockedTile()))
            std::abort();
    CTile* mask = tiles[0];
    CTile* coverage = tiles[1];
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
        {
            const std::size_t k = static_cast<std::size_t>(y * SIDE + x) * 6;
            for (int t = 0; t < 6; ++t)
                tiles[t]->SetPixel(x, y, InputByte(data, size, k + t));
        }

    const DabKernel kernels[] = {&MaskBrushDabRgb, &MaskBrushDabCmyk, &MaskBrushDabGray};
    for (DabKernel kernel : kernels)
        for (int shift = 0; shift < 2; ++shift)
        {
            std::uint8_t before[SIDE][SIDE];
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x)
                    before[y][x] = mask->GetPixel(x, y);
            CDabPiece piece;
            piece.m_channelTile = mask;
            piece.m_coverageTile = coverage;
            for (int n = 0; n < 4; ++n)
                piece.m_colorPlanes[n] = tiles[2 + n];
            piece.m_width = SIDE;
            piece.m_height = SIDE;
            piece.m_shiftDown = shift;
            piece.m_maskSettings = &settings;
            kernel(piece);
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x)
                {
                    const std::uint8_t now = mask->GetPixel(x, y);
                    // Uncovered pixels keep their mask; with Shift the mask only falls.
                    if (coverage->GetPixel(x, y) == 0 && now != before[y][x])
                        std::abort();
                    if (shift && now > before[y][x])
                        std::abort();
                }
        }
    for (CTile* tile : tiles)
    {
        tile->Unlock();
        tile->Delete(1);
    }
    return 0;
}
