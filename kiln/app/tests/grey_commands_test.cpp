// Commands whose subsystems are not there yet, on the running program: the Window menu's
// palette items are grey until their palettes exist, and the shortcut of a grey command beeps
// instead of doing nothing without a sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/formats/file_types.h"
#include "kiln/resources/command_ids.h"

#include "kiln/testing/program_session.h"

namespace
{

using kiln_test::IsGrey;

class GreyCommandsTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    std::string m_tiff;
};

TEST_F(GreyCommandsTest, ShortcutsOfGreyCommandsBeep)
{
    // Ctrl+F1..F11 toggle palettes that are not there (Ctrl+F6 is the MDI window switch's
    // first); Ctrl+F12 is the Paths palette's, which has no item; Ctrl+L opens Levels and
    // Ctrl+M Curves, whose dialogs are not there.
    const std::vector<UINT> keys = {VK_F1, VK_F2,  VK_F3,  VK_F5, VK_F7, VK_F8, VK_F9,
                                    VK_F10, VK_F11, VK_F12, 'L',   'M'};
    std::vector<int> beeps;
    std::vector<bool> grey;
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle(
        [&]
        {
            g_app->UpdateMenus();
            // The palette toggles, View > Toolbar (the Ribbon's) and Levels.
            for (int id : {ID_WINDOW_TOOLS, ID_WINDOW_BRUSHES, ID_WINDOW_TEXTURES,
                           ID_WINDOW_SWATCHES, ID_WINDOW_PICKER, ID_WINDOW_TOOL_OPTIONS,
                           ID_WINDOW_SHAPE, ID_WINDOW_INFO, ID_WINDOW_OBJECTS, ID_WINDOW_CHANNELS,
                           ID_WINDOW_MASK, ID_VIEW_TOOLBAR, ID_MODIFY_LEVELS})
                grey.push_back(IsGrey(id));
            grey.push_back(IsGrey(ID_WINDOW_ARRANGE_PANELS));
        });
    for (UINT key : keys)
    {
        WhenIdle([&beeps] { beeps.push_back(static_cast<int>(w32::HarnessBeepLog().size())); });
        WhenIdle([key] { w32::HarnessKeyChord({VK_CONTROL}, key); });
    }
    WhenIdle([&beeps] { beeps.push_back(static_cast<int>(w32::HarnessBeepLog().size())); });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(grey, (std::vector<bool>{true, true, true, true, true, true, true, true, true, true,
                                       true, true, true, false}))
        << "Arrange Panels has its group windows";
    ASSERT_EQ(beeps.size(), keys.size() + 1);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(beeps[i + 1] - beeps[i], 1) << "key " << i;
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
