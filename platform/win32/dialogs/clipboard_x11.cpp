// The clipboard's x11 side: the program's text and pictures offered to other programs through
// the CLIPBOARD selection (UTF-8 text, image/png, image/bmp, with INCR for large pictures), and
// theirs taken when another program owns it. It keeps its own connection to the display, so
// the screen host stays out of it; while it owns the selection a thread timer answers requests.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <sys/select.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/win32/dialogs/clipboard_internal.h"
#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/host/host.h"

namespace w32
{

namespace
{

constexpr int FETCH_TIMEOUT_MS = 1500;
constexpr size_t MAX_FETCH_BYTES = size_t{512} << 20;
constexpr UINT SERVE_INTERVAL_MS = 50;

// One large answer going out piece by piece (the INCR protocol).
struct CTransfer
{
    Window m_requestor = 0;
    Atom m_property = 0;
    Atom m_type = 0;
    std::vector<BYTE> m_data;
    size_t m_sent = 0;
    bool m_done = false;
};

struct CX11Clipboard
{
    Display* m_display = nullptr;
    Window m_window = 0;
    bool m_tried = false;
    bool m_owned = false;
    Time m_ownedAt = CurrentTime;
    std::string m_text;
    std::vector<BYTE> m_dib;
    std::vector<BYTE> m_png; // made on the first request
    bool m_pngMade = false;
    std::vector<CTransfer> m_transfers;
    UINT_PTR m_timer = 0;
    Atom m_clipboard = 0, m_targets = 0, m_utf8 = 0, m_textAtom = 0, m_textPlain = 0,
         m_textPlainUtf8 = 0, m_pngAtom = 0, m_bmp = 0, m_incr = 0, m_property = 0, m_timestamp = 0,
         m_multiple = 0;
};

CX11Clipboard& X()
{
    static auto* x = new CX11Clipboard();
    return *x;
}

void CloseDisplay()
{
    CX11Clipboard& x = X();
    if (x.m_timer)
    {
        KillTimer(nullptr, x.m_timer);
        x.m_timer = 0;
    }
    if (x.m_display)
    {
        if (x.m_window)
            XDestroyWindow(x.m_display, x.m_window);
        XCloseDisplay(x.m_display);
    }
    x.m_display = nullptr;
    x.m_window = 0;
    x.m_owned = false;
    x.m_transfers.clear();
}

bool Connect(const char* name)
{
    CX11Clipboard& x = X();
    Display* d = XOpenDisplay(name);
    if (!d)
        return false;
    x.m_display = d;
    x.m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, x.m_window, PropertyChangeMask);
    x.m_clipboard = XInternAtom(d, "CLIPBOARD", False);
    x.m_targets = XInternAtom(d, "TARGETS", False);
    x.m_utf8 = XInternAtom(d, "UTF8_STRING", False);
    x.m_textAtom = XInternAtom(d, "TEXT", False);
    x.m_textPlain = XInternAtom(d, "text/plain", False);
    x.m_textPlainUtf8 = XInternAtom(d, "text/plain;charset=utf-8", False);
    x.m_pngAtom = XInternAtom(d, "image/png", False);
    x.m_bmp = XInternAtom(d, "image/bmp", False);
    x.m_incr = XInternAtom(d, "INCR", False);
    x.m_property = XInternAtom(d, "W32_CLIPBOARD", False);
    x.m_timestamp = XInternAtom(d, "TIMESTAMP", False);
    x.m_multiple = XInternAtom(d, "MULTIPLE", False);
    return true;
}

// The display of the x11 host, opened on first use; none on the headless screen.
bool Ready()
{
    CX11Clipboard& x = X();
    if (x.m_display)
        return true;
    if (x.m_tried || HostIsHeadless())
        return false;
    x.m_tried = true;
    return Connect(nullptr);
}

size_t MaxChunk(Display* d)
{
    long units = XExtendedMaxRequestSize(d);
    if (units <= 0)
        units = XMaxRequestSize(d);
    size_t bytes = static_cast<size_t>(units) * 4;
    return std::max<size_t>(4096,
                            std::min<size_t>(bytes > 1024 ? bytes - 1024 : bytes, 256 * 1024));
}

void HandleEvent(XEvent& e);

// Waits for an event of the clipboard window that `match` accepts, answering requests of
// other programs meanwhile; false after the time-out.
template <typename Match>
bool WaitFor(XEvent* out, Match match, int timeoutMs)
{
    CX11Clipboard& x = X();
    auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        while (XPending(x.m_display))
        {
            XEvent e;
            XNextEvent(x.m_display, &e);
            if (match(e))
            {
                *out = e;
                return true;
            }
            HandleEvent(e);
        }
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
        if (elapsed >= timeoutMs)
            return false;
        int fd = ConnectionNumber(x.m_display);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0,
                   static_cast<suseconds_t>(std::min<long long>(50, timeoutMs - elapsed) * 1000)};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
}

