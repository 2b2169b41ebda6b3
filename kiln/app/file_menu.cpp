#include "kiln/app/file_menu.h"

#include <iterator>

#include "kiln/dialogs/color_settings_dialogs.h"

namespace
{

constexpr int CMD_MONITOR_GAMMA = 10605;
constexpr int CMD_BLACK_CURVE = 10606;
constexpr int CMD_EXIT = 10120;

} // namespace

const int FILE_MENU_COMMANDS[] = {10101, 10102, 10103, 10104, 10106, 10107, 10108, 10109,
                                  10121, 10500, 10112, 10551, 10552, 10553, 10554, 10555,
                                  10556, 10557, 10558, 10559, 10560, 10561, 10115, 10116,
                                  10601, 10602, 10603, 10604, 10605, 10606, 10607, 10608,
                                  10609, 10611, 10120};
const int FILE_MENU_COMMAND_COUNT = static_cast<int>(std::size(FILE_MENU_COMMANDS));

int CFileMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    switch (commandId)
    {
    case CMD_EXIT:
        app->QueryQuit();
        return 1;
    case CMD_MONITOR_GAMMA:
        RegisterColorSettingsDialogs();
        ShowGammaDialog();
        return 1;
    case CMD_BLACK_CURVE:
        RegisterColorSettingsDialogs();
        ShowBlackDialog();
        return 1;
    default:
        return 0;
    }
}

void CFileMenuHandler::DisableMenu(CApplication* /*app*/)
{
    for (int id : FILE_MENU_COMMANDS)
        CApplicationBase::SetMenuEnabled(id, 0);
}

void CFileMenuHandler::UpdateMenu(CApplication* /*app*/)
{
    for (int id : {CMD_MONITOR_GAMMA, CMD_BLACK_CURVE, CMD_EXIT})
        CApplicationBase::SetMenuEnabled(id, 1);
}
