// The menu loop: menu bars, system menus and TrackPopupMenu, driven by mouse and keyboard,
// with the notifications programs rely on (WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT) and
// the command posted when an item is chosen.
#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/win32/host/host.h"
#include "platform/win32/user/mdi_internal.h"
#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/wm_frame.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

constexpr int SLOT_NONE = -2;
constexpr int SLOT_SYSTEM = -1; // the system-menu box left of the bar

bool IsMdiBarBox(const CMenuItem& item)
{
    return (item.m_flags & MF_BITMAP) && !(item.m_flags & MF_POPUP) &&
           (item.m_bitmap == HBMMENU_MBAR_MINIMIZE || item.m_bitmap == HBMMENU_MBAR_RESTORE ||
            item.m_bitmap == HBMMENU_MBAR_CLOSE || item.m_bitmap == HBMMENU_MBAR_CLOSE_D ||
            item.m_bitmap == HBMMENU_MBAR_MINIMIZE_D);
}

struct CLevel
{
    HMENU m_menu = nullptr;
    HWND m_window = nullptr;
    bool m_system = false;          // a system menu or one of its pop-ups: WM_SYSCOMMAND
    HWND m_commandWindow = nullptr; // where its commands go
};

class CMenuTracker
{
public:
    HWND m_owner = nullptr;     // notifications and commands
    HWND m_barWindow = nullptr; // bar mode: the window whose bar (and system box) is tracked
    HMENU m_bar = nullptr;
    bool m_popupMode = false;
    UINT m_tpmFlags = 0;
    bool m_notify = true;
    int m_barSlot = SLOT_NONE;
    std::vector<CLevel> m_levels;
    bool m_done = false;
    bool m_chosen = false;
    UINT m_command = 0;
    bool m_commandIsSystem = false;
    HWND m_commandWindow = nullptr;
    bool m_chosenByMouse = false;
    POINT m_chosenAt{};
    bool m_pressedInLoop = false;
    bool m_movedSinceStart = false;
    POINT m_startPoint{};

    // -- slots of the bar ------------------------------------------------------------------

    bool HasSystemSlot() const
    {
        if (!m_barWindow || m_popupMode)
            return false;
        DWORD style = static_cast<DWORD>(GetWindowLongA(m_barWindow, GWL_STYLE));
        return (style & WS_SYSMENU) && (style & WS_CAPTION) == WS_CAPTION;
    }

    CMenu* Bar() const { return CMenuTable::Get().Find(m_bar); }

    int BarCount() const
    {
        CMenu* bar = Bar();
        return bar ? static_cast<int>(bar->m_items.size()) : 0;
    }

    // The slots in order: the system box, then the bar's items except separators.
    std::vector<int> Slots() const
    {
        std::vector<int> slots;
        if (HasSystemSlot())
            slots.push_back(SLOT_SYSTEM);
        CMenu* bar = Bar();
        if (bar)
            for (size_t i = 0; i < bar->m_items.size(); ++i)
                if (IsSelectable(bar->m_items[i]))
                    slots.push_back(static_cast<int>(i));
        return slots;
    }

    // -- notifications -----------------------------------------------------------------------

