// Window classes, the window tree, creation and destruction, window longs and texts.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

CWindowManager& Wm()
{
    static CWindowManager* manager = new CWindowManager();
    return *manager;
}

CWindowState* FindWindowState(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto& windows = Wm().m_windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

static MenuHooks g_menuHooks;

void SetMenuHooks(const MenuHooks& hooks)
{
    g_menuHooks = hooks;
}

const MenuHooks& GetMenuHooks()
{
    return g_menuHooks;
}

static RemoteHooks g_remoteHooks;

void SetRemoteHooks(const RemoteHooks& hooks)
{
    g_remoteHooks = hooks;
}

const RemoteHooks& GetRemoteHooks()
{
    return g_remoteHooks;
}

static bool SameName(const std::string& a, LPCSTR b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

static HINSTANCE NormalInstance(HINSTANCE instance)
{
    return instance ? instance : GetModuleHandleA(nullptr);
}

static CWindowClass* FindClass(LPCSTR name, HINSTANCE instance, bool forCreate)
{
    if (!name)
        return nullptr;
    auto& classes = Wm().m_classes;
    CWindowClass* global = nullptr;
    CWindowClass* system = nullptr;
    for (auto& c : classes)
    {
        bool match =
            IS_INTRESOURCE(name) ? c->m_atom == LOWORD((ULONG_PTR)name) : SameName(c->m_name, name);
        if (!match)
            continue;
        if (c->m_system)
            system = c.get();
        else if (c->m_instance == instance)
            return c.get();
        else if ((c->m_style & CS_GLOBALCLASS) || forCreate)
            global = global ? global : c.get();
    }
    return global ? global : system;
}

static LRESULT CALLBACK DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
    {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect((HDC)wParam, &r, GetSysColorBrush(COLOR_BACKGROUND));
        return 1;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

static HWND NewHandle()
{
    CWindowManager& wm = Wm();
    HWND h = reinterpret_cast<HWND>(wm.m_nextHandle);
    wm.m_nextHandle += 4;
    return h;
}

void EnsureWindowManager()
{
    CWindowManager& wm = Wm();
    if (wm.m_desktop)
        return;
    SetWindowDcQuery(
        [](HWND hwnd, bool wholeWindow, WindowDcGeometry* out) -> bool
        {
            CWindowState* w = FindWindowState(hwnd);
            if (!w || !out)
                return false;
            RECT r = wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
            out->origin.x = r.left;
            out->origin.y = r.top;
            bool clipChildren = (w->m_style & WS_CLIPCHILDREN) || !w->m_parent;
            CRectSet area = VisibleScreenArea(w, wholeWindow, clipChildren);
            out->visible = area.Rects();
            if (!Wm().m_savedBits.empty())
                DiscardSavedBitsUnder(hwnd, IntendedDrawingArea(w, wholeWindow, out->clip));
            return true;
        });
    SetScreenPresenter(&PresentChangedScreen, &FlushScreenNow);
    // The host is chosen first: it may size the screen the desktop then covers.
    EnsureHost();
    auto desktop = std::make_unique<CWindowState>();
    static CWindowClass desktopClass;
    desktopClass.m_name = "#32769";
    desktopClass.m_atom = 32769;
    desktopClass.m_proc = DesktopProc;
    desktopClass.m_system = true;
    desktop->m_handle = NewHandle();
    desktop->m_class = &desktopClass;
    desktop->m_proc = DesktopProc;
    desktop->m_style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Surface& screen = ScreenSurface();
    desktop->m_window = WmMakeRect(0, 0, screen.m_width, screen.m_height);
    desktop->m_client = desktop->m_window;
    desktop->m_creating = false;
    wm.m_desktop = desktop->m_handle;
    wm.m_cursorPos.x = screen.m_width / 2;
    wm.m_cursorPos.y = screen.m_height / 2;
    wm.m_windows[desktop->m_handle] = std::move(desktop);
    wm.m_cursor = SystemCursor(IDC_ARROW);
    StartWindowManagerParts();
}

ATOM RegisterSystemClass(const WNDCLASSEXA& wc)
{
    EnsureWindowManager();
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpfnWndProc)
        return 0;
    auto& classes = Wm().m_classes;
    for (auto& c : classes)
    {
        if (c->m_system && SameName(c->m_name, wc.lpszClassName))
        {
            c->m_style = wc.style;
            c->m_proc = wc.lpfnWndProc;
            c->m_clsExtra = std::max(0, wc.cbClsExtra);
            c->m_wndExtra = std::max(0, wc.cbWndExtra);
            c->m_cursor = wc.hCursor;
            c->m_background = wc.hbrBackground;
            c->m_icon = wc.hIcon;
            return c->m_atom;
        }
    }
    auto c = std::make_unique<CWindowClass>();
    c->m_name = wc.lpszClassName;
    c->m_atom = Wm().m_nextAtom++;
    c->m_style = wc.style;
    c->m_proc = wc.lpfnWndProc;
    c->m_clsExtra = std::max(0, wc.cbClsExtra);
    c->m_wndExtra = std::max(0, wc.cbWndExtra);
    c->m_instance = NormalInstance(wc.hInstance);
    c->m_icon = wc.hIcon;
    c->m_cursor = wc.hCursor;
    c->m_background = wc.hbrBackground;
    c->m_system = true;
    c->m_classExtra.assign(static_cast<size_t>((c->m_clsExtra + 3) / 4), 0);
    ATOM atom = c->m_atom;
    classes.push_back(std::move(c));
    return atom;
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool IsTopLevel(const CWindowState* w)
{
    return w && w->m_parent == Wm().m_desktop;
}

POINT ClientOriginOnScreen(const CWindowState* w)
{
    POINT p{0, 0};
    while (w && w->m_parent)
    {
        p.x += w->m_client.left;
        p.y += w->m_client.top;
        w = FindWindowState(w->m_parent);
    }
    return p;
}

static POINT ParentClientOrigin(const CWindowState* w)
{
    if (!w->m_parent)
        return POINT{0, 0};
    return ClientOriginOnScreen(FindWindowState(w->m_parent));
}

RECT WindowRectOnScreen(const CWindowState* w)
{
    POINT o = ParentClientOrigin(w);
    return WmRectOffset(w->m_window, o.x, o.y);
}

RECT ClientRectOnScreen(const CWindowState* w)
{
    POINT o = ParentClientOrigin(w);
    return WmRectOffset(w->m_client, o.x, o.y);
}

bool IsReallyVisible(const CWindowState* w)
{
    while (w)
    {
        if (!(w->m_style & WS_VISIBLE))
            return false;
        w = FindWindowState(w->m_parent);
    }
    return true;
}

HWND TopLevelOf(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    while (w && w->m_parent && w->m_parent != Wm().m_desktop)
        w = FindWindowState(w->m_parent);
    return w ? w->m_handle : nullptr;
}

CRectSet VisibleScreenArea(const CWindowState* w, bool wholeWindow, bool clipChildren)
{
    if (!w || !IsReallyVisible(w))
        return CRectSet();
    RECT r = wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
    CRectSet area(r);
    const CWindowState* c = w;
    while (c->m_parent && !area.IsEmpty())
    {
        const CWindowState* p = FindWindowState(c->m_parent);
        if (!p)
            break;
        area.Intersect(ClientRectOnScreen(p));
        if (IsTopLevel(c) || (c->m_style & WS_CLIPSIBLINGS))
        {
            for (HWND sibling : p->m_children)
            {
                if (sibling == c->m_handle)
                    break;
                const CWindowState* s = FindWindowState(sibling);
                if (s && (s->m_style & WS_VISIBLE))
                    area.Subtract(WindowRectOnScreen(s));
            }
        }
        c = p;
    }
    if (clipChildren)
    {
        for (HWND child : w->m_children)
        {
            const CWindowState* s = FindWindowState(child);
            if (s && (s->m_style & WS_VISIBLE))
                area.Subtract(WindowRectOnScreen(s));
        }
    }
    return area;
}

// ---------------------------------------------------------------------------------------------
// Tree

static void Unlink(CWindowState* w)
{
    CWindowState* p = FindWindowState(w->m_parent);
    if (!p)
        return;
    auto& c = p->m_children;
    c.erase(std::remove(c.begin(), c.end(), w->m_handle), c.end());
}

// Where the top-most windows at the front of a sibling list end.
static size_t EndOfTopmost(const std::vector<HWND>& c)
{
    size_t at = 0;
    while (at < c.size())
    {
        CWindowState* s = FindWindowState(c[at]);
        if (!s || !(s->m_exStyle & WS_EX_TOPMOST))
            break;
        ++at;
    }
    return at;
}

// Puts a window at the top of its siblings, under the top-most ones unless it is one.
void LinkAtTop(CWindowState* w)
{
    CWindowState* p = FindWindowState(w->m_parent);
    if (!p)
        return;
    auto& c = p->m_children;
    size_t at = IsTopLevel(w) && !(w->m_exStyle & WS_EX_TOPMOST) ? EndOfTopmost(c) : 0;
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), w->m_handle);
}

void LinkAtBottom(CWindowState* w)
{
    CWindowState* p = FindWindowState(w->m_parent);
    if (!p)
        return;
    auto& c = p->m_children;
    if (IsTopLevel(w) && (w->m_exStyle & WS_EX_TOPMOST))
    {
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(EndOfTopmost(c)), w->m_handle);
        return;
    }
    c.push_back(w->m_handle);
}

