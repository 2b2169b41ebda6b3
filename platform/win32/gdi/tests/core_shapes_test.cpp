// Lines and shapes: GDI's integer rules pixel by pixel, mix modes, pens and brushes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/win32/gdi/tests/core_test_support.h"

namespace
{

using w32test::CanvasTest;

class ShapesTest : public CanvasTest
{
protected:
    void UsePen(HPEN pen)
    {
        HGDIOBJ old = SelectObject(m_dc, pen);
        if (!m_firstPen)
            m_firstPen = old;
        m_pens.push_back(pen);
    }
    void UseBrush(HBRUSH brush)
    {
        HGDIOBJ old = SelectObject(m_dc, brush);
        if (!m_firstBrush)
            m_firstBrush = old;
        m_brushes.push_back(brush);
    }
    void TearDown() override
    {
        if (m_firstPen)
            SelectObject(m_dc, m_firstPen);
        if (m_firstBrush)
            SelectObject(m_dc, m_firstBrush);
        for (HPEN p : m_pens)
            DeleteObject(p);
        for (HBRUSH b : m_brushes)
            DeleteObject(b);
        CanvasTest::TearDown();
    }
    void Line(int x0, int y0, int x1, int y1)
    {
        MoveToEx(m_dc, x0, y0, nullptr);
        LineTo(m_dc, x1, y1);
    }
    // A busy background so that mix modes have something to work on.
    void Scribble()
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                Pixels().Row(y)[x] =
                    static_cast<uint32_t>((x * 37 + y * 91) * 2654435761u) & 0xFFFFFF;
    }

    HGDIOBJ m_firstPen = nullptr;
    HGDIOBJ m_firstBrush = nullptr;
    std::vector<HPEN> m_pens;
    std::vector<HBRUSH> m_brushes;
};

struct LineCase
{
    const char* name;
    int x0, y0, x1, y1;
    const char* art; // rows 0..3, columns 0..7
};

TEST_F(ShapesTest, LineToLeavesOutTheLastPixel)
{
    const LineCase cases[] = {
        {"right", 1, 1, 5, 1, "........|.####...|........|........"},
        {"left", 5, 1, 1, 1, "........|..####..|........|........"},
        {"down", 2, 0, 2, 3, "..#.....|..#.....|..#.....|........"},
        {"diagonal", 0, 0, 3, 3, "#.......|.#......|..#.....|........"},
        {"shallow", 0, 0, 6, 2, "##......|..###...|.....#..|........"},
        {"empty", 3, 2, 3, 2, "........|........|........|........"},
        {"one", 3, 2, 4, 2, "........|........|...#....|........"},
    };
    for (const LineCase& c : cases)
    {
        MakeCanvas(8, 4);
        Line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Art(), c.art) << c.name;
        POINT cp;
        GetCurrentPositionEx(m_dc, &cp);
        EXPECT_EQ(cp.x, c.x1) << c.name;
        EXPECT_EQ(cp.y, c.y1) << c.name;
    }
}

