#include "kiln/color/color_modes.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"

#include <cmath>
#include <cstdio>
#include <csetjmp>
#include <memory>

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
    bool m_created = false;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_plane;
    ~CJpegReadState()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
    }
};

int ReadJpegRows(CJpegReadState& s, IImageSink* sink)
{
    jpeg_decompress_struct& info = s.m_info;
    if (setjmp(s.m_error.m_jump))
        return IsMemoryError(s.m_error) ? FILE_OUT_OF_MEMORY : FILE_CORRUPTED;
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
        jpeg_set_colorspace(&info, JCS_CMYK); // writes the Adobe marker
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
