// The raster picture library: loads BMP, JPEG, PNG, TIFF, Targa and PCX pictures into a bitmap
// handle, reads file information without decoding, saves a picture with a small thumbnail stamp,
// loads that stamp back, and paints a bitmap stretched into a device context.
//
// The program imports the entry points by ordinal from the module "LEAD50N.DLL"; LeadRegisterModule
// makes the module known to LoadLibraryA. The same functions are callable by name.
//
// A bitmap handle is a block of LEAD_BITMAP_HANDLE_SIZE bytes that the caller owns (any
// alignment); LeadInitBitmap must run on it before any other call. Pixels live outside the
// block and are released by LeadFreeBitmap. Every entry answers LEAD_SUCCESS (1) or an error
// code below; nothing throws.
#pragma once

#include <win32.h>

#define LEAD_MODULE_NAME "LEAD50N.DLL"
#define LEAD_BITMAP_HANDLE_SIZE 1280

// Results.
#define LEAD_SUCCESS 1
#define LEAD_FAILURE 0
#define LEAD_ERROR_NO_MEMORY (-1)
#define LEAD_ERROR_NO_BITMAP (-2)       // null handle, or one LeadInitBitmap never prepared
#define LEAD_ERROR_FILE_WRITE (-5)
#define LEAD_ERROR_FILE_READ (-7)
#define LEAD_ERROR_INV_FILENAME (-8)
#define LEAD_ERROR_FILE_FORMAT (-9)     // not a picture format this library reads or writes
#define LEAD_ERROR_FILE_NOT_FOUND (-10)
#define LEAD_ERROR_INV_PARAMETER (-13)
#define LEAD_ERROR_FILE_OPEN (-14)
#define LEAD_ERROR_BAD_DATA (-15)       // a known format whose contents are damaged or truncated
#define LEAD_ERROR_IMAGE_SIZE (-16)     // dimensions or file size beyond the library's bounds
#define LEAD_ERROR_PAINT (-18)

// File formats (LeadFileInfo's format, LeadSaveWithStamp's format argument).
#define LEAD_FORMAT_UNKNOWN 0
#define LEAD_FORMAT_JPEG 1
#define LEAD_FORMAT_BMP 2
#define LEAD_FORMAT_PNG 3
#define LEAD_FORMAT_TIFF 4
#define LEAD_FORMAT_TGA 5
#define LEAD_FORMAT_PCX 6

// Colour orders of LeadLoadBitmap; the stored pixels are always blue-green-red.
#define LEAD_ORDER_RGB 0
#define LEAD_ORDER_BGR 1

// LeadSaveWithStamp's flags.
#define LEAD_SAVE_STAMP 1

// Bounds every reader keeps.
#define LEAD_MAX_SIDE 32767
#define LEAD_MAX_PIXELS (1 << 26)

// Ordinals in LEAD50N.DLL.
#define LEAD_ORDINAL_INIT_BITMAP 2
#define LEAD_ORDINAL_FREE_BITMAP 6
#define LEAD_ORDINAL_FILE_INFO 13
#define LEAD_ORDINAL_LOAD_STAMP 87
#define LEAD_ORDINAL_SAVE_WITH_STAMP 88
#define LEAD_ORDINAL_LOAD_BITMAP 90
#define LEAD_ORDINAL_CREATE_PAINT_PALETTE 140
#define LEAD_ORDINAL_PAINT_DC 188

struct LEADFILEINFO
{
    int format;       // LEAD_FORMAT_*
    int width;
    int height;
    int bitsPerPixel; // 1, 4, 8, 16, 24 or 32: the depth LeadLoadBitmap keeps the file at
    int hasStamp;     // nonzero when the file carries a thumbnail stamp
    LONGLONG sizeDisk;
};

// The caller's copy of what a loaded handle holds (LeadGetBitmapInfo).
struct LEADBITMAPINFO
{
    int width;
    int height;
    int bitsPerPixel;   // the depth asked for at load
    int storageBits;    // 8 (palette indices) or 24 (blue, green, red)
    int paletteCount;
    int order;
    const BYTE* pixels; // rows top down, each LeadGetBitmapInfo's stride bytes long
    size_t stride;
};

