// The eight entry points of LEAD50N.DLL and the bitmap record they keep in the caller's block.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/lead/picture.h"

namespace
{

using lead::Bytes;
using lead::Color;
using lead::Image;

const uint32_t RECORD_MAGIC = 0x504D424C; // "LBMP"

// What lives in the caller's block. The block may have any alignment, so the record is copied
// in and out rather than used in place.
struct Record
{
    uint32_t magic;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t storageBits; // 0 while the handle holds no pixels
    int32_t order;
    int32_t paletteCount;
    uint8_t* pixels; // malloc'ed, rows top down, `stride` bytes each
    size_t stride;
    RGBQUAD palette[256];
};
static_assert(sizeof(Record) <= LEAD_BITMAP_HANDLE_SIZE, "the record must fit the caller's block");

bool Fetch(const void* block, Record* record)
{
    if (!block)
        return false;
    std::memcpy(record, block, sizeof(Record));
    return record->magic == RECORD_MAGIC;
}

void Keep(void* block, const Record& record) { std::memcpy(block, &record, sizeof(Record)); }

void Release(Record* record)
{
    std::free(record->pixels);
    record->pixels = nullptr;
    record->storageBits = 0;
    record->stride = 0;
    record->paletteCount = 0;
}

bool ValidDepth(int bits)
{
    return bits == 0 || bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
           bits == 32;
}

// Moves a decoded picture into the handle at the depth asked for (0: the file's own).
int Store(void* block, Record* record, const Image& decoded, int bits, int order)
{
    Image image;
    int rc = LEAD_SUCCESS;
    if (bits <= 8)
        rc = lead::ToPalette(decoded, 1 << bits, &image);
    else
        lead::ToTrueColor(decoded, &image);
    if (rc != LEAD_SUCCESS)
        return rc;
    size_t storage = image.indexed ? 8 : 24;
    size_t stride = ((static_cast<size_t>(image.width) * storage + 31) / 32) * 4;
    auto* pixels = static_cast<uint8_t*>(std::calloc(stride, static_cast<size_t>(image.height)));
    if (!pixels)
        return LEAD_ERROR_NO_MEMORY;
    size_t rowBytes = static_cast<size_t>(image.width) * image.PixelBytes();
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels + stride * y, image.Row(y), rowBytes);
    Release(record);
    record->width = image.width;
    record->height = image.height;
    record->bitsPerPixel = bits;
    record->storageBits = static_cast<int32_t>(storage);
    record->order = order;
    record->pixels = pixels;
    record->stride = stride;
    record->paletteCount = image.indexed ? static_cast<int32_t>(image.palette.size()) : 0;
    std::memset(record->palette, 0, sizeof(record->palette));
    for (int i = 0; i < record->paletteCount; ++i)
        record->palette[i] = RGBQUAD{image.palette[i].b, image.palette[i].g, image.palette[i].r, 0};
    Keep(block, *record);
    return LEAD_SUCCESS;
}

Image FromRecord(const Record& record)
{
    Image image;
    image.width = record.width;
    image.height = record.height;
    image.indexed = record.storageBits == 8;
    for (int i = 0; i < record.paletteCount; ++i)
        image.palette.push_back(
            Color{record.palette[i].rgbBlue, record.palette[i].rgbGreen, record.palette[i].rgbRed});
    size_t rowBytes = static_cast<size_t>(image.width) * image.PixelBytes();
    image.pixels.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.Row(y), record.pixels + record.stride * y, rowBytes);
    return image;
}

int QualityOf(int qFactor)
{
    int q = qFactor < 2 ? 2 : qFactor;
    return 100 - (q - 2) * 99 / 253;
}

} // namespace

