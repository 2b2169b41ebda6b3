// The view's object commands on the running application: the zoom levels and their steps, Group
// and Ungroup, new objects, the pending insert and clipart drops, the Text Effects copy, pages of
// multi-page projects and letterhead sets, paper styles for the current page, the arrange
// commands and the logo files.
#include <gtest/gtest.h>

#include <mfc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "editor_test_support.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/view_layout.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/clipart.h"
#include "paperset/model/fax_project.h"
#include "paperset/model/group.h"
#include "paperset/model/headline.h"
#include "paperset/model/multi_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/model/shapes.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/string_table.h"
#include "platform/win32/testing/file_bytes.h"

using namespace w32;

namespace
{

using w32test::RectangleMetafile;

// Records what an update handler asks of a menu item.
class CRecordedUi : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { m_checked = check; }

    int m_enabled = -1;
    int m_checked = -1;
};


// A 24-bit Windows bitmap of 2 x 2 pixels.
std::string TrueColourBitmap()
{
    std::string bytes;
    auto put = [&](unsigned v, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put('B' | ('M' << 8), 2);
    put(14 + 40 + 16, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(2, 4), put(2, 4);
    put(1, 2), put(24, 2);
    put(0, 4), put(16, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int row = 0; row < 2; ++row)
    {
        put(0x0000FF, 3), put(0x00FF00, 3);
        put(0, 2);
    }
    return bytes;
}

CPaperStyle* MakeStyle(const char* name, LONG kind, const char* picture)
{
    CPaperStyle* style = new CPaperStyle();
    style->SetDefaults(nullptr);
    style->ShortName = name;
    style->Path1 = picture;
    style->ProjectType = kind;
    style->ps1 = CDoubleRect(0, 0, 8.5, 11);
    style->ps2 = CDoubleRect(0, 0, 9.5, 4.125);
    style->ps3 = CDoubleRect(0, 0, 3.5, 2);
    style->mg1 = CDoubleRect(0.5, 0.5, 0.5, 0.5);
    style->mg2 = CDoubleRect(0.25, 0.25, 0.25, 0.25);
    style->mg3 = CDoubleRect(0.125, 0.125, 0.125, 0.125);
    style->bs = style->ps1;
    style->Landscape = FALSE;
    return style;
}

void ExpectRect(const CDoubleRect& r, double left, double top, double right, double bottom)
{
    EXPECT_NEAR(r.left, left, 1e-6);
    EXPECT_NEAR(r.top, top, 1e-6);
    EXPECT_NEAR(r.right, right, 1e-6);
    EXPECT_NEAR(r.bottom, bottom, 1e-6);
}

class ViewObjectsTest : public editor_test::CAppFixture {
protected:
    void TearDown() override
    {
        // The view does not own the test's paper styles.
        if (CPapersetView* view = View())
        {
            for (int i = 0; i < view->m_paperStyles.GetSize(); ++i)
                view->m_paperStyles.SetAt(i, nullptr);
            view->m_paperStyleCount = 0;
        }
        m_styles.clear();
        editor_test::CAppFixture::TearDown();
    }

    // The application at 100% in a 900 x 700 client area.
    void StartAt100()
    {
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
        View()->SetZoomLevel(ZOOM_100);
        HarnessPumpUntilIdle();
    }

    CProject* Page() { return View()->GetCurrentProjectPage(); }

    // The frame sized so that the view's client area is `width` x `height` at Fit To, where
    // nothing scrolls.
    void LayOutFitted(int width, int height)
    {
        CMainFrame* frame = Frame();
        View()->SetZoomLevel(ZOOM_FIT);
        frame->MoveWindow(0, 0, 1200, 1000);
        View()->RefreshView();
        HarnessPumpUntilIdle();
        CRect client;
        View()->GetClientRect(&client);
        frame->MoveWindow(0, 0, 1200 + width - client.Width(), 1000 + height - client.Height());
        View()->RefreshView();
        HarnessPumpUntilIdle();
        View()->GetClientRect(&client);
        ASSERT_EQ(client.Size(), CSize(width, height));
    }

    CRecordedUi Update(UINT id)
    {
        CRecordedUi ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), TRUE);
        return ui;
    }

    // The styles stand in the view's list in this order.
    void SetPaperStyles(std::vector<CPaperStyle*> styles)
    {
        CPapersetView* view = View();
        for (size_t i = 0; i < styles.size(); ++i)
        {
            m_styles.emplace_back(styles[i]);
            view->m_paperStyles.SetAt(int(i), styles[i]);
        }
        view->m_paperStyleCount = int(styles.size());
    }

    // A multi-page project of `pages` pages, each with one rectangle, made the open project.
    CMultiProject* OpenMultiPageProject(int pages)
    {
        CMultiProject* project = new CMultiProject();
        for (int i = 0; i < pages; ++i)
        {
            CLetterProject page;
            CPaperStyle style;
            style.SetDefaults(RUNTIME_CLASS(CLetterProject));
            page.AttachPaperStyle(&style);
            CRectangle* box = new CRectangle();
            box->SetBounds(CDoubleRect(1, 1, 2 + i, 2));
            page.AddTail(box);
            project->AddPage(&page);
        }
        View()->ReplaceProject(project);
        project->GoToPage(0, FALSE);
        View()->RefreshView();
        HarnessPumpUntilIdle();
        return project;
    }

    std::vector<std::unique_ptr<CPaperStyle>> m_styles;
};

// The main menu's item as the frame shows it when its pop-up opens (nested pop-ups included).
UINT MenuStateOf(CWnd* frame, UINT id)
{
    std::function<UINT(HMENU)> search = [&](HMENU popup) -> UINT {
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
        {
            if (HMENU sub = ::GetSubMenu(popup, i))
            {
                UINT state = search(sub);
                if (state != UINT(-1))
                    return state;
            }
            else if (::GetMenuItemID(popup, i) == id)
            {
                frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(i, FALSE));
                return ::GetMenuState(popup, id, MF_BYCOMMAND);
            }
        }
        return UINT(-1);
    };
    return search(frame->GetMenu()->GetSafeHmenu());
}

