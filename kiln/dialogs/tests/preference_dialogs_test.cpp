// General Preferences, Memory Preferences and Minimum Tablet Pressure on the headless screen
// with the stand-in shell: what they show without settings, what OK hands the application and
// writes, the undo levels refused with message 1042, the swap folders and their message 1049,
// and the tablet slider following the edit.
#include "kiln/dialogs/preference_dialogs.h"

#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kiln/dialogs/swap_folders.h"
#include "kiln/dialogs/tests/editor_dialog_shell_stand_in.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/dialog_items.h"
#include "platform/win32/testing/message_box_script.h"

using namespace w32;

namespace
{

const char* const UNDO_MESSAGE = "An integer between '1' and '20' must be entered.";
const char* const SWAP_MESSAGE = "The new Swap disk will be used the next time Kiln is started.";

// An environment variable set for the test's length.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~CScopedEnvironment()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

class PreferenceDialogsTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        kiln_test::RemoveSettingsFile();
        g_editorDialogShellService.Install(&m_shell);
        w32test::ScriptMessageBoxes(&m_boxes);
    }
    void TearDown() override
    {
        HarnessSetMessageBoxHook(nullptr);
        g_editorDialogShellService.Remove();
        CDialogScreenTest::TearDown();
    }
    static void Type(const HarnessDialog& d, int id, const char* text)
    {
        kiln_test::TypeIntoField(d.m_hwnd, id, text);
    }
    static void Click(const HarnessDialog& d, int id) { kiln_test::PressItem(d.m_hwnd, id); }
    // Moves a drop-down list's selection with the arrow keys, as the keyboard would.
    static void StepList(const HarnessDialog& d, int id, int downs)
    {
        if (downs == 0)
            return;
        SetFocus(GetDlgItem(d.m_hwnd, id));
        HarnessKeyPress(downs >= 0 ? VK_DOWN : VK_UP, downs >= 0 ? downs : -downs);
        HarnessPumpUntilIdle();
    }
    static bool Stored(int keyId)
    {
        char value[SETTING_VALUE_LENGTH + 1];
        ReadSettingRaw(value, keyId, "<none>");
        return std::string(value) != "<none>";
    }
    static std::string StoredText(int keyId)
    {
        char value[SETTING_VALUE_LENGTH + 1];
        ReadSettingRaw(value, keyId, "<none>");
        return value;
    }

    // The grey switch lives in the tile memory.
    CTileMemory m_tileMemory;
    kiln_test::CEditorDialogShellStandIn m_shell;
    std::vector<std::string> m_boxes;
};

int Check(const HarnessDialog& d, int id)
{
    return IsDlgButtonChecked(d.m_hwnd, id) == BST_CHECKED ? 1 : 0;
}

bool Enabled(const HarnessDialog& d, int id)
{
    return IsWindowEnabled(GetDlgItem(d.m_hwnd, id)) != FALSE;
}

// ---- General Preferences ----

TEST_F(PreferenceDialogsTest, GeneralShowsItsDefaultsWithoutSettingsAndCancelStoresNothing)
{
    m_shell.m_livePreviewEnabled = 0;
    std::string caption, templateName, unit;
    std::vector<std::string> units;
    std::vector<int> checks;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        caption = d.m_caption;
        templateName = d.m_templateName;
        units = kiln_test::ComboEntriesOf(d.m_hwnd, 4);
        unit = kiln_test::ComboTextOf(d.m_hwnd, 4);
        for (int id = 5; id <= 12; ++id)
            checks.push_back(Check(d, id));
        Click(d, 7);
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(ShowGeneralPreferencesDialog());
    EXPECT_EQ(caption, "General Preferences");
    EXPECT_EQ(templateName, "GENPREF_DIALOG");
    EXPECT_EQ(units, (std::vector<std::string>{"Pixels", "Inches", "Centimeters"}));
    EXPECT_EQ(unit, "Pixels");
    // 5 grey, 6 ATM, 7 bilinear, 8 plug-ins, 9 locked, 10 brushes, 11 textures, 12 preview.
    EXPECT_EQ(checks, (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 0}))
        << "objects start locked as the application has it without a key";
    EXPECT_EQ(m_shell.m_bilinear, -1) << "Cancel hands nothing over";
    EXPECT_EQ(m_shell.m_recomposites, 0);
    for (int key : {IDS_KEY_GRAY_PRIMARY, IDS_KEY_BILINEAR, IDS_KEY_LOCK_IMAGE,
                    IDS_KEY_SUPPORT_PLUGINS, IDS_KEY_RULER_UNIT, IDS_KEY_ATM_FONTS_ONLY,
                    IDS_KEY_SAVE_BRUSHES_ON_EXIT, IDS_KEY_SAVE_TEXTURES_ON_EXIT})
        EXPECT_FALSE(Stored(key)) << key;
}

