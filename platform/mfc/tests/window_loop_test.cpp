// The thread's message loop: idle updates, the end with the main window, pre-translation along
// the window tree, the program's start, and exceptions stopped at the window procedure.
#include "window_test_support.h"

#include <algorithm>

using namespace wndtest;

namespace
{

constexpr UINT WM_TOUCH_LOG = WM_APP + 20;

// Counts idle updates; may eat a key in PreTranslateMessage.
class CIdleWnd : public CWnd
{
public:
    Strings* m_pLog = nullptr;
    std::string m_name;
    UINT m_eatKey = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_pLog->push_back(m_name + " pretranslate");
        return m_eatKey != 0 && pMsg->message == WM_KEYDOWN && pMsg->wParam == m_eatKey;
    }

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
    {
        m_pLog->push_back(m_name + " idle " + std::to_string(wParam));
        return 0;
    }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { m_pLog->push_back(m_name + " keydown"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("LoopTest") {}
    Strings m_log;
    std::vector<LONG> m_idleCounts;
    bool m_closeWhenIdle = true; // once the idle update has run
    BOOL m_initResult = TRUE;
    CIdleWnd* m_pFrame = nullptr;

    BOOL InitInstance() override
    {
        m_log.push_back("init " + std::string(m_lpCmdLine ? m_lpCmdLine : ""));
        m_pFrame = new CIdleWnd;
        m_pFrame->m_pLog = &m_log;
        m_pFrame->m_name = "frame";
        if (!m_pFrame->CreateEx(0, AfxRegisterWndClass(0), "Frame",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL))
            return FALSE;
        m_pMainWnd = m_pFrame;
        return m_initResult;
    }
    BOOL OnIdle(LONG lCount) override
    {
        m_idleCounts.push_back(lCount);
        if (lCount == 1 && m_closeWhenIdle && m_pMainWnd != NULL)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return CWinApp::OnIdle(lCount);
    }
    int ExitInstance() override
    {
        m_log.push_back("exit");
        return CWinApp::ExitInstance() + 7;
    }
};

class WindowLoopTest : public CWindowTest
{
protected:
    void TearDown() override
    {
        delete m_frame;
        CWindowTest::TearDown();
    }
    CIdleWnd* m_frame = nullptr; // a frame that outlives its window in the test
};

TEST_F(WindowLoopTest, TheLoopIdlesAndEndsWhenTheMainWindowIsDestroyed)
{
    CTestApp app;
    char cmdLine[] = "letter.pst";
    int code = AfxWinMain(NULL, NULL, cmdLine, SW_SHOW);
    m_frame = app.m_pFrame;
    EXPECT_EQ(code, 7); // WM_QUIT's 0, through ExitInstance
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_pFrame->m_hWnd, nullptr);
    ASSERT_GE(app.m_idleCounts.size(), 2u);
    EXPECT_EQ(app.m_idleCounts[0], 0);
    EXPECT_EQ(app.m_idleCounts[1], 1);
    ASSERT_GE(app.m_log.size(), 3u);
    EXPECT_EQ(app.m_log.front(), "init letter.pst");
    EXPECT_EQ(app.m_log[1], "frame idle 1");
    EXPECT_EQ(app.m_log.back(), "exit");
}

TEST_F(WindowLoopTest, AFailedStartDestroysTheMainWindowAndExits)
{
    CTestApp app;
    app.m_initResult = FALSE;
    EXPECT_EQ(AfxWinMain(NULL, NULL, NULL, SW_SHOW), 7);
    m_frame = app.m_pFrame;
    EXPECT_EQ(app.m_pFrame->m_hWnd, nullptr);
    EXPECT_EQ(app.m_log.back(), "exit");
    EXPECT_TRUE(app.m_idleCounts.empty());
}

TEST_F(WindowLoopTest, WithoutAnApplicationThereIsNoProgramToRun)
{
    EXPECT_EQ(AfxWinMain(NULL, NULL, NULL, SW_SHOW), -1);
}

TEST_F(WindowLoopTest, IdleUpdatesReachTheMainWindowItsObjectsDescendantsAndOwnedWindows)
{
    CTestApp app;
    Strings& log = app.m_log;
    CIdleWnd frame, bar, inner, floating;
    frame.m_name = "frame";
    bar.m_name = "bar";
    inner.m_name = "inner";
    floating.m_name = "floating";
    for (CIdleWnd* p : {&frame, &bar, &inner, &floating})
        p->m_pLog = &log;
    ASSERT_TRUE(MakeTop(frame));
    CRect r(0, 0, 50, 20);
    ASSERT_TRUE(bar.Create(NULL, "bar", WS_VISIBLE, r, &frame, 1));
    ASSERT_TRUE(inner.Create(NULL, "inner", WS_VISIBLE, r, &bar, 2));
    HWND hPlain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                                    frame.m_hWnd, (HMENU)3, NULL, NULL);
    ASSERT_TRUE(hPlain);
    ASSERT_TRUE(floating.CreateEx(0, WhiteClass(), "float", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  frame.m_hWnd, NULL));
    app.m_pMainWnd = &frame;

