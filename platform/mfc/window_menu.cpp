// CMenu: a menu handle's wrapper, with permanent and temporary wrappers like CWnd's.
#include <mfc.h>

#include <memory>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace
{

std::unordered_map<HMENU, CMenu*>& PermanentMenus()
{
    static auto* map = new std::unordered_map<HMENU, CMenu*>();
    return *map;
}

std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TemporaryMenus()
{
    static auto* map = new std::unordered_map<HMENU, std::unique_ptr<CMenu>>();
    return *map;
}

} // namespace

CMenu::CMenu() : m_hMenu(NULL)
{
}

CMenu::~CMenu()
{
    if (m_hMenu != NULL)
        DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (hMenu == NULL)
        return NULL;
    if (CMenu* pMenu = FromHandlePermanent(hMenu))
        return pMenu;
    auto& temps = TemporaryMenus();
    auto it = temps.find(hMenu);
    if (it != temps.end())
    {
        it->second->m_hMenu = hMenu;
        return it->second.get();
    }
    if (!::IsMenu(hMenu))
        return NULL;
    auto pMenu = std::make_unique<CMenu>();
    pMenu->m_hMenu = hMenu;
    CMenu* result = pMenu.get();
    temps[hMenu] = std::move(pMenu);
    return result;
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    if (hMenu == NULL)
        return NULL;
    auto& perm = PermanentMenus();
    auto it = perm.find(hMenu);
    return it == perm.end() ? NULL : it->second;
}

void PASCAL CMenu::DeleteTempMap()
{
    auto& temps = TemporaryMenus();
    for (auto& entry : temps)
        entry.second->m_hMenu = NULL; // a wrapper never destroys the menu it stood for
    temps.clear();
}

BOOL CMenu::Attach(HMENU hNewMenu)
{
    if (m_hMenu != NULL || hNewMenu == NULL || FromHandlePermanent(hNewMenu) != NULL)
        return FALSE;
    PermanentMenus()[hNewMenu] = this;
    m_hMenu = hNewMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu != NULL)
    {
        auto& perm = PermanentMenus();
        auto it = perm.find(hMenu);
        if (it != perm.end() && it->second == this)
            perm.erase(it);
    }
    m_hMenu = NULL;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    ASSERT(m_hMenu == NULL);
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    ASSERT(m_hMenu == NULL);
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    ASSERT(m_hMenu == NULL);
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszResourceName);
    if (hMenu == NULL)
        return FALSE;
    if (!Attach(hMenu))
    {
        ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    BOOL bResult = ::DestroyMenu(Detach());
    // The pop-ups it held went with it: their wrappers (freed at idle) must not keep the
    // handles.
    auto& temps = TemporaryMenus();
    for (auto& entry : temps)
    {
        if (!::IsMenu(entry.first))
            entry.second->m_hMenu = NULL;
    }
    return bResult;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return (UINT)::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::GetMenuItemCount() const
{
    return (UINT)::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    rString.Empty();
    int nLen = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (nLen <= 0)
        return 0;
    int nGot = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(nLen), nLen + 1, nFlags);
    rString.ReleaseBuffer(nGot < 0 ? 0 : nGot);
    return rString.GetLength();
}
CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    ASSERT(pWnd != NULL && pWnd->m_hWnd != NULL);
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->m_hWnd, lpRect);
}
