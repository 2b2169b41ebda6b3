// Macintosh PICT, version 2 (and extended version 2) files with the 512-byte header.
//
// Reading: the opcodes are walked from the picture's start, each one's data passed over by its
// published length, up to the first that carries pixels: BitsRect, BitsRgn, PackBitsRect and
// PackBitsRgn (bitmaps and 1, 2, 4 and 8-bit indexed pixel maps with their colour table; an
// 8-bit map over a grey ramp reads as grey) or DirectBitsRect and DirectBitsRgn (16 bits with
// word-packed rows, 32 bits unpacked, with the pad byte dropped, or packed by component, with
// an alpha component as an extra channel). That first image is the picture; the resolution
// comes from the extended header (or else the pixel map). Version 1 files are not read.
// Writing: extended version 2, one DirectBitsRect at 32 bits packed by component for RGB, one
// PackBitsRect at 8 bits for indexed and grey (a grey ramp table).
#include "kiln/formats/pict_format.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/big_endian.h"
#include "kiln/formats/packbits.h"

#include <cmath>
#include <memory>

namespace
{

constexpr std::uint16_t OP_CLIP = 0x0001;
constexpr std::uint16_t OP_VERSION = 0x0011;
constexpr std::uint16_t OP_HEADER = 0x0C00;
constexpr std::uint16_t OP_BITS_RECT = 0x0090;
constexpr std::uint16_t OP_BITS_RGN = 0x0091;
constexpr std::uint16_t OP_PACK_BITS_RECT = 0x0098;
constexpr std::uint16_t OP_PACK_BITS_RGN = 0x0099;
constexpr std::uint16_t OP_DIRECT_BITS_RECT = 0x009A;
constexpr std::uint16_t OP_DIRECT_BITS_RGN = 0x009B;
constexpr std::uint16_t OP_END = 0x00FF;
constexpr std::uint16_t OP_QUICKTIME = 0x8200;
constexpr std::uint16_t OP_QUICKTIME_UNCOMPRESSED = 0x8201;
constexpr int PICT_HEADER = 512;
constexpr int MAX_ROW_BYTES = 0x3FFF;

struct CPixMap
{
    bool m_pixMap = false; // false: a one-bit bitmap
    int m_rowBytes = 0;
    int m_width = 0;
    int m_height = 0;
    int m_packType = 0;
    double m_hRes = 72;
    int m_pixelSize = 1;
    int m_cmpCount = 1;
};

class CPictReader
{
public:
    explicit CPictReader(IImageSink* sink) : m_sink(sink) {}
    int Run(const char* path);

private:
    bool Skip(std::int64_t n) { return n >= 0 && n <= m_in.Remaining() && m_in.Skip(n); }
    bool SkipSized16();
    bool SkipSized32();
    int SkipOpcode(std::uint16_t op);
    int SkipPixPat();
    int ReadPixMap(bool baseAddr, CPixMap* map);
    int ReadColorTable(CColorTable* table, int* entries);
    int ReadPixels(std::uint16_t op);
    int ReadRows(const CPixMap& map, bool deliver);
    int DeliverRow(const CPixMap& map, int y, const std::uint8_t* row);

