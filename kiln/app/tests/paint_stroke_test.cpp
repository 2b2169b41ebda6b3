// Live strokes through a document window on the headless screen, driven by a scripted pointer,
// button, keys and clock: the dabs' spacing and timing, the Shift-click continuation, the brush
// outline, the style segments and what the stroke records and refuses.
#include "kiln/testing/composition_fixture.h"

#include "kiln/color/color_conversion.h"
#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/paint/tablet.h"
#include "kiln/testing/paint_test_services.h"
#include "kiln/testing/toolkit_window_class.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/level_display.h"
#include "platform/win32/testing/scripted_tablet.h"

#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

namespace
{

constexpr int LEFT = 10;
constexpr int TOP = 10;
constexpr int WIDTH = 300;
constexpr int HEIGHT = 200;

// The pointer, button and keys as a timeline; every look at the button is one millisecond.
class CScriptedStroke final : public IStrokeInput
{
public:
    struct CStep
    {
        int at; // ms from the start
        int x;  // client coordinates
        int y;
        int button;
        int shift;
        // A pen packet of this pressure arrives when the step begins; -1 none.
        int pressure = -1;
    };

    std::int32_t GetMilliseconds() override { return m_now; }
    CIntPoint GetCursorPos() override
    {
        const CStep& s = Now();
        return CIntPoint(s.x + LEFT, s.y + TOP);
    }
    int IsShiftDown() override { return Now().shift; }
    int IsLeftButtonDown() override
    {
        ++m_now;
        const size_t step = static_cast<size_t>(&Now() - m_steps.data());
        if (step != m_step)
        {
            m_step = step;
            if (m_steps[step].pressure >= 0)
                w32::TabletScriptQueuePacket(static_cast<UINT>(m_steps[step].pressure), 900);
        }
        // A script that never lets go ends anyway.
        return m_now < 100000 && Now().button;
    }
    int IsCapsLockOn() override { return m_capsLock; }

    void Start(std::vector<CStep> steps)
    {
        m_steps = std::move(steps);
        m_start = m_now;
        m_step = 0;
        if (m_steps[0].pressure >= 0)
            w32::TabletScriptQueuePacket(static_cast<UINT>(m_steps[0].pressure), 900);
    }
    const CStep& Now() const
    {
        size_t i = 0;
        while (i + 1 < m_steps.size() && m_steps[i + 1].at <= m_now - m_start)
            ++i;
        return m_steps[i];
    }

    std::vector<CStep> m_steps{{0, 0, 0, 0, 0}};
    std::int32_t m_now = 1000;
    std::int32_t m_start = 1000;
    size_t m_step = 0;
    int m_capsLock = 0;
};

// The journal of the strokes as the dab core writes it, with the clock of each dab.
class CStrokeLog final : public IStrokeRecordSink
{
public:
    explicit CStrokeLog(IStrokeInput* clock) : m_clock(clock) {}
    int Append(int id, const void*, int) override
    {
        m_ids.push_back(id);
        return static_cast<int>(m_ids.size()) - 1;
    }
    int Rewrite(int, const void*, int) override { return 1; }
    int RecordDab(const CLiveDabRecord& dab) override
    {
        m_ids.push_back(OP_STROKE);
        m_dabs.push_back(dab.position);
        m_times.push_back(m_clock->GetMilliseconds());
        return 1;
    }

    IStrokeInput* m_clock;
    std::vector<int> m_ids;
    std::vector<CRealPoint> m_dabs;
    std::vector<std::int32_t> m_times;
};

// Black unless a test sets the colour; the grey mode's answer can be set apart, as a palette
// that converts by a rule of its own would give it.
class CBlackPaint final : public IStrokePalettes
{
public:
    void GetPaintColorForMode(int mode, const CColorTable*, CColor* color) override
    {
        if (m_paintWithBackground)
            *color = m_background;
        else
            *color = mode == COLOR_MODE_GRAY && m_grey >= 0 ? CColor(m_grey, 0, 0, 0) : m_color;
    }
    CColor m_background = CColor(255, 255, 255, 0);
    int IsStampAligned() override { return 0; }
    void SetPaintWithBackground(int flag) override { m_paintWithBackground = flag; }
    int m_paintWithBackground = 0;

