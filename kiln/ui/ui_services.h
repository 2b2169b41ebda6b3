// The toolkit's shell-wide helpers: the start-up status line, the modeless dialog, switching
// the user interface off around a modal job, and the file-type hook of the writers.
#pragma once

#include "kiln/color/separation_tables.h"

// Loads the string, formats it with the arguments, appends "..." and draws it on a white band
// at (10, 208)-(260, 221) of the start-up window; nothing without a start-up window.
void ShowSplashStatus(int stringId, ...);
// The start-up status line as the colour tables' loaders see it (installed by the start-up).
ISplashStatus& GetSplashStatusLine();

// Destroys the application's current modeless dialog, when there is one, and forgets it.
void DestroyModelessDialog();
// Every item of the frame's system menu and menu bar and every palette group and document
// window disabled / enabled again around a modal job. The calls nest: only the outermost
// enable switches the interface back on.
void DisableUiForModal();
void EnableUiAfterModal();
bool IsUiDisabledForModal();

// The folder chooser (SELECTDIR_DIALOG): the Open dialog titled by the string, starting in the
// folder of `path` (PATH_BUFFER bytes), with a stand-in file name; OK gives the folder it was
// in, with a trailing '/', in `path`. 1 when a folder was chosen; `path` is unchanged else.
int ChooseFolder(int titleId, int flags, char* path);

// Called after a file is written; keeps no file-type records and answers 1.
int SetFileTypeInfo(const char* path, int fileType);