Time ServerTime()
{
    CX11Clipboard& x = X();
    unsigned char nothing = 0;
    XChangeProperty(x.m_display, x.m_window, x.m_property, XA_STRING, 8, PropModeAppend, &nothing,
                    0);
    XEvent e;
    bool got = WaitFor(
        &e,
        [&](const XEvent& ev)
        {
            return ev.type == PropertyNotify && ev.xproperty.window == x.m_window &&
                   ev.xproperty.atom == x.m_property;
        },
        500);
    return got ? e.xproperty.time : CurrentTime;
}

// Reads and deletes a property of our window, following INCR when the owner sends in pieces.
bool ReadProperty(Atom* type, std::vector<BYTE>* data)
{
    CX11Clipboard& x = X();
    data->clear();
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(x.m_display, x.m_window, x.m_property, 0, 0x1FFFFFFF, True,
                           AnyPropertyType, &actualType, &format, &count, &after,
                           &bytes) != Success)
        return false;
    size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    if (actualType == x.m_incr)
    {
        if (bytes)
            XFree(bytes);
        for (;;)
        {
            XEvent e;
            if (!WaitFor(
                    &e,
                    [&](const XEvent& ev)
                    {
                        return ev.type == PropertyNotify && ev.xproperty.window == x.m_window &&
                               ev.xproperty.atom == x.m_property &&
                               ev.xproperty.state == PropertyNewValue;
                    },
                    FETCH_TIMEOUT_MS))
                return false;
            unsigned char* piece = nullptr;
            if (XGetWindowProperty(x.m_display, x.m_window, x.m_property, 0, 0x1FFFFFFF, True,
                                   AnyPropertyType, &actualType, &format, &count, &after,
                                   &piece) != Success)
                return false;
            size_t n = count * (format == 32 ? sizeof(long) : static_cast<size_t>(format / 8));
            if (piece && n)
            {
                if (data->size() + n > MAX_FETCH_BYTES)
                {
                    XFree(piece);
                    return false;
                }
                data->insert(data->end(), piece, piece + n);
            }
            if (piece)
                XFree(piece);
            if (n == 0)
                break;
        }
        *type = actualType;
        return true;
    }
    if (bytes && count)
    {
        size_t n = count * unit;
        if (n <= MAX_FETCH_BYTES)
            data->assign(bytes, bytes + n);
    }
    if (bytes)
        XFree(bytes);
    *type = actualType;
    return actualType != None;
}

bool Convert(Atom target, Atom* type, std::vector<BYTE>* data)
{
    CX11Clipboard& x = X();
    XDeleteProperty(x.m_display, x.m_window, x.m_property);
    XConvertSelection(x.m_display, x.m_clipboard, target, x.m_property, x.m_window, CurrentTime);
    XFlush(x.m_display);
    XEvent e;
    if (!WaitFor(
            &e,
            [&](const XEvent& ev)
            { return ev.type == SelectionNotify && ev.xselection.requestor == x.m_window; },
            FETCH_TIMEOUT_MS))
        return false;
    if (e.xselection.property == None)
        return false;
    return ReadProperty(type, data);
}

std::string Latin1FromUtf8(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();)
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
        {
            out.push_back(static_cast<char>(c));
            ++i;
        }
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size())
        {
            unsigned v = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            out.push_back(v < 0x100 ? static_cast<char>(v) : '?');
            i += 2;
        }
        else
        {
            out.push_back('?');
            ++i;
            while (i < s.size() && IsUtf8Continuation(static_cast<unsigned char>(s[i])))
                ++i;
        }
    }
    return out;
}

