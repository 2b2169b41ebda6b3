// One block of pixels as an acquire module describes it: the input's bytes, little-endian, give
// the object, the source mode and the module's figures (rectangle, planes, byte steps). The block
// memory is exactly what those figures describe (its rows, and for planes a block of rows apart
// their plane steps), so any read the row storage lets past its checks lands outside it.
#include "fuzz/support/kiln_engine.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/plugins/acquire_list.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

class CFigures
{
public:
    CFigures(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::int64_t Take(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i, ++m_at)
            if (m_at < m_size)
                v |= static_cast<std::uint64_t>(m_data[m_at]) << (8 * i);
        // Sign-extended, as the record's fields are signed.
        const int shift = 64 - 8 * bytes;
        return static_cast<std::int64_t>(v << shift) >> shift;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

constexpr std::int64_t MAX_BLOCK_BYTES = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    CFigures f(data, size);
    const int sourceMode = static_cast<int>(f.Take(1) & 0xFF) % 5;
    const int width = 1 + static_cast<int>(f.Take(1) & 0xFF) % 48;
    const int height = 1 + static_cast<int>(f.Take(1) & 0xFF) % 48;
    const int extraPlanes = static_cast<int>(f.Take(1) & 0xFF) % 3;
    const bool multi = f.Take(1) & 1;
    const auto left = static_cast<std::int16_t>(f.Take(2));
    const auto top = static_cast<std::int16_t>(f.Take(2));
    const auto right = static_cast<std::int16_t>(f.Take(2));
    const auto bottom = static_cast<std::int16_t>(f.Take(2));
    const auto loPlane = static_cast<std::int16_t>(f.Take(2));
    const auto hiPlane = static_cast<std::int16_t>(f.Take(2));
    const auto rowBytes = static_cast<std::int32_t>(f.Take(4));
    const auto colBytes = static_cast<std::int16_t>(f.Take(2));
    const auto planeBytes = static_cast<std::int32_t>(f.Take(4));

    const int colorMode = sourceMode == PLUGIN_MODE_CMYK ? COLOR_MODE_CMYK
                          : sourceMode == PLUGIN_MODE_RGB || sourceMode == PLUGIN_MODE_INDEXED
                              ? COLOR_MODE_RGB
                              : COLOR_MODE_GRAY;
    const int planes = GetModeChannelCount(colorMode) + extraPlanes;

    // What the figures describe; a module's own memory is no larger.
    const std::int64_t rows = bottom > top ? bottom - top : 0;
    std::int64_t bytes = rows * rowBytes;
    if (multi && hiPlane > loPlane && planeBytes >= rowBytes)
        bytes += static_cast<std::int64_t>(hiPlane - loPlane) * planeBytes;
    if (rows == 0 || rowBytes <= 0 || bytes <= 0 || bytes > MAX_BLOCK_BYTES)
        return 0;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31);

    std::unique_ptr<CObjectLayer> object(
        new CObjectLayer(width, height, colorMode, MakeWhiteColor(colorMode), planes, 1, 0));
    if (!object || !object->IsValid())
        return 0;
    CPlugInList list;
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 - i);
    list.SetPalette(table, table, table);
    list.SetImageMode(sourceMode);
    std::vector<std::uint8_t> rowBuffer(static_cast<std::size_t>(width));
    const CIntRect rect(left, top, right, bottom);
    const int stored =
        multi ? list.PutMultiPlaneRows(object.get(), rect, loPlane, hiPlane, block.data(), rowBytes,
                                       colBytes, planeBytes, rowBuffer.data())
              : list.PutSinglePlaneRows(object.get(), rect, loPlane, block.data(), rowBytes,
                                        colBytes, rowBuffer.data());
    // An accepted block names planes the object has.
    if (stored && (loPlane < 0 || (!multi && loPlane >= planes) ||
                   (multi && sourceMode != PLUGIN_MODE_BITMAP && hiPlane >= planes)))
        std::abort();
    return 0;
}
