// The levels arithmetic (tables, gamma and marker, Auto, the point picks, the combined tables)
// and the levels file: a round trip against bytes worked out by hand and a table of damaged
// files, none of which may change what the dialog holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/levels_model.h"
#include "kiln/formats/image_rows.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/testing/files.h"

namespace
{

using Bytes = std::vector<std::uint8_t>;

void AppendInt(Bytes& b, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

Bytes EntryBytes(std::int32_t black, std::int32_t white, std::int32_t fixedGamma,
                 std::int32_t outBlack, std::int32_t outWhite)
{
    Bytes b;
    for (std::int32_t v : {black, white, fixedGamma, outBlack, outWhite})
        AppendInt(b, v);
    return b;
}

// An RGB model with its composite entry and the channels 0, 1, 2.
CLevelsModel RgbModel(int mode = COLOR_MODE_RGB, int channels = 3)
{
    CLevelsModel model;
    const int all[] = {0, 1, 2, 3};
    EXPECT_EQ(model.Setup(mode, 1, all, channels), 1);
    return model;
}

class LevelsFileTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_folder / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    kiln_test::CScratchFolder m_folder{"levels"};
};

} // namespace

TEST(LevelsMaths, GammaTwoFromAFileMapsSixtyFourTo127)
{
    CLevelsModel model = RgbModel();
    model.GetEntry(1).m_gamma = 2.0;
    model.RebuildTable(1);
    EXPECT_EQ(model.GetTables().GetTable(1)[64], 127) << "trunc(255 * (64/255)^0.5)";
    EXPECT_EQ(model.GetTables().GetTable(1)[0], 0);
    EXPECT_EQ(model.GetTables().GetTable(1)[255], 255);
}

TEST(LevelsMaths, ATypedGammaPlacesTheMarkerWhoseGammaTheTableUses)
{
    EXPECT_EQ(GammaMarkerFor(0, 255, 2.0), 63);
    EXPECT_NEAR(GammaOfMarker(0, 63, 255), 0.5 / (63.0 / 255.0), 1e-12);
    CLevelsModel model = RgbModel();
    model.RebuildTableFromSliders(1, 0, 63, 255, 0, 255);
    EXPECT_EQ(model.GetTables().GetTable(1)[64], 128);
    EXPECT_EQ(GammaMarkerFor(0, 255, 1.0), 127);
    EXPECT_EQ(GammaMarkerFor(100, 200, 1.0), 150);
}

TEST(LevelsMaths, ATinyZeroOrNegativeGammaIsTheFloorAndTheMarkerGoesToWhiteLessOne)
{
    struct Case
    {
        double typed;
        double used;
    };
    for (const Case& c : {Case{0.05, 0.1}, Case{0.0, 0.1}, Case{-3.0, 0.1}, Case{1e9, 128.0}})
    {
        EXPECT_EQ(LimitLevelsGamma(c.typed), c.used) << c.typed;
        const int marker = GammaMarkerFor(0, 255, c.typed);
        EXPECT_GE(marker, 1);
        EXPECT_LE(marker, 254);
    }
    EXPECT_EQ(GammaMarkerFor(0, 255, 0.05), 254);
    EXPECT_EQ(GammaMarkerFor(0, 255, 0.0), 254) << "no division by zero";
    EXPECT_EQ(GammaMarkerFor(10, 200, 1e9), 11);
    EXPECT_EQ(LimitLevelsGamma(std::nan("")), 1.0);
    // The table's floor: 0.05 stored is used as 0.1.
    CLevelsModel a = RgbModel();
    CLevelsModel b = RgbModel();
    a.GetEntry(2).m_gamma = 0.05;
    a.RebuildTable(2);
    b.GetEntry(2).m_gamma = 0.1;
    b.RebuildTable(2);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(a.GetTables().GetTable(2)[v], b.GetTables().GetTable(2)[v]) << v;
}

TEST(LevelsMaths, InputWhite200MapsEverythingFrom200Up)
{
    CLevelsModel model = RgbModel();
    model.GetEntry(0).m_inputWhite = 200;
    model.RebuildTable(0);
    const std::uint8_t* t = model.GetTables().GetTable(0);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[100], 127) << "trunc(100 * 255 / 200)";
    EXPECT_EQ(t[200], 255);
    EXPECT_EQ(t[255], 255);
    // Output black above output white inverts.
    model.GetEntry(1) = CLevelsEntry{0, 255, 1.0, 255, 0};
    model.RebuildTable(1);
    EXPECT_EQ(model.GetTables().GetTable(1)[0], 255);
    EXPECT_EQ(model.GetTables().GetTable(1)[255], 0);
}

