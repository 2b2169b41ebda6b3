// CChannelCursors walks the planes of one pixel position across all channels together, and the
// byte-row kernels apply one arithmetic rule to a run of bytes, against a second run or against
// a constant, for the whole-tile operations of the tile memory.
#pragma once

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdint>

// One byte pointer per channel into locked planes: CTile planes in the plain form, CPaddedTile
// planes (whose coordinates may reach into the border) in the padded form. The cursors hold no
// locks; the caller keeps the planes locked while they are used.
template <class TPlane = CTile>
class CChannelCursors : public CCountedAllocation
{
public:
    explicit CChannelCursors(int count) : m_count(count > 0 ? count : 0)
    {
        m_cursors = static_cast<std::uint8_t**>(
            MemAlloc(sizeof(std::uint8_t*) * static_cast<std::size_t>(m_count ? m_count : 1)));
    }
    ~CChannelCursors() { MemFree(m_cursors); }
    CChannelCursors(const CChannelCursors&) = delete;
    CChannelCursors& operator=(const CChannelCursors&) = delete;

    bool IsValid() const { return m_cursors != nullptr; }
    int GetCount() const { return m_count; }
    std::uint8_t* GetCursor(int i) const { return m_cursors[i]; }

    void PointAt(TPlane* const* planes, int x, int y)
    {
        for (int i = 0; i < m_count; ++i)
            m_cursors[i] = planes[i]->GetPixelPtr(x, y);
    }
    void Advance()
    {
        for (int i = 0; i < m_count; ++i)
            ++m_cursors[i];
    }
    void Store(std::uint8_t v)
    {
        for (int i = 0; i < m_count; ++i)
            *m_cursors[i] = v;
    }
    void StoreAndAdvance(std::uint8_t v)
    {
        for (int i = 0; i < m_count; ++i)
            *m_cursors[i]++ = v;
    }
    // The mask mix of v over the source cursors' bytes by the coverage byte, into the own
    // cursors, which advance; the source cursors stay.
    template <class TSource>
    void BlendAndAdvance(std::uint8_t v, const std::uint8_t* coverage,
                         const CChannelCursors<TSource>& source)
    {
        int c = *coverage;
        for (int i = 0; i < m_count; ++i)
        {
            int old = *source.GetCursor(i);
            *m_cursors[i]++ = c == 0 ? static_cast<std::uint8_t>(old)
                              : c == 255
                                  ? v
                                  : static_cast<std::uint8_t>(old * (255 - c) / 255 + v * c / 255);
        }
    }
    // Channel indexes[i] of the level at the point, as of state s, under cursor i; 0 at the
    // first read that fails. The cursors stay.
    int ReadPixels(CIntPoint point, CTiledImage* level, const int* indexes, int s)
    {
        for (int i = 0; i < m_count; ++i)
            if (!level->ReadPixel(m_cursors[i], point, indexes[i], s))
                return 0;
        return 1;
    }
    // The grey value of the bytes under the first cursors, as many as the mode has channels;
    // then every cursor advances.
    std::uint8_t ReadGrayAndAdvance(ColorMode mode)
    {
        std::uint8_t bytes[4] = {0, 0, 0, 0};
        int k = GetModeChannelCount(mode);
        for (int i = 0; i < k && i < m_count && i < 4; ++i)
            bytes[i] = *m_cursors[i];
        std::uint8_t gray = ByteChannelsToGray(mode, bytes);
        Advance();
        return gray;
    }

private:
    std::uint8_t** m_cursors;
    std::int32_t m_count;
};

using CPaddedChannelCursors = CChannelCursors<CPaddedTile>;

// Byte-row kernels: dst changes in place over n bytes.
void AddBytes(std::uint8_t* dst, const std::uint8_t* src, int n);
void AddBytesWithOffset(std::uint8_t* dst, const std::uint8_t* src, int n, int offset);
void AddConstantBytes(std::uint8_t* dst, std::uint8_t v, int n);
void SubtractConstantBytes(std::uint8_t* dst, int v, int n);
void SubtractBytesWithOffset(std::uint8_t* dst, const std::uint8_t* src, int n, int offset);
void DifferenceBytes(std::uint8_t* dst, const std::uint8_t* src, int n);
void DifferenceConstantBytes(std::uint8_t* dst, std::uint8_t v, int n);
void MaxBytes(std::uint8_t* dst, const std::uint8_t* src, int n);
void MaxConstantBytes(std::uint8_t* dst, std::uint8_t v, int n);
void MinBytes(std::uint8_t* dst, const std::uint8_t* src, int n);
void MinConstantBytes(std::uint8_t* dst, std::uint8_t v, int n);
void ScaleBytes(std::uint8_t* dst, std::uint8_t v, int n);
void MultiplyBytes(std::uint8_t* dst, const std::uint8_t* src, int n);
void BlendBytes(std::uint8_t* dst, const std::uint8_t* src, std::uint8_t w, int n);
void BlendConstantBytes(std::uint8_t* dst, std::uint8_t v, std::uint8_t w, int n);