    IImageSink* m_sink;
    CByteReader m_in;
    CColorTable m_table;
    CImageHeader m_header;
    double m_headerRes = 0;
    std::vector<std::uint8_t> m_planes;
    std::vector<std::uint8_t> m_plane;
};

bool CPictReader::SkipSized16()
{
    std::uint16_t n;
    return ReadU16BE(m_in, &n) && n >= 2 && Skip(n - 2);
}

bool CPictReader::SkipSized32()
{
    std::uint32_t n;
    return ReadU32BE(m_in, &n) && Skip(n);
}

int CPictReader::ReadPixMap(bool baseAddr, CPixMap* map)
{
    if (baseAddr && !Skip(4))
        return FILE_CORRUPTED;
    std::uint8_t b[10];
    if (!m_in.Read(b, sizeof b))
        return FILE_CORRUPTED;
    int rowBytes = U16BE(b);
    map->m_pixMap = (rowBytes & 0x8000) != 0;
    map->m_rowBytes = rowBytes & MAX_ROW_BYTES;
    int top = static_cast<std::int16_t>(U16BE(b + 2));
    int left = static_cast<std::int16_t>(U16BE(b + 4));
    int bottom = static_cast<std::int16_t>(U16BE(b + 6));
    int right = static_cast<std::int16_t>(U16BE(b + 8));
    map->m_width = right - left;
    map->m_height = bottom - top;
    if (map->m_width <= 0 || map->m_height <= 0)
        return FILE_CORRUPTED;
    if (map->m_pixMap)
    {
        std::uint8_t p[36];
        if (!m_in.Read(p, sizeof p))
            return FILE_CORRUPTED;
        map->m_packType = U16BE(p + 2);
        map->m_hRes = U32BE(p + 8) / 65536.0;
        map->m_pixelSize = U16BE(p + 18);
        map->m_cmpCount = U16BE(p + 20);
    }
    int size = map->m_pixelSize;
    bool direct = size == 16 || size == 32;
    if (!(size == 1 || size == 2 || size == 4 || size == 8 || direct))
        return FILE_INVALID_FORMAT;
    if (size == 32 && map->m_cmpCount != 3 && map->m_cmpCount != 4)
        return FILE_INVALID_FORMAT;
    std::int64_t needed = (static_cast<std::int64_t>(map->m_width) * size + 7) / 8;
    if (needed > map->m_rowBytes)
        return FILE_CORRUPTED;
    return FILE_OK;
}

int CPictReader::ReadColorTable(CColorTable* table, int* entries)
{
    std::uint8_t h[8];
    if (!m_in.Read(h, sizeof h))
        return FILE_CORRUPTED;
    bool device = (U16BE(h + 4) & 0x8000) != 0;
    int count = U16BE(h + 6) + 1;
    if (count > 256)
        return FILE_CORRUPTED;
    table->Clear();
    for (int i = 0; i < count; ++i)
    {
        std::uint8_t e[8];
        if (!m_in.Read(e, sizeof e))
            return FILE_CORRUPTED;
        int index = device ? i : (U16BE(e) & 0xFF);
        table->SetEntry(index, e[2], e[4], e[6]);
    }
    *entries = count;
    return FILE_OK;
}

int CPictReader::DeliverRow(const CPixMap& map, int y, const std::uint8_t* row)
{
    const int width = map.m_width;
    const int planes = m_header.m_planes;
    std::uint8_t* out = m_planes.data();
    switch (map.m_pixelSize)
    {
    case 16:
        for (int x = 0; x < width; ++x)
        {
            int v = U16BE(row + 2 * x);
            out[x * 3] = static_cast<std::uint8_t>((((v >> 10) & 31) * 255 + 15) / 31);
            out[x * 3 + 1] = static_cast<std::uint8_t>((((v >> 5) & 31) * 255 + 15) / 31);
            out[x * 3 + 2] = static_cast<std::uint8_t>(((v & 31) * 255 + 15) / 31);
        }
        break;
    case 32:
        if (map.m_packType == 1 || map.m_packType == 2 || map.m_rowBytes < 8)
        {
            int step = map.m_packType == 2 ? 3 : 4;
            int skip = step == 4 ? 1 : 0;
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[x * planes + c] = row[x * step + skip + c];
            if (planes == 4)
                for (int x = 0; x < width; ++x)
                    out[x * 4 + 3] = step == 4 ? row[x * 4] : 255;
        }
        else
        {
            // Packed by component: the rows of (alpha,) red, green and blue one after another.
            int alpha = map.m_cmpCount == 4 ? 1 : 0;
            for (int x = 0; x < width; ++x)
            {
                for (int c = 0; c < 3; ++c)
                    out[x * planes + c] = row[(alpha + c) * width + x];
                if (alpha)
                    out[x * planes + 3] = row[x];
            }
        }
        break;
    default:
    {
        int size = map.m_pixelSize;
        int mask = (1 << size) - 1;
        for (int x = 0; x < width; ++x)
        {
            int bit = x * size;
            out[x] = static_cast<std::uint8_t>((row[bit >> 3] >> (8 - size - (bit & 7))) & mask);
        }
        break;
    }
    }
    return PushInterleavedRow(m_sink, y, width, planes, out, m_plane);
}

int CPictReader::ReadRows(const CPixMap& map, bool deliver)
{
    // The bytes of one unpacked row as the packing sees them.
    std::size_t unpacked = static_cast<std::size_t>(map.m_rowBytes);
    bool words = false;
    bool packed = map.m_rowBytes >= 8;
    if (map.m_pixelSize == 32)
    {
        if (map.m_packType == 1 || map.m_packType == 2)
            packed = false;
        if (map.m_packType == 2)
            unpacked = static_cast<std::size_t>(map.m_width) * 3;
        else if (packed)
            unpacked = static_cast<std::size_t>(map.m_width) * map.m_cmpCount;
    }
    else if (map.m_pixelSize == 16)
    {
        if (map.m_packType == 1)
            packed = false;
        words = packed;
    }
    std::int64_t perRow = packed ? 1 : static_cast<std::int64_t>(unpacked);
    if (static_cast<std::int64_t>(map.m_height) * perRow > m_in.Remaining() ||
        !PlausibleForLength(static_cast<std::int64_t>(map.m_height) * unpacked,
                            m_in.Remaining(), 64))
        return FILE_CORRUPTED;
    if (deliver)
    {
        int r = m_sink->BeginImage(m_header);
        if (r != FILE_OK)
            return r;
        m_planes.resize(static_cast<std::size_t>(map.m_width) * m_header.m_planes);
    }
    std::vector<std::uint8_t> row(unpacked);
    std::vector<std::uint8_t> data;
    for (int y = 0; y < map.m_height; ++y)
    {
        if (deliver && m_sink->IsCancelled())
            return FILE_CANCELLED;
        if (!packed)
        {
            if (!m_in.Read(row.data(), row.size()))
                return FILE_CORRUPTED;
        }
        else
        {
            int count;
            if (map.m_rowBytes > 250)
            {
                std::uint16_t n;
                if (!ReadU16BE(m_in, &n))
                    return FILE_CORRUPTED;
                count = n;
            }
            else
            {
                std::uint8_t n;
                if (!m_in.Byte(&n))
                    return FILE_CORRUPTED;
                count = n;
            }
            data.resize(static_cast<std::size_t>(count));
            if (!m_in.Read(data.data(), data.size()))
                return FILE_CORRUPTED;
            if (!UnpackBitsRow(data.data(), data.size(), row.data(), row.size(), words ? 2 : 1))
                return FILE_CORRUPTED;
        }
        if (deliver)
        {
            int r = DeliverRow(map, y, row.data());
            if (r != FILE_OK)
                return r;
        }
    }
    return FILE_OK;
}

int CPictReader::SkipPixPat()
{
    std::uint16_t type;
    if (!ReadU16BE(m_in, &type) || !Skip(8))
        return FILE_CORRUPTED;
    if (type == 2)
        return Skip(6) ? FILE_OK : FILE_CORRUPTED;
    if (type != 1)
        return FILE_CORRUPTED;
    CPixMap map;
    int r = ReadPixMap(false, &map);
    if (r != FILE_OK)
        return r;
    CColorTable table;
    int entries = 0;
    if (map.m_pixelSize <= 8 && (r = ReadColorTable(&table, &entries)) != FILE_OK)
        return r;
    return ReadRows(map, false);
}

int CPictReader::SkipOpcode(std::uint16_t op)
{
    auto fixed = [&](std::int64_t n) { return Skip(n) ? FILE_OK : FILE_CORRUPTED; };
    auto sized16 = [&] { return SkipSized16() ? FILE_OK : FILE_CORRUPTED; };
    if (op >= 0x8100)
        return SkipSized32() ? FILE_OK : FILE_CORRUPTED;
    if (op >= 0x8000)
        return FILE_OK;
    if (op >= 0x0100)
        return fixed((op >> 8) * 2);
    if (op >= 0xD0)
        return SkipSized32() ? FILE_OK : FILE_CORRUPTED;
    if (op >= 0xB0)
        return FILE_OK;
    if (op >= 0xA2 || (op >= 0x9C && op <= 0x9F) || (op >= 0x92 && op <= 0x97) ||
        (op >= 0x24 && op <= 0x27) || (op >= 0x2C && op <= 0x2F))
    {
        std::uint16_t n;
        return ReadU16BE(m_in, &n) && Skip(n) ? FILE_OK : FILE_CORRUPTED;
    }
    if (op == 0xA1)
    {
        std::uint16_t kind, n;
        return ReadU16BE(m_in, &kind) && ReadU16BE(m_in, &n) && Skip(n) ? FILE_OK
                                                                        : FILE_CORRUPTED;
    }
    if (op == 0xA0)
        return fixed(2);
    if ((op >= 0x70 && op <= 0x77) || (op >= 0x80 && op <= 0x87) || op == OP_CLIP)
        return sized16();
    if (op >= 0x30 && op <= 0x8F)
    {
        static const int groups[6] = {8, 8, 8, 12, 0, 0}; // rect, rrect, oval, arc, poly, rgn
        int group = (op - 0x30) >> 4;
        bool same = (op & 0x08) != 0;
        if (group == 3)
            return fixed(same ? 4 : 12);
        return fixed(same ? 0 : groups[group]);
    }
    if (op >= 0x28 && op <= 0x2B)
    {
        static const int before[4] = {4, 1, 1, 2};
        std::uint8_t count;
        if (!Skip(before[op - 0x28]) || !m_in.Byte(&count))
            return FILE_CORRUPTED;
        return fixed(count);
    }
    if (op >= 0x12 && op <= 0x14)
        return SkipPixPat();
    static const int small[0x24] = {
        0, -1, 8, 2, 1, 2, 4, 4, 2, 8, 8, 4, 4, 2, 4, 4, // 0x00 - 0x0F
        8, 2, -1, -1, -1, 2, 2, 0, 0, 0, 6, 6, 0, 6, 0, 6, // 0x10 - 0x1F
        8, 4, 6, 2};                                     // 0x20 - 0x23
    if (op < 0x24)
        return fixed(small[op]);
    return FILE_INVALID_FORMAT;
}

int CPictReader::ReadPixels(std::uint16_t op)
{
    CPixMap map;
    bool direct = op == OP_DIRECT_BITS_RECT || op == OP_DIRECT_BITS_RGN;
    int r = ReadPixMap(direct, &map);
    if (r != FILE_OK)
        return r;
    if (direct != (map.m_pixelSize >= 16))
        return FILE_CORRUPTED;
    int entries = 0;
    if (!map.m_pixMap)
    {
        m_table.Clear();
        m_table.SetEntry(0, 255, 255, 255);
        entries = 2;
    }
    else if (!direct && (r = ReadColorTable(&m_table, &entries)) != FILE_OK)
        return r;
    if (!Skip(8 + 8 + 2)) // source and destination rectangles, transfer mode
        return FILE_CORRUPTED;
    if ((op == OP_BITS_RGN || op == OP_PACK_BITS_RGN || op == OP_DIRECT_BITS_RGN) &&
        !SkipSized16())
        return FILE_CORRUPTED;
    m_header.m_width = map.m_width;
    m_header.m_height = map.m_height;
    double res = m_headerRes > 0 ? m_headerRes : map.m_hRes;
    m_header.m_resolution = res > 0 && res < 1e6 ? res : 72;
    m_header.m_resolutionUnit = RES_PER_INCH;
    if (direct)
    {
        m_header.m_colorMode = COLOR_MODE_RGB;
        m_header.m_planes = map.m_pixelSize == 32 && map.m_cmpCount == 4 ? 4 : 3;
    }
    else
    {
        bool gray = map.m_pixelSize == 8 && entries == 256;
        for (int i = 0; gray && i < 256; ++i)
        {
            const std::uint8_t* e = m_table.GetEntry(i);
            gray = e[0] == i && e[1] == i && e[2] == i;
        }
        m_header.m_colorMode = gray ? COLOR_MODE_GRAY : COLOR_MODE_INDEXED;
        m_header.m_colorTable = gray ? nullptr : &m_table;
        m_header.m_planes = 1;
    }
    if (op == OP_BITS_RECT || op == OP_BITS_RGN)
    {
        // BitsRect rows are never packed, whatever their length.
        CPixMap raw = map;
        raw.m_packType = 1;
        if (raw.m_pixelSize <= 8)
        {
            std::int64_t rows = static_cast<std::int64_t>(raw.m_height) * raw.m_rowBytes;
            if (rows > m_in.Remaining())
                return FILE_CORRUPTED;
            r = m_sink->BeginImage(m_header);
            if (r != FILE_OK)
                return r;
            m_planes.resize(static_cast<std::size_t>(raw.m_width));
            std::vector<std::uint8_t> row(static_cast<std::size_t>(raw.m_rowBytes));
            for (int y = 0; y < raw.m_height; ++y)
            {
                if (m_sink->IsCancelled())
                    return FILE_CANCELLED;
                if (!m_in.Read(row.data(), row.size()))
                    return FILE_CORRUPTED;
                if ((r = DeliverRow(raw, y, row.data())) != FILE_OK)
                    return r;
            }
            return FILE_OK;
        }
    }
    return ReadRows(map, true);
}

int CPictReader::Run(const char* path)
{
    if (!m_in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t h[14];
    if (!m_in.Seek(PICT_HEADER) || !m_in.Read(h, sizeof h))
        return FILE_INVALID_FORMAT;
    // The picture size and frame, then the version opcode and version 2.
    if (h[10] == 0x11 && h[11] == 0x01)
        return RefuseUnsupported(m_sink, "the version 1 picture format");
    if (U16BE(h + 10) != OP_VERSION || U16BE(h + 12) != 0x02FF)
        return FILE_INVALID_FORMAT;
    bool quickTime = false;
    for (;;)
    {
        if ((m_in.Position() & 1) && !Skip(1))
            return FILE_CORRUPTED;
        std::uint16_t op;
        if (!ReadU16BE(m_in, &op))
            return FILE_CORRUPTED;
        if (op == OP_END)
            return RefuseUnsupported(m_sink,
                                     quickTime ? "QuickTime compression" : "vector drawing only");
        quickTime = quickTime || op == OP_QUICKTIME || op == OP_QUICKTIME_UNCOMPRESSED;
        if (op == OP_HEADER)
        {
            std::uint8_t d[24];
            if (!m_in.Read(d, sizeof d))
                return FILE_CORRUPTED;
            if (U16BE(d) == 0xFFFE)
                m_headerRes = U32BE(d + 4) / 65536.0;
            continue;
        }
        if (op == OP_BITS_RECT || op == OP_BITS_RGN || op == OP_PACK_BITS_RECT ||
            op == OP_PACK_BITS_RGN || op == OP_DIRECT_BITS_RECT || op == OP_DIRECT_BITS_RGN)
            return ReadPixels(op);
        int r = SkipOpcode(op);
        if (r != FILE_OK)
            return r;
    }
}

// Counts the bytes written, for the picture size and the word alignment of opcodes.
class CPictWriter
{
public:
    explicit CPictWriter(CByteWriter& out) : m_out(out) {}
    bool Write(const void* data, std::size_t n)
    {
        m_written += static_cast<std::int64_t>(n);
        return m_out.Write(data, n);
    }
    bool U16(unsigned v)
    {
        m_written += 2;
        return WriteU16BE(m_out, v);
    }
    bool U32(std::uint32_t v)
    {
        m_written += 4;
        return WriteU32BE(m_out, v);
    }
    bool Rect(int width, int height) { return U16(0) && U16(0) && U16(height) && U16(width); }
    bool Align() { return (m_written & 1) == 0 || Write("", 1); }
    std::int64_t Written() const { return m_written; }

private:
    CByteWriter& m_out;
    std::int64_t m_written = 0;
};

} // namespace

int ReadPict(const char* path, IImageSink* sink)
{
    std::unique_ptr<CPictReader> reader(new (std::nothrow) CPictReader(sink));
    if (!reader)
        return FILE_OUT_OF_MEMORY;
    return reader->Run(path);
}

int WritePict(const char* path, const CImageHeader& header, IImageSource* source,
              const CWriteOptions&)
{
    bool rgb = header.m_colorMode == COLOR_MODE_RGB && header.m_planes == 3;
    bool indexed = header.m_colorMode == COLOR_MODE_INDEXED && header.m_planes == 1;
    bool gray = header.m_colorMode == COLOR_MODE_GRAY && header.m_planes == 1;
    const int width = header.m_width;
    const int height = header.m_height;
    const int rowBytes = rgb ? width * 4 : (width + 1) & ~1;
    if (!(rgb || indexed || gray) || (indexed && !header.m_colorTable) || width <= 0 ||
        height <= 0 || width > 32767 || height > 32767 || rowBytes > MAX_ROW_BYTES)
        return FILE_INVALID_FORMAT;
    double perInch = header.m_resolution * (header.m_resolutionUnit == RES_PER_CM ? 2.54 : 1.0);
    if (!(perInch > 0) || perInch > 32767)
        perInch = 72;
    auto res = static_cast<std::uint32_t>(std::lround(perInch * 65536));
    CByteWriter file;
    if (!file.Create(path))
        return FILE_CANNOT_OPEN;
    CPictWriter out(file);
    std::vector<std::uint8_t> zeros(PICT_HEADER, 0);
    bool ok = out.Write(zeros.data(), zeros.size()) && out.U16(0) && out.Rect(width, height) &&
              out.U16(OP_VERSION) && out.U16(0x02FF) && out.U16(OP_HEADER) && out.U16(0xFFFE) &&
              out.U16(0) && out.U32(res) && out.U32(res) && out.Rect(width, height) &&
              out.U32(0) && out.U16(OP_CLIP) && out.U16(10) && out.Rect(width, height);
    if (rgb)
        ok = ok && out.U16(OP_DIRECT_BITS_RECT) && out.U32(0xFF);
    else
        ok = ok && out.U16(OP_PACK_BITS_RECT);
    // The pixel map: row bytes, bounds, version, pack type and size, resolutions, pixel type
    // and size, components, plane bytes, table and reserved.
    ok = ok && out.U16(0x8000u | static_cast<unsigned>(rowBytes)) && out.Rect(width, height) &&
         out.U16(0) && out.U16(rgb ? 4 : 0) && out.U32(0) && out.U32(res) && out.U32(res) &&
         out.U16(rgb ? 16 : 0) && out.U16(rgb ? 32 : 8) && out.U16(rgb ? 3 : 1) && out.U16(8) &&
         out.U32(0) && out.U32(0) && out.U32(0);
    if (!rgb)
    {
        ok = ok && out.U32(0) && out.U16(0) && out.U16(255);
        for (int i = 0; ok && i < 256; ++i)
        {
            std::uint8_t g = static_cast<std::uint8_t>(i);
            const std::uint8_t grey[3] = {g, g, g};
            const std::uint8_t* e = indexed ? header.m_colorTable->GetEntry(i) : grey;
            ok = out.U16(static_cast<unsigned>(i)) && out.U16(e[0] * 257u) &&
                 out.U16(e[1] * 257u) && out.U16(e[2] * 257u);
        }
    }
    ok = ok && out.Rect(width, height) && out.Rect(width, height) && out.U16(0);
    if (!ok)
        return FILE_CANNOT_WRITE;
    const int planes = rgb ? 3 : 1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rgb ? width * 3 : rowBytes), 0);
    std::vector<std::uint8_t> packed;
    for (int y = 0; y < height; ++y)
    {
        if (source->IsCancelled())
            return FILE_CANCELLED;
        for (int c = 0; c < planes; ++c)
        {
            int r = source->GetRow(y, c, row.data() + static_cast<std::size_t>(c) * width);
            if (r != FILE_OK)
                return r;
        }
        std::size_t n = row.size();
        if (rowBytes < 8)
        {
            // Short rows are stored as they are: the pixel map's own bytes.
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes), 0);
            for (int x = 0; x < width; ++x)
            {
                if (rgb)
                    for (int c = 0; c < 3; ++c)
                        pixels[static_cast<std::size_t>(x) * 4 + 1 + c] =
                            row[static_cast<std::size_t>(c) * width + x];
                else
                    pixels[static_cast<std::size_t>(x)] = row[static_cast<std::size_t>(x)];
            }
            if (!out.Write(pixels.data(), pixels.size()))
                return FILE_CANNOT_WRITE;
            continue;
        }
        packed.clear();
        PackBitsRow(row.data(), n, packed);
        std::uint8_t count = static_cast<std::uint8_t>(packed.size());
        ok = (rowBytes > 250 ? out.U16(static_cast<unsigned>(packed.size())) : out.Write(&count, 1)) &&
             out.Write(packed.data(), packed.size());
        if (!ok)
            return FILE_CANNOT_WRITE;
    }
    if (!out.Align() || !out.U16(OP_END) || !file.Flush())
        return FILE_CANNOT_WRITE;
    // The picture size is the low 16 bits of the picture's length.
    std::uint16_t size = static_cast<std::uint16_t>(out.Written() - PICT_HEADER);
    std::uint8_t sizeBytes[2] = {static_cast<std::uint8_t>(size >> 8),
                                 static_cast<std::uint8_t>(size)};
    if (!FileWriteAt(file.Handle(), sizeBytes, 2, PICT_HEADER))
        return FILE_CANNOT_WRITE;
    return file.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}
