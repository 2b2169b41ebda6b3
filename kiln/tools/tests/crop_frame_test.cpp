#include "kiln/tools/crop_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// One pass of a scripted drag: where the pointer is and which keys are down.
struct Pass
{
    CIntPoint cursor;
    bool shift = false;
    bool alt = false;
};

// A window whose client point p shows the image point (p - origin) * scale, that keeps the
// inverted shapes as toggles (what is on screen is what was drawn an odd number of times) and
// plays a scripted drag: the button is down for as many looks as there are passes.
class CFakeFrameWindow final : public ICropFrameWindow
{
public:
    CRealPoint ViewToImage(CIntPoint p) const override
    {
        return CRealPoint((p.x - origin.x) * scale, (p.y - origin.y) * scale);
    }
    CIntPoint ImageToView(CRealPoint q) const override
    {
        return CIntPoint(static_cast<int>(q.x / scale) + origin.x,
                         static_cast<int>(q.y / scale) + origin.y);
    }
    CIntRect GetViewRect() const override { return view; }
    CIntRect GetClientRect() const override { return client; }
    void BeginFrameDrawing() override { ++depth; }
    void EndFrameDrawing() override
    {
        --depth;
        EXPECT_GE(depth, 0);
    }
    void SaveDrawState() override { clips.push_back(clip); }
    void RestoreDrawState() override
    {
        ASSERT_FALSE(clips.empty());
        clip = clips.back();
        clips.pop_back();
    }
    void IntersectClip(const CIntRect& r) override { clip = CIntRect::Intersect(clip, r); }
    void DrawXorRect(const CIntRect& r) override { Toggle('F', r); }
    void InvertRect(const CIntRect& r) override { Toggle('H', r); }
    int IsButtonDown() override
    {
        ++looks;
        if (next < passes.size())
        {
            current = passes[next++];
            return 1;
        }
        return 0;
    }
    CIntPoint GetCursorPosition() override { return current.cursor; }
    int IsShiftDown() override { return current.shift; }
    int IsAltDown() override { return current.alt; }
    int IsCropToolCurrent() override { return cropTool; }
    void ConfineCursor(const CIntRect& r) override
    {
        confined = 1;
        confinedTo = r;
    }
    void ReleaseCursor() override { confined = 0; }
    void RefreshSomeEntries() override { ++refreshes; }
    void ShowFrameSize(const CRealRect& r) override
    {
        sizes.push_back(std::to_string(static_cast<int>(r.Width())) + "x" +
                        std::to_string(static_cast<int>(r.Height())));
    }

    void Toggle(char kind, const CIntRect& r)
    {
        EXPECT_GT(depth, 0) << "drawn outside the window's drawing";
        lastClip = clip;
        ++draws;
        int& n = shown[std::make_tuple(kind, r.left, r.top, r.right, r.bottom)];
        n ^= 1;
    }
    // What is on screen now.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const auto& [key, on] : shown)
            if (on)
                out.push_back(
                    std::string(1, std::get<0>(key)) + " " + std::to_string(std::get<1>(key)) +
                    "," + std::to_string(std::get<2>(key)) + "," +
                    std::to_string(std::get<3>(key)) + "," + std::to_string(std::get<4>(key)));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The frame and its four handles as they should stand for a view rectangle.
    static std::vector<std::string> FrameWithHandles(const CIntRect& v)
    {
        auto h = [](int x, int y)
        {
            return "H " + std::to_string(x - 3) + "," + std::to_string(y - 3) + "," +
                   std::to_string(x + 3) + "," + std::to_string(y + 3);
        };
        std::vector<std::string> out = {"F " + std::to_string(v.left) + "," +
                                            std::to_string(v.top) + "," + std::to_string(v.right) +
                                            "," + std::to_string(v.bottom),
                                        h(v.left + 1, v.top + 1), h(v.right - 1, v.top + 1),
                                        h(v.right - 1, v.bottom - 1), h(v.left + 1, v.bottom - 1)};
        std::sort(out.begin(), out.end());
        return out;
    }

