// Dropped files: the window that takes them, the drop's files and point, its end.
#include <gtest/gtest.h>

#include <cstring>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/testing/headless_screen.h"

namespace
{

std::vector<HDROP>& Drops()
{
    static std::vector<HDROP> drops;
    return drops;
}

std::vector<HWND>& Receivers()
{
    static std::vector<HWND> receivers;
    return receivers;
}

LRESULT CALLBACK DropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES)
    {
        Drops().push_back(reinterpret_cast<HDROP>(wParam));
        Receivers().push_back(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class DropTest : public w32test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DropProc;
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            wc.lpszClassName = "DropTestWindow";
            RegisterClassA(&wc);
            registered = true;
        }
        Drops().clear();
        Receivers().clear();
        m_frame = CreateWindowExA(0, "DropTestWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
        m_child = CreateWindowExA(0, "DropTestWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50,
                                  m_frame, nullptr, nullptr, nullptr);
        w32::HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        for (HDROP d : Drops())
            DragFinish(d);
        CHeadlessScreenTest::TearDown();
    }

    POINT ClientPoint(HWND hwnd, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    HWND m_frame = nullptr;
    HWND m_child = nullptr;
};

TEST_F(DropTest, OnlyWindowsThatAcceptFilesGetThemAndAChildPassesThemUp)
{
    POINT inChild = ClientPoint(m_child, 5, 5);
    EXPECT_FALSE(w32::HarnessDropFiles(inChild.x, inChild.y, {"/tmp/a.tif"}));
    DragAcceptFiles(m_frame, TRUE);
    EXPECT_TRUE(GetWindowLongA(m_frame, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(w32::HarnessDropFiles(inChild.x, inChild.y, {"/tmp/a.tif"}));
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Receivers().size(), 1u);
    EXPECT_EQ(Receivers()[0], m_frame);
    // The child taking files itself gets them.
    DragAcceptFiles(m_child, TRUE);
    EXPECT_TRUE(w32::HarnessDropFiles(inChild.x, inChild.y, {"/tmp/b.tif"}));
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Receivers().size(), 2u);
    EXPECT_EQ(Receivers()[1], m_child);
    DragAcceptFiles(m_child, FALSE);
    DragAcceptFiles(m_frame, FALSE);
    EXPECT_FALSE(GetWindowLongA(m_frame, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(w32::HarnessDropFiles(inChild.x, inChild.y, {"/tmp/c.tif"}));
    EXPECT_FALSE(w32::HarnessDropFiles(5, 5, {"/tmp/d.tif"})); // the desktop takes nothing
}

TEST_F(DropTest, DragQueryFileGivesTheFilesInDropOrder)
{
    DragAcceptFiles(m_frame, TRUE);
    POINT p = ClientPoint(m_frame, 200, 100);
    std::vector<std::string> files = {"/home/u/one.tif", "/home/u/Bild \xC3\xA4.pxd",
                                      "/x/three.jpg"};
    ASSERT_TRUE(w32::HarnessDropFiles(p.x, p.y, files));
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Drops().size(), 1u);
    HDROP drop = Drops()[0];
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 3u);
    for (UINT i = 0; i < 3; ++i)
    {
        char buffer[256];
        EXPECT_EQ(DragQueryFileA(drop, i, nullptr, 0), files[i].size());
        EXPECT_EQ(DragQueryFileA(drop, i, buffer, sizeof(buffer)), files[i].size());
        EXPECT_EQ(std::string(buffer), files[i]);
    }
    EXPECT_EQ(DragQueryFileA(drop, 3, nullptr, 0), 0u);
    // Short buffers cut whole characters: "ä" is the two bytes after the first 13.
    struct
    {
        UINT size;
        const char* expected;
    } cases[] = {{1, ""},
                 {5, "/hom"},
                 {14, "/home/u/Bild "},
                 {15, "/home/u/Bild "},
                 {16, "/home/u/Bild \xC3\xA4"}};
    for (const auto& c : cases)
    {
        char buffer[64];
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(DragQueryFileA(drop, 1, buffer, c.size), std::strlen(c.expected)) << c.size;
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    char untouched[4] = "abc";
    EXPECT_EQ(DragQueryFileA(drop, 1, untouched, 0), 0u);
    EXPECT_STREQ(untouched, "abc");
    POINT where{};
    EXPECT_TRUE(DragQueryPoint(drop, &where));
    EXPECT_EQ(where.x, 200);
    EXPECT_EQ(where.y, 100);
    DragFinish(drop);
    Drops().clear();
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(drop, &where));
}

TEST_F(DropTest, ADropOnTheFrameOfTheWindowIsOutsideItsClientArea)
{
    DragAcceptFiles(m_frame, TRUE);
    RECT r;
    GetWindowRect(m_frame, &r);
    ASSERT_TRUE(w32::HarnessDropFiles(r.left + 60, r.top + 8, {"/tmp/on-the-caption.tif"}));
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Drops().size(), 1u);
    POINT where{};
    EXPECT_FALSE(DragQueryPoint(Drops()[0], &where));
    EXPECT_LT(where.y, 0);
}

TEST_F(DropTest, EmptyAndUnusableNamesAreLeftOut)
{
    DragAcceptFiles(m_frame, TRUE);
    POINT p = ClientPoint(m_frame, 100, 100);
    EXPECT_FALSE(w32::HarnessDropFiles(p.x, p.y, {}));
    EXPECT_FALSE(w32::HarnessDropFiles(p.x, p.y, {""}));
    EXPECT_FALSE(w32::HarnessDropFiles(p.x, p.y, {std::string(5000, 'a')}));
    ASSERT_TRUE(w32::HarnessDropFiles(p.x, p.y, {"", "/ok", std::string("/bad\0name", 9)}));
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(Drops().size(), 1u);
    EXPECT_EQ(DragQueryFileA(Drops()[0], 0xFFFFFFFF, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFileA(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
    DragAcceptFiles(nullptr, TRUE); // nothing happens
}

} // namespace
