#include "kiln/plugins/filter_host.h"

#include <win32.h>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/foundation/global_memory.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/plugins/buffer_procs.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

constexpr int DUMMY_SIZE = 300;
constexpr int DISPLAY_BAND_BYTES = 57344;
// Record rectangles are 16-bit.
constexpr int MAX_RECORD_COORDINATE = 32767;

// A movable block of one run, locked while the run holds it.
struct CTransferBuffer
{
    HGLOBAL m_handle = nullptr;
    std::size_t m_size = 0;
    std::uint8_t* m_data = nullptr;

    // At least `size` bytes; the old contents are not kept.
    bool Reserve(std::size_t size)
    {
        if (m_handle && m_size >= size)
            return true;
        Release();
        m_handle = AllocGlobal(size);
        if (!m_handle)
            return false;
        m_data = static_cast<std::uint8_t*>(LockGlobal(m_handle));
        if (!m_data)
        {
            FreeGlobal(&m_handle);
            return false;
        }
        m_size = size;
        return true;
    }
    void Release()
    {
        if (m_handle)
        {
            UnlockGlobal(m_handle);
            FreeGlobal(&m_handle);
        }
        m_handle = nullptr;
        m_data = nullptr;
        m_size = 0;
    }
};

// The run in progress; the module's procedures read it.
struct CFilterRun
{
    CTiledImage* m_level = nullptr;
    int m_hasMask = 0;
    int m_planeOffset = 0;
    int m_history = 0;
    int m_interruptible = 0;
    int m_stopped = 0;
    int m_progressOpen = 0;
    int m_progressSteps = 0;
    // Plane numbers the module may use (offset not included) and the level's channels.
    int m_planes = 0;
    int m_channelCount = 0;
    // The output buffer loaded for these and not yet stored.
    bool m_pending = false;
    CIntRect m_pendingRect;
    CIntRect m_pendingMask;
    int m_pendingLo = 0;
    int m_pendingHi = 0;
    CTransferBuffer m_in;
    CTransferBuffer m_out;
    CTransferBuffer m_mask;
    PlugInFilterRecord m_record = {};
    PlatformData m_platform = {};
};

CFilterRun g_run;

std::vector<CFilterParameterBlock*>& Blocks()
{
    static std::vector<CFilterParameterBlock*> blocks;
    return blocks;
}

bool IsEmpty(const CIntRect& r)
{
    return !(r.left < r.right && r.top < r.bottom);
}

bool IsDegenerate(const CIntRect& r)
{
    return r.left == r.right && r.top == r.bottom;
}

CIntRect FromRecord(const PIRect& r)
{
    return CIntRect(r.left, r.top, r.right, r.bottom);
}

PIRect ToRecord(const CIntRect& r)
{
    PIRect out;
    out.top = static_cast<std::int16_t>(r.top);
    out.left = static_cast<std::int16_t>(r.left);
    out.bottom = static_cast<std::int16_t>(r.bottom);
    out.right = static_cast<std::int16_t>(r.right);
    return out;
}

// A rectangle the module set: empty (nothing moves), or inside the level.
bool IsRectAcceptable(const CTiledImage* level, const CIntRect& r)
{
    if (r.left > r.right || r.top > r.bottom)
        return false;
    if (IsEmpty(r))
        return true;
    return r.left >= 0 && r.top >= 0 && r.right <= level->GetWidth() &&
           r.bottom <= level->GetHeight();
}

// Planes with the offset included: inside the run's planes and the level's channels.
bool ArePlanesAcceptable(int lo, int hi)
{
    return lo >= g_run.m_planeOffset && lo <= hi && hi - g_run.m_planeOffset < g_run.m_planes &&
           hi < g_run.m_channelCount;
}

std::size_t AreaBytes(const CIntRect& r, int planes)
{
    return static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(r.bottom - r.top) *
           static_cast<std::size_t>(planes);
}

bool ReserveOrReport(CTransferBuffer* buffer, std::size_t size)
{
    if (buffer->Reserve(size))
        return true;
    ShowErrorBox(IDS_FILTER_NO_MEMORY, static_cast<long>(size / 1048576));
    return false;
}

