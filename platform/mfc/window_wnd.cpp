// CWnd's core: the handle maps, creation with the creation hook, the window procedure, message
// dispatch through the maps, command and notification routing, reflection to controls and the
// default message handlers.
#include <mfc.h>

#include "window_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace
{

std::unordered_map<HWND, CWnd*>& PermanentWindows()
{
    static auto* map = new std::unordered_map<HWND, CWnd*>();
    return *map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryWindows()
{
    static auto* map = new std::unordered_map<HWND, std::unique_ptr<CWnd>>();
    return *map;
}

// The message being handled by the innermost AfxCallWndProc, and how deep the calls are.
MSG g_lastSentMsg{};
int g_callDepth = 0;

// The object the next window created on this thread is attached to.
CWnd* g_pWndInit = NULL;
HHOOK g_cbtHook = NULL;

bool IsSentinel(const CWnd* pWnd)
{
    return pWnd == &CWnd::wndTop || pWnd == &CWnd::wndBottom || pWnd == &CWnd::wndTopMost ||
           pWnd == &CWnd::wndNoTopMost;
}

// Restores the current message when a call ends, also when a handler throws.
class CurrentMessageScope
{
public:
    CurrentMessageScope(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) : m_saved(g_lastSentMsg)
    {
        g_lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
        ++g_callDepth;
    }
    ~CurrentMessageScope()
    {
        --g_callDepth;
        g_lastSentMsg = m_saved;
    }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    MSG m_saved;
};

} // namespace

namespace afxwnd
{

int CallDepth()
{
    return g_callDepth;
}

void FinishNcDestroy(CWnd* pWnd)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
    {
        // The program's loop ends with its main window.
        if (pThread->m_pMainWnd == pWnd)
        {
            pThread->m_pMainWnd = NULL;
            ::PostQuitMessage(0);
        }
        if (pThread->m_pActiveWnd == pWnd)
            pThread->m_pActiveWnd = NULL;
    }
    pWnd->Detach();
    pWnd->PostNcDestroy();
}

HWND ParentOwner(HWND hWnd)
{
    if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

} // namespace afxwnd

// ---------------------------------------------------------------------------------------------
// Construction and the handle maps

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_hWndOwner(NULL)
{
}

CWnd::CWnd(HWND hWndSentinel) : m_hWnd(hWndSentinel), m_pfnSuper(NULL), m_hWndOwner(NULL)
{
}

CWnd::~CWnd()
{
    if (m_hWnd != NULL && !IsSentinel(this))
    {
        // The object goes before its window: the window must not outlive it.
        if (::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
            DestroyWindow();
        else
            Detach();
    }
    if (g_pWndInit == this)
        g_pWndInit = NULL;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    auto& temps = TemporaryWindows();
    auto it = temps.find(hWnd);
    if (it != temps.end())
    {
        it->second->m_hWnd = hWnd;
        return it->second.get();
    }
    if (!::IsWindow(hWnd))
        return NULL;
    auto pWnd = std::make_unique<CWnd>();
    pWnd->m_hWnd = hWnd;
    CWnd* result = pWnd.get();
    temps[hWnd] = std::move(pWnd);
    return result;
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    auto& perm = PermanentWindows();
    auto it = perm.find(hWnd);
    return it == perm.end() ? NULL : it->second;
}

void PASCAL CWnd::DeleteTempMap()
{
    auto& temps = TemporaryWindows();
    for (auto& entry : temps)
        entry.second->m_hWnd = NULL; // a wrapper never destroys the window it stood for
    temps.clear();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (m_hWnd != NULL || hWndNew == NULL || FromHandlePermanent(hWndNew) != NULL)
        return FALSE;
    PermanentWindows()[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL)
    {
        auto& perm = PermanentWindows();
        auto it = perm.find(hWnd);
        if (it != perm.end() && it->second == this)
            perm.erase(it);
    }
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    WNDPROC oldProc = (WNDPROC)::SetWindowLongA(hWnd, GWL_WNDPROC, (LONG_PTR)AfxWndProc);
    if (oldProc != AfxWndProc)
        m_pfnSuper = oldProc;
    else if (m_pfnSuper == NULL)
        m_pfnSuper = ::DefWindowProcA;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    ASSERT(pParent != NULL && pParent->m_hWnd != NULL);
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, (int)nID);
    if (hWndControl == NULL)
        return FALSE;
    return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    ASSERT(m_hWnd != NULL);
    if (m_pfnSuper != NULL)
        ::SetWindowLongA(m_hWnd, GWL_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Creation

LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode != HCBT_CREATEWND || g_pWndInit == NULL)
        return ::CallNextHookEx(g_cbtHook, nCode, wParam, lParam);
    HWND hWnd = (HWND)wParam;
    CWnd* pWndInit = g_pWndInit;
    // Only the first window made after AfxHookWindowCreate is the object's: windows its
    // handlers create are left alone.
    g_pWndInit = NULL;
    if (pWndInit->Attach(hWnd))
    {
        WNDPROC oldProc = (WNDPROC)::SetWindowLongA(hWnd, GWL_WNDPROC, (LONG_PTR)AfxWndProc);
        pWndInit->m_pfnSuper = oldProc != AfxWndProc ? oldProc : ::DefWindowProcA;
    }
    return ::CallNextHookEx(g_cbtHook, nCode, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    ASSERT(pWnd != NULL && pWnd->m_hWnd == NULL);
    if (g_cbtHook == NULL)
    {
        g_cbtHook = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, NULL, 0);
        if (g_cbtHook == NULL)
            AfxThrowResourceException();
    }
    g_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    if (g_pWndInit != NULL)
    {
        g_pWndInit = NULL;
        return FALSE; // no window was made for the object
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
    {
        // Registered on first use; AfxRegisterWndClass keeps the name for the program's life.
        static std::string name;
        if (name.empty())
        {
            WNDCLASSA wc{};
            if (!::GetClassInfoA(AfxGetInstanceHandle(), AFX_WND_CLASS_NAME, &wc))
            {
                wc.style = CS_DBLCLKS;
                wc.lpfnWndProc = ::DefWindowProcA;
                wc.hInstance = AfxGetInstanceHandle();
                wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
                wc.lpszClassName = AFX_WND_CLASS_NAME;
                if (!::RegisterClassA(&wc))
                    return FALSE;
            }
            name = AFX_WND_CLASS_NAME;
        }
        cs.lpszClass = name.c_str();
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    ASSERT(m_hWnd == NULL);
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y,
                          cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // No window was ever made for the object: it gets its last call here, as it would after
    // WM_NCDESTROY. (When the window was made and then refused, WM_NCDESTROY did that.)
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return hWnd != NULL;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    ASSERT(pParentWnd != NULL && pParentWnd->m_hWnd != NULL);
    ASSERT((dwStyle & WS_POPUP) == 0);
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->m_hWnd,
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    HWND hWnd = m_hWnd;
    bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object was detached by WM_NCDESTROY (and may be gone: PostNcDestroy);
    // any other only stood for the window.
    if (!permanent)
        Detach();
    return bResult;
}

void CWnd::PostNcDestroy()
{
    // The object outlives its window unless a class deletes itself here.
}

// ---------------------------------------------------------------------------------------------
// The window procedure

namespace
{

LRESULT HandleWndProcException(CException* e, const MSG& msg)
{
    LRESULT result = 0;
    if (CWinThread* pThread = AfxGetThread())
        result = pThread->ProcessWndProcException(e, &msg);
    else
    {
        e->ReportError();
        if (msg.message == WM_CREATE)
            result = -1;
        else if (msg.message == WM_PAINT)
            ::ValidateRect(msg.hwnd, NULL);
    }
    e->Delete();
    return result;
}

} // namespace

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CurrentMessageScope scope(hWnd, nMsg, wParam, lParam);
    MSG msg = g_lastSentMsg;
    LRESULT lResult = 0;
    // The framework's exceptions end at the window procedure: none crosses the window manager.
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (CException* e)
    {
        lResult = HandleWndProcException(e, msg);
    }
    catch (const std::bad_alloc&)
    {
        lResult = HandleWndProcException(new CMemoryException(), msg);
    }
    catch (...)
    {
        std::fprintf(stderr,
                     "internal error: a C++ exception reached the window procedure "
                     "(message 0x%04x)\n",
                     nMsg);
        std::abort();
    }
    // A WM_NCDESTROY handler that did not call the base still ends the object's tie to the window.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        afxwnd::FinishNcDestroy(pWnd);
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    }
    else if (message == WM_NOTIFY)
    {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    }
    else if (message == WM_CTLCOLOR)
    {
        // The maps' WM_CTLCOLOR entry takes the framework's own record, made below from a
        // WM_CTLCOLORxxx; a raw WM_CTLCOLOR from elsewhere carries none.
        return FALSE;
    }
    else
    {
        UINT nLookup = message;
        AFX_CTLCOLOR ctlColor{};
        LPARAM lParamEntry = lParam;
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        {
            ctlColor.hWnd = (HWND)lParam;
            ctlColor.hDC = (HDC)wParam;
            ctlColor.nCtlType = message - WM_CTLCOLORMSGBOX;
            nLookup = WM_CTLCOLOR;
            lParamEntry = (LPARAM)&ctlColor;
        }
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), nLookup, 0, 0);
        if (e == NULL || e->nSig != AfxSig_wnd)
            return FALSE;
        lResult = e->pfn(this, AFX_MSGARGS{wParam, lParamEntry, 0, NULL});
    }
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    return &g_lastSentMsg;
}