void LinkAfter(CWindowState* w, HWND after)
{
    CWindowState* p = FindWindowState(w->m_parent);
    if (!p)
        return;
    auto& c = p->m_children;
    auto it = std::find(c.begin(), c.end(), after);
    if (it == c.end())
    {
        LinkAtTop(w);
        return;
    }
    c.insert(it + 1, w->m_handle);
}

void RelinkZOrder(CWindowState* w, HWND insertAfter)
{
    Unlink(w);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        LinkAtTop(w);
    else if (insertAfter == HWND_BOTTOM)
        LinkAtBottom(w);
    else
        LinkAfter(w, insertAfter);
}

static void SendParentNotify(HWND hwnd, UINT event)
{
    for (;;)
    {
        CWindowState* w = FindWindowState(hwnd);
        if (!w || !(w->m_style & WS_CHILD) || (w->m_exStyle & WS_EX_NOPARENTNOTIFY))
            return;
        HWND parent = w->m_parent;
        if (!parent || parent == Wm().m_desktop)
            return;
        SendTo(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, w->m_id), (LPARAM)hwnd);
        hwnd = parent;
    }
}

static int g_cascadeIndex = 0;

} // namespace w32

using namespace w32;

namespace w32
{
void LinkAtTop(CWindowState* w);
void RelinkZOrder(CWindowState* w, HWND insertAfter);
} // namespace w32

