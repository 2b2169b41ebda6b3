// The File menu's Preferences commands in the running program: each opens its dialog, OK stores
// its settings in the settings file and hands the application its preferences; General
// Preferences redraws every open window, the undo levels reach every object of every open
// document, the plug-in folder is chosen and kept, and the Tool Options palette's sensitivity
// items open their dialogs on the current brush.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/palette_base.h"

namespace
{

class PreferenceCommandsTest : public kiln_test::CProgramDocumentTest
{
protected:
    void SetUpFiles() override { kiln_test::RemoveSettingsFile(); }

    // The command as the menu sends it, after the menu was brought up to date.
    static void MenuCommand(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        ASSERT_FALSE(kiln_test::IsGrey(id)) << id;
        SendMessageA(Shell().m_frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    // The value stored under the key in the settings file, or "<none>".
    static std::string Stored(int keyId)
    {
        char value[SETTING_VALUE_LENGTH + 1];
        ReadSettingRaw(value, keyId, "<none>");
        return value;
    }
    static void Type(const w32::HarnessDialog& d, int id, const char* text)
    {
        w32::HarnessTypeIntoItem(d.m_hwnd, id, text);
        w32::HarnessPumpUntilIdle();
    }
    static void Click(const w32::HarnessDialog& d, int id)
    {
        w32::HarnessClickItem(d.m_hwnd, id);
        w32::HarnessPumpUntilIdle();
    }
    // A white RGB document with one selected object, in a window.
    static CDocumentWindow* OpenDocument()
    {
        CObjectLayer* object = nullptr;
        return OpenWithSelectedObject(COLOR_MODE_RGB, nullptr, &object);
    }
};

TEST_F(PreferenceCommandsTest, EachPreferencesCommandOpensItsDialogAndOkStoresItsSettings)
{
    struct CCase
    {
        int command;
        const char* templateName;
        std::function<void(const w32::HarnessDialog&)> edit;
        int key;
        const char* stored;
    };
    const CCase cases[] = {
        {ID_FILE_GENERAL_PREFERENCES, "GENPREF_DIALOG",
         [](const w32::HarnessDialog& d) { Click(d, 7); }, IDS_KEY_BILINEAR, "false"},
        {ID_FILE_MEMORY_PREFERENCES, "MEMPREF_DIALOG",
         [](const w32::HarnessDialog& d) { Type(d, 8, "7"); }, IDS_KEY_UNDO_LEVELS, "7"},
        {ID_FILE_TABLET_PRESSURE, "TABLET_DIALOG",
         [](const w32::HarnessDialog& d) { Type(d, 4, "40"); }, IDS_KEY_MIN_TABLET_PRESSURE,
         "40.000000"},
    };
    std::vector<std::string> opened;
    int bilinear = -1, undoLevels = -1, lockImage = -1;
    RunWith([&] {
        for (const CCase& c : cases)
        {
            SCOPED_TRACE(c.templateName);
            EXPECT_EQ(Stored(c.key), "<none>");
            w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
                opened.push_back(d.m_templateName);
                c.edit(d);
                Click(d, IDOK);
            });
            MenuCommand(c.command);
            EXPECT_EQ(Stored(c.key), c.stored);
        }
        bilinear = g_app->GetBilinear();
        lockImage = g_app->GetLockImage();
        undoLevels = g_app->GetUndoLevels();
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"GENPREF_DIALOG", "MEMPREF_DIALOG",
                                                "TABLET_DIALOG"}));
    EXPECT_EQ(bilinear, 0);
    EXPECT_EQ(lockImage, 1) << "the box showed the application's own setting";
    EXPECT_EQ(undoLevels, 7);
}

TEST_F(PreferenceCommandsTest, CancelledPreferencesStoreNothing)
{
    int dialogs = 0;
    RunWith([&] {
        for (int command : {ID_FILE_GENERAL_PREFERENCES, ID_FILE_MEMORY_PREFERENCES,
                            ID_FILE_TABLET_PRESSURE})
        {
            w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
                ++dialogs;
                Click(d, 7);
                Type(d, 4, "3");
                Click(d, IDCANCEL);
            });
            MenuCommand(command);
        }
        for (int key : {IDS_KEY_BILINEAR, IDS_KEY_RULER_UNIT, IDS_KEY_UNDO_LEVELS,
                        IDS_KEY_SWAP_PRIMARY, IDS_KEY_MIN_TABLET_PRESSURE})
            EXPECT_EQ(Stored(key), "<none>") << key;
        EXPECT_EQ(g_app->GetBilinear(), 1);
    });
    EXPECT_EQ(dialogs, 3);
}

TEST_F(PreferenceCommandsTest, CtrlKOpensGeneralPreferences)
{
    std::vector<std::string> opened;
    WhenIdle([&] {
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            opened.push_back(d.m_caption);
            Click(d, IDCANCEL);
        });
        w32::HarnessKeyChord({VK_CONTROL}, 'K');
    });
    WhenIdle([] {});
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(opened, std::vector<std::string>{"General Preferences"});
}

