// The main frame's helpers: window placement in the profile, the smallest frame, the status
// pane texts and widths, the paper item names, and the cursor table with its setter.
#include "editor_test_support.h"

#include "paperset/editor/cursors.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/frame_helpers.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/resources/resources.h"

#include <climits>

using namespace editor_test;

namespace
{

TEST(WindowRect, StoredValuesParseAsWhitespaceSeparatedIntegers)
{
    struct Case {
        const char* text;
        CRect rect;
    } cases[] = {
        {"0010 0020 0800 0600", CRect(10, 20, 800, 600)},
        // A window on a monitor left of the first, and coordinates of five digits.
        {"-1200 -030 -0100 0700", CRect(-1200, -30, -100, 700)},
        {"10240 0000 12800 10600", CRect(10240, 0, 12800, 10600)},
        {"  5\t6  7 8  ", CRect(5, 6, 7, 8)},
        // Fields that are not numbers read as 0, as atoi gives; missing fields too.
        {"abc 0020 x1 0600", CRect(0, 20, 0, 600)},
        {"12 34", CRect(12, 34, 0, 0)},
        {"99999999999 -99999999999 1 2", CRect(INT_MAX, INT_MIN, 1, 2)},
    };
    for (const Case& c : cases)
    {
        CRect rect(-5, -5, -5, -5);
        ASSERT_TRUE(ParseWindowRect(c.text, rect)) << c.text;
        EXPECT_EQ(rect, c.rect) << c.text;
    }
    CRect untouched(1, 2, 3, 4);
    EXPECT_FALSE(ParseWindowRect("", untouched));
    EXPECT_FALSE(ParseWindowRect(nullptr, untouched));
    EXPECT_EQ(untouched, CRect(1, 2, 3, 4));
}

TEST(WindowRect, TheStoredFormatIsUnchangedAndReadsBack)
{
    EXPECT_STREQ(FormatWindowRect(CRect(10, 20, 800, 600)), "0010 0020 0800 0600");
    for (CRect r : {CRect(-1200, -30, -100, 700), CRect(10240, 5, 12800, 10600), CRect(0, 0, 0, 0)})
    {
        CRect back;
        ASSERT_TRUE(ParseWindowRect(FormatWindowRect(r), back));
        EXPECT_EQ(back, r);
    }
    EXPECT_EQ(DefaultWindowRect(CSize(1000, 750)), CRect(100, 75, 900, 675));
    EXPECT_EQ(DefaultWindowRect(CSize(1023, 767)), CRect(102, 76, 920, 690));
}

class PlacementTest : public EditorTest {
};

TEST_F(PlacementTest, AnEmptyProfileOpensMaximisedOverTenToNinetyPercent)
{
    CFramePlacement placement;
    EXPECT_STREQ(placement.m_placementSection, "Window Size");
    WINDOWPLACEMENT wp;
    int show = -1;
    int status = -1;
    placement.Read(CSize(1000, 750), CSize(1, 2), wp, show, status);
    EXPECT_EQ(wp.length, 44u);
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.flags, UINT(WPF_RESTORETOMAXIMIZED));
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(100, 75, 900, 675));
    EXPECT_EQ(CPoint(wp.ptMaxPosition), CPoint(-1, -2));
    EXPECT_EQ(CPoint(wp.ptMinPosition), CPoint(0, 0));
    EXPECT_EQ(status, 1);
}

TEST_F(PlacementTest, SavedPlacementReadsBackAndIconIsAlwaysStoredAsZero)
{
    CFramePlacement placement;
    WINDOWPLACEMENT saved{};
    saved.showCmd = SW_SHOWNORMAL;
    saved.rcNormalPosition = CRect(-1200, 40, 10500, 900);
    placement.Write(saved, FALSE, 1, 0);
    EXPECT_STREQ(ReadProfileString("Window Size", "Rect", ""), "-1200 0040 10500 0900");
    EXPECT_EQ(ReadProfileInt("Window Size", "icon", 7), 0);
    EXPECT_EQ(ReadProfileInt("Window Size", "max", 7), 0);
    EXPECT_EQ(ReadProfileInt("Window Size", "tool", 7), 1);
    EXPECT_EQ(ReadProfileInt("Window Size", "status", 7), 0);
    EXPECT_EQ(ReadProfileInt("Settings", "RulerOn", 7), 0);

    WINDOWPLACEMENT wp;
    int show = -1;
    int status = -1;
    placement.Read(CSize(1000, 750), CSize(1, 1), wp, show, status);
    EXPECT_EQ(show, SW_SHOWNORMAL);
    EXPECT_EQ(wp.flags, 0u);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(-1200, 40, 10500, 900));
    EXPECT_EQ(status, 0);
}

