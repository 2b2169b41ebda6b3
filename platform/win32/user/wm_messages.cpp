// The message queue: sending, posting, retrieval order, timers, translation and dispatch.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

struct SendDepthGuard
{
    SendDepthGuard() { ++Wm().m_sendDepth; }
    ~SendDepthGuard() { --Wm().m_sendDepth; }
    SendDepthGuard(const SendDepthGuard&) = delete;
    SendDepthGuard& operator=(const SendDepthGuard&) = delete;
};

bool MessageInRange(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

bool WindowMatches(HWND hwnd, HWND filter)
{
    if (!filter)
        return true;
    if (filter == (HWND)(LONG_PTR)-1)
        return hwnd == nullptr;
    return hwnd == filter || IsChild(filter, hwnd);
}

bool Matches(const MSG& m, HWND filter, UINT filterMin, UINT filterMax)
{
    return WindowMatches(m.hwnd, filter) && MessageInRange(m.message, filterMin, filterMax);
}

} // namespace

LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || !w->m_proc)
        return 0;
    WNDPROC proc = w->m_proc;
    SendDepthGuard guard;
    return proc(hwnd, message, wParam, lParam);
}

void RemoveMessagesFor(HWND hwnd)
{
    CWindowManager& wm = Wm();
    auto gone = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
    wm.m_posted.erase(std::remove_if(wm.m_posted.begin(), wm.m_posted.end(), gone),
                      wm.m_posted.end());
    wm.m_input.erase(std::remove_if(wm.m_input.begin(), wm.m_input.end(), gone), wm.m_input.end());
}

void KillTimersOf(HWND hwnd)
{
    auto& t = Wm().m_timers;
    t.erase(
        std::remove_if(t.begin(), t.end(), [hwnd](const CTimer& x) { return x.m_hwnd == hwnd; }),
        t.end());
}

void EnsureHost()
{
    CWindowManager& wm = Wm();
    if (wm.m_hostChecked)
        return;
    wm.m_hostChecked = true;
    CurrentHost();
    wm.m_hostReady = true;
}

// Drawing on the screen shows without waiting for the program's next look at its queue, as on
// a real display: a start-up window or a busy paint is seen while the program works.
void PresentChangedScreen()
{
    CWindowManager& wm = Wm();
    if (!wm.m_hostChecked)
        EnsureHost();
    // While the host is being made its screen may change; it shows the screen once made.
    if (wm.m_hostReady)
        CurrentHost().Present();
}

void FlushScreenNow()
{
    CWindowManager& wm = Wm();
    if (!wm.m_hostChecked)
        EnsureHost();
    if (wm.m_hostReady)
        CurrentHost().Flush();
    RunHarnessFlushHook();
}

void PumpHost(size_t maxEvents)
{
    EnsureWindowManager();
    EnsureHost();
    std::vector<HostEvent> events;
    CurrentHost().Poll(events, maxEvents);
    for (const HostEvent& e : events)
        TakeInputEvent(e);
}

static bool HasMatchingInput(HWND filter, UINT filterMin, UINT filterMax)
{
    for (const MSG& m : Wm().m_input)
        if (Matches(m, filter, filterMin, filterMax))
            return true;
    return false;
}

// The next message in Windows' order: posted messages, the quit request, input, paint
// requests, then timers. Paint and timer messages are made on demand and are never queued.
static bool PeekCore(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    EnsureWindowManager();
    if (GetRemoteHooks().m_poll)
        GetRemoteHooks().m_poll();
    CWindowManager& wm = Wm();
    CaretTick();
    MSG msg{};
    for (auto it = wm.m_posted.begin(); it != wm.m_posted.end(); ++it)
    {
        if (!Matches(*it, filter, filterMin, filterMax))
            continue;
        msg = *it;
        if (remove)
            wm.m_posted.erase(it);
        *out = msg;
        return true;
    }
    if (wm.m_quitPending && MessageInRange(WM_QUIT, filterMin, filterMax) &&
        (!filter || filter == (HWND)(LONG_PTR)-1))
    {
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(wm.m_quitCode);
        msg.time = GetTickCount();
        msg.pt = wm.m_cursorPos;
        if (remove)
            wm.m_quitPending = false;
        *out = msg;
        return true;
    }
    // Input is taken from the host one event at a time, only as the program gets to it, so
    // the key state seen while handling a message is the state that message left.
    for (int taken = 0; taken < 256; ++taken)
    {
        CookRawInput(filter, filterMin, filterMax);
        if (HasMatchingInput(filter, filterMin, filterMax))
            break;
        size_t before = wm.m_raw.size();
        PumpHost(1);
        if (wm.m_raw.size() == before)
            break;
    }
    for (auto it = wm.m_input.begin(); it != wm.m_input.end(); ++it)
    {
        if (!Matches(*it, filter, filterMin, filterMax))
            continue;
        msg = *it;
        if (remove)
            wm.m_input.erase(it);
        *out = msg;
        return true;
    }
    if (MessageInRange(WM_PAINT, filterMin, filterMax) && filter != (HWND)(LONG_PTR)-1)
    {
        HWND h = FindWindowToPaint(filter);
        if (h)
        {
            msg.hwnd = h;
            msg.message = WM_PAINT;
            msg.time = GetTickCount();
            msg.pt = wm.m_cursorPos;
            *out = msg;
            return true;
        }
    }
    if (MessageInRange(WM_TIMER, filterMin, filterMax))
    {
        DWORD now = GetTickCount();
        for (CTimer& t : wm.m_timers)
        {
            if (static_cast<int32_t>(now - t.m_due) < 0)
                continue;
            if (filter == (HWND)(LONG_PTR)-1 ? t.m_hwnd != nullptr
                                             : (filter && !WindowMatches(t.m_hwnd, filter)))
                continue;
            msg.hwnd = t.m_hwnd;
            msg.message = WM_TIMER;
            msg.wParam = t.m_id;
            msg.lParam = (LPARAM)t.m_proc;
            msg.time = now;
            msg.pt = wm.m_cursorPos;
            if (remove)
                t.m_due = now + t.m_elapse;
            *out = msg;
            return true;
        }
    }
    return false;
}

