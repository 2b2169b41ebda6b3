// List boxes and combo boxes: sorted and placed items, finding, single, multiple and extended
// selection by mouse and keys, scrolling, owner-drawn items, and the three kinds of combo box
// with their drop-down list's mouse and keyboard and the CBN_ notifications.
#include "platform/win32/dialogs/tests/dialog_test_util.h"

#include <cstring>

using namespace dlgtest;
using namespace w32;

namespace
{

constexpr int LIST = 60;
constexpr int COMBO = 61;

std::vector<std::string> Items(HWND list, UINT countMessage = LB_GETCOUNT,
                               UINT textMessage = LB_GETTEXT)
{
    std::vector<std::string> out;
    LRESULT n = SendMessageA(list, countMessage, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
    {
        char text[128] = "";
        SendMessageA(list, textMessage, static_cast<WPARAM>(i), (LPARAM)text);
        out.push_back(text);
    }
    return out;
}

void Add(HWND list, std::initializer_list<const char*> texts, UINT message = LB_ADDSTRING)
{
    for (const char* t : texts)
        SendMessageA(list, message, 0, (LPARAM)t);
}

POINT ItemCentre(HWND list, int index)
{
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), (LPARAM)&r);
    return OnScreen(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ClickItem(HWND list, int index)
{
    POINT p = ItemCentre(list, index);
    HarnessAdvanceClock(1000);
    HarnessClick(p.x, p.y);
    HarnessPumpUntilIdle();
}

class ListBoxTest : public DialogTest
{
protected:
    HWND List(DWORD style, int height = 100)
    {
        m_host = MakeHost();
        return MakeControl(m_host, "listbox", "", style | WS_BORDER, 10, 10, 150, height, LIST);
    }
    HWND m_host = nullptr;
};

TEST_F(ListBoxTest, SortedAddsPlacedInsertsFindingAndDeleting)
{
    HWND list = List(LBS_SORT | LBS_NOTIFY);
    Add(list, {"pear", "Apple", "banana", "apricot"});
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Apple", "apricot", "banana", "pear"}));
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, (LPARAM) "zebra"), 1) << "not sorted";
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), (LPARAM) "end"), 5);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 99, (LPARAM) "far"), LB_ERR);
    EXPECT_EQ(Items(list),
              (std::vector<std::string>{"Apple", "zebra", "apricot", "banana", "pear", "end"}));
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 3, 0), 6);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 9, 0), LB_ERR);
    struct Find
    {
        UINT message;
        int start;
        const char* text;
        LRESULT found;
    };
    const Find finds[] = {
        {LB_FINDSTRING, -1, "ap", 0},         {LB_FINDSTRING, 0, "AP", 2},
        {LB_FINDSTRING, 2, "ap", 0},          {LB_FINDSTRING, -1, "kiwi", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, "APPLE", 0}, {LB_FINDSTRINGEXACT, -1, "app", LB_ERR},
    };
    for (const Find& f : finds)
        EXPECT_EQ(SendMessageA(list, f.message, static_cast<WPARAM>(f.start), (LPARAM)f.text),
                  f.found)
            << f.text << " from " << f.start;
    EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), (LPARAM) "ban"), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 5) << "the count left";
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "the selection moved with its item";
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 2, 0), 4);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 9, 0), LB_ERR);
    SendMessageA(list, LB_SETITEMDATA, 1, 1234);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 1234);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(CodesOf(LIST).empty()) << "messages notify nobody";
}

