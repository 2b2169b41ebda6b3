// The start-up's command line (the project file to open first, the program and artwork
// folders) and the filter of the help contexts the program hands to the help system.
#pragma once

#include <mfc.h>

// The artwork folder, without a trailing separator: the base of clipart and background
// pictures. The program folder is the model's g_programDir.
extern CString g_artworkDir;

// The argument part of the command line: the first argument after the program, with a
// leading double quote dropped and every other double quote removed, leading blanks dropped;
// "" when there is none. `programPath` receives the program's own path the same way.
CString SplitCommandLine(int argc, const char* const* argv, CString& programPath);

// FALSE when the program must end: the file named is of no project type (after message 5031).
// Otherwise the file goes to Settings/CurrentFile for the first drawing, the program folder
// becomes the current directory and g_programDir, and g_artworkDir is read from Install/Artwork.
BOOL ProcessCommandLine(int argc, const char* const* argv);

// What the application's WinHelp does with a help context: the context to show (the main
// frame's when the one asked for is not among the program's), whether to call the help
// system at all, and the trace text shown first under Debug/Help.
struct CHelpRequest {
    DWORD m_context = 0;
    BOOL m_callHelp = TRUE;
    BOOL m_showTrace = FALSE;
    CString m_trace;
};
CHelpRequest FilterHelpRequest(DWORD context);
