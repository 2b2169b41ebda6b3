// The swap-space guards of the document commands: each sums the estimate its command needs over
// the document's objects and checks it against the tiles the swap room still has.
#pragma once

#include "kiln/foundation/int_geometry.h"

class CComposition;
class CImageDocument;
class CMatrix2x2;
class CObjectLayer;
class CPointerList;

// The tiles a composition holds: its composite image and every object.
long CompositionMemoryTiles(const CComposition* composition);

// The guards: 1 when the command may go on, 0 after message 1047 or 1048. Those over a
// document's selected objects first discard every object's redo steps.
int CheckSwapForSelectedObjects(CImageDocument* document);
int CheckSwapForFilterRun(CImageDocument* document);
int CheckSwapForSelectedMasks(CImageDocument* document);
int CheckSwapForObject(CImageDocument* document, CObjectLayer* object);
int CheckSwapForSelectedChannels(CImageDocument* document, int flag);
int CheckSwapForObjectList(CPointerList* objects);
int CheckSwapForObjectCopy(CObjectLayer* object);
int CheckSwapForSelectedFullSize(CComposition* composition);
int CheckSwapForComposition(CComposition* composition);
int CheckSwapForCompositionResize(CComposition* composition, CIntPoint newSize,
                                  const CMatrix2x2* transform);
int CheckSwapForObjectCrop(CObjectLayer* object, const CIntRect& rect);
// An object's resize, by its EstimateTransformTiles (first) or EstimateTransformTilesAlt
// (second).
int CheckSwapForResize(long first, long second);
int CheckSwapForResizeAlt(long first, long second);
int CheckSwapForUnlinkedObjects(CComposition* composition, int selectedOnly);
int CheckSwapForUnlinkSelected(CComposition* composition);
int CheckSwapForObjectNewSize(CObjectLayer* object, CIntPoint newSize);
