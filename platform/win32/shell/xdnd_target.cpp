// The receiving side of XDND, and the hook that puts it on the x11 host's window.
#include "platform/win32/shell/xdnd_target.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <cctype>
#include <memory>

#include "platform/win32/host/host.h"

namespace w32
{

namespace
{

constexpr int XDND_VERSION = 5;
constexpr int OLDEST_VERSION = 3;
constexpr long MAX_DATA_LONGS = 256 * 1024; // a drop's URI list: up to a megabyte
constexpr unsigned long MAX_TYPES = 1024;
constexpr size_t MAX_URIS = 4096;
constexpr size_t MAX_PATH_BYTES = 4096;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
    {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string HostName()
{
    char name[256] = "";
    if (gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return name;
}

// The path of one file: URI, or empty when it is none of this machine's.
std::string PathOfUri(const std::string& uri)
{
    if (!StartsWithNoCase(uri, "file:"))
        return std::string();
    std::string rest = uri.substr(5);
    if (rest.compare(0, 2, "//") == 0)
    {
        size_t slash = rest.find('/', 2);
        if (slash == std::string::npos)
            return std::string();
        std::string host = rest.substr(2, slash - 2);
        if (!host.empty() && host != "localhost" && host != HostName())
            return std::string();
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/')
        return std::string();
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i)
    {
        char c = rest[i];
        // A NUL would cut the path short where the program hands it on: another file.
        if (c == '\0')
            return std::string();
        if (c == '%')
        {
            int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
            int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::string();
            c = static_cast<char>(high * 16 + low);
            if (c == '\0')
                return std::string();
            i += 2;
        }
        path.push_back(c);
        if (path.size() > MAX_PATH_BYTES)
            return std::string();
    }
    return path;
}

std::unique_ptr<CXdndTarget>& HostTarget()
{
    static auto* target = new std::unique_ptr<CXdndTarget>();
    return *target;
}

bool HostEventHook(void* display, unsigned long window, void* event)
{
    auto& target = HostTarget();
    Display* d = static_cast<Display*>(display);
    if (!target || target->GetDisplay() != d || target->GetWindow() != window)
    {
        // The host window shows the screen one to one: its coordinates are screen coordinates.
        target = std::make_unique<CXdndTarget>(
            d, window, [](POINT p) { return DropTargetAt(p); },
            [](POINT p, const std::vector<std::string>& paths) { DropFiles(p, paths); });
        target->Advertise();
    }
    return event && target->HandleEvent(*static_cast<XEvent*>(event));
}

} // namespace

std::vector<std::string> ParseUriList(const std::string& text)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < text.size() && paths.size() < MAX_URIS)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string path = PathOfUri(line);
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

void StartDesktopDrops()
{
    SetX11EventHook(HostEventHook);
}

CXdndTarget::CXdndTarget(Display* display, Window window, AcceptQuery accepts, DropHandler onDrop)
    : m_display(display), m_window(window), m_accepts(std::move(accepts)),
      m_onDrop(std::move(onDrop))
{
    m_aware = XInternAtom(display, "XdndAware", False);
    m_enter = XInternAtom(display, "XdndEnter", False);
    m_position = XInternAtom(display, "XdndPosition", False);
    m_status = XInternAtom(display, "XdndStatus", False);
    m_leave = XInternAtom(display, "XdndLeave", False);
    m_drop = XInternAtom(display, "XdndDrop", False);
    m_finished = XInternAtom(display, "XdndFinished", False);
    m_selection = XInternAtom(display, "XdndSelection", False);
    m_typeList = XInternAtom(display, "XdndTypeList", False);
    m_copy = XInternAtom(display, "XdndActionCopy", False);
    m_uriList = XInternAtom(display, "text/uri-list", False);
    m_property = XInternAtom(display, "W32_XDND_DATA", False);
}

void CXdndTarget::Advertise()
{
    Atom version = XDND_VERSION;
    XChangeProperty(m_display, m_window, m_aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&version), 1);
    XFlush(m_display);
}

void CXdndTarget::SendToSource(Atom type, long l1, long l2, long l3, long l4)
{
    if (!m_source)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = m_display;
    e.xclient.window = m_source;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(m_window);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(m_display, m_source, False, NoEventMask, &e);
    XFlush(m_display);
}

void CXdndTarget::Reset()
{
    m_source = 0;
    m_version = 0;
    m_offersUris = false;
    m_accepted = false;
    m_awaitingData = false;
}

void CXdndTarget::Finish(bool accepted)
{
    SendToSource(m_finished, accepted ? 1 : 0, accepted ? static_cast<long>(m_copy) : 0, 0, 0);
    Reset();
}

bool CXdndTarget::HandleEvent(const XEvent& event)
{
    if (event.type == SelectionNotify)
    {
        const XSelectionEvent& s = event.xselection;
        if (!m_awaitingData || s.requestor != m_window || s.selection != m_selection)
            return false;
        std::vector<std::string> paths;
        if (s.property != None)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, m_window, s.property, 0, MAX_DATA_LONGS, True,
                                   AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success &&
                data)
            {
                if (format == 8 && count > 0)
                    paths = ParseUriList(std::string(reinterpret_cast<char*>(data), count));
                XFree(data);
            }
        }
        if (!paths.empty() && m_onDrop)
            m_onDrop(m_point, paths);
        Finish(!paths.empty());
        return true;
    }
    if (event.type != ClientMessage || event.xclient.window != m_window ||
        event.xclient.format != 32)
        return false;
    const XClientMessageEvent& c = event.xclient;
    Window source = static_cast<Window>(c.data.l[0]);
    if (c.message_type == m_enter)
    {
        Reset();
        int version = static_cast<int>((static_cast<unsigned long>(c.data.l[1]) >> 24) & 0xFF);
        if (version < OLDEST_VERSION || version > XDND_VERSION)
            return true;
        m_source = source;
        m_version = version;
        std::vector<Atom> types;
        if (c.data.l[1] & 1)
        {
            // More than three types: the list is on the source window.
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, source, m_typeList, 0, static_cast<long>(MAX_TYPES),
                                   False, XA_ATOM, &type, &format, &count, &after,
                                   &data) == Success &&
                data)
            {
                if (type == XA_ATOM && format == 32)
                {
                    const Atom* atoms = reinterpret_cast<const Atom*>(data);
                    types.assign(atoms, atoms + count);
                }
                XFree(data);
            }
        }
        else
        {
            for (int i = 2; i <= 4; ++i)
                if (c.data.l[i])
                    types.push_back(static_cast<Atom>(c.data.l[i]));
        }
        for (Atom a : types)
            m_offersUris = m_offersUris || a == m_uriList;
        return true;
    }
    if (c.message_type == m_position)
    {
        if (source != m_source || !m_source)
            return true;
        int rootX = static_cast<int>((static_cast<unsigned long>(c.data.l[2]) >> 16) & 0xFFFF);
        int rootY = static_cast<int>(static_cast<unsigned long>(c.data.l[2]) & 0xFFFF);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, DefaultRootWindow(m_display), m_window, rootX, rootY, &x,
                              &y, &child);
        m_point = POINT{x, y};
        m_accepted = m_offersUris && m_accepts && m_accepts(m_point);
        // Bit 1: keep sending positions, since the windows under the pointer change.
        SendToSource(m_status, (m_accepted ? 1 : 0) | 2, 0, 0,
                     m_accepted ? static_cast<long>(m_copy) : 0);
        return true;
    }
    if (c.message_type == m_leave)
    {
        if (source == m_source)
            Reset();
        return true;
    }
    if (c.message_type == m_drop)
    {
        if (source != m_source || !m_source)
            return true;
        if (!m_accepted)
        {
            Finish(false);
            return true;
        }
        Time time = static_cast<Time>(c.data.l[2]);
        XConvertSelection(m_display, m_selection, m_uriList, m_property, m_window,
                          time ? time : CurrentTime);
        XFlush(m_display);
        m_awaitingData = true;
        return true;
    }
    return false;
}

} // namespace w32