    CColor m_color = CColor(0, 0, 0, 0);
    int m_grey = -1;
};

// Real nibs of the application's current brush.
class CNibApplication final : public IDocumentApplication
{
public:
    CBrushNib* MakeBrushNib(int kilnMode) override
    {
        return new CBrushNib(*g_app->GetCurrentBrush(), kilnMode);
    }
    int MakesBrushNibs() override { return 1; }
    void DeleteBrushNib(CBrushNib* nib) override { delete nib; }
    int GetBilinear() override { return 0; }
    int GetObjectSelection() override { return 1; }
    int GetUndoLevels() override { return 3; }
};

// The application with a current brush of its own, as its start would make it.
class CBrushApplication final : public CApplication
{
public:
    CBrushApplication()
    {
        m_currentBrush = new CBrushDescriptor;
        ResetCurrentBrush();
    }
};

class CErrorLog final : public IErrorCollector
{
public:
    void CollectError(const char* text) override { m_texts.emplace_back(text); }
    std::vector<std::string> m_texts;
};

class PaintStrokeTest : public CCompositionFixture
{
protected:
    void RegisterMore() override { ASSERT_TRUE(RegisterStrokeOperations()); }
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_documentApplicationService.Install(&m_nibs);
        g_dabStrokeShellService.Install(&kiln_test::PaintTestServices().m_dabStrokeShell);
        g_strokePalettesService.Install(&m_palettes);
        SetStrokeInput(&m_input);
        SetStrokeRecordSink(&m_log);
        m_previousCollector = SetErrorCollector(&m_errors);
        BuildFalloffTable();
        ASSERT_TRUE(CreateDabScratchTiles());
        ASSERT_TRUE(CreateStrokeSampler());
        g_lastStrokeObject = nullptr;
        InitLastStrokeEnd();
        w32::HarnessUseVirtualClock(true);
        w32::HarnessReset();
        w32::HarnessSetScreenSize(640, 480);
        g_app = new CBrushApplication;
        ASSERT_NE(g_app, nullptr);
        ASSERT_TRUE(AllocDisplayBuffer());
        kiln_test::RegisterToolkitWindowClass("KilnStrokeTest");
    }
    void TearDown() override
    {
        if (m_window)
        {
            HWND hwnd = m_window->GetHandle();
            delete m_window;
            DestroyWindow(hwnd);
        }
        FreeDisplayBuffer();
        DeleteApplication();
        w32::HarnessReset();
        DeleteStrokeSampler();
        FreeDabScratchTiles();
        SetErrorCollector(m_previousCollector);
        SetStrokeRecordSink(nullptr);
        SetStrokeInput(nullptr);
        g_strokePalettesService.Remove();
        g_dabStrokeShellService.Remove();
        g_lastStrokeObject = nullptr;
        CCompositionFixture::TearDown();
    }

    CBrushDescriptor* Brush() { return g_app->GetCurrentBrush(); }

