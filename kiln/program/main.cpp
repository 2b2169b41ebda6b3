// kiln's executable: the command line handed to the program's entry on the screen of the
// display.
#include <win32.h>

#include <cstdio>
#include <string>

#include "kiln/app/startup.h"

int main(int argc, char** argv)
{
    w32::SetProgramName("kiln");
    w32::SetCommandLine(argc, argv);
    if (w32::ScreenIsHeadless())
    {
        std::fprintf(stderr, "kiln needs an X display to show its window: DISPLAY is %s.\n"
                             "Start it from a desktop session, or under xvfb-run.\n",
                     argc > 0 && std::getenv("DISPLAY") && *std::getenv("DISPLAY")
                         ? "set but the display cannot be opened"
                         : "not set");
        return 1;
    }
    std::string commandLine = argc > 1 ? argv[1] : "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