    void SendMenuSelect(HMENU menu, int index, bool byMouse, bool system)
    {
        if (!m_notify || !IsWindow(m_owner))
            return;
        CMenu* m = CMenuTable::Get().Find(menu);
        if (!m || index < 0 || index >= static_cast<int>(m->m_items.size()))
            return;
        const CMenuItem& item = m->m_items[static_cast<size_t>(index)];
        UINT flags =
            (item.m_flags & (MENU_ITEM_TYPE_FLAGS | MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
            MF_HILITE;
        if (byMouse)
            flags |= MF_MOUSESELECT;
        if (system || m->m_isSystem)
            flags |= MF_SYSMENU;
        WORD what =
            (item.m_flags & MF_POPUP) ? static_cast<WORD>(index) : static_cast<WORD>(item.m_id);
        SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(what, static_cast<WORD>(flags)),
                     (LPARAM)menu);
    }

    // -- drop-downs --------------------------------------------------------------------------

    void Redraw(HMENU menu)
    {
        CMenu* m = CMenuTable::Get().Find(menu);
        if (m && m->m_window)
            InvalidateRect(m->m_window, nullptr, FALSE);
        else if (menu == m_bar && m_barWindow)
            RedrawFrame(m_barWindow);
    }

    void CloseFrom(size_t level)
    {
        while (m_levels.size() > level)
        {
            CLevel l = m_levels.back();
            m_levels.pop_back();
            if (CMenu* m = CMenuTable::Get().Find(l.m_menu))
            {
                m->m_window = nullptr;
                m->m_selected = -1;
            }
            if (IsWindow(l.m_window))
                DestroyWindow(l.m_window);
        }
    }

    static POINT FitOnScreen(POINT at, SIZE size, const RECT* avoid, bool besideAvoid)
    {
        int sw = GetSystemMetrics(SM_CXSCREEN);
        int sh = GetSystemMetrics(SM_CYSCREEN);
        if (avoid && besideAvoid)
        {
            // A sub-menu goes right of its parent, or left when there is no room.
            if (at.x + size.cx > sw)
                at.x = avoid->left - size.cx + 3;
        }
        else if (avoid)
        {
            // A drop-down goes below its bar item, or above it when there is no room.
            if (at.y + size.cy > sh && avoid->top - size.cy >= 0)
                at.y = avoid->top - size.cy;
        }
        at.x = std::max<LONG>(0, std::min<LONG>(at.x, sw - size.cx));
        at.y = std::max<LONG>(0, std::min<LONG>(at.y, sh - size.cy));
        return at;
    }

    // Opens `popup` as the next level. `anchor` is the screen rectangle it hangs from: a bar
    // item (below it), a pop-up item (beside it), or null for TrackPopupMenu's point.
    bool Open(HMENU popup, int parentIndex, bool system, HWND commandWindow, const RECT* anchor,
              bool beside, POINT at, bool selectFirst)
    {
        CMenuTable& table = CMenuTable::Get();
        if (!table.Find(popup))
            return false;
        if (system)
            UpdateSystemMenu(commandWindow, popup);
        if (m_notify && IsWindow(m_owner))
            SendMessageA(m_owner, WM_INITMENUPOPUP, (WPARAM)popup,
                         MAKELPARAM(static_cast<WORD>(parentIndex), system ? 1 : 0));
        CMenu* menu = table.Find(popup);
        if (m_done || !menu || !IsWindow(m_owner))
            return false;
        EnsurePopupMenuClass();
        SIZE size = LayoutPopup(menu);
        POINT pos = at;
        if (anchor && beside)
            pos = POINT{anchor->right - 3, anchor->top - 3};
        else if (anchor)
            pos = POINT{anchor->left, anchor->bottom};
        pos = FitOnScreen(pos, size, anchor, beside);
        HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, PopupMenuClassName(), "",
                                      WS_POPUP | WS_CLIPSIBLINGS, pos.x, pos.y, size.cx, size.cy,
                                      TopLevelOf(m_owner), nullptr, nullptr, nullptr);
        if (!window)
            return false;
        SetWindowLongA(window, 0, (LONG_PTR)popup);
        menu->m_window = window;
        menu->m_selected = -1;
        CLevel level;
        level.m_menu = popup;
        level.m_window = window;
        level.m_system = system || menu->m_isSystem;
        level.m_commandWindow = commandWindow;
        m_levels.push_back(level);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (selectFirst)
            SelectStep(m_levels.size() - 1, +1, false);
        UpdateWindow(window);
        return true;
    }

    RECT ItemOnScreen(size_t level, int index) const
    {
        CMenu* m = CMenuTable::Get().Find(m_levels[level].m_menu);
        RECT r = m->m_items[static_cast<size_t>(index)].m_rect;
        POINT o{0, 0};
        ClientToScreen(m_levels[level].m_window, &o);
        return WmRectOffset(r, o.x, o.y);
    }

    RECT BarSlotOnScreen(int slot) const
    {
        RECT window;
        GetWindowRect(m_barWindow, &window);
        if (slot == SLOT_SYSTEM)
        {
            CWindowState* w = FindWindowState(m_barWindow);
            RECT box = w ? ComputeFrameLayout(w, w->m_window).m_sysBox : RECT{};
            return WmRectOffset(box, window.left, window.top);
        }
        CMenu* bar = Bar();
        if (!bar || slot < 0 || slot >= static_cast<int>(bar->m_items.size()))
            return RECT{};
        LayoutMenuBar(m_barWindow, bar, MenuBarRect(m_barWindow));
        return WmRectOffset(bar->m_items[static_cast<size_t>(slot)].m_rect, window.left,
                            window.top);
    }

    // Highlights a bar slot; with `drop`, opens its drop-down too.
    void SelectBar(int slot, bool drop, bool selectFirst, bool byMouse)
    {
        CloseFrom(0);
        CMenu* bar = Bar();
        if (bar)
            bar->m_selected = slot >= 0 ? slot : -1;
        bool changed = slot != m_barSlot;
        m_barSlot = slot;
        if (bar)
            Redraw(m_bar);
        if (slot == SLOT_SYSTEM)
        {
            if (drop)
            {
                HMENU sys = SystemMenuOf(m_barWindow, true);
                RECT anchor = BarSlotOnScreen(slot);
                Open(sys, 0, true, m_barWindow, &anchor, false, POINT{}, selectFirst);
            }
            return;
        }
        if (!bar || slot < 0 || slot >= static_cast<int>(bar->m_items.size()))
            return;
        if (changed)
            SendMenuSelect(m_bar, slot, byMouse, false);
        const CMenuItem& item = bar->m_items[static_cast<size_t>(slot)];
        if (drop && (item.m_flags & MF_POPUP) && IsEnabled(item))
        {
            bool system = item.m_bitmap == HBMMENU_SYSTEM && (item.m_flags & MF_BITMAP);
            HWND target = system ? reinterpret_cast<HWND>(item.m_data) : m_owner;
            RECT anchor = BarSlotOnScreen(slot);
            Open(item.m_popup, slot, system, target, &anchor, false, POINT{}, selectFirst);
        }
    }

