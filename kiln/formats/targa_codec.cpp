#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"

#include <memory>

namespace
{

class CTargaReader
{
public:
    explicit CTargaReader(IImageSink* sink) : m_sink(sink) {}
    int Run(const char* path);

private:
    bool NextPixel(std::uint8_t* out);
    int ExpandPixel(const std::uint8_t* raw, std::uint8_t* out) const;

    IImageSink* m_sink;
    CByteReader m_in;
    CColorTable m_table;
    CImageHeader m_header;
    int m_type = 0;
    int m_depth = 0;
    int m_bytes = 0;
    int m_mapFirst = 0;
    int m_mapLength = 0;
    bool m_rle = false;
    int m_runLeft = 0;
    bool m_runRepeat = false;
    std::uint8_t m_runPixel[4] = {0, 0, 0, 0};
};

// One stored pixel in file order, whether raw or run-length packed; packets may cross rows.
bool CTargaReader::NextPixel(std::uint8_t* out)
{
    if (!m_rle)
        return m_in.Read(out, static_cast<std::size_t>(m_bytes));
    if (m_runLeft == 0)
    {
        std::uint8_t packet;
        if (!m_in.Byte(&packet))
            return false;
        m_runLeft = (packet & 0x7F) + 1;
        m_runRepeat = (packet & 0x80) != 0;
        if (m_runRepeat && !m_in.Read(m_runPixel, static_cast<std::size_t>(m_bytes)))
            return false;
    }
    --m_runLeft;
    if (m_runRepeat)
    {
        std::memcpy(out, m_runPixel, static_cast<std::size_t>(m_bytes));
        return true;
    }
    return m_in.Read(out, static_cast<std::size_t>(m_bytes));
}

int CTargaReader::ExpandPixel(const std::uint8_t* raw, std::uint8_t* out) const
{
    switch (m_header.m_colorMode)
    {
    case COLOR_MODE_INDEXED:
    {
        int index = m_depth == 16 ? (raw[0] | (raw[1] << 8)) : raw[0];
        index -= m_mapFirst;
        if (index < 0 || index >= m_mapLength)
            return FILE_CORRUPTED;
        out[0] = static_cast<std::uint8_t>(index);
        return FILE_OK;
    }
    case COLOR_MODE_GRAY:
        out[0] = raw[0];
        if (m_header.m_planes == 2)
            out[1] = raw[1];
        return FILE_OK;
    default:
        if (m_bytes == 2)
        {
            int v = raw[0] | (raw[1] << 8);
            out[0] = static_cast<std::uint8_t>((((v >> 10) & 31) * 255 + 15) / 31);
            out[1] = static_cast<std::uint8_t>((((v >> 5) & 31) * 255 + 15) / 31);
            out[2] = static_cast<std::uint8_t>(((v & 31) * 255 + 15) / 31);
            if (m_header.m_planes == 4)
                out[3] = (v & 0x8000) ? 255 : 0;
        }
        else
        {
            out[0] = raw[2];
            out[1] = raw[1];
            out[2] = raw[0];
            if (m_header.m_planes == 4)
                out[3] = raw[3];
        }
        return FILE_OK;
    }
}

int CTargaReader::Run(const char* path)
{
    if (!m_in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t h[18];
    if (!m_in.Read(h, sizeof h))
        return FILE_INVALID_FORMAT;
    int idLength = h[0];
    int mapType = h[1];
    m_type = h[2];
    m_mapFirst = h[3] | (h[4] << 8);
    m_mapLength = h[5] | (h[6] << 8);
    int mapDepth = h[7];
    int width = h[12] | (h[13] << 8);
    int height = h[14] | (h[15] << 8);
    m_depth = h[16];
    int descriptor = h[17];
    int alphaBits = descriptor & 15;
    bool rightToLeft = (descriptor & 0x10) != 0;
    bool topDown = (descriptor & 0x20) != 0;
    m_rle = m_type >= 9;
    int base = m_rle ? m_type - 8 : m_type;
    if (mapType > 1 || base < 1 || base > 3 || width == 0 || height == 0)
        return FILE_INVALID_FORMAT;
    m_header.m_width = width;
    m_header.m_height = height;
    m_header.m_resolution = 72.0;
    m_header.m_resolutionUnit = RES_PER_INCH;
    if (base == 1)
    {
        if (mapType != 1 || (m_depth != 8 && m_depth != 16) || m_mapLength == 0 ||
            m_mapLength > 256 ||
            (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32))
            return FILE_INVALID_FORMAT;
        m_header.m_colorMode = COLOR_MODE_INDEXED;
        m_header.m_planes = 1;
        m_header.m_colorTable = &m_table;
    }
    else if (base == 2)
    {
        if (m_depth != 15 && m_depth != 16 && m_depth != 24 && m_depth != 32)
            return FILE_INVALID_FORMAT;
        m_header.m_colorMode = COLOR_MODE_RGB;
        // The descriptor's attribute bits are the alpha: 8 of a 32-bit pixel, or the top bit of
        // a 16-bit one.
        m_header.m_planes =
            (m_depth == 32 && alphaBits == 8) || (m_depth == 16 && alphaBits == 1) ? 4 : 3;
        m_header.m_alpha = m_header.m_planes == 4;
    }
    else
    {
        if (m_depth != 8 && m_depth != 16)
            return FILE_INVALID_FORMAT;
        m_header.m_colorMode = COLOR_MODE_GRAY;
        m_header.m_planes = m_depth == 16 ? 2 : 1;
        m_header.m_alpha = m_header.m_planes == 2;
    }
    m_bytes = (m_depth + 7) / 8;
    if (!m_in.Skip(idLength))
        return FILE_CORRUPTED;
    if (mapType == 1 && base != 1)
    {
        // A map beside true-colour or grey pixels is not used; only its bytes are passed.
        if (!m_in.Skip(static_cast<std::int64_t>(m_mapLength) * ((mapDepth + 7) / 8)))
            return FILE_CORRUPTED;
    }
    else if (mapType == 1)
    {
        int entryBytes = (mapDepth + 7) / 8;
        for (int i = 0; i < m_mapLength; ++i)
        {
            std::uint8_t e[4] = {0, 0, 0, 0};
            if (!m_in.Read(e, static_cast<std::size_t>(entryBytes)))
                return FILE_CORRUPTED;
            if (entryBytes == 2)
            {
                int v = e[0] | (e[1] << 8);
                m_table.SetEntry(i, static_cast<std::uint8_t>((((v >> 10) & 31) * 255 + 15) / 31),
                                 static_cast<std::uint8_t>((((v >> 5) & 31) * 255 + 15) / 31),
                                 static_cast<std::uint8_t>(((v & 31) * 255 + 15) / 31));
            }
            else
                m_table.SetEntry(i, e[2], e[1], e[0]);
        }
    }
    // Raw pixels must all be in the file; packed ones need at least one byte a packet.
    std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    if (!m_rle && pixels * m_bytes > m_in.Remaining())
        return FILE_CORRUPTED;
    if (m_rle && (pixels + 127) / 128 > m_in.Remaining())
        return FILE_CORRUPTED;
    int r = m_sink->BeginImage(m_header);
    if (r != FILE_OK)
        return r;
    int planes = m_header.m_planes;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * planes);
    std::vector<std::uint8_t> plane;
    for (int i = 0; i < height; ++i)
    {
        if (m_sink->IsCancelled())
            return FILE_CANCELLED;
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t raw[4];
            if (!NextPixel(raw))
                return FILE_CORRUPTED;
            int at = rightToLeft ? width - 1 - x : x;
            r = ExpandPixel(raw, &row[static_cast<std::size_t>(at) * planes]);
            if (r != FILE_OK)
                return r;
        }
        int y = topDown ? i : height - 1 - i;
        r = PushInterleavedRow(m_sink, y, width, planes, row.data(), plane);
        if (r != FILE_OK)
            return r;
    }
    return FILE_OK;
}

