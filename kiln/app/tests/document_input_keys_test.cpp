// The document window's Bucket and Wand clicks, the edit keys, the stylus eraser and the object
// pop-up menu in the running program on the headless screen.
#include <win32.h>
#include <win32_harness.h>

#include <cmath>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_conversion.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/paint/tablet.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/input_rules.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"
#include "platform/win32/testing/scripted_tablet.h"

using kiln_test::LevelPixel;

namespace
{

constexpr double PI = 3.14159265358979323846;

struct CSample
{
    CColor object;
    int picked;
};
std::vector<CSample> g_samples;

void RecordSample(int, const CColor& object, const CColor&, int picked)
{
    g_samples.push_back({object, picked});
}

// The Tools palette's painting colour, as a test sets it.
class CTestPaintColor final : public IStrokePalettes
{
public:
    void GetPaintColorForMode(int, const CColorTable*, CColor* color) override { *color = m_color; }
    int IsStampAligned() override { return 0; }
    void SetPaintWithBackground(int flag) override { m_paintWithBackground = flag; }
    int m_paintWithBackground = 0;
    CColor m_color = CColor(0, 0, 250, 0);
};

// The stored options with Erase From Undo on.
class CEraseFromUndoOptions final : public IToolOptions
{
public:
    void GetRectSettings(CToolSizeSettings*) override {}
    void GetEllipseSettings(CToolSizeSettings*) override {}
    void GetCropSettings(CToolSizeSettings*) override {}
    int IsEraseFromUndo() override { return 1; }
};

// The commands a menu handler was given.
class CCommandLog final : public CMenuHandler
{
public:
    int HandleCommand(CApplication*, int id) override
    {
        m_ids.push_back(id);
        return 1;
    }
    std::vector<int> m_ids;
};

class DocumentInputKeysTest : public kiln_test::CProgramDocumentTest
{
protected:
    // The stand-in nibs are no brushes that an F key could hand its size to.
    DocumentInputKeysTest() { m_application.m_refuse = 1; }
    // A 300 x 200 document with a 200 x 150 object at (20, 10), red left of its x 100 and white
    // right of it, selected; shown at 1:1.
    CDocumentWindow* Open()
    {
        auto* c = new CComposition(300, 200, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        m_object = AddObject(c, CIntPoint(20, 10));
        m_object->SetSelected(1);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(400, 300));
        if (w)
        {
            w->ZoomToStep(0);
            w32::HarnessPumpUntilIdle();
        }
        return w;
    }
    static CObjectLayer* AddObject(CComposition* c, CIntPoint at)
    {
        auto* object = new CObjectLayer(200, 150, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        3, 3, 0);
        EXPECT_TRUE(object->IsValid());
        for (int channel = 0; channel < 3; ++channel)
            kiln_test::PaintLevel(object->GetLevel0(), channel,
                                  [channel](int x, int) { return channel == 0 || x >= 100 ? 255 : 0; });
        EXPECT_TRUE(c->AddObject(object, at));
        return object;
    }
    // The object's pixel (channel -1: the mask) at the end of its history.
    int Pixel(int x, int y, int channel)
    {
        int cancelled = 0;
        EXPECT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
        return LevelPixel(m_object->GetLevel0(), x, y, channel);
    }
    // A click at an image point: the press without a drag after it.
    static void Click(CDocumentWindow* w, CIntPoint image)
    {
        PointAt(w, image);
        w->OnButtonDown(w->ImagePointToView(image));
        w32::HarnessPumpUntilIdle();
    }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }
    // The pointer over an image point, with nothing queued after it.
    static void PointAt(CDocumentWindow* w, CIntPoint image)
    {
        const CIntPoint s = w->ClientToScreenPoint(w->ImagePointToView(image));
        w32::HarnessMouseMove(s.x, s.y);
        w32::HarnessPumpUntilIdle();
    }
    // Opens the object menu at the image point and closes it with Escape.
    static void OpenAndCancelMenu(CDocumentWindow* w, CIntPoint image)
    {
        w32::HarnessKeyPress(VK_ESCAPE);
        w->ShowObjectMenu(w->ImagePointToView(image));
        w32::HarnessPumpUntilIdle();
    }

