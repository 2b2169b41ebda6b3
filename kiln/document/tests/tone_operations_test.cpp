// The tone, channel and mode operations replayed through the registry on objects.
#include "kiln/testing/object_engine_fixture.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/kernels/tone_kernels.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"

#include <cmath>
#include <cstring>

namespace
{

class ToneOperationsTest : public CEngineFixture
{
protected:
    // A Kiln-mode RGB or CMYK object of 200 x 150 whose level-0 channels hold patterns.
    CObjectLayer* Patterned(int mode, int channels)
    {
        CObjectLayer* object = MakeObject(200, 150, mode, channels, 1);
        for (int c = 0; c < channels; ++c)
            PaintLevel(object->GetLevel0(), c,
                       [c](int x, int y) { return (x * (c + 1) + y * 3 + c * 50) & 255; });
        return object;
    }
    static int Pattern(int c, int x, int y) { return (x * (c + 1) + y * 3 + c * 50) & 255; }
    // Only the given channels selected in every level-0 tile.
    static void Select(CObjectLayer* object, std::initializer_list<int> channels)
    {
        CTiledImage* level = object->GetLevel0();
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
            {
                CTileChannelSet* state = level->GetState(c, r, 0);
                for (int i = 0; i < state->GetChannelCount(); ++i)
                    state->SetChannelSelected(i, false);
                for (int i : channels)
                    if (i < state->GetChannelCount())
                        state->SetChannelSelected(i, true);
            }
    }
};

TEST_F(ToneOperationsTest, ChannelArithmeticThroughTheRegistry)
{
    struct Case
    {
        const char* name;
        int id;
        std::vector<int> params;
        std::function<int(int a, int b, int target)> expected; // target channel 2's new value
    };
    const Case cases[] = {
        {"fill", OP_CHANNEL_FILL, {2, 0x1F7}, [](int, int, int) { return 0xF7; }},
        {"invert", OP_CHANNEL_INVERT, {2}, [](int, int, int t) { return 255 - t; }},
        {"scale 300 is 255", OP_CHANNEL_MAP, {2, 300}, [](int, int, int t) { return t; }},
        {"scale -5 is 0", OP_CHANNEL_MAP, {2, -5}, [](int, int, int) { return 0; }},
        {"scale 128", OP_CHANNEL_MAP, {2, 128}, [](int, int, int t) { return T(t, 128); }},
        {"copy", OP_CHANNEL_COPY, {0, 2}, [](int a, int, int) { return a; }},
        {"add offset -255 with B 0 clears",
         OP_CHANNEL_ADD,
         {0, 3, 2, -255},
         [](int, int, int) { return 0; }},
        {"add",
         OP_CHANNEL_ADD,
         {0, 1, 2, 10},
         [](int a, int b, int) { return std::min(255, a + b + 10); }},
        {"add with a huge offset",
         OP_CHANNEL_ADD,
         {0, 1, 2, INT32_MAX},
         [](int, int, int) { return 255; }},
        {"subtract",
         OP_CHANNEL_SUBTRACT,
         {0, 1, 2, 30},
         [](int a, int b, int) { return std::clamp(a - b + 30, 0, 255); }},
        {"difference",
         OP_CHANNEL_DIFFERENCE,
         {0, 1, 2},
         [](int a, int b, int) { return std::abs(a - b); }},
        {"multiply", OP_CHANNEL_COMBINE, {0, 1, 2}, [](int a, int b, int) { return T(a, b); }},
        {"minimum",
         OP_CHANNEL_MINIMUM,
         {0, 1, 2},
         [](int a, int b, int) { return std::min(a, b); }},
        {"maximum",
         OP_CHANNEL_MAXIMUM,
         {0, 1, 2},
         [](int a, int b, int) { return std::max(a, b); }},
        {"blend weight 0 leaves A",
         OP_CHANNEL_BLEND,
         {0, 1, 2, 0},
         [](int a, int, int) { return a; }},
        {"blend weight 100",
         OP_CHANNEL_BLEND,
         {0, 1, 2, 0x164},
         [](int a, int b, int) { return T(b, 100) + T(a, 155); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObjectLayer* object = Patterned(COLOR_MODE_RGB, 4);
        // Channel 3 (an extra channel) is solid 0.
        PaintLevel(object->GetLevel0(), 3, [](int, int) { return 0; });
        ASSERT_TRUE(object->RecordCheckpoint(0));
        ASSERT_TRUE(
            object->RecordOperationInts(c.id, c.params.data(), static_cast<int>(c.params.size())));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        for (auto [x, y] :
             {std::pair{0, 0}, std::pair{77, 33}, std::pair{199, 149}, std::pair{130, 140}})
        {
            int a = Pattern(0, x, y);
            int b = c.params.size() > 1 && c.params[1] == 3 ? 0 : Pattern(1, x, y);
            EXPECT_EQ(LevelPixel(object->GetLevel0(), x, y, 2), c.expected(a, b, Pattern(2, x, y)))
                << x << "," << y;
            EXPECT_EQ(LevelPixel(object->GetLevel0(), x, y, 0), a) << "sources stay";
        }
    }
}

TEST_F(ToneOperationsTest, ChannelFillOfEveryColourChannel)
{
    CObjectLayer* object = Patterned(COLOR_MODE_CMYK, 5);
    ASSERT_TRUE(object->RecordInts(OP_CHANNEL_FILL, -1, 9));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 10, 10, c), 9) << c;
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 10, 10, 4), Pattern(4, 10, 10));
}