TEST(LevelsMaths, CmykEntriesAreBrightnessAndTheirTablesWorkOnInk)
{
    CLevelsModel model = RgbModel(COLOR_MODE_CMYK, 4);
    model.GetEntry(1).m_inputWhite = 200;
    model.RebuildTable(1);
    const std::uint8_t* t = model.GetTables().GetTable(1);
    // Brightness 200 and up is white: ink 55 and below is none.
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[55], 0);
    EXPECT_EQ(t[155], 127);
    EXPECT_EQ(t[255], 255);
}

TEST(LevelsMaths, TheCompositeTableFollowsEachChannelButNotCmykBlack)
{
    CLevelsModel model = RgbModel(COLOR_MODE_CMYK, 4);
    model.GetEntry(0) = CLevelsEntry{0, 255, 1.0, 255, 0};
    model.RebuildTable(0);
    model.GetEntry(1).m_inputWhite = 128;
    model.RebuildTable(1);
    CChannelLutSet combined(4);
    model.CombineTables(&combined);
    EXPECT_EQ(combined.GetTable(0)[0], 255) << "ink 0 stays 0, then inverted";
    EXPECT_EQ(combined.GetTable(0)[255], 0);
    EXPECT_EQ(combined.GetTable(1)[10], 245) << "cyan: identity, then inverted";
    EXPECT_EQ(combined.GetTable(3)[10], 10) << "black keeps its own table";
    CLevelsModel grey;
    const int channel = 0;
    ASSERT_EQ(grey.Setup(COLOR_MODE_GRAY, 0, &channel, 1), 1);
    grey.GetEntry(0).m_inputBlack = 100;
    grey.RebuildTable(0);
    CChannelLutSet one(1);
    grey.CombineTables(&one);
    EXPECT_EQ(one.GetTable(0)[100], 0);
    EXPECT_EQ(one.GetTable(0)[255], 255);
}

TEST(LevelsMaths, AutoStretchesEveryChannelBetweenItsCutOffsAndResetsTheGammas)
{
    CLevelsModel model = RgbModel();
    for (int k = 1; k < 4; ++k)
    {
        long* h = model.GetHistogram(k);
        h[10 + k] = 20;
        h[50 + k] = 500;
        h[200 + k] = 460;
        h[250] = 20;
        model.GetEntry(k).m_gamma = 1.7;
    }
    model.SumCompositeHistogram();
    EXPECT_EQ(model.GetHistogram(0)[250], 60);
    model.GetEntry(0).m_gamma = 2.0;
    model.AutoLevels(0, 3, 97);
    for (int k = 1; k < 4; ++k)
    {
        EXPECT_EQ(model.GetEntry(k), (CLevelsEntry{50 + k, 200 + k, 1.0, 0, 255})) << k;
        EXPECT_EQ(model.GetTables().GetTable(k)[50 + k], 0);
        EXPECT_EQ(model.GetTables().GetTable(k)[200 + k], 255);
    }
    EXPECT_EQ(model.GetEntry(0), CLevelsEntry()) << "the composite becomes the identity";
    EXPECT_EQ(model.GetTables().GetTable(0)[77], 77);

    // The current channel alone.
    CLevelsModel one = RgbModel();
    one.GetHistogram(2)[30] = 1000;
    one.AutoLevels(2, 3, 97);
    EXPECT_EQ(one.GetEntry(2).m_inputBlack, 30);
    EXPECT_EQ(one.GetEntry(2).m_inputWhite, 29) << "equal points: white is black - 1";
    EXPECT_EQ(one.GetEntry(1), CLevelsEntry());

    // CMYK: the points found in ink are stored as brightness, black is left alone.
    CLevelsModel cmyk = RgbModel(COLOR_MODE_CMYK, 4);
    for (int k = 1; k < 5; ++k)
    {
        cmyk.GetHistogram(k)[10] = 20;
        cmyk.GetHistogram(k)[50] = 500;
        cmyk.GetHistogram(k)[200] = 460;
        cmyk.GetHistogram(k)[250] = 20;
    }
    cmyk.GetEntry(4).m_gamma = 1.5;
    cmyk.AutoLevels(0, 3, 97);
    EXPECT_EQ(cmyk.GetEntry(1), (CLevelsEntry{55, 205, 1.0, 0, 255}));
    EXPECT_EQ(cmyk.GetTables().GetTable(1)[50], 0) << "ink 50 is no ink";
    EXPECT_EQ(cmyk.GetTables().GetTable(1)[200], 255);
    EXPECT_EQ(cmyk.GetEntry(4).m_gamma, 1.5) << "black";
}