// Ordinal 2. Prepares the caller's block as an empty bitmap of the given size and depth (all
// zero: no size yet). Any earlier contents of the block are forgotten, not freed.
int WINAPI LeadInitBitmap(void* bitmap, int width, int height, int bitsPerPixel);

// Ordinal 6. Releases the pixels; the handle stays prepared and empty.
int WINAPI LeadFreeBitmap(void* bitmap);

// Ordinal 13. Reads the format, size and depth of a file without decoding its pixels.
int WINAPI LeadFileInfo(LPCSTR path, LEADFILEINFO* info);

// Ordinal 87. Loads the thumbnail stamp stored in a file; a file without one gives its picture
// scaled down to fit 100 x 100 pixels.
int WINAPI LeadLoadStamp(LPCSTR path, void* bitmap);

// Ordinal 88. Saves the bitmap as a file of the given format (JPEG, PNG or BMP) with a stamp of
// at most stampWidth x stampHeight pixels at stampBits (8 or 24) when flags has
// LEAD_SAVE_STAMP. qFactor is JPEG's compression, 2 (best) to 255 (smallest). The file is
// replaced only once the new one is complete.
int WINAPI LeadSaveWithStamp(void* bitmap, LPCSTR path, int format, int qFactor, int stampWidth,
                             int stampHeight, int stampBits, int flags);

// Ordinal 90. Loads a picture at a bit depth: 0 keeps the file's own, 1, 4 and 8 give palette
// pictures, 16, 24 and 32 true colour. Anything the handle held before is freed first.
int WINAPI LeadLoadBitmap(LPCSTR path, void* bitmap, int bitsPerPixel, int order);

// Ordinal 140. Makes a palette for painting the bitmap into the DC: the picture's own colours
// for a palette picture, none (null) for true colour. The caller owns and deletes the palette.
HPALETTE WINAPI LeadCreatePaintPalette(HDC dc, void* bitmap);

// Ordinal 188. Paints the source rectangle of the bitmap (null: all of it) stretched into the
// destination rectangle with a raster operation; srcClip and dstClip, when given, limit what is
// painted to their part of the source and of the destination.
int WINAPI LeadPaintDC(HDC dc, void* bitmap, const RECT* src, const RECT* srcClip, const RECT* dst,
                       const RECT* dstClip, DWORD rop);

// Not an ordinal entry: what a loaded handle holds, for the library's own tests and tools.
int LeadGetBitmapInfo(const void* bitmap, LEADBITMAPINFO* info);

// Makes "LEAD50N.DLL" known to LoadLibraryA with the eight ordinals above. Start-up calls it
// once; calling it again is harmless.
HMODULE LeadRegisterModule();

// The entries as the program imports them by ordinal.
typedef int(WINAPI* LEADINITBITMAPPROC)(void*, int, int, int);
typedef int(WINAPI* LEADFREEBITMAPPROC)(void*);
typedef int(WINAPI* LEADFILEINFOPROC)(LPCSTR, LEADFILEINFO*);
typedef int(WINAPI* LEADLOADSTAMPPROC)(LPCSTR, void*);
typedef int(WINAPI* LEADSAVEWITHSTAMPPROC)(void*, LPCSTR, int, int, int, int, int, int);
typedef int(WINAPI* LEADLOADBITMAPPROC)(LPCSTR, void*, int, int);
typedef HPALETTE(WINAPI* LEADCREATEPAINTPALETTEPROC)(HDC, void*);
typedef int(WINAPI* LEADPAINTDCPROC)(HDC, void*, const RECT*, const RECT*, const RECT*, const RECT*,
                                     DWORD);

// The entry behind an ordinal of the module as its typed pointer, null when there is none:
// LeadProcAddress<LEADLOADBITMAPPROC>(module, LEAD_ORDINAL_LOAD_BITMAP).
template <class Proc> Proc LeadProcAddress(HMODULE module, int ordinal)
{
    FARPROC entry = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(entry));
}