TEST_F(ViewObjectsTest, TheMainMenuShowsTheObjectCommandsGreyedAndCheckedByTheirRules)
{
    StartAt100();
    CProject* page = Page();
    View()->SelectObject(page->GetChild(0), 0);
    View()->SelectObject(page->GetChild(1), MK_SHIFT);
    struct Case {
        UINT id;
        bool grey;
        bool checked;
    };
    const Case twoSelected[] = {
        {ID_EDIT_GROUP, false, false},       {ID_EDIT_UNGROUP, true, false},
        {ID_EDIT_SAVE_AS_LOGO, true, false}, {ID_INSERT_TEXT, false, false},
        {ID_INSERT_CLIPART, false, false},   {ID_INSERT_LOGO, false, false},
        {ID_FORMAT_TEXT_EFFECTS, false, false}, {ID_ALIGN_LEFT, false, false},
        {ID_CENTER_PAGE, false, false},      {ID_DRAW_ORDER_SEND_TO_BACK, false, false},
        {ID_VIEW_ZOOM_100PCT, false, true},  {ID_VIEW_ZOOM_FITTO, false, false},
        {ID_TYPE_LETTERHEAD, true, true},    {ID_TYPE_ENVELOPE, false, false},
    };
    for (const Case& c : twoSelected)
    {
        UINT state = MenuStateOf(Frame(), c.id);
        ASSERT_NE(state, UINT(-1)) << c.id;
        EXPECT_EQ((state & MF_GRAYED) != 0, c.grey) << c.id;
        EXPECT_EQ((state & MF_CHECKED) != 0, c.checked) << c.id;
    }
    Command(ID_EDIT_GROUP);
    EXPECT_EQ(MenuStateOf(Frame(), ID_EDIT_UNGROUP) & MF_GRAYED, 0u);
    EXPECT_EQ(MenuStateOf(Frame(), ID_EDIT_SAVE_AS_LOGO) & MF_GRAYED, 0u);
    EXPECT_NE(MenuStateOf(Frame(), ID_EDIT_GROUP) & MF_GRAYED, 0u);
    View()->ClearSelection();
    EXPECT_NE(MenuStateOf(Frame(), ID_ALIGN_RIGHT) & MF_GRAYED, 0u);
}

// ---------------------------------------------------------------------------------------------
// Zoom

TEST_F(ViewObjectsTest, ZoomStepsRunInTheOrderOfTheReductionsWithTheFitLevelPlacedByItsReduction)
{
    StartAt100();
    struct Case {
        double width, height; // the page, inches, in an 800 x 600 client area at 120 ppi
        double fit;
        std::vector<int> order;
    };
    const Case cases[] = {
        {8.5, 11, 0.9 * 600 / 1320.0, {0, 1, 2, 3}},
        {4, 5.5, 0.9 * 600 / 660.0, {1, 0, 2, 3}},
        {4, 4, 1.125, {1, 2, 0, 3}},
        {4, 4.5, 1.0, {1, 2, 3, 0}},
        {2, 2, 2.25, {1, 2, 3, 0}},
    };
    LayOutFitted(800, 600);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        CPaperStyle style(*Page()->GetPaperStyle());
        style.ps1 = CDoubleRect(0, 0, c.width, c.height);
        Page()->AttachPaperStyle(&style);

        // Fit To lays the page out at the fit reduction, with a check mark on its entry only.
        Command(ID_VIEW_ZOOM_FITTO);
        EXPECT_EQ(View()->m_zoomLevel, ZOOM_FIT);
        EXPECT_DOUBLE_EQ(View()->GetFitReduction(), c.fit);
        EXPECT_DOUBLE_EQ(View()->m_reduction, c.fit);
        EXPECT_EQ(Update(ID_VIEW_ZOOM_FITTO).m_checked, 1);
        EXPECT_EQ(Update(ID_VIEW_ZOOM_100PCT).m_checked, 0);

        // Each level steps to its neighbours in the order; the ends step to themselves, greyed.
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            View()->m_zoomLevel = c.order[i];
            EXPECT_EQ(View()->GetNextZoomLevel(), c.order[std::min(i + 1, 3)]);
            EXPECT_EQ(View()->GetPrevZoomLevel(), c.order[std::max(i - 1, 0)]);
            EXPECT_EQ(Update(ID_ZOOM_UP).m_enabled, i < 3 ? 1 : 0);
            EXPECT_EQ(Update(ID_ZOOM_DOWN).m_enabled, i > 0 ? 1 : 0);
        }

        // The command takes the step and lays the page out again.
        View()->SetZoomLevel(c.order[0]);
        Command(ID_ZOOM_UP);
        EXPECT_EQ(View()->m_zoomLevel, c.order[1]);
        Command(ID_ZOOM_DOWN);
        EXPECT_EQ(View()->m_zoomLevel, c.order[0]);
        Command(ID_VIEW_ZOOM_FITTO);
    }
}

TEST_F(ViewObjectsTest, EachZoomLevelAppliesItsReductionAndChecksItsEntry)
{
    StartAt100();
    const struct {
        UINT id;
        int level;
        double reduction;
    } levels[] = {{ID_VIEW_ZOOM_75PCT, ZOOM_75, 0.75}, {ID_VIEW_ZOOM_100PCT, ZOOM_100, 1.0},
                  {ID_VIEW_ZOOM_150PCT, ZOOM_150, 1.5}};
    for (const auto& level : levels)
    {
        SCOPED_TRACE(level.level);
        Command(level.id);
        EXPECT_EQ(View()->m_zoomLevel, level.level);
        EXPECT_DOUBLE_EQ(View()->m_reduction, level.reduction);
        EXPECT_DOUBLE_EQ(Page()->GetScale().y, level.reduction * 120);
        BITMAP info = {};
        View()->GetPageBitmap()->GetBitmap(&info);
        EXPECT_EQ(info.bmHeight, int(11 * 120 * level.reduction + 0.5));
        for (UINT id = ID_VIEW_ZOOM_FITTO; id <= ID_VIEW_ZOOM_150PCT; ++id)
        {
            CRecordedUi ui = Update(id);
            EXPECT_EQ(ui.m_enabled, 1);
            EXPECT_EQ(ui.m_checked, id == level.id ? 1 : 0);
        }
    }
    // Fit To from 150%, where both scroll bars show: the fit is measured in the whole client
    // area, and nothing scrolls.
    CRect scrolled, client;
    View()->GetClientRect(&scrolled);
    Command(ID_VIEW_ZOOM_FITTO);
    View()->GetClientRect(&client);
    EXPECT_GT(client.Height(), scrolled.Height());
    EXPECT_GT(client.Width(), scrolled.Width());
    EXPECT_DOUBLE_EQ(View()->m_reduction, std::min(0.9 * client.Width() / 1020.0, 0.9 * client.Height() / 1320.0));
    EXPECT_LE(View()->GetTotalSize().cy, client.Height());
}

