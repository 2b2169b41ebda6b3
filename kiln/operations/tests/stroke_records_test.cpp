#include "kiln/operations/stroke_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

Bytes Prefilled(int n)
{
    // Whatever the buffer held before, a writer leaves no byte of it.
    return Bytes(static_cast<size_t>(n), 0xAA);
}

TEST(StrokeRecordsTest, PositionEncoding)
{
    struct Case
    {
        double v;
        std::uint8_t bytes[3];
        double decoded;
    };
    const Case cases[] = {
        {-0.5, {0xFF, 0xFF, 0x80}, -0.5},
        {0.999, {0x00, 0x00, 0xFF}, 255 / 256.0},
        {1.5, {0x01, 0x00, 0x80}, 1.5},
        // Truncated towards zero, not floored.
        {-0.001, {0x00, 0x00, 0x00}, 0.0},
        {-1.75, {0xFE, 0xFF, 0x40}, -1.75},
        {300.25, {0x2C, 0x01, 0x40}, 300.25},
        {-32768.0, {0x00, 0x80, 0x00}, -32768.0},
        {32767.99609375, {0xFF, 0x7F, 0xFF}, 32767.99609375},
        // Outside the range the high part wraps.
        {32768.0, {0x00, 0x80, 0x00}, -32768.0},
    };
    for (const Case& c : cases)
    {
        std::uint8_t out[3] = {9, 9, 9};
        EncodeDabPosition(c.v, out);
        EXPECT_EQ(0, std::memcmp(out, c.bytes, 3)) << c.v;
        EXPECT_DOUBLE_EQ(c.decoded, DecodeDabPosition(out)) << c.v;
    }
    std::uint8_t point[6];
    EncodeDabPoint(CRealPoint(1.5, -0.5), point);
    const std::uint8_t expected[6] = {0x01, 0x00, 0x80, 0xFF, 0xFF, 0x80};
    EXPECT_EQ(0, std::memcmp(point, expected, 6));
    EXPECT_EQ(CRealPoint(1.5, -0.5), DecodeDabPoint(point));
}

TEST(StrokeRecordsTest, VariationSizes)
{
    const int sizes[16] = {0, 8, 1, 9, 1, 9, 2, 10, 1, 9, 2, 10, 2, 10, 3, 11};
    for (int flags = 0; flags < 16; ++flags)
    {
        EXPECT_EQ(sizes[flags], GetDabRecordVariationSize(flags)) << flags;
        EXPECT_EQ(6 + sizes[flags], GetStrokeDabRecordLength(flags)) << flags;
        EXPECT_EQ(flags ? 7 + sizes[flags] : 6, GetDynamicDabRecordLength(flags)) << flags;
        // The Shift flag takes no room.
        EXPECT_EQ(sizes[flags], GetDabRecordVariationSize(flags | DAB_SHIFT_HELD)) << flags;
    }
}

CLiveDabRecord LiveDab(int flags)
{
    CLiveDabRecord dab{};
    dab.position = CRealPoint(1.5, -0.5);
    dab.color[0] = 0x1234;
    dab.color[1] = 0x5678;
    dab.color[2] = 0x9ABC;
    dab.color[3] = 0xDEF0;
    dab.variant = 3;
    dab.concentration = 200;
    dab.blackness = 17;
    dab.flags = static_cast<std::uint8_t>(flags);
    return dab;
}

TEST(StrokeRecordsTest, LiveDabRecords)
{
    Bytes out = Prefilled(32);
    EXPECT_EQ(6, EncodeStrokeDabRecord(LiveDab(0), out.data()));
    EXPECT_EQ(0xAA, out[6]);

    out = Prefilled(32);
    ASSERT_EQ(17, EncodeStrokeDabRecord(LiveDab(15 | DAB_SHIFT_HELD), out.data()));
    const Bytes all = {0x01, 0x00, 0x80, 0xFF, 0xFF, 0x80, 0x34, 0x12, 0x78,
                       0x56, 0xBC, 0x9A, 0xF0, 0xDE, 3,    200,  17};
    EXPECT_EQ(all, Bytes(out.begin(), out.begin() + 17));

    // Only the fields of the flags, in flag order.
    out = Prefilled(32);
    ASSERT_EQ(8, EncodeStrokeDabRecord(LiveDab(DAB_VARY_SIZE | DAB_VARY_BLACKNESS), out.data()));
    EXPECT_EQ(3, out[6]);
    EXPECT_EQ(17, out[7]);

    CRealPoint p;
    CDabVariation v;
    ASSERT_EQ(1, DecodeStrokeDabRecord(all.data(), 17, 15, &p, &v));
    EXPECT_EQ(CRealPoint(1.5, -0.5), p);
    EXPECT_EQ(0x9ABC, v.color[2]);
    EXPECT_EQ(3, v.variant);
    EXPECT_EQ(200, v.concentration);
    EXPECT_EQ(17, v.blackness);
    EXPECT_EQ(0, DecodeStrokeDabRecord(all.data(), 16, 15, &p, &v));
}