    // A white 300 x 200 Kiln-mode document at 1:1 with one selected white object of 150 x 100
    // at (75, 50).
    void Open(int kiln = 1)
    {
        CompositionPtr c = MakeComposition(WIDTH, HEIGHT, COLOR_MODE_RGB, kiln);
        ASSERT_NE(c->GetBrushNib(), nullptr);
        m_object = NewObject(150, 100, COLOR_MODE_RGB, kiln);
        m_object->SetFillSource(1);
        ASSERT_TRUE(c->AddObject(m_object, CIntPoint(75, 50)));
        m_object->SetSelected(1);
        m_document = new CImageDocument(c.release(), CIntPoint(WIDTH, HEIGHT), nullptr, 0);
        m_window = new CDocumentWindow(m_document, CIntPoint(WIDTH, HEIGHT), 0);
        HWND hwnd =
            CreateWindowExA(0, "KilnStrokeTest", "", WS_POPUP | WS_VISIBLE, LEFT, TOP, WIDTH,
                            HEIGHT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        m_window->SetHandle(hwnd);
        m_document->GetComposition()->SetViewLevel(0);
        g_app->SetActiveDocument(m_document);
        w32::HarnessPumpUntilIdle();
        m_window->GetRefreshQueue()->Clear();
        ASSERT_EQ(m_window->GetZoom(), 0);
        ASSERT_EQ(m_document->GetComposition()->GetViewLevel(), 0);
    }
    // The client point of a document point.
    CIntPoint View(int x, int y) const { return m_window->ImagePointToView(CIntPoint(x, y)); }
    // The scripted stroke, its points given in image pixels.
    void StartInView(std::vector<CScriptedStroke::CStep> steps)
    {
        for (CScriptedStroke::CStep& s : steps)
        {
            const CIntPoint v = View(s.x, s.y);
            s.x = v.x;
            s.y = v.y;
        }
        m_input.Start(steps);
    }
    COLORREF Pixel(int x, int y) const
    {
        const CIntPoint v = View(x, y);
        return w32::HarnessScreenPixel(LEFT + v.x, TOP + v.y);
    }

    // Pressed at the first step's point; the button goes up at the last step. The steps'
    // points are document points.
    void Stroke(std::vector<CScriptedStroke::CStep> steps, int mode = PAINT_BRUSH)
    {
        for (CScriptedStroke::CStep& step : steps)
        {
            const CIntPoint v = View(step.x, step.y);
            step.x = v.x;
            step.y = v.y;
        }
        m_input.Start(steps);
        m_window->PaintStroke(CIntPoint(steps[0].x, steps[0].y), mode);
    }

    CNibApplication m_nibs;
    CBlackPaint m_palettes;
    CScriptedStroke m_input;
    CStrokeLog m_log{&m_input};
    CErrorLog m_errors;
    IErrorCollector* m_previousCollector = nullptr;
    CObjectLayer* m_object = nullptr;
    CImageDocument* m_document = nullptr;
    CDocumentWindow* m_window = nullptr;
};

TEST_F(PaintStrokeTest, SpacingFifteenAtSizeSixStepsOnePixelFromAFourPixelThreshold)
{
    Open();
    // The start's brush: Size 6, Spacing 15, Smoothing 4, Flow 0.
    ASSERT_EQ(Brush()->GetParam(BRUSH_PARAM_SIZE), 6);
    ASSERT_EQ(Brush()->GetParam(BRUSH_PARAM_SPACING), 15);
    Stroke({{0, 100, 80, 1, 0}, {20, 103, 80, 1, 0}, {40, 110, 80, 1, 0}, {60, 110, 80, 0, 0}});
    // The dab at the press, none for 3 pixels, then 1 pixel apart until less than 4 remain.
    ASSERT_EQ(m_log.m_dabs.size(), 8u);
    for (size_t i = 1; i < m_log.m_dabs.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(m_log.m_dabs[i].x - m_log.m_dabs[0].x, static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(m_log.m_dabs[i].y, m_log.m_dabs[0].y) << i;
    }
    // Object pixels of the dab's corner: the press minus the object's place and half the dab.
    EXPECT_DOUBLE_EQ(m_log.m_dabs[0].x, 100 - 75 - 3);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[0].y, 80 - 50 - 3);
}

TEST_F(PaintStrokeTest, SpacingZeroMakesEverySampleADab)
{
    Open();
    Brush()->SetParam(BRUSH_PARAM_SPACING, 0);
    Stroke({{0, 100, 80, 1, 0}, {20, 103, 80, 1, 0}, {40, 110, 82, 1, 0}, {60, 110, 82, 0, 0}});
    ASSERT_EQ(m_log.m_dabs.size(), 3u);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[1].x - m_log.m_dabs[0].x, 3.0);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[2].x - m_log.m_dabs[0].x, 10.0);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[2].y - m_log.m_dabs[0].y, 2.0);
    EXPECT_EQ(m_window->GetStyleSegmentDabs(), 0) << "a refresh after every dab";
}

TEST_F(PaintStrokeTest, FlowFiftyStampsEveryThirtyMillisecondsAtRest)
{
    Open();
    Brush()->SetParam(BRUSH_PARAM_FLOW, 50);
    Stroke({{0, 100, 80, 1, 0}, {301, 100, 80, 0, 0}});
    ASSERT_EQ(m_log.m_dabs.size(), 11u);
    for (size_t i = 2; i < m_log.m_times.size(); ++i)
        EXPECT_EQ(m_log.m_times[i] - m_log.m_times[i - 1], 30) << i;
    for (const CRealPoint& p : m_log.m_dabs)
        EXPECT_DOUBLE_EQ(p.x, m_log.m_dabs[0].x);
}

TEST_F(PaintStrokeTest, FlowZeroStampsNothingAtRest)
{
    Open();
    Stroke({{0, 100, 80, 1, 0}, {301, 100, 80, 0, 0}});
    EXPECT_EQ(m_log.m_dabs.size(), 1u);
}

