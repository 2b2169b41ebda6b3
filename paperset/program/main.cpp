// paperset's executable: the window system of the display, the program's resources, and the
// application object run with the file named on the command line.
#include <mfc.h>

#include <cstdio>
#include <cstdlib>

#include "paperset/editor/paperset_app.h"
#include "paperset/resources/resources.h"

int main(int argc, char** argv)
{
    w32::SetProgramName("paperset");
    w32::SetCommandLine(argc, argv);
    if (w32::ScreenIsHeadless())
    {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "paperset needs an X display to show its window: DISPLAY is %s.\n"
                             "Start it from a desktop session, or under xvfb-run.\n",
                     display && *display ? "set but that display cannot be opened" : "not set");
        return 1;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterPapersetResources(instance);
    // The application object lives for the whole run. It is made here rather than as a static
    // object: the platform's own static state, in other files, may not exist yet before main.
    CPapersetApp theApp;
    theApp.SetArguments(argc, argv);
    return AfxWinMain(instance, nullptr, nullptr, SW_SHOWNORMAL);
}
