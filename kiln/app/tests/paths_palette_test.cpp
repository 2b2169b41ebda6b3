// The Paths and Mask palettes in the running program: rows that follow the pen, the row drags
// and the palette menu on a document window, the path file, the selection from a path, and
// Select Auto by the Mask palette's colours.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/name_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/mask_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kiln_test::Drag;

namespace
{

CComposition* Active()
{
    CImageDocument* document = g_app ? g_app->GetActiveDocument() : nullptr;
    return document ? document->GetComposition() : nullptr;
}

// The palettes of these tests, in a group window of their own unless the start made them.
class CTestPalettes
{
public:
    CTestPalettes()
    {
        CPaletteSet& set = GetPalettes();
        if (!set.paths)
        {
            m_pathsGroup = new CPaletteGroupWindow(CIntRect(760, 40, 970, 194), true);
            set.paths = new CPathsPalette(ID_WINDOW_PATHS);
            m_pathsGroup->AddPalette(set.paths);
        }
        if (!set.tools)
        {
            m_toolsGroup = new CPaletteGroupWindow(CIntRect(700, 300, 760, 700), true);
            set.tools = new CToolsPalette(11301);
            m_toolsGroup->AddPalette(set.tools);
        }
        if (!set.mask)
        {
            m_maskGroup = new CPaletteGroupWindow(CIntRect(760, 200, 970, 342), true);
            set.mask = new CMaskPalette(ID_WINDOW_MASK);
            m_maskGroup->AddPalette(set.mask);
        }
        set.paths->ShowAsFrontTab();
        set.mask->ShowAsFrontTab();
        w32::HarnessPumpUntilIdle();
    }
    ~CTestPalettes()
    {
        CPaletteSet& set = GetPalettes();
        if (m_pathsGroup)
        {
            set.paths = nullptr;
            delete m_pathsGroup;
        }
        if (m_toolsGroup)
        {
            set.tools = nullptr;
            delete m_toolsGroup;
        }
        if (m_maskGroup)
        {
            set.mask = nullptr;
            delete m_maskGroup;
        }
    }
    CPathsPalette* Paths() const { return GetPalettes().paths; }
    CMaskPalette* Mask() const { return GetPalettes().mask; }
    CToolsPalette* Tools() const { return GetPalettes().tools; }

private:
    CPaletteGroupWindow* m_pathsGroup = nullptr;
    CPaletteGroupWindow* m_toolsGroup = nullptr;
    CPaletteGroupWindow* m_maskGroup = nullptr;
};

CIntPoint ScreenOf(CPaletteBase* palette, CIntPoint p)
{
    return palette->GetHostWindow()->ClientToScreenPoint(p);
}

void ClickAt(CPaletteBase* palette, CIntPoint p)
{
    w32::HarnessAdvanceClock(GetDoubleClickTime() + 1);
    const CIntPoint s = ScreenOf(palette, p);
    w32::HarnessClick(s.x, s.y);
    w32::HarnessPumpUntilIdle();
}

// A press at `from`, moves in steps to `to`, the release there; long enough after the last
// press not to make a double click with it.
void DragAt(CPaletteBase* palette, CIntPoint from, CIntPoint to)
{
    w32::HarnessAdvanceClock(GetDoubleClickTime() + 1);
    const CIntPoint a = ScreenOf(palette, from);
    const CIntPoint b = ScreenOf(palette, to);
    w32::HarnessMouseMove(a.x, a.y);
    w32::HarnessMouseDown(a.x, a.y);
    for (int i = 1; i <= 8; ++i)
        w32::HarnessMouseMove(a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8);
    w32::HarnessMouseMove(b.x, b.y);
    w32::HarnessMouseUp(b.x, b.y);
    w32::HarnessPumpUntilIdle();
}

// The palette menu's item (1-based) chosen by the keyboard after a click on its arrow.
void ChooseMenuItem(CPathsPalette* palette, int item)
{
    const CIntPoint arrow = palette->GetControl(PATHS_MENU_BUTTON)->GetBounds().TopLeft();
    const CIntPoint s = ScreenOf(palette, arrow + CIntPoint(8, 12));
    w32::HarnessAdvanceClock(GetDoubleClickTime() + 1);
    w32::HarnessClick(s.x, s.y);
    w32::HarnessKeyPress(VK_DOWN, item);
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
}

std::string MenuText(CPathsPalette* palette, int item)
{
    char text[64] = "";
    GetMenuStringA(palette->GetMenu()->GetHandle(), static_cast<UINT>(item - 1), text,
                   sizeof(text), MF_BYPOSITION);
    return text;
}

bool MenuEnabled(CPathsPalette* palette, int item)
{
    return (GetMenuState(palette->GetMenu()->GetHandle(), static_cast<UINT>(item - 1),
                         MF_BYPOSITION) &
            MF_GRAYED) == 0;
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    CPathPaletteCommands& commands = GetPathPaletteCommands();
    for (int i = 0; i < commands.GetPathCount(); ++i)
        names.push_back(commands.GetPathName(i));
    return names;
}

// A point inside row i of the palette (rows from the first path).
CIntPoint RowPoint(CPathsPalette* palette, int row)
{
    const CIntRect r = palette->GetRowRect(row);
    return CIntPoint(r.left + 100, r.top + 19);
}

std::vector<CRealPoint> Anchors(const CPathCollection* collection)
{
    std::vector<CRealPoint> points;
    const CPath* path = collection ? collection->GetPath(0) : nullptr;
    for (int i = 0; path && i < path->GetCount(); ++i)
        points.push_back(path->GetAnchor(i)->GetAnchor());
    return points;
}

class PathsPaletteTest : public kiln_test::CProgramSessionTest
{
protected:
    CDocumentWindow* Open(int mode = COLOR_MODE_RGB) { return OpenWhiteImage(mode); }
    // The palette menu's Load on the file, the path options accepted as they come.
    void LoadThroughMenu(const std::string& file, const std::unique_ptr<CTestPalettes>& palettes)
    {
        AnswerFileDialog(file);
        WhenIdle(
            [&palettes]
            {
                w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d)
                                              { w32::HarnessPressOk(d.m_hwnd); });
                palettes->Paths()->OnMenuCommand(PATHS_MENU_LOAD);
            });
    }
    // The step with the palettes shown and a white RGB image open.
    void RunWithPaths(const std::function<void(CPathsPalette*, CDocumentWindow*)>& step)
    {
        RunWith([&] {
            CTestPalettes palettes;
            CPathsPalette* paths = palettes.Paths();
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            step(paths, w);
        });
    }
    static CIntPoint At(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    static void Click(CDocumentWindow* w, CIntPoint p) { Drag(w, p, {}); }
    // Pen clicks through the image points, into the current path (a new one without).
    static void Pen(CDocumentWindow* w, const std::vector<CIntPoint>& points)
    {
        g_app->SetCurrentTool(TOOLNO_PEN);
        for (CIntPoint p : points)
            Click(w, At(w, p.x, p.y));
    }
    // A selected object of the document's mode over the whole image.
    static CObjectLayer* AddObject(CComposition* c)
    {
        auto* object = new CObjectLayer(400, 300, c->GetColorMode(),
                                        MakeWhiteColor(c->GetColorMode()),
                                        GetModeChannelCount(c->GetColorMode()), 3, 0);
        EXPECT_TRUE(object->IsValid());
        EXPECT_EQ(c->AddObject(object, CIntPoint()), 1);
        object->SetSelected(1);
        return object;
    }
    static int MaskAt(CObjectLayer* object, int x, int y)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, 0));
        return kiln_test::LevelPixel(object->GetLevel0(), x, y, -1);
    }
};

