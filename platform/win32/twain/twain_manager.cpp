// The source manager: DSM_Entry, the session's states 1 to 7 and the triplets of a scan by
// buffered memory transfer.
//
// One application session and one open source at a time, on the application's thread. The
// source's notifications are posted messages (see win32_twain.h); nothing calls back.
//
// States: 2 manager loaded, 3 manager open, 4 source open, 5 source enabled, 6 transfer ready,
// 7 transferring.
#include <algorithm>
#include <cstring>

#include "platform/win32/twain/twain_internal.h"

namespace w32::twain
{

namespace
{

constexpr TW_UINT32 FIRST_SOURCE_ID = 100;

struct CListedSource
{
    TW_IDENTITY identity{};
    int synthetic = -1;   // index in SyntheticSources(), or -1
    std::string saneName; // SANE's device name
};

void CopyName(TW_STR32 field, const std::string& text)
{
    std::memset(field, 0, sizeof(TW_STR32));
    size_t n = std::min(text.size(), sizeof(TW_STR32) - 1);
    // Never half a UTF-8 character.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, text.data(), n);
}

std::string NameOf(const TW_STR32 field)
{
    return std::string(field, strnlen(field, sizeof(TW_STR32)));
}

class CTwainManager : public ISourceDialogOwner
{
public:
    TW_UINT16 Entry(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 group, TW_UINT16 dat,
                    TW_UINT16 msg, TW_MEMREF data);

    HWND Dialog() const { return m_dialog && IsWindow(m_dialog) ? m_dialog : nullptr; }

    // ISourceDialogOwner
    void OnScan(HWND dialog, int mode, double resolution) override;
    void OnCancel(HWND dialog) override;

private:
    TW_UINT16 Fail(bool toSource, TW_UINT16 condition)
    {
        (toSource ? m_sourceCondition : m_managerCondition) = condition;
        return TWRC_FAILURE;
    }
    TW_UINT16 Succeed(bool toSource, TW_UINT16 rc = TWRC_SUCCESS)
    {
        (toSource ? m_sourceCondition : m_managerCondition) = TWCC_SUCCESS;
        return rc;
    }

