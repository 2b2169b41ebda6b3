#include "kiln/document/image_document.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/document/swap_guards.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

CServiceSlot<IDocumentWindows> g_documentWindowsService("document windows");
CServiceSlot<IDocumentShell> g_documentShellService("document shell");

namespace
{

constexpr std::int64_t TILE_PLANE_BYTES = 16384;
constexpr std::int64_t KILOBYTE = 1024;
constexpr std::int64_t MEGABYTE = 1048576;
constexpr std::int64_t GIGABYTE = 1073741824;
constexpr int RULER_SIZE = 15;
constexpr int MIN_CLIENT_EXTRA_HEIGHT = 80;
constexpr int ACTIVATION_TIMER_TICKS = 12;

int g_untitledCounter = 0;

IDocumentShell* Shell()
{
    return g_documentShellService.Require();
}

IDocumentWindows* Windows()
{
    return g_documentWindowsService.Require();
}

void CopyBounded(char* out, const char* text)
{
    std::snprintf(out, DOCUMENT_TEXT_SIZE, "%s", text);
}

// Halvings of a size, both sides together, until it fits; the fitted size.
int CountHalvings(CIntPoint size, CIntPoint fit, CIntPoint* fitted)
{
    int n = 0;
    while ((size.x > fit.x || size.y > fit.y) && (size.x > 0 || size.y > 0))
    {
        size.x /= 2;
        size.y /= 2;
        ++n;
    }
    if (fitted)
        *fitted = size;
    return n;
}

// "%3.1f" of the byte count in K, M or G.
std::string FormatBytes(std::int64_t bytes)
{
    unsigned unitId = IDS_UNIT_KILOBYTES;
    double value = static_cast<double>(bytes) / KILOBYTE;
    if (bytes >= GIGABYTE)
    {
        unitId = IDS_UNIT_GIGABYTES;
        value = static_cast<double>(bytes) / GIGABYTE;
    }
    else if (bytes >= MEGABYTE)
    {
        unitId = IDS_UNIT_MEGABYTES;
        value = static_cast<double>(bytes) / MEGABYTE;
    }
    char unit[16] = "";
    LoadResString(unitId, unit, sizeof(unit));
    char text[64];
    std::snprintf(text, sizeof(text), "%3.1f%s", value, unit);
    return text;
}

} // namespace

int CImageDocument::GetUntitledCounter()
{
    return g_untitledCounter;
}

void CImageDocument::SetUntitledCounter(int value)
{
    g_untitledCounter = value;
}

CImageDocument::CImageDocument(CComposition* composition, CIntPoint windowSize,
                               const char* filePath, int format)
    : m_composition(nullptr), m_filePath(nullptr), m_fileFormat(0), m_firstActivation(0),
      m_untitledNumber(0), m_memorySize(0), m_windowSize(windowSize), m_window(nullptr)
{
    IDocumentShell* shell = Shell();
    if (shell)
    {
        // A frame too small to hold a document window is shown maximised first.
        CIntPoint client = shell->GetMdiClientSize();
        CIntPoint frame = shell->GetDialogFrameSize();
        if (shell->IsFrameMinimized() || client.x < frame.x + shell->GetCaptionHeight() ||
            client.y < frame.y + MIN_CLIENT_EXTRA_HEIGHT)
        {
            shell->ShowFrameMaximized();
            m_windowSize = shell->GetMdiClientSize();
        }
    }

    m_composition = composition;
    CIntPoint fitted;
    int n = CountHalvings(m_composition->GetViewLevelSize(), m_windowSize, &fitted);
    // The levels carry the reduction in the Kiln mode as far as they go; the window's zoom
    // takes what is left, so that the view level always names a level.
    int level = m_composition->GetViewLevel() + n;
    int maxLevel = m_composition->GetLevelCount() - 1;
    int zoomRest = level > maxLevel ? level - maxLevel : 0;
    m_composition->SetViewLevelRaw(level - zoomRest);
    m_composition->SetFitLevel(level - zoomRest);

    m_fileFormat = format;
    if (filePath)
    {
        std::size_t length = std::strlen(filePath);
        m_filePath = new char[length + 1];
        std::memcpy(m_filePath, filePath, length + 1);
    }
    else
    {
        m_untitledNumber = ++g_untitledCounter;
    }
    m_firstActivation = 1;

    CIntPoint size = fitted;
    if (shell && shell->GetShowRulers())
    {
        size.x += RULER_SIZE;
        size.y += RULER_SIZE;
    }
    IDocumentWindows* windows = Windows();
    if (windows)
    {
        m_window = windows->CreateDocumentWindow(this, size, IsKilnMode() ? -zoomRest : -n);
        if (m_window)
        {
            windows->SetFitZoom(m_window, -n);
            windows->MarkAllRefreshes(m_window);
        }
    }
    Activate(1);
    RefreshMemorySize();
}