TEST_F(PaintStrokeTest, ShiftClickContinuesFromTheLastStrokesEnd)
{
    Open();
    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}});
    ASSERT_EQ(m_log.m_dabs.size(), 1u);
    const CRealPoint end = m_log.m_dabs[0];
    EXPECT_EQ(g_lastStrokeObject, m_object);
    EXPECT_EQ(g_lastStrokeEnd, CIntPoint(25, 30));
    m_log.m_dabs.clear();
    Stroke({{0, 100, 100, 1, 1}, {10, 100, 100, 0, 1}});
    // A straight stretch down from the previous end, 1 pixel apart.
    ASSERT_GE(m_log.m_dabs.size(), 10u);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[0].x, end.x);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[0].y, end.y);
    for (size_t i = 1; i < m_log.m_dabs.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(m_log.m_dabs[i].x, end.x);
        EXPECT_DOUBLE_EQ(m_log.m_dabs[i].y, end.y + static_cast<double>(i));
    }
}

TEST_F(PaintStrokeTest, ShiftClickOfTheStampStartsAtThePress)
{
    Open();
    m_object->SetHasAnchorA(1);
    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}});
    m_log.m_dabs.clear();
    Stroke({{0, 100, 100, 1, 1}, {10, 100, 100, 0, 1}}, PAINT_STAMP);
    ASSERT_EQ(m_log.m_dabs.size(), 1u);
    EXPECT_DOUBLE_EQ(m_log.m_dabs[0].y, 100 - 50 - 3);
}

TEST_F(PaintStrokeTest, MaskBrushOutsideQuickMaskShows1014AndPaintsNothing)
{
    Open();
    const int undo = m_object->GetUndoCount();
    Stroke({{0, 100, 80, 1, 0}, {30, 120, 80, 0, 0}}, PAINT_MASK_BRUSH);
    ASSERT_EQ(m_errors.m_texts.size(), 1u);
    EXPECT_EQ(m_errors.m_texts[0], "Switch to QuickMask mode to use Mask Brush");
    EXPECT_TRUE(m_log.m_ids.empty());
    EXPECT_EQ(m_object->GetUndoCount(), undo) << "no undo step";
}

TEST_F(PaintStrokeTest, MaskBrushInQuickMaskFillsAMissingMaskInAStepOfItsOwn)
{
    Open();
    m_document->GetComposition()->SetMaskMode(MASK_MODE_QUICK);
    ASSERT_EQ(m_object->HasMask(0), 0);
    const int undo = m_object->GetUndoCount();
    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}}, PAINT_MASK_BRUSH);
    EXPECT_TRUE(m_errors.m_texts.empty());
    EXPECT_EQ(m_log.m_dabs.size(), 1u);
    // The mask fill's step, then the stroke's.
    EXPECT_EQ(m_object->GetUndoCount(), undo + 2);
}

TEST_F(PaintStrokeTest, QuickMaskStrokeReplaysToTheMaskItPainted)
{
    Open();
    m_palettes.m_color = CColor(200, 30, 90, 0);
    m_palettes.m_grey = 17;
    m_document->GetComposition()->SetMaskMode(MASK_MODE_QUICK);
    // Into the object's journal, so that the replay below has the stroke.
    SetStrokeRecordSink(nullptr);
    Stroke({{0, 100, 80, 1, 0}, {20, 120, 80, 1, 0}, {30, 120, 80, 0, 0}});
    EXPECT_TRUE(m_errors.m_texts.empty());
    CTiledImage* level = m_object->GetLevel(0);
    const int x = 110 - 75;
    const int y = 80 - 50;
    const int painted = LevelPixel(level, x, y, -1);
    const std::uint16_t rgb[4] = {200, 30, 90, 0};
    EXPECT_EQ(painted, WordChannelsToGray(COLOR_MODE_RGB, rgb) & 255);
    m_object->DiscardLevelTiles(0);
    int cancelled = 0;
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    EXPECT_EQ(LevelPixel(level, x, y, -1), painted);
}

TEST_F(PaintStrokeTest, StampWithoutAnchorShows1020)
{
    Open();
    Stroke({{0, 100, 80, 1, 0}, {30, 120, 80, 0, 0}}, PAINT_STAMP);
    ASSERT_EQ(m_errors.m_texts.size(), 1u);
    EXPECT_EQ(m_errors.m_texts[0], "No anchor point defined for stamp tool.");
    EXPECT_TRUE(m_log.m_ids.empty());
}

TEST_F(PaintStrokeTest, EraseFromUndoOpensNoUndoStep)
{
    Open();
    const int undo = m_object->GetUndoCount();
    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}}, PAINT_ERASE_FROM_UNDO);
    EXPECT_EQ(m_object->GetUndoCount(), undo);
    EXPECT_EQ(m_log.m_dabs.size(), 1u) << "it paints";
    EXPECT_TRUE(m_errors.m_texts.empty());

    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}});
    EXPECT_EQ(m_object->GetUndoCount(), undo + 1) << "the brush opens one";
}

