// The wrappers draw through the win32 GDI and hand back the right wrapper objects.
#include <mfc.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class CDCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_objects = w32::LiveGdiObjectCount();
        m_dcs = w32::LiveDcCount();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(NULL));
        ASSERT_TRUE(m_bitmap.CreateBitmap(16, 12, 1, 32, NULL));
        m_oldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 16, 12, RGB(255, 255, 255));
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_oldBitmap);
        m_bitmap.DeleteObject();
        m_dc.DeleteDC();
        EXPECT_EQ(w32::LiveGdiObjectCount(), m_objects);
        EXPECT_EQ(w32::LiveDcCount(), m_dcs);
    }
    size_t m_objects = 0;
    size_t m_dcs = 0;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
};

// A DC whose mapping calls are counted, as a metafile player's would be.
class CountingDC : public CDC
{
public:
    int SetMapMode(int nMapMode) override
    {
        ++calls;
        return CDC::SetMapMode(nMapMode);
    }
    CSize SetWindowExt(int cx, int cy) override
    {
        ++calls;
        return CDC::SetWindowExt(cx, cy);
    }
    int calls = 0;
};
} // namespace

TEST_F(CDCTest, SelectObjectReturnsThePreviousWrapper)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = m_dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(m_dc.SelectObject(old), &red); // the program's own wrapper comes back
    EXPECT_EQ(CGdiObject::FromHandle(red.m_hObject), &red);
    EXPECT_EQ(CPen::FromHandle((HPEN)red), &red);
    // A handle without a wrapper of its own gets a shared temporary of its kind.
    CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(BLACK_BRUSH));
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CGdiObject::FromHandle(GetStockObject(BLACK_BRUSH)), stock);
    CGdiObject* previous = m_dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(previous, nullptr);
    m_dc.SelectObject(previous);
}

TEST_F(CDCTest, WrappersDeleteTheirObjectsAndDetachGivesThemUp)
{
    size_t before = w32::LiveGdiObjectCount();
    HBRUSH kept;
    {
        CBrush brush(RGB(1, 2, 3));
        CPen pen;
        EXPECT_TRUE(pen.CreatePen(PS_DOT, 1, RGB(0, 0, 255)));
        EXPECT_EQ(w32::LiveGdiObjectCount(), before + 2);
        kept = (HBRUSH)brush.Detach();
        EXPECT_EQ(brush.m_hObject, nullptr);
    }
    EXPECT_EQ(w32::LiveGdiObjectCount(), before + 1);
    CBrush again;
    EXPECT_TRUE(again.Attach(kept));
    EXPECT_FALSE(again.Attach(kept)); // one handle at a time
    EXPECT_TRUE(again.DeleteObject());
    EXPECT_EQ(w32::LiveGdiObjectCount(), before);
}

