// PNG through libpng: every colour type and depth in (alpha dropped, 16 bits cut to 8); palette
// and colour pictures out, with the stamp in a private "thMb" chunk before the picture data.

#include "platform/lead/picture.h"

#include <cstring>
#include <memory>
#include <new>

#include <png.h>
#include <zlib.h>

namespace lead
{

namespace
{

const char STAMP_CHUNK[5] = "thMb";
// No chunk the reader keeps in memory may be larger than this.
const png_alloc_size_t MAX_CHUNK_BYTES = 16u << 20;

struct Source
{
    Bytes file;
    size_t at = 0;
};

// libpng reads every chunk but the image data whole into memory, and its own limit on that
// only warns: a chunk longer than the limit, or than the file still holds, is refused as its
// header is read, before libpng allocates for it.
void ReadData(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->file.size - source->at < length)
        png_error(png, "truncated");
    std::memcpy(out, source->file.data + source->at, length);
    source->at += length;
    if ((png_get_io_state(png) & PNG_IO_MASK_LOC) != PNG_IO_CHUNK_HDR || length != 8)
        return;
    size_t chunk = Be32(out);
    bool imageData = std::memcmp(out + 4, "IDAT", 4) == 0;
    if (source->file.size - source->at < 4 || chunk > source->file.size - source->at - 4 ||
        (!imageData && chunk > MAX_CHUNK_BYTES))
        png_error(png, "chunk too long");
}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Decoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source;
    Image result;
    std::vector<png_bytep> rows;
};

int Decode(Decoder* d, Info* info, bool pixels)
{
    png_structp png = d->png;
    png_infop pi = d->info;
    png_set_read_fn(png, &d->source, ReadData);
    png_set_user_limits(png, LEAD_MAX_SIDE, LEAD_MAX_SIDE);
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, MAX_CHUNK_BYTES);
    // Text and profiles are never used: passed over unread, nothing of theirs is inflated.
    static const png_byte unused[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, 6);
    png_read_info(png, pi);
    png_uint_32 width = png_get_image_width(png, pi), height = png_get_image_height(png, pi);
    int depth = png_get_bit_depth(png, pi), type = png_get_color_type(png, pi);
    int rc = CheckSize(width, height);
    if (rc != LEAD_SUCCESS)
        return rc;
    info->format = LEAD_FORMAT_PNG;
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(height);
    switch (type)
    {
    case PNG_COLOR_TYPE_PALETTE:
        info->bitsPerPixel = depth == 1 ? 1 : (depth <= 4 ? 4 : 8);
        break;
    case PNG_COLOR_TYPE_GRAY:
        info->bitsPerPixel = depth == 1 ? 1 : 8;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        info->bitsPerPixel = 8;
        break;
    case PNG_COLOR_TYPE_RGB:
        info->bitsPerPixel = 24;
        break;
    default:
        info->bitsPerPixel = 32;
    }
    if (!pixels)
        return LEAD_SUCCESS;
    bool indexed = type == PNG_COLOR_TYPE_PALETTE || type == PNG_COLOR_TYPE_GRAY ||
                   type == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (depth == 16)
        png_set_strip_16(png);
    if (type & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_packing(png);
    if ((type == PNG_COLOR_TYPE_GRAY) && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (!indexed)
        png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, pi);
    size_t expected = static_cast<size_t>(width) * (indexed ? 1 : 3);
    if (png_get_rowbytes(png, pi) != expected)
        return LEAD_ERROR_BAD_DATA;
    rc = Allocate(&d->result, static_cast<int>(width), static_cast<int>(height), indexed);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (type == PNG_COLOR_TYPE_PALETTE)
    {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, pi, &palette, &count) != PNG_INFO_PLTE || !palette)
            return LEAD_ERROR_BAD_DATA;
        for (int i = 0; i < count && i < 256; ++i)
            d->result.palette.push_back(Color{palette[i].blue, palette[i].green, palette[i].red});
    }
    else if (indexed)
    {
        for (int i = 0; i < 256; ++i)
            d->result.palette.push_back(
                Color{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    }
    d->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d->rows[y] = d->result.Row(static_cast<int>(y));
    png_read_image(png, d->rows.data());
    CoverIndices(&d->result); // indices beyond the palette show black
    return LEAD_SUCCESS;
}

} // namespace

