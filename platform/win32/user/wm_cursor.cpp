// Cursors, icons and the caret.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/gdi/engine.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

struct CIconObject
{
    int m_systemId = 0; // IDC_ or IDI_ number, 0 for a program's own
    bool m_cursor = false;
    int m_width = 32;
    int m_height = 32;
    int m_hotX = 0;
    int m_hotY = 0;
    std::vector<uint32_t> m_pixels; // 0xAARRGGBB
};

std::vector<std::unique_ptr<CIconObject>>& Icons()
{
    static auto* icons = new std::vector<std::unique_ptr<CIconObject>>();
    return *icons;
}

CIconObject* FindIcon(HICON handle)
{
    for (auto& i : Icons())
        if (reinterpret_cast<HICON>(i.get()) == handle)
            return i.get();
    return nullptr;
}

// The classic message-box pictures, drawn at 32 x 32.
void PaintDisc(CIconObject& icon, double cx, double cy, double r, uint32_t fill, uint32_t rim)
{
    for (int y = 0; y < icon.m_height; ++y)
        for (int x = 0; x < icon.m_width; ++x)
        {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r - 1)
                icon.m_pixels[static_cast<size_t>(y * icon.m_width + x)] = fill;
            else if (d <= r)
                icon.m_pixels[static_cast<size_t>(y * icon.m_width + x)] = rim;
        }
}

void PaintBitmapGlyph(CIconObject& icon, const char* const* rows, int count, int x0, int y0,
                      int scale, uint32_t color)
{
    for (int r = 0; r < count; ++r)
        for (int c = 0; rows[r][c]; ++c)
            if (rows[r][c] == '#')
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                    {
                        int x = x0 + c * scale + dx;
                        int y = y0 + r * scale + dy;
                        if (x >= 0 && y >= 0 && x < icon.m_width && y < icon.m_height)
                            icon.m_pixels[static_cast<size_t>(y * icon.m_width + x)] = color;
                    }
}

void DrawSystemPicture(CIconObject& icon)
{
    const uint32_t black = 0xFF000000, white = 0xFFFFFFFF;
    icon.m_pixels.assign(32 * 32, 0);
    static const char* const question[] = {" ### ", "#   #", "    #", "   # ",
                                           "  #  ", "     ", "  #  "};
    static const char* const bang[] = {"#", "#", "#", "#", "#", " ", "#"};
    static const char* const info[] = {"#", " ", "#", "#", "#", "#", "#"};
    static const char* const cross[] = {"#   #", " # # ", "  #  ", " # # ", "#   #"};
    switch (icon.m_systemId)
    {
    case 32513: // hand
        PaintDisc(icon, 16, 16, 15, 0xFFFF0000, black);
        PaintBitmapGlyph(icon, cross, 5, 6, 6, 4, white);
        break;
    case 32514: // question
        PaintDisc(icon, 16, 16, 15, white, black);
        PaintBitmapGlyph(icon, question, 7, 9, 6, 3, 0xFF0000FF);
        break;
    case 32515: // exclamation
        for (int y = 1; y < 31; ++y)
        {
            int half = (y * 15) / 30;
            for (int x = 16 - half - 1; x <= 16 + half; ++x)
                if (x >= 0 && x < 32)
                    icon.m_pixels[static_cast<size_t>(y * 32 + x)] =
                        (y == 30 || x == 16 - half - 1 || x == 16 + half) ? black : 0xFFFFFF00;
        }
        PaintBitmapGlyph(icon, bang, 7, 14, 9, 3, black);
        break;
    case 32516: // asterisk
        PaintDisc(icon, 16, 16, 15, white, black);
        PaintBitmapGlyph(icon, info, 7, 14, 6, 3, 0xFF0000FF);
        break;
    default: // application, logo
        for (int y = 3; y < 29; ++y)
            for (int x = 2; x < 30; ++x)
            {
                bool rim = y == 3 || y == 28 || x == 2 || x == 29;
                uint32_t c = rim ? black : (y < 8 ? 0xFF000080 : white);
                icon.m_pixels[static_cast<size_t>(y * 32 + x)] = c;
            }
        break;
    }
}

HICON SystemPicture(int id, bool cursor)
{
    for (auto& i : Icons())
        if (i->m_systemId == id && i->m_cursor == cursor)
            return reinterpret_cast<HICON>(i.get());
    auto icon = std::make_unique<CIconObject>();
    icon->m_systemId = id;
    icon->m_cursor = cursor;
    if (!cursor)
        DrawSystemPicture(*icon);
    HICON h = reinterpret_cast<HICON>(icon.get());
    Icons().push_back(std::move(icon));
    return h;
}

