// The main frame's side bars and floating palettes in the running application: the two side
// bars with their tabs, the clipart list of the artwork folder, the paper bar's vendor box and
// list, the pop-out palettes floated beside the tools bar and hidden again, the navigator's
// floating frame and its remembered place, and a clipart dragged out of the list onto the view.
#include <gtest/gtest.h>

#include <mfc.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/dialogs/preview_list.h"
#include "paperset/editor/command_line.h"
#include "paperset/editor/frame_helpers.h"
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/project_tables.h"
#include "paperset/editor/side_bars.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

using namespace w32;

namespace
{

// Stands in for the view's paper style and clipart operations: styles are looked up in the view's
// own list, drops and applications are recorded.
class CTestListHost : public IPreviewListHost {
public:
    CPaperStyle* FindPaperStyleForPage(int n, int kind) override
    {
        int seen = 0;
        for (int i = 0; i < g_view->m_paperStyleCount; ++i)
        {
            CPaperStyle* style = static_cast<CPaperStyle*>(g_view->m_paperStyles.GetAt(i));
            if (style && style->ProjectType == kind && seen++ == n)
                return style;
        }
        return nullptr;
    }
    void SelectPaperStyle(int n) override { m_selected.push_back(n); }
    void DropClipart(const CString& file, CPoint screenPoint) override
    {
        m_dropped.push_back(std::string(file));
        m_points.push_back(screenPoint);
    }
    CDrawable* GetCurrentPage() override { return g_view->GetCurrentPage(); }

    std::vector<int> m_selected;
    std::vector<std::string> m_dropped;
    std::vector<CPoint> m_points;
};

class SideBarsTest : public editor_test::CAppFixture {
protected:
    // The frame installs the view as the lists' host; these tests record the lists' requests.
    BOOL Start()
    {
        BOOL started = editor_test::CAppFixture::Start();
        SetPreviewListHost(&m_listHost);
        return started;
    }
    void TearDown() override
    {
        editor_test::CAppFixture::TearDown();
        SetPreviewListHost(nullptr);
    }

    void StartWithClipart()
    {
        ASSERT_TRUE(Start());
        m_folder.MakeFolder("art");
        m_folder.MakeFolder("art/clipart");
        for (const char* name : {"bird.wmf", "tree.wmf", "house.wmf"})
            m_folder.WriteFile(std::string("art/clipart/") + name, "not drawn here");
        m_folder.WriteFile("art/clipart/readme.txt", "text");
        g_artworkDir = std::filesystem::canonical(m_folder.File("art")).string().c_str();
        // The first project showed the clipart bar before the folder was there.
        Frame()->ShowControlBar(&Frame()->m_clipartBar, FALSE, FALSE);
        LayOutAt100(900, 700);
    }

    static CRect ScreenRect(CWnd& window)
    {
        CRect r;
        window.GetWindowRect(&r);
        return r;
    }

    static std::vector<std::string> Items(CListBox& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString text;
            list.GetText(i, text);
            items.push_back(std::string(text));
        }
        return items;
    }

    static std::vector<std::string> Items(CComboBox& box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box.GetCount(); ++i)
        {
            CString text;
            box.GetLBText(i, text);
            items.push_back(std::string(text));
        }
        return items;
    }


    CTestListHost m_listHost;
};

