// The Crop tool on a real document window in the running program: the frame the first drag
// leaves, its handles, the crop of the document and the Alt crop into a new object in both work
// modes, each with undo and redo, and the presses that leave nothing behind.
#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/lrg_rect.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/messages.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/testing/program_session.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/tools/crop_frame.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"

#include <string>
#include <vector>

using kiln_test::LevelPixel;

namespace
{

// kiln_test::Drag hands the press to the window itself, and the press's own message then
// reaches it too once the screen is pumped: a second press, which for the crop tool is a
// click of its own. Here the window takes the press once, as it does in the program.
// With alt, Alt is held from before the press until after the release, and let go before
// whatever the click opens takes input.
void Drag(CDocumentWindow* w, CIntPoint from, std::initializer_list<CIntPoint> to, bool alt = false)
{
    kiln_test::QueueDrag(w, from, to, 1, 5, [alt](int i) {
        if (alt && i < 0)
            w32::HarnessKeyDown(VK_MENU);
    });
    if (alt)
        w32::HarnessKeyUp(VK_MENU);
    w->OnButtonDown(from);
    MSG m;
    while (PeekMessageA(&m, w->GetHandle(), WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE))
    {
    }
    w32::HarnessPumpUntilIdle();
}

constexpr int WIDTH = 300;
constexpr int HEIGHT = 200;
constexpr int CHANNELS = 3;

int Pattern(int x, int y, int c)
{
    return (x * 7 + y * 13 + c * 50) & 255;
}

// Every pixel of the rectangle (object coordinates) against the pattern moved by the offset.
::testing::AssertionResult HasPattern(CObjectLayer* object, const CIntRect& rect, CIntPoint offset)
{
    for (int c = 0; c < CHANNELS; ++c)
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
            {
                const int v = LevelPixel(object->GetLevel0(), x, y, c);
                const int expected = Pattern(x + offset.x, y + offset.y, c);
                if (v != expected)
                    return ::testing::AssertionFailure()
                           << "channel " << c << " at " << x << "," << y << ": " << v
                           << ", expected " << expected;
            }
    return ::testing::AssertionSuccess();
}

// The system error dialog, counted.
class CCountingErrorDialog final : public ISystemErrorDialog
{
public:
    int Run() override
    {
        ++m_shown;
        return 0;
    }
    int m_shown = 0;
};

class CropToolTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        m_previousErrors = g_systemErrorDialogService.Get();
        g_systemErrorDialogService.Install(&m_errors);
    }
    void RemoveStepServices() override { g_systemErrorDialogService.Install(m_previousErrors); }

    // A patterned object of the canvas's size.
    static CObjectLayer* NewPatterned()
    {
        auto* object = new CObjectLayer(WIDTH, HEIGHT, COLOR_MODE_RGB,
                                        MakeWhiteColor(COLOR_MODE_RGB), CHANNELS, 3, 0);
        for (int c = 0; c < CHANNELS; ++c)
            kiln_test::PaintLevel(object->GetLevel0(), c,
                                  [c](int x, int y) { return Pattern(x, y, c); });
        return object;
    }

    // A document of one patterned object at (0, 0); in the Kiln mode the object reads its
    // tiles from an LRG file, which the program then has open.
    CDocumentWindow* Open(int kiln, int objects = 1)
    {
        auto* c = new CComposition(WIDTH, HEIGHT, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), kiln, nullptr);
        if (objects)
        {
            CObjectLayer* object = NewPatterned();
            if (kiln)
            {
                m_source = m_files / "source.lrg";
                int cancelled = 0;
                EXPECT_EQ(
                    WriteLrgRect(m_source.c_str(), 0, 0, 300.0, &cancelled, 1, object, nullptr), 1);
                delete object;
                object = OpenImageFileAsObject(m_source.c_str(), FILE_FORMAT_LRG, 3, 0, 1, nullptr,
                                               nullptr, nullptr, &cancelled, nullptr);
                EXPECT_NE(object, nullptr);
            }
            object->SetSelected(1);
            EXPECT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
        }
        CDocumentWindow* w = OpenComposition(c, CIntPoint(400, 300));
        w->ZoomToStep(0);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(c->GetViewLevel(), 0);
        g_app->SetCurrentTool(TOOLNO_CROP);
        return w;
    }

    static CIntPoint V(CDocumentWindow* w, int x, int y)
    {
        return w->ImagePointToView(CIntPoint(x, y));
    }
    static CCropFrame* Frame(CDocumentWindow* w)
    {
        return dynamic_cast<CCropFrame*>(w->GetDragPreview());
    }
    static CIntPoint CompositeSize(CDocumentWindow* w)
    {
        return w->GetComposition()->GetCompositeImage()->GetSize();
    }
    // The composite brought up to date, channel c at an image point.
    static int CompositePixel(CDocumentWindow* w, int x, int y, int c)
    {
        CComposition* composition = w->GetComposition();
        int cancelled = 0;
        EXPECT_EQ(composition->RenderRect(composition->GetCompositeImage()->GetLocalRect(), 0,
                                          &cancelled),
                  1);
        return LevelPixel(composition->GetCompositeImage()->GetLevel0(), x, y, c);
    }
    // The frame from image (20, 30) to (120, 90).
    static void DrawFrame(CDocumentWindow* w)
    {
        Drag(w, V(w, 20, 30), {V(w, 60, 50), V(w, 120, 90)});
    }

    std::string m_source;
    CCountingErrorDialog m_errors;
    ISystemErrorDialog* m_previousErrors = nullptr;
};

