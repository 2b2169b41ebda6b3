// The handle maps: permanent objects and temporary wrappers, attaching, detaching,
// subclassing, and the object's end with its window.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

int g_deleted = 0;

// Deletes itself once its window is gone, as frames and views do.
class CSelfDeletingWnd : public CWnd
{
public:
    ~CSelfDeletingWnd() override { ++g_deleted; }

protected:
    void PostNcDestroy() override { delete this; }
};

class CRefusingWnd : public CWnd
{
public:
    int m_postNcDestroy = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    void PostNcDestroy() override { ++m_postNcDestroy; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRefusingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Records what reaches its object after subclassing.
class CCountingWnd : public CWnd
{
public:
    int m_messages = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 7)
            ++m_messages;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Makes two children while it is being created: one plain, one with an object.
class CMaker : public CWnd
{
public:
    CWnd m_child;
    HWND m_plain = NULL;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT)
    {
        m_plain =
            ::CreateWindowExA(0, "STATIC", "p", WS_CHILD, 0, 0, 5, 5, m_hWnd, (HMENU)1, NULL, NULL);
        CRect r(0, 0, 10, 10);
        return m_child.Create(NULL, "c", WS_CHILD, r, this, 2) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMaker, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class WindowHandlesTest : public CWindowTest
{
protected:
    void SetUp() override
    {
        CWindowTest::SetUp();
        g_deleted = 0;
    }
    HWND PlainWindow()
    {
        return ::CreateWindowExA(0, WhiteClass(), "plain", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 NULL, NULL, NULL, NULL);
    }
};

TEST_F(WindowHandlesTest, AWindowWithoutAnObjectGetsATemporaryWrapperFreedAtIdle)
{
    HWND hWnd = PlainWindow();
    ASSERT_TRUE(hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), pTemp); // the same wrapper until idle
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(NULL), nullptr);
    EXPECT_EQ(CWnd::FromHandle((HWND)(UINT_PTR)0x7fff0001), nullptr); // no such window

    CWinApp app("HandleTest");
    app.OnIdle(1);
    EXPECT_TRUE(::IsWindow(hWnd)); // freeing the wrapper leaves the window
    ::DestroyWindow(hWnd);
}

// A handler holding a wrapper may run a nested loop (a modal dialog) that idles: the wrapper
// must live until the handler is done.
class CHoldingWnd : public CWnd
{
public:
    HWND m_other = NULL;
    HWND m_seenAfterIdle = NULL;

protected:
    afx_msg LRESULT OnHold(WPARAM, LPARAM)
    {
        CWnd* pTemp = FromHandle(m_other);
        AfxGetThread()->OnIdle(1);
        m_seenAfterIdle = pTemp->m_hWnd;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHoldingWnd, CWnd)
    ON_MESSAGE(WM_APP + 3, OnHold)
END_MESSAGE_MAP()

TEST_F(WindowHandlesTest, IdleWorkInsideAHandlerKeepsTheWrappersItHolds)
{
    CWinApp app("HandleTest");
    CHoldingWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    wnd.m_other = PlainWindow();
    wnd.SendMessage(WM_APP + 3);
    EXPECT_EQ(wnd.m_seenAfterIdle, wnd.m_other);
    ::DestroyWindow(wnd.m_other);
}

TEST_F(WindowHandlesTest, AttachMakesThePermanentObjectAndDetachUndoesIt)
{
    HWND hWnd = PlainWindow();
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);
    CWnd other;
    EXPECT_FALSE(other.Attach(hWnd)); // one object per window
    EXPECT_FALSE(wnd.Attach(hWnd));
    EXPECT_EQ(wnd.Detach(), hWnd);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_TRUE(::IsWindow(hWnd)); // detached, not destroyed
    ::DestroyWindow(hWnd);
}

TEST_F(WindowHandlesTest, SubclassingRoutesMessagesToTheObjectUntilUnsubclassed)
{
    HWND hWnd = PlainWindow();
    WNDPROC original = (WNDPROC)::GetWindowLongA(hWnd, GWL_WNDPROC);
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    ::SendMessageA(hWnd, WM_APP + 7, 0, 0);
    EXPECT_EQ(wnd.m_messages, 1);
    ::SetWindowTextA(hWnd, "still works"); // the window's own procedure stays behind
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, "still works");
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ((WNDPROC)::GetWindowLongA(hWnd, GWL_WNDPROC), original);
    ::SendMessageA(hWnd, WM_APP + 7, 0, 0);
    EXPECT_EQ(wnd.m_messages, 1);
    ::DestroyWindow(hWnd);
}

TEST_F(WindowHandlesTest, DestroyingTheWindowDetachesTheObjectAndASelfDeletingOneGoes)
{
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);

    auto* pSelf = new CSelfDeletingWnd;
    ASSERT_TRUE(MakeTop(*pSelf));
    ::DestroyWindow(pSelf->m_hWnd);
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(WindowHandlesTest, TheObjectGoingDestroysItsWindow)
{
    HWND hWnd = NULL;
    {
        CWnd wnd;
        ASSERT_TRUE(MakeTop(wnd));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WindowHandlesTest, AWindowRefusedAtCreationLeavesNoTieBehind)
{
    CRefusingWnd wnd;
    EXPECT_FALSE(MakeTop(wnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.m_postNcDestroy, 1);
    // No such class: the object never got a window, and still gets its last call.
    CRefusingWnd other;
    EXPECT_FALSE(other.CreateEx(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ(other.m_postNcDestroy, 1);
    // The next window made is nobody's.
    HWND hWnd = PlainWindow();
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    ::DestroyWindow(hWnd);
}

TEST_F(WindowHandlesTest, ChildrenMadeWhileCreatingBelongToNobodyUnlessMadeByObjects)
{
    CMaker maker;
    ASSERT_TRUE(MakeTop(maker));
    EXPECT_EQ(CWnd::FromHandlePermanent(maker.m_hWnd), &maker);
    EXPECT_EQ(CWnd::FromHandlePermanent(maker.m_child.m_hWnd), &maker.m_child);
    EXPECT_EQ(CWnd::FromHandlePermanent(maker.m_plain), nullptr);
    EXPECT_EQ(maker.GetDlgItem(2), &maker.m_child);
    EXPECT_EQ(maker.m_child.GetParent(), &maker);
}

} // namespace
