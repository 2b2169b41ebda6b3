#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"

#include <cmath>
#include <memory>

namespace
{

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_JPEG = 4;
constexpr std::uint32_t BI_PNG = 5;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

// A channel of a bit-field pixel: shift to the field's low bit and its width, scaled to 8 bits.
struct CField
{
    std::uint32_t m_mask = 0;
    int m_shift = 0;
    int m_bits = 0;

    void Set(std::uint32_t mask)
    {
        m_mask = mask;
        m_shift = 0;
        m_bits = 0;
        if (!mask)
            return;
        while (!((mask >> m_shift) & 1))
            ++m_shift;
        while (m_shift + m_bits < 32 && ((mask >> (m_shift + m_bits)) & 1))
            ++m_bits;
    }
    std::uint8_t Value(std::uint32_t pixel) const
    {
        if (!m_bits)
            return 0;
        std::uint32_t v = (pixel & m_mask) >> m_shift;
        if (m_bits >= 8)
            return static_cast<std::uint8_t>(v >> (m_bits - 8));
        std::uint32_t max = (1u << m_bits) - 1;
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

double PpmToPpi(std::int32_t ppm)
{
    return ppm > 0 ? std::round(ppm * 0.0254 * 100.0) / 100.0 : 72.0;
}

class CBmpReader
{
public:
    CBmpReader(IImageSink* sink) : m_sink(sink) {}
    int Run(const char* path);

private:
    int ReadHeader();
    int ReadPixels();
    int ReadRle();
    int Deliver(int fileRow, const std::uint8_t* pixels);

    IImageSink* m_sink;
    CByteReader m_in;
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bits = 0;
    std::uint32_t m_compression = BI_RGB;
    std::uint32_t m_dataOffset = 0;
    CField m_fields[4];
    bool m_alpha = false;
    CColorTable m_table;
    int m_colors = 0;
    CImageHeader m_header;
    std::vector<std::uint8_t> m_plane;
};

int CBmpReader::Run(const char* path)
{
    if (!m_in.Open(path))
        return FILE_CANNOT_OPEN;
    int r = ReadHeader();
    if (r != FILE_OK)
        return r;
    r = m_sink->BeginImage(m_header);
    if (r != FILE_OK)
        return r;
    if (m_compression == BI_RLE8 || m_compression == BI_RLE4)
        return ReadRle();
    return ReadPixels();
}

// The info header sizes the format defines: 12 (OS/2 1.x and Windows 2), 16 and 64 (OS/2 2.x,
// short and full), 40 (Windows 3), 52 and 56 (with colour masks), 108 (version 4) and 124
// (version 5). Any other is not a BMP.
bool IsOs2Header(std::uint32_t size)
{
    return size == 12 || size == 16 || size == 64;
}
bool IsDefinedHeader(std::uint32_t size)
{
    return IsOs2Header(size) || size == 40 || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

int CBmpReader::ReadHeader()
{
    std::uint8_t magic[2] = {0, 0};
    std::uint32_t fileSize;
    std::uint32_t reserved;
    std::uint32_t infoSize;
    if (!m_in.Read(magic, 2) || !m_in.U32(&fileSize) || !m_in.U32(&reserved) ||
        !m_in.U32(&m_dataOffset) || !m_in.U32(&infoSize))
        return magic[0] == 'B' ? FILE_CORRUPTED : FILE_INVALID_FORMAT;
    if (magic[0] != 'B' || magic[1] != 'M' || !IsDefinedHeader(infoSize))
        return FILE_INVALID_FORMAT;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bits = 0;
    std::int32_t xppm = 0;
    std::uint32_t used = 0;
    int entryBytes = 4;
    if (infoSize == 12)
    {
        std::uint16_t w, h;
        if (!m_in.U16(&w) || !m_in.U16(&h) || !m_in.U16(&planes) || !m_in.U16(&bits))
            return FILE_CORRUPTED;
        width = w;
        height = h;
        entryBytes = 3;
    }
    else if (infoSize == 16)
    {
        if (!m_in.I32(&width) || !m_in.I32(&height) || !m_in.U16(&planes) || !m_in.U16(&bits))
            return FILE_CORRUPTED;
    }
    else
    {
        std::uint32_t imageSize;
        std::int32_t yppm;
        std::uint32_t important;
        if (!m_in.I32(&width) || !m_in.I32(&height) || !m_in.U16(&planes) ||
            !m_in.U16(&bits) || !m_in.U32(&m_compression) || !m_in.U32(&imageSize) ||
            !m_in.I32(&xppm) || !m_in.I32(&yppm) || !m_in.U32(&used) || !m_in.U32(&important))
            return FILE_CORRUPTED;
        // OS/2 numbers its packings on from RLE4 differently: 3 is Huffman 1D, 4 is RLE24.
        if (infoSize == 64 && m_compression == 3)
            return RefuseUnsupported(m_sink, "OS/2 Huffman compression");
        if (infoSize == 64 && m_compression == 4)
            return RefuseUnsupported(m_sink, "OS/2 RLE24 compression");
        std::uint32_t masks[4] = {0, 0, 0, 0};
        int maskCount = 0;
        if (m_compression == BI_BITFIELDS || m_compression == BI_ALPHABITFIELDS)
            maskCount = m_compression == BI_ALPHABITFIELDS ? 4 : 3;
        if (infoSize >= 52 && infoSize != 64)
            maskCount = infoSize >= 56 ? 4 : 3;
        for (int i = 0; i < maskCount; ++i)
            if (!m_in.U32(&masks[i]))
                return FILE_CORRUPTED;
        if (m_compression == BI_BITFIELDS || m_compression == BI_ALPHABITFIELDS)
        {
            if (bits != 16 && bits != 32)
                return FILE_INVALID_FORMAT;
            for (int i = 0; i < 4; ++i)
                m_fields[i].Set(masks[i]);
            m_alpha = masks[3] != 0;
        }
        if (infoSize > 40 && !m_in.Seek(14 + static_cast<std::int64_t>(infoSize)))
            return FILE_CORRUPTED;
    }

    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN)
        return FILE_INVALID_FORMAT;
    m_topDown = height < 0;
    m_width = width;
    m_height = m_topDown ? -height : height;
    if (m_width > MAX_IMAGE_SIDE || m_height > MAX_IMAGE_SIDE)
        return FILE_INVALID_FORMAT;
    m_bits = bits;
    switch (m_compression)
    {
    case BI_RGB:
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
            bits != 32)
            return FILE_INVALID_FORMAT;
        break;
    case BI_RLE8:
        if (bits != 8 || m_topDown)
            return FILE_INVALID_FORMAT;
        break;
    case BI_RLE4:
        if (bits != 4 || m_topDown)
            return FILE_INVALID_FORMAT;
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        break;
    case BI_JPEG:
        return RefuseUnsupported(m_sink, "JPEG compression");
    case BI_PNG:
        return RefuseUnsupported(m_sink, "PNG compression");
    default:
        return FILE_INVALID_FORMAT;
    }
    if (m_compression == BI_RGB && bits == 16)
    {
        m_fields[0].Set(0x7C00);
        m_fields[1].Set(0x03E0);
        m_fields[2].Set(0x001F);
    }
    if (m_compression == BI_RGB && bits == 32)
    {
        m_fields[0].Set(0x00FF0000);
        m_fields[1].Set(0x0000FF00);
        m_fields[2].Set(0x000000FF);
    }
    m_header.m_width = m_width;
    m_header.m_height = m_height;
    m_header.m_resolution = PpmToPpi(xppm);
    m_header.m_resolutionUnit = RES_PER_INCH;
    if (bits <= 8)
    {
        std::int64_t count = used ? used : (1u << bits);
        // OS/2 headers without a count hold as many entries as fit before the pixels.
        std::int64_t room =
            (static_cast<std::int64_t>(m_dataOffset) - m_in.Position()) / entryBytes;
        if (!used && IsOs2Header(infoSize) && room >= 1 && room < count)
            count = room;
        if (count > 256 || count > (1 << bits))
            return FILE_CORRUPTED;
        std::int64_t tableEnd = m_in.Position() + count * entryBytes;
        if (tableEnd > m_dataOffset || tableEnd > m_in.Length())
            return FILE_CORRUPTED;
        for (int i = 0; i < count; ++i)
        {
            std::uint8_t e[4];
            if (!m_in.Read(e, static_cast<std::size_t>(entryBytes)))
                return FILE_CORRUPTED;
            m_table.SetEntry(i, e[2], e[1], e[0]);
        }
        m_colors = static_cast<int>(count);
        m_header.m_planes = 1;
        // A table of the 256 greys in order is how grey images are stored.
        bool gray = count == 256;
        for (int i = 0; gray && i < 256; ++i)
        {
            const std::uint8_t* e = m_table.GetEntry(i);
            gray = e[0] == i && e[1] == i && e[2] == i;
        }
        m_header.m_colorMode = gray ? COLOR_MODE_GRAY : COLOR_MODE_INDEXED;
        m_header.m_colorTable = gray ? nullptr : &m_table;
    }
    else
    {
        m_header.m_colorMode = COLOR_MODE_RGB;
        m_header.m_planes = m_alpha ? 4 : 3;
        m_header.m_alpha = m_alpha;
    }
    if (m_dataOffset > m_in.Length() || !m_in.Seek(m_dataOffset))
        return FILE_CORRUPTED;
    return FILE_OK;
}

int CBmpReader::Deliver(int fileRow, const std::uint8_t* pixels)
{
    int row = m_topDown ? fileRow : m_height - 1 - fileRow;
    if (m_bits <= 8)
        return m_sink->PutRow(row, 0, pixels);
    return PushInterleavedRow(m_sink, row, m_width, m_header.m_planes, pixels, m_plane);
}

int CBmpReader::ReadPixels()
{
    std::int64_t stride = ((static_cast<std::int64_t>(m_width) * m_bits + 31) / 32) * 4;
    if (stride * m_height > m_in.Remaining())
        return FILE_CORRUPTED;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(stride));
    int planes = m_bits <= 8 ? 1 : m_header.m_planes;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * planes);
    for (int i = 0; i < m_height; ++i)
    {
        if (m_sink->IsCancelled())
            return FILE_CANCELLED;
        if (!m_in.Read(raw.data(), raw.size()))
            return FILE_CORRUPTED;
        for (int x = 0; x < m_width; ++x)
        {
            std::uint8_t* p = &pixels[static_cast<std::size_t>(x) * planes];
            switch (m_bits)
            {
            case 1:
                p[0] = (raw[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 2:
                p[0] = (raw[x >> 2] >> (6 - 2 * (x & 3))) & 3;
                break;
            case 4:
                p[0] = (raw[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
                break;
            case 8:
                p[0] = raw[x];
                break;
            case 24:
                p[0] = raw[3 * x + 2];
                p[1] = raw[3 * x + 1];
                p[2] = raw[3 * x];
                break;
            default:
            {
                std::uint32_t v;
                if (m_bits == 16)
                    v = raw[2 * x] | (raw[2 * x + 1] << 8);
                else
                    v = raw[4 * x] | (raw[4 * x + 1] << 8) | (raw[4 * x + 2] << 16) |
                        (static_cast<std::uint32_t>(raw[4 * x + 3]) << 24);
                for (int c = 0; c < planes; ++c)
                    p[c] = m_fields[c].Value(v);
            }
            }
            if (m_bits <= 8 && p[0] >= m_colors)
                return FILE_CORRUPTED;
        }
        int r = Deliver(i, pixels.data());
        if (r != FILE_OK)
            return r;
    }
    return FILE_OK;
}

int CBmpReader::ReadRle()
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(m_width), 0);
    int fileRow = 0;
    int x = 0;
    bool four = m_compression == BI_RLE4;
    auto flush = [&](int upTo) -> int
    {
        while (fileRow < upTo && fileRow < m_height)
        {
            int r = Deliver(fileRow, row.data());
            if (r != FILE_OK)
                return r;
            std::fill(row.begin(), row.end(), 0);
            ++fileRow;
        }
        return FILE_OK;
    };
    // Some writers (ImageMagick among them) pack each row with its padding to 4 bytes, as an
    // unpacked row would be stored: pixels past the width up to there are passed over.
    const int padded =
        static_cast<int>(((static_cast<std::int64_t>(m_width) * m_bits + 31) / 32) * 32 / m_bits);
    auto put = [&](std::uint8_t index) -> bool
    {
        if (x >= padded || (x < m_width && index >= m_colors))
            return false;
        if (x < m_width)
            row[static_cast<std::size_t>(x)] = index;
        ++x;
        return true;
    };
    while (fileRow < m_height)
    {
        if (m_sink->IsCancelled())
            return FILE_CANCELLED;
        std::uint8_t count;
        std::uint8_t value;
        if (!m_in.Byte(&count) || !m_in.Byte(&value))
            return FILE_CORRUPTED;
        if (count > 0)
        {
            for (int i = 0; i < count; ++i)
            {
                std::uint8_t index = four ? ((i & 1) ? value & 15 : value >> 4) : value;
                if (!put(index))
                    return FILE_CORRUPTED;
            }
            continue;
        }
        if (value == 0)
        {
            int r = flush(fileRow + 1);
            if (r != FILE_OK)
                return r;
            x = 0;
        }
        else if (value == 1)
            return flush(m_height);
        else if (value == 2)
        {
            std::uint8_t dx, dy;
            if (!m_in.Byte(&dx) || !m_in.Byte(&dy))
                return FILE_CORRUPTED;
            if (x + dx > m_width || fileRow + dy > m_height)
                return FILE_CORRUPTED;
            if (dy > 0)
            {
                int keepX = x;
                int r = flush(fileRow + dy);
                if (r != FILE_OK)
                    return r;
                x = keepX;
            }
            x += dx;
        }
        else
        {
            int n = value;
            int bytes = four ? (n + 1) / 2 : n;
            std::uint8_t data[256];
            if (!m_in.Read(data, static_cast<std::size_t>(bytes)))
                return FILE_CORRUPTED;
            for (int i = 0; i < n; ++i)
            {
                std::uint8_t index = four ? ((i & 1) ? data[i / 2] & 15 : data[i / 2] >> 4) : data[i];
                if (!put(index))
                    return FILE_CORRUPTED;
            }
            if ((bytes & 1) && !m_in.Skip(1))
                return FILE_CORRUPTED;
        }
    }
    return FILE_OK;
}

} // namespace

int ReadBmp(const char* path, IImageSink* sink)
{
    std::unique_ptr<CBmpReader> reader(new (std::nothrow) CBmpReader(sink));
    if (!reader)
        return FILE_OUT_OF_MEMORY;
    return reader->Run(path);
}

int WriteBmp(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions&)
{
    int planes = header.m_planes;
    bool indexed = header.m_colorMode == COLOR_MODE_INDEXED;
    bool gray = header.m_colorMode == COLOR_MODE_GRAY;
    if (!((header.m_colorMode == COLOR_MODE_RGB && (planes == 3 || planes == 4)) ||
          ((indexed || gray) && planes == 1)) ||
        (indexed && !header.m_colorTable) || header.m_width <= 0 || header.m_height <= 0)
        return FILE_INVALID_FORMAT;
    int bits = planes == 1 ? 8 : planes * 8;
    std::uint32_t infoSize = planes == 4 ? 108 : 40;
    std::uint32_t tableBytes = planes == 1 ? 1024 : 0;
    std::int64_t stride = ((static_cast<std::int64_t>(header.m_width) * bits + 31) / 32) * 4;
    std::int64_t dataOffset = 14 + infoSize + tableBytes;
    std::int64_t total = dataOffset + stride * header.m_height;
    if (total > 0xFFFFFFFFll)
        return FILE_INVALID_FORMAT;
    CByteWriter out;
    if (!out.Create(path))
        return FILE_CANNOT_OPEN;
    std::int32_t ppm = static_cast<std::int32_t>(std::lround(header.m_resolutionUnit == RES_PER_CM
                                                                 ? header.m_resolution * 100.0
                                                                 : header.m_resolution / 0.0254));
    bool ok = out.Write("BM", 2) && out.U32(static_cast<std::uint32_t>(total)) && out.U32(0) &&
              out.U32(static_cast<std::uint32_t>(dataOffset)) && out.U32(infoSize) &&
              out.U32(static_cast<std::uint32_t>(header.m_width)) &&
              out.U32(static_cast<std::uint32_t>(header.m_height)) && out.U16(1) &&
              out.U16(static_cast<std::uint16_t>(bits)) &&
              out.U32(planes == 4 ? BI_BITFIELDS : BI_RGB) &&
              out.U32(static_cast<std::uint32_t>(stride * header.m_height)) &&
              out.U32(static_cast<std::uint32_t>(ppm)) && out.U32(static_cast<std::uint32_t>(ppm)) &&
              out.U32(planes == 1 ? 256 : 0) && out.U32(0);
    if (ok && planes == 4)
    {
        ok = out.U32(0x00FF0000) && out.U32(0x0000FF00) && out.U32(0x000000FF) &&
             out.U32(0xFF000000) && out.Write("BGRs", 4);
        for (int i = 0; ok && i < 12; ++i)
            ok = out.U32(0);
    }
    if (ok && indexed)
        ok = out.Flush() && header.m_colorTable->WriteBmpColorTable(out.Handle());
    else if (ok && gray)
        for (int i = 0; ok && i < 256; ++i)
        {
            std::uint8_t e[4] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                 static_cast<std::uint8_t>(i), 0};
            ok = out.Write(e, 4);
        }
    if (!ok)
        return FILE_CANNOT_WRITE;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(header.m_width) * planes);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(stride), 0);
    std::vector<std::uint8_t> plane;
    for (int y = header.m_height - 1; y >= 0; --y)
    {
        if (source->IsCancelled())
            return FILE_CANCELLED;
        int r = PullInterleavedRow(source, y, header.m_width, planes, plane, pixels.data());
        if (r != FILE_OK)
            return r;
        for (int x = 0; x < header.m_width; ++x)
        {
            const std::uint8_t* p = &pixels[static_cast<std::size_t>(x) * planes];
            if (planes == 1)
                raw[x] = p[0];
            else
            {
                std::uint8_t* q = &raw[static_cast<std::size_t>(x) * planes];
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                if (planes == 4)
                    q[3] = p[3];
            }
        }
        if (!out.Write(raw.data(), raw.size()))
            return FILE_CANNOT_WRITE;
    }
    return out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}