TEST_F(PathsPaletteTest, RowsFollowThePathsThePenMakes)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        paths->RefreshList();
        w32::HarnessPumpUntilIdle();
        EXPECT_TRUE(Names().empty());
        EXPECT_EQ(paths->GetSize(), CIntPoint(210, 154));
        // A document without paths: New and Load only.
        EXPECT_TRUE(MenuEnabled(paths, 1));
        EXPECT_FALSE(MenuEnabled(paths, 2));
        EXPECT_TRUE(MenuEnabled(paths, 4));
        EXPECT_FALSE(MenuEnabled(paths, 7));

        Pen(w, {{100, 100}, {200, 100}, {200, 200}});
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Path 1"}));
        EXPECT_EQ(GetPathPaletteCommands().GetCurrentPathIndex(), 0);
        for (int item = 1; item <= 7; ++item)
            EXPECT_TRUE(MenuEnabled(paths, item)) << item;
        EXPECT_EQ(MenuText(paths, 7), "Make Clipping Path");
        // The current row is framed in the highlight and filled with the face; its thumbnail
        // frame is black.
        const CIntRect row = paths->GetRowRect(0);
        EXPECT_EQ(row, CIntRect(0, 83, 194, 121));
        const CIntPoint edge = ScreenOf(paths, CIntPoint(1, row.top));
        const CIntPoint inside = ScreenOf(paths, CIntPoint(4, row.top + 10));
        const CIntPoint frame = ScreenOf(paths, CIntPoint(7, row.top + 10));
        EXPECT_EQ(w32::HarnessScreenPixel(edge.x, edge.y), g_uiHighlightColor);
        EXPECT_EQ(w32::HarnessScreenPixel(inside.x, inside.y), g_uiFaceColor);
        EXPECT_EQ(w32::HarnessScreenPixel(frame.x, frame.y), RGB(0, 0, 0));
        // Below the last row the list is the highlight.
        const CIntPoint below = ScreenOf(paths, CIntPoint(4, row.top + 45));
        EXPECT_EQ(w32::HarnessScreenPixel(below.x, below.y), g_uiHighlightColor);

        // A click below the rows leaves no path current; a click on the row selects it again.
        ClickAt(paths, CIntPoint(100, 140));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), -1);
        EXPECT_FALSE(MenuEnabled(paths, 2));
        ClickAt(paths, RowPoint(paths, 0));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 0);

        // The new-path box adds an empty path and makes it current; the pen then draws into it.
        ClickAt(paths, CIntPoint(45, 71));
        EXPECT_EQ(Names(), (std::vector<std::string>{"Path 1", "Path 2"}));
        EXPECT_EQ(GetPathPaletteCommands().GetCurrentPathIndex(), 1);
        Pen(w, {{50, 50}, {80, 60}});
        EXPECT_EQ(Anchors(Active()->GetPathList()->GetAt(1)),
                  (std::vector<CRealPoint>{{50, 50}, {80, 60}}));
        EXPECT_EQ(Active()->GetPathList()->GetAt(0)->GetPath(0)->GetCount(), 3);
        ClickAt(paths, RowPoint(paths, 0));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 0);
        EXPECT_EQ(paths->GetSize(), CIntPoint(210, 2 * 39 + 82));
    });
}