TEST_F(PreferenceDialogsTest, GeneralOkHandsOverRecompositesAndWritesEveryKey)
{
    m_shell.m_livePreviewEnabled = 1;
    ASSERT_EQ(GetGrayPrimary(), 1);
    int previewShown = -1;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        previewShown = Check(d, 12);
        StepList(d, 4, 2); // Centimeters
        for (int id : {5, 6, 7, 9, 10})
            Click(d, id);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowGeneralPreferencesDialog());
    EXPECT_EQ(previewShown, 1);
    EXPECT_EQ(m_shell.m_rulerUnit, 2);
    EXPECT_EQ(m_shell.m_bilinear, 0);
    EXPECT_EQ(m_shell.m_storedLockImage, 0);
    EXPECT_EQ(m_shell.m_atmFontsOnly, 1);
    EXPECT_EQ(m_shell.m_usePreviewBox, 1);
    EXPECT_EQ(m_shell.m_recomposites, 1) << "every window shows the change at once";
    EXPECT_EQ(m_shell.m_menuUpdates, 1);
    EXPECT_EQ(GetGrayPrimary(), 0) << "the grey switch takes the box";
    EXPECT_EQ(ReadSettingInt(IDS_KEY_RULER_UNIT, -1), 2);
    EXPECT_EQ(StoredText(IDS_KEY_GRAY_PRIMARY), "false");
    EXPECT_EQ(StoredText(IDS_KEY_BILINEAR), "false");
    EXPECT_EQ(StoredText(IDS_KEY_LOCK_IMAGE), "false");
    EXPECT_EQ(StoredText(IDS_KEY_SUPPORT_PLUGINS), "true");
    EXPECT_EQ(StoredText(IDS_KEY_ATM_FONTS_ONLY), "true");
    EXPECT_EQ(StoredText(IDS_KEY_SAVE_BRUSHES_ON_EXIT), "false");
    EXPECT_EQ(StoredText(IDS_KEY_SAVE_TEXTURES_ON_EXIT), "true");

    // The stored values are what the next opening shows; OK with no change still redraws.
    std::string unit;
    std::vector<int> checks;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        unit = kiln_test::ComboTextOf(d.m_hwnd, 4);
        for (int id = 5; id <= 11; ++id)
            checks.push_back(Check(d, id));
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowGeneralPreferencesDialog());
    EXPECT_EQ(unit, "Centimeters");
    EXPECT_EQ(checks, (std::vector<int>{0, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(m_shell.m_recomposites, 2);
    SetGrayPrimary(1);
}

TEST_F(PreferenceDialogsTest, AShallowScreenDisablesAndClearsThePreviewBoxSoOkClearsIt)
{
    m_shell.m_livePreviewEnabled = 1;
    m_shell.m_screenBits = 16;
    bool enabled = true, enabledAfterChange = false;
    int checked = -1;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        enabled = Enabled(d, 12);
        checked = Check(d, 12);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowGeneralPreferencesDialog());
    EXPECT_FALSE(enabled);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(m_shell.m_usePreviewBox, 0) << "OK on a 16-bit screen clears the preference";

    // A display change to true colour enables the box again.
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        m_shell.m_screenBits = 32;
        SendMessageA(d.m_hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
        HarnessPumpUntilIdle();
        enabledAfterChange = Enabled(d, 12);
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(ShowGeneralPreferencesDialog());
    EXPECT_TRUE(enabledAfterChange);
}

// ---- Memory Preferences ----

class MemoryPreferencesTest : public PreferenceDialogsTest
{
protected:
    kiln_test::CScratchFolder m_temporary{"swap-temporary"};
    kiln_test::CScratchFolder m_home{"swap-home"};
    CScopedEnvironment m_tmpdir{"TMPDIR", m_temporary.Path()};
    CScopedEnvironment m_homeVariable{"HOME", m_home.Path()};
};

TEST_F(MemoryPreferencesTest, UndoLevelsOutsideOneToTwentyOrNoIntegerAreRefused)
{
    const char* const bad[] = {"0", "21", "abc", "5x", "+", ""};
    for (const char* text : bad)
    {
        SCOPED_TRACE(std::string("'") + text + "'");
        m_boxes.clear();
        std::string typed;
        DWORD start = 1, end = 0;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            Type(d, 8, text);
            if (!*text)
            {
                HarnessKeyPress(VK_DELETE);
                HarnessPumpUntilIdle();
            }
            typed = HarnessItemText(d.m_hwnd, 8);
            Click(d, IDOK);
            SendDlgItemMessageA(d.m_hwnd, 8, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                reinterpret_cast<LPARAM>(&end));
        });
        EXPECT_TRUE(ShowMemoryPreferencesDialog());
        EXPECT_EQ(typed, text);
        EXPECT_EQ(m_boxes, (std::vector<std::string>{UNDO_MESSAGE}));
        EXPECT_EQ(start, 0u) << "the text is selected again";
        EXPECT_EQ(end, std::string(text).size());
        EXPECT_TRUE(m_shell.m_undoLevelCalls.empty());
        EXPECT_FALSE(Stored(IDS_KEY_UNDO_LEVELS));
        EXPECT_FALSE(Stored(IDS_KEY_SWAP_PRIMARY)) << "a refused OK stores no folder either";
    }
}

