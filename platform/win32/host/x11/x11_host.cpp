// The x11 host: one X window showing the virtual screen. Its size is the screen's size, which
// it makes the desktop's work area unless the program chose one; resizing it resizes the
// screen. Pointer and keys become host events.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/host/host.h"

namespace w32
{

void TakeQueuedHostEvents(std::vector<HostEvent>& out, size_t maxEvents);

namespace
{

UINT VirtualKeyFromKeysym(KeySym k)
{
    if (k >= XK_a && k <= XK_z)
        return static_cast<UINT>('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z)
        return static_cast<UINT>('A' + (k - XK_A));
    if (k >= XK_0 && k <= XK_9)
        return static_cast<UINT>('0' + (k - XK_0));
    if (k >= XK_F1 && k <= XK_F24)
        return static_cast<UINT>(VK_F1 + (k - XK_F1));
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return static_cast<UINT>(VK_NUMPAD0 + (k - XK_KP_0));
    switch (k)
    {
    case XK_BackSpace:
        return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return VK_TAB;
    case XK_Return:
    case XK_KP_Enter:
        return VK_RETURN;
    case XK_Escape:
        return VK_ESCAPE;
    case XK_space:
        return VK_SPACE;
    case XK_Prior:
    case XK_KP_Prior:
        return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next:
        return VK_NEXT;
    case XK_End:
    case XK_KP_End:
        return VK_END;
    case XK_Home:
    case XK_KP_Home:
        return VK_HOME;
    case XK_Left:
    case XK_KP_Left:
        return VK_LEFT;
    case XK_Up:
    case XK_KP_Up:
        return VK_UP;
    case XK_Right:
    case XK_KP_Right:
        return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down:
        return VK_DOWN;
    case XK_Insert:
    case XK_KP_Insert:
        return VK_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
        return VK_DELETE;
    case XK_Shift_L:
    case XK_Shift_R:
        return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
        return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return VK_MENU;
    case XK_Caps_Lock:
        return VK_CAPITAL;
    case XK_Num_Lock:
        return VK_NUMLOCK;
    case XK_Scroll_Lock:
        return VK_SCROLL;
    case XK_Pause:
        return VK_PAUSE;
    case XK_Print:
        return VK_SNAPSHOT;
    case XK_KP_Multiply:
        return VK_MULTIPLY;
    case XK_KP_Add:
        return VK_ADD;
    case XK_KP_Subtract:
        return VK_SUBTRACT;
    case XK_KP_Decimal:
        return VK_DECIMAL;
    case XK_KP_Divide:
        return VK_DIVIDE;
    case XK_semicolon:
    case XK_colon:
        return VK_OEM_1;
    case XK_equal:
    case XK_plus:
        return VK_OEM_PLUS;
    case XK_comma:
    case XK_less:
        return VK_OEM_COMMA;
    case XK_minus:
    case XK_underscore:
        return VK_OEM_MINUS;
    case XK_period:
    case XK_greater:
        return VK_OEM_PERIOD;
    case XK_slash:
    case XK_question:
        return VK_OEM_2;
    case XK_grave:
    case XK_asciitilde:
        return VK_OEM_3;
    case XK_bracketleft:
    case XK_braceleft:
        return VK_OEM_4;
    case XK_backslash:
    case XK_bar:
        return VK_OEM_5;
    case XK_bracketright:
    case XK_braceright:
        return VK_OEM_6;
    case XK_apostrophe:
    case XK_quotedbl:
        return VK_OEM_7;
    case XK_Super_L:
        return VK_LWIN;
    case XK_Super_R:
        return VK_RWIN;
    case XK_Menu:
        return VK_APPS;
    default:
        return 0;
    }
}

// Room left around the screen window when the desktop names no work area: a window manager's
// frame and a panel fit beside it.
constexpr int WORK_AREA_MARGIN = 48;
constexpr int SMALLEST_SCREEN_WIDTH = 640;
constexpr int SMALLEST_SCREEN_HEIGHT = 480;

// The part of the root window a desktop leaves to programs (its panels and docks outside):
// _NET_WORKAREA of the current desktop, else the root window less a margin.
RECT WorkArea(Display* display, int screen)
{
    Window root = RootWindow(display, screen);
    const int rootWidth = DisplayWidth(display, screen);
    const int rootHeight = DisplayHeight(display, screen);
    RECT area{0, 0, std::max(1, rootWidth - WORK_AREA_MARGIN),
              std::max(1, rootHeight - WORK_AREA_MARGIN)};
    auto cardinals = [&](const char* name, std::vector<long>* out)
    {
        Atom atom = XInternAtom(display, name, True);
        if (atom == None)
            return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int got = XGetWindowProperty(display, root, atom, 0, 1024, False, XA_CARDINAL,
                                           &type, &format, &count, &after, &data);
        bool ok = got == Success && type == XA_CARDINAL && format == 32 && data;
        if (ok)
        {
            // Format 32 comes as longs, whatever their width.
            const long* values = reinterpret_cast<const long*>(data);
            out->assign(values, values + count);
        }
        if (data)
            XFree(data);
        return ok;
    };
    std::vector<long> areas, current;
    if (!cardinals("_NET_WORKAREA", &areas) || areas.size() < 4)
        return area;
    size_t desktop = 0;
    if (cardinals("_NET_CURRENT_DESKTOP", &current) && !current.empty() && current[0] >= 0 &&
        (static_cast<size_t>(current[0]) + 1) * 4 <= areas.size())
        desktop = static_cast<size_t>(current[0]);
    const long* a = &areas[desktop * 4];
    // A work area that does not lie on the root window is taken as damaged.
    if (a[0] < 0 || a[1] < 0 || a[2] <= 0 || a[3] <= 0 || a[0] + a[2] > rootWidth ||
        a[1] + a[3] > rootHeight)
        return area;
    return RECT{static_cast<LONG>(a[0]), static_cast<LONG>(a[1]), static_cast<LONG>(a[0] + a[2]),
                static_cast<LONG>(a[1] + a[3])};
}

std::string Latin1ToUtf8(const char* text, int length)
{
    std::string out;
    for (int i = 0; i < length; ++i)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

class CX11Host : public IHost
{
public:
    explicit CX11Host(Display* display) : m_display(display)
    {
        int s = DefaultScreen(m_display);
        // A screen whose size nobody chose takes the desktop's work area.
        RECT area{0, 0, 0, 0};
        if (!ScreenSizeChosen())
        {
            area = WorkArea(m_display, s);
            SetScreenSize(std::max<int>(area.right - area.left, SMALLEST_SCREEN_WIDTH),
                          std::max<int>(area.bottom - area.top, SMALLEST_SCREEN_HEIGHT));
        }
        Surface& screen = ScreenSurface();
        m_visual = DefaultVisual(m_display, s);
        m_depth = DefaultDepth(m_display, s);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, s), area.left, area.top,
                                       static_cast<unsigned>(screen.m_width),
                                       static_cast<unsigned>(screen.m_height), 0,
                                       BlackPixel(m_display, s), BlackPixel(m_display, s));
        XSizeHints* hints = XAllocSizeHints();
        if (hints)
        {
            // The window manager is asked to keep it where the work area begins.
            hints->flags = PPosition | PSize;
            hints->x = area.left;
            hints->y = area.top;
            hints->width = screen.m_width;
            hints->height = screen.m_height;
            XSetWMNormalHints(m_display, m_window, hints);
            XFree(hints);
        }
        XStoreName(m_display, m_window, "kiln-paperset screen");
        XSelectInput(m_display, m_window,
                     ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                         ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
        m_deleteAtom = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(m_display, m_window, &m_deleteAtom, 1);
        m_gc = XCreateGC(m_display, m_window, 0, nullptr);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        m_width = screen.m_width;
        m_height = screen.m_height;
        m_direct = m_depth >= 24 && m_visual->red_mask == 0xFF0000 &&
                   m_visual->green_mask == 0x00FF00 && m_visual->blue_mask == 0x0000FF;
        EventHookChanged();
    }

    void EventHookChanged() override
    {
        if (X11EventHook hook = GetX11EventHook())
            hook(m_display, m_window, nullptr);
    }

    ~CX11Host() override
    {
        for (auto& c : m_cursors)
            XFreeCursor(m_display, c.second);
        XFreeGC(m_display, m_gc);
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

    const char* Name() const override { return "x11"; }

    void Poll(std::vector<HostEvent>& out, size_t maxEvents) override
    {
        TakeQueuedHostEvents(out, maxEvents);
        while (out.size() < maxEvents && XPending(m_display))
        {
            XEvent e;
            XNextEvent(m_display, &e);
            X11EventHook hook = GetX11EventHook();
            if (hook && hook(m_display, m_window, &e))
                continue;
            Translate(e, out);
        }
    }

    bool Wait(int timeoutMs) override
    {
        if (m_presentPending && timeoutMs != 0)
            Show();
        if (QueuedHostEventCount() > 0 || XPending(m_display))
            return true;
        pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0},
                         {GetHostWakeDescriptor(), POLLIN, 0}};
        poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
        return true;
    }

    void Present() override
    {
        Surface& screen = ScreenSurface();
        if (!m_exposed && screen.m_changeCount == m_shownCount)
            return;
        // A program that draws between every peek at its queue would otherwise send the whole
        // screen each time; about sixty pictures a second are plenty, and waiting shows the rest.
        auto now = std::chrono::steady_clock::now();
        if (!m_exposed && now - m_lastShown < std::chrono::milliseconds(15))
        {
            m_presentPending = true;
            return;
        }
        Show();
    }

    void Flush() override
    {
        Surface& screen = ScreenSurface();
        if (m_exposed || m_presentPending || screen.m_changeCount != m_shownCount)
            Show();
    }

    void Show()
    {
        Surface& screen = ScreenSurface();
        m_presentPending = false;
        m_lastShown = std::chrono::steady_clock::now();
        m_exposed = false;
        m_shownCount = screen.m_changeCount;
        int w = screen.m_width;
        int h = screen.m_height;
        if (w <= 0 || h <= 0)
            return;
        char* data;
        if (m_direct)
            data = reinterpret_cast<char*>(screen.m_pixels.data());
        else
        {
            // Another visual: convert through XPutPixel.
            m_converted.assign(static_cast<size_t>(w) * h * 4, 0);
            data = m_converted.data();
        }
        XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap,
                                     0, data, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                     32, m_direct ? screen.m_stride * 4 : w * 4);
        if (!image)
            return;
        if (!m_direct)
        {
            for (int y = 0; y < h; ++y)
            {
                const uint32_t* row = screen.Row(y);
                for (int x = 0; x < w; ++x)
                {
                    uint32_t p = row[x];
                    XColor c;
                    c.red = static_cast<unsigned short>(((p >> 16) & 0xFF) * 257);
                    c.green = static_cast<unsigned short>(((p >> 8) & 0xFF) * 257);
                    c.blue = static_cast<unsigned short>((p & 0xFF) * 257);
                    unsigned long pixel = PixelFor(c);
                    XPutPixel(image, x, y, pixel);
                }
            }
        }
        XPutImage(m_display, m_window, m_gc, image, 0, 0, 0, 0, static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
        image->data = nullptr; // the pixels are not the image's to free
        XDestroyImage(image);
        XFlush(m_display);
    }

    void Beep() override
    {
        XBell(m_display, 0);
        XFlush(m_display);
    }

    void SetCursorShape(int id) override
    {
        unsigned shape = XC_left_ptr;
        switch (id)
        {
        case 0:
            SetBlankCursor();
            return;
        case 32513:
            shape = XC_xterm;
            break;
        case 32514:
        case 32650:
            shape = XC_watch;
            break;
        case 32515:
            shape = XC_crosshair;
            break;
        case 32516:
            shape = XC_sb_up_arrow;
            break;
        case 32640:
        case 32646:
            shape = XC_fleur;
            break;
        case 32642:
            shape = XC_bottom_right_corner;
            break;
        case 32643:
            shape = XC_bottom_left_corner;
            break;
        case 32644:
            shape = XC_sb_h_double_arrow;
            break;
        case 32645:
            shape = XC_sb_v_double_arrow;
            break;
        case 32648:
            shape = XC_X_cursor;
            break;
        case 32651:
            shape = XC_question_arrow;
            break;
        default:
            break;
        }
        auto it = m_cursors.find(shape);
        if (it == m_cursors.end())
            it = m_cursors.emplace(shape, XCreateFontCursor(m_display, shape)).first;
        XDefineCursor(m_display, m_window, it->second);
        XFlush(m_display);
    }

private:
    unsigned long PixelFor(XColor& c)
    {
        // TrueColor visuals of other layouts: place each channel by its mask.
        auto place = [](unsigned long mask, unsigned short value) -> unsigned long
        {
            if (!mask)
                return 0;
            int shift = 0;
            while (!((mask >> shift) & 1))
                ++shift;
            int bits = 0;
            while ((mask >> (shift + bits)) & 1)
                ++bits;
            return (static_cast<unsigned long>(value >> (16 - bits)) << shift) & mask;
        };
        return place(m_visual->red_mask, c.red) | place(m_visual->green_mask, c.green) |
               place(m_visual->blue_mask, c.blue);
    }

    void SetBlankCursor()
    {
        static char empty[8] = {};
        Pixmap p = XCreateBitmapFromData(m_display, m_window, empty, 8, 8);
        XColor black{};
        Cursor c = XCreatePixmapCursor(m_display, p, p, &black, &black, 0, 0);
        XDefineCursor(m_display, m_window, c);
        XFreeCursor(m_display, c);
        XFreePixmap(m_display, p);
        XFlush(m_display);
    }

    void Translate(XEvent& e, std::vector<HostEvent>& out)
    {
        HostEvent h;
        h.m_time = GetTickCount();
        switch (e.type)
        {
        case Expose:
            m_exposed = true;
            return;
        case ConfigureNotify:
            if (e.xconfigure.width != m_width || e.xconfigure.height != m_height)
            {
                m_width = e.xconfigure.width;
                m_height = e.xconfigure.height;
                h.m_kind = HostEventKind::ScreenResized;
                h.m_point = POINT{m_width, m_height};
                m_exposed = true;
                out.push_back(h);
            }
            return;
        case ClientMessage:
            if (static_cast<Atom>(e.xclient.data.l[0]) == m_deleteAtom)
            {
                h.m_kind = HostEventKind::CloseRequested;
                out.push_back(h);
            }
            return;
        case MotionNotify:
            h.m_kind = HostEventKind::MouseMove;
            h.m_point = POINT{e.xmotion.x, e.xmotion.y};
            out.push_back(h);
            return;
        case ButtonPress:
        case ButtonRelease:
        {
            h.m_point = POINT{e.xbutton.x, e.xbutton.y};
            unsigned b = e.xbutton.button;
            if (b == Button4 || b == Button5)
            {
                if (e.type == ButtonPress)
                {
                    h.m_kind = HostEventKind::Wheel;
                    h.m_wheel = b == Button4 ? 120 : -120;
                    out.push_back(h);
                }
                return;
            }
            h.m_kind = e.type == ButtonPress ? HostEventKind::ButtonDown : HostEventKind::ButtonUp;
            h.m_button = b == Button3 ? 1 : b == Button2 ? 2 : 0;
            out.push_back(h);
            return;
        }
        case KeyPress:
        case KeyRelease:
        {
            if (e.type == KeyRelease && XEventsQueued(m_display, QueuedAfterReading))
            {
                // The server's auto-repeat sends release and press at once: keep the key down.
                XEvent next;
                XPeekEvent(m_display, &next);
                if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode &&
                    next.xkey.time == e.xkey.time)
                    return;
            }
            char text[32];
            KeySym sym = 0;
            int n = XLookupString(&e.xkey, text, sizeof(text), &sym, nullptr);
            UINT vk = VirtualKeyFromKeysym(sym);
            if (!vk)
            {
                KeySym base = XLookupKeysym(&e.xkey, 0);
                vk = VirtualKeyFromKeysym(base);
            }
            if (!vk && n <= 0)
                return;
            h.m_kind = e.type == KeyPress ? HostEventKind::KeyDown : HostEventKind::KeyUp;
            h.m_vk = vk ? vk : 0xE7; // a character without a key of its own
            h.m_scan = e.xkey.keycode;
            bool ctrl = (e.xkey.state & ControlMask) != 0;
            if (e.type == KeyPress && n > 0 && !ctrl &&
                static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F)
                h.m_text = Latin1ToUtf8(text, n);
            out.push_back(h);
            return;
        }
        default:
            return;
        }
    }

    Display* m_display;
    Visual* m_visual = nullptr;
    int m_depth = 24;
    Window m_window = 0;
    GC m_gc = nullptr;
    Atom m_deleteAtom = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_direct = false;
    bool m_exposed = true;
    uint64_t m_shownCount = ~0ull;
    bool m_presentPending = false;
    std::chrono::steady_clock::time_point m_lastShown{};
    std::vector<char> m_converted;
    std::map<unsigned, Cursor> m_cursors;
};

} // namespace

std::unique_ptr<IHost> CreateX11Host(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    return std::make_unique<CX11Host>(display);
}

} // namespace w32
