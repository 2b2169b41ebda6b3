// What the letterhead designer's drawing leans on beyond the shape rules: flipped anisotropic
// mappings for shapes and text, the mask compositing of filled shapes, pies as colour slices,
// text justification and turned text.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <win32.h>

#include "platform/win32/gdi/tests/core_test_support.h"

namespace
{

class DrawingModesTest : public w32test::CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        MakeCanvas(80, 60);
    }
    void Clear() { PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS); }
    void Flip()
    {
        // x halved, y flipped about row 50.
        SetMapMode(m_dc, MM_ANISOTROPIC);
        SetWindowExtEx(m_dc, 200, 100, nullptr);
        SetViewportExtEx(m_dc, 100, -100, nullptr);
        SetViewportOrgEx(m_dc, 0, 50, nullptr);
    }
    void Unflip()
    {
        SetMapMode(m_dc, MM_TEXT);
        SetViewportOrgEx(m_dc, 0, 0, nullptr);
    }
    HFONT Font(int height, int escapement = 0)
    {
        return CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0,
                           0, 0, 0, "Arial");
    }
};

TEST_F(DrawingModesTest, AFlippedMappingMirrorsShapesIntoTheirDeviceBoxes)
{
    struct Case
    {
        const char* name;
        void (*logical)(HDC);
        void (*device)(HDC);
    } cases[] = {
        {"rectangle", [](HDC dc) { Rectangle(dc, 20, 10, 100, 40); },
         [](HDC dc) { Rectangle(dc, 10, 10, 50, 40); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 20, 10, 100, 40); },
         [](HDC dc) { Ellipse(dc, 10, 10, 50, 40); }},
        {"polygon",
         [](HDC dc)
         {
             POINT p[] = {{0, 0}, {120, 0}, {0, 40}};
             Polygon(dc, p, 3);
         },
         [](HDC dc)
         {
             POINT p[] = {{0, 50}, {60, 50}, {0, 10}};
             Polygon(dc, p, 3);
         }},
    };
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(m_dc, gray);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        c.device(m_dc);
        std::vector<uint32_t> expected = Snapshot();
        Clear();
        Flip();
        c.logical(m_dc);
        Unflip();
        std::vector<uint32_t> got = Snapshot();
        size_t differ = 0;
        for (size_t i = 0; i < got.size(); ++i)
            differ += got[i] != expected[i];
        // Rounding of the halved x may move an edge pixel; the shape must be the same.
        EXPECT_LE(differ, 30u);
        EXPECT_NE(Art().find('o'), std::string::npos);
    }
    SelectObject(m_dc, old);
    DeleteObject(gray);
}

TEST_F(DrawingModesTest, TextStaysUprightInAFlippedMapping)
{
    HFONT font = Font(-20);
    HGDIOBJ old = SelectObject(m_dc, font);
    SetBkMode(m_dc, TRANSPARENT);
    TextOutA(m_dc, 5, 10, "Fg", 2);
    std::vector<uint32_t> expected = Snapshot();
    Clear();
    // y flipped, x kept: the reference point (5, 40) lands on device (5, 10).
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetWindowExtEx(m_dc, 100, 100, nullptr);
    SetViewportExtEx(m_dc, 100, -100, nullptr);
    SetViewportOrgEx(m_dc, 0, 50, nullptr);
    TextOutA(m_dc, 5, 40, "Fg", 2);
    SIZE extent;
    GetTextExtentPoint32A(m_dc, "Fg", 2, &extent);
    Unflip();
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_GT(extent.cy, 15);
    SetBkMode(m_dc, OPAQUE);
    SelectObject(m_dc, old);
    DeleteObject(font);
}

