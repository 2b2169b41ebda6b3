// The Mask palette on the headless screen: mask colours taken from the Picker by clicks, the
// colour-range record they make, the selection colour's opacity and the keys.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <array>
#include <cstdint>

#include "kiln/color/color_modes.h"
#include "kiln/foundation/settings.h"
#include "kiln/palettes/mask_palette.h"
#include "kiln/palettes/tests/paths_test_application.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

constexpr int MASK_COMMAND = 10408;

class MaskPaletteTest : public kiln_test::CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        kiln_test::RemoveSettingsFile();
        g_paletteApplicationService.Install(&m_application);
        m_group = new CPaletteGroupWindow(CIntRect(100, 50, 310, 192), true);
        m_palette = new CMaskPalette(MASK_COMMAND);
        m_group->AddPalette(m_palette);
        m_palette->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        delete m_group;
        g_paletteApplicationService.Remove();
        kiln_test::RemoveSettingsFile();
        CPaletteHostTest::TearDown();
    }
    // Mask colour i (1..7) takes the Picker's colour by a click on its swatch.
    void PickMaskColor(int i, const CColor& color)
    {
        m_shell.m_picker = color;
        Click(CIntPoint(28 * (i - 1) + 20, 45));
    }
    std::array<std::uint8_t, MASK_SETTINGS_SIZE> Record(int mode)
    {
        std::array<std::uint8_t, MASK_SETTINGS_SIZE> record;
        record.fill(0xEE);
        m_palette->GetMaskSettings(mode, record.data());
        return record;
    }
    static int Int16At(const std::array<std::uint8_t, MASK_SETTINGS_SIZE>& r, int offset)
    {
        return static_cast<std::int16_t>(r[offset] | (r[offset + 1] << 8));
    }
    std::string Key(int id)
    {
        char value[256] = "";
        ReadSettingRaw(value, id, "missing");
        return value;
    }

    // The selection colour lives in the current tile memory.
    CTileMemory m_tileMemory;
    CPathsTestApplication m_application;
    CMaskPalette* m_palette = nullptr;
};

TEST_F(MaskPaletteTest, StartsWithWhiteColoursOffAndTheDefaultSliders)
{
    EXPECT_EQ(m_palette->GetSize(), CIntPoint(210, 142));
    EXPECT_FALSE(m_palette->HasMaskColors());
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
    {
        EXPECT_EQ(m_palette->GetMaskSwatch(i)->GetPosition(), CIntPoint(28 * i + 10, 35));
        EXPECT_EQ(m_palette->GetMaskSwatch(i)->GetColor(), CColor(255, 255, 255, 0));
        EXPECT_EQ(m_palette->GetMaskCheck(i)->GetValue(), 0);
    }
    const auto r = Record(COLOR_MODE_RGB);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(Int16At(r, 56), 0);
    EXPECT_EQ(Int16At(r, 58), 50);
    EXPECT_EQ(Int16At(r, 60), 100);
    EXPECT_EQ(m_palette->GetControl(MASK_TOLERANCE_FIELD)->GetValue(), 50);
    EXPECT_EQ(m_palette->GetControl(MASK_FEATHER_FIELD)->GetValue(), 100);
    // The opacity shows the tile memory's byte, 128 x 100 / 255.
    EXPECT_EQ(GetSelectionColorOpacity(), 128);
    EXPECT_EQ(m_palette->GetControl(MASK_OPACITY_SLIDER)->GetValue(), 50);
    EXPECT_EQ(m_palette->GetControl(MASK_OPACITY_FIELD)->GetValue(), 50);
}