bool ReadRows(CTiledImage* level, const CIntRect& r, int lo, int hi, std::uint8_t* data)
{
    const int width = r.right - r.left;
    const int planes = hi - lo + 1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * planes;
    for (int y = r.top; y < r.bottom; ++y)
        if (!level->GetInterleavedRowSegment(CIntPoint(r.left, y), width, lo, planes,
                                             data + rowBytes * (y - r.top), 0))
            return false;
    return true;
}

std::uint8_t ByteOf(std::uint16_t v)
{
    return static_cast<std::uint8_t>(std::min<unsigned>(v, 255));
}

void PutColors(PlugInFilterRecord* record, int colorMode, const CColor& foreground,
               const CColor& background, int sourceMode)
{
    CColor fore;
    CColor back;
    ConvertColor(sourceMode, foreground, colorMode, &fore);
    ConvertColor(sourceMode, background, colorMode, &back);
    const int planes = std::min(GetModeChannelCount(colorMode), 4);
    for (int i = 0; i < planes; ++i)
    {
        record->foreColor[i] = static_cast<std::uint8_t>(fore.GetChannel(i) & 0xFF);
        record->backColor[i] = static_cast<std::uint8_t>(back.GetChannel(i) & 0xFF);
    }
    CColor rgb;
    ConvertColor(sourceMode, foreground, COLOR_MODE_RGB, &rgb);
    record->foreground = {ByteOf(rgb.GetChannel(0)), ByteOf(rgb.GetChannel(1)),
                          ByteOf(rgb.GetChannel(2))};
    ConvertColor(sourceMode, background, COLOR_MODE_RGB, &rgb);
    record->background = {ByteOf(rgb.GetChannel(0)), ByteOf(rgb.GetChannel(1)),
                          ByteOf(rgb.GetChannel(2))};
}

std::int16_t ImageModeOf(int colorMode)
{
    switch (colorMode)
    {
    case COLOR_MODE_RGB:
        return PLUGIN_MODE_RGB;
    case COLOR_MODE_CMYK:
        return PLUGIN_MODE_CMYK;
    case COLOR_MODE_GRAY:
        return PLUGIN_MODE_GRAY;
    default:
        return 0;
    }
}

// Whole pixels per inch of the active document as 16.16; 72 without a document.
PIFixed ResolutionFixed()
{
    double resolution = 72.0;
    int perCm = 0;
    IPlugInHost* host = g_plugInHost.Require();
    if (!host || !host->GetActiveResolution(&resolution, &perCm))
    {
        resolution = 72.0;
        perCm = 0;
    }
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(resolution, perCm, &ppi, &ppcm);
    const double whole = std::clamp(ppi, 0.0, 32767.0);
    return static_cast<PIFixed>(static_cast<std::int32_t>(whole) << 16);
}

void FillCommonFields(PlugInFilterRecord* record, int colorMode)
{
    if (!g_plugInBufferProcs.numBufferProcs)
        FillPlugInBufferProcs(&g_plugInBufferProcs);
    IPlugInHost* host = g_plugInHost.Get();
    g_run.m_platform.hwnd = host ? host->GetFrameWindow() : nullptr;
    record->abortProc = FilterTestAbort;
    record->progressProc = FilterUpdateProgress;
    record->planes = static_cast<std::int16_t>(GetModeChannelCount(colorMode));
    record->imageMode = ImageModeOf(colorMode);
    record->platformData = &g_run.m_platform;
    record->bufferProcs = &g_plugInBufferProcs;
    record->displayPixels = FilterDisplayPixels;
}

// The module and its entry point; null and the message when either is missing.
PlugInEntryProc LoadEntry(const CPlugInEntry* entry, HMODULE* module)
{
    *module = LoadLibraryA(entry->GetModulePath());
    if (!*module)
    {
        ShowErrorBox(IDS_FILTER_CANNOT_LOAD);
        return nullptr;
    }
    char name[64];
    if (entry->GetEntryName()[0])
        entry->GetEntryName(name, sizeof name);
    else
        std::snprintf(name, sizeof name, "ENTRYPOINT%d", static_cast<int>(entry->GetEntryIndex()));
    auto proc =
        reinterpret_cast<PlugInEntryProc>(reinterpret_cast<void*>(GetProcAddress(*module, name)));
    if (!proc)
    {
        ShowErrorBox(IDS_FILTER_CANNOT_LOAD);
        FreeLibrary(*module);
        *module = nullptr;
    }
    return proc;
}