// ---------------------------------------------------------------------------------------------
// Group and Ungroup

TEST_F(ViewObjectsTest, GroupThenUngroupKeepsTheOrderAndPutsTheChildrenInFront)
{
    StartAt100();
    CProject* page = Page();
    ASSERT_GE(page->GetChildCount(), 5);
    CDrawable* a = page->GetChild(1);
    CDrawable* b = page->GetChild(3);
    CDoubleRect placeA = GetPageRectOf(a), placeB = GetPageRectOf(b);
    int count = page->GetChildCount();

    View()->SelectObject(a, 0);
    EXPECT_EQ(Update(ID_EDIT_GROUP).m_enabled, 0);
    View()->SelectObject(b, MK_SHIFT);
    EXPECT_EQ(Update(ID_EDIT_GROUP).m_enabled, 1);
    EXPECT_EQ(Update(ID_EDIT_UNGROUP).m_enabled, 0);
    View()->ClearModified();

    Command(ID_EDIT_GROUP);
    ASSERT_EQ(page->GetChildCount(), count - 1);
    CDrawable* last = page->GetChild(count - 2);
    ASSERT_TRUE(last->IsKindOf(RUNTIME_CLASS(CGroup)));
    CGroup* group = static_cast<CGroup*>(last);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0), a);
    EXPECT_EQ(group->GetChild(1), b);
    EXPECT_EQ(View()->m_selection.CountObjects(), 1);
    EXPECT_EQ(View()->m_selection.GetFirstChild(), group);
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Group");
    EXPECT_EQ(View()->m_undoCopy.m_action, 4);
    EXPECT_EQ(View()->m_mode, FILES_MODE_SELECT);
    EXPECT_TRUE(View()->IsModified());
    EXPECT_EQ(Update(ID_EDIT_UNGROUP).m_enabled, 1);
    EXPECT_EQ(Update(ID_EDIT_GROUP).m_enabled, 0);

    // Sent to the back first, so the group sits before every other object.
    Command(ID_DRAW_ORDER_SEND_TO_BACK);
    EXPECT_EQ(page->GetChild(0), group);
    EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 0);

    Command(ID_EDIT_UNGROUP);
    ASSERT_EQ(page->GetChildCount(), count);
    EXPECT_EQ(page->GetChild(count - 2), a);
    EXPECT_EQ(page->GetChild(count - 1), b);
    EXPECT_EQ(View()->m_selection.CountObjects(), 2);
    EXPECT_EQ(View()->m_selection.GetChild(0), a);
    EXPECT_EQ(View()->m_selection.GetChild(1), b);
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "UnGroup");
    EXPECT_EQ(View()->m_undoCopy.m_action, 5);
    // Back in page coordinates where they were.
    CDoubleRect nowA = GetPageRectOf(a), nowB = GetPageRectOf(b);
    ExpectRect(nowA, placeA.left, placeA.top, placeA.right, placeA.bottom);
    ExpectRect(nowB, placeB.left, placeB.top, placeB.right, placeB.bottom);
}

// ---------------------------------------------------------------------------------------------
// New objects

TEST_F(ViewObjectsTest, InsertCommandsAddAClonePlacedOnThePageAndSelectedAlone)
{
    StartAt100();
    const struct {
        UINT id;
        const CRuntimeClass* objectClass;
    } inserts[] = {
        {ID_INSERT_TEXT, RUNTIME_CLASS(CText)},         {ID_INSERT_SHAPE_TEXT, RUNTIME_CLASS(CHeadline)},
        {ID_INSERT_CIRCLE, RUNTIME_CLASS(CCircle)},     {ID_INSERT_SQUARE, RUNTIME_CLASS(CRectangle)},
        {ID_INSERT_TRIANGLE, RUNTIME_CLASS(CTriangle)}, {ID_INSERT_LINE, RUNTIME_CLASS(CLine)},
        {ID_INSERT_BLANKS, RUNTIME_CLASS(CBlanks)},
    };
    CProject* page = Page();
    const double d = 2.0 / 9.0 * page->GetBounds().Height();
    for (const auto& insert : inserts)
    {
        SCOPED_TRACE(insert.objectClass->m_lpszClassName);
        EXPECT_EQ(Update(insert.id).m_enabled, 1);
        int count = page->GetChildCount();
        View()->ClearModified();
        Command(insert.id);
        ASSERT_EQ(page->GetChildCount(), count + 1);
        CDrawable* added = page->GetChild(count);
        EXPECT_EQ(added->GetRuntimeClass(), insert.objectClass);
        EXPECT_EQ(View()->m_selection.CountObjects(), 1);
        EXPECT_EQ(View()->m_selection.GetFirstChild(), added);
        EXPECT_EQ(View()->m_mode, FILES_MODE_SELECT);
        EXPECT_TRUE(View()->IsModified());
        CDoubleRect r = GetPageRectOf(added);
        if (insert.objectClass->IsDerivedFrom(RUNTIME_CLASS(CShape)))
        {
            ExpectRect(r, 4.25 - d / 2, 5.5 - d / 2, 4.25 + d / 2, 5.5 + d / 2);
        }
        if (insert.objectClass == RUNTIME_CLASS(CHeadline))
        {
            EXPECT_NEAR(r.Width(), 2 * d, 1e-6);
        }
        if (insert.objectClass->IsDerivedFrom(RUNTIME_CLASS(CText)))
        {
            CText* text = static_cast<CText*>(added);
            EXPECT_EQ(std::string(text->m_font.lfFaceName), "Arial");
            EXPECT_EQ(text->GetTextColor(), RGB(0, 0, 0));
            EXPECT_EQ(std::string(text->GetText()),
                      insert.objectClass == RUNTIME_CLASS(CHeadline) ? " Shape Text " : " Text ");
            if (insert.objectClass == RUNTIME_CLASS(CText))
            {
                EXPECT_EQ(text->GetPointSize(), 20);
            }
        }
        if (insert.objectClass == RUNTIME_CLASS(CBlanks))
        {
            EXPECT_EQ(static_cast<CBlanks*>(added)->m_lineCount, 4);
        }
    }
    // Shape Text only with the Windows 4 look.
    SetWin4Look(FALSE);
    EXPECT_EQ(Update(ID_INSERT_SHAPE_TEXT).m_enabled, 0);
    SetWin4Look(TRUE);
}

