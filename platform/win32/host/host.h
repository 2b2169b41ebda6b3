// Screens behind the window manager. A host shows the virtual screen and delivers input; the
// window manager owns everything else (windows, frames, menus), so the same code runs on the
// headless host of the tests and on the x11 host of a desktop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <win32.h>

namespace w32
{

enum class HostEventKind
{
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    ScreenResized,  // m_point holds the new width and height
    CloseRequested, // the user closed the host's window
};

// One event in screen coordinates, stamped with GetTickCount when it reached the host.
struct HostEvent
{
    HostEventKind m_kind = HostEventKind::MouseMove;
    POINT m_point{};
    int m_button = 0; // 0 left, 1 right, 2 middle
    UINT m_vk = 0;
    UINT m_scan = 0;
    bool m_extended = false;
    std::string m_text; // what the key types (UTF-8); empty for keys that type nothing
    int m_wheel = 0;
    DWORD m_time = 0;
};

class IHost
{
public:
    virtual ~IHost() = default;
    virtual const char* Name() const = 0;
    // Moves up to maxEvents waiting events into `out`, oldest first.
    virtual void Poll(std::vector<HostEvent>& out, size_t maxEvents) = 0;
    // Waits until an event may be waiting or timeoutMs passes (negative: no limit). Returns
    // false at once when this host can never deliver anything by waiting (headless).
    virtual bool Wait(int timeoutMs) = 0;
    // Shows what changed on the screen surface since the last call; a host may hold back a
    // change that comes too soon after the last one and show it with the next.
    virtual void Present() = 0;
    // Shows every change at once, nothing held back.
    virtual void Flush() { Present(); }
    virtual void Beep() {}
    // One of the IDC_ numbers (32512 ...), or 0 for none.
    virtual void SetCursorShape(int systemCursor) { (void)systemCursor; }
    // The X11 event hook was set or changed (hosts without X windows ignore it).
    virtual void EventHookChanged() {}
};

// The host of this process, chosen once on first use: headless when WIN32_HOST=headless or
// DISPLAY is unset (or the display cannot be opened), else x11.
IHost& CurrentHost();
bool HostIsHeadless();
// Replaces the host (tests of the hosts themselves); null goes back to choosing again.
void SetCurrentHost(std::unique_ptr<IHost> host);

// Lets another part of the layer see the x11 host window's X events first (files dropped from
// the desktop arrive as X client messages): called with the Display*, the host window and the
// XEvent*; true means the event was taken and the host does nothing more with it. It is also
// called with a null event as soon as both the hook and the host window exist, so that the part
// can set the window up.
using X11EventHook = bool (*)(void* display, unsigned long window, void* event);
void SetX11EventHook(X11EventHook hook);
X11EventHook GetX11EventHook();

// A descriptor whose readiness also ends a host's Wait, so that a request from another process
// of the program is served at once instead of at the next input event; -1 for none.
void SetHostWakeDescriptor(int fd);
int GetHostWakeDescriptor();

std::unique_ptr<IHost> CreateHeadlessHost();
// Null when the display cannot be opened.
std::unique_ptr<IHost> CreateX11Host(const char* displayName);

// Input for the headless host (the harness feeds it). The events wait in the host until the
// window manager takes them, as a real device's would.
void QueueHostEvent(const HostEvent& event);
size_t QueuedHostEventCount();
void ClearQueuedHostEvents();

} // namespace w32