// Border edges in the new look are wide geometric pens with square caps; dashed and dotted
// ones keep their pattern, scaled by the width, while CreatePen's wide pens draw solid.
TEST_F(DrawingModesTest, WideGeometricPensKeepTheirDashes)
{
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    struct Case
    {
        const char* name;
        HPEN pen;
        int runs;
        int run;
        int gap;
        int endSlack = 1; // round caps reach half a width past the ends
    } cases[] = {
        {"dash, square caps",
         ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE, 4, &black, 0, nullptr), 4, 12, 4},
        {"dash, flat caps",
         ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 4, &black, 0, nullptr), 4, 12, 4},
        {"dot, square caps",
         ExtCreatePen(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_SQUARE, 4, &black, 0, nullptr), 8, 4, 4},
        {"create pen dash", CreatePen(PS_DASH, 4, RGB(0, 0, 0)), 1, 0, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        ASSERT_NE(c.pen, nullptr);
        HGDIOBJ old = SelectObject(m_dc, c.pen);
        MoveToEx(m_dc, 2, 10, nullptr);
        LineTo(m_dc, 62, 10);
        SelectObject(m_dc, old);
        DeleteObject(c.pen);
        std::vector<std::pair<int, int>> runs; // start, length
        for (int x = 0; x < m_width; ++x)
            if (At(x, 10) == 0)
            {
                if (runs.empty() || runs.back().first + runs.back().second != x)
                    runs.emplace_back(x, 0);
                ++runs.back().second;
            }
        ASSERT_EQ(static_cast<int>(runs.size()), c.runs);
        EXPECT_NEAR(runs.front().first, 2, c.endSlack);
        EXPECT_NEAR(runs.back().first + runs.back().second, 62, c.endSlack);
        for (size_t i = 0; i + 1 < runs.size(); ++i)
        {
            EXPECT_NEAR(runs[i].second, c.run, 1) << i;
            EXPECT_NEAR(runs[i + 1].first - runs[i].first - runs[i].second, c.gap, 1) << i;
        }
        // Four rows thick.
        int rows = 0;
        for (int y = 0; y < 20; ++y)
            rows += At(runs.front().first + 1, y) == 0;
        EXPECT_EQ(rows, 4);
    }
}

// A filled shape over a colour ramp the way the drawing pipeline composes it: the shape drawn
// black on a white mask, target AND mask, mask inverted, ramp AND mask, target OR ramp.
TEST_F(DrawingModesTest, MaskCompositingPutsTheRampOnlyInsideTheShape)
{
    HDC screen = GetDC(nullptr);
    auto memoryDc = [&](int w, int h, HBITMAP* bitmap, HGDIOBJ* old)
    {
        HDC dc = CreateCompatibleDC(screen);
        *bitmap = CreateCompatibleBitmap(screen, w, h);
        *old = SelectObject(dc, *bitmap);
        return dc;
    };
    const int w = 40, h = 30;
    HBITMAP rampBitmap, maskBitmap;
    HGDIOBJ rampOld, maskOld;
    HDC ramp = memoryDc(w, h, &rampBitmap, &rampOld);
    HDC mask = memoryDc(w, h, &maskBitmap, &maskOld);
    for (int x = 0; x < w; ++x)
    {
        RECT column{x, 0, x + 1, h};
        HBRUSH b = CreateSolidBrush(RGB(x * 6, 0, 255 - x * 6));
        FillRect(ramp, &column, b);
        DeleteObject(b);
    }
    PatBlt(mask, 0, 0, w, h, WHITENESS);
    SetROP2(mask, R2_BLACK);
    Ellipse(mask, 0, 0, w, h);

    // The page behind it: green.
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    RECT page{0, 0, m_width, m_height};
    FillRect(m_dc, &page, green);
    DeleteObject(green);
    const int left = 10, top = 12;
    BitBlt(m_dc, left, top, w, h, mask, 0, 0, SRCAND);
    BitBlt(mask, 0, 0, w, h, nullptr, 0, 0, DSTINVERT);
    BitBlt(ramp, 0, 0, w, h, mask, 0, 0, SRCAND);
    BitBlt(m_dc, left, top, w, h, ramp, 0, 0, SRCPAINT);

    // Inside the ellipse the ramp's column colour, outside the page.
    EXPECT_EQ(At(left + 20, top + 15), (static_cast<uint32_t>(20 * 6) << 16) | (255 - 20 * 6));
    EXPECT_EQ(At(left + 2, top + 15), (static_cast<uint32_t>(2 * 6) << 16) | (255 - 2 * 6));
    EXPECT_EQ(At(left + 1, top + 1), 0x00C800u);
    EXPECT_EQ(At(5, 5), 0x00C800u);
    EXPECT_EQ(At(left + w + 1, top + 15), 0x00C800u);

    SelectObject(ramp, rampOld);
    SelectObject(mask, maskOld);
    DeleteObject(rampBitmap);
    DeleteObject(maskBitmap);
    DeleteDC(ramp);
    DeleteDC(mask);
    ReleaseDC(nullptr, screen);
}

