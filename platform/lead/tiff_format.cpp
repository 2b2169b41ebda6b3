// TIFF through libtiff, from memory: the first picture of the file, whatever its photometric
// kind, read through libtiff's RGBA reader.

#include "platform/lead/picture.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include <tiffio.h>

namespace lead
{

namespace
{

const tmsize_t MAX_TIFF_ALLOCATION = 512 << 20;

struct Source
{
    Bytes file;
    uint64_t at = 0;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t size)
{
    auto* s = static_cast<Source*>(handle);
    if (size <= 0 || s->at >= s->file.size)
        return 0;
    uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(size), s->file.size - s->at);
    std::memcpy(out, s->file.data + s->at, n);
    s->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* s = static_cast<Source*>(handle);
    uint64_t base = whence == SEEK_CUR ? s->at : (whence == SEEK_END ? s->file.size : 0);
    if (offset > UINT64_MAX - base)
        return static_cast<toff_t>(-1);
    s->at = base + offset;
    return s->at;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<Source*>(handle)->file.size; }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

} // namespace

int ReadTiff(Bytes file, Info* info, Image* image)
{
    Source source{file, 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return LEAD_ERROR_NO_MEMORY;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, MAX_TIFF_ALLOCATION);
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    std::unique_ptr<TIFF, Closer> tif(TIFFClientOpenExt("picture", "rm", &source, ReadProc,
                                                        WriteProc, SeekProc, CloseProc, SizeProc,
                                                        MapProc, UnmapProc, options));
    TIFFOpenOptionsFree(options);
    if (!tif)
        return LEAD_ERROR_BAD_DATA;
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        return LEAD_ERROR_BAD_DATA;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    int rc = CheckSize(width, height);
    if (rc != LEAD_SUCCESS)
        return rc;
    char why[1024];
    if (!TIFFRGBAImageOK(tif.get(), why))
        return LEAD_ERROR_BAD_DATA;
    info->format = LEAD_FORMAT_TIFF;
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(height);
    if (samples >= 4)
        info->bitsPerPixel = photometric == PHOTOMETRIC_SEPARATED ? 24 : 32;
    else if (samples == 3)
        info->bitsPerPixel = 24;
    else if (photometric == PHOTOMETRIC_PALETTE)
        info->bitsPerPixel = bits == 1 ? 1 : (bits <= 4 ? 4 : 8);
    else
        info->bitsPerPixel = bits == 1 ? 1 : 8;
    if (!image)
        return LEAD_SUCCESS;

    std::vector<uint32_t> raster;
    Image result;
    try
    {
        raster.resize(static_cast<size_t>(width) * height);
    }
    catch (const std::bad_alloc&)
    {
        return LEAD_ERROR_NO_MEMORY;
    }
    rc = Allocate(&result, static_cast<int>(width), static_cast<int>(height), false);
    if (rc != LEAD_SUCCESS)
        return rc;
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
        return LEAD_ERROR_BAD_DATA;
    uint8_t* d = result.pixels.data();
    for (uint32_t v : raster)
    {
        *d++ = static_cast<uint8_t>(TIFFGetB(v));
        *d++ = static_cast<uint8_t>(TIFFGetG(v));
        *d++ = static_cast<uint8_t>(TIFFGetR(v));
    }
    *image = std::move(result);
    return LEAD_SUCCESS;
}

} // namespace lead
