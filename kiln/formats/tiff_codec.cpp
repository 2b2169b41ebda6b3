#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// libtiff would print to stderr; kiln reports through result codes.
void QuietHandler(const char*, const char*, va_list) {}

void Silence()
{
    static const bool done = []
    {
        TIFFSetErrorHandler(QuietHandler);
        TIFFSetWarningHandler(QuietHandler);
        return true;
    }();
    (void)done;
}

// No single allocation of libtiff's beyond this, whatever the file claims.
constexpr tmsize_t TIFF_ALLOC_LIMIT = 256 << 20;

struct CTiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using CTiffHandle = std::unique_ptr<TIFF, CTiffCloser>;

TIFF* OpenTiff(const char* path, const char* mode)
{
    Silence();
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, TIFF_ALLOC_LIMIT);
    TIFF* tif = TIFFOpenExt(FileNativePath(path).c_str(), mode, opts);
    TIFFOpenOptionsFree(opts);
    return tif;
}

class CTiffReader
{
public:
    CTiffReader(IImageSink* sink, const char* path) : m_sink(sink), m_path(path) {}
    int Run();

private:
    int ReadHeader();
    int CheckReadable(std::uint16_t compression, std::uint16_t format);
    // One decoded run of samples (a scanline or a tile row), bits as stored, to 8-bit planes.
    std::uint8_t Sample(const std::uint8_t* data, std::int64_t index) const;
    int DeliverPixels(int y, const std::uint8_t* data, int firstSample, int samples);
    // The 8-bit alpha of a row from decoded data of the alpha plane alone.
    void TakeAlpha(const std::uint8_t* data);
    int ReadStrips();
    int ReadTiles();
    int ReadThroughRgba();
    int BaseChannels() const
    {
        return m_header.m_colorMode == COLOR_MODE_INDEXED
                   ? 1
                   : GetModeChannelCount(m_header.m_colorMode);
    }

    IImageSink* m_sink;
    const char* m_path;
    CTiffHandle m_tif;
    CImageHeader m_header;
    CColorTable m_table;
    int m_width = 0;
    int m_height = 0;
    int m_bits = 8;
    int m_samples = 1;
    int m_photometric = PHOTOMETRIC_MINISBLACK;
    bool m_separate = false;
    bool m_associated = false;
    // Decoded by libtiff's own RGBA reader: old-style JPEG, and YCbCr in any other packing.
    bool m_throughRgba = false;
    std::int64_t m_fileLength = 0;
    std::vector<std::uint8_t> m_pixels; // width x samples, 8 bits
    std::vector<std::uint8_t> m_plane;
    std::vector<std::uint8_t> m_alpha; // the row's alpha, for planes kept apart
};

std::uint8_t CTiffReader::Sample(const std::uint8_t* data, std::int64_t index) const
{
    switch (m_bits)
    {
    case 8:
        return data[index];
    case 16:
    {
        std::uint16_t v;
        std::memcpy(&v, data + 2 * index, 2);
        return static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u);
    }
    default:
    {
        std::int64_t bit = index * m_bits;
        int v = (data[bit >> 3] >> (8 - m_bits - (bit & 7))) & ((1 << m_bits) - 1);
        if (m_photometric == PHOTOMETRIC_PALETTE)
            return static_cast<std::uint8_t>(v);
        return static_cast<std::uint8_t>(v * 255 / ((1 << m_bits) - 1));
    }
    }
}

// Valid TIFFs with what this reader does not read are named, not taken for damaged ones.
int CTiffReader::CheckReadable(std::uint16_t compression, std::uint16_t format)
{
    if (!TIFFIsCODECConfigured(compression))
    {
        const TIFFCodec* codec = TIFFFindCODEC(compression);
        std::string what = codec ? std::string(codec->name) + " compression"
                                 : "compression scheme " + std::to_string(compression);
        return RefuseUnsupported(m_sink, what.c_str());
    }
    if (format == SAMPLEFORMAT_IEEEFP)
        return RefuseUnsupported(m_sink, "floating-point samples");
    if (format == SAMPLEFORMAT_INT)
        return RefuseUnsupported(m_sink, "signed samples");
    if (format != SAMPLEFORMAT_UINT)
        return RefuseUnsupported(m_sink, "complex samples");
    return FILE_OK;
}