TEST_F(CropToolTest, TheFirstDragLeavesAFrameWithHandlesAndChangesNothing)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            DrawFrame(w);
            CCropFrame* frame = Frame(w);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetRect().left, 20);
            EXPECT_EQ(frame->GetRect().top, 30);
            EXPECT_EQ(frame->GetRect().right, 120);
            EXPECT_EQ(frame->GetRect().bottom, 90);
            EXPECT_EQ(frame->AreHandlesShown(), 1);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            // The Info palette kept the frame's last size.
            ASSERT_NE(GetPalettes().info, nullptr);
            EXPECT_EQ(GetPalettes().info->GetFieldValue(INFO_FIELD_DELTA_X), 100);
            EXPECT_EQ(GetPalettes().info->GetFieldValue(INFO_FIELD_DELTA_Y), 60);

            // The frame is on the screen: its edge inverts the image's pixels there.
            const CIntPoint edge = V(w, 70, 30);
            const CIntPoint screen = w->ClientToScreenPoint(edge);
            const COLORREF shown = w32::HarnessScreenPixel(screen.x, screen.y);
            const COLORREF image = RGB(Pattern(70, 30, 0), Pattern(70, 30, 1), Pattern(70, 30, 2));
            EXPECT_EQ(shown,
                      RGB(255 - GetRValue(image), 255 - GetGValue(image), 255 - GetBValue(image)));

            // Over it the window shows the frame's cursors.
            CIntRect area;
            CursorId cursor = -1;
            const CIntPoint inside = w->ClientToScreenPoint(V(w, 70, 60));
            w32::HarnessMouseMove(inside.x, inside.y);
            w32::HarnessPumpUntilIdle();
            ASSERT_EQ(w->GetCursor(&area, &cursor), 1);
            EXPECT_EQ(cursor, CROP_CURSOR_INSIDE);
            const CIntPoint outside = w->ClientToScreenPoint(V(w, 200, 150));
            w32::HarnessMouseMove(outside.x, outside.y);
            w32::HarnessPumpUntilIdle();
            ASSERT_EQ(w->GetCursor(&area, &cursor), 1);
            EXPECT_EQ(cursor, CROP_CURSOR_OUTSIDE);

            // Escape has no action of its own: the frame and the document stay as they are.
            SetFocus(w->GetHandle());
            w32::HarnessKeyDown(VK_ESCAPE);
            w32::HarnessKeyUp(VK_ESCAPE);
            w32::HarnessPumpUntilIdle();
            EXPECT_EQ(Frame(w), frame);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
        });
}

TEST_F(CropToolTest, AClickOutsideTheFrameDiscardsItAndLeavesTheScreenAsItWas)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            ASSERT_EQ(w->GetRefreshQueue()->DrainAll(1), 1);
            const CIntPoint edge = w->ClientToScreenPoint(V(w, 70, 30));
            const COLORREF before = w32::HarnessScreenPixel(edge.x, edge.y);
            EXPECT_EQ(before, RGB(Pattern(70, 30, 0), Pattern(70, 30, 1), Pattern(70, 30, 2)));
            DrawFrame(w);
            ASSERT_NE(Frame(w), nullptr);
            EXPECT_NE(w32::HarnessScreenPixel(edge.x, edge.y), before);
            Drag(w, V(w, 200, 150), {});
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            EXPECT_EQ(w32::HarnessScreenPixel(edge.x, edge.y), before);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
            EXPECT_EQ(w->GetComposition()->GetObjectCount(), 1);
            EXPECT_FALSE(w->GetDocument()->CanUndo());
        });
}

