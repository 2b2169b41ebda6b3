// Photo CD image packs (Kodak Image Pac, as on Photo CD Master discs), read only.
//
// Covered: the image pack information sector ("PCD_IPI" at byte 2,048) and its attribute byte
// at 0xE02 (bits 0-1 the quarter turns counter-clockwise that stand the image upright, bits 2-3
// the highest resolution stored: Base, 4Base or 16Base); Base/16 (sector 4), Base/4 (sector 23)
// and Base (sector 96) as PhotoYCC planes, each pair of luma rows followed by one row of each
// chroma plane at half the width; 4Base (its header at sector 384, whose big-endian word at
// byte 10 counts the section's sectors, one Huffman table at sector 388, rows from sector 389)
// and 16Base (header at the sector after 4Base, three tables in the sector after it, rows 12
// sectors in), each a residual added to the level below doubled in size. A Huffman table is a
// count less one and four bytes an entry: code length less one, the code left-aligned in 16
// bits, the signed residual. A residual row is the sync 0xFFFFFE, sixteen bits of plane (2),
// row (13) and one spare, then one code a pixel; rows absent keep no residual. PhotoYCC becomes
// RGB as the format defines it, clipped to 0..255. Not covered: the overview pack, the Pro
// disc's 64Base extension and colour-managed (ICC) conversion.
#include "kiln/formats/photocd_format.h"

#include "kiln/color/color_modes.h"
#include "kiln/formats/big_endian.h"
#include "kiln/formats/codec_io.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

constexpr int SECTOR = 2048;
constexpr int ATTRIBUTES = 0xE02;
constexpr int SECTOR_4BASE = 384;
constexpr int TABLES_4BASE = 388;
constexpr int DATA_4BASE = 389;
// From the start of the 16Base section.
constexpr int TABLES_16BASE = 1;
constexpr int DATA_16BASE = 12;
constexpr std::uint32_t ROW_SYNC = 0xFFFFFE;
// More than the largest level's codes can take; past it a section is cut short.
constexpr std::int64_t MAX_SECTION = std::int64_t(64) << 20;

struct CStoredLevel
{
    int m_width;
    int m_height;
    int m_sector;
};

constexpr CStoredLevel STORED_LEVELS[3] = {{192, 128, 4}, {384, 256, 23}, {768, 512, 96}};