    CObjectLayer* m_object = nullptr;
    CTestPaintColor m_paint;
};

TEST_F(DocumentInputKeysTest, WandClickSelectsTheAreaShiftAddsAndUndoRedoFollow)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_WAND);
        g_app->SetWandTolerance(50);
        g_app->SetWandOpacity(100);
        g_app->SetWandAntiAlias(0);
        CComposition* c = w->GetComposition();

        // Object pixel (10, 40): the red half.
        Click(w, CIntPoint(30, 50));
        EXPECT_EQ(Pixel(0, 0, -1), 255);
        EXPECT_EQ(Pixel(99, 149, -1), 255);
        EXPECT_EQ(Pixel(100, 0, -1), 0);
        EXPECT_EQ(Pixel(199, 149, -1), 0);
        EXPECT_EQ(Pixel(150, 75, 0), 255) << "the colours stay";

        // Shift adds the white half.
        w32::HarnessKeyDown(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        Click(w, CIntPoint(20 + 150, 50));
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Pixel(50, 75, -1), 255);
        EXPECT_EQ(Pixel(150, 75, -1), 255);

        ASSERT_TRUE(c->UndoSelectedObjects());
        EXPECT_EQ(Pixel(50, 75, -1), 255);
        EXPECT_EQ(Pixel(150, 75, -1), 0);
        ASSERT_TRUE(c->RedoSelectedObjects());
        EXPECT_EQ(Pixel(150, 75, -1), 255);

        // Control takes the red half away again.
        w32::HarnessKeyDown(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        Click(w, CIntPoint(30, 50));
        w32::HarnessKeyUp(VK_CONTROL);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Pixel(50, 75, -1), 0);
        EXPECT_EQ(Pixel(150, 75, -1), 255);
        ASSERT_TRUE(c->UndoSelectedObjects());
        EXPECT_EQ(Pixel(50, 75, -1), 255);

        // A plain click inside the selection floats it where it is.
        ASSERT_TRUE(c->UndoSelectedObjects());
        ASSERT_EQ(c->GetObjectCount(), 1);
        g_app->SetCurrentTool(TOOLNO_WAND);
        Click(w, CIntPoint(30, 50));
        ASSERT_EQ(c->GetObjectCount(), 2);
        CObjectLayer* floated = c->GetObject(1);
        EXPECT_TRUE(floated->IsSelected());
        EXPECT_FALSE(m_object->IsSelected());
        EXPECT_EQ(floated->GetLevelSize(0), CIntPoint(100, 150));
        EXPECT_EQ(floated->GetPositionAtLevel(0), CIntPoint(20, 10));
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(c->GetObjectCount(), 1);
        EXPECT_TRUE(m_boxes.empty());
    });
}

TEST_F(DocumentInputKeysTest, WandOutsideEveryObjectChangesNothing)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_WAND);
        const int step = m_object->GetHistoryStep();
        Click(w, CIntPoint(250, 180));
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        EXPECT_EQ(Pixel(50, 75, -1), -2) << "no mask made";
    });
}

TEST_F(DocumentInputKeysTest, BucketWithoutTheToolsColourBeepsAndWithItFills)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_BUCKET);
        g_app->SetBucketTolerance(50);
        g_app->SetBucketOpacity(100);
        g_app->SetBucketAntiAlias(0);
        const int step = m_object->GetHistoryStep();
        const std::size_t beeps = Beeps();
        g_strokePalettesService.Remove();
        Click(w, CIntPoint(20 + 150, 50));
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        EXPECT_EQ(Pixel(150, 75, 0), 255);

        g_strokePalettesService.Install(&m_paint);
        Click(w, CIntPoint(20 + 150, 50));
        g_strokePalettesService.Remove();
        EXPECT_EQ(Beeps(), beeps + 1);
        // The white half takes the colour, the red half keeps its own.
        EXPECT_EQ(Pixel(150, 75, 0), 0);
        EXPECT_EQ(Pixel(150, 75, 1), 0);
        EXPECT_EQ(Pixel(150, 75, 2), 250);
        EXPECT_EQ(Pixel(199, 0, 2), 250);
        EXPECT_EQ(Pixel(50, 75, 0), 255);
        EXPECT_EQ(Pixel(50, 75, 2), 0);

        CComposition* c = w->GetComposition();
        ASSERT_TRUE(c->UndoSelectedObjects());
        EXPECT_EQ(Pixel(150, 75, 0), 255);
        EXPECT_EQ(Pixel(150, 75, 2), 255);
        ASSERT_TRUE(c->RedoSelectedObjects());
        EXPECT_EQ(Pixel(150, 75, 2), 250);
    });
}