    void MoveBar(int direction)
    {
        std::vector<int> slots = Slots();
        if (slots.empty())
            return;
        auto it = std::find(slots.begin(), slots.end(), m_barSlot);
        int index = it == slots.end() ? 0 : static_cast<int>(it - slots.begin());
        int n = static_cast<int>(slots.size());
        index = ((index + direction) % n + n) % n;
        bool dropped = !m_levels.empty();
        SelectBar(slots[static_cast<size_t>(index)], dropped, dropped, false);
    }

    void Select(size_t level, int index, bool byMouse)
    {
        CMenu* m = CMenuTable::Get().Find(m_levels[level].m_menu);
        if (!m || m->m_selected == index)
            return;
        m->m_selected = index;
        Redraw(m->m_handle);
        if (index >= 0)
            SendMenuSelect(m->m_handle, index, byMouse, m_levels[level].m_system);
    }

    void SelectStep(size_t level, int direction, bool byMouse)
    {
        CMenu* m = CMenuTable::Get().Find(m_levels[level].m_menu);
        if (!m || m->m_items.empty())
            return;
        int n = static_cast<int>(m->m_items.size());
        int at = m->m_selected;
        for (int step = 0; step < n; ++step)
        {
            at = at < 0 ? (direction > 0 ? 0 : n - 1) : ((at + direction) % n + n) % n;
            if (IsSelectable(m->m_items[static_cast<size_t>(at)]))
            {
                Select(level, at, byMouse);
                return;
            }
        }
    }

    // Opens the sub-menu of the selected item of `level`; false when it has none.
    bool OpenSelectedSubmenu(size_t level, bool selectFirst)
    {
        CMenu* m = CMenuTable::Get().Find(m_levels[level].m_menu);
        if (!m || m->m_selected < 0)
            return false;
        const CMenuItem& item = m->m_items[static_cast<size_t>(m->m_selected)];
        if (!(item.m_flags & MF_POPUP) || !IsEnabled(item))
            return false;
        if (m_levels.size() > level + 1 && m_levels[level + 1].m_menu == item.m_popup)
            return true;
        CloseFrom(level + 1);
        RECT anchor = ItemOnScreen(level, m->m_selected);
        RECT parent;
        GetWindowRect(m_levels[level].m_window, &parent);
        anchor.left = parent.left;
        anchor.right = parent.right;
        CLevel owner = m_levels[level];
        return Open(item.m_popup, m->m_selected, owner.m_system, owner.m_commandWindow, &anchor,
                    true, POINT{}, selectFirst);
    }

    void Choose(HMENU menu, int index, bool system, HWND commandWindow, bool byMouse, POINT at)
    {
        CMenu* m = CMenuTable::Get().Find(menu);
        if (!m || index < 0 || index >= static_cast<int>(m->m_items.size()))
            return;
        const CMenuItem& item = m->m_items[static_cast<size_t>(index)];
        if (!IsSelectable(item))
            return;
        if (!IsEnabled(item))
        {
            // Choosing a greyed item by keyboard ends the menu without a command.
            if (!byMouse)
                m_done = true;
            return;
        }
        m_chosen = true;
        m_command = static_cast<UINT>(item.m_id);
        m_commandIsSystem = system || m->m_isSystem;
        m_commandWindow = commandWindow ? commandWindow : m_owner;
        m_chosenByMouse = byMouse;
        m_chosenAt = at;
        m_done = true;
    }

    // Chooses the selected item of the deepest drop-down, opening it when it is a pop-up.
    void ChooseSelected(bool byMouse, POINT at)
    {
        if (m_levels.empty())
        {
            CMenu* bar = Bar();
            if (m_barSlot == SLOT_SYSTEM)
                SelectBar(m_barSlot, true, true, byMouse);
            else if (bar && m_barSlot >= 0 && m_barSlot < static_cast<int>(bar->m_items.size()))
            {
                const CMenuItem& item = bar->m_items[static_cast<size_t>(m_barSlot)];
                if (item.m_flags & MF_POPUP)
                    SelectBar(m_barSlot, true, true, byMouse);
                else
                    ChooseBarCommand(m_barSlot, byMouse, at);
            }
            return;
        }
        size_t level = m_levels.size() - 1;
        CMenu* m = CMenuTable::Get().Find(m_levels[level].m_menu);
        if (!m || m->m_selected < 0)
            return;
        const CMenuItem& item = m->m_items[static_cast<size_t>(m->m_selected)];
        if (item.m_flags & MF_POPUP)
        {
            if (IsEnabled(item))
                OpenSelectedSubmenu(level, true);
            else if (!byMouse)
                m_done = true;
            return;
        }
        Choose(m->m_handle, m->m_selected, m_levels[level].m_system,
               m_levels[level].m_commandWindow, byMouse, at);
    }

