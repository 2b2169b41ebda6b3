// Files dragged from an X desktop: the URI lists, the XDND exchange with a drag source, and the
// drop reaching a window through the x11 host. The X parts run on an Xvfb server of their own
// and are skipped where Xvfb is not installed.
#include "platform/win32/testing/xvfb_server.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/host/host.h"
#include "platform/win32/shell/xdnd_target.h"

namespace
{

using Paths = std::vector<std::string>;

TEST(UriList, LocalFileUrisBecomePaths)
{
    char host[256] = "";
    gethostname(host, sizeof(host) - 1);
    struct
    {
        std::string text;
        Paths expected;
    } cases[] = {
        {"file:///tmp/a.tif\r\n", {"/tmp/a.tif"}},
        {"file:///tmp/a.tif\nfile:///tmp/b.tif", {"/tmp/a.tif", "/tmp/b.tif"}},
        {"file://localhost/home/u/x.pxd\r\n", {"/home/u/x.pxd"}},
        {"file://" + std::string(host) + "/srv/y.jpg\r\n", {"/srv/y.jpg"}},
        {"file:/short/form.tif", {"/short/form.tif"}},
        {"FILE:///upper/case.tif", {"/upper/case.tif"}},
        {"file:///with%20space/%C3%BC.tif", {"/with space/\xC3\xBC.tif"}},
        {"# a comment\r\nfile:///kept\r\n\r\n", {"/kept"}},
        {"http://example.com/x.tif\r\nfile:///kept", {"/kept"}},
        {"file://elsewhere.example/x.tif", {}},
        {"file:///bad%2", {}},
        {"file:///bad%zz", {}},
        {"file:///nul%00byte", {}},
        {std::string("file:///raw\0nul\nfile:///kept", 28), {"/kept"}},
        {"file://no-slash-after-host", {}},
        {"file:relative/path", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w32::ParseUriList(c.text), c.expected) << c.text;
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "file:///f\r\n";
    EXPECT_EQ(w32::ParseUriList(many).size(), 4096u);
    EXPECT_TRUE(w32::ParseUriList("file:///" + std::string(5000, 'a')).empty());
}

using w32test::FindXvfb;
using CServer = w32test::CXvfbServer;

// A drag source on its own connection, as a file manager would be.
class CSource
{
public:
    explicit CSource(const std::string& display)
    {
        m_d = XOpenDisplay(display.c_str());
        m_window = XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), 0, 0, 10, 10, 0, 0, 0);
        m_selection = XInternAtom(m_d, "XdndSelection", False);
        m_uriList = XInternAtom(m_d, "text/uri-list", False);
        XSetSelectionOwner(m_d, m_selection, m_window, CurrentTime);
        XFlush(m_d);
    }
    ~CSource()
    {
        XDestroyWindow(m_d, m_window);
        XCloseDisplay(m_d);
    }