int CTiffReader::ReadHeader()
{
    TIFF* tif = m_tif.get();
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG,
                  format = SAMPLEFORMAT_UINT;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return FILE_CORRUPTED;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        samples == 0 || samples > MAX_IMAGE_PLANES)
        return FILE_INVALID_FORMAT;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    int r = CheckReadable(compression, format);
    if (r != FILE_OK)
        return r;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
    {
        std::string what = std::to_string(bits) + "-bit samples";
        return RefuseUnsupported(m_sink, what.c_str());
    }
    // LZW, the best packer of the four, shrinks data at most about 2,700 times.
    if (!PlausibleForLength(static_cast<std::int64_t>(width) * height * samples * bits / 8,
                            m_fileLength, 4096))
        return FILE_CORRUPTED;
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_bits = bits;
    m_samples = samples;
    m_separate = planar == PLANARCONFIG_SEPARATE;
    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG)
    {
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    m_throughRgba = compression == COMPRESSION_OJPEG || photometric == PHOTOMETRIC_YCBCR;
    m_photometric = photometric;
    int base;
    switch (photometric)
    {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        m_header.m_colorMode = COLOR_MODE_GRAY;
        base = 1;
        break;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
        m_header.m_colorMode = COLOR_MODE_RGB;
        base = 3;
        break;
    case PHOTOMETRIC_SEPARATED:
    {
        std::uint16_t inkset = INKSET_CMYK;
        TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
        if (inkset != INKSET_CMYK)
            return RefuseUnsupported(m_sink, "inks other than CMYK");
        m_header.m_colorMode = COLOR_MODE_CMYK;
        base = 4;
        break;
    }
    case PHOTOMETRIC_PALETTE:
    {
        if (bits > 8 || samples != 1)
            return FILE_INVALID_FORMAT;
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
            return FILE_CORRUPTED;
        for (int i = 0; i < (1 << bits); ++i)
            m_table.SetEntry(i, static_cast<std::uint8_t>(red[i] >> 8),
                             static_cast<std::uint8_t>(green[i] >> 8),
                             static_cast<std::uint8_t>(blue[i] >> 8));
        m_header.m_colorMode = COLOR_MODE_INDEXED;
        m_header.m_colorTable = &m_table;
        base = 1;
        break;
    }
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB:
        return RefuseUnsupported(m_sink, "Lab colour");
    case PHOTOMETRIC_LOGL:
    case PHOTOMETRIC_LOGLUV:
        return RefuseUnsupported(m_sink, "LogLuv colour");
    default:
        return FILE_INVALID_FORMAT;
    }
    if (samples < base)
        return FILE_INVALID_FORMAT;
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 &&
        samples > base)
    {
        m_associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        m_header.m_alpha = m_associated || extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    }
    m_header.m_width = m_width;
    m_header.m_height = m_height;
    m_header.m_planes = samples;
    if (m_throughRgba)
    {
        char why[1024];
        if (!TIFFRGBAImageOK(tif, why))
            return FILE_CORRUPTED;
        // libtiff's RGBA reader gives the colours and at most an alpha.
        m_header.m_planes = base + (extraCount > 0 && samples > base ? 1 : 0);
    }
    float resolution = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resolution) && resolution > 0 &&
        std::isfinite(resolution))
    {
        m_header.m_resolution = resolution;
        m_header.m_resolutionUnit = unit == RESUNIT_CENTIMETER ? RES_PER_CM : RES_PER_INCH;
    }
    m_pixels.resize(static_cast<std::size_t>(m_width) * m_samples);
    return FILE_OK;
}

void CTiffReader::TakeAlpha(const std::uint8_t* data)
{
    m_alpha.resize(static_cast<std::size_t>(m_width));
    for (int x = 0; x < m_width; ++x)
        m_alpha[static_cast<std::size_t>(x)] = Sample(data, x);
}

// Undoes premultiplication by alpha a of a colour value v.
inline std::uint8_t Unpremultiply(int v, int a)
{
    return a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a));
}

