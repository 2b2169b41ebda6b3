// Document windows and palettes found by class and window object, hit tests on screen points,
// the cursor, the centred placement, and the key and button state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

namespace
{

class CTestWindow : public CWindow
{
public:
    CTestWindow(bool document, bool palette) : m_document(document), m_palette(palette) {}
    bool IsDocumentWindow() const override { return m_document; }
    bool IsPaletteWindow() const override { return m_palette; }

private:
    bool m_document;
    bool m_palette;
};

// A class name that starts with ':' gets the product title of the string table in front.
HWND Make(const char* kind, DWORD style, int x, int y, int w, int h, HWND parent, CWindow* object)
{
    std::string name = kind;
    if (!name.empty() && name[0] == ':')
    {
        char title[64] = "";
        LoadResString(IDS_PRODUCT_TITLE, title, sizeof(title));
        name = title + name;
    }
    const char* cls = name.c_str();
    WNDCLASSA wc{};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), cls, &wc))
    {
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.lpszClassName = cls;
        wc.hInstance = GetModuleHandleA(nullptr);
        RegisterClassA(&wc);
    }
    HWND hwnd = CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (object)
    {
        object->SetHandle(hwnd);
        SetWindowLongA(hwnd, 0, (LONG_PTR)object);
    }
    return hwnd;
}

class WindowHelpersTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        // The class names carry the product title.
        m_frame = Make(":Frame", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                       nullptr, nullptr);
        m_client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 350,
                                   m_frame, nullptr, nullptr, nullptr);
        if (!m_client)
            m_client = Make("MDICLIENT", WS_CHILD | WS_VISIBLE, 0, 0, 500, 350, m_frame, nullptr);
        w32::HarnessPumpUntilIdle();
    }
    HWND m_frame = nullptr;
    HWND m_client = nullptr;
};

TEST_F(WindowHelpersTest, DocumentWindowsAndPalettesAreFoundInWindowOrder)
{
    CTestWindow docA(true, false), docB(true, false), notDoc(false, false);
    CTestWindow palA(false, true), palHidden(false, true);
    Make(":Comp", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, m_client, &docA);
    Make(":Comp", WS_CHILD | WS_VISIBLE, 200, 10, 100, 100, m_client, &notDoc);
    Make("Other", WS_CHILD | WS_VISIBLE, 300, 10, 50, 50, m_client, &docB);
    Make(":Comp", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, m_client, &docB);
    Make(":Panel", WS_CHILD | WS_VISIBLE, 520, 10, 60, 60, m_frame, &palA);
    Make(":Panel", WS_CHILD, 520, 100, 60, 60, m_frame, &palHidden);
    // New windows go on top: docB first, then docA.
    std::vector<CWindow*> documents;
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        documents.push_back(w);
    EXPECT_EQ(documents, (std::vector<CWindow*>{&docB, &docA}));
    std::vector<CWindow*> palettes;
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        palettes.push_back(w);
    EXPECT_EQ(palettes, (std::vector<CWindow*>{&palHidden, &palA}));
    EXPECT_EQ(NextDocumentWindow(nullptr), nullptr);

    // Hit tests in screen points, right and bottom edges included.
    POINT origin{0, 0};
    ClientToScreen(docA.GetHandle(), &origin);
    EXPECT_EQ(FindDocumentWindowAt(CIntPoint(origin.x + 5, origin.y + 5)), &docA);
    RECT client;
    GetClientRect(docA.GetHandle(), &client);
    EXPECT_EQ(FindDocumentWindowAt(CIntPoint(origin.x + client.right, origin.y + 5)), &docA);
    ClientToScreen(docB.GetHandle(), &(origin = POINT{0, 0}));
    EXPECT_EQ(FindDocumentWindowAt(CIntPoint(origin.x + 5, origin.y + 5)), &docB)
        << "the upper of two overlapping documents";
    EXPECT_EQ(FindDocumentWindowAt(CIntPoint(630, 470)), nullptr);
    POINT pal{0, 0};
    ClientToScreen(palHidden.GetHandle(), &pal);
    EXPECT_EQ(FindPaletteAt(CIntPoint(pal.x + 5, pal.y + 5)), nullptr) << "hidden palettes skip";
    ClientToScreen(palA.GetHandle(), &(pal = POINT{0, 0}));
    EXPECT_EQ(FindPaletteAt(CIntPoint(pal.x + 5, pal.y + 5)), &palA);
}

TEST_F(WindowHelpersTest, PlacementCursorAndStartupWindow)
{
    CIntPoint p = GetCenteredPlacement(CIntPoint(100, 50));
    EXPECT_EQ(p.x, 600 / 2 - 50);
    EXPECT_EQ(p.y, 400 / 5 - 25);
    w32::HarnessMouseMove(123, 45);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(GetCursorPoint().x, 123);
    EXPECT_EQ(GetCursorPoint().y, 45);
    HWND front = Make(":Front", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr);
    DestroyStartupWindow();
    EXPECT_FALSE(IsWindow(front));
}

TEST_F(WindowHelpersTest, KeysAndButtonsNow)
{
    // With no window to take them the keys only change the key state (Alt alone would otherwise
    // open the frame's menu).
    DestroyWindow(m_frame);
    w32::HarnessPumpUntilIdle();
    struct Case
    {
        UINT vk;
        int (*test)();
    };
    const Case cases[] = {{VK_MENU, IsAltDown},
                          {VK_CONTROL, IsControlDown},
                          {VK_SHIFT, IsShiftDown},
                          {VK_SPACE, IsSpaceDown}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.test(), 0) << c.vk;
        w32::HarnessKeyDown(c.vk);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(c.test(), 1) << c.vk;
        w32::HarnessKeyUp(c.vk);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(c.test(), 0) << c.vk;
    }
    EXPECT_EQ(IsLeftButtonDown(), 0);
    w32::HarnessMouseDown(5, 5);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(IsLeftButtonDown(), 1);
    w32::HarnessMouseUp(5, 5);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(IsLeftButtonDown(), 0);
    EXPECT_EQ(IsCapsLockOn(), 0);
    w32::HarnessKeyPress(VK_CAPITAL);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(IsCapsLockOn(), 1);
}

} // namespace