std::string Utf8FromLatin1(const std::vector<BYTE>& s)
{
    std::string out;
    for (BYTE c : s)
    {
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

const std::vector<BYTE>& PngOfOffer()
{
    CX11Clipboard& x = X();
    if (!x.m_pngMade)
    {
        x.m_pngMade = true;
        int w = 0, h = 0;
        std::vector<BYTE> rgb;
        if (DibToRgb(x.m_dib.data(), x.m_dib.size(), &w, &h, &rgb))
            EncodePng(w, h, rgb.data(), &x.m_png);
    }
    return x.m_png;
}

// Puts an answer on the requestor's property, whole or by INCR when it is large.
void Answer(Window requestor, Atom property, Atom type, int format, const BYTE* data, size_t size)
{
    CX11Clipboard& x = X();
    size_t chunk = MaxChunk(x.m_display);
    if (format != 8 || size <= chunk)
    {
        int items = static_cast<int>(format == 32 ? size / sizeof(long) : size / (format / 8));
        XChangeProperty(x.m_display, requestor, property, type, format, PropModeReplace, data,
                        items);
        return;
    }
    CTransfer t;
    t.m_requestor = requestor;
    t.m_property = property;
    t.m_type = type;
    t.m_data.assign(data, data + size);
    XSelectInput(x.m_display, requestor, PropertyChangeMask);
    long total = static_cast<long>(size);
    XChangeProperty(x.m_display, requestor, property, x.m_incr, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&total), 1);
    x.m_transfers.push_back(std::move(t));
}

void HandleRequest(const XSelectionRequestEvent& r)
{
    CX11Clipboard& x = X();
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = r.display;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None;
    Atom property = r.property != None ? r.property : r.target;
    bool haveText = !x.m_text.empty();
    bool haveImage = !x.m_dib.empty();
    if (x.m_owned && r.selection == x.m_clipboard)
    {
        if (r.target == x.m_targets)
        {
            std::vector<long> targets{static_cast<long>(x.m_targets),
                                      static_cast<long>(x.m_timestamp)};
            if (haveText)
                for (Atom a :
                     {x.m_utf8, x.m_textPlainUtf8, x.m_textAtom, x.m_textPlain, Atom(XA_STRING)})
                    targets.push_back(static_cast<long>(a));
            if (haveImage)
                for (Atom a : {x.m_pngAtom, x.m_bmp})
                    targets.push_back(static_cast<long>(a));
            XChangeProperty(x.m_display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(targets.data()),
                            static_cast<int>(targets.size()));
            reply.property = property;
        }
        else if (r.target == x.m_timestamp)
        {
            long t = static_cast<long>(x.m_ownedAt);
            XChangeProperty(x.m_display, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&t), 1);
            reply.property = property;
        }
        else if (haveText && (r.target == x.m_utf8 || r.target == x.m_textPlainUtf8 ||
                              r.target == x.m_textAtom))
        {
            Answer(r.requestor, property, r.target == x.m_textAtom ? x.m_utf8 : r.target, 8,
                   reinterpret_cast<const BYTE*>(x.m_text.data()), x.m_text.size());
            reply.property = property;
        }
        else if (haveText && (r.target == XA_STRING || r.target == x.m_textPlain))
        {
            std::string latin = Latin1FromUtf8(x.m_text);
            Answer(r.requestor, property, r.target, 8, reinterpret_cast<const BYTE*>(latin.data()),
                   latin.size());
            reply.property = property;
        }
        else if (haveImage && r.target == x.m_pngAtom)
        {
            const std::vector<BYTE>& png = PngOfOffer();
            if (!png.empty())
            {
                Answer(r.requestor, property, x.m_pngAtom, 8, png.data(), png.size());
                reply.property = property;
            }
        }
        else if (haveImage && r.target == x.m_bmp)
        {
            std::vector<BYTE> bmp = BmpFileFromPackedDib(x.m_dib);
            if (!bmp.empty())
            {
                Answer(r.requestor, property, x.m_bmp, 8, bmp.data(), bmp.size());
                reply.property = property;
            }
        }
    }
    XSendEvent(x.m_display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
}

void ContinueTransfer(const XPropertyEvent& p)
{
    CX11Clipboard& x = X();
    for (CTransfer& t : x.m_transfers)
    {
        if (t.m_done || t.m_requestor != p.window || t.m_property != p.atom ||
            p.state != PropertyDelete)
            continue;
        size_t chunk = MaxChunk(x.m_display);
        size_t n = std::min(chunk, t.m_data.size() - t.m_sent);
        XChangeProperty(x.m_display, t.m_requestor, t.m_property, t.m_type, 8, PropModeReplace,
                        t.m_data.data() + t.m_sent, static_cast<int>(n));
        t.m_sent += n;
        if (n == 0)
            t.m_done = true;
    }
    x.m_transfers.erase(std::remove_if(x.m_transfers.begin(), x.m_transfers.end(),
                                       [](const CTransfer& t) { return t.m_done; }),
                        x.m_transfers.end());
}

void HandleEvent(XEvent& e)
{
    CX11Clipboard& x = X();
    switch (e.type)
    {
    case SelectionRequest:
        HandleRequest(e.xselectionrequest);
        break;
    case SelectionClear:
        if (e.xselectionclear.selection == x.m_clipboard)
            x.m_owned = false;
        break;
    case PropertyNotify:
        ContinueTransfer(e.xproperty);
        break;
    default:
        break;
    }
}

void CALLBACK ServeTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ClipboardServeX11();
}

} // namespace