TEST_F(SideBarsTest, TheFirstProjectShowsTheClipartBarWithItsListAndTabs)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    EXPECT_EQ(frame->m_sideBarState, 1);
    EXPECT_TRUE(frame->m_clipartBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_paperBar.IsWindowVisible());
    EXPECT_EQ(frame->m_clipartBar.GetDlgCtrlID(), IDC_SIDE_BAR);
    EXPECT_EQ(frame->m_paperBar.GetDlgCtrlID(), IDC_SIDE_BAR);

    struct Case {
        CDialogBar* bar;
        CPreviewList* list;
        CBarSwatch* clipTab;
        CBarSwatch* paperTab;
        LONG clipUp;
        LONG paperUp;
        int paperStyles;
    } cases[] = {
        {&frame->m_clipartBar, &frame->m_clipartBar.m_list, &frame->m_clipartBar.m_clipTab,
         &frame->m_clipartBar.m_paperTab, 0, 1, 0},
        {&frame->m_paperBar, &frame->m_paperBar.m_list, &frame->m_paperBar.m_clipTab,
         &frame->m_paperBar.m_paperTab, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        // On the clipart bar the clipart tab is sunken and the paper tab raised, and the other
        // way round on the paper bar.
        EXPECT_EQ(c.clipTab->m_up, c.clipUp);
        EXPECT_EQ(c.paperTab->m_up, c.paperUp);
        EXPECT_EQ(c.list->m_paperStyles, c.paperStyles);
        EXPECT_EQ(c.list->m_framed, c.paperStyles);
        ASSERT_NE(c.list->m_hWnd, nullptr);
        EXPECT_EQ(c.list->GetDlgCtrlID(), IDC_PREVIEW_LIST);
        // The tabs are the only controls of their ids, sized to their bitmaps.
        EXPECT_EQ(c.bar->GetDlgItem(ID_CLIPBUT), c.clipTab);
        EXPECT_EQ(c.bar->GetDlgItem(ID_TEMPLATE_CHANGER), c.paperTab);
        CRect clip = ScreenRect(*c.clipTab), paper = ScreenRect(*c.paperTab);
        EXPECT_EQ(clip.Size(), CSize(PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT));
        EXPECT_EQ(paper.Size(), CSize(PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT));
        // Between the hidden "NOT USED" button and "Order Paper...", at the left and the right.
        CRect notUsed = ScreenRect(*c.bar->GetDlgItem(IDC_NOT_USED));
        CRect order = ScreenRect(*c.bar->GetDlgItem(ID_ORDER_PAPER));
        int top = notUsed.bottom + ((order.top - notUsed.bottom - PAPERSET_TAB_HEIGHT) >> 1) - 1;
        EXPECT_EQ(clip.top, top);
        EXPECT_EQ(paper.top, top);
        EXPECT_EQ(clip.left, notUsed.left + 1);
        EXPECT_EQ(paper.right, notUsed.right - 1);
        // The list runs from below the top control to just above the hidden button's bottom.
        CRect list = ScreenRect(*c.list);
        EXPECT_EQ(list.bottom, notUsed.bottom - 2);
        EXPECT_LT(list.top, notUsed.top);
    }
}

