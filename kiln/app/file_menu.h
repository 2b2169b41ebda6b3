// The File menu's handler: its commands (CApplication's File operations, file_menu.cpp), and
// its items greyed and enabled with the rest of the menus.
#pragma once

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"

#include <vector>

class CFileMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};

// The Export items and the FileFormatId each writes, in the order their enabling is tested.
struct CExportItem
{
    int m_commandId;
    int m_format;
};
extern const CExportItem EXPORT_ITEMS[];
extern const int EXPORT_ITEM_COUNT;

// What the File menu's enabling depends on.
struct CFileMenuState
{
    int m_twainEnabled = 0;
    // The rest describes the active document, when it has a window.
    int m_documentWindow = 0;
    int m_kilnMode = 0;
    int m_modified = 0;
    int m_hasFilePath = 0;
    int m_colorMode = 0;
};
// The ids UpdateFileMenu enables for that state; every other File id stays as DisableFileMenu
// left it.
std::vector<int> FileMenuEnabledCommands(const CFileMenuState& state);

// The File menu's rows: what HandleFileCommand dispatches through and DisableFileMenu and
// UpdateFileMenu grey and enable from.
using CFileCommandRow = CCommandRow<CFileMenuState>;
const CFileCommandRow* GetFileMenuRows(std::size_t* count);
