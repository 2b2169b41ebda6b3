// The headless test harness.
#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

struct CHarnessState
{
    HarnessMessageBoxHook m_boxHook;
    std::deque<int> m_answers;
    std::vector<HarnessMessageBox> m_boxLog;
    std::vector<UINT> m_beeps;
    std::function<bool()> m_idleHook;
    std::function<void()> m_flushHook;
};

CHarnessState& Harness()
{
    static auto* state = new CHarnessState();
    return *state;
}

void Queue(HostEventKind kind, int x, int y, int button, UINT vk, const std::string& text)
{
    HostEvent e;
    e.m_kind = kind;
    e.m_point = POINT{x, y};
    e.m_button = button;
    e.m_vk = vk;
    e.m_scan = vk;
    e.m_text = text;
    e.m_time = GetTickCount();
    QueueHostEvent(e);
}

POINT CursorNow()
{
    return Wm().m_cursorPos;
}

void KeyEvent(HostEventKind kind, UINT vk, const std::string& text)
{
    POINT p = CursorNow();
    Queue(kind, p.x, p.y, 0, vk, text);
}

// The key that types an ASCII character on a US keyboard, and whether Shift is needed.
bool KeyForCharacter(char c, UINT* vk, bool* shift)
{
    *shift = false;
    if (c >= 'a' && c <= 'z')
    {
        *vk = static_cast<UINT>(c - 'a' + 'A');
        return true;
    }
    if (c >= 'A' && c <= 'Z')
    {
        *vk = static_cast<UINT>(c);
        *shift = true;
        return true;
    }
    if (c >= '0' && c <= '9')
    {
        *vk = static_cast<UINT>(c);
        return true;
    }
    switch (c)
    {
    case ' ':
        *vk = VK_SPACE;
        return true;
    case '\n':
    case '\r':
        *vk = VK_RETURN;
        return true;
    case '\t':
        *vk = VK_TAB;
        return true;
    case '\b':
        *vk = VK_BACK;
        return true;
    default:
        break;
    }
    static const UINT keys[] = {
        VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3,
        VK_OEM_4, VK_OEM_5,    VK_OEM_6,     VK_OEM_7,     '0',           '1',      '2',
        '3',      '4',         '5',          '6',          '7',           '8',      '9'};
    for (UINT k : keys)
    {
        for (int s = 0; s < 2; ++s)
        {
            if (CharacterForKey(k, s == 1, false) == static_cast<unsigned char>(c))
            {
                *vk = k;
                *shift = s == 1;
                return true;
            }
        }
    }
    return false;
}

void Describe(const HarnessWindowInfo& info, int depth, std::string& out)
{
    char line[512];
    std::snprintf(line, sizeof(line), "%*s%s \"%s\" (%d,%d,%d,%d)%s\n", depth * 2, "",
                  info.m_className.c_str(), info.m_text.c_str(),
                  static_cast<int>(info.m_window.left), static_cast<int>(info.m_window.top),
                  static_cast<int>(info.m_window.right), static_cast<int>(info.m_window.bottom),
                  (info.m_style & WS_VISIBLE) ? " visible" : "");
    out += line;
    for (const auto& c : info.m_children)
        Describe(c, depth + 1, out);
}

} // namespace

bool RunHeadlessIdleHook()
{
    auto& hook = Harness().m_idleHook;
    return hook && hook();
}

void RunHarnessFlushHook()
{
    // A copy: the hook may replace itself.
    std::function<void()> hook = Harness().m_flushHook;
    if (hook)
        hook();
}

int OfferMessageBox(const HarnessMessageBox& box)
{
    CHarnessState& h = Harness();
    if (h.m_boxHook)
        return h.m_boxHook(box);
    if (!h.m_answers.empty())
    {
        int answer = h.m_answers.front();
        h.m_answers.pop_front();
        return answer;
    }
    // On a headless screen nobody could answer: take what Enter would.
    return HostIsHeadless() ? box.m_defaultButton : 0;
}

void LogMessageBox(const HarnessMessageBox& box)
{
    Harness().m_boxLog.push_back(box);
}

void LogBeep(UINT type)
{
    Harness().m_beeps.push_back(type);
}

