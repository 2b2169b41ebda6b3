// Objects and their source files: opening an image file as a new object that remembers its
// source (LRG files opened in place), and writing one object as an LRG file.
#pragma once

class CColorTable;
class CObjectLayer;
class CPathCollection;
class CTiledImage;

// A new object over the file: an LRG file (format 4) opened in place, any other format read
// through its reader. The object remembers the file as its source (path, format, option and the
// source's rows times channels, 0 for LRG). The out values may be null; *colorTable receives a
// table the caller owns for indexed files; paths receives the paths the file carries (an LRG
// file's path block) and is left empty by files without. Null after the reader's message, or
// with *cancel = 1 when the user stopped it.
CObjectLayer* OpenImageFileAsObject(const char* path, int format, int undoDepth, int option,
                                    int kilnMode, int* colorMode, double* resolution,
                                    int* resolutionUnit, int* cancel, CColorTable** colorTable,
                                    CPathCollection* paths = nullptr);

// Writes the object in its present state as an LRG file with its reduced levels. Never over the
// object's own source file (the same file, however named): that gives message 1008 and 0.
// 1 on success; 0 after a message, or with *cancel = 1 when the user stopped it.
int ExportObjectAsLrg(CObjectLayer* object, const char* path, int loadFlag, int resolutionUnit,
                      double resolution, const CColorTable* colorTable, int* cancel);

// Composites the object, brought up to date tile by tile, into a level of the composite image
// (whose tile maps exist) with the matte index: the whole-level re-composition. 1 on success,
// also when the user stopped it (*cancelled = 1).
int CompositeObjectIntoLevel(CObjectLayer* object, CTiledImage* compositeLevel, int level,
                             int* cancelled, int matteIndex);