TEST_F(CDCTest, FillsAndFramesDrawWhereExpected)
{
    m_dc.FillSolidRect(CRect(2, 2, 6, 6), RGB(0, 0, 255));
    EXPECT_EQ(m_dc.GetPixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(m_dc.GetPixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(m_dc.GetPixel(6, 6), RGB(255, 255, 255));

    m_dc.Draw3dRect(8, 1, 5, 4, RGB(255, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(m_dc.GetPixel(8, 1), RGB(255, 0, 0));  // top-left
    EXPECT_EQ(m_dc.GetPixel(11, 1), RGB(255, 0, 0)); // top edge
    EXPECT_EQ(m_dc.GetPixel(12, 1), RGB(0, 255, 0)); // top-right corner
    EXPECT_EQ(m_dc.GetPixel(8, 4), RGB(0, 255, 0));  // bottom-left corner
    EXPECT_EQ(m_dc.GetPixel(10, 2), RGB(255, 255, 255));

    CBrush black(RGB(0, 0, 0));
    m_dc.FrameRect(CRect(0, 8, 4, 12), &black);
    EXPECT_EQ(m_dc.GetPixel(0, 8), RGB(0, 0, 0));
    EXPECT_EQ(m_dc.GetPixel(1, 9), RGB(255, 255, 255));
}

TEST_F(CDCTest, ShapesUseTheSelectedPenAndBrush)
{
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 255, 0));
    CPen* oldPen = m_dc.SelectObject(&pen);
    CBrush* oldBrush = m_dc.SelectObject(&brush);
    m_dc.Rectangle(1, 1, 7, 7);
    m_dc.SelectObject(oldPen);
    m_dc.SelectObject(oldBrush);
    EXPECT_EQ(m_dc.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(m_dc.GetPixel(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(m_dc.GetPixel(7, 7), RGB(255, 255, 255)); // right and bottom left out

    m_dc.MoveTo(0, 10);
    m_dc.LineTo(5, 10);
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(5, 10));
    EXPECT_EQ(m_dc.GetPixel(4, 10), RGB(0, 0, 0));
}

TEST_F(CDCTest, MappingAndCoordinates)
{
    EXPECT_EQ(m_dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    m_dc.SetWindowExt(100, 100);
    m_dc.SetViewportExt(10, 20);
    m_dc.SetWindowOrg(50, 0);
    CPoint p(150, 10);
    m_dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(10, 2));
    m_dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(150, 10));
    CSize s(100, 100);
    m_dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(10, 20));
    EXPECT_EQ(m_dc.GetWindowOrg(), CPoint(50, 0));
    m_dc.SetMapMode(MM_TEXT);
    m_dc.SetWindowOrg(0, 0);
}

TEST(CDCVirtuals, MappingCallsReachAnOverridingDC)
{
    CountingDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CDC* base = &dc;
    base->SetMapMode(MM_ANISOTROPIC);
    base->SetWindowExt(10, 10);
    EXPECT_EQ(dc.calls, 2);
}

TEST(CDCAttach, AttachedHandlesAreFoundAndDetachedOnesSurvive)
{
    size_t before = w32::LiveDcCount();
    HDC handle = CreateCompatibleDC(NULL);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(handle));
        EXPECT_EQ(CDC::FromHandle(handle), &dc);
        EXPECT_EQ(dc.GetSafeHdc(), handle);
        EXPECT_FALSE(dc.IsPrinting());
        EXPECT_EQ(dc.Detach(), handle);
    }
    EXPECT_EQ(w32::LiveDcCount(), before + 1);
    CDC* temporary = CDC::FromHandle(handle);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hDC, handle);
    {
        CDC owner;
        owner.Attach(handle);
    } // the owner deletes its DC
    EXPECT_EQ(w32::LiveDcCount(), before);
}

TEST_F(CDCTest, PathsRecordAndFill)
{
    ASSERT_TRUE(m_dc.BeginPath());
    m_dc.MoveTo(2, 2);
    m_dc.LineTo(10, 2);
    m_dc.LineTo(10, 9);
    m_dc.CloseFigure();
    ASSERT_TRUE(m_dc.EndPath());
    int count = m_dc.GetPath(NULL, NULL, 0);
    ASSERT_EQ(count, 3);
    POINT points[3];
    BYTE types[3];
    EXPECT_EQ(m_dc.GetPath(points, types, 3), 3);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[2], PT_LINETO | PT_CLOSEFIGURE);
    CBrush brush(RGB(0, 0, 255));
    CBrush* old = m_dc.SelectObject(&brush);
    EXPECT_TRUE(m_dc.FillPath());
    m_dc.SelectObject(old);
    EXPECT_EQ(m_dc.GetPixel(8, 4), RGB(0, 0, 255));
    EXPECT_EQ(m_dc.GetPixel(3, 8), RGB(255, 255, 255));
}

TEST_F(CDCTest, RegionsClipTheDrawing)
{
    CRgn clip;
    ASSERT_TRUE(clip.CreateRectRgn(0, 0, 4, 4));
    EXPECT_TRUE(clip.PtInRegion(3, 3));
    EXPECT_FALSE(clip.PtInRegion(4, 4));
    m_dc.SelectClipRgn(&clip);
    m_dc.FillSolidRect(0, 0, 16, 12, RGB(255, 0, 0));
    m_dc.SelectClipRgn(NULL);
    EXPECT_EQ(m_dc.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(m_dc.GetPixel(5, 5), RGB(255, 255, 255));
    CRect box;
    EXPECT_EQ(clip.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 4, 4));
}

TEST_F(CDCTest, TextIsMeasuredAndDrawn)
{
    CFont font;
    LOGFONTA lf = {};
    lf.lfHeight = -10;
    std::strcpy(lf.lfFaceName, "Arial");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = m_dc.SelectObject(&font);
    CSize one = m_dc.GetTextExtent("W", 1);
    CSize two = m_dc.GetTextExtent(CString("WW"));
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    TEXTMETRICA tm;
    EXPECT_TRUE(m_dc.GetTextMetrics(&tm));
    EXPECT_GT(tm.tmHeight, 0);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.TextOut(0, 0, CString("W"));
    m_dc.SelectObject(old);
    bool inked = false;
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 10; x++)
            inked = inked || m_dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(inked);
}
