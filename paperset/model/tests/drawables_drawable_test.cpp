#include "drawables_support.h"
#include "paperset/model/container.h"
#include "paperset/model/shapes.h"
#include "paperset/model/tracker.h"

using namespace drawables_test;

namespace {

class DrawableTest : public DrawablesTest {};

// A stand-in project: a parentless drawable that answers as one, with a page rectangle.
class FakeProject : public CRectangle {
public:
    BOOL IsProject() override { return m_parent == nullptr; }
    CDoubleRect GetPageRect() override { return page; }
    CDoubleRect page;
};

std::vector<uint8_t> DefaultDrawablePart(uint32_t flags = 0)
{
    Bytes b;
    for (int i = 0; i < 4; ++i) b.f64(0);   // bounds
    b.f64(0).f64(0);                        // reserved point
    for (int i = 0; i < 4; ++i) b.f64(0);   // margins
    b.f64(1).f64(1);                        // scale
    b.f64(0).f64(0);                        // offset
    b.u32(0).u32(0xC0C0C0).u32(0).f64(20).raw(std::vector<uint8_t>(8, 0));  // background
    b.u32(0).u32(0).u32(0xC0C0C0).f64(20).raw(std::vector<uint8_t>(8, 0));  // fill
    b.u32(0xFFFFFFFF).u32(0x02020202).u32(0xFFFFFFFF).u32(0).u32(0);        // border
    b.f64(0.05).f64(0.05).u32(0).u32(1).f64(1).u32(0xC0C0C0).u32(0xC0C0C0); // shadow
    b.u16(0);                               // parent
    b.f64(0);                               // angle
    b.u8(1);                                // visible
    b.u32(flags).u32(0);                    // flags, reserved
    b.u16(0);                               // attached
    return b.data;
}

TEST_F(DrawableTest, DrawablePartFieldOrder)
{
    CRectangle r;
    std::vector<uint8_t> part = DefaultDrawablePart();
    EXPECT_EQ(part.size(), 245u + 4u);
    EXPECT_EQ(StoreObject(&r), Bytes().cls("CRectangle").raw(part).data);
}

TEST_F(DrawableTest, FieldsLandInTheirPlaces)
{
    CRectangle r;
    r.SetBounds(CDoubleRect(1, 2, 4, 3));
    r.m_margins = CDoubleRect(5, 6, 7, 8);
    r.m_angle = 30;
    r.m_flags = 0x80;
    r.m_reserved = 0x11223344;
    r.m_reservedPoint = CDoublePoint(9, 10);
    r.Hide();
    std::vector<uint8_t> bytes = StoreObject(&r);
    const size_t base = 6 + 10;  // class record
    auto dbl = [&](size_t at) {
        double v;
        memcpy(&v, &bytes[base + at], 8);
        return v;
    };
    EXPECT_EQ(dbl(16), 3.0);   // bounds right
    EXPECT_EQ(dbl(24), 1.0);   // bounds bottom
    EXPECT_EQ(dbl(32), 9.0);   // reserved point
    EXPECT_EQ(dbl(48), 5.0);   // margins
    EXPECT_EQ(dbl(96), 1.0);   // offset x
    EXPECT_EQ(dbl(104), 2.0);  // offset y
    EXPECT_EQ(dbl(230), 30.0); // angle after the null parent
    EXPECT_EQ(bytes[base + 238], 0);  // visible
    EXPECT_EQ(bytes[base + 239], 0x80);
    EXPECT_EQ(bytes[base + 243], 0x44);
}

TEST_F(DrawableTest, LoadThenSaveIsByteIdentical)
{
    std::vector<uint8_t> part = DefaultDrawablePart(0x80);
    part[6 * 8] = 0x3F;  // odd reserved and margin values travel unchanged
    part[245 - 5 + 2] = 0x7E;
    std::vector<uint8_t> file = Bytes().cls("CTriangle").raw(part).data;
    std::unique_ptr<CObject> loaded(LoadObject(file, RUNTIME_CLASS(CDrawable)));
    ASSERT_TRUE(loaded->IsKindOf(RUNTIME_CLASS(CTriangle)));
    EXPECT_EQ(StoreObject(loaded.get()), file);
}

TEST_F(DrawableTest, AttachedObjectAndParentReferencesRoundTrip)
{
    CRectangle parent;
    CRectangle* child = new CRectangle;
    parent.SetAttached(child);
    child->SetBounds(CDoubleRect(0, 0, 1, 1));
    std::vector<uint8_t> bytes = StoreObject(&parent);
    std::unique_ptr<CObject> loaded(LoadObject(bytes, RUNTIME_CLASS(CDrawable)));
    CDrawable* d = static_cast<CDrawable*>(loaded.get());
    ASSERT_NE(d->GetAttached(), nullptr);
    EXPECT_EQ(d->GetAttached()->GetBounds(), CDoubleRect(0, 0, 1, 1));
    EXPECT_EQ(StoreObject(d), bytes);

    // A child whose parent is stored first comes back pointing at that very object.
    CContainer holder;
    holder.AddTail(new CCircle);
    std::vector<uint8_t> two = StoreObject(&holder);
    std::unique_ptr<CObject> back(LoadObject(two, RUNTIME_CLASS(CDrawable)));
    CContainer* h = static_cast<CContainer*>(back.get());
    ASSERT_EQ(h->GetChildCount(), 1);
    EXPECT_TRUE(h->GetChild(0)->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(h->GetChild(0)->m_parent, h);
    EXPECT_EQ(StoreObject(h), two);

    // A parent stored inside its child's record would be owned by nobody: refused.
    CCircle circle;
    CRectangle stranger;
    circle.m_parent = &stranger;
    std::vector<uint8_t> orphaned = StoreObject(&circle);
    bool refused = false;
    try {
        delete LoadObject(orphaned, RUNTIME_CLASS(CDrawable));
    } catch (CArchiveException* e) {
        e->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
}

bool LoadFails(const std::vector<uint8_t>& bytes)
{
    try {
        std::unique_ptr<CObject> o(LoadObject(bytes, RUNTIME_CLASS(CDrawable)));
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST_F(DrawableTest, DamagedArchivesAreRefused)
{
    std::vector<uint8_t> part = DefaultDrawablePart();
    const size_t parentAt = 228;
    const size_t attachedAt = 247;
    // Parent refers to the object itself (class index 1, object index 2).
    std::vector<uint8_t> selfParent = part;
    selfParent[parentAt] = 2;
    EXPECT_TRUE(LoadFails(Bytes().cls("CRectangle").raw(selfParent).data));
    // The attached object refers back to the object that would own it.
    std::vector<uint8_t> selfAttached = part;
    selfAttached[attachedAt] = 2;
    EXPECT_TRUE(LoadFails(Bytes().cls("CRectangle").raw(selfAttached).data));
    // A parent that is not a drawable.
    std::vector<uint8_t> head(part.begin(), part.begin() + parentAt);
    std::vector<uint8_t> tail(part.begin() + parentAt + 2, part.end());
    EXPECT_TRUE(LoadFails(Bytes().cls("CRectangle").raw(head).cls("CDoublePoint").f64(1).f64(2).raw(tail).data));
    // Cut short anywhere.
    std::vector<uint8_t> whole = Bytes().cls("CRectangle").raw(part).data;
    for (size_t cut : {size_t(0), size_t(10), size_t(100), size_t(240), whole.size() - 1}) {
        std::vector<uint8_t> shorter(whole.begin(), whole.begin() + cut);
        EXPECT_TRUE(LoadFails(shorter)) << cut;
    }
}

TEST_F(DrawableTest, SetBoundsMovesTheOriginIntoTheOffset)
{
    CRectangle r;
    r.SetBounds(CDoubleRect(1, 2, 4, 3));
    EXPECT_EQ(r.m_bounds, CDoubleRect(0, 0, 3, 1));
    EXPECT_EQ(r.m_offset, CDoublePoint(1, 2));
}

TEST_F(DrawableTest, OutputRectangleFollowsTheParentChain)
{
    FakeProject project;
    project.page = CDoubleRect(0, 0, 8.5, 11);
    CRectangle page;
    page.m_parent = &project;
    page.m_scale = CDoublePoint(96, 96);
    CRectangle object;
    object.m_parent = &page;
    object.m_bounds = CDoubleRect(0, 0, 2, 1);
    object.m_offset = CDoublePoint(1, 1);
    object.UpdateOutput();
    // Without project margins the margin map is the identity.
    EXPECT_EQ(object.m_outputRect, CDoubleRect(96, 96, 288, 192));

    project.m_margins = CDoubleRect(0.5, 1, 0.5, 1);  // inches for a project
    object.UpdateOutput();
    // Squeezed into the margin box and moved to its corner in pixels.
    const double fx = 7.5 / 8.5, fy = 9.0 / 11.0;
    EXPECT_DOUBLE_EQ(object.m_outputRect.left, 96 * fx + 48);
    EXPECT_DOUBLE_EQ(object.m_outputRect.bottom, 192 * fy + 96);

    // And back again.
    CDoubleRect before = CDoubleRect(object.m_offset.x, object.m_offset.y, object.m_offset.x + 2, object.m_offset.y + 1);
    object.UpdateBoundsFromOutput();
    EXPECT_NEAR(object.m_offset.x, before.left, 1e-9);
    EXPECT_NEAR(object.m_offset.y, before.top, 1e-9);
    EXPECT_NEAR(object.m_bounds.right, 2, 1e-9);
    EXPECT_NEAR(object.m_bounds.bottom, 1, 1e-9);
}

TEST_F(DrawableTest, ParentLoopsDoNotHang)
{
    CRectangle a, b;
    a.m_parent = &b;
    b.m_parent = &a;
    a.m_scale = CDoublePoint(2, 2);
    CDoublePoint s = a.GetAbsoluteScale();
    EXPECT_GT(s.x, 1.0);
    EXPECT_EQ(a.GetProject(), nullptr);
}

struct AlignCase {
    int kind;
    CDoubleRect expected;
};

TEST_F(DrawableTest, AlignToTable)
{
    const CDoubleRect ref(0, 0, 4, 4);
    const AlignCase cases[] = {
        {ALIGN_LEFT, CDoubleRect(0, 1, 2, 2)},     {ALIGN_TOP, CDoubleRect(1, 0, 3, 1)},
        {ALIGN_RIGHT, CDoubleRect(2, 1, 4, 2)},    {ALIGN_BOTTOM, CDoubleRect(1, 3, 3, 4)},
        {ALIGN_SAME_HEIGHT, CDoubleRect(1, 1, 3, 5)}, {ALIGN_SAME_WIDTH, CDoubleRect(1, 1, 5, 2)},
        {ALIGN_CENTER, CDoubleRect(1, 1.5, 3, 2.5)}, {ALIGN_CENTER_VERT, CDoubleRect(1, 1.5, 3, 2.5)},
        {ALIGN_CENTER_HORZ, CDoubleRect(1, 1, 3, 2)}, {11, CDoubleRect(1, 1, 3, 2)},
    };
    for (const AlignCase& c : cases) {
        CRectangle r;
        r.SetBounds(CDoubleRect(1, 1, 3, 2));
        r.AlignTo(c.kind, ref);
        CDoubleRect got(r.m_offset.x, r.m_offset.y, r.m_offset.x + r.m_bounds.right, r.m_offset.y + r.m_bounds.bottom);
        EXPECT_EQ(got, c.expected) << "kind " << c.kind;
    }
    CRectangle r;
    r.SetBounds(CDoubleRect(5, 5, 7, 6));
    r.AlignTo(ALIGN_CENTER_HORZ, ref);
    EXPECT_EQ(r.m_offset, CDoublePoint(1, 5));
}

TEST_F(DrawableTest, HitTestSkipsHiddenObjectsAndProjects)
{
    CRectangle r;
    r.m_outputRect = CDoubleRect(10, 10, 50, 30);
    EXPECT_EQ(r.HitTest(CPoint(20, 20)), &r);
    EXPECT_EQ(r.HitTest(CPoint(60, 20)), nullptr);
    r.Hide();
    EXPECT_EQ(r.HitTest(CPoint(20, 20)), nullptr);
    r.Show();
    r.m_angle = 90;  // turned about its centre (30, 20): now 20 wide, 40 tall
    EXPECT_EQ(r.HitTest(CPoint(30, 3)), &r);
    EXPECT_EQ(r.HitTest(CPoint(12, 20)), nullptr);
    FakeProject p;
    p.m_outputRect = CDoubleRect(0, 0, 100, 100);
    EXPECT_EQ(p.HitTest(CPoint(20, 20)), nullptr);
    CLine line;
    line.m_outputRect = CDoubleRect(0, 0, 100, 100);
    EXPECT_EQ(line.HitTest(CPoint(20, 20)), nullptr);
}

TEST_F(DrawableTest, PixelRectGrowsForDropEdgeAndShadow)
{
    CRectangle r;
    r.m_outputRect = CDoubleRect(10.4, 10.6, 50.5, 30.2);
    EXPECT_EQ(r.GetPixelRect(), CRect(10, 11, 51, 30));
    r.m_border.m_dropEdge = 1;  // trunc(0.095 * 96) + 1 = 10
    EXPECT_EQ(r.GetPixelRect(), CRect(10, 11, 61, 40));
    r.m_border.m_dropEdge = 0;
    r.m_shadow.m_on = 1;
    // 24 pixels; rounding adds one half and truncates, so -24 becomes -23.
    r.m_shadow.m_offset = CDoublePoint(0.25, -0.25);
    EXPECT_EQ(r.GetPixelRect(), CRect(10, -12, 75, 30));
}

TEST_F(DrawableTest, EdgeThicknessAndContentRect)
{
    CRectangle r;
    EXPECT_EQ(r.GetEdgeThickness(), CDoubleRect(0, 0, 0, 0));
    r.m_border.SetEdgeStyles(0, 6, 9, 255);  // solid 0.75pt, double, dashed, none
    CDoubleRect t = r.GetEdgeThickness();
    EXPECT_DOUBLE_EQ(t.left, 1.0);
    EXPECT_DOUBLE_EQ(t.top, 3.0);
    EXPECT_DOUBLE_EQ(t.right, 1.0);
    EXPECT_DOUBLE_EQ(t.bottom, 0.0);
    r.m_border.SetEdgeStyles(5, 5, 5, 5);  // 6 points at 96 ppi = 8 pixels
    r.m_outputRect = CDoubleRect(0, 0, 100, 100);
    r.m_margins = CDoubleRect(9, 9, 9, 9);  // points: 12 pixels
    r.UpdateMarginPixels(CDoublePoint(1, 1));
    EXPECT_EQ(r.GetContentRect(), CDoubleRect(20, 20, 80, 80));
}

TEST_F(DrawableTest, ScaleByFoldsTheScaleIntoTheSize)
{
    CRectangle r;
    r.SetBounds(CDoubleRect(1, 2, 3, 6));
    r.ScaleBy(CDoublePoint(2, 0.5));
    EXPECT_EQ(r.m_bounds, CDoubleRect(0, 0, 4, 2));
    EXPECT_EQ(r.m_offset, CDoublePoint(2, 1));
    EXPECT_EQ(r.m_scale, CDoublePoint(1, 1));
    FakeProject p;
    p.SetBounds(CDoubleRect(1, 1, 3, 3));
    p.ScaleBy(CDoublePoint(2, 2));
    EXPECT_EQ(p.m_bounds, CDoubleRect(0, 0, 4, 4));
    EXPECT_EQ(p.m_offset, CDoublePoint(1, 1));
}

TEST_F(DrawableTest, CopiesCloneTheAttachedObjectAndDropTheTracker)
{
    CRectangle r;
    r.SetAttached(new CCircle);
    r.CreateTracker();
    r.m_fill.m_color1 = RGB(1, 2, 3);
    std::unique_ptr<CDrawable> copy(r.Clone());
    ASSERT_NE(copy->GetAttached(), nullptr);
    EXPECT_NE(copy->GetAttached(), r.GetAttached());
    EXPECT_FALSE(copy->HasTracker());
    EXPECT_EQ(copy->m_fill.m_color1, RGB(1, 2, 3));
    CCircle other;
    other.CopyFrom(&r);
    EXPECT_NE(other.GetAttached(), nullptr);
    EXPECT_TRUE(r.HasTracker());
}

TEST_F(DrawableTest, EditAsksTheHostForTheRightEditor)
{
    CRectangle r;
    EXPECT_EQ(r.Edit(&host, FALSE), &r);
    EXPECT_EQ(r.Edit(&host, TRUE), nullptr);
    EXPECT_EQ(host.edited, &r);
    EXPECT_EQ(host.editKind, 1);
}

}  // namespace
