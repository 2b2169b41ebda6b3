// Blits and device-independent bitmaps: raster operations, monochrome conversion, stretching,
// DIB orientation, bands, formats and malformed headers.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/win32/gdi/tests/core_test_support.h"

namespace
{

using w32test::CanvasTest;

// A BITMAPINFO with room for a full colour table or bit masks.
struct Info
{
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];

    Info(int width, int height, int bits)
    {
        std::memset(this, 0, sizeof(*this));
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bits);
        header.biCompression = BI_RGB;
    }
    const BITMAPINFO* Get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

size_t Stride(int width, int bits)
{
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

// 24-bit rows in stored order; pixel (x, stored row r) = colour(x, r).
std::vector<uint8_t> Rows24(int width, int rows, uint32_t (*colour)(int, int))
{
    std::vector<uint8_t> bits(Stride(width, 24) * rows, 0xEE);
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x)
        {
            uint32_t c = colour(x, r);
            uint8_t* p = bits.data() + Stride(width, 24) * r + 3 * x;
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    return bits;
}

uint32_t Stripes(int x, int r)
{
    return static_cast<uint32_t>(r * 0x100000 + x * 0x10 + 1);
}

class BlitsTest : public CanvasTest
{
protected:
    // A second memory DC holding its own bitmap.
    struct Source
    {
        HDC dc;
        HBITMAP bitmap;
        HGDIOBJ old;
    };
    Source MakeSource(int width, int height, int bits)
    {
        Source s;
        s.dc = CreateCompatibleDC(m_dc);
        s.bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bits), nullptr);
        s.old = SelectObject(s.dc, s.bitmap);
        return s;
    }
    void DropSource(Source& s)
    {
        SelectObject(s.dc, s.old);
        DeleteObject(s.bitmap);
        DeleteDC(s.dc);
    }
    static w32::Surface& SurfaceOf(const Source& s) { return *w32::BitmapSurface(s.bitmap); }
};

uint32_t Rop3ByTable(uint32_t code, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t r = 0;
    for (int bit = 0; bit < 24; ++bit)
    {
        int index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        r |= ((code >> index) & 1) << bit;
    }
    return r;
}

TEST_F(BlitsTest, RasterOperationsOnEveryPixel)
{
    struct Named
    {
        DWORD rop;
        uint32_t (*expected)(uint32_t p, uint32_t s, uint32_t d);
    } named[] = {
        {SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s & 0xFFFFFFu; }},
        {SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d & 0xFFFFFFu; }},
        {MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return (~s | d) & 0xFFFFFFu; }},
        {MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d & 0xFFFFFFu; }},
        {PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return (p | ~s | d) & 0xFFFFFFu; }},
        {BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        {0x00B8074A, [](uint32_t p, uint32_t s, uint32_t d) { return Rop3ByTable(0xB8, p, s, d); }},
        {0x00E20746, [](uint32_t p, uint32_t s, uint32_t d) { return Rop3ByTable(0xE2, p, s, d); }},
    };
    const COLORREF brushColor = RGB(0x33, 0xC6, 0x5A);
    const uint32_t p = w32::PixelFromColorref(brushColor);
    for (const Named& n : named)
    {
        MakeCanvas(4, 4);
        Source src = MakeSource(4, 4, 32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                SurfaceOf(src).Row(y)[x] = 0x10305 * (x + 1) * (y + 3);
                Pixels().Row(y)[x] = 0xF0E1D2u - 0x030507u * (x * 4 + y);
            }
        std::vector<uint32_t> s = SurfaceOf(src).m_pixels, d = Pixels().m_pixels;
        HBRUSH brush = CreateSolidBrush(brushColor);
        HGDIOBJ old = SelectObject(m_dc, brush);
        ASSERT_TRUE(BitBlt(m_dc, 0, 0, 4, 4, src.dc, 0, 0, n.rop)) << std::hex << n.rop;
        SelectObject(m_dc, old);
        DeleteObject(brush);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(Pixels().m_pixels[i], n.expected(p, s[i] & 0xFFFFFF, d[i] & 0xFFFFFF))
                << std::hex << n.rop << " pixel " << i;
        DropSource(src);
    }
}

