// Laying out and drawing menu bars and drop-downs in the classic look.
#include <algorithm>

#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

constexpr int BAR_PADDING = 7;   // each side of a bar item's text
constexpr int POPUP_BORDER = 3;  // raised edge and a pixel of face
constexpr int CHECK_COLUMN = 18; // check marks, left of the text
constexpr int ARROW_COLUMN = 18; // pop-up arrows, right of the text and shortcut
constexpr int SHORTCUT_GAP = 16; // between a text and its shortcut
constexpr int SEPARATOR_HEIGHT = 8;

bool IsSystemBitmap(HBITMAP bitmap)
{
    ULONG_PTR v = reinterpret_cast<ULONG_PTR>(bitmap);
    return v >= 1 && v <= 11;
}

struct CTextMeasure
{
    HDC m_dc = GetDC(nullptr);
    HGDIOBJ m_old = m_dc ? SelectObject(m_dc, MenuFont()) : nullptr;

    CTextMeasure() = default;
    CTextMeasure(const CTextMeasure&) = delete;
    CTextMeasure& operator=(const CTextMeasure&) = delete;
    ~CTextMeasure()
    {
        if (!m_dc)
            return;
        SelectObject(m_dc, m_old);
        ReleaseDC(nullptr, m_dc);
    }

    int Width(const std::string& text) const
    {
        if (!m_dc || text.empty())
            return 0;
        SIZE s{};
        GetTextExtentPoint32A(m_dc, text.data(), static_cast<int>(text.size()), &s);
        return s.cx;
    }
    int Height() const
    {
        if (!m_dc)
            return 13;
        TEXTMETRICA tm{};
        GetTextMetricsA(m_dc, &tm);
        return tm.tmHeight;
    }
};