int WINAPI LeadInitBitmap(void* bitmap, int width, int height, int bitsPerPixel)
{
    if (!bitmap)
        return LEAD_ERROR_NO_BITMAP;
    if (width < 0 || height < 0 || !ValidDepth(bitsPerPixel))
        return LEAD_ERROR_INV_PARAMETER;
    Record record;
    std::memset(&record, 0, sizeof(record));
    record.magic = RECORD_MAGIC;
    record.width = width;
    record.height = height;
    record.bitsPerPixel = bitsPerPixel;
    record.order = LEAD_ORDER_BGR;
    Keep(bitmap, record);
    return LEAD_SUCCESS;
}

int WINAPI LeadFreeBitmap(void* bitmap)
{
    Record record;
    if (!Fetch(bitmap, &record))
        return LEAD_ERROR_NO_BITMAP;
    Release(&record);
    Keep(bitmap, record);
    return LEAD_SUCCESS;
}

int WINAPI LeadFileInfo(LPCSTR path, LEADFILEINFO* info)
{
    if (!info)
        return LEAD_ERROR_INV_PARAMETER;
    std::memset(info, 0, sizeof(*info));
    std::vector<uint8_t> file;
    int rc = lead::ReadWholeFile(path, &file);
    if (rc != LEAD_SUCCESS)
        return rc;
    lead::Info found;
    rc = lead::ReadPicture(Bytes{file.data(), file.size()}, &found, nullptr);
    if (rc != LEAD_SUCCESS)
        return rc;
    info->format = found.format;
    info->width = found.width;
    info->height = found.height;
    info->bitsPerPixel = found.bitsPerPixel;
    info->hasStamp = found.hasStamp ? 1 : 0;
    info->sizeDisk = static_cast<LONGLONG>(file.size());
    return LEAD_SUCCESS;
}

int WINAPI LeadLoadStamp(LPCSTR path, void* bitmap)
{
    Record record;
    if (!Fetch(bitmap, &record))
        return LEAD_ERROR_NO_BITMAP;
    std::vector<uint8_t> file;
    int rc = lead::ReadWholeFile(path, &file);
    if (rc != LEAD_SUCCESS)
        return rc;
    Bytes bytes{file.data(), file.size()};
    Image thumbnail;
    if (lead::DecodeStamp(lead::FindStamp(bytes), &thumbnail))
        return Store(bitmap, &record, thumbnail, thumbnail.indexed ? 8 : 24, LEAD_ORDER_BGR);
    Image picture;
    rc = lead::ReadPicture(bytes, nullptr, &picture);
    if (rc != LEAD_SUCCESS)
        return rc;
    rc = lead::ScaleToFit(picture, 100, 100, &thumbnail);
    if (rc != LEAD_SUCCESS)
        return rc;
    return Store(bitmap, &record, thumbnail, 24, LEAD_ORDER_BGR);
}

int WINAPI LeadSaveWithStamp(void* bitmap, LPCSTR path, int format, int qFactor, int stampWidth,
                             int stampHeight, int stampBits, int flags)
{
    Record record;
    if (!Fetch(bitmap, &record) || !record.pixels)
        return LEAD_ERROR_NO_BITMAP;
    if (format != LEAD_FORMAT_JPEG && format != LEAD_FORMAT_PNG && format != LEAD_FORMAT_BMP)
        return LEAD_ERROR_FILE_FORMAT;
    if (qFactor < 0 || qFactor > 255)
        return LEAD_ERROR_INV_PARAMETER;
    bool withStamp = flags & LEAD_SAVE_STAMP;
    if (withStamp && (stampWidth < 1 || stampWidth > 128 || stampHeight < 1 ||
                      stampHeight > 128 || (stampBits != 8 && stampBits != 24)))
        return LEAD_ERROR_INV_PARAMETER;
    Image image;
    try
    {
        image = FromRecord(record);
    }
    catch (const std::bad_alloc&)
    {
        return LEAD_ERROR_NO_MEMORY;
    }
    std::vector<uint8_t> stamp;
    if (withStamp)
    {
        Image thumbnail;
        int rc = lead::ScaleToFit(image, stampWidth, stampHeight, &thumbnail);
        if (rc == LEAD_SUCCESS && stampBits == 8)
            rc = lead::ToPalette(Image(thumbnail), 256, &thumbnail);
        if (rc != LEAD_SUCCESS)
            return rc;
        stamp = lead::EncodeStamp(thumbnail);
    }
    std::vector<uint8_t> bytes;
    int rc;
    switch (format)
    {
    case LEAD_FORMAT_JPEG:
        rc = lead::WriteJpeg(image, QualityOf(qFactor), stamp, &bytes);
        break;
    case LEAD_FORMAT_PNG:
        rc = lead::WritePng(image, stamp, &bytes);
        break;
    default:
        rc = lead::WriteBmp(image, stamp, &bytes);
    }
    if (rc != LEAD_SUCCESS)
        return rc;
    return lead::WriteWholeFile(path, bytes);
}

