#include "kiln/ui/window_helpers.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/window.h"

namespace
{

std::string ClassName(const char* kind)
{
    char title[256];
    LoadResString(IDS_PRODUCT_TITLE, title, sizeof(title));
    char name[300];
    std::snprintf(name, sizeof(name), "%s:%s", title, kind);
    return name;
}

bool HasClass(HWND hwnd, const std::string& name)
{
    char cls[300];
    return GetClassNameA(hwnd, cls, sizeof(cls)) > 0 && strcasecmp(cls, name.c_str()) == 0;
}

HWND Frame()
{
    return FindWindowA(ClassName("Frame").c_str(), nullptr);
}

HWND MdiClient()
{
    HWND frame = Frame();
    return frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
}

// The next child after `after` (or the first) of the parent with that class whose object
// answers the test.
template <typename Test>
CWindow* NextOf(HWND parent, HWND after, const std::string& cls, Test test)
{
    if (!parent)
        return nullptr;
    HWND h = after ? GetWindow(after, GW_HWNDNEXT) : GetWindow(parent, GW_CHILD);
    for (; h; h = GetWindow(h, GW_HWNDNEXT))
    {
        if (!HasClass(h, cls))
            continue;
        CWindow* w = CWindow::FromHandle(h);
        if (w && test(w))
            return w;
    }
    return nullptr;
}

bool IsDocument(CWindow* w)
{
    return w->IsDocumentWindow();
}

bool IsPalette(CWindow* w)
{
    return w->IsPaletteWindow();
}

bool Holds(CWindow* w, CIntPoint screen)
{
    CIntRect r = w->GetClientBounds();
    CIntPoint p = w->ScreenToClientPoint(screen);
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

bool KeyDown(int vk)
{
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

} // namespace

CWindow* FirstDocumentWindow()
{
    return NextOf(MdiClient(), nullptr, ClassName("Comp"), IsDocument);
}

CWindow* NextDocumentWindow(CWindow* window)
{
    if (!window)
        return nullptr;
    return NextOf(MdiClient(), window->GetHandle(), ClassName("Comp"), IsDocument);
}

CWindow* FirstPalette()
{
    return NextOf(Frame(), nullptr, ClassName("Panel"), IsPalette);
}

CWindow* NextPalette(CWindow* window)
{
    if (!window)
        return nullptr;
    return NextOf(Frame(), window->GetHandle(), ClassName("Panel"), IsPalette);
}

CWindow* FindDocumentWindowAt(CIntPoint screen)
{
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (Holds(w, screen))
            return w;
    return nullptr;
}

CWindow* FindPaletteAt(CIntPoint screen)
{
    for (CWindow* w = FirstPalette(); w; w = NextPalette(w))
        if (w->IsVisible() && Holds(w, screen))
            return w;
    return nullptr;
}

CIntPoint GetCursorPoint()
{
    POINT p{0, 0};
    GetCursorPos(&p);
    return CIntPoint(p.x, p.y);
}

CIntPoint GetCenteredPlacement(CIntPoint size)
{
    RECT r{0, 0, 0, 0};
    HWND frame = Frame();
    if (frame)
        GetWindowRect(frame, &r);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    return CIntPoint(w / 2 - size.x / 2, h / 5 - size.y / 2);
}

void DestroyStartupWindow()
{
    HWND front = FindWindowA(ClassName("Front").c_str(), nullptr);
    if (front)
        DestroyWindow(front);
}

int IsCapsLockOn()
{
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

int IsAltDown()
{
    return KeyDown(VK_MENU);
}

int IsControlDown()
{
    return KeyDown(VK_CONTROL);
}

int IsShiftDown()
{
    return KeyDown(VK_SHIFT);
}

int IsSpaceDown()
{
    return KeyDown(VK_SPACE);
}

int IsLeftButtonDown()
{
    return KeyDown(VK_LBUTTON);
}
