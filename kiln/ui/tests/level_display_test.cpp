// The display buffer's band helpers and the stretched drawing of a level into a device context.
#include <win32.h>

#include "kiln/color/color_modes.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/level_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

TEST(DisplayBandsTest, StridesAndBandsKeepInsideTheBuffer)
{
    struct Case
    {
        int width, bits, stride, rows;
    } cases[] = {
        {1, 24, 4, 14336},  {3, 8, 4, 14336},     {5, 8, 8, 7168},  {1024, 24, 3072, 18},
        {4096, 24, 12288, 4}, {4096, 8, 4096, 14}, {19114, 24, 57344, 1}, {19115, 24, 57348, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DibStride(c.width, c.bits), c.stride) << c.width << " x " << c.bits;
        EXPECT_EQ(RowsPerBand(c.stride), c.rows) << c.stride;
    }
    EXPECT_EQ(MaxBandWidth(24), 19114);
    EXPECT_EQ(MaxBandWidth(8), DISPLAY_BUFFER_BYTES);
    EXPECT_EQ(RowsPerBand(0), 0);
}

TEST(DisplayBandsTest, HeadersAreBottomUpAndTheIndexTableIsTheIdentity)
{
    CPaletteBitmapInfo info;
    std::memset(&info, 0xFF, sizeof(info));
    FillBitmapInfoHeader(&info.m_header, 30, 7, 8, 32 * 7);
    EXPECT_EQ(info.m_header.biSize, 40u);
    EXPECT_EQ(info.m_header.biWidth, 30);
    EXPECT_EQ(info.m_header.biHeight, 7);
    EXPECT_EQ(info.m_header.biPlanes, 1);
    EXPECT_EQ(info.m_header.biBitCount, 8);
    EXPECT_EQ(info.m_header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(info.m_header.biSizeImage, 224u);
    EXPECT_EQ(info.m_header.biXPelsPerMeter, 0);
    EXPECT_EQ(info.m_header.biYPelsPerMeter, 0);
    EXPECT_EQ(info.m_header.biClrUsed, 0u);
    EXPECT_EQ(info.m_header.biClrImportant, 0u);
    FillIdentityIndexTable(&info);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(info.m_indices[i], i);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(info.m_indices) -
                  reinterpret_cast<std::uint8_t*>(&info),
              40);
}

TEST(DisplayBandsTest, TheBufferIsMadeOnceAndFreedOnce)
{
    ASSERT_EQ(AllocDisplayBuffer(), 1);
    std::uint8_t* first = g_displayBuffer;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AllocDisplayBuffer(), 1);
    EXPECT_EQ(g_displayBuffer, first);
    first[DISPLAY_BUFFER_BYTES - 1] = 1;
    EXPECT_EQ(FreeDisplayBuffer(), 1);
    EXPECT_EQ(g_displayBuffer, nullptr);
    EXPECT_EQ(FreeDisplayBuffer(), 0);
}

constexpr COLORREF SENTINEL = RGB(1, 2, 3);

// Level pixel (x, y) is red x, green y, blue 77 (all mod 256).
COLORREF LevelColor(int x, int y)
{
    return RGB(x & 255, y & 255, 77);
}

class DrawToDcTest : public kiln_test::CTileMemoryTest
{
protected:
    void TearDown() override
    {
        if (m_dc)
        {
            DeleteDC(m_dc);
            DeleteObject(m_bitmap);
        }
        FreeDisplayBuffer();
        CTileMemoryTest::TearDown();
    }
    long BudgetKB() const override { return (512 + 8) * 16; }

    std::unique_ptr<CTiledImage> MakeLevel(int w, int h)
    {
        std::unique_ptr<CTiledImage> level(
            new CTiledImage(w, h, 3, COLOR_MODE_RGB, CColor(), 2));
        EXPECT_TRUE(level->IsValid());
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c)
            {
                for (int x = 0; x < w; ++x)
                    row[static_cast<std::size_t>(x)] =
                        static_cast<std::uint8_t>(c == 0 ? x : c == 1 ? y : 77);
                EXPECT_TRUE(level->PutRow(y, c, row.data()));
            }
        return level;
    }
    void MakeTarget(int w, int h)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        ASSERT_NE(m_dc, nullptr);
        ASSERT_NE(m_bitmap, nullptr);
        SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(SENTINEL);
        RECT all{0, 0, w, h};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
        m_target.m_dc = m_dc;
        m_target.m_dotsPerInch = 300;
    }
    int Draw(CTiledImage* level, const CIntRect& rect, CIntPoint origin, double scale,
             int type = 0, int channel = 0)
    {
        const CColor fill(255, 255, 255, 0);
        return DrawToDC(level, type, channel, m_target, rect, origin, &fill, COLOR_MODE_RGB,
                        nullptr, scale);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y) & 0xFFFFFF; }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    CPrintTarget m_target;
};