void CloseProgress()
{
    if (g_run.m_progressOpen)
        EndProgress();
    g_run.m_progressOpen = 0;
    g_run.m_progressSteps = 0;
}

void ReleaseBuffers()
{
    g_run.m_in.Release();
    g_run.m_out.Release();
    g_run.m_mask.Release();
}

// The three buffers' addresses and row bytes into the record.
void PutBuffers(const CIntRect& inRect, const CIntRect& outRect, const CIntRect& maskRect,
                int inPlanes, int outPlanes)
{
    PlugInFilterRecord& r = g_run.m_record;
    r.inData = IsEmpty(inRect) ? nullptr : g_run.m_in.m_data;
    r.inRowBytes = IsEmpty(inRect) ? 0 : (inRect.right - inRect.left) * inPlanes;
    r.outData = IsEmpty(outRect) ? nullptr : g_run.m_out.m_data;
    r.outRowBytes = IsEmpty(outRect) ? 0 : (outRect.right - outRect.left) * outPlanes;
    const bool mask = !IsEmpty(maskRect) && g_run.m_hasMask;
    r.maskData = mask ? g_run.m_mask.m_data : nullptr;
    r.maskRowBytes = IsEmpty(maskRect) ? 0 : maskRect.right - maskRect.left;
}

// The rectangles and planes as the module left them, checked, with the offset added.
struct CPassRects
{
    CIntRect m_in, m_out, m_mask;
    int m_inLo, m_inHi, m_outLo, m_outHi;
};

bool TakePassRects(CPassRects* p)
{
    const PlugInFilterRecord& r = g_run.m_record;
    p->m_in = FromRecord(r.inRect);
    p->m_out = FromRecord(r.outRect);
    p->m_mask = FromRecord(r.maskRect);
    p->m_inLo = r.inLoPlane + g_run.m_planeOffset;
    p->m_inHi = r.inHiPlane + g_run.m_planeOffset;
    p->m_outLo = r.outLoPlane + g_run.m_planeOffset;
    p->m_outHi = r.outHiPlane + g_run.m_planeOffset;
    return true;
}

bool Masked()
{
    return g_run.m_record.autoMask && g_run.m_hasMask;
}

void NotePending(const CPassRects& p)
{
    g_run.m_pending = !IsEmpty(p.m_out);
    g_run.m_pendingRect = p.m_out;
    g_run.m_pendingMask = p.m_mask;
    g_run.m_pendingLo = p.m_outLo;
    g_run.m_pendingHi = p.m_outHi;
}

// The output the module made in the buffer goes into the tiles before the buffer is reused.
bool StorePending()
{
    if (!g_run.m_pending)
        return true;
    g_run.m_pending = false;
    return StoreFilterOutput(g_run.m_level, g_run.m_pendingRect, g_run.m_pendingLo,
                             g_run.m_pendingHi, Masked(), g_run.m_pendingMask,
                             g_run.m_history) != 0;
}

} // namespace

// --- parameter blocks ------------------------------------------------------------------------

CFilterParameterBlock* MakeFilterParameterBlock()
{
    auto* block = new CFilterParameterBlock;
    if (!block)
        return nullptr;
    Blocks().push_back(block);
    return block;
}

void ReleaseFilterParameterBlocks()
{
    for (CFilterParameterBlock* block : Blocks())
        delete block;
    Blocks().clear();
}

int CountFilterParameterBlocks()
{
    return static_cast<int>(Blocks().size());
}

// --- tiles -----------------------------------------------------------------------------------

void RestoreFilterTiles(CTiledImage* level, int history)
{
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
        {
            if (level->GetTileStampAt(column, row) <= history)
                continue;
            if (level->HasTile(column, row))
            {
                CTileStateStack* stack = level->GetTileStack(column, row);
                CTileChannelSet* spare = stack ? stack->GetSpare() : nullptr;
                CTileChannelSet* current = stack ? stack->GetState(0) : nullptr;
                if (spare && stack->GetSpareStamp() == history &&
                    current->GetChannelCount() == spare->GetChannelCount() &&
                    current->CopyChannels(*spare))
                    current->CopyHeader(*spare);
            }
            level->SetTileStampAt(column, row, history);
        }
}

void DropFilterTileCopies(CTiledImage* level, int history)
{
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
            if (level->HasTile(column, row))
            {
                CTileStateStack* stack = level->GetTileStack(column, row);
                if (stack && stack->GetSpare() && stack->GetSpareStamp() == history)
                    stack->ClearSpare();
            }
}