// The pixels of row y from decoded data holding `samples` samples a pixel starting with
// sample firstSample (all of them when contiguous, one when planes are separate). A colour
// plane kept apart from premultiplied alpha needs the row's alpha taken first (TakeAlpha).
int CTiffReader::DeliverPixels(int y, const std::uint8_t* data, int firstSample, int samples)
{
    bool last = firstSample + samples == m_samples;
    for (int x = 0; x < m_width; ++x)
        for (int s = 0; s < samples; ++s)
        {
            std::uint8_t v = Sample(data, static_cast<std::int64_t>(x) * samples + s);
            if (m_photometric == PHOTOMETRIC_MINISWHITE && firstSample + s == 0)
                v = static_cast<std::uint8_t>(255 - v);
            m_pixels[static_cast<std::size_t>(x) * m_samples + firstSample + s] = v;
        }
    int base = BaseChannels();
    if (m_separate)
    {
        // One plane at a time: handed over as it comes.
        m_plane.resize(static_cast<std::size_t>(m_width));
        bool premultiplied = m_associated && firstSample < base;
        for (int x = 0; x < m_width; ++x)
        {
            std::uint8_t v = m_pixels[static_cast<std::size_t>(x) * m_samples + firstSample];
            m_plane[static_cast<std::size_t>(x)] =
                premultiplied ? Unpremultiply(v, m_alpha[static_cast<std::size_t>(x)]) : v;
        }
        return m_sink->PutRow(y, firstSample, m_plane.data());
    }
    if (!last)
        return FILE_OK;
    if (m_associated)
    {
        for (int x = 0; x < m_width; ++x)
        {
            std::uint8_t* p = &m_pixels[static_cast<std::size_t>(x) * m_samples];
            for (int c = 0; c < base; ++c)
                p[c] = Unpremultiply(p[c], p[base]);
        }
    }
    return PushInterleavedRow(m_sink, y, m_width, m_samples, m_pixels.data(), m_plane);
}

int CTiffReader::ReadStrips()
{
    TIFF* tif = m_tif.get();
    tmsize_t lineSize = TIFFScanlineSize(tif);
    if (lineSize <= 0)
        return FILE_CORRUPTED;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
    int passes = m_separate ? m_samples : 1;
    int base = BaseChannels();
    // Premultiplied colour planes kept apart are read beside the alpha plane, which a second
    // handle reads in step, each plane in order as packed strips must be.
    CTiffHandle alphaTif;
    std::vector<std::uint8_t> alphaLine;
    if (m_separate && m_associated)
    {
        alphaTif.reset(OpenTiff(m_path, "r"));
        if (!alphaTif)
            return FILE_CORRUPTED;
        alphaLine.resize(line.size());
    }
    for (int s = 0; s < passes; ++s)
        for (int y = 0; y < m_height; ++y)
        {
            if (m_sink->IsCancelled())
                return FILE_CANCELLED;
            if (TIFFReadScanline(tif, line.data(), static_cast<std::uint32_t>(y),
                                 static_cast<std::uint16_t>(s)) < 0)
                return FILE_CORRUPTED;
            if (alphaTif && s < base)
            {
                if (TIFFReadScanline(alphaTif.get(), alphaLine.data(),
                                     static_cast<std::uint32_t>(y),
                                     static_cast<std::uint16_t>(base)) < 0)
                    return FILE_CORRUPTED;
                TakeAlpha(alphaLine.data());
            }
            int r = DeliverPixels(y, line.data(), m_separate ? s : 0, m_separate ? 1 : m_samples);
            if (r != FILE_OK)
                return r;
        }
    return FILE_OK;
}