TEST_F(MaskPaletteTest, ClickingAMaskColourTakesThePickerColourAndSwitchesItOn)
{
    PickMaskColor(4, CColor(255, 0, 0, 0));
    EXPECT_EQ(m_shell.m_pickerMode, COLOR_MODE_RGB);
    EXPECT_EQ(m_palette->GetMaskSwatch(3)->GetColor(), CColor(255, 0, 0, 0));
    EXPECT_EQ(m_palette->GetMaskCheck(3)->GetValue(), 1);
    EXPECT_TRUE(m_palette->HasMaskColors());
    // The other boxes stay off.
    for (int i : {0, 1, 2, 4, 5, 6})
        EXPECT_EQ(m_palette->GetMaskCheck(i)->GetValue(), 0) << i;
    // Its check box toggles it off again.
    Click(CIntPoint(28 * 3 + 19, 64));
    EXPECT_EQ(m_palette->GetMaskCheck(3)->GetValue(), 0);
    EXPECT_FALSE(m_palette->HasMaskColors());
}

TEST_F(MaskPaletteTest, TheRecordPacksTheSwitchedOnColoursInOrder)
{
    PickMaskColor(5, CColor(200, 100, 50, 0));
    PickMaskColor(2, CColor(10, 20, 30, 0));
    const auto r = Record(COLOR_MODE_RGB);
    const std::uint8_t expected[16] = {10, 0, 20, 0, 30, 0, 0, 0, 200, 0, 100, 0, 50, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r[i], expected[i]) << i;
    for (int i = 16; i < 56; ++i)
        EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(Int16At(r, 56), 2);
    EXPECT_EQ(Int16At(r, 58), 50);
    EXPECT_EQ(Int16At(r, 60), 100);
}

TEST_F(MaskPaletteTest, TheRecordTakesTheColoursIntoTheDocumentsMode)
{
    PickMaskColor(2, CColor(10, 20, 30, 0));
    PickMaskColor(5, CColor(200, 100, 50, 0));
    const auto r = Record(COLOR_MODE_GRAY);
    // Grey is (30 r + 59 g + 11 b) / 100: 1810 / 100 and 12450 / 100.
    EXPECT_EQ(Int16At(r, 0), 18);
    EXPECT_EQ(Int16At(r, 8), 124);
    EXPECT_EQ(Int16At(r, 56), 2);
}

TEST_F(MaskPaletteTest, NumberFieldsAndSlidersFollowEachOtherWithinTheRange)
{
    HarnessTypeIntoItem(m_group->GetHandle(), MASK_TOLERANCE_FIELD, "37");
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_palette->GetControl(MASK_TOLERANCE_SLIDER)->GetValue(), 37);
    HarnessTypeIntoItem(m_group->GetHandle(), MASK_FEATHER_FIELD, "150");
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_palette->GetControl(MASK_FEATHER_SLIDER)->GetValue(), 100);
    HarnessTypeIntoItem(m_group->GetHandle(), MASK_FEATHER_FIELD, "0");
    HarnessPumpUntilIdle();
    const auto r = Record(COLOR_MODE_RGB);
    EXPECT_EQ(Int16At(r, 58), 37);
    EXPECT_EQ(Int16At(r, 60), 0);
    // A click at the Tolerance slider's left end moves the number field with it.
    Click(CIntPoint(10, 99));
    EXPECT_EQ(m_palette->GetControl(MASK_TOLERANCE_SLIDER)->GetValue(), 0);
    EXPECT_EQ(m_palette->GetControl(MASK_TOLERANCE_FIELD)->GetValue(), 0);
}

TEST_F(MaskPaletteTest, TypingAnOpacitySetsTheSelectionColoursOpacityByte)
{
    HarnessTypeIntoItem(m_group->GetHandle(), MASK_OPACITY_FIELD, "40");
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_palette->GetControl(MASK_OPACITY_SLIDER)->GetValue(), 40);
    // 40 x 255 / 100 = 102.
    EXPECT_EQ(GetSelectionColorOpacity(), 102);
    // Each typed digit is an edit that shows the windows the new opacity.
    EXPECT_EQ(m_application.Count("fast mask windows"), 2);
    HarnessTypeIntoItem(m_group->GetHandle(), MASK_OPACITY_FIELD, "100");
    HarnessPumpUntilIdle();
    EXPECT_EQ(GetSelectionColorOpacity(), 255);
}

