// Accelerator tables and TranslateAcceleratorA: a key that matches an entry becomes the entry's
// command, unless the menu item of that command is greyed or disabled once the program has had
// its WM_INITMENU and WM_INITMENUPOPUP to update the menu.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/win32/user/menu_internal.h"
#include "platform/win32/user/menu_model.h"

namespace w32
{

namespace
{

constexpr BYTE ACCEL_FLAGS = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
constexpr BYTE ACCEL_LAST_ENTRY = 0x80; // the end mark of compiled tables, accepted and ignored
constexpr size_t MAX_ACCEL_ENTRIES = 32767;

struct CAccelTables
{
    std::map<HACCEL, std::vector<ACCEL>> m_tables;
    uintptr_t m_next = 0x30000010;
};

CAccelTables& Tables()
{
    static auto* tables = new CAccelTables();
    return *tables;
}

HACCEL NewTable(const ACCEL* entries, size_t count)
{
    std::vector<ACCEL> table;
    table.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        ACCEL a = entries[i];
        if (a.fVirt & ~(ACCEL_FLAGS | ACCEL_LAST_ENTRY))
            return nullptr;
        a.fVirt &= ACCEL_FLAGS;
        table.push_back(a);
    }
    CAccelTables& t = Tables();
    HACCEL handle = reinterpret_cast<HACCEL>(t.m_next);
    t.m_next += 4;
    t.m_tables[handle] = std::move(table);
    return handle;
}

// The pop-ups from `menu` down to the item with `id`, each with its position in its parent.
bool PathTo(HMENU menu, UINT id, int depth, std::vector<std::pair<HMENU, int>>* path)
{
    CMenu* m = CMenuTable::Get().Find(menu);
    if (!m || depth > MAX_MENU_DEPTH)
        return false;
    for (size_t i = 0; i < m->m_items.size(); ++i)
    {
        const CMenuItem& item = m->m_items[i];
        if (item.m_flags & MF_POPUP)
        {
            path->push_back({item.m_popup, static_cast<int>(i)});
            if (PathTo(item.m_popup, id, depth + 1, path))
                return true;
            path->pop_back();
        }
        else if (!(item.m_flags & MF_SEPARATOR) && static_cast<UINT>(item.m_id) == id)
            return true;
    }
    return false;
}

bool Held(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

bool Matches(const ACCEL& a, const MSG& msg)
{
    bool alt = Held(VK_MENU);
    if (a.fVirt & FVIRTKEY)
    {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return msg.wParam == a.key && Held(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0) &&
               Held(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
    }
    // Character entries: the character already says Shift and Ctrl; only Alt is asked.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return msg.wParam == a.key && alt == ((a.fVirt & FALT) != 0);
}

} // namespace

void RegisterAccelerators(HINSTANCE module, LPCSTR name, const ACCEL* entries, size_t count)
{
    RegisterResource(module, RT_ACCELERATOR, name, entries, count * sizeof(ACCEL));
}

} // namespace w32

using namespace w32;

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!name || !FindResourceData(instance, RT_ACCELERATOR, name, &data, &size))
    {
        SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    size_t count = size / sizeof(ACCEL);
    if (!data || size % sizeof(ACCEL) != 0 || count == 0 || count > MAX_ACCEL_ENTRIES)
    {
        SetLastError(13); // ERROR_INVALID_DATA
        return nullptr;
    }
    HACCEL table = NewTable(static_cast<const ACCEL*>(data), count);
    if (!table)
        SetLastError(13);
    return table;
}

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count)
{
    if (!entries || count <= 0 || static_cast<size_t>(count) > MAX_ACCEL_ENTRIES)
    {
        SetLastError(87);
        return nullptr;
    }
    HACCEL table = NewTable(entries, static_cast<size_t>(count));
    if (!table)
        SetLastError(87);
    return table;
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table)
{
    return Tables().m_tables.erase(table) ? TRUE : FALSE;
}

int WINAPI CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count)
{
    auto it = Tables().m_tables.find(table);
    if (it == Tables().m_tables.end())
        return 0;
    const std::vector<ACCEL>& t = it->second;
    if (!entries)
        return static_cast<int>(t.size());
    int n = std::min(count, static_cast<int>(t.size()));
    for (int i = 0; i < n; ++i)
        entries[i] = t[static_cast<size_t>(i)];
    return std::max(n, 0);
}

int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg)
{
    if (!msg || !IsWindow(hwnd))
        return 0;
    auto it = Tables().m_tables.find(table);
    if (it == Tables().m_tables.end())
    {
        SetLastError(1403); // ERROR_INVALID_ACCEL_HANDLE
        return 0;
    }
    const ACCEL* match = nullptr;
    for (const ACCEL& a : it->second)
    {
        if (Matches(a, *msg))
        {
            match = &a;
            break;
        }
    }
    if (!match)
        return 0;
    UINT command = match->cmd;
    // The key is the accelerator's from here on, whether a command follows or not.
    if (!IsWindowEnabled(hwnd))
        return 1;
    bool system = false;
    HMENU sys = SystemMenuOf(hwnd, false);
    CItemRef ref;
    if (sys && CMenuTable::Get().Locate(sys, command, MF_BYCOMMAND, &ref))
        system = true;
    HMENU menu = system ? sys : GetMenu(hwnd);
    std::vector<std::pair<HMENU, int>> path;
    bool inMenu = menu && PathTo(menu, command, 0, &path);
    if (inMenu)
    {
        if (IsIconic(hwnd))
            return 1;
        if (!GetCapture())
        {
            SendMessageA(hwnd, WM_INITMENU, (WPARAM)menu, 0);
            for (const auto& step : path)
            {
                if (!IsWindow(hwnd))
                    return 1;
                SendMessageA(hwnd, WM_INITMENUPOPUP, (WPARAM)step.first,
                             MAKELPARAM(static_cast<WORD>(step.second), system ? 1 : 0));
            }
        }
        if (!IsWindow(hwnd) || !IsMenu(menu))
            return 1;
        UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)))
            return 1;
    }
    if (system)
        SendMessageA(hwnd, WM_SYSCOMMAND, MAKEWPARAM(command, 1), 0);
    else
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}