    void ChooseBarCommand(int slot, bool byMouse, POINT at)
    {
        CMenu* bar = Bar();
        if (!bar)
            return;
        const CMenuItem& item = bar->m_items[static_cast<size_t>(slot)];
        // A maximised MDI child's boxes act on the child.
        if (IsMdiBarBox(item))
            Choose(m_bar, slot, true, reinterpret_cast<HWND>(item.m_data), byMouse, at);
        else
            Choose(m_bar, slot, false, m_owner, byMouse, at);
    }

    // -- keyboard ----------------------------------------------------------------------------

    void OnKey(UINT vk)
    {
        bool dropped = !m_levels.empty();
        size_t deepest = dropped ? m_levels.size() - 1 : 0;
        size_t firstPopupLevel = 0;
        switch (vk)
        {
        case VK_ESCAPE:
            if (!dropped)
                m_done = true;
            else
            {
                CloseFrom(deepest);
                if (m_levels.empty() && m_popupMode)
                    m_done = true;
            }
            break;
        case VK_MENU:
        case VK_F10:
            m_done = true;
            break;
        case VK_UP:
        case VK_DOWN:
            if (!dropped)
            {
                if (!m_popupMode)
                    SelectBar(m_barSlot, true, true, false);
            }
            else
                SelectStep(deepest, vk == VK_DOWN ? +1 : -1, false);
            break;
        case VK_LEFT:
            if (dropped && deepest > firstPopupLevel)
                CloseFrom(deepest);
            else if (!m_popupMode)
                MoveBar(-1);
            break;
        case VK_RIGHT:
            if (dropped && OpenSelectedSubmenu(deepest, true))
                break;
            if (!m_popupMode)
                MoveBar(+1);
            break;
        case VK_RETURN:
            ChooseSelected(false, POINT{});
            break;
        default:
            break;
        }
    }

    void OnChar(UINT ch)
    {
        if (ch < 0x20)
            return;
        unsigned char key =
            static_cast<unsigned char>(ch < 0x80 ? std::tolower(static_cast<int>(ch)) : ch);
        bool inBar = m_levels.empty();
        HMENU handle = inBar ? m_bar : m_levels.back().m_menu;
        CMenu* m = CMenuTable::Get().Find(handle);
        if (inBar && m_popupMode)
            return;
        int selected = inBar ? m_barSlot : (m ? m->m_selected : -1);
        std::vector<int> matches;
        if (m)
        {
            size_t n = m->m_items.size();
            for (size_t k = 1; k <= n; ++k)
            {
                size_t i = (static_cast<size_t>(std::max(selected, -1) + 1) + k - 1) % n;
                const CMenuItem& item = m->m_items[i];
                if (IsSelectable(item) && !(item.m_flags & MF_BITMAP) &&
                    MenuMnemonic(item.m_text) == key)
                    matches.push_back(static_cast<int>(i));
            }
        }
        if (matches.empty())
        {
            LRESULT answer = 0;
            if (IsWindow(m_owner))
            {
                UINT flags = inBar ? 0 : MF_POPUP;
                if (!inBar && m_levels.back().m_system)
                    flags |= MF_SYSMENU;
                answer = SendMessageA(m_owner, WM_MENUCHAR,
                                      MAKEWPARAM(static_cast<WORD>(ch), flags), (LPARAM)handle);
            }
            int index = static_cast<short>(LOWORD(answer));
            switch (HIWORD(answer))
            {
            case MNC_CLOSE:
                m_done = true;
                return;
            case MNC_EXECUTE:
            case MNC_SELECT:
                if (m && index >= 0 && index < static_cast<int>(m->m_items.size()))
                {
                    matches.push_back(index);
                    if (HIWORD(answer) == MNC_SELECT)
                        matches.push_back(index); // select only
                    break;
                }
                [[fallthrough]];
            default:
                MessageBeep(0);
                return;
            }
        }
        int target = matches.front();
        bool unique = matches.size() == 1;
        if (inBar)
        {
            const CMenuItem& item = m->m_items[static_cast<size_t>(target)];
            if (unique && !(item.m_flags & MF_POPUP))
                ChooseBarCommand(target, false, POINT{});
            else
                SelectBar(target, unique, true, false);
            return;
        }
        size_t level = m_levels.size() - 1;
        Select(level, target, false);
        if (unique)
            ChooseSelected(false, POINT{});
    }

    // -- mouse -------------------------------------------------------------------------------

    struct CHit
    {
        bool m_inBar = false;
        int m_level = -1; // drop-down level, -1 none
        int m_index = -1; // item (or bar slot)
    };

    CHit HitAt(POINT screen) const
    {
        CHit hit;
        for (int level = static_cast<int>(m_levels.size()) - 1; level >= 0; --level)
        {
            RECT r;
            HWND window = m_levels[static_cast<size_t>(level)].m_window;
            if (!GetWindowRect(window, &r) || !WmRectContains(r, screen))
                continue;
            hit.m_level = level;
            POINT client = screen;
            ScreenToClient(window, &client);
            hit.m_index = PopupItemAt(
                CMenuTable::Get().Find(m_levels[static_cast<size_t>(level)].m_menu), client);
            return hit;
        }
        if (!m_popupMode && m_barWindow)
        {
            if (HasSystemSlot() && WmRectContains(BarSlotOnScreen(SLOT_SYSTEM), screen))
            {
                hit.m_inBar = true;
                hit.m_index = SLOT_SYSTEM;
                return hit;
            }
            int index = MenuBarItemAt(m_barWindow, Bar(), screen);
            if (index >= 0)
            {
                hit.m_inBar = true;
                hit.m_index = index;
            }
        }
        return hit;
    }