CImageDocument::~CImageDocument()
{
    ClearUndo();
    CImageDocument::Activate(0);
    delete m_composition;
    m_composition = nullptr;
    if (IDocumentShell* shell = g_documentShellService.Get())
        shell->UpdateFreeMemoryDisplay();
    delete[] m_filePath;
}

// --- accessors ---------------------------------------------------------------------------------

int CImageDocument::GetColorMode() const
{
    return m_composition->GetColorMode();
}

int CImageDocument::GetMaskMode() const
{
    return m_composition->GetMaskMode();
}

int CImageDocument::IsKilnMode() const
{
    return m_composition->IsKilnMode();
}

std::string CImageDocument::GetFilePath() const
{
    return m_filePath ? m_filePath : "";
}

int CImageDocument::HasFilePath() const
{
    return m_filePath && m_filePath[0] ? 1 : 0;
}

void CImageDocument::GetDisplayName(char* out) const
{
    if (m_filePath)
    {
        std::string name(std::strlen(m_filePath) + 1, '\0');
        GetFileNamePart(&name[0], m_filePath);
        CopyBounded(out, name.c_str());
        return;
    }
    char format[DOCUMENT_TEXT_SIZE] = "";
    LoadResString(IDS_UNTITLED, format, sizeof(format));
    std::snprintf(out, DOCUMENT_TEXT_SIZE, format, m_untitledNumber);
}

int CImageDocument::IsActive() const
{
    IDocumentShell* shell = g_documentShellService.Get();
    return shell && shell->GetActiveDocument() == this ? 1 : 0;
}

int CImageDocument::GetFitLevel() const
{
    return CountHalvings(m_composition->GetViewLevelSize(), m_windowSize, nullptr);
}

// --- texts -------------------------------------------------------------------------------------

void CImageDocument::FormatTitle(char* out, int zoom) const
{
    char name[DOCUMENT_TEXT_SIZE];
    GetDisplayName(name);
    char mode[64] = "";
    GetColorModeName(GetColorMode(), mode, sizeof(mode));
    std::string title = std::string(name) + " (" + mode + ")";
    if (IsKilnMode())
    {
        char kiln[64] = "";
        LoadResString(IDS_KILN_WORK_MODE, kiln, sizeof(kiln));
        title += std::string(" (") + kiln + ")";
    }
    // Zooms beyond the levels a document can have would overflow the shift.
    int d = zoom - m_composition->GetViewLevel();
    char ratio[32];
    if (d < 0)
        std::snprintf(ratio, sizeof(ratio), "1:%lld", 1LL << (-d > 62 ? 62 : -d));
    else
        std::snprintf(ratio, sizeof(ratio), "%lld:1", 1LL << (d > 62 ? 62 : d));
    title += std::string(" @ ") + ratio;
    CopyBounded(out, title.c_str());
}

void CImageDocument::FormatMemorySize(char* out) const
{
    // Print-sized documents pass 4 GB in both figures.
    const CObjectLayer* composite = m_composition->GetCompositeImage();
    std::int64_t imageBytes = 0;
    if (composite)
        imageBytes = static_cast<std::int64_t>(composite->GetLevel0Width()) *
                     composite->GetLevel0Height() * GetModeChannelCount(GetColorMode());
    std::int64_t memoryBytes = static_cast<std::int64_t>(m_memorySize) * TILE_PLANE_BYTES;
    std::string text = FormatBytes(imageBytes) + "/" + FormatBytes(memoryBytes);
    CopyBounded(out, text.c_str());
    DotToDecimal(out);
}

// --- maintenance -------------------------------------------------------------------------------

void CImageDocument::RefreshMemorySize()
{
    if (!m_composition)
        return;
    int size = static_cast<int>(CompositionMemoryTiles(m_composition));
    if (size == m_memorySize)
        return;
    m_memorySize = size;
    if (IDocumentShell* shell = Shell())
        shell->UpdateFreeMemoryDisplay();
    if (m_window)
        if (IDocumentWindows* windows = Windows())
            windows->ShowMemorySize(m_window);
}