LRESULT CWnd::Default()
{
    MSG msg = g_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    ASSERT(pMsg != NULL);
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        if (CWnd* pWnd = FromHandlePermanent(hWnd))
        {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Commands, notifications and reflection

namespace
{

// Finds out whether a menu or accelerator command is enabled now.
class CTestCmdUI : public CCmdUI
{
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // The probe stands for no item: check and text have nothing to change.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

} // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == NULL)
    {
        if (nID == 0)
            return FALSE;
        // A menu item or accelerator may stand for a command that has been disabled since the
        // menu was shown: such a command is dropped.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    }
    else
    {
        if (ReflectLastMsg(hWndCtrl))
            return TRUE; // the control handled its own notification
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    ASSERT(pResult != NULL);
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    int nCode = (int)pNMHDR->code;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    return OnCmdMsg(nID, (int)MAKELONG((WORD)nCode, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE; // a plain window handles none of its parent's notifications
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == NULL)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    MSG msg = g_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// ---------------------------------------------------------------------------------------------
// Default handlers

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return (int)Default();
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    return (BOOL)Default();
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcDestroy()
{
    Default();
    afxwnd::FinishNcDestroy(this);
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
BOOL CWnd::OnNcActivate(BOOL)
{
    return (BOOL)Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return (BOOL)Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}
UINT CWnd::OnNcHitTest(CPoint)
{
    return (UINT)Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return (BOOL)Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    HWND hWndBar = (HWND)g_lastSentMsg.lParam;
    if (hWndBar != NULL && ReflectLastMsg(hWndBar))
        return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    HWND hWndBar = (HWND)g_lastSentMsg.lParam;
    if (hWndBar != NULL && ReflectLastMsg(hWndBar))
        return;
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return (BOOL)Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    if (pWnd != NULL && pWnd->m_hWnd != NULL && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}
void CWnd::OnWinIniChange(LPCTSTR)
{
    Default();
}
void CWnd::OnDevModeChange(LPTSTR)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct != NULL && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct != NULL && lpMeasureItemStruct->CtlType != ODT_MENU)
    {
        // The item's window is not in the message: the control is found by its id.
        CWnd* pChild = GetDescendantWindow((int)lpMeasureItemStruct->CtlID, TRUE);
        if (pChild != NULL && pChild->SendChildNotifyLastMsg())
            return;
    }
    Default();
}
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    if (lpCompareItemStruct != NULL && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return (int)lResult;
    return (int)Default();
}
void CWnd::OnTimer(UINT)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}
void CWnd::OnSysColorChange()
{
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return (int)Default();
}
BOOL CWnd::OnQueryNewPalette()
{
    return (BOOL)Default();
}
void CWnd::OnPaletteChanged(CWnd*)
{
    Default();
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
void CWnd::OnCancelMode()
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return (UINT)Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM)
{
    Default();
}
void CWnd::OnEnterIdle(UINT, CWnd*)
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
BOOL CWnd::OnQueryEndSession()
{
    return (BOOL)Default();
}
void CWnd::OnEndSession(BOOL)
{
    Default();
}

// ---------------------------------------------------------------------------------------------
// Window classes

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                                   HICON hIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    using Key = std::tuple<HINSTANCE, UINT, HCURSOR, HBRUSH, HICON>;
    static auto* names = new std::map<Key, std::string>();
    Key key{hInst, nClassStyle, hCursor, hbrBackground, hIcon};
    auto it = names->find(key);
    if (it != names->end())
        return it->second.c_str();

    char name[128];
    std::snprintf(name, sizeof name, "Afx:%llx:%x:%llx:%llx:%llx",
                  (unsigned long long)(UINT_PTR)hInst, nClassStyle,
                  (unsigned long long)(UINT_PTR)hCursor,
                  (unsigned long long)(UINT_PTR)hbrBackground, (unsigned long long)(UINT_PTR)hIcon);
    WNDCLASSA wc{};
    if (!::GetClassInfoA(hInst, name, &wc))
    {
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        if (!::RegisterClassA(&wc))
            AfxThrowResourceException();
    }
    return (*names)[key].assign(name).c_str();
}

void AFXAPI AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew)
{
    ASSERT(lpszNew != NULL);
    int nNewLen = (int)std::strlen(lpszNew);
    int nOldLen = ::GetWindowTextLengthA(hWndCtrl);
    if (nOldLen == nNewLen)
    {
        std::string old((size_t)nOldLen + 1, '\0');
        ::GetWindowTextA(hWndCtrl, old.data(), nOldLen + 1);
        if (std::strcmp(old.c_str(), lpszNew) == 0)
            return;
    }
    ::SetWindowTextA(hWndCtrl, lpszNew);
}
