// CMenu over real menus: building, loading, changing, reading and tracking, and its handle map.
#include "window_test_support.h"

using namespace wndtest;

namespace
{

const w32::MenuTemplateItem CONTEXT_MENU[] = {
    {0, "0", 0, MF_POPUP},         {1, "&Cut", 11, 0},    {1, "&Copy", 12, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "&Delete", 13, 0}, {0, "1", 0, MF_POPUP},
    {1, "&Paste", 21, MF_GRAYED},
};

class WindowMenuTest : public CWindowTest
{
protected:
    void SetUp() override
    {
        CWindowTest::SetUp();
        w32::RegisterMenu(AfxGetResourceHandle(), MAKEINTRESOURCEA(133), CONTEXT_MENU,
                          std::size(CONTEXT_MENU));
    }
    static CString Text(CMenu& menu, UINT nItem, UINT nFlags)
    {
        CString s;
        menu.GetMenuString(nItem, s, nFlags);
        return s;
    }
};

TEST_F(WindowMenuTest, ItemsAreAppendedInsertedModifiedRemovedAndDeleted)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "&One");
    menu.AppendMenu(MF_STRING, 3, "&Three");
    menu.InsertMenu(1, MF_BYPOSITION | MF_STRING, 2, "&Two");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 4, "&Four");
    ASSERT_EQ(menu.GetMenuItemCount(), 5u);
    struct
    {
        int pos;
        UINT id;
        const char* text;
    } items[] = {{0, 1, "&One"}, {1, 2, "&Two"}, {2, 3, "&Three"}, {3, 0, ""}, {4, 4, "&Four"}};
    for (const auto& item : items)
    {
        EXPECT_EQ(menu.GetMenuItemID(item.pos), item.id) << item.pos;
        EXPECT_STREQ(Text(menu, (UINT)item.pos, MF_BYPOSITION), item.text) << item.pos;
    }
    EXPECT_TRUE(menu.ModifyMenu(3, MF_BYCOMMAND | MF_STRING, 30, "T&hirty"));
    EXPECT_STREQ(Text(menu, 30, MF_BYCOMMAND), "T&hirty");
    EXPECT_EQ(menu.CheckMenuItem(30, MF_BYCOMMAND | MF_CHECKED), (UINT)MF_UNCHECKED);
    EXPECT_EQ(menu.EnableMenuItem(30, MF_BYCOMMAND | MF_GRAYED), (UINT)MF_ENABLED);
    EXPECT_EQ(menu.GetMenuState(30, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED),
              (UINT)(MF_CHECKED | MF_GRAYED));
    EXPECT_TRUE(menu.RemoveMenu(3, MF_BYPOSITION)); // the separator
    EXPECT_TRUE(menu.DeleteMenu(1, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuItemCount(), 3u);
    EXPECT_EQ(menu.GetMenuItemID(2), 4u);
    EXPECT_EQ(menu.GetMenuState(99, MF_BYCOMMAND), (UINT)-1);
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_FALSE(menu.DestroyMenu());
}

TEST_F(WindowMenuTest, AMenuResourceLoadsByIdAndItsPopUpsComeAsWrappers)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(133));
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu* pSelection = menu.GetSubMenu(0);
    ASSERT_NE(pSelection, nullptr);
    EXPECT_EQ(pSelection, CMenu::FromHandle(pSelection->m_hMenu)); // the same wrapper
    EXPECT_EQ(CMenu::FromHandlePermanent(pSelection->m_hMenu), nullptr);
    EXPECT_EQ(pSelection->GetMenuItemCount(), 4u);
    EXPECT_STREQ(Text(*pSelection, 13, MF_BYCOMMAND), "&Delete");
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuState(21, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
    EXPECT_EQ(menu.GetSubMenu(5), nullptr);
    EXPECT_EQ(menu.GetMenuItemID(0), (UINT)-1); // a pop-up item

    w32::RegisterMenu(AfxGetResourceHandle(), "NAMEDMENU", CONTEXT_MENU, std::size(CONTEXT_MENU));
    CMenu named;
    ASSERT_TRUE(named.LoadMenu("NAMEDMENU"));
    EXPECT_EQ(named.GetMenuItemCount(), 2u);

    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(999));
    EXPECT_FALSE(missing.LoadMenu("NOSUCHMENU"));
    EXPECT_EQ(missing.m_hMenu, nullptr);
}

TEST_F(WindowMenuTest, AttachDetachAndTheObjectDestroyingItsMenu)
{
    HMENU hMenu = ::CreatePopupMenu();
    {
        CMenu menu;
        ASSERT_TRUE(menu.Attach(hMenu));
        EXPECT_EQ(CMenu::FromHandle(hMenu), &menu);
        CMenu other;
        EXPECT_FALSE(other.Attach(hMenu));
        EXPECT_EQ(menu.Detach(), hMenu);
        EXPECT_EQ(CMenu::FromHandlePermanent(hMenu), nullptr);
        EXPECT_TRUE(::IsMenu(hMenu));
        ASSERT_TRUE(menu.Attach(hMenu));
    }
    EXPECT_FALSE(::IsMenu(hMenu)); // went with its object
}

TEST_F(WindowMenuTest, ATrackedPopUpSendsTheChosenCommandToTheWindow)
{
    class CCommandWnd : public CWnd
    {
    public:
        std::vector<UINT> m_commands;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            m_commands.push_back(LOWORD(wParam));
            return CWnd::OnCommand(wParam, lParam);
        }
    } wnd;
    ASSERT_TRUE(MakeTop(wnd));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(133));
    CMenu* pPopup = menu.GetSubMenu(0);
    w32::HarnessKeyPress(VK_DOWN);
    w32::HarnessKeyPress(VK_DOWN);
    w32::HarnessKeyPress(VK_RETURN);
    CPoint at(100, 100);
    wnd.ClientToScreen(&at);
    EXPECT_TRUE(pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, &wnd));
    Pump();
    EXPECT_EQ(wnd.m_commands, (std::vector<UINT>{12}));

    // The right button chooses with TPM_RIGHTBUTTON.
    w32::HarnessKeyPress('D');
    EXPECT_TRUE(pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, &wnd));
    Pump();
    EXPECT_EQ(wnd.m_commands, (std::vector<UINT>{12, 13}));
}

TEST_F(WindowMenuTest, TheWindowsMenuBarIsReadAndChangedThroughItsWrapper)
{
    CWnd wnd;
    ASSERT_TRUE(MakeTop(wnd));
    EXPECT_EQ(wnd.GetMenu(), nullptr);
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(133));
    ASSERT_TRUE(wnd.SetMenu(&bar));
    EXPECT_EQ(wnd.GetMenu(), &bar);
    bar.ModifyMenu(0, MF_BYPOSITION | MF_STRING | MF_POPUP,
                   (UINT)(UINT_PTR)bar.GetSubMenu(0)->m_hMenu, "&Selection");
    wnd.DrawMenuBar();
    EXPECT_STREQ(Text(*wnd.GetMenu(), 0, MF_BYPOSITION), "&Selection");
    wnd.SetMenu(NULL);
}

} // namespace