TEST_F(DocumentInputKeysTest, DeleteFillsTheSelectedObjectsOnlyWithTheToolsColours)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        const std::size_t beeps = Beeps();
        g_strokePalettesService.Remove();
        w->OnKey(INPUTKEY_DELETE, 0);
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(Pixel(50, 75, 1), 0);

        g_strokePalettesService.Install(&m_paint);
        w->OnKey(INPUTKEY_BACKSPACE, 0);
        g_strokePalettesService.Remove();
        EXPECT_EQ(Beeps(), beeps + 1);
        // The background swatch of the stand-in shell: white.
        EXPECT_EQ(Pixel(50, 75, 0), 255);
        EXPECT_EQ(Pixel(50, 75, 1), 255);
        EXPECT_EQ(Pixel(50, 75, 2), 255);
        ASSERT_TRUE(w->GetComposition()->UndoSelectedObjects());
        EXPECT_EQ(Pixel(50, 75, 1), 0);

        // A pen tool without a path selection leaves the key to the fill.
        g_app->SetCurrentTool(TOOLNO_PEN_SELECT);
        g_strokePalettesService.Install(&m_paint);
        w->OnKey(INPUTKEY_DELETE, 0);
        g_strokePalettesService.Remove();
        EXPECT_EQ(Pixel(50, 75, 1), 255);
    });
}

TEST_F(DocumentInputKeysTest, InvertedStylusOverTheBrushRunsTheEraserAndShowsCursor17)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        w32test::CScriptedTablet tablet(0, 1023);
        OpenTablet(nullptr);
        ASSERT_EQ(IsTabletActive(), 1);
        g_app->SetCurrentTool(TOOLNO_BRUSH);
        const CIntPoint image(30, 50);
        PointAt(w, image);

        // Without the palettes the Eraser's stroke is refused.
        g_strokePalettesService.Remove();
        tablet.QueueEraser(300);
        std::size_t beeps = Beeps();
        w->OnButtonDown(w->ImagePointToView(image));
        EXPECT_EQ(g_stylusEraser, 1);
        EXPECT_EQ(GetCurrentCursorId(), 17);
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_BRUSH) << "the tool itself stays";

        // Erase From Undo with nothing to undo does nothing at all: the Eraser's branch, not
        // the Brush's.
        CEraseFromUndoOptions options;
        IToolOptions* stored = g_toolOptionsService.Get();
        g_toolOptionsService.Install(&options);
        g_strokePalettesService.Install(&m_paint);
        tablet.QueueEraser(300);
        beeps = Beeps();
        const int step = m_object->GetHistoryStep();
        w->OnButtonDown(w->ImagePointToView(image));
        EXPECT_EQ(m_paint.m_paintWithBackground, 1) << "the inverted stylus paints the background";
        EXPECT_EQ(Beeps(), beeps);
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        EXPECT_EQ(Pixel(10, 40, 0), 255);
        EXPECT_EQ(Pixel(10, 40, 1), 0);
        g_strokePalettesService.Remove();
        g_toolOptionsService.Install(stored);

        // No packet: the flag stays as it was.
        w->UpdateStylusEraser();
        EXPECT_EQ(g_stylusEraser, 1);
        // The tip down again.
        tablet.QueuePen(300);
        w->UpdateStylusEraser();
        EXPECT_EQ(g_stylusEraser, 0);
        EXPECT_NE(GetCurrentCursorId(), 17);
        CloseTablet();
    });
}

