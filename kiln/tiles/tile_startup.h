// The start-up and shut-down steps of the tiled image memory. The application's start-up calls
// them in this order, with the other global systems between them:
//   BuildProductTable; StartDisplayGamma; ComputeTileMemoryBudgetKB (message 1021 below
//   1,024 KB belongs to the shell); [separation tables]; StartTileMemory; StartContrastTables;
//   InitLevelGlobals.
// Shut-down: ReleaseLevelGlobals; ShutdownTileMemory; SaveSelectionColorAndFreeTables;
//   [separation tables]; FreeProductTable.
#pragma once

#include <cstdint>

// Total page-file KB minus the larger of a quarter of it and 4,096 KB.
long ComputeTileMemoryBudgetKB(std::uint32_t totalPageFileKB);
// The gamma tables of gamma 1.0, then of the settings RedGamma, GreenGamma and BlueGamma
// (default 1.4) with UseGamma (default false).
void StartDisplayGamma();
// "Initializing Memory Manager": the tile memory with its swap files and work tiles; message
// 1003 and 0 on failure.
int StartTileMemory(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath);
// Contrast.tbl and the selection colour; message 1040 and 0 on failure.
int StartContrastTables();