TEST_F(PreferenceCommandsTest, GeneralPreferencesRedrawEveryOpenWindowAndSwitchTheGrey)
{
    std::vector<bool> wholeWindowPending;
    int rulerUnit = -1, grayAfter = -1;
    RunWith([&] {
        CDocumentWindow* first = OpenDocument();
        CDocumentWindow* second = OpenDocument();
        ASSERT_NE(first, second);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(GetGrayPrimary(), 1);
        // The dialog's end leaves the windows' paints waiting: whole windows only after OK.
        auto notePending = [&] {
            for (CDocumentWindow* w : {first, second})
            {
                RECT pending{};
                GetUpdateRect(w->GetHandle(), &pending, FALSE);
                RECT client{};
                GetClientRect(w->GetHandle(), &client);
                wholeWindowPending.push_back(EqualRect(&pending, &client) != FALSE);
            }
        };
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            Click(d, 5);
            w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
        MenuCommand(ID_FILE_GENERAL_PREFERENCES);
        notePending();
        w32::HarnessPumpUntilIdle();
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            SetFocus(GetDlgItem(d.m_hwnd, 4));
            w32::HarnessKeyPress(VK_DOWN, 2); // Centimeters
            w32::HarnessPumpUntilIdle();
            Click(d, 5); // Single Channels in Gray off
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        MenuCommand(ID_FILE_GENERAL_PREFERENCES);
        notePending();
        rulerUnit = g_app->GetRulerUnit();
        grayAfter = GetGrayPrimary();
        SetGrayPrimary(1);
    });
    EXPECT_EQ(wholeWindowPending, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(rulerUnit, 2);
    EXPECT_EQ(grayAfter, 0);
}

TEST_F(PreferenceCommandsTest, UndoLevelsReachEveryObjectOfEveryOpenDocument)
{
    std::vector<int> depths;
    RunWith([&] {
        CDocumentWindow* first = OpenDocument();
        CDocumentWindow* second = OpenDocument();
        auto* extra = new CObjectLayer(50, 50, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                       3, 2, 0);
        ASSERT_EQ(second->GetComposition()->AddObject(extra, CIntPoint(10, 10)), 1);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            Type(d, 8, "4");
            Click(d, IDOK);
        });
        MenuCommand(ID_FILE_MEMORY_PREFERENCES);
        for (CDocumentWindow* w : {first, second})
            for (int i = 0; i < w->GetComposition()->GetObjectCount(); ++i)
                depths.push_back(w->GetComposition()->GetObject(i)->GetUndoDepth());
        // Nothing for a count that is not positive or has not changed.
        g_app->SetUndoLevels(0);
        g_app->SetUndoLevels(4);
        depths.push_back(first->GetComposition()->GetObject(0)->GetUndoDepth());
        g_app->SetUndoLevels(2);
        depths.push_back(second->GetComposition()->GetObject(1)->GetUndoDepth());
    });
    EXPECT_EQ(depths, (std::vector<int>{5, 5, 5, 5, 3}));
}

TEST_F(PreferenceCommandsTest, ThePlugInDirectoryIsChosenAndKeptForTheNextStart)
{
    const std::string folder = m_files / "plugins";
    std::filesystem::create_directories(folder);
    std::string title;
    RunWith([&] {
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            title = d.m_caption;
            w32::HarnessPressCancel(d.m_hwnd);
        });
        MenuCommand(ID_FILE_PLUG_IN_DIRECTORY);
        EXPECT_EQ(Stored(IDS_KEY_PLUGIN_DIRECTORY), "<none>") << "cancelled";
        EXPECT_TRUE(m_boxes.empty());
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            w32::HarnessFileDialogChoose(d.m_hwnd, folder.c_str());
            w32::HarnessPumpUntilIdle();
            w32::HarnessPressOk(GetActiveWindow());
        });
        MenuCommand(ID_FILE_PLUG_IN_DIRECTORY);
    });
    EXPECT_EQ(title, "Select a plug-in directory:");
    EXPECT_EQ(Stored(IDS_KEY_PLUGIN_DIRECTORY), folder);
    EXPECT_EQ(m_boxes, std::vector<std::string>{
                           "You must exit and restart program for changes to have effect."});
}

TEST_F(PreferenceCommandsTest, TheSensitivityItemsOpenTheirDialogsOnTheCurrentBrush)
{
    std::vector<std::string> captions;
    int pressureSize = -1, numSizes = -1, modified = -1;
    RunWith([&] {
        CBrushDescriptor* brush = g_app->GetCurrentBrush();
        ASSERT_NE(brush, nullptr);
        brush->SetParam(BRUSH_PARAM_STYLE, 0);
        for (int row = 0; row < DYN_TARGET_COUNT; ++row)
            brush->SetDynamics(row, DYN_SOURCE_PRESSURE, 0);
        g_app->GetBrushSetManager()->SetModified(0);
        CPaletteBase* palette = g_app->GetToolOptionsPanel();
        ASSERT_NE(palette, nullptr);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            captions.push_back(d.m_caption);
            Type(d, 4, "35");
            Click(d, 6); // Size
            Click(d, IDOK);
        });
        palette->OnMenuCommand(3030);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            captions.push_back(d.m_caption);
            Type(d, 6, "12");
            Click(d, IDOK);
        });
        palette->OnMenuCommand(3266);
        pressureSize = brush->GetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE);
        numSizes = brush->GetParam(BRUSH_PARAM_NUM_SIZES);
        modified = g_app->GetBrushSetManager()->IsModified();
        g_app->GetBrushSetManager()->SetModified(0);
    });
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Pressure Sensitivity...", "Size Sensitivity..."}));
    EXPECT_EQ(pressureSize, 35);
    EXPECT_EQ(numSizes, 12);
    EXPECT_EQ(modified, 1);
}

} // namespace