TEST_F(ViewObjectsTest, InsertClipArtAsksForAPictureAndAddsItCentred)
{
    StartAt100();
    m_folder.MakeFolder("clipart");
    m_folder.WriteFile("clipart/box.wmf", RectangleMetafile());
    std::string folder;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        folder = d.m_caption;
        HarnessFileDialogChoose(d.m_hwnd, "box.wmf");
    });
    CProject* page = Page();
    int count = page->GetChildCount();
    Command(ID_INSERT_CLIPART);
    EXPECT_EQ(folder, "Insert Clipart");
    ASSERT_EQ(page->GetChildCount(), count + 1);
    CDrawable* added = page->GetChild(count);
    ASSERT_TRUE(added->IsKindOf(RUNTIME_CLASS(CClipart)));
    EXPECT_NE(std::string(static_cast<CClipart*>(added)->GetFullPath()).find("box.wmf"), std::string::npos);
    EXPECT_EQ(View()->m_selection.GetFirstChild(), added);
    // A true-colour screen gives no colour warning.
    EXPECT_TRUE(HarnessMessageBoxLog().empty());

    // The clipart bar's Browse button does the same; Cancel adds nothing.
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    Command(IDC_BROWSE);
    EXPECT_EQ(page->GetChildCount(), count + 1);
}

