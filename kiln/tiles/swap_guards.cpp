// The swap-space guards and the swap paths of the settings.
#include "kiln/tiles/swap_files.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

long Saturate(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<long>(value);
}

long long TilesOfSize(CIntPoint size)
{
    CIntPoint grid = TileGridSizeFor(size);
    if (grid.x <= 0 || grid.y <= 0)
        return 0;
    return static_cast<long long>(grid.x) * grid.y;
}

// Set when a guard needed the estimates and they were not installed: the guard then refuses
// after the internal-error message instead of passing on an estimate of nothing.
bool g_estimatesMissing = false;

ISwapEstimates* Estimates()
{
    ISwapEstimates* estimates = g_swapEstimatesService.Require();
    if (!estimates)
        g_estimatesMissing = true;
    return estimates;
}

int Guard(long needed, long available)
{
    if (g_estimatesMissing)
    {
        g_estimatesMissing = false;
        return 0;
    }
    return CheckSwapSpace(needed, available);
}

CComposition* CompositionOf(CImageDocument* document)
{
    ISwapEstimates* estimates = document ? Estimates() : nullptr;
    return estimates ? estimates->GetComposition(document) : nullptr;
}

// The steps before a guard over the selected objects of a document: the redo steps of every
// object go, and with refresh the document's memory size is taken again so they count.
CComposition* Prepare(CImageDocument* document, bool refresh)
{
    CComposition* composition = CompositionOf(document);
    ISwapEstimates* estimates = composition || (refresh && document) ? Estimates() : nullptr;
    if (composition && estimates)
        estimates->DiscardRedoOfAllObjects(composition);
    if (refresh && document && estimates)
        estimates->RefreshMemorySize(document);
    return composition;
}

long SumEstimates(CComposition* composition, int selectedOnly, SwapEstimate kind, int flag = 0)
{
    ISwapEstimates* estimates = composition ? Estimates() : nullptr;
    return estimates ? estimates->SumEstimates(composition, selectedOnly, kind, flag) : 0;
}

long ObjectEstimate(CObjectLayer* object, SwapEstimate kind)
{
    ISwapEstimates* estimates = object ? Estimates() : nullptr;
    return estimates ? estimates->ObjectEstimate(object, kind, 0) : 0;
}

int DocumentGuard(CImageDocument* document, bool refresh, SwapEstimate kind, int flag = 0)
{
    CComposition* composition = Prepare(document, refresh);
    long available = GetAvailableSwapTiles();
    return Guard(SumEstimates(composition, 1, kind, flag), available);
}

} // namespace

int CheckSwapForSelectedObjects(CImageDocument* document)
{
    return DocumentGuard(document, true, SWAP_ESTIMATE_PUSH);
}

int CheckSwapForFilterRun(CImageDocument* document)
{
    return DocumentGuard(document, false, SWAP_ESTIMATE_PUSH_WITH_SPARE);
}

int CheckSwapForSelectedMasks(CImageDocument* document)
{
    return DocumentGuard(document, true, SWAP_ESTIMATE_PUSH_WITH_MASK);
}

int CheckSwapForObject(CImageDocument* document, CObjectLayer* object)
{
    Prepare(document, true);
    long available = GetAvailableSwapTiles();
    return Guard(ObjectEstimate(object, SWAP_ESTIMATE_PUSH_WITH_MASK), available);
}

int CheckSwapForSelectedChannels(CImageDocument* document, int flag)
{
    return DocumentGuard(document, true, SWAP_ESTIMATE_PUSH_PLUS, flag);
}

int CheckSwapForObjectList(CPointerList* objects)
{
    long available = GetAvailableSwapTiles();
    long needed = 0;
    if (ISwapEstimates* estimates = objects ? Estimates() : nullptr)
        needed = estimates->ListMemoryTiles(objects);
    return Guard(needed, available);
}

int CheckSwapForObjectCopy(CObjectLayer* object)
{
    long available = GetAvailableSwapTiles();
    return Guard(ObjectEstimate(object, SWAP_ESTIMATE_MEMORY), available);
}

int CheckSwapForPyramid(CIntPoint size, int planes, int levels)
{
    long available = GetAvailableSwapTiles();
    long long needed = 0;
    for (int level = 0; level < levels; ++level)
    {
        needed += static_cast<long long>(planes) * TilesOfSize(size);
        size = CIntPoint(size.x / 2, size.y / 2);
    }
    return Guard(Saturate(needed), available);
}

int CheckSwapForSelectedFullSize(CComposition* composition)
{
    long available = GetAvailableSwapTiles();
    return Guard(SumEstimates(composition, 1, SWAP_ESTIMATE_FULL_SIZE), available);
}

int CheckSwapForComposition(CComposition* composition)
{
    long available = GetAvailableSwapTiles();
    long needed = 0;
    if (ISwapEstimates* estimates = composition ? Estimates() : nullptr)
        needed = estimates->CompositionMemoryTiles(composition);
    return Guard(needed, available);
}