TEST_F(BlitsTest, MonochromeSourceTakesTextAndBackgroundColours)
{
    MakeCanvas(8, 2);
    Source src = MakeSource(8, 2, 1);
    const BYTE bits[4] = {0xA5, 0, 0x0F, 0};
    SetBitmapBits(src.bitmap, sizeof(bits), bits);
    SetTextColor(m_dc, RGB(255, 0, 0));
    SetBkColor(m_dc, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 8, 2, src.dc, 0, 0, SRCCOPY));
    // 1 bits (white) take the background colour, 0 bits the text colour.
    const uint32_t blue = 0x0000FF, red = 0xFF0000;
    const uint32_t row0[8] = {blue, red, blue, red, red, blue, red, blue};
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(At(x, 0), row0[x]) << x;
        EXPECT_EQ(At(x, 1), x < 4 ? red : blue) << x;
    }
    DropSource(src);
}

TEST_F(BlitsTest, ColourToMonochromeMatchesTheSourceBackground)
{
    MakeCanvas(4, 1, 1);
    Source src = MakeSource(4, 1, 32);
    const uint32_t colours[4] = {0x123456, 0xFFFFFF, 0x123456, 0x000000};
    for (int x = 0; x < 4; ++x)
        SurfaceOf(src).Row(0)[x] = colours[x];
    SetBkColor(src.dc, RGB(0x12, 0x34, 0x56));
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(Art(), ".#.#");
    DropSource(src);
}