TEST_F(PathsPaletteTest, DeletingTheFirstOfThreePathsLeavesNoneCurrentAndUndoes)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        for (int i = 0; i < 3; ++i)
        {
            GetPathPaletteCommands().NewPath();
            Pen(w, {{10 + 50 * i, 10}, {40 + 50 * i, 40}});
        }
        paths->RefreshList();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Path 1", "Path 2", "Path 3"}));
        ClickAt(paths, RowPoint(paths, 0));
        ASSERT_EQ(Active()->GetCurrentPathIndex(), 0);
        ChooseMenuItem(paths, 2); // Delete Path
        EXPECT_EQ(Active()->GetPathList()->GetCount(), 2);
        EXPECT_EQ(Active()->GetCurrentPathIndex(), -1);
        EXPECT_EQ(Anchors(Active()->GetPathList()->GetAt(0)),
                  (std::vector<CRealPoint>{{60, 10}, {90, 40}}));
        EXPECT_FALSE(MenuEnabled(paths, 2));

        // The document's undo puts the path back in its place, current again.
        g_app->RouteCommand(ID_EDIT_UNDO);
        EXPECT_EQ(Active()->GetPathList()->GetCount(), 3);
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 0);
        EXPECT_EQ(Anchors(Active()->GetPathList()->GetAt(0)),
                  (std::vector<CRealPoint>{{10, 10}, {40, 40}}));
        EXPECT_TRUE(MenuEnabled(paths, 2));
    });
}

TEST_F(PathsPaletteTest, RowDragsDuplicateDeleteAndDoNothingOverAnotherRow)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        Pen(w, {{20, 20}, {120, 20}});
        GetPathPaletteCommands().RenameCurrentPath("outline");
        GetPathPaletteCommands().NewPath();
        Pen(w, {{30, 200}, {90, 250}});
        paths->RefreshList();
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(Names(), (std::vector<std::string>{"outline", "Path 2"}));

        // Row 0 onto the new-path box: a copy with the name and the anchors, made current.
        DragAt(paths, RowPoint(paths, 0), CIntPoint(45, 71));
        EXPECT_EQ(Names(), (std::vector<std::string>{"outline", "Path 2", "outline"}));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 2);
        EXPECT_EQ(Anchors(Active()->GetPathList()->GetAt(2)),
                  (std::vector<CRealPoint>{{20, 20}, {120, 20}}));
        EXPECT_NE(Active()->GetPathList()->GetAt(2), Active()->GetPathList()->GetAt(0));
        // The drop boxes are drop targets only outside drags again.
        EXPECT_FALSE(paths->GetControl(PATHS_DELETE_BOX)->IsFocusable());
        EXPECT_FALSE(paths->GetControl(PATHS_MAKE_SELECTION_BOX)->IsFocusable());

        // Row 1 onto row 0 changes nothing.
        DragAt(paths, RowPoint(paths, 1), RowPoint(paths, 0) + CIntPoint(0, 5));
        EXPECT_EQ(Names(), (std::vector<std::string>{"outline", "Path 2", "outline"}));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 1);

        // Row 1 onto the waste bin deletes it.
        DragAt(paths, RowPoint(paths, 1), CIntPoint(75, 71));
        EXPECT_EQ(Names(), (std::vector<std::string>{"outline", "outline"}));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 0);
    });
}