int CheckSwapForCompositionResize(CComposition* composition, CIntPoint newSize,
                                  const CMatrix2x2* transform)
{
    long available = GetAvailableSwapTiles();
    long long needed = 0;
    if (ISwapEstimates* estimates = composition ? Estimates() : nullptr)
    {
        needed += estimates->CompositeResizeTiles(composition, newSize);
        if (transform)
            needed += estimates->ObjectsTransformTiles(composition, transform);
    }
    if (needed < 0)
        needed = 0;
    return Guard(Saturate(needed), available);
}

int CheckSwapForObjectCrop(CObjectLayer* object, const CIntRect& rect)
{
    long available = GetAvailableSwapTiles();
    long needed = 0;
    if (ISwapEstimates* estimates = object ? Estimates() : nullptr)
        needed = estimates->CropTiles(object, rect);
    return Guard(needed, available);
}

int CheckSwapForPyramids(int n, const CIntRect* rects, const int* counts)
{
    long available = GetAvailableSwapTiles();
    long long needed = 0;
    for (int i = 0; i < n; ++i)
        needed += (static_cast<long long>(counts[i]) + 1) * TilesOfSize(rects[i].GetSize());
    return Guard(Saturate(needed), available);
}

int CheckSwapForResize(long first, long second)
{
    long available = GetAvailableSwapTiles();
    ISwapEstimates* estimates = Estimates();
    long needed = estimates ? estimates->TransformEstimate(first, second) : 0;
    return Guard(needed, available);
}

int CheckSwapForResizeAlt(long first, long second)
{
    long available = GetAvailableSwapTiles();
    ISwapEstimates* estimates = Estimates();
    long needed = estimates ? estimates->SecondTransformEstimate(first, second) : 0;
    return Guard(needed, available);
}

int CheckSwapForUnlinkedObjects(CComposition* composition, int selectedOnly)
{
    long available = GetAvailableSwapTiles();
    return Guard(SumEstimates(composition, selectedOnly ? 1 : 0, SWAP_ESTIMATE_UNLINKED),
                 available);
}

int CheckSwapForUnlinkSelected(CComposition* composition)
{
    long available = GetAvailableSwapTiles();
    long needed = SumEstimates(composition, 1, SWAP_ESTIMATE_UNLINK);
    if (needed < 0)
        needed = 0;
    return Guard(needed, available);
}

int CheckSwapForObjectNewSize(CObjectLayer* object, CIntPoint newSize)
{
    long available = GetAvailableSwapTiles();
    long needed = 0;
    if (ISwapEstimates* estimates = object ? Estimates() : nullptr)
        needed = estimates->NewSizeTiles(object, newSize);
    return Guard(needed, available);
}

namespace
{

// One swap path: the folder of the setting (the temporary folder by default), a separator when
// the folder lacks one, then the swap file's name.
int BuildSwapPath(int keyId, char* out, int size)
{
    char folder[SETTING_VALUE_LENGTH + 1];
    const char* temp = std::getenv("TMPDIR");
    if (!temp || !*temp)
        temp = "/tmp";
    std::size_t length = std::strlen(temp);
    if (length + 2 > sizeof(folder))
    {
        temp = "/tmp";
        length = 4;
    }
    std::memcpy(folder, temp, length + 1);
    if (folder[length - 1] != '/')
        std::memcpy(folder + length, "/", 2);
    char fallback[SETTING_VALUE_LENGTH + 1];
    std::memcpy(fallback, folder, sizeof(folder));
    ReadSettingString(keyId, folder);
    // An empty setting names no folder: the temporary folder serves.
    if (!folder[0])
        std::memcpy(folder, fallback, sizeof(folder));
    length = std::strlen(folder);
    if (length == 0 || (folder[length - 1] != '/' && folder[length - 1] != '\\'))
    {
        if (length + 1 >= sizeof(folder))
            return 0;
        folder[length++] = '/';
        folder[length] = 0;
    }
    char name[64];
    LoadResString(IDS_SWAP_FILE_NAME, name, sizeof(name));
    if (!name[0])
        return 0;
    std::size_t total = length + std::strlen(name);
    if (static_cast<int>(total) >= size)
        return 0;
    std::memcpy(out, folder, length);
    std::memcpy(out + length, name, std::strlen(name) + 1);
    return 1;
}

} // namespace

int BuildSwapPaths(char* primary, char* secondary, int size)
{
    if (!BuildSwapPath(IDS_KEY_SWAP_PRIMARY, primary, size) ||
        !BuildSwapPath(IDS_KEY_SWAP_SECONDARY, secondary, size))
        return 0;
    SetSwapDrive(primary, 1);
    SetSwapDrive(secondary, 0);
    return 1;
}
