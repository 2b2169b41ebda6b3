// kiln's executable: the command line handed to the program's entry on the screen of the
// display.
#include <win32.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kiln/app/startup.h"

int main(int argc, char** argv)
{
    w32::SetProgramName("kiln");
    w32::SetCommandLine(argc, argv);
    if (w32::ScreenIsHeadless())
    {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "kiln needs an X display to show its window: DISPLAY is %s.\n"
                             "Start it from a desktop session, or under xvfb-run.\n",
                     display && *display ? "set but that display cannot be opened" : "not set");
        return 1;
    }
    std::string commandLine = argc > 1 ? argv[1] : "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