TEST_F(ToneOperationsTest, InvertAndContrastThroughTheMask)
{
    CObjectLayer* object = Patterned(COLOR_MODE_RGB, 3);
    // Left half selected, right half not; the tile at column 1 is wholly unselected.
    PaintLevel(object->GetLevel0(), -1,
               [](int x, int) { return x < 64 ? 255 : (x < 128 ? 100 : 0); });
    ASSERT_TRUE(object->RecordInts(OP_INVERT));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    for (int x : {5, 70, 150})
    {
        int v = Pattern(1, x, 7);
        int m = x < 64 ? 255 : (x < 128 ? 100 : 0);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), x, 7, 1),
                  m == 255 ? 255 - v : (m == 0 ? v : T(v, 255 - m) + T(255 - v, m)))
            << x;
    }
}

TEST_F(ToneOperationsTest, ContrastInCmykWithTheInksSelected)
{
    CObjectLayer* object = Patterned(COLOR_MODE_CMYK, 4);
    ASSERT_TRUE(object->RecordInts(OP_CONTRAST_CURVE, 40, 0));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    std::uint8_t table[256];
    BuildContrastCurveTable(-40, 0, table);
    for (int c = 0; c < 3; ++c)
    {
        int v = Pattern(c, 50, 60);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 50, 60, c), table[v]) << c;
        EXPECT_LE(table[v], v) << "a positive brightness lowers the inks";
    }
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 50, 60, 3), Pattern(3, 50, 60)) << "black unchanged";

    // With only cyan selected the brightness is not negated.
    CObjectLayer* single = Patterned(COLOR_MODE_CMYK, 4);
    Select(single, {0});
    ASSERT_TRUE(single->RecordInts(OP_CONTRAST_CURVE, 40, 0));
    ASSERT_TRUE(UpdateLevelTiles(single, 0));
    BuildContrastCurveTable(40, 0, table);
    EXPECT_EQ(LevelPixel(single->GetLevel0(), 50, 60, 0), table[Pattern(0, 50, 60)]);
    EXPECT_EQ(LevelPixel(single->GetLevel0(), 50, 60, 1), Pattern(1, 50, 60));
}

