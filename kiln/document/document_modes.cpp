// A document's colour-mode commands (RGB, grey, indexed 256 colours) and its work-mode
// conversion between the Direct mode and the Kiln mode.
#include "kiln/document/image_document.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr int PALETTE_ADAPTIVE = 0;
constexpr int PALETTE_UNIFORM_884 = 1;
constexpr int PALETTE_UNIFORM_666 = 2;
constexpr int PALETTE_CUSTOM = 3;

IDocumentWindows* WindowsFor(CDocumentWindow* window)
{
    return window ? g_documentWindowsService.Require() : nullptr;
}

// A new table for a fixed palette choice, or null (after the system error dialog).
CColorTable* MakeChoiceTable(int choice)
{
    auto* table = new CColorTable;
    if (!table)
    {
        ReportSystemError();
        return nullptr;
    }
    int ok = 1;
    if (choice == PALETTE_UNIFORM_884)
        table->SetUniform884();
    else if (choice == PALETTE_UNIFORM_666)
        table->SetCube666();
    else
    {
        ISwatchesColors* swatches = g_swatchesColorsService.Require();
        ok = swatches && swatches->FillColorTable(table);
    }
    if (!ok)
    {
        delete table;
        ReportSystemError();
        return nullptr;
    }
    return table;
}

// The window and the menus show the document's new colour mode.
void ShowColorMode(const CImageDocument& document)
{
    if (IDocumentWindows* windows = WindowsFor(document.GetView()))
    {
        windows->InvalidateAll(document.GetView());
        windows->MarkAllRefreshes(document.GetView());
        windows->UpdateZoomMenuChecks(document.GetView());
    }
    if (IDocumentShell* shell = g_documentShellService.Require())
    {
        shell->NotifyColorMode(document.GetColorMode());
        shell->CheckColorModeItem(document.GetColorMode());
    }
}

} // namespace

void CImageDocument::SetColorMode(int colorMode)
{
    ClearUndo();
    const int previous = GetColorMode();
    if (previous == colorMode)
        return;
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    IDocumentShell* shell = g_documentShellService.Require();
    int ok = 0;
    if (previous == COLOR_MODE_INDEXED)
    {
        int cancelled = 0;
        ok = c->ConvertFromIndexed(colorMode, nullptr, &cancelled) && !cancelled;
        if (ok)
        {
            if (shell)
                shell->UpdateMenus();
            RecordColorModeUndo(colorMode);
        }
        else if (cancelled)
            return;
    }
    else
    {
        RecordImageModeUndo(colorMode);
        ok = c->ConvertColorMode(colorMode);
        if (ok)
        {
            if (windows)
                windows->RestartRenderJob(m_window);
            if (shell)
                shell->UpdateMenus();
        }
        else
            ClearUndo();
    }
    if (!ok)
    {
        ReportSystemError();
        return;
    }
    ShowColorMode(*this);
    if (shell && previous == COLOR_MODE_INDEXED)
        shell->SetSwatchesColorTable(nullptr, 0);
}

void CImageDocument::SetColorModeIndexed(int choice)
{
    if (IsKilnMode() || GetColorMode() == COLOR_MODE_INDEXED)
        return;
    if (choice < PALETTE_ADAPTIVE || choice > PALETTE_CUSTOM)
        return;
    ClearUndo();
    CComposition* c = m_composition;
    const int previous = GetColorMode();
    int cancelled = 0;
    int ok = 0;
    if (choice == PALETTE_ADAPTIVE)
        ok = c->ConvertToIndexed(nullptr, &cancelled);
    else if (CColorTable* table = MakeChoiceTable(choice))
    {
        ok = c->ConvertToIndexedWithTable(table, nullptr, &cancelled);
        if (!ok || cancelled)
            delete table;
    }
    else
        cancelled = 1; // already reported
    if (ok && !cancelled)
    {
        RecordIndexedModeUndo(previous);
        ShowColorMode(*this);
    }
    else if (!cancelled)
        ReportSystemError();
    if (IDocumentShell* shell = g_documentShellService.Require())
        shell->SetSwatchesColorTable(c->GetColorTable(), c->GetSwatchesShowColorTable());
}

