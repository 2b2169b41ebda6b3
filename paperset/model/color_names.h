// The program's table of display texts by section and id; section 20 holds the colour
// names by colour index.
#pragma once

#include <mfc.h>

enum { DISPLAY_NAME_END = (int)0xDEADBEEF };

// The text of the first entry of `section` whose id is `id`; "" when the section ends first
// (or does not exist).
CString LookupDisplayName(int section, int id);