TEST_F(ViewObjectsTest, ClipartOfManyColoursOnAPaletteScreenComesWithTheColourAdvice)
{
    StartAt100();
    m_folder.WriteFile("photo.bmp", TrueColourBitmap());
    m_folder.WriteFile("line.wmf", RectangleMetafile());
    ASSERT_GE(GetPictureColorDepth(m_folder.File("photo.bmp").c_str()), 8);
    CProject* page = Page();
    int count = page->GetChildCount();
    HarnessSetScreenPaletteMode(true);
    View()->InsertClipartFile(CFilename(m_folder.File("line.wmf").c_str()));
    EXPECT_TRUE(HarnessMessageBoxLog().empty());
    View()->InsertClipartFile(CFilename(m_folder.File("photo.bmp").c_str()));
    HarnessSetScreenPaletteMode(false);
    EXPECT_EQ(page->GetChildCount(), count + 2);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    const HarnessMessageBox& box = HarnessMessageBoxLog()[0];
    EXPECT_EQ(box.m_text, PapersetString(IDS_MANY_COLORS_WARNING) + PapersetString(IDS_MANY_COLORS_ADVICE));
    EXPECT_EQ(box.m_type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    // The picture is on the page all the same, selected.
    EXPECT_EQ(View()->m_selection.GetFirstChild(), page->GetChild(count + 1));
}

TEST_F(ViewObjectsTest, APendingInsertWaitsForTheMouseAndIsPlacedInTheDraggedRectangle)
{
    StartAt100();
    WriteProfileInt("Debug", "LqzInserts", 1);
    CProject* page = Page();
    int count = page->GetChildCount();
    View()->SelectObject(page->GetChild(0), 0);
    Command(ID_INSERT_CIRCLE);
    EXPECT_EQ(page->GetChildCount(), count);
    ASSERT_NE(View()->m_pPendingObject, nullptr);
    EXPECT_TRUE(View()->m_pPendingObject->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(View()->m_mode, 8);
    EXPECT_EQ(View()->m_selection.CountObjects(), 0);
    // The next insert replaces it.
    Command(ID_INSERT_SQUARE);
    ASSERT_TRUE(View()->m_pPendingObject->IsKindOf(RUNTIME_CLASS(CRectangle)));

    CDrawable* pending = View()->m_pPendingObject;
    CDoublePoint origin = page->GetMarginOrigin();
    View()->PlacePendingObject(CRect(int(origin.x) + 120, int(origin.y) + 240, int(origin.x) + 360,
                                     int(origin.y) + 480));
    EXPECT_EQ(View()->m_pPendingObject, nullptr);
    ASSERT_EQ(page->GetChildCount(), count + 1);
    EXPECT_EQ(page->GetChild(count), pending);
    double fx = origin.x - int(origin.x), fy = origin.y - int(origin.y);
    ExpectRect(GetPageRectOf(pending), 1 - fx / 120, 2 - fy / 120, 3 - fx / 120, 4 - fy / 120);
    EXPECT_EQ(View()->m_selection.GetFirstChild(), pending);
    EXPECT_EQ(View()->m_mode, FILES_MODE_SELECT);
    WriteProfileInt("Debug", "LqzInserts", 0);
}

TEST_F(ViewObjectsTest, DroppedClipartHasItsCornerWhereItWasDroppedAlsoWhenScrolled)
{
    StartAt100();
    m_folder.WriteFile("drop.wmf", RectangleMetafile());
    CProject* page = Page();
    const double d = 2.0 / 9.0 * page->GetBounds().Height();
    for (int scrolled : {0, 1})
    {
        SCOPED_TRACE(scrolled);
        if (scrolled)
        {
            View()->ScrollToPosition(CPoint(0, 300));
            HarnessPumpUntilIdle();
        }
        CPoint scroll = View()->GetScrollPosition();
        CPoint origin = View()->GetPageOriginPixels();
        CPoint screen(origin.x + 120 - scroll.x, origin.y + 240 - scroll.y + 120 * scrolled);
        View()->ClientToScreen(&screen);
        int count = page->GetChildCount();
        View()->DropClipart(m_folder.File("drop.wmf").c_str(), screen);
        ASSERT_EQ(page->GetChildCount(), count + 1);
        CDrawable* added = page->GetChild(count);
        ASSERT_TRUE(added->IsKindOf(RUNTIME_CLASS(CClipart)));
        ExpectRect(GetPageRectOf(added), 1, 2 + scrolled, 1 + d, 2 + scrolled + d);
        EXPECT_EQ(View()->m_selection.GetFirstChild(), added);
        EXPECT_TRUE(View()->IsModified());
    }
}

// ---------------------------------------------------------------------------------------------
// Text Effects

TEST_F(ViewObjectsTest, TextEffectsIsOfferedAndItsResultGoesToEverySelectedObject)
{
    StartAt100();
    CProject* page = Page();
    View()->SelectObject(page->GetChild(0), 0);
    EXPECT_EQ(Update(ID_FORMAT_TEXT_EFFECTS).m_enabled, 1);

    CDrawable* a = page->GetChild(0);
    CDrawable* b = page->GetChild(2);
    a->SetAngle(30);
    View()->SelectObject(b, MK_SHIFT);
    CString textB = b->GetText();
    CDoubleRect boundsB = b->GetBounds();
    std::unique_ptr<CDrawable> effects(View()->MakeEffectsCopy());
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetAngle(), 0.0);
    EXPECT_EQ(effects->GetVerticalAlignment(), 2);
    EXPECT_EQ(effects->GetHorizontalAlignment(), a->GetHorizontalAlignment());
    CShading fill = effects->GetFill();
    fill.m_color1 = RGB(200, 10, 10);
    effects->SetFill(fill);
    CShadow shadow = effects->GetShadow();
    shadow.m_nearColor = RGB(1, 2, 3);
    effects->SetShadow(shadow);
    CDoubleRect margins(3, 4, 5, 6);
    effects->SetMargins(margins);

    View()->ClearModified();
    View()->ApplyTextEffects(effects.get());
    for (CDrawable* object : {a, b})
    {
        EXPECT_EQ(object->GetFill().m_color1, DWORD(RGB(200, 10, 10)));
        EXPECT_EQ(object->GetShadow().m_nearColor, DWORD(RGB(1, 2, 3)));
        ExpectRect(object->GetMargins(), 3, 4, 5, 6);
    }
    EXPECT_EQ(a->GetAngle(), 30.0);
    EXPECT_EQ(std::string(b->GetText()), std::string(textB));
    ExpectRect(b->GetBounds(), boundsB.left, boundsB.top, boundsB.right, boundsB.bottom);
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Change");
    EXPECT_EQ(View()->m_undoCopy.m_action, 6);
    EXPECT_TRUE(View()->IsModified());
}

// ---------------------------------------------------------------------------------------------
// Pages

TEST_F(ViewObjectsTest, AddPageAddsAnEmptyImageMapPageOrACopyOfTheSizeTyped)
{
    StartAt100();
    // Not in a letterhead set.
    EXPECT_EQ(Update(ID_ADD_PAGE).m_enabled, 0);
    CMultiProject* project = OpenMultiPageProject(1);
    EXPECT_EQ(Update(ID_ADD_PAGE).m_enabled, 1);
    EXPECT_EQ(Update(ID_REMOVE_PAGE).m_enabled, 0);
    EXPECT_EQ(Update(ID_GOTO_PAGE).m_enabled, 0);

    // Through the New Page dialog, the box cleared.
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessClickItem(h, IDC_NEW_PAGE_COPY_CURRENT); },
            [h] { HarnessTypeIntoItem(h, IDC_NEW_PAGE_WIDTH, "5"); },
            [h] { HarnessTypeIntoItem(h, IDC_NEW_PAGE_HEIGHT, "7"); },
            [h] { HarnessPressOk(h); },
        });
    });
    View()->ClearModified();
    Command(ID_ADD_PAGE);
    ASSERT_EQ(project->GetPageCount(), 2);
    EXPECT_EQ(project->GetCurrentPageIndex(), 1);
    CProject* added = Page();
    EXPECT_EQ(added->GetRuntimeClass(), RUNTIME_CLASS(CImagemapProject));
    EXPECT_EQ(added->GetChildCount(), 0);
    ExpectRect(added->GetPageRect(), 0, 0, 5, 7);
    EXPECT_TRUE(View()->IsModified());
    EXPECT_EQ(Update(ID_REMOVE_PAGE).m_enabled, 1);
    EXPECT_EQ(Update(ID_GOTO_PAGE).m_enabled, 1);

    // A copy of the first page.
    Command(ID_FIRST_PAGE);
    View()->SelectObject(Page()->GetChild(0), 0);
    View()->AddPage(TRUE, 6, 4);
    ASSERT_EQ(project->GetPageCount(), 3);
    added = Page();
    EXPECT_EQ(added, project->GetPage(2));
    EXPECT_EQ(added->GetRuntimeClass(), RUNTIME_CLASS(CLetterProject));
    ASSERT_EQ(added->GetChildCount(), 1);
    EXPECT_NE(added->GetChild(0), project->GetPage(0)->GetChild(0));
    ExpectRect(added->GetPageRect(), 0, 0, 6, 4);
    EXPECT_EQ(View()->m_selection.CountObjects(), 0);
    EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 0);
}

TEST_F(ViewObjectsTest, APageSizeWithNoAreaIsRefused)
{
    StartAt100();
    CMultiProject* project = OpenMultiPageProject(1);
    View()->ClearModified();
    size_t beeps = HarnessBeepLog().size();
    const double sizes[][2] = {{0, 0}, {-3, 2}, {5, 0}};
    for (const auto& size : sizes)
    {
        View()->AddPage(FALSE, size[0], size[1]);
        View()->AddPage(TRUE, size[0], size[1]);
    }
    EXPECT_EQ(project->GetPageCount(), 1);
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 6);
    EXPECT_FALSE(View()->IsModified());
    Command(ID_INSERT_TEXT);
    EXPECT_EQ(Page()->GetChildCount(), 2);
}