// Luma at the level's size and the two chroma planes at half of it both ways. Residuals are
// held the same way, as signed bytes.
struct CYccPlanes
{
    void Allocate(int width, int height)
    {
        m_width = width;
        m_height = height;
        for (int p = 0; p < 3; ++p)
            m_planes[p].assign(static_cast<std::size_t>(Width(p)) * Height(p), 0);
    }
    int Width(int plane) const { return plane == 0 ? m_width : m_width / 2; }
    int Height(int plane) const { return plane == 0 ? m_height : m_height / 2; }
    std::uint8_t* Row(int plane, int row)
    {
        return m_planes[plane].data() + static_cast<std::size_t>(row) * Width(plane);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_planes[3];
};

// The value at (x, y) of a plane doubled in size: its own pixels at even places, the means of
// their neighbours between them.
int Doubled(const std::uint8_t* plane, int width, int height, int x, int y)
{
    int x0 = x >> 1;
    int y0 = y >> 1;
    int x1 = (x & 1) ? std::min(x0 + 1, width - 1) : x0;
    int y1 = (y & 1) ? std::min(y0 + 1, height - 1) : y0;
    const std::uint8_t* r0 = plane + static_cast<std::size_t>(y0) * width;
    const std::uint8_t* r1 = plane + static_cast<std::size_t>(y1) * width;
    return (r0[x0] + r0[x1] + r1[x0] + r1[x1] + 2) >> 2;
}

int ReadStoredLevel(CByteReader& in, const CStoredLevel& level, CYccPlanes* out)
{
    out->Allocate(level.m_width, level.m_height);
    if (!in.Seek(static_cast<std::int64_t>(level.m_sector) * SECTOR) ||
        in.Remaining() < static_cast<std::int64_t>(level.m_width) * level.m_height * 3 / 2)
        return FILE_CORRUPTED;
    for (int y = 0; y < level.m_height; y += 2)
    {
        if (!in.Read(out->Row(0, y), static_cast<std::size_t>(level.m_width)) ||
            !in.Read(out->Row(0, y + 1), static_cast<std::size_t>(level.m_width)) ||
            !in.Read(out->Row(1, y / 2), static_cast<std::size_t>(level.m_width / 2)) ||
            !in.Read(out->Row(2, y / 2), static_cast<std::size_t>(level.m_width / 2)))
            return FILE_CORRUPTED;
    }
    return FILE_OK;
}

// One Huffman table as a lookup by the next sixteen bits: code length in the high byte, the
// residual in the low one, 0 where no code begins.
class CResidualCode
{
public:
    // Parses a table from the bytes; false when it is cut short, has a length past 16 or two
    // codes one of which begins the other. *used receives the bytes it took.
    bool Parse(const std::uint8_t* bytes, std::size_t available, std::size_t* used)
    {
        m_slots.assign(65536, 0);
        if (available < 1)
            return false;
        std::size_t entries = static_cast<std::size_t>(bytes[0]) + 1;
        if (1 + 4 * entries > available)
            return false;
        for (std::size_t i = 0; i < entries; ++i)
        {
            const std::uint8_t* e = bytes + 1 + 4 * i;
            int length = e[0] + 1;
            if (length > 16)
                return false;
            unsigned code = U16BE(e + 1);
            unsigned span = 1u << (16 - length);
            if (code & (span - 1))
                return false;
            for (unsigned s = code; s < code + span; ++s)
            {
                if (m_slots[s])
                    return false;
                m_slots[s] = static_cast<std::uint16_t>((length << 8) | e[3]);
            }
        }
        *used = 1 + 4 * entries;
        return true;
    }
    std::uint16_t Lookup(std::uint32_t next16) const { return m_slots[next16 & 0xFFFF]; }

private:
    std::vector<std::uint16_t> m_slots;
};

// Bits most significant first; bits past the end read as zeros and are never consumed.
class CBitStream
{
public:
    explicit CBitStream(const std::vector<std::uint8_t>& bytes)
        : m_bytes(bytes), m_bits(static_cast<std::int64_t>(bytes.size()) * 8)
    {
    }
    // The next n bits (n at most 24).
    std::uint32_t Peek(int n) const
    {
        std::uint32_t v = 0;
        std::size_t at = static_cast<std::size_t>(m_at >> 3);
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | (at + i < m_bytes.size() ? m_bytes[at + i] : 0u);
        v <<= (m_at & 7);
        return v >> (32 - n);
    }
    bool Has(std::int64_t n) const { return m_at + n <= m_bits; }
    void Skip(int n) { m_at += n; }
    // Moves past the next row sync; false when none is left.
    bool NextSync()
    {
        while (Has(24))
        {
            std::uint32_t window = Peek(24);
            if (window == ROW_SYNC)
            {
                m_at += 24;
                return true;
            }
            // No sync can begin at or before the last zero of the first 23 bits.
            std::uint32_t zeros = ~(window >> 1) & 0x7FFFFF;
            m_at += zeros ? 23 - std::countr_zero(zeros) : 1;
        }
        return false;
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::int64_t m_bits;
    std::int64_t m_at = 0;
};

int DecodeResiduals(const std::vector<std::uint8_t>& data, const CResidualCode* codes,
                    int codeCount, CYccPlanes* residual)
{
    CBitStream bits(data);
    while (bits.NextSync())
    {
        if (!bits.Has(16))
            return FILE_CORRUPTED;
        std::uint32_t header = bits.Peek(16);
        bits.Skip(16);
        int plane = static_cast<int>(header >> 14);
        int row = static_cast<int>((header >> 1) & 0x1FFF);
        if (plane == 1)
            return FILE_CORRUPTED;
        int p = plane == 0 ? 0 : plane - 1;
        if (row >= residual->Height(p))
            return FILE_CORRUPTED;
        const CResidualCode& code = codes[codeCount == 1 ? 0 : p];
        std::uint8_t* out = residual->Row(p, row);
        for (int x = 0; x < residual->Width(p); ++x)
        {
            std::uint16_t slot = code.Lookup(bits.Peek(16));
            int length = slot >> 8;
            if (!slot || !bits.Has(length))
                return FILE_CORRUPTED;
            out[x] = static_cast<std::uint8_t>(slot);
            bits.Skip(length);
        }
    }
    return FILE_OK;
}

// The bytes from `start` up to `end`, the end of the file or the sane limit, whichever comes
// first; false when the file does not reach start.
bool LoadBytes(CByteReader& in, std::int64_t start, std::int64_t end,
               std::vector<std::uint8_t>* bytes)
{
    end = std::min({end, in.Length(), start + MAX_SECTION});
    if (start >= end || !in.Seek(start))
        return false;
    bytes->resize(static_cast<std::size_t>(end - start));
    return in.Read(bytes->data(), bytes->size());
}

// Replaces `level` by the next one up: the level doubled plus the residuals of the section
// whose tables begin at tablesSector and whose rows run from dataSector to `end` (bytes).
int ReadResidualLevel(CByteReader& in, std::int64_t tablesSector, std::int64_t dataSector,
                      std::int64_t end, int codeCount, CYccPlanes* level)
{
    std::vector<std::uint8_t> bytes;
    if (!LoadBytes(in, tablesSector * SECTOR, dataSector * SECTOR, &bytes))
        return FILE_CORRUPTED;
    CResidualCode codes[3];
    std::size_t at = 0;
    for (int i = 0; i < codeCount; ++i)
    {
        std::size_t used = 0;
        if (!codes[i].Parse(bytes.data() + at, bytes.size() - at, &used))
            return FILE_CORRUPTED;
        at += used;
    }
    if (!LoadBytes(in, dataSector * SECTOR, end, &bytes))
        return FILE_CORRUPTED;
    CYccPlanes next;
    next.Allocate(level->m_width * 2, level->m_height * 2);
    int r = DecodeResiduals(bytes, codes, codeCount, &next);
    if (r != FILE_OK)
        return r;
    for (int p = 0; p < 3; ++p)
    {
        const std::uint8_t* lower = level->m_planes[p].data();
        for (int y = 0; y < next.Height(p); ++y)
        {
            std::uint8_t* row = next.Row(p, y);
            for (int x = 0; x < next.Width(p); ++x)
            {
                int v = Doubled(lower, level->Width(p), level->Height(p), x, y) +
                        static_cast<std::int8_t>(row[x]);
                row[x] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
            }
        }
    }
    *level = std::move(next);
    return FILE_OK;
}

// PhotoYCC to RGB: luma 1.3584 Y, chroma 2.2179 (C1 - 156) and 1.8215 (C2 - 137); R = L + C2,
// G = L - 0.194 C1 - 0.509 C2, B = L + C1.
class CYccToRgb
{
public:
    CYccToRgb()
    {
        for (int i = 0; i < 256; ++i)
        {
            double c1 = 2.2179 * (i - 156);
            double c2 = 1.8215 * (i - 137);
            m_luma[i] = 1.3584 * i;
            m_blue[i] = c1;
            m_greenFromC1[i] = -0.194 * c1;
            m_red[i] = c2;
            m_greenFromC2[i] = -0.509 * c2;
        }
    }
    void Convert(int y, int c1, int c2, std::uint8_t* rgb) const
    {
        rgb[0] = Clip(m_luma[y] + m_red[c2]);
        rgb[1] = Clip(m_luma[y] + m_greenFromC1[c1] + m_greenFromC2[c2]);
        rgb[2] = Clip(m_luma[y] + m_blue[c1]);
    }

private:
    static std::uint8_t Clip(double v)
    {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    double m_luma[256];
    double m_red[256];
    double m_greenFromC1[256];
    double m_greenFromC2[256];
    double m_blue[256];
};

} // namespace

int ReadPhotoCd(const char* path, IImageSink* sink, int resolution)
{
    resolution = std::clamp(resolution, PHOTO_CD_BASE_16, PHOTO_CD_16BASE);
    CByteReader in;
    if (!in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t head[2 * SECTOR];
    if (!in.Read(head, sizeof head) || std::memcmp(head + SECTOR, "PCD_IPI", 7) != 0)
        return FILE_INVALID_FORMAT;
    int turns = head[ATTRIBUTES] & 3;
    int stored = (head[ATTRIBUTES] >> 2) & 3;
    if (stored == 3)
        return FILE_CORRUPTED;
    resolution = std::min(resolution, PHOTO_CD_BASE + stored);
    CYccPlanes level;
    int r = ReadStoredLevel(in, STORED_LEVELS[std::min(resolution, PHOTO_CD_BASE) - 1], &level);
    if (r == FILE_OK && resolution >= PHOTO_CD_4BASE)
    {
        std::uint8_t icd[12];
        if (!in.Seek(std::int64_t(SECTOR_4BASE) * SECTOR) || !in.Read(icd, sizeof icd))
            return FILE_CORRUPTED;
        std::int64_t next = SECTOR_4BASE + U16BE(icd + 10);
        // The 16Base section, when there is one, ends the 4Base rows.
        if (stored >= 2 && next <= DATA_4BASE)
            return FILE_CORRUPTED;
        std::int64_t end4 = stored >= 2 ? next * SECTOR : in.Length();
        r = ReadResidualLevel(in, TABLES_4BASE, DATA_4BASE, end4, 1, &level);
        if (r == FILE_OK && resolution == PHOTO_CD_16BASE)
            r = ReadResidualLevel(in, next + TABLES_16BASE, next + DATA_16BASE, in.Length(), 3,
                                  &level);
    }
    if (r != FILE_OK)
        return r;

    int w = level.m_width;
    int h = level.m_height;
    CImageHeader header;
    header.m_colorMode = COLOR_MODE_RGB;
    header.m_planes = 3;
    header.m_width = (turns & 1) ? h : w;
    header.m_height = (turns & 1) ? w : h;
    if ((r = sink->BeginImage(header)) != FILE_OK)
        return r;
    CYccToRgb convert;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(header.m_width) * 3);
    std::vector<std::uint8_t> plane;
    const std::uint8_t* luma = level.m_planes[0].data();
    const std::uint8_t* c1 = level.m_planes[1].data();
    const std::uint8_t* c2 = level.m_planes[2].data();
    for (int oy = 0; oy < header.m_height; ++oy)
    {
        if (sink->IsCancelled())
            return FILE_CANCELLED;
        for (int ox = 0; ox < header.m_width; ++ox)
        {
            // Where the upright pixel lies in the image as stored.
            int sx = ox;
            int sy = oy;
            if (turns == 1)
                sx = w - 1 - oy, sy = ox;
            else if (turns == 2)
                sx = w - 1 - ox, sy = h - 1 - oy;
            else if (turns == 3)
                sx = oy, sy = h - 1 - ox;
            convert.Convert(luma[static_cast<std::size_t>(sy) * w + sx],
                            Doubled(c1, w / 2, h / 2, sx, sy), Doubled(c2, w / 2, h / 2, sx, sy),
                            &rgb[static_cast<std::size_t>(ox) * 3]);
        }
        if ((r = PushInterleavedRow(sink, oy, header.m_width, 3, rgb.data(), plane)) != FILE_OK)
            return r;
    }
    return FILE_OK;
}
