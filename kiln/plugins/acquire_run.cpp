// The run of one acquire module: loaded for the whole run, sent prepare once and then start,
// continue and finish for each image it offers; each image becomes a new document.
//
// One acquisition at a time, on the user-interface thread: the record, the data and result
// words, the new object and its row buffer are this file's and belong to the run in progress.
// The user interface is disabled for the whole run, so no other command can start one.
#include "kiln/plugins/acquire_list.h"

#include <win32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/buffer_procs.h"
#include "kiln/plugins/module_scan.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/plugins/twain_acquire.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"

namespace
{

// Free swap space below this many kilobytes is handed over as it is, else as the cap.
constexpr std::int32_t DISK_SPACE_LIMIT_KB = 2097151;
constexpr std::int32_t DISK_SPACE_CAP = 536870911;
// Grey, RGB, CMYK and multichannel.
constexpr std::int32_t ACQUIRE_HOST_MODES = 154;

struct CAcquireRun
{
    std::intptr_t dataWord = 0;
    std::int16_t result = 0;
    PlatformData platformData = {};
    CPlugInList* list = nullptr;
    CObjectLayer* object = nullptr;
    std::uint8_t* rowBuffer = nullptr;
};
CAcquireRun g_run;

PIBoolean AcquireTestAbort()
{
    return 0;
}

void AcquireUpdateProgress(std::int32_t, std::int32_t)
{
}

void AcquireProcessEvent(void*)
{
}

std::int16_t AcquireAdvanceState()
{
    if (!GetAcquireRecord()->data)
        return 0;
    if (!g_run.list)
        return 1;
    return g_run.list->StoreRecordBlock(g_run.object, g_run.rowBuffer) ? 0 : 1;
}

std::int16_t CallModule(PlugInEntryProc entry, std::int16_t selector)
{
    g_run.result = 0;
    entry(selector, GetAcquireRecord(), &g_run.dataWord, &g_run.result);
    return g_run.result;
}

void FillRecord(PlugInAcquireRecord* record, HWND frame)
{
    *record = PlugInAcquireRecord();
    g_run.platformData.hwnd = frame;
    FillPlugInBufferProcs(&g_acquireBufferProcs);
    record->serialNumber = 0;
    record->abortProc = AcquireTestAbort;
    record->progressProc = AcquireUpdateProgress;
    const std::int64_t maxData = static_cast<std::int64_t>(GetAvailVirtualKB()) * 1024;
    record->maxData = static_cast<std::int32_t>(
        std::min<std::int64_t>(maxData, std::numeric_limits<std::int32_t>::max()));
    record->hostSig = KILN_HOST_SIGNATURE;
    record->hostModes = ACQUIRE_HOST_MODES;
    const std::int32_t freeKB = GetFreeSwapKB();
    record->diskSpace = freeKB < DISK_SPACE_LIMIT_KB ? freeKB * 1024 : DISK_SPACE_CAP;
    record->platformData = &g_run.platformData;
    record->bufferProcs = &g_acquireBufferProcs;
    record->resourceProcs = nullptr;
    record->processEvent = AcquireProcessEvent;
    record->advanceState = AcquireAdvanceState;
}

void CloseProgress(CPlugInList* list)
{
    if (list->IsProgressOpen())
    {
        EndProgress();
        list->SetProgressOpen(0);
    }
}

void FreeRowBuffer()
{
    MemFree(g_run.rowBuffer);
    g_run.rowBuffer = nullptr;
}

} // namespace

int CPlugInList::StoreRecordBlock(CObjectLayer* object, std::uint8_t* rowBuffer)
{
    const PlugInAcquireRecord& record = *GetAcquireRecord();
    const CIntRect rect(record.theRect.left, record.theRect.top, record.theRect.right,
                        record.theRect.bottom);
    const auto* data = static_cast<const std::uint8_t*>(record.data);
    if (record.loPlane == record.hiPlane)
        return PutSinglePlaneRows(object, rect, record.loPlane, data, record.rowBytes,
                                  record.colBytes, rowBuffer);
    return PutMultiPlaneRows(object, rect, record.loPlane, record.hiPlane, data, record.rowBytes,
                             record.colBytes, record.planeBytes, rowBuffer);
}