TEST_F(CropToolTest, TheFrameStaysOnTheScreenThroughARepaintAndGoesWithItsDiscard)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            ASSERT_EQ(w->GetRefreshQueue()->DrainAll(1), 1);
            DrawFrame(w);
            ASSERT_NE(Frame(w), nullptr);
            const CIntPoint edge = w->ClientToScreenPoint(V(w, 70, 30));
            const CIntPoint handle = w->ClientToScreenPoint(V(w, 21, 31));
            const CIntPoint plain = w->ClientToScreenPoint(V(w, 70, 60));
            const COLORREF image = RGB(Pattern(70, 30, 0), Pattern(70, 30, 1), Pattern(70, 30, 2));
            const COLORREF inverted =
                RGB(255 - GetRValue(image), 255 - GetGValue(image), 255 - GetBValue(image));
            const COLORREF handleShown = w32::HarnessScreenPixel(handle.x, handle.y);
            ASSERT_EQ(w32::HarnessScreenPixel(edge.x, edge.y), inverted);

            // The whole window painted again: the image comes back with the frame over it, once.
            w->InvalidateAll();
            w32::HarnessPumpUntilIdle();
            ASSERT_EQ(w->GetRefreshQueue()->DrainAll(1), 1);
            EXPECT_EQ(w32::HarnessScreenPixel(edge.x, edge.y), inverted);
            EXPECT_EQ(w32::HarnessScreenPixel(handle.x, handle.y), handleShown);
            EXPECT_EQ(w32::HarnessScreenPixel(plain.x, plain.y),
                      RGB(Pattern(70, 60, 0), Pattern(70, 60, 1), Pattern(70, 60, 2)));

            Drag(w, V(w, 200, 150), {});
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            EXPECT_EQ(w32::HarnessScreenPixel(edge.x, edge.y), image);
            EXPECT_EQ(w32::HarnessScreenPixel(handle.x, handle.y),
                      RGB(Pattern(21, 31, 0), Pattern(21, 31, 1), Pattern(21, 31, 2)));
        });
}

// The Tool Options palette's crop record as a test sets it.
class CFixedCropOptions final : public IToolOptions
{
public:
    void GetRectSettings(CToolSizeSettings*) override {}
    void GetEllipseSettings(CToolSizeSettings*) override {}
    void GetCropSettings(CToolSizeSettings* settings) override { *settings = m_crop; }
    int IsEraseFromUndo() override { return 0; }
    CToolSizeSettings m_crop;
};

TEST_F(CropToolTest, AFixedSizeFrameWithAltIsCentredOnTheCursor)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            CFixedCropOptions options;
            options.m_crop = CToolSizeSettings{2, 40, 20};
            IToolOptions* before = g_toolOptionsService.Get();
            g_toolOptionsService.Install(&options);
            Drag(w, V(w, 50, 50), {V(w, 80, 70), V(w, 100, 90)}, true);
            g_toolOptionsService.Install(before);
            CCropFrame* frame = Frame(w);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetRect().left, 80);
            EXPECT_EQ(frame->GetRect().top, 80);
            EXPECT_EQ(frame->GetRect().right, 120);
            EXPECT_EQ(frame->GetRect().bottom, 100);
            // Cropped to it: 40 x 20 pixels from (80, 80).
            Drag(w, V(w, 100, 90), {});
            EXPECT_EQ(CompositeSize(w), CIntPoint(40, 20));
            EXPECT_EQ(CompositePixel(w, 0, 0, 0), Pattern(80, 80, 0));
        });
}

TEST_F(CropToolTest, APressInsideAnEmptyFrameOnlyDeletesIt)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            // A drag straight down: a frame of no width, whose middle lies away from its handles.
            Drag(w, V(w, 50, 20), {V(w, 50, 80), V(w, 50, 120)});
            CCropFrame* frame = Frame(w);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetRect().left, 50);
            EXPECT_EQ(frame->GetRect().right, 50);
            EXPECT_EQ(frame->GetRect().bottom, 120);
            Drag(w, V(w, 50, 70), {});
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
            EXPECT_EQ(w->GetComposition()->GetObjectCount(), 1);
            EXPECT_FALSE(w->GetDocument()->CanUndo());
        });
}

TEST_F(CropToolTest, AnEmptyCompositionBeepsAndMakesNoFrame)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0, 0);
            const std::size_t beeps = w32::HarnessBeepLog().size();
            Drag(w, V(w, 20, 30), {V(w, 120, 90)});
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
        });
}

