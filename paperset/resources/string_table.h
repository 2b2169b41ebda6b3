// paperset's string table: every text the program shows, its settings-key names, file and
// folder names, found by id through LoadStringA. Each area keeps its rows in a file of its own
// (see this folder's CMakeLists.txt); the rows of all of them make one table.
#pragma once

#include <win32.h>

#include <cstddef>
#include <string>
#include <vector>

using StringTableFunction = const w32::StringResource* (*)(std::size_t* count);

// Hands every area's rows to the platform layer for the program's own module. Only the first
// call registers; PapersetString makes it before its first look-up, since a static initialiser
// in a static library may never be linked in.
void RegisterPapersetStrings();
// Registers every area's rows for `module`, whether or not they were registered before.
void RegisterPapersetStrings(HINSTANCE module);

// The text of string `id`, "" when there is none.
std::string PapersetString(UINT id);

// Every row of every area, for checks of the table itself.
std::vector<w32::StringResource> GetPapersetStringTable();