static int NextTimerWait()
{
    CWindowManager& wm = Wm();
    if (wm.m_timers.empty())
        return -1;
    DWORD now = GetTickCount();
    int best = -1;
    for (const CTimer& t : wm.m_timers)
    {
        int32_t d = static_cast<int32_t>(t.m_due - now);
        int wait = d < 0 ? 0 : d;
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

bool WaitForWork(bool mayBlock)
{
    EnsureHost();
    IHost& host = CurrentHost();
    host.Present();
    if (!Wm().m_raw.empty() || !Wm().m_input.empty())
        return true;
    int wait = NextTimerWait();
    if (!mayBlock)
        wait = 0;
    if (host.Wait(wait))
        return true;
    if (RunHeadlessIdleHook())
        return true;
    if (wait >= 0)
    {
        if (IsTestClockOn())
            AdvanceTestClock(static_cast<DWORD>(wait));
        else
            Sleep(static_cast<DWORD>(wait));
        return true;
    }
    if (!mayBlock)
        return false;
    std::fprintf(stderr, "win32: GetMessageA would wait forever: the headless screen has no "
                         "input and no timer is set\n");
    std::abort();
}

UINT CharacterForKey(UINT vk, bool shift, bool capsLock)
{
    if (vk >= 'A' && vk <= 'Z')
    {
        bool upper = shift != capsLock;
        return upper ? vk : vk - 'A' + 'a';
    }
    if (vk >= '0' && vk <= '9')
    {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? static_cast<UINT>(shifted[vk - '0']) : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk)
    {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    default:
        return 0;
    }
}

} // namespace w32

using namespace w32;

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        EnsureWindowManager();
        std::vector<HWND> list = FindWindowState(Wm().m_desktop)->m_children;
        for (HWND h : list)
            SendTo(h, message, wParam, lParam);
        return 0;
    }
    if (!FindWindowState(hwnd))
    {
        LRESULT result = 0;
        if (GetRemoteHooks().m_message &&
            GetRemoteHooks().m_message(hwnd, message, wParam, lParam, false, &result))
            return result;
        SetLastError(1400);
        return 0;
    }
    return SendTo(hwnd, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    if (hwnd == HWND_BROADCAST)
    {
        for (HWND h : FindWindowState(wm.m_desktop)->m_children)
            PostMessageA(h, message, wParam, lParam);
        return TRUE;
    }
    if (hwnd && !FindWindowState(hwnd))
    {
        LRESULT result = 0;
        if (GetRemoteHooks().m_message &&
            GetRemoteHooks().m_message(hwnd, message, wParam, lParam, true, &result))
            return static_cast<BOOL>(result);
        SetLastError(1400);
        return FALSE;
    }
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = wm.m_cursorPos;
    wm.m_posted.push_back(m);
    return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageA(nullptr, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode)
{
    EnsureWindowManager();
    Wm().m_quitPending = true;
    Wm().m_quitCode = exitCode;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    EnsureHost();
    CurrentHost().Present();
    MSG m;
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (!PeekCore(&m, hwnd, filterMin, filterMax, remove))
    {
        // Nothing waits: let time-driven work (a virtual clock, the host's events) catch up once.
        WaitForWork(false);
        if (!PeekCore(&m, hwnd, filterMin, filterMax, remove))
            return FALSE;
    }
    *msg = m;
    if (remove)
    {
        Wm().m_lastMessageTime = m.time;
        Wm().m_lastMessagePos = m.pt;
    }
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    EnsureHost();
    for (;;)
    {
        CurrentHost().Present();
        MSG m;
        if (PeekCore(&m, hwnd, filterMin, filterMax, true))
        {
            *msg = m;
            Wm().m_lastMessageTime = m.time;
            Wm().m_lastMessagePos = m.pt;
            return m.message != WM_QUIT;
        }
        WaitForWork(true);
    }
}

BOOL WINAPI WaitMessage()
{
    MSG m;
    while (!PeekCore(&m, nullptr, 0, 0, false))
        WaitForWork(true);
    return TRUE;
}

DWORD WINAPI GetQueueStatus(UINT flags)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    DWORD status = 0;
    if (!wm.m_posted.empty())
        status |= QS_POSTMESSAGE;
    for (const MSG& m : wm.m_input)
    {
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
            status |= QS_KEY;
        else if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)
            status |= QS_MOUSEMOVE;
        else
            status |= QS_MOUSEBUTTON;
    }
    if (!wm.m_raw.empty())
        status |= QS_INPUT & QS_MOUSEBUTTON;
    if (FindWindowToPaint(nullptr))
        status |= QS_PAINT;
    DWORD now = GetTickCount();
    for (const CTimer& t : wm.m_timers)
        if (static_cast<int32_t>(now - t.m_due) >= 0)
            status |= QS_TIMER;
    status &= flags;
    return status | (status << 16);
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    CWindowManager& wm = Wm();
    UINT vk = static_cast<UINT>(msg->wParam);
    std::string text;
    auto it = wm.m_keyText.find(vk);
    bool ctrl = (wm.m_keyState[VK_CONTROL] & 0x80) != 0;
    bool alt = (wm.m_keyState[VK_MENU] & 0x80) != 0;
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
        text.push_back(static_cast<char>(vk - 'A' + 1));
    else if (it != wm.m_keyText.end())
        text = it->second;
    else
    {
        UINT c = CharacterForKey(vk, (wm.m_keyState[VK_SHIFT] & 0x80) != 0,
                                 (wm.m_keyState[VK_CAPITAL] & 0x01) != 0);
        if (c)
            text.push_back(static_cast<char>(c));
    }
    if (text.empty())
        return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    for (unsigned char c : text)
        PostMessageA(msg->hwnd, charMessage, c, msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam)
    {
        // Only a timer that still exists with this callback runs it.
        for (const CTimer& t : Wm().m_timers)
        {
            if (t.m_hwnd == msg->hwnd && t.m_id == msg->wParam && (LPARAM)t.m_proc == msg->lParam)
            {
                TIMERPROC proc = t.m_proc;
                proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
                return 0;
            }
        }
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    if (!FindWindowState(msg->hwnd))
    {
        SetLastError(1400);
        return 0;
    }
    return SendTo(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Ids of registered messages come from the name, so that every process of the same user agrees
// on them without talking; a clash inside one process moves on to the next free id.
UINT WINAPI RegisterWindowMessageA(LPCSTR name)
{
    if (!name || !*name)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    EnsureWindowManager();
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto& table = Wm().m_registeredMessages;
    auto it = table.find(key);
    if (it != table.end())
        return it->second;
    uint32_t hash = 2166136261u;
    for (unsigned char c : key)
    {
        hash ^= c;
        hash *= 16777619u;
    }
    UINT id = 0xC000 + hash % 0x3FFF;
    for (;;)
    {
        bool used = false;
        for (auto& entry : table)
            used = used || entry.second == id;
        if (!used)
            break;
        id = id == 0xFFFE ? 0xC000 : id + 1;
    }
    table[key] = id;
    return id;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

BOOL WINAPI InSendMessage()
{
    return FALSE; // every message comes from this thread
}

DWORD WINAPI GetMessageTime()
{
    return Wm().m_lastMessageTime;
}

DWORD WINAPI GetMessagePos()
{
    POINT p = Wm().m_lastMessagePos;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    if (hwnd && !FindWindowState(hwnd))
    {
        SetLastError(1400);
        return 0;
    }
    if (elapse < 10)
        elapse = 10;
    if (elapse > 0x7FFFFFFF)
        elapse = 0x7FFFFFFF;
    DWORD now = GetTickCount();
    for (CTimer& t : wm.m_timers)
    {
        if (t.m_hwnd == hwnd && t.m_id == id && (hwnd || id))
        {
            t.m_elapse = elapse;
            t.m_proc = proc;
            t.m_due = now + elapse;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    CTimer t;
    t.m_hwnd = hwnd;
    t.m_id = hwnd ? id : ++wm.m_nextThreadTimer;
    t.m_elapse = elapse;
    t.m_proc = proc;
    t.m_due = now + elapse;
    wm.m_timers.push_back(t);
    return hwnd ? (id ? id : 1) : t.m_id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = Wm().m_timers;
    for (auto it = timers.begin(); it != timers.end(); ++it)
    {
        if (it->m_hwnd == hwnd && it->m_id == id)
        {
            timers.erase(it);
            return TRUE;
        }
    }
    SetLastError(1402); // ERROR_INVALID_TIMER_HANDLE
    return FALSE;
}
