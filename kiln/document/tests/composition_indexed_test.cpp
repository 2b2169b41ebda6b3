// Whole documents into indexed colour and back: the grey ramp, the median-cut palette, the
// error diffusion across tile edges, the way back through the table, and a stop that changes
// neither mode nor table.
#include "kiln/testing/composition_fixture.h"

#include "kiln/color/color_table.h"
#include "kiln/operations/operation_journal.h"

#include <algorithm>
#include <vector>

namespace
{

using kiln_test::TestServices;

class IndexedTest : public CCompositionFixture
{
protected:
    static CColorTable* BlackWhiteTable(int extraIndex = -1, int extraValue = 0)
    {
        auto* table = new CColorTable;
        table->SetEntry(1, 255, 255, 255);
        if (extraIndex >= 0)
            table->SetEntry(extraIndex, extraValue, extraValue, extraValue);
        return table;
    }
};

TEST_F(IndexedTest, AGreyDocumentTakesTheGreyRampAndKeepsEveryValueAsItsIndex)
{
    CompositionPtr c = MakeComposition(300, 200, COLOR_MODE_GRAY);
    CObjectLayer* object = NewObject(300, 200, COLOR_MODE_GRAY);
    PaintLevel(object->GetLevel0(), 0, [](int x, int y) { return x * 3 + y; });
    ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    int cancelled = 0;
    auto& progress = TestServices().m_progress;
    ASSERT_TRUE(c->ConvertToIndexed(&progress, &cancelled));
    EXPECT_EQ(progress.m_lastTotal, object->GetTotalTileCount()) << "one pass, not doubled";
    EXPECT_EQ(c->GetColorMode(), COLOR_MODE_INDEXED);
    ASSERT_NE(c->GetColorTable(), nullptr);
    const std::uint8_t* entry = c->GetColorTable()->GetEntry(77);
    EXPECT_EQ(entry[0], 77);
    EXPECT_EQ(entry[2], 77);
    for (CIntPoint p : {CIntPoint(0, 0), CIntPoint(130, 5), CIntPoint(299, 199), CIntPoint(61, 150)})
        EXPECT_EQ(LevelPixel(object->GetLevel0(), p.x, p.y, 0), (p.x * 3 + p.y) & 255);
}

TEST_F(IndexedTest, ASingleColourBecomesOnePaletteEntryBesideBlackAndWhite)
{
    CompositionPtr c = MakeComposition(200, 150);
    CObjectLayer* object = NewObject(200, 150);
    const int rgb[3] = {200, 100, 50};
    for (int ch = 0; ch < 3; ++ch)
        PaintLevel(object->GetLevel0(), ch, [&](int, int) { return rgb[ch]; });
    ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    int cancelled = 0;
    auto& progress = TestServices().m_progress;
    ASSERT_TRUE(c->ConvertToIndexed(&progress, &cancelled));
    EXPECT_EQ(progress.m_lastTotal, 2 * object->GetTotalTileCount());
    ASSERT_EQ(c->GetColorMode(), COLOR_MODE_INDEXED);
    const CColorTable* table = c->GetColorTable();
    ASSERT_NE(table, nullptr);
    const int index = LevelPixel(object->GetLevel0(), 0, 0, 0);
    const std::uint8_t* entry = table->GetEntry(index);
    // The bin's lowest colour.
    EXPECT_EQ(entry[0], 200);
    EXPECT_EQ(entry[1], 96);
    EXPECT_EQ(entry[2], 48);
    for (CIntPoint p : {CIntPoint(199, 149), CIntPoint(128, 0), CIntPoint(0, 128), CIntPoint(77, 90)})
        EXPECT_EQ(LevelPixel(object->GetLevel0(), p.x, p.y, 0), index);
}

// The diffusion over a whole image done directly: every pixel in the order the tiles are
// mapped, half of each error to the right and half below, none to the diagonal.
std::vector<int> DiffuseDirectly(int width, int height, std::vector<int> planes[3],
                                 const CColorTable& table)
{
    std::vector<int> indexes(width * height, 0);
    const int columns = (width + 127) / 128;
    const int rows = (height + 127) / 128;
    for (int tr = 0; tr < rows; ++tr)
        for (int tc = 0; tc < columns; ++tc)
            for (int y = tr * 128; y < std::min(height, tr * 128 + 128); ++y)
                for (int x = tc * 128; x < std::min(width, tc * 128 + 128); ++x)
                {
                    int v[3];
                    for (int k = 0; k < 3; ++k)
                        v[k] = planes[k][y * width + x];
                    int index;
                    if (v[0] == 0 && v[1] == 0 && v[2] == 0)
                        index = 0;
                    else if (v[0] == 255 && v[1] == 255 && v[2] == 255)
                        index = 1;
                    else
                        index = table.FindNearest(v[0] & 0xF8, v[1] & 0xF8, v[2] & 0xF8);
                    indexes[y * width + x] = index;
                    const std::uint8_t* e = table.GetEntry(index);
                    for (int k = 0; k < 3; ++k)
                    {
                        const int half = (v[k] - e[k]) / 2;
                        if (x + 1 < width)
                            planes[k][y * width + x + 1] =
                                std::clamp(planes[k][y * width + x + 1] + half, 0, 255);
                        if (y + 1 < height)
                            planes[k][(y + 1) * width + x] =
                                std::clamp(planes[k][(y + 1) * width + x] + half, 0, 255);
                    }
                }
    return indexes;
}

TEST_F(IndexedTest, ErrorsCrossTileEdgesRightAndDownAsADirectDiffusionGives)
{
    const int width = 256;
    const int height = 200;
    CompositionPtr c = MakeComposition(width, height);
    CObjectLayer* object = NewObject(width, height);
    auto value = [](int k, int x, int y)
    { return k == 0 ? (x * 7 + y * 3) & 255 : k == 1 ? (x * x + y) & 255 : 128; };
    std::vector<int> planes[3];
    for (int k = 0; k < 3; ++k)
    {
        PaintLevel(object->GetLevel0(), k, [&](int x, int y) { return value(k, x, y); });
        planes[k].resize(width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                planes[k][y * width + x] = value(k, x, y);
    }
    ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
    CColorTable* table = BlackWhiteTable();
    const std::vector<int> expected = DiffuseDirectly(width, height, planes, *table);
    int cancelled = 0;
    ASSERT_TRUE(c->ConvertToIndexedWithTable(table, nullptr, &cancelled));
    EXPECT_EQ(c->GetColorTable(), table) << "the table is the composition's";
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += LevelPixel(object->GetLevel0(), x, y, 0) != expected[y * width + x];
    EXPECT_EQ(wrong, 0);
}

TEST_F(IndexedTest, BackFromIndexedTakesThePaletteColourAndItsGreyValue)
{
    for (int target : {COLOR_MODE_RGB, COLOR_MODE_GRAY})
    {
        CompositionPtr c = MakeComposition(140, 60);
        CObjectLayer* object = NewObject(140, 60);
        for (int ch = 0; ch < 3; ++ch)
            PaintLevel(object->GetLevel0(), ch, [](int, int) { return 90; });
        ASSERT_TRUE(c->AddObject(object, CIntPoint(0, 0)));
        int cancelled = 0;
        ASSERT_TRUE(c->ConvertToIndexedWithTable(BlackWhiteTable(2, 90), nullptr, &cancelled));
        ASSERT_EQ(LevelPixel(object->GetLevel0(), 139, 59, 0), 2);
        ASSERT_TRUE(c->ConvertFromIndexed(target, nullptr, &cancelled));
        EXPECT_EQ(c->GetColorMode(), target);
        EXPECT_NE(c->GetColorTable(), nullptr) << "the document decides about the table";
        for (int ch = 0; ch < (target == COLOR_MODE_RGB ? 3 : 1); ++ch)
            EXPECT_EQ(LevelPixel(object->GetLevel0(), 139, 59, ch), 90) << target;
    }
}

TEST_F(IndexedTest, AStopDuringTheHistogramLeavesModeAndTable)
{
    CompositionPtr c = MakeComposition(300, 300);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(c->AddObject(NewObject(300, 300), CIntPoint(0, 0)));
    auto& progress = TestServices().m_progress;
    progress.m_stopFromPoll = 2;
    int cancelled = 0;
    EXPECT_TRUE(c->ConvertToIndexed(&progress, &cancelled));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(c->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(c->GetColorTable(), nullptr);
    EXPECT_EQ(c->GetObject(1)->GetJournal()->GetCount(), 0) << "the second object was not reached";
}

} // namespace
