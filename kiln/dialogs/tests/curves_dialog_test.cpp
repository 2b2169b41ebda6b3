// The Curves dialog on a headless screen over a document, through its controls: the mode
// buttons and the two forms, drags in the graph, typed node places and the arrows, the
// eyedropper buttons and samples, the channel list, Save... and Load..., OK and Cancel.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "color_pick_shell_stand_in.h"
#include "editor_dialog_shell_stand_in.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/curve_editor.h"
#include "kiln/dialogs/curves_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/image_document_fixture.h"

using namespace w32;

namespace
{

class CPickShell final : public kiln_test::CColorPickShellStandIn
{
public:
    std::vector<int> m_asked;

protected:
    void RecordFileAsked(int type, int save) override { m_asked.push_back(type * 10 + save); }
};

void OtherPick(int, const CColor&, const CColor&, int) {}

class CurvesDialogTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        HarnessUseVirtualClock(true);
        HarnessResetDialogs();
        HarnessSetScreenSize(640, 480);
        HarnessPumpUntilIdle();
        g_editorDialogShellService.Install(&m_shell);
        g_colorDialogShellService.Install(&m_colors);
        m_colors.m_pick = OtherPick;
        m_document = MakeDocument(300, 200);
        m_object = AddObject(m_document.get(), 100, 80);
        m_shell.m_document = m_document.get();
        m_shell.m_window = reinterpret_cast<CDocumentWindow*>(&m_windowTag);
    }
    void TearDown() override
    {
        if (HWND d = GetCurvesDialog())
            SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
        g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
        g_editorDialogShellService.Remove();
        m_document.reset();
        HarnessResetDialogs();
        CImageDocumentFixture::TearDown();
    }
    HWND Open()
    {
        EXPECT_EQ(ShowCurvesDialog(m_shell.m_window), 1);
        HarnessPumpUntilIdle();
        HWND d = GetCurvesDialog();
        EXPECT_NE(d, nullptr);
        return d;
    }
    static CCurvesDialogLayout Layout()
    {
        CCurvesDialogLayout l;
        EXPECT_TRUE(GetCurvesDialogLayout(&l));
        return l;
    }
    static POINT Screen(HWND d, CIntPoint client)
    {
        POINT p{client.x, client.y};
        ClientToScreen(d, &p);
        return p;
    }
    static CIntPoint Centre(const CIntRect& r)
    {
        return CIntPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void Click(HWND d, CIntPoint client)
    {
        const POINT p = Screen(d, client);
        HarnessMouseMove(p.x, p.y);
        HarnessClick(p.x, p.y);
        HarnessPumpUntilIdle();
    }
    // A press at graph point `from` dragged through `to` before the release.
    static void DragInGraph(HWND d, CIntPoint from, CIntPoint to)
    {
        const POINT a = Screen(d, from + CIntPoint(20, 45));
        const POINT b = Screen(d, to + CIntPoint(20, 45));
        HarnessMouseMove(a.x, a.y);
        HarnessMouseDown(a.x, a.y);
        HarnessMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
        HarnessMouseMove(b.x, b.y);
        HarnessMouseUp(b.x, b.y);
        HarnessPumpUntilIdle();
    }
    static int WindowHeight(HWND d)
    {
        RECT r{};
        GetWindowRect(d, &r);
        return r.bottom - r.top;
    }
    static std::vector<std::pair<int, int>> Nodes(int entry)
    {
        std::vector<std::pair<int, int>> nodes;
        for (const CCurveNode* n = GetCurvesEditor()->GetCurve(entry).First(); n; n = n->next)
            nodes.emplace_back(static_cast<int>(n->x), static_cast<int>(n->y));
        return nodes;
    }
    static int Table(int entry, int v) { return GetCurvesEditor()->GetTables().GetTable(entry)[v]; }
    static void Type(HWND d, int id, const char* text)
    {
        SetDlgItemTextA(d, id, text);
        HarnessPumpUntilIdle();
    }

    kiln_test::CEditorDialogShellStandIn m_shell;
    CPickShell m_colors;
    DocumentPtr m_document;
    CObjectLayer* m_object = nullptr;
    int m_windowTag = 0;
    kiln_test::CScratchFolder m_folder{"curves"};
};

} // namespace

