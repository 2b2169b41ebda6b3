// The "edit" class: single-line and multi-line text with a caret and a selection made by mouse
// and keyboard, automatic scrolling, number-only, read-only and password fields, a text limit,
// one level of undo and the clipboard. Positions are byte offsets of the UTF-8 text, always at
// character boundaries; a multi-line control breaks its lines at "\r\n" (or a lone "\n") and,
// without ES_AUTOHSCROLL, wraps words at its width.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/user/wm_hooks.h"

namespace w32
{

namespace
{

constexpr size_t DEFAULT_LIMIT = 30000;
constexpr size_t NO_LIMIT = 0x7FFFFFFE;

struct CLine
{
    size_t m_start; // first byte
    size_t m_end;   // end of the visible text
    size_t m_next;  // first byte of the next line
};

struct CEdit
{
    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    HFONT m_font = nullptr;
    int m_lineHeight = 16;
    std::vector<CLine> m_lines;
    int m_scrollX = 0;
    int m_topLine = 0;
    size_t m_limit = DEFAULT_LIMIT;
    bool m_modified = false;
    bool m_canUndo = false;
    std::string m_undoText;
    size_t m_undoAnchor = 0;
    size_t m_undoCaret = 0;
    bool m_typing = false; // the undo step is a run of typed characters, which grows
    bool m_focused = false;
    bool m_dragging = false;
    char m_passwordChar = 0;
    int m_leftMargin = 2;
    int m_rightMargin = 2;
    bool m_hasFormatRect = false;
    RECT m_formatRect{};
    std::string m_pendingChar; // bytes of a UTF-8 character still arriving by WM_CHAR
    int m_caretWidthX = -1;    // the column Up and Down keep to
    std::unordered_map<std::string, int> m_widths;
    bool m_scrollBar = false; // made with WS_VSCROLL; the bar hides itself when not needed
};

CControlStore<CEdit>& Store()
{
    static auto* store = new CControlStore<CEdit>();
    return *store;
}

bool IsMulti(HWND hwnd)
{
    return (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

size_t CharLength(const std::string& s, size_t at)
{
    if (at >= s.size())
        return 0;
    size_t n = 1;
    while (at + n < s.size() && IsUtf8Continuation(static_cast<unsigned char>(s[at + n])))
        ++n;
    return n;
}

size_t NextChar(const std::string& s, size_t at)
{
    if (at >= s.size())
        return s.size();
    if (s[at] == '\r' && at + 1 < s.size() && s[at + 1] == '\n')
        return at + 2;
    return at + CharLength(s, at);
}

size_t PrevChar(const std::string& s, size_t at)
{
    if (at == 0)
        return 0;
    size_t p = at - 1;
    while (p > 0 && IsUtf8Continuation(static_cast<unsigned char>(s[p])))
        --p;
    if (s[p] == '\n' && p > 0 && s[p - 1] == '\r')
        --p;
    return p;
}

size_t SnapToChar(const std::string& s, size_t at)
{
    at = std::min(at, s.size());
    while (at > 0 && at < s.size() && IsUtf8Continuation(static_cast<unsigned char>(s[at])))
        --at;
    if (at > 0 && at < s.size() && s[at] == '\n' && s[at - 1] == '\r')
        --at;
    return at;
}

// Cuts a text to at most `bytes` bytes without splitting a character.
std::string CutAt(const std::string& s, size_t bytes)
{
    if (s.size() <= bytes)
        return s;
    size_t at = bytes;
    while (at > 0 && IsUtf8Continuation(static_cast<unsigned char>(s[at])))
        --at;
    return s.substr(0, at);
}

bool IsWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

struct CDc
{
    HWND m_hwnd;
    HDC m_dc;
    HGDIOBJ m_old;
    CDc(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_dc(GetDC(hwnd))
    {
        m_old = SelectControlFont(hwnd, m_dc, font);
    }
    ~CDc()
    {
        SelectObject(m_dc, m_old);
        ReleaseDC(m_hwnd, m_dc);
    }
};

int CharWidth(CEdit* e, HDC dc, const std::string& s, size_t at)
{
    std::string ch =
        e->m_passwordChar ? std::string(1, e->m_passwordChar) : s.substr(at, CharLength(s, at));
    if (ch == "\t")
        ch = "    ";
    auto it = e->m_widths.find(ch);
    if (it != e->m_widths.end())
        return it->second;
    SIZE size{};
    GetTextExtentPoint32A(dc, ch.c_str(), static_cast<int>(ch.size()), &size);
    e->m_widths[ch] = size.cx;
    return size.cx;
}

RECT FormatRect(HWND hwnd, CEdit* e)
{
    if (e->m_hasFormatRect)
        return e->m_formatRect;
    RECT r;
    GetClientRect(hwnd, &r);
    r.left += e->m_leftMargin;
    r.right -= e->m_rightMargin;
    if (r.right < r.left)
        r.right = r.left;
    if (IsMulti(hwnd))
        r.top += 1;
    else
    {
        int room = (r.bottom - r.top) - e->m_lineHeight;
        r.top += std::max(0, room / 2);
    }
    return r;
}

int LineWidth(CEdit* e, HDC dc, const CLine& line)
{
    int w = 0;
    for (size_t i = line.m_start; i < line.m_end; i = NextChar(e->m_text, i))
        w += CharWidth(e, dc, e->m_text, i);
    return w;
}

void Relayout(HWND hwnd, CEdit* e)
{
    e->m_lines.clear();
    const std::string& s = e->m_text;
    if (!IsMulti(hwnd))
    {
        e->m_lines.push_back(CLine{0, s.size(), s.size()});
        return;
    }
    bool wrap = !(StyleOf(hwnd) & ES_AUTOHSCROLL);
    RECT fr = FormatRect(hwnd, e);
    int width = fr.right - fr.left;
    CDc dc(hwnd, e->m_font);
    size_t start = 0;
    for (;;)
    {
        size_t end = start;
        while (end < s.size() && s[end] != '\n' &&
               !(s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n'))
            end = NextChar(s, end);
        size_t next = end;
        if (end < s.size())
            next = s[end] == '\r' ? end + 2 : end + 1;
        if (wrap && width > 0)
        {
            // Break the paragraph into lines that fit, after the last blank when there is one.
            size_t lineStart = start;
            while (true)
            {
                int x = 0;
                size_t i = lineStart;
                size_t lastBreak = std::string::npos;
                while (i < end)
                {
                    int w = CharWidth(e, dc.m_dc, s, i);
                    if (x + w > width && i > lineStart)
                        break;
                    x += w;
                    if (s[i] == ' ' || s[i] == '\t')
                        lastBreak = i + 1;
                    i = NextChar(s, i);
                }
                if (i >= end)
                {
                    e->m_lines.push_back(CLine{lineStart, end, next});
                    break;
                }
                size_t cut =
                    lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak : i;
                size_t visibleEnd = cut;
                while (visibleEnd > lineStart && s[visibleEnd - 1] == ' ')
                    --visibleEnd;
                e->m_lines.push_back(CLine{lineStart, visibleEnd, cut});
                lineStart = cut;
            }
        }
        else
            e->m_lines.push_back(CLine{start, end, next});
        if (end >= s.size())
            break;
        start = next;
    }
}

int LineOf(CEdit* e, size_t offset)
{
    int n = static_cast<int>(e->m_lines.size());
    for (int i = 0; i < n; ++i)
    {
        const CLine& l = e->m_lines[static_cast<size_t>(i)];
        if (offset < l.m_next || i == n - 1)
        {
            // An offset at the wrap point belongs to the next line.
            if (offset == l.m_next && i + 1 < n)
                continue;
            return i;
        }
    }
    return 0;
}

int AlignOffset(HWND hwnd, CEdit* e, HDC dc, const CLine& line, int width)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & (ES_CENTER | ES_RIGHT)))
        return 0;
    int w = LineWidth(e, dc, line);
    if (w >= width)
        return 0;
    return (style & ES_RIGHT) ? width - w : (width - w) / 2;
}

// Client position of an offset: the caret's left edge and the top of its line.
POINT PositionOf(HWND hwnd, CEdit* e, size_t offset)
{
    CDc dc(hwnd, e->m_font);
    RECT fr = FormatRect(hwnd, e);
    int li = LineOf(e, offset);
    const CLine& line = e->m_lines[static_cast<size_t>(li)];
    int x = 0;
    for (size_t i = line.m_start; i < offset && i < line.m_end; i = NextChar(e->m_text, i))
        x += CharWidth(e, dc.m_dc, e->m_text, i);
    x += AlignOffset(hwnd, e, dc.m_dc, line, fr.right - fr.left);
    return POINT{fr.left + x - e->m_scrollX, fr.top + (li - e->m_topLine) * e->m_lineHeight};
}

size_t OffsetAt(HWND hwnd, CEdit* e, POINT p)
{
    CDc dc(hwnd, e->m_font);
    RECT fr = FormatRect(hwnd, e);
    int li = e->m_topLine + (p.y - fr.top < 0 ? -1 : (p.y - fr.top) / std::max(1, e->m_lineHeight));
    li = std::clamp(li, 0, static_cast<int>(e->m_lines.size()) - 1);
    const CLine& line = e->m_lines[static_cast<size_t>(li)];
    int target =
        p.x - fr.left + e->m_scrollX - AlignOffset(hwnd, e, dc.m_dc, line, fr.right - fr.left);
    int x = 0;
    size_t i = line.m_start;
    while (i < line.m_end)
    {
        int w = CharWidth(e, dc.m_dc, e->m_text, i);
        if (target < x + w / 2)
            break;
        x += w;
        i = NextChar(e->m_text, i);
    }
    return i;
}

int VisibleLines(HWND hwnd, CEdit* e)
{
    RECT fr = FormatRect(hwnd, e);
    RECT client;
    GetClientRect(hwnd, &client);
    int h = std::max<int>(0, client.bottom - fr.top);
    return std::max(1, h / std::max(1, e->m_lineHeight));
}

void UpdateScrollBars(HWND hwnd, CEdit* e)
{
    if (!IsMulti(hwnd))
        return;
    if (e->m_scrollBar)
    {
        SCROLLINFO si{sizeof(si),
                      SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                      0,
                      std::max(0, static_cast<int>(e->m_lines.size()) - 1),
                      static_cast<UINT>(VisibleLines(hwnd, e)),
                      e->m_topLine,
                      0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
}

void PlaceCaret(HWND hwnd, CEdit* e)
{
    if (!e->m_focused)
        return;
    POINT p = PositionOf(hwnd, e, e->m_caret);
    SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret shows; a single-line field jumps by a quarter of its width.
void ScrollToCaret(HWND hwnd, CEdit* e)
{
    RECT fr = FormatRect(hwnd, e);
    int width = fr.right - fr.left;
    bool multi = IsMulti(hwnd);
    if (multi)
    {
        int li = LineOf(e, e->m_caret);
        int visible = VisibleLines(hwnd, e);
        if (li < e->m_topLine)
            e->m_topLine = li;
        else if (li >= e->m_topLine + visible)
            e->m_topLine = li - visible + 1;
    }
    if (!multi || (StyleOf(hwnd) & ES_AUTOHSCROLL))
    {
        POINT p = PositionOf(hwnd, e, e->m_caret);
        int x = p.x - fr.left + e->m_scrollX;
        if (x - e->m_scrollX < 0)
            e->m_scrollX = std::max(0, x - width / 4);
        else if (x - e->m_scrollX > width - 1)
            e->m_scrollX = std::max(0, x - width * 3 / 4);
    }
    else
        e->m_scrollX = 0;
    UpdateScrollBars(hwnd, e);
}

void Refresh(HWND hwnd, CEdit* e)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    PlaceCaret(hwnd, e);
}

void SyncWindowText(HWND hwnd, CEdit* e)
{
    DefWindowProcA(hwnd, WM_SETTEXT, 0, (LPARAM)e->m_text.c_str());
}

void SetSelection(HWND hwnd, CEdit* e, size_t anchor, size_t caret)
{
    e->m_anchor = SnapToChar(e->m_text, anchor);
    e->m_caret = SnapToChar(e->m_text, caret);
    e->m_typing = false;
    Refresh(hwnd, e);
}

void MoveCaret(HWND hwnd, CEdit* e, size_t to, bool extend)
{
    e->m_caret = SnapToChar(e->m_text, to);
    if (!extend)
        e->m_anchor = e->m_caret;
    e->m_typing = false;
    ScrollToCaret(hwnd, e);
    Refresh(hwnd, e);
}

size_t SelMin(CEdit* e)
{
    return std::min(e->m_anchor, e->m_caret);
}

size_t SelMax(CEdit* e)
{
    return std::max(e->m_anchor, e->m_caret);
}

// Replaces the selection with text, keeping the limit (and, in a single-line field without
// automatic scrolling, the width); EN_MAXTEXT reports what did not fit.
bool ReplaceSelection(HWND hwnd, CEdit* e, std::string insert, bool canUndo, bool typed)
{
    DWORD style = StyleOf(hwnd);
    bool multi = (style & ES_MULTILINE) != 0;
    if (!multi)
    {
        size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos)
            insert.resize(cut);
    }
    if (style & ES_UPPERCASE)
        for (char& c : insert)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : insert)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t from = SelMin(e);
    size_t to = SelMax(e);
    size_t kept = e->m_text.size() - (to - from);
    bool maxed = false;
    if (kept + insert.size() > e->m_limit)
    {
        insert = CutAt(insert, e->m_limit > kept ? e->m_limit - kept : 0);
        maxed = true;
    }
    if (!multi && !(style & ES_AUTOHSCROLL) && !insert.empty())
    {
        RECT fr = FormatRect(hwnd, e);
        int width = fr.right - fr.left;
        CDc dc(hwnd, e->m_font);
        std::string rest = e->m_text.substr(0, from) + e->m_text.substr(to);
        int used = 0;
        for (size_t i = 0; i < rest.size(); i = NextChar(rest, i))
            used += CharWidth(e, dc.m_dc, rest, i);
        size_t fit = 0;
        while (fit < insert.size())
        {
            int w = CharWidth(e, dc.m_dc, insert, fit);
            if (used + w > width)
                break;
            used += w;
            fit = NextChar(insert, fit);
        }
        if (fit < insert.size())
        {
            insert.resize(fit);
            maxed = true;
        }
    }
    if (insert.empty() && from == to)
    {
        if (maxed)
            NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    if (canUndo && !(typed && e->m_typing))
    {
        e->m_undoText = e->m_text;
        e->m_undoAnchor = e->m_anchor;
        e->m_undoCaret = e->m_caret;
        e->m_canUndo = true;
    }
    else if (!canUndo)
        e->m_canUndo = false;
    e->m_text = e->m_text.substr(0, from) + insert + e->m_text.substr(to);
    e->m_caret = e->m_anchor = from + insert.size();
    e->m_typing = typed;
    e->m_modified = true;
    SyncWindowText(hwnd, e);
    Relayout(hwnd, e);
    ScrollToCaret(hwnd, e);
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd) || !(e = Store().Find(hwnd)))
        return true;
    Refresh(hwnd, e);
    UpdateWindow(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
    if (maxed && IsWindow(hwnd))
        NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

void Copy(HWND hwnd, CEdit* e)
{
    if (e->m_passwordChar || SelMin(e) == SelMax(e))
        return;
    std::string text = e->m_text.substr(SelMin(e), SelMax(e) - SelMin(e));
    if (!OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block)
    {
        char* p = static_cast<char*>(GlobalLock(block));
        if (p)
        {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            if (!SetClipboardData(CF_TEXT, block))
                GlobalFree(block);
        }
        else
            GlobalFree(block);
    }
    CloseClipboard();
}

void Paste(HWND hwnd, CEdit* e)
{
    if (StyleOf(hwnd) & ES_READONLY)
    {
        MessageBeep(0);
        return;
    }
    if (!OpenClipboard(hwnd))
        return;
    std::string text;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data)
    {
        const char* p = static_cast<const char*>(GlobalLock(data));
        if (p)
        {
            size_t size = GlobalSize(data);
            text.assign(p, strnlen(p, size));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (StyleOf(hwnd) & ES_NUMBER)
    {
        for (char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c)))
            {
                MessageBeep(0);
                return;
            }
    }
    if (!text.empty())
        ReplaceSelection(hwnd, e, text, true, false);
}

void Clear(HWND hwnd, CEdit* e)
{
    if (StyleOf(hwnd) & ES_READONLY)
    {
        MessageBeep(0);
        return;
    }
    if (SelMin(e) != SelMax(e))
        ReplaceSelection(hwnd, e, std::string(), true, false);
}

void Undo(HWND hwnd, CEdit* e)
{
    if (!e->m_canUndo)
        return;
    // Undoing swaps the two texts, so a second undo redoes.
    std::swap(e->m_text, e->m_undoText);
    size_t anchor = e->m_anchor, caret = e->m_caret;
    e->m_anchor = SnapToChar(e->m_text, e->m_undoAnchor);
    e->m_caret = SnapToChar(e->m_text, e->m_undoCaret);
    e->m_undoAnchor = anchor;
    e->m_undoCaret = caret;
    e->m_typing = false;
    e->m_modified = true;
    SyncWindowText(hwnd, e);
    Relayout(hwnd, e);
    ScrollToCaret(hwnd, e);
    NotifyParent(hwnd, EN_UPDATE);
    if (!(e = Store().Find(hwnd)))
        return;
    Refresh(hwnd, e);
    NotifyParent(hwnd, EN_CHANGE);
}

size_t WordLeft(const std::string& s, size_t at)
{
    while (at > 0 && !IsWordChar(static_cast<unsigned char>(s[at - 1])))
        at = PrevChar(s, at);
    while (at > 0 && IsWordChar(static_cast<unsigned char>(s[at - 1])))
        at = PrevChar(s, at);
    return at;
}

size_t WordRight(const std::string& s, size_t at)
{
    while (at < s.size() && IsWordChar(static_cast<unsigned char>(s[at])))
        at = NextChar(s, at);
    while (at < s.size() && !IsWordChar(static_cast<unsigned char>(s[at])))
        at = NextChar(s, at);
    return at;
}

void KeyDown(HWND hwnd, CEdit* e, UINT vk)
{
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool multi = IsMulti(hwnd);
    const std::string& s = e->m_text;
    auto keepColumn = [&](bool keep)
    {
        if (!keep)
            e->m_caretWidthX = -1;
    };
    switch (vk)
    {
    case VK_LEFT:
    case VK_UP:
        if (vk == VK_UP && multi)
        {
            POINT p = PositionOf(hwnd, e, e->m_caret);
            if (e->m_caretWidthX < 0)
                e->m_caretWidthX = p.x;
            int li = LineOf(e, e->m_caret);
            if (li > 0)
            {
                if (li - 1 < e->m_topLine)
                    e->m_topLine = li - 1;
                p = PositionOf(hwnd, e, e->m_caret);
                int x = e->m_caretWidthX;
                size_t to = OffsetAt(hwnd, e, POINT{x, p.y - e->m_lineHeight});
                int keep = e->m_caretWidthX;
                MoveCaret(hwnd, e, to, shift);
                e->m_caretWidthX = keep;
            }
            return;
        }
        keepColumn(false);
        if (!shift && SelMin(e) != SelMax(e) && !control)
            MoveCaret(hwnd, e, SelMin(e), false);
        else
            MoveCaret(hwnd, e, control ? WordLeft(s, e->m_caret) : PrevChar(s, e->m_caret), shift);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (vk == VK_DOWN && multi)
        {
            POINT p = PositionOf(hwnd, e, e->m_caret);
            if (e->m_caretWidthX < 0)
                e->m_caretWidthX = p.x;
            int li = LineOf(e, e->m_caret);
            if (li + 1 < static_cast<int>(e->m_lines.size()))
            {
                int visible = VisibleLines(hwnd, e);
                if (li + 1 >= e->m_topLine + visible)
                    e->m_topLine = li + 2 - visible;
                p = PositionOf(hwnd, e, e->m_caret);
                size_t to = OffsetAt(hwnd, e, POINT{e->m_caretWidthX, p.y + e->m_lineHeight});
                int keep = e->m_caretWidthX;
                MoveCaret(hwnd, e, to, shift);
                e->m_caretWidthX = keep;
            }
            return;
        }
        keepColumn(false);
        if (!shift && SelMin(e) != SelMax(e) && !control)
            MoveCaret(hwnd, e, SelMax(e), false);
        else
            MoveCaret(hwnd, e, control ? WordRight(s, e->m_caret) : NextChar(s, e->m_caret), shift);
        return;
    case VK_HOME:
        keepColumn(false);
        if (control || !multi)
            MoveCaret(hwnd, e, 0, shift);
        else
            MoveCaret(hwnd, e, e->m_lines[static_cast<size_t>(LineOf(e, e->m_caret))].m_start,
                      shift);
        return;
    case VK_END:
        keepColumn(false);
        if (control || !multi)
            MoveCaret(hwnd, e, s.size(), shift);
        else
            MoveCaret(hwnd, e, e->m_lines[static_cast<size_t>(LineOf(e, e->m_caret))].m_end, shift);
        return;
    case VK_PRIOR:
    case VK_NEXT:
        if (multi)
        {
            int page = std::max(1, VisibleLines(hwnd, e) - 1);
            int li = LineOf(e, e->m_caret);
            int target = std::clamp(vk == VK_PRIOR ? li - page : li + page, 0,
                                    static_cast<int>(e->m_lines.size()) - 1);
            e->m_topLine = std::clamp(e->m_topLine + (target - li), 0,
                                      std::max(0, static_cast<int>(e->m_lines.size()) - 1));
            POINT p = PositionOf(hwnd, e, e->m_caret);
            size_t to = OffsetAt(hwnd, e, POINT{p.x, p.y + (target - li) * e->m_lineHeight});
            MoveCaret(hwnd, e, to, shift);
        }
        return;
    case VK_DELETE:
        keepColumn(false);
        if (StyleOf(hwnd) & ES_READONLY)
        {
            MessageBeep(0);
            return;
        }
        if (shift)
        {
            Copy(hwnd, e);
            Clear(hwnd, e);
            return;
        }
        if (SelMin(e) == SelMax(e))
        {
            if (e->m_caret >= s.size())
                return;
            e->m_anchor = NextChar(s, e->m_caret);
        }
        ReplaceSelection(hwnd, e, std::string(), true, false);
        return;
    case VK_INSERT:
        if (control)
            Copy(hwnd, e);
        else if (shift)
            Paste(hwnd, e);
        return;
    default:
        return;
    }
}

void Char(HWND hwnd, CEdit* e, unsigned char c)
{
    DWORD style = StyleOf(hwnd);
    bool multi = (style & ES_MULTILINE) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (c)
    {
    case 0x03: // Ctrl+C
        Copy(hwnd, e);
        return;
    case 0x16: // Ctrl+V
        Paste(hwnd, e);
        return;
    case 0x18: // Ctrl+X
        if (style & ES_READONLY)
        {
            MessageBeep(0);
            return;
        }
        Copy(hwnd, e);
        Clear(hwnd, e);
        return;
    case 0x1A: // Ctrl+Z
        Undo(hwnd, e);
        return;
    case 0x01: // Ctrl+A
        SetSelection(hwnd, e, 0, e->m_text.size());
        return;
    case 0x08: // Backspace
        if (style & ES_READONLY)
        {
            MessageBeep(0);
            return;
        }
        if (SelMin(e) == SelMax(e))
        {
            if (e->m_caret == 0)
                return;
            e->m_anchor = PrevChar(e->m_text, e->m_caret);
        }
        ReplaceSelection(hwnd, e, std::string(), true, false);
        return;
    default:
        break;
    }
    std::string insert;
    if (c == '\r' || c == '\n')
    {
        if (!multi || control)
            return;
        insert = "\r\n";
    }
    else if (c == '\t')
    {
        if (!multi)
            return;
        insert = "\t";
    }
    else if (c < 0x20 || c == 0x7F)
        return;
    else if (c >= 0x80)
    {
        // UTF-8 arrives a byte a message; insert the character once it is whole.
        if (!IsUtf8Continuation(c))
            e->m_pendingChar.assign(1, static_cast<char>(c));
        else if (!e->m_pendingChar.empty())
            e->m_pendingChar.push_back(static_cast<char>(c));
        else
            return;
        unsigned char lead = static_cast<unsigned char>(e->m_pendingChar[0]);
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (e->m_pendingChar.size() < need)
            return;
        insert = e->m_pendingChar;
        e->m_pendingChar.clear();
    }
    else
        insert.assign(1, static_cast<char>(c));
    if (style & ES_READONLY)
    {
        MessageBeep(0);
        return;
    }
    if ((style & ES_NUMBER) &&
        !(insert.size() == 1 && std::isdigit(static_cast<unsigned char>(insert[0]))))
    {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(hwnd, e, insert, true, true);
}

void Paint(HWND hwnd, CEdit* e)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    DWORD style = StyleOf(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    UINT colorMessage = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH back = ControlColorBrush(hwnd, dc, colorMessage);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, back);
    HGDIOBJ oldFont = SelectControlFont(hwnd, dc, e->m_font);
    COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT fr = FormatRect(hwnd, e);
    int width = fr.right - fr.left;
    IntersectClipRect(dc, fr.left, client.top, fr.right, client.bottom);
    bool showSel = e->m_focused || (style & ES_NOHIDESEL);
    size_t selFrom = SelMin(e), selTo = SelMax(e);
    SetBkMode(dc, TRANSPARENT);
    int visible = VisibleLines(hwnd, e) + 1;
    for (int li = e->m_topLine;
         li < static_cast<int>(e->m_lines.size()) && li < e->m_topLine + visible; ++li)
    {
        const CLine& line = e->m_lines[static_cast<size_t>(li)];
        int y = fr.top + (li - e->m_topLine) * e->m_lineHeight;
        int x = fr.left - e->m_scrollX + AlignOffset(hwnd, e, dc, line, width);
        for (size_t i = line.m_start; i < line.m_end; i = NextChar(e->m_text, i))
        {
            int w = CharWidth(e, dc, e->m_text, i);
            if (x + w >= fr.left && x < fr.right)
            {
                bool selected = showSel && i >= selFrom && i < selTo;
                if (selected)
                {
                    RECT r{x, y, x + w, y + e->m_lineHeight};
                    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
                    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                }
                else
                    SetTextColor(dc, textColor);
                if (e->m_text[i] != '\t')
                {
                    if (e->m_passwordChar)
                        TextOutA(dc, x, y, &e->m_passwordChar, 1);
                    else
                        TextOutA(dc, x, y, e->m_text.c_str() + i,
                                 static_cast<int>(CharLength(e->m_text, i)));
                }
            }
            x += w;
        }
        // A selected line break shows as a narrow band, as in the classic control.
        if (showSel && line.m_end < line.m_next && line.m_end >= selFrom && line.m_end < selTo)
        {
            RECT r{x, y, x + 4, y + e->m_lineHeight};
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void SetText(HWND hwnd, CEdit* e, const char* text, bool notify)
{
    e->m_text = text ? text : "";
    e->m_anchor = e->m_caret = 0;
    e->m_scrollX = 0;
    e->m_topLine = 0;
    e->m_modified = false;
    e->m_canUndo = false;
    e->m_typing = false;
    Relayout(hwnd, e);
    UpdateScrollBars(hwnd, e);
    if (notify)
        NotifyParent(hwnd, EN_UPDATE);
    if (!(e = Store().Find(hwnd)))
        return;
    Refresh(hwnd, e);
    if (notify)
        NotifyParent(hwnd, EN_CHANGE);
}

void Scroll(HWND hwnd, CEdit* e, int code, int thumb)
{
    int lines = static_cast<int>(e->m_lines.size());
    int page = std::max(1, VisibleLines(hwnd, e) - 1);
    int top = e->m_topLine;
    switch (code)
    {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= page;
        break;
    case SB_PAGEDOWN:
        top += page;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = lines;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        top = thumb;
        break;
    default:
        return;
    }
    top = std::clamp(top, 0, std::max(0, lines - VisibleLines(hwnd, e)));
    if (top != e->m_topLine)
    {
        e->m_topLine = top;
        UpdateScrollBars(hwnd, e);
        Refresh(hwnd, e);
        NotifyParent(hwnd, EN_VSCROLL);
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        CEdit* made = Store().Make(hwnd);
        made->m_lineHeight = FontLineHeight(nullptr);
        DWORD createStyle =
            static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->style);
        if (createStyle & ES_PASSWORD)
            made->m_passwordChar = '*';
        made->m_scrollBar = (createStyle & WS_VSCROLL) != 0;
    }
    CEdit* e = Store().Find(hwnd);
    if (!e)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    DWORD style = StyleOf(hwnd);
    bool multi = (style & ES_MULTILINE) != 0;
    switch (message)
    {
    case WM_CREATE:
    {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        e->m_text = cs && cs->lpszName ? cs->lpszName : "";
        Relayout(hwnd, e);
        UpdateScrollBars(hwnd, e);
        return 0;
    }
    case WM_NCDESTROY:
        Store().Drop(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
    {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (multi)
        {
            code |= DLGC_WANTALLKEYS;
            const MSG* m = reinterpret_cast<const MSG*>(lParam);
            if (m && m->message == WM_KEYDOWN)
            {
                if ((m->wParam == VK_RETURN && !(style & ES_WANTRETURN)) ||
                    m->wParam == VK_ESCAPE || m->wParam == VK_TAB)
                    code &= ~DLGC_WANTALLKEYS;
            }
        }
        return code | ComboEditDlgCode(hwnd, wParam, lParam);
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, e);
        return 0;
    case WM_SIZE:
        Relayout(hwnd, e);
        e->m_topLine = std::min(e->m_topLine, std::max(0, static_cast<int>(e->m_lines.size()) - 1));
        UpdateScrollBars(hwnd, e);
        Refresh(hwnd, e);
        return 0;
    case WM_SETFONT:
        e->m_font = (HFONT)wParam;
        e->m_lineHeight = FontLineHeight(e->m_font);
        e->m_widths.clear();
        Relayout(hwnd, e);
        if (e->m_focused)
        {
            CreateCaret(hwnd, nullptr, 1, e->m_lineHeight);
            PlaceCaret(hwnd, e);
            ShowCaret(hwnd);
        }
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)e->m_font;
    case WM_SETTEXT:
    {
        DefWindowProcA(hwnd, message, wParam, lParam);
        SetText(hwnd, e, reinterpret_cast<const char*>(lParam), !multi);
        return TRUE;
    }
    case WM_GETTEXT:
    {
        char* buffer = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        std::string cut = CutAt(e->m_text, static_cast<size_t>(size - 1));
        std::memcpy(buffer, cut.c_str(), cut.size() + 1);
        return static_cast<LRESULT>(cut.size());
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(e->m_text.size());
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        e->m_focused = true;
        CreateCaret(hwnd, nullptr, 1, e->m_lineHeight);
        PlaceCaret(hwnd, e);
        ShowCaret(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        DialogNoteFocus(hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->m_focused = false;
        e->m_dragging = false;
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        if (ComboWantsEditKey(hwnd, static_cast<UINT>(wParam), false))
            return 0;
        KeyDown(hwnd, e, static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) &&
            ComboWantsEditKey(hwnd, static_cast<UINT>(wParam), true))
            return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (wParam != VK_BACK && wParam != 0x16 && wParam != 0x18 && wParam != 0x03 &&
            wParam != 0x1A && wParam != 0x01)
            e->m_caretWidthX = -1;
        Char(hwnd, e, static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!(e = Store().Find(hwnd)))
            return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        size_t at = OffsetAt(hwnd, e, p);
        e->m_caretWidthX = -1;
        MoveCaret(hwnd, e, at, (wParam & MK_SHIFT) != 0);
        e->m_dragging = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e->m_dragging)
        {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            size_t at = OffsetAt(hwnd, e, p);
            if (at != e->m_caret)
                MoveCaret(hwnd, e, at, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (e->m_dragging)
        {
            e->m_dragging = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        e->m_dragging = false;
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        size_t at = OffsetAt(hwnd, e, p);
        size_t from = at, to = at;
        const std::string& s = e->m_text;
        while (from > 0 && IsWordChar(static_cast<unsigned char>(s[from - 1])))
            from = PrevChar(s, from);
        while (to < s.size() && IsWordChar(static_cast<unsigned char>(s[to])))
            to = NextChar(s, to);
        SetSelection(hwnd, e, from, to);
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (multi)
            Scroll(hwnd, e, static_cast<short>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    case WM_VSCROLL:
        Scroll(hwnd, e, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_CUT:
        if (style & ES_READONLY)
            return 0;
        Copy(hwnd, e);
        Clear(hwnd, e);
        return 0;
    case WM_COPY:
        Copy(hwnd, e);
        return 0;
    case WM_PASTE:
        Paste(hwnd, e);
        return 0;
    case WM_CLEAR:
        Clear(hwnd, e);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!e->m_canUndo)
            return FALSE;
        Undo(hwnd, e);
        return TRUE;
    case EM_CANUNDO:
        return e->m_canUndo;
    case EM_EMPTYUNDOBUFFER:
        e->m_canUndo = false;
        e->m_typing = false;
        return 0;
    case EM_GETSEL:
    {
        DWORD from = static_cast<DWORD>(SelMin(e)), to = static_cast<DWORD>(SelMax(e));
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = to;
        return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL:
    {
        long long start = static_cast<long long>(static_cast<int>(wParam));
        long long end = static_cast<long long>(static_cast<int>(lParam));
        size_t size = e->m_text.size();
        if (start == -1)
        {
            SetSelection(hwnd, e, e->m_caret, e->m_caret);
            return 0;
        }
        size_t s = start < 0 ? size : std::min<size_t>(static_cast<size_t>(start), size);
        size_t t = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
        SetSelection(hwnd, e, s, t);
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSelection(hwnd, e, lParam ? reinterpret_cast<const char*>(lParam) : "", wParam != 0,
                         false);
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret(hwnd, e);
        Refresh(hwnd, e);
        return TRUE;
    case EM_LIMITTEXT:
        e->m_limit = wParam ? static_cast<size_t>(wParam) : NO_LIMIT;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(e->m_limit);
    case EM_GETMODIFY:
        return e->m_modified;
    case EM_SETMODIFY:
        e->m_modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return multi ? static_cast<LRESULT>(e->m_lines.size()) : 1;
    case EM_LINEINDEX:
    {
        int line = static_cast<int>(wParam);
        if (line == -1)
            line = LineOf(e, e->m_caret);
        if (line < 0 || line >= static_cast<int>(e->m_lines.size()))
            return -1;
        return static_cast<LRESULT>(e->m_lines[static_cast<size_t>(line)].m_start);
    }
    case EM_LINELENGTH:
    {
        int index = static_cast<int>(wParam);
        int line = index < 0 ? LineOf(e, e->m_caret) : LineOf(e, static_cast<size_t>(index));
        const CLine& l = e->m_lines[static_cast<size_t>(line)];
        return static_cast<LRESULT>(l.m_end - l.m_start);
    }
    case EM_LINEFROMCHAR:
    {
        int index = static_cast<int>(wParam);
        if (!multi)
            return 0;
        return LineOf(e, index < 0
                             ? SelMin(e)
                             : std::min<size_t>(static_cast<size_t>(index), e->m_text.size()));
    }
    case EM_GETLINE:
    {
        int line = multi ? static_cast<int>(wParam) : 0;
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || line < 0 || line >= static_cast<int>(e->m_lines.size()))
            return 0;
        WORD room;
        std::memcpy(&room, buffer, sizeof(room));
        const CLine& l = e->m_lines[static_cast<size_t>(line)];
        std::string text = CutAt(e->m_text.substr(l.m_start, l.m_end - l.m_start), room);
        std::memcpy(buffer, text.data(), text.size());
        return static_cast<LRESULT>(text.size());
    }
    case EM_GETFIRSTVISIBLELINE:
        if (multi)
            return e->m_topLine;
        return static_cast<LRESULT>(
            OffsetAt(hwnd, e, POINT{FormatRect(hwnd, e).left, FormatRect(hwnd, e).top}));
    case EM_LINESCROLL:
        if (multi)
        {
            int top = std::clamp(e->m_topLine + static_cast<int>(lParam), 0,
                                 std::max(0, static_cast<int>(e->m_lines.size()) - 1));
            e->m_topLine = top;
            UpdateScrollBars(hwnd, e);
            Refresh(hwnd, e);
            return TRUE;
        }
        return FALSE;
    case EM_SCROLL:
        if (multi)
        {
            int before = e->m_topLine;
            Scroll(hwnd, e, static_cast<int>(wParam), 0);
            return MAKELRESULT(static_cast<WORD>(e->m_topLine - before), TRUE);
        }
        return FALSE;
    case EM_SETREADONLY:
        SetWindowLongA(hwnd, GWL_STYLE,
                       wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        if (multi)
            return 0;
        e->m_passwordChar = static_cast<char>(wParam);
        SetWindowLongA(hwnd, GWL_STYLE,
                       wParam ? (style | ES_PASSWORD) : (style & ~static_cast<DWORD>(ES_PASSWORD)));
        Relayout(hwnd, e);
        Refresh(hwnd, e);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(e->m_passwordChar);
    case EM_SETMARGINS:
        if (wParam & EC_LEFTMARGIN)
            e->m_leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? 2 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            e->m_rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? 2 : HIWORD(lParam);
        Relayout(hwnd, e);
        Refresh(hwnd, e);
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(e->m_leftMargin, e->m_rightMargin);
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, e);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (lParam)
        {
            e->m_formatRect = *reinterpret_cast<const RECT*>(lParam);
            e->m_hasFormatRect = true;
        }
        else
            e->m_hasFormatRect = false;
        Relayout(hwnd, e);
        if (message == EM_SETRECT)
            Refresh(hwnd, e);
        return 0;
    case EM_POSFROMCHAR:
    {
        size_t at = std::min<size_t>(static_cast<size_t>(wParam), e->m_text.size());
        POINT p = PositionOf(hwnd, e, SnapToChar(e->m_text, at));
        return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        size_t at = OffsetAt(hwnd, e, p);
        return MAKELRESULT(static_cast<WORD>(std::min<size_t>(at, 0xFFFF)),
                           static_cast<WORD>(LineOf(e, at)));
    }
    case EM_SETTABSTOPS:
        return TRUE;
    case EM_FMTLINES:
        return wParam;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterEditClass()
{
    RegisterControlClass("Edit", EditProc, IDC_IBEAM);
}

} // namespace w32
