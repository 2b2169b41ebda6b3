// The clipboard: opening and owning it, handles that belong to it once set, text and DIBs put
// and read back, CF_DIB, CF_BITMAP and CF_PALETTE standing in for each other, registered
// formats, delayed rendering, malformed pictures, PNG and BMP files, and on an X display the
// exchange with another program through the CLIPBOARD selection.
#include "platform/win32/dialogs/tests/dialog_test_util.h"
#include "platform/win32/testing/xvfb_server.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/win32/dialogs/clipboard_internal.h"
#include "platform/win32/dialogs/dialog_internal.h"

using namespace dlgtest;
using namespace w32;

namespace
{

HGLOBAL Block(const void* bytes, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

HGLOBAL TextBlock(const char* text)
{
    return Block(text, std::strlen(text) + 1);
}

std::string BlockText(HANDLE h)
{
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? std::string(p, strnlen(p, GlobalSize(h))) : std::string();
    GlobalUnlock(h);
    return s;
}

std::vector<BYTE> BlockBytes(HANDLE h)
{
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> v(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
}

void Put32(std::vector<BYTE>& v, size_t at, DWORD x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<BYTE>(x >> (8 * i));
}

// A bottom-up 24-bit DIB, 3 x 2: top row red, green, blue; bottom row white, black, grey.
std::vector<BYTE> SampleDib24()
{
    const BYTE rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    return Dib24FromRgb(3, 2, rgb);
}

// An 8-bit DIB, 2 x 1, with a two-colour table.
std::vector<BYTE> SampleDib8()
{
    std::vector<BYTE> d(40 + 8 + 4, 0);
    Put32(d, 0, 40);
    Put32(d, 4, 2);
    Put32(d, 8, 1);
    d[12] = 1;
    d[14] = 8;
    Put32(d, 32, 2);
    // Colour 0 orange (B, G, R, 0), colour 1 teal.
    d[40] = 0;
    d[41] = 128;
    d[42] = 255;
    d[44] = 128;
    d[45] = 128;
    d[46] = 0;
    d[48] = 1;
    d[49] = 0;
    return d;
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return c;
}

class ClipboardTest : public DialogTest
{
};

TEST_F(ClipboardTest, TextPutAndReadBackWithItsOwner)
{
    HWND owner = MakeHost();
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = TextBlock("Kiln text");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_EQ(GetOpenClipboardWindow(), owner);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard()) << "not open any more";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(GetClipboardOwner(), owner);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "only while open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockText(GetClipboardData(CF_TEXT)), "Kiln text");
    EXPECT_EQ(BlockText(GetClipboardData(CF_OEMTEXT)), "Kiln text");
    CloseClipboard();
    // Emptying frees the handles the clipboard owns.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
}

TEST_F(ClipboardTest, OnlyTheOpenerUsesItAndTheOldOwnerHearsWhenItIsEmptied)
{
    HWND a = MakeHost();
    HWND b = MakeHost();
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), nullptr) << "closed";
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_TRUE(OpenClipboard(a)) << "the opener may open again";
    EmptyClipboard();
    CloseClipboard();
    static int destroyed;
    destroyed = 0;
    SetWindowLongA(
        a, GWL_WNDPROC, (LONG_PTR)(WNDPROC)[](HWND h, UINT m, WPARAM w, LPARAM l)->LRESULT {
            if (m == WM_DESTROYCLIPBOARD)
                ++destroyed;
            return DefWindowProcA(h, m, w, l);
        });
    ASSERT_TRUE(OpenClipboard(b));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GetClipboardOwner(), b);
}

TEST_F(ClipboardTest, ADibPutOnTheClipboardReadsBackAsDibAndBitmap)
{
    std::vector<BYTE> dib = SampleDib24();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, Block(dib.data(), dib.size()));
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_PALETTE)) << "a 24-bit DIB has no colour table";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_DIB)), dib);
    HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectA(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(BitmapPixel(bitmap, 2, 1), RGB(128, 128, 128));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap) << "made once";
    std::vector<UINT> formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        formats.push_back(f);
    EXPECT_EQ(formats, (std::vector<UINT>{CF_DIB, CF_BITMAP}));
    EXPECT_EQ(CountClipboardFormats(), 2);
    CloseClipboard();
}

