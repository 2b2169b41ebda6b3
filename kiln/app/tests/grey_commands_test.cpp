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
#include "kiln/dialogs/curves_dialog.h"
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
    // Ctrl+F1..F11 toggle the palettes (Ctrl+F6 is the MDI window switch's first); Ctrl+F12 is
    // the Paths palette's, which has no item; Ctrl+M opens Curves. A palette's toggle is grey
    // while its palette is not there. (Ctrl+L opens Levels, whose histogram pass polls the
    // messages and would run the test's later steps inside it.)
    struct Shortcut
    {
        UINT key;
        int command;
    };
    const std::vector<Shortcut> keys = {
        {VK_F1, ID_WINDOW_TOOLS},    {VK_F2, ID_WINDOW_BRUSHES}, {VK_F3, ID_WINDOW_TEXTURES},
        {VK_F5, ID_WINDOW_PICKER},   {VK_F7, ID_WINDOW_SHAPE},   {VK_F8, ID_WINDOW_INFO},
        {VK_F9, ID_WINDOW_OBJECTS},  {VK_F10, ID_WINDOW_CHANNELS}, {VK_F11, ID_WINDOW_MASK},
        {VK_F12, ID_WINDOW_PATHS},   {'M', ID_MODIFY_CURVES},
    };
    std::vector<int> beeps;
    std::vector<bool> greyBeforeKey;
    std::vector<bool> grey;
    std::vector<bool> absent;
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle(
        [&]
        {
            g_app->UpdateMenus();
            // The palette toggles, View > Toolbar (the Ribbon's) and Levels, whose dialog is
            // there.
            const std::pair<int, CPaletteBase*> items[] = {
                {ID_WINDOW_TOOLS, g_app->GetToolbar()},
                {ID_WINDOW_BRUSHES, g_app->GetBrushesPalette()},
                {ID_WINDOW_TEXTURES, g_app->GetTexturesPalette()},
                {ID_WINDOW_SWATCHES, g_app->GetSwatchesPalette()},
                {ID_WINDOW_PICKER, g_app->GetPickerPalette()},
                {ID_WINDOW_TOOL_OPTIONS, g_app->GetToolOptionsPanel()},
                {ID_WINDOW_SHAPE, g_app->GetBrushShapePalette()},
                {ID_WINDOW_INFO, g_app->GetInfoPalette()},
                {ID_WINDOW_OBJECTS, g_app->GetObjectsPalette()},
                {ID_WINDOW_CHANNELS, g_app->GetChannelsPalette()},
                {ID_WINDOW_MASK, g_app->GetMaskPalette()},
                {ID_VIEW_TOOLBAR, g_app->GetRibbon()},
            };
            for (const auto& [id, palette] : items)
            {
                grey.push_back(IsGrey(id));
                absent.push_back(palette == nullptr);
            }
            EXPECT_FALSE(IsGrey(ID_MODIFY_LEVELS));
            EXPECT_FALSE(IsGrey(ID_WINDOW_ARRANGE_PANELS)) << "Arrange Panels has its group windows";
        });
    for (const Shortcut& s : keys)
    {
        WhenIdle(
            [&beeps, &greyBeforeKey, s]
            {
                beeps.push_back(static_cast<int>(w32::HarnessBeepLog().size()));
                greyBeforeKey.push_back(CApplicationBase::IsCommandGreyed(s.command));
            });
        WhenIdle([s] { w32::HarnessKeyChord({VK_CONTROL}, s.key); });
    }
    WhenIdle([&beeps] { beeps.push_back(static_cast<int>(w32::HarnessBeepLog().size())); });
    bool curvesOpened = false;
    WhenIdle(
        [&curvesOpened]
        {
            HWND curves = GetCurvesDialog();
            curvesOpened = curves != nullptr;
            if (curves)
                SendMessageA(curves, WM_COMMAND, IDCANCEL, 0);
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(grey, absent);
    ASSERT_EQ(beeps.size(), keys.size() + 1);
    ASSERT_EQ(greyBeforeKey.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(beeps[i + 1] - beeps[i], greyBeforeKey[i] ? 1 : 0) << "key " << i;
    // Curves opens its dialog.
    EXPECT_FALSE(greyBeforeKey[10]);
    EXPECT_TRUE(curvesOpened);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