    bool ButtonCounts(UINT message) const
    {
        bool right =
            message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK;
        if (right && m_popupMode && !(m_tpmFlags & TPM_RIGHTBUTTON))
            return false;
        return true;
    }

    void OnMouse(const MSG& m)
    {
        POINT pt = m.pt;
        CHit hit = HitAt(pt);
        bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ||
                    m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDBLCLK ||
                    m.message == WM_MBUTTONDOWN;
        bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
        if (m.message == WM_MOUSEMOVE)
        {
            if (pt.x != m_startPoint.x || pt.y != m_startPoint.y)
                m_movedSinceStart = true;
            OnMouseMove(hit);
            return;
        }
        if (down)
        {
            if (!ButtonCounts(m.message) && hit.m_level < 0 && !hit.m_inBar)
            {
                m_done = true;
                return;
            }
            m_pressedInLoop = true;
            if (hit.m_inBar)
            {
                // A press on the bar item whose drop-down is open closes the menu.
                if (hit.m_index == m_barSlot && !m_levels.empty())
                {
                    m_done = true;
                    return;
                }
                CMenu* bar = Bar();
                if (hit.m_index >= 0 && bar &&
                    !(bar->m_items[static_cast<size_t>(hit.m_index)].m_flags & MF_POPUP))
                {
                    SelectBar(hit.m_index, false, false, true);
                    return;
                }
                SelectBar(hit.m_index, true, false, true);
                return;
            }
            if (hit.m_level < 0)
            {
                m_done = true;
                return;
            }
            OnMouseMove(hit);
            return;
        }
        if (up && ButtonCounts(m.message))
        {
            if (hit.m_inBar)
            {
                // A bar item that is a command (a maximised child's box) acts on release.
                CMenu* bar = Bar();
                if (hit.m_index >= 0 && hit.m_index == m_barSlot && bar &&
                    !(bar->m_items[static_cast<size_t>(hit.m_index)].m_flags & MF_POPUP))
                    ChooseBarCommand(hit.m_index, true, pt);
                return;
            }
            if (!m_pressedInLoop && !m_movedSinceStart)
                return; // the release of the press that opened the menu
            if (hit.m_level < 0 || hit.m_index < 0)
                return;
            const CLevel& level = m_levels[static_cast<size_t>(hit.m_level)];
            CMenu* menu = CMenuTable::Get().Find(level.m_menu);
            if (!menu)
                return;
            const CMenuItem& item = menu->m_items[static_cast<size_t>(hit.m_index)];
            if (item.m_flags & MF_POPUP)
                return;
            Choose(level.m_menu, hit.m_index, level.m_system, level.m_commandWindow, true, pt);
        }
    }

    void OnMouseMove(const CHit& hit)
    {
        if (hit.m_inBar)
        {
            if (hit.m_index != m_barSlot)
            {
                bool dropped = !m_levels.empty();
                SelectBar(hit.m_index, dropped, false, true);
            }
            return;
        }
        if (hit.m_level < 0)
        {
            // Leaving the menus unhighlights a plain item of the deepest drop-down.
            if (!m_levels.empty())
            {
                size_t deepest = m_levels.size() - 1;
                CMenu* m = CMenuTable::Get().Find(m_levels[deepest].m_menu);
                if (m && m->m_selected >= 0 &&
                    !(m->m_items[static_cast<size_t>(m->m_selected)].m_flags & MF_POPUP))
                    Select(deepest, -1, true);
            }
            return;
        }
        size_t level = static_cast<size_t>(hit.m_level);
        CMenu* m = CMenuTable::Get().Find(m_levels[level].m_menu);
        if (!m)
            return;
        int index = hit.m_index;
        if (index >= 0 && !IsSelectable(m->m_items[static_cast<size_t>(index)]))
            index = -1;
        if (index != m->m_selected)
        {
            CloseFrom(level + 1);
            Select(level, index, true);
        }
        if (index >= 0)
            OpenSelectedSubmenu(level, false);
    }

    // -- the loop ----------------------------------------------------------------------------

