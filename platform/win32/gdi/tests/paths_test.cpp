// Paths: what the bracket records, GetPath's answer, glyph outlines, filling, stroking and
// clipping with a path, and Bezier curves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <win32.h>

#include "platform/win32/gdi/tests/core_test_support.h"

namespace
{

struct PathDump
{
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

PathDump ReadPath(HDC dc)
{
    PathDump dump;
    int n = GetPath(dc, nullptr, nullptr, 0);
    if (n <= 0)
        return dump;
    dump.points.resize(n);
    dump.types.resize(n);
    EXPECT_EQ(GetPath(dc, dump.points.data(), dump.types.data(), n), n);
    return dump;
}

// Types as letters: M move, L line, B Bezier, with 'c' after a closing point.
std::string TypeString(const PathDump& d)
{
    std::string s;
    for (BYTE t : d.types)
    {
        switch (t & ~PT_CLOSEFIGURE)
        {
        case PT_MOVETO:
            s += 'M';
            break;
        case PT_LINETO:
            s += 'L';
            break;
        case PT_BEZIERTO:
            s += 'B';
            break;
        default:
            s += '?';
        }
        if (t & PT_CLOSEFIGURE)
            s += 'c';
    }
    return s;
}

// Each figure starts with a move and goes on with lines or whole Bezier triples.
bool WellFormed(const PathDump& d)
{
    for (size_t i = 0; i < d.types.size();)
    {
        BYTE t = d.types[i] & ~PT_CLOSEFIGURE;
        if (i == 0 && t != PT_MOVETO)
            return false;
        if (t == PT_BEZIERTO)
        {
            if (i + 2 >= d.types.size())
                return false;
            for (int k = 0; k < 3; ++k)
                if ((d.types[i + k] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                    return false;
            if ((d.types[i] | d.types[i + 1]) & PT_CLOSEFIGURE)
                return false;
            i += 3;
        }
        else
            ++i;
    }
    return true;
}

class PathTest : public w32test::CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        MakeCanvas(64, 48);
    }

    HFONT SelectFont(int height, int escapement = 0, const char* face = "Arial")
    {
        HFONT font = CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0,
                                 ANSI_CHARSET, 0, 0, 0, 0, face);
        m_oldFont = SelectObject(m_dc, font);
        return font;
    }
    void DropFont(HFONT font)
    {
        SelectObject(m_dc, m_oldFont);
        DeleteObject(font);
    }

    HGDIOBJ m_oldFont = nullptr;
};

TEST_F(PathTest, RectangleRecordsOneClosedFigureThroughItsOuterPixels)
{
    ASSERT_TRUE(BeginPath(m_dc));
    Rectangle(m_dc, 10, 5, 30, 20);
    ASSERT_TRUE(EndPath(m_dc));
    // Nothing is drawn while the path is recorded.
    EXPECT_EQ(Art().find_first_not_of(".|"), std::string::npos);
    PathDump d = ReadPath(m_dc);
    EXPECT_EQ(TypeString(d), "MLLLc");
    std::vector<std::pair<int, int>> got;
    for (const POINT& p : d.points)
        got.emplace_back(p.x, p.y);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{10, 5}, {29, 5}, {29, 19}, {10, 19}}));
}