    void Send(Window target, const char* type, long l1, long l2, long l3 = 0, long l4 = 0)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(m_d, type, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(m_window);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(m_d, target, False, NoEventMask, &e);
        XFlush(m_d);
    }
    void Enter(Window target, int version, std::vector<const char*> types)
    {
        long l1 = static_cast<long>(version) << 24;
        long t[3] = {0, 0, 0};
        if (types.size() > 3)
        {
            std::vector<Atom> atoms;
            for (const char* name : types)
                atoms.push_back(XInternAtom(m_d, name, False));
            XChangeProperty(m_d, m_window, XInternAtom(m_d, "XdndTypeList", False), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                            static_cast<int>(atoms.size()));
            l1 |= 1;
        }
        else
            for (size_t i = 0; i < types.size(); ++i)
                t[i] = static_cast<long>(XInternAtom(m_d, types[i], False));
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(m_d, "XdndEnter", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(m_window);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = t[0];
        e.xclient.data.l[3] = t[1];
        e.xclient.data.l[4] = t[2];
        XSendEvent(m_d, target, False, NoEventMask, &e);
        XFlush(m_d);
    }
    void Position(Window target, int rootX, int rootY)
    {
        Send(target, "XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
             static_cast<long>(XInternAtom(m_d, "XdndActionCopy", False)));
    }

    // Answers selection requests with `uris`; collects the target's status and finish messages.
    void Serve(const std::string& uris)
    {
        XSync(m_d, False);
        while (XPending(m_d))
        {
            XEvent e;
            XNextEvent(m_d, &e);
            if (e.type == SelectionRequest)
            {
                XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.target == m_uriList)
                {
                    XChangeProperty(m_d, r.requestor, r.property, m_uriList, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(uris.data()),
                                    static_cast<int>(uris.size()));
                    reply.xselection.property = r.property;
                }
                ++m_requests;
                XSendEvent(m_d, r.requestor, False, NoEventMask, &reply);
                XFlush(m_d);
            }
            else if (e.type == ClientMessage)
            {
                char* atom = XGetAtomName(m_d, e.xclient.message_type);
                std::string name = atom ? atom : "";
                if (atom)
                    XFree(atom);
                if (name == "XdndStatus")
                    m_status.push_back((e.xclient.data.l[1] & 1) != 0);
                else if (name == "XdndFinished")
                    m_finished.push_back((e.xclient.data.l[1] & 1) != 0);
            }
        }
    }

    Display* m_d = nullptr;
    Window m_window = 0;
    Atom m_selection = 0;
    Atom m_uriList = 0;
    std::vector<bool> m_status;
    std::vector<bool> m_finished;
    int m_requests = 0;
};

class XdndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (FindXvfb().empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(m_server.Start());
    }
    CServer m_server;
};

TEST_F(XdndTest, ASourceDropsFilesOnTheTargetWindow)
{
    Display* d = XOpenDisplay(m_server.Name().c_str());
    ASSERT_TRUE(d);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    XMapWindow(d, w);
    XSync(d, False);
    std::vector<std::pair<POINT, Paths>> drops;
    w32::CXdndTarget target(
        d, w, [](POINT p) { return p.x < 100; },
        [&](POINT p, const Paths& paths) {
            drops.push_back({p, paths});
        });
    target.Advertise();
    CSource source(m_server.Name());
    // The window says it takes drops, protocol version 5.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(source.m_d, w, XInternAtom(source.m_d, "XdndAware", False), 0, 1,
                                 False, XA_ATOM, &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(*reinterpret_cast<Atom*>(data), 5u);
    XFree(data);

    const std::string uris =
        "file:///tmp/a%20b.tif\r\n# c\r\nfile://localhost/home/x/%C3%BC.pxd\r\n";
    auto exchange = [&]()
    {
        for (int round = 0; round < 20; ++round)
        {
            XSync(d, False);
            while (XPending(d))
            {
                XEvent e;
                XNextEvent(d, &e);
                target.HandleEvent(e);
            }
            source.Serve(uris);
        }
    };
    struct
    {
        const char* name;
        int version;
        std::vector<const char*> types;
        std::vector<POINT> moves;
        std::vector<bool> status;
        bool dropped;
    } cases[] = {
        {"accepted", 5, {"text/uri-list"}, {{150, 20}, {50, 20}}, {false, true}, true},
        {"type list on the source",
         5,
         {"text/plain", "image/png", "STRING", "text/uri-list"},
         {{60, 30}},
         {true},
         true},
        {"version 3", 3, {"text/uri-list"}, {{10, 10}}, {true}, true},
        {"outside the accepting part", 5, {"text/uri-list"}, {{150, 20}}, {false}, false},
        {"no file list offered", 5, {"text/plain"}, {{50, 20}}, {false}, false},
        {"a version too old", 2, {"text/uri-list"}, {{50, 20}}, {}, false},
    };
    for (const auto& c : cases)
    {
        drops.clear();
        source.m_status.clear();
        source.m_finished.clear();
        source.m_requests = 0;
        source.Enter(w, c.version, c.types);
        for (POINT p : c.moves)
        {
            source.Position(w, p.x, p.y);
            exchange();
        }
        source.Send(w, "XdndDrop", 0, CurrentTime);
        exchange();
        EXPECT_EQ(source.m_status, c.status) << c.name;
        if (c.dropped)
        {
            ASSERT_EQ(drops.size(), 1u) << c.name;
            EXPECT_EQ(drops[0].second, (Paths{"/tmp/a b.tif", "/home/x/\xC3\xBC.pxd"})) << c.name;
            EXPECT_EQ(drops[0].first.x, c.moves.back().x);
            EXPECT_EQ(drops[0].first.y, c.moves.back().y);
            EXPECT_EQ(source.m_finished, std::vector<bool>{true}) << c.name;
            EXPECT_EQ(source.m_requests, 1) << c.name;
        }
        else
        {
            EXPECT_TRUE(drops.empty()) << c.name;
            EXPECT_EQ(source.m_requests, 0) << c.name;
            if (c.version >= 3)
            {
                EXPECT_EQ(source.m_finished, std::vector<bool>{false}) << c.name;
            }
        }
    }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
}

