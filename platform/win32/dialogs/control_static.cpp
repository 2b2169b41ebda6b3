// The "static" class: text (left, centred, right, without prefix), rectangles and frames,
// etched lines, icons and bitmaps, and owner-drawn statics. Statics let the mouse through to
// their parent unless they are SS_NOTIFY.
#include <cstdlib>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

struct CStatic
{
    HFONT m_font = nullptr;
    HICON m_icon = nullptr;
    HBITMAP m_bitmap = nullptr;
    bool m_ownsBitmap = false;
};

CControlStore<CStatic>& Store()
{
    static auto* store = new CControlStore<CStatic>();
    return *store;
}

DWORD TypeOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
}

// A resource named by a static's text: "#123" is id 123, anything else a name.
LPCSTR ResourceName(const char* text, std::string& keep)
{
    if (!text || !*text)
        return nullptr;
    if (text[0] == '#')
    {
        char* end = nullptr;
        long id = std::strtol(text + 1, &end, 10);
        if (end && *end == '\0' && id > 0 && id < 0x10000)
            return MAKEINTRESOURCEA(id);
    }
    keep = text;
    return keep.c_str();
}

void SizeToImage(HWND hwnd, int width, int height)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (style & (SS_CENTERIMAGE | SS_REALSIZEIMAGE))
        return;
    if (width > 0 && height > 0)
        SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LoadImageFromText(HWND hwnd, CStatic* s, const char* text)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongA(hwnd, GWL_HINSTANCE);
    std::string keep;
    LPCSTR name = ResourceName(text, keep);
    if (!name)
        return;
    DWORD type = TypeOf(hwnd);
    if (type == SS_ICON)
    {
        s->m_icon = LoadIconA(instance, name);
        if (!s->m_icon)
            s->m_icon = LoadIconA(nullptr, name);
        if (s->m_icon)
            SizeToImage(hwnd, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    }
    else if (type == SS_BITMAP)
    {
        s->m_bitmap = LoadBitmapA(instance, name);
        s->m_ownsBitmap = s->m_bitmap != nullptr;
        BITMAP bm{};
        if (s->m_bitmap && GetObjectA(s->m_bitmap, sizeof(bm), &bm))
            SizeToImage(hwnd, bm.bmWidth, bm.bmHeight);
    }
}

void FillWith(HDC dc, const RECT& r, int sysColor, bool frame)
{
    HBRUSH brush = GetSysColorBrush(sysColor);
    if (frame)
        FrameRect(dc, &r, brush);
    else
        FillRect(dc, &r, brush);
}

