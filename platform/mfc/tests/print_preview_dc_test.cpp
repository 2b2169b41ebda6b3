// The print preview DC: a page drawn in printer pixels, with the printer's fonts and mapping,
// lands on the screen at the preview's scale inside the sheet rectangle.
#include <mfc.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class PreviewDcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PRINTDLG pd;
        std::memset(&pd, 0, sizeof(pd));
        ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&pd));
        ASSERT_TRUE(m_app.CreatePrinterDC(m_printer));
        ASSERT_TRUE(m_screen.CreateCompatibleDC(NULL));
        ASSERT_TRUE(m_bitmap.CreateBitmap(WIDTH, HEIGHT, 1, 32, NULL));
        m_old = m_screen.SelectObject(&m_bitmap);
        m_screen.FillSolidRect(0, 0, WIDTH, HEIGHT, RGB(128, 128, 128));
        m_preview.SetAttribDC(m_printer.m_hDC);
        m_preview.SetOutputDC(m_screen.m_hDC);
        m_preview.m_bPrinting = TRUE;
        // A Letter sheet of 2550 x 3300 printer pixels as 255 x 330 screen pixels at (20, 10).
        m_preview.SetPageRect(CRect(20, 10, 20 + 255, 10 + 330));
    }
    void TearDown() override
    {
        m_screen.SelectObject(m_old);
    }

    // The screen's pixel in its own device units, whatever mapping the preview left on it.
    COLORREF Pixel(int x, int y)
    {
        int saved = ::SaveDC(m_screen.m_hDC);
        ::SetMapMode(m_screen.m_hDC, MM_TEXT);
        ::SetWindowOrgEx(m_screen.m_hDC, 0, 0, NULL);
        ::SetViewportOrgEx(m_screen.m_hDC, 0, 0, NULL);
        COLORREF c = ::GetPixel(m_screen.m_hDC, x, y);
        ::RestoreDC(m_screen.m_hDC, saved);
        return c;
    }

    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 360;
    CWinApp m_app{"PreviewDcTest"};
    CDC m_printer;
    CDC m_screen;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    CPreviewDC m_preview;
};

TEST_F(PreviewDcTest, PrinterPixelsLandOnTheSheetAtTheScreenScale)
{
    // The questions are the printer's.
    EXPECT_EQ(m_preview.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_TRUE(m_preview.IsPrinting());
    POINT offset{0, 0};
    EXPECT_GT(m_preview.Escape(GETPRINTINGOFFSET, 0, NULL, &offset), 0);
    EXPECT_EQ(offset.x, 75);
    EXPECT_EQ(m_preview.Escape(NEWFRAME, 0, NULL, NULL), 0);

    // A square at printer pixels (525, 925)-(825, 1225) in the printable area: the sheet's
    // (600, 1000)-(900, 1300), a tenth of that on the screen.
    m_preview.SetMapMode(MM_TEXT);
    CBrush black(RGB(0, 0, 0));
    CRect square(525, 925, 825, 1225);
    m_preview.FillRect(&square, &black);
    EXPECT_EQ(Pixel(20 + 60 + 1, 10 + 100 + 1), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(20 + 90 - 2, 10 + 130 - 2), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(20 + 60 - 2, 10 + 100 + 5), RGB(128, 128, 128));
    EXPECT_EQ(Pixel(20 + 90 + 2, 10 + 130 + 2), RGB(128, 128, 128));
}

TEST_F(PreviewDcTest, TheProgramsOwnMappingIsFollowed)
{
    struct Case
    {
        const char* m_name;
        void (*m_map)(CDC&);
        CRect m_logical;
    };
    const Case cases[] = {
        {"window origin", [](CDC& dc) { dc.SetWindowOrg(-525, -925); }, CRect(0, 0, 300, 300)},
        {"viewport origin", [](CDC& dc) { dc.SetViewportOrg(525, 925); }, CRect(0, 0, 300, 300)},
        {"anisotropic half",
         [](CDC& dc)
         {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 2);
             dc.SetViewportExt(1, 1);
         },
         CRect(1050, 1850, 1650, 2450)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        {
            int screenSaved = ::SaveDC(m_screen.m_hDC);
            ::SetMapMode(m_screen.m_hDC, MM_TEXT);
            ::SetWindowOrgEx(m_screen.m_hDC, 0, 0, NULL);
            ::SetViewportOrgEx(m_screen.m_hDC, 0, 0, NULL);
            m_screen.FillSolidRect(0, 0, WIDTH, HEIGHT, RGB(128, 128, 128));
            ::RestoreDC(m_screen.m_hDC, screenSaved);
        }
        int saved = m_preview.SaveDC();
        c.m_map(m_preview);
        CBrush black(RGB(0, 0, 0));
        m_preview.FillRect(&c.m_logical, &black);
        EXPECT_EQ(Pixel(20 + 62, 10 + 102), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(20 + 88, 10 + 128), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(20 + 57, 10 + 115), RGB(128, 128, 128));
        EXPECT_EQ(Pixel(20 + 93, 10 + 115), RGB(128, 128, 128));
        m_preview.RestoreDC(saved);
        EXPECT_EQ(m_preview.GetMapMode(), MM_TEXT);
    }
}

TEST_F(PreviewDcTest, TextUsesThePrintersMetricsAndShrinksOnTheScreen)
{
    CFont font;
    // A one-inch font at the printer's resolution.
    ASSERT_TRUE(font.CreateFont(-300, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                                "Arial"));
    CFont* old = m_preview.SelectObject(&font);
    TEXTMETRICA metrics;
    ASSERT_TRUE(m_preview.GetTextMetrics(&metrics));
    EXPECT_GE(metrics.tmHeight, 300);
    m_preview.SetBkMode(TRANSPARENT);
    m_preview.TextOut(300, 300, "M", 1);
    // The glyph shows within the inch below (375, 375) on the sheet: 37.5 screen pixels.
    int dark = 0;
    for (int y = 10 + 37; y < 10 + 37 + 34; ++y)
        for (int x = 20 + 37; x < 20 + 37 + 34; ++x)
            dark += Pixel(x, y) == RGB(0, 0, 0);
    EXPECT_GT(dark, 50);
    int outside = 0;
    for (int y = 10 + 80; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            outside += Pixel(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(outside, 0);
    m_preview.SelectObject(old);
}

} // namespace