TEST_F(ToneOperationsTest, ColorBalanceLeavesCmykBlack)
{
    CObjectLayer* object = Patterned(COLOR_MODE_CMYK, 4);
    ASSERT_TRUE(object->RecordInts(OP_EXPONENTIAL_TONE, 0, 50, -50, 100));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    const int strengths[3] = {0, 50, -50};
    for (int c = 0; c < 3; ++c)
    {
        std::uint8_t table[256];
        BuildExpToneTable(strengths[c], table);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{199, 149}, std::pair{101, 7}})
            EXPECT_EQ(LevelPixel(object->GetLevel0(), x, y, c), table[Pattern(c, x, y)]) << c;
    }
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 9, 9, 3), Pattern(3, 9, 9));
}

TEST_F(ToneOperationsTest, HueSaturationPicksTheKernelBySelection)
{
    // All three colour channels: the RGB kernel, once, over the three planes.
    CObjectLayer* all = Patterned(COLOR_MODE_RGB, 3);
    ASSERT_TRUE(all->RecordInts(OP_HUE_SATURATION, 90, 0, 0));
    ASSERT_TRUE(UpdateLevelTiles(all, 0));
    std::uint16_t h, l, s, r, g, b;
    RgbToHls(Pattern(0, 30, 40), Pattern(1, 30, 40), Pattern(2, 30, 40), &h, &l, &s);
    int nh = h + 90 * 65535 / 360;
    if (nh > 65535)
        nh -= 65535;
    HlsToRgb(static_cast<std::uint16_t>(nh), l, s, &r, &g, &b);
    EXPECT_EQ(LevelPixel(all->GetLevel0(), 30, 40, 0), r);
    EXPECT_EQ(LevelPixel(all->GetLevel0(), 30, 40, 1), g);
    EXPECT_EQ(LevelPixel(all->GetLevel0(), 30, 40, 2), b);

    // Red alone: the per-channel kernel adds the lightness value to red only.
    CObjectLayer* red = Patterned(COLOR_MODE_RGB, 3);
    Select(red, {0});
    ASSERT_TRUE(red->RecordInts(OP_HUE_SATURATION, 90, 30, 50));
    ASSERT_TRUE(UpdateLevelTiles(red, 0));
    EXPECT_EQ(LevelPixel(red->GetLevel0(), 30, 40, 0), std::min(255, Pattern(0, 30, 40) + 30));
    EXPECT_EQ(LevelPixel(red->GetLevel0(), 30, 40, 1), Pattern(1, 30, 40));

    // Grey: lightness 100 adds 100.
    CObjectLayer* gray = Patterned(COLOR_MODE_GRAY, 1);
    ASSERT_TRUE(gray->RecordInts(OP_HUE_SATURATION, 0, 100, 0));
    ASSERT_TRUE(UpdateLevelTiles(gray, 0));
    EXPECT_EQ(LevelPixel(gray->GetLevel0(), 30, 40, 0), std::min(255, Pattern(0, 30, 40) + 100));
}

TEST_F(ToneOperationsTest, LookupTablesFromTheStore)
{
    CObjectLayer* object = Patterned(COLOR_MODE_GRAY, 1);
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 - i);
    std::int16_t index = -1;
    ASSERT_TRUE(object->GetLookupTables()->InternTable(table, &index));
    std::uint8_t record[66] = {};
    record[0] = static_cast<std::uint8_t>(index & 255);
    record[1] = static_cast<std::uint8_t>((index >> 8) & 255);
    record[64] = 1;
    ASSERT_TRUE(object->RecordOperation(OP_APPLY_LOOKUP_TABLES, record, 66));
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(LevelPixel(object->GetLevel0(), 12, 13, 0), 255 - Pattern(0, 12, 13));

    // A record naming a table the store does not hold fails its replay.
    CObjectLayer* other = Patterned(COLOR_MODE_GRAY, 1);
    record[0] = 40;
    ASSERT_TRUE(other->RecordOperation(OP_APPLY_LOOKUP_TABLES, record, 66));
    int cancelled = 0;
    EXPECT_FALSE(other->UpdateLevel(0, 0, &cancelled));
}

