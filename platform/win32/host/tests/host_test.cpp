// The hosts: the headless queue, the choice of host, and the x11 host against a real X server
// (Xvfb, started here on a free display and stopped after).
#include "platform/win32/testing/xvfb_server.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/host/host.h"

namespace
{

using w32::HostEvent;
using w32::HostEventKind;

HostEvent Move(int x, int y)
{
    HostEvent e;
    e.m_kind = HostEventKind::MouseMove;
    e.m_point = POINT{x, y};
    return e;
}

TEST(HeadlessHost, DeliversQueuedEventsOldestFirstAndNeverWaitsForMore)
{
    w32::ClearQueuedHostEvents();
    auto host = w32::CreateHeadlessHost();
    EXPECT_STREQ(host->Name(), "headless");
    EXPECT_FALSE(host->Wait(1000)) << "nothing can arrive by waiting";
    w32::QueueHostEvent(Move(1, 1));
    w32::QueueHostEvent(Move(2, 2));
    w32::QueueHostEvent(Move(3, 3));
    EXPECT_TRUE(host->Wait(-1)) << "events are waiting";
    std::vector<HostEvent> out;
    host->Poll(out, 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].m_point.x, 1);
    EXPECT_EQ(out[1].m_point.x, 2);
    EXPECT_EQ(w32::QueuedHostEventCount(), 1u);
    host->Poll(out, 10);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].m_point.x, 3);
    host->Present(); // nothing to show, nothing to fail
}

TEST(HostChoice, TheTestEnvironmentGetsTheHeadlessHost)
{
    const char* choice = std::getenv("WIN32_HOST");
    if (!choice || std::string(choice) != "headless")
        GTEST_SKIP() << "WIN32_HOST is not headless here";
    EXPECT_TRUE(w32::HostIsHeadless());
}

Window FindScreenWindow(Display* d)
{
    Window root = DefaultRootWindow(d);
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &count))
    {
        for (unsigned i = 0; i < count && !found; ++i)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        if (children)
            XFree(children);
    }
    return found;
}

std::vector<HostEvent> PollUntil(w32::IHost& host, size_t count)
{
    std::vector<HostEvent> out;
    for (int attempt = 0; attempt < 100 && out.size() < count; ++attempt)
    {
        host.Wait(50);
        host.Poll(out, 64);
    }
    return out;
}

void SendEvent(Display* d, Window w, XEvent& e, long mask)
{
    XSendEvent(d, w, False, mask, &e);
    XFlush(d);
}

TEST(X11Host, ShowsTheScreenThroughTheServerAndTurnsItsEventsIntoInput)
{
    if (w32test::FindXvfb().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    w32test::CXvfbServer server;
    ASSERT_TRUE(server.Start(640, 480));
    w32::ClearQueuedHostEvents();

    w32::SetScreenSize(320, 240);
    w32::Surface& screen = w32::ScreenSurface();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            screen.Row(y)[x] = 0xFF0000; // red, in the surface's 0x00RRGGBB
    screen.Row(100)[200] = 0x0000FF;
    screen.MarkChanged();

    auto host = w32::CreateX11Host(server.Name().c_str());
    ASSERT_TRUE(host);
    EXPECT_STREQ(host->Name(), "x11");
    host->Present();

    Display* d = XOpenDisplay(server.Name().c_str());
    ASSERT_TRUE(d);
    XSync(d, False);
    Window w = FindScreenWindow(d);
    ASSERT_NE(w, 0u);
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    EXPECT_EQ(a.width, 320) << "the window is the screen's size";
    EXPECT_EQ(a.height, 240);

    auto pixelAt = [&](int x, int y) -> unsigned long
    {
        XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    };
    EXPECT_EQ(pixelAt(10, 10), 0xFF0000ul);
    EXPECT_EQ(pixelAt(200, 100), 0x0000FFul);

    // Only a change of the surface is shown again.
    screen.Row(50)[50] = 0x00FF00;
    screen.MarkChanged();
    host->Present();
    host->Wait(1); // a change shown moments ago may wait for the next pause
    XSync(d, False);
    EXPECT_EQ(pixelAt(50, 50), 0x00FF00ul);

    XEvent e{};
    e.xbutton.type = ButtonPress;
    e.xbutton.display = d;
    e.xbutton.window = w;
    e.xbutton.x = 15;
    e.xbutton.y = 25;
    e.xbutton.button = Button3;
    e.xbutton.same_screen = True;
    SendEvent(d, w, e, ButtonPressMask);
    std::vector<HostEvent> got = PollUntil(*host, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].m_kind, HostEventKind::ButtonDown);
    EXPECT_EQ(got[0].m_button, 1) << "the right button";
    EXPECT_EQ(got[0].m_point.x, 15);
    EXPECT_EQ(got[0].m_point.y, 25);

    struct KeyCase
    {
        KeySym sym;
        UINT vk;
        const char* text;
    };
    const KeyCase keys[] = {{XK_F5, VK_F5, ""},
                            {XK_Alt_L, VK_MENU, ""},
                            {XK_a, 'A', "a"},
                            {XK_Return, VK_RETURN, ""},
                            {XK_Left, VK_LEFT, ""}};
    for (const KeyCase& k : keys)
    {
        KeyCode code = XKeysymToKeycode(d, k.sym);
        if (!code)
            continue; // the server's keymap lacks it
        XEvent key{};
        key.xkey.type = KeyPress;
        key.xkey.display = d;
        key.xkey.window = w;
        key.xkey.keycode = code;
        key.xkey.same_screen = True;
        SendEvent(d, w, key, KeyPressMask);
        got = PollUntil(*host, 1);
        ASSERT_EQ(got.size(), 1u) << k.sym;
        EXPECT_EQ(got[0].m_kind, HostEventKind::KeyDown);
        EXPECT_EQ(got[0].m_vk, k.vk) << k.sym;
        EXPECT_EQ(got[0].m_text, k.text) << k.sym;
    }

    XResizeWindow(d, w, 400, 300);
    XFlush(d);
    got = PollUntil(*host, 1);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().m_kind, HostEventKind::ScreenResized);
    EXPECT_EQ(got.back().m_point.x, 400);
    EXPECT_EQ(got.back().m_point.y, 300);

    // A request of another process, on the wake descriptor, ends a wait without any X event.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    got.clear();
    host->Poll(got, 64);
    w32::SetHostWakeDescriptor(pipeFds[0]);
    EXPECT_EQ(w32::GetHostWakeDescriptor(), pipeFds[0]);
    EXPECT_TRUE(host->Wait(-1)) << "returns although the server sent nothing";
    w32::SetHostWakeDescriptor(-1);
    close(pipeFds[0]);
    close(pipeFds[1]);

    XCloseDisplay(d);
    host.reset();
    server.Stop();
    w32::SetScreenSize(1024, 768);
}