TEST_F(DocumentInputKeysTest, ShiftF7KeepsTheBrushSizeAndPlainFunctionKeysSetIt)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CBrushDescriptor* brush = g_app->GetCurrentBrush();
        ASSERT_NE(brush, nullptr);
        brush->SetParam(BRUSH_PARAM_SIZE, 10);
        w->OnKey(TOOLKEY_F1 + 6, 0);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SIZE), 17);

        w32::HarnessKeyDown(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        w->OnKey(TOOLKEY_F1 + 6, 0);
        w->OnKey(TOOLKEY_F1, 0);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SIZE), 17);
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();

        w->OnKey(TOOLKEY_F12, 0);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SIZE), 45);
        w->OnKey(TOOLKEY_F1, 0);
        EXPECT_EQ(brush->GetParam(BRUSH_PARAM_SIZE), 1);
    });
}

TEST_F(DocumentInputKeysTest, FTogglesTheFullScreenAndDXQAreRefusedUntilTheToolsPalette)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(g_app->GetFullScreenState().m_on, 0);
        w->OnKey(LetterKey('F'), 0);
        EXPECT_EQ(g_app->GetFullScreenState().m_on, 1);
        w->OnKey(LetterKey('F'), 0);
        EXPECT_EQ(g_app->GetFullScreenState().m_on, 0);

        // Without the Tools palette in the set the colour keys are refused.
        CToolsPalette* tools = GetPalettes().tools;
        GetPalettes().tools = nullptr;
        const int tool = g_app->GetCurrentTool();
        for (char letter : {'D', 'X', 'Q'})
        {
            const std::size_t beeps = Beeps();
            w->OnKey(LetterKey(letter), 0);
            EXPECT_EQ(Beeps(), beeps + 1) << letter;
        }
        GetPalettes().tools = tools;
        EXPECT_EQ(g_app->GetCurrentTool(), tool);
        EXPECT_EQ(w->GetComposition()->GetMaskMode(), 0);
    });
}

TEST_F(DocumentInputKeysTest, ReturnAndEscapeOnlyRefreshTheCursor)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_app->SetCurrentTool(TOOLNO_WAND);
        PointAt(w, CIntPoint(30, 50));
        CIntRect rect;
        CursorId expected = -1;
        ASSERT_TRUE(w->GetCursor(&rect, &expected));
        ASSERT_NE(expected, CURSOR_WAIT);
        const int zoom = w->GetZoom();
        const CIntPoint scroll = w->GetScrollPosition();
        const int step = m_object->GetHistoryStep();
        const int size = g_app->GetCurrentBrush()->GetParam(BRUSH_PARAM_SIZE);
        const std::size_t beeps = Beeps();
        struct Key
        {
            int code, character;
        } keys[] = {{INPUTKEY_RETURN, 0}, {INPUTKEY_RETURN, '\r'}, {INPUTKEY_ESCAPE, 0},
                    {INPUTKEY_ESCAPE, 27}};
        for (const Key& key : keys)
        {
            SetCursorById(CURSOR_WAIT);
            w->OnKey(key.code, key.character);
            EXPECT_EQ(GetCurrentCursorId(), expected) << key.code;
        }
        EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_WAND);
        EXPECT_EQ(w->GetZoom(), zoom);
        EXPECT_EQ(w->GetScrollPosition(), scroll);
        EXPECT_EQ(m_object->GetHistoryStep(), step);
        EXPECT_EQ(g_app->GetCurrentBrush()->GetParam(BRUSH_PARAM_SIZE), size);
        EXPECT_EQ(Beeps(), beeps);
        EXPECT_EQ(Pixel(50, 75, 1), 0);
    });
}