SIZE BitmapSize(HBITMAP bitmap)
{
    if (bitmap == HBMMENU_SYSTEM)
        return SIZE{GetSystemMetrics(SM_CXSMICON) + 4, GetSystemMetrics(SM_CYSMICON)};
    if (IsSystemBitmap(bitmap))
        return SIZE{GetSystemMetrics(SM_CXMENUSIZE), GetSystemMetrics(SM_CYMENUSIZE)};
    BITMAP info{};
    if (bitmap && GetObjectA(bitmap, sizeof(info), &info))
        return SIZE{info.bmWidth, info.bmHeight};
    return SIZE{16, 16};
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, const RECT& r)
{
    SIZE s = BitmapSize(bitmap);
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ old = SelectObject(source, bitmap);
    int x = r.left + (r.right - r.left - s.cx) / 2;
    int y = r.top + (r.bottom - r.top - s.cy) / 2;
    BitBlt(dc, x, y, s.cx, s.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void Strokes(HDC dc, int color, std::initializer_list<RECT> rects)
{
    for (const RECT& r : rects)
        FillSolid(dc, r, color);
}

// The glyph of a maximised MDI child's box in the bar.
void DrawBarBox(HDC dc, const RECT& item, HBITMAP which, bool pressed)
{
    RECT box = WmMakeRect(item.left + 1, item.top + 2, item.right - 1, item.bottom - 2);
    DrawButtonFace(dc, box, pressed);
    if (pressed)
        box = WmRectOffset(box, 1, 1);
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    int c = COLOR_BTNTEXT;
    if (which == HBMMENU_MBAR_CLOSE || which == HBMMENU_MBAR_CLOSE_D)
    {
        if (which == HBMMENU_MBAR_CLOSE_D)
            c = COLOR_GRAYTEXT;
        for (int i = -3; i <= 3; ++i)
            Strokes(dc, c,
                    {WmMakeRect(cx + i - 1, cy + i, cx + i + 1, cy + i + 1),
                     WmMakeRect(cx - i - 1, cy + i, cx - i + 1, cy + i + 1)});
    }
    else if (which == HBMMENU_MBAR_MINIMIZE || which == HBMMENU_MBAR_MINIMIZE_D)
    {
        if (which == HBMMENU_MBAR_MINIMIZE_D)
            c = COLOR_GRAYTEXT;
        Strokes(dc, c, {WmMakeRect(cx - 4, cy + 2, cx + 2, cy + 4)});
    }
    else
    {
        Strokes(dc, c,
                {WmMakeRect(cx - 2, cy - 5, cx + 4, cy - 3),
                 WmMakeRect(cx + 3, cy - 3, cx + 4, cy + 1), WmMakeRect(cx - 5, cy - 2, cx + 1, cy),
                 WmMakeRect(cx - 5, cy, cx - 4, cy + 4), WmMakeRect(cx, cy, cx + 1, cy + 4),
                 WmMakeRect(cx - 5, cy + 3, cx + 1, cy + 4)});
    }
}

HICON ChildIcon(HWND child)
{
    HICON icon = reinterpret_cast<HICON>(SendMessageA(child, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(GetClassLongA(child, GCL_HICON));
    if (!icon)
        icon = LoadIconA(nullptr, IDI_APPLICATION);
    return icon;
}

void DrawItemText(HDC dc, const std::string& text, RECT r, UINT format, bool greyed, bool selected,
                  int normalColor)
{
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (greyed && !selected)
    {
        RECT shadow = WmRectOffset(r, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    else if (greyed)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    else
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : normalColor));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetBkMode(dc, oldMode);
}

std::string LabelWithPrefix(const std::string& text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? text : text.substr(0, tab);
}

} // namespace

HFONT MenuFont()
{
    static HFONT font =
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return font;
}

int LayoutMenuBar(HWND, CMenu* menu, const RECT& bar)
{
    int rowHeight = GetSystemMetrics(SM_CYMENU);
    if (!menu)
        return rowHeight;
    CTextMeasure measure;
    int x = bar.left;
    int row = 0;
    size_t rowStart = 0;
    size_t rightFrom = SIZE_MAX; // the first right-justified item of the row
    auto finishRow = [&](size_t end)
    {
        if (rightFrom >= end)
            return;
        int shift = bar.right - menu->m_items[end - 1].m_rect.right;
        if (shift <= 0)
            return;
        for (size_t i = rightFrom; i < end; ++i)
            menu->m_items[i].m_rect = WmRectOffset(menu->m_items[i].m_rect, shift, 0);
    };
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        CMenuItem& item = menu->m_items[i];
        int width;
        if (item.m_flags & MF_BITMAP)
            width = BitmapSize(item.m_bitmap).cx;
        else if (item.m_flags & MF_SEPARATOR)
            width = BAR_PADDING;
        else
            width = measure.Width(MenuLabel(item.m_text)) + 2 * BAR_PADDING;
        bool breakHere = (item.m_flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
        bool full = x + width > bar.right;
        if (i > rowStart && (breakHere || full))
        {
            finishRow(i);
            rightFrom = SIZE_MAX;
            ++row;
            rowStart = i;
            x = bar.left;
        }
        if ((item.m_flags & MF_HELP) && rightFrom == SIZE_MAX)
            rightFrom = i;
        int top = bar.top + row * rowHeight;
        item.m_rect = WmMakeRect(x, top, x + width, top + rowHeight);
        x += width;
    }
    finishRow(menu->m_items.size());
    return (row + 1) * rowHeight;
}

void PaintMenuBar(HWND hwnd, HMENU handle, HDC dc, const RECT& bar)
{
    FillSolid(dc, bar, COLOR_MENU);
    CMenu* menu = CMenuTable::Get().Find(handle);
    if (!menu)
        return;
    LayoutMenuBar(hwnd, menu, bar);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    bool hadClip = GetClipRgn(dc, clip) == 1;
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        const CMenuItem& item = menu->m_items[i];
        RECT r = item.m_rect;
        bool selected = static_cast<int>(i) == menu->m_selected || (item.m_flags & MF_HILITE);
        bool greyed = !IsEnabled(item);
        if (item.m_flags & MF_SEPARATOR)
            continue;
        if (item.m_flags & MF_BITMAP)
        {
            if (item.m_bitmap == HBMMENU_SYSTEM)
            {
                if (selected)
                    FillSolid(dc, r, COLOR_HIGHLIGHT);
                HWND child = reinterpret_cast<HWND>(item.m_data);
                int y = r.top + (r.bottom - r.top - GetSystemMetrics(SM_CYSMICON)) / 2;
                DrawSmallIcon(dc, r.left + 2, y, ChildIcon(child));
            }
            else if (IsSystemBitmap(item.m_bitmap))
                DrawBarBox(dc, r,
                           greyed && item.m_bitmap == HBMMENU_MBAR_CLOSE ? HBMMENU_MBAR_CLOSE_D
                                                                         : item.m_bitmap,
                           selected);
            else
            {
                if (selected)
                    FillSolid(dc, r, COLOR_HIGHLIGHT);
                DrawBitmapAt(dc, item.m_bitmap, r);
            }
            continue;
        }
        if (item.m_flags & MF_OWNERDRAW)
            continue;
        if (selected)
            FillSolid(dc, r, COLOR_HIGHLIGHT);
        DrawItemText(dc, LabelWithPrefix(item.m_text), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                     greyed, selected, COLOR_MENUTEXT);
    }
    SelectObject(dc, oldFont);
    SelectClipRgn(dc, hadClip ? clip : nullptr);
    DeleteObject(clip);
}

int MenuBarItemAt(HWND hwnd, CMenu* menu, POINT screen)
{
    if (!menu)
        return -1;
    RECT bar = MenuBarRect(hwnd);
    if (WmRectEmpty(bar))
        return -1;
    RECT window;
    GetWindowRect(hwnd, &window);
    POINT p{screen.x - window.left, screen.y - window.top};
    if (!WmRectContains(bar, p))
        return -1;
    LayoutMenuBar(hwnd, menu, bar);
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        if (WmRectContains(menu->m_items[i].m_rect, p))
            return static_cast<int>(i);
    }
    return -1;
}

SIZE LayoutPopup(CMenu* menu)
{
    if (!menu || menu->m_items.empty())
        return SIZE{2 * POPUP_BORDER + CHECK_COLUMN + ARROW_COLUMN, 2 * POPUP_BORDER};
    CTextMeasure measure;
    int itemHeight = std::max(GetSystemMetrics(SM_CYMENU) - 2, measure.Height() + 4);
    // Columns start at MF_MENUBREAK / MF_MENUBARBREAK items.
    struct CColumn
    {
        size_t m_first;
        size_t m_end;
        int m_textWidth = 0;
        int m_shortcutWidth = 0;
        int m_height = 0;
    };
    std::vector<CColumn> columns;
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        const CMenuItem& item = menu->m_items[i];
        if (columns.empty() || (item.m_flags & (MF_MENUBREAK | MF_MENUBARBREAK)))
            columns.push_back(CColumn{i, i});
        CColumn& c = columns.back();
        c.m_end = i + 1;
        if (item.m_flags & MF_SEPARATOR)
            c.m_height += SEPARATOR_HEIGHT;
        else if (item.m_flags & MF_BITMAP)
        {
            SIZE s = BitmapSize(item.m_bitmap);
            c.m_textWidth = std::max<int>(c.m_textWidth, s.cx);
            c.m_height += std::max<int>(itemHeight, s.cy + 2);
        }
        else
        {
            c.m_textWidth = std::max(c.m_textWidth, measure.Width(MenuLabel(item.m_text)));
            c.m_shortcutWidth =
                std::max(c.m_shortcutWidth, measure.Width(MenuShortcut(item.m_text)));
            c.m_height += itemHeight;
        }
    }
    int x = POPUP_BORDER;
    int height = 0;
    for (CColumn& c : columns)
    {
        int width = CHECK_COLUMN + c.m_textWidth + ARROW_COLUMN;
        if (c.m_shortcutWidth > 0)
            width += SHORTCUT_GAP + c.m_shortcutWidth;
        int y = POPUP_BORDER;
        for (size_t i = c.m_first; i < c.m_end; ++i)
        {
            CMenuItem& item = menu->m_items[i];
            int h = itemHeight;
            if (item.m_flags & MF_SEPARATOR)
                h = SEPARATOR_HEIGHT;
            else if (item.m_flags & MF_BITMAP)
                h = std::max<int>(itemHeight, BitmapSize(item.m_bitmap).cy + 2);
            item.m_rect = WmMakeRect(x, y, x + width, y + h);
            y += h;
        }
        height = std::max(height, c.m_height);
        x += width;
    }
    return SIZE{x + POPUP_BORDER, height + 2 * POPUP_BORDER};
}

