// The picture button on the headless screen: its 3-D frame up and pressed, its bitmap's
// background merged into the button face, and its fitting to the bitmap.
#include "paperset/dialogs/picture_button.h"

#include "paperset/model/geometry.h"

#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <memory>

namespace
{

constexpr UINT BUTTON_ID = 1012;
constexpr int PICTURE_SIZE = 20;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

class PictureButtonTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        SetWin4Look(TRUE);
        m_app = std::make_unique<CWinApp>("picture-button-test");
        m_parent = new CFrameWnd;
        ASSERT_TRUE(m_parent->Create(NULL, "Pictures", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(m_button.Create("Picture", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW,
                                    CRect(50, 40, 90, 80), m_parent, BUTTON_ID));
        DrawPicture();
        m_button.Invalidate();
        w32::HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        m_button.DestroyWindow();
        if (::IsWindow(m_parent->m_hWnd))
            m_parent->DestroyWindow();
        w32::HarnessPumpUntilIdle();
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // A white picture with a black square ring: white outside the ring (touching the corner)
    // and white inside it, which the corner's area does not reach.
    void DrawPicture()
    {
        CClientDC screen(m_parent);
        ASSERT_TRUE(m_button.m_bitmap.CreateCompatibleBitmap(&screen, PICTURE_SIZE, PICTURE_SIZE));
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
        CBitmap* old = memory.SelectObject(&m_button.m_bitmap);
        memory.FillSolidRect(0, 0, PICTURE_SIZE, PICTURE_SIZE, WHITE);
        for (int i = 5; i < 15; ++i)
        {
            memory.SetPixel(i, 5, BLACK);
            memory.SetPixel(i, 14, BLACK);
            memory.SetPixel(5, i, BLACK);
            memory.SetPixel(14, i, BLACK);
        }
        memory.SelectObject(old);
    }

    COLORREF Pixel(int x, int y)
    {
        CPoint p(x, y);
        m_button.ClientToScreen(&p);
        return w32::HarnessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }

    std::unique_ptr<CWinApp> m_app;
    CFrameWnd* m_parent = nullptr;
    CPictureButton m_button;
};

TEST_F(PictureButtonTest, TheCornersBackgroundBecomesButtonFaceAndEnclosedWhiteStays)
{
    COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    ASSERT_NE(face, WHITE);
    struct Case {
        int x, y; // in the bitmap, which is drawn 3 pixels in
        COLORREF expected;
    } cases[] = {
        {0, 0, face},   {19, 19, face}, {2, 10, face}, // the corner's white area
        {5, 5, BLACK},  {14, 9, BLACK},                // the ring
        {9, 9, WHITE},  {6, 13, WHITE},                // white the corner's area does not reach
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(c.x + 3, c.y + 3), c.expected) << c.x << "," << c.y;
}

TEST_F(PictureButtonTest, UpIsRaisedInsideTheEdgeAndPressedIsSunkenOnIt)
{
    COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    COLORREF highlight = g_colorBtnHighlight & 0xFFFFFF;
    COLORREF shadow = g_colorBtnShadow & 0xFFFFFF;
    // Up: the edge itself is face, the raised frame one pixel in.
    EXPECT_EQ(Pixel(0, 20), face);
    EXPECT_EQ(Pixel(20, 0), face);
    EXPECT_EQ(Pixel(1, 20), highlight);
    EXPECT_EQ(Pixel(20, 1), highlight);
    EXPECT_EQ(Pixel(38, 20), shadow);
    EXPECT_EQ(Pixel(20, 38), shadow);

    m_button.SetState(TRUE);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(Pixel(0, 20), shadow);
    EXPECT_EQ(Pixel(20, 0), shadow);
    EXPECT_EQ(Pixel(39, 20), highlight);
    EXPECT_EQ(Pixel(20, 39), highlight);
    // The picture is still drawn 3 pixels in, with its background merged.
    EXPECT_EQ(Pixel(3 + 5, 3 + 5), BLACK);
    EXPECT_EQ(Pixel(3, 3), face);
}

TEST_F(PictureButtonTest, FitToBitmapTakesThePictureSizeWithThreePixelsAllRound)
{
    m_button.FitToBitmap(m_parent, 110, 128);
    CRect r;
    m_button.GetWindowRect(&r);
    m_parent->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(47, 37, 47 + PICTURE_SIZE + 6, 37 + PICTURE_SIZE + 6));
}

} // namespace