    TW_UINT16 Manager(pTW_IDENTITY origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 Source(TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 Status(pTW_IDENTITY dest, TW_MEMREF data);

    void ListSources();
    int DefaultSource() const;
    int FindSource(const TW_IDENTITY& wanted) const;
    TW_UINT16 OpenSource(TW_IDENTITY* identity);
    void CloseSource();
    TW_UINT16 Enable(TW_USERINTERFACE* ui);
    void Disable();
    TW_UINT16 ProcessEvent(TW_EVENT* event);
    TW_UINT16 SetCapability(TW_CAPABILITY* capability);
    TW_UINT16 MemoryTransfer(TW_IMAGEMEMXFER* transfer);
    TW_UINT16 EndTransfer(TW_PENDINGXFERS* pending);
    void Notify(TW_UINT16 message);
    void BackToEnabled();

    int m_state = 2;
    TW_IDENTITY m_application{};
    HWND m_applicationWindow = nullptr;
    TW_UINT32 m_nextApplicationId = 1;
    TW_UINT16 m_managerCondition = TWCC_SUCCESS;
    TW_UINT16 m_sourceCondition = TWCC_SUCCESS;

    std::vector<CListedSource> m_sources;
    bool m_listed = false;
    std::vector<std::string> m_saneIds; // device names by Id - FIRST_SOURCE_ID - 1000
    TW_UINT32 m_chosenId = 0;

    // The open source.
    std::unique_ptr<ITwainSource> m_source;
    TW_IDENTITY m_sourceIdentity{};
    TW_INT16 m_transferCount = -1;
    bool m_showUI = false;
    HWND m_parent = nullptr;
    HWND m_dialog = nullptr;
    UINT m_notifyMessage = 0;
    std::vector<TW_UINT16> m_notifications; // posted, not yet taken by MSG_PROCESSEVENT

    // The image of the transfer.
    CTwainImage m_image;
    bool m_haveImage = false;
    std::size_t m_rowsSent = 0;
    bool m_transferDone = false;
};

CTwainManager& Manager()
{
    static CTwainManager manager;
    return manager;
}

// ---------------------------------------------------------------------------------------------
// Sources

void CTwainManager::ListSources()
{
    std::vector<CListedSource> sources;
    const auto& synthetic = SyntheticSources();
    for (size_t i = 0; i < synthetic.size(); ++i)
    {
        CListedSource s;
        s.synthetic = static_cast<int>(i);
        s.identity.Id = FIRST_SOURCE_ID + static_cast<TW_UINT32>(i);
        CopyName(s.identity.Manufacturer, "Test");
        CopyName(s.identity.ProductFamily, "Synthetic");
        CopyName(s.identity.ProductName, synthetic[i]->productName);
        sources.push_back(s);
    }
    for (const CSaneDevice& device : SaneDevices())
    {
        CListedSource s;
        s.saneName = device.name;
        auto known = std::find(m_saneIds.begin(), m_saneIds.end(), device.name);
        if (known == m_saneIds.end())
            known = m_saneIds.insert(m_saneIds.end(), device.name);
        s.identity.Id = FIRST_SOURCE_ID + 1000 + static_cast<TW_UINT32>(known - m_saneIds.begin());
        CopyName(s.identity.Manufacturer, device.vendor);
        CopyName(s.identity.ProductFamily, device.model);
        std::string product =
            device.model.empty() ? device.name : device.model + " (" + device.name + ")";
        if (product.size() > sizeof(TW_STR32) - 1)
            product = device.name;
        CopyName(s.identity.ProductName, product);
        sources.push_back(s);
    }
    for (CListedSource& s : sources)
    {
        TW_IDENTITY& id = s.identity;
        id.Version.MajorNum = 1;
        id.Version.MinorNum = 0;
        id.Version.Language = 13;
        id.Version.Country = 1;
        CopyName(id.Version.Info, s.synthetic >= 0 ? "Synthetic source" : "SANE source");
        id.ProtocolMajor = 1;
        id.ProtocolMinor = 9;
        id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    }
    m_sources = std::move(sources);
    m_listed = true;
}

int CTwainManager::DefaultSource() const
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].identity.Id == m_chosenId)
            return static_cast<int>(i);
    return m_sources.empty() ? -1 : 0;
}

int CTwainManager::FindSource(const TW_IDENTITY& wanted) const
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (wanted.Id != 0 && m_sources[i].identity.Id == wanted.Id)
            return static_cast<int>(i);
    std::string name = NameOf(wanted.ProductName);
    if (!name.empty())
    {
        for (size_t i = 0; i < m_sources.size(); ++i)
            if (NameOf(m_sources[i].identity.ProductName) == name)
                return static_cast<int>(i);
        return -1;
    }
    return wanted.Id != 0 ? -1 : DefaultSource();
}

TW_UINT16 CTwainManager::OpenSource(TW_IDENTITY* identity)
{
    if (!m_listed)
        ListSources();
    int index = FindSource(*identity);
    if (index < 0)
        return Fail(false, TWCC_NODS);
    const CListedSource& listed = m_sources[static_cast<size_t>(index)];
    std::unique_ptr<ITwainSource> source;
    if (listed.synthetic >= 0)
    {
        if (static_cast<size_t>(listed.synthetic) >= SyntheticSources().size())
            return Fail(false, TWCC_NODS);
        source = OpenSyntheticSource(*SyntheticSources()[static_cast<size_t>(listed.synthetic)]);
    }
    else
    {
        std::string error;
        source = OpenSaneSource(listed.saneName, &error);
        if (!source)
            return Fail(false, TWCC_OPERATIONERROR);
    }
    m_source = std::move(source);
    m_sourceIdentity = listed.identity;
    *identity = listed.identity;
    m_transferCount = -1;
    m_sourceCondition = TWCC_SUCCESS;
    m_state = 4;
    return Succeed(false);
}

void CTwainManager::CloseSource()
{
    if (m_dialog && IsWindow(m_dialog))
        DestroyWindow(m_dialog);
    m_dialog = nullptr;
    m_source.reset();
    m_haveImage = false;
    m_image = CTwainImage();
    m_notifications.clear();
    m_state = 3;
}

// ---------------------------------------------------------------------------------------------
// Enabling, the dialog and notifications

void CTwainManager::Notify(TW_UINT16 message)
{
    m_notifications.push_back(message);
    // Without a parent window the message goes to the thread's queue.
    HWND target = m_parent && IsWindow(m_parent) ? m_parent : nullptr;
    PostMessageA(target, m_notifyMessage, m_sourceIdentity.Id, message);
}

