// Files dragged from an X desktop onto the x11 host's window: the receiving side of the XDND
// protocol (versions 3 to 5), turning a drop of "text/uri-list" into the paths it names.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

#include <win32.h>

namespace w32
{

// The local paths of a "text/uri-list": file: URIs of this machine, %-escapes decoded. Comments,
// other schemes, other hosts and malformed lines are left out.
std::vector<std::string> ParseUriList(const std::string& text);

// True when a window at the screen point takes dropped files.
bool DropTargetAt(POINT screen);

// Lets drops from the desktop reach the windows: hooks the x11 host's events (once).
void StartDesktopDrops();

class CXdndTarget
{
public:
    // accepts: whether a drop at a point of the window would be taken; onDrop: the paths dropped
    // and where, in the window's coordinates.
    using AcceptQuery = std::function<bool(POINT)>;
    using DropHandler = std::function<void(POINT, const std::vector<std::string>&)>;

    CXdndTarget(Display* display, Window window, AcceptQuery accepts, DropHandler onDrop);

    // Tells drag sources that the window takes drops (the XdndAware property).
    void Advertise();
    // Handles one X event of the protocol; false for any other event.
    bool HandleEvent(const XEvent& event);

    Display* GetDisplay() const { return m_display; }
    Window GetWindow() const { return m_window; }

private:
    void SendToSource(Atom type, long l1, long l2, long l3, long l4);
    void Finish(bool accepted);
    void Reset();

    Display* m_display;
    Window m_window;
    AcceptQuery m_accepts;
    DropHandler m_onDrop;
    Atom m_aware, m_enter, m_position, m_status, m_leave, m_drop, m_finished, m_selection,
        m_typeList, m_copy, m_uriList, m_property;
    Window m_source = 0;
    int m_version = 0;
    bool m_offersUris = false;
    bool m_accepted = false;
    bool m_awaitingData = false;
    POINT m_point{};
};

} // namespace w32