int CTiffReader::ReadTiles()
{
    TIFF* tif = m_tif.get();
    std::uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
    tmsize_t tileSize = TIFFTileSize(tif);
    if (tileWidth == 0 || tileLength == 0 || tileSize <= 0 || tileLength > MAX_IMAGE_SIDE)
        return FILE_CORRUPTED;
    int samples = m_separate ? 1 : m_samples;
    int base = BaseChannels();
    bool withAlpha = m_separate && m_associated;
    // One band of tiles, the image's width wide, decoded into rows of whole width; for
    // premultiplied planes kept apart, the alpha plane's band beside it.
    std::int64_t rowBytes =
        (static_cast<std::int64_t>(tileWidth) * samples * m_bits + 7) / 8;
    std::int64_t columns = (m_width + tileWidth - 1) / tileWidth;
    std::int64_t bandRowBytes = (columns * tileWidth * samples * m_bits + 7) / 8;
    if (bandRowBytes * tileLength * (withAlpha ? 2 : 1) > TIFF_ALLOC_LIMIT ||
        rowBytes * tileLength > static_cast<std::int64_t>(tileSize))
        return FILE_CORRUPTED;
    if ((tileWidth * samples * m_bits) % 8 != 0)
        return FILE_INVALID_FORMAT;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileSize));
    std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRowBytes * tileLength));
    std::vector<std::uint8_t> alphaBand(withAlpha ? band.size() : 0);
    auto readBand = [&](std::vector<std::uint8_t>& into, std::uint32_t top, int s) -> int
    {
        for (std::int64_t col = 0; col < columns; ++col)
        {
            if (m_sink->IsCancelled())
                return FILE_CANCELLED;
            ttile_t index = TIFFComputeTile(tif, static_cast<std::uint32_t>(col * tileWidth), top,
                                            0, static_cast<std::uint16_t>(s));
            if (TIFFReadEncodedTile(tif, index, tile.data(), tileSize) < 0)
                return FILE_CORRUPTED;
            for (std::uint32_t r = 0; r < tileLength; ++r)
                std::memcpy(&into[static_cast<std::size_t>(r * bandRowBytes + col * rowBytes)],
                            &tile[static_cast<std::size_t>(r * rowBytes)],
                            static_cast<std::size_t>(rowBytes));
        }
        return FILE_OK;
    };
    int passes = m_separate ? m_samples : 1;
    for (int s = 0; s < passes; ++s)
        for (std::uint32_t top = 0; top < static_cast<std::uint32_t>(m_height); top += tileLength)
        {
            int result = readBand(band, top, s);
            if (result == FILE_OK && withAlpha && s < base)
                result = readBand(alphaBand, top, base);
            if (result != FILE_OK)
                return result;
            for (std::uint32_t r = 0; r < tileLength && top + r < static_cast<std::uint32_t>(m_height);
                 ++r)
            {
                if (withAlpha && s < base)
                    TakeAlpha(&alphaBand[static_cast<std::size_t>(r * bandRowBytes)]);
                result = DeliverPixels(static_cast<int>(top + r),
                                       &band[static_cast<std::size_t>(r * bandRowBytes)],
                                       m_separate ? s : 0, samples);
                if (result != FILE_OK)
                    return result;
            }
        }
    return FILE_OK;
}