TEST(StrokeRecordsTest, DynamicDabRecords)
{
    Bytes out = Prefilled(32);
    EXPECT_EQ(6, EncodeDynamicDabRecord(CRealPoint(2.0, 3.0), 0, out.data()));
    EXPECT_EQ(0xAA, out[6]);

    out = Prefilled(32);
    ASSERT_EQ(18, EncodeDynamicDabRecord(CRealPoint(2.0, 3.0), 15, out.data()));
    for (int i = 6; i < 18; ++i)
        EXPECT_EQ(0, out[i]) << i;
    CDynamicDabRecord r;
    ASSERT_EQ(1, DecodeDynamicDabRecord(out.data(), 18, 15, &r));
    EXPECT_EQ(0, r.mark);
    EXPECT_EQ(CRealPoint(2.0, 3.0), r.position);

    CDabVariation v;
    v.color[0] = 0x0102;
    v.color[3] = 0x0304;
    v.variant = 5;
    v.concentration = 6;
    v.blackness = 7;
    ASSERT_EQ(18, EncodeComputedDynamicDab(v, 15, out.data()));
    const Bytes computed = {1, 0x02, 0x01, 0, 0, 0, 0, 0x04, 0x03, 5, 6, 7};
    EXPECT_EQ(computed, Bytes(out.begin() + 6, out.begin() + 18));
    // The position is left alone.
    EXPECT_EQ(CRealPoint(2.0, 3.0), DecodeDabPoint(out.data()));
    ASSERT_EQ(1, DecodeDynamicDabRecord(out.data(), 18, 15, &r));
    EXPECT_EQ(1, r.mark);
    EXPECT_EQ(0x0304, r.variation.color[3]);
    EXPECT_EQ(7, r.variation.blackness);
    EXPECT_EQ(0, DecodeDynamicDabRecord(out.data(), 17, 15, &r));

    // Colour only: the mark and exactly 8 colour bytes.
    out = Prefilled(32);
    ASSERT_EQ(15, EncodeDynamicDabRecord(CRealPoint(0.0, 0.0), DAB_VARY_COLOR, out.data()));
    ASSERT_EQ(15, EncodeComputedDynamicDab(v, DAB_VARY_COLOR, out.data()));
    EXPECT_EQ(1, out[6]);
    EXPECT_EQ(0x02, out[7]);
    EXPECT_EQ(0x03, out[14]);
    EXPECT_EQ(0xAA, out[15]);
    // Without flags nothing is ever written back.
    EXPECT_EQ(0, EncodeComputedDynamicDab(v, 0, out.data()));
}

TEST(StrokeRecordsTest, SetupRecordWritesEveryByte)
{
    CStrokeSetupRecord r;
    r.textureSelector = -1;
    r.brushIndex = 0x0203;
    r.colorSampling = 0;
    r.color[0] = 0xFFFF;
    r.color[1] = 0x0080;
    r.color[2] = 0x0001;
    r.color[3] = 0x1000;
    r.maskMode = 2;
    r.variationFlags = 9;
    Bytes out = Prefilled(STROKE_SETUP_RECORD_BYTES + 4);
    EncodeStrokeSetupRecord(r, out.data());
    const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x02, 0, 0, 0,    0,    0, 0, 0xFF, 0xFF,
                            0x80, 0,    0x01, 0,    0,    0x10, 2, 0, 0, 0, 9,    0, 0, 0};
    EXPECT_EQ(expected, Bytes(out.begin(), out.begin() + STROKE_SETUP_RECORD_BYTES));
    EXPECT_EQ(0xAA, out[STROKE_SETUP_RECORD_BYTES]);

    CStrokeSetupRecord back;
    DecodeStrokeSetupRecord(out.data(), &back);
    EXPECT_EQ(-1, back.textureSelector);
    EXPECT_EQ(0x0203, back.brushIndex);
    EXPECT_EQ(0x1000, back.color[3]);
    EXPECT_EQ(2, back.maskMode);
    EXPECT_EQ(9, back.variationFlags);
}

