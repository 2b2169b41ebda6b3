// The File menu's states: what stays enabled with no document, what an open document enables
// by its work mode, changes and file, and which Export items each colour mode allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/file_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"

namespace
{

using Ids = std::set<int>;

// The export items by what they write.
constexpr int LRG = 10551, TIFF = 10552, PICT = 10553, PSD = 10554, JPEG = 10555, EPS = 10556,
              SCITEX = 10557, TARGA = 10558, BMP = 10559, GIF = 10560, PNG = 10561;
constexpr int CLOSE = 10104, RENDER = 10106, SAVE = 10107, SAVE_AS = 10108, REVERT = 10109,
              IMPORT = 10112, SCAN = 10500, TWAIN_SOURCE = 10121;

// Built commands that need no document.
const Ids NO_DOCUMENT = {10102, 10103, 10111, SCAN, 10600, 10605, 10606,
                         10607, 10608, 10609, 10611, 10120};

Ids Enabled(const CFileMenuState& state)
{
    const std::vector<int> ids = FileMenuEnabledCommands(state);
    return Ids(ids.begin(), ids.end());
}

Ids Exports(const Ids& enabled)
{
    Ids exports;
    for (int i = 0; i < EXPORT_ITEM_COUNT; ++i)
        if (enabled.count(EXPORT_ITEMS[i].m_commandId))
            exports.insert(EXPORT_ITEMS[i].m_commandId);
    return exports;
}

TEST(FileMenuTest, WithoutADocumentOnlyTheCommandsThatNeedNoneAreEnabled)
{
    CApplicationBase::ResetCommandStates();
    CApplication app;
    app.SetTwainEnabled(0);
    app.DisableFileMenu();
    app.UpdateFileMenu();
    for (int i = 0; i < FILE_MENU_COMMAND_COUNT; ++i)
    {
        const int id = FILE_MENU_COMMANDS[i];
        const bool expected = NO_DOCUMENT.count(id) || id == TWAIN_SOURCE;
        EXPECT_EQ(!CApplicationBase::IsCommandGreyed(id), expected) << id;
    }
    // Commands whose dialogs are not built stay grey, with their accelerators; so do Print and
    // Print Setup, which need a document window.
    for (int id : {10101, 10115, 10116, 10601, 10602, 10603, 10604})
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(id)) << id;

    // An enabled TWAIN source greys Scan; the source item is never greyed.
    app.SetTwainEnabled(1);
    app.DisableFileMenu();
    app.UpdateFileMenu();
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(SCAN));
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(TWAIN_SOURCE));
    CApplicationBase::ResetCommandStates();
}

TEST(FileMenuTest, ADocumentEnablesItsCommandsByWorkModeChangesAndFile)
{
    struct CCase
    {
        const char* what;
        int kiln, modified, path;
        Ids extra;
    };
    const CCase cases[] = {
        {"new, unchanged", 0, 0, 0, {}},
        {"Kiln mode", 1, 0, 0, {RENDER}},
        {"changed", 0, 1, 0, {SAVE}},
        {"with a file", 0, 0, 1, {REVERT}},
        {"all", 1, 1, 1, {RENDER, SAVE, REVERT}},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        CFileMenuState state;
        state.m_documentWindow = 1;
        state.m_kilnMode = k.kiln;
        state.m_modified = k.modified;
        state.m_hasFilePath = k.path;
        Ids expected = NO_DOCUMENT;
        expected.insert({CLOSE, SAVE_AS, IMPORT, 10550, 10115, 10116});
        expected.insert(k.extra.begin(), k.extra.end());
        Ids enabled = Enabled(state);
        for (int id : Exports(enabled))
            enabled.erase(id);
        EXPECT_EQ(enabled, expected);
    }
    // A document without a window is no document for the menu.
    CFileMenuState windowless;
    windowless.m_kilnMode = windowless.m_modified = windowless.m_hasFilePath = 1;
    EXPECT_EQ(Enabled(windowless), NO_DOCUMENT);
}

TEST(FileMenuTest, ExportItemsFollowTheColourMode)
{
    struct CCase
    {
        int mode;
        Ids exports;
    };
    const CCase cases[] = {
        {COLOR_MODE_RGB, {LRG, TIFF, PICT, PSD, JPEG, PNG, EPS, TARGA, BMP}},
        {COLOR_MODE_CMYK, {LRG, TIFF, PSD, JPEG, EPS, SCITEX}},
        {COLOR_MODE_GRAY, {LRG, TIFF, PICT, PSD, JPEG, PNG, GIF, EPS, SCITEX, TARGA, BMP}},
        {COLOR_MODE_INDEXED, {LRG, TIFF, PICT, PSD, PNG, GIF, TARGA, BMP}},
    };
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.mode);
        CFileMenuState state;
        state.m_documentWindow = 1;
        state.m_colorMode = k.mode;
        EXPECT_EQ(Exports(Enabled(state)), k.exports);
    }
}

TEST(FileMenuTest, TheHandlerTakesEveryFileIdAndTheFirstTenAcquireItems)
{
    CApplicationBase::ResetCommandStates();
    CApplication app;
    // Without a document the document commands only beep; the ids are still taken.
    for (int id : {CLOSE, RENDER, SAVE, SAVE_AS, REVERT, IMPORT, LRG, PNG, 10116, 10611})
        EXPECT_EQ(app.HandleFileCommand(id), 1) << id;
    EXPECT_EQ(app.HandleFileCommand(FIRST_ACQUIRE_COMMAND - 1), 0);
    EXPECT_EQ(app.HandleFileCommand(LAST_ACQUIRE_COMMAND + 1), 0) << "an eleventh acquire item";
    EXPECT_EQ(app.HandleFileCommand(10151), 0) << "an Edit command";
}

} // namespace