TEST_F(SideBarsTest, TheClipartBarListsTheClipartFolderAndPaintsItsTabs)
{
    StartWithClipart();
    CMainFrame* frame = Frame();
    frame->ShowSideBar(1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(frame->m_sideBarState, 1);
    ASSERT_TRUE(frame->m_clipartBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_paperBar.IsWindowVisible());
    // Docked along the frame's right edge.
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    EXPECT_EQ(ScreenRect(frame->m_clipartBar).right, client.right);

    std::vector<std::string> items = Items(frame->m_clipartBar.m_list);
    std::multiset<std::string> sorted(items.begin(), items.end());
    EXPECT_EQ(sorted, (std::multiset<std::string>{"./bird.wmf", "./house.wmf", "./tree.wmf"}));
    EXPECT_EQ(std::string(frame->m_clipartBar.m_list.m_folder), std::string(g_artworkDir) + "\\clipart");

    // The sunken tab's frame is dark at its top-left corner, the raised one's light.
    CRect sunken = ScreenRect(frame->m_clipartBar.m_clipTab);
    CRect raised = ScreenRect(frame->m_clipartBar.m_paperTab);
    EXPECT_EQ(HarnessScreenPixel(sunken.left, sunken.top) & 0xFFFFFF, g_colorBtnShadow & 0xFFFFFF);
    EXPECT_EQ(HarnessScreenPixel(raised.left, raised.top) & 0xFFFFFF, g_colorBtnHighlight & 0xFFFFFF);

    // The paper bar in its place: there the tabs are the other way round.
    frame->ShowSideBar(2);
    HarnessPumpUntilIdle();
    EXPECT_EQ(frame->m_sideBarState, 2);
    EXPECT_FALSE(frame->m_clipartBar.IsWindowVisible());
    ASSERT_TRUE(frame->m_paperBar.IsWindowVisible());
    sunken = ScreenRect(frame->m_paperBar.m_paperTab);
    raised = ScreenRect(frame->m_paperBar.m_clipTab);
    EXPECT_EQ(HarnessScreenPixel(sunken.left, sunken.top) & 0xFFFFFF, g_colorBtnShadow & 0xFFFFFF);
    EXPECT_EQ(HarnessScreenPixel(raised.left, raised.top) & 0xFFFFFF, g_colorBtnHighlight & 0xFFFFFF);
}

TEST_F(SideBarsTest, ThePaperBarListsTheVendorsAndThePagesKindOfTheCurrentVendor)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CMainFrame* frame = Frame();
    CPaperStyle* pageStyle = View()->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(pageStyle, nullptr);
    CString vendor = GetPaperSourceName(pageStyle->Source, FALSE);
    ASSERT_FALSE(vendor.IsEmpty()) << pageStyle->Source;

    frame->ShowSideBar(2);
    HarnessPumpUntilIdle();
    CComboBox* box = frame->m_paperBar.GetVendorBox();
    ASSERT_NE(box, nullptr);
    // One short name per vendor database of the program folder.
    std::vector<std::string> vendors = Items(*box);
    std::set<std::string> names(vendors.begin(), vendors.end());
    EXPECT_EQ(names.size(), vendors.size());
    std::set<std::string> expected;
    for (const CString& name : g_paperSourceShortNames)
        expected.insert(std::string(name));
    EXPECT_EQ(names, expected);
    CString chosen;
    box->GetLBText(box->GetCurSel(), chosen);
    EXPECT_EQ(chosen, vendor);
    EXPECT_EQ(frame->m_paperBar.m_currentVendor, box->GetCurSel());
    EXPECT_EQ(std::string(frame->m_paperBar.GetChosenVendorFile()), std::string(pageStyle->Source));

    // The view holds the vendor's styles; the list the ones of the page's kind, in their order.
    ASSERT_GT(View()->m_paperStyleCount, 0);
    int ofKind = 0;
    for (int i = 0; i < View()->m_paperStyleCount; ++i)
        ofKind += static_cast<CPaperStyle*>(View()->m_paperStyles.GetAt(i))->ProjectType == pageStyle->ProjectType;
    CPreviewList& list = frame->m_paperBar.m_list;
    ASSERT_EQ(list.GetCount(), ofKind);
    for (int n = 0; n < ofKind; ++n)
    {
        CString text;
        list.GetText(n, text);
        std::string item(text);
        EXPECT_EQ(item.substr(item.rfind(';')), ";" + std::to_string(n)) << item;
    }

    // Hiding the bar empties the view's list of styles.
    frame->ShowSideBar(1);
    HarnessPumpUntilIdle();
    EXPECT_EQ(View()->m_paperStyleCount, 0);
    EXPECT_EQ(View()->m_paperStyles.GetAt(0), nullptr);
}

TEST_F(SideBarsTest, APageStyleOfNoVendorListsNothingUntilAVendorIsChosen)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    // A database of no known vendor in the program folder has no name in the box.
    m_folder.WriteFile("custom.sty", "not a vendor's");
    CMainFrame* frame = Frame();
    CPaperStyle* pageStyle = View()->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(pageStyle, nullptr);
    pageStyle->Source = "";
    size_t boxes = HarnessMessageBoxLog().size();

    frame->ShowSideBar(2);
    HarnessPumpUntilIdle();
    // The program goes on: no "Style file ... is missing" and no closing of the main window.
    EXPECT_EQ(HarnessMessageBoxLog().size(), boxes);
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    ASSERT_TRUE(frame->m_paperBar.IsWindowVisible());
    CComboBox* box = frame->m_paperBar.GetVendorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCount(), int(PAPER_SOURCE_COUNT));
    for (const std::string& name : Items(*box))
        EXPECT_FALSE(name.empty());
    EXPECT_EQ(box->GetCurSel(), CB_ERR);
    EXPECT_EQ(frame->m_paperBar.m_currentVendor, -1);
    EXPECT_EQ(frame->m_paperBar.GetChosenVendorFile(), CString());
    EXPECT_EQ(View()->m_paperStyleCount, 0);
    EXPECT_EQ(frame->m_paperBar.m_list.GetCount(), 0);

    // Choosing a vendor lists its styles of the page's kind.
    box->SetCurSel(1);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHANGE_PAPER_SOURCE, CBN_SELCHANGE), LPARAM(box->m_hWnd));
    HarnessPumpUntilIdle();
    EXPECT_EQ(frame->m_paperBar.m_currentVendor, 1);
    EXPECT_GT(View()->m_paperStyleCount, 0);
    EXPECT_GT(frame->m_paperBar.m_list.GetCount(), 0);
    EXPECT_EQ(HarnessMessageBoxLog().size(), boxes);
}