TEST_F(PathsPaletteTest, TheClippingItemReadsRemoveOnlyWhileTheClippingPathIsCurrent)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        Pen(w, {{20, 20}, {120, 20}});
        GetPathPaletteCommands().NewPath();
        Pen(w, {{30, 200}, {90, 250}});
        paths->RefreshList();
        ClickAt(paths, RowPoint(paths, 0));
        ChooseMenuItem(paths, 7);
        EXPECT_EQ(Active()->GetClippingPathIndex(), 0);
        EXPECT_EQ(MenuText(paths, 7), "Remove Clipping Path");
        ClickAt(paths, RowPoint(paths, 1));
        EXPECT_EQ(MenuText(paths, 7), "Make Clipping Path");
        // Making another path the clipping path moves it there.
        ChooseMenuItem(paths, 7);
        EXPECT_EQ(Active()->GetClippingPathIndex(), 1);
        EXPECT_EQ(MenuText(paths, 7), "Remove Clipping Path");
        ChooseMenuItem(paths, 7);
        EXPECT_EQ(Active()->GetClippingPathIndex(), -1);
        EXPECT_EQ(MenuText(paths, 7), "Make Clipping Path");
        // Deleting the clipping path leaves none.
        ChooseMenuItem(paths, 7);
        ChooseMenuItem(paths, 2);
        EXPECT_EQ(Active()->GetClippingPathIndex(), -1);
    });
}

TEST_F(PathsPaletteTest, SavingToOutlinePthNamesThePathAndLoadingReadsItBack)
{
    const std::string file = m_files / "outline.pth";
    std::unique_ptr<CTestPalettes> palettes;
    std::vector<std::string> namesAfterSave, namesAfterLoad;
    std::vector<CRealPoint> loaded, reloaded;
    int rereadOk = -1;
    std::string rereadName;
    WhenIdle(
        [&]
        {
            palettes = std::make_unique<CTestPalettes>();
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            Pen(w, {{100, 100}, {200, 100}, {200, 200}});
            palettes->Paths()->RefreshList();
        });
    AnswerFileDialog(file);
    WhenIdle([&] { palettes->Paths()->OnMenuCommand(PATHS_MENU_SAVE); });
    WhenIdle([&] { namesAfterSave = Names(); });
    // The path options keep the document's resolution.
    LoadThroughMenu(file, palettes);
    WhenIdle(
        [&]
        {
            namesAfterLoad = Names();
            loaded = Anchors(Active() ? Active()->GetCurrentPathEntry() : nullptr);
            // The plain path-file reader takes the record at 72 pixels per inch.
            CPathCollection reread;
            rereadOk = reread.ReadPathFile(file.c_str());
            rereadName = reread.GetName() ? reread.GetName() : "";
            reloaded = Anchors(&reread);
            CloseAllDocumentWindows();
            palettes.reset();
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_GE(m_dialogNames.size(), 1u);
    EXPECT_EQ(m_dialogNames[0], "Path 1");
    EXPECT_EQ(namesAfterSave, (std::vector<std::string>{"outline.pth"}));
    EXPECT_EQ(namesAfterLoad, (std::vector<std::string>{"outline.pth", "outline.pth"}));
    // The record keeps whole units at the document's 300 pixels per inch: 100 x 300 / 72 is
    // kept as 416 and reads back as 416 x 72 / 300 = 99.84, 200 as 833 and 199.92.
    const std::vector<CRealPoint> expected{{99.84, 99.84}, {199.92, 99.84}, {199.92, 199.92}};
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(loaded[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(loaded[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(rereadOk, 1);
    EXPECT_EQ(rereadName, "outline.pth");
    EXPECT_EQ(reloaded, (std::vector<CRealPoint>{{416, 416}, {833, 416}, {833, 833}}));
}

TEST_F(PathsPaletteTest, ADoubleClickedRowIsRenamedThroughTheNameDialog)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        Pen(w, {{20, 20}, {120, 20}});
        GetPathPaletteCommands().NewPath();
        paths->RefreshList();
        std::string caption, proposed;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                caption = d.m_caption;
                proposed = w32::HarnessItemText(d.m_hwnd, NAME_DIALOG_EDIT);
                w32::HarnessTypeIntoItem(d.m_hwnd, NAME_DIALOG_EDIT, "border");
                w32::HarnessPressOk(d.m_hwnd);
            });
        const CIntPoint s = ScreenOf(paths, RowPoint(paths, 0));
        w32::HarnessDoubleClick(s.x, s.y);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(caption, "Rename Path");
        EXPECT_EQ(proposed, "Path 1");
        EXPECT_EQ(Names(), (std::vector<std::string>{"border", "Path 2"}));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 0);
    });
}