// Old-style JPEG and YCbCr are decoded by libtiff itself, a band of whole strips or tile rows
// at a time (or of at most 128 rows where those would be too large), its premultiplied alpha
// undone.
int CTiffReader::ReadThroughRgba()
{
    TIFF* tif = m_tif.get();
    std::uint32_t band = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
    if (band == 0 || band > static_cast<std::uint32_t>(m_height))
        band = static_cast<std::uint32_t>(m_height);
    if (static_cast<std::int64_t>(band) * m_width * 4 > TIFF_ALLOC_LIMIT)
        band = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::min<std::int64_t>(
                                              128, TIFF_ALLOC_LIMIT / (4 * m_width))));
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(band) * m_width);
    int planes = m_header.m_planes;
    int base = BaseChannels();
    bool alpha = planes > base;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(m_width) * planes);
    for (std::uint32_t top = 0; top < static_cast<std::uint32_t>(m_height); top += band)
    {
        if (m_sink->IsCancelled())
            return FILE_CANCELLED;
        std::uint32_t rows =
            std::min<std::uint32_t>(band, static_cast<std::uint32_t>(m_height) - top);
        TIFFRGBAImage image;
        char why[1024];
        if (!TIFFRGBAImageBegin(&image, tif, 0, why))
            return FILE_CORRUPTED;
        image.req_orientation = ORIENTATION_TOPLEFT;
        image.row_offset = static_cast<int>(top);
        image.col_offset = 0;
        int got =
            TIFFRGBAImageGet(&image, raster.data(), static_cast<std::uint32_t>(m_width), rows);
        TIFFRGBAImageEnd(&image);
        if (!got)
            return FILE_CORRUPTED;
        for (std::uint32_t r = 0; r < rows; ++r)
        {
            const std::uint32_t* in = &raster[static_cast<std::size_t>(r) * m_width];
            for (int x = 0; x < m_width; ++x)
            {
                std::uint32_t v = in[x];
                int a = alpha ? static_cast<int>(TIFFGetA(v)) : 255;
                std::uint8_t* p = &row[static_cast<std::size_t>(x) * planes];
                int colours[3] = {static_cast<int>(TIFFGetR(v)), static_cast<int>(TIFFGetG(v)),
                                  static_cast<int>(TIFFGetB(v))};
                for (int c = 0; c < base; ++c)
                    p[c] = alpha ? Unpremultiply(colours[c], a)
                                 : static_cast<std::uint8_t>(colours[c]);
                if (alpha)
                    p[base] = static_cast<std::uint8_t>(a);
            }
            int result = PushInterleavedRow(m_sink, static_cast<int>(top + r), m_width, planes,
                                            row.data(), m_plane);
            if (result != FILE_OK)
                return result;
        }
    }
    return FILE_OK;
}

int CTiffReader::Run()
{
    {
        CByteReader probe;
        if (!probe.Open(m_path))
            return FILE_CANNOT_OPEN;
        std::uint8_t magic[2] = {0, 0};
        if (!probe.Read(magic, 2) || !((magic[0] == 'I' && magic[1] == 'I') ||
                                       (magic[0] == 'M' && magic[1] == 'M')))
            return FILE_INVALID_FORMAT;
        m_fileLength = probe.Length();
    }
    m_tif.reset(OpenTiff(m_path, "r"));
    if (!m_tif)
        return FILE_CORRUPTED;
    int r = ReadHeader();
    if (r != FILE_OK)
        return r;
    r = m_sink->BeginImage(m_header);
    if (r != FILE_OK)
        return r;
    if (m_throughRgba)
        return ReadThroughRgba();
    return TIFFIsTiled(m_tif.get()) ? ReadTiles() : ReadStrips();
}

} // namespace

int ReadTiff(const char* path, IImageSink* sink)
{
    std::unique_ptr<CTiffReader> reader(new (std::nothrow) CTiffReader(sink, path));
    if (!reader)
        return FILE_OUT_OF_MEMORY;
    return reader->Run();
}

