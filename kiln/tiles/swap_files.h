// The two swap files that hold evicted tiles in 16,384-byte slots, and the swap-space guards
// that commands ask before they make many new tile states.
#pragma once

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/service_slot.h"

#include "kiln/tiles/tile.h"

class CComposition;
class CImageDocument;
class CObjectLayer;
class CPointerList;
class CMatrix2x2;

// The two swap files of one tile memory: where each was made, its descriptor and the end of its
// slots, the free list of slots, and what the files could not take. The tile memory owns one;
// the functions below reach that of the current tile memory.
class CSwapFiles
{
public:
    CSwapFiles() = default;
    // Closes and deletes whatever is still open.
    ~CSwapFiles() { Close(); }
    CSwapFiles(const CSwapFiles&) = delete;
    CSwapFiles& operator=(const CSwapFiles&) = delete;

    int Open(const char* primaryPath, const char* secondaryPath);
    void Close();
    CSwapSlot* WriteNewSlot(const std::uint8_t* pixels);
    int WriteSlot(CSwapSlot* slot, const std::uint8_t* pixels);
    void ReleaseSlot(CSwapSlot* slot);
    long GetGrowthBytes() const;
    long GetCapacityTiles() const;
    long GetUnstoredTiles() const { return m_unstoredTiles; }
    // The unstored tiles since the last call, counted again from 0.
    long TakeUnstoredTiles();
    void SetSizeLimit(long long bytes) { m_sizeLimit = bytes; }
    int GetFreeSlotCount() const { return m_freeSlotCount; }
    int GetPrimaryFile() const { return m_primary.m_handle; }
    int GetSecondaryFile() const { return m_secondary.m_handle; }
    const char* GetPrimaryPath() const { return m_primary.m_path; }
    const char* GetSecondaryPath() const { return m_secondary.m_path; }

private:
    // The end of a file's slots is kept here rather than asked of the file, so that a write
    // that failed half-way never shifts later slots off the 16,384-byte grid.
    struct CFile
    {
        char* m_path = nullptr;
        int m_handle = NO_FILE;
        long m_end = 0;
    };

    static void CloseFile(CFile* file);
    bool AppendSlot(CFile* file, const std::uint8_t* pixels, long* offset);

    CFile m_primary;
    CFile m_secondary;
    CSwapSlot* m_freeSlots = nullptr;
    int m_freeSlotCount = 0;
    long m_appendedSlots = 0;
    // Bytes both files may hold together; negative: as much as the disk takes.
    long long m_sizeLimit = -1;
    // Tile images the files could not take since the last report.
    long m_unstoredTiles = 0;
};

// Creates both swap files; 1 when the primary is open. Each file is made afresh in a private
// per-user folder inside the folder of its path, so a file left by a crashed run is replaced.
int OpenSwapFiles(const char* primaryPath, const char* secondaryPath);
// Closes and deletes both files and frees the free list; slots held by tiles are left alone.
void CloseSwapFiles();

CSwapSlot* WriteNewSwapSlot(const std::uint8_t* pixels);
int WriteSwapSlot(CSwapSlot* slot, const std::uint8_t* pixels);
int ReadSwapSlot(CSwapSlot* slot, std::uint8_t* pixels);
void ReleaseSwapSlot(CSwapSlot* slot);

long GetSwapGrowthBytes();
long GetSwapCapacityTiles();
long GetAvailableSwapTiles();
int CheckSwapSpace(long neededTiles, long availableTiles);

// Tile images the swap files could not take since the last report: a new slot that neither
// file could grow for, or a slot that could not be rewritten. The lock that needed the room
// failed; its caller stops, and whoever reports the failure asks ReportSwapShortfall first.
long GetUnstoredSwapTiles();
// After such failures: message 1047 or 1048 with the tiles that found no room (plus, when the
// disk itself is short, the room the open documents lack) and 1, whatever the swap check
// option says; the count starts again. Otherwise 0 and no message.
int ReportSwapShortfall();

// For tests: the two files refuse to grow past this many bytes together, as on a full disk;
// a negative value lifts the limit.
void SetSwapSizeLimit(long long bytes);