TW_UINT16 CTwainManager::Enable(TW_USERINTERFACE* ui)
{
    if (ui->hParent && !IsWindow(static_cast<HWND>(ui->hParent)))
        return Fail(true, TWCC_BADVALUE);
    if (!m_notifyMessage)
        m_notifyMessage = RegisterWindowMessageA("TWAIN source notification");
    m_parent = static_cast<HWND>(ui->hParent);
    m_showUI = ui->ShowUI != 0;
    m_notifications.clear();
    m_haveImage = false;
    if (m_showUI)
    {
        HWND dialog =
            CreateSourceDialog(m_parent, NameOf(m_sourceIdentity.ProductName), *m_source, this);
        if (!dialog)
            return Fail(true, TWCC_LOWMEMORY);
        m_dialog = dialog;
        m_state = 5;
        return Succeed(true);
    }
    CTwainImage image;
    std::string error;
    if (!m_source->Scan(m_source->CurrentMode(), m_source->CurrentResolution(), &image, &error))
        return Fail(true, TWCC_OPERATIONERROR);
    m_image = std::move(image);
    m_haveImage = true;
    m_state = 5;
    Notify(MSG_XFERREADY);
    return Succeed(true);
}

void CTwainManager::Disable()
{
    if (m_dialog && IsWindow(m_dialog))
        DestroyWindow(m_dialog);
    m_dialog = nullptr;
    m_notifications.clear();
    m_haveImage = false;
    m_state = 4;
}