int WriteTiff(const char* path, const CImageHeader& header, IImageSource* source,
              const CWriteOptions& options)
{
    int planes = header.m_planes;
    int mode = header.m_colorMode;
    int base = mode == COLOR_MODE_INDEXED ? 1 : GetModeChannelCount(mode);
    if ((mode != COLOR_MODE_RGB && mode != COLOR_MODE_CMYK && mode != COLOR_MODE_GRAY &&
         mode != COLOR_MODE_INDEXED) ||
        planes < base || planes > MAX_IMAGE_PLANES || (mode == COLOR_MODE_INDEXED && planes != 1) ||
        (mode == COLOR_MODE_INDEXED && !header.m_colorTable) || header.m_width <= 0 ||
        header.m_height <= 0)
        return FILE_INVALID_FORMAT;
    std::int64_t raw = static_cast<std::int64_t>(header.m_width) * header.m_height * planes;
    bool big = options.m_bigTiff == 1 || (options.m_bigTiff < 0 && raw > (std::int64_t(1) << 32) - (std::int64_t(1) << 26));
    CTiffHandle tif(OpenTiff(path, big ? "w8" : "w"));
    if (!tif)
        return FILE_CANNOT_OPEN;
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(header.m_width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(header.m_height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, planes);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    static const std::uint16_t packs[] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS,
                                          COMPRESSION_ADOBE_DEFLATE};
    int pack = options.m_tiffCompression >= 0 && options.m_tiffCompression <= 3
                   ? options.m_tiffCompression
                   : TIFF_PACK_LZW;
    TIFFSetField(t, TIFFTAG_COMPRESSION, packs[pack]);
    if ((pack == TIFF_PACK_LZW || pack == TIFF_PACK_DEFLATE) && mode != COLOR_MODE_INDEXED)
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    std::vector<std::uint16_t> map;
    switch (mode)
    {
    case COLOR_MODE_GRAY:
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        break;
    case COLOR_MODE_RGB:
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        break;
    case COLOR_MODE_CMYK:
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        break;
    default:
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        map.resize(768);
        for (int i = 0; i < 256; ++i)
        {
            const std::uint8_t* e = header.m_colorTable->GetEntry(i);
            map[i] = static_cast<std::uint16_t>(e[0] * 257);
            map[256 + i] = static_cast<std::uint16_t>(e[1] * 257);
            map[512 + i] = static_cast<std::uint16_t>(e[2] * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    bool associated = options.m_alpha && options.m_associatedAlpha;
    if (planes > base)
    {
        std::vector<std::uint16_t> extra(static_cast<std::size_t>(planes - base),
                                         EXTRASAMPLE_UNSPECIFIED);
        if (options.m_alpha)
            extra[0] = associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(extra.size()), extra.data());
    }
    else
        associated = false;
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(header.m_resolution));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(header.m_resolution));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT,
                 header.m_resolutionUnit == RES_PER_CM ? RESUNIT_CENTIMETER : RESUNIT_INCH);
    std::size_t rowBytes = static_cast<std::size_t>(header.m_width) * planes;
    std::vector<std::uint8_t> plane;
    auto premultiply = [&](std::uint8_t* row)
    {
        if (!associated)
            return;
        for (int x = 0; x < header.m_width; ++x)
        {
            std::uint8_t* p = row + static_cast<std::size_t>(x) * planes;
            for (int c = 0; c < base; ++c)
                p[c] = static_cast<std::uint8_t>((p[c] * p[base] + 127) / 255);
        }
    };
    if (!options.m_tiffTiled)
    {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        std::vector<std::uint8_t> row(rowBytes);
        for (int y = 0; y < header.m_height; ++y)
        {
            if (source->IsCancelled())
                return FILE_CANCELLED;
            int r = PullInterleavedRow(source, y, header.m_width, planes, plane, row.data());
            if (r != FILE_OK)
                return r;
            premultiply(row.data());
            if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
                return FILE_CANNOT_WRITE;
        }
    }
    else
    {
        constexpr int TILE = 128;
        TIFFSetField(t, TIFFTAG_TILEWIDTH, TILE);
        TIFFSetField(t, TIFFTAG_TILELENGTH, TILE);
        int columns = (header.m_width + TILE - 1) / TILE;
        std::size_t bandRow = static_cast<std::size_t>(columns) * TILE * planes;
        std::vector<std::uint8_t> band(bandRow * TILE);
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(TILE) * TILE * planes);
        for (int top = 0; top < header.m_height; top += TILE)
        {
            std::fill(band.begin(), band.end(), 0);
            for (int r = 0; r < TILE && top + r < header.m_height; ++r)
            {
                if (source->IsCancelled())
                    return FILE_CANCELLED;
                int result = PullInterleavedRow(source, top + r, header.m_width, planes, plane,
                                                 &band[r * bandRow]);
                if (result != FILE_OK)
                    return result;
                premultiply(&band[r * bandRow]);
            }
            for (int col = 0; col < columns; ++col)
            {
                std::size_t tileRow = static_cast<std::size_t>(TILE) * planes;
                for (int r = 0; r < TILE; ++r)
                    std::memcpy(&tile[r * tileRow], &band[r * bandRow + col * tileRow], tileRow);
                if (TIFFWriteTile(t, tile.data(), static_cast<std::uint32_t>(col * TILE),
                                  static_cast<std::uint32_t>(top), 0, 0) < 0)
                    return FILE_CANNOT_WRITE;
            }
        }
    }
    if (!TIFFWriteDirectory(t))
        return FILE_CANNOT_WRITE;
    TIFF* closing = tif.release();
    TIFFClose(closing);
    return FILE_OK;
}