// Run-length packing of one row of pixels of n bytes.
bool WritePackedRow(CByteWriter& out, const std::uint8_t* row, int width, int n)
{
    int x = 0;
    auto same = [&](int a, int b) { return std::memcmp(row + a * n, row + b * n, n) == 0; };
    while (x < width)
    {
        int run = 1;
        while (x + run < width && run < 128 && same(x, x + run))
            ++run;
        if (run > 1)
        {
            if (!out.Byte(static_cast<std::uint8_t>(0x80 | (run - 1))) ||
                !out.Write(row + x * n, static_cast<std::size_t>(n)))
                return false;
            x += run;
            continue;
        }
        int count = 1;
        while (x + count < width && count < 128 &&
               !(x + count + 1 < width && same(x + count, x + count + 1)))
            ++count;
        if (!out.Byte(static_cast<std::uint8_t>(count - 1)) ||
            !out.Write(row + x * n, static_cast<std::size_t>(count * n)))
            return false;
        x += count;
    }
    return true;
}

} // namespace

int ReadTarga(const char* path, IImageSink* sink)
{
    std::unique_ptr<CTargaReader> reader(new (std::nothrow) CTargaReader(sink));
    if (!reader)
        return FILE_OUT_OF_MEMORY;
    return reader->Run(path);
}