TEST_F(XdndTest, ADropOnTheHostWindowReachesTheWindowThatTakesFiles)
{
    std::vector<std::string> received;
    static std::vector<std::string>* sink = nullptr;
    sink = &received;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT
    {
        if (message == WM_DROPFILES)
        {
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < n; ++i)
            {
                char name[256];
                if (DragQueryFileA(drop, i, name, sizeof(name)))
                    sink->push_back(name);
            }
            DragFinish(drop);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "XdndTestFrame";
    RegisterClassA(&wc);
    w32::HarnessReset();
    w32::SetCurrentHost(w32::CreateX11Host(m_server.Name().c_str()));
    ASSERT_STREQ(w32::CurrentHost().Name(), "x11");
    HWND frame = CreateWindowExA(0, "XdndTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    DragAcceptFiles(frame, TRUE);
    CSource source(m_server.Name());
    // The host's window is the one the target put XdndAware on.
    Window root = DefaultRootWindow(source.m_d), parent = 0, *children = nullptr, host = 0;
    unsigned count = 0;
    XQueryTree(source.m_d, root, &root, &parent, &children, &count);
    Atom aware = XInternAtom(source.m_d, "XdndAware", False);
    for (unsigned i = 0; i < count && !host; ++i)
    {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(source.m_d, children[i], aware, 0, 1, False, XA_ATOM, &type, &format,
                               &n, &after, &data) == Success &&
            n == 1)
            host = children[i];
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    ASSERT_NE(host, 0u);
    int hx = 0, hy = 0;
    Window child = 0;
    XTranslateCoordinates(source.m_d, host, root, 0, 0, &hx, &hy, &child);
    auto pump = [&]()
    {
        for (int round = 0; round < 20; ++round)
        {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            source.Serve("file:///tmp/one.tif\r\nfile:///tmp/two.pxd\r\n");
            usleep(2000);
        }
    };
    source.Enter(host, 5, {"text/uri-list"});
    source.Position(host, hx + 150, hy + 120); // inside the frame
    pump();
    source.Send(host, "XdndDrop", 0, CurrentTime);
    pump();
    EXPECT_EQ(received, (std::vector<std::string>{"/tmp/one.tif", "/tmp/two.pxd"}));
    EXPECT_EQ(source.m_finished, std::vector<bool>{true});
    // Over the desktop nothing takes the files.
    received.clear();
    source.m_status.clear();
    source.Enter(host, 5, {"text/uri-list"});
    source.Position(host, hx + 5, hy + 5);
    pump();
    EXPECT_EQ(source.m_status, std::vector<bool>{false});
    source.Send(host, "XdndLeave", 0, 0);
    XSync(source.m_d, False); // handled by the server before the host's window goes
    DestroyWindow(frame);
    w32::SetX11EventHook(nullptr);
    w32::SetCurrentHost(nullptr);
    w32::HarnessReset();
}

} // namespace
