#include "kiln/resources/shell_resources.h"

#include <iterator>

using namespace w32;

namespace
{

constexpr UINT POP = MF_POPUP;
constexpr UINT SEP = MF_SEPARATOR;

// Depth first; the Effects menu is filled by the filter registry at start.
const MenuTemplateItem APP_MENU[] = {
    {0, "&File", 0, POP},
    {1, "&New...\tCtrl+N", 10101, 0},
    {1, "&Open...\tCtrl+O", 10102, 0},
    {1, "Open As &LRG...", 10103, 0},
    {1, "&Close\tCtrl+W", 10104, 0},
    {1, nullptr, 0, SEP},
    {1, "&Render", 10106, 0},
    {1, "&Save\tCtrl+S", 10107, 0},
    {1, "Save &As...", 10108, 0},
    {1, "Re&vert", 10109, 0},
    {1, nullptr, 0, SEP},
    {1, "Se&lect TWAIN_32 Source...", 10121, 0},
    {1, "S&can TWAIN_32 Image...", 10500, 0},
    {1, "Ac&quire...", 0, POP},
    {1, "&Import", 10112, 0},
    {1, "&Export", 0, POP},
    {2, "&LRG...", 10551, 0},
    {2, "&TIFF...", 10552, 0},
    {2, "&PICT...", 10553, 0},
    {2, "Photo&shop 3.0...", 10554, 0},
    {2, "&JPEG...", 10555, 0},
    {2, "&EPS...", 10556, 0},
    {2, "Scitex &CT...", 10557, 0},
    {2, "Ta&rga...", 10558, 0},
    {2, "&BMP...", 10559, 0},
    {2, "&GIF...", 10560, 0},
    {2, "P&NG...", 10561, 0},
    {1, "&Batch Convert", 0, POP},
    {2, "&LRG...", 11401, 0},
    {2, "&TIFF...", 11402, 0},
    {2, "&PICT...", 11403, 0},
    {2, "Photo&shop 3.0...", 11404, 0},
    {2, "&JPEG...", 11405, 0},
    {2, "&EPS...", 11406, 0},
    {2, "Scitex &CT...", 11407, 0},
    {2, "Ta&rga...", 11408, 0},
    {2, "&BMP...", 11409, 0},
    {2, "&GIF...", 11410, 0},
    {2, "P&NG...", 11411, 0},
    {1, nullptr, 0, SEP},
    {1, "Print Setup...", 10115, 0},
    {1, "&Print...\tCtrl+P", 10116, 0},
    {1, nullptr, 0, SEP},
    {1, "P&references", 0, POP},
    {2, "&General...\tCtrl+K", 10601, 0},
    {2, "&Memory...", 10602, 0},
    {2, "Set &Plug-In Directory...", 10603, 0},
    {2, "Set &Tablet Pressure...", 10604, 0},
    {2, "Monitor G&amma...", 10605, 0},
    {1, nullptr, 0, SEP},
    {1, "E&xit\tCtrl+Q", 10120, 0},

    {0, "&Edit", 0, POP},
    {1, "&Undo\tCtrl+Z", 10151, 0},
    {1, "&Redo\tCtrl+Y", 10152, 0},
    {1, nullptr, 0, SEP},
    {1, "Cu&t\tCtrl+X", 10154, 0},
    {1, "&Copy\tCtrl+C", 10155, 0},
    {1, "&Paste\tCtrl+V", 10156, 0},
    {1, "C&lear", 10157, 0},
    {1, nullptr, 0, SEP},
    {1, "&Duplicate", 10159, 0},
    {1, "&Fill...", 10161, 0},

    {0, "&View", 0, POP},
    {1, "Zoom &In", 0, POP},
    {2, " 1 : 1", 10651, 0},
    {2, " 2 : 1", 10652, 0},
    {2, " 4 : 1", 10653, 0},
    {2, " 8 : 1", 10654, 0},
    {2, "16 : 1", 10655, 0},
    {2, "32 : 1", 10656, 0},
    {2, "64 : 1", 10657, 0},
    {1, "Zoom &Out", 0, POP},
    {2, "1 : 1", 10701, 0},
    {2, "1 : 2", 10702, 0},
    {2, "1 : 4", 10703, 0},
    {2, "1 : 8", 10704, 0},
    {2, "1 : 16", 10705, 0},
    {2, "1 : 32", 10706, 0},
    {2, "1 : 64", 10707, 0},
    {1, nullptr, 0, SEP},
    {1, "&Toolbar", 10204, 0},
    {1, "&Rulers\tCtrl+R", 10205, 0},
    {1, "&Selection\tCtrl+H", 10207, 0},
    {1, "&Full Screen\tCtrl+F", 10206, 0},

    {0, "&Select", 0, POP},
    {1, "&Float\tCtrl+J", 10251, 0},
    {1, "Drop &Objects", 10252, 0},
    {1, "Drop &Selection", 10253, 0},
    {1, nullptr, 0, SEP},
    {1, "&All\tCtrl+A", 10255, 0},
    {1, "&None\tCtrl+D", 10256, 0},
    {1, "&Inverse", 10257, 0},
    {1, nullptr, 0, SEP},
    {1, "F&eather...", 10259, 0},
    {1, nullptr, 0, SEP},
    {1, "A&uto", 10264, 0},

    {0, "&Modify", 0, POP},
    {1, "&Work Mode", 0, POP},
    {2, "&Direct", 10851, 0},
    {2, "&Kiln", 10852, 0},
    {1, "&Color Mode", 0, POP},
    {2, "&RGB", 10901, 0},
    {2, "&Grayscale", 10902, 0},
    {2, "&Indexed 256", 10903, 0},
    {1, "C&olor", 0, POP},
    {2, "&Invert\tCtrl+I", 10951, 0},
    {2, "&Levels...\tCtrl+L", 10952, 0},
    {2, "&Brightness/Contrast...\tCtrl+B", 10953, 0},
    {2, "&Hue/Saturation...\tCtrl+U", 10954, 0},
    {2, "Color Index &Table...", 10955, 0},
    {1, nullptr, 0, SEP},
    {1, "&Resize", 0, POP},
    {2, "Active &Object...", 11051, 0},
    {2, "&Document...", 11052, 0},
    {1, "&Flip", 0, POP},
    {2, "&Horizontal", 11101, 0},
    {2, "&Vertical", 11102, 0},
    {1, "Ro&tate", 0, POP},
    {2, "CCW 90", 11151, 0},
    {2, "CW 90", 11152, 0},
    {2, "&Arbitrary...", 11153, 0},
    {1, "&Untransform", 10309, 0},
    {1, nullptr, 0, SEP},
    {1, "&Arrange", 0, POP},
    {2, "Bring to Fron&t", 11201, 0},
    {2, "Move &Forward", 11202, 0},
    {2, "Move &Backward", 11203, 0},
    {2, "Send to Bac&k", 11204, 0},
    {1, "A&lign", 0, POP},
    {2, "&Left", 11251, 0},
    {2, "&Right", 11252, 0},
    {2, "&Top", 11253, 0},
    {2, "&Bottom", 11254, 0},
    {2, "&Center", 11255, 0},
    {2, "Center to &Page", 11256, 0},

    {0, "Effe&cts", 0, POP},
    {1, "Last Plug-in", 0, MF_GRAYED},

    {0, "&Window", 0, POP},
    {1, "&Cascade", 10402, 0},
    {1, "&Tile", 10403, 0},
    {1, "Arrange &Icons", 10404, 0},
    {1, "&Arrange Panels", 10401, 0},
    {1, nullptr, 0, SEP},
    {1, "&Palettes", 0, POP},
    {2, "&Tools\tCtrl+F1", 11301, 0},
    {2, "&Brushes\tCtrl+F2", 11303, 0},
    {2, "Te&xtures\tCtrl+F3", 11304, 0},
    {2, "&Swatches", 11306, 0},
    {2, "P&icker\tCtrl+F5", 11307, 0},
    {1, "&Inspectors", 0, POP},
    {2, "Tool &Options\tCtrl+F6", 11351, 0},
    {2, "&Shape\tCtrl+F7", 11352, 0},
    {2, "&Info\tCtrl+F8", 11354, 0},
    {1, "&Objects\tCtrl+F9", 10406, 0},
    {1, "&Channels\tCtrl+F10", 10407, 0},
    {1, "&Mask\tCtrl+F11", 10408, 0},

    {0, "&Help", 0, POP},
    {1, "&Contents", 10451, 0},
    {1, "&Keyword Search", 10452, 0},
    {1, "&Keyboard", 10453, 0},
    {1, "&Using Help", 10454, 0},
    {1, nullptr, 0, SEP},
    {1, "&About kiln...", 10455, 0},
};

constexpr BYTE CTRL = FVIRTKEY | FCONTROL;

// The shortcuts the menu texts show, and those of commands without a menu item (Curves,
// equalise, the Paths palette).
const ACCEL APP_ACCEL[] = {
    {CTRL, 'N', 10101},    {CTRL, 'O', 10102},    {CTRL, 'W', 10104},    {CTRL, 'S', 10107},
    {CTRL, 'P', 10116},    {CTRL, 'K', 10601},    {CTRL, 'Q', 10120},    {CTRL, 'Z', 10151},
    {CTRL, 'Y', 10152},    {CTRL, 'X', 10154},    {CTRL, 'C', 10155},    {CTRL, 'V', 10156},
    {CTRL, 'R', 10205},    {CTRL, 'H', 10207},    {CTRL, 'F', 10206},    {CTRL, 'J', 10251},
    {CTRL, 'A', 10255},    {CTRL, 'D', 10256},    {CTRL, 'I', 10951},    {CTRL, 'L', 10952},
    {CTRL, 'B', 10953},    {CTRL, 'U', 10954},    {CTRL, 'M', 10956},    {CTRL, 'E', 10958},
    {CTRL, VK_F1, 11301},  {CTRL, VK_F2, 11303},  {CTRL, VK_F3, 11304},  {CTRL, VK_F5, 11307},
    {CTRL, VK_F6, 11351},  {CTRL, VK_F7, 11352},  {CTRL, VK_F8, 11354},  {CTRL, VK_F9, 10406},
    {CTRL, VK_F10, 10407}, {CTRL, VK_F11, 10408}, {CTRL, VK_F12, 10409},
};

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
    RegisterMenu(module, "AppMenu", APP_MENU, std::size(APP_MENU));
    RegisterAccelerators(module, "AppAccel", APP_ACCEL, std::size(APP_ACCEL));
    RegisterDialogTemplate(module, "CRASH_DIALOG", &CRASH_TEMPLATE);
    RegisterDialogTemplate(module, "FRONT_DIALOG", &FRONT_TEMPLATE);
}