TEST_F(ListBoxTest, TheUserSelectsByMouseAndKeys)
{
    HWND list = List(LBS_NOTIFY);
    Add(list, {"alpha", "bravo", "charlie", "delta", "echo", "bongo"});
    ClickItem(list, 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), list);
    struct Step
    {
        UINT key;
        LRESULT selection;
    };
    const Step steps[] = {{VK_DOWN, 3}, {VK_UP, 2}, {VK_END, 5}, {VK_HOME, 0},
                          {'B', 1},     {'B', 5},   {'B', 1},    {VK_NEXT, 5}};
    for (const Step& s : steps)
    {
        Press(s.key);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), s.selection) << s.key;
    }
    EXPECT_EQ(CodesOf(LIST).size(), 1u + std::size(steps) + 1)
        << "LBN_SETFOCUS, then an LBN_SELCHANGE a change";
    Notes().clear();
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(CodesOf(LIST).empty());
    Press(VK_UP);
    EXPECT_TRUE(CodesOf(LIST).empty()) << "no change at the top, no notification";
    POINT p = ItemCentre(list, 4);
    HarnessAdvanceClock(1000);
    HarnessDoubleClick(p.x, p.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(CodesOf(LIST), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxTest, WithoutNotifyTheParentHearsNoSelectionChanges)
{
    HWND list = List(0);
    Add(list, {"a", "b", "c"});
    ClickItem(list, 1);
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CodesOf(LIST), std::vector<int>{LBN_SETFOCUS});
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection)
{
    HWND multi = List(LBS_MULTIPLESEL | LBS_NOTIFY);
    Add(multi, {"a", "b", "c", "d", "e", "f"});
    ClickItem(multi, 1);
    ClickItem(multi, 3);
    ClickItem(multi, 1);
    EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 1);
    int selected[8] = {};
    EXPECT_EQ(SendMessageA(multi, LB_GETSELITEMS, 8, (LPARAM)selected), 1);
    EXPECT_EQ(selected[0], 3);
    EXPECT_EQ(SendMessageA(multi, LB_SETCURSEL, 0, 0), LB_ERR);
    SendMessageA(multi, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 6);
    SendMessageA(multi, LB_SELITEMRANGE, FALSE, MAKELPARAM(1, 4));
    EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(multi, LB_GETSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(multi, LB_GETSEL, 2, 0), 0);
    SendMessageA(multi, LB_SETCARETINDEX, 2, 0);
    Press(VK_SPACE);
    EXPECT_EQ(SendMessageA(multi, LB_GETSEL, 2, 0), 1) << "space toggles the caret item";
    DestroyWindow(m_host);

    HWND extended = List(LBS_EXTENDEDSEL | LBS_NOTIFY);
    Add(extended, {"a", "b", "c", "d", "e", "f"});
    ClickItem(extended, 1);
    POINT p = ItemCentre(extended, 3);
    HarnessKeyDown(VK_SHIFT);
    HarnessClick(p.x, p.y);
    HarnessKeyUp(VK_SHIFT);
    HarnessPumpUntilIdle();
    p = ItemCentre(extended, 5);
    HarnessAdvanceClock(1000);
    HarnessKeyDown(VK_CONTROL);
    HarnessClick(p.x, p.y);
    HarnessKeyUp(VK_CONTROL);
    HarnessPumpUntilIdle();
    int items[8] = {};
    ASSERT_EQ(SendMessageA(extended, LB_GETSELITEMS, 8, (LPARAM)items), 4);
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{1, 2, 3, 5}));
    ClickItem(extended, 0);
    EXPECT_EQ(SendMessageA(extended, LB_GETSELCOUNT, 0, 0), 1) << "a plain click selects one";
}

TEST_F(ListBoxTest, ScrollingKeepsTheSelectionInSight)
{
    HWND list = List(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 80);
    for (int i = 0; i < 30; ++i)
    {
        std::string t = "item " + std::to_string(i);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)t.c_str());
    }
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&item);
    int height = item.bottom - item.top;
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), height);
    RECT client;
    GetClientRect(list, &client);
    int visible = client.bottom / height;
    SetFocus(list);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    for (int i = 0; i < visible + 2; ++i)
        Press(VK_DOWN);
    LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_EQ(top, visible + 2 - visible + 1);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(si.nPos, top);
    EXPECT_EQ(static_cast<int>(si.nPage), visible);
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top + 1);
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, height * 2 + 1));
    EXPECT_EQ(LOWORD(hit), 2);
    EXPECT_EQ(HIWORD(hit), 0);
    SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 30 - visible);
}