TEST_F(PathTest, LinesCurvesAndFiguresGiveTheirTypes)
{
    struct Case
    {
        const char* name;
        void (*draw)(HDC);
        const char* types;
    } cases[] = {
        {"move line line close",
         [](HDC dc)
         {
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 20, 1);
             LineTo(dc, 20, 20);
             CloseFigure(dc);
         },
         "MLLc"},
        {"a move alone adds nothing",
         [](HDC dc)
         {
             MoveToEx(dc, 1, 1, nullptr);
             MoveToEx(dc, 5, 5, nullptr);
             LineTo(dc, 9, 9);
         },
         "ML"},
        {"a line after a close starts a figure",
         [](HDC dc)
         {
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 20, 1);
             CloseFigure(dc);
             LineTo(dc, 20, 20);
         },
         "MLcML"},
        {"bezier to",
         [](HDC dc)
         {
             MoveToEx(dc, 0, 0, nullptr);
             POINT p[] = {{5, 0}, {10, 5}, {10, 10}, {10, 15}, {5, 20}, {0, 20}};
             PolyBezierTo(dc, p, 6);
         },
         "MBBBBBB"},
        {"polyline and polygon",
         [](HDC dc)
         {
             POINT p[] = {{0, 0}, {10, 0}, {10, 10}};
             Polyline(dc, p, 3);
             Polygon(dc, p, 3);
         },
         "MLLMLLc"},
        {"polyline to continues the figure",
         [](HDC dc)
         {
             MoveToEx(dc, 2, 2, nullptr);
             POINT p[] = {{10, 2}, {10, 10}};
             PolylineTo(dc, p, 2);
         },
         "MLL"},
        {"ellipse", [](HDC dc) { Ellipse(dc, 0, 0, 40, 20); }, "MBBBBBBBBBBBBc"},
        {"pie", [](HDC dc) { Pie(dc, 0, 0, 40, 40, 40, 20, 20, 0); }, "MLBBBc"},
        {"chord", [](HDC dc) { Chord(dc, 0, 0, 40, 40, 40, 20, 20, 0); }, "MBBBc"},
        {"poly bezier", [](HDC dc)
         {
             POINT p[] = {{0, 0}, {5, 0}, {10, 5}, {10, 10}};
             PolyBezier(dc, p, 4);
         },
         "MBBB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MoveToEx(m_dc, 0, 0, nullptr);
        ASSERT_TRUE(BeginPath(m_dc));
        c.draw(m_dc);
        ASSERT_TRUE(EndPath(m_dc));
        PathDump d = ReadPath(m_dc);
        EXPECT_EQ(TypeString(d), c.types);
        EXPECT_TRUE(WellFormed(d));
    }
}

TEST_F(PathTest, GetPathAnswersOnlyForAFinishedPathAndBigEnoughArrays)
{
    POINT pts[8];
    BYTE types[8];
    EXPECT_EQ(GetPath(m_dc, pts, types, 8), -1); // no path at all
    ASSERT_TRUE(BeginPath(m_dc));
    Rectangle(m_dc, 0, 0, 10, 10);
    EXPECT_EQ(GetPath(m_dc, nullptr, nullptr, 0), -1); // still open
    EXPECT_FALSE(FillPath(m_dc));
    ASSERT_TRUE(EndPath(m_dc));
    EXPECT_FALSE(EndPath(m_dc));
    EXPECT_EQ(GetPath(m_dc, nullptr, nullptr, 0), 4);
    EXPECT_EQ(GetPath(m_dc, pts, types, 3), -1);
    EXPECT_EQ(GetPath(m_dc, nullptr, types, 8), -1);
    EXPECT_EQ(GetPath(m_dc, pts, types, 8), 4);
    EXPECT_TRUE(AbortPath(m_dc));
    EXPECT_EQ(GetPath(m_dc, nullptr, nullptr, 0), -1);
    EXPECT_FALSE(CloseFigure(m_dc));
    EXPECT_EQ(GetPath(nullptr, nullptr, nullptr, 0), -1);
}

