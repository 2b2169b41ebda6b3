// TWAIN acquisition, the application's side. What this file does:
// - loads the layer's source manager ("TWAIN_32.DLL", entry "DSM_Entry") and opens it with the
//   frame window as parent;
// - Select Source (get default, then the manager's user select);
// - Scan: opens the source, asks for one image, enables it with its own user interface and
//   disables the program's windows until the source is disabled again;
// - offers the main loop's messages to the enabled source and answers its transfer-ready and
//   close-request notifications;
// - the buffered memory transfer into a new object, through the acquire list's row storage,
//   and the new untitled document;
// - closes the source and the manager at exit.
#include "kiln/plugins/twain_acquire.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/plugins/acquire_list.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/resources/string_ids.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// The largest side of an image the editor makes.
constexpr std::int64_t TWAIN_MAX_SIDE = 30000;
// The largest transfer block asked of the memory, whatever size the source prefers.
constexpr TW_UINT32 TWAIN_MAX_BLOCK = 64u << 20;
// TWON_DONTCARE32: the source leaves the size to the application.
constexpr TW_UINT32 TWAIN_DONT_CARE = 0xFFFFFFFFu;

struct CTwainSession
{
    HMODULE library = nullptr;
    DSMENTRYPROC entry = nullptr;
    int managerOpen = 0;
    // The manager keeps the address it was opened with.
    HWND parent = nullptr;
    TW_IDENTITY app{};
    TW_IDENTITY source{};
    int sourceOpen = 0;
    int sourceEnabled = 0;
    // The program's windows are disabled for the source: the bracket is closed exactly once.
    int uiDisabled = 0;
    // The row storage and its progress level during a transfer.
    CPlugInList rows;
};

CTwainSession& Twain()
{
    static CTwainSession session;
    return session;
}

IPlugInHost* Host()
{
    return g_plugInHost.Require();
}

void CopyText(TW_STR32& field, const char* text)
{
    std::memset(field, 0, sizeof(field));
    std::strncpy(field, text, sizeof(field) - 1);
}

void FillAppIdentity(TW_IDENTITY& id)
{
    std::memset(&id, 0, sizeof(id));
    id.Id = 0;
    id.Version.MajorNum = 2;
    id.Version.MinorNum = 0;
    id.Version.Language = 13; // US English
    id.Version.Country = 1;   // USA
    CopyText(id.Version.Info, "Version 2.0");
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 5;
    id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyText(id.Manufacturer, "Brightvale");
    CopyText(id.ProductFamily, "Kiln");
    CopyText(id.ProductName, "Kiln");
}

void FreeTwainLibrary()
{
    CTwainSession& s = Twain();
    if (s.library)
        FreeLibrary(s.library);
    s.library = nullptr;
    s.entry = nullptr;
    s.managerOpen = 0;
}

// The layer's manager is a built-in module; without it, or without its entry, there is no TWAIN.
int LoadTwainLibrary()
{
    CTwainSession& s = Twain();
    s.library = LoadLibraryA("TWAIN_32.DLL");
    if (!s.library)
        return 0;
    // FARPROC is the generic entry type; the export is DSM_Entry's own.
    s.entry = reinterpret_cast<DSMENTRYPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(s.library, "DSM_Entry")));
    if (!s.entry)
    {
        FreeTwainLibrary();
        return 0;
    }
    return 1;
}

void DisableUi()
{
    CTwainSession& s = Twain();
    if (s.uiDisabled)
        return;
    if (IPlugInHost* host = Host())
        host->DisableForModal();
    s.uiDisabled = 1;
}

// The application's flag follows the source's before the menus are refreshed.
void SetSourceEnabled(int flag)
{
    CTwainSession& s = Twain();
    s.sourceEnabled = flag;
    if (IPlugInHost* host = Host())
        host->SetTwainEnabled(flag);
}

void EnableUi()
{
    CTwainSession& s = Twain();
    if (!s.uiDisabled)
        return;
    s.uiDisabled = 0;
    if (IPlugInHost* host = Host())
        host->EnableAfterModal();
}

int OpenTwainSource()
{
    CTwainSession& s = Twain();
    if (CallTwain(&s.app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &s.source) != TWRC_SUCCESS)
        return 0;
    s.sourceOpen = 1;
    return 1;
}