TEST_F(ListBoxTest, ListsAreAWholeNumberOfItemsHighUnlessTold)
{
    HWND list = List(0, 97);
    RECT client;
    GetClientRect(list, &client);
    LRESULT h = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(client.bottom % h, 0);
    DestroyWindow(m_host);
    HWND loose = List(LBS_NOINTEGRALHEIGHT, 97);
    GetClientRect(loose, &client);
    EXPECT_EQ(client.bottom, 97 - 2);
}

struct COwnerLog
{
    std::vector<MEASUREITEMSTRUCT> m_measured;
    std::vector<DRAWITEMSTRUCT> m_drawn;
    std::vector<DELETEITEMSTRUCT> m_deleted;
    int m_compared = 0;
};
COwnerLog g_owner;

LRESULT CALLBACK OwnerHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MEASUREITEM:
    {
        MEASUREITEMSTRUCT* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        g_owner.m_measured.push_back(*m);
        m->itemHeight =
            m->itemID == static_cast<UINT>(-1) ? 20 : 10 + static_cast<UINT>(m->itemData % 100);
        return TRUE;
    }
    case WM_DRAWITEM:
        g_owner.m_drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        g_owner.m_deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMPAREITEM:
    {
        const COMPAREITEMSTRUCT* c = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        ++g_owner.m_compared;
        return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
    }
    default:
        return HostProc(hwnd, message, wParam, lParam);
    }
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredDrawnAndDeletedByTheOwner)
{
    m_host = MakeHost();
    SetWindowLongA(m_host, GWL_WNDPROC, (LONG_PTR)OwnerHost);
    g_owner = COwnerLog();
    HWND list = MakeControl(m_host, "listbox", "",
                            LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOTIFY | WS_BORDER, 10, 10, 150,
                            120, LIST);
    for (ULONG_PTR data : {25, 5, 15})
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)data);
    EXPECT_GT(g_owner.m_compared, 0) << "without strings sorting asks the owner";
    std::vector<LRESULT> order;
    for (int i = 0; i < 3; ++i)
        order.push_back(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{5, 15, 25}));
    ASSERT_EQ(g_owner.m_measured.size(), 3u);
    EXPECT_EQ(g_owner.m_measured[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(g_owner.m_measured[0].CtlID, static_cast<UINT>(LIST));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 15);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 2, 0), 35);
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, 2, (LPARAM)&r);
    EXPECT_EQ(r.top, 15 + 25);
    ULONG_PTR data = 0;
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, (LPARAM)&data), static_cast<LRESULT>(sizeof(data)));
    EXPECT_EQ(data, 15u);
    g_owner.m_drawn.clear();
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    HarnessPumpUntilIdle();
    bool drewSelected = false;
    for (const DRAWITEMSTRUCT& d : g_owner.m_drawn)
        if (d.itemID == 1 && (d.itemState & ODS_SELECTED) && d.itemData == 15 &&
            d.rcItem.bottom - d.rcItem.top == 25)
            drewSelected = true;
    EXPECT_TRUE(drewSelected);
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    ASSERT_EQ(g_owner.m_deleted.size(), 1u);
    EXPECT_EQ(g_owner.m_deleted[0].itemData, 5u);
    DestroyWindow(list);
    EXPECT_EQ(g_owner.m_deleted.size(), 3u) << "the rest go with the list";
}

class ComboTest : public DialogTest
{
protected:
    HWND Combo(DWORD style, int height = 120)
    {
        m_host = MakeHost(400, 300);
        HWND c = MakeControl(m_host, "combobox", "", style, 10, 10, 150, height, COMBO);
        Add(c, {"red", "green", "blue", "black"}, CB_ADDSTRING);
        Notes().clear();
        return c;
    }
    static HWND DroppedList()
    {
        for (const HarnessWindowInfo& w : HarnessWindowTree().m_children)
            if (w.m_className == "ComboLBox" && (w.m_style & WS_VISIBLE))
                return w.m_hwnd;
        return nullptr;
    }
    HWND m_host = nullptr;
};

