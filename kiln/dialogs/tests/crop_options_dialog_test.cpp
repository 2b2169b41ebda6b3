#include "kiln/dialogs/crop_options_dialog.h"

#include "kiln/document/document_save.h"
#include "kiln/testing/headless_screen.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

namespace
{

using namespace w32;

class CropOptionsDialogTest : public kiln_test::CDialogScreenTest
{
};

TEST_F(CropOptionsDialogTest, TheFirstChoiceStartsSelectedAndEachGivesItsAnswer)
{
    // Clicked: none (OK at once), the second choice, the second and then the first again.
    struct Case
    {
        int clicks[2];
        int expected;
    } cases[] = {{{0, 0}, 1}, {{CROP_KEEP_ALPHA, 0}, 0}, {{CROP_KEEP_ALPHA, CROP_KEEP_CROP}, 1}};
    for (const Case& c : cases)
    {
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            EXPECT_EQ(d.m_caption, "Crop Options");
            EXPECT_EQ(d.m_templateName, "CROP_DIALOG");
            EXPECT_EQ(HarnessItemText(d.m_hwnd, CROP_KEEP_CROP),
                      "Mantain Crop and Lose Alpha Channels");
            EXPECT_EQ(HarnessItemText(d.m_hwnd, CROP_KEEP_ALPHA),
                      "Mantain Alpha Channels and Lose Crop");
            EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, CROP_KEEP_CROP), BST_CHECKED);
            EXPECT_EQ(GetDlgItem(d.m_hwnd, IDCANCEL), nullptr) << "no way out but a choice";
            for (int id : c.clicks)
                if (id)
                {
                    HarnessClickItem(d.m_hwnd, id);
                    HarnessPumpUntilIdle();
                }
            HarnessClickItem(d.m_hwnd, IDOK);
        });
        EXPECT_EQ(GetCropOptionsDialog().AskCropOptions(), c.expected);
    }
}

} // namespace