TEST_F(CurvesDialogTest, OpeningTakesTheEyedropperAndCancelGivesEverythingBack)
{
    m_object->SetModified(0);
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    char caption[32] = "";
    GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Curves");
    EXPECT_EQ(m_colors.m_tool, CURVES_EYEDROPPER_TOOL);
    EXPECT_EQ(m_colors.m_pick, &CurvesEyedropperCallback);
    EXPECT_EQ(m_shell.m_cursorHook, &CurvesCursorCallback);
    EXPECT_EQ(m_shell.m_dialog, d) << "the modeless dialog's state";
    EXPECT_EQ(m_shell.m_previewBegins, 1);
    EXPECT_EQ(kiln_test::ComboEntriesOf(d, CURVES_CHANNEL),
              (std::vector<std::string>{"RGB", "Red", "Green", "Blue"}));
    int cursor = 0;
    CurvesCursorCallback(&cursor);
    EXPECT_EQ(cursor, 14);
    // A preview records on the object; Cancel gives its flag back.
    m_object->SetModified(1);
    HarnessPressCancel(d);
    HarnessPumpUntilIdle();
    EXPECT_EQ(GetCurvesDialog(), nullptr);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(m_shell.m_previewEnds, std::vector<int>{1});
    EXPECT_EQ(m_shell.m_channelTableApplies, 1) << "only the preview's recording";
    EXPECT_EQ(m_object->IsModified(), 0);
    EXPECT_EQ(m_colors.m_tool, 4);
    EXPECT_EQ(m_colors.m_pick, &OtherPick);
    EXPECT_EQ(m_shell.m_cursorHook, nullptr);
    EXPECT_EQ(m_shell.m_dialog, nullptr);
    EXPECT_EQ(m_shell.m_dialogStateLeaves, 1);
}

TEST_F(CurvesDialogTest, ModeTwoShowsTheTallFormWithTheFiveNodesAndTypedPlacesMoveThem)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    const CCurvesDialogLayout l = Layout();
    EXPECT_EQ(WindowHeight(d), l.m_shortHeight);
    Click(d, Centre(l.m_modeButtons[1]));
    EXPECT_EQ(GetCurvesEditor()->GetMode(), CURVE_MODE_THREE_POINT);
    EXPECT_EQ(WindowHeight(d), l.m_tallHeight);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(HarnessItemText(d, CURVES_INPUT_FIRST + i), std::to_string(25 * i));
        EXPECT_EQ(HarnessItemText(d, CURVES_OUTPUT_FIRST + i), std::to_string(25 * i));
    }
    Type(d, 10, "30");
    EXPECT_EQ(Nodes(0)[2], std::make_pair(48, 80));
    Type(d, 10, "27");
    EXPECT_EQ(Nodes(0)[2], std::make_pair(48, 80)) << "x 43 is closer than 6 to node 1";
    Type(d, 15, "75");
    EXPECT_EQ(Nodes(0)[2], std::make_pair(48, 40));
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(HarnessSaveScreenshot("screenshots/curves_dialog_tall.png"));
    EXPECT_EQ(Table(0, 255), 255);

    // An arrow steps its node by one percent: up over Input box 1 takes node 1 from 25 to 26.
    Click(d, Centre(l.m_inputUp[1]));
    EXPECT_EQ(HarnessItemText(d, 9).empty(), false);
    const int stepped = std::stoi(HarnessItemText(d, 9));
    EXPECT_GE(stepped, 26);
    EXPECT_EQ(Nodes(0)[1].first, static_cast<int>(stepped * 160 / 100));
    // Down under node 0's Input box at 0 is refused: the box keeps 0.
    Click(d, Centre(l.m_inputDown[0]));
    EXPECT_EQ(HarnessItemText(d, 8), "0");
    EXPECT_EQ(Nodes(0)[0], std::make_pair(0, 160));

    // Any other mode button gives the short form and resets every curve.
    Click(d, Centre(l.m_modeButtons[0]));
    EXPECT_EQ(WindowHeight(d), l.m_shortHeight);
    EXPECT_EQ(Nodes(0), (std::vector<std::pair<int, int>>{{0, 160}, {160, 0}}));
}