// ---------------------------------------------------------------------------------------------
// Classes

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc)
{
    EnsureWindowManager();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40000 ||
        wc->cbWndExtra > 40000)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HINSTANCE instance = NormalInstance(wc->hInstance);
    for (auto& c : Wm().m_classes)
    {
        if (!c->m_system && SameName(c->m_name, wc->lpszClassName) &&
            (c->m_instance == instance || (c->m_style & CS_GLOBALCLASS)))
        {
            SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
            return 0;
        }
    }
    auto c = std::make_unique<CWindowClass>();
    c->m_name = wc->lpszClassName;
    c->m_atom = Wm().m_nextAtom++;
    c->m_style = wc->style;
    c->m_proc = wc->lpfnWndProc;
    c->m_clsExtra = wc->cbClsExtra;
    c->m_wndExtra = wc->cbWndExtra;
    c->m_instance = instance;
    c->m_icon = wc->hIcon;
    c->m_iconSmall = wc->cbSize >= sizeof(WNDCLASSEXA) ? wc->hIconSm : nullptr;
    c->m_cursor = wc->hCursor;
    c->m_background = wc->hbrBackground;
    if (wc->lpszMenuName)
    {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->m_menuNameId = wc->lpszMenuName;
        else
            c->m_menuName = wc->lpszMenuName;
    }
    c->m_classExtra.assign(static_cast<size_t>((c->m_clsExtra + 3) / 4), 0);
    ATOM atom = c->m_atom;
    Wm().m_classes.push_back(std::move(c));
    return atom;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc)
{
    if (!wc)
        return 0;
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return RegisterClassExA(&ex);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    EnsureWindowManager();
    instance = NormalInstance(instance);
    auto& classes = Wm().m_classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
    {
        CWindowClass* c = it->get();
        if (c->m_system || c->m_instance != instance)
            continue;
        bool match = IS_INTRESOURCE(className) ? c->m_atom == LOWORD((ULONG_PTR)className)
                                               : className && SameName(c->m_name, className);
        if (!match)
            continue;
        for (auto& w : Wm().m_windows)
        {
            if (w.second->m_class == c)
            {
                SetLastError(1412); // ERROR_CLASS_HAS_WINDOWS
                return FALSE;
            }
        }
        classes.erase(it);
        return TRUE;
    }
    SetLastError(1411); // ERROR_CLASS_DOES_NOT_EXIST
    return FALSE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA out)
{
    EnsureWindowManager();
    CWindowClass* c = FindClass(className, NormalInstance(instance), false);
    if (!c || !out)
    {
        SetLastError(1411);
        return FALSE;
    }
    out->style = c->m_style;
    out->lpfnWndProc = c->m_proc;
    out->cbClsExtra = c->m_clsExtra;
    out->cbWndExtra = c->m_wndExtra;
    out->hInstance = instance;
    out->hIcon = c->m_icon;
    out->hCursor = c->m_cursor;
    out->hbrBackground = c->m_background;
    out->lpszMenuName = c->m_menuNameId ? c->m_menuNameId
                                        : (c->m_menuName.empty() ? nullptr : c->m_menuName.c_str());
    out->lpszClassName = c->m_name.c_str();
    if (out->cbSize >= sizeof(WNDCLASSEXA))
        out->hIconSm = c->m_iconSmall;
    return c->m_atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA out)
{
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof(ex);
    if (!out || !GetClassInfoExA(instance, className, &ex))
        return FALSE;
    out->style = ex.style;
    out->lpfnWndProc = ex.lpfnWndProc;
    out->cbClsExtra = ex.cbClsExtra;
    out->cbWndExtra = ex.cbWndExtra;
    out->hInstance = ex.hInstance;
    out->hIcon = ex.hIcon;
    out->hCursor = ex.hCursor;
    out->hbrBackground = ex.hbrBackground;
    out->lpszMenuName = ex.lpszMenuName;
    out->lpszClassName = ex.lpszClassName;
    return TRUE;
}

// Copies text into a caller's buffer: at most size - 1 bytes and a NUL, never half a UTF-8
// character. Returns the bytes copied.
int w32::CopyTextOut(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
    {
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return 0;
    }
    return CopyTextOut(w->m_class->m_name, buffer, size);
}