TEST_F(PathTest, PathPointsComeBackInLogicalCoordinates)
{
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetWindowExtEx(m_dc, 100, 100, nullptr);
    SetViewportExtEx(m_dc, 50, -50, nullptr);
    SetViewportOrgEx(m_dc, 0, 40, nullptr);
    BeginPath(m_dc);
    MoveToEx(m_dc, 10, 20, nullptr);
    LineTo(m_dc, 60, 70);
    EndPath(m_dc);
    PathDump d = ReadPath(m_dc);
    ASSERT_EQ(d.points.size(), 2u);
    EXPECT_EQ(d.points[0].x, 10);
    EXPECT_EQ(d.points[0].y, 20);
    EXPECT_EQ(d.points[1].x, 60);
    EXPECT_EQ(d.points[1].y, 70);
    // Filled, the flipped mapping puts the figure above the viewport origin.
    AbortPath(m_dc);
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    BeginPath(m_dc);
    Rectangle(m_dc, 0, 0, 40, 40);
    EndPath(m_dc);
    FillPath(m_dc);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    SetMapMode(m_dc, MM_TEXT);
    SetViewportOrgEx(m_dc, 0, 0, nullptr);
    EXPECT_EQ(At(5, 30), 0u);
    EXPECT_EQ(At(5, 41), 0xFFFFFFu);
    EXPECT_EQ(At(5, 15), 0xFFFFFFu);
}