TEST_F(DocumentInputKeysTest, ShiftF4TilesAndShiftF5CascadesTheDocumentWindows)
{
    RunWith([&] {
        CDocumentWindow* first = Open();
        CDocumentWindow* second = Open();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        auto bounds = [](CDocumentWindow* w)
        {
            RECT r{};
            GetWindowRect(w->GetHandle(), &r);
            return CIntRect(r.left, r.top, r.right, r.bottom);
        };
        // Plain F4 arranges nothing.
        const CIntRect before = bounds(second);
        second->OnKey(TOOLKEY_F4, 0);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(bounds(second), before);

        w32::HarnessKeyDown(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        second->OnKey(TOOLKEY_F4, 0);
        w32::HarnessPumpUntilIdle();
        const CIntRect a = bounds(first);
        const CIntRect b = bounds(second);
        EXPECT_TRUE(CIntRect::Intersect(a, b).IsEmpty()) << "tiled side by side";
        EXPECT_EQ(a.Width() * a.Height(), b.Width() * b.Height());

        second->OnKey(TOOLKEY_F5, 0);
        w32::HarnessPumpUntilIdle();
        w32::HarnessKeyUp(VK_SHIFT);
        w32::HarnessPumpUntilIdle();
        const CIntRect c = bounds(first);
        const CIntRect d = bounds(second);
        EXPECT_FALSE(CIntRect::Intersect(c, d).IsEmpty()) << "cascaded over each other";
        EXPECT_NE(c.TopLeft(), d.TopLeft());
        EXPECT_EQ(c.Width(), d.Width());
    });
}

TEST_F(DocumentInputKeysTest, ArrowsTurnWithTheRotateToolAndMoveWithTheOthers)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        auto angle = [&]
        { return std::atan2(m_object->GetTransform().a21, m_object->GetTransform().a11); };
        g_app->SetCurrentTool(TOOLNO_ROTATE);
        w->OnKey(TOOLKEY_RIGHT, 0);
        EXPECT_NEAR(angle(), PI / 180, 1e-9);
        w32::HarnessKeyDown(VK_MENU);
        w32::HarnessPumpUntilIdle();
        w->OnKey(TOOLKEY_UP, 0);
        w32::HarnessKeyUp(VK_MENU);
        w32::HarnessPumpUntilIdle();
        EXPECT_NEAR(angle(), -4 * PI / 180, 1e-9);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_NEAR(angle(), PI / 180, 1e-9) << "the last turn taken back";

        g_app->SetCurrentTool(TOOLNO_WAND);
        const CIntPoint before = m_object->GetPositionAtLevel(0);
        w->OnKey(TOOLKEY_DOWN, 0);
        EXPECT_EQ(m_object->GetPositionAtLevel(0), before + CIntPoint(0, 1));
    });
}

TEST_F(DocumentInputKeysTest, MovingOverTheImageWithTheEyedropperHandsOnHoveredSamples)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        g_samples.clear();
        g_app->SetColorSampleHook(RecordSample);
        g_app->SetEyedropperRadius(0);
        g_app->SetCurrentTool(TOOLNO_EYEDROPPER);
        PointAt(w, CIntPoint(30, 50));
        g_app->SetCurrentTool(TOOLNO_WAND);
        PointAt(w, CIntPoint(31, 50));
        g_app->SetColorSampleHook(nullptr);
        ASSERT_FALSE(g_samples.empty());
        for (const CSample& sample : g_samples)
        {
            EXPECT_EQ(sample.picked, 0);
            EXPECT_EQ(sample.object.GetChannel(0), 255);
            EXPECT_EQ(sample.object.GetChannel(1), 0);
            EXPECT_EQ(sample.object.GetChannel(2), 0);
        }
        const std::size_t hovered = g_samples.size();
        g_app->SetColorSampleHook(RecordSample);
        PointAt(w, CIntPoint(32, 50));
        g_app->SetColorSampleHook(nullptr);
        EXPECT_EQ(g_samples.size(), hovered) << "other tools sample nothing";
    });
}

