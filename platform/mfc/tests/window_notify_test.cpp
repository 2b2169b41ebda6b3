// Control notifications through the maps: WM_NOTIFY entries, control-code entries and ranges,
// and the update of a bar's child controls (UpdateDialogControls).
#include "window_test_support.h"

#include <algorithm>

using namespace wndtest;

namespace
{

constexpr UINT ID_VENDOR_BOX = 32914;
constexpr UINT ID_LIST = 600;
constexpr UINT ID_SWATCH_FIRST = 610;
constexpr UINT ID_SWATCH_LAST = 615;
constexpr UINT ID_NOTIFIER = 620;
constexpr UINT NM_TEST = (UINT)-700;
constexpr UINT NM_TEST_EX = (UINT)-701;

class CNotifiedWnd : public CWnd
{
public:
    Strings m_log;
    BOOL m_exAnswer = TRUE;

protected:
    afx_msg void OnVendorChange() { m_log.push_back("vendor changed"); }
    afx_msg void OnListDoubleClick() { m_log.push_back("list double click"); }
    afx_msg void OnSwatch(UINT nID) { m_log.push_back("swatch " + std::to_string(nID)); }
    afx_msg void OnTestNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_log.push_back("notify from " + std::to_string(pNMHDR->idFrom));
        *pResult = 17;
    }
    afx_msg BOOL OnTestNotifyEx(UINT nID, NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("notify ex " + std::to_string(nID));
        *pResult = 23;
        return m_exAnswer;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNotifiedWnd, CWnd)
    ON_CBN_SELCHANGE(ID_VENDOR_BOX, OnVendorChange)
    ON_LBN_DBLCLK(ID_LIST, OnListDoubleClick)
    ON_CONTROL_RANGE(BN_CLICKED, ID_SWATCH_FIRST, ID_SWATCH_LAST, OnSwatch)
    ON_NOTIFY(NM_TEST, ID_NOTIFIER, OnTestNotify)
    ON_NOTIFY_EX(NM_TEST_EX, ID_NOTIFIER, OnTestNotifyEx)
END_MESSAGE_MAP()

class WindowNotifyTest : public CWindowTest
{
protected:
    void SetUp() override
    {
        CWindowTest::SetUp();
        ASSERT_TRUE(MakeTop(m_wnd));
    }
    HWND Child(const char* cls, DWORD style, UINT id)
    {
        return ::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 5, 5, 120, 80,
                                 m_wnd.m_hWnd, (HMENU)(UINT_PTR)id, NULL, NULL);
    }
    CNotifiedWnd m_wnd;
};

TEST_F(WindowNotifyTest, ControlCodesReachTheirEntriesAndOtherCodesDoNot)
{
    HWND hCombo = Child("COMBOBOX", CBS_DROPDOWNLIST, ID_VENDOR_BOX);
    HWND hList = Child("LISTBOX", LBS_NOTIFY, ID_LIST);
    HWND hSwatch = Child("BUTTON", BS_PUSHBUTTON, ID_SWATCH_FIRST + 2);
    struct
    {
        HWND from;
        UINT id;
        UINT code;
        const char* expected;
    } cases[] = {
        {hCombo, ID_VENDOR_BOX, CBN_SELCHANGE, "vendor changed"},
        {hCombo, ID_VENDOR_BOX, CBN_DROPDOWN, nullptr},
        {hList, ID_LIST, LBN_DBLCLK, "list double click"},
        {hList, ID_LIST, LBN_SELCHANGE, nullptr},
        {hSwatch, ID_SWATCH_FIRST + 2, BN_CLICKED, "swatch 612"},
        {hSwatch, ID_SWATCH_LAST + 1, BN_CLICKED, nullptr},
    };
    for (const auto& c : cases)
    {
        m_wnd.m_log.clear();
        m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), (LPARAM)c.from);
        EXPECT_EQ(m_wnd.m_log, c.expected ? Strings{c.expected} : Strings{})
            << c.id << " " << c.code;
    }
}