TEST_F(MaskPaletteTest, TheSelectionSwatchSetsTheSelectionColour)
{
    m_shell.m_picker = CColor(0, 128, 255, 0);
    Click(CIntPoint(20, 127));
    CColor color;
    GetSelectionColor(&color);
    EXPECT_EQ(color, CColor(0, 128, 255, 0));
    EXPECT_EQ(GetSelectionColorModel(), COLOR_MODE_RGB);
    EXPECT_EQ(m_application.Count("fast mask windows"), 1);
}

TEST_F(MaskPaletteTest, ACheckKeyOf130SwitchesOnColoursOneAndSeven)
{
    WriteSettingInt(IDS_KEY_RETOUCH_CHECK, 130);
    WriteSettingInt(IDS_KEY_RETOUCH_TOLERANCE, 12);
    WriteSettingRaw(IDS_KEY_RETOUCH_MASK_1 + 6, "1,2,3,0");
    // The group window takes the palette.
    auto* restored = new CMaskPalette(MASK_COMMAND);
    CPaletteGroupWindow* groups[1] = {m_group};
    restored->RestorePlace(groups, 1);
    for (int i = 0; i < MASK_COLOR_COUNT; ++i)
        EXPECT_EQ(restored->GetMaskCheck(i)->GetValue(), i == 0 || i == 6 ? 1 : 0) << i;
    EXPECT_EQ(restored->GetMaskSwatch(6)->GetColor(), CColor(1, 2, 3, 0));
    EXPECT_EQ(restored->GetControl(MASK_TOLERANCE_SLIDER)->GetValue(), 12);
    EXPECT_EQ(restored->GetControl(MASK_TOLERANCE_FIELD)->GetValue(), 12);
    EXPECT_EQ(restored->GetControl(MASK_FEATHER_SLIDER)->GetValue(), 100);
}

TEST_F(MaskPaletteTest, KeysAreWrittenAndReadBack)
{
    PickMaskColor(4, CColor(255, 0, 0, 0));
    PickMaskColor(6, CColor(0, 0, 9, 0));
    HarnessTypeIntoItem(m_group->GetHandle(), MASK_TOLERANCE_FIELD, "33");
    HarnessPumpUntilIdle();
    m_palette->SavePlace();
    // Colour 4 is bit 16, colour 6 bit 4.
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_CHECK), "20");
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_MASK_1 + 3), "255,0,0,0");
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_MASK_1), "255,255,255,0");
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_MODE_1 + 3), "0");
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_TOLERANCE), "33");
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_FEATHER), "100");
    EXPECT_EQ(Key(IDS_KEY_RETOUCH_PLACE + PLACE_KEY_SIZE_Y), "142");

    // The group window takes the palette.
    auto* restored = new CMaskPalette(MASK_COMMAND);
    CPaletteGroupWindow* groups[1] = {m_group};
    restored->RestorePlace(groups, 1);
    std::array<std::uint8_t, MASK_SETTINGS_SIZE> record{};
    restored->GetMaskSettings(COLOR_MODE_RGB, record.data());
    EXPECT_EQ(record, Record(COLOR_MODE_RGB));
}

TEST_F(MaskPaletteTest, AStoredHeightOtherThanFoldedOrFullRestoresFull)
{
    struct Case
    {
        int stored;
        int restored;
    };
    for (const Case c : {Case{120, 142}, Case{113, 113}, Case{142, 142}, Case{300, 142}})
    {
        WriteSettingInt(IDS_KEY_RETOUCH_PLACE + PLACE_KEY_SIZE_Y, c.stored);
        WriteSettingInt(IDS_KEY_RETOUCH_PLACE + PLACE_KEY_SIZE_X, 400);
        auto* restored = new CMaskPalette(MASK_COMMAND);
        CPaletteGroupWindow* groups[1] = {m_group};
        restored->RestorePlace(groups, 1);
        EXPECT_EQ(restored->GetContainer()->GetSize(), CIntPoint(210, c.restored)) << c.stored;
        }
}

} // namespace