TEST_F(SideBarsTest, ChoosingTheSameVendorAgainKeepsTheListAndAnotherReloadsIt)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CMainFrame* frame = Frame();
    frame->ShowSideBar(2);
    HarnessPumpUntilIdle();
    CComboBox* box = frame->m_paperBar.GetVendorBox();
    ASSERT_NE(box, nullptr);
    int current = box->GetCurSel();
    ASSERT_NE(current, CB_ERR);
    CObject* first = View()->m_paperStyles.GetAt(0);
    ASSERT_NE(first, nullptr);

    auto choose = [&](int index) {
        box->SetCurSel(index);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHANGE_PAPER_SOURCE, CBN_SELCHANGE), LPARAM(box->m_hWnd));
        HarnessPumpUntilIdle();
    };
    choose(current);
    EXPECT_EQ(View()->m_paperStyles.GetAt(0), first) << "the same vendor is not read again";
    EXPECT_EQ(frame->m_paperBar.m_currentVendor, current);

    int other = current == 0 ? 1 : 0;
    CString currentName;
    box->GetLBText(current, currentName);
    CString otherName;
    box->GetLBText(other, otherName);
    choose(other);
    EXPECT_EQ(frame->m_paperBar.m_currentVendor, other);
    ASSERT_GT(View()->m_paperStyleCount, 0);
    CPaperStyle* loaded = static_cast<CPaperStyle*>(View()->m_paperStyles.GetAt(0));
    EXPECT_EQ(std::string(GetPaperSourceName(loaded->Source, FALSE)), std::string(otherName));
    EXPECT_TRUE(frame->IsDifferentVendor(GetPaperSourceFile(currentName)));
    EXPECT_FALSE(frame->IsDifferentVendor(GetPaperSourceFile(otherName)));
    CString upper = GetPaperSourceFile(otherName);
    upper.MakeUpper();
    EXPECT_FALSE(frame->IsDifferentVendor(upper)) << "vendor files compare without case";

    // The frame's refresh lists a vendor again only while the paper bar is the side bar.
    CObject* before = View()->m_paperStyles.GetAt(0);
    frame->RefreshPaperList(GetPaperSourceFile(otherName), 0);
    EXPECT_NE(View()->m_paperStyles.GetAt(0), before);
    frame->ShowSideBar(1);
    HarnessPumpUntilIdle();
    frame->RefreshPaperList(GetPaperSourceFile(otherName), 0);
    EXPECT_EQ(View()->m_paperStyleCount, 0);
    // The vendor box's change does nothing while the clipart bar is shown.
    choose(current);
    EXPECT_EQ(View()->m_paperStyleCount, 0);
}

TEST_F(SideBarsTest, ChoosingAPaperStyleInTheListOnlyBeeps)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CMainFrame* frame = Frame();
    frame->ShowSideBar(2);
    HarnessPumpUntilIdle();
    CPreviewList& list = frame->m_paperBar.m_list;
    ASSERT_GT(list.GetCount(), 0);
    size_t beeps = HarnessBeepLog().size();
    CObject* first = View()->m_paperStyles.GetAt(0);
    list.SetCurSel(0);
    frame->m_paperBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW_LIST, LBN_SELCHANGE), LPARAM(list.m_hWnd));
    ASSERT_EQ(HarnessBeepLog().size(), beeps + 1);
    EXPECT_EQ(HarnessBeepLog().back(), 0u);
    EXPECT_TRUE(m_listHost.m_selected.empty());
    EXPECT_EQ(View()->m_paperStyles.GetAt(0), first);
    // With nothing chosen there is nothing to beep about.
    list.SetCurSel(-1);
    frame->m_paperBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW_LIST, LBN_SELCHANGE), LPARAM(list.m_hWnd));
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
}