void PaintPopup(HDC dc, CMenu* menu)
{
    SIZE size = LayoutPopup(menu);
    RECT all = WmMakeRect(0, 0, size.cx, size.cy);
    FillSolid(dc, all, COLOR_MENU);
    RECT edge = all;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    if (!menu)
        return;
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    CTextMeasure measure;
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        const CMenuItem& item = menu->m_items[i];
        RECT r = item.m_rect;
        if (item.m_flags & MF_SEPARATOR)
        {
            int y = (r.top + r.bottom) / 2 - 1;
            FillSolid(dc, WmMakeRect(r.left + 1, y, r.right - 1, y + 1), COLOR_BTNSHADOW);
            FillSolid(dc, WmMakeRect(r.left + 1, y + 1, r.right - 1, y + 2), COLOR_BTNHIGHLIGHT);
            continue;
        }
        bool selected = static_cast<int>(i) == menu->m_selected || (item.m_flags & MF_HILITE);
        bool greyed = !IsEnabled(item);
        if (selected)
            FillSolid(dc, r, COLOR_HIGHLIGHT);
        int color = greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        if (item.m_flags & MF_CHECKED)
        {
            // A tick in the check column.
            int cx = r.left + CHECK_COLUMN / 2;
            int cy = (r.top + r.bottom) / 2;
            for (int k = 0; k < 3; ++k)
                FillSolid(dc, WmMakeRect(cx - 3 + k, cy - 1 + k, cx - 2 + k, cy + 2 + k), color);
            for (int k = 0; k < 4; ++k)
                FillSolid(dc, WmMakeRect(cx + k, cy + 1 - k, cx + 1 + k, cy + 4 - k), color);
        }
        if (item.m_flags & MF_POPUP)
        {
            int ax = r.right - ARROW_COLUMN / 2 - 1;
            int cy = (r.top + r.bottom) / 2;
            for (int k = 0; k < 4; ++k)
                FillSolid(dc, WmMakeRect(ax + k, cy - 3 + k, ax + k + 1, cy + 4 - k), color);
        }
        if (item.m_flags & MF_BITMAP)
        {
            DrawBitmapAt(
                dc, item.m_bitmap,
                WmMakeRect(r.left + CHECK_COLUMN, r.top, r.right - ARROW_COLUMN, r.bottom));
            continue;
        }
        if (item.m_flags & MF_OWNERDRAW)
            continue;
        RECT text = WmMakeRect(r.left + CHECK_COLUMN, r.top, r.right - ARROW_COLUMN, r.bottom);
        DrawItemText(dc, LabelWithPrefix(item.m_text), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                     greyed, selected, COLOR_MENUTEXT);
        std::string shortcut = MenuShortcut(item.m_text);
        if (!shortcut.empty())
        {
            // Shortcuts line up at the column's right, as wide as the widest of them.
            int widest = 0;
            for (size_t k = 0; k < menu->m_items.size(); ++k)
            {
                const CMenuItem& other = menu->m_items[k];
                if (other.m_rect.left == r.left && !(other.m_flags & (MF_SEPARATOR | MF_BITMAP)))
                    widest = std::max(widest, measure.Width(MenuShortcut(other.m_text)));
            }
            RECT s = WmMakeRect(r.right - ARROW_COLUMN - widest, r.top, r.right - ARROW_COLUMN,
                                r.bottom);
            DrawItemText(dc, shortcut, s, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                         greyed, selected, COLOR_MENUTEXT);
        }
    }
    SelectObject(dc, oldFont);
}

int PopupItemAt(CMenu* menu, POINT client)
{
    if (!menu)
        return -1;
    LayoutPopup(menu);
    for (size_t i = 0; i < menu->m_items.size(); ++i)
    {
        if (WmRectContains(menu->m_items[i].m_rect, client))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace w32