    void Run()
    {
        bool quit = false;
        int quitCode = 0;
        while (!m_done)
        {
            if (!IsWindow(m_owner) || (m_barWindow && !IsWindow(m_barWindow)))
                break;
            if (GetCapture() != m_owner)
                SetCapture(m_owner);
            MSG m;
            if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            {
                // Nothing more will come on a screen without a user: the menu closes.
                if (HostIsHeadless())
                    break;
                WaitMessage();
                continue;
            }
            if (m.message == WM_QUIT)
            {
                quit = true;
                quitCode = static_cast<int>(m.wParam);
                break;
            }
            bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                         (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
            if (mouse)
            {
                if (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)
                    m.message = m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
                OnMouse(m);
                continue;
            }
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
            {
                UINT vk = static_cast<UINT>(m.wParam);
                bool repeat = (m.lParam & (1 << 30)) != 0;
                bool navigation = vk == VK_ESCAPE || vk == VK_UP || vk == VK_DOWN ||
                                  vk == VK_LEFT || vk == VK_RIGHT || vk == VK_RETURN ||
                                  vk == VK_MENU || vk == VK_F10;
                if (navigation)
                {
                    if (!((vk == VK_MENU || vk == VK_F10) && repeat))
                        OnKey(vk);
                }
                else
                    TranslateMessage(&m);
                continue;
            }
            if (m.message == WM_CHAR || m.message == WM_SYSCHAR)
            {
                OnChar(static_cast<UINT>(m.wParam));
                continue;
            }
            if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_DEADCHAR ||
                m.message == WM_SYSDEADCHAR)
                continue;
            DispatchMessageA(&m);
        }
        if (quit)
            PostQuitMessage(quitCode);
    }
};

CMenuTracker* g_tracker = nullptr;

// Runs a tracker from start to end: the loop messages around it and the command after it.
// Returns the chosen command, 0 for none.
UINT RunTracker(CMenuTracker& t, HMENU initMenu, const std::function<void()>& start)
{
    if (g_tracker)
        return 0;
    g_tracker = &t;
    HWND previousCapture = GetCapture();
    t.m_startPoint = Wm().m_cursorPos;
    SendMessageA(t.m_owner, WM_ENTERMENULOOP, t.m_popupMode ? TRUE : FALSE, 0);
    if (t.m_notify && IsWindow(t.m_owner) && initMenu)
        SendMessageA(t.m_owner, WM_INITMENU, (WPARAM)initMenu, 0);
    if (IsWindow(t.m_owner))
    {
        SetCapture(t.m_owner);
        start();
        t.Run();
    }
    t.CloseFrom(0);
    if (CMenu* bar = t.Bar())
        bar->m_selected = -1;
    if (t.m_barWindow && IsWindow(t.m_barWindow))
        RedrawFrame(t.m_barWindow);
    if (GetCapture() == t.m_owner && previousCapture != t.m_owner)
        ReleaseCapture();
    g_tracker = nullptr;
    if (IsWindow(t.m_owner))
    {
        if (t.m_notify)
            SendMessageA(t.m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(t.m_owner, WM_EXITMENULOOP, t.m_popupMode ? TRUE : FALSE, 0);
    }
    if (!t.m_chosen)
        return 0;
    return t.m_command;
}

void PostChosenCommand(const CMenuTracker& t)
{
    HWND target = t.m_commandWindow ? t.m_commandWindow : t.m_owner;
    if (!t.m_chosen || !IsWindow(target))
        return;
    if (t.m_commandIsSystem)
    {
        LPARAM where = t.m_chosenByMouse ? MAKELPARAM(t.m_chosenAt.x, t.m_chosenAt.y) : 0;
        PostMessageA(target, WM_SYSCOMMAND, t.m_command, where);
    }
    else
        PostMessageA(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(t.m_command), 0), 0);
}

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintPopup(dc, CMenuTable::Get().Find(reinterpret_cast<HMENU>(GetWindowLongA(hwnd, 0))));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// -- hooks for the window manager core ----------------------------------------------------------

int BarHeightHook(HWND hwnd, HMENU menu, int width)
{
    RECT bar = WmMakeRect(0, 0, std::max(width, 1), GetSystemMetrics(SM_CYMENU));
    return LayoutMenuBar(hwnd, CMenuTable::Get().Find(menu), bar);
}

void TrackHook(HWND hwnd, int hit, POINT screen, UINT key, bool fromMouse)
{
    if (hit == HTSYSMENU)
    {
        TrackSystemMenu(hwnd, fromMouse);
        return;
    }
    if (fromMouse)
        TrackMenuBar(hwnd, MenuStart::Mouse, screen, 0);
    else if (key == 0)
        TrackMenuBar(hwnd, MenuStart::Keyboard, screen, 0);
    else
        TrackMenuBar(hwnd, MenuStart::Mnemonic, screen, key);
}

void ChangedHook(HWND, HMENU oldMenu, HMENU)
{
    if (g_tracker && oldMenu && g_tracker->m_bar == oldMenu)
        g_tracker->m_done = true;
}

HMENU LoadMenuForClass(HINSTANCE instance, LPCSTR name)
{
    return LoadMenuA(instance, name);
}

} // namespace

const char* PopupMenuClassName()
{
    return "#32768";
}

void EnsurePopupMenuClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = PopupMenuClassName();
    registered = RegisterSystemClass(wc) != 0;
}

bool MenuLoopActive()
{
    return g_tracker != nullptr;
}

