// Buttons and statics: each kind's check states and clicks by mouse, keyboard and BM_CLICK, the
// notifications, owner drawing, states, and statics' mouse transparency and drawing.
#include "platform/win32/dialogs/tests/dialog_test_util.h"

#include <cstring>

using namespace dlgtest;
using namespace w32;

namespace
{

class ButtonTest : public DialogTest
{
};

TEST_F(ButtonTest, EachKindAnswersClicksWithItsCheckStates)
{
    struct Case
    {
        DWORD style;
        std::vector<UINT> checksAfterClicks; // after each of three clicks
        LRESULT dlgCode;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, {0, 0, 0}, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, {0, 0, 0}, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, {0, 0, 0}, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, {1, 0, 1}, DLGC_BUTTON},
        {BS_3STATE, {0, 0, 0}, DLGC_BUTTON},
        {BS_AUTO3STATE, {1, 2, 0}, DLGC_BUTTON},
        {BS_RADIOBUTTON, {0, 0, 0}, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, {1, 1, 1}, DLGC_BUTTON | DLGC_RADIOBUTTON},
    };
    HWND host = MakeHost();
    int id = 10;
    for (const Case& c : cases)
    {
        HWND b = MakeControl(host, "button", "Press", c.style, 10, 10, 100, 24, ++id);
        EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.dlgCode) << c.style;
        Notes().clear();
        std::vector<UINT> checks;
        for (int i = 0; i < 3; ++i)
        {
            HarnessAdvanceClock(1000); // apart, so that no two clicks make a double click
            ClickCentre(b);
            checks.push_back(static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)));
        }
        EXPECT_EQ(checks, c.checksAfterClicks) << c.style;
        EXPECT_EQ(CodesOf(id), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << c.style;
        EXPECT_EQ(GetFocus(), b) << "a click focuses the button";
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, PressAndReleaseOutsideDoesNotClick)
{
    HWND host = MakeHost();
    HWND b = MakeControl(host, "button", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 5);
    POINT inside = OnScreen(b, 40, 12);
    HarnessMouseDown(inside.x, inside.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    POINT outside = OnScreen(b, 200, 100);
    HarnessMouseMove(outside.x, outside.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "drawn up while outside";
    HarnessMouseUp(outside.x, outside.y);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(CodesOf(5).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonOnRelease)
{
    HWND host = MakeHost();
    HWND b = MakeControl(host, "button", "Box", BS_AUTOCHECKBOX, 10, 10, 80, 24, 6);
    SetFocus(b);
    HarnessKeyDown(VK_SPACE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    EXPECT_TRUE(CodesOf(6).empty()) << "nothing until the key comes up";
    HarnessKeyUp(VK_SPACE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
    EXPECT_EQ(CodesOf(6), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, AutoRadioButtonsClearTheirGroup)
{
    HWND host = MakeHost();
    HWND a = MakeControl(host, "button", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
    HWND b = MakeControl(host, "button", "B", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2);
    HWND c = MakeControl(host, "button", "C", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 3);
    HWND other = MakeControl(host, "button", "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 4);
    // Creation puts each window on top; order them as a dialog would.
    for (HWND h : {a, b, c, other})
        SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    ClickCentre(a);
    ClickCentre(c);
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) << "the checked one is the tab stop";
    EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, MessagesSetCheckStateAndClick)
{
    HWND host = MakeHost();
    HWND box = MakeControl(host, "button", "Three", BS_AUTO3STATE, 10, 10, 80, 20, 7);
    HWND two = MakeControl(host, "button", "Two", BS_AUTOCHECKBOX, 10, 40, 80, 20, 8);
    HWND push = MakeControl(host, "button", "Go", BS_PUSHBUTTON, 10, 70, 80, 20, 9);
    struct Case
    {
        HWND button;
        WPARAM set;
        LRESULT got;
    };
    const Case cases[] = {{box, BST_INDETERMINATE, BST_INDETERMINATE},
                          {box, BST_CHECKED, BST_CHECKED},
                          {two, BST_INDETERMINATE, BST_CHECKED},
                          {two, 0, 0},
                          {push, BST_CHECKED, 0}};
    for (const Case& c : cases)
    {
        SendMessageA(c.button, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageA(c.button, BM_GETCHECK, 0, 0), c.got);
    }
    EXPECT_TRUE(Notes().empty()) << "BM_SETCHECK notifies nobody";
    SendMessageA(push, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    SendMessageA(push, BM_SETSTATE, FALSE, 0);
    SendMessageA(push, BM_CLICK, 0, 0);
    SendMessageA(two, BM_CLICK, 0, 0);
    EXPECT_EQ(CodesOf(9), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EnableWindow(push, FALSE);
    SendMessageA(push, BM_CLICK, 0, 0);
    EXPECT_EQ(CodesOf(9).size(), 1u) << "a disabled button ignores BM_CLICK";
}

TEST_F(ButtonTest, DoubleClicksNotifyRadioAndOwnerDrawnButtons)
{
    HWND host = MakeHost();
    HWND radio = MakeControl(host, "button", "R", BS_RADIOBUTTON, 10, 10, 80, 20, 1);
    HWND owner = MakeControl(host, "button", "", BS_OWNERDRAW, 10, 40, 80, 20, 2);
    HWND push = MakeControl(host, "button", "P", BS_PUSHBUTTON, 10, 70, 80, 20, 3);
    for (HWND b : {radio, owner, push})
    {
        RECT r;
        GetClientRect(b, &r);
        POINT p = OnScreen(b, r.right / 2, r.bottom / 2);
        HarnessDoubleClick(p.x, p.y);
        HarnessPumpUntilIdle();
    }
    EXPECT_EQ(CodesOf(1), (std::vector<int>{BN_CLICKED, BN_DOUBLECLICKED}));
    EXPECT_EQ(CodesOf(2), (std::vector<int>{BN_CLICKED, BN_DOUBLECLICKED, BN_CLICKED}));
    EXPECT_EQ(CodesOf(3), (std::vector<int>{BN_CLICKED, BN_CLICKED})) << "a second press";
}

struct COwnerDrawLog
{
    std::vector<DRAWITEMSTRUCT> m_items;
};
COwnerDrawLog g_drawn;

LRESULT CALLBACK OwnerDrawHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
    {
        const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        g_drawn.m_items.push_back(*d);
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(d->hDC, &d->rcItem, green);
        DeleteObject(green);
        return TRUE;
    }
    return HostProc(hwnd, message, wParam, lParam);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheirParentWithTheirState)
{
    HWND host = MakeHost();
    SetWindowLongA(host, GWL_WNDPROC, (LONG_PTR)OwnerDrawHost);
    g_drawn = COwnerDrawLog();
    HWND b = MakeControl(host, "button", "", BS_OWNERDRAW, 10, 10, 60, 30, 77);
    HarnessPumpUntilIdle();
    ASSERT_FALSE(g_drawn.m_items.empty());
    const DRAWITEMSTRUCT& first = g_drawn.m_items.back();
    EXPECT_EQ(first.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(first.CtlID, 77u);
    EXPECT_EQ(first.hwndItem, b);
    EXPECT_EQ(first.rcItem.right, 60);
    EXPECT_EQ(first.itemState, 0u);
    POINT p = OnScreen(b, 30, 15);
    EXPECT_EQ(HarnessScreenPixel(p.x, p.y), RGB(0, 255, 0));
    HarnessMouseDown(p.x, p.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(g_drawn.m_items.back().itemState & (ODS_SELECTED | ODS_FOCUS),
              static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
    HarnessMouseUp(p.x, p.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(g_drawn.m_items.back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(CodesOf(77), std::vector<int>{BN_CLICKED});
    EnableWindow(b, FALSE);
    HarnessPumpUntilIdle();
    EXPECT_EQ(g_drawn.m_items.back().itemState & ODS_DISABLED, static_cast<UINT>(ODS_DISABLED));
}

TEST_F(ButtonTest, NotifyStyleReportsFocus)
{
    HWND host = MakeHost();
    HWND b = MakeControl(host, "button", "N", BS_PUSHBUTTON | BS_NOTIFY, 10, 10, 60, 20, 4);
    HWND other = MakeControl(host, "button", "O", BS_PUSHBUTTON, 10, 40, 60, 20, 5);
    SetFocus(b);
    SetFocus(other);
    EXPECT_EQ(CodesOf(4), (std::vector<int>{BN_SETFOCUS, BN_KILLFOCUS}));
    EXPECT_TRUE(CodesOf(5).empty());
}

TEST_F(ButtonTest, TheDefaultPushButtonDrawsItsDarkFrame)
{
    HWND host = MakeHost();
    HWND plain = MakeControl(host, "button", "A", BS_PUSHBUTTON, 10, 10, 60, 24, 1);
    HWND def = MakeControl(host, "button", "B", BS_DEFPUSHBUTTON, 100, 10, 60, 24, 2);
    HarnessPumpUntilIdle();
    POINT a = OnScreen(plain, 0, 12);
    POINT b = OnScreen(def, 0, 12);
    EXPECT_EQ(HarnessScreenPixel(b.x, b.y), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_NE(HarnessScreenPixel(a.x, a.y), GetSysColor(COLOR_WINDOWFRAME));
    SendMessageA(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    HarnessPumpUntilIdle();
    EXPECT_NE(HarnessScreenPixel(b.x, b.y), GetSysColor(COLOR_WINDOWFRAME));
}

class StaticTest : public DialogTest
{
};

TEST_F(StaticTest, PlainStaticsLetTheMouseThroughAndNotifyStaticsClick)
{
    HWND host = MakeHost();
    HWND plain = MakeControl(host, "static", "Label", SS_LEFT, 10, 10, 80, 20, 1);
    HWND notify = MakeControl(host, "static", "Link", SS_LEFT | SS_NOTIFY, 10, 40, 80, 20, 2);
    EXPECT_EQ(SendMessageA(plain, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(notify, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(SendMessageA(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    ClickCentre(plain);
    ClickCentre(notify);
    EXPECT_TRUE(CodesOf(1).empty());
    EXPECT_EQ(CodesOf(2), std::vector<int>{STN_CLICKED});
    EnableWindow(notify, FALSE);
    EXPECT_EQ(CodesOf(2), (std::vector<int>{STN_CLICKED, STN_DISABLE}));
}

TEST_F(StaticTest, RectanglesFramesAndTextDraw)
{
    HWND host = MakeHost();
    struct Case
    {
        DWORD style;
        POINT probe;
        int color;
    };
    const Case cases[] = {
        {SS_BLACKRECT, {10, 10}, COLOR_WINDOWFRAME}, {SS_GRAYRECT, {10, 10}, COLOR_BTNSHADOW},
        {SS_WHITERECT, {10, 10}, COLOR_WINDOW},      {SS_BLACKFRAME, {0, 5}, COLOR_WINDOWFRAME},
        {SS_BLACKFRAME, {10, 10}, COLOR_BTNFACE},    {SS_GRAYFRAME, {0, 5}, COLOR_BTNSHADOW},
    };
    for (const Case& c : cases)
    {
        HWND s = MakeControl(host, "static", "", c.style, 20, 20, 40, 30, 3);
        HarnessPumpUntilIdle();
        POINT p = OnScreen(s, c.probe.x, c.probe.y);
        EXPECT_EQ(HarnessScreenPixel(p.x, p.y), GetSysColor(c.color)) << c.style;
        DestroyWindow(s);
    }
    // Text in the window-text colour on the parent's static brush.
    HWND text = MakeControl(host, "static", "WWWW", SS_LEFT, 20, 20, 100, 20, 4);
    HarnessPumpUntilIdle();
    bool ink = false;
    for (int y = 0; y < 20 && !ink; ++y)
        for (int x = 0; x < 40 && !ink; ++x)
        {
            POINT p = OnScreen(text, x, y);
            ink = HarnessScreenPixel(p.x, p.y) == GetSysColor(COLOR_WINDOWTEXT);
        }
    EXPECT_TRUE(ink);
    SetWindowTextA(text, "Other");
    EXPECT_EQ(Text(text), "Other");
}

TEST_F(StaticTest, IconStaticsLoadTheirIconAndTakeItsSize)
{
    HWND host = MakeHost();
    static const uint32_t pixels[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    static const CursorImage image{2, 2, 0, 0, pixels};
    RegisterResource(GetModuleHandleA(nullptr), RT_ICON, MAKEINTRESOURCEA(321), &image,
                     sizeof(image));
    HWND s = MakeControl(host, "static", "#321", SS_ICON, 10, 10, 5, 5, 9);
    EXPECT_NE(SendMessageA(s, STM_GETICON, 0, 0), 0);
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    HICON before = (HICON)SendMessageA(s, STM_GETICON, 0, 0);
    HICON other = LoadIconA(nullptr, IDI_HAND);
    EXPECT_EQ((HICON)SendMessageA(s, STM_SETICON, (WPARAM)other, 0), before)
        << "returns the old icon";
    EXPECT_EQ((HICON)SendMessageA(s, STM_GETICON, 0, 0), other);
    UnregisterResources(GetModuleHandleA(nullptr));
}

} // namespace

namespace
{

// Programs compare class names the way Windows spells them ("Edit", not "edit"), while
// creation by any spelling still works.
TEST_F(ButtonTest, ControlsReportWindowsSpellingOfTheirClass)
{
    const char* names[][2] = {{"button", "Button"},     {"edit", "Edit"},
                              {"static", "Static"},     {"listbox", "ListBox"},
                              {"combobox", "ComboBox"}, {"scrollbar", "ScrollBar"}};
    HWND host = MakeHost();
    int id = 100;
    for (const auto& name : names)
    {
        HWND control = MakeControl(host, name[0], "", 0, 10, 10, 100, 24, ++id);
        ASSERT_NE(control, nullptr) << name[0];
        char cls[32] = {};
        GetClassNameA(control, cls, sizeof(cls));
        EXPECT_STREQ(cls, name[1]);
    }
}

} // namespace

namespace
{

// A parent that answers every control-colour question with its own brush and records who asked.
struct CColourAsk
{
    UINT m_message;
    HWND m_from;
};
std::vector<CColourAsk> g_colourAsks;
std::vector<UINT> g_ownerDrawn; // control ids of WM_DRAWITEM for statics
HBRUSH g_parentBrush = nullptr;

LRESULT CALLBACK ColourParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        g_colourAsks.push_back({message, (HWND)lParam});
        return (LRESULT)g_parentBrush;
    case WM_DRAWITEM:
    {
        auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlType == ODT_STATIC)
        {
            g_ownerDrawn.push_back(dis->CtlID);
            FillRect(dis->hDC, &dis->rcItem, g_parentBrush);
        }
        return TRUE;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

TEST_F(StaticTest, ControlsAskTheirParentForTheirColoursAndOwnerDrawnStaticsAreDrawnByIt)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ColourParentProc;
    wc.lpszClassName = "ColourParent";
    RegisterClassA(&wc);
    const COLORREF yellow = RGB(255, 255, 200);
    g_parentBrush = CreateSolidBrush(yellow);
    struct Case
    {
        const char* cls;
        DWORD style;
        bool disabled;
        UINT expected; // 0: asks nothing, the parent draws it
    };
    const Case cases[] = {
        {"edit", ES_LEFT, false, WM_CTLCOLOREDIT},
        {"edit", ES_MULTILINE, false, WM_CTLCOLOREDIT},
        {"edit", ES_READONLY, false, WM_CTLCOLORSTATIC},
        {"edit", ES_LEFT, true, WM_CTLCOLORSTATIC},
        {"listbox", LBS_NOTIFY, false, WM_CTLCOLORLISTBOX},
        {"static", SS_LEFT, false, WM_CTLCOLORSTATIC},
        {"button", BS_AUTOCHECKBOX, false, WM_CTLCOLORSTATIC},
        {"button", BS_PUSHBUTTON, false, WM_CTLCOLORBTN},
        {"static", SS_OWNERDRAW, false, 0},
    };
    for (const Case& c : cases)
    {
        HWND parent = CreateWindowExA(0, "ColourParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300,
                                      200, nullptr, nullptr, nullptr, nullptr);
        HWND control = CreateWindowExA(0, c.cls, "", c.style | WS_CHILD | WS_VISIBLE, 10, 10, 120,
                                       60, parent, (HMENU)7, nullptr, nullptr);
        ASSERT_NE(control, nullptr) << c.cls;
        if (c.disabled)
            EnableWindow(control, FALSE);
        HarnessPumpUntilIdle();
        g_colourAsks.clear();
        g_ownerDrawn.clear();
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
        bool asked = false;
        for (const CColourAsk& a : g_colourAsks)
            if (a.m_from == control)
            {
                EXPECT_EQ(a.m_message, c.expected) << c.cls << " " << c.style;
                asked = true;
            }
        EXPECT_EQ(asked, c.expected != 0) << c.cls << " " << c.style;
        EXPECT_EQ(g_ownerDrawn, c.expected ? std::vector<UINT>{} : std::vector<UINT>{7});
        // The parent's brush fills the control's background (away from frames and text); a push
        // button keeps its face colour, as on Windows.
        RECT client;
        GetClientRect(control, &client);
        POINT p = OnScreen(control, client.right - 6, client.bottom - 6);
        bool pushButton = std::strcmp(c.cls, "button") == 0 && c.style == BS_PUSHBUTTON;
        EXPECT_EQ(HarnessScreenPixel(p.x, p.y), pushButton ? GetSysColor(COLOR_BTNFACE) : yellow)
            << c.cls << " " << c.style;
        DestroyWindow(parent);
    }
    DeleteObject(g_parentBrush);
    g_parentBrush = nullptr;
    UnregisterClassA("ColourParent", nullptr);
}