void CTwainManager::OnScan(HWND dialog, int mode, double resolution)
{
    // A Scan while an image waits for its transfer would replace it under the application.
    if (dialog != m_dialog || m_state != 5 || m_haveImage || !m_notifications.empty())
        return;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    CTwainImage image;
    std::string error;
    bool scanned = m_source->Scan(mode, resolution, &image, &error);
    SetCursor(previous);
    if (!scanned)
    {
        MessageBoxA(dialog, error.c_str(), NameOf(m_sourceIdentity.ProductName).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_image = std::move(image);
    m_haveImage = true;
    EnableWindow(dialog, FALSE);
    Notify(MSG_XFERREADY);
}

void CTwainManager::OnCancel(HWND dialog)
{
    if (dialog != m_dialog || m_state != 5)
        return;
    ShowWindow(dialog, SW_HIDE);
    Notify(MSG_CLOSEDSREQ);
}

// After the transfer (or its refusal): back to state 5, ready for another scan.
void CTwainManager::BackToEnabled()
{
    m_haveImage = false;
    m_image = CTwainImage();
    m_rowsSent = 0;
    m_transferDone = false;
    m_state = 5;
    if (m_showUI)
    {
        if (m_dialog && IsWindow(m_dialog))
            EnableWindow(m_dialog, TRUE);
    }
    else
        Notify(MSG_CLOSEDSREQ);
}

TW_UINT16 CTwainManager::ProcessEvent(TW_EVENT* event)
{
    event->TWMessage = MSG_NULL;
    auto* message = static_cast<MSG*>(event->pEvent);
    if (!message)
        return Fail(true, TWCC_BADVALUE);
    m_sourceCondition = TWCC_SUCCESS;
    if (m_notifyMessage && message->message == m_notifyMessage)
    {
        // A stale notification of an earlier session is still the manager's own.
        if (message->wParam == m_sourceIdentity.Id && !m_notifications.empty())
        {
            TW_UINT16 note = m_notifications.front();
            m_notifications.erase(m_notifications.begin());
            if (note == MSG_XFERREADY && m_state == 5 && m_haveImage)
            {
                m_rowsSent = 0;
                m_transferDone = false;
                m_state = 6;
                event->TWMessage = MSG_XFERREADY;
            }
            else if (note == MSG_CLOSEDSREQ)
                event->TWMessage = MSG_CLOSEDSREQ;
        }
        return TWRC_DSEVENT;
    }
    HWND dialog = Dialog();
    if (dialog && IsDialogMessageA(dialog, message))
        return TWRC_DSEVENT;
    return TWRC_NOTDSEVENT;
}

// ---------------------------------------------------------------------------------------------
// Capabilities and transfers

TW_UINT16 CTwainManager::SetCapability(TW_CAPABILITY* capability)
{
    if (capability->Cap != CAP_XFERCOUNT)
        return Fail(true, TWCC_CAPUNSUPPORTED);
    if (capability->ConType != TWON_ONEVALUE || !capability->hContainer)
        return Fail(true, TWCC_BADVALUE);
    HGLOBAL container = static_cast<HGLOBAL>(capability->hContainer);
    if (GlobalSize(container) < sizeof(TW_ONEVALUE))
        return Fail(true, TWCC_BADVALUE);
    auto* value = static_cast<TW_ONEVALUE*>(GlobalLock(container));
    if (!value)
        return Fail(true, TWCC_BADVALUE);
    TW_UINT16 type = value->ItemType;
    auto count = static_cast<TW_INT16>(value->Item & 0xFFFF);
    GlobalUnlock(container);
    if (type != TWTY_INT16 || (count < 1 && count != -1))
        return Fail(true, TWCC_BADVALUE);
    m_transferCount = count;
    return Succeed(true);
}

TW_UINT16 CTwainManager::MemoryTransfer(TW_IMAGEMEMXFER* transfer)
{
    if (m_transferDone)
        return Fail(true, TWCC_SEQERROR);
    const TW_MEMORY& memory = transfer->Memory;
    const std::uint32_t rowBytes = m_image.bytesPerRow;
    if ((memory.Flags & (TWMF_APPOWNS | TWMF_POINTER)) != (TWMF_APPOWNS | TWMF_POINTER) ||
        !memory.TheMem || memory.Length < rowBytes || rowBytes == 0)
        return Fail(true, TWCC_BADVALUE);
    // A block inside a global memory block must lie within it.
    if (HGLOBAL block = GlobalHandle(memory.TheMem))
    {
        if (memory.Length > GlobalSize(block))
            return Fail(true, TWCC_BADVALUE);
    }
    const std::size_t height = static_cast<std::size_t>(m_image.height);
    const std::size_t rowInPlane = m_rowsSent % height;
    std::size_t rows = std::min<std::size_t>(memory.Length / rowBytes, height - rowInPlane);
    if (m_source->RowsPerBlock() > 0)
        rows = std::min<std::size_t>(rows, static_cast<std::size_t>(m_source->RowsPerBlock()));
    std::memcpy(memory.TheMem, m_image.data.data() + m_rowsSent * rowBytes, rows * rowBytes);
    transfer->Compression = 0;
    transfer->BytesPerRow = rowBytes;
    transfer->Columns = static_cast<TW_UINT32>(m_image.width);
    transfer->Rows = static_cast<TW_UINT32>(rows);
    transfer->XOffset = 0;
    transfer->YOffset = static_cast<TW_UINT32>(rowInPlane);
    transfer->BytesWritten = static_cast<TW_UINT32>(rows * rowBytes);
    m_rowsSent += rows;
    m_state = 7;
    if (m_rowsSent >= m_image.TotalRows())
    {
        m_transferDone = true;
        return Succeed(true, TWRC_XFERDONE);
    }
    return Succeed(true);
}

TW_UINT16 CTwainManager::EndTransfer(TW_PENDINGXFERS* pending)
{
    // One image per scan: nothing is left pending.
    pending->Count = 0;
    pending->EOJ = 0;
    BackToEnabled();
    return Succeed(true);
}

// ---------------------------------------------------------------------------------------------
// The triplets

TW_UINT16 CTwainManager::Status(pTW_IDENTITY dest, TW_MEMREF data)
{
    bool toSource = dest != nullptr;
    if (toSource && (m_state < 4 || dest->Id != m_sourceIdentity.Id))
        return Fail(false, m_state < 4 ? TWCC_SEQERROR : TWCC_BADDEST);
    if (!data)
        return Fail(toSource, TWCC_BADVALUE);
    auto* status = static_cast<TW_STATUS*>(data);
    status->ConditionCode = toSource ? m_sourceCondition : m_managerCondition;
    status->Reserved = 0;
    return TWRC_SUCCESS;
}

TW_UINT16 CTwainManager::Manager(pTW_IDENTITY origin, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (dat == DAT_PARENT && msg == MSG_OPENDSM)
    {
        if (m_state != 2)
            return Fail(false, TWCC_SEQERROR);
        auto* window = static_cast<HWND*>(data);
        if (!window || (*window && !IsWindow(*window)))
            return Fail(false, TWCC_BADVALUE);
        m_application = *origin;
        m_application.Id = m_nextApplicationId++;
        origin->Id = m_application.Id;
        m_applicationWindow = *window;
        m_listed = false;
        m_state = 3;
        return Succeed(false);
    }
    if (m_state < 3)
        return Fail(false, TWCC_SEQERROR);
    if (dat == DAT_PARENT && msg == MSG_CLOSEDSM)
    {
        if (m_state != 3)
            return Fail(false, TWCC_SEQERROR);
        if (!data)
            return Fail(false, TWCC_BADVALUE);
        StopSane();
        m_sources.clear();
        m_listed = false;
        m_application = TW_IDENTITY{};
        m_applicationWindow = nullptr;
        m_state = 2;
        return Succeed(false);
    }
    auto* identity = static_cast<TW_IDENTITY*>(data);
    if (dat == DAT_IDENTITY && msg == MSG_GETDEFAULT)
    {
        if (!identity)
            return Fail(false, TWCC_BADVALUE);
        if (!m_listed)
            ListSources();
        int index = DefaultSource();
        if (index < 0)
            return Fail(false, TWCC_NODS);
        *identity = m_sources[static_cast<size_t>(index)].identity;
        return Succeed(false);
    }
    if (dat == DAT_IDENTITY && msg == MSG_USERSELECT)
    {
        if (!identity)
            return Fail(false, TWCC_BADVALUE);
        ListSources();
        if (m_sources.empty())
            return Fail(false, TWCC_NODS);
        int initial = FindSource(*identity);
        if (initial < 0)
            initial = DefaultSource();
        std::vector<std::string> names;
        for (const CListedSource& s : m_sources)
            names.push_back(NameOf(s.identity.ProductName));
        HWND owner =
            m_applicationWindow && IsWindow(m_applicationWindow) ? m_applicationWindow : nullptr;
        int chosen = RunSelectSourceDialog(owner, names, initial);
        if (chosen < 0)
            return Succeed(false, TWRC_CANCEL);
        *identity = m_sources[static_cast<size_t>(chosen)].identity;
        m_chosenId = identity->Id;
        return Succeed(false);
    }
    if (dat == DAT_IDENTITY && msg == MSG_OPENDS)
    {
        if (!identity)
            return Fail(false, TWCC_BADVALUE);
        if (m_state != 3)
            return Fail(false, m_state >= 4 ? TWCC_MAXCONNECTIONS : TWCC_SEQERROR);
        return OpenSource(identity);
    }
    if (dat == DAT_IDENTITY && msg == MSG_CLOSEDS)
    {
        if (!identity)
            return Fail(false, TWCC_BADVALUE);
        if (m_state != 4)
            return Fail(false, TWCC_SEQERROR);
        if (identity->Id != m_sourceIdentity.Id)
            return Fail(false, TWCC_BADDEST);
        CloseSource();
        return Succeed(false);
    }
    return Fail(false, TWCC_BADPROTOCOL);
}

TW_UINT16 CTwainManager::Source(TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    auto inStates = [this](int low, int high) { return m_state >= low && m_state <= high; };
    if (group == DG_CONTROL && dat == DAT_CAPABILITY && msg == MSG_SET)
    {
        if (!inStates(4, 4))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        return SetCapability(static_cast<TW_CAPABILITY*>(data));
    }
    if (group == DG_CONTROL && dat == DAT_USERINTERFACE && msg == MSG_ENABLEDS)
    {
        if (!inStates(4, 4))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        return Enable(static_cast<TW_USERINTERFACE*>(data));
    }
    if (group == DG_CONTROL && dat == DAT_USERINTERFACE && msg == MSG_DISABLEDS)
    {
        if (!inStates(5, 5))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        Disable();
        return Succeed(true);
    }
    if (group == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT)
    {
        if (!inStates(5, 7))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        return ProcessEvent(static_cast<TW_EVENT*>(data));
    }
    if (group == DG_CONTROL && dat == DAT_PENDINGXFERS && (msg == MSG_ENDXFER || msg == MSG_RESET))
    {
        if (msg == MSG_ENDXFER ? !inStates(6, 7) : !inStates(6, 6))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        return EndTransfer(static_cast<TW_PENDINGXFERS*>(data));
    }
    if (group == DG_CONTROL && dat == DAT_SETUPMEMXFER && msg == MSG_GET)
    {
        if (!inStates(4, 6))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        std::uint32_t row = m_haveImage ? m_image.bytesPerRow : m_source->NominalBytesPerRow();
        if (row == 0)
            return Fail(true, TWCC_OPERATIONERROR);
        auto* setup = static_cast<TW_SETUPMEMXFER*>(data);
        std::uint32_t preferred = m_haveImage ? m_source->PreferredSize(m_image) : row;
        preferred = std::max(preferred, row);
        std::uint64_t plane = m_haveImage ? std::uint64_t(row) * m_image.height : row;
        setup->MinBufSize = row;
        setup->Preferred = preferred;
        setup->MaxBufSize = static_cast<TW_UINT32>(
            std::min<std::uint64_t>(std::max<std::uint64_t>(preferred, plane), 0xFFFFFFFFu));
        return Succeed(true);
    }
    if (group == DG_IMAGE && dat == DAT_IMAGEINFO && msg == MSG_GET)
    {
        if (!inStates(6, 7))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        auto* info = static_cast<TW_IMAGEINFO*>(data);
        std::memset(info, 0, sizeof(*info));
        info->XResolution = m_image.xResolution;
        info->YResolution = m_image.yResolution;
        info->ImageWidth = m_image.width;
        info->ImageLength = m_image.height;
        info->SamplesPerPixel = static_cast<TW_INT16>(m_image.samples);
        for (int s = 0; s < m_image.samples && s < 8; ++s)
            info->BitsPerSample[s] = static_cast<TW_INT16>(m_image.bitsPerSample);
        info->BitsPerPixel = static_cast<TW_INT16>(m_image.samples * m_image.bitsPerSample);
        info->Planar = m_image.planar ? 1 : 0;
        info->PixelType = static_cast<TW_INT16>(m_image.pixelType);
        info->Compression = 0;
        return Succeed(true);
    }
    if (group == DG_IMAGE && dat == DAT_IMAGEMEMXFER && msg == MSG_GET)
    {
        if (!inStates(6, 7))
            return Fail(true, TWCC_SEQERROR);
        if (!data)
            return Fail(true, TWCC_BADVALUE);
        return MemoryTransfer(static_cast<TW_IMAGEMEMXFER*>(data));
    }
    return Fail(true, TWCC_BADPROTOCOL);
}

TW_UINT16 CTwainManager::Entry(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 group,
                               TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (!origin)
        return Fail(false, TWCC_BADVALUE);
    if (group == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET)
        return Status(dest, data);
    if (m_state >= 3 && !(dat == DAT_PARENT && msg == MSG_OPENDSM) &&
        origin->Id != m_application.Id)
        return Fail(false, TWCC_BADVALUE);
    bool toManager = group == DG_CONTROL && (dat == DAT_PARENT || dat == DAT_IDENTITY);
    if (toManager)
        return Manager(origin, dat, msg, data);
    if (group != DG_CONTROL && group != DG_IMAGE)
        return Fail(dest != nullptr && m_state >= 4, TWCC_BADPROTOCOL);
    if (m_state < 4)
        return Fail(false, TWCC_SEQERROR);
    if (!dest || dest->Id != m_sourceIdentity.Id)
        return Fail(false, TWCC_BADDEST);
    return Source(group, dat, msg, data);
}

} // namespace

} // namespace w32::twain

extern "C" TW_UINT16 WINAPI DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG,
                                      TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    return w32::twain::Manager().Entry(pOrigin, pDest, DG, DAT, MSG, pData);
}

namespace w32
{

void RegisterTwainSourceManager()
{
    static const ModuleExport exports[] = {
        {"DSM_Entry", 0, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&DSM_Entry))},
    };
    RegisterBuiltinModule("TWAIN_32.DLL", exports, std::size(exports));
}

HWND TwainSourceDialog()
{
    HWND dialog = twain::Manager().Dialog();
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

bool TwainPressScan()
{
    HWND dialog = TwainSourceDialog();
    if (!dialog || !IsWindowEnabled(dialog))
        return false;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(TWAIN_IDC_SCAN, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, TWAIN_IDC_SCAN)));
    return true;
}

bool TwainPressCancel()
{
    HWND dialog = TwainSourceDialog();
    if (!dialog || !IsWindowEnabled(dialog))
        return false;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(TWAIN_IDC_CANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, TWAIN_IDC_CANCEL)));
    return true;
}

} // namespace w32
