// A document window drawing on the headless screen: a paint in the grey surround queues
// nothing, draining the queue puts the composite on the screen, and every XOR overlay drawn
// twice leaves the pixels as they were.
#include "kiln/testing/composition_fixture.h"

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/testing/toolkit_window_class.h"
#include "kiln/ui/level_display.h"

#include <win32.h>
#include <win32_harness.h>

#include <vector>

namespace
{

constexpr int LEFT = 10;
constexpr int TOP = 10;
constexpr int WIDTH = 300;
constexpr int HEIGHT = 200;

class DocumentPaintTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        w32::HarnessUseVirtualClock(true);
        w32::HarnessReset();
        w32::HarnessSetScreenSize(640, 480);
        ASSERT_NE(CreateApplication(), nullptr);
        ASSERT_TRUE(AllocDisplayBuffer());
        kiln_test::RegisterToolkitWindowClass("KilnPaintTest");
    }
    void TearDown() override
    {
        // The window's object takes its document with it.
        if (m_window)
        {
            HWND hwnd = m_window->GetHandle();
            delete m_window;
            DestroyWindow(hwnd);
        }
        else
            delete m_document;
        FreeDisplayBuffer();
        DeleteApplication();
        w32::HarnessReset();
        CCompositionFixture::TearDown();
    }

    // A window of 300 x 200 at 1:1 over a white document of the size with one selected,
    // inverted (black) object of half its size in the middle.
    void Open(int width, int height)
    {
        CompositionPtr c = MakeComposition(width, height);
        m_object = NewObject(width / 2, height / 2);
        m_object->SetFillSource(1);
        ASSERT_TRUE(m_object->RecordCheckpoint(0));
        ASSERT_TRUE(m_object->RecordInts(OP_INVERT));
        ASSERT_TRUE(c->AddObject(m_object, CIntPoint(width / 4, height / 4)));
        m_object->SetSelected(1);
        // Without a frame the document's own window cannot be made; the test gives it a plain
        // one.
        m_document = new CImageDocument(c.release(), CIntPoint(WIDTH, HEIGHT), nullptr, 0);
        ASSERT_EQ(m_document->GetView(), nullptr);
        m_window = new CDocumentWindow(m_document, CIntPoint(WIDTH, HEIGHT), 0);
        HWND hwnd = CreateWindowExA(0, "KilnPaintTest", "", WS_POPUP | WS_VISIBLE, LEFT, TOP, WIDTH,
                                    HEIGHT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        m_window->SetHandle(hwnd);
        g_app->SetActiveDocument(m_document);
        w32::HarnessPumpUntilIdle();
        m_window->GetRefreshQueue()->Clear();
    }

    static std::vector<COLORREF> Pixels()
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                pixels.push_back(w32::HarnessScreenPixel(LEFT + x, TOP + y));
        return pixels;
    }
    static COLORREF Pixel(int x, int y) { return w32::HarnessScreenPixel(LEFT + x, TOP + y); }

    CImageDocument* m_document = nullptr;
    CDocumentWindow* m_window = nullptr;
    CObjectLayer* m_object = nullptr;
};

TEST_F(DocumentPaintTest, APaintInTheGreySurroundQueuesNothing)
{
    Open(100, 80);
    CRefreshQueue* queue = m_window->GetRefreshQueue();
    // The image sits at (100, 60) - (200, 140); the band above it is surround only.
    ASSERT_EQ(m_window->OnPaint(CIntRect(0, 0, WIDTH, 50)), 1);
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(Pixel(5, 5), RGB(192, 192, 192));
    EXPECT_EQ(Pixel(250, 45), RGB(192, 192, 192));
    ASSERT_EQ(m_window->OnPaint(CIntRect(0, 0, WIDTH, HEIGHT)), 1);
    EXPECT_FALSE(queue->IsEmpty());
    // The image itself is left to the queue: a paint draws no image pixel.
    EXPECT_NE(Pixel(150, 100), RGB(192, 192, 192));
}

TEST_F(DocumentPaintTest, DrainingTheQueuePutsTheCompositeOnTheScreen)
{
    Open(100, 80);
    ASSERT_EQ(m_window->OnPaint(CIntRect(0, 0, WIDTH, HEIGHT)), 1);
    CRefreshQueue* queue = m_window->GetRefreshQueue();
    ASSERT_EQ(queue->DrainAll(1), 1);
    EXPECT_TRUE(queue->IsEmpty());
    // The image at (100, 60) - (200, 140), its object at (125, 80) - (175, 120).
    EXPECT_EQ(Pixel(100, 60), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(199, 139), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(125, 80), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(174, 119), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(175, 120), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(99, 59), RGB(192, 192, 192));
}

TEST_F(DocumentPaintTest, XorOverlaysDrawnTwiceLeaveThePixelsAsTheyWere)
{
    Open(400, 300);
    g_app->SetShowRulers(1);
    g_app->SetCurrentTool(TOOL_ROTATE);
    ASSERT_TRUE(g_app->GetOutlineFrame());
    // Something to draw over that is not all one colour.
    for (int i = 0; i < 6; ++i)
        m_window->FillRectColor(CIntRect(i * 50, 0, i * 50 + 50, HEIGHT),
                                RGB(40 * i, 255 - 40 * i, 90));
    const std::vector<COLORREF> before = Pixels();
    m_window->UpdateRulerMarks(CIntPoint(120, 90));
    m_window->EraseRulerMarks();
    ASSERT_EQ(Pixels(), before) << "ruler marks";

    struct Overlay
    {
        const char* name;
        void (*draw)(CDocumentWindow* w, CObjectLayer* o);
    };
    const Overlay overlays[] = {
        {"image frame", [](CDocumentWindow* w, CObjectLayer*) { w->DrawImageFrame(); }},
        {"ruler marks", [](CDocumentWindow* w, CObjectLayer*) { w->DrawRulerMarks(); }},
        {"object frame", [](CDocumentWindow* w, CObjectLayer* o) { w->DrawObjectFrame(o); }},
        {"all frames", [](CDocumentWindow* w, CObjectLayer*) { w->DrawObjectOutlines(); }},
        {"origin guides",
         [](CDocumentWindow* w, CObjectLayer*) { w->DrawOriginGuides(CIntPoint(77, 66)); }},
    };
    for (const Overlay& overlay : overlays)
    {
        overlay.draw(m_window, m_object);
        EXPECT_NE(Pixels(), before) << overlay.name << " drew nothing";
        overlay.draw(m_window, m_object);
        EXPECT_EQ(Pixels(), before) << overlay.name;
    }
}

} // namespace
