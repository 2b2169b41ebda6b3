#include "kiln/tools/text_raster.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/gdi_wrappers.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/string_items.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"

#include <algorithm>
#include <cstring>

namespace
{

// The line as drawn: at most TEXT_LINE_BUFFER - 1 bytes, cut before a character rather than
// inside one. Its length.
int CopyDrawnLine(const char* line, char* buffer)
{
    int length = static_cast<int>(std::strlen(line));
    if (length > TEXT_LINE_BUFFER - 1)
    {
        length = TEXT_LINE_BUFFER - 1;
        while (length > 0 && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(buffer, line, static_cast<std::size_t>(length));
    buffer[length] = 0;
    return length;
}

int GetLineWidth(HDC dc, const char* line)
{
    char buffer[TEXT_LINE_BUFFER];
    const int length = CopyDrawnLine(line, buffer);
    SIZE size{0, 0};
    if (!GetTextExtentPointA(dc, buffer, length, &size))
        return 0;
    return size.cx;
}

// A memory device context over a monochrome bitmap filled white, with the block's font.
class CTextCanvas
{
public:
    CTextCanvas(const CTextBlock* block, int level, bool supersampled, int size)
        : m_size(size)
    {
        HDC screen = GdiGetDC(nullptr);
        if (!screen)
            return;
        m_dc = GdiCreateCompatibleDC(screen);
        GdiReleaseDC(nullptr, screen);
        m_bitmap = GdiCreateBitmap(size, size, 1, 1, nullptr);
        m_font = CreateTextBlockFont(block, level, supersampled);
        if (!m_dc || !m_bitmap || !m_font)
            return;
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_oldFont = SelectObject(m_dc, m_font);
        PatBlt(m_dc, 0, 0, size, size, WHITENESS);
        m_ready = true;
    }
    ~CTextCanvas()
    {
        if (m_oldFont)
            SelectObject(m_dc, m_oldFont);
        if (m_oldBitmap)
            SelectObject(m_dc, m_oldBitmap);
        if (m_font)
            GdiDeleteObject(m_font);
        if (m_bitmap)
            GdiDeleteObject(m_bitmap);
        if (m_dc)
            GdiDeleteDC(m_dc);
    }
    CTextCanvas(const CTextCanvas&) = delete;
    CTextCanvas& operator=(const CTextCanvas&) = delete;

    bool IsReady() const { return m_ready; }
    HDC GetDC() const { return m_dc; }

    // The bitmap's rows, most significant bit first, 1 for white; null when out of memory.
    // The caller frees the block with MemFree.
    std::uint8_t* FetchBits(int* stride) const
    {
        BITMAP info{};
        if (!GetObjectA(m_bitmap, sizeof(info), &info) || info.bmWidthBytes <= 0)
            return nullptr;
        const long bytes = static_cast<long>(info.bmWidthBytes) * m_size;
        auto* bits = static_cast<std::uint8_t*>(MemAlloc(static_cast<std::size_t>(bytes)));
        if (!bits)
            return nullptr;
        if (GetBitmapBits(m_bitmap, bytes, bits) != bytes)
        {
            MemFree(bits);
            return nullptr;
        }
        *stride = info.bmWidthBytes;
        return bits;
    }

private:
    int m_size;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    bool m_ready = false;
};

int RasteriseSharp(CTile* tile, int column, int row, int level, const CTextBlock* block)
{
    CTextCanvas canvas(block, level, false, TILE_SIZE);
    if (!canvas.IsReady())
        return 0;
    const int margin = block->GetMargin() >> level;
    DrawTextBlockLines(canvas.GetDC(), block,
                       CIntPoint(margin - column * TILE_SIZE, margin - row * TILE_SIZE));
    int stride = 0;
    std::uint8_t* bits = canvas.FetchBits(&stride);
    if (!bits)
        return 0;
    tile->MarkDirty();
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        const std::uint8_t* source = bits + static_cast<long>(y) * stride;
        std::uint8_t* target = tile->GetRowPtr(y);
        for (int x = 0; x < TILE_SIZE; ++x)
            target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
    }
    MemFree(bits);
    return 1;
}

int RasteriseSupersampled(CTile* tile, int column, int row, int level, const CTextBlock* block)
{
    constexpr int SIZE = TILE_SIZE * TEXT_SUPERSAMPLING;
    CTextCanvas canvas(block, level, true, SIZE);
    if (!canvas.IsReady())
        return 0;
    const int margin = (TEXT_SUPERSAMPLING * block->GetMargin()) >> level;
    DrawTextBlockLines(canvas.GetDC(), block,
                       CIntPoint(margin - column * SIZE, margin - row * SIZE));
    int stride = 0;
    std::uint8_t* bits = canvas.FetchBits(&stride);
    if (!bits)
        return 0;
    static const std::uint8_t NIBBLE_BITS[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    tile->MarkDirty();
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        const std::uint8_t* source = bits + static_cast<long>(y) * TEXT_SUPERSAMPLING * stride;
        std::uint8_t* target = tile->GetRowPtr(y);
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            const int shift = (x & 1) ? 0 : 4;
            int white = 0;
            for (int k = 0; k < TEXT_SUPERSAMPLING; ++k)
                white += NIBBLE_BITS[(source[k * stride + (x >> 1)] >> shift) & 15];
            target[x] = GetSupersampledCoverage(white);
        }
    }
    MemFree(bits);
    return 1;
}

class CTextRasterizer final : public ITextRasterizer
{
public:
    int RasterizeTextTile(CTile* plane, int column, int row, int levelIndex,
                          CTextBlock* textBlock) override
    {
        return RasteriseTextTile(plane, column, row, levelIndex, textBlock);
    }
    void GetTextBlockColor(CTextBlock* textBlock, CColor* color) override
    {
        *color = textBlock->GetColor();
    }
};
CTextRasterizer g_textRasterizer;

} // namespace

