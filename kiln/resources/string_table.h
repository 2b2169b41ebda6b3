// kiln's string table: every text the program shows, its settings-key names, file and folder
// names, found by id through LoadStringA. The rows are written down in string_table.txt; the
// build writes the table and the names of the ids (kiln/resources/string_ids.h) from it.
#pragma once

#include <win32.h>

#include <cstddef>

#include "kiln/resources/resource_names.h"
#include "kiln/resources/string_ids.h"

// Hands the table to the platform layer for the program's own module. Only the first call
// registers; LoadResString makes it before its first look-up, since a static initialiser in a
// static library may never be linked in.
void RegisterKilnStrings();

// The rows as registered, for checks of the table itself.
const w32::StringResource* GetKilnStringTable(std::size_t* count);
// Every name of string_ids.h with its id, in the table's order.
const CResourceName* GetKilnStringNames(std::size_t* count);
