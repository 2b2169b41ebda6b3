// Dropped files: the drop records behind HDROP handles and the calls that read them.
#include <algorithm>
#include <map>
#include <memory>

#include <win32.h>

#include "platform/win32/shell/xdnd_target.h"

namespace w32
{

namespace
{

// Bounds for what one drop may carry: far beyond any real drag, small enough to stay cheap.
constexpr size_t MAX_DROPPED_FILES = 4096;
constexpr size_t MAX_PATH_BYTES = 4096;

struct CDrop
{
    std::vector<std::string> m_files;
    POINT m_point{};
    bool m_inClient = true;
};

struct CDrops
{
    std::map<HDROP, std::unique_ptr<CDrop>> m_drops;
    uintptr_t m_next = 0x50000010;
};

CDrops& Drops()
{
    static auto* drops = new CDrops();
    return *drops;
}

CDrop* FindDrop(HDROP drop)
{
    auto it = Drops().m_drops.find(drop);
    return it == Drops().m_drops.end() ? nullptr : it->second.get();
}

HWND TargetAt(POINT screen)
{
    for (HWND h = WindowFromPoint(screen); h; h = GetParent(h))
    {
        if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return h;
        if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

} // namespace

bool DropFiles(POINT screen, const std::vector<std::string>& paths)
{
    HWND target = TargetAt(screen);
    if (!target || paths.empty())
        return false;
    auto drop = std::make_unique<CDrop>();
    for (const std::string& p : paths)
    {
        if (drop->m_files.size() >= MAX_DROPPED_FILES)
            break;
        if (!p.empty() && p.size() <= MAX_PATH_BYTES && p.find('\0') == std::string::npos)
            drop->m_files.push_back(p);
    }
    if (drop->m_files.empty())
        return false;
    POINT client = screen;
    ScreenToClient(target, &client);
    RECT r;
    GetClientRect(target, &r);
    drop->m_point = client;
    drop->m_inClient = PtInRect(&r, client) != FALSE;
    CDrops& drops = Drops();
    HDROP handle = reinterpret_cast<HDROP>(drops.m_next);
    drops.m_next += 4;
    drops.m_drops[handle] = std::move(drop);
    if (!PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0))
    {
        drops.m_drops.erase(handle);
        return false;
    }
    return true;
}

bool DropTargetAt(POINT screen)
{
    return TargetAt(screen) != nullptr;
}

bool HarnessDropFiles(int x, int y, const std::vector<std::string>& paths)
{
    return DropFiles(POINT{x, y}, paths);
}

} // namespace w32

using namespace w32;

void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (!IsWindow(hwnd))
        return;
    LONG_PTR ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
    SetWindowLongA(hwnd, GWL_EXSTYLE,
                   accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
    // Files dragged from the desktop of an X display come through the host window.
    if (accept)
        StartDesktopDrops();
}

UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size)
{
    CDrop* d = FindDrop(drop);
    if (!d)
        return 0;
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(d->m_files.size());
    if (index >= d->m_files.size())
        return 0;
    const std::string& path = d->m_files[index];
    if (!file)
        return static_cast<UINT>(path.size());
    if (size == 0)
        return 0;
    size_t n = std::min(path.size(), static_cast<size_t>(size - 1));
    while (n > 0 && n < path.size() && (static_cast<unsigned char>(path[n]) & 0xC0) == 0x80)
        --n;
    path.copy(file, n);
    file[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point)
{
    CDrop* d = FindDrop(drop);
    if (!d || !point)
        return FALSE;
    *point = d->m_point;
    return d->m_inClient ? TRUE : FALSE;
}

void WINAPI DragFinish(HDROP drop)
{
    Drops().m_drops.erase(drop);
}
