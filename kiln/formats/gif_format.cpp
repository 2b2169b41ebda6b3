// GIF, read and written with our own LZW coder.
//
// Reading: GIF87a and GIF89a; the first image of the file at its own size, 1 to 8 bits, with
// its local colour table or else the global one (a grey ramp when the file has neither),
// interlaced or not. A transparent index from a graphic control extension before the image
// becomes an alpha channel beside the indexes (0 where the index is the transparent one).
// Other extensions, later images and the logical screen's placement are passed over.
// Writing: GIF87a, one image, indexed (1 to 8 bits, the table's first 2^bits entries) or grey
// (8 bits over a grey ramp), interlaced when asked.
#include "kiln/formats/gif_format.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/codec_io.h"

#include <memory>

namespace
{

constexpr int LZW_MAX_CODES = 4096;
constexpr int LZW_MAX_BITS = 12;

// The row of the image that the n-th stored row is, for the four passes of an interlaced file.
int InterlacedRow(int stored, int height)
{
    static const int start[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
    {
        int count = height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (stored < count)
            return start[pass] + stored * step[pass];
        stored -= count;
    }
    return -1;
}

// The bytes of the image's data sub-blocks, one after another.
class CSubBlocks
{
public:
    explicit CSubBlocks(CByteReader& in) : m_in(in) {}
    // false at the terminating empty block or when the file ends.
    bool Next(std::uint8_t* value)
    {
        if (m_left == 0)
        {
            if (m_ended)
                return false;
            std::uint8_t size;
            if (!m_in.Byte(&size) || size == 0)
            {
                m_ended = true;
                return false;
            }
            m_left = size;
        }
        --m_left;
        return m_in.Byte(value);
    }

private:
    CByteReader& m_in;
    int m_left = 0;
    bool m_ended = false;
};

class CGifReader
{
public:
    explicit CGifReader(IImageSink* sink) : m_sink(sink) {}
    int Run(const char* path);

private:
    bool ReadTable(int entries);
    int SkipSubBlocks();
    int ReadExtension();
    int ReadImage();
    int Decode(int minCodeSize);
    int EmitPixel(std::uint8_t index);

    IImageSink* m_sink;
    CByteReader m_in;
    CColorTable m_table;
    CImageHeader m_header;
    bool m_hasGlobal = false;
    int m_globalEntries = 0;
    int m_transparent = -1;
    bool m_interlaced = false;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_alpha;
    int m_x = 0;
    int m_stored = 0;
    // The string table: each code's last byte, its prefix code and the first byte of its string.
    std::uint16_t m_prefix[LZW_MAX_CODES] = {};
    std::uint8_t m_suffix[LZW_MAX_CODES] = {};
    std::uint8_t m_first[LZW_MAX_CODES] = {};
    std::uint8_t m_stack[LZW_MAX_CODES] = {};
};

bool CGifReader::ReadTable(int entries)
{
    m_table.Clear();
    for (int i = 0; i < entries; ++i)
    {
        std::uint8_t rgb[3];
        if (!m_in.Read(rgb, 3))
            return false;
        m_table.SetEntry(i, rgb[0], rgb[1], rgb[2]);
    }
    return true;
}

int CGifReader::SkipSubBlocks()
{
    for (;;)
    {
        std::uint8_t size;
        if (!m_in.Byte(&size))
            return FILE_CORRUPTED;
        if (size == 0)
            return FILE_OK;
        if (!m_in.Skip(size))
            return FILE_CORRUPTED;
    }
}

int CGifReader::ReadExtension()
{
    std::uint8_t label;
    if (!m_in.Byte(&label))
        return FILE_CORRUPTED;
    if (label == 0xF9)
    {
        std::uint8_t size;
        if (!m_in.Byte(&size))
            return FILE_CORRUPTED;
        if (size >= 4)
        {
            std::uint8_t control[4];
            if (!m_in.Read(control, 4) || !m_in.Skip(size - 4))
                return FILE_CORRUPTED;
            m_transparent = (control[0] & 1) ? control[3] : -1;
        }
        else if (!m_in.Skip(size))
            return FILE_CORRUPTED;
    }
    return SkipSubBlocks();
}

int CGifReader::EmitPixel(std::uint8_t index)
{
    if (m_stored >= m_header.m_height)
        return FILE_OK; // data past the last row is not ours to use
    m_row[static_cast<std::size_t>(m_x)] = index;
    if (m_transparent >= 0)
        m_alpha[static_cast<std::size_t>(m_x)] = index == m_transparent ? 0 : 255;
    if (++m_x < m_header.m_width)
        return FILE_OK;
    m_x = 0;
    int y = m_interlaced ? InterlacedRow(m_stored, m_header.m_height) : m_stored;
    ++m_stored;
    if (m_sink->IsCancelled())
        return FILE_CANCELLED;
    int r = m_sink->PutRow(y, 0, m_row.data());
    if (r == FILE_OK && m_transparent >= 0)
        r = m_sink->PutRow(y, 1, m_alpha.data());
    return r;
}

int CGifReader::Decode(int minCodeSize)
{
    CSubBlocks data(m_in);
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int old = -1;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (int i = 0; i < clear; ++i)
    {
        m_prefix[i] = 0;
        m_suffix[i] = static_cast<std::uint8_t>(i);
        m_first[i] = static_cast<std::uint8_t>(i);
    }
    while (m_stored < m_header.m_height)
    {
        while (bitCount < codeSize)
        {
            std::uint8_t byte;
            if (!data.Next(&byte))
                return FILE_CORRUPTED; // the rows stop short
            bits |= static_cast<std::uint32_t>(byte) << bitCount;
            bitCount += 8;
        }
        int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear)
        {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            old = -1;
            continue;
        }
        if (code == end)
            return FILE_CORRUPTED;
        if (old < 0)
        {
            if (code > clear)
                return FILE_CORRUPTED;
            int r = EmitPixel(static_cast<std::uint8_t>(code));
            if (r != FILE_OK)
                return r;
            old = code;
            continue;
        }
        // A code may name an entry of the table or the one about to be made, nothing beyond.
        if (code > next || (code == next && next >= LZW_MAX_CODES))
            return FILE_CORRUPTED;
        std::uint8_t first = code < next ? m_first[code] : m_first[old];
        int depth = 0;
        if (code == next)
            m_stack[depth++] = first;
        for (int c = code < next ? code : old;; c = m_prefix[c])
        {
            m_stack[depth++] = m_suffix[c];
            if (c < clear)
                break;
        }
        while (depth > 0)
        {
            int r = EmitPixel(m_stack[--depth]);
            if (r != FILE_OK)
                return r;
        }
        if (next < LZW_MAX_CODES)
        {
            m_prefix[next] = static_cast<std::uint16_t>(old);
            m_suffix[next] = first;
            m_first[next] = m_first[old];
            ++next;
            if (next == (1 << codeSize) && codeSize < LZW_MAX_BITS)
                ++codeSize;
        }
        old = code;
    }
    return FILE_OK;
}

int CGifReader::ReadImage()
{
    std::uint8_t d[9];
    if (!m_in.Read(d, sizeof d))
        return FILE_CORRUPTED;
    int width = d[4] | (d[5] << 8);
    int height = d[6] | (d[7] << 8);
    int flags = d[8];
    if (width == 0 || height == 0)
        return FILE_INVALID_FORMAT;
    m_interlaced = (flags & 0x40) != 0;
    if (flags & 0x80)
    {
        if (!ReadTable(2 << (flags & 7)))
            return FILE_CORRUPTED;
    }
    else if (m_hasGlobal)
    {
        // The global table was read into m_table already and stays.
    }
    else
        m_table.SetGrayRamp();
    std::uint8_t minCodeSize;
    if (!m_in.Byte(&minCodeSize))
        return FILE_CORRUPTED;
    if (minCodeSize < 1 || minCodeSize > 8)
        return FILE_CORRUPTED;
    // One 12-bit code stands for at most 4096 pixels.
    std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    if (!PlausibleForLength(pixels, m_in.Remaining(), 2700))
        return FILE_CORRUPTED;
    m_header.m_colorMode = COLOR_MODE_INDEXED;
    m_header.m_width = width;
    m_header.m_height = height;
    m_header.m_planes = m_transparent >= 0 ? 2 : 1;
    m_header.m_alpha = m_transparent >= 0;
    m_header.m_colorTable = &m_table;
    int r = m_sink->BeginImage(m_header);
    if (r != FILE_OK)
        return r;
    m_row.assign(static_cast<std::size_t>(width), 0);
    m_alpha.assign(static_cast<std::size_t>(width), 255);
    return Decode(minCodeSize);
}

int CGifReader::Run(const char* path)
{
    if (!m_in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t h[13];
    if (!m_in.Read(h, sizeof h) ||
        (std::memcmp(h, "GIF87a", 6) != 0 && std::memcmp(h, "GIF89a", 6) != 0))
        return FILE_INVALID_FORMAT;
    int flags = h[10];
    if (flags & 0x80)
    {
        m_hasGlobal = true;
        m_globalEntries = 2 << (flags & 7);
        if (!ReadTable(m_globalEntries))
            return FILE_CORRUPTED;
    }
    for (;;)
    {
        std::uint8_t introducer;
        if (!m_in.Byte(&introducer))
            return FILE_CORRUPTED;
        if (introducer == 0x2C)
            return ReadImage();
        if (introducer != 0x21)
            return FILE_CORRUPTED; // the trailer or a stray byte before any image
        int r = ReadExtension();
        if (r != FILE_OK)
            return r;
    }
}

// Codes out, least significant bit first, in sub-blocks of up to 255 bytes.
class CCodeWriter
{
public:
    explicit CCodeWriter(CByteWriter& out) : m_out(out) {}
    bool Put(int code, int size)
    {
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += size;
        while (m_count >= 8)
        {
            if (!PutByte(static_cast<std::uint8_t>(m_bits)))
                return false;
            m_bits >>= 8;
            m_count -= 8;
        }
        return true;
    }
    bool Finish()
    {
        if (m_count > 0 && !PutByte(static_cast<std::uint8_t>(m_bits)))
            return false;
        if (m_block.size() > 1 && !FlushBlock())
            return false;
        return m_out.Byte(0);
    }

private:
    bool PutByte(std::uint8_t b)
    {
        if (m_block.empty())
            m_block.push_back(0);
        m_block.push_back(b);
        return m_block.size() < 256 || FlushBlock();
    }
    bool FlushBlock()
    {
        m_block[0] = static_cast<std::uint8_t>(m_block.size() - 1);
        bool ok = m_out.Write(m_block.data(), m_block.size());
        m_block.clear();
        return ok;
    }
    CByteWriter& m_out;
    std::vector<std::uint8_t> m_block;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

// The encoder's string table: (prefix code, byte) to code, open addressing.
class CStringTable
{
public:
    CStringTable() : m_keys(SIZE), m_codes(SIZE) { Clear(); }
    void Clear() { std::fill(m_keys.begin(), m_keys.end(), -1); }
    int Find(int prefix, int byte) const
    {
        int key = (prefix << 8) | byte;
        for (int i = Hash(key);; i = (i + 1) % SIZE)
        {
            if (m_keys[static_cast<std::size_t>(i)] == key)
                return m_codes[static_cast<std::size_t>(i)];
            if (m_keys[static_cast<std::size_t>(i)] < 0)
                return -1;
        }
    }
    void Add(int prefix, int byte, int code)
    {
        int key = (prefix << 8) | byte;
        int i = Hash(key);
        while (m_keys[static_cast<std::size_t>(i)] >= 0)
            i = (i + 1) % SIZE;
        m_keys[static_cast<std::size_t>(i)] = key;
        m_codes[static_cast<std::size_t>(i)] = code;
    }

private:
    static constexpr int SIZE = 9973; // prime, over twice the codes a table holds
    static int Hash(int key) { return static_cast<int>((static_cast<unsigned>(key) * 2654435761u) % SIZE); }
    std::vector<int> m_keys;
    std::vector<int> m_codes;
};

class CGifEncoder
{
public:
    CGifEncoder(CByteWriter& out, int minCodeSize)
        : m_codes(out), m_clear(1 << minCodeSize), m_minCodeSize(minCodeSize)
    {
        Reset();
    }
    bool Start() { return m_codes.Put(m_clear, m_codeSize); }
    bool Pixel(int value)
    {
        if (m_prefix < 0)
        {
            m_prefix = value;
            return true;
        }
        int code = m_table.Find(m_prefix, value);
        if (code >= 0)
        {
            m_prefix = code;
            return true;
        }
        if (!m_codes.Put(m_prefix, m_codeSize))
            return false;
        if (m_next < LZW_MAX_CODES)
        {
            m_table.Add(m_prefix, value, m_next++);
            if (m_next > (1 << m_codeSize) && m_codeSize < LZW_MAX_BITS)
                ++m_codeSize;
        }
        else
        {
            if (!m_codes.Put(m_clear, m_codeSize))
                return false;
            Reset();
        }
        m_prefix = value;
        return true;
    }
    bool Finish()
    {
        if (m_prefix >= 0)
        {
            if (!m_codes.Put(m_prefix, m_codeSize))
                return false;
            // The decoder makes an entry for this code before it reads the end code.
            if (m_next > m_clear + 2 && m_next == (1 << m_codeSize) && m_codeSize < LZW_MAX_BITS)
                ++m_codeSize;
        }
        return m_codes.Put(m_clear + 1, m_codeSize) && m_codes.Finish();
    }

private:
    void Reset()
    {
        m_table.Clear();
        m_codeSize = m_minCodeSize + 1;
        m_next = m_clear + 2;
    }
    CCodeWriter m_codes;
    CStringTable m_table;
    int m_clear;
    int m_minCodeSize;
    int m_codeSize = 0;
    int m_next = 0;
    int m_prefix = -1;
};

} // namespace

int ReadGif(const char* path, IImageSink* sink)
{
    std::unique_ptr<CGifReader> reader(new (std::nothrow) CGifReader(sink));
    if (!reader)
        return FILE_OUT_OF_MEMORY;
    return reader->Run(path);
}

int WriteGif(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options)
{
    bool indexed = header.m_colorMode == COLOR_MODE_INDEXED;
    if ((!indexed && header.m_colorMode != COLOR_MODE_GRAY) || header.m_planes != 1 ||
        (indexed && !header.m_colorTable) || header.m_width <= 0 || header.m_height <= 0 ||
        header.m_width > 65535 || header.m_height > 65535)
        return FILE_INVALID_FORMAT;
    int bits = indexed ? options.m_gifBits : 8;
    if (bits < 1 || bits > 8)
        return FILE_INVALID_FORMAT;
    CByteWriter out;
    if (!out.Create(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t h[13] = {'G', 'I', 'F', '8', '7', 'a'};
    h[6] = static_cast<std::uint8_t>(header.m_width);
    h[7] = static_cast<std::uint8_t>(header.m_width >> 8);
    h[8] = static_cast<std::uint8_t>(header.m_height);
    h[9] = static_cast<std::uint8_t>(header.m_height >> 8);
    h[10] = static_cast<std::uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1));
    bool ok = out.Write(h, sizeof h);
    for (int i = 0; ok && i < (1 << bits); ++i)
    {
        std::uint8_t gray[3] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                static_cast<std::uint8_t>(i)};
        ok = out.Write(indexed ? header.m_colorTable->GetEntry(i) : gray, 3);
    }
    std::uint8_t d[10] = {0x2C, 0, 0, 0, 0};
    d[5] = h[6];
    d[6] = h[7];
    d[7] = h[8];
    d[8] = h[9];
    d[9] = options.m_interlace ? 0x40 : 0;
    int minCodeSize = bits < 2 ? 2 : bits;
    ok = ok && out.Write(d, sizeof d) && out.Byte(static_cast<std::uint8_t>(minCodeSize));
    if (!ok)
        return FILE_CANNOT_WRITE;
    CGifEncoder encoder(out, minCodeSize);
    if (!encoder.Start())
        return FILE_CANNOT_WRITE;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(header.m_width));
    for (int i = 0; i < header.m_height; ++i)
    {
        if (source->IsCancelled())
            return FILE_CANCELLED;
        int y = options.m_interlace ? InterlacedRow(i, header.m_height) : i;
        int r = source->GetRow(y, 0, row.data());
        if (r != FILE_OK)
            return r;
        for (std::uint8_t v : row)
        {
            if (v >> bits)
                return FILE_INVALID_FORMAT; // an index the file's table cannot hold
            if (!encoder.Pixel(v))
                return FILE_CANNOT_WRITE;
        }
    }
    if (!encoder.Finish() || !out.Byte(0x3B))
        return FILE_CANNOT_WRITE;
    return out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}