int ReadPng(Bytes file, Info* info, Image* image)
{
    auto d = std::make_unique<Decoder>();
    d->source.file = file;
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!d->png)
        return LEAD_ERROR_NO_MEMORY;
    d->info = png_create_info_struct(d->png);
    if (!d->info)
    {
        png_destroy_read_struct(&d->png, nullptr, nullptr);
        return LEAD_ERROR_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(d->png)))
    {
        png_destroy_read_struct(&d->png, &d->info, nullptr);
        return LEAD_ERROR_BAD_DATA;
    }
    int rc = Decode(d.get(), info, image != nullptr);
    png_destroy_read_struct(&d->png, &d->info, nullptr);
    if (rc == LEAD_SUCCESS && image)
        *image = std::move(d->result);
    return rc;
}

Bytes FindPngStamp(Bytes file)
{
    const uint8_t* p = file.data;
    size_t at = 8;
    if (file.size < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0)
        return {};
    while (file.size - at >= 12)
    {
        size_t length = Be32(p + at);
        if (length > file.size - at - 12)
            return {};
        const uint8_t* type = p + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return {};
        if (std::memcmp(type, STAMP_CHUNK, 4) == 0)
        {
            uLong crc = crc32(0, type, static_cast<uInt>(4 + length));
            if (crc != Be32(p + at + 8 + length))
                return {};
            return Bytes{p + at + 8, length};
        }
        at += 12 + length;
    }
    return {};
}

namespace
{

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool failed = false;
    try
    {
        out->insert(out->end(), data, data + length);
    }
    catch (const std::bad_alloc&)
    {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

void FlushData(png_structp) {}

struct Encoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_color> palette;
    std::vector<png_bytep> rows;
};

void Encode(Encoder* e, const Image& image, const std::vector<uint8_t>& stamp,
            std::vector<uint8_t>* out)
{
    png_set_write_fn(e->png, out, WriteData, FlushData);
    png_set_IHDR(e->png, e->info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8,
                 image.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.indexed)
        png_set_PLTE(e->png, e->info, e->palette.data(), static_cast<int>(e->palette.size()));
    png_write_info(e->png, e->info);
    if (!stamp.empty())
        png_write_chunk(e->png, reinterpret_cast<png_const_bytep>(STAMP_CHUNK), stamp.data(),
                        stamp.size());
    if (!image.indexed)
        png_set_bgr(e->png);
    png_write_image(e->png, e->rows.data());
    png_write_end(e->png, nullptr);
}

} // namespace

int WritePng(const Image& image, const std::vector<uint8_t>& stamp, std::vector<uint8_t>* out)
{
    if (CheckSize(image.width, image.height) != LEAD_SUCCESS ||
        (image.indexed && (image.palette.empty() || image.palette.size() > 256)))
        return LEAD_ERROR_INV_PARAMETER;
    auto e = std::make_unique<Encoder>();
    for (const Color& c : image.palette)
        e->palette.push_back(png_color{c.r, c.g, c.b});
    for (int y = 0; y < image.height; ++y)
        e->rows.push_back(const_cast<png_bytep>(image.Row(y)));
    out->clear();
    e->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!e->png)
        return LEAD_ERROR_NO_MEMORY;
    e->info = png_create_info_struct(e->png);
    if (!e->info)
    {
        png_destroy_write_struct(&e->png, nullptr);
        return LEAD_ERROR_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(e->png)))
    {
        png_destroy_write_struct(&e->png, &e->info);
        out->clear();
        return LEAD_ERROR_FILE_WRITE;
    }
    Encode(e.get(), image, stamp, out);
    png_destroy_write_struct(&e->png, &e->info);
    return LEAD_SUCCESS;
}

} // namespace lead