TEST_F(CropToolTest, AHandleDragMovesItsCornerAndStopsOnePixelShort)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            DrawFrame(w);
            CCropFrame* frame = Frame(w);
            ASSERT_NE(frame, nullptr);
            // Handle 3's point lies one pixel inside the bottom-right corner.
            Drag(w, V(w, 119, 89), {V(w, 150, 120), V(w, 160, 130)});
            ASSERT_EQ(Frame(w), frame);
            EXPECT_EQ(frame->GetRect().right, 160);
            EXPECT_EQ(frame->GetRect().bottom, 130);
            ASSERT_NE(GetPalettes().info, nullptr);
            EXPECT_EQ(GetPalettes().info->GetFieldValue(INFO_FIELD_DELTA_X), 140);
            EXPECT_EQ(GetPalettes().info->GetFieldValue(INFO_FIELD_DELTA_Y), 100);
            // Handle 1 past the opposite corner.
            Drag(w, V(w, 21, 31), {V(w, 250, 180)});
            EXPECT_EQ(frame->GetRect().left, 159);
            EXPECT_EQ(frame->GetRect().top, 129);
            EXPECT_EQ(GetPalettes().info->GetFieldValue(INFO_FIELD_DELTA_X), 1);
            EXPECT_EQ(GetPalettes().info->GetFieldValue(INFO_FIELD_DELTA_Y), 1);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
        });
}

// A press the loop polled through while the button went up and down again does not reach the
// window afterwards as a click of its own (kiln_test::Drag leaves its press queued so).
TEST_F(CropToolTest, TheDragsTakeTheButtonMessagesTheyPolledThrough)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            kiln_test::Drag(w, V(w, 20, 30), {V(w, 120, 90)});
            CCropFrame* frame = Frame(w);
            ASSERT_NE(frame, nullptr);
            kiln_test::Drag(w, V(w, 119, 89), {V(w, 160, 130)});
            // Again at the press, inside the moved frame, that press would have cropped.
            ASSERT_EQ(Frame(w), frame);
            EXPECT_EQ(frame->GetRect().right, 160);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
            EXPECT_FALSE(w->GetDocument()->CanUndo());
        });
}

// Crop of the document in both work modes: the canvas becomes the frame, the objects move by
// minus its corner; undo and redo.
TEST_F(CropToolTest, AClickInsideCropsTheDocumentAndUndoPutsItBack)
{
    for (int kiln : {0, 1})
    {
        SCOPED_TRACE(kiln ? "Kiln mode" : "Direct mode");
        RunWith(
            [&]
            {
                CDocumentWindow* w = Open(kiln);
                CImageDocument* document = w->GetDocument();
                CObjectLayer* object = w->GetComposition()->GetObject(0);
                DrawFrame(w);
                Drag(w, V(w, 70, 60), {});
                EXPECT_EQ(w->GetDragPreview(), nullptr);
                EXPECT_EQ(CompositeSize(w), CIntPoint(100, 60));
                EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(-20, -30));
                EXPECT_EQ(document->GetUndoRecord()->m_kind, UNDO_CROP);
                EXPECT_EQ(document->GetUndoRecord()->m_cropRect, CIntRect(20, 30, 120, 90));
                EXPECT_EQ(document->GetUndoRecord()->m_previousCompositeSize,
                          CIntPoint(WIDTH, HEIGHT));
                for (int c = 0; c < CHANNELS; ++c)
                {
                    EXPECT_EQ(CompositePixel(w, 0, 0, c), Pattern(20, 30, c));
                    EXPECT_EQ(CompositePixel(w, 99, 59, c), Pattern(119, 89, c));
                }

                ASSERT_EQ(document->Undo(), 1);
                EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
                EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(0, 0));
                EXPECT_EQ(CompositePixel(w, 20, 30, 1), Pattern(20, 30, 1));
                ASSERT_EQ(document->Redo(), 1);
                EXPECT_EQ(CompositeSize(w), CIntPoint(100, 60));
                EXPECT_EQ(object->GetPositionAtLevel(0), CIntPoint(-20, -30));
                EXPECT_EQ(CompositePixel(w, 10, 10, 2), Pattern(30, 40, 2));
            });
    }
}