    CIntPoint origin{0, 0};
    double scale = 1.0;
    CIntRect view{0, 0, 400, 300};
    CIntRect client{0, 0, 420, 320};
    CIntRect clip{-100000, -100000, 100000, 100000};
    CIntRect lastClip;
    std::vector<CIntRect> clips;
    int depth = 0;
    std::vector<Pass> passes;
    std::size_t next = 0;
    Pass current;
    int looks = 0;
    int cropTool = 1;
    int confined = 0;
    CIntRect confinedTo;
    int refreshes = 0;
    // The frame sizes shown, as "WxH" in whole image pixels.
    std::vector<std::string> sizes;
    int draws = 0;
    std::map<std::tuple<char, int, int, int, int>, int> shown;
};

void ExpectRect(const CRealRect& r, double left, double top, double right, double bottom)
{
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.right, right);
    EXPECT_DOUBLE_EQ(r.bottom, bottom);
}

TEST(CropFrameTest, MoveHandleStopsOneFullResolutionPixelShortOfTheOppositeSides)
{
    // At view level 1 a client pixel is two image pixels; one image pixel is still kept.
    CFakeFrameWindow w;
    w.scale = 2.0;
    struct Case
    {
        int handle;
        CIntPoint to;
        CRealRect expected;
    };
    const CRealRect start(100, 100, 200, 160);
    const Case cases[] = {
        // Within the frame: the two sides go to the point.
        {1, CIntPoint(60, 55), CRealRect(120, 110, 200, 160)},
        {2, CIntPoint(90, 55), CRealRect(100, 110, 180, 160)},
        {3, CIntPoint(90, 75), CRealRect(100, 100, 180, 150)},
        {4, CIntPoint(60, 75), CRealRect(120, 100, 200, 150)},
        // Past the opposite corner.
        {1, CIntPoint(150, 150), CRealRect(199, 159, 200, 160)},
        {2, CIntPoint(10, 150), CRealRect(100, 159, 101, 160)},
        {3, CIntPoint(10, 10), CRealRect(100, 100, 101, 101)},
        {4, CIntPoint(150, 10), CRealRect(199, 100, 200, 101)},
        // Onto the opposite sides exactly.
        {1, CIntPoint(100, 80), CRealRect(199, 159, 200, 160)},
        {3, CIntPoint(50, 50), CRealRect(100, 100, 101, 101)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "handle " << c.handle << " to " << c.to.x << "," << c.to.y);
        CCropFrame frame(start);
        frame.MoveHandle(c.to, c.handle, &w);
        ExpectRect(frame.GetRect(), c.expected.left, c.expected.top, c.expected.right,
                   c.expected.bottom);
    }
}

