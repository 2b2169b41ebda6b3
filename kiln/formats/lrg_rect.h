// An LRG file made of a rectangle of an object: the crop into a new object in the Kiln mode
// writes the framed part this way and opens it again in place.
#pragma once

class CColorTable;
class CIntRect;
class CObjectLayer;

// Writes the pixels of rect (full-resolution pixels of the object's level 0, brought up to date
// tile by tile) as an LRG file with its seven reduced levels; with wholeObject set, or rect
// null, the whole of level 0. The rectangle is clipped to the object. The colour table is
// written for an indexed object only (may be null). The file is written beside the path and
// renamed when complete, so that a failed or cancelled write keeps a file already there and
// leaves nothing new. *cancelled is set when the user stopped it; *result, when given, gets
// FILE_OK or the result code. 1 on success, 0 on failure.
int WriteLrgRect(const char* path, int loadFlag, int resolutionUnit, double resolution,
                 int* cancelled, int wholeObject, CObjectLayer* object, const CIntRect* rect,
                 const CColorTable* colorTable = nullptr, int* result = nullptr);