void Paint(HWND hwnd, CStatic* s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD type = style & SS_TYPEMASK;
    switch (type)
    {
    case SS_BLACKRECT:
        FillWith(dc, client, COLOR_WINDOWFRAME, false);
        break;
    case SS_GRAYRECT:
        FillWith(dc, client, COLOR_BTNSHADOW, false);
        break;
    case SS_WHITERECT:
        FillWith(dc, client, COLOR_WINDOW, false);
        break;
    case SS_BLACKFRAME:
        FillWith(dc, client, COLOR_WINDOWFRAME, true);
        break;
    case SS_GRAYFRAME:
        FillWith(dc, client, COLOR_BTNSHADOW, true);
        break;
    case SS_WHITEFRAME:
        FillWith(dc, client, COLOR_WINDOW, true);
        break;
    case SS_ETCHEDHORZ:
    {
        RECT r = client;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        break;
    }
    case SS_ETCHEDVERT:
    {
        RECT r = client;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
        break;
    }
    case SS_ETCHEDFRAME:
    {
        RECT r = client;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        break;
    }
    case SS_OWNERDRAW:
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetWindowLongA(hwnd, GWL_ID));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = client;
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        break;
    }
    case SS_ICON:
    {
        HBRUSH back = ControlColorBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &client, back);
        if (s->m_icon)
        {
            int x = 0, y = 0;
            if (style & SS_CENTERIMAGE)
            {
                x = (client.right - GetSystemMetrics(SM_CXICON)) / 2;
                y = (client.bottom - GetSystemMetrics(SM_CYICON)) / 2;
            }
            DrawIcon(dc, x, y, s->m_icon);
        }
        break;
    }
    case SS_BITMAP:
    {
        HBRUSH back = ControlColorBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &client, back);
        BITMAP bm{};
        if (s->m_bitmap && GetObjectA(s->m_bitmap, sizeof(bm), &bm))
        {
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, s->m_bitmap);
            int x = (style & SS_CENTERIMAGE) ? (client.right - bm.bmWidth) / 2 : 0;
            int y = (style & SS_CENTERIMAGE) ? (client.bottom - bm.bmHeight) / 2 : 0;
            BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        break;
    }
    default:
    {
        HBRUSH back = ControlColorBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        if (type != SS_SIMPLE || back)
            FillRect(dc, &client, back);
        std::string text = WindowText(hwnd);
        if (text.empty())
            break;
        HGDIOBJ oldFont = SelectControlFont(hwnd, dc, s->m_font);
        UINT format = DT_WORDBREAK | DT_EXPANDTABS;
        if (type == SS_CENTER)
            format |= DT_CENTER;
        else if (type == SS_RIGHT)
            format |= DT_RIGHT;
        else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
            format = DT_SINGLELINE | DT_EXPANDTABS;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        if (style & SS_ENDELLIPSIS)
            format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
        SetBkMode(dc, TRANSPARENT);
        RECT r = client;
        if (!IsWindowEnabled(hwnd))
        {
            RECT shadow = r;
            OffsetRect(&shadow, 1, 1);
            COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextA(dc, text.c_str(), -1, &shadow, format);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawTextA(dc, text.c_str(), -1, &r, format);
            SetTextColor(dc, old);
        }
        else
            DrawTextA(dc, text.c_str(), -1, &r, format);
        SelectObject(dc, oldFont);
        break;
    }
    }
    if (style & SS_SUNKEN)
    {
        RECT r = client;
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        Store().Make(hwnd);
    CStatic* s = Store().Find(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD type = style & SS_TYPEMASK;
    switch (message)
    {
    case WM_CREATE:
    {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (type == SS_ICON || type == SS_BITMAP)
            LoadImageFromText(hwnd, s, cs ? cs->lpszName : nullptr);
        return 0;
    }
    case WM_NCDESTROY:
        if (s->m_ownsBitmap && s->m_bitmap)
            DeleteObject(s->m_bitmap);
        Store().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETFONT:
        s->m_font = (HFONT)wParam;
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)s->m_font;
    case WM_SETTEXT:
    {
        if (type == SS_ICON || type == SS_BITMAP)
        {
            if (s->m_ownsBitmap && s->m_bitmap)
                DeleteObject(s->m_bitmap);
            s->m_bitmap = nullptr;
            s->m_ownsBitmap = false;
            s->m_icon = nullptr;
            LoadImageFromText(hwnd, s, reinterpret_cast<const char*>(lParam));
        }
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        if (style & SS_NOTIFY)
            NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETICON:
    {
        HICON old = s->m_icon;
        s->m_icon = (HICON)wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return (LRESULT)old;
    }
    case STM_GETICON:
        return (LRESULT)s->m_icon;
    case STM_SETIMAGE:
        if (wParam == IMAGE_BITMAP)
        {
            HBITMAP old = s->m_bitmap;
            if (s->m_ownsBitmap && old)
            {
                DeleteObject(old);
                old = nullptr;
            }
            s->m_bitmap = (HBITMAP)lParam;
            s->m_ownsBitmap = false;
            BITMAP bm{};
            if (s->m_bitmap && GetObjectA(s->m_bitmap, sizeof(bm), &bm))
                SizeToImage(hwnd, bm.bmWidth, bm.bmHeight);
            InvalidateRect(hwnd, nullptr, TRUE);
            return (LRESULT)old;
        }
        if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR)
            return StaticProc(hwnd, STM_SETICON, (WPARAM)lParam, 0);
        return 0;
    case STM_GETIMAGE:
        if (wParam == IMAGE_BITMAP)
            return (LRESULT)s->m_bitmap;
        return (LRESULT)s->m_icon;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterStaticClass()
{
    RegisterControlClass("Static", StaticProc, IDC_ARROW);
}

} // namespace w32