TEST_F(PlacementTest, ShowCommandsFollowIconAndMax)
{
    struct Case {
        int icon;
        int max;
        int show;
        UINT flags;
    } cases[] = {
        {1, 1, SW_SHOWMINNOACTIVE, WPF_RESTORETOMAXIMIZED},
        {1, 0, SW_SHOWMINNOACTIVE, 0},
        {0, 1, SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED},
        {0, 0, SW_SHOWNORMAL, 0},
    };
    CFramePlacement placement;
    for (const Case& c : cases)
    {
        WriteProfileInt("Window Size", "icon", c.icon);
        WriteProfileInt("Window Size", "max", c.max);
        WINDOWPLACEMENT wp;
        int show = -1;
        int status = -1;
        placement.Read(CSize(800, 600), CSize(1, 1), wp, show, status);
        EXPECT_EQ(show, c.show);
        EXPECT_EQ(wp.flags, c.flags);
    }
}

TEST_F(PlacementTest, BarsThatDoNotExistAreNotWrittenAndMaximisedIsRemembered)
{
    CFramePlacement placement;
    WINDOWPLACEMENT saved{};
    saved.showCmd = SW_SHOWMAXIMIZED;
    saved.rcNormalPosition = CRect(1, 2, 3, 4);
    placement.Write(saved, TRUE, -1, -1);
    EXPECT_EQ(ReadProfileInt("Window Size", "max", 7), 1);
    EXPECT_EQ(ReadProfileInt("Window Size", "tool", 7), 7);
    EXPECT_EQ(ReadProfileInt("Window Size", "status", 7), 7);
    EXPECT_EQ(ReadProfileInt("Settings", "RulerOn", 7), 1);
}

TEST(FrameSize, NeverSmallerThan400By300)
{
    MINMAXINFO info{};
    info.ptMinTrackSize = {10, 10};
    ApplyMinimumTrackSize(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 400);
    EXPECT_EQ(info.ptMinTrackSize.y, 300);
    ApplyMinimumTrackSize(nullptr);
}

TEST(RulerOrigin, ThePageOriginInRulerPixels)
{
    EXPECT_EQ(ComputeRulerOrigin(CPoint(51, 66), CPoint(20, 30), 40, 22), CPoint(93, 36));
    EXPECT_EQ(GetMarkerSize(24), 8);
    EXPECT_EQ(GetMarkerSize(20), 6);
    EXPECT_EQ(GetExtentOffset(TRUE, CPoint(51, 66), CPoint(20, 30), 40, 22), CPoint(133, 96));
    EXPECT_EQ(GetExtentOffset(FALSE, CPoint(51, 66), CPoint(20, 30), 40, 22), CPoint(71, 96));
}

TEST(FrameBars, NavigatorPositionsSideBarToggleAndSizeList)
{
    EXPECT_EQ(GetFirstNavigatorPosition(CRect(0, 700, 800, 720), 40), CPoint(30, 600));
    EXPECT_EQ(GetHiddenNavigatorPosition(CRect(100, 200, 250, 260)), CRect(97, 185, 247, 245));
    LONG state = 1;
    BOOL show = TRUE;
    EXPECT_EQ(ToggleSideBarState(state, &show), 1);
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(show);
    EXPECT_EQ(ToggleSideBarState(state, &show), 1);
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(show);
    state = -2;
    EXPECT_EQ(ToggleSideBarState(state, &show), 2);
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(show);
    EXPECT_EQ(g_textStyleBarSizes[0], 8);
    EXPECT_EQ(g_textStyleBarSizes[5], 14);
    EXPECT_EQ(g_textStyleBarSizes[20], 72);
}

