#include "kiln/testing/kernel_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/kernels/color_range.h"

#include <climits>
#include <vector>

namespace
{

class ColorRangeTest : public CKernelTest
{
};

struct Record
{
    std::vector<std::vector<int>> colors;
    int count;
    int tolerance;
    int feather;
};

std::vector<std::uint8_t> Bytes(const Record& r)
{
    ColorRangeRecord record{};
    for (std::size_t i = 0; i < r.colors.size() && i < 7; ++i)
        for (std::size_t c = 0; c < r.colors[i].size(); ++c)
            record.m_colors[i][c] = static_cast<std::uint16_t>(r.colors[i][c]);
    record.m_count = static_cast<std::int16_t>(r.count);
    record.m_tolerance = static_cast<std::int16_t>(r.tolerance);
    record.m_feather = static_cast<std::int16_t>(r.feather);
    std::vector<std::uint8_t> bytes(COLOR_RANGE_RECORD_BYTES, 0);
    record.Store(bytes.data());
    return bytes;
}

int Expected(const Record& r, int mode, const int* pixel)
{
    int t = r.tolerance < 1 ? 1 : r.tolerance;
    int feather = std::clamp(r.feather, 0, 100);
    int count = std::clamp(r.count, 0, 7);
    int d = INT_MAX;
    for (int i = 0; i < count; ++i)
    {
        const std::vector<int>& c = r.colors[i];
        int distance = mode == COLOR_MODE_RGB
                           ? ComputeRgbDistance(c[0], c[1], c[2], pixel[0], pixel[1], pixel[2])
                       : mode == COLOR_MODE_CMYK
                           ? ComputeCmykDistance(c[0], c[1], c[2], c[3], pixel[0], pixel[1],
                                                 pixel[2], pixel[3])
                           : ComputeGrayDistance(c[0], pixel[0]);
        d = std::min(d, distance * 50 / t);
    }
    return d >= 255 ? 255 : feather * d / 100;
}

TEST_F(ColorRangeTest, MaskFromTheNearestColour)
{
    const std::vector<int> red = {220, 30, 40, 0};
    const std::vector<int> blue = {20, 40, 230, 0};
    const std::vector<int> ink = {10, 200, 180, 30};
    const struct
    {
        const char* name;
        int mode;
        Record record;
    } cases[] = {
        {"rgb two colours", COLOR_MODE_RGB, {{red, blue}, 2, 30, 100}},
        {"rgb tolerance 0 reads as 1", COLOR_MODE_RGB, {{red}, 1, 0, 100}},
        {"rgb feather 0", COLOR_MODE_RGB, {{red, blue}, 2, 60, 0}},
        {"rgb feather 40", COLOR_MODE_RGB, {{blue}, 1, 80, 40}},
        {"rgb no colours", COLOR_MODE_RGB, {{red}, 0, 50, 100}},
        {"cmyk", COLOR_MODE_CMYK, {{ink, red}, 2, 45, 70}},
        {"gray", COLOR_MODE_GRAY, {{{128, 0, 0, 0}, {30, 0, 0, 0}}, 2, 10, 100}},
        {"count past seven reads seven",
         COLOR_MODE_GRAY,
         {{{1, 0, 0, 0},
           {2, 0, 0, 0},
           {3, 0, 0, 0},
           {4, 0, 0, 0},
           {5, 0, 0, 0},
           {6, 0, 0, 0},
           {250, 0, 0, 0}},
          300,
          10,
          100}},
        {"negative count reads none", COLOR_MODE_GRAY, {{{1, 0, 0, 0}}, -4, 10, 100}},
        {"feather past 100 reads 100", COLOR_MODE_GRAY, {{{100, 0, 0, 0}}, 1, 100, 400}},
        {"negative tolerance reads 1", COLOR_MODE_GRAY, {{{100, 0, 0, 0}}, 1, -20, 100}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int n = c.mode == COLOR_MODE_CMYK ? 4 : (c.mode == COLOR_MODE_RGB ? 3 : 1);
        std::vector<TilePtr> planes;
        for (int p = 0; p < n; ++p)
            planes.push_back(
                MakeTile([p](int x, int y) { return (x * (p + 1) * 2 + y * (3 - p)) & 255; }));
        CTile* raw[4] = {};
        for (int p = 0; p < n; ++p)
            raw[p] = planes[p].get();
        TilePtr mask = MakeTile([](int, int) { return 77; });
        ASSERT_TRUE(LockTiles(raw, n));
        ASSERT_TRUE(mask->Lock());
        auto bytes = Bytes(c.record);
        const CIntRect rect(5, 6, 120, 100);
        if (c.mode == COLOR_MODE_RGB)
            ColorRangeKernelRgb(mask.get(), raw, bytes.data(), rect);
        else if (c.mode == COLOR_MODE_CMYK)
            ColorRangeKernelCmyk(mask.get(), raw, bytes.data(), rect);
        else
            ColorRangeKernelGray(mask.get(), raw, bytes.data(), rect);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                int pixel[4] = {};
                for (int p = 0; p < n; ++p)
                    pixel[p] = raw[p]->GetPixel(x, y);
                int expected = rect.ContainsPoint(x, y) && x < rect.right && y < rect.bottom
                                   ? Expected(c.record, c.mode, pixel)
                                   : 77;
                ASSERT_EQ(mask->GetPixel(x, y), expected) << x << "," << y;
            }
        mask->Unlock();
        UnlockTiles(raw, n);
    }
}

TEST_F(ColorRangeTest, WorkedValues)
{
    // A pixel equal to a reference colour is 0 whatever the tolerance and feather; the ramp
    // reaches 255 at 5.1 times the tolerance; no colours make 255.
    struct Case
    {
        int pixel, reference, count, tolerance, feather, expected;
    };
    const Case cases[] = {
        {100, 100, 1, 1, 100, 0},    {100, 100, 1, 100, 0, 0},   {100, 100, 1, 0, 37, 0},
        {100, 100, 0, 50, 100, 255}, {0, 255, 1, 100, 100, 127}, {0, 255, 1, 50, 100, 255},
        {0, 255, 1, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        TilePtr plane = MakeTile([&](int, int) { return c.pixel; });
        TilePtr mask = MakeTile([](int, int) { return 5; });
        CTile* raw[1] = {plane.get()};
        ASSERT_TRUE(plane->Lock());
        ASSERT_TRUE(mask->Lock());
        auto bytes = Bytes({{{c.reference, 0, 0, 0}}, c.count, c.tolerance, c.feather});
        ColorRangeKernelGray(mask.get(), raw, bytes.data(), CIntRect(0, 0, 128, 128));
        int d = ComputeGrayDistance(c.reference, c.pixel);
        EXPECT_EQ(mask->GetPixel(3, 3), c.expected) << c.pixel << " " << c.reference << " d " << d;
        mask->Unlock();
        plane->Unlock();
    }
}

TEST_F(ColorRangeTest, RecordBytesAreLittleEndianAtTheirOffsets)
{
    std::vector<std::uint8_t> bytes(COLOR_RANGE_RECORD_BYTES, 0);
    bytes[8] = 0x34;
    bytes[9] = 0x12;
    bytes[56] = 3;
    bytes[58] = 0;
    bytes[60] = 0x9C;
    bytes[61] = 0xFF; // -100
    ColorRangeRecord r = ColorRangeRecord::Parse(bytes.data());
    EXPECT_EQ(r.m_colors[1][0], 0x1234);
    EXPECT_EQ(r.m_count, 3);
    EXPECT_EQ(r.m_tolerance, 1);
    EXPECT_EQ(r.m_feather, 0);
    std::vector<std::uint8_t> out(COLOR_RANGE_RECORD_BYTES, 0xEE);
    r.Store(out.data());
    EXPECT_EQ(out[8], 0x34);
    EXPECT_EQ(out[9], 0x12);
    EXPECT_EQ(out[56], 3);
    EXPECT_EQ(out[58], 1);
}

} // namespace
