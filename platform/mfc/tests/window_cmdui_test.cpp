// Command routing through several targets and the command update object on real menu items and
// controls.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

constexpr UINT ID_GREY = 1001;
constexpr UINT ID_CHECK = 1002;
constexpr UINT ID_RENAME = 1003;
constexpr UINT ID_HANDLER_ONLY = 1004;
constexpr UINT ID_NOTHING = 1005;
constexpr UINT ID_PASS_ON = 1006;
constexpr UINT ID_VIEW_CMD = 1100;
constexpr UINT ID_DOC_CMD = 1101;
constexpr UINT ID_FRAME_CMD = 1102;
constexpr UINT ID_BOTH = 1103;
constexpr UINT ID_STATUS_FIRST = 1200;
constexpr UINT ID_STATUS_LAST = 1203;

class CUpdater : public CCmdTarget
{
public:
    Strings m_log;

protected:
    afx_msg void OnUpdateGrey(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateRename(CCmdUI* pCmdUI) { pCmdUI->SetText("&Renamed"); }
    afx_msg void OnUpdatePassOn(CCmdUI* pCmdUI)
    {
        m_log.push_back("asked");
        pCmdUI->ContinueRouting();
    }
    afx_msg void OnHandlerOnly() { m_log.push_back("handler only"); }
    afx_msg void OnUpdateStatus(CCmdUI* pCmdUI)
    {
        m_log.push_back("status " + std::to_string(pCmdUI->m_nID));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdater, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_GREY, OnUpdateGrey)
    ON_UPDATE_COMMAND_UI(ID_CHECK, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(ID_RENAME, OnUpdateRename)
    ON_UPDATE_COMMAND_UI(ID_PASS_ON, OnUpdatePassOn)
    ON_COMMAND(ID_HANDLER_ONLY, OnHandlerOnly)
    ON_UPDATE_COMMAND_UI_RANGE(ID_STATUS_FIRST, ID_STATUS_LAST, OnUpdateStatus)
END_MESSAGE_MAP()

// Runs the update objects over a pop-up's items, as a frame does when the pop-up opens.
void UpdateMenu(CMenu* pPopup, CCmdTarget* pTarget)
{
    CCmdUI state;
    state.m_pMenu = pPopup;
    state.m_nIndexMax = pPopup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = pPopup->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1)
            continue;
        state.DoUpdate(pTarget, TRUE);
    }
}

class WindowCmdUITest : public CWindowTest
{
protected:
    void SetUp() override
    {
        CWindowTest::SetUp();
        ASSERT_TRUE(m_popup.CreatePopupMenu());
        m_popup.AppendMenu(MF_STRING, ID_GREY, "&Grey");
        m_popup.AppendMenu(MF_STRING, ID_CHECK, "&Check");
        m_popup.AppendMenu(MF_STRING | MF_GRAYED, ID_RENAME, "&Old name");
        m_popup.AppendMenu(MF_SEPARATOR);
        m_popup.AppendMenu(MF_STRING, ID_HANDLER_ONLY, "&Handler");
        m_popup.AppendMenu(MF_STRING, ID_NOTHING, "&Nothing");
        m_popup.AppendMenu(MF_STRING, ID_PASS_ON, "&Pass on");
    }
    UINT State(UINT nID) { return m_popup.GetMenuState(nID, MF_BYCOMMAND); }

