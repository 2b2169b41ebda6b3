#include "kiln/resources/shell_resources.h"

#include <iterator>

using namespace w32;

namespace
{

const DialogItem CRASH_ITEMS[] = {
    DlgLText("Kiln has detected a System Error.", -1, 40, 10, 130, 8),
    DlgLText("You can either exit Kiln immediately", -1, 40, 24, 130, 8),
    DlgLText("or continue execution, save your work,", -1, 40, 34, 130, 8),
    DlgLText("then close Kiln manually.", -1, 40, 44, 130, 8),
    DlgLText("Brightvale strongly advises you restart", -1, 40, 58, 130, 8),
    DlgLText("Kiln after a System Error has occured.", -1, 40, 68, 130, 8),
    DlgDefPushButton("Continue Execution", CRASH_CONTINUE, 10, 84, 74, 14),
    DlgPushButton("Exit Immediately", CRASH_EXIT, 91, 84, 74, 14),
};
const DialogTemplate CRASH_TEMPLATE{"System Error",
                                    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    0,
                                    0,
                                    175,
                                    105,
                                    "MS Sans Serif",
                                    8,
                                    CRASH_ITEMS,
                                    std::size(CRASH_ITEMS)};

// The picture fills the box; its procedure places and sizes it in pixels.
const DialogTemplate FRONT_TEMPLATE{nullptr, WS_POPUP | WS_BORDER, 0, 0, 220, 201,
                                    "MS Sans Serif", 8, nullptr, 0};

} // namespace

void RegisterShellResources()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    std::size_t items = 0;
    const MenuTemplateItem* menu = GetAppMenuItems(&items);
    RegisterMenu(module, "AppMenu", menu, items);
    std::size_t keys = 0;
    const ACCEL* accelerators = GetAppAccelerators(&keys);
    RegisterAccelerators(module, "AppAccel", accelerators, keys);
    RegisterDialogTemplate(module, "CRASH_DIALOG", &CRASH_TEMPLATE);
    RegisterDialogTemplate(module, "FRONT_DIALOG", &FRONT_TEMPLATE);
}