TEST_F(ClipboardTest, ABitmapReadsBackAsA24BitDibAndAPaletteComesFromAColourTable)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 3);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 4, 3};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(dc, &all, blue);
    SetPixel(dc, 3, 0, RGB(10, 20, 30));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(blue);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap);
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    std::vector<BYTE> bytes = BlockBytes(dib);
    int w = 0, h = 0;
    std::vector<BYTE> rgb;
    ASSERT_TRUE(DibToRgb(bytes.data(), bytes.size(), &w, &h, &rgb));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bytes[14], 24);
    EXPECT_EQ(std::vector<BYTE>(rgb.begin() + 9, rgb.begin() + 12),
              (std::vector<BYTE>{10, 20, 30}));
    EXPECT_EQ(std::vector<BYTE>(rgb.begin(), rgb.begin() + 3), (std::vector<BYTE>{0, 0, 200}));
    std::vector<BYTE> eight = SampleDib8();
    EmptyClipboard();
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the clipboard freed the bitmap it owned";
    SetClipboardData(CF_DIB, Block(eight.data(), eight.size()));
    HPALETTE palette = (HPALETTE)GetClipboardData(CF_PALETTE);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[2]{};
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 255);
    EXPECT_EQ(entries[0].peGreen, 128);
    EXPECT_EQ(entries[1].peBlue, 128);
    HBITMAP fromEight = (HBITMAP)GetClipboardData(CF_BITMAP);
    EXPECT_EQ(BitmapPixel(fromEight, 0, 0), RGB(0, 128, 128));
    EXPECT_EQ(BitmapPixel(fromEight, 1, 0), RGB(255, 128, 0));
    CloseClipboard();
}

TEST_F(ClipboardTest, RegisteredFormatsAndDelayedRendering)
{
    UINT a = RegisterClipboardFormatA("Kiln Object");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("kiln object"), a);
    EXPECT_NE(RegisterClipboardFormatA("Other"), a);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    char name[8];
    EXPECT_EQ(GetClipboardFormatNameA(a, name, sizeof(name)), 7);
    EXPECT_STREQ(name, "Kiln Ob");
    EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof(name)), 0);

    static HWND renderer;
    static int renders;
    renders = 0;
    renderer = MakeHost();
    SetWindowLongA(
        renderer, GWL_WNDPROC, (LONG_PTR)(WNDPROC)[](HWND h, UINT m, WPARAM w, LPARAM l)->LRESULT {
            if (m == WM_RENDERFORMAT)
            {
                ++renders;
                SetClipboardData(static_cast<UINT>(w), TextBlock("rendered"));
                return 0;
            }
            return DefWindowProcA(h, m, w, l);
        });
    ASSERT_TRUE(OpenClipboard(renderer));
    EmptyClipboard();
    SetClipboardData(a, nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(a));
    EXPECT_EQ(renders, 0) << "nothing is made until someone asks";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockText(GetClipboardData(a)), "rendered");
    EXPECT_EQ(BlockText(GetClipboardData(a)), "rendered");
    EXPECT_EQ(renders, 1);
    CloseClipboard();
}

TEST_F(ClipboardTest, MalformedDibsAreRefusedWithoutHarm)
{
    std::vector<BYTE> good = SampleDib24();
    struct Case
    {
        const char* what;
        size_t offset;
        DWORD value;
        size_t cut;
    };
    const Case cases[] = {
        {"header size too small", 0, 12, 0},
        {"header larger than block", 0, 4000, 0},
        {"zero width", 4, 0, 0},
        {"huge width", 4, 100000, 0},
        {"zero height", 8, 0, 0},
        {"odd depth", 14, 7, 0},
        {"compressed", 16, 1 /* BI_RLE8 */, 0},
        {"too many colours", 32, 1000, 0},
        {"bits cut short", 0, 40, 5},
        {"only a header", 0, 40, good.size() - 40},
    };
    for (const Case& c : cases)
    {
        std::vector<BYTE> bad = good;
        if (c.offset == 14)
        {
            bad[14] = static_cast<BYTE>(c.value);
            bad[15] = 0;
        }
        else
            Put32(bad, c.offset, c.value);
        bad.resize(bad.size() - c.cut);
        CDibLayout layout;
        EXPECT_FALSE(ParsePackedDib(bad.data(), bad.size(), &layout)) << c.what;
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_DIB, Block(bad.data(), bad.size()));
        EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << c.what;
        EXPECT_NE(GetClipboardData(CF_DIB), nullptr) << "the block itself is still there";
        CloseClipboard();
    }
    CDibLayout layout;
    EXPECT_FALSE(ParsePackedDib(good.data(), 20, &layout));
    EXPECT_FALSE(ParsePackedDib(nullptr, 100, &layout));
    // Header sizes no bitmap has, with room for the rest after them.
    for (DWORD size : {41u, 64u, 100u})
    {
        std::vector<BYTE> odd = good;
        odd.insert(odd.begin() + 40, size - 40, 0);
        Put32(odd, 0, size);
        EXPECT_FALSE(ParsePackedDib(odd.data(), odd.size(), &layout)) << size;
    }
    for (DWORD size : {52u, 56u, 108u, 124u})
    {
        std::vector<BYTE> longer = good;
        longer.insert(longer.begin() + 40, size - 40, 0);
        Put32(longer, 0, size);
        EXPECT_TRUE(ParsePackedDib(longer.data(), longer.size(), &layout)) << size;
    }
}