TEST_F(SideBarsTest, TheToolsBarsPaletteCommandsPopOutTheirPalettesAndViewInputHidesThem)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CMainFrame* frame = Frame();
    Command(ID_SELECTION_DIALOG);
    CMyMiniFrame* mini = frame->m_selectionBar.m_pMiniFrame;
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsWindowVisible());
    // It floats beside the frame's own tools bar button.
    CRect button;
    frame->m_toolsBar.GetItemRect(frame->m_toolsBar.CommandToIndex(ID_SELECTION_DIALOG), &button);
    frame->m_toolsBar.ClientToScreen(&button);
    CRect palette;
    mini->GetWindowRect(&palette);
    EXPECT_GE(palette.left, button.right - 2);
    // Select All is view input: the palette goes.
    Command(ID_EDIT_SELECT_ALL_OBJECTS);
    EXPECT_FALSE(mini->IsWindowVisible());
    // The alignment and draw order palettes want a selection.
    View()->ClearSelection();
    struct CProbe : CCmdUI {
        BOOL m_enabled = -1;
        void Enable(BOOL on = TRUE) override { m_enabled = on; m_bEnableChanged = TRUE; }
    } probe;
    probe.m_nID = ID_ALIGN_DIALOG;
    probe.DoUpdate(View(), FALSE);
    EXPECT_EQ(probe.m_enabled, FALSE);
}

TEST_F(SideBarsTest, APalettePopsOutBesideItsButtonWithoutACaptionAndHidesAgain)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CMainFrame* frame = Frame();
    CBlowoutBar* palettes[] = {&frame->m_selectionBar, &frame->m_alignBar, &frame->m_orderBar};
    const PapersetToolBarLayout* layouts[] = {&g_selectionPaletteLayout, &g_alignPaletteLayout,
                                              &g_orderPaletteLayout};
    for (int kind = 0; kind < 3; ++kind)
    {
        ASSERT_NE(palettes[kind]->m_hWnd, nullptr);
        EXPECT_EQ(palettes[kind]->GetCount(), int(layouts[kind]->m_count));
        EXPECT_EQ(palettes[kind]->m_dwDockStyle, DWORD(CBRS_ALIGN_BOTTOM));
        EXPECT_EQ(palettes[kind]->m_pMiniFrame, nullptr) << "no floating frame before it is shown";
    }
    EXPECT_EQ(frame->CreateBlowoutBar(3), nullptr);

    CToolBar& tools = Frame()->m_toolsBar;
    int first = tools.CommandToIndex(ID_SELECTION_DIALOG);
    for (int kind = 0; kind < 3; ++kind)
    {
        frame->ShowBlowoutPalette(kind);
        HarnessPumpUntilIdle();
        CMyMiniFrame* mini = palettes[kind]->m_pMiniFrame;
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(mini, g_lastPaletteFrame);
        EXPECT_TRUE(mini->IsWindowVisible());
        EXPECT_EQ(mini->GetStyle() & (WS_CAPTION | WS_SYSMENU), 0u);
        EXPECT_TRUE(palettes[kind]->IsFloating());
        CRect button;
        tools.GetItemRect(first + kind, &button);
        tools.ClientToScreen(&button);
        EXPECT_EQ(ScreenRect(*mini).TopLeft(), CPoint(button.right - 1, button.top));
        // The others were hidden first.
        for (int other = 0; other < 3; ++other)
        {
            if (other != kind && palettes[other]->m_pMiniFrame)
            {
                EXPECT_FALSE(palettes[other]->m_pMiniFrame->IsWindowVisible()) << kind << " " << other;
            }
        }
        EXPECT_EQ(frame->m_pFloatingFrameClass, RUNTIME_CLASS(CMiniDockFrameWnd));
    }

    // Shown again, the palette comes back in the frame it had.
    CMyMiniFrame* selectionFrame = palettes[0]->m_pMiniFrame;
    frame->ShowBlowoutPalette(0);
    HarnessPumpUntilIdle();
    EXPECT_EQ(palettes[0]->m_pMiniFrame, selectionFrame);
    EXPECT_TRUE(selectionFrame->IsWindowVisible());

    // The frame activated (not by a click) hides them all.
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    HarnessPumpUntilIdle();
    for (CBlowoutBar* palette : palettes)
        EXPECT_FALSE(palette->m_pMiniFrame->IsWindowVisible());
    frame->ShowBlowoutPalette(2);
    HarnessPumpUntilIdle();
    frame->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(palettes[2]->m_pMiniFrame->IsWindowVisible());
    frame->HideFloatingPalettes();
    EXPECT_FALSE(palettes[2]->m_pMiniFrame->IsWindowVisible());
}

