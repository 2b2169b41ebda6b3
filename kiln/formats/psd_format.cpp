// Photoshop 3.0 files (version 1 of the layout), 8 bits a channel.
//
// Reading: the header; the colour mode data (the 768-byte table of an indexed file; a duotone's
// data is passed over and its single channel read as grey); the image resources, of which the
// resolution (0x03ED) is used; the layer and mask section is passed over, so a file with layers
// is read through its merged image; the merged image raw or PackBits (RLE), with every channel
// beyond the mode's as an extra channel. Grey, RGB, CMYK (stored inverted, 0 = full ink),
// indexed and multichannel (read as grey with the other channels as extra channels); 16-bit
// channels are cut to 8 bits as TIFF's and PNG's are. Bitmap, Lab, 32-bit, ZIP-packed and
// large-document (version 2) files are refused, naming what they hold.
// Writing: grey, RGB, CMYK and indexed with their extra channels, raw or RLE (CWriteOptions
// m_rle), with the resolution resource and an empty layer section.
#include "kiln/formats/psd_format.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/big_endian.h"
#include "kiln/formats/packbits.h"

#include <cmath>
#include <memory>

namespace
{

constexpr int PSD_BITMAP = 0;
constexpr int PSD_GRAY = 1;
constexpr int PSD_INDEXED = 2;
constexpr int PSD_RGB = 3;
constexpr int PSD_CMYK = 4;
constexpr int PSD_MULTICHANNEL = 7;
constexpr int PSD_DUOTONE = 8;
constexpr int PSD_LAB = 9;
constexpr int PSD_MAX_CHANNELS = 56;
constexpr std::uint16_t RESOLUTION_INFO = 0x03ED;

// Skips a section that begins with its 32-bit length; false when it runs past the file.
bool SkipSection(CByteReader& in, std::uint32_t* length = nullptr)
{
    std::uint32_t n;
    if (!ReadU32BE(in, &n) || n > in.Remaining())
        return false;
    if (length)
        *length = n;
    return in.Skip(n);
}

class CPsdReader
{
public:
    explicit CPsdReader(IImageSink* sink) : m_sink(sink) {}
    int Run(const char* path);

private:
    int ReadResources();
    int PutChannelRow(int row, int channel, std::vector<std::uint8_t>& bytes);