TEST_F(ViewObjectsTest, PageStepsWrapAndGoToPageTakesTheNumberTyped)
{
    StartAt100();
    CMultiProject* project = OpenMultiPageProject(3);
    for (UINT id : {ID_FIRST_PAGE, ID_LAST_PAGE, ID_NEXT_PAGE, ID_PREV_PAGE})
        EXPECT_EQ(Update(id).m_enabled, 1);
    const struct {
        UINT id;
        int from, to;
    } steps[] = {{ID_NEXT_PAGE, 0, 1}, {ID_NEXT_PAGE, 2, 0}, {ID_PREV_PAGE, 0, 2},
                 {ID_PREV_PAGE, 1, 0}, {ID_LAST_PAGE, 0, 2}, {ID_FIRST_PAGE, 2, 0}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.id);
        project->GoToPage(step.from, FALSE);
        View()->SetZoomLevel(ZOOM_150);
        View()->SelectObject(Page()->GetChild(0), 0);
        View()->m_undoCopy.Assign(View()->m_selection);
        Command(step.id);
        EXPECT_EQ(project->GetCurrentPageIndex(), step.to);
        // Every page change goes back to Fit To, with nothing selected and nothing to undo.
        EXPECT_EQ(View()->m_zoomLevel, ZOOM_FIT);
        EXPECT_EQ(View()->m_selection.CountObjects(), 0);
        EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 0);
    }
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessTypeIntoItem(h, IDC_GOTO_PAGE_NUMBER, "1"); },
            [h] { HarnessPressOk(h); },
        });
    });
    Command(ID_GOTO_PAGE);
    EXPECT_EQ(project->GetCurrentPageIndex(), 1);
}

TEST_F(ViewObjectsTest, RemovePageAsksAndDeletesTheCurrentPageWithNothingLeftPointingIntoIt)
{
    StartAt100();
    CMultiProject* project = OpenMultiPageProject(3);
    project->GoToPage(1, FALSE);
    View()->RefreshView();
    View()->SelectObject(Page()->GetChild(0), 0);
    View()->m_undoCopy.Assign(View()->m_selection);
    View()->ClearModified();

    // Cancelled: the page stays and the project is not marked changed.
    HarnessQueueMessageBoxAnswer(IDCANCEL);
    Command(ID_REMOVE_PAGE);
    EXPECT_EQ(project->GetPageCount(), 3);
    EXPECT_FALSE(View()->IsModified());

    View()->SelectObject(Page()->GetChild(0), 0);
    HarnessQueueMessageBoxAnswer(IDOK);
    Command(ID_REMOVE_PAGE);
    EXPECT_EQ(project->GetPageCount(), 2);
    EXPECT_TRUE(View()->IsModified());
    EXPECT_EQ(View()->m_selection.CountObjects(), 0);
    EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 0);
    // The page that followed is shown; redrawing and undo state touch nothing freed.
    EXPECT_EQ(Page(), project->GetPage(1));
    View()->RefreshView();
    Command(ID_REMOVE_PAGE);
    HarnessPumpUntilIdle();
}

TEST_F(ViewObjectsTest, TypeCommandsShowTheLetterheadSetsPagesAndAreCheckedWhenNotOffered)
{
    StartAt100();
    ASSERT_TRUE(View()->GetProject()->IsKindOf(RUNTIME_CLASS(CPaperProject)));
    const struct {
        UINT id;
        const CRuntimeClass* pageClass;
    } types[] = {{ID_TYPE_ENVELOPE, RUNTIME_CLASS(CEnvelopeProject)},
                 {ID_TYPE_BUSINESSCARD, RUNTIME_CLASS(CBusinessCardProject)},
                 {ID_TYPE_FAX, RUNTIME_CLASS(CFaxProject)},
                 {ID_TYPE_LETTERHEAD, RUNTIME_CLASS(CLetterProject)}};
    WriteProfileInt("Preference", "ShowNavigatorBar", 0);
    for (const auto& type : types)
    {
        SCOPED_TRACE(type.pageClass->m_lpszClassName);
        CRecordedUi before = Update(type.id);
        EXPECT_EQ(before.m_enabled, 1);
        EXPECT_EQ(before.m_checked, 0);
        View()->SetZoomLevel(ZOOM_75);
        Command(type.id);
        EXPECT_EQ(Page()->GetRuntimeClass(), type.pageClass);
        EXPECT_EQ(View()->m_zoomLevel, ZOOM_FIT);
        CRecordedUi after = Update(type.id);
        EXPECT_EQ(after.m_enabled, 0);
        EXPECT_EQ(after.m_checked, 1);
        EXPECT_EQ(ReadProfileInt("Preference", "ShowNavigatorBar", 0), 1);
    }

    // Any other project: all four grey and checked, and a page change only beeps.
    OpenMultiPageProject(1);
    for (const auto& type : types)
    {
        CRecordedUi ui = Update(type.id);
        EXPECT_EQ(ui.m_enabled, 0);
        EXPECT_EQ(ui.m_checked, 1);
    }
    size_t beeps = HarnessBeepLog().size();
    View()->ChangePage(0);
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
}

// ---------------------------------------------------------------------------------------------
// Paper styles