TEST_F(MemoryPreferencesTest, TheUndoLevelsShowSelectedAndASignedFiveIsTaken)
{
    std::string shown;
    DWORD start = 1, end = 0;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        shown = HarnessItemText(d.m_hwnd, 8);
        SendDlgItemMessageA(d.m_hwnd, 8, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        Type(d, 8, "+5");
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowMemoryPreferencesDialog());
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_shell.m_undoLevelCalls, std::vector<int>{5});
    EXPECT_EQ(ReadSettingInt(IDS_KEY_UNDO_LEVELS, -1), 5);
    // Unchanged folders are written as they were chosen at opening: the temporary folder.
    EXPECT_EQ(StoredText(IDS_KEY_SWAP_PRIMARY), m_temporary.Path() + "/");
    EXPECT_EQ(StoredText(IDS_KEY_SWAP_SECONDARY), m_temporary.Path() + "/");
}

TEST_F(MemoryPreferencesTest, TheListsOfferTheTemporaryFolderFirstThenHomeWithFreeSpace)
{
    std::vector<std::string> primary, secondary;
    std::string chosen;
    int boxWidth = 0, droppedWidth = 0;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "Memory Preferences");
        EXPECT_EQ(d.m_templateName, "MEMPREF_DIALOG");
        primary = kiln_test::ComboEntriesOf(d.m_hwnd, 4);
        secondary = kiln_test::ComboEntriesOf(d.m_hwnd, 6);
        chosen = kiln_test::ComboTextOf(d.m_hwnd, 4);
        RECT box{};
        GetWindowRect(GetDlgItem(d.m_hwnd, 4), &box);
        boxWidth = box.right - box.left;
        droppedWidth = static_cast<int>(SendDlgItemMessageA(d.m_hwnd, 4, CB_GETDROPPEDWIDTH, 0, 0));
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(ShowMemoryPreferencesDialog());
    EXPECT_GT(droppedWidth, boxWidth) << "the long folder texts are shown whole when dropped";
    ASSERT_GE(primary.size(), 2u);
    EXPECT_EQ(primary, secondary);
    EXPECT_EQ(primary[0].rfind(m_temporary.Path() + "/   (", 0), 0u) << primary[0];
    EXPECT_NE(primary[0].find(" free)"), std::string::npos) << primary[0];
    EXPECT_EQ(primary[1].rfind(m_home.Path() + "/   (", 0), 0u) << primary[1];
    EXPECT_EQ(chosen, primary[0]) << "with nothing stored, the swap's default";
    EXPECT_FALSE(Stored(IDS_KEY_SWAP_PRIMARY)) << "Cancel";
}