TEST_F(PathsPaletteTest, ThePenButtonsSetTheToolAndTheToolsPalettesButton)
{
    RunWith([&] {
        CTestPalettes palettes;
        CPathsPalette* paths = palettes.Paths();
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_SELECT);
        ClickAt(paths, CIntPoint(20, 45));
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_PEN);
        EXPECT_EQ(palettes.Tools()->GetCurrentButton(), 28) << "the Tools palette's pen";
        EXPECT_EQ(paths->GetPressedToolButton(), PATHS_PEN_BUTTON);
        EXPECT_EQ(paths->GetControl(PATHS_PEN_BUTTON)->GetValue(), 1);
        ClickAt(paths, CIntPoint(43, 45));
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_PEN_SELECT);
        EXPECT_EQ(palettes.Tools()->GetCurrentButton(), -1) << "no Tools button pressed";
        EXPECT_EQ(paths->GetControl(PATHS_PEN_BUTTON)->GetValue(), 0);
        EXPECT_EQ(paths->GetControl(PATHS_SELECT_TOOL_BUTTON)->GetValue(), 1);
        // Another tool chosen elsewhere releases both.
        paths->SyncToolButtons(TOOLNO_BRUSH);
        EXPECT_EQ(paths->GetPressedToolButton(), -1);
        EXPECT_EQ(paths->GetControl(PATHS_SELECT_TOOL_BUTTON)->GetValue(), 0);
        paths->SyncToolButtons(TOOLNO_PEN);
        EXPECT_EQ(paths->GetControl(PATHS_PEN_BUTTON)->GetValue(), 1);
        // The keys: P chooses the pen with its button, B the brush without any.
        paths->SyncToolButtons(-1);
        w->OnKey(LetterKey('P'), 0);
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_PEN);
        EXPECT_EQ(paths->GetPressedToolButton(), PATHS_PEN_BUTTON);
        w->OnKey(LetterKey('B'), 0);
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_BRUSH);
        EXPECT_EQ(paths->GetPressedToolButton(), -1);
        EXPECT_EQ(paths->GetControl(PATHS_PEN_BUTTON)->GetValue(), 0);
    });
}

TEST_F(PathsPaletteTest, NodeButtonsFollowAndSetTheSelectedAnchorsKind)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        // A pen drag gives the middle anchor handles.
        g_app->SetCurrentTool(TOOLNO_PEN);
        Click(w, At(w, 100, 100));
        const CIntPoint p = At(w, 200, 100);
        Drag(w, p, {p + CIntPoint(5, 0), p + CIntPoint(30, 20), p + CIntPoint(30, 20)});
        Click(w, At(w, 300, 100));
        CPath* path = Active()->GetCurrentPathEntry()->GetPath(0);
        ASSERT_EQ(path->GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            path->GetAnchor(i)->SetSelected(i == 1);
        CAnchorPoint* anchor = path->GetAnchor(1);
        ASSERT_EQ(anchor->GetOutHandle(), CRealPoint(30, 20));
        auto state = [&](int id)
        { return static_cast<CBitmapButton*>(paths->GetControl(id))->GetState(); };

        anchor->SetKind(ANCHOR_SYMMETRICAL);
        path->GetAnchor(2)->SetKind(ANCHOR_SYMMETRICAL);
        ClickAt(paths, CIntPoint(92 + 5, 35 + 5));
        EXPECT_EQ(anchor->GetKind(), ANCHOR_CUSP);
        EXPECT_EQ(path->GetAnchor(2)->GetKind(), ANCHOR_SYMMETRICAL) << "not selected";
        paths->UpdateNodeButtons();
        EXPECT_EQ(state(PATHS_CUSP_BUTTON), 1);
        EXPECT_EQ(state(PATHS_SMOOTH_BUTTON), 0);
        // A cusp's handles move on their own: turn the in-handle away, then make it smooth.
        anchor->SetInHandle(CRealPoint(10, 50));
        ClickAt(paths, CIntPoint(69 + 5, 35 + 5));
        EXPECT_EQ(anchor->GetKind(), ANCHOR_SYMMETRICAL);
        EXPECT_EQ(state(PATHS_CUSP_BUTTON), 0);
        paths->UpdateNodeButtons();
        EXPECT_EQ(state(PATHS_SMOOTH_BUTTON), 1);
        EXPECT_EQ(state(PATHS_CUSP_BUTTON), 0);
        // The out-handle turns opposite the in-handle (10, 50) keeping its length sqrt(1300):
        // -(10, 50) x sqrt(1300) / sqrt(2600) = -(10, 50) / sqrt(2).
        const CRealPoint out = anchor->GetOutHandle();
        EXPECT_NEAR(out.x, -10 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(out.y, -50 / std::sqrt(2.0), 1e-9);
        EXPECT_EQ(anchor->GetInHandle(), CRealPoint(10, 50));
    });
}