TEST_F(DrawToDcTest, OneToOneDrawsTheClippedRectangleLessTheOrigin)
{
    auto level = MakeLevel(40, 30);
    MakeTarget(50, 50);
    // Clipped to the level: (0, 0) - (20, 20), drawn 5 pixels up and left of that.
    ASSERT_EQ(Draw(level.get(), CIntRect(-10, -10, 20, 20), CIntPoint(-5, -5), 1.0), 1);
    EXPECT_EQ(At(4, 4), SENTINEL);
    EXPECT_EQ(At(5, 5), LevelColor(0, 0));
    EXPECT_EQ(At(24, 13), LevelColor(19, 8));
    EXPECT_EQ(At(25, 25), SENTINEL);
    EXPECT_EQ(At(24, 25), SENTINEL);
    // One channel as grey.
    ASSERT_EQ(Draw(level.get(), CIntRect(0, 0, 40, 30), CIntPoint(0, 0), 1.0, 1, 1), 1);
    EXPECT_EQ(At(7, 9), RGB(9, 9, 9));
}

TEST_F(DrawToDcTest, ARectangleOutsideTheLevelDrawsNothing)
{
    auto level = MakeLevel(40, 30);
    MakeTarget(20, 20);
    EXPECT_EQ(Draw(level.get(), CIntRect(40, 0, 60, 20), CIntPoint(40, 0), 1.0), 1);
    EXPECT_EQ(Draw(level.get(), CIntRect(5, 5, 5, 25), CIntPoint(0, 0), 1.0), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(At(x, y), SENTINEL) << x << ", " << y;
}

TEST_F(DrawToDcTest, BandsMeetAndTheLastEndsAtTheScaledBottom)
{
    // 1,000 pixels a row: 19 rows a band, so 50 rows go in bands of 19, 19 and 12.
    auto level = MakeLevel(1000, 60);
    MakeTarget(1500, 90);
    ASSERT_EQ(Draw(level.get(), CIntRect(0, 3, 1000, 53), CIntPoint(0, 4), 1.5), 1);
    // The destination is (0, 4) - (1500, 79) less the origin: rows 0 to 74.
    for (int y = 0; y < 75; ++y)
        for (int x : {0, 1499})
            ASSERT_EQ(GetBValue(At(x, y)), 77) << x << ", " << y;
    EXPECT_EQ(At(0, 75), SENTINEL);
    EXPECT_EQ(At(1499, 75), SENTINEL);
    EXPECT_EQ(At(0, 0), LevelColor(0, 3));
    EXPECT_EQ(At(0, 74), LevelColor(0, 52));
    EXPECT_EQ(At(1499, 74), LevelColor(999, 52));
}

TEST_F(DrawToDcTest, ARectangleWiderThanABandRowGoesInColumnStrips)
{
    // 20,000 pixels need 60,000 bytes a row, more than the whole buffer.
    auto level = MakeLevel(20000, 2);
    MakeTarget(20000, 3);
    ASSERT_EQ(Draw(level.get(), CIntRect(0, 0, 20000, 2), CIntPoint(0, 0), 1.0), 1);
    for (int x : {0, 19113, 19114, 19999})
        for (int y : {0, 1})
            EXPECT_EQ(At(x, y), LevelColor(x, y)) << x << ", " << y;
    EXPECT_EQ(At(19999, 2), SENTINEL);
}

TEST_F(DrawToDcTest, AFailingDeviceEndsTheDrawingWithZero)
{
    auto level = MakeLevel(40, 30);
    EXPECT_EQ(Draw(level.get(), CIntRect(0, 0, 40, 30), CIntPoint(0, 0), 1.0), 0);
    EXPECT_EQ(DrawToDC(nullptr, 0, 0, m_target, CIntRect(0, 0, 4, 4), CIntPoint(), nullptr,
                       COLOR_MODE_RGB, nullptr, 1.0),
              0);
}

} // namespace