TEST_F(ComboTest, TheDropDownListWorksFromTheKeyboard)
{
    HWND c = Combo(CBS_DROPDOWNLIST);
    RECT window;
    GetWindowRect(c, &window);
    EXPECT_LT(window.bottom - window.top, 40) << "the field alone; the list drops below";
    SetFocus(c);
    EXPECT_EQ(CodesOf(COMBO), std::vector<int>{CBN_SETFOCUS});
    Notes().clear();
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 0);
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(c), "green");
    EXPECT_EQ(CodesOf(COMBO), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
    Notes().clear();
    Chord({VK_MENU}, VK_DOWN);
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = DroppedList();
    ASSERT_NE(list, nullptr);
    RECT listRect;
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, window.bottom) << "right below the field";
    EXPECT_GE(listRect.top, window.top + 10);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CodesOf(COMBO),
              (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    Notes().clear();
    Press(VK_F4);
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_ESCAPE);
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(CodesOf(COMBO), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(DroppedList(), nullptr);
    // A letter picks the next item starting with it.
    Press('B');
    EXPECT_EQ(Text(c), "black");
    Press('B');
    EXPECT_EQ(Text(c), "blue");
    Press(VK_HOME);
    EXPECT_EQ(Text(c), "red");
}

TEST_F(ComboTest, ScrollBarStylesGoToTheListNotBesideTheField)
{
    for (DWORD scroll : {DWORD(WS_VSCROLL), DWORD(WS_HSCROLL), DWORD(WS_VSCROLL | WS_HSCROLL)})
    {
        HWND c = Combo(CBS_DROPDOWNLIST | scroll);
        EXPECT_EQ(GetWindowLongA(c, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0) << scroll;
        // The field fills the whole window: no scroll bar takes a part of it.
        RECT window, client;
        GetWindowRect(c, &window);
        GetClientRect(c, &client);
        EXPECT_EQ(client.right, window.right - window.left) << scroll;
        EXPECT_EQ(client.bottom, window.bottom - window.top) << scroll;
        // With more items than it shows, the dropped list scrolls with its own bar.
        for (int i = 0; i < 20; ++i)
            Add(c, {"more"}, CB_ADDSTRING);
        SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
        HarnessPumpUntilIdle();
        HWND list = DroppedList();
        ASSERT_NE(list, nullptr);
        EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL, 0) << "the list keeps its bar";
        SendMessageA(c, CB_SHOWDROPDOWN, FALSE, 0);
        HarnessPumpUntilIdle();
        DestroyWindow(c);
    }
}

TEST_F(ComboTest, ShowDropDownOpensAndClosesTheListForEachDroppingKind)
{
    struct Case
    {
        DWORD style;
        BOOL drops; // a simple combo's list is always shown and never "dropped"
    };
    const Case cases[] = {{CBS_DROPDOWNLIST, TRUE}, {CBS_DROPDOWN, TRUE}, {CBS_SIMPLE, FALSE}};
    for (const Case& c : cases)
    {
        HWND combo = Combo(c.style);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HarnessPumpUntilIdle();
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), c.drops) << c.style;
        EXPECT_EQ(DroppedList() != nullptr, c.drops == TRUE) << c.style;
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        HarnessPumpUntilIdle();
        EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << c.style;
        EXPECT_EQ(DroppedList(), nullptr) << c.style;
        // Closed by the program, nothing was chosen: the same notes as Escape.
        EXPECT_EQ(CodesOf(COMBO),
                  c.drops ? (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP})
                          : std::vector<int>{})
            << c.style;
        DestroyWindow(m_host);
        Notes().clear();
    }
}