TEST(StrokeRecordsTest, BoundsRecordKeepsTheRectanglesMemoryOrder)
{
    CStrokeBoundsRecord r;
    r.bounds = CIntRect(10, 20, 30, 40);
    r.count = 7;
    Bytes out = Prefilled(STROKE_BOUNDS_RECORD_BYTES);
    EncodeStrokeBoundsRecord(r, out.data());
    // Left, top, bottom, right.
    const Bytes expected = {10, 0, 0, 0, 20, 0, 0, 0, 40, 0, 0, 0, 30, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(expected, out);
    CStrokeBoundsRecord back;
    DecodeStrokeBoundsRecord(out.data(), &back);
    EXPECT_EQ(CIntRect(10, 20, 30, 40), back.bounds);
    EXPECT_EQ(7, back.count);
}

TEST(StrokeRecordsTest, ParamsRecordOffsets)
{
    CStrokeParamsRecord r;
    r.bounds = CIntRect(-1, 2, 3, 4);
    r.count = 12;
    r.textureSelector = 0x40000005;
    r.stampOffset = CIntPoint(-5, 7);
    r.brushIndex = 3;
    r.paintMode = 3;
    r.color[0] = 0x0102;
    r.color[3] = 0x0708;
    r.maskMode = 1;
    r.variationFlags = 0x11;
    Bytes out = Prefilled(STROKE_PARAMS_RECORD_BYTES);
    EncodeStrokeParamsRecord(r, out.data());
    EXPECT_EQ(0xFF, out[0]);
    EXPECT_EQ(4, out[8]);
    EXPECT_EQ(3, out[12]);
    EXPECT_EQ(12, out[16]);
    EXPECT_EQ(0x40, out[23]);
    EXPECT_EQ(0xFB, out[24]);
    EXPECT_EQ(7, out[28]);
    EXPECT_EQ(3, out[32]);
    EXPECT_EQ(0, out[34]);
    EXPECT_EQ(0, out[35]);
    EXPECT_EQ(3, out[36]);
    EXPECT_EQ(0x02, out[40]);
    EXPECT_EQ(0x08, out[46]);
    EXPECT_EQ(1, out[48]);
    EXPECT_EQ(0x11, out[52]);
    for (int i = 53; i < 56; ++i)
        EXPECT_EQ(0, out[i]) << i;
    CStrokeParamsRecord back;
    DecodeStrokeParamsRecord(out.data(), &back);
    EXPECT_EQ(CIntRect(-1, 2, 3, 4), back.bounds);
    EXPECT_EQ(12, back.count);
    EXPECT_EQ(0x40000005, back.textureSelector);
    EXPECT_EQ(CIntPoint(-5, 7), back.stampOffset);
    EXPECT_EQ(3, back.brushIndex);
    EXPECT_EQ(3, back.paintMode);
    EXPECT_EQ(0x0708, back.color[3]);
    EXPECT_EQ(1, back.maskMode);
    EXPECT_EQ(0x11, back.variationFlags);
}

TEST(StrokeRecordsTest, ExtentRecordRoundTrip)
{
    CStrokeExtentRecord r;
    r.bounds = CIntRect(100, 100, 300, 200);
    r.offset = CIntPoint(-200, 3);
    Bytes out = Prefilled(STROKE_EXTENT_RECORD_BYTES);
    EncodeStrokeExtentRecord(r, out.data());
    EXPECT_EQ(200, out[8]);
    EXPECT_EQ(0x2C, out[12]);
    EXPECT_EQ(0x38, out[16]);
    EXPECT_EQ(0xFF, out[19]);
    EXPECT_EQ(3, out[20]);
    CStrokeExtentRecord back;
    DecodeStrokeExtentRecord(out.data(), &back);
    EXPECT_EQ(CIntRect(100, 100, 300, 200), back.bounds);
    EXPECT_EQ(CIntPoint(-200, 3), back.offset);
}

} // namespace