TEST(PaperBar, VendorsCompareWithoutCase)
{
    EXPECT_FALSE(IsDifferentVendor("Beaver.STY", "beaver.sty"));
    EXPECT_TRUE(IsDifferentVendor("beaver.sty", "southw.sty"));
    EXPECT_TRUE(IsDifferentVendor("", "southw.sty"));
}

TEST(PaperItemName, FourFieldsPickThePageClassesField)
{
    struct Case {
        const char* name;
        const CRuntimeClass* cls;
        const char* item;
    } cases[] = {
        {"Alpha; Letter A ;Env A;Card A", RUNTIME_CLASS(CLetterProject), "Alpha Letter A"},
        {"Alpha; Letter A ;Env A;Card A", RUNTIME_CLASS(CEnvelopeProject), "Alpha Env A"},
        {"Alpha; Letter A ;Env A;Card A", RUNTIME_CLASS(CBusinessCardProject), "Alpha Card A"},
        {"Alpha; Letter A ;Env A;Card A", nullptr, "Alpha Letter A"},
        {"Alpha;B;C", RUNTIME_CLASS(CEnvelopeProject), "Alpha B;C"},
        {" Alpha ;  B ", nullptr, "Alpha B"},
        {"Alpha;B;C;D;E", RUNTIME_CLASS(CEnvelopeProject), "Alpha B;C;D;E"},
        {"Plain name", RUNTIME_CLASS(CEnvelopeProject), "Plain name"},
        {";;;", RUNTIME_CLASS(CEnvelopeProject), " "},
        {"", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetPaperItemName(c.name, c.cls), c.item) << c.name;
}

class StatusPaneTest : public EditorTest {
};

TEST_F(StatusPaneTest, PanesNameTheProjectTheVendorAndTheItem)
{
    CSignProject project;
    CPaperStyle style;
    style.ShortName = "Alpha; Letter A ;Env A;Card A";
    style.Source = "SOUTHW.STY";
    project.AttachPaperStyle(&style);
    CFilename file;
    file.Set("/home/u/Projects/sale.sgn");
    CStatusPaneTexts texts = ComputeStatusPaneTexts(&project, file, FALSE);
    EXPECT_STREQ(texts.project, CString("Project: ") + project.GetTypeName());
    EXPECT_STREQ(texts.paper, "Paper: Southworth");
    EXPECT_STREQ(texts.item, "Item: Alpha Letter A");
    EXPECT_STREQ(texts.title, "sale.sgn");
    EXPECT_STREQ(ComputeStatusPaneTexts(&project, file, TRUE).title, "sale.sgn * ");

    style.ShortName = "No Paper Style";
    project.AttachPaperStyle(&style);
    texts = ComputeStatusPaneTexts(&project, file, FALSE);
    EXPECT_STREQ(texts.paper, "Paper: No Paper");
    EXPECT_STREQ(texts.item, "Item: No Paper Style");

    project.AttachPaperStyle(nullptr);
    texts = ComputeStatusPaneTexts(&project, file, FALSE);
    EXPECT_STREQ(texts.paper, "Paper: ");
    EXPECT_STREQ(texts.item, "Item: ");
    texts = ComputeStatusPaneTexts(nullptr, file, FALSE);
    EXPECT_STREQ(texts.project, "Project: ");
}

TEST_F(StatusPaneTest, APaneIsAsWideAsItsTextWithASpaceEachSide)
{
    CString padded = PadStatusPaneText("Paper: Southworth");
    EXPECT_STREQ(padded, " Paper: Southworth ");
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x22, "MS Sans Serif"));
    CFont* old = dc.SelectObject(&font);
    int width = MeasureStatusPaneWidth(&dc, padded);
    EXPECT_EQ(width, dc.GetTextExtent(padded).cx);
    EXPECT_GT(width, MeasureStatusPaneWidth(&dc, CString("Paper: Southworth")));
    EXPECT_LT(MeasureStatusPaneWidth(&dc, PadStatusPaneText("Item: A")), width);
    dc.SelectObject(old);
}