TEST_F(BlitsTest, StretchUpAndDownWithEachMode)
{
    // Up: every source pixel becomes a 2 x 2 block.
    MakeCanvas(8, 4);
    Source src = MakeSource(4, 2, 32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            SurfaceOf(src).Row(y)[x] = static_cast<uint32_t>(0x100 * (y * 4 + x) + 1);
    ASSERT_TRUE(StretchBlt(m_dc, 0, 0, 8, 4, src.dc, 0, 0, 4, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(x, y), static_cast<uint32_t>(0x100 * ((y / 2) * 4 + x / 2) + 1))
                << x << "," << y;
    // Mirrored when the widths' signs differ.
    ASSERT_TRUE(StretchBlt(m_dc, 8, 0, -8, 4, src.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(At(0, 0), SurfaceOf(src).Row(0)[3]);
    EXPECT_EQ(At(7, 3), SurfaceOf(src).Row(1)[0]);
    DropSource(src);

    // Down by two: a 2 x 2 block with one black pixel.
    struct Mode
    {
        int mode;
        uint32_t result;
    } modes[] = {{BLACKONWHITE, 0x000000}, {WHITEONBLACK, 0xFFFFFF}, {HALFTONE, 0xBFBFBF}};
    for (const Mode& m : modes)
    {
        MakeCanvas(2, 2);
        Source big = MakeSource(4, 4, 32);
        std::fill(SurfaceOf(big).m_pixels.begin(), SurfaceOf(big).m_pixels.end(), 0xFFFFFFu);
        SurfaceOf(big).Row(1)[1] = 0;
        SurfaceOf(big).Row(2)[3] = 0;
        EXPECT_NE(SetStretchBltMode(m_dc, m.mode), 0);
        ASSERT_TRUE(StretchBlt(m_dc, 0, 0, 2, 2, big.dc, 0, 0, 4, 4, SRCCOPY));
        EXPECT_EQ(At(0, 0), m.result) << m.mode;
        EXPECT_EQ(At(1, 1), m.result) << m.mode;
        EXPECT_EQ(At(1, 0), 0xFFFFFFu) << m.mode;
        DropSource(big);
    }
    EXPECT_EQ(SetStretchBltMode(m_dc, 0), 0);
    EXPECT_EQ(GetStretchBltMode(m_dc), HALFTONE);
}

TEST_F(BlitsTest, OverlappingBlitWithinOneBitmap)
{
    MakeCanvas(6, 1);
    for (int x = 0; x < 6; ++x)
        Pixels().Row(0)[x] = static_cast<uint32_t>(x + 1);
    ASSERT_TRUE(BitBlt(m_dc, 1, 0, 5, 1, m_dc, 0, 0, SRCCOPY));
    const uint32_t want[6] = {1, 1, 2, 3, 4, 5};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(At(x, 0), want[x]);
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 5, 1, m_dc, 1, 0, SRCCOPY));
    EXPECT_EQ(At(0, 0), 1u);
    EXPECT_EQ(At(4, 0), 5u);
}

TEST_F(BlitsTest, PatBltAndMaskBlt)
{
    MakeCanvas(6, 4);
    for (size_t i = 0; i < Pixels().m_pixels.size(); ++i)
        Pixels().m_pixels[i] = static_cast<uint32_t>(i * 0x010203);
    std::vector<uint32_t> before = Snapshot();
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(m_dc, brush);
    EXPECT_TRUE(PatBlt(m_dc, 5, 3, -5, -3, PATINVERT));
    EXPECT_NE(Snapshot(), before);
    EXPECT_TRUE(PatBlt(m_dc, 0, 0, 5, 3, PATINVERT));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(PatBlt(m_dc, 0, 0, 5, 3, SRCCOPY));
    SelectObject(m_dc, old);
    DeleteObject(brush);

    MakeCanvas(4, 1);
    Source src = MakeSource(4, 1, 32);
    std::fill(SurfaceOf(src).m_pixels.begin(), SurfaceOf(src).m_pixels.end(), 0u);
    const BYTE maskBits[2] = {0x50, 0};
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
    // Where the mask is 1 the source is copied, elsewhere the destination stays.
    ASSERT_TRUE(MaskBlt(m_dc, 0, 0, 4, 1, src.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(Art(), ".#.#");
    DeleteObject(mask);
    DropSource(src);
}

TEST_F(BlitsTest, BlitsKeepToTheClipAndTheSourceBounds)
{
    MakeCanvas(6, 6);
    Source src = MakeSource(3, 3, 32);
    std::fill(SurfaceOf(src).m_pixels.begin(), SurfaceOf(src).m_pixels.end(), 0u);
    IntersectClipRect(m_dc, 0, 0, 2, 6);
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 6, 6, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(Art(), "##....|##....|##....|......|......|......");
    RECT all{0, 0, 6, 6};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectClipRgn(m_dc, nullptr);
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 6, 6, src.dc, -2, -2, SRCCOPY));
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(At(4, 4), 0u);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    EXPECT_FALSE(BitBlt(m_dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(m_dc, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(At(0, 0), 0u);
    DropSource(src);
}

TEST_F(BlitsTest, SetDIBitsToDeviceOrientationAndBands)
{
    const int w = 3, h = 4;
    std::vector<uint8_t> bits = Rows24(w, h, Stripes);
    struct Case
    {
        int height;
        bool topDown;
    } cases[] = {{h, false}, {-h, true}};
    for (const Case& c : cases)
    {
        MakeCanvas(5, 6);
        Info info(w, c.height, 24);
        EXPECT_EQ(SetDIBitsToDevice(m_dc, 1, 1, w, h, 0, 0, 0, h, bits.data(), info.Get(),
                                    DIB_RGB_COLORS),
                  h);
        for (int y = 0; y < h; ++y)
        {
            int stored = c.topDown ? y : h - 1 - y;
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(At(1 + x, 1 + y), Stripes(x, stored)) << c.height << " " << x << "," << y;
        }
        EXPECT_EQ(At(0, 0), 0xFFFFFFu);
        EXPECT_EQ(At(4, 5), 0xFFFFFFu);
    }
    // Bands of a bottom-up DIB: scans 0-1 are the bottom rows, 2-3 the top ones.
    MakeCanvas(5, 6);
    Info info(w, h, 24);
    const size_t stride = Stride(w, 24);
    EXPECT_EQ(
        SetDIBitsToDevice(m_dc, 0, 0, w, h, 0, 0, 0, 2, bits.data(), info.Get(), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(0, 3), Stripes(0, 0));
    EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, w, h, 0, 0, 2, 2, bits.data() + 2 * stride, info.Get(),
                                DIB_RGB_COLORS),
              2);
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(At(2, y), Stripes(2, h - 1 - y)) << y;
    // A source rectangle inside the DIB: ySource counts from the bottom.
    MakeCanvas(5, 6);
    SetDIBitsToDevice(m_dc, 0, 0, 2, 2, 1, 1, 0, h, bits.data(), info.Get(), DIB_RGB_COLORS);
    EXPECT_EQ(At(0, 0), Stripes(1, 2));
    EXPECT_EQ(At(1, 1), Stripes(2, 1));
    EXPECT_EQ(At(2, 0), 0xFFFFFFu);
    EXPECT_EQ(
        SetDIBitsToDevice(m_dc, 0, 0, w, h, 0, 0, 4, 1, bits.data(), info.Get(), DIB_RGB_COLORS),
        0);
}

TEST_F(BlitsTest, StretchDIBitsScalesAndMirrors)
{
    const int w = 2, h = 2;
    std::vector<uint8_t> bits = Rows24(w, h, Stripes);
    Info info(w, h, 24);
    MakeCanvas(6, 6);
    EXPECT_EQ(StretchDIBits(m_dc, 0, 0, 4, 4, 0, 0, w, h, bits.data(), info.Get(), DIB_RGB_COLORS,
                            SRCCOPY),
              h);
    // Bottom-up: the last stored row is at the top.
    EXPECT_EQ(At(0, 0), Stripes(0, 1));
    EXPECT_EQ(At(1, 1), Stripes(0, 1));
    EXPECT_EQ(At(3, 0), Stripes(1, 1));
    EXPECT_EQ(At(0, 3), Stripes(0, 0));
    EXPECT_EQ(At(4, 4), 0xFFFFFFu);
    // Flipped vertically by a negative destination height.
    StretchDIBits(m_dc, 0, 4, 4, -4, 0, 0, w, h, bits.data(), info.Get(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(At(0, 0), Stripes(0, 0));
    EXPECT_EQ(At(0, 3), Stripes(0, 1));
    // Part of the source: ySource from the bottom edge.
    MakeCanvas(6, 6);
    StretchDIBits(m_dc, 0, 0, 2, 2, 1, 1, 1, 1, bits.data(), info.Get(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(At(0, 0), Stripes(1, 1));
    EXPECT_EQ(At(1, 1), Stripes(1, 1));
    EXPECT_EQ(At(2, 2), 0xFFFFFFu);
    // Raster operations apply.
    StretchDIBits(m_dc, 0, 0, 2, 2, 1, 1, 1, 1, bits.data(), info.Get(), DIB_RGB_COLORS, SRCINVERT);
    EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(BlitsTest, EveryDibDepthConverts)
{
    // Four pixels: black, red, green, blue.
    const uint32_t want[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case
    {
        int bits;
        DWORD compression;
        std::vector<uint8_t> row;
        std::vector<RGBQUAD> table;
        std::vector<DWORD> masks;
    } cases[] = {
        {1, BI_RGB, {0x60, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 255, 0}}, {}},
        {4,
         BI_RGB,
         {0x01, 0x23, 0, 0},
         {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}},
         {}},
        {8,
         BI_RGB,
         {3, 2, 1, 0},
         {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}},
         {}},
        {16, BI_RGB, {0, 0, 0, 0x7C, 0xE0, 0x03, 0x1F, 0}, {}, {}},
        {16, BI_BITFIELDS, {0, 0, 0, 0xF8, 0xE0, 0x07, 0x1F, 0}, {}, {0xF800, 0x07E0, 0x001F}},
        {24, BI_RGB, {0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0}, {}, {}},
        {32, BI_RGB, {0, 0, 0, 9, 0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9}, {}, {}},
        {32,
         BI_BITFIELDS,
         {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0},
         {},
         {0xFF000000, 0x00FF0000, 0x0000FF00}},
    };
    for (Case& c : cases)
    {
        MakeCanvas(4, 1);
        Info info(4, 1, c.bits);
        info.header.biCompression = c.compression;
        if (!c.table.empty())
        {
            info.header.biClrUsed = static_cast<DWORD>(c.table.size());
            std::copy(c.table.begin(), c.table.end(), info.colors);
        }
        if (!c.masks.empty())
            std::memcpy(info.colors, c.masks.data(), 12);
        c.row.resize(Stride(4, c.bits), 0);
        ASSERT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 1, 0, 0, 0, 1, c.row.data(), info.Get(),
                                    DIB_RGB_COLORS),
                  1)
            << c.bits;
        for (int x = 0; x < 4; ++x)
        {
            // The 1-bit row is 0110: black, red, red, black.
            uint32_t expected = want[x];
            if (c.bits == 1)
                expected = (x == 1 || x == 2) ? 0xFF0000 : 0;
            EXPECT_EQ(At(x, 0), expected) << c.bits << " " << c.compression << " x " << x;
        }
    }
}

TEST_F(BlitsTest, PaletteIndexTablesUseTheSelectedPalette)
{
    struct
    {
        LOGPALETTE head;
        PALETTEENTRY more[3];
    } log{};
    log.head.palVersion = 0x300;
    log.head.palNumEntries = 4;
    PALETTEENTRY entries[4] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {255, 0, 255, 0}};
    std::memcpy(log.head.palPalEntry, entries, sizeof(entries));
    HPALETTE palette = CreatePalette(&log.head);
    ASSERT_NE(palette, nullptr);
    MakeCanvas(3, 1);
    HPALETTE old = SelectPalette(m_dc, palette, FALSE);
    EXPECT_NE(old, nullptr);
    RealizePalette(m_dc);
    Info info(3, 1, 8);
    info.header.biClrUsed = 3;
    WORD indices[3] = {3, 0, 2};
    std::memcpy(info.colors, indices, sizeof(indices));
    const uint8_t row[4] = {0, 1, 2, 0};
    ASSERT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 3, 1, 0, 0, 0, 1, row, info.Get(), DIB_PAL_COLORS), 1);
    EXPECT_EQ(At(0, 0), 0xFF00FFu);
    EXPECT_EQ(At(1, 0), 0x0A141Eu);
    EXPECT_EQ(At(2, 0), 0x46505Au);
    // PALETTEINDEX colours go through the same palette.
    SetPixel(m_dc, 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(At(0, 0), 0x28323Cu);
    SelectPalette(m_dc, old, FALSE);
    DeleteObject(palette);
}

TEST_F(BlitsTest, DibRoundTripThroughABitmap)
{
    const int w = 5, h = 3;
    std::vector<uint8_t> bits = Rows24(w, h, Stripes);
    Info info(w, h, 24);
    HBITMAP bitmap =
        CreateDIBitmap(m_dc, &info.header, CBM_INIT, bits.data(), info.Get(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, w);
    EXPECT_EQ(bm.bmHeight, h);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    std::vector<uint8_t> back(bits.size(), 0x55);
    Info query(w, h, 24);
    EXPECT_EQ(GetDIBits(m_dc, bitmap, 0, h, back.data(), query.Get(), DIB_RGB_COLORS), h);
    for (int r = 0; r < h; ++r)
        EXPECT_EQ(
            std::memcmp(back.data() + Stride(w, 24) * r, bits.data() + Stride(w, 24) * r, 3 * w), 0)
            << r;
    // Bands: one scan from the middle.
    std::vector<uint8_t> band(Stride(w, 24), 0);
    EXPECT_EQ(GetDIBits(m_dc, bitmap, 1, 1, band.data(), query.Get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(std::memcmp(band.data(), bits.data() + Stride(w, 24), 3 * w), 0);
    // Top-down request reverses the order of the scans.
    Info topDown(w, -h, 24);
    EXPECT_EQ(GetDIBits(m_dc, bitmap, 0, h, back.data(), topDown.Get(), DIB_RGB_COLORS), h);
    EXPECT_EQ(std::memcmp(back.data(), bits.data() + Stride(w, 24) * (h - 1), 3 * w), 0);
    // Header only.
    Info header(0, 0, 0);
    EXPECT_EQ(GetDIBits(m_dc, bitmap, 0, h, nullptr, header.Get(), DIB_RGB_COLORS), h);
    EXPECT_EQ(header.header.biWidth, w);
    EXPECT_EQ(header.header.biHeight, h);
    EXPECT_EQ(header.header.biBitCount, 32);
    EXPECT_EQ(header.header.biSizeImage, static_cast<DWORD>(Stride(w, 32) * h));
    // SetDIBits over one scan.
    std::vector<uint8_t> one = Rows24(w, 1, [](int, int) { return 0x00ABCDu; });
    EXPECT_EQ(SetDIBits(m_dc, bitmap, 0, 1, one.data(), info.Get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(w32::BitmapSurface(bitmap)->Row(h - 1)[0], 0x00ABCDu);
    DeleteObject(bitmap);
}

TEST_F(BlitsTest, GetDIBitsRefusesHeaderSizesNoBitmapInfoHas)
{
    MakeCanvas(4, 1);
    SelectObject(m_dc, m_oldBitmap);
    // A block that holds a table after 1,000 header bytes, so that a write there stays
    // visible as changed bytes rather than only as an overrun.
    for (DWORD size : {DWORD(125), DWORD(1000), DWORD(1u << 30), DWORD(39)})
    {
        SCOPED_TRACE(size);
        std::vector<uint8_t> block(2048 + 1024, 0xAB);
        BITMAPINFOHEADER h = {};
        h.biSize = size;
        h.biWidth = 4;
        h.biHeight = 1;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::memcpy(block.data(), &h, sizeof(h));
        std::vector<uint8_t> before = block;
        uint8_t row[4] = {};
        EXPECT_EQ(GetDIBits(m_dc, m_bitmap, 0, 1, row, reinterpret_cast<BITMAPINFO*>(block.data()),
                            DIB_RGB_COLORS),
                  0);
        EXPECT_EQ(block, before);
        h.biBitCount = 0; // the header alone is refused too
        std::memcpy(block.data(), &h, sizeof(h));
        EXPECT_EQ(GetDIBits(m_dc, m_bitmap, 0, 1, nullptr,
                            reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS),
                  0);
    }
    // The version 5 header, the largest there is, has its table right after it.
    std::vector<uint8_t> block(124 + 256 * sizeof(RGBQUAD), 0xAB);
    BITMAPINFOHEADER h = {};
    h.biSize = 124;
    h.biWidth = 4;
    h.biHeight = 1;
    h.biPlanes = 1;
    h.biBitCount = 8;
    std::memcpy(block.data(), &h, sizeof(h));
    uint8_t row[4] = {};
    EXPECT_EQ(GetDIBits(m_dc, m_bitmap, 0, 1, row, reinterpret_cast<BITMAPINFO*>(block.data()),
                        DIB_RGB_COLORS),
              1);
    EXPECT_EQ(block[124 + 3], 0); // entry 0, black, reserved byte written
    SelectObject(m_dc, m_bitmap);
}

TEST_F(BlitsTest, MonochromeBitmapsThroughDibs)
{
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, nullptr);
    const BYTE pattern[4] = {0xF0, 0, 0x0F, 0};
    SetBitmapBits(mono, 4, pattern);
    Info info(8, 2, 1);
    uint8_t bits[8] = {};
    EXPECT_EQ(GetDIBits(m_dc, mono, 0, 2, bits, info.Get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(bits[0], 0x0F); // bottom row first
    EXPECT_EQ(bits[4], 0xF0);
    EXPECT_EQ(info.colors[0].rgbRed, 0);
    EXPECT_EQ(info.colors[1].rgbRed, 255);
    BYTE readBack[4] = {};
    EXPECT_EQ(GetBitmapBits(mono, 4, readBack), 4);
    EXPECT_EQ(std::memcmp(readBack, pattern, 4), 0);
    BITMAP bm;
    GetObjectA(mono, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    DeleteObject(mono);
}

TEST_F(BlitsTest, ColourBitmapsToPalettedDibsAndDeviceBits)
{
    MakeCanvas(4, 1);
    const uint32_t colours[4] = {0xFF0000, 0x00FE00, 0x000080, 0xC0C0C0};
    for (int x = 0; x < 4; ++x)
        Pixels().Row(0)[x] = colours[x];
    // 8-bit rows take the nearest entries of the DC's palette, the default one here.
    Info info(4, 1, 8);
    uint8_t row[4] = {};
    SelectObject(m_dc, m_oldBitmap); // GetDIBits reads bitmaps that are not selected too
    EXPECT_EQ(GetDIBits(m_dc, m_bitmap, 0, 1, row, info.Get(), DIB_RGB_COLORS), 1);
    const int want[4] = {13, 14, 4, 7};
    for (int x = 0; x < 4; ++x)
    {
        EXPECT_EQ(row[x], want[x]) << x;
        const RGBQUAD& q = info.colors[row[x]];
        EXPECT_NEAR(q.rgbRed, (colours[x] >> 16) & 0xFF, 2);
    }
    SelectObject(m_dc, m_bitmap);
    // Device-dependent bits of a 24-bit bitmap: B, G, R, rows word aligned (10 bytes here).
    HBITMAP deep = CreateBitmap(3, 2, 1, 24, nullptr);
    const BYTE bits[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0};
    EXPECT_EQ(SetBitmapBits(deep, sizeof(bits), bits), 20);
    EXPECT_EQ(w32::BitmapSurface(deep)->Row(0)[1], 0x060504u);
    EXPECT_EQ(w32::BitmapSurface(deep)->Row(1)[2], 0x121110u);
    BYTE back[20] = {};
    EXPECT_EQ(GetBitmapBits(deep, sizeof(back), back), 20);
    EXPECT_EQ(std::memcmp(back, bits, sizeof(bits)), 0);
    EXPECT_EQ(GetBitmapBits(deep, 0, nullptr), 20);
    // A short buffer sets and gives only what it holds.
    const BYTE part[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(SetBitmapBits(deep, sizeof(part), part), 4);
    EXPECT_EQ(w32::BitmapSurface(deep)->Row(0)[0], 0xCCBBAAu);
    EXPECT_EQ(w32::BitmapSurface(deep)->Row(0)[1], 0x060504u);
    EXPECT_EQ(GetBitmapBits(deep, 5, back), 5);
    DeleteObject(deep);
}

TEST_F(BlitsTest, DibPatternBrushes)
{
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        DWORD rows[2];
    } packed{};
    packed.header.biSize = sizeof(BITMAPINFOHEADER);
    packed.header.biWidth = 2;
    packed.header.biHeight = 2;
    packed.header.biPlanes = 1;
    packed.header.biBitCount = 1;
    packed.colors[0] = RGBQUAD{0, 0, 255, 0};
    packed.colors[1] = RGBQUAD{255, 0, 0, 0};
    packed.rows[0] = 0x40; // bottom row: 0 1
    packed.rows[1] = 0x80; // top row: 1 0
    LOGBRUSH lb{BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&packed)};
    HBRUSH brush = CreateBrushIndirect(&lb);
    ASSERT_NE(brush, nullptr);
    MakeCanvas(4, 4);
    RECT all{0, 0, 4, 4};
    FillRect(m_dc, &all, brush);
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    EXPECT_EQ(At(1, 0), 0xFF0000u);
    EXPECT_EQ(At(0, 1), 0xFF0000u);
    EXPECT_EQ(At(3, 3), 0x0000FFu);
    EXPECT_EQ(At(2, 3), 0xFF0000u);
    EXPECT_EQ(At(2, 2), 0x0000FFu);
    DeleteObject(brush);
    packed.header.biBitCount = 3;
    EXPECT_EQ(CreateBrushIndirect(&lb), nullptr);
}

TEST_F(BlitsTest, BitmapResourcesAreCheckedAgainstTheirSize)
{
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        DWORD rows[2];
    } packed{};
    packed.header.biSize = sizeof(BITMAPINFOHEADER);
    packed.header.biWidth = 3;
    packed.header.biHeight = -2;
    packed.header.biPlanes = 1;
    packed.header.biBitCount = 1;
    packed.colors[1] = RGBQUAD{255, 255, 255, 0};
    packed.rows[0] = 0xA0; // top row: 1 0 1
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5100);
    struct Case
    {
        const char* name;
        size_t size;
        bool loads;
    } cases[] = {
        {"WHOLE", sizeof(packed), true},
        {"NOBITS", sizeof(BITMAPINFOHEADER) + 8, false},
        {"HALFTABLE", sizeof(BITMAPINFOHEADER) + 4, false},
        {"HEADER", sizeof(BITMAPINFOHEADER) - 1, false},
        {"EMPTY", 0, false},
    };
    for (const Case& c : cases)
        w32::RegisterResource(module, RT_BITMAP, c.name, &packed, c.size);
    for (const Case& c : cases)
    {
        HBITMAP bitmap = LoadBitmapA(module, c.name);
        EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
        if (!bitmap)
            continue;
        BITMAP bm;
        GetObjectA(bitmap, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        EXPECT_EQ(bm.bmHeight, 2);
        EXPECT_EQ(w32::BitmapSurface(bitmap)->Row(0)[0], 0xFFFFFFu);
        EXPECT_EQ(w32::BitmapSurface(bitmap)->Row(0)[1], 0u);
        EXPECT_EQ(w32::BitmapSurface(bitmap)->Row(1)[0], 0u);
        DeleteObject(bitmap);
    }
    packed.header.biClrUsed = 300;
    EXPECT_EQ(LoadBitmapA(module, "WHOLE"), nullptr);
    EXPECT_EQ(LoadBitmapA(module, nullptr), nullptr);
    EXPECT_EQ(LoadBitmapA(module, "NONE"), nullptr);
    w32::UnregisterResources(module);
}

TEST_F(BlitsTest, BitfieldMasksMustLieInsideTheHeader)
{
    // One 32-bit pixel after a header of the given size; the masks sit at offset 40 when the
    // header is longer than the plain one.
    auto packedDib = [](DWORD headerSize)
    {
        std::vector<uint8_t> data(headerSize + 4, 0);
        BITMAPINFOHEADER h{};
        h.biSize = headerSize;
        h.biWidth = 1;
        h.biHeight = 1;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_BITFIELDS;
        std::memcpy(data.data(), &h, sizeof(h));
        const DWORD masks[3] = {0xFF, 0xFF00, 0xFF0000}; // red in the low byte
        std::memcpy(data.data() + sizeof(h), masks,
                    std::min(sizeof(masks), static_cast<size_t>(headerSize - sizeof(h))));
        const uint8_t pixel[4] = {0x11, 0x22, 0x33, 0};
        std::memcpy(data.data() + headerSize, pixel, 4);
        return data;
    };
    struct Case
    {
        const char* name;
        DWORD headerSize;
        bool loads;
    } cases[] = {
        {"V3", 56, true}, {"V4", 108, true}, {"SHORT44", 44, false}, {"SHORT48", 48, false}};
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5200);
    std::vector<std::vector<uint8_t>> data;
    for (const Case& c : cases)
        data.push_back(packedDib(c.headerSize));
    for (size_t i = 0; i < data.size(); ++i)
        w32::RegisterResource(module, RT_BITMAP, cases[i].name, data[i].data(), data[i].size());
    for (const Case& c : cases)
    {
        HBITMAP bitmap = LoadBitmapA(module, c.name);
        EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
        if (!bitmap)
            continue;
        EXPECT_EQ(w32::BitmapSurface(bitmap)->Row(0)[0] & 0xFFFFFFu, 0x112233u) << c.name;
        DeleteObject(bitmap);
    }
    w32::UnregisterResources(module);
}

TEST_F(BlitsTest, MalformedDibHeadersAreRefused)
{
    struct Case
    {
        const char* name;
        void (*spoil)(Info&);
    } cases[] = {
        {"size 0", [](Info& i) { i.header.biSize = 0; }},
        {"core header", [](Info& i) { i.header.biSize = 12; }},
        {"huge header", [](Info& i) { i.header.biSize = 100000; }},
        {"two planes", [](Info& i) { i.header.biPlanes = 2; }},
        {"7 bits", [](Info& i) { i.header.biBitCount = 7; }},
        {"0 bits", [](Info& i) { i.header.biBitCount = 0; }},
        {"rle", [](Info& i) { i.header.biCompression = BI_RLE8; }},
        {"bitfields on 8 bits", [](Info& i) { i.header.biCompression = BI_BITFIELDS; }},
        {"too many colours", [](Info& i) { i.header.biClrUsed = 257; }},
        {"zero width", [](Info& i) { i.header.biWidth = 0; }},
        {"negative width", [](Info& i) { i.header.biWidth = -4; }},
        {"huge width", [](Info& i) { i.header.biWidth = INT_MAX; }},
        {"zero height", [](Info& i) { i.header.biHeight = 0; }},
        {"most negative height", [](Info& i) { i.header.biHeight = INT_MIN; }},
        {"zero mask",
         [](Info& i)
         {
             i.header.biBitCount = 32;
             i.header.biCompression = BI_BITFIELDS;
             DWORD masks[3] = {0xFF0000, 0, 0xFF};
             std::memcpy(i.colors, masks, sizeof(masks));
         }},
        {"split mask",
         [](Info& i)
         {
             i.header.biBitCount = 16;
             i.header.biCompression = BI_BITFIELDS;
             DWORD masks[3] = {0xF00F, 0x0F0, 0x00};
             std::memcpy(i.colors, masks, sizeof(masks));
         }},
    };
    std::vector<uint8_t> bits(4096, 0);
    for (const Case& c : cases)
    {
        Info info(4, 4, 8);
        c.spoil(info);
        EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 4, 0, 0, 0, 4, bits.data(), info.Get(),
                                    DIB_RGB_COLORS),
                  0)
            << c.name;
        EXPECT_EQ(StretchDIBits(m_dc, 0, 0, 4, 4, 0, 0, 4, 4, bits.data(), info.Get(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0)
            << c.name;
        EXPECT_EQ(
            CreateDIBitmap(m_dc, &info.header, CBM_INIT, bits.data(), info.Get(), DIB_RGB_COLORS),
            nullptr)
            << c.name;
        HBITMAP target = CreateCompatibleBitmap(m_dc, 4, 4);
        EXPECT_EQ(SetDIBits(m_dc, target, 0, 4, bits.data(), info.Get(), DIB_RGB_COLORS), 0)
            << c.name;
        DeleteObject(target);
    }
    Info good(4, 4, 8);
    EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 4, 0, 0, 0, 4, bits.data(), good.Get(), 7), 0);
    EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 4, 0, 0, 0, 4, nullptr, good.Get(), DIB_RGB_COLORS),
              0);
    EXPECT_EQ(SetDIBitsToDevice(m_dc, 0, 0, 4, 4, 0, 0, 0, 4, bits.data(), nullptr, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(CreateDIBitmap(m_dc, &good.header, CBM_INIT, nullptr, good.Get(), DIB_RGB_COLORS),
              nullptr);
}

TEST_F(BlitsTest, DrawingOnTheScreenMovesItsChangeCounter)
{
    w32::Surface& screen = w32::ScreenSurface();
    uint64_t before = screen.m_changeCount;
    HDC dc = GetDC(nullptr);
    std::vector<uint8_t> bits = Rows24(4, 2, Stripes);
    Info info(4, 2, 24);
    EXPECT_EQ(
        SetDIBitsToDevice(dc, 10, 20, 4, 2, 0, 0, 0, 2, bits.data(), info.Get(), DIB_RGB_COLORS),
        2);
    EXPECT_GT(screen.m_changeCount, before);
    EXPECT_EQ(screen.Row(20)[10] & 0xFFFFFF, Stripes(0, 1));
    EXPECT_EQ(GetPixel(dc, 13, 21), w32::ColorrefFromPixel(Stripes(3, 0)));
    ReleaseDC(nullptr, dc);
    w32::SetScreenSize(1024, 768);
}

} // namespace