TEST_F(ClipboardTest, PngAndBmpFilesCarryThePicture)
{
    const BYTE rgb[] = {1, 2, 3, 250, 251, 252, 9, 8, 7, 100, 110, 120};
    std::vector<BYTE> png;
    ASSERT_TRUE(EncodePng(2, 2, rgb, &png));
    int w = 0, h = 0;
    std::vector<BYTE> back;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), &w, &h, &back));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, std::vector<BYTE>(rgb, rgb + 12));
    std::vector<BYTE> broken = png;
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(DecodePng(broken.data(), broken.size(), &w, &h, &back));
    const BYTE junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_FALSE(DecodePng(junk, sizeof(junk), &w, &h, &back));

    std::vector<BYTE> dib = SampleDib8();
    std::vector<BYTE> bmp = BmpFileFromPackedDib(dib);
    ASSERT_EQ(bmp.size(), dib.size() + 14);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[10], 14 + 48) << "bits after the header and two colours";
    std::vector<BYTE> again;
    ASSERT_TRUE(PackedDibFromBmpFile(bmp.data(), bmp.size(), &again));
    EXPECT_EQ(again, dib);
    struct Case
    {
        const char* what;
        size_t offset;
        DWORD value;
        size_t cut;
    };
    const Case cases[] = {{"no signature", 0, 0x4141, 0},
                          {"bits beyond the file", 10, 100000, 0},
                          {"bits inside the header", 10, 20, 0},
                          {"cut short", 0, 0x4D42, 3}};
    for (const Case& c : cases)
    {
        std::vector<BYTE> bad = bmp;
        if (c.offset == 0)
        {
            bad[0] = static_cast<BYTE>(c.value);
            bad[1] = static_cast<BYTE>(c.value >> 8);
        }
        else
            Put32(bad, c.offset, c.value);
        bad.resize(bad.size() - c.cut);
        EXPECT_FALSE(PackedDibFromBmpFile(bad.data(), bad.size(), &again)) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// The x11 side, on a private Xvfb display when one can be started.

// Another program asking for the selection: converts CLIPBOARD to a target and waits, letting
// the layer answer in between.
bool RequestFromLayer(Display* d, Window w, const char* targetName, std::vector<BYTE>* out,
                      Atom* type)
{
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Atom target = XInternAtom(d, targetName, False);
    Atom property = XInternAtom(d, "TEST_PROP", False);
    Atom incr = XInternAtom(d, "INCR", False);
    XConvertSelection(d, clipboard, target, property, w, CurrentTime);
    XFlush(d);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        ClipboardServeX11();
        while (XPending(d))
        {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != SelectionNotify)
                continue;
            if (e.xselection.property == None)
                return false;
            Atom actual;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(d, w, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &actual,
                               &format, &count, &after, &data);
            out->clear();
            if (actual == incr)
            {
                if (data)
                    XFree(data);
                for (;;)
                {
                    XEvent p;
                    bool got = false;
                    while (!got && std::chrono::steady_clock::now() < deadline)
                    {
                        ClipboardServeX11();
                        if (XCheckTypedWindowEvent(d, w, PropertyNotify, &p) &&
                            p.xproperty.atom == property && p.xproperty.state == PropertyNewValue)
                            got = true;
                    }
                    if (!got)
                        return false;
                    unsigned char* piece = nullptr;
                    XGetWindowProperty(d, w, property, 0, 0x1FFFFFFF, True, AnyPropertyType,
                                       &actual, &format, &count, &after, &piece);
                    if (piece)
                    {
                        out->insert(out->end(), piece, piece + count);
                        XFree(piece);
                    }
                    if (count == 0)
                        break;
                }
                *type = actual;
                return true;
            }
            size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
            if (data)
            {
                out->assign(data, data + count * unit);
                XFree(data);
            }
            *type = actual;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(ClipboardTest, OnAnXDisplayTextAndPicturesPassToAndFromOtherPrograms)
{
    w32test::CXvfbServer xvfb;
    if (!xvfb.Start(320, 240))
        GTEST_SKIP() << "no Xvfb to run a display on";
    ASSERT_TRUE(ClipboardUseDisplay(xvfb.Name().c_str()));

    // Ours to theirs.
    const BYTE rgb[] = {255, 0, 0, 0, 0, 255};
    std::vector<BYTE> dib = Dib24FromRgb(2, 1, rgb);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, TextBlock("caf\xC3\xA9 au lait"));
    SetClipboardData(CF_DIB, Block(dib.data(), dib.size()));
    CloseClipboard();
    Display* other = XOpenDisplay(xvfb.Name().c_str());
    ASSERT_NE(other, nullptr);
    Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(other, w, PropertyChangeMask);
    std::vector<BYTE> data;
    Atom type = 0;
    ASSERT_TRUE(RequestFromLayer(other, w, "TARGETS", &data, &type));
    std::vector<std::string> names;
    for (size_t i = 0; i + sizeof(long) <= data.size(); i += sizeof(long))
    {
        long atom;
        std::memcpy(&atom, data.data() + i, sizeof(atom));
        char* n = XGetAtomName(other, static_cast<Atom>(atom));
        names.push_back(n);
        XFree(n);
    }
    for (const char* wanted : {"UTF8_STRING", "STRING", "image/png", "image/bmp"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    ASSERT_TRUE(RequestFromLayer(other, w, "UTF8_STRING", &data, &type));
    EXPECT_EQ(std::string(data.begin(), data.end()), "caf\xC3\xA9 au lait");
    ASSERT_TRUE(RequestFromLayer(other, w, "STRING", &data, &type));
    EXPECT_EQ(std::string(data.begin(), data.end()), "caf\xE9 au lait") << "Latin-1";
    ASSERT_TRUE(RequestFromLayer(other, w, "image/png", &data, &type));
    int pw = 0, ph = 0;
    std::vector<BYTE> decoded;
    ASSERT_TRUE(DecodePng(data.data(), data.size(), &pw, &ph, &decoded));
    EXPECT_EQ(decoded, std::vector<BYTE>(rgb, rgb + 6));
    ASSERT_TRUE(RequestFromLayer(other, w, "image/bmp", &data, &type));
    std::vector<BYTE> fromBmp;
    ASSERT_TRUE(PackedDibFromBmpFile(data.data(), data.size(), &fromBmp));
    EXPECT_EQ(fromBmp, dib);

    // A large picture goes in pieces.
    std::vector<BYTE> big(600 * 400 * 3);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<BYTE>(i * 7);
    std::vector<BYTE> bigDib = Dib24FromRgb(600, 400, big.data());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, Block(bigDib.data(), bigDib.size()));
    CloseClipboard();
    ASSERT_TRUE(RequestFromLayer(other, w, "image/bmp", &data, &type));
    ASSERT_TRUE(PackedDibFromBmpFile(data.data(), data.size(), &fromBmp));
    EXPECT_EQ(fromBmp, bigDib);
    XCloseDisplay(other);

    // Theirs to ours: another program (a child process) owns the selection.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0)
    {
        Display* d = XOpenDisplay(xvfb.Name().c_str());
        if (!d)
            _exit(1);
        Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
        Atom targets = XInternAtom(d, "TARGETS", False);
        Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
        Atom png = XInternAtom(d, "image/png", False);
        XSetSelectionOwner(d, clipboard, owner, CurrentTime);
        XSync(d, False);
        char go = 1;
        if (write(ready[1], &go, 1) != 1)
            _exit(1);
        const BYTE theirs[] = {0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
        std::vector<BYTE> picture;
        EncodePng(2, 2, theirs, &picture);
        const char* text = "from elsewhere";
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != SelectionRequest)
                continue;
            XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            reply.property = r.property;
            if (r.target == targets)
            {
                long list[3] = {static_cast<long>(targets), static_cast<long>(utf8),
                                static_cast<long>(png)};
                XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(list), 3);
            }
            else if (r.target == utf8)
                XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text),
                                static_cast<int>(std::strlen(text)));
            else if (r.target == png)
                XChangeProperty(d, r.requestor, r.property, png, 8, PropModeReplace, picture.data(),
                                static_cast<int>(picture.size()));
            else
                reply.property = None;
            XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
            XFlush(d);
        }
        _exit(0);
    }
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardOwner(), nullptr) << "another program's copy";
    EXPECT_EQ(BlockText(GetClipboardData(CF_TEXT)), "from elsewhere");
    HANDLE picture = GetClipboardData(CF_DIB);
    ASSERT_NE(picture, nullptr);
    std::vector<BYTE> bytes = BlockBytes(picture);
    int dw = 0, dh = 0;
    std::vector<BYTE> pixels;
    ASSERT_TRUE(DibToRgb(bytes.data(), bytes.size(), &dw, &dh, &pixels));
    EXPECT_EQ(dw, 2);
    EXPECT_EQ(dh, 2);
    EXPECT_EQ(std::vector<BYTE>(pixels.begin(), pixels.begin() + 3),
              (std::vector<BYTE>{0, 255, 0}));
    CloseClipboard();
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    ClipboardUseDisplay(nullptr);
}

} // namespace