int SetTwainTransferCount()
{
    CTwainSession& s = Twain();
    HGLOBAL block = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
    TW_ONEVALUE* value = block ? static_cast<TW_ONEVALUE*>(GlobalLock(block)) : nullptr;
    if (!value)
    {
        if (block)
            GlobalFree(block);
        ShowErrorBox(IDS_NO_TWAIN);
        return 0;
    }
    value->ItemType = TWTY_INT16;
    value->Item = 1;
    GlobalUnlock(block);
    TW_CAPABILITY capability{};
    capability.Cap = CAP_XFERCOUNT;
    capability.ConType = TWON_ONEVALUE;
    capability.hContainer = block;
    if (CallTwain(&s.app, &s.source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability) !=
        TWRC_SUCCESS)
        ReportTwainStatus(&s.source);
    GlobalFree(block);
    return 1;
}

int CloseTwainDS()
{
    CTwainSession& s = Twain();
    if (CallTwain(&s.app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &s.source) !=
        TWRC_SUCCESS)
    {
        ReportTwainStatus(nullptr);
        return 0;
    }
    s.sourceOpen = 0;
    return 1;
}

int EnableTwainSource()
{
    CTwainSession& s = Twain();
    // A second enable would close the bracket once for two openings.
    if (s.sourceEnabled)
        return 1;
    DisableUi();
    TW_USERINTERFACE ui{};
    ui.ShowUI = 1;
    ui.ModalUI = 0;
    ui.hParent = Host() ? Host()->GetMdiClient() : nullptr;
    if (CallTwain(&s.app, &s.source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) ==
        TWRC_SUCCESS)
    {
        SetSourceEnabled(1);
        return 1;
    }
    // The status is the source's: ask before it is closed.
    ReportTwainStatus(&s.source);
    CloseTwainDS();
    EnableUi();
    return 0;
}

int DisableTwainSource()
{
    CTwainSession& s = Twain();
    TW_USERINTERFACE ui{};
    ui.ShowUI = 1;
    ui.hParent = Host() ? Host()->GetMdiClient() : nullptr;
    if (CallTwain(&s.app, &s.source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) !=
        TWRC_SUCCESS)
    {
        ReportTwainStatus(&s.source);
        return 0;
    }
    return 1;
}

TW_UINT16 EndTransfer()
{
    CTwainSession& s = Twain();
    TW_PENDINGXFERS pending{};
    return CallTwain(&s.app, &s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
}

// The samples and bits per sample kiln reads for each pixel type it takes.
int ExpectedSamples(int pixelType)
{
    switch (pixelType)
    {
    case TWPT_BW:
    case TWPT_GRAY:
        return 1;
    case TWPT_RGB:
    case TWPT_CMY:
        return 3;
    default:
        return 4;
    }
}

// 1 when the image information describes an image kiln can make; else 0 after the message.
int CheckImageInfo(const TW_IMAGEINFO& info)
{
    if (info.ImageWidth < 1 || info.ImageLength < 1 || info.ImageWidth > TWAIN_MAX_SIDE ||
        info.ImageLength > TWAIN_MAX_SIDE ||
        info.SamplesPerPixel != ExpectedSamples(info.PixelType))
    {
        ShowErrorBox(IDS_TWAIN_BAD_IMAGE);
        return 0;
    }
    if (info.BitsPerSample[0] != (info.PixelType == TWPT_BW ? 1 : 8))
    {
        ShowErrorBox(IDS_TWAIN_ONLY_8_BIT);
        return 0;
    }
    return 1;
}

// The block the source prefers when the memory has it, else its minimum; 0 when neither can be
// had. Sizes past the block limit count as refused.
HGLOBAL AllocateTransferBlock(const TW_SETUPMEMXFER& setup, TW_UINT32* size)
{
    const TW_UINT32 sizes[2] = {setup.Preferred, setup.MinBufSize};
    for (TW_UINT32 want : sizes)
    {
        if (want == 0 || want == TWAIN_DONT_CARE || want > TWAIN_MAX_BLOCK)
            continue;
        if (HGLOBAL block = GlobalAlloc(GHND, want))
        {
            *size = want;
            return block;
        }
    }
    return nullptr;
}

void CloseProgress()
{
    CTwainSession& s = Twain();
    if (s.rows.IsProgressOpen())
    {
        EndProgress();
        s.rows.SetProgressOpen(0);
    }
}

// One block into the object; 0 when it could not be stored.
int StoreBlock(CObjectLayer* object, const TW_IMAGEINFO& info, const TW_IMAGEMEMXFER& block,
               TW_UINT32 memoryLength, std::int64_t rowsReceived, const std::uint8_t* memory,
               std::uint8_t* rowBuffer)
{
    CTwainSession& s = Twain();
    if (block.Compression != 0)
        return 0;
    TwainBlockPlace place;
    if (!PlaceTwainBlock(info, block, memoryLength, rowsReceived, &place))
        return 0;
    if (place.rect.right <= place.rect.left || place.rect.bottom <= place.rect.top)
        return 1;
    const auto rowBytes = static_cast<std::int32_t>(block.BytesPerRow);
    if (info.Planar)
        return s.rows.PutSinglePlaneRows(object, place.rect, place.plane, memory, rowBytes, 1,
                                         rowBuffer);
    return s.rows.PutMultiPlaneRows(object, place.rect, 0, info.SamplesPerPixel - 1, memory,
                                    rowBytes, info.SamplesPerPixel, 1, rowBuffer);
}

} // namespace