TEST_F(ComboTest, TheDropDownListWorksWithTheMouse)
{
    HWND c = Combo(CBS_DROPDOWNLIST);
    SendMessageA(c, CB_SETCURSEL, 3, 0);
    EXPECT_TRUE(Notes().empty()) << "CB_SETCURSEL notifies nobody";
    ClickCentre(c);
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0)) << "a click on the field drops it";
    EXPECT_EQ(GetFocus(), c);
    HWND list = DroppedList();
    ASSERT_NE(list, nullptr);
    Notes().clear();
    ClickItem(list, 1);
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CodesOf(COMBO), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // Pressing on the field and releasing over an item picks it too.
    RECT field;
    GetClientRect(c, &field);
    POINT down = OnScreen(c, field.right / 2, field.bottom / 2);
    HarnessAdvanceClock(1000);
    HarnessMouseDown(down.x, down.y);
    HarnessPumpUntilIdle();
    list = DroppedList();
    ASSERT_NE(list, nullptr);
    POINT over = ItemCentre(list, 2);
    HarnessMouseMove(over.x, over.y);
    HarnessMouseUp(over.x, over.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    // A click elsewhere closes it and keeps the selection.
    HarnessAdvanceClock(1000);
    ClickCentre(c);
    ASSERT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    Notes().clear();
    ClickAt(m_host, 300, 200);
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CodesOf(COMBO), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboTest, TheDropDownComboTypesIntoItsEdit)
{
    HWND c = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    SetFocus(c);
    HWND edit = GetFocus();
    ASSERT_NE(edit, c) << "the edit inside takes the focus";
    EXPECT_TRUE(IsChild(c, edit));
    Notes().clear();
    Type("gr");
    EXPECT_EQ(Text(c), "gr");
    EXPECT_EQ(CodesOf(COMBO),
              (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    Notes().clear();
    EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), (LPARAM) "bl"), 2);
    EXPECT_EQ(Text(c), "blue");
    EXPECT_TRUE(CodesOf(COMBO).empty()) << "setting the selection is no edit change";
    Press(VK_DOWN);
    EXPECT_EQ(Text(c), "black");
    EXPECT_EQ(CodesOf(COMBO), std::vector<int>{CBN_SELCHANGE});
    EXPECT_EQ(SendMessageA(c, CB_GETEDITSEL, 0, 0), MAKELRESULT(0, 5)) << "the text is selected";
    SendMessageA(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, ASimpleComboShowsItsListAndCopiesTheChoice)
{
    HWND c = Combo(CBS_SIMPLE | CBS_SORT, 120);
    EXPECT_EQ(Items(c, CB_GETCOUNT, CB_GETLBTEXT),
              (std::vector<std::string>{"black", "blue", "green", "red"}));
    HWND list = nullptr;
    for (HWND h = GetWindow(c, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        char cls[32];
        GetClassNameA(h, cls, sizeof(cls));
        if (std::strcmp(cls, "ComboLBox") == 0)
            list = h;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    ClickItem(list, 2);
    EXPECT_EQ(Text(c), "green");
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Saw(COMBO, CBN_SELCHANGE));
    EXPECT_EQ(SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), (LPARAM) "RED"), 3);
}

TEST_F(ComboTest, InADialogEnterAndEscapeCloseTheListNotTheDialog)
{
    static const DialogItem items[] = {
        DlgComboBox(COMBO, 5, 5, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
        DlgDefPushButton("OK", IDOK, 5, 40, 40, 14),
        DlgPushButton("Cancel", IDCANCEL, 50, 40, 40, 14),
    };
    static const DialogTemplate t{"Pick", WS_POPUP | WS_CAPTION, 0, 0,     100,
                                  60,     "MS Sans Serif",       8, items, std::size(items)};
    static std::vector<int> commands;
    commands.clear();
    auto proc = [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR
    {
        if (m == WM_INITDIALOG)
        {
            for (const char* s : {"one", "two", "three"})
                SendDlgItemMessageA(d, COMBO, CB_ADDSTRING, 0, (LPARAM)s);
            return TRUE;
        }
        if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL))
        {
            commands.push_back(LOWORD(w));
            EndDialog(d, LOWORD(w));
            return TRUE;
        }
        return FALSE;
    };
    HarnessSetDialogHook(
        [](const HarnessDialog& d)
        {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), COMBO);
            HarnessKeyPress(VK_F4);
            HarnessKeyPress(VK_DOWN);
            HarnessKeyPress(VK_DOWN);
            HarnessKeyPress(VK_RETURN); // closes the list
            HarnessKeyPress(VK_F4);
            HarnessKeyPress(VK_ESCAPE); // closes the list
            HarnessKeyPress(VK_RETURN); // now the default button
            (void)d;
        });
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &t, nullptr, proc, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(commands, std::vector<int>{IDOK});
}