void TrackMenuBar(HWND hwnd, MenuStart start, POINT screen, UINT key)
{
    if (g_tracker || !IsWindow(hwnd))
        return;
    HMENU bar = GetMenu(hwnd);
    if (start == MenuStart::Mnemonic && key == '-')
    {
        // Alt+minus opens the system menu of the active MDI child.
        CMenu* m = CMenuTable::Get().Find(bar);
        bool inBar = m && !m->m_items.empty() && (m->m_items[0].m_flags & MF_BITMAP) &&
                     m->m_items[0].m_bitmap == HBMMENU_SYSTEM;
        if (!inBar)
        {
            HWND child = MdiActiveChildOfFrame(hwnd);
            if (child)
                TrackSystemMenu(child, false);
            else
                MessageBeep(0);
            return;
        }
        CMenuTracker t;
        t.m_owner = hwnd;
        t.m_barWindow = hwnd;
        t.m_bar = bar;
        RunTracker(t, bar, [&]() { t.SelectBar(0, true, true, false); });
        PostChosenCommand(t);
        return;
    }
    CMenu* menu = CMenuTable::Get().Find(bar);
    if (!menu || menu->m_items.empty())
    {
        if (start == MenuStart::Mnemonic)
            MessageBeep(0);
        return;
    }
    int first = -1;
    if (start == MenuStart::Mouse)
    {
        first = MenuBarItemAt(hwnd, menu, screen);
        if (first < 0)
            return;
    }
    else if (start == MenuStart::Mnemonic)
    {
        unsigned char want =
            static_cast<unsigned char>(key < 0x80 ? std::tolower(static_cast<int>(key)) : key);
        int count = 0;
        for (size_t i = 0; i < menu->m_items.size(); ++i)
        {
            const CMenuItem& item = menu->m_items[i];
            if (IsSelectable(item) && !(item.m_flags & MF_BITMAP) &&
                MenuMnemonic(item.m_text) == want)
            {
                if (first < 0)
                    first = static_cast<int>(i);
                ++count;
            }
        }
        if (first < 0)
        {
            // The owner may still know the letter.
            LRESULT answer =
                SendMessageA(hwnd, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(key), 0), (LPARAM)bar);
            int index = static_cast<short>(LOWORD(answer));
            if ((HIWORD(answer) == MNC_EXECUTE || HIWORD(answer) == MNC_SELECT) && index >= 0 &&
                IsMenu(bar) && index < GetMenuItemCount(bar))
                first = index;
            else
            {
                if (HIWORD(answer) != MNC_CLOSE)
                    MessageBeep(0);
                return;
            }
        }
        (void)count;
    }
    else
    {
        for (size_t i = 0; i < menu->m_items.size() && first < 0; ++i)
            if (IsSelectable(menu->m_items[i]))
                first = static_cast<int>(i);
        if (first < 0)
            return;
    }
    CMenuTracker t;
    t.m_owner = hwnd;
    t.m_barWindow = hwnd;
    t.m_bar = bar;
    RunTracker(t, bar,
               [&]()
               {
                   CMenu* m = t.Bar();
                   if (!m || first >= static_cast<int>(m->m_items.size()))
                   {
                       t.m_done = true;
                       return;
                   }
                   switch (start)
                   {
                   case MenuStart::Mouse:
                       t.SelectBar(first, true, false, true);
                       break;
                   case MenuStart::Keyboard:
                       t.SelectBar(first, false, false, false);
                       break;
                   case MenuStart::Mnemonic:
                       if (m->m_items[static_cast<size_t>(first)].m_flags & MF_POPUP)
                           t.SelectBar(first, true, true, false);
                       else
                       {
                           t.SelectBar(first, false, false, false);
                           t.ChooseBarCommand(first, false, POINT{});
                       }
                       break;
                   }
               });
    PostChosenCommand(t);
}

void TrackSystemMenu(HWND hwnd, bool byMouse)
{
    if (g_tracker || !IsWindow(hwnd))
        return;
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!(style & WS_SYSMENU))
        return;
    HMENU sys = SystemMenuOf(hwnd, true);
    if (!sys)
        return;
    CMenuTracker t;
    t.m_owner = hwnd;
    t.m_barWindow = hwnd;
    // A child has no bar of its own; a top-level window's bar stays reachable with the arrows.
    t.m_bar = (style & WS_CHILD) ? nullptr : GetMenu(hwnd);
    RunTracker(t, sys,
               [&]()
               {
                   if (t.HasSystemSlot())
                       t.SelectBar(SLOT_SYSTEM, true, !byMouse, byMouse);
                   else
                   {
                       RECT window;
                       GetWindowRect(hwnd, &window);
                       t.Open(sys, 0, true, hwnd, nullptr, false, POINT{window.left, window.top},
                              !byMouse);
                   }
               });
    PostChosenCommand(t);
}

