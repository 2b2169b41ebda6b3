#include "kiln/document/system_clipboard.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/gdi_wrappers.h"
#include "kiln/kernels/display_render.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tiled_image.h"

#include <win32.h>

#include <algorithm>
#include <cstring>

namespace
{

constexpr std::int64_t BAND_BYTES = 65536;
constexpr double INCHES_PER_METRE = 39.37007874015748;
// The largest pixel area a produced block may have: its size field is 32 bits.
constexpr std::int64_t MAX_DIB_IMAGE_BYTES = 0x7FFFFFFF - 64;

// A bitmap made from the clipboard's DIB; null when it is not one kiln takes.
HBITMAP BitmapFromDib(HDC dc)
{
    HANDLE handle = GetClipboardData(CF_DIB);
    if (!handle)
        return nullptr;
    const auto size = static_cast<std::int64_t>(GlobalSize(handle));
    const void* block = GlobalLock(handle);
    if (!block)
        return nullptr;
    HBITMAP bitmap = nullptr;
    CPackedDibLayout layout;
    if (ReadPackedDibLayout(block, size, &layout))
    {
        const auto* info = static_cast<const BITMAPINFO*>(block);
        bitmap = GdiCreateDIBitmap(dc, &info->bmiHeader, CBM_INIT,
                                   static_cast<const std::uint8_t*>(block) + layout.m_bitsOffset,
                                   info, DIB_RGB_COLORS);
    }
    GlobalUnlock(handle);
    return bitmap;
}

// Reads the bitmap's rows into level 0 band by band from the top; 0 when a band is short.
int ReadBitmapRows(HDC dc, HBITMAP bitmap, CTiledImage* level, int width, int height,
                   HGLOBAL* bandMemory)
{
    const std::int64_t stride = DibStride(width, 24);
    // A row longer than a band still needs a band of its own.
    const std::int64_t rowsPerBand = std::max<std::int64_t>(1, BAND_BYTES / stride);
    *bandMemory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(rowsPerBand * stride));
    if (!*bandMemory)
        return 0;
    auto* buffer = static_cast<std::uint8_t*>(GlobalLock(*bandMemory));
    if (!buffer)
        return 0;
    int ok = 1;
    BITMAPINFO info{};
    FillBitmapInfoHeader(&info.bmiHeader, width, height, 24, 0);
    for (int d = 0; d < height && ok; d += static_cast<int>(rowsPerBand))
    {
        const int n = static_cast<int>(std::min<std::int64_t>(rowsPerBand, height - d));
        const int got = GetDIBits(dc, bitmap, static_cast<UINT>(height - d - n),
                                  static_cast<UINT>(n), buffer, &info, DIB_RGB_COLORS);
        if (got != n)
        {
            ok = 0;
            break;
        }
        for (int w = 0; w < n && ok; ++w)
            ok = level->PutRowBgr(d + w, buffer + (n - 1 - w) * stride) ? 1 : 0;
    }
    GlobalUnlock(*bandMemory);
    return ok;
}

int AddPastedObject(CImageDocument* document, CObjectLayer* object)
{
    if (!CheckSwapForObjectCopy(object))
        return 0;
    CComposition* composition = document->GetComposition();
    CDocumentWindow* window = document->GetView();
    IDocumentWindows* windows = g_documentWindowsService.Get();
    object->SetSelected(1);
    if (windows)
    {
        windows->DrawObjectOutlines(window);
        windows->ResetObjectOutlines(window);
    }
    composition->SetAllSelected(0);
    // The top-left of the visible part (pictures paste in the Direct mode only, where the view
    // is at full resolution): the view's client origin would land elsewhere once the window is
    // scrolled or the image centred.
    const CIntPoint at = windows ? windows->GetVisibleImageRect(window).TopLeft() : CIntPoint();
    if (composition->AddObject(object, at) != 1)
        return 0;
    if (windows)
    {
        windows->InvalidateAll(window);
        windows->MarkAllRefreshes(window);
    }
    return 1;
}

} // namespace

int ReadPackedDibLayout(const void* block, std::int64_t size, CPackedDibLayout* layout)
{
    if (!block || size < static_cast<std::int64_t>(sizeof(BITMAPINFOHEADER)))
        return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return 0;
    if (h.biBitCount != 1 && h.biBitCount != 8 && h.biBitCount != 24)
        return 0;
    const std::int64_t width = h.biWidth;
    std::int64_t height = h.biHeight;
    if (height < 0)
        height = -height; // top-down rows
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF / 24 || height > 0x7FFFFFFF)
        return 0;
    std::int64_t colors = 0;
    if (h.biBitCount != 24)
    {
        const std::int64_t most = std::int64_t{1} << h.biBitCount;
        colors = h.biClrUsed ? static_cast<std::int64_t>(h.biClrUsed) : most;
        if (colors > most)
            return 0;
    }
    const std::int64_t stride = (width * h.biBitCount + 31) / 32 * 4;
    const std::int64_t bitsOffset = static_cast<std::int64_t>(h.biSize) + colors * 4;
    if (bitsOffset > size || stride * height > size - bitsOffset)
        return 0;
    layout->m_width = static_cast<int>(width);
    layout->m_height = static_cast<int>(height);
    layout->m_bitCount = h.biBitCount;
    layout->m_colorCount = colors;
    layout->m_bitsOffset = bitsOffset;
    return 1;
}