TEST(LevelsMaths, PickedPointsSetEveryChannelAndLeaveTheComposite)
{
    CLevelsModel model = RgbModel();
    model.GetEntry(0).m_gamma = 1.4;
    model.GetEntry(2).m_gamma = 3.0;
    model.GetEntry(2).m_outputWhite = 100;
    const CColor sample(std::uint16_t{100}, std::uint16_t{150}, std::uint16_t{200},
                        std::uint16_t{0});
    model.PickPoint(0, COLOR_MODE_RGB, sample);
    EXPECT_EQ(model.GetEntry(1), (CLevelsEntry{100, 255, 1.0, 0, 255}));
    EXPECT_EQ(model.GetEntry(2), (CLevelsEntry{150, 255, 1.0, 0, 255}));
    EXPECT_EQ(model.GetEntry(3), (CLevelsEntry{200, 255, 1.0, 0, 255}));
    EXPECT_EQ(model.GetEntry(0).m_gamma, 1.4);
    EXPECT_EQ(model.GetTables().GetTable(2)[150], 0);
    const CColor dark(std::uint16_t{50}, std::uint16_t{160}, std::uint16_t{255},
                      std::uint16_t{0});
    model.PickPoint(1, COLOR_MODE_RGB, dark);
    EXPECT_EQ(model.GetEntry(1), (CLevelsEntry{50, 50, 1.0, 0, 255})) << "black lowered";
    EXPECT_EQ(model.GetEntry(2), (CLevelsEntry{150, 160, 1.0, 0, 255}));
    EXPECT_EQ(model.GetEntry(3), (CLevelsEntry{200, 255, 1.0, 0, 255}));

    // CMYK: the sample's brightness for cyan, magenta and yellow; black is left alone.
    CLevelsModel cmyk = RgbModel(COLOR_MODE_CMYK, 4);
    const CColor noInk(std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0});
    cmyk.PickPoint(1, COLOR_MODE_CMYK, noInk);
    CColor gray;
    ConvertColor(COLOR_MODE_CMYK, noInk, COLOR_MODE_GRAY, &gray);
    CColor rgb;
    ConvertColor(COLOR_MODE_GRAY, gray, COLOR_MODE_RGB, &rgb);
    std::uint8_t shown[4] = {};
    rgb.ToBytes(shown);
    for (int k = 1; k < 4; ++k)
    {
        EXPECT_EQ(cmyk.GetEntry(k).m_inputWhite, shown[0]) << k;
        EXPECT_EQ(cmyk.GetEntry(k).m_inputBlack, std::min<int>(shown[0], 0)) << k;
    }
    EXPECT_EQ(cmyk.GetEntry(4), CLevelsEntry()) << "black";
}

TEST_F(LevelsFileTest, EntriesRoundTripThroughBytesWorkedByHand)
{
    CLevelsModel model = RgbModel();
    model.GetEntry(0) = CLevelsEntry{0, 255, 2.0, 0, 255};
    model.GetEntry(1) = CLevelsEntry{10, 200, 0.5, 20, 240};
    model.GetEntry(2) = CLevelsEntry{3, 250, 1.004, 255, 0};
    Bytes expected = EntryBytes(0, 255, 512, 0, 255);
    for (const Bytes& b : {EntryBytes(10, 200, 128, 20, 240), EntryBytes(3, 250, 257, 255, 0),
                           EntryBytes(0, 255, 256, 0, 255)})
        expected.insert(expected.end(), b.begin(), b.end());
    ASSERT_EQ(expected.size(), 80u) << "an RGB document with its composite entry";
    EXPECT_EQ(expected[8], 0x00);
    EXPECT_EQ(expected[9], 0x02) << "gamma 2.0 is 512";
    EXPECT_EQ(expected[4], 0xFF);

    const std::string path = m_folder / "a.lvl";
    CLevelsEntry entries[4];
    for (int i = 0; i < 4; ++i)
        entries[i] = model.GetEntry(i);
    ASSERT_EQ(WriteLevelsFilePath(path.c_str(), entries, 4), FILE_OK);
    EXPECT_EQ(Read(path), expected);

    CLevelsModel back = RgbModel();
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    EXPECT_EQ(back.Load(file), FILE_OK);
    FileClose(file);
    EXPECT_EQ(back.GetEntry(0), (CLevelsEntry{0, 255, 2.0, 0, 255}));
    EXPECT_EQ(back.GetEntry(1), (CLevelsEntry{10, 200, 0.5, 20, 240}));
    EXPECT_EQ(back.GetEntry(2), (CLevelsEntry{3, 250, 257 / 256.0, 255, 0})) << "truncated";
    EXPECT_EQ(back.GetTables().GetTable(0)[64], 127) << "the table is built from the file";

    // A grey document's 20-byte file loads into an RGB one as its first entry; an RGB file
    // into a grey one gives its first entry only.
    CLevelsModel grey;
    const int channel = 0;
    ASSERT_EQ(grey.Setup(COLOR_MODE_GRAY, 0, &channel, 1), 1);
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    EXPECT_EQ(grey.Load(file), FILE_OK);
    FileClose(file);
    EXPECT_EQ(grey.GetEntry(0).m_gamma, 2.0);
    const std::string short20 = Write("grey.lvl", EntryBytes(40, 220, 256, 0, 255));
    CLevelsModel rgb = RgbModel();
    rgb.GetEntry(1).m_inputBlack = 7;
    ASSERT_TRUE(FileOpen(&file, short20.c_str(), OPEN_READ));
    EXPECT_EQ(rgb.Load(file), FILE_OK);
    FileClose(file);
    EXPECT_EQ(rgb.GetEntry(0), (CLevelsEntry{40, 220, 1.0, 0, 255}));
    EXPECT_EQ(rgb.GetEntry(1).m_inputBlack, 7) << "entries the file lacks stay";
}

