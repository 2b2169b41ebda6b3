#include <cmath>

#include "drawables_support.h"
#include "paperset/model/geometry.h"

using namespace drawables_test;

namespace {

class GeometryTest : public DrawablesTest {};

struct FormatCase {
    double value;
    int denominator;
    const char* expected;
};

TEST_F(GeometryTest, FormatLengthReducesFractionsAndMarksInches)
{
    const FormatCase cases[] = {
        {1.5, 16, "   1 - 1/2\""},
        {2.0, 16, "   2\""},
        {0.0, 16, "    0/16\""},
        {-0.25, 16, "-    1/4\""},
        {0.30, 16, "    5/16\""},
        {0.25, 32, "    1/4\""},
        {3.0, 1, "   3\""},
        {10.5, 32, "   10 - 1/2\""},
    };
    for (const FormatCase& c : cases) {
        CString out;
        FormatLength(out, FALSE, c.value, c.denominator);
        EXPECT_STREQ((const char*)out, c.expected) << c.value << " / " << c.denominator;
    }
}

TEST_F(GeometryTest, FormatLengthMetricKeepsTheValue)
{
    CString out;
    FormatLength(out, TRUE, 2.54, 16);
    EXPECT_STREQ((const char*)out, " 2.540 cm");
}

TEST_F(GeometryTest, FormatLengthOfHugeValuesEnds)
{
    CString out;
    FormatLength(out, FALSE, 1.0e12, 16);
    EXPECT_EQ(out.Right(1), CString("\""));
    FormatLength(out, FALSE, INFINITY, 16);
    EXPECT_EQ(out.Right(1), CString("\""));
}

struct ConvertCase {
    int from;
    int to;
    double value;
    double reduction;
    int screen;
    int device;
    double expected;
};

TEST_F(GeometryTest, ConvertLengthTable)
{
    const ConvertCase cases[] = {
        {MEASURE_DOC_INCHES, MEASURE_SCREEN_PIXELS, 1.0, 0.5, 96, 300, 48.0},
        {MEASURE_SCREEN_PIXELS, MEASURE_INCHES, 48.0, 0.5, 96, 300, 1.0},
        {MEASURE_POINTS, MEASURE_INCHES, 72.0, 1.0, 96, 300, 1.0},
        {MEASURE_INCHES, MEASURE_POINTS, 2.0, 0.5, 96, 300, 144.0},
        {MEASURE_INCHES, MEASURE_DEVICE_PIXELS, 1.0, 0.5, 96, 300, 300.0},
        {MEASURE_DEVICE_PIXELS, MEASURE_UNZOOMED_PIXELS, 600.0, 0.5, 96, 300, 192.0},
        {MEASURE_UNZOOMED_PIXELS, MEASURE_DOC_INCHES, 96.0, 0.5, 96, 300, 1.0},
        {MEASURE_POINTS, MEASURE_SCREEN_PIXELS, 72.0, 0.5, 120, 300, 120.0},
        {9, MEASURE_POINTS, 1.0, 0.5, 96, 300, 72.0},
        {MEASURE_POINTS, 9, 36.0, 0.5, 96, 300, 0.5},
    };
    for (const ConvertCase& c : cases) {
        host.reduction = c.reduction;
        host.screen = CSize(50, c.screen);  // the vertical resolution serves both axes
        host.device = CSize(50, c.device);
        EXPECT_DOUBLE_EQ(ConvertLength(c.from, c.to, c.value), c.expected) << c.from << " -> " << c.to;
    }
}

TEST_F(GeometryTest, RotatePointTurnsCounterClockwiseOnScreen)
{
    const CPoint centre(100, 50);
    EXPECT_EQ(RotatePoint(CPoint(110, 50), 90, centre), CPoint(100, 40));
    EXPECT_EQ(RotatePoint(CPoint(110, 50), -90, centre), CPoint(100, 60));
    EXPECT_EQ(RotatePoint(CPoint(110, 50), 180, centre), CPoint(90, 50));
    EXPECT_EQ(RotatePoint(CPoint(7, 9), 0.0, centre), CPoint(7, 9));
    EXPECT_EQ(RotatePoint(CPoint(7, 9), -0.0, centre), CPoint(7, 9));
    // Truncation happens on the offset, before the centre is added.
    EXPECT_EQ(RotatePoint(CPoint(110, 50), 45, centre), CPoint(107, 43));
}

TEST_F(GeometryTest, RotatePointScaledDividesTheScaleBackOut)
{
    EXPECT_EQ(RotatePointScaled(CPoint(10, 0), 90, CPoint(0, 0), 2.0), CPoint(0, -20));
    EXPECT_EQ(RotatePointScaled(CPoint(10, 3), 0, CPoint(0, 0), 2.0), CPoint(10, 3));
    // A zero scale (an empty picture box) leaves the point alone instead of dividing by it.
    EXPECT_EQ(RotatePointScaled(CPoint(10, 3), 30, CPoint(0, 0), 0.0), CPoint(10, 3));
}

TEST_F(GeometryTest, RecordsRoundAndMeasure)
{
    EXPECT_EQ(CDoublePoint(1.5, -1.5).ToPoint(), CPoint(2, -1));
    EXPECT_EQ(CDoublePoint::FromPoint(CPoint(3, 4)), CDoublePoint(3, 4));
    CDoubleRect r(1, 2, 5, 10);
    EXPECT_EQ(r.Size(), CDoublePoint(4, 8));
    EXPECT_EQ(r.CenterPoint(), CDoublePoint(3, 6));
    EXPECT_EQ(SizeRatio(CDoubleRect(0, 0, 2, 2), r), CDoublePoint(0.5, 0.25));
    EXPECT_EQ(MapFractionRect(CDoubleRect(0.25, 0.5, 0.75, 1.0), CDoubleRect(10, 20, 30, 60)),
              CDoubleRect(15, 40, 25, 60));
}

TEST_F(GeometryTest, RecordArchiveBytes)
{
    CDoublePoint p(1.5, -2.0);
    EXPECT_EQ(StoreInline(&p), Bytes().f64(1.5).f64(-2.0).data);
    CDoubleRect r(1, 2, 3, 4);
    EXPECT_EQ(StoreInline(&r), Bytes().f64(1).f64(2).f64(3).f64(4).data);
    CDoubleRect back;
    LoadInline(&back, StoreInline(&r));
    EXPECT_EQ(back, r);
    // As an object reference the class record carries schema 1001.
    EXPECT_EQ(StoreObject(&p), Bytes().cls("CDoublePoint").f64(1.5).f64(-2.0).data);
}

TEST_F(GeometryTest, TruncatedRecordIsAnArchiveError)
{
    CDoubleRect r;
    bool thrown = false;
    try {
        LoadInline(&r, Bytes().f64(1).f64(2).f64(3).data);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(GeometryTest, ReplaceAllEndsEvenWhenTheReplacementHoldsTheText)
{
    CString t("a\r\nb\r\nc");
    ReplaceAll(t, "\r\n", "YxYxYxXxXxXx");
    EXPECT_STREQ((const char*)t, "aYxYxYxXxXxXxbYxYxYxXxXxXxc");
    ReplaceAll(t, "YxYxYxXxXxXx", "\r\n");
    EXPECT_STREQ((const char*)t, "a\r\nb\r\nc");
    CString u("xx");
    ReplaceAll(u, "x", "xx");
    EXPECT_STREQ((const char*)u, "xxxx");
    CString v("abcabc");
    ReplaceFirst(v, "bc", "-");
    EXPECT_STREQ((const char*)v, "a-abc");
}

TEST_F(GeometryTest, ProfileTextKeepsLineBreaksInTheOldLook)
{
    SetWin4Look(FALSE);
    WriteProfileText("Personal", "Address", "1 Main St\r\nTown");
    EXPECT_STREQ((const char*)AfxGetApp()->GetProfileString("Personal", "Address", ""), "1 Main StYxYxYxXxXxXxTown");
    EXPECT_STREQ((const char*)GetProfileText("Personal", "Address", ""), "1 Main St\r\nTown");
    SetWin4Look(TRUE);
    EXPECT_STREQ((const char*)GetProfileText("Personal", "Missing", "dflt"), "dflt");
}

TEST_F(GeometryTest, IsExistingFileRefusesFolders)
{
    WriteBytes(ScratchPath("exists.txt"), {1, 2, 3});
    EXPECT_TRUE(IsExistingFile(ScratchPath("exists.txt").c_str()));
    EXPECT_FALSE(IsExistingFile(TEST_BINARY_DIR));
    EXPECT_FALSE(IsExistingFile(ScratchPath("nothing-here.txt").c_str()));
}

TEST_F(GeometryTest, DrawFilledRectAndLine)
{
    Canvas canvas(40, 40);
    DrawFilledRect(canvas.dc(), CRect(5, 5, 15, 15), 1, RGB(0, 0, 255), 0);
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(20, 20), RGB(255, 255, 255));
    DrawLine(canvas.dc(), CPoint(0, 30), CPoint(39, 30), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(20, 30), RGB(255, 0, 0));
}

TEST_F(GeometryTest, Draw3dFrameKindsTwoAndThreeAddNoOuterLine)
{
    g_colorBtnHighlight = RGB(255, 255, 255);
    g_colorBtnShadow = RGB(128, 128, 128);
    Canvas a(30, 30, RGB(0, 0, 0));
    Canvas b(30, 30, RGB(0, 0, 0));
    Draw3dFrame(a.dc(), 2, CRect(5, 5, 20, 20));
    Draw3dFrame(b.dc(), 0, CRect(5, 5, 20, 20));
    // Sunken: shadow at the top-left.
    EXPECT_EQ(a.Pixel(10, 5), RGB(128, 128, 128));
    EXPECT_EQ(a.Pixel(19, 10), RGB(255, 255, 255));
    // Kind 0 also draws a line in the current (black) pen along the top and left, kind 2 does not.
    EXPECT_EQ(b.Pixel(10, 5), RGB(0, 0, 0));
    EXPECT_NE(a.Pixel(10, 5), b.Pixel(10, 5));
}

}  // namespace

namespace {

RECT ChildRect(HWND child, HWND parent)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(GeometryTest, CompactSheetButtonsTakesTheApplyButtonsPlace)
{
    HWND sheet = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sheet, nullptr);
    auto button = [&](int id, int x) {
        return CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, x, 250, 80, 24, sheet, (HMENU)(INT_PTR)id,
                               nullptr, nullptr);
    };
    HWND ok = button(IDOK, 50);
    HWND cancel = button(IDCANCEL, 150);
    HWND apply = button(59904, 250);
    CompactSheetButtons(sheet);
    EXPECT_FALSE(IsWindowVisible(apply));
    EXPECT_EQ(ChildRect(cancel, sheet).left, 250);
    EXPECT_EQ(ChildRect(ok, sheet).left, 150);
    EXPECT_EQ(ChildRect(ok, sheet).bottom, 274);

    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND lone = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 50, 250, 80, 24, plain, (HMENU)(INT_PTR)IDOK,
                                nullptr, nullptr);
    CompactSheetButtons(plain);
    EXPECT_EQ(ChildRect(lone, plain).left, 50);
    DestroyWindow(plain);
    DestroyWindow(sheet);
}

}  // namespace