int WINAPI LeadLoadBitmap(LPCSTR path, void* bitmap, int bitsPerPixel, int order)
{
    Record record;
    if (!Fetch(bitmap, &record))
        return LEAD_ERROR_NO_BITMAP;
    if (!ValidDepth(bitsPerPixel) || (order != LEAD_ORDER_RGB && order != LEAD_ORDER_BGR))
        return LEAD_ERROR_INV_PARAMETER;
    std::vector<uint8_t> file;
    int rc = lead::ReadWholeFile(path, &file);
    if (rc != LEAD_SUCCESS)
        return rc;
    lead::Info info;
    Image picture;
    rc = lead::ReadPicture(Bytes{file.data(), file.size()}, &info, &picture);
    if (rc != LEAD_SUCCESS)
        return rc;
    file = std::vector<uint8_t>();
    return Store(bitmap, &record, picture, bitsPerPixel ? bitsPerPixel : info.bitsPerPixel, order);
}

HPALETTE WINAPI LeadCreatePaintPalette(HDC dc, void* bitmap)
{
    Record record;
    if (!dc || !Fetch(bitmap, &record) || !record.pixels)
        return nullptr;
    std::vector<Color> colors;
    if (record.storageBits == 8)
    {
        for (int i = 0; i < record.paletteCount; ++i)
            colors.push_back(Color{record.palette[i].rgbBlue, record.palette[i].rgbGreen,
                                   record.palette[i].rgbRed});
    }
    else if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)
    {
        // A true-colour picture on a palette device: a colour cube to dither into.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colors.push_back(Color{static_cast<uint8_t>(b * 51),
                                           static_cast<uint8_t>(g * 51),
                                           static_cast<uint8_t>(r * 51)});
    }
    if (colors.empty())
        return nullptr;
    std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * colors.size());
    auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        palette->palPalEntry[i] = PALETTEENTRY{colors[i].r, colors[i].g, colors[i].b, 0};
    return CreatePalette(palette);
}

