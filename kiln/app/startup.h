// The life of the kiln process: the entry point with its start-up steps, the hand-over of the
// command line to a running instance, the global systems started and stopped in order, the
// start-up window, the display palette and the frame's full-screen switch.
#pragma once

#include <win32.h>

#include <string>
#include <vector>

// The process entry; 0 when start-up ends early, else the wParam of WM_QUIT.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showState);

// The global systems in their order; 1 on success. On failure what had started is stopped
// again, so that no swap file stays behind; the step's message has been shown.
int StartupSystems(const char* primarySwapPath, const char* secondarySwapPath);
void ShutdownSystems();

int CreateStartupWindow();
// Checks the display and makes the palette; *usesPalette is 1 only on a palette display.
int SetUpDisplayPalette(int* usesPalette);
void SelectDisplayPalette(HWND window);
void DeleteDisplayPalette();
HPALETTE GetDisplayPalette();

// Opens a file named by a path when its extension names a format that can be opened.
int OpenFileByPath(const char* path);
// 1 when the settings file exists in the current or the configuration folder.
int FindSettingsFile();
int IsFrameMinimized(HWND window);
// Deletes every document window object, first to last.
void CloseAllDocumentWindows();
void SetFullScreen();

// The class names made of the product title.
const char* GetFrameClassName();
const char* GetDocumentClassName();
const char* GetFrontClassName();
const char* GetPanelClassName();

// Hands a command line to the frame of a running instance through the "CmdLine" mapping.
void HandOverCommandLine(HWND frame, const char* commandLine);

// The steps the last start-up and shut-down went through, by name, in order.
const std::vector<std::string>& GetStartupTrace();