TEST_F(CurvesDialogTest, AModeOneDragPlacesANodeAndOkRecordsTheTablesOnce)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    DragInGraph(d, CIntPoint(80, 80), CIntPoint(80, 40));
    EXPECT_EQ(Nodes(0), (std::vector<std::pair<int, int>>{{0, 160}, {80, 40}, {160, 0}}));
    EXPECT_EQ(Table(0, 64), 107);
    EXPECT_EQ(Table(0, 128), 192);
    EXPECT_EQ(Table(0, 192), 230);
    EXPECT_GE(m_shell.m_previewUpdates, 1);
    EXPECT_STREQ(GetCurvesEditor()->GetInputReadout(), "50");
    EXPECT_STREQ(GetCurvesEditor()->GetOutputReadout(), "75");

    // Dropped outside its strip, the node is deleted; an end node only moves.
    DragInGraph(d, CIntPoint(80, 40), CIntPoint(155, 40));
    EXPECT_EQ(Nodes(0), (std::vector<std::pair<int, int>>{{0, 160}, {160, 0}}));
    DragInGraph(d, CIntPoint(2, 160), CIntPoint(300, 100));
    EXPECT_EQ(Nodes(0).size(), 2u) << "the first node cannot be deleted";
    EXPECT_EQ(Nodes(0)[0], std::make_pair(152, 100)) << "held inside its bounds";
    DragInGraph(d, CIntPoint(152, 100), CIntPoint(0, 160));
    DragInGraph(d, CIntPoint(80, 80), CIntPoint(80, 40));

    m_document->GetComposition()->MarkObjectsModified(0);
    const int applies = m_shell.m_channelTableApplies;
    HarnessPressOk(d);
    HarnessPumpUntilIdle();
    EXPECT_EQ(GetCurvesDialog(), nullptr);
    EXPECT_EQ(m_shell.m_channelTableApplies, applies + 1) << "the tables recorded once on OK";
    EXPECT_EQ(m_shell.m_previewEnds, std::vector<int>{1}) << "the preview's step taken back";
    EXPECT_EQ(m_object->IsModified(), 1) << "the edit begins on OK";
}

TEST_F(CurvesDialogTest, AShiftDragFarUpMapsEveryInputToWhite)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    Click(d, Centre(Layout().m_modeButtons[2]));
    EXPECT_EQ(GetCurvesEditor()->GetMode(), CURVE_MODE_SHIFT);
    DragInGraph(d, CIntPoint(80, 150), CIntPoint(80, -100));
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(Table(0, v), 255) << v;
    EXPECT_EQ(Nodes(0)[0].second, 160 - 250);
}

TEST_F(CurvesDialogTest, TheWholeCurveModesFollowTheDragsDifference)
{
    struct Case
    {
        int mode;
        CIntPoint from, to;
        std::vector<std::pair<int, int>> nodes;
        int at255;
    };
    const std::vector<Case> cases = {
        // Shift: every node by dy.
        {CURVE_MODE_SHIFT, {80, 80}, {80, 100}, {{0, 180}, {160, 20}}, 223},
        // Slope: the last node by dx + dy; (160 - 40) x 255 / 160 = 191.
        {CURVE_MODE_SLOPE, {80, 80}, {90, 110}, {{0, 160}, {160, 40}}, 191},
        // S-curve: the second node up by dy, the fourth down by it.
        {CURVE_MODE_S_CURVE, {80, 80}, {80, 100},
         {{0, 160}, {40, 100}, {80, 80}, {120, 60}, {160, 0}}, 255},
    };
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    for (const Case& c : cases)
    {
        Click(d, Centre(Layout().m_modeButtons[c.mode - 1]));
        ASSERT_EQ(GetCurvesEditor()->GetMode(), c.mode);
        DragInGraph(d, c.from, c.to);
        EXPECT_EQ(Nodes(0), c.nodes) << c.mode;
        EXPECT_EQ(Table(0, 255), c.at255) << c.mode;
        EXPECT_EQ(Table(0, 0), 0) << c.mode;
        EXPECT_EQ(Nodes(1).size(), c.nodes.size()) << "every entry reset for the mode";
    }
}