void MenuContentChanged(HMENU handle)
{
    CMenu* menu = CMenuTable::Get().Find(handle);
    if (!menu || !menu->m_window || !IsWindow(menu->m_window))
        return;
    SIZE size = LayoutPopup(menu);
    SetWindowPos(menu->m_window, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(menu->m_window, nullptr, FALSE);
}

void MenuAboutToBeDestroyed(HMENU handle)
{
    ForgetSystemMenu(handle);
    if (!g_tracker)
        return;
    CMenuTable& table = CMenuTable::Get();
    if (g_tracker->m_bar && table.Reaches(handle, g_tracker->m_bar))
    {
        g_tracker->m_bar = nullptr;
        g_tracker->m_done = true;
    }
    for (size_t i = 0; i < g_tracker->m_levels.size(); ++i)
    {
        if (table.Reaches(handle, g_tracker->m_levels[i].m_menu))
        {
            g_tracker->CloseFrom(i);
            g_tracker->m_done = true;
            break;
        }
    }
}

void InstallMenuHooks()
{
    MenuHooks hooks;
    hooks.m_barHeight = BarHeightHook;
    hooks.m_paintBar = PaintMenuBar;
    hooks.m_track = TrackHook;
    hooks.m_changed = ChangedHook;
    hooks.m_loadClassMenu = LoadMenuForClass;
    SetMenuHooks(hooks);
}

std::vector<OpenMenuInfo> GetOpenMenus()
{
    std::vector<OpenMenuInfo> out;
    if (!g_tracker)
        return out;
    if (g_tracker->m_bar && !g_tracker->m_popupMode)
    {
        OpenMenuInfo bar;
        bar.m_menu = g_tracker->m_bar;
        bar.m_selected = g_tracker->m_barSlot >= 0 ? g_tracker->m_barSlot : -1;
        out.push_back(bar);
    }
    for (const CLevel& level : g_tracker->m_levels)
    {
        OpenMenuInfo info;
        info.m_menu = level.m_menu;
        info.m_window = level.m_window;
        CMenu* m = CMenuTable::Get().Find(level.m_menu);
        info.m_selected = m ? m->m_selected : -1;
        out.push_back(info);
    }
    return out;
}

} // namespace w32

using namespace w32;

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*)
{
    if (!IsMenu(menu) || !IsWindow(hwnd))
    {
        SetLastError(!IsMenu(menu) ? 1401 : 1400);
        return FALSE;
    }
    if (MenuLoopActive())
        return FALSE;
    CMenuTracker t;
    t.m_owner = hwnd;
    t.m_popupMode = true;
    t.m_tpmFlags = flags;
    t.m_notify = !(flags & TPM_NONOTIFY);
    UINT command =
        RunTracker(t, menu,
                   [&]()
                   {
                       SIZE size = LayoutPopup(CMenuTable::Get().Find(menu));
                       POINT at{x, y};
                       if (flags & TPM_CENTERALIGN)
                           at.x -= size.cx / 2;
                       else if (flags & TPM_RIGHTALIGN)
                           at.x -= size.cx;
                       if (flags & TPM_VCENTERALIGN)
                           at.y -= size.cy / 2;
                       else if (flags & TPM_BOTTOMALIGN)
                           at.y -= size.cy;
                       // Off the right or bottom edge it opens the other way.
                       if (at.x + size.cx > GetSystemMetrics(SM_CXSCREEN) && at.x - size.cx >= 0)
                           at.x -= size.cx;
                       if (at.y + size.cy > GetSystemMetrics(SM_CYSCREEN) && at.y - size.cy >= 0)
                           at.y -= size.cy;
                       if (!t.Open(menu, 0, false, hwnd, nullptr, false, at, false))
                           t.m_done = true;
                   });
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    PostChosenCommand(t);
    return TRUE;
}

BOOL WINAPI EndMenu()
{
    if (!g_tracker)
        return FALSE;
    g_tracker->m_done = true;
    return TRUE;
}

BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU handle, UINT item, LPRECT rect)
{
    CMenu* menu = CMenuTable::Get().Find(handle);
    if (!menu || !rect || item >= menu->m_items.size())
        return FALSE;
    if (menu->m_window && IsWindow(menu->m_window))
    {
        LayoutPopup(menu);
        POINT o{0, 0};
        ClientToScreen(menu->m_window, &o);
        *rect = WmRectOffset(menu->m_items[item].m_rect, o.x, o.y);
        return TRUE;
    }
    if (hwnd && GetMenu(hwnd) == handle)
    {
        RECT bar = MenuBarRect(hwnd);
        if (WmRectEmpty(bar))
            return FALSE;
        LayoutMenuBar(hwnd, menu, bar);
        RECT window;
        GetWindowRect(hwnd, &window);
        *rect = WmRectOffset(menu->m_items[item].m_rect, window.left, window.top);
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite)
{
    CItemRef ref;
    if (!CMenuTable::Get().Locate(menu, item, hilite, &ref))
        return FALSE;
    CMenuItem& it = ref.Item();
    it.m_flags = (it.m_flags & ~MF_HILITE) | (hilite & MF_HILITE);
    if (hwnd && GetMenu(hwnd) == ref.m_menu->m_handle)
        RedrawFrame(hwnd);
    else
        MenuContentChanged(ref.m_menu->m_handle);
    return TRUE;
}
