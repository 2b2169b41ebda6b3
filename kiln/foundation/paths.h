// Path helpers and the layout of the resource folder. '/' and '\' both separate components;
// results use '/', the native separator. Result buffers hold PATH_BUFFER bytes.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t PATH_BUFFER = 256;
constexpr char PATH_SEPARATOR = '/';

// The last component of the path (the last folder's name for a path ending in a separator).
void GetFileNamePart(char* out, const char* path);
// GetFileNamePart cut at its first '.'; the length.
int GetFileBaseName(char* out, const char* path);
// The path up to and including its last separator (or the ':' of a bare drive); "" for a bare
// name.
void GetFolderPart(char* out, const char* path);
// The same, whole however long, for building paths of other files from it.
std::string GetFolderPart(const char* path);
// The user's documents folder with a trailing separator: $XDG_DOCUMENTS_DIR, else ~/Documents,
// when it is a folder, else the home folder; "" without any of them.
void GetUserDocumentsFolder(char* out);
// A new empty file beside the file `path` names (a link followed) under a name no other file
// has; 1 with that name in out. Writers create their new file there, then put it in place of
// the old one (FileReplaceWithTemporary). 0, with nothing made, when the target is read-only or
// a folder, or the folder takes no file; for the PATH_BUFFER form also when the name would not
// fit. Stale temporaries of ended saves in that folder go first.
int MakeTempPathBeside(std::string* out, const char* path);
int MakeTempPathBeside(char* out, const char* path);
// A new empty scratch file in `folder` under a name no other file has, for a file that
// replaces nothing; 1 with its path in out. The caller deletes it.
int MakeTempPathIn(std::string* out, const char* folder);

// The "Resource" folder beside the program, with a trailing separator, and its sub-folders.
void GetResourceFolder(char* out);
// Tests run side by side give each run a folder of its own to stand for the program's folder;
// null or "" goes back to the program's real folder.
void SetProgramFolderOverride(const char* folder);
void GetBitmapsFolder(char* out);
void GetFontsFolder(char* out);
void GetKcbFolder(char* out);
void GetTextureFolder(char* out);
void GetBrushesFolder(char* out);
void GetGradientFolder(char* out);
void GetColorsFolder(char* out);
// The program's folder followed by "Kilntext.txt".
void GetHelpTextPath(char* out);

// Before a render or save: 1 when the swap files and the target's volume have room; shows
// message 1033 and/or 1034 and returns 0 when not.
int CheckRenderSwapSpace(const char* targetPath, long tilesNeeded, long tilesOfFile);
// Shows the size limits of a unit at 72 pixels per inch as a warning box.
void ShowSizeRangeMessage(int unit);
