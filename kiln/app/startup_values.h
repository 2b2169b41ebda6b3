// The values of the program's start that are plain arithmetic: the memory budget, the display
// palette, the product title's class names and the quotes around a command-line path.
#pragma once

#include <win32.h>

#include <string>

// The tile memory's budget from the page-file total: a quarter (at least 4,096 KB) is kept back.
long ComputeMemoryBudgetKB(long totalKB);
// The smallest budget the program starts with.
constexpr long MINIMUM_BUDGET_KB = 1024;

// The 256 entries of the display palette: a 6 x 6 x 6 colour cube, then white.
void FillDisplayPaletteEntries(PALETTEENTRY entries[256]);

// One leading double quote dropped, then one trailing one.
std::string StripPathQuotes(const char* commandLine);

// The product title followed by ":Frame", ":Comp", ":Front" or ":Panel".
std::string MakeClassName(const char* title, const char* suffix);