TEST(CropFrameTest, HandlesLieOnePixelInsideTheCornersAndAreHitInTheirOrder)
{
    CFakeFrameWindow w;
    w.origin = CIntPoint(15, 15);
    CCropFrame frame(CRealRect(10, 20, 50, 60));
    const CIntRect v = frame.GetViewRect(&w);
    EXPECT_EQ(v, CIntRect(25, 35, 65, 75));
    EXPECT_EQ(frame.GetHandleRect(1, &w), CIntRect(23, 33, 29, 39));
    EXPECT_EQ(frame.GetHandleRect(2, &w), CIntRect(61, 33, 67, 39));
    EXPECT_EQ(frame.GetHandleRect(3, &w), CIntRect(61, 71, 67, 77));
    EXPECT_EQ(frame.GetHandleRect(4, &w), CIntRect(23, 71, 29, 77));

    struct Case
    {
        CIntPoint point;
        int hit;
        int handle;
    };
    const Case cases[] = {
        {CIntPoint(26, 36), 1, 1}, {CIntPoint(23, 33), 1, 1}, {CIntPoint(29, 39), 1, 1},
        {CIntPoint(30, 39), 0, 0}, {CIntPoint(22, 36), 0, 0}, {CIntPoint(64, 36), 1, 2},
        {CIntPoint(64, 74), 1, 3}, {CIntPoint(26, 74), 1, 4}, {CIntPoint(45, 55), 0, 0},
        {CIntPoint(67, 77), 1, 3}, {CIntPoint(68, 77), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        int handle = 0;
        EXPECT_EQ(frame.HitHandle(c.point, &handle, &w), c.hit);
        EXPECT_EQ(handle, c.handle);
    }

    // A frame too small for its handles: the first one in the order wins.
    CCropFrame small(CRealRect(40, 40, 44, 44));
    int handle = 0;
    ASSERT_EQ(small.HitHandle(CIntPoint(57, 57), &handle, &w), 1);
    EXPECT_EQ(handle, 1);
    ASSERT_EQ(small.HitHandle(CIntPoint(60, 58), &handle, &w), 1);
    EXPECT_EQ(handle, 2);
    ASSERT_EQ(small.HitHandle(CIntPoint(61, 61), &handle, &w), 1);
    EXPECT_EQ(handle, 3);
}

TEST(CropFrameTest, CursorOverHandlesInsideAndOutside)
{
    CFakeFrameWindow w;
    CCropFrame frame(CRealRect(100, 100, 200, 180));
    struct Case
    {
        const char* what;
        CIntPoint point;
        int cropTool;
        bool alt;
        int cursor;
    };
    const Case cases[] = {
        {"handle", CIntPoint(101, 101), 1, false, CROP_CURSOR_HANDLE},
        {"handle with Alt", CIntPoint(199, 179), 1, true, CROP_CURSOR_HANDLE},
        {"inside", CIntPoint(150, 150), 1, false, CROP_CURSOR_INSIDE},
        {"inside with Alt", CIntPoint(150, 150), 1, true, CROP_CURSOR_INSIDE_ALT},
        {"on the edge", CIntPoint(200, 150), 1, false, CROP_CURSOR_INSIDE},
        {"inside, another tool", CIntPoint(150, 150), 0, false, CROP_CURSOR_OUTSIDE},
        {"outside", CIntPoint(250, 150), 1, false, CROP_CURSOR_OUTSIDE},
        {"outside with Alt", CIntPoint(50, 50), 1, true, CROP_CURSOR_OUTSIDE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        w.cropTool = c.cropTool;
        w.current.alt = c.alt;
        EXPECT_EQ(frame.GetCursor(c.point, &w), c.cursor);
    }
    EXPECT_EQ(CROP_CURSOR_HANDLE, 1);
    EXPECT_EQ(CROP_CURSOR_INSIDE, 38);
    EXPECT_EQ(CROP_CURSOR_INSIDE_ALT, 32);
    EXPECT_EQ(CROP_CURSOR_OUTSIDE, 24);
}

TEST(CropFrameTest, TheFirstDragsCornerFollowsTheRatioOrTheSquare)
{
    struct Case
    {
        const char* what;
        CToolSizeSettings settings;
        bool shift;
        CIntPoint cursor;
        CIntPoint expected;
    };
    const CToolSizeSettings free{0, 128, 128};
    const CToolSizeSettings wide{1, 200, 100};
    const CToolSizeSettings tall{1, 100, 200};
    const CToolSizeSettings even{1, 128, 128};
    const CToolSizeSettings fixed{2, 40, 20};
    const Case cases[] = {
        {"free", free, false, CIntPoint(140, 110), CIntPoint(140, 110)},
        {"square, down right", free, true, CIntPoint(140, 110), CIntPoint(140, 140)},
        {"square, up left", free, true, CIntPoint(60, 90), CIntPoint(60, 60)},
        {"square, up right", free, true, CIntPoint(140, 90), CIntPoint(140, 60)},
        {"square, down left", free, true, CIntPoint(60, 110), CIntPoint(60, 140)},
        {"square, level: zero counts as differing", free, true, CIntPoint(140, 100),
         CIntPoint(140, 60)},
        {"2:1 down right", wide, false, CIntPoint(140, 110), CIntPoint(140, 120)},
        {"2:1 up right", wide, false, CIntPoint(140, 50), CIntPoint(140, 80)},
        {"2:1 odd offset truncates", wide, false, CIntPoint(141, 110), CIntPoint(141, 120)},
        {"1:2 down right", tall, false, CIntPoint(110, 140), CIntPoint(120, 140)},
        {"1:2 down left", tall, false, CIntPoint(90, 140), CIntPoint(80, 140)},
        {"1:2 with Shift ties y", tall, true, CIntPoint(140, 110), CIntPoint(140, 120)},
        {"1:1", even, false, CIntPoint(130, 170), CIntPoint(130, 130)},
        {"fixed size is not constrained", fixed, true, CIntPoint(140, 110), CIntPoint(140, 110)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConstrainCropPoint(CIntPoint(100, 100), c.cursor, c.settings, c.shift),
                  c.expected);
    }
    EXPECT_EQ(DiagonalHandlePoint(CIntPoint(50, 50), CIntPoint(60, 70)), CIntPoint(60, 60));
    EXPECT_EQ(DiagonalHandlePoint(CIntPoint(50, 50), CIntPoint(60, 40)), CIntPoint(60, 40));
    EXPECT_EQ(DiagonalHandlePoint(CIntPoint(50, 50), CIntPoint(40, 70)), CIntPoint(40, 60));
    EXPECT_EQ(DiagonalHandlePoint(CIntPoint(50, 50), CIntPoint(60, 50)), CIntPoint(60, 40));
}

TEST(CropFrameTest, AFreeDragLeavesTheFrameAndItsHandlesAndReleasesTheCursor)
{
    CFakeFrameWindow w;
    w.origin = CIntPoint(10, 10);
    w.scale = 2.0;
    w.passes = {{CIntPoint(30, 40)}, {CIntPoint(30, 40)}, {CIntPoint(60, 25)}, {CIntPoint(60, 25)}};
    CCropFrame frame;
    frame.DragNew(&w, CIntPoint(20, 20));
    ExpectRect(frame.GetRect(), 20, 20, 100, 30);
    EXPECT_EQ(frame.AreHandlesShown(), 1);
    EXPECT_EQ(w.Shown(), CFakeFrameWindow::FrameWithHandles(CIntRect(20, 20, 60, 25)));
    EXPECT_EQ(w.confined, 0);
    EXPECT_EQ(w.confinedTo, w.client);
    EXPECT_EQ(w.refreshes, 4);
    // At twice the view's scale: 10 x 20 view pixels, then 40 x 5.
    EXPECT_EQ(w.sizes, (std::vector<std::string>{"20x40", "80x10"}));
    // Drawn at the press, then removed and drawn for each of the two changes, then the handles.
    EXPECT_EQ(w.draws, 1 + 2 * 2 + 4);
    EXPECT_EQ(w.depth, 0);
    EXPECT_TRUE(w.clips.empty());
    EXPECT_EQ(w.lastClip, w.view);

    // Drawn again it goes, wholly.
    frame.Draw(&w);
    EXPECT_TRUE(w.Shown().empty());
}

TEST(CropFrameTest, AltCentresTheFirstDragOnThePress)
{
    CFakeFrameWindow w;
    w.passes = {{CIntPoint(130, 120), false, true}};
    CCropFrame frame;
    frame.DragNew(&w, CIntPoint(100, 100));
    ExpectRect(frame.GetRect(), 70, 80, 130, 120);

    // With a ratio the mirrored corner keeps it.
    CFakeFrameWindow r;
    r.passes = {{CIntPoint(140, 110), false, true}};
    CCropFrame ratio;
    ratio.SetSettings(CToolSizeSettings{1, 200, 100});
    ratio.DragNew(&r, CIntPoint(100, 100));
    ExpectRect(ratio.GetRect(), 60, 80, 140, 120);
}

TEST(CropFrameTest, ShiftAtThePressSquaresAFreeDragAndLaterShiftDoesNot)
{
    CFakeFrameWindow w;
    w.current.shift = true; // held at the press
    w.passes = {{CIntPoint(140, 110), true}, {CIntPoint(150, 120), false}};
    CCropFrame frame;
    frame.DragNew(&w, CIntPoint(100, 100));
    ExpectRect(frame.GetRect(), 100, 100, 150, 150);

    CFakeFrameWindow later;
    later.passes = {{CIntPoint(140, 110), true}};
    CCropFrame free;
    free.DragNew(&later, CIntPoint(100, 100));
    ExpectRect(free.GetRect(), 100, 100, 140, 110);
}

TEST(CropFrameTest, FixedSizeFollowsTheCursorAndWithAltIsCentredOnIt)
{
    struct Case
    {
        bool alt;
        CRealRect expected;
    };
    const Case cases[] = {
        {false, CRealRect(120, 120, 160, 140)},
        {true, CRealRect(100, 110, 140, 130)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alt ? "Alt" : "plain");
        CFakeFrameWindow w;
        w.scale = 2.0;
        w.passes = {{CIntPoint(40, 40), false, c.alt}, {CIntPoint(60, 60), false, c.alt}};
        CCropFrame frame;
        frame.SetSettings(CToolSizeSettings{2, 40, 20});
        frame.DragNew(&w, CIntPoint(30, 30));
        ExpectRect(frame.GetRect(), c.expected.left, c.expected.top, c.expected.right,
                   c.expected.bottom);
        EXPECT_EQ(w.Shown(), CFakeFrameWindow::FrameWithHandles(frame.GetViewRect(&w)));
    }
}

TEST(CropFrameTest, AClickWithoutADragLeavesAnEmptyFrameAtThePress)
{
    CFakeFrameWindow w;
    w.passes = {{CIntPoint(50, 60)}, {CIntPoint(50, 60)}};
    CCropFrame frame;
    frame.DragNew(&w, CIntPoint(50, 60));
    ExpectRect(frame.GetRect(), 50, 60, 50, 60);
    EXPECT_EQ(w.draws, 1 + 4);
    EXPECT_TRUE(frame.GetViewRect(&w).IsEmpty());
}

TEST(CropFrameTest, AHandleDragMovesOnlyThatCornerWithinTheView)
{
    CFakeFrameWindow w;
    w.view = CIntRect(0, 0, 200, 150);
    CCropFrame frame(CRealRect(50, 40, 120, 100));
    frame.DragNew(&w, CIntPoint(50, 40)); // handles shown, the rectangle as left by the drag
    frame.SetRect(CRealRect(50, 40, 120, 100));
    w.shown.clear();
    frame.Draw(&w);

    // A press on no handle takes nothing.
    w.passes = {{CIntPoint(90, 90)}};
    w.next = 0;
    const int before = w.draws;
    EXPECT_EQ(frame.DragHandle(&w, CIntPoint(80, 70)), 0);
    EXPECT_EQ(w.draws, before);
    EXPECT_EQ(w.next, 0u);

    // Handle 3 beyond the view's corner: the cursor is held inside the view.
    w.passes = {{CIntPoint(150, 120)}, {CIntPoint(500, 500)}};
    w.next = 0;
    w.sizes.clear();
    EXPECT_EQ(frame.DragHandle(&w, CIntPoint(119, 99)), 1);
    ExpectRect(frame.GetRect(), 50, 40, 199, 149);
    EXPECT_EQ(w.sizes, (std::vector<std::string>{"100x80", "149x109"}));
    EXPECT_EQ(w.Shown(), CFakeFrameWindow::FrameWithHandles(CIntRect(50, 40, 199, 149)));

    // Handle 1 with Shift: on the diagonal through the press.
    w.passes = {{CIntPoint(40, 20), true}};
    w.next = 0;
    EXPECT_EQ(frame.DragHandle(&w, CIntPoint(51, 41)), 1);
    ExpectRect(frame.GetRect(), 40, 30, 199, 149);
    EXPECT_EQ(w.Shown(), CFakeFrameWindow::FrameWithHandles(CIntRect(40, 30, 199, 149)));
    // Offsets of differing signs go the other way along it.
    w.passes = {{CIntPoint(30, 100), true}};
    w.next = 0;
    EXPECT_EQ(frame.DragHandle(&w, CIntPoint(41, 31)), 1);
    ExpectRect(frame.GetRect(), 30, 42, 199, 149);

    // Handle 1 dragged past handle 3: one pixel short.
    w.passes = {{CIntPoint(300, 300)}};
    w.next = 0;
    EXPECT_EQ(frame.DragHandle(&w, CIntPoint(31, 43)), 1);
    ExpectRect(frame.GetRect(), 198, 148, 199, 149);
}

TEST(CropFrameTest, DrawingWithAClipStaysWithinItAndTheView)
{
    CFakeFrameWindow w;
    CCropFrame frame(CRealRect(10, 10, 30, 30));
    frame.Draw(&w, CIntRect(0, 0, 20, 500));
    EXPECT_EQ(w.lastClip, CIntRect(0, 0, 20, 300));
    EXPECT_EQ(w.Shown(), std::vector<std::string>{"F 10,10,30,30"});
    frame.Draw(&w, CIntRect(0, 0, 20, 500));
    EXPECT_TRUE(w.Shown().empty());
    EXPECT_TRUE(w.clips.empty());
}

} // namespace