int GetTextBlockFontHeight(const CTextBlock* block, int level, bool supersampled)
{
    double height = block->GetSize();
    for (int i = 0; i < level; ++i)
        height /= 2;
    if (supersampled)
        height *= TEXT_SUPERSAMPLING;
    return std::max(1, static_cast<int>(height));
}

HFONT CreateTextBlockFont(const CTextBlock* block, int level, bool supersampled)
{
    LOGFONTA font{};
    // A face name longer than a LOGFONT holds is cut before a character, not inside one.
    const char* face = block->GetFaceNameText();
    int length = static_cast<int>(std::strlen(face));
    if (length > LF_FACESIZE - 1)
    {
        length = LF_FACESIZE - 1;
        while (length > 0 && (static_cast<unsigned char>(face[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(font.lfFaceName, face, static_cast<std::size_t>(length));
    const std::uint16_t style = block->GetStyle();
    font.lfWeight = (style & TEXT_STYLE_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & TEXT_STYLE_ITALIC) ? 1 : 0;
    font.lfUnderline = (style & TEXT_STYLE_UNDERLINE) ? 1 : 0;
    // Negative: the character height, not the cell height.
    font.lfHeight = -GetTextBlockFontHeight(block, level, supersampled);
    return GdiCreateFontIndirect(&font);
}

int GetWidestTextLine(HDC dc, const CTextBlock* block)
{
    const CTextLines* lines = block->GetTextLines();
    int widest = 0;
    for (int i = 0; lines && i < lines->GetCount(); ++i)
        if (!lines->IsLineBlank(i))
            widest = std::max(widest, GetLineWidth(dc, lines->GetLine(i)));
    return widest;
}

void DrawTextBlockLines(HDC dc, const CTextBlock* block, CIntPoint origin)
{
    const CTextLines* lines = block->GetTextLines();
    if (!lines)
        return;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int widest = GetWidestTextLine(dc, block);
    const int alignment = block->GetAlignment();
    for (int i = 0; i < lines->GetCount(); ++i)
    {
        if (lines->IsLineBlank(i))
            continue;
        char buffer[TEXT_LINE_BUFFER];
        const int length = CopyDrawnLine(lines->GetLine(i), buffer);
        SIZE size{0, 0};
        GetTextExtentPointA(dc, buffer, length, &size);
        int x = origin.x;
        if (alignment == TEXT_ALIGN_CENTER)
            x += (widest - size.cx) / 2;
        else if (alignment == TEXT_ALIGN_RIGHT)
            x += widest - size.cx;
        else if (alignment != TEXT_ALIGN_LEFT)
            continue;
        TextOutA(dc, x, origin.y + i * metrics.tmHeight, buffer, length);
    }
}

CIntPoint MeasureTextBlock(const CTextBlock* block, int levelCount)
{
    CIntPoint result(1, 1);
    const CTextLines* lines = block->GetTextLines();
    const int used = lines ? lines->CountUsedLines() : 0;
    HDC screen = GdiGetDC(nullptr);
    for (int i = 0; screen; ++i)
    {
        if (i > 0 && (i >= levelCount || (block->GetSize() >> i) < 8))
            break;
        HFONT font = CreateTextBlockFont(block, i, false);
        if (!font)
            continue;
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(screen, &metrics);
        const int width = GetWidestTextLine(screen, block) << i;
        const int height = (metrics.tmHeight * used) << i;
        result.x = std::max(result.x, width);
        result.y = std::max(result.y, height);
        SelectObject(screen, old);
        GdiDeleteObject(font);
    }
    if (screen)
        GdiReleaseDC(nullptr, screen);
    const int margin = block->GetMargin();
    return CIntPoint(result.x + 2 * margin, result.y + 2 * margin);
}

std::uint8_t GetSupersampledCoverage(int whiteSamples)
{
    if (whiteSamples <= 0)
        return 255;
    return static_cast<std::uint8_t>(256 - 16 * std::min(whiteSamples, 16));
}

int RasteriseTextTile(CTile* tile, int column, int row, int level, const CTextBlock* block)
{
    if (!tile->Lock())
        return 0;
    const bool supersampled = (block->GetStyle() & TEXT_STYLE_ANTIALIASED) != 0 &&
                              block->GetColorMode() != COLOR_MODE_INDEXED;
    const int ok = supersampled ? RasteriseSupersampled(tile, column, row, level, block)
                                : RasteriseSharp(tile, column, row, level, block);
    tile->Unlock();
    return ok;
}

ITextRasterizer& GetTextRasterizer()
{
    return g_textRasterizer;
}
