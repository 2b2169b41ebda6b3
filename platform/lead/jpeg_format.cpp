// JPEG through libjpeg: grey, colour and CMYK pictures in; colour pictures out with the stamp in
// an APP9 segment. libjpeg reports fatal errors by longjmp back to the call that began the work.

#include "platform/lead/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace lead
{

namespace
{

const int STAMP_MARKER = JPEG_APP0 + 9;
// More warnings than this is a damaged file, not a slightly odd one.
const int MAX_WARNINGS = 100;
// Each scan of a progressive file is a pass over the whole picture; real files have a few dozen.
const int MAX_SCANS = 1000;

void OnProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > MAX_SCANS)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

struct ErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
    int warnings;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0)
        return; // trace messages
    if (err->base.msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
    if (++err->warnings > MAX_WARNINGS || err->truncated)
        longjmp(err->jump, 1);
}

void Install(ErrorManager* err)
{
    jpeg_std_error(&err->base);
    err->base.error_exit = OnError;
    err->base.emit_message = OnMessage;
    err->warnings = 0;
    err->truncated = false;
}

struct Decoder
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    Image result;
    std::vector<uint8_t> row;
};

// Everything between setjmp and the end; an error jumps back to the caller's setjmp.
int Decode(Decoder* d, Bytes file, Info* info, bool pixels)
{
    jpeg_decompress_struct& cinfo = d->cinfo;
    jpeg_mem_src(&cinfo, file.data, static_cast<unsigned long>(file.size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return LEAD_ERROR_BAD_DATA;
    int rc = CheckSize(cinfo.image_width, cinfo.image_height);
    if (rc != LEAD_SUCCESS)
        return rc;
    bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    info->format = LEAD_FORMAT_JPEG;
    info->width = static_cast<int>(cinfo.image_width);
    info->height = static_cast<int>(cinfo.image_height);
    info->bitsPerPixel = grey ? 8 : 24;
    if (!pixels)
        return LEAD_SUCCESS;
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_EXT_BGR);
    rc = Allocate(&d->result, info->width, info->height, grey);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (grey)
    {
        for (int i = 0; i < 256; ++i)
            d->result.palette.push_back(
                Color{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    }
    jpeg_start_decompress(&cinfo);
    if (static_cast<int>(cinfo.output_width) != info->width ||
        static_cast<int>(cinfo.output_height) != info->height)
        return LEAD_ERROR_BAD_DATA;
    d->row.resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {d->row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            return LEAD_ERROR_BAD_DATA;
        uint8_t* out = d->result.Row(y);
        if (!cmyk)
        {
            std::memcpy(out, d->row.data(), d->row.size());
            continue;
        }
        // Adobe's files store CMYK inverted: each channel is already 255 − ink.
        bool inverted = cinfo.saw_Adobe_marker;
        for (size_t x = 0; x < cinfo.output_width; ++x)
        {
            const uint8_t* s = d->row.data() + 4 * x;
            int c = s[0], m = s[1], yy = s[2], k = s[3];
            if (!inverted)
            {
                c = 255 - c;
                m = 255 - m;
                yy = 255 - yy;
                k = 255 - k;
            }
            out[3 * x] = static_cast<uint8_t>(yy * k / 255);
            out[3 * x + 1] = static_cast<uint8_t>(m * k / 255);
            out[3 * x + 2] = static_cast<uint8_t>(c * k / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return LEAD_SUCCESS;
}

} // namespace

int ReadJpeg(Bytes file, Info* info, Image* image)
{
    auto d = std::make_unique<Decoder>();
    d->cinfo.err = &d->err.base;
    Install(&d->err);
    if (setjmp(d->err.jump))
    {
        jpeg_destroy_decompress(&d->cinfo);
        return LEAD_ERROR_BAD_DATA;
    }
    jpeg_create_decompress(&d->cinfo);
    d->progress = {};
    d->progress.progress_monitor = OnProgress;
    d->cinfo.progress = &d->progress;
    int rc = Decode(d.get(), file, info, image != nullptr);
    jpeg_destroy_decompress(&d->cinfo);
    if (rc == LEAD_SUCCESS && image)
        *image = std::move(d->result);
    return rc;
}

Bytes FindJpegStamp(Bytes file)
{
    const uint8_t* p = file.data;
    size_t n = file.size, at = 2;
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return {};
    while (at + 4 <= n)
    {
        if (p[at] != 0xFF)
            return {};
        while (at < n && p[at] == 0xFF)
            ++at;
        if (at + 3 > n)
            return {};
        int marker = p[at++];
        if (marker == 0xD9 || marker == 0xDA)
            return {}; // the stamp comes before the picture data
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        size_t length = Be16(p + at);
        if (length < 2 || at + length > n)
            return {};
        if (marker == STAMP_MARKER && length - 2 >= 6 && std::memcmp(p + at + 2, "STAMP", 6) == 0)
            return Bytes{p + at + 2, length - 2};
        at += length;
    }
    return {};
}

namespace
{

struct Encoder
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

void Encode(Encoder* e, const Image& image, int quality, const std::vector<uint8_t>& stamp)
{
    jpeg_compress_struct& cinfo = e->cinfo;
    jpeg_mem_dest(&cinfo, &e->buffer, &e->size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (!stamp.empty())
        jpeg_write_marker(&cinfo, STAMP_MARKER, stamp.data(), static_cast<unsigned>(stamp.size()));
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(image.Row(static_cast<int>(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
}

} // namespace

int WriteJpeg(const Image& source, int quality, const std::vector<uint8_t>& stamp,
              std::vector<uint8_t>* out)
{
    if (CheckSize(source.width, source.height) != LEAD_SUCCESS || stamp.size() > 65533)
        return LEAD_ERROR_INV_PARAMETER;
    Image image;
    ToTrueColor(source, &image);
    auto e = std::make_unique<Encoder>();
    e->cinfo.err = &e->err.base;
    Install(&e->err);
    if (setjmp(e->err.jump))
    {
        jpeg_destroy_compress(&e->cinfo);
        std::free(e->buffer);
        return LEAD_ERROR_FILE_WRITE;
    }
    jpeg_create_compress(&e->cinfo);
    Encode(e.get(), image, quality < 1 ? 1 : (quality > 100 ? 100 : quality), stamp);
    jpeg_destroy_compress(&e->cinfo);
    out->assign(e->buffer, e->buffer + e->size);
    std::free(e->buffer);
    return LEAD_SUCCESS;
}

} // namespace lead