ULONG_PTR WINAPI GetClassLongA(HWND hwnd, int index)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return 0;
    CWindowClass* c = w->m_class;
    switch (index)
    {
    case GCL_MENUNAME:
        return (ULONG_PTR)(c->m_menuNameId ? c->m_menuNameId : c->m_menuName.c_str());
    case GCL_HBRBACKGROUND:
        return (ULONG_PTR)c->m_background;
    case GCL_HCURSOR:
        return (ULONG_PTR)c->m_cursor;
    case GCL_HICON:
        return (ULONG_PTR)c->m_icon;
    case GCL_HMODULE:
        return (ULONG_PTR)c->m_instance;
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c->m_wndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(c->m_clsExtra);
    case GCL_WNDPROC:
        return (ULONG_PTR)c->m_proc;
    case GCL_STYLE:
        return c->m_style;
    case GCW_ATOM:
        return c->m_atom;
    default:
        if (index >= 0 && index % 4 == 0 && index + 4 <= c->m_clsExtra)
            return static_cast<ULONG_PTR>(c->m_classExtra[static_cast<size_t>(index / 4)]);
        SetLastError(1413); // ERROR_INVALID_INDEX
        return 0;
    }
}

ULONG_PTR WINAPI SetClassLongA(HWND hwnd, int index, LONG_PTR value)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return 0;
    CWindowClass* c = w->m_class;
    ULONG_PTR old = GetClassLongA(hwnd, index);
    switch (index)
    {
    case GCL_HBRBACKGROUND:
        c->m_background = (HBRUSH)value;
        break;
    case GCL_HCURSOR:
        c->m_cursor = (HCURSOR)value;
        break;
    case GCL_HICON:
        c->m_icon = (HICON)value;
        break;
    case GCL_WNDPROC:
        c->m_proc = (WNDPROC)value;
        break;
    case GCL_STYLE:
        c->m_style = static_cast<UINT>(value);
        break;
    default:
        if (index >= 0 && index % 4 == 0 && index + 4 <= c->m_clsExtra)
        {
            c->m_classExtra[static_cast<size_t>(index / 4)] = value;
            break;
        }
        SetLastError(1413);
        return 0;
    }
    return old;
}

// ---------------------------------------------------------------------------------------------
// Creation hooks (WH_CBT)