TEST_F(CropToolTest, AltCopiesTheFramedCompositeIntoANewObjectInTheDirectMode)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            CComposition* c = w->GetComposition();
            CObjectLayer* original = c->GetObject(0);
            DrawFrame(w);
            Drag(w, V(w, 70, 60), {}, true);
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            ASSERT_EQ(c->GetObjectCount(), 2);
            CObjectLayer* made = c->GetObject(1);
            EXPECT_EQ(made->GetSize(), CIntPoint(100, 60));
            EXPECT_EQ(made->GetPositionAtLevel(0), CIntPoint(20, 30));
            EXPECT_EQ(made->IsSelected(), 1);
            EXPECT_EQ(original->IsSelected(), 0);
            EXPECT_TRUE(HasPattern(made, CIntRect(0, 0, 100, 60), CIntPoint(20, 30)));
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
            EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_SELECT);
            EXPECT_EQ(w->GetDocument()->GetUndoRecord()->m_kind, UNDO_CROP_OBJECTS);

            ASSERT_EQ(w->GetDocument()->Undo(), 1);
            ASSERT_EQ(c->GetObjectCount(), 1);
            EXPECT_EQ(c->GetObject(0), original);
            ASSERT_EQ(w->GetDocument()->Redo(), 1);
            ASSERT_EQ(c->GetObjectCount(), 2);
            EXPECT_EQ(c->GetObject(1)->GetSize(), CIntPoint(100, 60));
        });
}

TEST_F(CropToolTest, AltFrameBeyondTheImageIsClippedToIt)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            CComposition* c = w->GetComposition();
            Drag(w, V(w, 250, 150), {V(w, 280, 180)});
            ASSERT_NE(Frame(w), nullptr);
            // A frame that reaches past the image's corner, as one made at another scroll would.
            w->DrawDragPreview(w->GetViewRect());
            Frame(w)->SetRect(CRealRect(250, 150, 320, 230));
            w->DrawDragPreview(w->GetViewRect());
            Drag(w, V(w, 270, 170), {}, true);
            ASSERT_EQ(c->GetObjectCount(), 2);
            CObjectLayer* made = c->GetObject(1);
            EXPECT_EQ(made->GetSize(), CIntPoint(50, 50));
            EXPECT_EQ(made->GetPositionAtLevel(0), CIntPoint(250, 150));
            EXPECT_TRUE(HasPattern(made, CIntRect(0, 0, 50, 50), CIntPoint(250, 150)));
        });
}

// Memory refused under the click: the failure is reported and the document stays as it was,
// with no undo record left that would take it elsewhere.
TEST_F(CropToolTest, AFailedCropReportsItAndLeavesTheDocumentAsItWas)
{
    for (bool alt : {false, true})
    {
        SCOPED_TRACE(alt ? "into a new object" : "the document");
        RunWith(
            [&]
            {
                CDocumentWindow* w = Open(0);
                CComposition* c = w->GetComposition();
                DrawFrame(w);
                ASSERT_NE(Frame(w), nullptr);
                m_errors.m_shown = 0;
                {
                    kiln_test::CRefusingHeap refusing(0);
                    Drag(w, V(w, 70, 60), {}, alt);
                }
                EXPECT_EQ(m_errors.m_shown, 1);
                EXPECT_EQ(w->GetDragPreview(), nullptr);
                EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
                EXPECT_EQ(c->GetObjectCount(), 1);
                EXPECT_EQ(c->GetObject(0)->GetPositionAtLevel(0), CIntPoint(0, 0));
                EXPECT_FALSE(w->GetDocument()->CanUndo());
                EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_CROP);
            });
    }
}

TEST_F(CropToolTest, AFrameThatCannotBeHadIsReported)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(0);
            m_errors.m_shown = 0;
            {
                kiln_test::CRefusingHeap refusing(0);
                Drag(w, V(w, 20, 30), {V(w, 120, 90)});
            }
            EXPECT_EQ(m_errors.m_shown, 1);
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
        });
}

