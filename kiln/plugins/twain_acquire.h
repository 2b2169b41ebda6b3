// Scanning through the TWAIN source manager: the source is enabled with its own user interface,
// the main loop offers it every message while it is enabled, and the image it reports ready
// comes over by buffered memory transfer into a new document.
//
// One thread: the source manager calls nothing back; everything arrives as window messages.
// The state of the run (the manager's module and entry, both identities, the source's open and
// enabled flags, the modal bracket) is one object owned by this file, made by InitTwain and
// given back by ShutdownTwain.
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

// At start-up, after the frame window exists: loads the manager and opens it. 0.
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
// Pending transfers reset, the source disabled (the user interface given back) and closed; 1
// when it was closed.
int CloseTwainSource();
// At exit; 0 when closing the source manager failed.
int ShutdownTwain();
TW_UINT16 CallTwain(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group,
                    TW_UINT16 argumentType, TW_UINT16 message, TW_MEMREF data);
// Forms "Twain Error: %u" from the condition code the destination (the manager when null)
// reports, and shows it in an error box.
void ReportTwainStatus(pTW_IDENTITY destination);

// The application's identity as InitTwain gives it to the manager.
const TW_IDENTITY& GetTwainAppIdentity();

// A TWAIN pixel type to the acquire list's source image mode and a document colour mode; 0 with
// the type's message (or none for an unknown type) when kiln cannot take it.
int MapTwainPixelType(int pixelType, int* imageMode, int* colorMode);

// Where one memory-transfer block lands in the image. The source's figures are not trusted: the
// block is clipped to the image and to the bytes of the block it fills.
struct TwainBlockPlace
{
    CIntRect rect; // inside the image; empty when nothing of the block is inside
    int plane = 0; // the plane of a planar image
};
// 1 with the place (possibly empty) of a block the source described, 0 when its figures cannot
// be read (no bytes per row, or a planar plane past the image's samples). `rowsReceived` counts
// the rows of earlier blocks.
int PlaceTwainBlock(const TW_IMAGEINFO& info, const TW_IMAGEMEMXFER& block,
                    std::uint64_t memoryLength, std::int64_t rowsReceived, TwainBlockPlace* place);