int WriteTarga(const char* path, const CImageHeader& header, IImageSource* source,
               const CWriteOptions& options)
{
    int planes = header.m_planes;
    bool indexed = header.m_colorMode == COLOR_MODE_INDEXED;
    bool gray = header.m_colorMode == COLOR_MODE_GRAY;
    if (!((header.m_colorMode == COLOR_MODE_RGB && (planes == 3 || planes == 4)) ||
          ((indexed || gray) && planes == 1)) ||
        (indexed && !header.m_colorTable) || header.m_width <= 0 || header.m_height <= 0 ||
        header.m_width > 65535 || header.m_height > 65535)
        return FILE_INVALID_FORMAT;
    CByteWriter out;
    if (!out.Create(path))
        return FILE_CANNOT_OPEN;
    int type = indexed ? 1 : gray ? 3 : 2;
    if (options.m_rle)
        type += 8;
    std::uint8_t h[18] = {0};
    h[1] = indexed ? 1 : 0;
    h[2] = static_cast<std::uint8_t>(type);
    if (indexed)
    {
        h[5] = 0;
        h[6] = 1; // 256 entries
        h[7] = 24;
    }
    h[12] = static_cast<std::uint8_t>(header.m_width);
    h[13] = static_cast<std::uint8_t>(header.m_width >> 8);
    h[14] = static_cast<std::uint8_t>(header.m_height);
    h[15] = static_cast<std::uint8_t>(header.m_height >> 8);
    h[16] = static_cast<std::uint8_t>(planes * 8);
    h[17] = static_cast<std::uint8_t>(0x20 | (planes == 4 ? 8 : 0));
    bool ok = out.Write(h, sizeof h);
    for (int i = 0; ok && indexed && i < 256; ++i)
    {
        const std::uint8_t* e = header.m_colorTable->GetEntry(i);
        std::uint8_t bgr[3] = {e[2], e[1], e[0]};
        ok = out.Write(bgr, 3);
    }
    if (!ok)
        return FILE_CANNOT_WRITE;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(header.m_width) * planes);
    std::vector<std::uint8_t> plane;
    for (int y = 0; y < header.m_height; ++y)
    {
        if (source->IsCancelled())
            return FILE_CANCELLED;
        int r = PullInterleavedRow(source, y, header.m_width, planes, plane, pixels.data());
        if (r != FILE_OK)
            return r;
        if (planes >= 3)
            for (int x = 0; x < header.m_width; ++x)
                std::swap(pixels[static_cast<std::size_t>(x) * planes],
                          pixels[static_cast<std::size_t>(x) * planes + 2]);
        ok = options.m_rle ? WritePackedRow(out, pixels.data(), header.m_width, planes)
                           : out.Write(pixels.data(), pixels.size());
        if (!ok)
            return FILE_CANNOT_WRITE;
    }
    return out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}