TEST_F(PathTest, FillPathPaintsWhatPolygonPaintsWithoutItsPen)
{
    POINT tri[] = {{4, 4}, {40, 10}, {10, 40}};
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    Polygon(m_dc, tri, 3);
    std::string expected = Art();
    PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
    SelectObject(m_dc, GetStockObject(BLACK_PEN)); // FillPath draws no outline whatever the pen
    BeginPath(m_dc);
    Polygon(m_dc, tri, 3);
    EndPath(m_dc);
    EXPECT_TRUE(FillPath(m_dc));
    EXPECT_EQ(Art(), expected);
    // The path is gone after filling.
    EXPECT_EQ(GetPath(m_dc, nullptr, nullptr, 0), -1);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(PathTest, FillModeDecidesNestedFigures)
{
    struct Case
    {
        int mode;
        uint32_t centre;
    } cases[] = {{ALTERNATE, 0xFFFFFF}, {WINDING, 0x000000}};
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
        SetPolyFillMode(m_dc, c.mode);
        BeginPath(m_dc);
        Rectangle(m_dc, 2, 2, 40, 40);
        Rectangle(m_dc, 12, 12, 30, 30); // same direction as the outer one
        EndPath(m_dc);
        FillPath(m_dc);
        EXPECT_EQ(At(5, 5), 0u);
        EXPECT_EQ(At(20, 20), c.centre);
        EXPECT_EQ(At(45, 20), 0xFFFFFFu);
    }
    SetPolyFillMode(m_dc, ALTERNATE);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(PathTest, StrokePathDrawsTheOutlineWithThePen)
{
    SelectObject(m_dc, GetStockObject(NULL_BRUSH));
    Rectangle(m_dc, 5, 5, 30, 25);
    std::string expected = Art();
    PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
    BeginPath(m_dc);
    Rectangle(m_dc, 5, 5, 30, 25);
    EndPath(m_dc);
    EXPECT_TRUE(StrokePath(m_dc));
    EXPECT_EQ(Art(), expected);

    // Both at once: the brush inside, the pen around.
    PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(m_dc, red);
    BeginPath(m_dc);
    Rectangle(m_dc, 5, 5, 30, 25);
    EndPath(m_dc);
    EXPECT_TRUE(StrokeAndFillPath(m_dc));
    EXPECT_EQ(At(5, 10), 0u);
    EXPECT_EQ(At(15, 15), 0xFF0000u);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(PathTest, FlattenPathTurnsCurvesIntoLinesOnTheCurve)
{
    BeginPath(m_dc);
    Ellipse(m_dc, 0, 0, 41, 41);
    EndPath(m_dc);
    ASSERT_TRUE(FlattenPath(m_dc));
    PathDump d = ReadPath(m_dc);
    ASSERT_GT(d.points.size(), 12u);
    EXPECT_EQ(d.types.front(), PT_MOVETO);
    EXPECT_TRUE(d.types.back() & PT_CLOSEFIGURE);
    for (size_t i = 1; i < d.types.size(); ++i)
        EXPECT_EQ(d.types[i] & ~PT_CLOSEFIGURE, PT_LINETO);
    for (const POINT& p : d.points)
        EXPECT_NEAR(std::hypot(p.x - 20.0, p.y - 20.0), 20.0, 1.0);
}

TEST_F(PathTest, SelectClipPathLimitsLaterDrawing)
{
    BeginPath(m_dc);
    Ellipse(m_dc, 0, 0, 41, 41);
    EndPath(m_dc);
    ASSERT_TRUE(SelectClipPath(m_dc, RGN_COPY));
    RECT all{0, 0, m_width, m_height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(m_dc, nullptr);
    EXPECT_EQ(At(20, 20), 0u);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(50, 20), 0xFFFFFFu);

    BeginPath(m_dc);
    Rectangle(m_dc, 0, 0, 10, 10);
    EndPath(m_dc);
    HRGN region = PathToRegion(m_dc);
    ASSERT_NE(region, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 9);
    DeleteObject(region);
}

TEST_F(PathTest, BeziersOutsideAPathDrawThroughTheirEnds)
{
    POINT straight[] = {{0, 5}, {3, 5}, {6, 5}, {9, 5}};
    EXPECT_TRUE(PolyBezier(m_dc, straight, 4));
    EXPECT_EQ(Art(0, 5, 10, 6), "#########.");
    POINT curve[] = {{5, 40}, {5, 10}, {45, 10}, {45, 40}};
    EXPECT_TRUE(PolyBezier(m_dc, curve, 4));
    EXPECT_EQ(At(5, 40), 0u);
    EXPECT_EQ(At(25, 18), 0u); // the curve's top: 40 - 0.75 * 30 = 17.5
    EXPECT_EQ(At(25, 25), 0xFFFFFFu);
    POINT bad[] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(PolyBezier(m_dc, bad, 3));
    EXPECT_FALSE(PolyBezierTo(m_dc, bad, 2));
    EXPECT_TRUE(PolyBezierTo(m_dc, bad, 3));
    POINT cp;
    GetCurrentPositionEx(m_dc, &cp);
    EXPECT_EQ(cp.x, 2);
    EXPECT_EQ(cp.y, 2);
}

TEST_F(PathTest, TextAddsTheGlyphOutlines)
{
    HFONT font = SelectFont(-40);
    SetBkMode(m_dc, OPAQUE); // a path takes no background cell
    ASSERT_TRUE(BeginPath(m_dc));
    ASSERT_TRUE(TextOutA(m_dc, 0, 0, "O", 1));
    ASSERT_TRUE(EndPath(m_dc));
    EXPECT_EQ(Art().find_first_not_of(".|"), std::string::npos);
    PathDump d = ReadPath(m_dc);
    ASSERT_FALSE(d.points.empty());
    EXPECT_TRUE(WellFormed(d));
    // Two closed figures: the outside and the hole.
    int moves = 0;
    for (size_t i = 0; i < d.types.size(); ++i)
    {
        if (d.types[i] == PT_MOVETO)
        {
            ++moves;
            if (i > 0)
            {
                EXPECT_TRUE(d.types[i - 1] & PT_CLOSEFIGURE);
            }
        }
    }
    EXPECT_EQ(moves, 2);
    EXPECT_TRUE(d.types.back() & PT_CLOSEFIGURE);
    EXPECT_NE(TypeString(d).find('B'), std::string::npos);
    // Inside the text cell: TA_TOP puts the glyph below the reference point.
    SIZE extent;
    GetTextExtentPoint32A(m_dc, "O", 1, &extent);
    for (const POINT& p : d.points)
    {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, extent.cx);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, extent.cy);
    }

    // Filled, the ring is inked and the hole is not; the bitmap text agrees.
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    FillPath(m_dc);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    int midX = (extent.cx) / 2;
    TEXTMETRICA tm;
    GetTextMetricsA(m_dc, &tm);
    int midY = tm.tmAscent - 14; // about half the cap height above the baseline
    EXPECT_EQ(At(midX, midY), 0xFFFFFFu);
    int inked = 0;
    for (int x = 0; x < midX; ++x)
        inked += At(x, midY) == 0;
    EXPECT_GT(inked, 2);
    SetBkMode(m_dc, OPAQUE);
    DropFont(font);
}