std::map<std::pair<HINSTANCE, std::string>, HICON>& LoadedPictures()
{
    static auto* loaded = new std::map<std::pair<HINSTANCE, std::string>, HICON>();
    return *loaded;
}

HICON LoadPicture(HINSTANCE instance, LPCSTR name, bool cursor)
{
    if (!name)
        return nullptr;
    if (!instance || instance == GetModuleHandleA(nullptr))
    {
        if (IS_INTRESOURCE(name))
        {
            WORD id = LOWORD((ULONG_PTR)name);
            bool system = cursor ? (id >= 32512 && id <= 32651) : (id >= 32512 && id <= 32517);
            if (system &&
                (!instance || !FindResourceA(instance, name, cursor ? RT_CURSOR : RT_ICON)))
                return SystemPicture(id, cursor);
        }
        if (!instance)
            return nullptr;
    }
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(LOWORD((ULONG_PTR)name)) : name;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += cursor ? ":c" : ":i";
    auto found = LoadedPictures().find({instance, key});
    if (found != LoadedPictures().end())
        return found->second;
    const void* data = nullptr;
    size_t size = 0;
    if (!FindResourceData(instance, cursor ? RT_CURSOR : RT_ICON, name, &data, &size) || !data ||
        size < sizeof(CursorImage))
        return nullptr;
    const auto* image = static_cast<const CursorImage*>(data);
    if (image->m_width <= 0 || image->m_height <= 0 || image->m_width > 256 ||
        image->m_height > 256 || !image->m_pixels)
        return nullptr;
    auto icon = std::make_unique<CIconObject>();
    icon->m_cursor = cursor;
    icon->m_width = image->m_width;
    icon->m_height = image->m_height;
    icon->m_hotX = std::clamp(image->m_hotX, 0, image->m_width - 1);
    icon->m_hotY = std::clamp(image->m_hotY, 0, image->m_height - 1);
    icon->m_pixels.assign(image->m_pixels,
                          image->m_pixels + static_cast<size_t>(image->m_width) * image->m_height);
    HICON h = reinterpret_cast<HICON>(icon.get());
    Icons().push_back(std::move(icon));
    LoadedPictures()[{instance, key}] = h;
    return h;
}

void PaintPicture(HDC dc, int x, int y, HICON handle, int step)
{
    CIconObject* icon = FindIcon(handle);
    if (!icon || icon->m_pixels.empty())
        return;
    for (int py = 0; py < icon->m_height; py += step)
    {
        for (int px = 0; px < icon->m_width; px += step)
        {
            uint32_t argb = icon->m_pixels[static_cast<size_t>(py * icon->m_width + px)];
            if ((argb >> 24) < 128)
                continue;
            COLORREF c = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            SetPixelV(dc, x + px / step, y + py / step, c);
        }
    }
}

void DrawCaret(const CCaret& caret)
{
    if (!FindWindowState(caret.m_hwnd))
        return;
    HDC dc = GetDC(caret.m_hwnd);
    if (!dc)
        return;
    RECT r = WmMakeRect(caret.m_pos.x, caret.m_pos.y, caret.m_pos.x + caret.m_width,
                        caret.m_pos.y + caret.m_height);
    InvertRect(dc, &r);
    ReleaseDC(caret.m_hwnd, dc);
}

void CaretOff()
{
    CCaret& c = Wm().m_caret;
    if (c.m_on)
    {
        DrawCaret(c);
        c.m_on = false;
    }
}

} // namespace

HCURSOR SystemCursor(LPCSTR id)
{
    return SystemPicture(LOWORD((ULONG_PTR)id), true);
}

int CursorSystemId(HCURSOR cursor)
{
    CIconObject* icon = FindIcon(cursor);
    if (!icon)
        return 0;
    return icon->m_systemId ? icon->m_systemId : 32512;
}

void DrawSystemIcon(HDC dc, int x, int y, HICON icon)
{
    PaintPicture(dc, x, y, icon, 1);
}

void DrawSmallIcon(HDC dc, int x, int y, HICON icon)
{
    CIconObject* object = FindIcon(icon);
    if (!object)
        return;
    PaintPicture(dc, x, y, icon, std::max(1, object->m_width / 16));
}

void CaretTick()
{
    CWindowManager& wm = Wm();
    CCaret& c = wm.m_caret;
    if (!c.m_hwnd || c.m_hideCount > 0 || wm.m_caretBlinkTime == 0)
        return;
    DWORD now = GetTickCount();
    if (static_cast<int32_t>(now - c.m_nextBlink) < 0)
        return;
    DrawCaret(c);
    c.m_on = !c.m_on;
    c.m_nextBlink = now + wm.m_caretBlinkTime;
}

