// The one place where kiln's layers meet. Every service a lower layer asks of a higher one is
// installed here, and taken out again at shut-down; the engine's global systems are started
// and stopped here in their order. The application shell's start-up calls InstallServices and
// then StartEngine; its shut-down calls StopEngine and then RemoveServices.
#pragma once

#include <string>
#include <vector>

// The services whose implementations exist: the nested progress and its meter window, the
// tile memory as MemAlloc's reclaimer, the compositing's colour fill of new tiles, the image
// file formats behind the source files of PXD documents and the LRG files of the Kiln mode, and
// the application shell's own (busy cursor, frame window, system error dialog, splash status,
// memory figures, file notifications, current tool, the toolkit's view of the frame).
void InstallServices();
void RemoveServices();

// The names of the services that something linked into the program asks for and that nothing
// installed, sorted.
std::vector<std::string> ListMissingServices();
// The names of the services whose implementations come with later subsystems, sorted.
std::vector<std::string> ListLaterServices();

// The engine's global systems, in the order of the program's start: the product table, the
// display gamma, the tile memory with its swap files, Contrast.tbl, the level globals, the
// operation factories of the kernels, the filled registry and compound table, the open-file
// registry. 1 on success; on failure whatever had started is stopped again and 0 returned.
int StartEngine(long budgetKB, const char* primarySwapPath, const char* secondarySwapPath);
// The counterpart, in reverse order; nothing happens when the engine is not running.
void StopEngine();
bool IsEngineRunning();