bool ClipboardUseDisplay(const char* displayName)
{
    CloseDisplay();
    X().m_tried = true;
    if (!displayName)
        return true;
    return Connect(displayName);
}

void ClipboardServeX11()
{
    CX11Clipboard& x = X();
    if (!x.m_display)
        return;
    while (XPending(x.m_display))
    {
        XEvent e;
        XNextEvent(x.m_display, &e);
        HandleEvent(e);
    }
    XFlush(x.m_display);
    if (!x.m_owned && x.m_transfers.empty() && x.m_timer)
    {
        KillTimer(nullptr, x.m_timer);
        x.m_timer = 0;
    }
}

bool X11ClipboardHasOtherOwner()
{
    if (!Ready())
        return false;
    CX11Clipboard& x = X();
    ClipboardServeX11();
    Window owner = XGetSelectionOwner(x.m_display, x.m_clipboard);
    return owner != None && owner != x.m_window;
}

bool X11ClipboardFetch(std::string* text, std::vector<BYTE>* dib)
{
    if (!Ready())
        return false;
    CX11Clipboard& x = X();
    text->clear();
    dib->clear();
    Atom type = 0;
    std::vector<BYTE> data;
    if (!Convert(x.m_targets, &type, &data))
        return false;
    std::vector<Atom> targets;
    for (size_t i = 0; i + sizeof(long) <= data.size(); i += sizeof(long))
    {
        long v;
        std::memcpy(&v, data.data() + i, sizeof(v));
        targets.push_back(static_cast<Atom>(v));
    }
    auto offers = [&](Atom a)
    { return std::find(targets.begin(), targets.end(), a) != targets.end(); };
    if (offers(x.m_utf8) || offers(x.m_textPlainUtf8))
    {
        if (Convert(offers(x.m_utf8) ? x.m_utf8 : x.m_textPlainUtf8, &type, &data))
            text->assign(data.begin(), data.end());
    }
    else if (offers(XA_STRING) || offers(x.m_textPlain))
    {
        if (Convert(offers(XA_STRING) ? Atom(XA_STRING) : x.m_textPlain, &type, &data))
            *text = Utf8FromLatin1(data);
    }
    size_t nul = text->find('\0');
    if (nul != std::string::npos)
        text->resize(nul);
    if (offers(x.m_pngAtom) && Convert(x.m_pngAtom, &type, &data))
    {
        int w = 0, h = 0;
        std::vector<BYTE> rgb;
        if (DecodePng(data.data(), data.size(), &w, &h, &rgb))
            *dib = Dib24FromRgb(w, h, rgb.data());
    }
    if (dib->empty() && offers(x.m_bmp) && Convert(x.m_bmp, &type, &data))
        PackedDibFromBmpFile(data.data(), data.size(), dib);
    return true;
}

void X11ClipboardOffer(const std::string& text, const std::vector<BYTE>& dib)
{
    if (!Ready())
        return;
    CX11Clipboard& x = X();
    x.m_text = text;
    x.m_dib = dib;
    x.m_png.clear();
    x.m_pngMade = false;
    if (text.empty() && dib.empty())
    {
        if (x.m_owned)
            XSetSelectionOwner(x.m_display, x.m_clipboard, None, x.m_ownedAt);
        x.m_owned = false;
        XFlush(x.m_display);
        return;
    }
    x.m_ownedAt = ServerTime();
    XSetSelectionOwner(x.m_display, x.m_clipboard, x.m_window, x.m_ownedAt);
    x.m_owned = XGetSelectionOwner(x.m_display, x.m_clipboard) == x.m_window;
    XFlush(x.m_display);
    if (x.m_owned && !x.m_timer && !HostIsHeadless())
        x.m_timer = SetTimer(nullptr, 0, SERVE_INTERVAL_MS, ServeTimer);
}

} // namespace w32
