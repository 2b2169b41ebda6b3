// A whole document flattened into one LRG file.
#pragma once

class CComposition;

// Composites level 0 of the composition tile row by tile row inside a render pass, in normal
// mask mode, and writes each finished row as it goes with its reduced levels, then the current
// path collection (when it holds a path) as the path block. The file is written beside the path
// and renamed into place when complete, so a failure or a cancel leaves the path as it was.
// Every failure but a cancel is reported once, naming the file and the cause. Afterwards every
// level of the composite is composited again when next shown, and with keepTiles 0 the objects'
// level-0 tiles are freed. 1 on success.
int WriteDocumentAsLrg(CComposition* composition, const char* path, int loadFlag, int* cancelled,
                       int keepTiles);
