// Scanning through the TWAIN source manager: the source is enabled with its own user interface,
// the main loop offers it every message while it is enabled, and the image it reports ready
// comes over by buffered memory transfer into a new document.
#pragma once

#include <win32.h>

// At start-up; 0.
int InitTwain();
// 1 when the user chose a source.
int SelectTwainSource();
// 1 when the source is enabled and waiting for the user.
int TwainAcquire();
// 1 while a source is enabled (the main loop's test).
int IsTwainSourceEnabled();
// 0 when the message belonged to the source (neither translate nor dispatch it), else 1.
int ProcessTwainEvent(MSG* message);
// 1 when a document was made.
int TransferTwainImage();
int CloseTwainSource(int flag);
// At exit; 0 when closing the source manager failed.
int ShutdownTwain();
TW_UINT16 CallTwain(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group,
                    TW_UINT16 argumentType, TW_UINT16 message, TW_MEMREF data);
// Forms "Twain Error: %u" from the condition code the destination (the manager when null)
// reports.
void ReportTwainStatus(pTW_IDENTITY destination);
