#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/formats/codec_io.h"
#include "kiln/formats/codecs.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace
{

// libpng reports errors by longjmp back into the function that set the jump; only plain data
// lives across it (the row buffers are owned by the reader object, not by that frame).
void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// libpng reads every chunk but the image data whole into memory. Its own limit on that
// (png_set_chunk_malloc_max) only warns and reads on, so a chunk longer than any kiln needs, or
// than the file still holds, is refused here as its header is read, before anything is
// allocated for it.
constexpr png_uint_32 PNG_CHUNK_LIMIT = 8u << 20;

void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    auto* in = static_cast<CByteReader*>(png_get_io_ptr(png));
    if (!in->Read(data, length))
        png_error(png, "short file");
    if ((png_get_io_state(png) & PNG_IO_MASK_LOC) != PNG_IO_CHUNK_HDR || length != 8)
        return;
    png_uint_32 chunk = png_get_uint_32(data);
    bool imageData = std::memcmp(data + 4, "IDAT", 4) == 0;
    if (static_cast<std::int64_t>(chunk) + 4 > in->Remaining() ||
        (!imageData && chunk > PNG_CHUNK_LIMIT))
        png_error(png, "chunk too long");
}

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<CByteWriter*>(png_get_io_ptr(png));
    if (!out->Write(data, length))
        png_error(png, "write failed");
}
void PngFlush(png_structp) {}

struct CPngReadState
{
    CByteReader m_in;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    CColorTable m_table;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_plane;
    int m_result = FILE_CORRUPTED; // what a libpng error means at the current step
    ~CPngReadState()
    {
        if (m_png)
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }
};

int ReadPngRows(CPngReadState& s, IImageSink* sink)
{
    png_structp png = s.m_png;
    png_infop info = s.m_info;
    if (setjmp(png_jmpbuf(png)))
        return s.m_result;
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    CImageHeader header;
    header.m_width = static_cast<int>(width);
    header.m_height = static_cast<int>(height);
    // Deflate packs at most about 1,032 to 1; with row filters and chunks 1,100 is safe.
    std::int64_t raw = static_cast<std::int64_t>(width) * height *
                       png_get_channels(png, info) * depth / 8;
    if (!PlausibleForLength(raw, s.m_in.Length(), 1100))
        return FILE_CORRUPTED;
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 16)
        png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
    {
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &palette, &count) || count <= 0 || count > 256)
            return FILE_CORRUPTED;
        if (transparency)
        {
            png_set_palette_to_rgb(png);
            png_set_tRNS_to_alpha(png);
            header.m_colorMode = COLOR_MODE_RGB;
        }
        else
        {
            png_set_packing(png);
            for (int i = 0; i < count; ++i)
                s.m_table.SetEntry(i, palette[i].red, palette[i].green, palette[i].blue);
            header.m_colorMode = COLOR_MODE_INDEXED;
            header.m_colorTable = &s.m_table;
        }
    }
    else
    {
        if ((type & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (transparency)
            png_set_tRNS_to_alpha(png);
        header.m_colorMode = (type & PNG_COLOR_MASK_COLOR) ? COLOR_MODE_RGB : COLOR_MODE_GRAY;
    }
    int passes = interlace == PNG_INTERLACE_ADAM7 ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    header.m_planes = channels;
    header.m_alpha = channels == 2 || channels == 4;
    if (header.m_colorMode == COLOR_MODE_INDEXED && channels != 1)
        return FILE_CORRUPTED;
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX > 0)
        header.m_resolution = std::round(resX * 0.0254 * 100.0) / 100.0;
    header.m_resolutionUnit = RES_PER_INCH;
    s.m_row.assign(png_get_rowbytes(png, info), 0);
    int r = sink->BeginImage(header);
    if (r != FILE_OK)
        return r;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (int y = 0; y < header.m_height; ++y)
        {
            if (sink->IsCancelled())
                return FILE_CANCELLED;
            png_read_row(png, s.m_row.data(), nullptr);
            if (passes == 1)
            {
                r = PushInterleavedRow(sink, y, header.m_width, channels, s.m_row.data(),
                                       s.m_plane);
                if (r != FILE_OK)
                    return r;
                continue;
            }
            if (!PNG_ROW_IN_INTERLACE_PASS(y, pass) || PNG_PASS_COLS(width, pass) == 0)
                continue;
            s.m_plane.resize(width);
            for (int c = 0; c < channels; ++c)
            {
                for (png_uint_32 x = 0; x < width; ++x)
                    s.m_plane[x] = s.m_row[static_cast<std::size_t>(x) * channels + c];
                r = sink->PutRowInterlaced(y, c, s.m_plane.data(), pass + 1);
                if (r != FILE_OK)
                    return r;
            }
        }
    }
    png_read_end(png, nullptr);
    return FILE_OK;
}