int LoadFilterBuffers(CTiledImage* level, int hasMask, const CIntRect& inRect,
                      const CIntRect& outRect, const CIntRect& maskRect, int inLo, int inHi,
                      int outLo, int outHi)
{
    if (!IsRectAcceptable(level, inRect) || !IsRectAcceptable(level, outRect) ||
        !IsRectAcceptable(level, maskRect))
        return 0;
    const bool in = !IsEmpty(inRect);
    const bool out = !IsEmpty(outRect);
    if ((in && !ArePlanesAcceptable(inLo, inHi)) || (out && !ArePlanesAcceptable(outLo, outHi)))
        return 0;
    if (in && !ReserveOrReport(&g_run.m_in, AreaBytes(inRect, inHi - inLo + 1)))
        return 0;
    if (out && !ReserveOrReport(&g_run.m_out, AreaBytes(outRect, outHi - outLo + 1)))
        return 0;
    const bool mask = !IsEmpty(maskRect) && hasMask;
    if (mask && !ReserveOrReport(&g_run.m_mask, AreaBytes(maskRect, 1)))
        return 0;
    if (in && !ReadRows(level, inRect, inLo, inHi, g_run.m_in.m_data))
        return 0;
    if (mask)
    {
        const int width = maskRect.right - maskRect.left;
        for (int y = maskRect.top; y < maskRect.bottom; ++y)
            if (!level->GetEffectiveMaskRowSegment(
                    CIntPoint(maskRect.left, y), width,
                    g_run.m_mask.m_data + static_cast<std::size_t>(width) * (y - maskRect.top), 0))
                return 0;
    }
    if (out)
    {
        if (in && outRect == inRect && outLo == inLo && outHi == inHi)
            std::memcpy(g_run.m_out.m_data, g_run.m_in.m_data, AreaBytes(inRect, inHi - inLo + 1));
        else if (!ReadRows(level, outRect, outLo, outHi, g_run.m_out.m_data))
            return 0;
    }
    return 1;
}

int StoreFilterOutput(CTiledImage* level, const CIntRect& outRect, int outLo, int outHi, int masked,
                      const CIntRect& maskRect, int history)
{
    if (IsEmpty(outRect))
        return 1;
    if (!IsRectAcceptable(level, outRect) || !ArePlanesAcceptable(outLo, outHi) ||
        !g_run.m_out.m_data || g_run.m_out.m_size < AreaBytes(outRect, outHi - outLo + 1))
        return 0;
    // What the run changes can be put back: each tile keeps its state from before the run.
    const CIntRect range = level->TileRangeOfRect(outRect);
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            if (level->GetTileStampAt(column, row) <= history)
            {
                if (!level->GetTileStack(column, row) ||
                    !level->KeepStateCopy(CIntPoint(column, row)))
                    return 0;
            }
    const int width = outRect.right - outRect.left;
    const int planes = outHi - outLo + 1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * planes;
    const bool ownMask = masked && g_run.m_hasMask && g_run.m_mask.m_data && maskRect == outRect &&
                         g_run.m_mask.m_size >= AreaBytes(outRect, 1);
    int ok = 1;
    for (int y = outRect.top; ok && y < outRect.bottom; ++y)
    {
        const std::uint8_t* data = g_run.m_out.m_data + rowBytes * (y - outRect.top);
        const CIntPoint start(outRect.left, y);
        if (ownMask)
            ok = level->PutInterleavedRowSegmentWithMask(
                start, width, outLo, planes, data, 0,
                g_run.m_mask.m_data + static_cast<std::size_t>(width) * (y - outRect.top));
        else
            ok = level->PutInterleavedRowSegment(start, width, outLo, planes, data, 0,
                                                 masked ? 1 : 0, 0);
    }
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            level->SetTileStampAt(column, row, history + 1);
    return ok;
}

// --- the module's procedures ------------------------------------------------------------------

PIBoolean FilterTestAbort()
{
    if (g_run.m_interruptible && PollUserCancel())
    {
        g_run.m_stopped = 1;
        return 1;
    }
    return 0;
}

