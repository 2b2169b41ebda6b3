// The File menu's states: what stays enabled with no document, what an open document enables
// by its work mode, changes and file, and which Export items each colour mode allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/file_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/shell_resources.h"

namespace
{

using Ids = std::set<int>;

// Built commands that need no document.
const Ids NO_DOCUMENT = {ID_FILE_NEW,
                         ID_FILE_OPEN,          ID_FILE_OPEN_AS_LRG,      ID_FILE_UNUSED_10111,
                         ID_FILE_TWAIN_SCAN,    ID_FILE_PREFERENCES_MENU, ID_FILE_MONITOR_GAMMA,
                         ID_FILE_BLACK_CURVE,   ID_FILE_CMY_TO_RGB,       ID_FILE_RGB_TO_CMY,
                         ID_FILE_PRINTING_INKS, ID_FILE_TAKEN_10611,      ID_FILE_EXIT,
                         ID_FILE_GENERAL_PREFERENCES, ID_FILE_MEMORY_PREFERENCES,
                         ID_FILE_PLUG_IN_DIRECTORY, ID_FILE_TABLET_PRESSURE};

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
    std::size_t count = 0;
    const CFileCommandRow* rows = GetFileMenuRows(&count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int id = rows[i].m_id;
        const bool expected = NO_DOCUMENT.count(id) || id == ID_FILE_TWAIN_SELECT;
        EXPECT_EQ(!CApplicationBase::IsCommandGreyed(id), expected) << id;
    }
    // Print and Print Setup need a document window.
    for (int id : {ID_FILE_PRINT_SETUP, ID_FILE_PRINT})
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(id)) << id;

    // An enabled TWAIN source greys Scan; the source item is never greyed.
    app.SetTwainEnabled(1);
    app.DisableFileMenu();
    app.UpdateFileMenu();
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_FILE_TWAIN_SCAN));
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_FILE_TWAIN_SELECT));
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
        {"Kiln mode", 1, 0, 0, {ID_FILE_RENDER}},
        {"changed", 0, 1, 0, {ID_FILE_SAVE}},
        {"with a file", 0, 0, 1, {ID_FILE_REVERT}},
        {"all", 1, 1, 1, {ID_FILE_RENDER, ID_FILE_SAVE, ID_FILE_REVERT}},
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
        expected.insert({ID_FILE_CLOSE, ID_FILE_SAVE_AS, ID_FILE_IMPORT, ID_FILE_EXPORT_MENU,
                         ID_FILE_PRINT_SETUP, ID_FILE_PRINT});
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
        {COLOR_MODE_RGB,
         {ID_FILE_EXPORT_LRG, ID_FILE_EXPORT_TIFF, ID_FILE_EXPORT_PICT, ID_FILE_EXPORT_PHOTOSHOP,
          ID_FILE_EXPORT_JPEG, ID_FILE_EXPORT_PNG, ID_FILE_EXPORT_EPS, ID_FILE_EXPORT_TARGA,
          ID_FILE_EXPORT_BMP}},
        {COLOR_MODE_CMYK,
         {ID_FILE_EXPORT_LRG, ID_FILE_EXPORT_TIFF, ID_FILE_EXPORT_PHOTOSHOP, ID_FILE_EXPORT_JPEG,
          ID_FILE_EXPORT_EPS, ID_FILE_EXPORT_SCITEX}},
        {COLOR_MODE_GRAY,
         {ID_FILE_EXPORT_LRG, ID_FILE_EXPORT_TIFF, ID_FILE_EXPORT_PICT, ID_FILE_EXPORT_PHOTOSHOP,
          ID_FILE_EXPORT_JPEG, ID_FILE_EXPORT_PNG, ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_EPS,
          ID_FILE_EXPORT_SCITEX, ID_FILE_EXPORT_TARGA, ID_FILE_EXPORT_BMP}},
        {COLOR_MODE_INDEXED,
         {ID_FILE_EXPORT_LRG, ID_FILE_EXPORT_TIFF, ID_FILE_EXPORT_PICT, ID_FILE_EXPORT_PHOTOSHOP,
          ID_FILE_EXPORT_PNG, ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_TARGA, ID_FILE_EXPORT_BMP}},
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
    for (int id : {ID_FILE_CLOSE, ID_FILE_RENDER, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_REVERT,
                   ID_FILE_IMPORT, ID_FILE_EXPORT_LRG, ID_FILE_EXPORT_PNG, ID_FILE_PRINT,
                   ID_FILE_TAKEN_10611})
        EXPECT_EQ(app.HandleFileCommand(id), 1) << id;
    EXPECT_EQ(app.HandleFileCommand(ID_FILE_ACQUIRE_FIRST - 1), 0);
    EXPECT_EQ(app.HandleFileCommand(ID_FILE_ACQUIRE_LAST + 1), 0) << "an eleventh acquire item";
    EXPECT_EQ(app.HandleFileCommand(ID_EDIT_UNDO), 0) << "an Edit command";
}

// The items of a menu and its pop-ups, but not of the pop-up with the text `skipped`.
void CollectItems(HMENU menu, const char* skipped, Ids* ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i))
        {
            if (std::strcmp(text, skipped) != 0)
                CollectItems(sub, skipped, ids);
        }
        else if (UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
            ids->insert(static_cast<int>(id));
    }
}

TEST(FileMenuTest, EveryItemHasOneRowAndEveryRowANamedId)
{
    RegisterShellResources();
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "AppMenu");
    ASSERT_NE(bar, nullptr);
    Ids items;
    // The batch items are the batch handler's.
    CollectItems(GetSubMenu(bar, 0), "&Batch Convert", &items);
    DestroyMenu(bar);
    ASSERT_GE(items.size(), 30u);

    std::size_t nameCount = 0;
    const CResourceName* names = GetKilnCommandNames(&nameCount);
    Ids named;
    for (std::size_t i = 0; i < nameCount; ++i)
        for (unsigned id = names[i].m_first; id <= names[i].m_last; ++id)
            named.insert(static_cast<int>(id));

    std::size_t count = 0;
    const CFileCommandRow* rows = GetFileMenuRows(&count);
    Ids seen;
    for (std::size_t i = 0; i < count; ++i)
    {
        const int id = rows[i].m_id;
        EXPECT_TRUE(seen.insert(id).second) << id << " has two rows";
        EXPECT_TRUE(named.count(id)) << id << " is no id of command_ids.h";
        EXPECT_FALSE(id >= ID_FILE_ACQUIRE_FIRST && id <= ID_FILE_ACQUIRE_LAST) << id;
    }
    for (int id : items)
        EXPECT_TRUE(seen.count(id)) << "the item " << id << " has no row";
}

} // namespace