    EXPECT_TRUE(app.OnIdle(0)); // more idle work to come
    EXPECT_EQ(log, (Strings{"frame idle 1", "bar idle 1", "inner idle 1", "floating idle 1"}));
    log.clear();
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_TRUE(log.empty());

    frame.ShowWindow(SW_HIDE); // a hidden main window has nothing to update
    app.OnIdle(0);
    EXPECT_TRUE(log.empty());
    app.m_pMainWnd = NULL;
}

TEST_F(WindowLoopTest, PreTranslationWalksFromTheWindowUpToTheMainWindow)
{
    CTestApp app;
    Strings& log = app.m_log;
    CIdleWnd frame, child, dialog;
    frame.m_name = "frame";
    child.m_name = "child";
    dialog.m_name = "dialog";
    for (CIdleWnd* p : {&frame, &child, &dialog})
        p->m_pLog = &log;
    ASSERT_TRUE(MakeTop(frame));
    CRect r(0, 0, 50, 20);
    ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, r, &frame, 1));
    ASSERT_TRUE(dialog.CreateEx(0, WhiteClass(), "modeless", WS_POPUP | WS_VISIBLE, 300, 300, 50,
                                50, NULL, NULL));
    app.m_pMainWnd = &frame;

    MSG msg{child.m_hWnd, WM_KEYDOWN, 'K', 0, 0, {0, 0}};
    EXPECT_FALSE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(log, (Strings{"child pretranslate", "frame pretranslate"}));

    log.clear();
    frame.m_eatKey = 'K';
    EXPECT_TRUE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(log, (Strings{"child pretranslate", "frame pretranslate"}));

    // A window outside the main window's tree gets its own look, then the main window's.
    log.clear();
    msg.hwnd = dialog.m_hWnd;
    EXPECT_TRUE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(log, (Strings{"dialog pretranslate", "frame pretranslate"}));

    // Through the loop: an eaten key never reaches the window.
    log.clear();
    child.SetFocus();
    w32::HarnessKeyPress('K');
    w32::HarnessKeyPress('J');
    app.Run();
    EXPECT_EQ(std::count(log.begin(), log.end(), "child keydown"), 1);
    app.m_pMainWnd = NULL;
}

// Throws the framework's exceptions from its handlers.
class CThrowingWnd : public CWnd
{
public:
    bool m_throwAtCreate = false;
    int m_painted = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (m_throwAtCreate)
            AfxThrowMemoryException();
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnPaint()
    {
        ++m_painted;
        AfxThrowFileException(CFileException::fileNotFound);
    }
    afx_msg LRESULT OnTouch(WPARAM, LPARAM) { AfxThrowResourceException(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_TOUCH_LOG, OnTouch)
END_MESSAGE_MAP()

TEST_F(WindowLoopTest, AnExceptionInAHandlerIsReportedAndStopsAtTheWindowProcedure)
{
    CTestApp app;
    CThrowingWnd refused;
    refused.m_throwAtCreate = true;
    EXPECT_FALSE(MakeTop(refused)); // WM_CREATE failed
    EXPECT_EQ(refused.m_hWnd, nullptr);

    CThrowingWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    Pump();
    EXPECT_EQ(wnd.m_painted, 1); // validated after the failure, not asked again
    wnd.Invalidate();
    Pump();
    EXPECT_EQ(wnd.m_painted, 2);
    EXPECT_EQ(wnd.SendMessage(WM_TOUCH_LOG), 0);
    EXPECT_GE(w32::HarnessMessageBoxLog().size(), 4u); // each was reported
}

} // namespace