struct CPngWriteState
{
    CByteWriter m_out;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_plane;
    std::vector<png_color> m_palette;
    int m_result = FILE_CANNOT_WRITE;
    ~CPngWriteState()
    {
        if (m_png)
            png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
    }
};

int WritePngRows(CPngWriteState& s, const CImageHeader& header, IImageSource* source,
                 const CWriteOptions& options)
{
    png_structp png = s.m_png;
    png_infop info = s.m_info;
    if (setjmp(png_jmpbuf(png)))
        return s.m_result;
    int type;
    switch (header.m_colorMode)
    {
    case COLOR_MODE_GRAY:
        type = header.m_planes == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
        break;
    case COLOR_MODE_INDEXED:
        type = PNG_COLOR_TYPE_PALETTE;
        break;
    default:
        type = header.m_planes == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(header.m_width),
                 static_cast<png_uint_32>(header.m_height), 8, type,
                 options.m_interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (type == PNG_COLOR_TYPE_PALETTE)
    {
        s.m_palette.resize(256);
        for (int i = 0; i < 256; ++i)
        {
            const std::uint8_t* e = header.m_colorTable->GetEntry(i);
            s.m_palette[static_cast<std::size_t>(i)] = {e[0], e[1], e[2]};
        }
        png_set_PLTE(png, info, s.m_palette.data(), 256);
    }
    double ppi =
        header.m_resolutionUnit == RES_PER_CM ? header.m_resolution * 2.54 : header.m_resolution;
    if (ppi > 0)
    {
        auto ppm = static_cast<png_uint_32>(std::lround(ppi / 0.0254));
        png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    int passes = options.m_interlace ? png_set_interlace_handling(png) : 1;
    s.m_row.resize(static_cast<std::size_t>(header.m_width) * header.m_planes);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < header.m_height; ++y)
        {
            if (source->IsCancelled())
                return FILE_CANCELLED;
            int r = PullInterleavedRow(source, y, header.m_width, header.m_planes, s.m_plane,
                                       s.m_row.data());
            if (r != FILE_OK)
                return r;
            png_write_row(png, s.m_row.data());
        }
    png_write_end(png, info);
    return s.m_out.Close() ? FILE_OK : FILE_CANNOT_WRITE;
}

} // namespace

int ReadPng(const char* path, IImageSink* sink)
{
    std::unique_ptr<CPngReadState> s(new (std::nothrow) CPngReadState);
    if (!s)
        return FILE_OUT_OF_MEMORY;
    if (!s->m_in.Open(path))
        return FILE_CANNOT_OPEN;
    png_byte signature[8];
    if (!s->m_in.Read(signature, 8) || png_sig_cmp(signature, 0, 8) != 0)
        return FILE_INVALID_FORMAT;
    s->m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!s->m_png)
        return FILE_OUT_OF_MEMORY;
    s->m_info = png_create_info_struct(s->m_png);
    if (!s->m_info)
        return FILE_OUT_OF_MEMORY;
    png_set_read_fn(s->m_png, &s->m_in, PngRead);
    png_set_sig_bytes(s->m_png, 8);
    png_set_user_limits(s->m_png, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE);
    png_set_chunk_malloc_max(s->m_png, PNG_CHUNK_LIMIT);
    // Text and profiles are never used: passed over unread, nothing of theirs is inflated.
    static const png_byte unused[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0eXIf";
    png_set_keep_unknown_chunks(s->m_png, PNG_HANDLE_CHUNK_NEVER, unused, 6);
    return ReadPngRows(*s, sink);
}

int WritePng(const char* path, const CImageHeader& header, IImageSource* source,
             const CWriteOptions& options)
{
    int planes = header.m_planes;
    bool ok = (header.m_colorMode == COLOR_MODE_RGB && (planes == 3 || planes == 4)) ||
              (header.m_colorMode == COLOR_MODE_GRAY && (planes == 1 || planes == 2)) ||
              (header.m_colorMode == COLOR_MODE_INDEXED && planes == 1 && header.m_colorTable);
    if (!ok || header.m_width <= 0 || header.m_height <= 0)
        return FILE_INVALID_FORMAT;
    std::unique_ptr<CPngWriteState> s(new (std::nothrow) CPngWriteState);
    if (!s)
        return FILE_OUT_OF_MEMORY;
    if (!s->m_out.Create(path))
        return FILE_CANNOT_OPEN;
    s->m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!s->m_png)
        return FILE_OUT_OF_MEMORY;
    s->m_info = png_create_info_struct(s->m_png);
    if (!s->m_info)
        return FILE_OUT_OF_MEMORY;
    png_set_write_fn(s->m_png, &s->m_out, PngWrite, PngFlush);
    return WritePngRows(*s, header, source, options);
}