TEST_F(SideBarsTest, TheNavigatorFloatsWithACaptionAboveTheStatusBarAndComesBackWhereItWasLeft)
{
    ASSERT_TRUE(Start());
    LayOutAt100(900, 700);
    CMainFrame* frame = Frame();
    // The letterhead set of the start floated it; as on a first run, it has no place yet.
    CControlBar& navigator = frame->m_navigatorBar;
    frame->DockNavigatorBar(&navigator);
    frame->m_navigatorPosition = CRect(-1, -1, -1, -1);
    HarnessPumpUntilIdle();

    frame->FloatNavigatorBar(&navigator);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(navigator.IsFloating());
    CWnd* floating = navigator.GetParentFrame();
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->IsKindOf(RUNTIME_CLASS(CNavMiniFrame)));
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(floating->GetStyle() & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_EQ(floating->GetStyle() & WS_SYSMENU, 0u);
    CRect status = ScreenRect(frame->GetStatusBar());
    CRect bar = ScreenRect(navigator);
    EXPECT_EQ(ScreenRect(*floating).TopLeft(), CPoint(status.left + 30, status.top - bar.Height() - 60));

    // Moved by the user, hidden, and shown again where it was.
    floating->SetWindowPos(NULL, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HarnessPumpUntilIdle();
    CRect moved = ScreenRect(navigator);
    frame->DockNavigatorBar(&navigator);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(navigator.IsWindowVisible());
    EXPECT_EQ(frame->m_navigatorPosition.TopLeft(), CPoint(moved.left - 3, moved.top - 15));
    frame->FloatNavigatorBar(&navigator);
    HarnessPumpUntilIdle();
    ASSERT_TRUE(navigator.IsWindowVisible());
    EXPECT_EQ(ScreenRect(*navigator.GetParentFrame()).TopLeft(), CPoint(moved.left - 3, moved.top - 15));

    // A project with pages keeps the navigator when the palettes go; one without loses it.
    frame->HideFloatingPalettes();
    EXPECT_TRUE(navigator.IsWindowVisible());
    View()->ReplaceProject(new CLetterProject);
    frame->HideFloatingPalettes();
    EXPECT_FALSE(navigator.IsWindowVisible());
    EXPECT_FALSE(navigator.GetParentFrame()->IsWindowVisible());
}

TEST_F(SideBarsTest, AClipartDraggedOutOfTheListOntoTheViewIsDroppedThere)
{
    StartWithClipart();
    CMainFrame* frame = Frame();
    frame->ShowSideBar(1);
    HarnessPumpUntilIdle();
    CPreviewList& list = frame->m_clipartBar.m_list;
    ASSERT_EQ(list.GetCount(), 3);
    CRect item;
    list.GetItemRect(2, &item);
    list.ClientToScreen(&item);
    CRect view = ScreenRect(*View());
    CPoint target = view.CenterPoint();

    HarnessMouseDown(item.CenterPoint().x, item.CenterPoint().y);
    HarnessMouseMove(item.CenterPoint().x - 40, item.CenterPoint().y);
    HarnessMouseMove(target.x, target.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_DRAG_CLIPART)));
    HarnessMouseUp(target.x, target.y);
    HarnessPumpUntilIdle();

    ASSERT_EQ(m_listHost.m_dropped.size(), 1u);
    CString text;
    list.GetText(2, text);
    std::string name = std::string(text).substr(2);
    EXPECT_EQ(m_listHost.m_dropped[0], std::string(g_artworkDir) + "/clipart/" + name);
    EXPECT_EQ(m_listHost.m_points[0], target);
    EXPECT_EQ(::GetFocus(), View()->m_hWnd);
}

} // namespace