TEST_F(ViewObjectsTest, PaperStylesFitEnvelopeAndCardPagesOnACopyOfTheListEntry)
{
    StartAt100();
    // The second letterhead style has an envelope variant of its picture, not a card variant.
    m_folder.WriteFile("paper.jpg", "x");
    m_folder.WriteFile("paper.jp1", "x");
    SetPaperStyles({MakeStyle("Plain", 0, "NoPath"), MakeStyle("Sign", 3, "NoPath"),
                    MakeStyle("Pictured", 0, m_folder.File("paper.jpg").c_str())});
    CPaperStyle* plain = m_styles[0].get();

    // The letterhead takes the style as it is.
    EXPECT_EQ(View()->FindPaperStyleForPage(1, 0), m_styles[2].get());
    View()->SelectPaperStyle(0);
    EXPECT_EQ(std::string(Page()->GetPaperStyle()->ShortName), "Plain");
    ExpectRect(Page()->GetPageRect(), 0, 0, 8.5, 11);
    EXPECT_EQ(ReadProfileInt("Preference", "ShowBackground", 0), 1);

    // The envelope takes the envelope page and margins, landscape.
    Command(ID_TYPE_ENVELOPE);
    ASSERT_TRUE(Page()->IsKindOf(RUNTIME_CLASS(CEnvelopeProject)));
    EXPECT_EQ(View()->FindPaperStyleForPage(1, 0), m_styles[2].get());
    View()->SelectPaperStyle(0);
    CPaperStyle* own = Page()->GetPaperStyle();
    ExpectRect(own->ps1, 0, 0, 9.5, 4.125);
    ExpectRect(own->mg1, 0.25, 0.25, 0.25, 0.25);
    ExpectRect(own->bs, 0, 0, 9.5, 4.125);
    EXPECT_TRUE(own->Landscape);
    ExpectRect(Page()->GetPageRect(), 0, 0, 9.5, 4.125);

    // The list entry stays as read.
    ExpectRect(plain->ps1, 0, 0, 8.5, 11);
    ExpectRect(plain->mg1, 0.5, 0.5, 0.5, 0.5);
    EXPECT_FALSE(plain->Landscape);

    // The card takes the card page; the pictured style has no card variant.
    Command(ID_TYPE_BUSINESSCARD);
    ASSERT_TRUE(Page()->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)));
    EXPECT_EQ(View()->FindPaperStyleForPage(1, 0), nullptr);
    View()->SelectPaperStyle(0);
    own = Page()->GetPaperStyle();
    ExpectRect(own->ps1, 0, 0, 3.5, 2);
    ExpectRect(own->mg1, 0.125, 0.125, 0.125, 0.125);
    EXPECT_FALSE(own->Landscape);

    // Back on the letterhead the same entry still gives the letter page.
    Command(ID_TYPE_LETTERHEAD);
    View()->SelectPaperStyle(0);
    ExpectRect(Page()->GetPageRect(), 0, 0, 8.5, 11);
    EXPECT_FALSE(Page()->GetPaperStyle()->Landscape);
}

TEST_F(ViewObjectsTest, APaperStyleChoiceWithNoMatchingStyleKeepsThePagesOwn)
{
    StartAt100();
    SetPaperStyles({MakeStyle("Sign", 3, "NoPath")});
    CString before = Page()->GetPaperStyle()->ShortName;
    CDoubleRect rect = Page()->GetPageRect();
    View()->ClearModified();
    size_t beeps = HarnessBeepLog().size();
    for (int n : {0, 5, -1})
    {
        SCOPED_TRACE(n);
        View()->SelectPaperStyle(n);
        ASSERT_NE(Page()->GetPaperStyle(), nullptr);
        EXPECT_EQ(std::string(Page()->GetPaperStyle()->ShortName), std::string(before));
        ExpectRect(Page()->GetPageRect(), rect.left, rect.top, rect.right, rect.bottom);
    }
    EXPECT_FALSE(View()->IsModified());
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 3);
    // The fit zoom still has a page to fit.
    Command(ID_VIEW_ZOOM_FITTO);
    EXPECT_GT(View()->m_reduction, 0.0);
}

TEST_F(ViewObjectsTest, WithTheDeveloperTemplatesSwitchAStyleGoesToEveryPageOfTheSet)
{
    StartAt100();
    SetPaperStyles({MakeStyle("Plain", 0, "NoPath")});
    Command(ID_TYPE_ENVELOPE);
    Command(ID_TYPE_LETTERHEAD);
    WriteProfileInt("Debug", "VekTemplates", 1);
    View()->SelectPaperStyle(0);
    WriteProfileInt("Debug", "VekTemplates", 0);
    CPaperProject* set = static_cast<CPaperProject*>(View()->GetProject());
    EXPECT_EQ(std::string(set->m_letterhead->GetPaperStyle()->ShortName), "Plain");
    ASSERT_NE(set->m_envelope, nullptr);
    EXPECT_EQ(std::string(set->m_envelope->GetPaperStyle()->ShortName), "Plain");
    ExpectRect(set->m_envelope->GetPageRect(), 0, 0, 9.5, 4.125);
}

// The frame's side bars as a recording stand-in.
class CRecordedSideBars : public CPapersetView::ISideBarSync {
public:
    void HideFloatingPalettes() override { ++m_hidden; }
    int GetSideBarState() override { return m_state; }
    BOOL IsDifferentVendor(const CString& vendorFile) override
    {
        return std::string(vendorFile) != m_vendor;
    }
    void RefreshPaperList(const CString& vendorFile, int kind) override
    {
        m_refreshed.push_back(std::string(vendorFile) + ":" + std::to_string(kind));
    }

    int m_hidden = 0;
    int m_state = 2;
    std::string m_vendor;
    std::vector<std::string> m_refreshed;
};