TEST_F(PaintStrokeTest, StrokePaintsAndShowsWhatItPainted)
{
    Open(0);
    ASSERT_NE(Pixel(100, 80), RGB(0, 0, 0));
    Stroke({{0, 100, 80, 1, 0}, {20, 120, 80, 1, 0}, {30, 120, 80, 0, 0}});
    EXPECT_TRUE(m_errors.m_texts.empty());
    EXPECT_EQ(m_window->GetStyleSegmentDabs(), 0) << "every segment flushed";
    // Dabs up to 4 pixels short of the pointer: centres 100 to 117.
    for (int x : {100, 110, 116})
        EXPECT_EQ(Pixel(x, 80), RGB(0, 0, 0)) << x;
    // Only the segments are shown: below the dabs the screen is as it was.
    EXPECT_NE(Pixel(110, 90), RGB(0, 0, 0));
    // The object took the paint.
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(LevelPixel(level, 110 - 75, 80 - 50, c), 0) << c;
        EXPECT_EQ(LevelPixel(level, 110 - 75, 90 - 50, c), 255) << c;
    }
}

TEST_F(PaintStrokeTest, FastStyleIsAppliedSegmentBySegment)
{
    Open(0);
    Brush()->SetParam(BRUSH_PARAM_STYLE, 1);
    Stroke({{0, 100, 80, 1, 0}, {20, 120, 80, 1, 0}, {30, 120, 80, 0, 0}});
    EXPECT_TRUE(m_errors.m_texts.empty());
    CTiledImage* level = m_object->GetLevel(0);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(LevelPixel(level, 110 - 75, 80 - 50, c), 0) << c;
        EXPECT_EQ(LevelPixel(level, 110 - 75, 90 - 50, c), 255) << c;
    }
    EXPECT_EQ(Pixel(110, 80), RGB(0, 0, 0));
}

TEST_F(PaintStrokeTest, CapsLockShowsTheOutlineAtLeastFourByFour)
{
    Open(0);
    m_input.m_capsLock = 1;
    Brush()->SetParam(BRUSH_PARAM_SIZE, 2);
    const COLORREF onOutline = Pixel(100, 78);
    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}});
    EXPECT_TRUE(m_window->IsBrushOutlineShown());
    EXPECT_EQ(m_window->GetBrushOutlineSize(), CIntPoint(4, 4));
    EXPECT_EQ(m_window->GetBrushOutlineCenter().x, View(100, 80).x);
    EXPECT_EQ(m_window->GetBrushOutlineCenter().y, View(100, 80).y);
    // Drawn and taken off again: the screen shows the dab alone.
    EXPECT_EQ(Pixel(100, 78), onOutline);
    EXPECT_NE(Pixel(100, 80), onOutline);

    m_input.m_capsLock = 0;
    Stroke({{0, 100, 80, 1, 0}, {10, 100, 80, 0, 0}});
    EXPECT_FALSE(m_window->IsBrushOutlineShown());
}

TEST_F(PaintStrokeTest, PenPressedHarderThanTheMinimumKeepsTheStrokeGoing)
{
    Open();
    w32test::CScriptedTablet tablet(0, 1023);
    OpenTablet(nullptr);
    ASSERT_EQ(IsTabletActive(), 1);
    g_app->SetMinTabletPressure(16);
    // No button at all: the pen's pressure carries the stroke until it falls to the minimum.
    Stroke({{0, 100, 80, 0, 0, 500},
            {20, 110, 80, 0, 0},
            {40, 110, 80, 0, 0, 16},
            {60, 130, 80, 0, 0}});
    CloseTablet();
    // The press and 1-pixel steps towards 110; nothing after the pen lifted.
    ASSERT_EQ(m_log.m_dabs.size(), 8u);
    EXPECT_DOUBLE_EQ(m_log.m_dabs.back().x - m_log.m_dabs.front().x, 7.0);
}

TEST_F(PaintStrokeTest, WithoutATabletTheButtonAloneCarriesTheStroke)
{
    Open();
    Stroke({{0, 100, 80, 0, 0, 500}, {20, 110, 80, 0, 0}});
    EXPECT_EQ(m_log.m_dabs.size(), 1u) << "only the press's dab";
}

struct OutlineCase
{
    CIntPoint footprint;
    CIntPoint size;
};

