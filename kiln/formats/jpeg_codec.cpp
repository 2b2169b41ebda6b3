// JPEG through libjpeg: grey, RGB and CMYK (inverted ink under the Adobe marker). The resolution
// is the JFIF density; a CMYK file has no JFIF marker (JFIF is for grey and YCbCr alone), so its
// resolution goes into an EXIF block, the first IFD's XResolution, YResolution and
// ResolutionUnit, which ImageMagick, GIMP and Photoshop take; reading takes the EXIF resolution
// of any file whose JFIF marker gives none.
#include "kiln/color/color_modes.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include <jpeglib.h>
#include <jerror.h>

namespace
{

// Errors leave libjpeg by longjmp to the jump of the reader or writer state.
struct CJpegError
{
    jpeg_error_mgr m_manager;
    std::jmp_buf m_jump;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CJpegError*>(info->err)->m_jump, 1);
}
void JpegMessage(j_common_ptr, int) {}

// libjpeg holds the coefficients of a whole progressive image, with no backing store here: past
// this it stops with an error instead of taking the program's memory.
constexpr long DEFAULT_JPEG_MEMORY = 512L << 20;
long g_jpegMemoryLimit = DEFAULT_JPEG_MEMORY;

// A progressive file may hold any number of scans, each taking a pass over the whole image: a
// small file of thousands would keep the reader busy for minutes. Real files have a few dozen.
constexpr int MAX_JPEG_SCANS = 1000;

void JpegProgress(j_common_ptr info)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && d->input_scan_number > MAX_JPEG_SCANS)
        ERREXIT(info, JERR_BAD_PROGRESSION);
}

bool IsMemoryError(const CJpegError& error)
{
    return error.m_manager.msg_code == JERR_OUT_OF_MEMORY ||
           error.m_manager.msg_code == JERR_NO_BACKING_STORE;
}

constexpr std::size_t JPEG_BUFFER = 65536;

struct CJpegSource
{
    jpeg_source_mgr m_manager;
    CByteReader* m_in;
    std::vector<JOCTET> m_buffer;
    bool m_ranOut = false;
};

void SourceInit(j_decompress_ptr) {}
boolean SourceFill(j_decompress_ptr info)
{
    auto* s = reinterpret_cast<CJpegSource*>(info->src);
    std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(s->m_in->Remaining(), static_cast<std::int64_t>(JPEG_BUFFER)));
    if (n == 0 || !s->m_in->Read(s->m_buffer.data(), n))
    {
        // A file that ends early: an end marker lets the library finish, the flag fails the read.
        s->m_ranOut = true;
        s->m_buffer[0] = 0xFF;
        s->m_buffer[1] = JPEG_EOI;
        n = 2;
    }
    s->m_manager.next_input_byte = s->m_buffer.data();
    s->m_manager.bytes_in_buffer = n;
    return TRUE;
}
void SourceSkip(j_decompress_ptr info, long count)
{
    auto* s = reinterpret_cast<CJpegSource*>(info->src);
    while (count > 0)
    {
        if (static_cast<std::size_t>(count) <= s->m_manager.bytes_in_buffer)
        {
            s->m_manager.next_input_byte += count;
            s->m_manager.bytes_in_buffer -= static_cast<std::size_t>(count);
            return;
        }
        count -= static_cast<long>(s->m_manager.bytes_in_buffer);
        SourceFill(info);
        if (s->m_ranOut)
            return;
    }
}
void SourceTerm(j_decompress_ptr) {}

// --- EXIF resolution ---------------------------------------------------------------------------