// What the swap layer holds, for the Info display and for checks.
int GetFreeSwapSlotCount();
int GetPrimarySwapFile();
int GetSecondarySwapFile();
const char* GetPrimarySwapPath();
const char* GetSecondarySwapPath();

// The swap paths from the settings SwapPrimary and SwapSeconday (default: the temporary
// folder), each followed by "Kiln.swp". Buffers hold at least size bytes.
int BuildSwapPaths(char* primary, char* secondary, int size);

// The estimates the guards sum, computed by the image objects.
enum SwapEstimate
{
    SWAP_ESTIMATE_PUSH,
    SWAP_ESTIMATE_PUSH_WITH_SPARE,
    SWAP_ESTIMATE_PUSH_WITH_MASK,
    SWAP_ESTIMATE_PUSH_PLUS,
    SWAP_ESTIMATE_MEMORY,
    SWAP_ESTIMATE_FULL_SIZE,
    SWAP_ESTIMATE_UNLINKED,
    SWAP_ESTIMATE_UNLINK,
};

// What the guards ask of documents and objects: the estimates of the document's composition.
// Opaque pointers: the implementer knows their classes.
class ISwapEstimates
{
public:
    virtual CComposition* GetComposition(CImageDocument* document) = 0;
    virtual void DiscardRedoOfAllObjects(CComposition* composition) = 0;
    virtual void RefreshMemorySize(CImageDocument* document) = 0;
    // One estimate of one object, and its sum over the objects of a composition (the selected
    // ones when selectedOnly is set). flag is the argument of the Plus estimate.
    virtual long ObjectEstimate(CObjectLayer* object, SwapEstimate kind, int flag) = 0;
    virtual long SumEstimates(CComposition* composition, int selectedOnly, SwapEstimate kind,
                              int flag) = 0;
    virtual long CompositionMemoryTiles(CComposition* composition) = 0;
    // The composite image's EstimateResizeTiles at a new size.
    virtual long CompositeResizeTiles(CComposition* composition, CIntPoint newSize) = 0;
    // The sum over every object of EstimateTransformTiles for a transform.
    virtual long ObjectsTransformTiles(CComposition* composition, const CMatrix2x2* transform) = 0;
    virtual long CropTiles(CObjectLayer* object, const CIntRect& rect) = 0;
    // The object's EstimateTransformTiles and its second estimate, EstimateTransformTilesAlt,
    // for the resize guards.
    virtual long TransformEstimate(long first, long second) = 0;
    virtual long SecondTransformEstimate(long first, long second) = 0;
    virtual long NewSizeTiles(CObjectLayer* object, CIntPoint newSize) = 0;
    // The sum of GetMemoryTiles over a list of objects.
    virtual long ListMemoryTiles(CPointerList* objects) = 0;

protected:
    ~ISwapEstimates() = default;
};

extern CServiceSlot<ISwapEstimates> g_swapEstimatesService;

// The guards: 1 when the command may go on, 0 after message 1047 or 1048.
int CheckSwapForSelectedObjects(CImageDocument* document);
int CheckSwapForFilterRun(CImageDocument* document);
int CheckSwapForSelectedMasks(CImageDocument* document);
int CheckSwapForObject(CImageDocument* document, CObjectLayer* object);
int CheckSwapForSelectedChannels(CImageDocument* document, int flag);
int CheckSwapForObjectList(CPointerList* objects);
int CheckSwapForObjectCopy(CObjectLayer* object);
int CheckSwapForPyramid(CIntPoint size, int planes, int levels);
int CheckSwapForSelectedFullSize(CComposition* composition);
int CheckSwapForComposition(CComposition* composition);
int CheckSwapForCompositionResize(CComposition* composition, CIntPoint newSize,
                                  const CMatrix2x2* transform);
int CheckSwapForObjectCrop(CObjectLayer* object, const CIntRect& rect);
int CheckSwapForPyramids(int n, const CIntRect* rects, const int* counts);
int CheckSwapForResize(long first, long second);
int CheckSwapForResizeAlt(long first, long second);
int CheckSwapForUnlinkedObjects(CComposition* composition, int selectedOnly);
int CheckSwapForUnlinkSelected(CComposition* composition);
int CheckSwapForObjectNewSize(CObjectLayer* object, CIntPoint newSize);
