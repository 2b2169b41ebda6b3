// The Preview palette's controls and its place: hidden at every start whatever was saved, its
// position defaulting to (100, 100), its size kept in the settings.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/foundation/settings.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/palettes/tests/readout_palette_host.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/controls.h"

using namespace w32;

namespace
{

using PreviewBoxTest = kiln_test::CReadoutPaletteTest;

TEST_F(PreviewBoxTest, ATitleBarAndAWhitePictureThatCoversItsLastRow)
{
    CPreviewBox box;
    EXPECT_TRUE(box.IsReady());
    EXPECT_EQ(box.GetSize(), CIntPoint(210, 154));
    EXPECT_EQ(box.GetCommandId(), 0);
    ASSERT_NE(box.GetControl(PREVIEW_TITLE_BAR), nullptr);
    EXPECT_EQ(box.GetControl(PREVIEW_TITLE_BAR)->GetBounds(), CIntRect(0, 0, 210, 13));
    ASSERT_NE(box.GetPicture(), nullptr);
    EXPECT_EQ(box.GetPicture()->GetBounds(), CIntRect(0, 12, 210, 154));
    CRgbaBitmap* bitmap = box.GetPicture()->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetSize(), CIntPoint(210, 142));
    ASSERT_TRUE(bitmap->Lock());
    for (CIntPoint p : {CIntPoint(0, 0), CIntPoint(209, 141), CIntPoint(100, 70)})
    {
        const std::uint8_t* px = bitmap->PixelAddress(p);
        EXPECT_EQ(px[0] + px[1] + px[2] + px[3], 4 * 255) << p.x << "," << p.y;
    }
    bitmap->Unlock();
    EXPECT_EQ(box.GetRenderCallback(), nullptr);
    EXPECT_FALSE(box.IsDragging());
    // Without a group window there is nothing to invalidate, move or hide.
    box.InvalidatePicture();
    box.InvalidateRect(CIntRect(0, 0, 10, 10));
    box.EndPreview();
    box.OnButtonUp(CIntPoint(5, 5));
    CursorId cursor = 0;
    EXPECT_EQ(box.GetCursor(CIntPoint(5, 20), nullptr, &cursor), 0);
}

TEST_F(PreviewBoxTest, StartsHiddenEvenWhenSavedVisibleAndKeepsItsPlace)
{
    auto groups = Groups(10);
    WriteSettingBool(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_VISIBLE, 1);
    WriteSettingLong(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_X, 250);
    WriteSettingLong(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_Y, 60);
    WriteSettingInt(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_WINDOW, 4);
    WriteSettingInt(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_INDEX, 2);
    auto* box = new CPreviewBox();
    box->RestorePlace(groups.data(), 10);
    EXPECT_EQ(box->GetHostWindow(), groups[4]);
    EXPECT_FALSE(box->IsSavedVisible());
    EXPECT_EQ(box->GetSavedPosition(), CIntPoint(250, 60));
    EXPECT_EQ(box->GetSavedIndex(), 2);
    EXPECT_TRUE(m_app.m_checks.empty());
    groups[4]->OrderTabsFromSettings();
    HarnessPumpUntilIdle();
    EXPECT_FALSE(groups[4]->IsVisible());
    EXPECT_EQ(groups[4]->GetPosition(), CIntPoint(250, 60));
}

TEST_F(PreviewBoxTest, DefaultsToGroupNineAtOneHundredAndSavesTheContainersSize)
{
    auto groups = Groups(10);
    auto* box = new CPreviewBox();
    box->RestorePlace(groups.data(), 10);
    EXPECT_EQ(box->GetHostWindow(), groups[9]);
    EXPECT_EQ(box->GetSavedPosition(), CIntPoint(100, 100));
    EXPECT_EQ(box->GetContainer()->GetSize(), CIntPoint(210, 154));
    box->SetSize(CIntPoint(210, 28));
    EXPECT_EQ(box->GetControl(PREVIEW_TITLE_BAR)->GetBounds(), CIntRect(0, 0, 210, 13));
    EXPECT_EQ(box->GetPicture()->GetBounds(), CIntRect(0, 12, 210, 154));
    EXPECT_EQ(box->GetSize(), CIntPoint(210, 154));
    box->SavePlace();
    EXPECT_EQ(ReadSettingLong(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_SIZE_X, 0), 210);
    EXPECT_EQ(ReadSettingLong(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_SIZE_Y, 0), 28);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_PREVIEW_BOX_PLACE + PLACE_KEY_VISIBLE, 1), 0);
    // A stored size comes back, height first.
    auto again = Groups(10);
    auto* next = new CPreviewBox();
    next->RestorePlace(again.data(), 10);
    EXPECT_EQ(next->GetContainer()->GetSize(), CIntPoint(210, 28));
}

} // namespace
