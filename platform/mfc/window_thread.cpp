// The thread's message loop: pre-translation along the window tree, idle-time command updates
// and the temporary wrappers' release, and the program's start (AfxWinMain).
#include <mfc.h>

#include "window_state.h"

#include <vector>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_msgCur{}, m_ptCursorLast{-1, -1}, m_nMsgLast(0)
{
}

CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance()
{
    return FALSE; // a program's class says how it starts
}

int CWinThread::ExitInstance()
{
    return (int)m_msgCur.wParam;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        while (bIdle && !::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE))
        {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    BOOL bGot = ::GetMessageA(&m_msgCur, NULL, 0, 0);
    if (bGot <= 0)
    {
        if (bGot < 0)
            m_msgCur.wParam = (WPARAM)-1; // the queue failed: the loop ends with an error code
        return FALSE;
    }
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur))
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == NULL)
        return FALSE; // a thread message: no window to offer it to
    CWnd* pMainWnd = GetMainWnd();
    HWND hWndMain = pMainWnd != NULL ? pMainWnd->m_hWnd : NULL;
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg))
        return TRUE;
    // A message of a window outside the main window (a modeless dialog) still gets the main
    // window's accelerators.
    if (hWndMain != NULL)
    {
        HWND hWndTop = pMsg->hwnd;
        for (HWND hUp; (hUp = afxwnd::ParentOwner(hWndTop)) != NULL;)
            hWndTop = hUp;
        if (hWndTop != hWndMain)
        {
            bool onTheWay = false;
            for (HWND h = pMsg->hwnd; h != NULL; h = ::GetParent(h))
                onTheWay = onTheWay || h == hWndMain;
            if (!onTheWay)
                return pMainWnd->PreTranslateMessage(pMsg);
        }
    }
    return FALSE;
}

namespace
{

void SendIdleUpdate(CWnd* pWnd)
{
    HWND hWnd = pWnd->m_hWnd;
    AfxCallWndProc(pWnd, hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
    if (::IsWindow(hWnd))
        pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
}

BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    auto* found = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(lParam);
    if (::GetWindow(hWnd, GW_OWNER) == found->first)
        found->second.push_back(hWnd);
    return TRUE;
}

} // namespace

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0)
    {
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible())
        {
            HWND hWndMain = pMainWnd->m_hWnd;
            SendIdleUpdate(pMainWnd);
            // Floating bars live in windows the main window owns.
            std::pair<HWND, std::vector<HWND>> owned{hWndMain, {}};
            ::EnumWindows(CollectOwned, (LPARAM)&owned);
            for (HWND hWnd : owned.second)
            {
                CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
                if (pWnd != NULL && ::IsWindowVisible(hWnd))
                    SendIdleUpdate(pWnd);
            }
        }
    }
    else if (afxwnd::CallDepth() == 0)
    {
        // Only between messages: a handler up the stack (a modal loop's caller) may hold one.
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    return lCount < 1;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // A move to the same place changes nothing.
        if (pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x &&
            pMsg->pt.y == m_ptCursorLast.y)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // WM_PAINT and the caret's blink timer (0x0118) come on their own.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    ASSERT(e != NULL && pMsg != NULL);
    e->ReportError(MB_ICONEXCLAMATION);
    if (pMsg->message == WM_CREATE)
        return -1; // the window is not made
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, NULL); // or it would be asked to paint for ever
    return 0;
}

CWinThread* AFXAPI AfxGetThread()
{
    // The program runs on one thread: the application's.
    return AfxGetApp();
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return -1;
    pApp->m_hInstance = hInstance != NULL ? hInstance : ::GetModuleHandleA(NULL);
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    if (!pApp->InitInstance())
    {
        if (pApp->m_pMainWnd != NULL)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
