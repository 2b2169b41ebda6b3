#include "drawables_support.h"
#include "paperset/model/attributes.h"

using namespace drawables_test;

namespace {

class AttributesTest : public DrawablesTest {};

TEST_F(AttributesTest, DefaultsAndArchiveBytes)
{
    CBorder border;
    EXPECT_EQ(StoreInline(&border), Bytes().u32(0xFFFFFFFF).u32(0x02020202).u32(0xFFFFFFFF).u32(0).u32(0).data);

    CShadow shadow;
    EXPECT_EQ(StoreInline(&shadow),
              Bytes().f64(0.05).f64(0.05).u32(0).u32(1).f64(1.0).u32(0xC0C0C0).u32(0xC0C0C0).data);

    CShading background(TRUE);
    EXPECT_EQ(StoreInline(&background),
              Bytes().u32(0).u32(0xC0C0C0).u32(0).f64(20.0).raw(std::vector<uint8_t>(8, 0)).data);
    CShading fill(FALSE);
    EXPECT_EQ(StoreInline(&fill), Bytes().u32(0).u32(0).u32(0xC0C0C0).f64(20.0).raw(std::vector<uint8_t>(8, 0)).data);
    // Made by name from an archive, a shading takes the fill defaults.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CShading)->CreateObject());
    EXPECT_EQ(*static_cast<CShading*>(made.get()), fill);
}

TEST_F(AttributesTest, BorderPacksEdgesFromTheHighByte)
{
    CBorder b;
    b.SetEdgeStyles(1, 2, 3, 4);
    b.SetEdgeColors(8, 9, 10, 11);
    EXPECT_EQ(b.m_edgeStyles, 0x01020304u);
    EXPECT_EQ(b.m_edgeColors, 0x08090A0Bu);
    BYTE l, t, r, bo;
    b.GetEdgeColors(l, t, r, bo);
    EXPECT_EQ(l, 8);
    EXPECT_EQ(bo, 11);
}

TEST_F(AttributesTest, BorderKeepsReservedWordsThroughARoundTrip)
{
    std::vector<uint8_t> stored = Bytes().u32(0x0A0B0C0D).u32(0x01010101).u32(0x12345678).u32(1).u32(0xCAFEBABE).data;
    CBorder b;
    LoadInline(&b, stored);
    EXPECT_EQ(b.m_reserved1, 0x12345678u);
    EXPECT_EQ(b.m_reserved2, 0xCAFEBABEu);
    EXPECT_EQ(StoreInline(&b), stored);
}

TEST_F(AttributesTest, SwitchedOffShadowLoadsAsTheDefaultShadow)
{
    CShadow s;
    LoadInline(&s, Bytes().f64(0.3).f64(-0.2).u32(0).u32(7).f64(2.0).u32(0x0000FF).u32(0x0000FF).data);
    EXPECT_EQ(s, CShadow());
    LoadInline(&s, Bytes().f64(0.3).f64(-0.2).u32(1).u32(7).f64(2.0).u32(0x0000FF).u32(0x00FF00).data);
    EXPECT_EQ(s.m_on, 1u);
    EXPECT_EQ(s.m_steps, 7u);
    EXPECT_EQ(s.m_offset, CDoublePoint(0.3, -0.2));
    EXPECT_EQ(s.m_farColor, 0x00FF00u);
}

TEST_F(AttributesTest, ShadingPatternBytesTravelRaw)
{
    CShading s;
    for (int i = 0; i < 8; ++i)
        s.m_pattern[i] = (BYTE)(0xF0 + i);
    s.m_kind = 3;
    std::vector<uint8_t> bytes = StoreInline(&s);
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes[20], 0xF0);
    EXPECT_EQ(bytes[27], 0xF7);
    CShading back;
    LoadInline(&back, bytes);
    EXPECT_EQ(back, s);
}

TEST_F(AttributesTest, TruncatedShadingIsAnArchiveError)
{
    CShading s;
    std::vector<uint8_t> bytes = StoreInline(&s);
    bytes.resize(24);
    bool thrown = false;
    try {
        LoadInline(&s, bytes);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(AttributesTest, TablesOfColoursAndWidths)
{
    EXPECT_EQ(GetBorderColor(0), RGB(255, 255, 255));
    EXPECT_EQ(GetBorderColor(3), RGB(192, 192, 192));
    EXPECT_EQ(GetBorderColor(16), RGB(0, 128, 0));
    EXPECT_EQ(GetBorderColor(17), RGB(0, 0, 0));
    EXPECT_DOUBLE_EQ(GetEdgeStyleWidth(4), 4.25);
    EXPECT_DOUBLE_EQ(GetEdgeStyleWidth(8), 2.25);
    EXPECT_DOUBLE_EQ(GetEdgeStyleWidth(255), 0.0);
}

TEST_F(AttributesTest, BorderEdgeSamplesDrawTheirStyle)
{
    // 96 ppi and factor 3: style 3 (3 points) is 12 pixels wide.
    Canvas solid(100, 60);
    DrawBorderEdge(solid.dc(), 3, 10, 10, 30, 90, 30, TRUE, 3.0);
    EXPECT_EQ(solid.Pixel(50, 30), RGB(0, 0, 255));
    EXPECT_EQ(solid.Pixel(5, 30), RGB(255, 255, 255));  // the ends are pulled in

    Canvas twin(100, 60);
    DrawBorderEdge(twin.dc(), 7, 2, 10, 30, 90, 30, TRUE, 3.0);  // two 6-pixel lines 9 pixels off
    EXPECT_EQ(twin.Pixel(50, 30), RGB(255, 255, 255));
    EXPECT_EQ(twin.Pixel(50, 21), RGB(0, 0, 0));
    EXPECT_EQ(twin.Pixel(50, 39), RGB(0, 0, 0));

    Canvas none(100, 60);
    DrawBorderEdge(none.dc(), 255, 2, 10, 30, 90, 30, TRUE, 3.0);
    DrawBorderEdge(none.dc(), 11, 2, 10, 30, 90, 30, TRUE, 3.0);
    EXPECT_EQ(none.CountNot(RGB(255, 255, 255)), 0);
}

}  // namespace
