// The counted GDI wrappers: what each one counts, the floor at zero, the saved-DC depth, the
// byte-sized font fields, bitmap resources, and the layer's own live counts coming back to zero.
#include "kiln/foundation/gdi_wrappers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class GdiWrappersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_liveGdiObjects = 0;
        g_savedDcDepth = 0;
        m_layerObjects = w32::LiveGdiObjectCount();
        m_layerDcs = w32::LiveDcCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(w32::LiveGdiObjectCount(), m_layerObjects);
        EXPECT_EQ(w32::LiveDcCount(), m_layerDcs);
    }
    size_t m_layerObjects = 0;
    size_t m_layerDcs = 0;
};

TEST_F(GdiWrappersTest, EachCreatingWrapperCountsOneAndEachReleaseTakesOneOff)
{
    HDC screen = GdiGetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(g_liveGdiObjects, 1);
    HDC memory = GdiCreateCompatibleDC(screen);
    ASSERT_NE(memory, nullptr);
    LOGPEN logPen{PS_SOLID, {1, 0}, 0};
    LOGBRUSH logBrush{BS_SOLID, RGB(1, 2, 3), 0};
    BITMAP bm{0, 8, 8, 2, 1, 1, nullptr};
    RECT rect{0, 0, 10, 10};
    POINT pts[] = {{0, 0}, {9, 0}, {4, 9}, {20, 0}, {29, 0}, {24, 9}};
    INT counts[] = {3, 3};
    LOGFONT font;
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = -12;
    HBITMAP pattern = GdiCreateBitmap(8, 8, 1, 1, nullptr);
    std::vector<HGDIOBJ> made = {
        pattern,
        GdiCreateBitmapIndirect(&bm),
        GdiCreateCompatibleBitmap(screen, 4, 4),
        GdiCreateDiscardableBitmap(screen, 4, 4),
        GdiCreatePen(PS_DOT, 1, 0),
        GdiCreatePenIndirect(&logPen),
        GdiCreateBrushIndirect(&logBrush),
        GdiCreateHatchBrush(HS_BDIAGONAL, 0),
        GdiCreatePatternBrush(pattern),
        GdiCreateSolidBrush(RGB(255, 255, 192)),
        GdiCreateEllipticRgn(0, 0, 10, 10),
        GdiCreateEllipticRgnIndirect(&rect),
        GdiCreatePolygonRgn(pts, 3, ALTERNATE),
        GdiCreatePolyPolygonRgn(pts, counts, 2, WINDING),
        GdiCreateRectRgn(0, 0, 5, 5),
        GdiCreateRectRgnIndirect(&rect),
        GdiCreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 3, 2, 1, 0x22, "Arial"),
        GdiCreateFontIndirect(&font),
    };
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_NE(made[i], nullptr) << i;
    EXPECT_EQ(g_liveGdiObjects, 2 + static_cast<int>(made.size()));
    for (HGDIOBJ h : made)
        EXPECT_TRUE(GdiDeleteObject(h));
    EXPECT_EQ(g_liveGdiObjects, 2);
    EXPECT_TRUE(GdiDeleteDC(memory));
    EXPECT_EQ(GdiReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(g_liveGdiObjects, 0);
}

TEST_F(GdiWrappersTest, FailedCreationsStillCountAndNullReleasesDoNot)
{
    EXPECT_EQ(GdiCreatePen(99, 1, 0), nullptr);
    EXPECT_EQ(GdiCreateBitmap(-1, 1, 1, 1, nullptr), nullptr);
    EXPECT_EQ(GdiCreateHatchBrush(42, 0), nullptr);
    EXPECT_EQ(GdiCreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
    EXPECT_EQ(g_liveGdiObjects, 4);
    EXPECT_FALSE(GdiDeleteObject(nullptr));
    EXPECT_FALSE(GdiDeleteDC(nullptr));
    EXPECT_EQ(GdiReleaseDC(nullptr, nullptr), 0);
    EXPECT_EQ(g_liveGdiObjects, 4);
}

TEST_F(GdiWrappersTest, TheCountNeverFallsBelowZero)
{
    HBRUSH brush = CreateSolidBrush(0); // made without the wrappers
    EXPECT_EQ(g_liveGdiObjects, 0);
    EXPECT_TRUE(GdiDeleteObject(brush));
    EXPECT_EQ(g_liveGdiObjects, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(GdiDeleteDC(dc));
    EXPECT_EQ(g_liveGdiObjects, 0);
}

TEST_F(GdiWrappersTest, SavedDcDepthFollowsSavesAndRestores)
{
    HDC dc = GdiCreateCompatibleDC(nullptr);
    EXPECT_EQ(GdiSaveDC(dc), 1);
    EXPECT_EQ(GdiSaveDC(dc), 2);
    EXPECT_EQ(g_savedDcDepth, 2);
    EXPECT_TRUE(GdiRestoreDC(dc, -1));
    EXPECT_EQ(g_savedDcDepth, 1);
    EXPECT_TRUE(GdiRestoreDC(dc, 1));
    EXPECT_EQ(g_savedDcDepth, 0);
    // Calls are counted, whatever they return.
    EXPECT_FALSE(GdiRestoreDC(dc, -1));
    EXPECT_EQ(g_savedDcDepth, -1);
    GdiDeleteDC(dc);
    EXPECT_EQ(g_liveGdiObjects, 0);
}

TEST_F(GdiWrappersTest, FontFlagsPassAsBytes)
{
    HFONT font =
        GdiCreateFont(-20, 0, 0, 0, FW_BOLD, 0x101, 0x200, 0x301, 0x100, 3, 2, 1, 0x122, "Arial");
    ASSERT_NE(font, nullptr);
    LOGFONT lf;
    ASSERT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    GdiDeleteObject(font);
}

TEST_F(GdiWrappersTest, LoadBitmapReadsPackedDibResources)
{
    // A 2 x 2 8-bit picture with a two-entry colour table.
    struct Packed
    {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        BYTE bits[8];
    } packed;
    std::memset(&packed, 0, sizeof(packed));
    packed.header.biSize = sizeof(BITMAPINFOHEADER);
    packed.header.biWidth = 2;
    packed.header.biHeight = 2;
    packed.header.biPlanes = 1;
    packed.header.biBitCount = 8;
    packed.header.biClrUsed = 2;
    packed.colors[1] = RGBQUAD{0, 0, 255, 0};
    packed.bits[0] = 1; // bottom-left
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7700);
    w32::RegisterResource(module, RT_BITMAP, "PICTURE", &packed, sizeof(packed));
    w32::RegisterResource(module, RT_BITMAP, "SHORT", &packed, sizeof(packed) - 1);
    w32::RegisterResource(module, RT_BITMAP, "TINY", &packed, 10);
    HBITMAP bitmap = GdiLoadBitmap(module, "picture");
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm;
    GetObjectA(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC dc = GdiCreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    SelectObject(dc, old);
    GdiDeleteDC(dc);
    GdiDeleteObject(bitmap);
    // Truncated or missing resources give no bitmap, but the calls still count.
    EXPECT_EQ(GdiLoadBitmap(module, "SHORT"), nullptr);
    EXPECT_EQ(GdiLoadBitmap(module, "TINY"), nullptr);
    EXPECT_EQ(GdiLoadBitmap(module, "MISSING"), nullptr);
    EXPECT_EQ(g_liveGdiObjects, 3);
    w32::UnregisterResources(module);
}

} // namespace