TEST_F(ShapesTest, PolylineDrawsEachVertexOnceAndNotTheLastPoint)
{
    MakeCanvas(8, 5);
    POINT pts[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    ASSERT_TRUE(Polyline(m_dc, pts, 4));
    EXPECT_EQ(Art(), "........|.#####..|.....#..|.....#..|..####..");
    EXPECT_FALSE(Polyline(m_dc, pts, 1));
    EXPECT_FALSE(Polyline(m_dc, nullptr, 4));
}

TEST_F(ShapesTest, LineDdaVisitsTheSamePixelsAsLineTo)
{
    MakeCanvas(16, 12);
    Line(1, 2, 14, 9);
    std::vector<POINT> visited;
    LineDDA(
        1, 2, 14, 9,
        [](int x, int y, LPARAM data) {
            reinterpret_cast<std::vector<POINT>*>(data)->push_back(POINT{x, y});
        },
        reinterpret_cast<LPARAM>(&visited));
    int black = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            black += At(x, y) == 0;
    ASSERT_EQ(static_cast<int>(visited.size()), black);
    for (const POINT& p : visited)
        EXPECT_EQ(At(p.x, p.y), 0u) << p.x << "," << p.y;
    EXPECT_FALSE(LineDDA(0, 0, 1, 1, nullptr, 0));
}

// Every shape drawn in a bounding box: a bad DC fails; a box without width or height, or one
// the clip hides, succeeds and draws nothing; corners given backwards draw the same shape.
// The arcs run between fixed radial points.
TEST_F(ShapesTest, BoxShapesShareTheirArgumentRules)
{
    struct Shape
    {
        const char* name;
        BOOL (*draw)(HDC, int, int, int, int);
    } shapes[] = {
        {"Rectangle", [](HDC dc, int l, int t, int r, int b) { return Rectangle(dc, l, t, r, b); }},
        {"RoundRect",
         [](HDC dc, int l, int t, int r, int b) { return RoundRect(dc, l, t, r, b, 4, 4); }},
        {"Ellipse", [](HDC dc, int l, int t, int r, int b) { return Ellipse(dc, l, t, r, b); }},
        {"Arc",
         [](HDC dc, int l, int t, int r, int b) { return Arc(dc, l, t, r, b, 20, 0, 0, 20); }},
        {"Pie",
         [](HDC dc, int l, int t, int r, int b) { return Pie(dc, l, t, r, b, 20, 0, 0, 20); }},
        {"Chord",
         [](HDC dc, int l, int t, int r, int b) { return Chord(dc, l, t, r, b, 20, 0, 0, 20); }},
    };
    UseBrush(CreateSolidBrush(RGB(0, 0, 255)));
    HDC bad = reinterpret_cast<HDC>(0x7FFF0);
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        const std::vector<uint32_t> blank = Snapshot();
        EXPECT_FALSE(shape.draw(nullptr, 2, 2, 12, 12));
        EXPECT_FALSE(shape.draw(bad, 2, 2, 12, 12));
        EXPECT_TRUE(shape.draw(m_dc, 5, 2, 5, 12)); // no width
        EXPECT_TRUE(shape.draw(m_dc, 2, 5, 12, 5)); // no height
        EXPECT_EQ(Snapshot(), blank);

        HRGN corner = CreateRectRgn(0, 0, 1, 1);
        SelectClipRgn(m_dc, corner);
        EXPECT_TRUE(shape.draw(m_dc, 4, 4, 14, 14));
        SelectClipRgn(m_dc, nullptr);
        DeleteObject(corner);
        EXPECT_EQ(Snapshot(), blank) << "outside the clip";

        EXPECT_TRUE(shape.draw(m_dc, 2, 2, 14, 12));
        const std::vector<uint32_t> forwards = Snapshot();
        EXPECT_NE(forwards, blank);
        RECT all{0, 0, m_width, m_height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_TRUE(shape.draw(m_dc, 14, 12, 2, 2));
        EXPECT_EQ(Snapshot(), forwards) << "corners given backwards";
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
}

TEST_F(ShapesTest, RectangleLeavesOutRightAndBottomEdges)
{
    MakeCanvas(9, 8);
    UseBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    ASSERT_TRUE(Rectangle(m_dc, 2, 2, 7, 6));
    EXPECT_EQ(Art(),
              ".........|.........|..#####..|..#...#..|..#...#..|..#####..|.........|.........");
}

TEST_F(ShapesTest, RectangleWithNullPenIsOnePixelSmaller)
{
    MakeCanvas(9, 8);
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    UseBrush(CreateSolidBrush(RGB(0, 0, 0)));
    ASSERT_TRUE(Rectangle(m_dc, 2, 2, 7, 6));
    EXPECT_EQ(Art(),
              ".........|.........|..####...|..####...|..####...|.........|.........|.........");
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
}

TEST_F(ShapesTest, RectangleFillsInsideThePenAndNormalisesCorners)
{
    MakeCanvas(9, 8);
    UseBrush(CreateSolidBrush(RGB(0, 128, 0)));
    ASSERT_TRUE(Rectangle(m_dc, 7, 6, 2, 2));
    EXPECT_EQ(Art(),
              ".........|.........|..#####..|..#ooo#..|..#ooo#..|..#####..|.........|.........");
}

TEST_F(ShapesTest, EllipseTouchesTheBoxButNotItsRightAndBottomEdges)
{
    MakeCanvas(12, 12);
    UseBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    ASSERT_TRUE(Ellipse(m_dc, 0, 0, 10, 10));
    bool left = false, right = false, top = false, bottom = false;
    for (int i = 0; i < 12; ++i)
    {
        left = left || At(0, i) == 0;
        right = right || At(9, i) == 0;
        top = top || At(i, 0) == 0;
        bottom = bottom || At(i, 9) == 0;
        EXPECT_NE(At(10, i), 0u);
        EXPECT_NE(At(i, 10), 0u);
    }
    EXPECT_TRUE(left && right && top && bottom);
    EXPECT_NE(At(0, 0), 0u); // corners stay out
    EXPECT_NE(At(5, 5), 0u); // hollow
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            EXPECT_EQ(At(x, y), At(9 - x, y)) << x << "," << y;
            EXPECT_EQ(At(x, y), At(x, 9 - y)) << x << "," << y;
            EXPECT_EQ(At(x, y), At(y, x)) << x << "," << y;
        }
}

TEST_F(ShapesTest, FilledEllipseOutlineIsOnePixelAndInteriorIsBrush)
{
    MakeCanvas(12, 12);
    UseBrush(CreateSolidBrush(RGB(255, 0, 0)));
    Ellipse(m_dc, 1, 1, 11, 9);
    // Every brush pixel lies inside the outline; every outline pixel touches the outside.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
        {
            uint32_t p = At(x, y);
            if (p == 0xFF0000)
            {
                for (auto d : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(At(x + d.first, y + d.second), 0xFFFFFFu) << x << "," << y;
            }
            if (p == 0)
            {
                bool touches = false;
                for (auto d : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                {
                    int nx = x + d.first, ny = y + d.second;
                    touches = touches || nx < 0 || ny < 0 || nx >= 12 || ny >= 12 ||
                              At(nx, ny) == 0xFFFFFF;
                }
                EXPECT_TRUE(touches) << x << "," << y;
            }
        }
    EXPECT_EQ(At(6, 5), 0xFF0000u);
}

TEST_F(ShapesTest, RoundRectRoundsItsCorners)
{
    MakeCanvas(12, 12);
    UseBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    ASSERT_TRUE(RoundRect(m_dc, 0, 0, 10, 10, 6, 6));
    EXPECT_NE(At(0, 0), 0u);
    EXPECT_EQ(At(5, 0), 0u);
    EXPECT_EQ(At(0, 5), 0u);
    EXPECT_EQ(At(9, 5), 0u);
    EXPECT_EQ(At(5, 9), 0u);
    EXPECT_NE(At(10, 5), 0u);
    EXPECT_NE(At(5, 5), 0u);
}

TEST_F(ShapesTest, WidePenCoversItsWidthAndRoundEnds)
{
    MakeCanvas(16, 12);
    UsePen(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    Line(3, 5, 10, 5);
    for (int x = 3; x <= 10; ++x)
    {
        EXPECT_EQ(At(x, 4), 0u) << x;
        EXPECT_EQ(At(x, 5), 0u) << x;
        EXPECT_EQ(At(x, 6), 0u) << x;
        EXPECT_NE(At(x, 3), 0u) << x;
        EXPECT_NE(At(x, 7), 0u) << x;
    }
    EXPECT_EQ(At(2, 5), 0u); // round cap
    EXPECT_NE(At(1, 5), 0u);
    EXPECT_EQ(At(11, 5), 0u);
    EXPECT_NE(At(12, 5), 0u);
}

TEST_F(ShapesTest, FlatAndSquareCapsOfGeometricPens)
{
    LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
    struct Cap
    {
        DWORD style;
        int firstBlack;
        int lastBlack;
    } caps[] = {{PS_ENDCAP_FLAT, 3, 9}, {PS_ENDCAP_SQUARE, 1, 11}};
    for (const Cap& c : caps)
    {
        MakeCanvas(16, 12);
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | c.style, 4, &brush, 0, nullptr);
        ASSERT_NE(pen, nullptr);
        HGDIOBJ old = SelectObject(m_dc, pen);
        Line(3, 5, 10, 5);
        SelectObject(m_dc, old);
        DeleteObject(pen);
        int first = -1, last = -1;
        for (int x = 0; x < 16; ++x)
            if (At(x, 5) == 0)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        EXPECT_EQ(first, c.firstBlack) << c.style;
        EXPECT_EQ(last, c.lastBlack) << c.style;
    }
}

TEST_F(ShapesTest, InsideFrameKeepsAWidePenInsideTheBox)
{
    struct Case
    {
        int style;
        bool outsideInked;
    } cases[] = {{PS_INSIDEFRAME, false}, {PS_SOLID, true}};
    for (const Case& c : cases)
    {
        MakeCanvas(16, 14);
        UsePen(CreatePen(c.style, 3, RGB(0, 0, 0)));
        UseBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        Rectangle(m_dc, 2, 2, 12, 10);
        EXPECT_EQ(At(1, 5) == 0, c.outsideInked) << c.style;
        EXPECT_EQ(At(12, 5) == 0, c.outsideInked) << c.style;
        EXPECT_EQ(At(5, 10) == 0, c.outsideInked) << c.style;
        if (c.style == PS_INSIDEFRAME)
        {
            EXPECT_EQ(Art(0, 5, 14, 6), "..###....###..");
            EXPECT_EQ(At(5, 2), 0u);
            EXPECT_EQ(At(5, 4), 0u);
            EXPECT_NE(At(5, 5), 0u);
            EXPECT_EQ(At(5, 9), 0u);
        }
        SelectObject(m_dc, GetStockObject(BLACK_PEN));
        SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
        for (HPEN p : m_pens)
            DeleteObject(p);
        m_pens.clear();
        m_brushes.clear();
    }
}

TEST_F(ShapesTest, WideEllipsesAndRoundRectsInsideTheFrame)
{
    for (int shape = 0; shape < 2; ++shape)
    {
        MakeCanvas(16, 16);
        HPEN pen = CreatePen(PS_INSIDEFRAME, 4, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        HGDIOBJ oldBrush = SelectObject(m_dc, GetStockObject(GRAY_BRUSH));
        if (shape == 0)
            Ellipse(m_dc, 2, 2, 14, 14);
        else
            RoundRect(m_dc, 2, 2, 14, 14, 6, 6);
        SelectObject(m_dc, oldPen);
        SelectObject(m_dc, oldBrush);
        DeleteObject(pen);
        // The stroke stays inside [2, 14) and is four pixels thick across the middle row.
        EXPECT_EQ(Art(0, 8, 16, 9), "..####oooo####..") << shape;
        EXPECT_EQ(Art(8, 0, 9, 16), ".|.|#|#|#|#|o|o|o|o|#|#|#|#|.|.") << shape;
        EXPECT_EQ(At(7, 7), 0x808080u) << shape;
    }
}

TEST_F(ShapesTest, DottedAndDashedPensFollowTheirPatternAndBackgroundMode)
{
    struct Case
    {
        int style;
        int mode;
        const char* art;
    } cases[] = {
        {PS_DOT, TRANSPARENT, "###...###...###...###...###..."},
        {PS_DOT, OPAQUE, "###ooo###ooo###ooo###ooo###ooo"},
        {PS_DASH, TRANSPARENT, "##################......######"},
        {PS_DASHDOT, TRANSPARENT, "#########......###......######"},
        {PS_SOLID, OPAQUE, "##############################"},
    };
    for (const Case& c : cases)
    {
        MakeCanvas(31, 2);
        HPEN pen = CreatePen(c.style, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(m_dc, pen);
        SetBkMode(m_dc, c.mode);
        SetBkColor(m_dc, RGB(0, 0, 255));
        Line(0, 0, 30, 0);
        SelectObject(m_dc, old);
        DeleteObject(pen);
        EXPECT_EQ(Art(0, 0, 30, 1), c.art) << c.style << " " << c.mode;
    }
}

TEST_F(ShapesTest, DashPatternContinuesAcrossLineToAndRestartsAtMoveTo)
{
    MakeCanvas(14, 2);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(m_dc, pen);
    SetBkMode(m_dc, TRANSPARENT);
    MoveToEx(m_dc, 0, 0, nullptr);
    LineTo(m_dc, 4, 0);
    LineTo(m_dc, 12, 0);
    Line(0, 1, 4, 1);
    Line(4, 1, 12, 1);
    SelectObject(m_dc, old);
    DeleteObject(pen);
    EXPECT_EQ(Art(0, 0, 12, 1), "###...###...");
    EXPECT_EQ(Art(0, 1, 12, 2), "###.###...##");
}

TEST_F(ShapesTest, LinesFarOutsideTheCanvasKeepTheirPixelsAndPhase)
{
    MakeCanvas(12, 3);
    Line(-1000000000, 0, 1000000000, 0);
    EXPECT_EQ(Art(0, 0, 12, 1), "############");
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(m_dc, pen);
    SetBkMode(m_dc, TRANSPARENT);
    Line(-3, 1, 12, 1);
    Line(-2000000001, 2, 12, 2);
    SelectObject(m_dc, old);
    DeleteObject(pen);
    EXPECT_EQ(Art(0, 1, 12, 2), "...###...###");
    // 2000000001 steps before x = 0: phase 2000000001 mod 6 = 3.
    EXPECT_EQ(Art(0, 2, 12, 3), "...###...###");
}

// The result of a mix mode from its truth table, bit by bit.
uint32_t MixByTable(int mode, uint32_t pen, uint32_t dst)
{
    uint32_t r = 0;
    for (int bit = 0; bit < 24; ++bit)
    {
        int p = (pen >> bit) & 1, d = (dst >> bit) & 1;
        // Mode m - 1 holds the results for (P, D) = (1,1) (1,0) (0,1) (0,0) from bit 3 down.
        int index = 3 - ((p ? 0 : 2) + (d ? 0 : 1));
        r |= static_cast<uint32_t>(((mode - 1) >> index) & 1) << bit;
    }
    return r;
}

TEST_F(ShapesTest, EveryMixModeOnOnePixel)
{
    const uint32_t dst = 0x5A3CF0;
    const COLORREF penColor = RGB(0x96, 0x0F, 0xC3);
    HPEN pen = CreatePen(PS_SOLID, 1, penColor);
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode)
    {
        Pixels().Row(0)[0] = dst;
        HGDIOBJ old = SelectObject(m_dc, pen);
        EXPECT_NE(SetROP2(m_dc, mode), 0);
        Line(0, 0, 1, 0);
        SelectObject(m_dc, old);
        EXPECT_EQ(At(0, 0), MixByTable(mode, w32::PixelFromColorref(penColor), dst)) << mode;
    }
    EXPECT_EQ(SetROP2(m_dc, 0), 0);
    EXPECT_EQ(SetROP2(m_dc, 17), 0);
    EXPECT_EQ(GetROP2(m_dc), R2_WHITE);
    DeleteObject(pen);
}

TEST_F(ShapesTest, XorAndNotTwiceRestoreEveryPixel)
{
    const int modes[] = {R2_NOT, R2_XORPEN, R2_NOTXORPEN};
    for (int mode : modes)
    {
        MakeCanvas(40, 30);
        Scribble();
        std::vector<uint32_t> before = Snapshot();
        HPEN thin = CreatePen(PS_SOLID, 0, RGB(200, 30, 90));
        HPEN wide = CreatePen(PS_SOLID, 5, RGB(10, 250, 90));
        HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
        HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
        HGDIOBJ oldPen = SelectObject(m_dc, thin);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush);
        SetROP2(m_dc, mode);
        for (int pass = 0; pass < 2; ++pass)
        {
            SelectObject(m_dc, thin);
            Line(1, 1, 38, 27);
            POINT zigzag[] = {{2, 20}, {30, 3}, {30, 25}, {5, 4}, {35, 15}};
            Polyline(m_dc, zigzag, 5);
            Rectangle(m_dc, 3, 3, 20, 15);
            Ellipse(m_dc, 10, 8, 35, 28);
            RoundRect(m_dc, 0, 0, 25, 25, 8, 8);
            Pie(m_dc, 5, 5, 35, 29, 35, 15, 20, 0);
            Chord(m_dc, 2, 2, 30, 28, 0, 10, 30, 20);
            Arc(m_dc, 4, 4, 36, 26, 36, 0, 0, 26);
            POINT star[] = {{20, 0}, {32, 29}, {1, 10}, {39, 10}, {8, 29}};
            SetPolyFillMode(m_dc, WINDING);
            Polygon(m_dc, star, 5);
            SelectObject(m_dc, wide);
            Line(5, 25, 35, 6);
            Polyline(m_dc, zigzag, 5);
            Rectangle(m_dc, 8, 6, 30, 22);
            Ellipse(m_dc, 2, 2, 22, 18);
            SelectObject(m_dc, dotted);
            Line(0, 29, 39, 0);
            Rectangle(m_dc, 1, 1, 39, 29);
        }
        SelectObject(m_dc, oldPen);
        SelectObject(m_dc, oldBrush);
        SetROP2(m_dc, R2_COPYPEN);
        DeleteObject(thin);
        DeleteObject(wide);
        DeleteObject(dotted);
        DeleteObject(brush);
        EXPECT_TRUE(Snapshot() == before) << "mode " << mode;
    }
}

TEST_F(ShapesTest, PolygonFillRulesAndEdges)
{
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    UseBrush(CreateSolidBrush(RGB(0, 0, 0)));
    MakeCanvas(8, 8);
    POINT square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    SelectObject(m_dc, m_brushes[0]);
    Polygon(m_dc, square, 4);
    EXPECT_EQ(Art(), "........|........|..####..|..####..|..####..|..####..|........|........");

    // A pentagram: its centre is inside only under the winding rule.
    POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    struct Mode
    {
        int mode;
        bool centre;
    } modes[] = {{ALTERNATE, false}, {WINDING, true}};
    for (const Mode& m : modes)
    {
        MakeCanvas(100, 100);
        SelectObject(m_dc, GetStockObject(NULL_PEN));
        SelectObject(m_dc, m_brushes[0]);
        EXPECT_NE(SetPolyFillMode(m_dc, m.mode), 0);
        Polygon(m_dc, star, 5);
        EXPECT_EQ(At(50, 50) == 0, m.centre) << m.mode;
        EXPECT_EQ(At(50, 10), 0u);
        EXPECT_EQ(At(85, 36), 0u);
        EXPECT_NE(At(50, 95), 0u);
    }
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(ShapesTest, PolygonWithAPenIncludesTheFarEdges)
{
    MakeCanvas(8, 8);
    UseBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    Polygon(m_dc, square, 4);
    EXPECT_EQ(Art(), "........|.#####..|.#...#..|.#...#..|.#...#..|.#####..|........|........");
    EXPECT_FALSE(Polygon(m_dc, square, 1));
    INT counts[] = {4, 0};
    EXPECT_FALSE(PolyPolygon(m_dc, square, counts, 2));
}

TEST_F(ShapesTest, PolyPolygonFillsEveryPart)
{
    MakeCanvas(12, 6);
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    UseBrush(CreateSolidBrush(RGB(0, 0, 0)));
    POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {6, 1}, {10, 1}, {10, 5}, {6, 5}};
    INT counts[] = {4, 4};
    ASSERT_TRUE(PolyPolygon(m_dc, pts, counts, 2));
    EXPECT_EQ(Art(),
              "####........|####..####..|####..####..|####..####..|......####..|............");
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
}

TEST_F(ShapesTest, PieChordAndArcCoverTheirSweep)
{
    // From east (20, 10) to north (10, 0) around the centre (10, 10): counterclockwise is the
    // top-right quarter, clockwise the other three.
    struct Case
    {
        bool pie;
        int direction;
        int x, y;
        bool filled;
    } cases[] = {
        {true, AD_COUNTERCLOCKWISE, 15, 5, true},  {true, AD_COUNTERCLOCKWISE, 5, 5, false},
        {true, AD_COUNTERCLOCKWISE, 5, 15, false}, {true, AD_COUNTERCLOCKWISE, 15, 15, false},
        {true, AD_CLOCKWISE, 15, 5, false},        {true, AD_CLOCKWISE, 5, 5, true},
        {true, AD_CLOCKWISE, 5, 15, true},         {true, AD_CLOCKWISE, 15, 15, true},
        {false, AD_COUNTERCLOCKWISE, 16, 4, true}, {false, AD_COUNTERCLOCKWISE, 12, 8, false},
        {false, AD_COUNTERCLOCKWISE, 5, 5, false}, {false, AD_CLOCKWISE, 16, 4, false},
        {false, AD_CLOCKWISE, 12, 8, true},        {false, AD_CLOCKWISE, 5, 15, true},
    };
    for (const Case& c : cases)
    {
        MakeCanvas(24, 24);
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        HGDIOBJ old = SelectObject(m_dc, brush);
        EXPECT_NE(SetArcDirection(m_dc, c.direction), 0);
        if (c.pie)
            Pie(m_dc, 0, 0, 21, 21, 20, 10, 10, 0);
        else
            Chord(m_dc, 0, 0, 21, 21, 20, 10, 10, 0);
        SelectObject(m_dc, old);
        DeleteObject(brush);
        EXPECT_EQ(At(c.x, c.y) == 0x0000FF, c.filled)
            << (c.pie ? "pie" : "chord") << " " << c.direction << " at " << c.x << "," << c.y;
        // The outline reaches both end points.
        EXPECT_EQ(At(20, 10), 0u);
        EXPECT_EQ(At(10, 0), 0u);
    }
    MakeCanvas(24, 24);
    SetArcDirection(m_dc, AD_COUNTERCLOCKWISE);
    Arc(m_dc, 0, 0, 21, 21, 20, 10, 10, 0);
    int inked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (At(x, y) == 0)
            {
                ++inked;
                EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
            }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(At(20, 10), 0u);
    EXPECT_EQ(At(10, 0), 0u);
}

TEST_F(ShapesTest, FillRectFrameRectAndSystemColourBrushes)
{
    MakeCanvas(8, 6);
    RECT r{1, 1, 5, 4};
    EXPECT_TRUE(FillRect(m_dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(Art(), "........|.####...|.####...|.####...|........|........");
    RECT backwards{5, 4, 1, 1};
    FillRect(m_dc, &backwards, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(Art(), "........|.####...|.####...|.####...|........|........");

    MakeCanvas(8, 6);
    FrameRect(m_dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Art(), "........|.####...|.#..#...|.####...|........|........");

    MakeCanvas(4, 2);
    RECT all{0, 0, 4, 2};
    FillRect(m_dc, &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(At(3, 1), 0xC0C0C0u);
    EXPECT_EQ(FillRect(m_dc, &all, nullptr), 0);
    EXPECT_EQ(FillRect(m_dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
}

TEST_F(ShapesTest, InvertRectAndFocusRectTwiceRestore)
{
    MakeCanvas(20, 14);
    Scribble();
    std::vector<uint32_t> before = Snapshot();
    RECT r{2, 3, 17, 12};
    InvertRect(m_dc, &r);
    EXPECT_EQ(At(2, 3), ~before[3 * 20 + 2] & 0xFFFFFF);
    EXPECT_EQ(At(17, 3), before[3 * 20 + 17] & 0xFFFFFF);
    InvertRect(m_dc, &r);
    EXPECT_TRUE(Snapshot() == before);
    DrawFocusRect(m_dc, &r);
    EXPECT_FALSE(Snapshot() == before);
    EXPECT_EQ(At(8, 8), before[8 * 20 + 8] & 0xFFFFFF);
    DrawFocusRect(m_dc, &r);
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ShapesTest, SetPixelAndGetPixel)
{
    MakeCanvas(4, 4);
    EXPECT_EQ(SetPixel(m_dc, 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(m_dc, 1, 2), RGB(10, 20, 30));
    EXPECT_EQ(At(1, 2), 0x0A141Eu);
    EXPECT_EQ(SetPixel(m_dc, 4, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(m_dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    // SetPixel ignores the mix mode.
    SetROP2(m_dc, R2_XORPEN);
    SetPixel(m_dc, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(1, 2, 3));
}

TEST_F(ShapesTest, MonochromeTargetsTakeTheNearerOfBlackAndWhite)
{
    MakeCanvas(4, 1, 1);
    EXPECT_EQ(SetPixel(m_dc, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(m_dc, 1, 0, RGB(100, 100, 100)), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m_dc, 1, 0), RGB(0, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(250, 250, 0));
    HGDIOBJ old = SelectObject(m_dc, pen);
    Line(2, 0, 4, 0);
    SelectObject(m_dc, old);
    DeleteObject(pen);
    EXPECT_EQ(Art(), ".#..");
}

TEST_F(ShapesTest, FloodFillBorderAndSurface)
{
    MakeCanvas(12, 10);
    UseBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    Rectangle(m_dc, 1, 1, 9, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(m_dc, red);
    EXPECT_TRUE(ExtFloodFill(m_dc, 4, 4, RGB(0, 0, 0), FLOODFILLBORDER));
    EXPECT_EQ(At(4, 4), 0xFF0000u);
    EXPECT_EQ(At(2, 2), 0xFF0000u);
    EXPECT_EQ(At(7, 6), 0xFF0000u);
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(At(10, 4), 0xFFFFFFu);
    // The start pixel on the border colour fills nothing.
    EXPECT_FALSE(ExtFloodFill(m_dc, 1, 1, RGB(0, 0, 0), FLOODFILLBORDER));

    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(m_dc, blue);
    EXPECT_TRUE(ExtFloodFill(m_dc, 0, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(At(11, 9), 0x0000FFu);
    EXPECT_EQ(At(4, 4), 0xFF0000u);
    EXPECT_FALSE(ExtFloodFill(m_dc, 4, 4, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_FALSE(ExtFloodFill(m_dc, 40, 4, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_FALSE(ExtFloodFill(m_dc, 4, 4, RGB(255, 255, 255), 7));
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(ShapesTest, HatchAndPatternBrushes)
{
    MakeCanvas(16, 16);
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0));
    RECT all{0, 0, 16, 16};
    SetBkColor(m_dc, RGB(0, 255, 0));
    FillRect(m_dc, &all, hatch);
    // Hatch lines every eighth row; gaps in the background colour.
    int lineRows = 0;
    for (int y = 0; y < 16; ++y)
    {
        bool line = At(3, y) == 0;
        lineRows += line;
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(At(x, y), line ? 0u : 0x00FF00u);
    }
    EXPECT_EQ(lineRows, 2);

    // Transparent background leaves the gaps alone in shape fills.
    MakeCanvas(16, 16);
    SetBkMode(m_dc, TRANSPARENT);
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    HGDIOBJ old = SelectObject(m_dc, hatch);
    Rectangle(m_dc, 0, 0, 17, 17);
    SelectObject(m_dc, old);
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    int white = 0;
    for (int y = 0; y < 16; ++y)
        white += At(5, y) == 0xFFFFFF;
    EXPECT_EQ(white, 14);
    DeleteObject(hatch);

    // A monochrome pattern: 0 bits in the text colour, 1 bits in the background colour.
    MakeCanvas(8, 8);
    // Rows are word aligned: one byte of pixels and one of padding.
    const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(bits);
    DeleteObject(bits); // the brush keeps its own copy
    SetTextColor(m_dc, RGB(255, 0, 0));
    SetBkColor(m_dc, RGB(0, 0, 255));
    RECT r{0, 0, 8, 8};
    FillRect(m_dc, &r, pattern);
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    EXPECT_EQ(At(1, 0), 0xFF0000u);
    EXPECT_EQ(At(0, 1), 0xFF0000u);
    EXPECT_EQ(At(1, 1), 0x0000FFu);
    DeleteObject(pattern);
}

TEST_F(ShapesTest, ClippingLimitsEveryDrawingCall)
{
    MakeCanvas(10, 10);
    EXPECT_EQ(IntersectClipRect(m_dc, 2, 2, 6, 6), SIMPLEREGION);
    RECT all{0, 0, 10, 10};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Art(), "..........|..........|..####....|..####....|..####....|..####....|..........|"
                     "..........|..........|..........");
    RECT box;
    EXPECT_EQ(GetClipBox(m_dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 6);
    EXPECT_EQ(ExcludeClipRect(m_dc, 3, 3, 5, 5), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(m_dc, 3, 3));
    EXPECT_TRUE(PtVisible(m_dc, 2, 3));

    MakeCanvas(10, 10);
    HRGN ellipse = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_EQ(SelectClipRgn(m_dc, ellipse), COMPLEXREGION);
    DeleteObject(ellipse); // the DC keeps a copy
    SetPixel(m_dc, 0, 0, 0);
    Line(0, 5, 10, 5);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(0, 5), 0u);
    EXPECT_EQ(SelectClipRgn(m_dc, nullptr), SIMPLEREGION);
    SetPixel(m_dc, 0, 0, 0);
    EXPECT_EQ(At(0, 0), 0u);

    MakeCanvas(10, 10);
    IntersectClipRect(m_dc, 20, 20, 30, 30);
    EXPECT_EQ(GetClipBox(m_dc, &box), NULLREGION);
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Ellipse(m_dc, 0, 0, 10, 10);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
}

TEST_F(ShapesTest, SaveAndRestoreBringBackPenBrushClipAndModes)
{
    MakeCanvas(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(m_dc, red);
    int first = SaveDC(m_dc);
    EXPECT_EQ(first, 1);
    SelectObject(m_dc, GetStockObject(WHITE_PEN));
    SetROP2(m_dc, R2_XORPEN);
    IntersectClipRect(m_dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(m_dc), 2);
    SetROP2(m_dc, R2_NOT);
    EXPECT_TRUE(RestoreDC(m_dc, -1));
    EXPECT_EQ(GetROP2(m_dc), R2_XORPEN);
    EXPECT_TRUE(RestoreDC(m_dc, first));
    EXPECT_EQ(GetROP2(m_dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), red);
    Line(0, 5, 10, 5);
    EXPECT_EQ(At(9, 5), 0xFF0000u); // the clip went with the restore
    EXPECT_FALSE(RestoreDC(m_dc, -1));
    EXPECT_FALSE(RestoreDC(m_dc, 1));
    EXPECT_FALSE(RestoreDC(m_dc, 0));

    // A pen deleted while only a saved state holds it gives way to the stock pen.
    SaveDC(m_dc);
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(RestoreDC(m_dc, -1));
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    (void)oldPen;
}

TEST_F(ShapesTest, WindowAndViewportOriginsMoveLogicalCoordinates)
{
    MakeCanvas(10, 10);
    SetWindowOrgEx(m_dc, 5, 5, nullptr);
    SetPixel(m_dc, 5, 5, 0);
    EXPECT_EQ(At(0, 0), 0u);
    SetWindowOrgEx(m_dc, 0, 0, nullptr);
    POINT previous;
    SetViewportOrgEx(m_dc, 2, 3, &previous);
    EXPECT_EQ(previous.x, 0);
    SetPixel(m_dc, 0, 0, 0);
    EXPECT_EQ(At(2, 3), 0u);
    POINT p[2] = {{1, 1}, {-2, -3}};
    LPtoDP(m_dc, p, 2);
    EXPECT_EQ(p[0].x, 3);
    EXPECT_EQ(p[0].y, 4);
    EXPECT_EQ(p[1].x, 0);
    DPtoLP(m_dc, p, 2);
    EXPECT_EQ(p[0].x, 1);
    EXPECT_EQ(p[1].y, -3);
    RECT box;
    GetClipBox(m_dc, &box);
    EXPECT_EQ(box.left, -2);
    EXPECT_EQ(box.top, -3);
    // Extents do nothing in MM_TEXT; they scale in MM_ANISOTROPIC.
    SetViewportOrgEx(m_dc, 0, 0, nullptr);
    SetWindowExtEx(m_dc, 1, 1, nullptr);
    SetViewportExtEx(m_dc, 2, 2, nullptr);
    SIZE ext;
    GetViewportExtEx(m_dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetWindowExtEx(m_dc, 1, 1, nullptr);
    SetViewportExtEx(m_dc, 2, 2, nullptr);
    RECT r{1, 1, 3, 3};
    FillRect(m_dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(At(2, 2), 0x808080u);
    EXPECT_EQ(At(5, 5), 0x808080u);
    EXPECT_EQ(At(6, 6), 0xFFFFFFu);
    EXPECT_EQ(SetMapMode(m_dc, MM_TEXT), MM_ANISOTROPIC);
}

} // namespace