// Conical fills are slices of pies around the centre: together they cover the disc once.
TEST_F(DrawingModesTest, PieSlicesTileTheirDisc)
{
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    SetROP2(m_dc, R2_XORPEN); // white ink: covered once black, twice white again
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    const int slices = 8;
    for (int i = 0; i < slices; ++i)
    {
        double a0 = i * 2 * 3.14159265358979 / slices, a1 = (i + 1) * 2 * 3.14159265358979 / slices;
        int x0 = 30 + static_cast<int>(100 * std::cos(a1)), y0 = 30 + static_cast<int>(100 * std::sin(a1));
        int x1 = 30 + static_cast<int>(100 * std::cos(a0)), y1 = 30 + static_cast<int>(100 * std::sin(a0));
        Pie(m_dc, 0, 0, 61, 61, x0, y0, x1, y1);
    }
    SetROP2(m_dc, R2_COPYPEN);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    // Everything inside the edge is covered exactly once; seams between slices may differ by a pixel, so look away from the spokes.
    int white = 0, total = 0;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 61; ++x)
        {
            double dx = x - 30, dy = y - 30;
            double r = std::sqrt(dx * dx + dy * dy);
            if (r > 27 || r < 8)
                continue;
            double a = std::atan2(dy, dx);
            double spoke = std::fmod(a + 2 * 3.14159265358979, 3.14159265358979 / 4);
            if (spoke < 0.12 || spoke > 3.14159265358979 / 4 - 0.12)
                continue;
            ++total;
            white += At(x, y) == 0xFFFFFF;
        }
    EXPECT_GT(total, 1000);
    EXPECT_EQ(white, 0);
    EXPECT_EQ(At(2, 2), 0xFFFFFFu);
}

TEST_F(DrawingModesTest, JustifiedTextSpreadsTheExtraOverTheBreaks)
{
    HFONT font = Font(-16);
    HGDIOBJ old = SelectObject(m_dc, font);
    SIZE plain, justified;
    GetTextExtentPoint32A(m_dc, "a b c", 5, &plain);
    auto firstInkOfLastLetter = [&]()
    {
        for (int x = m_width - 1; x >= 0; --x)
            for (int y = 0; y < 30; ++y)
                if (At(x, y) != 0xFFFFFF)
                    return x;
        return -1;
    };
    TextOutA(m_dc, 0, 0, "a b c", 5);
    int plainRight = firstInkOfLastLetter();
    Clear();
    ASSERT_TRUE(SetTextJustification(m_dc, 21, 2));
    GetTextExtentPoint32A(m_dc, "a b c", 5, &justified);
    TextOutA(m_dc, 0, 0, "a b c", 5);
    int justifiedRight = firstInkOfLastLetter();
    SetTextJustification(m_dc, 0, 0);
    EXPECT_EQ(justified.cx, plain.cx + 21);
    EXPECT_EQ(justifiedRight, plainRight + 21);
    SelectObject(m_dc, old);
    DeleteObject(font);
}

TEST_F(DrawingModesTest, TextTurnedByItsEscapementRunsUpTheDevice)
{
    HFONT font = Font(-16, 900);
    HGDIOBJ old = SelectObject(m_dc, font);
    SetBkMode(m_dc, TRANSPARENT);
    SetTextAlign(m_dc, TA_BASELINE);
    TextOutA(m_dc, 30, 55, "HHHH", 4);
    SetTextAlign(m_dc, TA_TOP);
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (At(x, y) == 0)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    // Taller than wide, left of the baseline at x 30, above the reference point.
    EXPECT_GT(maxY - minY, 2 * (maxX - minX));
    EXPECT_LE(maxX, 30);
    EXPECT_LE(maxY, 55);
    SetBkMode(m_dc, OPAQUE);
    SelectObject(m_dc, old);
    DeleteObject(font);
}

} // namespace