TEST_F(LevelsFileTest, DamagedFilesChangeNothingAndWildValuesAreLimited)
{
    const Bytes good = EntryBytes(1, 2, 256, 3, 4);
    auto repeated = [&](int n) {
        Bytes b;
        for (int i = 0; i < n; ++i)
            b.insert(b.end(), good.begin(), good.end());
        return b;
    };
    struct Refused
    {
        const char* name;
        Bytes bytes;
    };
    Bytes cut = repeated(2);
    cut.resize(39);
    Bytes longer = repeated(1);
    longer.push_back(0);
    const Refused refused[] = {
        {"empty", {}},
        {"one field", Bytes{1, 0, 0, 0}},
        {"cut inside the second entry", cut},
        {"a byte after the entry", longer},
        {"more entries than any dialog", repeated(LEVELS_MAX_ENTRIES + 1)},
    };
    for (const Refused& r : refused)
    {
        const std::string path = Write("damaged.lvl", r.bytes);
        CLevelsModel model = RgbModel();
        model.GetEntry(0) = CLevelsEntry{9, 99, 1.5, 19, 199};
        model.RebuildTable(0);
        const std::uint8_t before = model.GetTables().GetTable(0)[50];
        int file = NO_FILE;
        ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ)) << r.name;
        EXPECT_EQ(model.Load(file), FILE_INVALID_FORMAT) << r.name;
        FileClose(file);
        EXPECT_EQ(model.GetEntry(0), (CLevelsEntry{9, 99, 1.5, 19, 199})) << r.name;
        EXPECT_EQ(model.GetEntry(1), CLevelsEntry()) << r.name;
        EXPECT_EQ(model.GetTables().GetTable(0)[50], before) << r.name;
    }

    struct Limited
    {
        const char* name;
        Bytes bytes;
        CLevelsEntry read;
    };
    const Limited limited[] = {
        {"points below 0 and above 255", EntryBytes(-5, 300, 256, -1, 999),
         {0, 255, 1.0, 0, 255}},
        {"gamma 0", EntryBytes(0, 255, 0, 0, 255), {0, 255, 0.1, 0, 255}},
        {"negative gamma", EntryBytes(0, 255, -512, 0, 255), {0, 255, 0.1, 0, 255}},
        {"huge gamma", EntryBytes(0, 255, 0x7fffffff, 0, 255), {0, 255, 128.0, 0, 255}},
        {"extreme points", EntryBytes(INT32_MIN, INT32_MAX, 256, INT32_MAX, INT32_MIN),
         {0, 255, 1.0, 255, 0}},
        // As a black point picked at 255 leaves them; kept, as the dialog can save them.
        {"crossed points", EntryBytes(255, 0, 256, 0, 255), {255, 0, 1.0, 0, 255}},
    };
    for (const Limited& l : limited)
    {
        const std::string path = Write("wild.lvl", l.bytes);
        CLevelsModel model = RgbModel();
        int file = NO_FILE;
        ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ)) << l.name;
        EXPECT_EQ(model.Load(file), FILE_OK) << l.name;
        FileClose(file);
        EXPECT_EQ(model.GetEntry(0), l.read) << l.name;
        // The marker stays on the slider.
        const int marker = GammaMarkerFor(model.GetEntry(0).m_inputBlack,
                                          model.GetEntry(0).m_inputWhite,
                                          model.GetEntry(0).m_gamma);
        EXPECT_GE(marker, 0) << l.name;
        EXPECT_LE(marker, 255) << l.name;
    }
    int count = -1;
    CLevelsEntry entries[2];
    EXPECT_EQ(ReadLevelsFilePath((m_folder / "missing.lvl").c_str(), entries, 2, &count),
              FILE_CANNOT_OPEN);
    EXPECT_EQ(count, 0);
}
