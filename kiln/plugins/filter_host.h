// The filter host: runs one filter module over one resolution level through the module's
// selectors, moving pixels between the module's buffers and the level's tiles, and leaves the
// level exactly as it was when the run fails or is stopped.
//
// One thread; runs never nest. The run state is one static instance that the procedures handed
// to the module read. The module is loaded for one run and freed at its end.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/plugins/plugin_interface.h"

class CFilterRunRecord;
class CPlugInEntry;
class CTiledImage;
struct CFilterParameterBlock;

// Runs the module over the filter rectangle (level pixels) of the level. Every plane number
// the module asks for has planeOffset added. With a run record, its parameter block is used,
// or captured once (on the 300 x 300 dummy image when the record has none) and kept; the
// module's colours are the record's, converted from recordColorMode (< 0: the current colours
// of the application). *stopped is 1 when the user stopped the run or cancelled the module's
// own dialog; the level is then as it was. 1 unless the run failed (the level then as well as
// it was before).
int RunFilterPlugIn(CTiledImage* level, int hasMask, const CIntRect& filterRect,
                    const CPlugInEntry* entry, CFilterRunRecord* record, int history,
                    int interruptible, int* stopped, int colorMode, int planeOffset,
                    int recordColorMode = -1);

// The parameters call alone, on a 300 x 300 image of the colour mode. 1 with the module's
// handle in block->m_parameters and its auto-mask flag; 0 when the module cannot be run or
// gave a negative result. A positive result (the user cancelled) gives 0 and *stopped 1.
int GetFilterParametersOnDummy(const CPlugInEntry* entry, CFilterParameterBlock* block,
                               int* autoMask, int colorMode, int hasMask, int* stopped = nullptr);

// A parameter block that lives until ReleaseFilterParameterBlocks: records in documents and
// the application's repeat point at blocks, and nothing tells when the last one goes.
CFilterParameterBlock* MakeFilterParameterBlock();
void ReleaseFilterParameterBlocks();
int CountFilterParameterBlocks();

// The pre-run copies of the tiles that runs at this history position changed: RestoreFilterTiles
// puts them back; DropFilterTileCopies frees them once the operation is over.
void RestoreFilterTiles(CTiledImage* level, int history);
void DropFilterTileCopies(CTiledImage* level, int history);

// The run's transfers, for the rectangles and planes (offset included) the module set. Both
// refuse a rectangle outside the level or planes outside its channels.
int LoadFilterBuffers(CTiledImage* level, int hasMask, const CIntRect& inRect,
                      const CIntRect& outRect, const CIntRect& maskRect, int inLo, int inHi,
                      int outLo, int outHi);
int StoreFilterOutput(CTiledImage* level, const CIntRect& outRect, int outLo, int outHi, int masked,
                      const CIntRect& maskRect, int history);

// The procedures the module gets.
PIBoolean FilterTestAbort();
void FilterUpdateProgress(std::int32_t done, std::int32_t total);
void FilterProcessEvent(void* event);
std::int16_t FilterDisplayPixels(const PSPixelMap* source, const PIRect* srcRect,
                                 std::int32_t dstRow, std::int32_t dstCol, void* platformContext);
std::int16_t FilterAdvanceState();

// Rows per band of FilterDisplayPixels for a picture of this width: at most 57,344 bytes of
// 24-bit rows (each padded to 4 bytes), at least one row.
int FilterDisplayBandRows(int width);