class PaintStrokeOutlineTest : public PaintStrokeTest,
                               public ::testing::WithParamInterface<OutlineCase>
{
};

TEST_P(PaintStrokeOutlineTest, OutlineIsTheFootprintAtTheZoomAndAtLeastFour)
{
    Open();
    m_window->SetBrushOutlineSize(GetParam().footprint);
    EXPECT_EQ(m_window->GetBrushOutlineSize(), GetParam().size);
    m_window->SetBrushOutlineCenter(CRealPoint(50.0, 40.0));
    const CIntRect r = m_window->GetBrushOutlineRect();
    EXPECT_EQ(r.left, 50 - GetParam().size.x / 2);
    EXPECT_EQ(r.Width(), GetParam().size.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintStrokeOutlineTest,
                         ::testing::Values(OutlineCase{CIntPoint(2, 3), CIntPoint(4, 4)},
                                           OutlineCase{CIntPoint(6, 1), CIntPoint(6, 4)},
                                           OutlineCase{CIntPoint(21, 30), CIntPoint(21, 30)}));

TEST_F(PaintStrokeTest, SegmentFlushesAtTheEleventhDab)
{
    Open();
    g_paintBounds = CIntRect();
    for (int i = 0; i < 10; ++i)
    {
        const CIntRect dab(i, 0, i + 6, 6);
        ASSERT_TRUE(m_window->AddToStyleSegment(&dab, m_object, PAINT_BRUSH));
    }
    EXPECT_EQ(m_window->GetStyleSegmentDabs(), 10);
    EXPECT_EQ(m_window->GetStyleSegmentRect(), CIntRect(0, 0, 15, 6));
    const CIntRect eleventh(10, 0, 16, 6);
    ASSERT_TRUE(m_window->AddToStyleSegment(&eleventh, m_object, PAINT_BRUSH));
    EXPECT_EQ(m_window->GetStyleSegmentDabs(), 0);
}

struct DiagonalCase
{
    CIntRect rect;
    int dabsAfter;
};

class PaintStrokeDiagonalTest : public PaintStrokeTest,
                                public ::testing::WithParamInterface<DiagonalCase>
{
};

TEST_P(PaintStrokeDiagonalTest, SegmentFlushesOverA256PixelDiagonal)
{
    Open();
    g_paintBounds = CIntRect();
    const CIntRect rect = GetParam().rect;
    ASSERT_TRUE(m_window->AddToStyleSegment(&rect, m_object, PAINT_BRUSH));
    EXPECT_EQ(m_window->GetStyleSegmentDabs(), GetParam().dabsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintStrokeDiagonalTest,
                         ::testing::Values(DiagonalCase{CIntRect(0, 0, 256, 0),
                                                        1}, // exactly 65,536: kept
                                           DiagonalCase{CIntRect(0, 0, 256, 1), 0}, // over: flushed
                                           DiagonalCase{CIntRect(0, 0, 200, 160), 0},   // 65,600
                                           DiagonalCase{CIntRect(0, 0, 160, 192), 1})); // 62,464

} // namespace

// ---- the window's input: keys and clicks by the current tool ----

TEST_F(PaintStrokeTest, ToolKeysChangeTheCurrentTool)
{
    Open();
    m_window->OnKey(LetterKey('B'), 0);
    EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_BRUSH);
    m_window->OnKey(LetterKey('N'), 0);
    EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_SELECT) << "N after the Brush";
    m_window->OnKey(LetterKey('M'), 0);
    EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_RECT_MARQUEE);
    m_window->OnKey(LetterKey('M'), 0);
    EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_ELLIPSE_MARQUEE);
    // Return and Escape have no action of their own.
    m_window->OnKey(32, 0);
    m_window->OnKey(35, 27);
    EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_ELLIPSE_MARQUEE);
}

TEST_F(PaintStrokeTest, BrushClickPaintsTheObjectAndUndoTakesItBack)
{
    Open(0);
    g_app->SetCurrentTool(TOOLNO_BRUSH);
    const int undo = m_object->GetUndoCount();
    std::vector<CScriptedStroke::CStep> steps = {
        {0, 100, 80, 1, 0}, {20, 120, 80, 1, 0}, {30, 120, 80, 0, 0}};
    StartInView(steps);
    m_window->OnButtonDown(View(100, 80));
    EXPECT_TRUE(m_errors.m_texts.empty());
    EXPECT_EQ(m_object->GetUndoCount(), undo + 1);
    CTiledImage* level = m_object->GetLevel(0);
    EXPECT_EQ(LevelPixel(level, 110 - 75, 80 - 50, 0), 0);
    EXPECT_EQ(Pixel(110, 80), RGB(0, 0, 0));

    ASSERT_TRUE(m_object->Undo());
    m_object->DiscardLevelTiles(0);
    int cancelled = 0;
    ASSERT_TRUE(m_object->UpdateLevel(0, 0, &cancelled));
    EXPECT_EQ(LevelPixel(m_object->GetLevel(0), 110 - 75, 80 - 50, 0), 255);
}