const TW_IDENTITY& GetTwainAppIdentity()
{
    return Twain().app;
}

TW_UINT16 CallTwain(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group,
                    TW_UINT16 argumentType, TW_UINT16 message, TW_MEMREF data)
{
    DSMENTRYPROC entry = Twain().entry;
    if (!entry)
        return TWRC_FAILURE;
    return entry(origin, destination, group, argumentType, message, data);
}

void ReportTwainStatus(pTW_IDENTITY destination)
{
    CTwainSession& s = Twain();
    TW_STATUS status{};
    // A status that cannot be had is the general failure.
    if (CallTwain(&s.app, destination, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
        status.ConditionCode = TWCC_BUMMER;
    // The one condition a user can act on is named: a machine without a scanner.
    ShowErrorBox(status.ConditionCode == TWCC_NODS ? IDS_TWAIN_NO_SOURCE : IDS_TWAIN_ERROR,
                 static_cast<unsigned>(status.ConditionCode));
}

int InitTwain()
{
    CTwainSession& s = Twain();
    if (s.library)
        FreeTwainLibrary();
    std::memset(&s.app, 0, sizeof(s.app));
    std::memset(&s.source, 0, sizeof(s.source));
    s.sourceOpen = 0;
    s.sourceEnabled = 0;
    if (!LoadTwainLibrary())
        return 0;
    FillAppIdentity(s.app);
    s.parent = Host() ? Host()->GetFrameWindow() : nullptr;
    // A manager that would not open cannot serve a command: TWAIN counts as not available.
    if (CallTwain(&s.app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &s.parent) != TWRC_SUCCESS)
    {
        FreeTwainLibrary();
        return 0;
    }
    s.managerOpen = 1;
    return 0;
}

int SelectTwainSource()
{
    CTwainSession& s = Twain();
    if (!s.entry)
    {
        ShowErrorBox(IDS_NO_TWAIN);
        return 0;
    }
    s.source.Id = 0;
    s.source.ProductName[0] = 0;
    CallTwain(&s.app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &s.source);
    const TW_UINT16 rc =
        CallTwain(&s.app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &s.source);
    if (rc == TWRC_FAILURE)
        ReportTwainStatus(nullptr);
    return rc == TWRC_SUCCESS;
}

int TwainAcquire()
{
    CTwainSession& s = Twain();
    if (!s.entry)
    {
        ShowErrorBox(IDS_NO_TWAIN);
        return 0;
    }
    if (!s.sourceOpen)
    {
        if (!OpenTwainSource())
            return 0;
        if (!SetTwainTransferCount())
        {
            CloseTwainDS();
            return 0;
        }
    }
    return EnableTwainSource();
}

int IsTwainSourceEnabled()
{
    return Twain().sourceEnabled;
}

int ProcessTwainEvent(MSG* message)
{
    CTwainSession& s = Twain();
    if (!s.sourceEnabled || !s.entry || !message)
        return 1;
    TW_EVENT event{};
    event.pEvent = message;
    event.TWMessage = MSG_NULL;
    const TW_UINT16 rc =
        CallTwain(&s.app, &s.source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    if (event.TWMessage == MSG_XFERREADY)
        TransferTwainImage();
    else if (event.TWMessage == MSG_CLOSEDSREQ)
        CloseTwainSource();
    // TWRC_DSEVENT (4) marks the source's own messages; TWRC_NOTDSEVENT (5) the program's.
    return rc == TWRC_DSEVENT ? 0 : 1;
}

int MapTwainPixelType(int pixelType, int* imageMode, int* colorMode)
{
    switch (pixelType)
    {
    case TWPT_BW:
        *imageMode = 0;
        *colorMode = COLOR_MODE_GRAY;
        return 1;
    case TWPT_GRAY:
        *imageMode = 1;
        *colorMode = COLOR_MODE_GRAY;
        return 1;
    case TWPT_RGB:
        *imageMode = 3;
        *colorMode = COLOR_MODE_RGB;
        return 1;
    case TWPT_CMY:
    case TWPT_CMYK:
        *imageMode = 4;
        *colorMode = COLOR_MODE_CMYK;
        return 1;
    case TWPT_PALETTE:
        ShowErrorBox(IDS_TWAIN_NO_PALETTE);
        return 0;
    case TWPT_YUV:
        ShowErrorBox(IDS_TWAIN_NO_YUV);
        return 0;
    case TWPT_YUVK:
        ShowErrorBox(IDS_TWAIN_NO_YUVK);
        return 0;
    case TWPT_CIEXYZ:
        ShowErrorBox(IDS_TWAIN_NO_CIEXYZ);
        return 0;
    default:
        return 0;
    }
}

int PlaceTwainBlock(const TW_IMAGEINFO& info, const TW_IMAGEMEMXFER& block,
                    std::uint64_t memoryLength, std::int64_t rowsReceived, TwainBlockPlace* place)
{
    *place = TwainBlockPlace{};
    const std::int64_t width = info.ImageWidth;
    const std::int64_t height = info.ImageLength;
    const std::int64_t samples = info.SamplesPerPixel;
    if (width < 1 || height < 1 || samples < 1 || block.BytesPerRow == 0 || rowsReceived < 0)
        return 0;
    if (info.Planar)
    {
        const std::int64_t plane = rowsReceived / height;
        if (plane >= samples)
            return 0;
        place->plane = static_cast<int>(plane);
    }
    const std::uint64_t bytesPerRow = block.BytesPerRow;
    const std::int64_t left = block.XOffset;
    const std::int64_t top = block.YOffset;
    // Only the rows the block's memory holds.
    const std::int64_t rows =
        std::min<std::int64_t>(block.Rows, static_cast<std::int64_t>(memoryLength / bytesPerRow));
    if (left >= width || top >= height || rows <= 0)
        return 1;
    // The columns a row's bytes cover.
    std::int64_t covered = static_cast<std::int64_t>(bytesPerRow);
    if (info.PixelType == TWPT_BW)
        covered *= 8;
    else if (!info.Planar)
        covered /= samples;
    std::int64_t columns = width - left;
    if (block.Columns > 0)
        columns = std::min<std::int64_t>(columns, block.Columns);
    columns = std::min(columns, covered);
    if (columns <= 0)
        return 1;
    place->rect = CIntRect(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                           static_cast<std::int32_t>(left + columns),
                           static_cast<std::int32_t>(std::min(top + rows, height)));
    return 1;
}

int TransferTwainImage()
{
    CTwainSession& s = Twain();
    if (!s.sourceOpen)
        return 0;
    TW_IMAGEINFO info{};
    int imageMode = 0;
    int colorMode = 0;
    CObjectLayer* object = nullptr;
    // Any end before the transfer leaves the source with its image pending: it is closed so
    // that the program's windows come back.
    if (CallTwain(&s.app, &s.source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS ||
        !MapTwainPixelType(info.PixelType, &imageMode, &colorMode) || !CheckImageInfo(info))
    {
        CloseTwainSource();
        return 0;
    }
    s.rows.SetImageMode(imageMode);
    // CMY comes into a CMYK object, whose black stays empty.
    const int planes = std::max<int>(info.SamplesPerPixel, GetModeChannelCount(colorMode));
    if (!s.rows.BeginAcquiredObject("Doing acquire...", &object, info.ImageWidth, info.ImageLength,
                                    colorMode, planes))
    {
        CloseProgress();
        CloseTwainSource();
        return 0;
    }

    int ok = 1;
    int cancelled = 0;
    TW_SETUPMEMXFER setup{};
    HGLOBAL block = nullptr;
    TW_UINT32 blockSize = 0;
    std::uint8_t* memory = nullptr;
    std::uint8_t* rowBuffer = nullptr;
    if (CallTwain(&s.app, &s.source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) != TWRC_SUCCESS)
    {
        ReportTwainStatus(&s.source);
        ok = 0;
    }
    else if (!(block = AllocateTransferBlock(setup, &blockSize)) ||
             !(memory = static_cast<std::uint8_t*>(GlobalLock(block))) ||
             !(rowBuffer = new (std::nothrow) std::uint8_t[info.ImageWidth]))
    {
        ok = 0;
    }
    if (!ok)
        CloseTwainSource();

    std::int64_t rowsReceived = 0;
    TW_UINT16 rc = TWRC_SUCCESS;
    while (ok && !cancelled && rc == TWRC_SUCCESS)
    {
        std::memset(rowBuffer, 0, static_cast<std::size_t>(info.ImageWidth));
        TW_IMAGEMEMXFER transfer{};
        transfer.Compression = 0;
        transfer.Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
        transfer.Memory.Length = blockSize;
        transfer.Memory.TheMem = memory;
        rc = CallTwain(&s.app, &s.source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &transfer);
        switch (rc)
        {
        case TWRC_SUCCESS:
            if (!StoreBlock(object, info, transfer, blockSize, rowsReceived, memory, rowBuffer))
                ok = 0;
            rowsReceived += transfer.Rows;
            break;
        case TWRC_XFERDONE:
            if (!StoreBlock(object, info, transfer, blockSize, rowsReceived, memory, rowBuffer))
                ok = 0;
            if (EndTransfer() != TWRC_SUCCESS)
                ok = 0;
            CloseTwainSource();
            break;
        case TWRC_CANCEL:
            EndTransfer();
            cancelled = 1;
            break;
        default:
            // A failed transfer is never a finished image, whatever the end says.
            ReportTwainStatus(&s.source);
            EndTransfer();
            ok = 0;
            break;
        }
        if (!ok && rc == TWRC_SUCCESS)
        {
            // A block that could not be stored ends the transfer here.
            EndTransfer();
            CloseTwainSource();
        }
        else if (ok && rc == TWRC_SUCCESS && PollUserCancel())
        {
            EndTransfer();
            cancelled = 1;
            CloseTwainSource();
        }
    }

    delete[] rowBuffer;
    if (block)
    {
        if (memory)
            GlobalUnlock(block);
        GlobalFree(block);
    }
    CloseProgress();
    if (ok && !cancelled)
    {
        double ppi = info.XResolution.Whole + info.XResolution.Frac / 65536.0;
        // A source that gives no resolution gets the screen's.
        if (ppi <= 0)
            ppi = 72.0;
        return s.rows.OpenAcquiredDocument(object, ppi);
    }
    delete object;
    return 0;
}

int CloseTwainSource()
{
    CTwainSession& s = Twain();
    if (!s.sourceOpen)
    {
        if (s.sourceEnabled)
            SetSourceEnabled(0);
        EnableUi();
        return 1;
    }
    TW_PENDINGXFERS pending{};
    CallTwain(&s.app, &s.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
    int stillEnabled = s.sourceEnabled;
    if (s.sourceEnabled && DisableTwainSource())
        stillEnabled = 0;
    const int closed = CloseTwainDS();
    // A closed source is no longer enabled, whatever the disable said.
    if (closed)
        stillEnabled = 0;
    if (s.sourceEnabled && !stillEnabled)
        SetSourceEnabled(0);
    EnableUi();
    return closed;
}

int ShutdownTwain()
{
    CTwainSession& s = Twain();
    int result = 1;
    if (s.sourceOpen)
        CloseTwainSource();
    if (s.entry && s.managerOpen)
    {
        if (CallTwain(&s.app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &s.parent) !=
            TWRC_SUCCESS)
        {
            ReportTwainStatus(nullptr);
            result = 0;
        }
    }
    FreeTwainLibrary();
    // The manager is gone and its sources with it.
    s.sourceOpen = 0;
    if (s.sourceEnabled)
        SetSourceEnabled(0);
    EnableUi();
    return result;
}