int ClipboardHasImage()
{
    if (!IsClipboardFormatAvailable(CF_DIB) && !IsClipboardFormatAvailable(CF_BITMAP))
        return 0;
    const HWND owner = GetClipboardOwner();
    return owner && owner == GetFrameWindow() ? 0 : 1;
}

int PasteFromClipboard(CImageDocument* document)
{
    if (!document || !document->GetComposition())
        return 0;
    const int hasDib = IsClipboardFormatAvailable(CF_DIB);
    if (!hasDib && !IsClipboardFormatAvailable(CF_BITMAP))
        return 0;
    if (!OpenClipboard(GetFrameWindow()))
        return 0;
    HDC dc = GdiGetDC(nullptr);
    HPALETTE oldPalette = nullptr;
    if (dc && IsClipboardFormatAvailable(CF_PALETTE))
    {
        auto palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
        if (palette)
        {
            oldPalette = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
    }
    HBITMAP made = nullptr;
    HBITMAP bitmap = nullptr;
    if (dc)
    {
        // A DIB kiln does not take is not pasted, even when a bitmap is also offered.
        if (hasDib)
            bitmap = made = BitmapFromDib(dc);
        else
            bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    }
    int result = 0;
    HGLOBAL band = nullptr;
    BITMAP description{};
    if (bitmap && GetObjectA(bitmap, sizeof description, &description) &&
        description.bmWidth > 0 && description.bmHeight > 0)
    {
        const int width = description.bmWidth;
        const int height = description.bmHeight;
        IDocumentApplication* application = g_documentApplicationService.Get();
        const int undoDepth = (application ? application->GetUndoLevels() : 0) + 1;
        auto* object = new CObjectLayer(width, height, COLOR_MODE_RGB,
                                        MakeWhiteColor(COLOR_MODE_RGB), 3, undoDepth, 0);
        int ok = object->IsValid() &&
                 ReadBitmapRows(dc, bitmap, object->GetLevel0(), width, height, &band);
        if (ok)
            ok = object->RecordModeConversion(document->GetColorMode(), COLOR_MODE_RGB) ? 1 : 0;
        if (ok && AddPastedObject(document, object))
            result = 1;
        else
            delete object;
    }
    if (band)
        GlobalFree(band);
    if (made)
        GdiDeleteObject(made);
    if (dc)
    {
        if (oldPalette)
            SelectPalette(dc, oldPalette, FALSE);
        GdiReleaseDC(nullptr, dc);
    }
    CloseClipboard();
    return result;
}

int CopyToClipboardDib(CObjectLayer* object, const int* colorMode, const CColorTable* colorTable,
                       double resolution)
{
    IDocumentShell* shell = g_documentShellService.Get();
    CImageDocument* active = shell ? shell->GetActiveDocument() : nullptr;
    const int masked = active && active->GetComposition() &&
                       active->GetComposition()->AnySelectedHasMask();
    if (!OpenClipboard(GetFrameWindow()))
        return 0;
    EmptyClipboard();
    if (!object || !colorMode)
    {
        CloseClipboard();
        return 0;
    }
    const int wasGamma = IsGammaEnabled();
    SetGammaEnabled(0);
    int result = 0;
    const CIntPoint size = object->GetSize();
    const std::int64_t stride = DibStride(size.x, 24);
    const std::int64_t imageBytes = stride * size.y;
    const std::int64_t blockBytes = static_cast<std::int64_t>(sizeof(BITMAPINFOHEADER)) + imageBytes;
    HGLOBAL block = nullptr;
    if (size.x > 0 && size.y > 0 && imageBytes <= MAX_DIB_IMAGE_BYTES)
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(blockBytes));
    auto* bytes = block ? static_cast<std::uint8_t*>(GlobalLock(block)) : nullptr;
    // Tiles whose recorded steps have not run yet would render as the empty background.
    int cancelled = 0;
    if (bytes && (!object->UpdateLevel(0, 0, &cancelled) || cancelled))
    {
        GlobalUnlock(block);
        GlobalFree(block);
        block = nullptr;
        bytes = nullptr;
    }
    if (bytes)
    {
        BITMAPINFOHEADER header;
        FillBitmapInfoHeader(&header, size.x, size.y, 24, imageBytes);
        const CColor white = MakeWhiteColor(*colorMode);
        result = RenderToDib(object->GetLevel0(), bytes + sizeof header, static_cast<int>(stride),
                             size, CIntPoint(0, 0), CIntPoint(0, 0), 0, 0, 0, *colorMode, &white,
                             colorTable, *colorMode == COLOR_MODE_GRAY ? 1 : 0, 0, masked);
        const auto pelsPerMetre = static_cast<LONG>(resolution * INCHES_PER_METRE);
        header.biXPelsPerMeter = pelsPerMetre;
        header.biYPelsPerMeter = pelsPerMetre;
        std::memcpy(bytes, &header, sizeof header);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_DIB, block))
        {
            GlobalFree(block);
            result = 0;
        }
    }
    else if (block)
    {
        GlobalFree(block);
    }
    SetGammaEnabled(wasGamma);
    CloseClipboard();
    return result;
}