TEST_F(PaintStrokeTest, ClickWithAToolNotYetThereBeepsAndPaintsNothing)
{
    Open(0);
    // The Eyedropper's colour waits for the Picker or a dialog's hook.
    g_app->SetCurrentTool(TOOLNO_EYEDROPPER);
    const size_t beeps = w32::HarnessBeepLog().size();
    m_window->OnButtonDown(View(100, 80));
    EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
    EXPECT_TRUE(m_log.m_ids.empty());
    EXPECT_EQ(LevelPixel(m_object->GetLevel(0), 100 - 75, 80 - 50, 0), 255);
}

TEST_F(PaintStrokeTest, TheEraserPaintsWithTheBackgroundAndTheNextPressClearsTheFlag)
{
    Open(0);
    m_palettes.m_background = CColor(40, 80, 120, 0);
    g_app->SetCurrentTool(TOOLNO_ERASER);
    std::vector<CScriptedStroke::CStep> steps = {{0, 100, 80, 1, 0}, {30, 100, 80, 0, 0}};
    StartInView(steps);
    m_window->OnButtonDown(View(100, 80));
    EXPECT_TRUE(m_errors.m_texts.empty());
    EXPECT_EQ(m_palettes.m_paintWithBackground, 1);
    CTiledImage* level = m_object->GetLevel(0);
    EXPECT_EQ(LevelPixel(level, 100 - 75, 80 - 50, 0), 40);
    EXPECT_EQ(LevelPixel(level, 100 - 75, 80 - 50, 2), 120);

    // The Brush's press clears the flag before it paints: the foreground again.
    g_app->SetCurrentTool(TOOLNO_BRUSH);
    steps = {{0, 130, 80, 1, 0}, {30, 130, 80, 0, 0}};
    StartInView(steps);
    m_window->OnButtonDown(View(130, 80));
    EXPECT_EQ(m_palettes.m_paintWithBackground, 0);
    EXPECT_EQ(LevelPixel(level, 130 - 75, 80 - 50, 0), 0);
}

TEST_F(PaintStrokeTest, BrushClickWithoutThePalettesBeepsAndPaintsNothing)
{
    Open(0);
    g_app->SetCurrentTool(TOOLNO_BRUSH);
    g_strokePalettesService.Remove();
    const size_t beeps = w32::HarnessBeepLog().size();
    m_window->OnButtonDown(View(100, 80));
    g_strokePalettesService.Install(&m_palettes);
    EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
    EXPECT_TRUE(m_errors.m_texts.empty());
    EXPECT_TRUE(m_log.m_ids.empty());
    EXPECT_EQ(LevelPixel(m_object->GetLevel(0), 100 - 75, 80 - 50, 0), 255);
}

TEST_F(PaintStrokeTest, ClickOutsideTheViewDoesNothing)
{
    Open(0);
    g_app->SetCurrentTool(TOOLNO_BUCKET);
    const size_t beeps = w32::HarnessBeepLog().size();
    m_window->OnButtonDown(CIntPoint(WIDTH + 5, 5));
    EXPECT_EQ(w32::HarnessBeepLog().size(), beeps);
}

TEST_F(PaintStrokeTest, StampSourceAnchorsTheClickedSelectedObject)
{
    Open();
    m_window->SetStampSource(View(100, 80));
    ASSERT_TRUE(m_object->HasAnchorA());
    EXPECT_FALSE(m_object->HasAnchorB()) << "the offset is fixed again at the next dab";
    EXPECT_EQ(m_object->GetAnchorAAtLevel(0), CIntPoint(100 - 75, 80 - 50));

    // Outside every selected object nothing changes; nor on an unselected one.
    m_window->SetStampSource(View(20, 20));
    EXPECT_EQ(m_object->GetAnchorAAtLevel(0), CIntPoint(25, 30));
    m_object->SetSelected(0);
    m_window->SetStampSource(View(110, 90));
    EXPECT_EQ(m_object->GetAnchorAAtLevel(0), CIntPoint(25, 30));
}