constexpr std::uint8_t EXIF_SIGNATURE[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr int TIFF_TAG_X_RESOLUTION = 0x011A;
constexpr int TIFF_TAG_Y_RESOLUTION = 0x011B;
constexpr int TIFF_TAG_RESOLUTION_UNIT = 0x0128;
constexpr int TIFF_TYPE_SHORT = 3;
constexpr int TIFF_TYPE_RATIONAL = 5;
constexpr int TIFF_UNIT_INCH = 2;
constexpr int TIFF_UNIT_CENTIMETER = 3;

// The TIFF structure inside an EXIF block, every read inside its bytes.
class CExifBytes
{
public:
    CExifBytes(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    bool SetOrder()
    {
        if (m_size < 8 || m_bytes[0] != m_bytes[1] || (m_bytes[0] != 'I' && m_bytes[0] != 'M'))
            return false;
        m_big = m_bytes[0] == 'M';
        std::uint32_t magic = 0;
        return Get16(2, &magic) && magic == 42;
    }
    bool Get16(std::size_t at, std::uint32_t* v) const
    {
        if (at > m_size || m_size - at < 2)
            return false;
        const std::uint8_t* p = m_bytes + at;
        *v = m_big ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0];
        return true;
    }
    bool Get32(std::size_t at, std::uint32_t* v) const
    {
        std::uint32_t a = 0, b = 0;
        if (!Get16(at, &a) || !Get16(at + 2, &b))
            return false;
        *v = m_big ? (a << 16) | b : (b << 16) | a;
        return true;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    bool m_big = false;
};

// The resolution of the first IFD of an EXIF block (the bytes after its signature). False
// when it gives none: no XResolution, a zero denominator, a unit other than inches (the
// default) or centimetres, or a value out of reason.
bool ReadExifResolution(const std::uint8_t* bytes, std::size_t size, double* resolution, int* unit)
{
    CExifBytes exif(bytes, size);
    std::uint32_t ifd = 0, count = 0;
    if (!exif.SetOrder() || !exif.Get32(4, &ifd) || !exif.Get16(ifd, &count))
        return false;
    double value = 0;
    std::uint32_t fileUnit = TIFF_UNIT_INCH;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::size_t entry = ifd + 2 + static_cast<std::size_t>(i) * 12;
        std::uint32_t tag = 0, type = 0, n = 0, field = 0;
        if (!exif.Get16(entry, &tag) || !exif.Get16(entry + 2, &type) ||
            !exif.Get32(entry + 4, &n) || !exif.Get32(entry + 8, &field))
            return false;
        if (tag == TIFF_TAG_X_RESOLUTION && type == TIFF_TYPE_RATIONAL && n >= 1)
        {
            std::uint32_t numerator = 0, denominator = 0;
            if (!exif.Get32(field, &numerator) || !exif.Get32(field + 4, &denominator) ||
                denominator == 0)
                return false;
            value = static_cast<double>(numerator) / denominator;
        }
        else if (tag == TIFF_TAG_RESOLUTION_UNIT && type == TIFF_TYPE_SHORT && n == 1)
            exif.Get16(entry + 8, &fileUnit);
    }
    if (!(value > 0 && value < 1e6) ||
        (fileUnit != TIFF_UNIT_INCH && fileUnit != TIFF_UNIT_CENTIMETER))
        return false;
    *resolution = value;
    *unit = fileUnit == TIFF_UNIT_CENTIMETER ? RES_PER_CM : RES_PER_INCH;
    return true;
}

// The EXIF block of a resolution: the signature and a little-endian TIFF structure whose one IFD
// holds XResolution and YResolution as rationals behind it, and ResolutionUnit.
std::vector<std::uint8_t> MakeExifResolution(double resolution, int unit)
{
    if (!(resolution > 0) || !std::isfinite(resolution))
        resolution = 72;
    resolution = std::min(resolution, 999999.0);
    std::uint32_t denominator = 1;
    while (denominator < 10000 && resolution * denominator * 10 < 4.0e9)
        denominator *= 10;
    auto numerator = static_cast<std::uint32_t>(std::llround(resolution * denominator));
    const std::uint32_t common = std::gcd(numerator, denominator);
    if (common > 1)
    {
        numerator /= common;
        denominator /= common;
    }
    std::vector<std::uint8_t> b(sizeof EXIF_SIGNATURE);
    std::memcpy(b.data(), EXIF_SIGNATURE, sizeof EXIF_SIGNATURE);
    auto put16 = [&b](std::uint32_t v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v)
    {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    constexpr std::uint32_t ENTRIES = 3;
    constexpr std::uint32_t RATIONALS = 8 + 2 + ENTRIES * 12 + 4; // TIFF offsets from 'II'
    b.insert(b.end(), {'I', 'I'});
    put16(42);
    put32(8);
    put16(ENTRIES);
    const std::uint32_t resolutionTags[2] = {TIFF_TAG_X_RESOLUTION, TIFF_TAG_Y_RESOLUTION};
    for (int i = 0; i < 2; ++i)
    {
        put16(resolutionTags[i]);
        put16(TIFF_TYPE_RATIONAL);
        put32(1);
        put32(RATIONALS + 8 * static_cast<std::uint32_t>(i));
    }
    put16(TIFF_TAG_RESOLUTION_UNIT);
    put16(TIFF_TYPE_SHORT);
    put32(1);
    put32(unit == RES_PER_CM ? TIFF_UNIT_CENTIMETER : TIFF_UNIT_INCH);
    put32(0); // no further IFD
    for (int i = 0; i < 2; ++i)
    {
        put32(numerator);
        put32(denominator);
    }
    return b;
}

struct CJpegDestination
{
    jpeg_destination_mgr m_manager;
    CByteWriter* m_out;
    std::vector<JOCTET> m_buffer;
    bool m_failed = false;
};

void DestinationInit(j_compress_ptr info)
{
    auto* d = reinterpret_cast<CJpegDestination*>(info->dest);
    d->m_manager.next_output_byte = d->m_buffer.data();
    d->m_manager.free_in_buffer = d->m_buffer.size();
}
boolean DestinationEmpty(j_compress_ptr info)
{
    auto* d = reinterpret_cast<CJpegDestination*>(info->dest);
    if (!d->m_out->Write(d->m_buffer.data(), d->m_buffer.size()))
        d->m_failed = true;
    d->m_manager.next_output_byte = d->m_buffer.data();
    d->m_manager.free_in_buffer = d->m_buffer.size();
    return TRUE;
}
void DestinationTerm(j_compress_ptr info)
{
    auto* d = reinterpret_cast<CJpegDestination*>(info->dest);
    std::size_t n = d->m_buffer.size() - d->m_manager.free_in_buffer;
    if (n && !d->m_out->Write(d->m_buffer.data(), n))
        d->m_failed = true;
}

struct CJpegReadState
{
    CByteReader m_in;
    jpeg_decompress_struct m_info;
    CJpegError m_error;
    CJpegSource m_source;
    jpeg_progress_mgr m_progress;
    bool m_created = false;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_plane;
    // The first EXIF block's resolution, for a file whose JFIF marker gives none.
    std::vector<std::uint8_t> m_marker;
    bool m_hasExifResolution = false;
    double m_exifResolution = 0;
    int m_exifUnit = RES_PER_INCH;
    ~CJpegReadState()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
    }
};

// One byte of the stream; the source never suspends (past the end it gives an end marker).
JOCTET NextMarkerByte(j_decompress_ptr info)
{
    jpeg_source_mgr* src = info->src;
    if (src->bytes_in_buffer == 0)
        src->fill_input_buffer(info);
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// APP1 markers are read here rather than kept by libjpeg, which would hold every one of them:
// only the first EXIF block's resolution is kept.
boolean ReadApp1Marker(j_decompress_ptr info)
{
    auto* s = static_cast<CJpegReadState*>(info->client_data);
    int length = NextMarkerByte(info) << 8;
    length |= NextMarkerByte(info);
    if (length < 2)
    {
        info->err->msg_code = JERR_BAD_LENGTH;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    s->m_marker.resize(static_cast<std::size_t>(length - 2));
    for (std::uint8_t& b : s->m_marker)
        b = NextMarkerByte(info);
    if (!s->m_hasExifResolution && s->m_marker.size() > sizeof EXIF_SIGNATURE &&
        std::memcmp(s->m_marker.data(), EXIF_SIGNATURE, sizeof EXIF_SIGNATURE) == 0)
        s->m_hasExifResolution = ReadExifResolution(s->m_marker.data() + sizeof EXIF_SIGNATURE,
                                                    s->m_marker.size() - sizeof EXIF_SIGNATURE,
                                                    &s->m_exifResolution, &s->m_exifUnit);
    return TRUE;
}

// The result of a libjpeg error: valid files of a kind libjpeg does not decode are named.
int ReadFailure(CJpegReadState& s, IImageSink* sink)
{
    const jpeg_error_mgr& error = s.m_error.m_manager;
    if (IsMemoryError(s.m_error))
        return FILE_OUT_OF_MEMORY;
    switch (error.msg_code)
    {
    case JERR_BAD_PRECISION:
        return s.m_info.data_precision == 12 ? RefuseUnsupported(sink, "12-bit samples")
                                             : FILE_CORRUPTED;
    case JERR_SOF_UNSUPPORTED:
        return RefuseUnsupported(sink, error.msg_parm.i[0] == 0xC3 ? "lossless JPEG"
                                                                   : "hierarchical JPEG");
    case JERR_ARITH_NOTIMPL:
        return RefuseUnsupported(sink, "arithmetic coding");
    default:
        return FILE_CORRUPTED;
    }
}

int ReadJpegRows(CJpegReadState& s, IImageSink* sink)
{
    jpeg_decompress_struct& info = s.m_info;
    if (setjmp(s.m_error.m_jump))
        return ReadFailure(s, sink);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return FILE_CORRUPTED;
    CImageHeader header;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > MAX_IMAGE_SIDE ||
        info.image_height > MAX_IMAGE_SIDE)
        return FILE_INVALID_FORMAT;
    // Every 8 x 8 block of every component takes at least one bit.
    if (!PlausibleForLength(static_cast<std::int64_t>(info.image_width) * info.image_height *
                                info.num_components,
                            s.m_in.Length(), 1024))
        return FILE_CORRUPTED;
    bool invert = false;
    switch (info.jpeg_color_space)
    {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        header.m_colorMode = COLOR_MODE_GRAY;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        header.m_colorMode = COLOR_MODE_CMYK;
        // Files with the Adobe marker store ink inverted (0 is full ink).
        invert = info.saw_Adobe_marker != 0;
        break;
    default:
        info.out_color_space = JCS_RGB;
        header.m_colorMode = COLOR_MODE_RGB;
    }
    if (info.saw_JFIF_marker && info.X_density > 0 &&
        (info.density_unit == 1 || info.density_unit == 2))
    {
        header.m_resolution = info.X_density;
        header.m_resolutionUnit = info.density_unit == 1 ? RES_PER_INCH : RES_PER_CM;
    }
    else if (s.m_hasExifResolution)
    {
        header.m_resolution = s.m_exifResolution;
        header.m_resolutionUnit = s.m_exifUnit;
    }
    if (!jpeg_start_decompress(&info))
        return FILE_CORRUPTED;
    header.m_width = static_cast<int>(info.output_width);
    header.m_height = static_cast<int>(info.output_height);
    header.m_planes = info.output_components;
    if (header.m_planes != GetModeChannelCount(header.m_colorMode))
        return FILE_INVALID_FORMAT;
    int r = sink->BeginImage(header);
    if (r != FILE_OK)
        return r;
    s.m_row.resize(static_cast<std::size_t>(header.m_width) * header.m_planes);
    while (info.output_scanline < info.output_height)
    {
        if (sink->IsCancelled())
            return FILE_CANCELLED;
        int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = s.m_row.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return FILE_CORRUPTED;
        if (s.m_source.m_ranOut)
            return FILE_CORRUPTED;
        if (invert)
            for (std::uint8_t& v : s.m_row)
                v = static_cast<std::uint8_t>(255 - v);
        r = PushInterleavedRow(sink, y, header.m_width, header.m_planes, s.m_row.data(),
                               s.m_plane);
        if (r != FILE_OK)
            return r;
    }
    jpeg_finish_decompress(&info);
    return s.m_source.m_ranOut ? FILE_CORRUPTED : FILE_OK;
}

struct CJpegWriteState
{
    CByteWriter m_out;
    jpeg_compress_struct m_info;
    CJpegError m_error;
    CJpegDestination m_destination;
    bool m_created = false;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_plane;
    ~CJpegWriteState()
    {
        if (m_created)
            jpeg_destroy_compress(&m_info);
    }
};

int WriteJpegRows(CJpegWriteState& s, const CImageHeader& header, IImageSource* source,
                  const CWriteOptions& options)
{
    jpeg_compress_struct& info = s.m_info;
    if (setjmp(s.m_error.m_jump))
        return IsMemoryError(s.m_error) ? FILE_OUT_OF_MEMORY : FILE_CANNOT_WRITE;
    info.image_width = static_cast<JDIMENSION>(header.m_width);
    info.image_height = static_cast<JDIMENSION>(header.m_height);
    info.input_components = header.m_planes;
    bool cmyk = header.m_colorMode == COLOR_MODE_CMYK;
    info.in_color_space = cmyk ? JCS_CMYK
                          : header.m_colorMode == COLOR_MODE_GRAY ? JCS_GRAYSCALE
                                                                  : JCS_RGB;
    jpeg_set_defaults(&info);
    if (cmyk)
    {
        jpeg_set_colorspace(&info, JCS_CMYK);
        // The Adobe marker follows the EXIF block, as EXIF wants its block first.
        info.write_Adobe_marker = FALSE;
    }
    int quality = options.m_jpegQuality < 1 ? 1 : options.m_jpegQuality > 100 ? 100
                                                                                : options.m_jpegQuality;
    jpeg_set_quality(&info, quality, TRUE);
    if (options.m_progressive)
        jpeg_simple_progression(&info);
    info.write_JFIF_header = cmyk ? FALSE : TRUE;
    info.density_unit = header.m_resolutionUnit == RES_PER_CM ? 2 : 1;
    double density = header.m_resolution > 0 ? header.m_resolution : 72.0;
    info.X_density = info.Y_density =
        static_cast<UINT16>(density > 65535 ? 65535 : std::lround(density));
    jpeg_start_compress(&info, TRUE);
    if (cmyk)
    {
        const std::vector<std::uint8_t> exif = MakeExifResolution(
            density, header.m_resolutionUnit == RES_PER_CM ? RES_PER_CM : RES_PER_INCH);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
        // Transform 0: the four channels as they are.
        static const JOCTET ADOBE[12] = {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0};
        jpeg_write_marker(&info, JPEG_APP0 + 14, ADOBE, sizeof ADOBE);
    }
    s.m_row.resize(static_cast<std::size_t>(header.m_width) * header.m_planes);
    for (int y = 0; y < header.m_height; ++y)
    {
        if (source->IsCancelled())
        {
            jpeg_abort_compress(&info);
            return FILE_CANCELLED;
        }
        int r = PullInterleavedRow(source, y, header.m_width, header.m_planes, s.m_plane,
                                   s.m_row.data());
        if (r != FILE_OK)
        {
            jpeg_abort_compress(&info);
            return r;
        }
        if (cmyk)
            for (std::uint8_t& v : s.m_row)
                v = static_cast<std::uint8_t>(255 - v);
        JSAMPROW row = s.m_row.data();
        jpeg_write_scanlines(&info, &row, 1);
        if (s.m_destination.m_failed)
        {
            jpeg_abort_compress(&info);
            return FILE_CANNOT_WRITE;
        }
    }
    jpeg_finish_compress(&info);
    if (s.m_destination.m_failed)
        return FILE_CANNOT_WRITE;
    return s.m_out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}

} // namespace

int ReadJpeg(const char* path, IImageSink* sink)
{
    std::unique_ptr<CJpegReadState> s(new (std::nothrow) CJpegReadState);
    if (!s)
        return FILE_OUT_OF_MEMORY;
    if (!s->m_in.Open(path))
        return FILE_CANNOT_OPEN;
    std::uint8_t magic[2] = {0, 0};
    if (!s->m_in.Read(magic, 2) || magic[0] != 0xFF || magic[1] != 0xD8 || !s->m_in.Seek(0))
        return FILE_INVALID_FORMAT;
    s->m_info.err = jpeg_std_error(&s->m_error.m_manager);
    s->m_error.m_manager.error_exit = JpegErrorExit;
    s->m_error.m_manager.emit_message = JpegMessage;
    if (setjmp(s->m_error.m_jump))
        return FILE_OUT_OF_MEMORY;
    jpeg_create_decompress(&s->m_info);
    s->m_created = true;
    s->m_info.mem->max_memory_to_use = g_jpegMemoryLimit;
    s->m_progress = {};
    s->m_progress.progress_monitor = JpegProgress;
    s->m_info.progress = &s->m_progress;
    s->m_source.m_in = &s->m_in;
    s->m_source.m_buffer.resize(JPEG_BUFFER);
    s->m_source.m_manager.init_source = SourceInit;
    s->m_source.m_manager.fill_input_buffer = SourceFill;
    s->m_source.m_manager.skip_input_data = SourceSkip;
    s->m_source.m_manager.resync_to_restart = jpeg_resync_to_restart;
    s->m_source.m_manager.term_source = SourceTerm;
    s->m_source.m_manager.bytes_in_buffer = 0;
    s->m_source.m_manager.next_input_byte = nullptr;
    s->m_info.src = &s->m_source.m_manager;
    s->m_info.client_data = s.get();
    jpeg_set_marker_processor(&s->m_info, JPEG_APP0 + 1, ReadApp1Marker);
    return ReadJpegRows(*s, sink);
}

int WriteJpeg(const char* path, const CImageHeader& header, IImageSource* source,
              const CWriteOptions& options)
{
    int planes = header.m_planes;
    bool ok = (header.m_colorMode == COLOR_MODE_RGB && planes == 3) ||
              (header.m_colorMode == COLOR_MODE_CMYK && planes == 4) ||
              (header.m_colorMode == COLOR_MODE_GRAY && planes == 1);
    if (!ok || header.m_width <= 0 || header.m_height <= 0 || header.m_width > 65500 ||
        header.m_height > 65500)
        return FILE_INVALID_FORMAT;
    std::unique_ptr<CJpegWriteState> s(new (std::nothrow) CJpegWriteState);
    if (!s)
        return FILE_OUT_OF_MEMORY;
    if (!s->m_out.Create(path))
        return FILE_CANNOT_OPEN;
    s->m_info.err = jpeg_std_error(&s->m_error.m_manager);
    s->m_error.m_manager.error_exit = JpegErrorExit;
    s->m_error.m_manager.emit_message = JpegMessage;
    if (setjmp(s->m_error.m_jump))
        return FILE_OUT_OF_MEMORY;
    jpeg_create_compress(&s->m_info);
    s->m_created = true;
    s->m_info.mem->max_memory_to_use = g_jpegMemoryLimit;
    s->m_destination.m_out = &s->m_out;
    s->m_destination.m_buffer.resize(JPEG_BUFFER);
    s->m_destination.m_manager.init_destination = DestinationInit;
    s->m_destination.m_manager.empty_output_buffer = DestinationEmpty;
    s->m_destination.m_manager.term_destination = DestinationTerm;
    s->m_info.dest = &s->m_destination.m_manager;
    return WriteJpegRows(*s, header, source, options);
}

void SetJpegMemoryLimit(long bytes)
{
    g_jpegMemoryLimit = bytes > 0 ? bytes : DEFAULT_JPEG_MEMORY;
}
