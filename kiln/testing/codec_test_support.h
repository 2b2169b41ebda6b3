// An image held in memory plane by plane, as a reader's sink and a writer's source, for the
// tests of the readers and writers and the fuzz targets' seeds.
#pragma once

#include "kiln/color/color_table.h"
#include "kiln/formats/image_rows.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace formats_test
{

class CMemoryImage final : public IImageSink, public IImageSource
{
public:
    CMemoryImage() = default;
    CMemoryImage(int mode, int width, int height, int planes)
    {
        m_header.m_colorMode = mode;
        m_header.m_width = width;
        m_header.m_height = height;
        m_header.m_planes = planes;
        Allocate();
    }

    int BeginImage(const CImageHeader& header) override
    {
        ++m_begins;
        m_header = header;
        if (header.m_colorTable)
        {
            m_table = std::make_unique<CColorTable>();
            for (int i = 0; i < 256; ++i)
            {
                const std::uint8_t* e = header.m_colorTable->GetEntry(i);
                m_table->SetEntry(i, e[0], e[1], e[2]);
            }
            m_header.m_colorTable = m_table.get();
        }
        if (static_cast<std::int64_t>(header.m_width) * header.m_height * header.m_planes >
            m_pixelLimit)
            return FILE_OUT_OF_MEMORY;
        Allocate();
        return FILE_OK;
    }
    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        if (!Inside(row, channel))
            return FILE_CORRUPTED;
        std::copy(bytes, bytes + m_header.m_width, &At(channel, 0, row));
        ++m_rowsPut;
        return FILE_OK;
    }
    int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) override
    {
        if (!Inside(row, channel) || pass < 1 || pass > 7)
            return FILE_CORRUPTED;
        static const int start[8] = {0, 0, 4, 0, 2, 0, 1, 0};
        static const int step[8] = {1, 8, 8, 4, 4, 2, 2, 1};
        for (int x = start[pass]; x < m_header.m_width; x += step[pass])
            At(channel, x, row) = bytes[x];
        ++m_rowsPut;
        return FILE_OK;
    }
    int GetRow(int row, int channel, std::uint8_t* buffer) override
    {
        if (!Inside(row, channel))
            return FILE_CORRUPTED;
        const std::uint8_t* from = &At(channel, 0, row);
        std::copy(from, from + m_header.m_width, buffer);
        return FILE_OK;
    }

    std::uint8_t& At(int channel, int x, int y)
    {
        return m_pixels[(static_cast<std::size_t>(channel) * m_header.m_height + y) *
                            m_header.m_width +
                        x];
    }
    void SetTable(const CColorTable& table)
    {
        m_table = std::make_unique<CColorTable>();
        for (int i = 0; i < 256; ++i)
        {
            const std::uint8_t* e = table.GetEntry(i);
            m_table->SetEntry(i, e[0], e[1], e[2]);
        }
        m_header.m_colorTable = m_table.get();
    }

    CImageHeader m_header;
    std::unique_ptr<CColorTable> m_table;
    std::vector<std::uint8_t> m_pixels;
    int m_begins = 0;
    long m_rowsPut = 0;
    std::int64_t m_pixelLimit = std::int64_t(64) << 20;

private:
    void Allocate()
    {
        m_pixels.assign(static_cast<std::size_t>(m_header.m_width) * m_header.m_height *
                            m_header.m_planes,
                        0);
    }
    bool Inside(int row, int channel) const
    {
        return row >= 0 && row < m_header.m_height && channel >= 0 &&
               channel < m_header.m_planes && !m_pixels.empty();
    }
};

// A pattern every pixel of which differs from its neighbours in every channel; smooth when asked
// (for the lossy format), with indexes below `colors` for indexed images.
inline void FillPattern(CMemoryImage& image, bool smooth, int colors = 256)
{
    for (int c = 0; c < image.m_header.m_planes; ++c)
        for (int y = 0; y < image.m_header.m_height; ++y)
            for (int x = 0; x < image.m_header.m_width; ++x)
            {
                int v = smooth ? 30 + ((x * 3 + y * 2) % 160) + c * 20
                               : (x * 37 + y * 101 + c * 53 + x * y) % 256;
                image.At(c, x, y) = static_cast<std::uint8_t>(v % colors);
            }
}

} // namespace formats_test