void CaretHideForPaint(HWND hwnd)
{
    CCaret& c = Wm().m_caret;
    if (c.m_hwnd == hwnd)
    {
        CaretOff();
        ++c.m_hideCount;
    }
}

void CaretShowAfterPaint(HWND hwnd)
{
    CCaret& c = Wm().m_caret;
    if (c.m_hwnd == hwnd && c.m_hideCount > 0 && --c.m_hideCount == 0)
    {
        DrawCaret(c);
        c.m_on = true;
        c.m_nextBlink = GetTickCount() + Wm().m_caretBlinkTime;
    }
}

void DestroyCaretOf(HWND hwnd)
{
    CCaret& c = Wm().m_caret;
    if (c.m_hwnd == hwnd)
    {
        c.m_on = false; // the window goes; nothing to erase
        c = CCaret();
    }
}

} // namespace w32

using namespace w32;

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return LoadPicture(instance, name, true);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return LoadPicture(instance, name, false);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    EnsureWindowManager();
    CWindowManager& wm = Wm();
    HCURSOR old = wm.m_cursor;
    if (cursor && !FindIcon(cursor))
        return old;
    wm.m_cursor = cursor;
    if (old != cursor)
    {
        EnsureHost();
        CurrentHost().SetCursorShape(cursor && wm.m_cursorShowCount >= 0 ? CursorSystemId(cursor)
                                                                         : 0);
    }
    return old;
}

HCURSOR WINAPI GetCursor()
{
    return Wm().m_cursor;
}

int WINAPI ShowCursor(BOOL show)
{
    CWindowManager& wm = Wm();
    wm.m_cursorShowCount += show ? 1 : -1;
    EnsureHost();
    CurrentHost().SetCursorShape(
        wm.m_cursor && wm.m_cursorShowCount >= 0 ? CursorSystemId(wm.m_cursor) : 0);
    return wm.m_cursorShowCount;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor)
{
    return FindIcon(cursor) != nullptr; // loaded cursors are shared and stay
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    return FindIcon(icon) != nullptr;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (!dc || !FindIcon(icon))
        return FALSE;
    PaintPicture(dc, x, y, icon, 1);
    return TRUE;
}

BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!FindWindowState(hwnd))
        return FALSE;
    DestroyCaret();
    CCaret& c = Wm().m_caret;
    c.m_hwnd = hwnd;
    c.m_bitmap = bitmap;
    if (bitmap && bitmap != (HBITMAP)1)
    {
        BITMAP info{};
        if (GetObjectA(bitmap, sizeof(info), &info))
        {
            width = info.bmWidth;
            height = info.bmHeight;
        }
    }
    c.m_width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.m_height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    c.m_pos = POINT{0, 0};
    c.m_hideCount = 1;
    c.m_on = false;
    return TRUE;
}

BOOL WINAPI DestroyCaret()
{
    CCaret& c = Wm().m_caret;
    if (!c.m_hwnd)
        return FALSE;
    CaretOff();
    c = CCaret();
    return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y)
{
    CCaret& c = Wm().m_caret;
    if (!c.m_hwnd)
        return FALSE;
    bool wasOn = c.m_on;
    CaretOff();
    c.m_pos = POINT{x, y};
    if (wasOn || c.m_hideCount == 0)
    {
        DrawCaret(c);
        c.m_on = true;
        c.m_nextBlink = GetTickCount() + Wm().m_caretBlinkTime;
    }
    return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT point)
{
    CCaret& c = Wm().m_caret;
    if (!c.m_hwnd || !point)
        return FALSE;
    *point = c.m_pos;
    return TRUE;
}

BOOL WINAPI ShowCaret(HWND hwnd)
{
    CCaret& c = Wm().m_caret;
    if (!c.m_hwnd || (hwnd && hwnd != c.m_hwnd))
        return FALSE;
    if (c.m_hideCount > 0 && --c.m_hideCount == 0)
    {
        DrawCaret(c);
        c.m_on = true;
        c.m_nextBlink = GetTickCount() + Wm().m_caretBlinkTime;
    }
    return TRUE;
}

BOOL WINAPI HideCaret(HWND hwnd)
{
    CCaret& c = Wm().m_caret;
    if (!c.m_hwnd || (hwnd && hwnd != c.m_hwnd))
        return FALSE;
    CaretOff();
    ++c.m_hideCount;
    return TRUE;
}

UINT WINAPI GetCaretBlinkTime()
{
    return Wm().m_caretBlinkTime;
}

BOOL WINAPI SetCaretBlinkTime(UINT ms)
{
    Wm().m_caretBlinkTime = ms;
    return TRUE;
}

BOOL WINAPI MessageBeep(UINT type)
{
    LogBeep(type);
    EnsureHost();
    CurrentHost().Beep();
    return TRUE;
}