    IImageSink* m_sink;
    CByteReader m_in;
    CColorTable m_table;
    CImageHeader m_header;
    int m_inkChannels = 0; // the leading channels stored inverted
};

int CPsdReader::ReadResources()
{
    std::uint32_t length;
    if (!ReadU32BE(m_in, &length) || length > m_in.Remaining())
        return FILE_CORRUPTED;
    std::int64_t end = m_in.Position() + length;
    while (m_in.Position() + 12 <= end)
    {
        std::uint8_t signature[4];
        std::uint16_t id;
        std::uint8_t nameLength;
        if (!m_in.Read(signature, 4) || !ReadU16BE(m_in, &id) || !m_in.Byte(&nameLength))
            return FILE_CORRUPTED;
        if (std::memcmp(signature, "8BIM", 4) != 0)
            return FILE_CORRUPTED;
        // The name with its length byte is padded to an even size.
        int skip = nameLength + ((nameLength + 1) & 1);
        std::uint32_t size;
        if (!m_in.Skip(skip) || !ReadU32BE(m_in, &size) || size > end - m_in.Position())
            return FILE_CORRUPTED;
        std::int64_t next = m_in.Position() + size + (size & 1);
        if (id == RESOLUTION_INFO && size >= 16)
        {
            std::uint8_t info[16];
            if (!m_in.Read(info, sizeof info))
                return FILE_CORRUPTED;
            double perInch = U32BE(info) / 65536.0;
            if (perInch > 0 && perInch < 1e6)
            {
                bool centimetres = U16BE(info + 4) == 2;
                m_header.m_resolution = centimetres ? perInch / 2.54 : perInch;
                m_header.m_resolutionUnit = centimetres ? RES_PER_CM : RES_PER_INCH;
            }
        }
        if (next > end)
            next = end;
        if (!m_in.Seek(next))
            return FILE_CORRUPTED;
    }
    return m_in.Seek(end) ? FILE_OK : FILE_CORRUPTED;
}

int CPsdReader::PutChannelRow(int row, int channel, std::vector<std::uint8_t>& bytes)
{
    if (channel < m_inkChannels)
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(255 - b);
    return m_sink->PutRow(row, channel, bytes.data());
}

int CPsdReader::Run(const char* path)
{
    if (!m_in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t h[26];
    if (!m_in.Read(h, sizeof h) || std::memcmp(h, "8BPS", 4) != 0)
        return FILE_INVALID_FORMAT;
    if (U16BE(h + 4) == 2)
        return RefuseUnsupported(m_sink, "the large document format (PSB)");
    if (U16BE(h + 4) != 1)
        return FILE_INVALID_FORMAT;
    int channels = U16BE(h + 12);
    std::uint32_t height = U32BE(h + 14);
    std::uint32_t width = U32BE(h + 18);
    int depth = U16BE(h + 22);
    int mode = U16BE(h + 24);
    if (channels < 1 || channels > PSD_MAX_CHANNELS || width == 0 || height == 0 ||
        width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return FILE_CORRUPTED;
    int base = 0;
    switch (mode)
    {
    case PSD_GRAY:
    case PSD_DUOTONE:
    case PSD_MULTICHANNEL:
        m_header.m_colorMode = COLOR_MODE_GRAY;
        base = 1;
        break;
    case PSD_INDEXED:
        m_header.m_colorMode = COLOR_MODE_INDEXED;
        m_header.m_colorTable = &m_table;
        base = 1;
        break;
    case PSD_RGB:
        m_header.m_colorMode = COLOR_MODE_RGB;
        base = 3;
        break;
    case PSD_CMYK:
        m_header.m_colorMode = COLOR_MODE_CMYK;
        base = 4;
        m_inkChannels = 4;
        break;
    case PSD_BITMAP:
        return RefuseUnsupported(m_sink, "bitmap (1-bit) mode");
    case PSD_LAB:
        return RefuseUnsupported(m_sink, "Lab colour");
    default:
        return FILE_INVALID_FORMAT;
    }
    if (depth == 32)
        return RefuseUnsupported(m_sink, "32-bit channels");
    if (depth != 8 && depth != 16)
        return FILE_INVALID_FORMAT;
    const int sampleBytes = depth / 8;
    if (channels < base)
        return FILE_CORRUPTED;
    // Channels beyond what a document holds are left unread.
    int planes = channels > MAX_IMAGE_PLANES ? MAX_IMAGE_PLANES : channels;
    m_header.m_width = static_cast<int>(width);
    m_header.m_height = static_cast<int>(height);
    m_header.m_planes = planes;

    std::uint32_t modeLength;
    if (!ReadU32BE(m_in, &modeLength) || modeLength > m_in.Remaining())
        return FILE_CORRUPTED;
    if (mode == PSD_INDEXED)
    {
        if (modeLength != 768)
            return FILE_CORRUPTED;
        std::uint8_t table[768];
        if (!m_in.Read(table, sizeof table))
            return FILE_CORRUPTED;
        for (int i = 0; i < 256; ++i)
            m_table.SetEntry(i, table[i], table[256 + i], table[512 + i]);
    }
    else if (!m_in.Skip(modeLength))
        return FILE_CORRUPTED;
    int r = ReadResources();
    if (r != FILE_OK)
        return r;
    if (!SkipSection(m_in))
        return FILE_CORRUPTED;
    std::uint16_t compression;
    if (!ReadU16BE(m_in, &compression))
        return FILE_CORRUPTED;
    if (compression == 2 || compression == 3)
        return RefuseUnsupported(m_sink, "ZIP compression"); // it came after version 3.0
    if (compression > 1)
        return FILE_INVALID_FORMAT;
    std::int64_t rows = static_cast<std::int64_t>(height) * channels;
    std::int64_t raw = rows * width * sampleBytes;
    if (compression == 0 && raw > m_in.Remaining())
        return FILE_CORRUPTED;
    if (compression == 1 &&
        (rows * 2 > m_in.Remaining() || !PlausibleForLength(raw, m_in.Remaining(), 64)))
        return FILE_CORRUPTED;
    std::vector<std::uint16_t> counts;
    if (compression == 1)
    {
        counts.resize(static_cast<std::size_t>(rows));
        for (std::uint16_t& n : counts)
            if (!ReadU16BE(m_in, &n))
                return FILE_CORRUPTED;
    }
    r = m_sink->BeginImage(m_header);
    if (r != FILE_OK)
        return r;
    std::vector<std::uint8_t> stored(static_cast<std::size_t>(width) * sampleBytes);
    std::vector<std::uint8_t> row(width);
    std::vector<std::uint8_t> packed;
    std::size_t index = 0;
    for (int c = 0; c < planes; ++c)
        for (std::uint32_t y = 0; y < height; ++y, ++index)
        {
            if (m_sink->IsCancelled())
                return FILE_CANCELLED;
            if (compression == 0)
            {
                if (!m_in.Read(stored.data(), stored.size()))
                    return FILE_CORRUPTED;
            }
            else
            {
                packed.resize(counts[index]);
                if (!m_in.Read(packed.data(), packed.size()) ||
                    !UnpackBitsRow(packed.data(), packed.size(), stored.data(), stored.size()))
                    return FILE_CORRUPTED;
            }
            if (sampleBytes == 1)
                row.swap(stored);
            else
                for (std::uint32_t x = 0; x < width; ++x)
                    row[x] = static_cast<std::uint8_t>(
                        (U16BE(&stored[2 * static_cast<std::size_t>(x)]) * 255u + 32767u) / 65535u);
            r = PutChannelRow(static_cast<int>(y), c, row);
            if (r != FILE_OK)
                return r;
        }
    return FILE_OK;
}

bool WriteResolution(CByteWriter& out, const CImageHeader& header)
{
    bool centimetres = header.m_resolutionUnit == RES_PER_CM;
    double perInch = header.m_resolution * (centimetres ? 2.54 : 1.0);
    if (!(perInch > 0) || perInch > 32767)
        perInch = 72;
    auto fixed = static_cast<std::uint32_t>(std::lround(perInch * 65536));
    unsigned unit = centimetres ? 2 : 1;
    return out.Write("8BIM", 4) && WriteU16BE(out, RESOLUTION_INFO) && WriteU16BE(out, 0) &&
           WriteU32BE(out, 16) && WriteU32BE(out, fixed) && WriteU16BE(out, unit) &&
           WriteU16BE(out, unit) && WriteU32BE(out, fixed) && WriteU16BE(out, unit) &&
           WriteU16BE(out, unit);
}

} // namespace

int ReadPhotoshop(const char* path, IImageSink* sink)
{
    std::unique_ptr<CPsdReader> reader(new (std::nothrow) CPsdReader(sink));
    if (!reader)
        return FILE_OUT_OF_MEMORY;
    return reader->Run(path);
}

int WritePhotoshop(const char* path, const CImageHeader& header, IImageSource* source,
                   const CWriteOptions& options)
{
    int mode = 0;
    int base = 0;
    switch (header.m_colorMode)
    {
    case COLOR_MODE_GRAY:
        mode = PSD_GRAY;
        base = 1;
        break;
    case COLOR_MODE_INDEXED:
        mode = PSD_INDEXED;
        base = 1;
        break;
    case COLOR_MODE_RGB:
        mode = PSD_RGB;
        base = 3;
        break;
    case COLOR_MODE_CMYK:
        mode = PSD_CMYK;
        base = 4;
        break;
    default:
        return FILE_INVALID_FORMAT;
    }
    const int width = header.m_width;
    const int height = header.m_height;
    const int planes = header.m_planes;
    if (planes < base || planes > 24 || width <= 0 || height <= 0 || width > 30000 ||
        height > 30000 || (mode == PSD_INDEXED && (!header.m_colorTable || planes != 1)))
        return FILE_INVALID_FORMAT;
    CByteWriter out;
    if (!out.Create(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t h[26] = {'8', 'B', 'P', 'S', 0, 1};
    h[12] = static_cast<std::uint8_t>(planes >> 8);
    h[13] = static_cast<std::uint8_t>(planes);
    for (int i = 0; i < 4; ++i)
    {
        h[14 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
        h[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
    }
    h[23] = 8;
    h[25] = static_cast<std::uint8_t>(mode);
    bool ok = out.Write(h, sizeof h);
    if (mode == PSD_INDEXED)
    {
        std::uint8_t table[768];
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                table[c * 256 + i] = header.m_colorTable->GetEntry(i)[c];
        ok = ok && WriteU32BE(out, 768) && out.Write(table, sizeof table);
    }
    else
        ok = ok && WriteU32BE(out, 0);
    ok = ok && WriteU32BE(out, 28) && WriteResolution(out, header) && WriteU32BE(out, 0) &&
         WriteU16BE(out, options.m_rle ? 1 : 0);
    if (!ok)
        return FILE_CANNOT_WRITE;
    // The byte counts of the packed rows precede them: room is kept and filled in at the end.
    const std::int64_t countsAt = 26 + 4 + (mode == PSD_INDEXED ? 768 : 0) + 4 + 28 + 4 + 2;
    std::vector<std::uint8_t> counts;
    if (options.m_rle)
    {
        counts.assign(static_cast<std::size_t>(height) * planes * 2, 0);
        if (!out.Write(counts.data(), counts.size()))
            return FILE_CANNOT_WRITE;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> packed;
    std::size_t index = 0;
    for (int c = 0; c < planes; ++c)
        for (int y = 0; y < height; ++y, ++index)
        {
            if (source->IsCancelled())
                return FILE_CANCELLED;
            int r = source->GetRow(y, c, row.data());
            if (r != FILE_OK)
                return r;
            if (mode == PSD_CMYK && c < 4)
                for (std::uint8_t& b : row)
                    b = static_cast<std::uint8_t>(255 - b);
            if (!options.m_rle)
            {
                if (!out.Write(row.data(), row.size()))
                    return FILE_CANNOT_WRITE;
                continue;
            }
            packed.clear();
            PackBitsRow(row.data(), row.size(), packed);
            counts[index * 2] = static_cast<std::uint8_t>(packed.size() >> 8);
            counts[index * 2 + 1] = static_cast<std::uint8_t>(packed.size());
            if (!out.Write(packed.data(), packed.size()))
                return FILE_CANNOT_WRITE;
        }
    if (options.m_rle &&
        (!out.Flush() || !FileWriteAt(out.Handle(), counts.data(), static_cast<long>(counts.size()),
                                      countsAt)))
        return FILE_CANNOT_WRITE;
    return out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}