// The Kiln mode saves the framed part as an LRG file, asking again while the chosen file is in
// use (here the document's own source), and opens it in place as the new object.
TEST_F(CropToolTest, AltInTheKilnModeSavesAnLrgFileAndOpensItInPlace)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(1);
            CComposition* c = w->GetComposition();
            ASSERT_GT(GetOpenFileRegistry()->GetUseCount(m_source.c_str()), 0);
            const std::string target = m_files / "crop.lrg";
            std::vector<std::string> captions;
            std::vector<std::string> proposed;
            auto answer = [&](const std::string& name)
            {
                return [&, name](const w32::HarnessDialog& d)
                {
                    captions.push_back(d.m_caption);
                    char shown[MAX_PATH] = "";
                    GetDlgItemTextA(d.m_hwnd, edt1, shown, sizeof shown);
                    proposed.push_back(shown);
                    w32::HarnessFileDialogChoose(d.m_hwnd, name.c_str());
                };
            };
            DrawFrame(w);
            w32::HarnessQueueDialogScript(answer(m_source));
            w32::HarnessQueueDialogScript(answer(target));
            m_boxes.clear();
            Drag(w, V(w, 70, 60), {}, true);

            ASSERT_EQ(captions.size(), 2u);
            EXPECT_EQ(captions[0], "Save LRG as:");
            EXPECT_EQ(captions[1], "Save LRG as:");
            // The second dialog starts from the file refused.
            EXPECT_NE(proposed[1].find("source"), std::string::npos) << proposed[1];
            bool inUse = false;
            for (const std::string& box : m_boxes)
                inUse = inUse || box == "File 'source.lrg' is in use.\nPlease select another file.";
            EXPECT_TRUE(inUse) << ::testing::PrintToString(m_boxes);

            ASSERT_EQ(c->GetObjectCount(), 2);
            CObjectLayer* made = c->GetObject(1);
            EXPECT_EQ(made->GetSize(), CIntPoint(100, 60));
            EXPECT_EQ(made->GetPositionAtLevel(0), CIntPoint(20, 30));
            EXPECT_EQ(made->IsSelected(), 1);
            EXPECT_EQ(made->IsKilnMode(), 1);
            EXPECT_EQ(made->GetSourcePath(), target);
            EXPECT_GT(GetOpenFileRegistry()->GetUseCount(target.c_str()), 0);
            EXPECT_TRUE(HasPattern(made, CIntRect(0, 0, 100, 60), CIntPoint(20, 30)));
            EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_SELECT);
            EXPECT_EQ(w->GetDocument()->GetUndoRecord()->m_kind, UNDO_CROP_OBJECTS);

            // The file by its header, and its pixels read back in the Direct mode.
            const std::vector<std::uint8_t> bytes = kiln_test::ReadFileBytes(target);
            ASSERT_GE(bytes.size(), static_cast<std::size_t>(LRG_HEADER_BYTES));
            CLrgHeader header;
            ASSERT_EQ(
                DecodeLrgHeader(bytes.data(), static_cast<std::int64_t>(bytes.size()), &header),
                FILE_OK);
            EXPECT_EQ(header.m_width, 100);
            EXPECT_EQ(header.m_height, 60);
            EXPECT_EQ(header.m_levelCount, LRG_MAX_LEVELS);
            EXPECT_EQ(header.m_colorMode, COLOR_MODE_RGB);
            EXPECT_EQ(header.m_channelCount, CHANNELS);
            EXPECT_DOUBLE_EQ(header.m_resolution, 300.0);
            int cancelled = 0;
            CObjectLayer* read =
                OpenImageFileAsObject(target.c_str(), FILE_FORMAT_LRG, 2, 0, 0, nullptr, nullptr,
                                      nullptr, &cancelled, nullptr);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(HasPattern(read, CIntRect(0, 0, 100, 60), CIntPoint(20, 30)));
            delete read;

            ASSERT_EQ(w->GetDocument()->Undo(), 1);
            EXPECT_EQ(c->GetObjectCount(), 1);
            ASSERT_EQ(w->GetDocument()->Redo(), 1);
            EXPECT_EQ(c->GetObjectCount(), 2);
        });
}

TEST_F(CropToolTest, ACancelledSaveDialogInTheKilnModeEndsTheCropWithNothingChanged)
{
    RunWith(
        [&]
        {
            CDocumentWindow* w = Open(1);
            CComposition* c = w->GetComposition();
            DrawFrame(w);
            int dialogs = 0;
            w32::HarnessQueueDialogScript(
                [&](const w32::HarnessDialog& d)
                {
                    ++dialogs;
                    w32::HarnessPressCancel(d.m_hwnd);
                });
            Drag(w, V(w, 70, 60), {}, true);
            EXPECT_EQ(dialogs, 1);
            EXPECT_EQ(w->GetDragPreview(), nullptr);
            EXPECT_EQ(c->GetObjectCount(), 1);
            EXPECT_EQ(CompositeSize(w), CIntPoint(WIDTH, HEIGHT));
            EXPECT_FALSE(w->GetDocument()->CanUndo());
            EXPECT_EQ(g_app->GetCurrentTool(), TOOLNO_CROP);
        });
}

} // namespace