TEST(CursorTable, RolesGetTheirSystemAndProgramIds)
{
    InitCursorTable();
    EXPECT_EQ(g_cursorIds[CURSOR_ARROW], 32512u);
    EXPECT_EQ(g_cursorIds[CURSOR_VIEW_DEFAULT], 32512u);
    EXPECT_EQ(g_cursorIds[CURSOR_WAIT], 32514u);
    EXPECT_EQ(g_cursorIds[CURSOR_SIZE_NWSE], 32642u);
    EXPECT_EQ(g_cursorIds[CURSOR_SIZE_NESW], 32643u);
    EXPECT_EQ(g_cursorIds[CURSOR_SIZE_NS], 32645u);
    EXPECT_EQ(g_cursorIds[CURSOR_SIZE_WE], 32644u);
    EXPECT_EQ(g_cursorIds[CURSOR_ROTATE], 103u);
    EXPECT_EQ(g_cursorIds[CURSOR_VERT_GUIDE], 175u);
    EXPECT_EQ(g_cursorIds[CURSOR_HORZ_GUIDE], 176u);
    EXPECT_EQ(g_cursorIds[CURSOR_PLACING], 177u);
    EXPECT_EQ(g_cursorIds[CURSOR_DRAG_1], 1020u);
    EXPECT_EQ(g_cursorIds[CURSOR_DRAG_2], 1021u);
    for (UINT id : {32512u, 32513u, 32514u, 32515u, 32516u, 32642u, 32643u, 32644u, 32645u, 32646u, 32648u})
        EXPECT_TRUE(IsSystemCursorId(id)) << id;
    for (UINT id : {103u, 175u, 32640u, 32650u, 0u})
        EXPECT_FALSE(IsSystemCursorId(id)) << id;
}

TEST(CursorTable, SystemCursorsBecomeCurrentAndAMissingProgramCursorKeepsTheCurrentOne)
{
    ASSERT_TRUE(SetCursorById(32514));
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(GetCursor(), wait);
    ASSERT_TRUE(SetCursorById(32645));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENS));
    // The program has no cursor 4242.
    EXPECT_EQ(LoadCursorById(4242), nullptr);
    EXPECT_FALSE(SetCursorById(4242));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENS));
}

TEST(CursorTable, ProgramCursorsComeFromTheRegisteredResources)
{
    RegisterPapersetResources(AfxGetResourceHandle());
    InitCursorTable();
    for (CursorRole role : {CURSOR_ROTATE, CURSOR_VERT_GUIDE, CURSOR_HORZ_GUIDE, CURSOR_PLACING, CURSOR_DRAG_1,
                            CURSOR_DRAG_2})
    {
        UINT id = g_cursorIds[role];
        HCURSOR cursor = LoadCursorById(id);
        ASSERT_NE(cursor, nullptr) << id;
        ASSERT_TRUE(SetCursorById(id)) << id;
        EXPECT_EQ(GetCursor(), cursor) << id;
    }
    EXPECT_NE(LoadCursorById(IDC_HORZ_GUIDELINE), LoadCursorById(IDC_VERT_GUIDELINE));
}

TEST(ViewCursor, ModesAndHoverCodesChooseTheCursor)
{
    struct Case {
        int mode;
        int hover;
        BOOL horizontal;
        UINT id;
    } cases[] = {
        {0, 0, FALSE, 32512}, {3, 1, FALSE, 32642}, {3, 5, FALSE, 32642}, {3, 2, FALSE, 32645},
        {3, 6, FALSE, 32645}, {3, 3, FALSE, 32643}, {3, 7, FALSE, 32643}, {3, 4, FALSE, 32644},
        {3, 8, FALSE, 32644}, {3, 9, FALSE, 103},   {3, 10, FALSE, 32512}, {0, 11, FALSE, 176},
        {0, 12, FALSE, 175},  {7, 0, TRUE, 176},    {7, 11, FALSE, 175},   {8, 0, FALSE, 177},
        {1, 9, FALSE, 32512}, {2, 1, FALSE, 32512}, {4, 3, FALSE, 32512},  {5, 9, FALSE, 32512},
        {6, 0, FALSE, 32512}, {9, 0, FALSE, 32512}, {10, 0, FALSE, 0},     {-1, 0, FALSE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetViewCursorId(c.mode, c.hover, c.horizontal), c.id) << c.mode << "/" << c.hover;
}

} // namespace