TEST_F(PathsPaletteTest, TheStoredPlaceSnapsTheHeightAndKeepsTheWidth)
{
    RunWith([&] {
        struct Case
        {
            int width, height;
            CIntPoint restored;
        };
        for (const Case c : {Case{150, 100, {210, 160}}, Case{300, 200, {300, 238}},
                             Case{210, 161, {210, 199}}, Case{210, 40, {210, 160}}})
        {
            WriteSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_SIZE_X, c.width);
            WriteSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_SIZE_Y, c.height);
            auto* group = new CPaletteGroupWindow(CIntRect(760, 40, 970, 194), true);
            auto* palette = new CPathsPalette(ID_WINDOW_PATHS);
            CPaletteGroupWindow* groups[1] = {group};
            palette->RestorePlace(groups, 1);
            EXPECT_EQ(palette->GetContainer()->GetSize(), c.restored) << c.height;
            EXPECT_EQ(palette->GetControl(PATHS_MENU_BUTTON)->GetPosition(),
                      CIntPoint(c.restored.x - 15, 28));
            delete group;
        }
        EXPECT_EQ(CPathsPalette::SnapHeight(CIntPoint(210, 100)), CIntPoint(210, 160));
        EXPECT_EQ(CPathsPalette::SnapHeight(CIntPoint(210, 200)), CIntPoint(210, 238));
        EXPECT_EQ(CPathsPalette::SnapHeight(CIntPoint(210, 238)), CIntPoint(210, 238));
    });
}

TEST_F(PathsPaletteTest, SelectFromPathMasksTheObjectInsideTheClosedPathAndUndoes)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow* w) {
        CObjectLayer* object = AddObject(w->GetComposition());
        Pen(w, {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}});
        ASSERT_TRUE(Active()->GetCurrentPathEntry()->GetPath(0)->IsClosed());
        paths->RefreshList();
        EXPECT_EQ(MaskAt(object, 150, 150), -2) << "no mask yet";
        ChooseMenuItem(paths, 5);
        const int inside = MaskAt(object, 150, 150);
        const int outside = MaskAt(object, 20, 20);
        EXPECT_NE(inside, -2);
        EXPECT_NE(inside, outside);
        EXPECT_EQ(outside, MaskAt(object, 300, 250));
        EXPECT_EQ(inside, MaskAt(object, 110, 190));
        g_app->RouteCommand(ID_EDIT_UNDO);
        EXPECT_EQ(MaskAt(object, 150, 150), -2) << "undone";
    });
}

TEST_F(PathsPaletteTest, StrokePathPaintsAlongThePathWithTheCurrentBrushAndUndoes)
{
    std::unique_ptr<CTestPalettes> palettes;
    CObjectLayer* object = nullptr;
    std::vector<int> onPath, offPath;
    auto note = [&]
    {
        ASSERT_TRUE(object->UpdateLevel(0, 0, nullptr));
        onPath.push_back(kiln_test::LevelPixel(object->GetLevel0(), 60, 50, 0));
        offPath.push_back(kiln_test::LevelPixel(object->GetLevel0(), 60, 80, 0));
    };
    WhenIdle(
        [&]
        {
            palettes = std::make_unique<CTestPalettes>();
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            object = AddObject(w->GetComposition());
            kiln_test::SetLevelPixel(object->GetLevel0(), 60, 50, 0, 255);
            kiln_test::SetLevelPixel(object->GetLevel0(), 60, 80, 0, 255);
            Pen(w, {{20, 50}, {100, 50}});
            palettes->Paths()->RefreshList();
        });
    WhenIdle(note);
    WhenIdle([&] { ChooseMenuItem(palettes->Paths(), 6); });
    WhenIdle(note);
    WhenIdle([] { g_app->UpdateMenus(); });
    Command(ID_EDIT_UNDO);
    WhenIdle(note);
    WhenIdle(
        [&]
        {
            if (Active())
                Active()->MarkObjectsModified(0);
            CloseAllDocumentWindows();
            palettes.reset();
        });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(onPath.size(), 3u);
    EXPECT_EQ(onPath[0], 255);
    EXPECT_LT(onPath[1], 255) << "the stroke covers the path";
    EXPECT_EQ(offPath[1], 255) << "and nothing 30 pixels away";
    EXPECT_EQ(onPath[2], 255) << "undone";
}