TEST_F(CurvesDialogTest, TheBlackPointButtonMovesTheChannelCurvesToThePickedColour)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    const CCurvesDialogLayout l = Layout();
    Click(d, Centre(l.m_blackPoint));
    EXPECT_EQ(GetCurvesEditor()->GetPickMode(), CURVE_PICK_BLACK);
    int cursor = 0;
    CurvesCursorCallback(&cursor);
    EXPECT_EQ(cursor, 34);
    ASSERT_NE(m_colors.m_pick, nullptr);
    m_colors.m_pick(COLOR_MODE_RGB, CColor(51, 0, 0, 0), CColor(), 1);
    EXPECT_EQ(Nodes(1), (std::vector<std::pair<int, int>>{{32, 160}, {160, 0}}));
    EXPECT_EQ(Table(1, 51), 0);
    EXPECT_EQ(Table(1, 52), 1);
    EXPECT_EQ(Table(1, 128), 96);
    EXPECT_EQ(Nodes(0), (std::vector<std::pair<int, int>>{{0, 160}, {160, 0}}));

    Click(d, Centre(l.m_whitePoint));
    EXPECT_EQ(GetCurvesEditor()->GetPickMode(), CURVE_PICK_WHITE);
    CurvesCursorCallback(&cursor);
    EXPECT_EQ(cursor, 36);
    // Elsewhere: no pick mode, and a hovering sample only marks the curve.
    Click(d, CIntPoint(250, 20));
    EXPECT_EQ(GetCurvesEditor()->GetPickMode(), CURVE_PICK_NONE);
    m_colors.m_pick(COLOR_MODE_RGB, CColor(200, 0, 0, 0), CColor(), 1);
    EXPECT_TRUE(GetCurvesEditor()->IsSampleMarkShown());
    EXPECT_EQ(Nodes(1)[1], std::make_pair(160, 0)) << "nothing moves without a point button";

    // The channel list makes the green entry current.
    SendDlgItemMessageA(d, CURVES_CHANNEL, CB_SETCURSEL, 2, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(CURVES_CHANNEL, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, CURVES_CHANNEL)));
    EXPECT_EQ(GetCurvesEditor()->GetEntry(), 2);
}

TEST_F(CurvesDialogTest, SaveWritesTheCurvesAndLoadBringsThemBackOrRefusesADamagedFile)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    DragInGraph(d, CIntPoint(80, 80), CIntPoint(80, 40));
    const std::string path = m_folder.File("bent.crv");
    m_colors.m_choice = path;
    HarnessClickItem(d, CURVES_SAVE);
    HarnessPumpUntilIdle();
    const kiln_test::Bytes saved = kiln_test::ReadFileBytes(path);
    ASSERT_EQ(saved.size(), 8u + 4 + 24 + 3 * 20);
    EXPECT_EQ(kiln_test::Bytes(saved.begin(), saved.begin() + 36),
              (kiln_test::Bytes{0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 160,
                                0, 0, 0, 80, 0, 0, 0, 40, 0, 0, 0, 160, 0, 0, 0, 0}));

    // Mode 2 resets the curves; Load gives them back with mode 1 and its short form.
    const CCurvesDialogLayout l = Layout();
    Click(d, Centre(l.m_modeButtons[1]));
    ASSERT_EQ(GetCurvesEditor()->GetMode(), CURVE_MODE_THREE_POINT);
    HarnessClickItem(d, CURVES_LOAD);
    HarnessPumpUntilIdle();
    EXPECT_EQ(GetCurvesEditor()->GetMode(), CURVE_MODE_FREE);
    EXPECT_EQ(Nodes(0), (std::vector<std::pair<int, int>>{{0, 160}, {80, 40}, {160, 0}}));
    EXPECT_EQ(Table(0, 128), 192);
    EXPECT_EQ(WindowHeight(d), l.m_shortHeight);

    // A damaged file changes nothing.
    kiln_test::Bytes damaged = saved;
    damaged[15] = 200; // the first node's x outside the graph
    const std::string bad = m_folder.File("bad.crv");
    ASSERT_TRUE(kiln_test::WriteFileBytes(bad, damaged));
    m_colors.m_choice = bad;
    HarnessClickItem(d, CURVES_LOAD);
    HarnessPumpUntilIdle();
    EXPECT_EQ(Nodes(0), (std::vector<std::pair<int, int>>{{0, 160}, {80, 40}, {160, 0}}));
    // A cancelled file dialog changes nothing either.
    m_colors.m_choice.clear();
    HarnessClickItem(d, CURVES_LOAD);
    HarnessPumpUntilIdle();
    EXPECT_EQ(GetCurvesEditor()->GetMode(), CURVE_MODE_FREE);
    EXPECT_EQ(m_colors.m_asked, (std::vector<int>{141, 140, 140, 140}));
}

TEST_F(CurvesDialogTest, AnIndexedDocumentOrOneWithoutObjectsBeepsAndOpensNothing)
{
    DocumentPtr empty = MakeDocument(100, 100);
    m_shell.m_document = empty.get();
    const std::size_t beeps = HarnessBeepLog().size();
    EXPECT_EQ(ShowCurvesDialog(m_shell.m_window), 1);
    EXPECT_EQ(GetCurvesDialog(), nullptr);
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
    m_shell.m_document = m_document.get();
}