TEST_F(DocumentInputKeysTest, RightClickSelectsTheObjectUnderItAndTheMenuOpensForIt)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CComposition* c = w->GetComposition();
        CObjectLayer* other = AddObject(c, CIntPoint(230, 150));
        other->SetSelected(0);
        w32::HarnessPumpUntilIdle();
        ASSERT_TRUE(m_object->IsSelected());

        // Over the unselected object's part that no other object covers; through the window's
        // own messages.
        const CIntPoint image(280, 190);
        const CIntPoint s = w->ClientToScreenPoint(w->ImagePointToView(image));
        w32::HarnessMouseMove(s.x, s.y);
        w32::HarnessPumpUntilIdle();
        // The menu the release opens is left with Escape.
        w32::HarnessKeyPress(VK_ESCAPE);
        w32::HarnessClick(s.x, s.y, 1);
        w32::HarnessPumpUntilIdle();
        EXPECT_TRUE(other->IsSelected());
        EXPECT_FALSE(m_object->IsSelected());
        EXPECT_EQ(w->GetObjectMenuTarget(), other);

        // While the target is pending a right click selects nothing.
        w->OnRightButtonDown(w->ImagePointToView(CIntPoint(30, 50)));
        EXPECT_TRUE(other->IsSelected());
        EXPECT_FALSE(m_object->IsSelected());
        EXPECT_EQ(w->OnObjectMenuCommand(0), 1);
        EXPECT_EQ(w->GetObjectMenuTarget(), nullptr);

        // Over nothing selected the menu does not open.
        OpenAndCancelMenu(w, CIntPoint(30, 50));
        EXPECT_EQ(w->GetObjectMenuTarget(), nullptr);
    });
}

TEST_F(DocumentInputKeysTest, EveryObjectMenuCommandGoesToItsMenuAndClearsTheTarget)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        ASSERT_NE(w, nullptr);
        CMenuHandler* edit = g_app->GetMenuHandler(MenuHandlerSlot::Edit);
        CMenuHandler* modify = g_app->GetMenuHandler(MenuHandlerSlot::Modify);
        CCommandLog editLog;
        CCommandLog modifyLog;
        g_app->SetMenuHandler(MenuHandlerSlot::Edit, &editLog);
        g_app->SetMenuHandler(MenuHandlerSlot::Modify, &modifyLog);
        struct Case
        {
            int id, edit, modify;
        } cases[] = {
            {3800, 10154, 0}, {3801, 10155, 0}, {3803, 10159, 0}, {3804, 0, 11051},
            {3805, 0, 11101}, {3806, 0, 11102}, {3807, 0, 11153}, {3808, 0, 0},
            {3799, 0, 0},     {4000, 0, 0},
        };
        for (const Case& k : cases)
        {
            editLog.m_ids.clear();
            modifyLog.m_ids.clear();
            OpenAndCancelMenu(w, CIntPoint(30, 50));
            ASSERT_EQ(w->GetObjectMenuTarget(), m_object) << k.id;
            // Properties opens the target's Object Properties, cancelled here.
            if (k.id == 3808)
                w32::HarnessQueueDialogScript(
                    [](const w32::HarnessDialog& d) { w32::HarnessPressCancel(d.m_hwnd); });
            EXPECT_EQ(w->OnObjectMenuCommand(k.id), 1);
            EXPECT_EQ(w->GetObjectMenuTarget(), nullptr) << k.id;
            EXPECT_EQ(editLog.m_ids, k.edit ? std::vector<int>{k.edit} : std::vector<int>{})
                << k.id;
            EXPECT_EQ(modifyLog.m_ids, k.modify ? std::vector<int>{k.modify} : std::vector<int>{})
                << k.id;
        }

        // Chosen in the menu itself: its first item.
        editLog.m_ids.clear();
        w32::HarnessKeyPress(VK_DOWN);
        w32::HarnessKeyPress(VK_RETURN);
        w->ShowObjectMenu(w->ImagePointToView(CIntPoint(30, 50)));
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(editLog.m_ids, std::vector<int>{10154});
        EXPECT_EQ(w->GetObjectMenuTarget(), nullptr);
        g_app->SetMenuHandler(MenuHandlerSlot::Edit, edit);
        g_app->SetMenuHandler(MenuHandlerSlot::Modify, modify);

        // Delete takes the selected object out of the document.
        CComposition* c = w->GetComposition();
        const int count = c->GetObjectCount();
        OpenAndCancelMenu(w, CIntPoint(30, 50));
        ASSERT_EQ(w->GetObjectMenuTarget(), m_object);
        EXPECT_EQ(w->OnObjectMenuCommand(3802), 1);
        EXPECT_EQ(w->GetObjectMenuTarget(), nullptr);
        EXPECT_EQ(c->GetObjectCount(), count - 1);
        m_object = nullptr;
    });
}

} // namespace