void FilterUpdateProgress(std::int32_t done, std::int32_t total)
{
    if (!g_run.m_progressOpen)
    {
        BeginProgress(IDS_FILTER_PROGRESS, std::max<std::int32_t>(total, 0), 0);
        g_run.m_progressOpen = 1;
        g_run.m_progressSteps = 0;
    }
    else
        while (g_run.m_progressSteps < done && g_run.m_progressSteps < total)
        {
            StepProgress();
            ++g_run.m_progressSteps;
        }
    if (g_run.m_interruptible && PollUserCancel())
        g_run.m_stopped = 1;
}

void FilterProcessEvent(void*)
{
}

int FilterDisplayBandRows(int width)
{
    const int stride = ((width * 3) + 3) & ~3;
    return stride > 0 ? std::max(1, DISPLAY_BAND_BYTES / stride) : 1;
}

std::int16_t FilterDisplayPixels(const PSPixelMap* source, const PIRect* srcRect,
                                 std::int32_t dstRow, std::int32_t dstCol, void* platformContext)
{
    if (!source || !srcRect || !platformContext)
        return 0;
    const int width = srcRect->right - srcRect->left;
    const int height = srcRect->bottom - srcRect->top;
    // The map must hold the rectangle's size, and its rows the pixels read from them.
    const std::int64_t boundsWidth =
        static_cast<std::int64_t>(source->boundsRight) - source->boundsLeft;
    const std::int64_t boundsHeight =
        static_cast<std::int64_t>(source->boundsBottom) - source->boundsTop;
    if (width <= 0 || height <= 0 || width > boundsWidth || height > boundsHeight)
        return 0;
    const bool rgb = source->imageMode == PLUGIN_MODE_RGB;
    if (rgb && (!source->baseAddr || source->colBytes < 1 ||
                static_cast<std::int64_t>(source->rowBytes) <
                    static_cast<std::int64_t>(width - 1) * source->colBytes + 3))
        return 0;
    const int stride = ((width * 3) + 3) & ~3;
    const int band = FilterDisplayBandRows(width);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * band);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const auto* base = static_cast<const std::uint8_t*>(source->baseAddr);
    for (int y0 = 0; y0 < height; y0 += band)
    {
        const int rows = std::min(band, height - y0);
        std::fill(bits.begin(), bits.end(), 0);
        // Bottom-up rows of the band.
        for (int i = 0; rgb && i < rows; ++i)
        {
            const std::uint8_t* in = base + static_cast<std::int64_t>(source->rowBytes) * (y0 + i);
            std::uint8_t* out = bits.data() + static_cast<std::size_t>(stride) * (rows - 1 - i);
            for (int x = 0; x < width; ++x, in += source->colBytes, out += 3)
            {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        info.bmiHeader.biHeight = rows;
        SetDIBitsToDevice(static_cast<HDC>(platformContext), dstCol, dstRow + y0,
                          static_cast<DWORD>(width), static_cast<DWORD>(rows), 0, 0, 0,
                          static_cast<UINT>(rows), bits.data(), &info, DIB_RGB_COLORS);
    }
    return 0;
}

std::int16_t FilterAdvanceState()
{
    if (!g_run.m_level)
        return PLUGIN_MEMORY_FULL;
    // Output made for the rectangles before is committed first, so that none is lost.
    if (!StorePending())
        return PLUGIN_MEMORY_FULL;
    CPassRects p;
    TakePassRects(&p);
    if (IsDegenerate(p.m_in) && IsDegenerate(p.m_out))
        return PLUGIN_NO_ERROR;
    if (!LoadFilterBuffers(g_run.m_level, g_run.m_hasMask, p.m_in, p.m_out, p.m_mask, p.m_inLo,
                           p.m_inHi, p.m_outLo, p.m_outHi))
    {
        PutBuffers(CIntRect(), CIntRect(), CIntRect(), 0, 0);
        return PLUGIN_MEMORY_FULL;
    }
    PutBuffers(p.m_in, p.m_out, p.m_mask, p.m_inHi - p.m_inLo + 1, p.m_outHi - p.m_outLo + 1);
    NotePending(p);
    return PLUGIN_NO_ERROR;
}

// --- runs ------------------------------------------------------------------------------------

int GetFilterParametersOnDummy(const CPlugInEntry* entry, CFilterParameterBlock* block,
                               int* autoMask, int colorMode, int hasMask, int* stopped)
{
    if (stopped)
        *stopped = 0;
    if (!entry || !block || !autoMask)
        return 0;
    HMODULE module = nullptr;
    PlugInEntryProc proc = LoadEntry(entry, &module);
    if (!proc)
        return 0;
    std::intptr_t data = 0;
    std::int16_t result = 0;
    PlugInFilterRecord& r = g_run.m_record;
    r = {};
    FillCommonFields(&r, colorMode);
    r.imageSize = {DUMMY_SIZE, DUMMY_SIZE};
    r.filterRect = {0, 0, DUMMY_SIZE, DUMMY_SIZE};
    r.maxSpace = GetAvailVirtualKB();
    r.haveMask = hasMask ? 1 : 0;
    r.autoMask = 1;
    std::memset(r.foreColor, 255, sizeof r.foreColor);
    r.imageHRes = r.imageVRes = static_cast<PIFixed>(DUMMY_SIZE << 16);
    r.processEvent = nullptr;
    r.advanceState = nullptr;
    proc(FILTER_SELECTOR_PARAMETERS, &r, &data, &result);
    int ok = 0;
    if (result == 0)
    {
        block->m_parameters = r.parameters;
        *autoMask = r.autoMask ? 1 : 0;
        ok = 1;
    }
    else if (result > 0 && stopped)
        // The module's own dialog was cancelled: nothing is obtained.
        *stopped = 1;
    FreeLibrary(module);
    return ok;
}

int RunFilterPlugIn(CTiledImage* level, int hasMask, const CIntRect& filterRect,
                    const CPlugInEntry* entry, CFilterRunRecord* record, int history,
                    int interruptible, int* stopped, int colorMode, int planeOffset,
                    int recordColorMode)
{
    int localStopped = 0;
    if (!stopped)
        stopped = &localStopped;
    *stopped = 0;
    if (!level || !entry)
        return 0;
    IPlugInHost* host = g_plugInHost.Require();
    if (!host)
        return 0;
    g_run.m_level = level;
    g_run.m_hasMask = hasMask ? 1 : 0;
    g_run.m_planeOffset = planeOffset;
    g_run.m_history = history;
    g_run.m_interruptible = interruptible ? 1 : 0;
    g_run.m_stopped = 0;
    g_run.m_progressOpen = 0;
    g_run.m_progressSteps = 0;
    g_run.m_pending = false;
    g_run.m_planes = GetModeChannelCount(colorMode);
    g_run.m_channelCount = level->GetTileChannelCount(CIntPoint(0, 0), 0);
    host->StopBackgroundTimer();

    bool failed = false;
    bool started = false;
    std::intptr_t data = 0;
    std::int16_t result = 0;
    // The result that failed the run, which the messages explain (finish may clear the word).
    std::int16_t failure = 0;
    HMODULE module = nullptr;
    PlugInEntryProc proc = nullptr;
    CFilterParameterBlock localBlock;
    CFilterParameterBlock* block = record ? record->GetParameterData() : &localBlock;
    const PIFixed resolution = ResolutionFixed();

    if (level->GetWidth() > MAX_RECORD_COORDINATE || level->GetHeight() > MAX_RECORD_COORDINATE ||
        g_run.m_planes < 1 || planeOffset < 0 ||
        planeOffset + g_run.m_planes > g_run.m_channelCount)
        failed = true;

    // A record read from a document comes without parameters: they are asked once, on the
    // dummy image, and kept with the record.
    if (!failed && record && !block)
    {
        CFilterParameterBlock* made = MakeFilterParameterBlock();
        int autoMask = 0;
        int cancelled = 0;
        if (!made)
            failed = true;
        else if (GetFilterParametersOnDummy(entry, made, &autoMask, colorMode, hasMask,
                                            &cancelled) &&
                 !g_run.m_stopped)
        {
            made->m_obtained = 1;
            made->m_hostWord = autoMask;
            record->SetParameterData(made);
            record->SetFlag(autoMask);
            block = made;
        }
        else if (cancelled)
            g_run.m_stopped = 1;
        else
            failed = true;
    }

    if (!failed && !g_run.m_stopped)
    {
        proc = LoadEntry(entry, &module);
        if (!proc)
            failed = true;
    }

    if (proc)
    {
        PlugInFilterRecord& r = g_run.m_record;
        r = {};
        FillCommonFields(&r, colorMode);
        r.imageSize = {static_cast<std::int16_t>(level->GetHeight()),
                       static_cast<std::int16_t>(level->GetWidth())};
        r.filterRect = ToRecord(filterRect);
        r.maxSpace = GetAvailVirtualKB() / 2;
        r.haveMask = g_run.m_hasMask ? 1 : 0;
        r.hostSig = KILN_HOST_SIGNATURE;
        r.imageHRes = r.imageVRes = resolution;
        r.processEvent = FilterProcessEvent;
        r.advanceState = FilterAdvanceState;
        CColor foreground;
        CColor background;
        int colorSource = recordColorMode;
        if (record && recordColorMode >= 0)
        {
            record->GetFirstColor(foreground);
            record->GetSecondColor(background);
        }
        else
        {
            colorSource = colorMode;
            if (!host->GetFilterColors(colorMode, &foreground, &background))
                foreground = background = CColor();
        }
        PutColors(&r, colorMode, foreground, background, colorSource);

        if (block->m_obtained)
        {
            r.parameters = block->m_parameters;
            r.autoMask = block->m_hostWord ? 1 : 0;
        }
        else
        {
            block->m_parameters = nullptr;
            r.autoMask = 1;
            proc(FILTER_SELECTOR_PARAMETERS, &r, &data, &result);
            if (result != 0)
            {
                // Cancelled in the module's own dialog, or refused: nothing runs and the
                // parameters are asked again next time.
                g_run.m_stopped = 1;
            }
            else
            {
                block->m_parameters = r.parameters;
                block->m_obtained = 1;
                block->m_hostWord = r.autoMask ? 1 : 0;
                if (record)
                    record->SetFlag(block->m_hostWord);
            }
        }

        if (!g_run.m_stopped)
        {
            proc(FILTER_SELECTOR_PREPARE, &r, &data, &result);
            if (result != 0)
                failed = true, failure = result;
            else if (!g_run.m_stopped)
            {
                proc(FILTER_SELECTOR_START, &r, &data, &result);
                if (result != 0)
                    failed = true, failure = result;
                else
                    started = true;
            }
        }

        // What advanceState loaded during start.
        if (started && !StorePending())
            failed = true;
        while (started && !failed && !g_run.m_stopped)
        {
            CPassRects p;
            TakePassRects(&p);
            if (IsDegenerate(p.m_in) && IsDegenerate(p.m_out))
                break;
            if (!LoadFilterBuffers(level, g_run.m_hasMask, p.m_in, p.m_out, p.m_mask, p.m_inLo,
                                   p.m_inHi, p.m_outLo, p.m_outHi))
            {
                PutBuffers(CIntRect(), CIntRect(), CIntRect(), 0, 0);
                failed = true;
                break;
            }
            PutBuffers(p.m_in, p.m_out, p.m_mask, p.m_inHi - p.m_inLo + 1,
                       p.m_outHi - p.m_outLo + 1);
            NotePending(p);
            proc(FILTER_SELECTOR_CONTINUE, &r, &data, &result);
            if (result != 0)
            {
                failed = true;
                failure = result;
                break;
            }
            if (g_run.m_stopped)
                break;
            if (!StorePending())
            {
                failed = true;
                break;
            }
            if (IsDegenerate(FromRecord(r.inRect)) && IsDegenerate(FromRecord(r.outRect)))
                break;
        }

        if (failure == PLUGIN_USER_STOPPED && g_run.m_interruptible)
        {
            g_run.m_stopped = 1;
            failed = false;
            failure = 0;
        }
        if (started)
        {
            proc(FILTER_SELECTOR_FINISH, &r, &data, &result);
            block->m_parameters = r.parameters;
        }
        FreeLibrary(module);
    }

    CloseProgress();
    *stopped = g_run.m_stopped;
    if (failed || g_run.m_stopped)
        RestoreFilterTiles(level, history);
    if (failure == FILTER_BAD_PARAMETERS)
        ShowErrorBox(IDS_FILTER_BAD_PARAMETERS);
    else if (failure == FILTER_BAD_MODE)
        ShowErrorBox(IDS_FILTER_BAD_MODE);
    ReleaseBuffers();
    g_run.m_pending = false;
    g_run.m_record = {};
    g_run.m_level = nullptr;
    host->RestartBackgroundTimer();
    return failed ? 0 : 1;
}