TEST_F(PathTest, AnUnderlinedFontAddsItsLineAsAFigure)
{
    HFONT font = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, ANSI_CHARSET, 0, 0, 0, 0,
                             "Arial");
    HGDIOBJ old = SelectObject(m_dc, font);
    SetTextAlign(m_dc, TA_BASELINE);
    BeginPath(m_dc);
    TextOutA(m_dc, 3, 35, "-", 1);
    EndPath(m_dc);
    SetTextAlign(m_dc, TA_TOP);
    PathDump d = ReadPath(m_dc);
    std::string types = TypeString(d);
    ASSERT_GE(d.points.size(), 4u);
    // The last figure is the underline: a band under the baseline across the advance.
    EXPECT_EQ(types.substr(types.size() - 5), "MLLLc");
    SIZE extent;
    GetTextExtentPoint32A(m_dc, "-", 1, &extent);
    const POINT* band = &d.points[d.points.size() - 4];
    EXPECT_EQ(band[0].x, 3);
    EXPECT_EQ(band[1].x, 3 + extent.cx);
    EXPECT_GT(band[0].y, 35);
    EXPECT_GT(band[2].y, band[0].y);
    EXPECT_LT(band[2].y, 35 + 10);
    SelectObject(m_dc, old);
    DeleteObject(font);
}

TEST_F(PathTest, TextInAPathFollowsAlignmentAndEscapement)
{
    struct Box
    {
        int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    };
    auto boxOf = [&](UINT align, int escapement)
    {
        HFONT font = SelectFont(-30, escapement);
        SetTextAlign(m_dc, align);
        BeginPath(m_dc);
        TextOutA(m_dc, 30, 40, "H", 1);
        EndPath(m_dc);
        PathDump d = ReadPath(m_dc);
        Box b;
        for (const POINT& p : d.points)
        {
            b.left = std::min<int>(b.left, p.x);
            b.right = std::max<int>(b.right, p.x);
            b.top = std::min<int>(b.top, p.y);
            b.bottom = std::max<int>(b.bottom, p.y);
        }
        AbortPath(m_dc);
        SetTextAlign(m_dc, TA_LEFT | TA_TOP);
        DropFont(font);
        return b;
    };
    Box top = boxOf(TA_LEFT | TA_TOP, 0);
    Box baseline = boxOf(TA_LEFT | TA_BASELINE, 0);
    Box right = boxOf(TA_RIGHT | TA_BASELINE, 0);
    Box turned = boxOf(TA_LEFT | TA_BASELINE, 900);
    // Top alignment hangs the letter below y 40; baseline alignment stands it on y 40.
    EXPECT_GT(top.top, 40);
    EXPECT_NEAR(baseline.bottom, 40, 1);
    EXPECT_LT(baseline.top, 25);
    EXPECT_LT(right.right, 30);
    EXPECT_NEAR(right.right - right.left, baseline.right - baseline.left, 1);
    // Turned a quarter: the letter stands on its side, left of the reference point, rising.
    EXPECT_NEAR(turned.right, 30, 1);
    EXPECT_LT(turned.left, 20);
    EXPECT_LT(turned.top, 25);
    EXPECT_LE(turned.bottom, 40);
    EXPECT_NEAR(turned.bottom - turned.top, baseline.right - baseline.left, 2);
}