TEST_F(ComboTest, OwnerDrawnCombosMeasureTheFieldAndItems)
{
    m_host = MakeHost();
    SetWindowLongA(m_host, GWL_WNDPROC, (LONG_PTR)OwnerHost);
    g_owner = COwnerLog();
    HWND c = MakeControl(m_host, "combobox", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10, 120,
                         100, COMBO);
    ASSERT_GE(g_owner.m_measured.size(), 2u);
    EXPECT_EQ(g_owner.m_measured[0].itemID, static_cast<UINT>(-1)) << "the field first";
    EXPECT_EQ(g_owner.m_measured[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(SendMessageA(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
    EXPECT_EQ(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0), 10);
    SendMessageA(c, CB_ADDSTRING, 0, 6);
    SendMessageA(c, CB_SETCURSEL, 0, 0);
    g_owner.m_drawn.clear();
    HarnessPumpUntilIdle();
    bool field = false;
    for (const DRAWITEMSTRUCT& d : g_owner.m_drawn)
        if ((d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 0 && d.itemData == 6 && d.hwndItem == c)
            field = true;
    EXPECT_TRUE(field);
}

} // namespace

namespace
{

// The owner's answer to WM_VKEYTOITEM and WM_CHARTOITEM, and what it was asked.
LRESULT g_keyAnswer = -1;
std::vector<std::pair<UINT, WPARAM>> g_keyQuestions;

LRESULT CALLBACK KeyOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VKEYTOITEM || message == WM_CHARTOITEM)
    {
        g_keyQuestions.push_back({message, wParam});
        return g_keyAnswer;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

TEST_F(ListBoxTest, TheOwnerMayAnswerKeysFirst)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = KeyOwnerProc;
    wc.lpszClassName = "KeyOwner";
    RegisterClassA(&wc);
    struct Case
    {
        bool character;
        LRESULT answer;
        int selected; // after the key, starting from item 1
    };
    const Case cases[] = {
        {false, -1, 2}, // left to the list: Down moves on
        {false, -2, 1}, // the owner handled it
        {false, 3, 3},  // the owner picked an item
        {true, -1, 0},  // 'a' finds "apple"
        {true, -2, 1},  {true, 4, 4},
    };
    for (const Case& c : cases)
    {
        HWND owner = CreateWindowExA(0, "KeyOwner", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200,
                                     nullptr, nullptr, nullptr, nullptr);
        HWND list = MakeControl(owner, "listbox", "", LBS_WANTKEYBOARDINPUT | LBS_HASSTRINGS, 0, 0,
                                150, 120, LIST);
        Add(list, {"apple", "banana", "cherry", "damson", "elder"});
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        SetFocus(list);
        g_keyAnswer = c.answer;
        g_keyQuestions.clear();
        if (c.character)
            Type("a");
        else
            Press(VK_DOWN);
        ASSERT_FALSE(g_keyQuestions.empty());
        // A typed letter is asked about twice: its key press, then its character.
        const auto& asked = g_keyQuestions.back();
        EXPECT_EQ(asked.first, c.character ? UINT(WM_CHARTOITEM) : UINT(WM_VKEYTOITEM));
        EXPECT_EQ(LOWORD(asked.second), c.character ? 'a' : VK_DOWN);
        // The caret item, as the key press left it when a character follows.
        EXPECT_EQ(HIWORD(asked.second), c.character && c.answer >= 0 ? c.answer : 1);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selected)
            << c.character << " " << c.answer;
        DestroyWindow(owner);
    }
    UnregisterClassA("KeyOwner", nullptr);
}