TEST_F(PathsPaletteTest, SelectAutoTakesTheMaskPalettesColoursToleranceAndFeather)
{
    RunWith([&] {
        CTestPalettes palettes;
        CMaskPalette* mask = palettes.Mask();
        CDocumentWindow* w = Open(COLOR_MODE_GRAY);
        ASSERT_NE(w, nullptr);
        CObjectLayer* object = AddObject(w->GetComposition());
        kiln_test::SetLevelPixel(object->GetLevel0(), 5, 5, 0, 255);
        ASSERT_EQ(kiln_test::LevelPixel(object->GetLevel0(), 5, 5, 0), 255);
        // Mask colour 1 is the RGB grey 245, switched on by its check box.
        mask->GetMaskSwatch(0)->SetColor(COLOR_MODE_RGB, CColor(245, 245, 245, 0));
        ClickAt(mask, CIntPoint(19, 64));
        ASSERT_TRUE(mask->HasMaskColors());
        g_app->RefreshMenus();
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_SELECT_AUTO));
        struct Case
        {
            const char* tolerance;
            const char* feather;
            int value;
        };
        // |255 - 245| x 50 / tolerance, then x feather / 100.
        for (const Case c : {Case{"50", "100", 10}, Case{"25", "100", 20}, Case{"25", "50", 10},
                             Case{"1", "100", 255}})
        {
            HWND host = mask->GetHostWindow()->GetHandle();
            w32::HarnessTypeIntoItem(host, MASK_TOLERANCE_FIELD, c.tolerance);
            w32::HarnessPumpUntilIdle();
            w32::HarnessTypeIntoItem(host, MASK_FEATHER_FIELD, c.feather);
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(g_app->RouteCommand(ID_SELECT_AUTO), 1);
            EXPECT_EQ(MaskAt(object, 5, 5), c.value) << c.tolerance << " " << c.feather;
        }
        g_app->RouteCommand(ID_EDIT_UNDO);
        EXPECT_EQ(MaskAt(object, 5, 5), 10) << "the last Auto undone";
    });
}


TEST_F(PathsPaletteTest, ARowDroppedOnAnotherDocumentsWindowCopiesThePathThere)
{
    RunWith([&] {
        CTestPalettes palettes;
        CPathsPalette* paths = palettes.Paths();
        CDocumentWindow* other = Open();
        ASSERT_NE(other, nullptr);
        // Side by side, clear of the palettes.
        MoveWindow(other->GetHandle(), 0, 0, 300, 300, TRUE);
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        MoveWindow(w->GetHandle(), 310, 0, 160, 300, TRUE);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(g_app->GetActiveDocument(), w->GetDocument());
        Pen(w, {{20, 20}, {120, 20}, {120, 90}});
        GetPathPaletteCommands().RenameCurrentPath("frame");
        paths->RefreshList();
        w32::HarnessPumpUntilIdle();
        const CIntPoint target =
            paths->GetHostWindow()->ScreenToClientPoint(other->ClientToScreenPoint(CIntPoint(100, 80)));
        DragAt(paths, RowPoint(paths, 0), target);
        EXPECT_EQ(g_app->GetActiveDocument(), other->GetDocument()) << "the target is active";
        CComposition* c = other->GetComposition();
        ASSERT_EQ(c->GetPathList()->GetCount(), 1);
        EXPECT_EQ(c->GetCurrentPathIndex(), 0);
        EXPECT_STREQ(c->GetPathList()->GetAt(0)->GetName(), "frame");
        EXPECT_EQ(Anchors(c->GetPathList()->GetAt(0)),
                  (std::vector<CRealPoint>{{20, 20}, {120, 20}, {120, 90}}));
        EXPECT_EQ(w->GetComposition()->GetPathList()->GetCount(), 1) << "the source keeps its own";
        EXPECT_EQ(Names(), (std::vector<std::string>{"frame"}));
    });
}