namespace
{
struct CbtHook
{
    HHOOK m_handle;
    HOOKPROC m_proc;
};
// Newest first.
std::vector<CbtHook>& CbtHooks()
{
    static std::vector<CbtHook>* hooks = new std::vector<CbtHook>();
    return *hooks;
}
uintptr_t g_nextHook = 1;

LRESULT CallHookFrom(size_t index, int code, WPARAM wParam, LPARAM lParam)
{
    auto& hooks = CbtHooks();
    if (index >= hooks.size())
        return 0;
    return hooks[index].m_proc(code, wParam, lParam);
}

// False when a hook refused the window.
bool RunCreationHooks(HWND hwnd, CREATESTRUCTA* cs)
{
    if (CbtHooks().empty())
        return true;
    CBT_CREATEWNDA info{cs, HWND_TOP};
    return CallHookFrom(0, HCBT_CREATEWND, (WPARAM)hwnd, (LPARAM)&info) == 0;
}
} // namespace

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD)
{
    if (idHook != WH_CBT || !proc)
    {
        SetLastError(87); // ERROR_INVALID_PARAMETER
        return nullptr;
    }
    HHOOK handle = reinterpret_cast<HHOOK>(g_nextHook++);
    auto& hooks = CbtHooks();
    hooks.insert(hooks.begin(), CbtHook{handle, proc});
    return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook)
{
    auto& hooks = CbtHooks();
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [hook](const CbtHook& h) { return h.m_handle == hook; });
    if (it == hooks.end())
    {
        SetLastError(1404); // ERROR_INVALID_HOOK_HANDLE
        return FALSE;
    }
    hooks.erase(it);
    return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    auto& hooks = CbtHooks();
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [hook](const CbtHook& h) { return h.m_handle == hook; });
    // A hook that is no longer installed hands on to the oldest ones it was in front of: none.
    if (it == hooks.end())
        return 0;
    return CallHookFrom(static_cast<size_t>(it - hooks.begin()) + 1, code, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

namespace w32
{
bool MinMaximize(HWND hwnd, int command, RECT* newRect);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param)
{
    EnsureWindowManager();
    EnsureHost();
    CWindowManager& wm = Wm();
    instance = NormalInstance(instance);
    CWindowClass* cls = FindClass(className, instance, true);
    if (!cls)
    {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    HWND owner = nullptr;
    HWND realParent = wm.m_desktop;
    if (style & WS_CHILD)
    {
        if (!parent || parent == HWND_DESKTOP || !FindWindowState(parent))
        {
            SetLastError(1406); // ERROR_TLW_WITH_WSCHILD
            return nullptr;
        }
        realParent = parent;
    }
    else if (parent)
    {
        if (!FindWindowState(parent))
        {
            SetLastError(1400);
            return nullptr;
        }
        if (parent != wm.m_desktop)
            owner = TopLevelOf(parent);
    }
    if (!(style & (WS_CHILD | WS_POPUP)))
    {
        style |= WS_CLIPSIBLINGS | WS_CAPTION;
        exStyle |= WS_EX_WINDOWEDGE;
    }
    Surface& screen = ScreenSurface();
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    if (x == CW_USEDEFAULT)
    {
        if (overlapped)
        {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            x = (g_cascadeIndex % 8) * step;
            y = (g_cascadeIndex % 8) * step;
            ++g_cascadeIndex;
        }
        else
        {
            x = 0;
            y = 0;
        }
    }
    if (width == CW_USEDEFAULT)
    {
        if (overlapped)
        {
            width = screen.m_width * 3 / 4;
            height = screen.m_height * 3 / 4;
        }
        else
        {
            width = 0;
            height = 0;
        }
    }
    auto state = std::make_unique<CWindowState>();
    CWindowState* w = state.get();
    w->m_handle = NewHandle();
    w->m_class = cls;
    w->m_proc = cls->m_proc;
    w->m_style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->m_exStyle = exStyle;
    w->m_instance = instance;
    w->m_parent = realParent;
    w->m_owner = owner;
    if (style & WS_CHILD)
        w->m_id = (UINT_PTR)menu;
    else
        w->m_menu = menu;
    w->m_extra.assign(static_cast<size_t>((cls->m_wndExtra + 3) / 4), 0);
    w->m_window = WmMakeRect(x, y, x + width, y + height);
    w->m_client = w->m_window;
    w->m_normal = w->m_window;
    HWND hwnd = w->m_handle;
    wm.m_windows[hwnd] = std::move(state);
    LinkAtTop(w);

    if (!(style & WS_CHILD) && !menu && (cls->m_menuNameId || !cls->m_menuName.empty()) &&
        g_menuHooks.m_loadClassMenu)
    {
        w->m_menu = g_menuHooks.m_loadClassMenu(
            instance, cls->m_menuNameId ? cls->m_menuNameId : cls->m_menuName.c_str());
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = (style & WS_CHILD) ? realParent : owner;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!RunCreationHooks(hwnd, &cs))
    {
        if ((w = FindWindowState(hwnd)))
        {
            Unlink(w);
            wm.m_windows.erase(hwnd);
        }
        SetLastError(1400);
        return nullptr;
    }
    if (!(w = FindWindowState(hwnd)))
        return nullptr;

    if ((style & WS_THICKFRAME) || overlapped)
    {
        MINMAXINFO info{};
        GetMinMaxInfo(hwnd, &info);
        cs.cx = std::min<int>(cs.cx, info.ptMaxTrackSize.x);
        cs.cy = std::min<int>(cs.cy, info.ptMaxTrackSize.y);
        cs.cx = std::max<int>(cs.cx, info.ptMinTrackSize.x);
        cs.cy = std::max<int>(cs.cy, info.ptMinTrackSize.y);
        if (cs.cx < 0)
            cs.cx = 0;
        if (cs.cy < 0)
            cs.cy = 0;
        w = FindWindowState(hwnd);
        if (!w)
            return nullptr;
        w->m_window = WmMakeRect(x, y, x + cs.cx, y + cs.cy);
        w->m_client = w->m_window;
        w->m_normal = w->m_window;
    }

    if (!SendTo(hwnd, WM_NCCREATE, 0, (LPARAM)&cs))
    {
        w = FindWindowState(hwnd);
        if (w)
        {
            SendTo(hwnd, WM_NCDESTROY, 0, 0);
            if ((w = FindWindowState(hwnd)))
            {
                Unlink(w);
                wm.m_windows.erase(hwnd);
            }
        }
        return nullptr;
    }
    w = FindWindowState(hwnd);
    if (!w)
        return nullptr;
    w->m_creating = false;
    {
        RECT r = w->m_window;
        SendTo(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&r);
        if (!(w = FindWindowState(hwnd)))
            return nullptr;
        w->m_client = r;
    }
    if (SendTo(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1)
    {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = FindWindowState(hwnd)))
        return nullptr;
    SendTo(hwnd, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(w->m_client.right - w->m_client.left, w->m_client.bottom - w->m_client.top));
    if (!(w = FindWindowState(hwnd)))
        return nullptr;
    SendTo(hwnd, WM_MOVE, 0, MAKELPARAM(w->m_client.left, w->m_client.top));
    if (!FindWindowState(hwnd))
        return nullptr;

    if (style & (WS_MINIMIZE | WS_MAXIMIZE))
    {
        RECT r;
        int command = (style & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE;
        if (MinMaximize(hwnd, command, &r))
        {
            UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
        }
    }
    SendParentNotify(hwnd, WM_CREATE);
    if (!FindWindowState(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
    {
        int show = SW_SHOW;
        if (style & WS_MAXIMIZE)
            show = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            show = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, show);
    }
    return FindWindowState(hwnd) ? hwnd : nullptr;
}

namespace w32
{
void DestroyCaretOf(HWND hwnd);
}

static void SendDestroyTree(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || w->m_sentDestroy)
        return;
    w->m_sentDestroy = true;
    SendTo(hwnd, WM_DESTROY, 0, 0);
    if (!(w = FindWindowState(hwnd)))
        return;
    std::vector<HWND> children = w->m_children;
    for (HWND child : children)
        SendDestroyTree(child);
}

static void FreeTree(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return;
    std::vector<HWND> children = w->m_children;
    for (HWND child : children)
        FreeTree(child);
    if (!(w = FindWindowState(hwnd)))
        return;
    SendTo(hwnd, WM_NCDESTROY, 0, 0);
    if (!(w = FindWindowState(hwnd)))
        return;
    CWindowManager& wm = Wm();
    KillTimersOf(hwnd);
    RemoveMessagesFor(hwnd);
    DestroyCaretOf(hwnd);
    if (wm.m_focus == hwnd)
        wm.m_focus = nullptr;
    if (wm.m_active == hwnd)
        wm.m_active = nullptr;
    if (wm.m_capture == hwnd)
        wm.m_capture = nullptr;
    if (wm.m_lastClickHwnd == hwnd)
        wm.m_lastClickHwnd = nullptr;
    if (wm.m_mouseWindow == hwnd)
        wm.m_mouseWindow = nullptr;
    if (w->m_menu && !(w->m_style & WS_CHILD) && g_menuHooks.m_changed)
        g_menuHooks.m_changed(hwnd, w->m_menu, nullptr);
    for (auto& other : wm.m_windows)
        if (other.second->m_owner == hwnd)
            other.second->m_owner = nullptr;
    Unlink(w);
    wm.m_windows.erase(hwnd);
}

static bool IsInTree(HWND root, HWND hwnd)
{
    for (CWindowState* w = FindWindowState(hwnd); w; w = FindWindowState(w->m_parent))
        if (w->m_handle == root)
            return true;
    return false;
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    CWindowManager& wm = Wm();
    CWindowState* w = FindWindowState(hwnd);
    if (!w || hwnd == wm.m_desktop)
    {
        SetLastError(1400);
        return FALSE;
    }
    if (w->m_destroying)
        return TRUE;
    w->m_destroying = true;
    SendParentNotify(hwnd, WM_DESTROY);

    // Owned windows go first.
    std::vector<HWND> owned;
    for (auto& other : wm.m_windows)
        if (other.second->m_owner == hwnd)
            owned.push_back(other.first);
    for (HWND o : owned)
        DestroyWindow(o);

    if ((w = FindWindowState(hwnd)) && (w->m_style & WS_VISIBLE))
    {
        UINT flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
        if ((w = FindWindowState(hwnd)) && IsTopLevel(w) && wm.m_active == hwnd)
            ActivateSomeOtherWindow(hwnd);
    }
    if (!FindWindowState(hwnd))
        return TRUE;
    ForgetSavedBits(hwnd);
    if (wm.m_capture && IsInTree(hwnd, wm.m_capture))
        ReleaseCapture();
    if (wm.m_focus && IsInTree(hwnd, wm.m_focus))
    {
        CWindowState* self = FindWindowState(hwnd);
        HWND parent = self && (self->m_style & WS_CHILD) ? self->m_parent : nullptr;
        SetFocus(parent);
        if (wm.m_focus && IsInTree(hwnd, wm.m_focus))
            wm.m_focus = nullptr;
    }
    if (wm.m_active == hwnd)
        ActivateSomeOtherWindow(hwnd);
    SendDestroyTree(hwnd);
    FreeTree(hwnd);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Queries

BOOL WINAPI IsWindow(HWND hwnd)
{
    return FindWindowState(hwnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    return w && IsReallyVisible(w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    return w && !(w->m_style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->m_style & WS_DISABLED) != 0;
    if (enable && wasDisabled)
    {
        w->m_style &= ~WS_DISABLED;
        SendTo(hwnd, WM_ENABLE, TRUE, 0);
    }
    else if (!enable && !wasDisabled)
    {
        SendTo(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = FindWindowState(hwnd)))
            return wasDisabled;
        w->m_style |= WS_DISABLED;
        CWindowManager& wm = Wm();
        if (wm.m_focus && IsInTree(hwnd, wm.m_focus))
            SetFocus(nullptr);
        if (wm.m_capture && IsInTree(hwnd, wm.m_capture))
            ReleaseCapture();
        SendTo(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL WINAPI IsIconic(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    return w && (w->m_style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    return w && (w->m_style & WS_MAXIMIZE);
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    while (w && (w->m_style & WS_CHILD))
    {
        if (w->m_parent == parent)
            return TRUE;
        w = FindWindowState(w->m_parent);
    }
    return FALSE;
}

HWND WINAPI GetDesktopWindow()
{
    EnsureWindowManager();
    return Wm().m_desktop;
}

HWND WINAPI GetParent(HWND hwnd)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return nullptr;
    if (w->m_style & WS_CHILD)
        return w->m_parent;
    if (w->m_style & WS_POPUP)
        return w->m_owner;
    return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || hwnd == Wm().m_desktop)
        return nullptr;
    switch (flags)
    {
    case GA_PARENT:
        return w->m_parent;
    case GA_ROOT:
        return TopLevelOf(hwnd);
    case GA_ROOTOWNER:
    {
        HWND h = TopLevelOf(hwnd);
        for (CWindowState* o = FindWindowState(h); o && o->m_owner; o = FindWindowState(h))
            h = o->m_owner;
        return h;
    }
    default:
        return nullptr;
    }
}

HWND WINAPI SetParent(HWND hwnd, HWND newParent)
{
    CWindowManager& wm = Wm();
    CWindowState* w = FindWindowState(hwnd);
    if (!w || hwnd == wm.m_desktop)
        return nullptr;
    if (!newParent)
        newParent = wm.m_desktop;
    CWindowState* p = FindWindowState(newParent);
    if (!p || IsInTree(hwnd, newParent))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = w->m_parent;
    bool wasVisible = (w->m_style & WS_VISIBLE) != 0;
    if (wasVisible)
        ShowWindow(hwnd, SW_HIDE);
    if (!(w = FindWindowState(hwnd)))
        return nullptr;
    // The window keeps its position relative to the new parent's client area.
    Unlink(w);
    w->m_parent = newParent;
    LinkAtTop(w);
    if (wasVisible)
        ShowWindow(hwnd, SW_SHOWNA);
    return old == wm.m_desktop ? wm.m_desktop : old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT command)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
    {
        SetLastError(1400);
        return nullptr;
    }
    CWindowState* p = FindWindowState(w->m_parent);
    switch (command)
    {
    case GW_HWNDFIRST:
        return p && !p->m_children.empty() ? p->m_children.front() : nullptr;
    case GW_HWNDLAST:
        return p && !p->m_children.empty() ? p->m_children.back() : nullptr;
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
    {
        if (!p)
            return nullptr;
        auto& c = p->m_children;
        auto it = std::find(c.begin(), c.end(), hwnd);
        if (it == c.end())
            return nullptr;
        if (command == GW_HWNDNEXT)
            return it + 1 == c.end() ? nullptr : *(it + 1);
        return it == c.begin() ? nullptr : *(it - 1);
    }
    case GW_OWNER:
        return w->m_owner;
    case GW_CHILD:
        return w->m_children.empty() ? nullptr : w->m_children.front();
    case GW_ENABLEDPOPUP:
        for (auto& other : Wm().m_windows)
        {
            CWindowState* o = other.second.get();
            if (o->m_owner == hwnd && (o->m_style & WS_VISIBLE) && !(o->m_style & WS_DISABLED))
                return o->m_handle;
        }
        return nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd)
{
    if (!hwnd)
        hwnd = GetDesktopWindow();
    CWindowState* w = FindWindowState(hwnd);
    return w && !w->m_children.empty() ? w->m_children.front() : nullptr;
}

HWND WINAPI GetNextWindow(HWND hwnd, UINT command)
{
    return GetWindow(hwnd, command);
}

HWND WINAPI GetLastActivePopup(HWND hwnd)
{
    if (!FindWindowState(hwnd))
        return nullptr;
    CWindowManager& wm = Wm();
    // The active window when it is a popup of hwnd, else the top-most enabled visible one.
    CWindowState* active = FindWindowState(wm.m_active);
    if (active && active->m_owner == hwnd)
        return wm.m_active;
    CWindowState* desktop = FindWindowState(wm.m_desktop);
    for (HWND h : desktop->m_children)
    {
        CWindowState* o = FindWindowState(h);
        if (o && o->m_owner == hwnd && (o->m_style & WS_VISIBLE) && !(o->m_style & WS_DISABLED))
            return h;
    }
    return hwnd;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> list = FindWindowState(GetDesktopWindow())->m_children;
    for (HWND h : list)
        if (FindWindowState(h) && !proc(h, param))
            return FALSE;
    return TRUE;
}

static bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    CWindowState* p = FindWindowState(parent);
    if (!p)
        return true;
    std::vector<HWND> list = p->m_children;
    for (HWND h : list)
    {
        if (!FindWindowState(h))
            continue;
        if (!proc(h, param))
            return false;
        if (!EnumDescendants(h, proc, param))
            return false;
    }
    return true;
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    if (!proc)
        return FALSE;
    if (!parent)
        return EnumWindows(proc, param);
    return EnumDescendants(parent, proc, param) ? TRUE : FALSE;
}

static bool ClassMatches(const CWindowState* w, LPCSTR className)
{
    if (!className)
        return true;
    if (IS_INTRESOURCE(className))
        return w->m_class->m_atom == LOWORD((ULONG_PTR)className);
    return SameName(w->m_class->m_name, className);
}

HWND WINAPI FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    EnsureWindowManager();
    CWindowState* p = FindWindowState(parent ? parent : Wm().m_desktop);
    if (!p)
        return nullptr;
    bool started = childAfter == nullptr;
    for (HWND h : p->m_children)
    {
        if (!started)
        {
            started = h == childAfter;
            continue;
        }
        CWindowState* w = FindWindowState(h);
        if (!w || !ClassMatches(w, className))
            continue;
        if (windowName && w->m_text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName)
{
    HWND found = FindWindowExA(nullptr, nullptr, className, windowName);
    if (!found && g_remoteHooks.m_find)
        found = g_remoteHooks.m_find(className, windowName);
    return found;
}

// ---------------------------------------------------------------------------------------------
// Window longs

LONG_PTR WINAPI GetWindowLongA(HWND hwnd, int index)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
    {
        SetLastError(1400);
        return 0;
    }
    switch (index)
    {
    case GWL_WNDPROC:
        return (LONG_PTR)w->m_proc;
    case GWL_HINSTANCE:
        return (LONG_PTR)w->m_instance;
    case GWL_HWNDPARENT:
        return (LONG_PTR)((w->m_style & WS_CHILD) ? w->m_parent : w->m_owner);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->m_id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->m_style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->m_exStyle);
    case GWL_USERDATA:
        return w->m_userData;
    default:
        if (index >= 0 && index % 4 == 0 && index + 4 <= w->m_class->m_wndExtra)
            return w->m_extra[static_cast<size_t>(index / 4)];
        SetLastError(1413);
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongA(HWND hwnd, int index, LONG_PTR value)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
    {
        SetLastError(1400);
        return 0;
    }
    LONG_PTR old = 0;
    switch (index)
    {
    case GWL_WNDPROC:
        old = (LONG_PTR)w->m_proc;
        if (!value)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->m_proc = (WNDPROC)value;
        return old;
    case GWL_HINSTANCE:
        old = (LONG_PTR)w->m_instance;
        w->m_instance = (HINSTANCE)value;
        return old;
    case GWL_HWNDPARENT:
        if (w->m_style & WS_CHILD)
            return (LONG_PTR)SetParent(hwnd, (HWND)value);
        old = (LONG_PTR)w->m_owner;
        w->m_owner = (HWND)value ? TopLevelOf((HWND)value) : nullptr;
        return old;
    case GWL_ID:
        old = static_cast<LONG_PTR>(w->m_id);
        w->m_id = static_cast<UINT_PTR>(value);
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
    {
        bool ex = index == GWL_EXSTYLE;
        STYLESTRUCT ss;
        ss.styleOld = ex ? w->m_exStyle : w->m_style;
        ss.styleNew = static_cast<DWORD>(value);
        SendTo(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), (LPARAM)&ss);
        if (!(w = FindWindowState(hwnd)))
            return 0;
        if (ex)
            w->m_exStyle = ss.styleNew;
        else
            w->m_style = ss.styleNew;
        SendTo(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), (LPARAM)&ss);
        return static_cast<LONG_PTR>(ss.styleOld);
    }
    case GWL_USERDATA:
        old = w->m_userData;
        w->m_userData = value;
        return old;
    default:
        if (index >= 0 && index % 4 == 0 && index + 4 <= w->m_class->m_wndExtra)
        {
            old = w->m_extra[static_cast<size_t>(index / 4)];
            w->m_extra[static_cast<size_t>(index / 4)] = value;
            return old;
        }
        SetLastError(1413);
        return 0;
    }
}

WORD WINAPI GetWindowWord(HWND hwnd, int index)
{
    if (index < 0)
        return static_cast<WORD>(GetWindowLongA(hwnd, index));
    CWindowState* w = FindWindowState(hwnd);
    if (!w || index + 2 > w->m_class->m_wndExtra || index % 2)
        return 0;
    LONG_PTR slot = w->m_extra[static_cast<size_t>(index / 4)];
    return static_cast<WORD>((static_cast<ULONG_PTR>(slot) >> ((index % 4) * 8)) & 0xFFFF);
}

WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w || index < 0 || index + 2 > w->m_class->m_wndExtra || index % 2)
        return 0;
    WORD old = GetWindowWord(hwnd, index);
    ULONG_PTR& slot = reinterpret_cast<ULONG_PTR&>(w->m_extra[static_cast<size_t>(index / 4)]);
    int shift = (index % 4) * 8;
    slot = (slot & ~(static_cast<ULONG_PTR>(0xFFFF) << shift)) |
           (static_cast<ULONG_PTR>(value) << shift);
    return old;
}

// ---------------------------------------------------------------------------------------------
// Texts

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    if (!FindWindowState(hwnd))
        return 0;
    return static_cast<int>(SendTo(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), (LPARAM)buffer));
}

int WINAPI GetWindowTextLengthA(HWND hwnd)
{
    if (!FindWindowState(hwnd))
        return 0;
    return static_cast<int>(SendTo(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!FindWindowState(hwnd))
        return FALSE;
    return SendTo(hwnd, WM_SETTEXT, 0, (LPARAM)text) != 0;
}

namespace w32
{

// The default handling of the text messages, used by DefWindowProcA.
LRESULT DefaultTextMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowState* w = FindWindowState(hwnd);
    if (!w)
        return 0;
    switch (message)
    {
    case WM_SETTEXT:
        w->m_text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if ((w->m_style & WS_CAPTION) == WS_CAPTION)
            RedrawFrame(hwnd);
        return TRUE;
    case WM_GETTEXT:
        return CopyTextOut(w->m_text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->m_text.size());
    default:
        return 0;
    }
}

} // namespace w32