TEST_F(ViewObjectsTest, PageChangesKeepTheShownPaperBarInStepAndCommandsHideThePalettes)
{
    StartAt100();
    CRecordedSideBars bars;
    View()->SetSideBarSync(&bars);
    CString source = Page()->GetPaperStyle()->Source;
    bars.m_vendor = std::string(source);

    // To and from an envelope or a card the list is read again, of the new page's vendor.
    Command(ID_TYPE_ENVELOPE);
    ASSERT_EQ(bars.m_refreshed.size(), 1u);
    EXPECT_EQ(bars.m_refreshed[0], std::string(source) + ":" +
                                       std::to_string(Page()->GetPaperStyle()->ProjectType));
    Command(ID_TYPE_FAX);
    EXPECT_EQ(bars.m_refreshed.size(), 2u);
    // Fax to letterhead of the same vendor: nothing to read.
    Command(ID_TYPE_LETTERHEAD);
    EXPECT_EQ(bars.m_refreshed.size(), 2u);
    // Another vendor chosen in the bar: read again.
    bars.m_vendor = "other.sty";
    Command(ID_TYPE_FAX);
    EXPECT_EQ(bars.m_refreshed.size(), 3u);
    // The bar not showing the paper list: nothing.
    bars.m_state = 1;
    Command(ID_TYPE_ENVELOPE);
    EXPECT_EQ(bars.m_refreshed.size(), 3u);

    // The full redraw, Group and the arrange commands hide the pop-out palettes.
    int hidden = bars.m_hidden;
    View()->RefreshView();
    EXPECT_EQ(bars.m_hidden, hidden + 1);
    View()->SelectObject(Page()->GetChild(0), 0);
    Command(ID_ALIGN_LEFT);
    EXPECT_EQ(bars.m_hidden, hidden + 2);
    View()->SetSideBarSync(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Arrange

TEST_F(ViewObjectsTest, AlignAndCenterCommandsMoveTheSelectionAndTakeTheUndoCopy)
{
    StartAt100();
    CProject* page = Page();
    const UINT arrange[] = {ID_ALIGN_LEFT,   ID_ALIGN_TOP,         ID_ALIGN_RIGHT,
                            ID_ALIGN_BOTTOM, ID_CENTER_PAGE,       ID_CENTER_HORIZONTAL,
                            ID_CENTER_VERTICAL, ID_DRAW_ORDER_BRING_TO_FRONT, ID_DRAW_ORDER_SEND_TO_BACK};
    View()->ClearSelection();
    for (UINT id : arrange)
        EXPECT_EQ(Update(id).m_enabled, 0) << id;

    CDrawable* a = page->GetChild(0);
    CDrawable* b = page->GetChild(1);
    CDrawable* c = page->GetChild(2);
    View()->SelectObject(b, 0);
    for (UINT id : arrange)
        EXPECT_EQ(Update(id).m_enabled, 1) << id;

    // One object: to the page's edge.
    CDoubleRect pageRect = page->GetPageRect();
    View()->ClearModified();
    Command(ID_ALIGN_RIGHT);
    EXPECT_NEAR(GetPageRectOf(b).right, pageRect.right, 1e-6);
    EXPECT_EQ(std::string(View()->m_undoCopy.m_label), "Align");
    EXPECT_EQ(View()->m_undoCopy.m_action, 2);
    EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 1);
    EXPECT_EQ(View()->m_mode, FILES_MODE_SELECT);
    EXPECT_TRUE(View()->IsModified());

    // Centred horizontally on the page; the vertical place stays.
    double top = GetPageRectOf(b).top;
    Command(ID_CENTER_HORIZONTAL);
    CDoubleRect rb = GetPageRectOf(b);
    EXPECT_NEAR((rb.left + rb.right) / 2, (pageRect.left + pageRect.right) / 2, 1e-6);
    EXPECT_NEAR(rb.top, top, 1e-6);

    // Three objects: the others to the first's top.
    View()->SelectObject(c, 0);
    View()->SelectObject(a, MK_SHIFT);
    View()->SelectObject(b, MK_SHIFT);
    CDoubleRect rc = GetPageRectOf(c);
    Command(ID_ALIGN_TOP);
    EXPECT_NEAR(GetPageRectOf(a).top, rc.top, 1e-6);
    EXPECT_NEAR(GetPageRectOf(b).top, rc.top, 1e-6);
    ExpectRect(GetPageRectOf(c), rc.left, rc.top, rc.right, rc.bottom);

    // Center Page stacks every one of them at the page's centre.
    Command(ID_CENTER_PAGE);
    for (CDrawable* object : {a, b, c})
    {
        CDoubleRect r = GetPageRectOf(object);
        EXPECT_NEAR((r.left + r.right) / 2, (pageRect.left + pageRect.right) / 2, 1e-6);
        EXPECT_NEAR((r.top + r.bottom) / 2, (pageRect.top + pageRect.bottom) / 2, 1e-6);
    }

    // Bring to Front: the selection to the end of the list, and nothing to undo.
    Command(ID_DRAW_ORDER_BRING_TO_FRONT);
    int count = page->GetChildCount();
    EXPECT_EQ(page->GetChild(count - 3), c);
    EXPECT_EQ(page->GetChild(count - 2), a);
    EXPECT_EQ(page->GetChild(count - 1), b);
    EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Logo files

TEST_F(ViewObjectsTest, ALogoSavedFromAGroupComesBackCentredInFrontAndSelected)
{
    StartAt100();
    CProject* page = Page();
    View()->SelectObject(page->GetChild(0), 0);
    View()->SelectObject(page->GetChild(1), MK_SHIFT);
    EXPECT_EQ(Update(ID_EDIT_SAVE_AS_LOGO).m_enabled, 0);
    Command(ID_EDIT_GROUP);
    EXPECT_EQ(Update(ID_EDIT_SAVE_AS_LOGO).m_enabled, 1);

    std::string path = m_folder.File("Projects/Logos/mark.lgo");
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, path.c_str()); });
    Command(ID_EDIT_SAVE_AS_LOGO);
    ASSERT_TRUE(std::filesystem::exists(path));

    EXPECT_EQ(Update(ID_INSERT_LOGO).m_enabled, 1);
    View()->ClearModified();
    int count = page->GetChildCount();
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, path.c_str()); });
    Command(ID_INSERT_LOGO);
    for (const auto& box : HarnessMessageBoxLog())
        ADD_FAILURE() << "unexpected message: " << box.m_text;
    ASSERT_EQ(page->GetChildCount(), count + 1);
    CDrawable* placed = page->GetChild(count);
    ASSERT_TRUE(placed->IsKindOf(RUNTIME_CLASS(CGroup)));
    EXPECT_EQ(static_cast<CGroup*>(placed)->GetChildCount(), 2);
    CDoubleRect bounds = page->GetBounds();
    CDoubleRect r = GetPageRectOf(placed);
    EXPECT_NEAR((r.left + r.right) / 2, (bounds.left + bounds.right) / 2, 1e-6);
    EXPECT_NEAR((r.top + r.bottom) / 2, (bounds.top + bounds.bottom) / 2, 1e-6);
    EXPECT_EQ(View()->m_selection.CountObjects(), 1);
    EXPECT_EQ(View()->m_selection.GetFirstChild(), placed);
    EXPECT_FALSE(View()->IsModified());

    // A logo project saves its objects through Group and Ungroup and leaves nothing to undo.
    ASSERT_TRUE(View()->GetProjectFiles().OpenLogoProject(CFilename(path.c_str())));
    CProject* logoPage = Page();
    int objects = logoPage->GetChildCount();
    View()->SetModified();
    std::string copy = m_folder.File("Projects/Logos/copy.lgo");
    EXPECT_TRUE(View()->GetProjectFiles().SaveLogoProject(CFilename(copy.c_str())));
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(logoPage->GetChildCount(), objects);
    EXPECT_EQ(View()->m_selection.CountObjects(), 0);
    EXPECT_EQ(View()->m_undoCopy.GetChildCount(), 0);
    EXPECT_FALSE(View()->IsModified());
}

} // namespace
