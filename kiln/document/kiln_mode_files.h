// What moving a document into the Kiln work mode and flattening it into an LRG file ask of the
// image file formats; installed by the composition root.
#pragma once

#include "kiln/foundation/service_slot.h"

class CColorTable;
class CComposition;
class CObjectLayer;

class IKilnModeFiles
{
public:
    // Object i written as an LRG file with its reduced levels at targets[i]; either every target
    // is replaced or none, and no temporary file is left. 1 on success; 0 after a message, or
    // with *cancelled = 1 when the user stopped it.
    virtual int WriteObjectsAsLrgFiles(CObjectLayer* const* objects, const char* const* targets,
                                       int count, int loadFlag, int resolutionUnit,
                                       double resolution, const CColorTable* colorTable,
                                       int* cancelled) = 0;
    // The flattened composite with its reduced levels and the current path collection. keepTiles
    // 0 frees the objects' level-0 tiles afterwards.
    virtual int WriteDocumentAsLrg(CComposition* composition, const char* path, int loadFlag,
                                   int* cancelled, int keepTiles) = 0;

protected:
    ~IKilnModeFiles() = default;
};

extern CServiceSlot<IKilnModeFiles> g_kilnModeFilesService;