int CImageDocument::ConvertWorkMode(int toKiln, const char* path)
{
    ClearUndo();
    CComposition* c = m_composition;
    IDocumentWindows* windows = WindowsFor(m_window);
    IDocumentShell* shell = g_documentShellService.Require();
    int zoom = 0;
    CIntPoint a(0, 0);
    CIntPoint b(0, 0);
    const int count = c->GetObjectCount();
    if (toKiln)
    {
        if (IsKilnMode() || count == 0)
            return 0;
        const int single = path && *path && count == 1;
        // The whole given path: a cut one would name another file.
        std::vector<std::string> names(static_cast<std::size_t>(count));
        if (single)
            names[0] = path;
        else
        {
            std::unique_ptr<char[][PATH_BUFFER]> asked(new (std::nothrow) char[count][PATH_BUFFER]);
            if (!asked)
            {
                ReportSystemError();
                return 0;
            }
            std::vector<std::string> defaults;
            std::vector<const char*> defaultNames;
            for (int i = 0; i < count; ++i)
            {
                char name[PATH_BUFFER];
                c->GetObject(i)->GetName(name);
                defaults.emplace_back(name);
            }
            for (const std::string& name : defaults)
                defaultNames.push_back(name.c_str());
            if (!AskObjectFilePaths(defaultNames.data(), count, asked.get()))
                return 0;
            for (int i = 0; i < count; ++i)
                names[static_cast<std::size_t>(i)] = asked[i];
        }
        std::vector<const char*> targets;
        for (const std::string& name : names)
            targets.push_back(name.c_str());
        if (windows)
            windows->GetViewState(m_window, &zoom, &a, &b);
        CObjectList* previous = nullptr;
        int cancelled = 0;
        if (!c->ConvertToKilnMode(&previous, targets.data(), &cancelled) || cancelled)
            return 0;
        // The window's reduction moves into the resolution level.
        int level = 0;
        int newZoom = zoom;
        if (newZoom < 0)
        {
            level = -newZoom;
            newZoom = 0;
        }
        c->SetFitLevel(GetFitLevel());
        c->SetViewLevelRaw(level);
        if (windows)
            windows->SetViewState(m_window, newZoom, CIntPoint(a.x >> level, a.y >> level),
                                  CIntPoint(b.x >> level, b.y >> level));
        RecordToKilnModeUndo(previous, zoom, a, b, level, c->GetFitLevel());
        if (windows)
            windows->UpdateScrollBars(m_window);
        if (single)
            SetFilePath(path, FILE_FORMAT_LRG);
        if (shell)
            shell->RefreshObjectsPalette();
    }
    else
    {
        if (!IsKilnMode())
            return 0;
        int cancelled = 0;
        if (!ConvertToDirectMode(c, &cancelled) || cancelled)
        {
            if (!cancelled)
                ReportSystemError();
            return 0;
        }
        if (windows)
            windows->GetViewState(m_window, &zoom, &a, &b);
        const int fitLevel = c->GetFitLevel();
        const int viewLevel = c->GetViewLevel();
        CObjectList* previous = nullptr;
        if (!c->SwitchToDirectObjects(&previous))
        {
            ReportSystemError();
            return 0;
        }
        RecordToDirectModeUndo(previous, zoom, a, b, viewLevel, fitLevel);
        // The resolution level moves back into the window's reduction.
        if (windows)
        {
            windows->SetViewState(m_window, zoom - viewLevel,
                                  CIntPoint(a.x << viewLevel, a.y << viewLevel),
                                  CIntPoint(b.x << viewLevel, b.y << viewLevel));
            windows->UpdateScrollBars(m_window);
        }
    }
    if (windows)
    {
        windows->InvalidateAll(m_window);
        windows->MarkAllRefreshes(m_window);
        windows->UpdateZoomMenuChecks(m_window);
    }
    if (shell)
    {
        shell->NotifyWorkMode(IsKilnMode());
        shell->SetBrushLevel(c->GetViewLevel());
        shell->CheckWorkModeItem(IsKilnMode());
    }
    return 1;
}