TEST_F(PaintStrokeTest, StampSourceInTheDirectModeIsTheCompositionsOnly)
{
    Open(0);
    CComposition* c = m_document->GetComposition();
    CObjectLayer* other = NewObject(40, 40, COLOR_MODE_RGB, 0);
    ASSERT_TRUE(c->AddObject(other, CIntPoint(10, 10)));
    other->SetAnchorA(CIntPoint(5, 5), 0);
    m_window->SetStampSource(View(100, 80));
    EXPECT_FALSE(other->HasAnchorA());
    ASSERT_TRUE(m_object->HasAnchorA());
    EXPECT_EQ(m_object->GetAnchorAAtLevel(0), CIntPoint(25, 30));
}

TEST_F(PaintStrokeTest, ArrowsMoveTheSelectedObjectsUnlessAllAreLocked)
{
    Open(0);
    m_window->OnKey(TOOLKEY_RIGHT, 0);
    m_window->OnKey(TOOLKEY_UP, 0);
    EXPECT_EQ(m_object->GetPositionAtLevel(0), CIntPoint(76, 49));
    ASSERT_TRUE(m_document->Undo());
    EXPECT_EQ(m_object->GetPositionAtLevel(0), CIntPoint(76, 50)) << "one step per key";

    m_object->SetLocked(1);
    m_window->OnKey(TOOLKEY_LEFT, 0);
    EXPECT_EQ(m_object->GetPositionAtLevel(0), CIntPoint(76, 50));
    m_object->SetLocked(0);
    m_object->SetSelected(0);
    m_window->OnKey(TOOLKEY_DOWN, 0);
    EXPECT_EQ(m_object->GetPositionAtLevel(0), CIntPoint(76, 50));
}

TEST_F(PaintStrokeTest, ZoomDoubleClickZoomsAgainAndOtherToolsDoNothing)
{
    Open(0);
    g_app->SetCurrentTool(TOOLNO_BRUSH);
    m_window->OnDoubleClick(View(100, 80));
    EXPECT_EQ(m_window->GetZoom(), 0);
    EXPECT_TRUE(m_log.m_ids.empty());
    g_app->SetCurrentTool(TOOLNO_ZOOM);
    m_window->OnDoubleClick(View(100, 80));
    EXPECT_EQ(m_window->GetZoom(), 1);
}

// A pen pressed onto the tablet over the view paints without a button message; only with the
// Brush, above the minimum pressure and with the Tools palette's colour there.
class PenPressureStartTest : public PaintStrokeTest
{
protected:
    // The pen's last pressure as the tablet reports it, and a move over the document point.
    void MoveWithPressure(w32test::CScriptedTablet& tablet, UINT pressure, int x, int y)
    {
        tablet.QueuePen(pressure);
        GetTabletPressure();
        m_input.Start({{0, View(x, y).x, View(x, y).y, 0, 0, static_cast<int>(pressure)},
                       {20, View(x + 10, y).x, View(x + 10, y).y, 0, 0, 0}});
        m_window->OnMouseMove(View(x, y));
    }
};

TEST_F(PenPressureStartTest, APenPressedHardEnoughStartsTheBrushOnAMove)
{
    Open();
    w32test::CScriptedTablet tablet(0, 1023);
    OpenTablet(nullptr);
    ASSERT_EQ(IsTabletActive(), 1);
    g_app->SetMinTabletPressure(16);
    g_app->SetCurrentTool(TOOLNO_BRUSH);

    MoveWithPressure(tablet, 10, 100, 80);
    EXPECT_TRUE(m_log.m_dabs.empty()) << "below the minimum";

    g_app->SetCurrentTool(TOOLNO_WAND);
    MoveWithPressure(tablet, 500, 100, 80);
    EXPECT_TRUE(m_log.m_dabs.empty()) << "another tool";

    g_app->SetCurrentTool(TOOLNO_BRUSH);
    g_strokePalettesService.Remove();
    MoveWithPressure(tablet, 500, 100, 80);
    EXPECT_TRUE(m_log.m_dabs.empty()) << "without the palettes";
    g_strokePalettesService.Install(&m_palettes);

    MoveWithPressure(tablet, 500, 100, 80);
    ASSERT_FALSE(m_log.m_dabs.empty());
    EXPECT_DOUBLE_EQ(m_log.m_dabs.front().x, 100 - 75 - 3);
    EXPECT_DOUBLE_EQ(m_log.m_dabs.front().y, 80 - 50 - 3);
    CloseTablet();
}