int WINAPI LeadPaintDC(HDC dc, void* bitmap, const RECT* src, const RECT* srcClip, const RECT* dst,
                       const RECT* dstClip, DWORD rop)
{
    Record record;
    if (!Fetch(bitmap, &record) || !record.pixels)
        return LEAD_ERROR_NO_BITMAP;
    if (!dc)
        return LEAD_ERROR_INV_PARAMETER;
    RECT s = src ? *src : RECT{0, 0, record.width, record.height};
    RECT d = dst ? *dst : RECT{0, 0, record.width, record.height};
    long long sw = static_cast<long long>(s.right) - s.left;
    long long sh = static_cast<long long>(s.bottom) - s.top;
    if (sw <= 0 || sh <= 0 || d.right == d.left || d.bottom == d.top)
        return LEAD_SUCCESS;
    // What is painted is the part of the source inside the picture and inside srcClip; that
    // part lands on its share of the destination.
    RECT c{std::max({s.left, LONG(0), srcClip ? srcClip->left : s.left}),
           std::max({s.top, LONG(0), srcClip ? srcClip->top : s.top}),
           std::min({s.right, static_cast<LONG>(record.width), srcClip ? srcClip->right : s.right}),
           std::min({s.bottom, static_cast<LONG>(record.height), srcClip ? srcClip->bottom : s.bottom})};
    if (c.right <= c.left || c.bottom <= c.top)
        return LEAD_SUCCESS;
    if (c.left != s.left || c.top != s.top || c.right != s.right || c.bottom != s.bottom)
    {
        long long dw = static_cast<long long>(d.right) - d.left;
        long long dh = static_cast<long long>(d.bottom) - d.top;
        RECT nd{static_cast<LONG>(d.left + (c.left - s.left) * dw / sw),
                static_cast<LONG>(d.top + (c.top - s.top) * dh / sh),
                static_cast<LONG>(d.left + (c.right - s.left) * dw / sw),
                static_cast<LONG>(d.top + (c.bottom - s.top) * dh / sh)};
        s = c;
        d = nd;
        sw = s.right - s.left;
        sh = s.bottom - s.top;
        if (d.right == d.left || d.bottom == d.top)
            return LEAD_SUCCESS;
    }
    std::vector<uint8_t> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = record.width;
    h.biHeight = -record.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(record.storageBits);
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(record.storageBits == 8 ? record.paletteCount : 0);
    if (record.storageBits == 8)
        std::memcpy(info->bmiColors, record.palette, sizeof(RGBQUAD) * record.paletteCount);
    int saved = 0;
    if (dstClip)
    {
        saved = SaveDC(dc);
        IntersectClipRect(dc, dstClip->left, dstClip->top, dstClip->right, dstClip->bottom);
    }
    int lines = StretchDIBits(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                              static_cast<int>(sw), static_cast<int>(sh), record.pixels, info,
                              DIB_RGB_COLORS, rop);
    if (saved)
        RestoreDC(dc, saved);
    return lines > 0 ? LEAD_SUCCESS : LEAD_ERROR_PAINT;
}

int LeadGetBitmapInfo(const void* bitmap, LEADBITMAPINFO* info)
{
    Record record;
    if (!info)
        return LEAD_ERROR_INV_PARAMETER;
    std::memset(info, 0, sizeof(*info));
    if (!Fetch(bitmap, &record))
        return LEAD_ERROR_NO_BITMAP;
    info->width = record.width;
    info->height = record.height;
    info->bitsPerPixel = record.bitsPerPixel;
    info->storageBits = record.storageBits;
    info->paletteCount = record.paletteCount;
    info->order = record.order;
    info->pixels = record.pixels;
    info->stride = record.stride;
    return LEAD_SUCCESS;
}

namespace
{

// Through the one function type the compiler lets any other pass through unremarked.
template <class F> FARPROC Proc(F* entry)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(entry));
}

} // namespace

HMODULE LeadRegisterModule()
{
    static const w32::ModuleExport exports[] = {
        {"LeadInitBitmap", LEAD_ORDINAL_INIT_BITMAP, Proc(&LeadInitBitmap)},
        {"LeadFreeBitmap", LEAD_ORDINAL_FREE_BITMAP, Proc(&LeadFreeBitmap)},
        {"LeadFileInfo", LEAD_ORDINAL_FILE_INFO, Proc(&LeadFileInfo)},
        {"LeadLoadStamp", LEAD_ORDINAL_LOAD_STAMP, Proc(&LeadLoadStamp)},
        {"LeadSaveWithStamp", LEAD_ORDINAL_SAVE_WITH_STAMP,
         Proc(&LeadSaveWithStamp)},
        {"LeadLoadBitmap", LEAD_ORDINAL_LOAD_BITMAP, Proc(&LeadLoadBitmap)},
        {"LeadCreatePaintPalette", LEAD_ORDINAL_CREATE_PAINT_PALETTE,
         Proc(&LeadCreatePaintPalette)},
        {"LeadPaintDC", LEAD_ORDINAL_PAINT_DC, Proc(&LeadPaintDC)},
    };
    return w32::RegisterBuiltinModule(LEAD_MODULE_NAME, exports,
                                      sizeof(exports) / sizeof(exports[0]));
}
