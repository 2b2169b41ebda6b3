#include "kiln/tools/tool_options.h"

#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/resources/string_table.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

namespace
{

class StoredToolOptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterKilnStrings();
        kiln_test::RemoveSettingsFile();
    }
    void TearDown() override { kiln_test::RemoveSettingsFile(); }
};

TEST_F(StoredToolOptionsTest, WithoutStoredValuesTheRecordsAreFree128By128)
{
    IToolOptions& options = GetStoredToolOptions();
    CToolSizeSettings rect, ellipse, crop;
    options.GetRectSettings(&rect);
    options.GetEllipseSettings(&ellipse);
    options.GetCropSettings(&crop);
    for (const CToolSizeSettings& s : {rect, ellipse, crop})
    {
        EXPECT_EQ(s.mode, 0);
        EXPECT_EQ(s.width, 128);
        EXPECT_EQ(s.height, 128);
    }
    EXPECT_EQ(options.IsEraseFromUndo(), 0);
}

TEST_F(StoredToolOptionsTest, EachRecordReadsItsOwnKeys)
{
    WriteSettingInt(IDS_KEY_RECT_MODE, 1);
    WriteSettingInt(IDS_KEY_RECT_WIDTH, 200);
    WriteSettingInt(IDS_KEY_RECT_HEIGHT, 100);
    WriteSettingInt(IDS_KEY_ELLIPSE_MODE, 2);
    WriteSettingInt(IDS_KEY_ELLIPSE_WIDTH, 64);
    WriteSettingInt(IDS_KEY_CROP_HEIGHT, 30);
    WriteSettingBool(IDS_KEY_ERASE_FROM_UNDO, 1);
    IToolOptions& options = GetStoredToolOptions();
    CToolSizeSettings rect, ellipse, crop;
    options.GetRectSettings(&rect);
    options.GetEllipseSettings(&ellipse);
    options.GetCropSettings(&crop);
    EXPECT_EQ(rect.mode, 1);
    EXPECT_EQ(rect.width, 200);
    EXPECT_EQ(rect.height, 100);
    EXPECT_EQ(ellipse.mode, 2);
    EXPECT_EQ(ellipse.width, 64);
    EXPECT_EQ(ellipse.height, 128);
    EXPECT_EQ(crop.mode, 0);
    EXPECT_EQ(crop.height, 30);
    EXPECT_EQ(options.IsEraseFromUndo(), 1);
}

TEST_F(StoredToolOptionsTest, AModeOutsideTheThreeCountsAsFree)
{
    for (int mode : {-1, 3, 77})
    {
        WriteSettingInt(IDS_KEY_CROP_MODE, mode);
        CToolSizeSettings crop;
        GetStoredToolOptions().GetCropSettings(&crop);
        EXPECT_EQ(crop.mode, 0) << mode;
    }
}

} // namespace