    CMenu m_popup;
    CUpdater m_target;
};

TEST_F(WindowCmdUITest, UpdateHandlersGreyCheckAndRenameRealMenuItems)
{
    UpdateMenu(&m_popup, &m_target);
    struct
    {
        UINT id;
        bool grey;
        bool checked;
    } cases[] = {
        {ID_GREY, true, false},
        // Checking or renaming does not enable: with no command handler the item is greyed.
        {ID_CHECK, true, true},
        {ID_RENAME, true, false},
        {ID_HANDLER_ONLY, false, false},
        {ID_NOTHING, true, false},
        {ID_PASS_ON, true, false}, // passed on to nobody, and no command handler
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ((State(c.id) & MF_GRAYED) != 0, c.grey) << c.id;
        EXPECT_EQ((State(c.id) & MF_CHECKED) != 0, c.checked) << c.id;
    }
    CString text;
    m_popup.GetMenuString(ID_RENAME, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Renamed");
    EXPECT_EQ(m_target.m_log, (Strings{"asked"}));
}

TEST_F(WindowCmdUITest, AGreyedItemCannotBeChosenFromTheOpenMenu)
{
    class CMenuWnd : public CWnd
    {
    public:
        CUpdater* m_pTarget = nullptr;
        BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
        {
            return m_pTarget->OnCmdMsg(nID, nCode, pExtra, pInfo) ||
                   CWnd::OnCmdMsg(nID, nCode, pExtra, pInfo);
        }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_INITMENUPOPUP)
                UpdateMenu(CMenu::FromHandle((HMENU)wParam), this);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } wnd;
    wnd.m_pTarget = &m_target;
    ASSERT_TRUE(MakeTop(wnd));
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    bar.AppendMenu(MF_POPUP, (UINT)(UINT_PTR)m_popup.Detach(), "&Edit");
    wnd.SetMenu(&bar);
    Pump();

    w32::HarnessKeyChord({VK_MENU}, 'E');
    w32::HarnessKeyPress('H'); // "Handler": enabled, has a handler
    Pump();
    EXPECT_EQ(m_target.m_log, (Strings{"asked", "handler only"}));
    m_target.m_log.clear();
    w32::HarnessKeyChord({VK_MENU}, 'E');
    w32::HarnessKeyPress('N'); // "Nothing" was greyed when the menu opened
    Pump();
    EXPECT_EQ(m_target.m_log, (Strings{"asked"}));
    EXPECT_TRUE(bar.GetSubMenu(0)->GetMenuState(ID_NOTHING, MF_BYCOMMAND) & MF_GRAYED);
    wnd.SetMenu(NULL);
}

TEST_F(WindowCmdUITest, APopUpsOwnItemIsLeftAlone)
{
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    HMENU hPopup = m_popup.Detach();
    bar.AppendMenu(MF_POPUP, (UINT)(UINT_PTR)hPopup, "&Edit");
    CCmdUI state;
    state.m_pMenu = &bar;
    state.m_pSubMenu = CMenu::FromHandle(hPopup);
    state.m_nIndex = 0;
    state.Enable(FALSE);
    state.SetCheck(1);
    state.SetText("Other");
    EXPECT_EQ(bar.GetMenuState(0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u);
    CString text;
    bar.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Edit");
}

TEST_F(WindowCmdUITest, UpdateObjectsEnableCheckAndNameControls)
{
    CWnd parent;
    ASSERT_TRUE(MakeTop(parent));
    HWND hPush = ::CreateWindowExA(0, "BUTTON", "Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5,
                                   80, 20, parent.m_hWnd, (HMENU)(UINT_PTR)ID_GREY, NULL, NULL);
    HWND hCheck =
        ::CreateWindowExA(0, "BUTTON", "Check", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 5, 30, 80, 20,
                          parent.m_hWnd, (HMENU)(UINT_PTR)ID_CHECK, NULL, NULL);
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "Text", WS_CHILD | WS_VISIBLE, 5, 60, 80, 20,
                                     parent.m_hWnd, (HMENU)(UINT_PTR)ID_RENAME, NULL, NULL);
    ASSERT_TRUE(hPush && hCheck && hStatic);

    CCmdUI state;
    state.m_pOther = CWnd::FromHandle(hPush);
    state.m_nID = ID_GREY;
    state.DoUpdate(&m_target, TRUE);
    EXPECT_FALSE(::IsWindowEnabled(hPush));
    state.m_pOther->SetFocus();
    state.Enable(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(hPush));

    state.m_pOther = CWnd::FromHandle(hCheck);
    state.m_nID = ID_CHECK;
    state.DoUpdate(&m_target, TRUE);
    EXPECT_EQ(::SendMessageA(hCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(::IsWindowEnabled(hCheck)); // no command handler

    state.m_pOther = CWnd::FromHandle(hStatic);
    state.m_nID = ID_RENAME;
    EXPECT_TRUE(state.DoUpdate(&m_target, FALSE));
    CString text;
    state.m_pOther->GetWindowText(text);
    EXPECT_STREQ(text, "&Renamed");
    state.SetCheck(1); // not a button: nothing to check
    EXPECT_TRUE(::IsWindowEnabled(hStatic));
}

TEST_F(WindowCmdUITest, DisablingTheFocusedControlMovesTheFocusOn)
{
    CWnd parent;
    ASSERT_TRUE(MakeTop(parent));
    HWND hFirst = ::CreateWindowExA(0, "BUTTON", "A", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80,
                                    20, parent.m_hWnd, (HMENU)1, NULL, NULL);
    HWND hSecond = ::CreateWindowExA(0, "BUTTON", "B", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 30,
                                     80, 20, parent.m_hWnd, (HMENU)2, NULL, NULL);
    ::SetFocus(hFirst);
    CCmdUI state;
    state.m_pOther = CWnd::FromHandle(hFirst);
    state.Enable(FALSE);
    EXPECT_EQ(::GetFocus(), hSecond);
}

TEST_F(WindowCmdUITest, ARangeUpdateHandlerGetsEachId)
{
    CCmdUI state;
    for (UINT nID = ID_STATUS_FIRST; nID <= ID_STATUS_LAST + 1; ++nID)
    {
        state.m_nID = nID;
        state.DoUpdate(&m_target, FALSE);
    }
    EXPECT_EQ(m_target.m_log,
              (Strings{"status 1200", "status 1201", "status 1202", "status 1203"}));
}

// A route like the document/view one: the view, its document, then the frame itself.
class CDocTarget : public CCmdTarget
{
public:
    Strings* m_pLog = nullptr;

protected:
    afx_msg void OnDoc() { m_pLog->push_back("doc"); }
    afx_msg void OnBoth() { m_pLog->push_back("doc both"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDocTarget, CCmdTarget)
    ON_COMMAND(ID_DOC_CMD, OnDoc)
    ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()

class CViewTarget : public CCmdTarget
{
public:
    Strings* m_pLog = nullptr;
    CDocTarget* m_pDoc = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo))
            return TRUE;
        return m_pDoc->OnCmdMsg(nID, nCode, pExtra, pInfo);
    }

protected:
    afx_msg void OnView() { m_pLog->push_back("view"); }
    afx_msg void OnBoth() { m_pLog->push_back("view both"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CViewTarget, CCmdTarget)
    ON_COMMAND(ID_VIEW_CMD, OnView)
    ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()

class CRoutingFrame : public CWnd
{
public:
    Strings m_log;
    CViewTarget* m_pView = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        if (m_pView->OnCmdMsg(nID, nCode, pExtra, pInfo))
            return TRUE;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pInfo);
    }

protected:
    afx_msg void OnFrame() { m_log.push_back("frame"); }
    afx_msg void OnBoth() { m_log.push_back("frame both"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRoutingFrame, CWnd)
    ON_COMMAND(ID_FRAME_CMD, OnFrame)
    ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()

TEST_F(WindowCmdUITest, CommandsAreRoutedViewDocumentFrameAndTheFirstHandlerWins)
{
    CRoutingFrame frame;
    CViewTarget view;
    CDocTarget doc;
    view.m_pLog = doc.m_pLog = &frame.m_log;
    view.m_pDoc = &doc;
    frame.m_pView = &view;
    ASSERT_TRUE(MakeTop(frame));
    for (UINT nID : {ID_VIEW_CMD, ID_DOC_CMD, ID_FRAME_CMD, ID_BOTH, ID_NOTHING})
        frame.PostMessage(WM_COMMAND, nID, 0);
    Pump();
    EXPECT_EQ(frame.m_log, (Strings{"view", "doc", "frame", "view both"}));

    AFX_CMDHANDLERINFO info{NULL, NULL};
    frame.m_log.clear();
    EXPECT_TRUE(frame.OnCmdMsg(ID_DOC_CMD, CN_COMMAND, NULL, &info));
    EXPECT_EQ(info.pTarget, &doc);
    EXPECT_TRUE(frame.m_log.empty()); // only asked, not called
    EXPECT_FALSE(frame.OnCmdMsg(ID_NOTHING, CN_COMMAND, NULL, &info));
}

} // namespace
