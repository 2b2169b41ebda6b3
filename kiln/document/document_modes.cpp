// A document's colour-mode commands (RGB, grey, indexed 256 colours) and its work-mode
// conversion between the Direct mode and the Kiln mode.
#include "kiln/document/image_document.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"

#include <cstdio>
#include <cstring>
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

// What the LRG dialogs of a conversion show for each object: its name, told apart by a number
// where several objects share one, and a file in the document's folder named after it.
void ProposeObjectFiles(const CImageDocument& document, std::vector<std::string>* names,
                        std::vector<std::string>* files)
{
    const CComposition* c = document.GetComposition();
    const std::string folder =
        document.HasFilePath() ? GetFolderPart(document.GetFilePath().c_str()) : std::string();
    for (int i = 0; i < c->GetObjectCount(); ++i)
    {
        char name[PATH_BUFFER] = "";
        c->GetObject(i)->GetName(name);
        char base[PATH_BUFFER] = "";
        GetFileBaseName(base, name);
        int same = 0;
        for (int k = 0; k < i; ++k)
        {
            char earlier[PATH_BUFFER] = "";
            c->GetObject(k)->GetName(earlier);
            same += std::strcmp(earlier, name) == 0;
        }
        std::string shown = name;
        std::string file = *base ? base : name;
        if (same > 0)
        {
            const std::string number = " (" + std::to_string(same + 1) + ")";
            shown += number;
            file += number;
        }
        file += ".lrg";
        // The dialog's name holds PATH_BUFFER bytes; a folder cut off there would be another.
        if (folder.size() + file.size() < PATH_BUFFER)
            file = folder + file;
        names->push_back(shown);
        files->push_back(file);
    }
}

} // namespace

void CImageDocument::SetColorMode(int colorMode)
{
    const int previous = GetColorMode();
    // The mode it has already changes nothing, so the undo record stays.
    if (previous == colorMode)
        return;
    ClearUndo();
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
        // The Kiln-mode objects the record of the last conversion keeps hold their files,
        // which would make the names they had look in use.
        if (m_undo.m_kind == UNDO_TO_DIRECT_MODE)
            ClearUndo();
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
            std::vector<std::string> objectNames;
            std::vector<std::string> proposals;
            ProposeObjectFiles(*this, &objectNames, &proposals);
            std::vector<const char*> shown;
            std::vector<const char*> proposed;
            for (int i = 0; i < count; ++i)
            {
                shown.push_back(objectNames[static_cast<std::size_t>(i)].c_str());
                proposed.push_back(proposals[static_cast<std::size_t>(i)].c_str());
            }
            if (!AskObjectFilePaths(shown.data(), proposed.data(), count, asked.get()))
                return 0;
            for (int i = 0; i < count; ++i)
                names[static_cast<std::size_t>(i)] = asked[i];
        }
        ClearUndo();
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
        ClearUndo();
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