TEST_F(MemoryPreferencesTest, ChangingEitherOrBothFoldersShowsTheMessageOnce)
{
    struct CCase
    {
        const char* what;
        int primaryDowns, secondaryDowns;
        std::size_t messages;
    };
    const CCase cases[] = {
        {"the same folders", 0, 0, 0},
        {"primary", 1, 0, 1},
        {"secondary", 0, 1, 1},
        {"both", 1, 1, 1},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        kiln_test::RemoveSettingsFile();
        m_boxes.clear();
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            StepList(d, 4, c.primaryDowns);
            StepList(d, 6, c.secondaryDowns);
            Click(d, IDOK);
        });
        EXPECT_TRUE(ShowMemoryPreferencesDialog());
        EXPECT_EQ(m_boxes.size(), c.messages);
        if (c.messages)
        {
            EXPECT_EQ(m_boxes[0], SWAP_MESSAGE);
        }
        const std::string temporary = m_temporary.Path() + "/";
        const std::string home = m_home.Path() + "/";
        EXPECT_EQ(StoredText(IDS_KEY_SWAP_PRIMARY), c.primaryDowns ? home : temporary);
        EXPECT_EQ(StoredText(IDS_KEY_SWAP_SECONDARY), c.secondaryDowns ? home : temporary);
    }
    // Opened again, the stored home folder is chosen and keeping it says nothing.
    m_boxes.clear();
    std::string chosen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        chosen = kiln_test::ComboTextOf(d.m_hwnd, 4);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowMemoryPreferencesDialog());
    EXPECT_EQ(chosen.rfind(m_home.Path() + "/", 0), 0u) << chosen;
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MemoryPreferencesTest, AStoredFolderThatIsNotOfferedIsListedAndKept)
{
    // Also a folder stored without its closing '/' is the same folder.
    WriteSettingString(IDS_KEY_SWAP_PRIMARY, "/nowhere/kiln-swap");
    WriteSettingString(IDS_KEY_SWAP_SECONDARY, m_home.Path().c_str());
    std::vector<std::string> entries;
    std::string primary, secondary;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        entries = kiln_test::ComboEntriesOf(d.m_hwnd, 4);
        primary = kiln_test::ComboTextOf(d.m_hwnd, 4);
        secondary = kiln_test::ComboTextOf(d.m_hwnd, 6);
        Click(d, IDOK);
    });
    EXPECT_TRUE(ShowMemoryPreferencesDialog());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), "/nowhere/kiln-swap/") << "no free space to show for it";
    EXPECT_EQ(primary, entries.back());
    EXPECT_EQ(secondary.rfind(m_home.Path() + "/   (", 0), 0u) << secondary;
    EXPECT_TRUE(m_boxes.empty()) << "nothing changed";
    EXPECT_EQ(StoredText(IDS_KEY_SWAP_PRIMARY), "/nowhere/kiln-swap/");
    EXPECT_EQ(StoredText(IDS_KEY_SWAP_SECONDARY), m_home.Path() + "/");
}

// ---- Minimum Tablet Pressure ----

TEST_F(PreferenceDialogsTest, TheTabletSliderFollowsTheEditWithinItsRange)
{
    struct CCase
    {
        const char* typed;
        const char* stored;
    };
    const CCase cases[] = {
        {"300", "255.000000"},
        {"a", "1.000000"},
        {"40", "40.000000"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        kiln_test::RemoveSettingsFile();
        std::string caption, shown, afterTyping;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            caption = d.m_caption;
            shown = HarnessItemText(d.m_hwnd, 4);
            Type(d, 4, c.typed);
            afterTyping = HarnessItemText(d.m_hwnd, 4);
            Click(d, IDOK);
        });
        EXPECT_TRUE(ShowTabletPressureDialog());
        EXPECT_EQ(caption, "Minimum Tablet Pressure");
        EXPECT_EQ(shown, "1") << "without a key the slider starts at its minimum";
        EXPECT_EQ(afterTyping, c.typed) << "the text stays as typed";
        EXPECT_EQ(StoredText(IDS_KEY_MIN_TABLET_PRESSURE), c.stored);
    }
}

TEST_F(PreferenceDialogsTest, TheTabletSliderDragsAndCancelStoresNothing)
{
    WriteSettingDouble(IDS_KEY_MIN_TABLET_PRESSURE, 100);
    std::string shown, dragged;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        shown = HarnessItemText(d.m_hwnd, 4);
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(d.m_hwnd, 3, 4, &x, &y, &width);
        POINT from{x + width / 2, y + 2}, to{x + width + 20, y + 2};
        ClientToScreen(d.m_hwnd, &from);
        ClientToScreen(d.m_hwnd, &to);
        HarnessMouseMove(from.x, from.y);
        HarnessMouseDown(from.x, from.y);
        HarnessMouseMove(to.x, to.y);
        HarnessMouseUp(to.x, to.y);
        HarnessPumpUntilIdle();
        dragged = HarnessItemText(d.m_hwnd, 4);
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(ShowTabletPressureDialog());
    EXPECT_EQ(shown, "100");
    EXPECT_EQ(dragged, "255") << "dragged past the track's end";
    EXPECT_DOUBLE_EQ(ReadSettingDouble(IDS_KEY_MIN_TABLET_PRESSURE, 0), 100);
}

} // namespace