void ApplyScreenSize(int width, int height)
{
    EnsureWindowManager();
    if (width <= 0 || height <= 0)
        return;
    SetScreenSize(width, height);
    DiscardAllSavedBits();
    CWindowManager& wm = Wm();
    CWindowState* desktop = FindWindowState(wm.m_desktop);
    desktop->m_window = WmMakeRect(0, 0, width, height);
    desktop->m_client = desktop->m_window;
    if (wm.m_clipCursorOn)
        ClipCursor(&wm.m_clipCursor);
    wm.m_cursorPos.x = std::min<LONG>(wm.m_cursorPos.x, width - 1);
    wm.m_cursorPos.y = std::min<LONG>(wm.m_cursorPos.y, height - 1);
    std::vector<HWND> tops = desktop->m_children;
    for (HWND h : tops)
    {
        CWindowState* w = FindWindowState(h);
        if (w && (w->m_style & WS_MAXIMIZE))
        {
            MINMAXINFO info{};
            GetMinMaxInfo(h, &info);
            SetWindowPos(h, nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x,
                         info.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    for (HWND h : tops)
        if (FindWindowState(h))
            SendTo(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    InvalidateRect(nullptr, nullptr, TRUE);
}

void HarnessSetScreenSize(int width, int height)
{
    ApplyScreenSize(width, height);
}

void HarnessSetScreenLogPixels(int dpi)
{
    SetScreenLogPixels(dpi);
}

void HarnessSetScreenPaletteMode(bool paletteDisplay)
{
    SetScreenPaletteMode(paletteDisplay);
}

void HarnessUseVirtualClock(bool on)
{
    SetTestClock(on);
}

void HarnessMouseMove(int x, int y)
{
    Queue(HostEventKind::MouseMove, x, y, 0, 0, "");
}

void HarnessMouseDown(int x, int y, int button)
{
    Queue(HostEventKind::ButtonDown, x, y, button, 0, "");
}

void HarnessMouseUp(int x, int y, int button)
{
    Queue(HostEventKind::ButtonUp, x, y, button, 0, "");
}

void HarnessClick(int x, int y, int button)
{
    HarnessMouseDown(x, y, button);
    HarnessMouseUp(x, y, button);
}

void HarnessDoubleClick(int x, int y, int button)
{
    HarnessClick(x, y, button);
    HarnessClick(x, y, button);
}

void HarnessKeyDown(UINT vk)
{
    KeyEvent(HostEventKind::KeyDown, vk, "");
}

void HarnessKeyUp(UINT vk)
{
    KeyEvent(HostEventKind::KeyUp, vk, "");
}

void HarnessKeyPress(UINT vk, int repeat)
{
    for (int i = 0; i < std::max(1, repeat); ++i)
        HarnessKeyDown(vk);
    HarnessKeyUp(vk);
}

void HarnessKeyChord(std::initializer_list<UINT> modifiers, UINT vk)
{
    for (UINT m : modifiers)
        HarnessKeyDown(m);
    HarnessKeyPress(vk);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        HarnessKeyUp(*it);
}

void HarnessTypeText(const char* text)
{
    if (!text)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        size_t n = 1;
        if (*p >= 0xF0)
            n = 4;
        else if (*p >= 0xE0)
            n = 3;
        else if (*p >= 0xC0)
            n = 2;
        std::string ch;
        for (size_t i = 0; i < n && p[i]; ++i)
            ch.push_back(static_cast<char>(p[i]));
        p += ch.size();
        UINT vk = 0xE7;
        bool shift = false;
        if (ch.size() == 1 && !KeyForCharacter(ch[0], &vk, &shift))
            vk = 0xE7;
        bool control = ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20;
        std::string typed = control ? "" : ch;
        if (shift)
            HarnessKeyDown(VK_SHIFT);
        KeyEvent(HostEventKind::KeyDown, vk, typed);
        KeyEvent(HostEventKind::KeyUp, vk, "");
        if (shift)
            HarnessKeyUp(VK_SHIFT);
    }
}

size_t HarnessPendingInput()
{
    return QueuedHostEventCount() + Wm().m_raw.size() + Wm().m_input.size();
}

int HarnessPumpUntilIdle(int limit)
{
    EnsureWindowManager();
    int count = 0;
    MSG m;
    while (count < limit && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    {
        if (m.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
        ++count;
    }
    EnsureHost();
    CurrentHost().Present();
    return count;
}

void HarnessAdvanceClock(DWORD ms)
{
    if (!IsTestClockOn())
        SetTestClock(true);
    HarnessPumpUntilIdle();
    DWORD left = ms;
    while (left > 0)
    {
        DWORD step = left;
        DWORD now = GetTickCount();
        for (const CTimer& t : Wm().m_timers)
        {
            int32_t d = static_cast<int32_t>(t.m_due - now);
            if (d > 0 && static_cast<DWORD>(d) < step)
                step = static_cast<DWORD>(d);
        }
        if (step == 0)
            step = 1;
        AdvanceTestClock(step);
        left -= step;
        HarnessPumpUntilIdle();
    }
}

COLORREF HarnessScreenPixel(int x, int y)
{
    Surface& s = ScreenSurface();
    if (x < 0 || y < 0 || x >= s.m_width || y >= s.m_height)
        return CLR_INVALID;
    return ColorrefFromPixel(s.Row(y)[x]);
}

bool HarnessSaveScreenshot(const char* path)
{
    return WriteSurfacePng(ScreenSurface(), path);
}

HarnessWindowInfo HarnessWindowTree(HWND root)
{
    EnsureWindowManager();
    HarnessWindowInfo info;
    CWindowState* w = FindWindowState(root ? root : Wm().m_desktop);
    if (!w)
        return info;
    info.m_hwnd = w->m_handle;
    info.m_className = w->m_class->m_name;
    info.m_text = w->m_text;
    info.m_window = WindowRectOnScreen(w);
    info.m_client = ClientRectOnScreen(w);
    info.m_style = w->m_style;
    info.m_exStyle = w->m_exStyle;
    for (HWND c : w->m_children)
        info.m_children.push_back(HarnessWindowTree(c));
    return info;
}

std::string HarnessDescribeWindowTree(HWND root)
{
    std::string out;
    Describe(HarnessWindowTree(root), 0, out);
    return out;
}

void HarnessSetMessageBoxHook(HarnessMessageBoxHook hook)
{
    Harness().m_boxHook = std::move(hook);
}

void HarnessQueueMessageBoxAnswer(int id)
{
    Harness().m_answers.push_back(id);
}

const std::vector<HarnessMessageBox>& HarnessMessageBoxLog()
{
    return Harness().m_boxLog;
}

const std::vector<UINT>& HarnessBeepLog()
{
    return Harness().m_beeps;
}

void HarnessSetIdleHook(std::function<bool()> hook)
{
    Harness().m_idleHook = std::move(hook);
}

void HarnessSetFlushHook(std::function<void()> hook)
{
    Harness().m_flushHook = std::move(hook);
}

void HarnessReset()
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    for (int pass = 0; pass < 8; ++pass)
    {
        std::vector<HWND> tops = FindWindowState(wm.m_desktop)->m_children;
        if (tops.empty())
            break;
        for (HWND h : tops)
            if (FindWindowState(h))
                DestroyWindow(h);
    }
    SetScreenPaletteMode(false);
    wm.m_posted.clear();
    wm.m_input.clear();
    wm.m_raw.clear();
    wm.m_savedBits.clear();
    ClearQueuedHostEvents();
    wm.m_timers.clear();
    wm.m_quitPending = false;
    wm.m_quitCode = 0;
    wm.m_focus = nullptr;
    wm.m_active = nullptr;
    wm.m_capture = nullptr;
    std::fill(std::begin(wm.m_keyState), std::end(wm.m_keyState), 0);
    std::fill(std::begin(wm.m_asyncState), std::end(wm.m_asyncState), 0);
    wm.m_clipCursorOn = false;
    wm.m_lastClickHwnd = nullptr;
    wm.m_keyText.clear();
    wm.m_menuKeyAlone = false;
    wm.m_caret = CCaret();
    wm.m_cursorShowCount = 0;
    wm.m_cursor = SystemCursor(IDC_ARROW);
    Surface& s = ScreenSurface();
    wm.m_cursorPos = POINT{s.m_width / 2, s.m_height / 2};
    CHarnessState& h = Harness();
    h.m_boxHook = nullptr;
    h.m_answers.clear();
    h.m_boxLog.clear();
    h.m_beeps.clear();
    h.m_idleHook = nullptr;
    h.m_flushHook = nullptr;
    ResetWindowManagerPartsForHarness();
    CWindowState* desktop = FindWindowState(wm.m_desktop);
    desktop->m_update.Clear();
    InvalidateRect(nullptr, nullptr, TRUE);
    HarnessPumpUntilIdle();
}

} // namespace w32