int CPlugInList::RunAcquire(CPlugInEntry* entry)
{
    if (!entry)
        return TwainAcquire();
    IPlugInHost* host = g_plugInHost.Require();
    if (!host)
        return 0;

    g_run.result = 0;
    g_run.object = nullptr;
    g_run.rowBuffer = nullptr;
    g_run.list = this;
    host->DisableForModal();
    int ok = 1;
    int stopped = 0;
    // A stop at prepare leaves ok set; the answer is whether a document came of the run.
    int opened = 0;
    m_progressOpen = 0;

    HMODULE module = LoadLibraryA(entry->GetModulePath());
    PlugInEntryProc proc = nullptr;
    if (module)
    {
        char name[PIPL_TEXT_SIZE + 16];
        if (entry->GetEntryName()[0])
            std::snprintf(name, sizeof name, "%s", entry->GetEntryName());
        else if (entry->GetEntryIndex() >= 1)
            std::snprintf(name, sizeof name, "ENTRYPOINT%d",
                          static_cast<int>(entry->GetEntryIndex()));
        else
            std::snprintf(name, sizeof name, "ENTRYPOINT");
        // The name stands for the module's entry of the published signature.
        proc = reinterpret_cast<PlugInEntryProc>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }
    if (!proc)
    {
        ok = 0;
    }
    else
    {
        PlugInAcquireRecord* record = GetAcquireRecord();
        g_run.dataWord = 0;
        FillRecord(record, host->GetFrameWindow());

        const std::int16_t prepared = CallModule(proc, ACQUIRE_SELECTOR_PREPARE);
        if (prepared > 0)
            stopped = 1;
        else if (prepared < 0)
            ok = 0;

        bool another = ok && !stopped;
        while (another)
        {
            g_run.object = nullptr;
            bool startFailed = false;
            const std::int16_t started = CallModule(proc, ACQUIRE_SELECTOR_START);
            if (started == 0)
                ok = BeginImage(entry->GetName());
            else if (started > 0)
                stopped = 1;
            else
                startFailed = true;

            while (ok && !stopped && !startFailed && g_run.object)
            {
                const std::int16_t continued = CallModule(proc, ACQUIRE_SELECTOR_CONTINUE);
                if (continued > 0)
                {
                    stopped = 1;
                }
                else if (continued < 0)
                {
                    ShowErrorBox(IDS_ACQUIRE_MODULE_ERROR, static_cast<int>(continued));
                    ok = 0;
                }
                else if (record->data && !StoreRecordBlock(g_run.object, g_run.rowBuffer))
                {
                    if (WasBlockRefused())
                        ShowErrorBox(IDS_ACQUIRE_BAD_BLOCK);
                    ok = 0;
                }
                if (!record->data)
                    break;
            }

            if ((ok && !stopped) || startFailed)
                CallModule(proc, ACQUIRE_SELECTOR_FINISH);
            if (startFailed)
                ok = 0;

            // The progress level closes before the document opens its window.
            CloseProgress(this);
            FreeRowBuffer();
            CObjectLayer* object = g_run.object;
            g_run.object = nullptr;
            if (ok && !stopped && object)
            {
                if (OpenAcquiredDocument(object, GetAcquireResolution()))
                    opened = 1;
                else
                    ok = 0;
            }
            else
            {
                delete object;
                ok = 0;
            }
            another = ok && !stopped && record->acquireAgain;
        }
    }

    if (module)
        FreeLibrary(module);
    CloseProgress(this);
    FreeRowBuffer();
    delete g_run.object;
    g_run.object = nullptr;
    g_run.list = nullptr;
    host->EnableAfterModal();
    return opened;
}

int CPlugInList::BeginImage(const char* menuName)
{
    const PlugInAcquireRecord& record = *GetAcquireRecord();
    int colorMode = 0;
    if (!MapImageMode(&colorMode))
        return 0;
    const int columns = record.imageSize.h;
    const int rows = record.imageSize.v;
    const int planes = record.planes + (m_sourceImageMode == PLUGIN_MODE_INDEXED ? 2 : 0);
    if (columns < MIN_PIXEL_SIZE || columns > MAX_PIXEL_SIZE || rows < MIN_PIXEL_SIZE ||
        rows > MAX_PIXEL_SIZE || record.planes < 1 || planes < GetModeChannelCount(colorMode) ||
        planes > MAX_TILE_CHANNELS)
    {
        ShowErrorBox(IDS_ACQUIRE_BAD_IMAGE_SIZE, columns, rows, static_cast<int>(record.planes));
        return 0;
    }
    char format[256] = "";
    LoadResString(IDS_ACQUIRE_PROGRESS, format, sizeof format);
    char title[512] = "";
    std::snprintf(title, sizeof title, format, menuName);
    if (!BeginAcquiredObject(title, &g_run.object, columns, rows, colorMode, planes))
        return 0;
    const std::size_t bytes =
        static_cast<std::size_t>(std::max<std::int64_t>(columns, record.rowBytes));
    g_run.rowBuffer = static_cast<std::uint8_t*>(MemAlloc(bytes));
    if (!g_run.rowBuffer)
    {
        ReportSystemError();
        return 0;
    }
    return 1;
}