// Where the screen window opens on a desktop: the work area the desktop names for its current
// desktop, else the root window less a margin; a screen size the program chose stays.
TEST(X11Host, AScreenNobodySizedCoversTheDesktopsWorkArea)
{
    if (w32test::FindXvfb().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    w32test::CXvfbServer server;
    ASSERT_TRUE(server.Start(1000, 800));
    Display* d = XOpenDisplay(server.Name().c_str());
    ASSERT_TRUE(d);
    Window root = DefaultRootWindow(d);
    Atom workArea = XInternAtom(d, "_NET_WORKAREA", False);
    Atom current = XInternAtom(d, "_NET_CURRENT_DESKTOP", False);
    const long areas[8] = {0, 0, 1000, 800, 30, 20, 900, 700};
    const long second = 1;
    XChangeProperty(d, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(areas), 8);
    XChangeProperty(d, root, current, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&second), 1);
    XSync(d, False);

    struct CCase
    {
        const char* what;
        bool hint;
        int x, y, width, height;
    };
    const CCase cases[] = {
        {"the current desktop's work area", true, 30, 20, 900, 700},
        {"no work area named: the root less a margin", false, 0, 0, 952, 752},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.hint)
        {
            XDeleteProperty(d, root, workArea);
            XSync(d, False);
        }
        w32::ForgetScreenSizeChoice();
        auto host = w32::CreateX11Host(server.Name().c_str());
        ASSERT_TRUE(host);
        XSync(d, False);
        Window w = FindScreenWindow(d);
        ASSERT_NE(w, 0u);
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.height, c.height);
        EXPECT_EQ(w32::ScreenSurface().m_width, c.width) << "the screen takes the window's size";
        EXPECT_EQ(w32::ScreenSurface().m_height, c.height);
        EXPECT_TRUE(w32::ScreenSizeChosen());

        // A change held back for the next pause is shown at once by a flush.
        host->Present();
        w32::Surface& screen = w32::ScreenSurface();
        screen.Row(5)[5] = 0x00FF00;
        screen.MarkChanged();
        host->Present();
        host->Flush();
        XSync(d, False);
        XImage* image = XGetImage(d, w, 5, 5, 1, 1, AllPlanes, ZPixmap);
        ASSERT_TRUE(image);
        EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0x00FF00ul);
        XDestroyImage(image);
        host.reset();
        XSync(d, False);
    }
    XCloseDisplay(d);
    server.Stop();
    w32::SetScreenSize(1024, 768);
}

} // namespace