TEST_F(ToneOperationsTest, PaperColourByModeAndChannel)
{
    for (int mode : {COLOR_MODE_RGB, COLOR_MODE_CMYK, COLOR_MODE_GRAY})
    {
        int n = GetModeChannelCount(mode);
        CObjectLayer* object = Patterned(mode, n + 1);
        // The additional channel takes part only when it is selected.
        Select(object, {0, 1, 2, 3, 4});
        ASSERT_TRUE(object->RecordInts(OP_SET_CHANNEL_EXTREME));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        for (int c = 0; c <= n; ++c)
            EXPECT_EQ(LevelPixel(object->GetLevel0(), 3, 4, c),
                      mode != COLOR_MODE_CMYK && c < n ? 255 : 0)
                << mode << " " << c;
    }
}

TEST_F(ToneOperationsTest, ModeConversionThroughTheSeparationModel)
{
    struct Case
    {
        int from;
        int fromChannels;
        int to;
        int toChannels;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, 3, COLOR_MODE_CMYK, 4}, {COLOR_MODE_RGB, 4, COLOR_MODE_GRAY, 2},
        {COLOR_MODE_CMYK, 4, COLOR_MODE_RGB, 3}, {COLOR_MODE_CMYK, 5, COLOR_MODE_GRAY, 2},
        {COLOR_MODE_GRAY, 1, COLOR_MODE_RGB, 3}, {COLOR_MODE_GRAY, 2, COLOR_MODE_CMYK, 5},
        {COLOR_MODE_RGB, 3, COLOR_MODE_RGB, 3},  {COLOR_MODE_INDEXED, 1, COLOR_MODE_RGB, 1},
    };
    std::uint8_t table[256];
    BuildBlackGenerationTable(table, 10, 90, 1.5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        CObjectLayer* object = Patterned(c.from, c.fromChannels);
        ASSERT_TRUE(object->RecordInts(OP_CONVERT_MODE, c.to, 10, 90, 384, c.from));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        CTiledImage* level = object->GetLevel0();
        for (auto [x, y] : {std::pair{0, 0}, std::pair{150, 100}, std::pair{33, 140}})
        {
            CTileChannelSet* state = level->GetState(x >> 7, y >> 7, 0);
            // An indexed source converts to nothing.
            const int to = c.from == COLOR_MODE_INDEXED ? c.from : c.to;
            ASSERT_EQ(state->GetColorMode(), to);
            ASSERT_EQ(state->GetChannelCount(), c.toChannels);
            std::uint16_t in[4] = {};
            for (int ch = 0; ch < GetModeChannelCount(c.from); ++ch)
                in[ch] = static_cast<std::uint16_t>(Pattern(ch, x, y));
            std::uint16_t out[4] = {};
            if (c.from == to)
                std::copy(in, in + 4, out);
            else if (c.from == COLOR_MODE_RGB && c.to == COLOR_MODE_CMYK)
                RgbToCmykWithTable(table, in[0], in[1], in[2], &out[0], &out[1], &out[2], &out[3]);
            else if (c.from == COLOR_MODE_RGB)
                RgbToGray(in[0], in[1], in[2], &out[0]);
            else if (c.from == COLOR_MODE_CMYK && c.to == COLOR_MODE_RGB)
                CmykToRgb(in[0], in[1], in[2], in[3], &out[0], &out[1], &out[2]);
            else if (c.from == COLOR_MODE_CMYK)
                CmykToGray(in[0], in[1], in[2], in[3], &out[0]);
            else if (c.to == COLOR_MODE_RGB)
                out[0] = out[1] = out[2] = in[0];
            else
                GrayToCmykWithTable(table, in[0], &out[0], &out[1], &out[2], &out[3]);
            for (int ch = 0; ch < GetModeChannelCount(to); ++ch)
                EXPECT_EQ(LevelPixel(level, x, y, ch), out[ch]) << ch;
            // An additional channel follows the colour planes unchanged.
            int extras = c.fromChannels - GetModeChannelCount(c.from);
            for (int e = 0; e < extras; ++e)
                EXPECT_EQ(LevelPixel(level, x, y, GetModeChannelCount(to) + e),
                          Pattern(GetModeChannelCount(c.from) + e, x, y));
        }
    }
}