// The outlines are the glyphs the bitmaps come from: filled, they cover what TextOut inks,
// give or take the edge pixels, for plain, bold and turned text.
TEST_F(PathTest, FilledGlyphOutlinesCoverWhatTextOutInks)
{
    struct Case
    {
        const char* name;
        int weight;
        int escapement;
        int x, y;
    } cases[] = {{"plain", FW_NORMAL, 0, 2, 2}, {"bold", FW_BOLD, 0, 2, 2},
                 {"turned", FW_NORMAL, 300, 4, 30}};
    MakeCanvas(120, 64);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HFONT font = CreateFontA(-40, 0, c.escapement, c.escapement, c.weight, 0, 0, 0,
                                 ANSI_CHARSET, 0, 0, 0, 0, "Liberation Serif");
        HGDIOBJ old = SelectObject(m_dc, font);
        SetBkMode(m_dc, TRANSPARENT);
        PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
        TextOutA(m_dc, c.x, c.y, "Sg@", 3);
        std::vector<bool> bitmap(m_width * m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                bitmap[y * m_width + x] = At(x, y) == 0;
        PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
        SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
        BeginPath(m_dc);
        TextOutA(m_dc, c.x, c.y, "Sg@", 3);
        EndPath(m_dc);
        SetPolyFillMode(m_dc, WINDING);
        FillPath(m_dc);
        SetPolyFillMode(m_dc, ALTERNATE);
        SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
        std::vector<bool> filled(m_width * m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                filled[y * m_width + x] = At(x, y) == 0;
        // Pixels deep inside one picture (all eight neighbours inked) are inked in the other.
        auto deepMisses = [&](const std::vector<bool>& a, const std::vector<bool>& b, int* deep)
        {
            int misses = 0;
            *deep = 0;
            for (int y = 1; y + 1 < m_height; ++y)
                for (int x = 1; x + 1 < m_width; ++x)
                {
                    bool inside = true;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            inside = inside && a[(y + dy) * m_width + x + dx];
                    if (!inside)
                        continue;
                    ++*deep;
                    misses += !b[y * m_width + x];
                }
            return misses;
        };
        int deepBitmap = 0, deepFilled = 0;
        EXPECT_EQ(deepMisses(bitmap, filled, &deepBitmap), 0);
        EXPECT_EQ(deepMisses(filled, bitmap, &deepFilled), 0);
        EXPECT_GT(deepBitmap, 40);
        EXPECT_GT(deepFilled, 40);
        SelectObject(m_dc, old);
        DeleteObject(font);
    }
    SetBkMode(m_dc, OPAQUE);
}

// The way the headline warp uses a text path: read it, rebuild it point by point with
// MoveTo, LineTo, PolyBezierTo and one CloseFigure, and fill the rebuilt path.
TEST_F(PathTest, ARebuiltGlyphPathFillsLikeTheOriginal)
{
    HFONT font = SelectFont(-36);
    SetBkMode(m_dc, TRANSPARENT);
    SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    SelectObject(m_dc, GetStockObject(NULL_PEN));
    BeginPath(m_dc);
    TextOutA(m_dc, 2, 2, "aB", 2);
    EndPath(m_dc);
    PathDump d = ReadPath(m_dc);
    ASSERT_FALSE(d.points.empty());
    FillPath(m_dc);
    std::string expected = Art();
    int inked = 0;
    for (char ch : expected)
        inked += ch == '#';
    EXPECT_GT(inked, 100);

    PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
    BeginPath(m_dc);
    for (size_t i = 0; i < d.points.size(); ++i)
    {
        BYTE t = d.types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_MOVETO)
            MoveToEx(m_dc, d.points[i].x, d.points[i].y, nullptr);
        else if (t == PT_LINETO)
            LineTo(m_dc, d.points[i].x, d.points[i].y);
        else if (t == PT_BEZIERTO)
        {
            PolyBezierTo(m_dc, &d.points[i], 3);
            i += 2;
        }
    }
    CloseFigure(m_dc);
    EndPath(m_dc);
    FillPath(m_dc);
    EXPECT_EQ(Art(), expected);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    SetBkMode(m_dc, OPAQUE);
    DropFont(font);
}

} // namespace