TEST_F(WindowNotifyTest, AListDoubleClickFromTheMouseReachesItsEntry)
{
    HWND hList = Child("LISTBOX", LBS_NOTIFY, ID_LIST);
    ::SendMessageA(hList, LB_ADDSTRING, 0, (LPARAM) "Beaver");
    Pump();
    RECT item;
    ::SendMessageA(hList, LB_GETITEMRECT, 0, (LPARAM)&item);
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(hList, &p);
    w32::HarnessDoubleClick(p.x, p.y);
    Pump();
    EXPECT_EQ(std::count(m_wnd.m_log.begin(), m_wnd.m_log.end(), "list double click"), 1);
}

TEST_F(WindowNotifyTest, NotificationsReachTheirEntriesWithTheirResults)
{
    HWND hFrom = Child("STATIC", 0, ID_NOTIFIER);
    NMHDR hdr{hFrom, ID_NOTIFIER, NM_TEST};
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, ID_NOTIFIER, (LPARAM)&hdr), 17);
    hdr.code = NM_TEST_EX;
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, ID_NOTIFIER, (LPARAM)&hdr), 23);
    m_wnd.m_exAnswer = FALSE; // not handled: the window's own procedure answers
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, ID_NOTIFIER, (LPARAM)&hdr), 0);
    hdr.code = (UINT)-799;
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, ID_NOTIFIER, (LPARAM)&hdr), 0);
    EXPECT_EQ(m_wnd.m_log, (Strings{"notify from 620", "notify ex 620", "notify ex 620"}));
}

// A dialog bar's own map handles one of its controls; the rest go to the frame's route.
class CFakeDialogBar : public CWnd
{
protected:
    afx_msg void OnUpdateOwn(CCmdUI* pCmdUI) { pCmdUI->SetText("own"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFakeDialogBar, CWnd)
    ON_UPDATE_COMMAND_UI(701, OnUpdateOwn)
END_MESSAGE_MAP()

class CBarTarget : public CCmdTarget
{
protected:
    afx_msg void OnHandled() {}
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarTarget, CCmdTarget)
    ON_COMMAND(702, OnHandled)
    ON_UPDATE_COMMAND_UI(705, OnUpdateChecked)
    ON_COMMAND(705, OnHandled)
END_MESSAGE_MAP()

TEST_F(WindowNotifyTest, ABarsControlsAreUpdatedThroughItsOwnMapThenTheTargetsRoute)
{
    CFakeDialogBar bar;
    CRect r(0, 0, 300, 200);
    ASSERT_TRUE(bar.Create(NULL, "bar", WS_VISIBLE, r, &m_wnd, AFX_IDW_CONTROLBAR_FIRST + 5));
    auto make = [&](const char* cls, DWORD style, UINT id)
    {
        return ::CreateWindowExA(0, cls, "x", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20,
                                 bar.m_hWnd, (HMENU)(UINT_PTR)id, NULL, NULL);
    };
    HWND hOwn = make("STATIC", 0, 701);
    HWND hHandled = make("BUTTON", BS_PUSHBUTTON, 702);
    HWND hOrphan = make("BUTTON", BS_PUSHBUTTON, 703);
    HWND hAutoCheck = make("BUTTON", BS_AUTOCHECKBOX, 704);
    HWND hChecked = make("BUTTON", BS_CHECKBOX, 705);
    HWND hEdit = make("EDIT", 0, 706);
    CBarTarget target;
    bar.UpdateDialogControls(&target, TRUE);

    char text[16];
    ::GetWindowTextA(hOwn, text, sizeof text);
    EXPECT_STREQ(text, "own");
    EXPECT_TRUE(::IsWindowEnabled(hHandled));
    EXPECT_FALSE(::IsWindowEnabled(hOrphan));   // a push button with no handler
    EXPECT_TRUE(::IsWindowEnabled(hAutoCheck)); // checks itself: works without one
    EXPECT_TRUE(::IsWindowEnabled(hEdit));      // not a button
    EXPECT_EQ(::SendMessageA(hChecked, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(::IsWindowEnabled(hChecked));

    ::EnableWindow(hOrphan, TRUE);
    bar.UpdateDialogControls(&target, FALSE);
    EXPECT_TRUE(::IsWindowEnabled(hOrphan));
}

} // namespace