// A conversion that cannot finish (the channels it inserts do not fit) fails and leaves the
// tile in its old mode with its old pixels, so that a later replay converts it whole.
TEST_F(ToneOperationsTest, AFailedModeConversionLeavesTheTileAsItWas)
{
    struct Case
    {
        int from;
        int channels;
        int to;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, MAX_TILE_CHANNELS, COLOR_MODE_CMYK},
        {COLOR_MODE_GRAY, MAX_TILE_CHANNELS - 1, COLOR_MODE_RGB},
        {COLOR_MODE_GRAY, MAX_TILE_CHANNELS - 2, COLOR_MODE_CMYK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        CObjectLayer* object = Patterned(c.from, c.channels);
        ASSERT_TRUE(object->RecordInts(OP_CONVERT_MODE, c.to, 10, 90, 384, c.from));
        EXPECT_FALSE(UpdateLevelTiles(object, 0));
        CTileChannelSet* state = object->GetLevel0()->GetState(1, 0, 0);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetColorMode(), c.from);
        EXPECT_EQ(state->GetChannelCount(), c.channels);
        for (int ch : {0, 1, c.channels - 1})
            EXPECT_EQ(LevelPixel(object->GetLevel0(), 150, 40, ch), Pattern(ch, 150, 40)) << ch;
    }
}

TEST_F(ToneOperationsTest, GcrAndUcr)
{
    struct Case
    {
        const char* name;
        std::vector<int> params;
        int c, m, y, k;
        int ec, em, ey, ek;
    };
    const Case cases[] = {
        {"gcr full", {1, 100, 300, 0, 100}, 200, 150, 100, 0, 100, 50, 0, 100},
        {"gcr black capped", {1, 40, 300, 0, 100}, 200, 150, 100, 50, 100, 50, 0, 102},
        {"ucr under the coverage keeps the inks",
         {0, 100, 300, 0, 100},
         200,
         50,
         40,
         0,
         200,
         50,
         40,
         0},
        {"ucr over the coverage", {0, 100, 200, 0, 100}, 250, 240, 230, 100, 95, 85, 75, 255},
        {"ucr limited by the smallest ink",
         {0, 100, 200, 0, 100},
         250,
         240,
         30,
         250,
         220,
         210,
         0,
         255},
        {"gcr from the start point",
         {1, 100, 300, 20, 50},
         200,
         150,
         100,
         0,
         200 - 24,
         150 - 24,
         100 - 24,
         24},
        {"ucr black cap where nothing moves", {0, 20, 400, 0, 0}, 10, 10, 10, 200, 10, 10, 10, 51},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObjectLayer* object = MakeObject(100, 100, COLOR_MODE_CMYK, 4, 1);
        const int v[4] = {c.c, c.m, c.y, c.k};
        for (int ch = 0; ch < 4; ++ch)
            PaintLevel(object->GetLevel0(), ch, [&](int, int) { return v[ch]; });
        ASSERT_TRUE(object->RecordOperationInts(OP_GCR_UCR, c.params.data(), 5));
        ASSERT_TRUE(UpdateLevelTiles(object, 0));
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, 0), c.ec);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, 1), c.em);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, 2), c.ey);
        EXPECT_EQ(LevelPixel(object->GetLevel0(), 5, 5, 3), c.ek);
    }
}

} // namespace