int CImageDocument::CommitTransforms()
{
    if (IsKilnMode())
        return 1;
    bool pending = false;
    for (int i = 0; !pending && i < m_composition->GetObjectCount(); ++i)
        pending = m_composition->GetObject(i)->GetUntransformedCopy() != nullptr;
    if (!pending)
        return 1;
    IDocumentWindows* windows = m_window ? Windows() : nullptr;
    if (windows)
        windows->DrawObjectOutlines(m_window);
    int ok = 1;
    for (int i = 0; ok && i < m_composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = m_composition->GetObject(i);
        if (object->GetUntransformedCopy())
            ok = object->CommitTransform();
    }
    if (windows)
        windows->DrawObjectOutlines(m_window);
    if (IDocumentShell* shell = Shell())
        shell->RefreshChannelsPalette();
    RefreshMemorySize();
    if (!ok)
        ReportSystemError();
    return ok;
}

void CImageDocument::RestartRenderJob()
{
    if (m_window)
        if (IDocumentWindows* windows = Windows())
            windows->RestartRenderJob(m_window);
}

int CImageDocument::ApplyGcrUcr(int gcrUsed, int a, int b, int c, int d)
{
    if (GetColorMode() != COLOR_MODE_CMYK)
        return 1;
    BeginObjectEdit();
    if (!m_composition->CheckpointSelectedObjects(0))
        return 0;
    const std::int32_t values[5] = {gcrUsed, a, b, c, d};
    if (!m_composition->ApplyToSelectedObjects(OP_GCR_UCR, values, 5))
        return 0;
    if (m_window)
        if (IDocumentWindows* windows = Windows())
        {
            windows->InvalidateObjects(m_window, 1);
            windows->RestartRenderJob(m_window);
            windows->SetObjectsRefreshPending(m_window);
            windows->SetDocumentRefreshPending(m_window);
        }
    return 1;
}

// --- activation and closing --------------------------------------------------------------------

void CImageDocument::Activate(int activating)
{
    IDocumentShell* shell = Shell();
    if (shell)
    {
        if (activating)
        {
            shell->SetActiveDocument(this);
            shell->SetBrushLevel(m_composition->GetViewLevel());
            shell->UpdateShapeSize();
            shell->SetMaskModeButton(m_composition->GetMaskMode());
            shell->CheckColorModeItem(GetColorMode());
            shell->CheckWorkModeItem(IsKilnMode());
            shell->RefreshChannelsPalette();
            shell->RefreshObjectsPalette();
            shell->RefreshPathsPalette();
            shell->SetSwatchesColorTable(m_composition->GetColorTable(),
                                         m_composition->GetSwatchesShowColorTable());
        }
        else
        {
            shell->SetActiveDocument(nullptr);
            shell->SetBrushLevel(0);
            shell->UpdateShapeSize();
            shell->SetMaskModeButton(0);
            shell->ClearColorModeChecks();
            shell->ClearWorkModeChecks();
            shell->SetSwatchesColorTable(nullptr, 0);
            shell->ClearStatusInfo();
        }
    }
    IDocumentWindows* windows = m_window ? Windows() : nullptr;
    if (windows)
    {
        windows->SetObjectsRefreshPending(m_window);
        if (m_firstActivation)
        {
            windows->UpdateNow(m_window);
            windows->RebuildObjectOutlines(m_window);
            m_firstActivation = 0;
        }
        windows->UpdateInfoPalette(m_window);
        if (activating)
        {
            windows->SetFocus(m_window);
            windows->StartActivationTimer(m_window, ACTIVATION_TIMER_TICKS);
        }
        if (shell && shell->GetShowRulers())
            windows->RedrawRulerMarks(m_window);
    }
    else if (shell)
    {
        shell->RefreshChannelsPalette();
        shell->RefreshObjectsPalette();
        shell->RefreshPathsPalette();
    }
    if (shell)
        shell->UpdateMenus();
}

int CImageDocument::QueryClose()
{
    if (!m_composition->IsModified())
        return 1;
    char name[DOCUMENT_TEXT_SIZE];
    GetDisplayName(name);
    int save = 0;
    if (!AskSaveChanges(name, &save))
        return 0;
    if (!save)
        return 1;
    return Save();
}