TEST_F(PathsPaletteTest, TheBrushPaintsTheMaskByTheMaskColoursInTheFastMaskMode)
{
    std::unique_ptr<CTestPalettes> palettes;
    CObjectLayer* object = nullptr;
    int maskBefore = 0, maskAfter = 0, colorAfter = 0;
    WhenIdle(
        [&]
        {
            palettes = std::make_unique<CTestPalettes>();
            CDocumentWindow* w = Open();
            ASSERT_NE(w, nullptr);
            object = AddObject(w->GetComposition());
            for (int x = 40; x <= 100; ++x)
                kiln_test::SetLevelPixel(object->GetLevel0(), x, 50, 0, 255);
            w->GetDocument()->SetMaskMode(1);
            CMaskPalette* mask = palettes->Mask();
            mask->GetMaskSwatch(0)->SetColor(COLOR_MODE_RGB, CColor(255, 255, 255, 0));
            ClickAt(mask, CIntPoint(19, 64));
            ASSERT_TRUE(mask->HasMaskColors());
            maskBefore = MaskAt(object, 70, 50);
            g_app->SetCurrentTool(TOOLNO_BRUSH);
            Drag(w, At(w, 50, 50), {At(w, 60, 50), At(w, 80, 50), At(w, 90, 50)});
        });
    WhenIdle(
        [&]
        {
            maskAfter = MaskAt(object, 70, 50);
            ASSERT_TRUE(UpdateLevelTiles(object, 0));
            colorAfter = kiln_test::LevelPixel(object->GetLevel0(), 70, 50, 0);
            if (Active())
                Active()->MarkObjectsModified(0);
            CloseAllDocumentWindows();
            palettes.reset();
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(maskBefore, -2) << "no mask before";
    EXPECT_NE(maskAfter, -2) << "the brush made the mask";
    EXPECT_EQ(colorAfter, 255) << "and left the colours alone";
}


TEST_F(PathsPaletteTest, ThePlaceKeysAndThePressedToolButtonAreWrittenAndReadBack)
{
    RunWith([&] {
        auto* group = new CPaletteGroupWindow(CIntRect(760, 40, 970, 250), true);
        auto* palette = new CPathsPalette(ID_WINDOW_PATHS);
        group->AddPalette(palette);
        palette->SetSize(CIntPoint(230, 199));
        WriteSettingRaw(IDS_KEY_TOOLBAR_CURRENT, "none");
        palette->SavePlace();
        char text[64] = "";
        ReadSettingRaw(text, IDS_KEY_TOOLBAR_CURRENT, "");
        EXPECT_STREQ(text, "none") << "no pen button pressed, nothing written";
        EXPECT_EQ(ReadSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_SIZE_X, 0), 230);
        EXPECT_EQ(ReadSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_SIZE_Y, 0), 199);
        EXPECT_EQ(ReadSettingInt(IDS_KEY_LINE_BOX_PLACE + PLACE_KEY_INDEX, -1), 0);
        palette->SyncToolButtons(TOOLNO_PEN_SELECT);
        palette->SavePlace();
        EXPECT_EQ(ReadSettingInt(IDS_KEY_TOOLBAR_CURRENT, 0), PATHS_SELECT_TOOL_BUTTON);

        auto* restored = new CPathsPalette(ID_WINDOW_PATHS);
        CPaletteGroupWindow* groups[1] = {group};
        restored->RestorePlace(groups, 1);
        EXPECT_EQ(restored->GetContainer()->GetSize(), CIntPoint(230, 199));
        delete group;
    });
}

TEST_F(PathsPaletteTest, TheScrollBarMovesTheRowsAndBacksUpWhenPathsGo)
{
    RunWithPaths([&](CPathsPalette* paths, CDocumentWindow*) {
        for (int i = 0; i < 5; ++i)
            GetPathPaletteCommands().NewPath();
        paths->SetSize(CIntPoint(210, 160));
        paths->Refresh();
        auto* bar = static_cast<CScrollBarControl*>(paths->GetControl(PATHS_SCROLL_BAR));
        // (160 - 82) / 38 = 2 rows a page: the first row goes from 0 to 5 - 2.
        EXPECT_EQ(bar->GetMaximum(), 3);
        bar->SetValue(2, true);
        paths->OnControlNotify(PATHS_SCROLL_BAR);
        EXPECT_EQ(GetPathPaletteCommands().GetFirstVisibleRow(), 2);
        EXPECT_EQ(paths->GetRowRect(2).top, 83);
        ClickAt(paths, CIntPoint(100, 100));
        EXPECT_EQ(Active()->GetCurrentPathIndex(), 2);
        // With three paths deleted only two remain below row 2: the list backs up to row 0.
        for (int i = 0; i < 3; ++i)
        {
            GetPathPaletteCommands().SelectPath(4 - i);
            GetPathPaletteCommands().DeleteCurrentPath();
        }
        paths->Refresh();
        EXPECT_EQ(GetPathPaletteCommands().GetFirstVisibleRow(), 0);
        EXPECT_EQ(bar->GetMaximum(), 0);
        GetPathPaletteCommands().SetFirstVisibleRow(0);
    });
}


TEST_F(PathsPaletteTest, ADamagedPathFileIsRefusedWithCannotReadFile)
{
    const std::string file = m_files / "damaged.pth";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A name length of 200 with three bytes after it.
        const unsigned char bytes[] = {200, 0, 0, 0, 'a', 'b', 'c'};
        std::fwrite(bytes, 1, sizeof bytes, f);
        std::fclose(f);
    }
    std::unique_ptr<CTestPalettes> palettes;
    int count = -1;
    WhenIdle(
        [&]
        {
            palettes = std::make_unique<CTestPalettes>();
            ASSERT_NE(Open(), nullptr);
        });
    LoadThroughMenu(file, palettes);
    WhenIdle(
        [&]
        {
            count = GetPathPaletteCommands().GetPathCount();
            CloseAllDocumentWindows();
            palettes.reset();
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Cannot read file");
}

} // namespace
