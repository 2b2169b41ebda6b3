// Textures made from objects: the grey of each colour mode, the picture, and the entry added to
// the set under its name.
#include "kiln/paint/texture_set.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/testing/object_engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

class TextureObjectTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        ASSERT_TRUE(AllocThumbnailBuffer());
        ASSERT_TRUE(StartPatternTile());
    }
    void TearDown() override
    {
        StopPatternTile();
        FreeThumbnailBuffer();
        CEngineFixture::TearDown();
    }

    static int Texel(CTexturePattern* pattern, int x, int y)
    {
        CTile* tile = pattern->GetTile(x >> 7, y >> 7);
        EXPECT_TRUE(tile->Lock());
        const int v = tile->GetPixel(x & 127, y & 127);
        tile->Unlock();
        return v;
    }
};

TEST_F(TextureObjectTest, RgbGivesTheWeightedGreyOverEveryTile)
{
    CObjectLayer* object = MakeObject(150, 20, COLOR_MODE_RGB, 3);
    PaintLevel(object->GetLevel0(), 0, [](int x, int) { return x < 128 ? 100 : 0; });
    PaintLevel(object->GetLevel0(), 1, [](int, int) { return 50; });
    PaintLevel(object->GetLevel0(), 2, [](int x, int) { return x < 128 ? 200 : 255; });
    std::unique_ptr<CTexturePattern> pattern(CTexturePattern::FromObject(object, nullptr));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->GetSize(), CIntPoint(150, 20));
    // (30 x 100 + 59 x 50 + 11 x 200) / 100 = 81; (59 x 50 + 11 x 255) / 100 = 57.
    EXPECT_EQ(Texel(pattern.get(), 3, 4), 81);
    EXPECT_EQ(Texel(pattern.get(), 140, 19), 57);
}

TEST_F(TextureObjectTest, GreyIsCopiedAndCmykUsesAllFourInks)
{
    CObjectLayer* grey = MakeObject(40, 40, COLOR_MODE_GRAY, 1);
    PaintLevel(grey->GetLevel0(), 0, [](int x, int y) { return x + y; });
    std::unique_ptr<CTexturePattern> fromGrey(CTexturePattern::FromObject(grey, nullptr));
    ASSERT_TRUE(fromGrey);
    EXPECT_EQ(Texel(fromGrey.get(), 7, 9), 16);

    CObjectLayer* cmyk = MakeObject(40, 40, COLOR_MODE_CMYK, 4);
    for (int c = 0; c < 3; ++c)
        PaintLevel(cmyk->GetLevel0(), c, [](int, int) { return 20; });
    PaintLevel(cmyk->GetLevel0(), 3, [](int x, int) { return x < 20 ? 0 : 200; });
    // A separation model whose every C, M, Y gives the RGB (200, 200, 200) on white paper.
    const CGridSet saved = g_separationTables.m_cmyToRgb;
    std::memset(&g_separationTables.m_cmyToRgb, 200, sizeof(CGridSet));
    std::unique_ptr<CTexturePattern> fromCmyk(CTexturePattern::FromObject(cmyk, nullptr));
    g_separationTables.m_cmyToRgb = saved;
    ASSERT_TRUE(fromCmyk);
    // The paper left by the Black ink scales the colour through the product table (a b / 256):
    // no Black 200 x 255 -> 199, Black 200 leaves 55: 200 x 55 -> 42.
    EXPECT_EQ(Texel(fromCmyk.get(), 5, 5), 199);
    EXPECT_EQ(Texel(fromCmyk.get(), 30, 5), 42);
}

TEST_F(TextureObjectTest, IndexedLooksTheColourUp)
{
    CObjectLayer* object = MakeObject(16, 16, COLOR_MODE_INDEXED, 1);
    PaintLevel(object->GetLevel0(), 0, [](int x, int) { return x < 8 ? 3 : 4; });
    CColorTable colors;
    colors.SetEntry(3, 100, 50, 200);
    colors.SetEntry(4, 0, 0, 100);
    std::unique_ptr<CTexturePattern> pattern(CTexturePattern::FromObject(object, &colors));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(Texel(pattern.get(), 1, 1), 81);
    EXPECT_EQ(Texel(pattern.get(), 9, 1), 11);
}

TEST_F(TextureObjectTest, AddFromObjectAppendsANamedEntryWithItsPicture)
{
    CObjectLayer* object = MakeObject(70, 70, COLOR_MODE_GRAY, 1);
    PaintLevel(object->GetLevel0(), 0, [](int x, int y) { return 2 * x + y; });
    CTextureSet set;
    ASSERT_EQ(set.AddFromObject(object, "Ramp", nullptr), 1);
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_TRUE(set.IsModified());
    CTextureEntry* entry = set.GetEntry(0);
    EXPECT_STREQ(entry->GetName(), "Ramp");
    EXPECT_EQ(entry->GetScale(), 1);
    EXPECT_EQ(entry->GetInvert(), 0);
    CThumbnail* picture = set.GetEntryThumbnail(0);
    ASSERT_TRUE(picture->Lock());
    EXPECT_EQ(*picture->GetRedPixel(10, 3), 23);
    EXPECT_EQ(*picture->GetBluePixel(63, 0), 126);
    picture->Unlock();
    EXPECT_EQ(set.AddFromObject(nullptr, "None", nullptr), 0);
    EXPECT_EQ(set.GetCount(), 1);
    set.SetModified(0);
}

} // namespace
